/*
 * Exercises the command-line tool's wrap and report subcommands through runCli, which starts the
 * built program with arguments and optional standard input. The report tests build an exam
 * database with ExamStore, archive one exam and close the store, then have the tool write a PDF
 * and inspect it with pdftotext and pdftoppm through run(). The refusals must end with status 2,
 * an error message and no PDF.
 */
#include "records/exam_store.h"
#include "support/cli_run.h"
#include "support/sample_exams.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = lumeso::test::CliRun;
using lumeso::test::runCli;

// Waits up to 60 seconds and returns only standard output as UTF-8; the exit status is ignored, so
// a tool that cannot start yields empty text and the checks after it fail.
QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class TestReportCommand : public QObject {
    Q_OBJECT
private slots:
    // Width 6 counts GBK bytes, two for each of these characters, so "一二" fills the first line and
    // "三" goes down with the closing mark after it; the input's own CRLF stays. A missing, zero or
    // non-numeric width gives status 2.
    void wrapReadsStandardInput() {
        const Run wrapped =
            runCli({QStringLiteral("wrap"), QStringLiteral("6")}, QStringLiteral("一二三，四\r\nab").toUtf8());
        QCOMPARE(wrapped.status, 0);
        QCOMPARE(wrapped.out, QStringLiteral("一二\r\n三，四\r\nab"));
        for (const QStringList& bad : {QStringList{QStringLiteral("wrap")},
                                       QStringList{QStringLiteral("wrap"), QStringLiteral("0")},
                                       QStringList{QStringLiteral("wrap"), QStringLiteral("x")}})
            QCOMPARE(runCli(bad).status, 2);
    }

    // The record report of an archived exam: its texts, and its stored JPEG in the picture box.
    void recordReportAsPdf_data() {
        // margins, in hundredths of a millimetre, shift where the picture box is expected for that
        // paper.
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QPoint>("margins");
        QTest::newRow("16k") << QStringLiteral("16k") << QPoint(1700, 1000);
        QTest::newRow("a4") << QStringLiteral("a4") << QPoint(1800, 2100);
    }
    void recordReportAsPdf() {
        QFETCH(QString, paper);
        QFETCH(QPoint, margins);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("检查.edb"));
        lumeso::records::ExamStore store;
        QVERIFY(lumeso::records::ExamStore::create(db));
        QCOMPARE(store.open(db), lumeso::records::OpenError::None);
        lumeso::records::ExamForm exam = sampleExam();
        // A solid red picture lets the rendered page be probed for red where the box should be.
        QImage picture(472, 184, QImage::Format_RGB32);
        picture.fill(QColor(200, 0, 0));
        exam.picture = picture;
        // archive returns the new exam's index, which the report command takes as its second
        // argument.
        const std::optional<int> index = store.archive(exam);
        QVERIFY(index);
        store.close();

        const QString pdf = dir.filePath(QStringLiteral("报告.pdf"));
        const Run made = runCli({QStringLiteral("report"),
                                 db,
                                 QString::number(*index),
                                 QStringLiteral("--paper"),
                                 paper,
                                 QStringLiteral("--pdf"),
                                 pdf});
        QVERIFY2(made.status == 0, qPrintable(made.err));
        // "-" as the output file sends the text to standard output, which run() returns.
        const QString text = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        for (const char* expected : {"XX医院超声影像报告单",
                                     "赵六",
                                     "女",
                                     "33岁",
                                     "住院号",
                                     "A1024",
                                     "妇科",
                                     "子宫大小正常。",
                                     "子宫未见异常",
                                     "2024年7月9日",
                                     "钱医生"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);

        constexpr int dpi = 36;
        // -singlefile writes the first page as page.png, with no page number in the name.
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"),
             QString::number(dpi),
             QStringLiteral("-png"),
             QStringLiteral("-singlefile"),
             pdf,
             dir.filePath(QStringLiteral("page"))});
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        // Hundredths of a millimetre to pixels, 2540 to the inch, truncated: at 36 dpi the box
        // width 16614 becomes 598104 / 2540 = 235 pixels and its height 6476 becomes 91.
        const auto toPixels = [](int hundredths) { return hundredths * dpi / 2540; };
        // For a4 the top-left lands at ((1800 + 30) · 36 / 2540, (2100 + 2590) · 36 / 2540) = (25,
        // 66).
        const QRect box(toPixels(margins.x() + 30), toPixels(margins.y() + 2590), toPixels(16614), toPixels(6476));
        // Two pixels in from the corners allows for truncation while still hitting the 200, 0, 0
        // fill.
        for (const QPoint inside : {box.center(), box.topLeft() + QPoint(2, 2), box.bottomRight() - QPoint(2, 2)})
            QVERIFY(qRed(page.pixel(inside)) > 150 && qGreen(page.pixel(inside)) < 60);
        // Three pixels beyond the corners green must be high, so the picture does not spill past
        // the box.
        for (const QPoint outside : {box.topLeft() - QPoint(3, 3), box.bottomRight() + QPoint(3, 3)})
            QVERIFY(qGreen(page.pixel(outside)) > 200);
    }

    // Codes outside their tables print as a record view shows them before any other exam:
    // no sex, the unit "岁" and the caption "地址", with the address and the department.
    void recordReportWithCodesOutsideTheTables() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("检查.edb"));
        // Declared outside the block so the index outlives the store, destroyed at the block's
        // end.
        std::optional<int> index;
        {
            lumeso::records::ExamStore store;
            QVERIFY(lumeso::records::ExamStore::create(db));
            QCOMPARE(store.open(db), lumeso::records::OpenError::None);
            lumeso::records::ExamForm exam = sampleExam();
            exam.name = QStringLiteral("孙七");
            exam.address = QStringLiteral("B2048");
            index = store.archive(exam);
            QVERIFY(index);
            QSqlQuery update(store.database());
            // With no WHERE clause every row changes, which here is only the exam just archived.
            QVERIFY(update.exec(QStringLiteral("UPDATE 超声库_内容 SET 性别 = 5, 年龄单位 = 9, 地址标识 = 7")));
            store.close();
        }
        const QString pdf = dir.filePath(QStringLiteral("报告.pdf"));
        const Run made = runCli({QStringLiteral("report"),
                                 db,
                                 QString::number(*index),
                                 QStringLiteral("--paper"),
                                 QStringLiteral("a4"),
                                 QStringLiteral("--pdf"),
                                 pdf});
        QVERIFY2(made.status == 0, qPrintable(made.err));
        const QString text = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        for (const char* expected : {"33岁", "地址", "B2048", "科室", "妇科"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    void refusals() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("检查.edb"));
        QVERIFY(lumeso::records::ExamStore::create(db));
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        // In turn: unknown paper b5, no --paper, an index that is not a number, index 0 where
        // nothing was archived, and a database file that does not exist.
        const QList<QStringList> bad = {
            {QStringLiteral("report"),
             db,
             QStringLiteral("0"),
             QStringLiteral("--paper"),
             QStringLiteral("b5"),
             QStringLiteral("--pdf"),
             pdf},
            {QStringLiteral("report"), db, QStringLiteral("0"), QStringLiteral("--pdf"), pdf},
            {QStringLiteral("report"),
             db,
             QStringLiteral("zero"),
             QStringLiteral("--paper"),
             QStringLiteral("a4"),
             QStringLiteral("--pdf"),
             pdf},
            {QStringLiteral("report"),
             db,
             QStringLiteral("0"),
             QStringLiteral("--paper"),
             QStringLiteral("a4"),
             QStringLiteral("--pdf"),
             pdf},
            {QStringLiteral("report"),
             dir.filePath(QStringLiteral("missing.edb")),
             QStringLiteral("0"),
             QStringLiteral("--paper"),
             QStringLiteral("a4"),
             QStringLiteral("--pdf"),
             pdf},
        };
        for (const QStringList& args : bad) {
            const Run refused = runCli(args);
            QCOMPARE(refused.status, 2);
            QVERIFY(!refused.err.isEmpty());
        }
        // No refusal may leave a PDF behind.
        QVERIFY(!QFileInfo::exists(pdf));
    }
};

// Gives the tests a QCoreApplication without a GUI, which QProcess and the SQL drivers expect.
QTEST_GUILESS_MAIN(TestReportCommand)
#include "test_report_command.moc"
