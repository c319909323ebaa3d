/*
 * Chooses the salted hash that guards a login, between the open exam database's copy and the
 * settings file's, and keeps the two in step. orSettings holds the rule that hashFor and
 * currentHash share: a non-empty database hash wins, otherwise the settings hash counts. Server
 * locations and shared stores give an empty hash, which passwordMatches satisfies only with an
 * empty typed password.
 */
#include "app/login_password.h"

#include "app/settings.h"
#include "records/exam_store.h"
#include "records/server.h"

#include <optional>

namespace lumeso::app {

namespace {

// An empty hash in a database says nothing: the settings file decides.
QString orSettings(const std::optional<QString>& databaseHash, const Settings& settings) {
    return databaseHash && !databaseHash->isEmpty() ? *databaseHash : settings.passwordHash();
}

}  // namespace

LoginPassword::LoginPassword(Settings& settings, records::ExamStore& store) : m_settings(settings), m_store(store) {}

QString LoginPassword::hashFor(const QString& databasePath) const {
    if (records::server::isServerLocation(databasePath))
        return {};
    return orSettings(records::ExamStore::passwordHashOf(databasePath), m_settings);
}

QString LoginPassword::currentHash() const {
    if (m_store.isShared())
        return {};
    // A closed store counts as a database without a hash.
    return orSettings(m_store.isOpen() ? m_store.passwordHash() : std::nullopt, m_settings);
}

bool LoginPassword::matches(const QString& typed) const { return passwordMatches(currentHash(), typed); }

bool LoginPassword::keepInDatabase() {
    if (m_store.isShared())
        return true;
    const std::optional<QString> stored = m_store.passwordHash();
    // There is nothing to copy when the settings hold no hash or the database already has one, and
    // either case counts as success.
    if (m_settings.passwordHash().isEmpty() || (stored && !stored->isEmpty()))
        return true;
    return m_store.setPasswordHash(m_settings.passwordHash()) == records::WriteError::None;
}

bool LoginPassword::change(const QString& plain) {
    const std::optional<QString> hash = hashPassword(plain);
    if (!hash)
        return false;
    // A server's database keeps none: the settings file alone takes it.
    const bool inDatabase = m_store.isOpen() && !m_store.isShared();
    // The database's hash is kept so it can be put back if the settings file then refuses the new
    // one.
    const std::optional<QString> former = inDatabase ? m_store.passwordHash() : std::nullopt;
    if (inDatabase && m_store.setPasswordHash(*hash) != records::WriteError::None)
        return false;
    if (m_settings.setPasswordHash(*hash))
        return true;
    // The database is written first, so a settings failure must roll it back. The rollback's own
    // result is not checked, and the call returns false either way.
    if (inDatabase)
        (void)m_store.setPasswordHash(former.value_or(QString()));
    return false;
}

bool LoginPassword::writeInto(const QString& databasePath, const QString& hash) {
    records::ExamStore store;
    // Uses a store of its own, so the program's open store is left alone.
    return store.open(databasePath) == records::OpenError::None
           && store.setPasswordHash(hash) == records::WriteError::None;
}

}  // namespace lumeso::app
