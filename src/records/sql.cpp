#include "records/sql.h"

#include <QVariant>

namespace lumeso::records::sql {

QSqlQuery run(const QSqlDatabase& db, const QString& statement, const QVariantList& values) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        return query;
    for (const QVariant& value : values)
        query.addBindValue(value);
    query.exec();
    return query;
}

bool exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values) {
    return run(db, statement, values).isActive();
}

std::optional<int> firstInt(const QSqlDatabase& db, const QString& statement, const QVariantList& values) {
    QSqlQuery query = run(db, statement, values);
    if (!query.next() || query.isNull(0))
        return std::nullopt;
    return query.value(0).toInt();
}

Transaction::Transaction(QSqlDatabase db) : db_(std::move(db)) { begun_ = db_.transaction(); }

Transaction::~Transaction() {
    if (begun_ && !finished_)
        db_.rollback();
}

bool Transaction::commit() {
    finished_ = begun_ && db_.commit();
    return finished_;
}

}  // namespace lumeso::records::sql
