#include "records/numbering.h"

#include "records/schema.h"
#include "records/sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace lumeso::records::numbering {

QString anchorColumnName() { return QStringLiteral("所在节点"); }
QString placeColumnName() { return QStringLiteral("节点内序"); }

QStringList columnDefinitions() {
    return {anchorColumnName() + QStringLiteral(" BIGINT"), placeColumnName() + QStringLiteral(" INTEGER")};
}

QString anchorJoinSql(const QString& row, const QString& anchor) {
    return QStringLiteral(" LEFT JOIN %1 AS %2 ON %2.%3 = %4.%5")
        .arg(treeTableName(), anchor, contentKeyName(), row, anchorColumnName());
}

QString indexSql(const QString& row, const QString& anchor) {
    return QStringLiteral("COALESCE(%1.%3, %2.%3 + 1 + %1.%4)").arg(row, anchor, columnName(kIndex), placeColumnName());
}

QString parentSql(const QString& row, const QString& anchor) {
    return QStringLiteral("COALESCE(%1.%3, %2.%4)").arg(row, anchor, columnName(kParent), columnName(kIndex));
}

QString keysInRangeSql() {
    // The stored rows in the range, then the followers of the stored rows from the last one
    // up to the range's start to its end, each found by its place.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ? AND ? UNION ALL "
                          "SELECT 随.%1 FROM %2 AS 锚 JOIN %2 AS 随 ON 随.%4 = 锚.%1 "
                          "WHERE 锚.%3 BETWEEN ? AND ? AND 随.%5 BETWEEN ? - 锚.%3 - 1 AND ? - 锚.%3 - 1")
        .arg(contentKeyName(), treeTableName(), columnName(kIndex), anchorColumnName(), placeColumnName());
}

QVariantList rangeValues(const QSqlDatabase& db, int first, int last) {
    // Looked up first and bound as a value: the planner then knows how few stored rows the
    // range spans and reads the followers through their index, not every row.
    const int firstAnchor =
        sql::firstInt(db,
                      QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 <= ?").arg(columnName(kIndex), treeTableName()),
                      {first})
            .value_or(first);
    return {first, last, firstAnchor, last, first, last};
}

std::optional<Place> placeOf(const QSqlDatabase& db, int index) {
    QSqlQuery query = sql::run(db,
                               QStringLiteral("SELECT 节点.%1, %2, %3, 节点.%4, 节点.%5 FROM %6 AS 节点%7 "
                                              "WHERE 节点.%1 IN (%8)")
                                   .arg(contentKeyName(),
                                        indexSql(),
                                        parentSql(),
                                        anchorColumnName(),
                                        placeColumnName(),
                                        treeTableName(),
                                        anchorJoinSql(),
                                        keysInRangeSql()),
                               rangeValues(db, index, index));
    if (!query.next())
        return std::nullopt;
    Place place;
    place.key = query.value(0).toLongLong();
    place.index = query.value(1).toInt();
    place.parent = query.value(2).toInt();
    if (!query.value(3).isNull()) {
        place.anchor = query.value(3).toLongLong();
        place.place = query.value(4).toInt();
    }
    return place;
}

int rowCount(const QSqlDatabase& db) {
    // The last row is the last stored row or its last follower. One maximum per subquery:
    // SQLite reads a maximum from its index only when it is alone.
    return sql::firstInt(
               db,
               QStringLiteral("SELECT 锚.%1 + 1 + COALESCE((SELECT MAX(随.%3) + 1 FROM %2 AS 随 WHERE 随.%4 = "
                              "锚.%5), 0) FROM %2 AS 锚 WHERE 锚.%1 = (SELECT MAX(%1) FROM %2)")
                   .arg(columnName(kIndex), treeTableName(), placeColumnName(), anchorColumnName(), contentKeyName()))
        .value_or(0);
}

int followerCount(const QSqlDatabase& db, qint64 anchorKey) {
    return sql::firstInt(db,
                         QStringLiteral("SELECT COALESCE(MAX(%1) + 1, 0) FROM %2 WHERE %3 = ?")
                             .arg(placeColumnName(), treeTableName(), anchorColumnName()),
                         {anchorKey})
        .value_or(0);
}

QStringList makeFollowersSql() {
    // A node qualifies when its stored children are all childless exams numbered right after
    // it: the smallest one past it and the largest as many past it as there are children.
    const QString qualifying =
        QStringLiteral(
            "SELECT 子.%2 FROM %1 AS 子 WHERE 子.%2 >= 0 AND 子.%3 IS NOT NULL AND 子.%2 IN (SELECT %3 FROM %1) "
            "GROUP BY 子.%2 HAVING MIN(子.%3) = 子.%2 + 1 AND MAX(子.%3) = 子.%2 + COUNT(*) AND "
            "SUM(CASE WHEN 子.%4 IN (%5, %6) AND NOT EXISTS (SELECT 1 FROM %1 AS 孙 WHERE 孙.%2 = 子.%3) "
            "THEN 0 ELSE 1 END) = 0")
            .arg(treeTableName(), columnName(kParent), columnName(kIndex), columnName(kTreePicture))
            .arg(picture::kMaleExam)
            .arg(picture::kFemaleExam);
    // Every value set is computed from the row as it was.
    return {QStringLiteral("UPDATE %1 SET %4 = (SELECT 父.%5 FROM %1 AS 父 WHERE 父.%3 = %1.%2), %6 = %3 - %2 - 1, "
                           "%3 = NULL, %2 = NULL WHERE %2 IN (%7)")
                .arg(treeTableName(),
                     columnName(kParent),
                     columnName(kIndex),
                     anchorColumnName(),
                     contentKeyName(),
                     placeColumnName(),
                     qualifying)};
}

}  // namespace lumeso::records::numbering
