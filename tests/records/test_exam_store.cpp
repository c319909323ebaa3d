/*
 * Tests the exam store over a temporary database: creating it, archiving exams into a tree of
 * year, month and exam nodes, reading exams and tree rows, opening and closing nodes, identities,
 * read-only access, and opening or upgrading files of older layouts. writeOldDatabase writes an
 * older layout through its own QSQLITE connection before ExamStore opens it. Layouts that are the
 * store's own earlier ones are converted on open, while an older single table needs the upgrade
 * question and upgrade(). Failed opens, conversions and upgrades are checked to leave the file and
 * its schema as before.
 */
#include "records_fixture.h"

#include "records/schema.h"
#include "records/sql.h"
#include "support/file_helpers.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>

#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace lumeso::records;
using lumeso::test::readBytes;
using lumeso::test::writeBytes;

namespace {

// Builds a database with a table of an older layout through a separate connection.
void writeOldDatabase(const QString& path, const QString& createSql, const QStringList& inserts) {
    // A named connection so it does not clash with the default one; the inner block ends the
    // QSqlDatabase handle before removeDatabase, which Qt requires before a connection can be
    // removed.
    const QString connection = QStringLiteral("old-layout");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(createSql));
        for (const QString& insert : inserts)
            QVERIFY2(query.exec(insert), qPrintable(insert));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Every table, view and index with its statement, to compare a file before and after.
QStringList schemaOf(const ExamStore& store) {
    QStringList objects;
    QSqlQuery query =
        sql::run(store.database(), QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    // Type, name and statement make one string per object, so two lists are equal only if no
    // object was added, dropped or changed.
    while (query.next())
        objects << query.value(0).toString() + query.value(1).toString() + query.value(2).toString();
    return objects;
}

// The layout of earlier today: the view over the tree table and a content table holding the
// pictures too. Keys do not follow the tree order; one exam has a picture, one has none.
void writeTwoTableDatabase(const QString& path, const QString& obstacle = {}) {
    const QString comma = QStringLiteral(", ");
    // Content keys 9, 4, 6 and 2 belong to tree rows 0..3, so a conversion that followed the keys
    // instead of 项目索引 would reorder the tree.
    QStringList statements = {
        QStringLiteral("CREATE TABLE 超声库_节点 (%1, 内容键 INTEGER PRIMARY KEY)").arg(treeColumnNames().join(comma)),
        QStringLiteral("CREATE TABLE 超声库_内容 (内容键 INTEGER PRIMARY KEY, %1, 图象 BLOB)")
            .arg(contentColumnNames().join(comma)),
        QStringLiteral("CREATE VIEW 超声库 AS SELECT %1 FROM 超声库_节点 LEFT JOIN 超声库_内容 USING (内容键)")
            .arg(columnNames().join(comma)),
        QStringLiteral("CREATE UNIQUE INDEX 超声库_节点_索引 ON 超声库_节点 (项目索引)"),
        QStringLiteral(
            "INSERT INTO 超声库_节点 (内容键, 项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 选中图片索引) VALUES "
            "(9, 1, 0, -1, '2026年', 4, 5), (4, 2, 1, 0, '12月', 6, 7), (6, 3, 2, 1, '13—甲', 2, 3), (2, 4, 3, 1, "
            "'13—乙', 0, 1)"),
        QStringLiteral("INSERT INTO 超声库_内容 (内容键, 姓名, 性别, 地址标识, 地址, 描述, 时间, 图象) VALUES "
                       "(9, '', 0, 0, '', '', NULL, NULL), (4, '', 0, 0, '', '', NULL, NULL), "
                       "(6, '甲', 2, 4, '左乳', '描述\r\n', '2026-12-13 10:00:00', x'FFD8FFD9'), "
                       "(2, '乙', 1, 0, '', '', '2026-12-13 11:00:00', NULL)"),
    };
    // The obstacle runs after the rows are written, making a later conversion step fail.
    if (!obstacle.isEmpty())
        statements << obstacle;
    // The first statement creates the tree table; the rest run in order.
    writeOldDatabase(path, statements.takeFirst(), statements);
}

bool isUuid(const QString& text) {
    // Lowercase version-4 form: the third group starts with 4 and the fourth with 8, 9, a or b.
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return form.match(text).hasMatch();
}

int schemaVersion(const ExamStore& store) {
    return sql::firstInt(store.database(), QStringLiteral("PRAGMA user_version")).value_or(-1);
}

// Opens a file of an old version, upgrades it and opens it again: the upgraded file must
// open as current. Callers stop when this failed.
void upgradeAndReopen(StoreFixture& f) {
    QCOMPARE(f.store.open(f.path), OpenError::None);
    QVERIFY(f.store.needsUpgradeQuestion());
    QVERIFY(f.store.upgrade());
    // Closing and reopening proves the upgrade reached the file, not only this connection.
    f.store.close();
    QCOMPARE(f.store.open(f.path), OpenError::None);
    QVERIFY(!f.store.needsUpgradeQuestion());
    QCOMPARE(schemaVersion(f.store), kSchemaVersion);
}

// Opens a file of one of the store's own earlier layouts: it is converted without a
// question and opens as current again.
void convertedOnOpen(StoreFixture& f) {
    // Opening alone must convert: no upgrade question, and the version is current at once.
    QCOMPARE(f.store.open(f.path), OpenError::None);
    QVERIFY(!f.store.needsUpgradeQuestion());
    QCOMPARE(schemaVersion(f.store), kSchemaVersion);
    f.store.close();
    QCOMPARE(f.store.open(f.path), OpenError::None);
}

// The exam both converted older layouts hold at tree row 2, taken on that day.
void firstConvertedExam(StoreFixture& f, const QString& time) {
    const ExamRecord first = *f.store.exam(2);
    QCOMPARE(first.number, 3);
    QCOMPARE(first.name, QStringLiteral("甲"));
    QCOMPARE(first.addressKind, 4);
    QCOMPARE(first.address, QStringLiteral("左乳"));
    QCOMPARE(first.description, QStringLiteral("描述\r\n"));
    QCOMPARE(first.picture, QByteArray("\xFF\xD8\xFF\xD9"));
    // The stored text time reads back as the same wall-clock time.
    QCOMPARE(first.time, wallClockFromText(time));
    QVERIFY(isUuid(first.uuid));
    // Two exams gained identities during conversion; the year and month got none.
    QCOMPARE(sql::firstInt(f.store.database(), QStringLiteral("SELECT COUNT(*) FROM 超声库_标识")), 2);
}

}  // namespace

class TestExamStore : public QObject {
    Q_OBJECT
private slots:
    void createdTableHasTheColumnsInOrder() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        // The view 超声库 presents all 25 columns in the order of columnNames, whichever tables hold
        // them.
        QCOMPARE(f.store.database().record(QStringLiteral("超声库")).count(), 25);
        QStringList names;
        const QSqlRecord record = f.store.database().record(QStringLiteral("超声库"));
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i);
        QCOMPARE(names, columnNames());
        QVERIFY(!f.store.needsUpgradeQuestion());
        QCOMPARE(schemaVersion(f.store), kSchemaVersion);
        QCOMPARE(f.store.rowCount(), 0);
    }

    void firstExamAddsYearMonthAndExam() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        // Both the ASCII and the full-width space are removed from the name, and the exact 男 makes
        // a male exam.
        ExamForm exam = examOn(QStringLiteral("2024-01-05 09:30:00"), QStringLiteral(" 张　三 "), QStringLiteral("男"));
        exam.age = QStringLiteral("4 5");
        exam.ageUnit = QStringLiteral("月");
        exam.addressLabel = QStringLiteral("部位");
        exam.address = QStringLiteral("左 乳");
        exam.department = QStringLiteral("外 科");
        exam.requestingDoctor = QStringLiteral("李 四");
        exam.examiningDoctor = QStringLiteral("王五 ");
        exam.description = QStringLiteral("肝脏 大小正常\r\n");
        exam.conclusion = QStringLiteral(" 肝未见异常");
        exam.remarks = QStringLiteral("复查");
        // The first exam lands at 2, below its new year 0 and month 1.
        QCOMPARE(f.store.archive(exam), 2);
        QCOMPARE(shapeOf(f.store),
                 (Shape{{0, -1, QStringLiteral("2024年")},
                        {1, 0, QStringLiteral("1月")},
                        {2, 1, QStringLiteral("5—张三")}}));
        const QList<TreeRow> rows = f.store.treeRows();
        QCOMPARE(rows.at(0).number, 1);
        QCOMPARE(rows.at(2).number, 3);
        // Year and month nodes get pictures 4 and 5, a male exam 0 and 1.
        QCOMPARE(rows.at(0).picture, 4);
        QCOMPARE(rows.at(1).selectedPicture, 5);
        QCOMPARE(rows.at(2).picture, 0);
        QCOMPARE(rows.at(2).selectedPicture, 1);

        const std::optional<ExamRecord> stored = f.store.exam(2);
        QVERIFY(stored);
        QCOMPARE(stored->name, QStringLiteral("张三"));
        QCOMPARE(stored->sex, 1);
        // Spaces are removed from short fields such as age, address, department and doctors;
        // description, conclusion and remarks keep theirs, even a leading one.
        QCOMPARE(stored->age, QStringLiteral("45"));
        // 月 is stored as unit 1 and the 部位 label as address kind 4.
        QCOMPARE(stored->ageUnit, 1);
        QCOMPARE(stored->addressKind, 4);
        QCOMPARE(stored->address, QStringLiteral("左乳"));
        QCOMPARE(stored->department, QStringLiteral("外科"));
        QCOMPARE(stored->requestingDoctor, QStringLiteral("李四"));
        QCOMPARE(stored->examiningDoctor, QStringLiteral("王五"));
        QCOMPARE(stored->description, exam.description);
        QCOMPARE(stored->conclusion, exam.conclusion);
        QCOMPARE(stored->remarks, exam.remarks);
        QCOMPARE(stored->time, exam.date);
        QVERIFY(stored->picture.isEmpty());
        QCOMPARE(f.store.lastExam()->index, 2);
        // Year, month and rows past the end are not exams.
        QVERIFY(!f.store.exam(0));
        QVERIFY(!f.store.exam(1));
        QVERIFY(!f.store.exam(7));
    }

    void onlyTheLastYearAndMonthAreReused() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        QCOMPARE(f.store.archive(examOn(QStringLiteral("2024-01-05 09:00:00"), QStringLiteral("甲"))), 2);
        QCOMPARE(f.store.archive(examOn(QStringLiteral("2024-01-20 09:00:00"), QStringLiteral("乙"))), 3);
        QCOMPARE(f.store.archive(examOn(QStringLiteral("2024-02-01 09:00:00"), QStringLiteral("丙"))), 5);
        // Earlier months are not searched: 2023 is not the last year, so it gets a new year and
        // month at 6 and 7.
        QCOMPARE(f.store.archive(examOn(QStringLiteral("2023-12-31 09:00:00"), QStringLiteral("丁"))), 8);
        // 2024 and 2月 exist at 0 and 4, but the last year is now 2023, so a second 2024 year and
        // 2月 month are added at 9 and 10.
        QCOMPARE(f.store.archive(examOn(QStringLiteral("2024-02-03 09:00:00"), QStringLiteral("戊"))), 11);
        QCOMPARE(shapeOf(f.store),
                 (Shape{{0, -1, QStringLiteral("2024年")},
                        {1, 0, QStringLiteral("1月")},
                        {2, 1, QStringLiteral("5—甲")},
                        {3, 1, QStringLiteral("20—乙")},
                        {4, 0, QStringLiteral("2月")},
                        {5, 4, QStringLiteral("1—丙")},
                        {6, -1, QStringLiteral("2023年")},
                        {7, 6, QStringLiteral("12月")},
                        {8, 7, QStringLiteral("31—丁")},
                        {9, -1, QStringLiteral("2024年")},
                        {10, 9, QStringLiteral("2月")},
                        {11, 10, QStringLiteral("3—戊")}}));
    }

    // Only the exact 男 gives sex 1 and picture 0; anything else, even 男 with a trailing space,
    // gives sex 2 and picture 2. Units 岁, 月 and 天 give 0, 1 and 2, and an empty or other unit 2.
    // Labels 地址, 住院号, 门诊号 and 床号 give 0 to 3, and an unknown label 0.
    void sexAndCodes_data() {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("sexCode");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("unitCode");
        QTest::addColumn<int>("addressKind");
        QTest::newRow("男 岁 地址") << QStringLiteral("男") << QStringLiteral("岁") << QStringLiteral("地址") << 1 << 0
                                    << 0 << 0;
        QTest::newRow("女 天 住院号") << QStringLiteral("女") << QStringLiteral("天") << QStringLiteral("住院号") << 2
                                      << 2 << 2 << 1;
        QTest::newRow("男+space") << QStringLiteral("男 ") << QStringLiteral("月") << QStringLiteral("门诊号") << 2 << 2
                                  << 1 << 2;
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("床号") << 2 << 2 << 2 << 3;
        QTest::newRow("other label") << QStringLiteral("未知") << QStringLiteral("周") << QStringLiteral("单位") << 2
                                     << 2 << 2 << 0;
    }
    void sexAndCodes() {
        QFETCH(QString, sex);
        QFETCH(QString, unit);
        QFETCH(QString, label);
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        ExamForm exam = examOn(QStringLiteral("2024-03-01 08:00:00"), QStringLiteral("某"), sex);
        exam.ageUnit = unit;
        exam.addressLabel = label;
        // archive returns the exam's tree index, here 2.
        const std::optional<int> index = f.store.archive(exam);
        QVERIFY(index);
        const ExamRecord stored = *f.store.exam(*index);
        QTEST(stored.sex, "sexCode");
        QTEST(f.store.treeRow(*index)->picture, "picture");
        QTEST(stored.ageUnit, "unitCode");
        QTEST(stored.addressKind, "addressKind");
    }

    void longTextsAreCutToTheirByteLimits() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        ExamForm exam = examOn(QStringLiteral("2024-03-15 08:00:00"), QStringLiteral("欧阳").repeated(10));
        exam.address = QStringLiteral("a") + QStringLiteral("路").repeated(30);
        exam.department = QStringLiteral("科").repeated(20);
        exam.description = QStringLiteral("描").repeated(5000);
        const ExamRecord stored = *f.store.exam(*f.store.archive(exam));
        // Twenty characters become fifteen: by the fixture's rule of 30 bytes for fifteen Chinese
        // characters, that fills the name column.
        QCOMPARE(stored.name, QStringLiteral("欧阳").repeated(7) + QStringLiteral("欧"));
        // The name inside the item name is cut shorter, to thirteen characters, so the day, the
        // dash and the name together fit the item name's own limit.
        QCOMPARE(stored.itemName, QStringLiteral("15—") + QStringLiteral("欧阳").repeated(6) + QStringLiteral("欧"));
        // The one-byte a plus 19 × 路 is 39 bytes; a twentieth 路 would pass 40.
        QCOMPARE(stored.address, QStringLiteral("a") + QStringLiteral("路").repeated(19));
        QCOMPARE(stored.department, QStringLiteral("科").repeated(15));
        // The description has no limit this small: all 5000 characters stay.
        QCOMPARE(stored.description.size(), 5000);
    }

    void pictureIsStoredAsJpeg() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        ExamForm exam = examOn(QStringLiteral("2024-03-15 08:00:00"), QStringLiteral("甲"));
        exam.picture = picture;
        const QByteArray jpeg = f.store.exam(*f.store.archive(exam))->picture;
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        const QImage decoded = QImage::fromData(jpeg, "JPEG");
        // The store re-encodes the picture: the size is kept and the colour drifts only within
        // lossy-compression error.
        QCOMPARE(decoded.size(), picture.size());
        QVERIFY(!decoded.isGrayscale());
        QVERIFY(qAbs(QColor(decoded.pixel(320, 240)).red() - 200) < 8);

        // Only an exam with a picture has a row in the picture table.
        const auto pictureRows = [&f] {
            return sql::firstInt(f.store.database(), QStringLiteral("SELECT COUNT(*) FROM 超声库_图象"));
        };
        // An exam archived without a picture adds no picture row.
        QCOMPARE(pictureRows(), 1);
        const std::optional<int> without =
            f.store.archive(examOn(QStringLiteral("2024-03-16 08:00:00"), QStringLiteral("乙")));
        QVERIFY(f.store.exam(*without)->picture.isEmpty());
        QCOMPARE(pictureRows(), 1);
    }

    // Each case names columns of one kind; the plan must read only the tables those columns come
    // from.
    void readingThroughTheViewSkipsTheTablesNotNamed_data() {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<bool>("readsContent");
        QTest::addColumn<bool>("readsPictures");
        QTest::newRow("tree") << QStringLiteral("项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 选中图片索引")
                              << false << false;
        QTest::newRow("searched texts") << QStringLiteral("项目索引, 项目名称, 姓名, 描述, 诊断, 时间") << true
                                        << false;
        QTest::newRow("picture") << QStringLiteral("项目索引, 图象") << false << true;
    }
    void readingThroughTheViewSkipsTheTablesNotNamed() {
        QFETCH(QString, columns);
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        QSqlQuery plan(f.store.database());
        QVERIFY(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT %1 FROM 超声库 ORDER BY 项目索引").arg(columns)));
        QStringList steps;
        // Column 3 of each plan row is its text detail, which names the tables read.
        while (plan.next())
            steps << plan.value(3).toString();
        const QString planText = steps.join(QLatin1Char('\n'));
        QVERIFY2(planText.contains(QStringLiteral("节点")), qPrintable(planText));
        QTEST(planText.contains(QStringLiteral("内容")), "readsContent");
        QTEST(planText.contains(QStringLiteral("图象")), "readsPictures");
    }

    void expandAndCollapseSwapFolderPictures() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        QVERIFY(
            f.store.archive(examOn(QStringLiteral("2024-03-15 08:00:00"), QStringLiteral("甲"), QStringLiteral("女"))));
        // Opening swaps the node to pictures 6 and 7 and stores 展开项目 1; closing gives back 4, 5
        // and 0.
        const auto opened = f.store.setExpanded(1, true);
        QCOMPARE(opened->picture, 6);
        QCOMPARE(opened->selectedPicture, 7);
        QCOMPARE(sql::firstInt(f.store.database(), QStringLiteral("SELECT 展开项目 FROM 超声库 WHERE 项目索引 = 1")),
                 1);
        const auto closed = f.store.setExpanded(1, false);
        QCOMPARE(closed->picture, 4);
        QCOMPARE(closed->selectedPicture, 5);
        QCOMPARE(sql::firstInt(f.store.database(), QStringLiteral("SELECT 展开项目 FROM 超声库 WHERE 项目索引 = 1")),
                 0);
        // The view reports expanding a childless exam item too; its row keeps 展开项目 false.
        QCOMPARE(f.store.setExpanded(2, true)->picture, 2);
        QCOMPARE(sql::firstInt(f.store.database(), QStringLiteral("SELECT 展开项目 FROM 超声库 WHERE 项目索引 = 2")),
                 0);
        // Row 9 does not exist.
        QCOMPARE(f.store.setExpanded(9, true).error(), WriteError::Failed);
        // pathToRoot lists the index, then each parent up to the year.
        QCOMPARE(f.store.pathToRoot(2), (QList<int>{2, 1, 0}));
    }

    void openFailuresLeaveTheFileAlone_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("error");
        QTest::newRow("text file") << QByteArray("这不是数据库\r\n").repeated(50) << int(OpenError::NotDatabase);
        // SQLite opens an empty file as a database without tables, so it fails for lacking the
        // exam table rather than as not a database.
        QTest::newRow("empty file") << QByteArray() << int(OpenError::NotExamTable);
        // Only the 16-byte header: recognised as SQLite, but the rest of the file is missing.
        QTest::newRow("header only") << QByteArray("SQLite format 3\0", 16) << int(OpenError::Damaged);
    }
    void openFailuresLeaveTheFileAlone() {
        QFETCH(QByteArray, content);
        StoreFixture f;
        writeBytes(f.path, content);
        QTEST(int(f.store.open(f.path)), "error");
        QVERIFY(!f.store.isOpen());
        // A failed open must not write to the file.
        QCOMPARE(readBytes(f.path), content);
    }

    void missingTruncatedForeignAndBusyFilesFail() {
        StoreFixture f;
        QCOMPARE(f.store.open(f.path), OpenError::Missing);
        // A folder is not a database file.
        QCOMPARE(f.store.open(f.dir.path()), OpenError::NotDatabase);

        QVERIFY(f.createAndOpen());
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // Twenty exams with pictures and long descriptions make the file large enough that cutting
        // it in half loses data inside it.
        for (int day = 1; day <= 20; ++day) {
            ExamForm exam =
                examOn(QStringLiteral("2024-03-%1 08:00:00").arg(day, 2, 10, QLatin1Char('0')), QStringLiteral("甲"));
            exam.picture = picture;
            exam.description = QStringLiteral("描述").repeated(500);
            QVERIFY(f.store.archive(exam));
        }
        ExamStore second;
        // The first store holds the file, so a second open is refused.
        QCOMPARE(second.open(f.path), OpenError::InUse);
        f.store.close();

        const QByteArray whole = readBytes(f.path);
        const QString cut = f.dir.filePath(QStringLiteral("截断.edb"));
        writeBytes(cut, whole.left(whole.size() / 2));
        QCOMPARE(second.open(cut), OpenError::Damaged);
        QCOMPARE(readBytes(cut), whole.left(whole.size() / 2));

        const QString foreign = f.dir.filePath(QStringLiteral("别的.edb"));
        writeOldDatabase(foreign, QStringLiteral("CREATE TABLE 超声库 (编号 INTEGER, 内容 TEXT)"), {});
        // A table named 超声库 is not enough; it must have the exam columns.
        QCOMPARE(second.open(foreign), OpenError::NotExamTable);
        const QString otherTable = f.dir.filePath(QStringLiteral("别表.edb"));
        writeOldDatabase(otherTable, QStringLiteral("CREATE TABLE 病人 (项目索引 INTEGER)"), {});
        // A database without 超声库 at all is refused the same way.
        QCOMPARE(second.open(otherTable), OpenError::NotExamTable);

        QCOMPARE(second.open(f.path), OpenError::None);
        // Year, month and 20 exams.
        QCOMPARE(second.rowCount(), 22);
    }

    void createReplacesAFileOnlyWhenAskedAndIdle() {
        StoreFixture f;
        writeBytes(f.path, "old content");
        // Keep never replaces an existing file, even one that is not a database.
        QCOMPARE(ExamStore::create(f.path, ExistingFile::Keep), CreateResult::Exists);
        QCOMPARE(readBytes(f.path), QByteArray("old content"));
        QCOMPARE(ExamStore::create(f.path, ExistingFile::Replace), CreateResult::Created);
        QCOMPARE(f.store.open(f.path), OpenError::None);
        QVERIFY(f.store.archive(examOn(QStringLiteral("2024-03-15 08:00:00"), QStringLiteral("甲"))));

        // Open here, for writing or for reading only: replacing it would lose what is written.
        for (const Access access : {Access::Automatic, Access::ReadOnly}) {
            // Each access mode holds the file, so Replace is refused and the archived rows stay.
            QCOMPARE(f.store.open(f.path, access), OpenError::None);
            QCOMPARE(ExamStore::create(f.path, ExistingFile::Replace), CreateResult::InUse);
            QCOMPARE(f.store.rowCount(), 3);
        }
        QCOMPARE(createResultMessage(CreateResult::InUse),
                 QStringLiteral("数据库正在被另一个程序使用，请关闭它后再试。"));
        f.store.close();
        QCOMPARE(ExamStore::create(f.path, ExistingFile::Replace), CreateResult::Created);
        QCOMPARE(f.store.open(f.path), OpenError::None);
        QCOMPARE(f.store.rowCount(), 0);

        // The folder does not exist.
        QCOMPARE(ExamStore::create(f.dir.filePath(QStringLiteral("没有的目录/新.edb")), ExistingFile::Keep),
                 CreateResult::Failed);
        // A folder path cannot become a database file.
        QCOMPARE(ExamStore::create(f.dir.path(), ExistingFile::Replace), CreateResult::Failed);
    }

    // Identities follow their exams through deletions and renumbering and are never given
    // twice, also when a deleted exam's 项目编号 is given again.
    void everyExamHasAnIdentityNeverReused() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        // Archives an exam and returns its identity, or an empty string if archiving or the lookup
        // failed.
        const auto archive = [&f](const char* when, const char* name) {
            const auto index = f.store.archive(examOn(QString::fromUtf8(when), QString::fromUtf8(name)));
            return index ? f.store.examUuid(*index).value_or(QString()) : QString();
        };
        const QString first = archive("2024-01-05 09:00:00", "甲");
        const QString second = archive("2024-01-06 09:00:00", "乙");
        const QString third = archive("2024-02-01 09:00:00", "丙");
        for (const QString& uuid : {first, second, third})
            QVERIFY2(isUuid(uuid), qPrintable(uuid));
        QCOMPARE(QSet<QString>({first, second, third}).size(), 3);
        QCOMPARE(f.store.examUuid(0), std::nullopt);  // a year node has none
        QCOMPARE(f.store.examUuid(99), std::nullopt);
        QCOMPARE(f.store.indexOfExam(third), 5);
        QCOMPARE(f.store.exam(5)->uuid, third);
        QCOMPARE(f.store.lastExam()->uuid, third);

        // Deleting 甲 moves 乙 to 2 and 丙 to 4; their identities follow, while 甲's is gone.
        QCOMPARE(f.store.deleteSubtree(2), 2);
        QCOMPARE(f.store.indexOfExam(first), std::nullopt);
        QCOMPARE(f.store.examByUuid(first), std::nullopt);
        QCOMPARE(f.store.indexOfExam(second), 2);
        QCOMPARE(f.store.indexOfExam(third), 4);
        QCOMPARE(f.store.examByUuid(third)->name, QStringLiteral("丙"));
        QCOMPARE(f.store.indexOfExam(QString()), std::nullopt);

        // The last exam goes and its number comes again with the next one.
        const int thirdNumber = f.store.exam(4)->number;
        // 丙 was the only exam of 2月, so the month at 3 is selected next.
        QCOMPARE(f.store.deleteSubtree(4), 3);
        const QString fourth = archive("2024-02-02 09:00:00", "丁");
        // With 甲's 3 and 丙's 6 gone the highest number left is 5, so 丁 gets 6 again.
        QCOMPARE(f.store.lastExam()->number, thirdNumber);
        QVERIFY(isUuid(fourth) && fourth != third && fourth != first);
        QCOMPARE(f.store.indexOfExam(third), std::nullopt);
        // Only 乙 and 丁 hold identities now; a deleted exam takes its own with it.
        QCOMPARE(sql::firstInt(f.store.database(), QStringLiteral("SELECT COUNT(*) FROM 超声库_标识")), 2);
    }

    // A file of the layout before identities: opened read-only its exams get identities for
    // the session and the file stays as it was; opened for writing they are stored, once.
    void filesWithoutIdentitiesGetThemWhenOpened() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        QVERIFY(f.store.archive(examOn(QStringLiteral("2024-03-15 08:00:00"), QStringLiteral("甲"))));
        QVERIFY(f.store.archive(examOn(QStringLiteral("2024-04-15 08:00:00"), QStringLiteral("乙"))));
        // Dropping the identity table and setting version 3 turns the file back into the layout
        // before identities.
        QVERIFY(sql::exec(f.store.database(), QStringLiteral("DROP TABLE 超声库_标识")));
        QVERIFY(sql::exec(f.store.database(), QStringLiteral("PRAGMA user_version = 3")));
        f.store.close();
        const QByteArray before = readBytes(f.path);

        // Identities made for this read-only session must also work for lookup.
        QCOMPARE(f.store.open(f.path, Access::ReadOnly), OpenError::None);
        const std::optional<QString> session = f.store.examUuid(2);
        QVERIFY(session && isUuid(*session));
        QCOMPARE(f.store.indexOfExam(*session), 2);
        QVERIFY(isUuid(f.store.exam(4)->uuid));
        f.store.close();
        // The session's identities were never written.
        QCOMPARE(readBytes(f.path), before);

        // Opening for writing brings the file to the current version and stores one identity per
        // exam.
        QCOMPARE(f.store.open(f.path), OpenError::None);
        QCOMPARE(schemaVersion(f.store), kSchemaVersion);
        const QString first = f.store.examUuid(2).value_or(QString());
        const QString second = f.store.examUuid(4).value_or(QString());
        QVERIFY(isUuid(first) && isUuid(second) && first != second);
        // Row 3 is the 4月 month, which has none.
        QCOMPARE(f.store.examUuid(3), std::nullopt);
        f.store.close();
        QCOMPARE(f.store.open(f.path), OpenError::None);
        // Reopening gives the same identities, so they were stored, not made anew.
        QCOMPARE(f.store.examUuid(2), first);
        QCOMPARE(f.store.examUuid(4), second);
    }

    void aReadOnlyStoreReadsButRefusesWrites() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        QVERIFY(
            f.store.archive(examOn(QStringLiteral("2024-03-15 08:00:00"), QStringLiteral("甲"), QStringLiteral("女"))));
        f.store.close();
        // Bytes taken after closing, so a later match proves the read-only session wrote nothing.
        const QByteArray before = readBytes(f.path);

        QCOMPARE(f.store.open(f.path, Access::ReadOnly), OpenError::None);
        QVERIFY(f.store.isReadOnly());
        ExamStore second;  // readers share the file; a writer is refused
        QCOMPARE(second.open(f.path, Access::ReadOnly), OpenError::None);
        second.close();
        // A reader is open, so a writer is refused.
        QCOMPARE(second.open(f.path), OpenError::InUse);

        QCOMPARE(f.store.treeRows().size(), 3);
        QCOMPARE(f.store.exam(2)->name, QStringLiteral("甲"));
        QCOMPARE(f.store.count(0)->count, 1);
        const auto expanded = f.store.setExpanded(0, true);
        QCOMPARE(expanded->picture, 6);  // the tree shows it open; the file keeps its 4
        QCOMPARE(f.store.archive(examOn(QStringLiteral("2024-03-16 08:00:00"), QStringLiteral("乙"))).error(),
                 WriteError::ReadOnly);
        QCOMPARE(f.store.deleteSubtree(2).error(), WriteError::ReadOnly);
        QCOMPARE(f.store.treeRow(0)->picture, 4);
        f.store.close();
        QCOMPARE(readBytes(f.path), before);
    }

    void aFileThatCannotBeWrittenOpensReadOnly() {
        if (::geteuid() == 0)
            QSKIP("the superuser writes any file");
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        f.store.close();
        // With only read permission the store falls back to read-only instead of failing.
        QFile::setPermissions(f.path, QFile::ReadOwner);
        QCOMPARE(f.store.open(f.path), OpenError::None);
        QVERIFY(f.store.isReadOnly());
        f.store.close();
        QFile::setPermissions(f.path, QFile::ReadOwner | QFile::WriteOwner);
        // A writable file in a folder that cannot be written also opens read-only.
        QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QCOMPARE(f.store.open(f.path), OpenError::None);
        QVERIFY(f.store.isReadOnly());
        f.store.close();
        // Gives the folder back its write permission so the temporary folder can be removed.
        QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void examTimeIsAWallClockTime() {
        // 02:30 on that day does not exist in Central Europe: clocks go from 02:00 to 03:00.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        ::tzset();
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        const auto index = f.store.archive(examOn(QStringLiteral("2024-03-31 02:30:00"), QStringLiteral("甲")));
        QVERIFY(index);
        const QDateTime time = f.store.exam(*index)->time;
        // Restored before the checks, since a failing check returns at once and would leave TZ
        // set.
        qputenv("TZ", zone);
        ::tzset();
        QVERIFY(time.isValid());
        QCOMPARE(time.date(), QDate(2024, 3, 31));
        // Read back as the time written, not moved to 03:30.
        QCOMPARE(time.time(), QTime(2, 30));
        QCOMPARE(wallClockText(time), QStringLiteral("2024-03-31 02:30:00"));
    }

    void aFailedStatementIsLoggedWithoutPatientData() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        QVERIFY(sql::exec(f.store.database(),
                          QStringLiteral("CREATE TRIGGER 拒绝 BEFORE INSERT ON 超声库_内容 "
                                         "BEGIN SELECT RAISE(ABORT, '内容表拒绝写入'); END")));
        QTemporaryFile log;
        QVERIFY(log.open());
        // Flushes pending output into the real stderr, then points descriptor 2 at the temporary
        // file.
        std::fflush(stderr);
        const int savedStderr = ::dup(STDERR_FILENO);
        ::dup2(log.handle(), STDERR_FILENO);
        const auto archived =
            f.store.archive(examOn(QStringLiteral("2024-03-15 08:00:00"), QStringLiteral("欧阳患者")));
        // Flushes what the store wrote into the file before the old stderr comes back.
        std::fflush(stderr);
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
        QCOMPARE(archived.error(), WriteError::Failed);
        // The failed archive left no year or month behind either.
        QCOMPARE(f.store.rowCount(), 0);
        const QString logged = QString::fromUtf8(readBytes(log.fileName()));
        QVERIFY2(logged.contains(QStringLiteral("内容表拒绝写入")), qPrintable(logged));
        // The log holds the trigger's message but not the patient's name.
        QVERIFY2(!logged.contains(QStringLiteral("欧阳患者")), qPrintable(logged));
    }

    void upgradeRenamesOnlyWhenTheAddressKindExists() {
        StoreFixture f;
        QStringList columns = columnNames();
        // An old single table with 科别 in place of 送检科室, but with 地址标识.
        columns.replace(kDepartment, QStringLiteral("科别"));
        writeOldDatabase(
            f.path,
            QStringLiteral("CREATE TABLE 超声库 (%1)").arg(columns.join(QStringLiteral(", "))),
            {QStringLiteral("INSERT INTO 超声库 (项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 科别, 地址标识) "
                            "VALUES (1, 0, -1, '2020年', 4, '内科', 3)")});
        QCOMPARE(f.store.open(f.path), OpenError::None);
        QVERIFY(f.store.needsUpgradeQuestion());
        QVERIFY(f.store.upgrade());
        QVERIFY(!f.store.needsUpgradeQuestion());
        // After the upgrade the row is found by its new column name and keeps address kind 3.
        QCOMPARE(
            sql::firstInt(f.store.database(), QStringLiteral("SELECT 地址标识 FROM 超声库 WHERE 送检科室 = '内科'")),
            3);
    }

    void upgradeRebuildsATableWithoutAddressKind() {
        StoreFixture f;
        QStringList columns = columnNames();
        // This older table lacks 地址标识, calls 地址 住址 and has an extra column 旧列, so the upgrade must
        // rebuild it.
        columns.removeAt(kAddressKind);
        columns.replace(columns.indexOf(QStringLiteral("送检科室")), QStringLiteral("科别"));
        columns.replace(columns.indexOf(QStringLiteral("地址")), QStringLiteral("住址"));
        columns << QStringLiteral("旧列");
        writeOldDatabase(
            f.path,
            QStringLiteral("CREATE TABLE 超声库 (%1)").arg(columns.join(QStringLiteral(", "))),
            {QStringLiteral("INSERT INTO 超声库 (项目编号, 项目索引, 父项索引, 项目名称, 图片索引) VALUES (2, 0, -1, "
                            "'2020年', 4)"),
             QStringLiteral(
                 "INSERT INTO 超声库 (项目编号, 项目索引, 父项索引, 项目名称, 图片索引) VALUES (3, 1, 0, '5月', 4)"),
             QStringLiteral("INSERT INTO 超声库 (项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 姓名, 性别, 科别, "
                            "住址, 时间, 图象) "
                            "VALUES (4, 2, 1, '7—甲', 2, '甲', 2, '内科', '北京', '2020-05-07 10:00:00', x'FFD8')")});
        upgradeAndReopen(f);
        // A failing check inside upgradeAndReopen returns only from it, so the test stops here
        // itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(
            shapeOf(f.store),
            (Shape{{0, -1, QStringLiteral("2020年")}, {1, 0, QStringLiteral("5月")}, {2, 1, QStringLiteral("7—甲")}}));
        const ExamRecord exam = *f.store.exam(2);
        QCOMPARE(exam.number, 4);
        QCOMPARE(exam.department, QStringLiteral("内科"));
        QCOMPARE(exam.address, QStringLiteral("北京"));
        // The missing address kind is filled with 0.
        QCOMPARE(exam.addressKind, 0);
        QCOMPARE(exam.picture, QByteArray("\xFF\xD8"));
        QCOMPARE(exam.time, wallClockFromText(QStringLiteral("2020-05-07 10:00:00")));
        // The original 项目编号 values are kept, so the year keeps 2.
        QCOMPARE(f.store.treeRow(0)->number, 2);
    }

    void openConvertsThePlainSingleTableKeepingEveryRow() {
        // The one-table layout with the 25 columns is current by its columns: it is converted
        // without the old-version question. With its indexes, and rowids that do not follow
        // the tree order.
        StoreFixture f;
        writeOldDatabase(
            f.path,
            QStringLiteral("CREATE TABLE 超声库 (%1)").arg(columnNames().join(QStringLiteral(", "))),
            {QStringLiteral(
                 "CREATE INDEX 超声库_树 ON 超声库 (项目索引, 父项索引, 图片索引, 选中图片索引, 项目名称, 项目编号)"),
             QStringLiteral(
                 "INSERT INTO 超声库 (rowid, 项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 选中图片索引) "
                 "VALUES (7, 1, 0, -1, '2020年', 6, 7)"),
             QStringLiteral(
                 "INSERT INTO 超声库 (rowid, 项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 选中图片索引) "
                 "VALUES (3, 2, 1, 0, '5月', 4, 5)"),
             QStringLiteral(
                 "INSERT INTO 超声库 (rowid, 项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 选中图片索引, "
                 "姓名, 性别, 地址标识, 地址, 描述, 时间, 图象) VALUES (5, 3, 2, 1, '7—甲', 2, 3, '甲', 2, 4, "
                 "'左乳', '描述\r\n', '2020-05-07 10:00:00', x'FFD8FFD9')"),
             QStringLiteral(
                 "INSERT INTO 超声库 (rowid, 项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 选中图片索引, "
                 "姓名, 性别) VALUES (1, 4, 3, 1, '9—乙', 0, 1, '乙', 1)")});
        convertedOnOpen(f);
        if (QTest::currentTestFailed())
            return;
        const Shape upgraded = {{0, -1, QStringLiteral("2020年")},
                                {1, 0, QStringLiteral("5月")},
                                {2, 1, QStringLiteral("7—甲")},
                                {3, 1, QStringLiteral("9—乙")}};
        QCOMPARE(shapeOf(f.store), upgraded);
        // The year's open picture 6 survives conversion.
        QCOMPARE(f.store.treeRow(0)->picture, 6);
        firstConvertedExam(f, QStringLiteral("2020-05-07 10:00:00"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.store.exam(3)->name, QStringLiteral("乙"));
        QCOMPARE(f.store.exam(3)->sex, 1);

        // The upgraded file works as a new one: archive, delete, read back.
        QCOMPARE(f.store.archive(examOn(QStringLiteral("2020-05-20 09:00:00"), QStringLiteral("丙"))), 4);
        // The archive above went to 4, under the last year and month 2020 and 5月; deleting 甲 moves
        // 乙 and 丙 up to 2 and 3.
        QCOMPARE(f.store.deleteSubtree(2), 2);
        QCOMPARE(f.store.exam(2)->name, QStringLiteral("乙"));
        QCOMPARE(f.store.exam(3)->name, QStringLiteral("丙"));
        // 丙's number is one past the highest before it, 4.
        QCOMPARE(f.store.treeRow(3)->number, 5);
    }

    void aFailedUpgradeChangesNothing_data() {
        QTest::addColumn<QString>("obstacle");
        // The rename of 科别 cannot take a name already in use.
        QTest::newRow("rename fails") << QStringLiteral("ALTER TABLE 超声库 ADD COLUMN 送检科室 TEXT");
        // Fails after the renames and the tree table were done.
        QTest::newRow("content table fails") << QStringLiteral("CREATE TABLE 超声库_内容 (别的 INTEGER)");
        // Fails after the tree and content rows were copied.
        QTest::newRow("picture table fails") << QStringLiteral("CREATE TABLE 超声库_图象 (别的 INTEGER)");
    }
    void aFailedUpgradeChangesNothing() {
        QFETCH(QString, obstacle);
        StoreFixture f;
        QStringList columns = columnNames();
        columns.replace(kDepartment, QStringLiteral("科别"));
        // The obstacle runs before the row is inserted, in the old single table with 科别.
        writeOldDatabase(f.path,
                         QStringLiteral("CREATE TABLE 超声库 (%1)").arg(columns.join(QStringLiteral(", "))),
                         {obstacle,
                          QStringLiteral("INSERT INTO 超声库 (项目索引, 父项索引, 项目名称, 图片索引, 科别, 图象) "
                                         "VALUES (0, -1, '2020年', 4, '内科', x'FFD8')")});
        QCOMPARE(f.store.open(f.path), OpenError::None);
        const QStringList before = schemaOf(f.store);
        // upgrade fails part way, and needsUpgrade still reports the old layout.
        QVERIFY(!f.store.upgrade());
        QVERIFY(f.store.needsUpgrade());
        f.store.close();
        QCOMPARE(f.store.open(f.path), OpenError::None);
        // Reopened, the schema is unchanged: objects made before the failure were rolled back.
        QCOMPARE(schemaOf(f.store), before);
        // The old row still has its 科别 and its picture.
        QCOMPARE(sql::firstInt(f.store.database(),
                               QStringLiteral("SELECT COUNT(*) FROM 超声库 WHERE 科别 = '内科' AND 图象 = x'FFD8'")),
                 1);
    }

    void openMovesThePicturesOutOfTheTwoTableLayout() {
        StoreFixture f;
        writeTwoTableDatabase(f.path);
        convertedOnOpen(f);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shapeOf(f.store),
                 (Shape{{0, -1, QStringLiteral("2026年")},
                        {1, 0, QStringLiteral("12月")},
                        {2, 1, QStringLiteral("13—甲")},
                        {3, 1, QStringLiteral("13—乙")}}));
        QCOMPARE(f.store.treeRow(1)->picture, 6);
        firstConvertedExam(f, QStringLiteral("2026-12-13 10:00:00"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.store.exam(3)->name, QStringLiteral("乙"));
        QVERIFY(f.store.exam(3)->picture.isEmpty());
        // Every tree row keeps a content row, but only 甲's picture moved into the picture table,
        // under its old content key 6.
        QCOMPARE(sql::firstInt(f.store.database(), QStringLiteral("SELECT COUNT(*) FROM 超声库_内容")), 4);
        QCOMPARE(sql::firstInt(f.store.database(), QStringLiteral("SELECT 内容键 FROM 超声库_图象")), 6);

        QCOMPARE(f.store.deleteSubtree(2), 2);
        // Deleting 甲 takes its picture with it.
        QCOMPARE(sql::firstInt(f.store.database(), QStringLiteral("SELECT COUNT(*) FROM 超声库_图象")), 0);
        QCOMPARE(f.store.exam(2)->name, QStringLiteral("乙"));
    }

    void aFailedConversionChangesNothing() {
        // Fails after the view was dropped and the content rows were copied into a new content
        // table.
        StoreFixture f;
        writeTwoTableDatabase(f.path, QStringLiteral("CREATE TABLE 超声库_图象 (别的 INTEGER)"));
        const QByteArray before = readBytes(f.path);
        // Conversion runs on open; when it fails the store stays closed rather than opening the
        // old layout.
        QCOMPARE(f.store.open(f.path), OpenError::NotConverted);
        QVERIFY(!f.store.isOpen());
        // The copies made before the failure were rolled back, leaving the bytes as they were.
        QCOMPARE(readBytes(f.path), before);
        QCOMPARE(openErrorMessage(OpenError::NotConverted), QStringLiteral("数据库需要更新格式，但无法写入此文件。"));
    }
};

// Runs each private slot as a test under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestExamStore)
#include "test_exam_store.moc"
