#include "records/exam_store.h"

#include "records/engine.h"
#include "records/numbering.h"
#include "records/schema.h"
#include "records/search_index.h"
#include "records/sql.h"

#include <QVariant>

namespace lumeso::records {

namespace {

// The parent of a stored row: years, months and their parents keep their numbers stored.
std::optional<int> storedParentOf(const QSqlDatabase& db, int index) {
    return sql::firstInt(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columnName(kParent), treeTableName(), columnName(kIndex)),
        {index});
}

std::optional<int> subtreeEndIn(const QSqlDatabase& db, const numbering::Place& row) {
    if (row.anchor)
        return row.index;  // a follower has no children
    // The subtree ends just before the next row that is not deeper than the node itself. In
    // pre-order that row is a child of one of the node's ancestors (or a year), and a stored
    // one, as followers come before a node's stored children; so one probe of the parent
    // index per ancestor finds it, however many rows the subtree holds.
    constexpr int kDeepest = 16;  // a tree is year, month, exam deep; this also ends a damaged cycle
    QList<int> ancestors = {row.parent};
    while (ancestors.last() >= 0 && ancestors.size() < kDeepest) {
        const std::optional<int> above = storedParentOf(db, ancestors.last());
        ancestors << (above && *above < ancestors.last() ? *above : -1);
    }
    std::optional<int> next;
    for (const int ancestor : ancestors) {
        const auto after = sql::firstInt(db,
                                         QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ? AND %1 > ?")
                                             .arg(columnName(kIndex), treeTableName(), columnName(kParent)),
                                         {ancestor, row.index});
        if (after && (!next || *after < *next))
            next = after;
    }
    if (next)
        return *next - 1;
    return numbering::rowCount(db) - 1;
}

// The exams of a month whose text has the same day before its "—": its followers and any
// exam it keeps as a stored child.
int dayCount(const QSqlDatabase& db, const TreeRow& exam) {
    const QString dash = QStringLiteral("—");
    const QString day = exam.text.section(dash, 0, 0);
    const QString dashAt = engineOf(db).positionSql(columnName(kItemName), QStringLiteral("?"));
    return sql::firstInt(
               db,
               QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2 = ? OR %5 = (SELECT %6 FROM %1 WHERE %7 = ?)) "
                              "AND (CASE WHEN %4 > 0 THEN substr(%3, 1, %4 - 1) ELSE %3 END) = ?")
                   .arg(treeTableName(),
                        columnName(kParent),
                        columnName(kItemName),
                        dashAt,
                        numbering::anchorColumnName(),
                        contentKeyName(),
                        columnName(kIndex)),
               {exam.parent, exam.parent, dash, dash, day})
        .value_or(0);
}

}  // namespace

std::optional<int> ExamStore::subtreeEnd(int index) const {
    const std::optional<numbering::Place> row = numbering::placeOf(database(), index);
    if (!row)
        return std::nullopt;
    return subtreeEndIn(database(), *row);
}

std::optional<NodeCount> ExamStore::count(int index) const {
    const sql::ReadSnapshot snapshot(database());
    const std::optional<numbering::Place> place = numbering::placeOf(database(), index);
    const std::optional<TreeRow> row = treeRow(index);
    if (!place || !row)
        return std::nullopt;
    if (row->picture < picture::kClosedNode)
        return NodeCount{NodeKind::Exam, dayCount(database(), *row)};
    const int end = subtreeEndIn(database(), *place).value_or(index);
    if (row->parent >= 0)
        return NodeCount{NodeKind::Month, end - index};
    const int months =
        sql::firstInt(database(),
                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(treeTableName(), columnName(kParent)),
                      {index})
            .value_or(0);
    return NodeCount{NodeKind::Year, end - index - months};
}

WriteResult<int> ExamStore::deleteSubtree(int index) {
    const WriteResult<Deletion> deleted = deleteAt([index] { return std::optional(index); });
    if (!deleted)
        return deleted.failure();
    return deleted->selected;
}

WriteResult<ExamStore::Deletion> ExamStore::deleteNode(qint64 key) {
    return deleteAt([this, key] { return indexOfKey(key); });
}

WriteResult<ExamStore::Deletion> ExamStore::deleteAt(const std::function<std::optional<int>()>& findIndex) {
    if (readOnly_)
        return WriteError::ReadOnly;
    QSqlDatabase db = database();
    if (!engineOf(db).mayDelete(db, treeTableName()))
        return WriteError::NotAllowed;
    sql::WriteTransaction transaction(db);
    if (!transaction.begun())
        return writeFailure();
    const std::optional<int> found = findIndex();
    if (!found)
        return writeFailure();
    const int index = *found;
    const std::optional<numbering::Place> row = numbering::placeOf(db, index);
    const std::optional<int> end = row ? subtreeEndIn(db, *row) : std::nullopt;
    if (!end)
        return writeFailure();
    const int removed = *end - index + 1;
    const int parent = row->parent;
    // The search's pairs, the content and picture rows go first, found through their tree rows.
    // Then the later followers of the same node close up, and so do the later stored rows; a
    // parent pointer moves with them only when it pointed past the node's parent, that is
    // behind the deleted rows. The followers of other nodes move with their node.
    const QString tree = treeTableName();
    const QString key = contentKeyName();
    const QString indexColumn = columnName(kIndex);
    const QString parentColumn = columnName(kParent);
    const QString pictureColumn = columnName(kTreePicture);
    const QString keys = numbering::keysInRangeSql();
    const QVariantList range = numbering::rangeValues(db, index, *end);
    const auto deleteKeyedRows = [&](const QString& table) {
        return sql::exec(db, QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(table, key, keys), range);
    };
    const bool changed =
        removeFromSearchIndex(db, keys, range) && deleteKeyedRows(contentTableName())
        && deleteKeyedRows(imageTableName()) && deleteKeyedRows(identityTableName()) && deleteKeyedRows(tree)
        && (!row->anchor
            || sql::exec(db,
                         QStringLiteral("UPDATE %1 SET %2 = %2 - ? WHERE %3 = ? AND %2 > ?")
                             .arg(tree, numbering::placeColumnName(), numbering::anchorColumnName()),
                         {removed, *row->anchor, row->place}))
        && sql::exec(
            db,
            QStringLiteral("UPDATE %1 SET %2 = %2 - ?, %3 = CASE WHEN %3 > ? THEN %3 - ? ELSE %3 END WHERE %2 > ?")
                .arg(tree, indexColumn, parentColumn),
            {removed, parent, removed, *end})
        && sql::exec(db,
                     QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = 0 WHERE %5 = ? AND %2 = ?")
                         .arg(tree, pictureColumn, columnName(kSelectedPicture), columnName(kExpanded), indexColumn),
                     {picture::kClosedNode, picture::kClosedNode + 1, parent, picture::kOpenNode});
    if (!changed)
        return writeFailure();
    // The next sibling moved into the deleted node's place is selected; otherwise the row
    // before it, which is -1 once the table is empty.
    const std::optional<numbering::Place> successor = numbering::placeOf(db, index);
    const int selected = successor && successor->parent == parent ? index : index - 1;
    if (!sql::announceChange(db) || !transaction.commit())
        return writeFailure();
    return Deletion{index, selected};
}

}  // namespace lumeso::records
