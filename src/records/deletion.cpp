#include "records/exam_store.h"

#include "records/schema.h"
#include "records/sql.h"

#include <QVariant>

namespace lumeso::records {

namespace {

std::optional<int> subtreeEndIn(const QSqlDatabase& db, int index, int parent) {
    // The subtree ends just before the next row that is not deeper than the node itself.
    const auto next = sql::firstInt(db,
                                    QStringLiteral("SELECT 项目索引 FROM 超声库_节点 WHERE 项目索引 > ? AND 父项索引 <= ? "
                                                   "ORDER BY 项目索引 LIMIT 1"),
                                    {index, parent});
    if (next)
        return *next - 1;
    return sql::firstInt(db, QStringLiteral("SELECT MAX(项目索引) FROM 超声库_节点"));
}

std::optional<int> parentOf(const QSqlDatabase& db, int index) {
    return sql::firstInt(db, QStringLiteral("SELECT 父项索引 FROM 超声库_节点 WHERE 项目索引 = ?"), {index});
}

// The exams of a month whose text has the same day before its "—".
int dayCount(const QSqlDatabase& db, const TreeRow& exam) {
    const QString dash = QStringLiteral("—");
    const QString day = exam.text.section(dash, 0, 0);
    return sql::firstInt(db,
                         QStringLiteral("SELECT COUNT(*) FROM 超声库_节点 WHERE 父项索引 = ? AND "
                                        "(CASE WHEN instr(项目名称, ?) > 0 "
                                        "THEN substr(项目名称, 1, instr(项目名称, ?) - 1) "
                                        "ELSE 项目名称 END) = ?"),
                         {exam.parent, dash, dash, day})
        .value_or(0);
}

}  // namespace

std::optional<int> ExamStore::subtreeEnd(int index) const {
    const std::optional<int> parent = parentOf(database(), index);
    if (!parent)
        return std::nullopt;
    return subtreeEndIn(database(), index, *parent);
}

std::optional<NodeCount> ExamStore::count(int index) const {
    const std::optional<TreeRow> row = treeRow(index);
    if (!row)
        return std::nullopt;
    if (row->picture < picture::kClosedNode)
        return NodeCount{NodeKind::Exam, dayCount(database(), *row)};
    const int end = subtreeEndIn(database(), index, row->parent).value_or(index);
    if (row->parent >= 0)
        return NodeCount{NodeKind::Month, end - index};
    const int months = sql::firstInt(database(), QStringLiteral("SELECT COUNT(*) FROM 超声库_节点 WHERE 父项索引 = ?"), {index})
                           .value_or(0);
    return NodeCount{NodeKind::Year, end - index - months};
}

std::optional<int> ExamStore::deleteSubtree(int index) {
    QSqlDatabase db = database();
    sql::Transaction transaction(db);
    if (!transaction.begun())
        return std::nullopt;
    const std::optional<int> parent = parentOf(db, index);
    const std::optional<int> end = parent ? subtreeEndIn(db, index, *parent) : std::nullopt;
    if (!end)
        return std::nullopt;
    const int removed = *end - index + 1;
    // The content and picture rows go first, found through their tree rows. Later rows close
    // up; only the narrow tree rows are rewritten. A parent pointer moves with them only when
    // it pointed past the node's parent, that is behind the deleted rows.
    const auto deleteKeyedRows = [&](const QString& table) {
        return sql::exec(db,
                         QStringLiteral("DELETE FROM %1 WHERE 内容键 IN "
                                        "(SELECT 内容键 FROM 超声库_节点 WHERE 项目索引 BETWEEN ? AND ?)")
                             .arg(table),
                         {index, *end});
    };
    const bool changed =
        deleteKeyedRows(contentTableName()) && deleteKeyedRows(imageTableName())
        && sql::exec(db, QStringLiteral("DELETE FROM 超声库_节点 WHERE 项目索引 BETWEEN ? AND ?"), {index, *end})
        && sql::exec(db,
                     QStringLiteral("UPDATE 超声库_节点 SET 项目索引 = 项目索引 - ?, "
                                    "父项索引 = CASE WHEN 父项索引 > ? THEN 父项索引 - ? ELSE 父项索引 END "
                                    "WHERE 项目索引 > ?"),
                     {removed, *parent, removed, *end})
        && sql::exec(db,
                     QStringLiteral("UPDATE 超声库_节点 SET 图片索引 = ?, 选中图片索引 = ?, 展开项目 = 0 "
                                    "WHERE 项目索引 = ? AND 图片索引 = ?"),
                     {picture::kClosedNode, picture::kClosedNode + 1, *parent, picture::kOpenNode});
    if (!changed)
        return std::nullopt;
    // The next sibling moved into the deleted node's place is selected; otherwise the row
    // before it, which is -1 once the table is empty.
    const std::optional<int> successorParent = parentOf(db, index);
    const int selected = successorParent == parent ? index : index - 1;
    if (!transaction.commit())
        return std::nullopt;
    return selected;
}

}  // namespace lumeso::records
