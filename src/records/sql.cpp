/*
 * Runs statements through one path that writes each failure to stderr and records its reason for
 * the current thread. FailureWatch objects form a per-thread stack linked through outer_. Each one
 * catches the first failure noted while it lives. Transaction rolls back on destruction unless
 * commit succeeded, and WriteTransaction also runs the engine's write-lock statement inside it.
 * ReadSnapshot opens a transaction only when the engine gives a snapshot statement, and commits it
 * on destruction.
 */
#include "records/sql.h"

#include "records/deadline.h"
#include "records/engine.h"

#include <QSqlError>
#include <QVariant>

#include <cstdio>
#include <utility>

namespace lumeso::records::sql {

namespace {

// Cleared when run, exec(query) or a Transaction starts; takeLastFailure hands it over and empties
// it.
thread_local QString lastFailure;
thread_local FailureWatch* innermostWatch = nullptr;

}  // namespace

void noteFailure(const QString& reason) {
    lastFailure = reason;
    // Every open watch, innermost to outermost, is marked; one that already failed keeps its first
    // reason.
    for (FailureWatch* watch = innermostWatch; watch; watch = watch->outer_) {
        if (!watch->failed_) {
            watch->failed_ = true;
            watch->reason_ = reason;
        }
    }
}

namespace {

void logFailure(const QString& statement, const QSqlError& error) {
    const QByteArray line =
        QStringLiteral("exam store: statement failed: %1: %2\n").arg(statement, error.text()).toUtf8();
    std::fputs(line.constData(), stderr);
    // The server's own text is preferred, simplified to one line.
    noteFailure((error.databaseText().isEmpty() ? error.text() : error.databaseText()).simplified());
}

}  // namespace

QString takeLastFailure() { return std::exchange(lastFailure, QString()); }

// The watch makes itself innermost and remembers the previous one, which the destructor restores,
// so watches must end in reverse order of creation.
FailureWatch::FailureWatch() : outer_(std::exchange(innermostWatch, this)) {}

FailureWatch::~FailureWatch() { innermostWatch = outer_; }

QSqlQuery run(const QSqlDatabase& db, const QString& statement, const QVariantList& values) {
    lastFailure.clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const Deadline deadline(db);
    // Without values it runs as it is: a server prepares only statements that read or
    // change rows, not those that build tables.
    if (values.isEmpty()) {
        if (!query.exec(statement))
            logFailure(statement, query.lastError());
        return query;
    }
    // A failed prepare returns the query inactive, so exec() reports false.
    if (!query.prepare(statement)) {
        logFailure(statement, query.lastError());
        return query;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        logFailure(statement, query.lastError());
    return query;
}

bool exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values) {
    return run(db, statement, values).isActive();
}

bool exec(QSqlQuery& query) {
    lastFailure.clear();
    if (query.exec())
        return true;
    logFailure(query.lastQuery(), query.lastError());
    return false;
}

std::optional<int> firstInt(const QSqlDatabase& db, const QString& statement, const QVariantList& values) {
    QSqlQuery query = run(db, statement, values);
    // No row or a NULL value gives nullopt, while a stored 0 gives 0.
    if (!query.next() || query.isNull(0))
        return std::nullopt;
    return query.value(0).toInt();
}

Transaction::Transaction(QSqlDatabase db) : db_(std::move(db)) {
    lastFailure.clear();
    const Deadline deadline(db_);
    begun_ = db_.transaction();
    if (!begun_)
        logFailure(QStringLiteral("BEGIN"), db_.lastError());
}

Transaction::~Transaction() {
    if (begun_ && !finished_) {
        const Deadline deadline(db_);
        db_.rollback();
    }
}

bool Transaction::commit() {
    const Deadline deadline(db_);
    // A failed commit leaves finished_ false, so the destructor still rolls back.
    finished_ = begun_ && db_.commit();
    if (begun_ && !finished_)
        logFailure(QStringLiteral("COMMIT"), db_.lastError());
    return finished_;
}

WriteTransaction::WriteTransaction(const QSqlDatabase& db) : transaction_(db) {
    const QString lock = engineOf(db).writeLockSql();
    // An empty lock statement means the engine needs none; a failed begin or lock leaves locked_
    // false.
    locked_ = transaction_.begun() && (lock.isEmpty() || exec(db, lock));
}

bool announceChange(const QSqlDatabase& db) {
    const QString channel = engineOf(db).changeChannel();
    return channel.isEmpty() || exec(db, QStringLiteral("SELECT pg_notify(?, '')"), {channel});
}

ReadSnapshot::ReadSnapshot(const QSqlDatabase& db) : db_(db) {
    const QString snapshot = engineOf(db).readSnapshotSql();
    if (snapshot.isEmpty())
        return;
    const Deadline deadline(db_);
    begun_ = db_.transaction();
    // When the snapshot statement fails the transaction is undone and begun_ cleared, so the
    // destructor commits nothing.
    if (begun_ && !exec(db_, snapshot)) {
        db_.rollback();
        begun_ = false;
    }
}

ReadSnapshot::~ReadSnapshot() {
    if (begun_) {
        const Deadline deadline(db_);
        db_.commit();
    }
}

}  // namespace lumeso::records::sql
