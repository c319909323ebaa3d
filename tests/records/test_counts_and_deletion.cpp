/*
 * Checks how the exam store counts exams and deletes subtrees. A deletion removes a node with all
 * its descendants, their content rows and pictures, moves the later rows up to close the gap, and
 * returns the index to select next. A statement failing part way through leaves every table as it
 * was. Each test starts from a fresh StoreFixture and builds its tree either straight into the
 * tables with writeRows or through archive, which adds year and month nodes as needed.
 */
#include "records_fixture.h"

#include "records/sql.h"

#include <QImage>

using namespace lumeso::records;

namespace {

// Picture indices handed to writeRows: 0 marks an exam row, which writeRows also gives sex 1, and
// 4 marks a year or month node; addPictures picks the exam rows by these values.
const int kExam = 0;
const int kNode = 4;

// Counts through SQL rather than the store's API, so the rows that went with deleted nodes are
// seen directly; -1 means the query gave no number.
int contentRows(const ExamStore& store) {
    return sql::firstInt(store.database(), QStringLiteral("SELECT COUNT(*) FROM 超声库_内容")).value_or(-1);
}

// The same for the picture table, which has a row only for an exam that has a picture.
int pictureRows(const ExamStore& store) {
    return sql::firstInt(store.database(), QStringLiteral("SELECT COUNT(*) FROM 超声库_图象")).value_or(-1);
}

// Gives every exam row written by writeRows a picture.
void addPictures(const ExamStore& store) {
    // Selects the rows with picture index 0 or 2, so all 13 exam rows of twentyRows get the same
    // four bytes under their own content key.
    QVERIFY(sql::exec(store.database(),
                      QStringLiteral("INSERT INTO 超声库_图象 (内容键, 图象) SELECT 内容键, x'FFD8FFD9' "
                                     "FROM 超声库_节点 WHERE 图片索引 IN (0, 2)")));
}

// 0 year; 1 month (2); 3 month (4); 5 month (6..9); 10 month (11, 12); 13 year; 14 month (15..19).
QList<RawRow> twentyRows() {
    // The last exam uses picture 2, so writeRows gives it sex 2 and the set holds both kinds of
    // exam row.
    return {{-1, QStringLiteral("2023年"), kNode}, {0, QStringLiteral("1月"), kNode},
            {1, QStringLiteral("3—甲"), kExam},    {0, QStringLiteral("2月"), kNode},
            {3, QStringLiteral("4—乙"), kExam},    {0, QStringLiteral("3月"), kNode},
            {5, QStringLiteral("1—丙"), kExam},    {5, QStringLiteral("2—丁"), kExam},
            {5, QStringLiteral("3—戊"), kExam},    {5, QStringLiteral("4—己"), kExam},
            {0, QStringLiteral("4月"), kNode},     {10, QStringLiteral("5—庚"), kExam},
            {10, QStringLiteral("6—辛"), kExam},   {-1, QStringLiteral("2024年"), kNode},
            {13, QStringLiteral("1月"), kNode},    {14, QStringLiteral("1—子"), kExam},
            {14, QStringLiteral("2—丑"), kExam},   {14, QStringLiteral("3—寅"), kExam},
            {14, QStringLiteral("4—卯"), kExam},   {14, QStringLiteral("5—辰"), 2}};
}

}  // namespace

class TestCountsAndDeletion : public QObject {
    Q_OBJECT
private slots:
    // Month 5 owns exams 6..9, so its subtree ends at 9 and deleting it removes five rows. The 20
    // rows become 15, old rows 10..19 take indices 5..14, and every parent index above 5 drops by
    // five: 6—辛 goes from (12, 10) to (7, 5).
    void deletingASubtreeRenumbersTheLaterRows() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        writeRows(f.store, twentyRows());
        addPictures(f.store);
        QCOMPARE(pictureRows(f.store), 13);
        QCOMPARE(f.store.subtreeEnd(5), 9);
        QCOMPARE(f.store.deleteSubtree(5), 5);  // the next month moved up into its place
        const Shape shape = shapeOf(f.store);
        QCOMPARE(shape.size(), 15);
        QCOMPARE(shape.at(4), std::make_tuple(4, 3, QStringLiteral("4—乙")));
        QCOMPARE(shape.at(7), std::make_tuple(7, 5, QStringLiteral("6—辛")));
        QCOMPARE(shape.at(8), std::make_tuple(8, -1, QStringLiteral("2024年")));
        QCOMPARE(shape.at(9), std::make_tuple(9, 8, QStringLiteral("1月")));
        QCOMPARE(shape.at(14), std::make_tuple(14, 9, QStringLiteral("5—辰")));
        // 项目编号 is not renumbered: the last row keeps the 20 it had as row 19.
        QCOMPARE(f.store.treeRow(14)->number, 20);
        QCOMPARE(contentRows(f.store), 15);  // the content rows and pictures went with their nodes
        // Four of the five deleted rows were exams with pictures: 13 − 4 = 9.
        QCOMPARE(pictureRows(f.store), 9);
        QCOMPARE(f.store.exam(4)->picture, QByteArray("\xFF\xD8\xFF\xD9"));
    }

    void subtreeEndFollowsTheDefinitionForEveryNode() {
        // d + 1 is the smallest index after a whose parent is not greater than a's parent; d is
        // the last index when there is none. The store finds it through the ancestors instead.
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        writeRows(f.store, twentyRows());
        const Shape shape = shapeOf(f.store);
        // Brute force: the subtree ends just before the first later row whose parent is at most
        // this row's parent. Years have parent -1, so year 0 ends at 12, just before year 13, and
        // the last year ends at 19.
        for (const auto& [index, parent, text] : shape) {
            int end = static_cast<int>(shape.size()) - 1;
            for (const auto& [later, laterParent, laterText] : shape)
                if (later > index && laterParent <= parent) {
                    end = later - 1;
                    break;
                }
            QCOMPARE(f.store.subtreeEnd(index), end);
        }
    }

    void deletingAMonthOfTheYear() {
        // year 0, month 1 with exams 2..4, month 5 with exams 6 and 7
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        // Month 1 is written with picture 6, the picture an opened node shows.
        writeRows(f.store,
                  {{-1, QStringLiteral("2023年"), kNode},
                   {0, QStringLiteral("1月"), 6},
                   {1, QStringLiteral("1—甲"), kExam},
                   {1, QStringLiteral("2—乙"), kExam},
                   {1, QStringLiteral("3—丙"), kExam},
                   {0, QStringLiteral("2月"), kNode},
                   {5, QStringLiteral("1—丁"), kExam},
                   {5, QStringLiteral("2—戊"), kExam}});
        // Opens the year before the deletion, so its stored pictures and 展开项目 have changed when
        // the deletion runs.
        QVERIFY(f.store.setExpanded(0, true));
        QCOMPARE(f.store.count(0)->count, 5);
        // Month 1 with its three exams is four rows. The returned 1 is the next month, which moved
        // up into the gap, and the year's count drops from 5 to 2.
        QCOMPARE(f.store.deleteSubtree(1), 1);
        QCOMPARE(shapeOf(f.store),
                 (Shape{{0, -1, QStringLiteral("2023年")},
                        {1, 0, QStringLiteral("2月")},
                        {2, 1, QStringLiteral("1—丁")},
                        {3, 1, QStringLiteral("2—戊")}}));
        QCOMPARE(f.store.count(0)->count, 2);
        QCOMPARE(f.store.count(0)->kind, NodeKind::Year);
        // the parent shown open is closed again
        QCOMPARE(f.store.treeRow(0)->picture, 4);
        QCOMPARE(f.store.treeRow(0)->selectedPicture, 5);
        QCOMPARE(sql::firstInt(f.store.database(), QStringLiteral("SELECT 展开项目 FROM 超声库 WHERE 项目索引 = 0")),
                 0);
    }

    void selectionAfterDeleting() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        // The three archives build year 0, month 1月 at 1 with 甲 at 2 and 乙 at 3, then month 2月 at
        // 4 with 丙 at 5.
        QVERIFY(f.store.archive(examOn(QStringLiteral("2024-01-05 09:00:00"), QStringLiteral("甲"))));
        QVERIFY(f.store.archive(examOn(QStringLiteral("2024-01-06 09:00:00"), QStringLiteral("乙"))));
        QVERIFY(f.store.archive(examOn(QStringLiteral("2024-02-01 09:00:00"), QStringLiteral("丙"))));
        QCOMPARE(f.store.deleteSubtree(2), 2);  // its later sibling moved up, with its content
        QCOMPARE(f.store.exam(2)->name, QStringLiteral("乙"));
        QCOMPARE(f.store.exam(4)->name, QStringLiteral("丙"));
        QCOMPARE(f.store.deleteSubtree(2), 1);  // the only exam of the month: the month
        QVERIFY(!f.store.exam(1));
        // The month left without children reports a count of 0 rather than failing.
        QCOMPARE(f.store.count(1)->count, 0);
        QCOMPARE(f.store.deleteSubtree(3), 2);  // the last row of the table: the row before
        // Left are the year and its two months.
        QCOMPARE(f.store.rowCount(), 3);
        QCOMPARE(f.store.deleteSubtree(0), -1);  // the whole table: nothing left to select
        QCOMPARE(f.store.rowCount(), 0);
        // With no rows left even index 0 is out of range, so the deletion fails instead of
        // returning -1.
        QVERIFY(!f.store.deleteSubtree(0));
        // An emptied table starts over: year, month and exam at 0, 1 and 2.
        QCOMPARE(f.store.archive(examOn(QStringLiteral("2024-01-05 09:00:00"), QStringLiteral("甲"))), 2);
    }

    void failedChangesLeaveTheTablesAsBefore() {
        // A trigger makes a late statement of each change fail half way: the renumbering
        // after both deletions, the content row of the exam after its tree row and the new
        // year and month nodes, and its picture after its content row.
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        writeRows(f.store, twentyRows());
        addPictures(f.store);
        const Shape before = shapeOf(f.store);
        // Deleting month 5 moves old row 17 to index 12, so the renumbering update meets this
        // trigger after the rows were already deleted; the counts below show the deletion was
        // rolled back with it.
        QVERIFY(sql::exec(f.store.database(),
                          QStringLiteral("CREATE TRIGGER 拒绝 BEFORE UPDATE ON 超声库_节点 WHEN NEW.项目索引 = 12 "
                                         "BEGIN SELECT RAISE(ABORT, '拒绝'); END")));
        QVERIFY(!f.store.deleteSubtree(5));
        QCOMPARE(shapeOf(f.store), before);
        QCOMPARE(contentRows(f.store), 20);
        QCOMPARE(pictureRows(f.store), 13);
        QVERIFY(sql::exec(f.store.database(),
                          QStringLiteral("CREATE TRIGGER 拒绝检查 BEFORE INSERT ON 超声库_内容 WHEN NEW.姓名 = '甲' "
                                         "BEGIN SELECT RAISE(ABORT, '拒绝'); END")));
        // The 2025 year and June month are new nodes written before the exam's content row, which
        // the trigger refuses; they must vanish too.
        QVERIFY(!f.store.archive(examOn(QStringLiteral("2025-06-01 08:00:00"), QStringLiteral("甲"))));
        QCOMPARE(shapeOf(f.store), before);
        QCOMPARE(contentRows(f.store), 20);
        QVERIFY(sql::exec(f.store.database(),
                          QStringLiteral("CREATE TRIGGER 拒绝图象 BEFORE INSERT ON 超声库_图象 "
                                         "BEGIN SELECT RAISE(ABORT, '拒绝'); END")));
        // 乙 passes the content trigger, so this change fails only at the picture insert, its last
        // step.
        ExamForm withPicture = examOn(QStringLiteral("2025-06-01 08:00:00"), QStringLiteral("乙"));
        withPicture.picture = QImage(64, 48, QImage::Format_RGB32);
        withPicture.picture.fill(Qt::gray);
        QVERIFY(!f.store.archive(withPicture));
        QCOMPARE(shapeOf(f.store), before);
        QCOMPARE(contentRows(f.store), 20);
        QCOMPARE(pictureRows(f.store), 13);
    }

    void countsOfDayMonthAndYear() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        // Archive order is kept, not sorted by day: rows 2..7 are days 1, 12, 15, 1, 12, 1 under
        // month 1, then June's month is at 8 and its exam at 9.
        for (const int day : {1, 12, 15, 1, 12, 1})
            QVERIFY(f.store.archive(
                examOn(QStringLiteral("2024-05-%1 09:00:00").arg(day, 2, 10, QLatin1Char('0')), QStringLiteral("某"))));
        QVERIFY(f.store.archive(examOn(QStringLiteral("2024-06-01 09:00:00"), QStringLiteral("某"))));
        QCOMPARE(f.store.count(2)->kind, NodeKind::Exam);
        QCOMPARE(f.store.count(2)->count, 3);  // day 1 only, not 12 or 15
        // Day 12: rows 3 and 6, which are not next to each other.
        QCOMPARE(f.store.count(3)->count, 2);
        QCOMPARE(f.store.count(4)->count, 1);
        QCOMPARE(f.store.count(1)->kind, NodeKind::Month);
        QCOMPARE(f.store.count(1)->count, 6);
        QCOMPARE(f.store.count(9)->count, 1);
        // The year counts all seven exams across both months.
        QCOMPARE(f.store.count(0)->count, 7);
        // An index past the end gives no count at all.
        QVERIFY(!f.store.count(99));
        // countMessage words the figure by the node's kind: month, year or day.
        QCOMPARE(countMessage(*f.store.count(1)), QStringLiteral("此月人数为：6"));
        QCOMPARE(countMessage(*f.store.count(0)), QStringLiteral("此年人数为：7"));
        QCOMPARE(countMessage(*f.store.count(4)), QStringLiteral("此日人数为：1"));
    }
};

// Runs each private slot as a test under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCountsAndDeletion)
#include "test_counts_and_deletion.moc"
