/*
 * Tests the spreadsheet export of archived exams. A fixture archives six sample exams into a fresh
 * store and runs exportExams with a filter to an .xls target in the fixture folder. The test then
 * reads the workbook back and compares its one sheet with the header row followed by the expected
 * kRows. Table-driven cases cover date ranges, patient name and sex, and department blanks. Others
 * cover unusual stored sex codes, cases that leave no file (no match or cancelled through the
 * progress callback), a write failure, checks on the target, and the button's scope and filter
 * helpers.
 */
#include "../records/records_fixture.h"
#include "export/exam_export.h"
#include "export/texts.h"
#include "records/sql.h"
#include "support/file_helpers.h"
#include "workbook_reader.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace lumeso;
using exporting::ExportFilter;
using exporting::ExportStatus;
using exporting::Patient;
using test::readBytes;

namespace {

// Text of one exam as UTF-8 literals, turned into an ExamForm by archiveAll. addressLabel picks
// the column the address lands in. By kRows, with 0 as the first column: 地址 goes to 4, 住院号 to 5,
// 门诊号 to 6, 床号 to 7 and 部位 to 8. An empty age still gives the unit alone, as 岁.
struct Exam {
    const char* when;
    const char* name;
    const char* sex;
    const char* age;
    const char* ageUnit;
    const char* addressLabel;
    const char* address;
    const char* department;
    const char* conclusion;
};

// In archiving order, which is table order; the 2023 exam is filed after the 2024 ones.
const Exam kExams[] = {
    {"2024-01-05 09:05:00", "张三", "男", "45", "岁", "门诊号", "MZ001", "内科", "脂肪肝\r\n胆囊结石"},
    {"2024-01-05 00:00:00", "李四", "女", "3", "月", "地址", "北京路1号", "妇产科", "子宫附件未见明显异常"},
    {"2024-01-06 14:00:00", "张三", "女", "7", "天", "住院号", "ZY-9", "内 科", ""},
    {"2024-01-07 08:30:15", "王五", "男", "60", "岁", "床号", "12", "体检中心", "甲状腺结节"},
    {"2024-02-01 23:59:59", "𠀀镕", "男", "", "岁", "部位", "右肝", "内科", "喆𪚥"},
    {"2023-12-31 10:00:00", "赵六", "女", "30", "岁", "地址", "", "", ""},
};

// The rows the exams above give, in the same order.
const QList<QStringList> kRows = {
    {"2024年1月5日9时5分",
     "张三",
     "男",
     "45岁",
     "",
     "",
     "MZ001",
     "",
     "",
     "脂肪肝\r\n胆囊结石",
     "内科",
     "甲医生",
     "乙医生"},
    {"2024年1月5日",
     "李四",
     "女",
     "3月",
     "北京路1号",
     "",
     "",
     "",
     "",
     "子宫附件未见明显异常",
     "妇产科",
     "甲医生",
     "乙医生"},
    {"2024年1月6日14时", "张三", "女", "7天", "", "ZY-9", "", "", "", "", "内科", "甲医生", "乙医生"},
    {"2024年1月7日8时30分15秒",
     "王五",
     "男",
     "60岁",
     "",
     "",
     "",
     "12",
     "",
     "甲状腺结节",
     "体检中心",
     "甲医生",
     "乙医生"},
    {"2024年2月1日23时59分59秒", "𠀀镕", "男", "岁", "", "", "", "", "右肝", "喆𪚥", "内科", "甲医生", "乙医生"},
    {"2023年12月31日10时", "赵六", "女", "30岁", "", "", "", "", "", "", "", "甲医生", "乙医生"},
};

// Turns an ISO date into a QDate; a malformed string gives an invalid date.
QDate day(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

struct ExportFixture : StoreFixture {
    // Defaults to a workbook in the fixture's own folder. Tests may reassign the target before
    // calling run.
    QString target = dir.filePath(QStringLiteral("导出.xls"));

    // Archives in kExams order, so table order puts the 2023 exam last. The same two doctors on
    // every exam fill the last two columns of every row.
    void archiveAll() {
        QVERIFY(createAndOpen());
        for (const Exam& e : kExams) {
            records::ExamForm form =
                examOn(QString::fromUtf8(e.when), QString::fromUtf8(e.name), QString::fromUtf8(e.sex));
            form.age = QString::fromUtf8(e.age);
            form.ageUnit = QString::fromUtf8(e.ageUnit);
            form.addressLabel = QString::fromUtf8(e.addressLabel);
            form.address = QString::fromUtf8(e.address);
            form.department = QString::fromUtf8(e.department);
            form.conclusion = QString::fromUtf8(e.conclusion);
            form.requestingDoctor = QStringLiteral("甲医生");
            form.examiningDoctor = QStringLiteral("乙医生");
            QVERIFY(store.archive(form));
        }
    }

    // An empty progress callback is passed when none is given. The tests that cancel supply one
    // that returns false at a chosen call.
    exporting::ExportResult run(const ExportFilter& filter, const exporting::ExportProgress& progress = {}) {
        return exporting::exportExams(store, filter, target, progress);
    }

    // Lists only plain files, so comparing before and after shows that an export left no new or
    // renamed file behind.
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files); }
};

QList<QStringList> withHeader(const QList<QStringList>& rows) {
    // The expected sheet is the exporter's own header row followed by the data rows.
    return QList<QStringList>{exporting::texts::kHeaders} + rows;
}

}  // namespace

class TestExamExport : public QObject {
    Q_OBJECT
private slots:
    // Headers, the four date forms, the address in the column of its label, sex and age
    // texts, characters outside GB2312, and table order rather than date order.
    void everyExamInRange() {
        ExportFixture f;
        f.archiveAll();
        // The range 2023-12-31 to 2024-02-01 covers all six exams. 所有科 sets no department limit,
        // and result.rows counts data rows without the header.
        const exporting::ExportResult result =
            f.run({day("2023-12-31"), day("2024-02-01"), QStringLiteral("所有科"), {}});
        QCOMPARE(result.status, ExportStatus::Written);
        QCOMPARE(result.rows, 6);
        verifyWorkbook(f.target, {{QStringLiteral("sheet1"), withHeader(kRows)}});
    }

    void filters_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("person");
        QTest::addColumn<int>("sex");
        // Indices into kRows, in the order the sheet must list them.
        QTest::addColumn<QList<int>>("rows");
        const QDate first = day("2023-01-01");
        const QDate last = day("2024-12-31");
        QTest::newRow("natural order") << day("2024-01-05") << day("2024-01-07") << QString() << QString() << 0
                                       << QList<int>{0, 1, 2, 3};
        // Bounds given backwards select the same four exams, so the range is taken either way
        // round.
        QTest::newRow("reverse order") << day("2024-01-07") << day("2024-01-05") << QString() << QString() << 0
                                       << QList<int>{0, 1, 2, 3};
        // The exam at exactly 00:00:00 falls inside a one-day range. Its row shows the date alone
        // because all its time parts are zero.
        QTest::newRow("one day from midnight")
            << day("2024-01-05") << day("2024-01-05") << QString() << QString() << 0 << QList<int>{0, 1};
        QTest::newRow("last second of the day")
            << day("2024-02-01") << day("2024-02-01") << QString() << QString() << 0 << QList<int>{4};
        // Sex code 1 keeps the male 张三 (exam 0) and drops the female one of the same name (exam
        // 2).
        QTest::newRow("male 张三, not the namesake")
            << first << last << QString() << QStringLiteral("张三") << 1 << QList<int>{0};
        QTest::newRow("female 张三") << first << last << QString() << QStringLiteral("张三") << 2 << QList<int>{2};
        // An ASCII blank and an ideographic blank around and inside the box text still match 内科
        // and the stored 内 科, giving exams 0, 2 and 4.
        QTest::newRow("department with blanks")
            << first << last << QStringLiteral(" 内　科 ") << QString() << 0 << QList<int>{0, 2, 4};
        QTest::newRow("empty department box")
            << first << last << QString() << QString() << 0 << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("person and department")
            << first << last << QStringLiteral("内科") << QStringLiteral("张三") << 2 << QList<int>{2};
    }
    void filters() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, department);
        QFETCH(QString, person);
        QFETCH(int, sex);
        QFETCH(QList<int>, rows);
        ExportFixture f;
        f.archiveAll();
        ExportFilter filter{from, to, department, {}};
        // The patient is left unset unless a name is given, so sex 0 in the rows without a person
        // never takes effect.
        if (!person.isEmpty())
            filter.patient = Patient{person, sex};
        const exporting::ExportResult result = f.run(filter);
        QCOMPARE(result.status, ExportStatus::Written);
        QCOMPARE(result.rows, rows.size());
        QList<QStringList> expected;
        for (int row : rows)
            expected << kRows.at(row);
        // The full list of sheets is compared, so an extra sheet or a different sheet name fails
        // as well.
        QCOMPARE(sheetsOf(readWorkbook(f.target).xlrd),
                 QList<NamedSheet>({{QStringLiteral("sheet1"), withHeader(expected)}}));
    }

    // An exam whose stored sex is neither 1 nor 2, as older tables may hold.
    void unknownSex() {
        ExportFixture f;
        f.archiveAll();
        // Writes 0 straight into the table, past the form, for the one exam on 2024-01-07. Row 1
        // (just after the header) then shows 未知 in the sex column.
        QVERIFY(records::sql::exec(f.store.database(),
                                   QStringLiteral("UPDATE 超声库_内容 SET 性别 = 0 WHERE 姓名 = '王五'")));
        QVERIFY(f.run({day("2024-01-07"), day("2024-01-07"), {}, {}}).status == ExportStatus::Written);
        QCOMPARE(sheetsOf(readWorkbook(f.target).xlrd).value(0).rows.value(1).value(2), QStringLiteral("未知"));
    }

    // Nothing matching, a patient whose record view shows neither sex, a cancelled export:
    // no file, and an earlier one of the name untouched.
    void noFileWithoutRows_data() {
        QTest::addColumn<QString>("person");
        QTest::addColumn<int>("sex");
        QTest::addColumn<QDate>("from");
        // The progress call at which the callback returns false. Because calls starts at 0 and is
        // incremented before the test, a value of 0 never matches and never cancels.
        QTest::addColumn<int>("cancelAtCall");
        QTest::addColumn<ExportStatus>("status");
        QTest::newRow("no exam in range") << QString() << 0 << day("2020-01-01") << 0 << ExportStatus::NothingMatches;
        QTest::newRow("sex code 0") << QStringLiteral("张三") << 0 << day("2023-01-01") << 0
                                    << ExportStatus::NothingMatches;
        QTest::newRow("cancelled while reading") << QString() << 0 << day("2000-01-01") << 1 << ExportStatus::Cancelled;
        QTest::newRow("cancelled while writing") << QString() << 0 << day("2000-01-01") << 3 << ExportStatus::Cancelled;
    }
    void noFileWithoutRows() {
        QFETCH(QString, person);
        QFETCH(int, sex);
        QFETCH(QDate, from);
        QFETCH(int, cancelAtCall);
        QFETCH(ExportStatus, status);
        ExportFixture f;
        QVERIFY(f.createAndOpen());
        QList<RawRow> rows{{-1, QStringLiteral("2010年"), 4}, {0, QStringLiteral("1月"), 4}};
        // Cancelling at call 1 stops while reading, and cancelling at call 3 stops while writing.
        for (int i = 0; i < 600; ++i)  // enough for two progress calls while reading
            rows << RawRow{1, QStringLiteral("1—某"), 0};
        {
            records::sql::Transaction transaction(f.store.database());
            writeRows(f.store, rows);
            QVERIFY(transaction.commit());
        }
        // Every row gets the same 2010 time and the name 张三. A range from 2020-01-01 back to
        // 2010-12-31 (taken either way round) covers 2010-12-31 to 2020-01-01, so it misses
        // 2010-01-01.
        QVERIFY(records::sql::exec(
            f.store.database(), QStringLiteral("UPDATE 超声库_内容 SET 时间 = '2010-01-01 08:00:00', 姓名 = '张三'")));
        // An earlier workbook by its first bytes, which an export may replace.
        const QByteArray earlier = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
                                                     "earlier");
        test::writeBytes(f.target, earlier);
        const QStringList before = f.filesInFolder();

        int calls = 0;
        ExportFilter filter{from, day("2010-12-31"), {}, {}};
        if (!person.isEmpty())
            filter.patient = Patient{person, sex};
        // The callback counts every progress call and returns false only at the chosen one.
        const exporting::ExportResult result = f.run(filter, [&](int) { return ++calls != cancelAtCall; });
        QCOMPARE(result.status, status);
        // A failed export must leave the earlier target byte for byte as it was, and must create
        // no other file in the folder.
        QCOMPARE(readBytes(f.target), earlier);
        QCOMPARE(f.filesInFolder(), before);
        // Only NothingMatches produces a message. A cancelled export ends without one.
        if (status == ExportStatus::NothingMatches)
            QCOMPARE(exporting::resultMessage(result, f.target),
                     QStringLiteral("数据库中没有找到符合条件的记录，不能导出。"));
        else
            QCOMPARE(exporting::resultMessage(result, f.target), QString());
    }

    void writeFailureIsReported() {
        ExportFixture f;
        f.archiveAll();
        // The parent folder does not exist, so writing fails after the rows were gathered, and the
        // message ends with the target path after a CRLF.
        f.target = f.dir.filePath(QStringLiteral("没有的文件夹/导出.xls"));
        const exporting::ExportResult result = f.run({day("2024-01-01"), day("2024-12-31"), {}, {}});
        QCOMPARE(result.status, ExportStatus::WriteFailed);
        QCOMPARE(exporting::resultMessage(result, f.target), QStringLiteral("文件写入失败，没有导出：\r\n") + f.target);
    }

    // A target that is the open database (by any name), not a regular file, or a file
    // holding something other than a workbook is refused before anything is read, and
    // stays as it was. An empty file or an earlier workbook is replaced.
    void targetIsChecked_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        // The message is checked as a prefix, since the full text goes on with the target path. An
        // empty prefix accepts any message.
        QTest::addColumn<QString>("message");
        QTest::newRow("the database") << QStringLiteral("database") << int(ExportStatus::TargetIsDatabase)
                                      << QStringLiteral("不能导出到正在使用的检查数据库文件，没有导出：\r\n");
        QTest::newRow("a link to the database") << QStringLiteral("link") << int(ExportStatus::TargetIsDatabase)
                                                << QStringLiteral("不能导出到正在使用的检查数据库文件");
        QTest::newRow("a folder") << QStringLiteral("folder") << int(ExportStatus::TargetNotFile)
                                  << QStringLiteral("所选位置不是普通文件，没有导出：\r\n");
        QTest::newRow("a pipe") << QStringLiteral("pipe") << int(ExportStatus::TargetNotFile)
                                << QStringLiteral("所选位置不是普通文件");
        QTest::newRow("a text") << QStringLiteral("text") << int(ExportStatus::TargetNotWorkbook)
                                << QStringLiteral("所选文件不是Excel工作簿，为免覆盖其内容，没有导出：\r\n");
        QTest::newRow("an empty file") << QStringLiteral("empty") << int(ExportStatus::Written) << QString();
        QTest::newRow("an earlier workbook") << QStringLiteral("workbook") << int(ExportStatus::Written) << QString();
    }
    void targetIsChecked() {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, message);
        ExportFixture f;
        f.archiveAll();
        const ExportFilter everything{day("2024-01-01"), day("2024-12-31"), {}, {}};
        if (kind == QLatin1String("database")) {
            f.target = f.path;
        } else if (kind == QLatin1String("link")) {
            // A link named as the target points to the database, so the check must resolve it
            // rather than compare names.
            QVERIFY(QFile::link(f.path, f.target));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(f.target));
        } else if (kind == QLatin1String("pipe")) {
            // A named pipe at the target path, which is not a regular file.
            QVERIFY(::mkfifo(QFile::encodeName(f.target).constData(), 0600) == 0);
        } else if (kind == QLatin1String("text")) {
            lumeso::test::writeBytes(f.target, "病历摘要");
        } else if (kind == QLatin1String("empty")) {
            lumeso::test::writeBytes(f.target, "");
        } else {
            // The first export writes a workbook, and the one below must replace it.
            QCOMPARE(f.run(everything).status, ExportStatus::Written);
        }
        // The database file is read before and after, showing that neither a refused nor a written
        // export changes it.
        const QByteArray before = lumeso::test::readBytes(f.path);
        const exporting::ExportResult result = f.run(everything);
        QCOMPARE(int(result.status), status);
        QVERIFY(exporting::resultMessage(result, f.target).startsWith(message));
        QCOMPARE(lumeso::test::readBytes(f.path), before);
        if (kind == QLatin1String("text"))
            QCOMPARE(lumeso::test::readBytes(f.target), QByteArray("病历摘要"));
    }

    // The export button's two captions, and the filter of a click on it.
    void scopesAndFilters() {
        using exporting::Scope;
        QCOMPARE(exporting::scopeCaption(Scope::Everyone), QStringLiteral("导出全员"));
        QCOMPARE(exporting::scopeCaption(Scope::ShownPatient), QStringLiteral("导出此人"));
        QCOMPARE(exporting::otherScope(Scope::Everyone), Scope::ShownPatient);
        QCOMPARE(exporting::otherScope(Scope::ShownPatient), Scope::Everyone);

        const QDate a = day("2024-05-01");
        const QDate b = day("2024-04-01");
        // Everyone drops the shown name and sex. The dates are kept as passed, a later than b,
        // without being put in order.
        const auto everyone = exporting::filterFor(
            Scope::Everyone, a, b, QStringLiteral("所有科"), QStringLiteral("张三"), QStringLiteral("男"));
        QVERIFY(everyone && !everyone->patient && everyone->from == a && everyone->to == b);
        const auto shown = exporting::filterFor(
            Scope::ShownPatient, a, b, QStringLiteral("内科"), QStringLiteral("张三"), QStringLiteral("女"));
        // The shown patient's 女 becomes sex code 2, and the department box is kept as typed.
        QVERIFY(shown && shown->patient && shown->department == QStringLiteral("内科"));
        QCOMPARE(shown->patient->name, QStringLiteral("张三"));
        QCOMPARE(shown->patient->sex, 2);
        // With no shown name there is no filter at all, so the caller has nothing to export.
        QVERIFY(!exporting::filterFor(Scope::ShownPatient, a, b, QString(), QString(), QStringLiteral("男")));
    }

    void patientSexCode() {
        QCOMPARE(exporting::patientSexCode(QStringLiteral("男")), 1);
        QCOMPARE(exporting::patientSexCode(QStringLiteral("女")), 2);
        QCOMPARE(exporting::patientSexCode(QString()), 0);
        // Only the exact texts map to 1 and 2. A trailing blank gives 0, as an empty text does.
        QCOMPARE(exporting::patientSexCode(QStringLiteral("男 ")), 0);
    }
};

// Runs the tests with a core application only, as nothing here needs a display.
QTEST_GUILESS_MAIN(TestExamExport)
#include "test_exam_export.moc"
