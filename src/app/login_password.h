#pragma once

#include <QString>

namespace lumeso::records {
class ExamStore;
}

namespace lumeso::app {

class Settings;

// The program's one login password. Its salted hash is kept in the settings file and, so
// that a copy of the program with other settings asks for it too, in the exam database. A
// database that carries a hash decides by it; for one without (older files, or made while
// no password was set) the settings file decides, and the database receives the settings'
// hash at the next login. A department's database on a server has none: its own roles decide
// who may use it, and no login password is asked for it.
class LoginPassword {
public:
    LoginPassword(Settings& settings, records::ExamStore& store);

    // The hash that counts for the database at path, read before it is opened.
    QString hashFor(const QString& databasePath) const;
    // The hash that counts now: the open database's, else the settings'.
    QString currentHash() const;
    bool matches(const QString& typed) const;
    // After a login: gives the open database the settings' hash when it carries none yet.
    // False when the database could not take it.
    bool keepInDatabase();
    // A new password (empty: none) for the open database and the settings file. False when
    // either did not take it; the password is then unchanged everywhere.
    [[nodiscard]] bool change(const QString& plain);
    // Writes the hash into the database file at path, which is not open.
    static bool writeInto(const QString& databasePath, const QString& hash);

private:
    Settings& m_settings;
    records::ExamStore& m_store;
};

}  // namespace lumeso::app
