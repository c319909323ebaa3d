// The tree's numbering on both engines: an exam is stored by its place in its month, yet every
// reader sees 项目索引 and 父项索引 numbered without gaps, through archiving, deleting and the
// conversion of a table that stored every row's numbers.

#include "records/exam_store.h"
#include "records/sql.h"
#include "support/exam_database.h"
#include "support/postgres_server.h"
#include "support/sample_exams.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumeso::records;
using lumeso::test::PostgresServer;

namespace {

// What every reader must see: the rows in pre-order, each with its depth (year 0, month 1,
// exam 2).
struct ModelRow {
    QString text;
    int depth = 0;
};
using Model = QList<ModelRow>;

int parentIn(const Model& model, int index) {
    for (int i = index - 1; i >= 0; --i)
        if (model.at(i).depth == model.at(index).depth - 1)
            return i;
    return -1;
}

int subtreeEndIn(const Model& model, int index) {
    int end = index;
    while (end + 1 < model.size() && model.at(end + 1).depth > model.at(index).depth)
        ++end;
    return end;
}

// Archiving as the store does it: the last year and its last month are reused, anything else
// is appended at the end.
void archiveInModel(Model& model, const QDate& date, const QString& name) {
    const QString year = QStringLiteral("%1年").arg(date.year());
    const QString month = QStringLiteral("%1月").arg(date.month());
    int lastYear = -1;
    int lastMonth = -1;
    for (int i = 0; i < model.size(); ++i) {
        if (model.at(i).depth == 0) {
            lastYear = i;
            lastMonth = -1;
        } else if (model.at(i).depth == 1) {
            lastMonth = i;
        }
    }
    const bool sameYear = lastYear >= 0 && model.at(lastYear).text == year;
    if (!sameYear)
        model << ModelRow{year, 0};
    if (!sameYear || lastMonth < 0 || model.at(lastMonth).text != month)
        model << ModelRow{month, 1};
    model << ModelRow{QStringLiteral("%1—%2").arg(date.day()).arg(name), 2};
}

// The store's every way of reading the numbers against the model.
QString numberingFault(const ExamStore& store, const Model& model) {
    if (store.rowCount() != model.size())
        return QStringLiteral("rowCount %1, expected %2").arg(store.rowCount()).arg(model.size());
    const QList<TreeRow> rows = store.treeRows();
    if (rows.size() != model.size())
        return QStringLiteral("%1 tree rows").arg(rows.size());
    // Read whole first: a server's connection streams one result at a time.
    QList<TreeRow> viewRows;
    QSqlQuery view =
        sql::run(store.database(), QStringLiteral("SELECT 项目索引, 父项索引, 项目名称 FROM 超声库 ORDER BY 项目索引"));
    while (view.next())
        viewRows << TreeRow{0, view.value(0).toInt(), view.value(1).toInt(), view.value(2).toString()};
    if (viewRows.size() != model.size())
        return QStringLiteral("%1 view rows").arg(viewRows.size());
    for (int i = 0; i < model.size(); ++i) {
        const TreeRow& row = rows.at(i);
        const int parent = parentIn(model, i);
        if (row.index != i || row.parent != parent || row.text != model.at(i).text)
            return QStringLiteral("row %1: %2 %3 %4").arg(i).arg(row.index).arg(row.parent).arg(row.text);
        if (viewRows.at(i).index != i || viewRows.at(i).parent != parent || viewRows.at(i).text != row.text)
            return QStringLiteral("view row %1").arg(i);
        const std::optional<TreeRow> single = store.treeRow(i);
        if (!single || single->key != row.key)
            return QStringLiteral("treeRow(%1)").arg(i);
        if (model.at(i).depth == 2) {
            const std::optional<ExamRecord> exam = store.exam(i);
            if (!exam || exam->itemName != row.text || exam->index != i || exam->parent != parent
                || store.indexOfExam(exam->uuid) != i)
                return QStringLiteral("exam(%1)").arg(i);
        } else if (store.subtreeEnd(i) != subtreeEndIn(model, i)) {
            return QStringLiteral("subtreeEnd(%1) %2").arg(i).arg(store.subtreeEnd(i).value_or(-9));
        }
    }
    for (int first = 0; first < model.size(); first += 3) {
        const QList<TreeRow> window = store.treeRows(first, first + 4);
        const qsizetype expected = qMin<qsizetype>(5, model.size() - first);
        if (window.size() != expected || window.first().index != first)
            return QStringLiteral("treeRows(%1, %2)").arg(first).arg(first + 4);
    }
    return {};
}

int storedExams(const ExamStore& store) {
    return sql::firstInt(
               store.database(),
               QStringLiteral("SELECT COUNT(*) FROM 超声库_节点 WHERE 图片索引 IN (0, 2) AND 项目索引 IS NOT NULL"))
        .value_or(-1);
}

// A table as the layout before places kept it: every row's numbers stored, no place columns.
QStringList everyRowNumberedSql() {
    return {
        QStringLiteral(
            "UPDATE 超声库_节点 SET 项目索引 = 号.项目索引, 父项索引 = 号.父项索引 FROM (SELECT 节点.内容键, "
            "COALESCE(节点.项目索引, 锚.项目索引 + 1 + 节点.节点内序) AS 项目索引, COALESCE(节点.父项索引, "
            "锚.项目索引) AS 父项索引 FROM 超声库_节点 AS 节点 LEFT JOIN 超声库_节点 AS 锚 ON 锚.内容键 = "
            "节点.所在节点) AS 号 WHERE 号.内容键 = 超声库_节点.内容键"),
        QStringLiteral("DROP VIEW 超声库"),
        QStringLiteral("DROP INDEX 超声库_节点_所在"),
        QStringLiteral("ALTER TABLE 超声库_节点 DROP COLUMN 所在节点"),
        QStringLiteral("ALTER TABLE 超声库_节点 DROP COLUMN 节点内序"),
        QStringLiteral("CREATE VIEW 超声库 AS SELECT 节点.项目编号, 节点.项目索引, 节点.父项索引, 节点.图片索引, "
                       "节点.选中图片索引, 节点.展开项目, 节点.剪切项目, 节点.临时操作, 节点.复制索引, 节点.复制父项, "
                       "节点.项目名称, 内容.姓名, 内容.性别, 内容.年龄单位, 内容.年龄, 内容.地址标识, 内容.地址, "
                       "内容.送检科室, 内容.描述, 内容.诊断, 内容.备注, 内容.送检医师, 内容.检查医师, 内容.时间, "
                       "图象.图象 FROM 超声库_节点 AS 节点 LEFT JOIN 超声库_内容 AS 内容 ON 内容.内容键 = 节点.内容键 "
                       "LEFT JOIN 超声库_图象 AS 图象 ON 图象.内容键 = 节点.内容键")};
}

}  // namespace

class TestNumbering : public QObject {
    Q_OBJECT

    PostgresServer server;
    QTemporaryDir dir;
    int databases = 0;

    // A new empty exam database: a room's file, or one on the server.
    QString newLocation(bool onServer) {
        const QString name = QStringLiteral("numbering%1").arg(++databases);
        if (onServer)
            return lumeso::test::newExamDatabase(server, name);
        const QString path = dir.filePath(name + QStringLiteral(".edb"));
        return ExamStore::create(path, ExistingFile::Keep) == CreateResult::Created ? path : QString();
    }

    // Turns the database back into the layout that stored every row's numbers.
    bool storeEveryRowsNumbers(const QString& location, bool onServer) {
        ExamStore store;
        if (store.open(location) != OpenError::None)
            return false;
        sql::Transaction transaction(store.database());
        for (const QString& statement : everyRowNumberedSql())
            if (!sql::exec(store.database(), statement))
                return false;
        const QString version =
            onServer ? QStringLiteral("UPDATE 超声库_版本 SET 版本 = 4") : QStringLiteral("PRAGMA user_version = 4");
        return sql::exec(store.database(), version) && transaction.commit();
    }

private slots:
    void initTestCase() {
        QVERIFY2(server.isRunning(), qPrintable(server.failure()));
        QVERIFY(dir.isValid());
    }

    void engines_data() {
        QTest::addColumn<bool>("onServer");
        QTest::newRow("room's file") << false;
        QTest::newRow("server") << true;
    }

    void archivingAndDeletingKeepEveryNumber_data() { engines_data(); }
    void archivingAndDeletingKeepEveryNumber() {
        QFETCH(bool, onServer);
        const QString location = newLocation(onServer);
        QVERIFY(!location.isEmpty());
        ExamStore store;
        QCOMPARE(store.open(location), OpenError::None);
        Model model;
        const auto archive = [&](const char* when, const QString& name) {
            const ExamForm exam = examOn(QString::fromLatin1(when), name);
            archiveInModel(model, exam.date.date(), name);
            return static_cast<bool>(store.archive(exam));
        };
        int serial = 0;
        for (const char* when : {"2025-01-03 08:00:00", "2025-02-11 08:00:00", "2025-03-21 08:00:00"})
            for (int i = 0; i < 5; ++i)
                QVERIFY(archive(when, QStringLiteral("甲%1").arg(++serial)));
        for (int i = 0; i < 4; ++i)
            QVERIFY(archive("2026-01-05 08:00:00", QStringLiteral("乙%1").arg(i)));
        QCOMPARE(numberingFault(store, model), QString());
        QCOMPARE(storedExams(store), 0);  // every exam stored by its place

        const auto remove = [&](int index) {
            const int end = subtreeEndIn(model, index);
            model.remove(index, end - index + 1);
            return static_cast<bool>(store.deleteSubtree(index));
        };
        // An exam inside a month, a month's first and the table's last exam, a whole month
        // with exams after it, new exams after deletions, a whole year, an older date filed
        // last.
        for (const int index : {9, 2, 19, 7})
            QVERIFY(remove(index));
        QCOMPARE(numberingFault(store, model), QString());
        QVERIFY(archive("2026-01-09 08:00:00", QStringLiteral("丙")));
        QVERIFY(archive("2026-02-01 08:00:00", QStringLiteral("丁")));
        QCOMPARE(numberingFault(store, model), QString());
        QVERIFY(remove(0));
        QVERIFY(archive("2025-05-05 08:00:00", QStringLiteral("戊")));
        QCOMPARE(numberingFault(store, model), QString());
        QCOMPARE(store.count(1)->count, 4);  // 2026年1月: 乙1 … 乙3 and 丙
        QVERIFY(remove(static_cast<int>(model.size()) - 1));
        QVERIFY(remove(2));
        QCOMPARE(numberingFault(store, model), QString());
    }

    // A table of the layout that stored every row's numbers is converted when a user who may
    // change it opens it; a room's role on the server waits for that, a read-only file is read
    // as it is.
    void everyRowNumberedTablesAreConverted_data() { engines_data(); }
    void everyRowNumberedTablesAreConverted() {
        QFETCH(bool, onServer);
        const QString location = newLocation(onServer);
        QVERIFY(!location.isEmpty());
        Model model;
        {
            ExamStore store;
            QCOMPARE(store.open(location), OpenError::None);
            for (const char* when : {"2025-01-03 08:00:00", "2025-02-11 08:00:00"})
                for (int i = 0; i < 3; ++i) {
                    const ExamForm exam = examOn(QString::fromLatin1(when), QStringLiteral("某%1").arg(i));
                    archiveInModel(model, exam.date.date(), exam.name);
                    QVERIFY(store.archive(exam));
                }
        }
        QVERIFY(storeEveryRowsNumbers(location, onServer));
        if (onServer) {
            QVERIFY(server.createRole(QStringLiteral("room_numbering"), QStringLiteral("pw")));
            const QString database = location.section(u'/', -1);
            QVERIFY(server.admin(database,
                                 {QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public "
                                                 "TO room_numbering")}));
            ExamStore room;
            QCOMPARE(room.open(server.uri(database, QStringLiteral("room_numbering")),
                               Access::Automatic,
                               Reads::Repeatedly,
                               QStringLiteral("pw")),
                     OpenError::NotConverted);
        } else {
            ExamStore reader;
            QCOMPARE(reader.open(location, Access::ReadOnly), OpenError::None);
            QCOMPARE(numberingFault(reader, model), QString());
        }
        ExamStore store;
        QCOMPARE(store.open(location), OpenError::None);
        QCOMPARE(numberingFault(store, model), QString());
        QCOMPARE(storedExams(store), 0);
        QVERIFY(store.deleteSubtree(3));
        model.remove(3);
        QCOMPARE(numberingFault(store, model), QString());
    }
};

QTEST_GUILESS_MAIN(TestNumbering)
#include "test_numbering.moc"
