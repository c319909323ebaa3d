// The search's index on the department's server: it never changes a result, follows
// archiving, deleting and importing a room's file, and a database made without it gets it
// from a user who may create tables.

#include "records/exam_store.h"
#include "records/import.h"
#include "records/search.h"
#include "records/search_index.h"
#include "support/exam_database.h"
#include "support/postgres_server.h"
#include "support/search_cases.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumeso::records;
using lumeso::test::PostgresServer;

namespace {

// Runs the same keyword search twice, once as Search chooses and once forced to scan every row
// with IndexUse::Never. It returns the hit names only when both give the same hit texts. Otherwise
// it returns a single message, which makes the caller's QCOMPARE fail and show it.
QStringList hitNamesOf(const ExamStore& store, const char* keyword) {
    // Only the keyword and KeywordScope::All are set; the other criteria stay default-constructed.
    const SearchCriteria criteria{{}, {}, {}, QString::fromUtf8(keyword), {}, KeywordScope::All};
    Search indexed(store, criteria);
    indexed.run();
    Search scan(store, criteria, IndexUse::Never);
    scan.run();
    if (lumeso::test::hitTexts(indexed.hits()) != lumeso::test::hitTexts(scan.hits()))
        return {QStringLiteral("the index changed the result")};
    return lumeso::test::hitNames(indexed.hits());
}

}  // namespace

class TestDepartmentSearch : public QObject {
    Q_OBJECT

    PostgresServer server;
    // Counts the databases made so far, so each test gets a fresh name: search1, search2, and so
    // on.
    int databases = 0;

    QString newDatabaseUri() {
        return lumeso::test::newExamDatabase(server, QStringLiteral("search%1").arg(++databases));
    }

private slots:
    void initTestCase() { QVERIFY2(server.isRunning(), qPrintable(server.failure())); }

    void indexNeverChangesAResult() {
        const QString uri = newDatabaseUri();
        ExamStore store;
        QCOMPARE(store.open(uri), OpenError::None);
        // A database made by the support helper has the index at once. The second argument of
        // checkSearchCases is true wherever the index is present and false where it is absent.
        QVERIFY(hasSearchIndex(store.database()));
        lumeso::test::fillSearchExams(store);
        lumeso::test::checkSearchCases(store, true);
        // Deleting must also remove the exam from the index, or the indexed search would still
        // find 李四 and differ from the scan.
        QVERIFY(store.deleteSubtree(3));  // 李四
        QCOMPARE(hitNamesOf(store, "胆囊结石"), QStringList{QStringLiteral("张三")});
        ExamForm exam = examOn(QStringLiteral("2024-03-08 09:00:00"), QStringLiteral("周八"));
        exam.conclusion = QStringLiteral("胆囊结石");
        QVERIFY(store.archive(exam));
        // Archiving adds the new exam to the index: it is found by its conclusion and listed after
        // 张三.
        QCOMPARE(hitNamesOf(store, "胆囊结石"), (QStringList{QStringLiteral("张三"), QStringLiteral("周八")}));
    }

    void importedExamsAreFound() {
        QTemporaryDir dir;
        const QString roomPath = dir.filePath(QStringLiteral("一室.edb"));
        ExamStore room;
        QVERIFY(ExamStore::create(roomPath));
        QCOMPARE(room.open(roomPath), OpenError::None);
        lumeso::test::fillSearchExams(room);
        // The department's own exam comes first; the room's go after it.
        ExamStore department;
        QCOMPARE(department.open(newDatabaseUri()), OpenError::None);
        ExamForm own = examOn(QStringLiteral("2023-12-30 09:00:00"), QStringLiteral("钱一"));
        own.description = QStringLiteral("未见异常");
        QVERIFY(department.archive(own));
        // The import must report five exams filed, placed after 钱一, whose description lacks the
        // keyword. So the hits below are 张三 and 李四 from the room, then 吴九, filed afterwards.
        QCOMPARE(importRoom(room, department).imported, 5);
        lumeso::test::checkSearchCases(department, true);
        ExamForm exam = examOn(QStringLiteral("2024-03-09 09:00:00"), QStringLiteral("吴九"));
        exam.description = QStringLiteral("胆囊结石");
        QVERIFY(department.archive(exam));
        QCOMPARE(hitNamesOf(department, "胆囊结石"),
                 (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("吴九")}));
    }

    // A database of the layout before the index: a room's user, who may not create tables,
    // searches every row; the administrator's first login adds the index, which the room then
    // uses and keeps current.
    void olderDatabaseGetsTheIndexFromItsAdministrator() {
        const QString uri = newDatabaseUri();
        // The database name is the URI's last path segment, the form server.admin and server.uri
        // take.
        const QString database = uri.section(u'/', -1);
        {
            // Filled and closed as the administrator before the index table is dropped.
            ExamStore store;
            QCOMPARE(store.open(uri), OpenError::None);
            lumeso::test::fillSearchExams(store);
        }
        // Dropping the index table returns the database to the older layout. Revoking CREATE on
        // the public schema keeps roles other than the owner from adding it back.
        QVERIFY2(server.admin(database,
                              {QStringLiteral("DROP TABLE %1").arg(searchIndexTableName()),
                               QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC")}),
                 qPrintable(server.failure()));
        QVERIFY(server.createRole(QStringLiteral("room_search"), QStringLiteral("zimu-7")));
        // The room's role gets data rights and sequence usage only, so it can file but cannot
        // create the index.
        QVERIFY2(server.admin(database,
                              {QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO "
                                              "room_search"),
                               QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO room_search")}),
                 qPrintable(server.failure()));
        const QString roomUri = server.uri(database, QStringLiteral("room_search"));
        {
            ExamStore room;
            QCOMPARE(room.open(roomUri), OpenError::None);
            // The room cannot add the index, so its searches scan every row and the cases are
            // checked without it.
            QVERIFY(!hasSearchIndex(room.database()));
            lumeso::test::checkSearchCases(room, false);
        }
        {
            ExamStore administrator;
            // Opening as the URI's own user, who may create tables, adds the index.
            QCOMPARE(administrator.open(uri), OpenError::None);
            QVERIFY(hasSearchIndex(administrator.database()));
            lumeso::test::checkSearchCases(administrator, true);
        }
        ExamStore room;
        QCOMPARE(room.open(roomUri), OpenError::None);
        // Once the index exists, the room's store uses it too.
        lumeso::test::checkSearchCases(room, true);
        ExamForm exam = examOn(QStringLiteral("2024-03-08 09:00:00"), QStringLiteral("郑十"));
        exam.conclusion = QStringLiteral("胆囊结石");
        QVERIFY(room.archive(exam));
        QVERIFY(room.deleteSubtree(2));  // 张三
        // Archiving and deleting by the room kept the index current: 张三 is gone and 郑十 is found
        // after 李四.
        QCOMPARE(hitNamesOf(room, "胆囊结石"), (QStringList{QStringLiteral("李四"), QStringLiteral("郑十")}));
    }
};

QTEST_GUILESS_MAIN(TestDepartmentSearch)
#include "test_department_search.moc"
