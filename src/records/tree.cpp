#include "records/exam_store.h"

#include "records/deadline.h"
#include "records/engine.h"
#include "records/numbering.h"
#include "records/schema.h"
#include "records/sql.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace lumeso::records {

namespace {

// Read from the narrow tree table alone: no content row, hence no picture, is read.
QString treeColumnsSql() {
    QStringList names;
    for (const Col column : {kNumber, kIndex, kParent, kItemName, kTreePicture, kSelectedPicture})
        names << QStringLiteral("节点.") + columnName(column);
    names[1] = numbering::indexSql() + QStringLiteral(" AS ") + columnName(kIndex);
    names[2] = numbering::parentSql() + QStringLiteral(" AS ") + columnName(kParent);
    names << QStringLiteral("节点.") + contentKeyName();
    return QStringLiteral("SELECT %1 FROM %2 AS 节点%3 ")
        .arg(names.join(QStringLiteral(", ")), treeTableName(), numbering::anchorJoinSql());
}

// The rows numbered first … last; bind numbering::rangeValues(database(), ).
QString whereInRangeSql() {
    return QStringLiteral("WHERE 节点.%1 IN (%2) ").arg(contentKeyName(), numbering::keysInRangeSql());
}
// In table order, by the 项目索引 the select computed.
QString inTableOrderSql() { return QStringLiteral("ORDER BY %1").arg(columnName(kIndex)); }

TreeRow treeRowOf(const QSqlQuery& query) {
    return TreeRow{query.value(0).toInt(),
                   query.value(1).toInt(),
                   query.value(2).toInt(),
                   query.value(3).toString(),
                   query.value(4).toInt(),
                   query.value(5).toInt(),
                   query.value(6).toLongLong()};
}

ExamRecord examRecordOf(const QSqlQuery& query) {
    ExamRecord record;
    record.number = query.value(kNumber).toInt();
    record.index = query.value(kIndex).toInt();
    record.parent = query.value(kParent).toInt();
    record.itemName = query.value(kItemName).toString();
    record.name = query.value(kName).toString();
    record.sex = query.value(kSex).toInt();
    record.age = query.value(kAge).toString();
    record.ageUnit = query.value(kAgeUnit).toInt();
    record.addressKind = query.value(kAddressKind).toInt();
    record.address = query.value(kAddress).toString();
    record.department = query.value(kDepartment).toString();
    record.description = query.value(kDescription).toString();
    record.conclusion = query.value(kConclusion).toString();
    record.remarks = query.value(kRemarks).toString();
    record.requestingDoctor = query.value(kRequestingDoctor).toString();
    record.examiningDoctor = query.value(kExaminingDoctor).toString();
    record.time = wallClockFromText(query.value(kTime).toString());
    record.picture = query.value(kImage).toByteArray();
    record.uuid = query.value(kImage + 1).toString();
    return record;
}

// The exam in the first row the query yields; none for no row or a year or month node.
std::optional<ExamRecord> examOf(QSqlQuery query) {
    if (!query.next() || !isExamPicture(query.value(kTreePicture).toInt()))
        return std::nullopt;
    return examRecordOf(query);
}

// The view's columns of the node's tree row joined with its content row and its picture, and
// its identity, read in the same statement so that no renumbering can come between.
QString allColumnsSql() {
    return QStringLiteral("SELECT %1, 标识.%2 FROM %3 LEFT JOIN %4 AS 标识 ON 标识.%5 = 节点.%5 ")
        .arg(viewColumnsSql(), identityColumnName(), viewSourceSql(), identityTableName(), contentKeyName());
}

}  // namespace

QList<TreeRow> ExamStore::treeRows() const {
    QList<TreeRow> rows;
    rows.reserve(rowCount());
    forEachTreeRow([&rows](const TreeRow& row) { rows << row; });
    return rows;
}

void ExamStore::forEachTreeRow(const std::function<void(const TreeRow&)>& visit) const {
    QSqlQuery query = sql::run(database(), treeColumnsSql() + inTableOrderSql());
    while (query.next())
        visit(treeRowOf(query));
}

std::optional<TreeRow> ExamStore::treeRow(int index) const {
    QSqlQuery query =
        sql::run(database(), treeColumnsSql() + whereInRangeSql(), numbering::rangeValues(database(), index, index));
    if (!query.next())
        return std::nullopt;
    return treeRowOf(query);
}

TreeOutline ExamStore::treeOutline() const {
    const sql::ReadSnapshot snapshot(database());
    // Both parts read through the index on (父项索引, 项目索引): a few hundred rows of a
    // million, whatever the size of the table. Years and months keep their numbers stored.
    const QString parent = QStringLiteral("节点.") + columnName(kParent);
    const QString statement = treeColumnsSql() + QStringLiteral("WHERE %1 = -1 UNION ALL ").arg(parent)
                              + treeColumnsSql()
                              + QStringLiteral("WHERE %1 IN (SELECT %2 FROM %3 WHERE %4 = -1) ORDER BY %2")
                                    .arg(parent, columnName(kIndex), treeTableName(), columnName(kParent));
    TreeOutline outline;
    QSqlQuery query = sql::run(database(), statement);
    while (query.next())
        outline.rows << treeRowOf(query);
    outline.rowCount = numbering::rowCount(database());
    return outline;
}

QList<TreeRow> ExamStore::treeRows(int first, int last) const {
    QList<TreeRow> rows;
    if (last < first)
        return rows;
    QSqlQuery query = sql::run(database(),
                               treeColumnsSql() + whereInRangeSql() + inTableOrderSql(),
                               numbering::rangeValues(database(), first, last));
    while (query.next())
        rows << treeRowOf(query);
    return rows;
}

bool ExamStore::watchOthersChanges(QObject* context, const std::function<void()>& changed) const {
    const QString channel = isOpen() ? engineOf(database()).changeChannel() : QString();
    QSqlDriver* driver = channel.isEmpty() ? nullptr : database().driver();
    if (!driver)
        return false;
    // Watched already: the connection is the same since the last call.
    if (driver->subscribedToNotifications().contains(channel))
        return true;
    const Deadline deadline(database());
    if (!driver->subscribeToNotification(channel))
        return false;
    // The window's own writes come back on the same channel; it has shown them already.
    QObject::connect(driver,
                     &QSqlDriver::notification,
                     context,
                     [channel, changed](const QString& name, QSqlDriver::NotificationSource source, const QVariant&) {
                         if (name == channel && source == QSqlDriver::OtherSource)
                             changed();
                     });
    return true;
}

std::optional<ExamRecord> ExamStore::exam(int index) const {
    return examOf(
        sql::run(database(), allColumnsSql() + whereInRangeSql(), numbering::rangeValues(database(), index, index)));
}

std::optional<ExamRecord> ExamStore::lastExam() const {
    const sql::ReadSnapshot snapshot(database());
    return exam(numbering::rowCount(database()) - 1);
}

std::optional<QString> ExamStore::examUuid(int index) const {
    QSqlQuery query =
        sql::run(database(),
                 QStringLiteral("SELECT 标识.%1 FROM %2 AS 节点 JOIN %3 AS 标识 ON 标识.%4 = 节点.%4 ")
                         .arg(identityColumnName(), treeTableName(), identityTableName(), contentKeyName())
                     + whereInRangeSql(),
                 numbering::rangeValues(database(), index, index));
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

std::optional<int> ExamStore::indexOfExam(const QString& uuid) const {
    if (uuid.isEmpty())
        return std::nullopt;
    return sql::firstInt(database(),
                         QStringLiteral("SELECT %1 FROM %2 AS 标识 JOIN %3 AS 节点 ON 节点.%4 = 标识.%4%6 "
                                        "WHERE 标识.%5 = ?")
                             .arg(numbering::indexSql(),
                                  identityTableName(),
                                  treeTableName(),
                                  contentKeyName(),
                                  identityColumnName(),
                                  numbering::anchorJoinSql()),
                         {uuid});
}

std::optional<int> ExamStore::indexOfKey(qint64 key) const {
    return sql::firstInt(database(),
                         QStringLiteral("SELECT %1 FROM %2 AS 节点%3 WHERE 节点.%4 = ?")
                             .arg(numbering::indexSql(), treeTableName(), numbering::anchorJoinSql(), contentKeyName()),
                         {key});
}

std::optional<ExamRecord> ExamStore::examByUuid(const QString& uuid) const {
    const std::optional<int> index = indexOfExam(uuid);
    return index ? exam(*index) : std::nullopt;
}

WriteResult<NodePictures> ExamStore::setExpanded(int index, bool expanded) {
    // The row is read after the writers' lock is taken: on a shared database another room
    // may have renumbered the rows just before.
    sql::WriteTransaction transaction(database());
    const std::optional<TreeRow> row = treeRow(index);
    if (!row)
        return writeFailure();
    // Expanding turns the closed-folder pictures 4/5 into the open ones 6/7, collapsing
    // turns 6/7 back; other pictures stay.
    const int from = expanded ? picture::kClosedNode : picture::kOpenNode;
    const int to = expanded ? picture::kOpenNode : picture::kClosedNode;
    const NodePictures pictures =
        row->picture == from ? NodePictures{to, to + 1} : NodePictures{row->picture, row->selectedPicture};
    // The view reports the expansion of a childless exam item too; only year and month
    // rows carry the flag.
    if (readOnly_ || isExamPicture(row->picture))
        return pictures;
    const bool written = sql::exec(database(),
                                   QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                                       .arg(treeTableName(),
                                            columnName(kExpanded),
                                            columnName(kTreePicture),
                                            columnName(kSelectedPicture),
                                            contentKeyName()),
                                   {expanded ? 1 : 0, pictures.picture, pictures.selectedPicture, row->key});
    if (!written || !transaction.commit())
        return writeFailure();
    return pictures;
}

QList<int> ExamStore::pathToRoot(int index) const {
    // A tree is at most year, month, exam deep; the bound also ends a damaged cycle.
    constexpr int kDeepest = 16;
    const sql::ReadSnapshot snapshot(database());
    QList<int> path;
    std::optional<TreeRow> row = treeRow(index);
    while (row && path.size() < kDeepest) {
        path << row->index;
        row = row->parent < 0 ? std::nullopt : treeRow(row->parent);
    }
    return path;
}

}  // namespace lumeso::records
