/*
 * Copies a room's exams into a department's shared database, one month at a time. roomMonths reads
 * the room's tree and groups its exam rows under the texts of their year and month nodes.
 * importRoom skips exams whose identity the department already holds. For the rest, a Filer finds
 * or makes the year and month nodes, shifts later rows to open a gap at the month's end, and
 * inserts the room's stored rows there, together with their rows from the companion tables keyed
 * by identity. Each month is its own write transaction, so a failure leaves earlier months filed.
 */
#include "records/import.h"

#include "records/engine.h"
#include "records/exam_store.h"
#include "records/numbering.h"
#include "records/schema.h"
#include "records/sql.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace lumeso::records {

namespace {

// The tables keyed by 检查标识 whose rows go with their exam, with the columns copied: every
// one but the queue's running number, which the department gives anew.
struct ExamTable {
    QString name;
    QStringList columns;
    // Returns the statements that make the table in the department's engine; the identity table's
    // ignore the engine, the send queue's depend on it.
    QStringList (*create)(const Engine&);
};

const QList<ExamTable>& examTables() {
    static const QList<ExamTable> tables = {
        {QStringLiteral("DICOM标识"),
         {QStringLiteral("检查标识"),
          QStringLiteral("姓名"),
          QStringLiteral("性别"),
          QStringLiteral("患者ID"),
          QStringLiteral("本站序号"),
          QStringLiteral("住院号"),
          QStringLiteral("出生日期"),
          QStringLiteral("检查号"),
          QStringLiteral("检查项目"),
          QStringLiteral("检查UID"),
          QStringLiteral("图像序列UID"),
          QStringLiteral("图像UID"),
          QStringLiteral("报告序列UID"),
          QStringLiteral("报告UID")},
         [](const Engine&) { return createDicomIdentitySql(); }},
        {QStringLiteral("PACS发送队列"),
         {QStringLiteral("检查标识"),
          QStringLiteral("状态"),
          QStringLiteral("尝试次数"),
          QStringLiteral("上次尝试"),
          QStringLiteral("下次尝试"),
          QStringLiteral("原因"),
          QStringLiteral("事务UID")},
         [](const Engine& engine) { return QStringList{createSendQueueSql(engine)}; }},
    };
    return tables;
}

// The number a year or month node's text starts with: 2024 for "2024年", 5 for "5月".
int leadingNumber(const QString& text) {
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    // Only the leading run of digits counts, so a text that starts with none gives 0 and sorts
    // before every numbered node.
    return text.left(digits).toInt();
}

// An exam row of the room: its 项目索引 there and the text of its time column, by which the exams of
// one month are ordered.
struct RoomExam {
    int index = 0;
    QString time;
};

// The room's exams grouped by the texts of their year and month nodes, oldest month first.
struct Month {
    QString year;
    QString month;
    QList<RoomExam> exams;
};

QList<Month> roomMonths(const ExamStore& room) {
    QHash<int, TreeRow> nodes;
    room.forEachTreeRow([&nodes](const TreeRow& row) {
        // Year and month rows are told from exams by their picture. An exam whose parent is not in
        // this map gets a default row, with empty texts and parent -1.
        if (!isExamPicture(row.picture))
            nodes.insert(row.index, row);
    });
    QSqlQuery query = sql::run(
        room.database(),
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 IN (?, ?)")
            .arg(columnName(kIndex), columnName(kParent), columnName(kTime), tableName(), columnName(kTreePicture)),
        {picture::kMaleExam, picture::kFemaleExam});
    // Keyed by the numbers of year and month, so the map's ascending order puts 2023年/12月 before
    // 2024年/1月. Node texts that give the same numbers but differ stay separate Months, in the
    // order first met.
    QMap<std::pair<int, int>, QList<Month>> byNumber;
    while (query.next()) {
        const TreeRow month = nodes.value(query.value(1).toInt());
        const TreeRow year = nodes.value(month.parent);
        QList<Month>& months = byNumber[{leadingNumber(year.text), leadingNumber(month.text)}];
        const auto same = std::find_if(
            months.begin(), months.end(), [&](const Month& m) { return m.year == year.text && m.month == month.text; });
        Month& target = same != months.end() ? *same : months.emplaceBack(Month{year.text, month.text, {}});
        target.exams << RoomExam{query.value(0).toInt(), query.value(2).toString()};
    }
    QList<Month> ordered;
    for (QList<Month>& months : byNumber) {
        for (Month& month : months)
            std::stable_sort(month.exams.begin(), month.exams.end(), [](const RoomExam& a, const RoomExam& b) {
                // Times compare as text; equal times keep the room's tree order through the index.
                return a.time != b.time ? a.time < b.time : a.index < b.index;
            });
        ordered << months;
    }
    return ordered;
}

// Writes into the department's database inside a write transaction.
class Filer {
public:
    // A Filer is made for each month inside that month's transaction, on the department's
    // connection.
    explicit Filer(const ExamStore& store) : store_(store), db_(store.database()), writer_(db_) {}

    // Makes room for count rows at position: the rows from there move count places on, and
    // so do the parent pointers into them. Through negative numbers, so that no two rows
    // hold one 项目索引 on the way, whichever order the engine updates them in.
    bool shift(int position, int count) {
        const QString index = columnName(kIndex);
        const QString parent = columnName(kParent);
        // With position 5 and count 2, row 5 becomes -8 in the first statement and 7 in the
        // second, and a parent of 6 becomes 8. Only rows from position are touched: in pre-order a
        // parent stands before its children, so no earlier row points at a moved one.
        return sql::exec(db_,
                         QStringLiteral("UPDATE %1 SET %2 = -(%2 + ?) - 1, %3 = CASE WHEN %3 >= ? THEN %3 + ? ELSE %3 "
                                        "END WHERE %2 >= ?")
                             .arg(treeTableName(), index, parent),
                         {count, position, count, position})
               && sql::exec(db_, QStringLiteral("UPDATE %1 SET %2 = -%2 - 1 WHERE %2 < 0").arg(treeTableName(), index));
    }

    // Adds the row at position, numbered after the largest 项目编号; false when it failed.
    bool insert(QVariantList row, int position, const QString& uuid = {},
                const std::optional<FollowerPlace>& follows = {}) {
        // An empty tree gives no maximum, so its first row is numbered 1. The caller must already
        // have shifted position free.
        const int largest =
            sql::firstInt(db_, QStringLiteral("SELECT MAX(%1) FROM %2").arg(columnName(kNumber), treeTableName()))
                .value_or(0);
        row[kNumber] = largest + 1;
        row[kIndex] = position;
        return writer_.add(row, uuid, follows);
    }

    // The last node of that text among the children of parent (-1: the years), made at its
    // place by number among them when there is none.
    std::optional<int> node(int parent, const QString& text) {
        QSqlQuery query =
            sql::run(db_,
                     QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                         .arg(columnName(kIndex), columnName(kItemName), treeTableName(), columnName(kParent)),
                     {parent});
        std::optional<int> found;
        std::optional<int> before;
        // Siblings come in tree order: found keeps the last one of the same text, and before keeps
        // the first one whose leading number is larger than the text's.
        while (query.next()) {
            const QString sibling = query.value(1).toString();
            if (sibling == text)
                found = query.value(0).toInt();
            else if (!before && leadingNumber(sibling) > leadingNumber(text))
                before = query.value(0).toInt();
        }
        if (found)
            return found;
        // Example: with years 2023年 and 2025年 and the text 2024年, 2025 > 2024, so the new year
        // takes 2025年's index and that subtree moves one on. With no larger sibling, a year goes
        // at the table's end and a month goes after the last row of its year's subtree.
        const int position = before ? *before : parent < 0 ? store_.rowCount() : endOf(parent) + 1;
        QVariantList row = blankRow();
        row[kParent] = parent;
        row[kItemName] = fitted(kItemName, text);
        // A new node starts collapsed, with the closed picture and the selected one after it.
        row[kTreePicture] = picture::kClosedNode;
        row[kSelectedPicture] = picture::kClosedNode + 1;
        if (!shift(position, 1) || !insert(row, position))
            return std::nullopt;
        return position;
    }

    // When subtreeEnd gives none, the index itself counts as the end.
    int endOf(int index) const { return store_.subtreeEnd(index).value_or(index); }

private:
    const ExamStore& store_;
    QSqlDatabase db_;
    RowWriter writer_;
};

// The exam row of the room's file as stored, all 25 columns.
QVariantList storedRow(const QSqlDatabase& room, int index) {
    // The row is read through the view's columns, found through numbering's content keys for the
    // range index..index. An index with no row gives an empty list, which importRoom takes as a
    // failure.
    QSqlQuery query =
        sql::run(room,
                 QStringLiteral("SELECT %1 FROM %2 WHERE 节点.%3 IN (%4)")
                     .arg(viewColumnsSql(), viewSourceSql(), contentKeyName(), numbering::keysInRangeSql()),
                 numbering::rangeValues(room, index, index));
    QVariantList row;
    if (query.next())
        for (int column = 0; column < static_cast<int>(kColumns.size()); ++column)
            row << query.value(column);
    return row;
}

// A table counts as a companion only when the room's copy of it has the identity column.
bool keyedByExam(const QSqlDatabase& db, const ExamTable& table) {
    return engineOf(db).columnsOf(db, table.name).contains(identityColumnName());
}

// The exam's row of the table from the room, when it has one and the department none yet.
bool copyExamRow(const QSqlDatabase& room, const QSqlDatabase& department, const ExamTable& table,
                 const QString& uuid) {
    const QString columns = table.columns.join(QStringLiteral(", "));
    QSqlQuery query = sql::run(
        room, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns, table.name, identityColumnName()), {uuid});
    // No row for this exam in the room is not a failure: there is nothing to copy.
    if (!query.next())
        return true;
    QVariantList values;
    for (qsizetype column = 0; column < table.columns.size(); ++column)
        values << query.value(static_cast<int>(column));
    // A row the department already holds for that identity is kept as it is.
    return sql::exec(department,
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING")
                         .arg(table.name,
                              columns,
                              QStringList(table.columns.size(), QStringLiteral("?")).join(u','),
                              identityColumnName()),
                     values);
}

}  // namespace

ImportResult importRoom(const ExamStore& room, ExamStore& department) {
    ImportResult result;
    // Nothing is read from the room when the department cannot be written.
    if (department.isReadOnly()) {
        result.error = WriteError::ReadOnly;
        return result;
    }
    const QSqlDatabase roomDb = room.database();
    // Identities a read-only file got for this session alone would differ on the next run.
    if (!room.isShared() && sqliteEngine().objectType(roomDb, identityTableName()).isEmpty()) {
        result.roomWithoutIdentities = true;
        return result;
    }
    const QSqlDatabase db = department.database();
    QList<ExamTable> companions;
    for (const ExamTable& table : examTables()) {
        if (!keyedByExam(roomDb, table))
            continue;
        companions << table;
        // Missing companion tables are made before any exam is filed, outside the month
        // transactions; a failure here stops the import with nothing filed.
        if (engineOf(db).objectType(db, table.name).isEmpty())
            for (const QString& statement : table.create(engineOf(db)))
                if (!sql::exec(db, statement)) {
                    result.error = WriteError::Failed;
                    return result;
                }
    }
    for (const Month& month : roomMonths(room)) {
        // One transaction per month: months committed before a failure stay in the department.
        sql::WriteTransaction transaction(db);
        if (!transaction.begun()) {
            result.error = WriteError::Failed;
            return result;
        }
        QList<std::pair<int, QString>> fresh;
        for (const RoomExam& exam : month.exams) {
            const QString uuid = room.examUuid(exam.index).value_or(QString());
            // Identity decides duplicates: an exam already in the department is counted as skipped
            // and not written again.
            if (department.indexOfExam(uuid))
                ++result.skipped;
            else
                fresh << std::pair{exam.index, uuid};
        }
        if (fresh.isEmpty())
            continue;
        Filer filer(department);
        const std::optional<int> year = filer.node(-1, month.year);
        const std::optional<int> monthNode = year ? filer.node(*year, month.month) : std::nullopt;
        // New exams go after the last row of the month's subtree, behind the exams already there.
        const int position = monthNode ? filer.endOf(*monthNode) + 1 : 0;
        // The exams follow the month when its rows are all followers (not an older table's).
        const std::optional<numbering::Place> monthPlace =
            monthNode ? numbering::placeOf(db, *monthNode) : std::nullopt;
        const int followers = monthPlace ? numbering::followerCount(db, monthPlace->key) : 0;
        // Example: a month at 10 with 3 followers whose subtree ends at 13 gives position 14 = 10
        // + 1 + 3, so the new exams become followers 3, 4 and onward. A month with any other row
        // beneath it gets plain rows.
        const bool follow = monthPlace && position == *monthNode + 1 + followers;
        // One shift opens the whole gap from position to position + n − 1 before the first insert.
        // A year or month node that could not be made leaves filed false.
        bool filed = monthNode && filer.shift(position, static_cast<int>(fresh.size()));
        for (qsizetype i = 0; filed && i < fresh.size(); ++i) {
            QVariantList row = storedRow(roomDb, fresh.at(i).first);
            filed = row.size() == static_cast<int>(kColumns.size());
            if (!filed)
                break;
            // The room's row keeps its contents; parent and expanded flag are set for the
            // department here, and insert sets 项目编号 and 项目索引.
            row[kParent] = *monthNode;
            row[kExpanded] = 0;
            const std::optional<FollowerPlace> place =
                follow ? std::optional(FollowerPlace{monthPlace->key, followers + static_cast<int>(i)}) : std::nullopt;
            filed = filer.insert(row, position + static_cast<int>(i), fresh.at(i).second, place);
            for (const ExamTable& table : companions)
                filed = filed && copyExamRow(roomDb, db, table, fresh.at(i).second);
        }
        // The change is announced before commit. Any failure returns without committing this
        // month, and imported then counts only the months already committed.
        if (!filed || !sql::announceChange(db) || !transaction.commit()) {
            result.error = WriteError::Failed;
            return result;
        }
        result.imported += static_cast<int>(fresh.size());
    }
    return result;
}

}  // namespace lumeso::records
