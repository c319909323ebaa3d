#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <optional>

// Small helpers over QtSql: every statement is prepared and its values bound, never pasted
// into the SQL text. A statement that fails is logged to stderr with the engine's error
// text; the bound values (patient data) are never logged.
namespace lumeso::records::sql {

// The engine's own words for why the last statement run on this thread failed; empty when it
// succeeded. Taking them empties them, so that they are told once, with that failure.
QString takeLastFailure();

// Keeps the engine's words for the first statement that fails on this thread while it lives,
// whatever runs after it: for a caller of reads that tell no failure of their own (an
// empty tree, no count), to tell one from an empty result. Watches may nest.
class FailureWatch {
public:
    FailureWatch();
    ~FailureWatch();
    FailureWatch(const FailureWatch&) = delete;
    FailureWatch& operator=(const FailureWatch&) = delete;

    bool failed() const { return failed_; }
    // Empty when the engine gave no words.
    const QString& reason() const { return reason_; }

private:
    friend void noteFailure(const QString& reason);
    FailureWatch* outer_;
    bool failed_ = false;
    QString reason_;
};

// Prepares and runs the statement; the query is active on success.
QSqlQuery run(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});
[[nodiscard]] bool exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});
// Runs a query prepared and bound by the caller.
[[nodiscard]] bool exec(QSqlQuery& query);
// The first column of the first row as an integer; none when there is no row or it is NULL.
std::optional<int> firstInt(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});

// One transaction: rolled back unless committed, so an early return leaves the file as it was.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool begun() const { return begun_; }
    [[nodiscard]] bool commit();

private:
    QSqlDatabase db_;
    bool begun_ = false;
    bool finished_ = false;
};

// A transaction that writes. On a database several programs share it first takes the
// writers' lock, held until it ends, so that rooms filing or deleting at the same moment
// take turns and each numbers the rows as the one before it left them.
class WriteTransaction {
public:
    explicit WriteTransaction(const QSqlDatabase& db);
    bool begun() const { return locked_; }
    [[nodiscard]] bool commit() { return locked_ && transaction_.commit(); }

private:
    Transaction transaction_;
    bool locked_ = false;
};

// Tells the other programs sharing the database that the exams changed, once the
// transaction the statement runs in commits (nothing is told of one rolled back). Nothing to
// do where one program holds the database.
[[nodiscard]] bool announceChange(const QSqlDatabase& db);

// Several reads that must see one state of a database several programs share, whatever
// they commit meanwhile. Nothing where one program holds the database.
class ReadSnapshot {
public:
    explicit ReadSnapshot(const QSqlDatabase& db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    QSqlDatabase db_;
    bool begun_ = false;
};

}  // namespace lumeso::records::sql
