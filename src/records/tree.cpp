#include "records/exam_store.h"

#include "records/schema.h"
#include "records/sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace lumeso::records {

namespace {

// Read from the narrow tree table alone: no content row, hence no picture, is read.
const QString kTreeColumns =
    QStringLiteral("SELECT 项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 选中图片索引 FROM 超声库_节点 ");

TreeRow treeRowOf(const QSqlQuery& query) {
    return TreeRow{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
                   query.value(3).toString(), query.value(4).toInt(), query.value(5).toInt()};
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
    record.time = QDateTime::fromString(query.value(kTime).toString(), QString::fromLatin1(kTimeFormat));
    record.picture = query.value(kImage).toByteArray();
    return record;
}

// The exam in the first row the query yields; none for no row or a year or month node.
std::optional<ExamRecord> examOf(QSqlQuery query) {
    if (!query.next() || !isExamPicture(query.value(kTreePicture).toInt()))
        return std::nullopt;
    return examRecordOf(query);
}

// Through the view: the node's tree row joined with its content row and its picture.
QString allColumnsSql() {
    return QStringLiteral("SELECT %1 FROM 超声库 ").arg(columnNames().join(QStringLiteral(", ")));
}

}  // namespace

QList<TreeRow> ExamStore::treeRows() const {
    QList<TreeRow> rows;
    rows.reserve(rowCount());
    QSqlQuery query = sql::run(database(), kTreeColumns + QStringLiteral("ORDER BY 项目索引"));
    while (query.next())
        rows << treeRowOf(query);
    return rows;
}

std::optional<TreeRow> ExamStore::treeRow(int index) const {
    QSqlQuery query = sql::run(database(), kTreeColumns + QStringLiteral("WHERE 项目索引 = ?"), {index});
    if (!query.next())
        return std::nullopt;
    return treeRowOf(query);
}

std::optional<ExamRecord> ExamStore::exam(int index) const {
    return examOf(sql::run(database(), allColumnsSql() + QStringLiteral("WHERE 项目索引 = ?"), {index}));
}

std::optional<ExamRecord> ExamStore::lastExam() const {
    return examOf(sql::run(database(), allColumnsSql() + QStringLiteral("ORDER BY 项目索引 DESC LIMIT 1")));
}

std::optional<NodePictures> ExamStore::setExpanded(int index, bool expanded) {
    // Expanding turns the closed-folder pictures 4/5 into the open ones 6/7, collapsing
    // turns 6/7 back; other pictures stay.
    const int from = expanded ? picture::kClosedNode : picture::kOpenNode;
    const int to = expanded ? picture::kOpenNode : picture::kClosedNode;
    const bool written = sql::exec(database(),
                                   QStringLiteral("UPDATE 超声库_节点 SET 展开项目 = ?, "
                                                  "选中图片索引 = CASE WHEN 图片索引 = ? THEN ? ELSE 选中图片索引 END, "
                                                  "图片索引 = CASE WHEN 图片索引 = ? THEN ? ELSE 图片索引 END "
                                                  "WHERE 项目索引 = ?"),
                                   {expanded ? 1 : 0, from, to + 1, from, to, index});
    const std::optional<TreeRow> row = written ? treeRow(index) : std::nullopt;
    if (!row)
        return std::nullopt;
    return NodePictures{row->picture, row->selectedPicture};
}

QList<int> ExamStore::pathToRoot(int index) const {
    // A tree is at most year, month, exam deep; the bound also ends a damaged cycle.
    constexpr int kDeepest = 16;
    QList<int> path;
    std::optional<TreeRow> row = treeRow(index);
    while (row && path.size() < kDeepest) {
        path << row->index;
        row = row->parent < 0 ? std::nullopt : treeRow(row->parent);
    }
    return path;
}

}  // namespace lumeso::records
