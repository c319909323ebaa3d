// Two rooms' windows on one department database on a real PostgreSQL server started by the
// test: what one files or deletes, the other's tree and record view follow, without logging
// in again.

#include "records/exam_store.h"
#include "records/schema.h"
#include "support/exam_database.h"
#include "support/postgres_server.h"
#include "support/sample_exams.h"
#include "ui/records/records_tab_view.h"
#include "ui/records/search_view.h"
#include "ui/window_texts.h"
#include "window_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::test::PostgresServer;
using lumeso::ui::testing::s;
using lumeso::ui::testing::WindowFixture;

namespace {

// One room: a window logged in to the department's database.
struct Room {
    // Logs in through the login tab, as a user in a room does.
    explicit Room(const QString& uri) : f(Layout::Small) {
        f.control(roles::数据库编辑框)->setText(uri);
        f.control(roles::确定登录按钮)->click();
        QVERIFY(f.window->databaseOpen());
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    }
    RecordsTabView& tab() const { return f.window->recordsTab(); }
    RecordTreeModel& model() const { return tab().model(); }

    // Files an exam through the diagnosis tab's "记录备案", then starts the next one.
    void file(const char* name) const {
        f.control(roles::主高级选择夹)->setCurrentIndex(MainWindow::DiagnosisTab);
        f.control(roles::姓名编辑框)->setText(s(name));
        f.control(roles::性别编辑框)->setText(s("男"));
        f.control(roles::记录备案按钮)->click();
        QVERIFY2(f.control(roles::记录备案按钮)->text() == s("记录成功！"), qPrintable(f.dialogs.lastText()));
        QTRY_VERIFY(f.control(roles::记录备案按钮)->isEnabled());
        f.control(roles::新建按钮)->click();
        f.control(roles::主高级选择夹)->setCurrentIndex(MainWindow::RecordsTab);
    }
    void act(int item, const char* menuItem) const {
        tab().selectItem(item);
        for (QAction* action : tab().treeMenu()->actions())
            if (action->text() == s(menuItem))
                action->trigger();
    }
    // The tree's items as "text/parent", read item by item, against the table.
    QStringList items() const {
        QStringList lines;
        for (int item = 0; item < model().itemCount(); ++item) {
            const QModelIndex index = model().fetchIndexOf(item);
            lines << index.data().toString() + u'/' + QString::number(model().parentOf(item));
        }
        return lines;
    }
    QStringList tableRows() const {
        QStringList lines;
        for (const records::TreeRow& row : f.store.treeRows())
            lines << row.text + u'/' + QString::number(row.parent);
        return lines;
    }
    QString shownName() const { return f.control(roles::记录姓名编辑框)->text(); }

    mutable WindowFixture f;
};

}  // namespace

class DepartmentWindowTest : public QObject {
    Q_OBJECT
    PostgresServer server;

private slots:
    void initTestCase() { QVERIFY2(server.isRunning(), qPrintable(server.failure())); }

    void eachRoomSeesTheOthersFilingAndDeleting() {
        const QString uri = lumeso::test::newExamDatabase(server, QStringLiteral("dept"));
        QVERIFY(!uri.isEmpty());
        Room first(uri);
        Room second(uri);

        first.file("张三");
        QTRY_COMPARE(second.model().itemCount(), 3);
        QCOMPARE(second.items(), second.tableRows());
        first.file("李四");
        QTRY_COMPARE(second.model().itemCount(), 4);
        // The second room opens the month and looks at 李四.
        const QModelIndex li = second.model().fetchIndexOf(3);
        second.tab().tree()->scrollTo(li);
        QTRY_VERIFY(second.tab().tree()->visualRect(li).isValid());
        QTest::mouseClick(
            second.tab().tree()->viewport(), Qt::LeftButton, {}, second.tab().tree()->visualRect(li).center());
        QCOMPARE(second.shownName(), s("李四"));
        const std::optional<QString> liExam = second.tab().shownExam();
        QVERIFY(liExam);

        // 张三 is deleted in the first room: 李四 moves up, stays selected and shown.
        first.act(2, "删除此项");
        QTRY_COMPARE(second.model().itemCount(), 3);
        QCOMPARE(second.items(), second.tableRows());
        QCOMPARE(second.tab().selectedItem(), 2);
        QVERIFY(second.tab().tree()->isExpanded(second.model().indexOf(1)));
        QCOMPARE(second.tab().shownExam(), liExam);
        QCOMPARE(second.shownName(), s("李四"));
        // Counts are read when asked: the month has one exam now.
        second.act(1, "统计此月人数");
        QCOMPARE(second.f.dialogs.lastText(), s("此月人数为：1"));

        // Filed in the second room, which shows it, and deleted in the first: the second
        // room's view empties.
        second.file("王五");
        QCOMPARE(second.shownName(), s("王五"));
        QTRY_COMPARE(first.model().itemCount(), 4);
        QCOMPARE(first.items(), first.tableRows());
        first.act(3, "删除此项");
        QTRY_COMPARE(second.model().itemCount(), 3);
        QCOMPARE(second.tab().shownExam(), std::nullopt);
        QVERIFY(second.shownName().isEmpty());
        QCOMPARE(second.items(), second.tableRows());
    }

    // A search's hit stays with its exam when another room's deletion renumbers the rows.
    void searchHitsFollowTheirExam() {
        const QString uri = lumeso::test::newExamDatabase(server, QStringLiteral("dept_search"));
        QVERIFY(!uri.isEmpty());
        Room first(uri);
        Room second(uri);
        for (const char* name : {"张三", "李四", "王五"})
            first.file(name);
        QTRY_COMPARE(second.model().itemCount(), 5);
        second.f.control(roles::关键字编辑框)->setText(s("李四"));
        QSignalSpy finished(&second.tab().search(), &RecordSearchView::finished);
        second.f.control(roles::搜索按钮)->click();
        QVERIFY(finished.wait(10000));
        auto* results = second.f.control(roles::搜索结果超级列表框);
        QCOMPARE(results->topLevelItemCount(), 1);

        first.act(2, "删除此项");  // 张三: 李四 moves up to where 张三 was, 王五 to where 李四 was
        QTRY_COMPARE(second.model().itemCount(), 4);
        results->itemClicked(results->topLevelItem(0), 0);
        QCOMPARE(second.shownName(), s("李四"));
        QCOMPARE(second.tab().selectedItem(), 2);
    }

    // A room whose right to read the exams was taken away after its login: each read the user
    // starts says what it could not do and why, in the server's words.
    void refusedReadsAreToldInTheServersWords() {
        QVERIFY(server.createDatabase(QStringLiteral("refusing")));
        const QString admin = server.uri(QStringLiteral("refusing"));
        records::OpenError connection = records::OpenError::None;
        QCOMPARE(records::ExamStore::createOnServer(admin, {}, connection), records::CreateResult::Created);
        {
            records::ExamStore store;
            QCOMPARE(store.open(admin), records::OpenError::None);
            QVERIFY(store.archive(examOn(s("2024-01-05 09:00:00"), s("张三"), s("男"))));
            QVERIFY(store.archive(examOn(s("2024-03-05 09:00:00"), s("李四"), s("女"))));
        }
        QVERIFY(server.createRole(QStringLiteral("reader"), QStringLiteral("reader-pw")));
        QVERIFY(server.admin(QStringLiteral("refusing"),
                             {QStringLiteral("GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA public TO reader"),
                              QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO reader")}));
        Room room(server.uri(QStringLiteral("refusing"), QStringLiteral("reader")));
        QCOMPARE(room.f.dialogs.shown.size(), 0);
        QCOMPARE(room.model().itemCount(), 5);  // 2024年, 1月, 张三, 3月 (open), 李四
        QVERIFY(server.admin(QStringLiteral("refusing"),
                             {QStringLiteral("REVOKE SELECT ON %1 FROM reader").arg(records::treeTableName())}));

        const auto toldAfter = [&room](const QString& notDone) {
            QTRY_COMPARE(room.f.dialogs.shown.size(), 1);
            const QString text = room.f.dialogs.shown.takeFirst().text;
            QVERIFY2(text.startsWith(notDone + s("\r\n（数据库：")) && text.contains(s("permission denied")),
                     qPrintable(text));
        };
        // Opening the month whose exams were not read yet.
        room.tab().tree()->expand(room.model().indexOf(1));
        toldAfter(texts::kTreeReadFailed);
        room.tab().showRecord(4);
        toldAfter(texts::kRecordReadFailed);
        room.act(3, "统计此月人数");
        toldAfter(texts::kCountReadFailed);
        room.f.control(roles::搜姓名编辑框)->setText(s("李四"));
        room.f.control(roles::搜索按钮)->click();
        toldAfter(texts::kSearchReadFailed);
        QCOMPARE(room.f.control(roles::搜索按钮)->text(), texts::kSearchCaption);
    }
};

QTEST_MAIN(DepartmentWindowTest)
#include "test_department_window.moc"
