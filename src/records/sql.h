#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <optional>

// Small helpers over QtSql: every statement is prepared and its values bound, never pasted
// into the SQL text.
namespace lumeso::records::sql {

// Prepares and runs the statement; the query is active on success.
QSqlQuery run(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});
bool exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});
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
    bool commit();

private:
    QSqlDatabase db_;
    bool begun_ = false;
    bool finished_ = false;
};

}  // namespace lumeso::records::sql
