/*
 * Runs the capture subcommand as a separate process. With the test signal as source it writes a
 * 24-bit BMP of the whole 720x576 frame, or of a region cut to the sizes TestCanvases expects. Bad
 * sources, regions and missing outputs give status 2, name the bad value on standard error and
 * leave no output file.
 */
#include "capture_fixture.h"

#include "support/cli_run.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = lumeso::test::CliRun;

Run cli(const QStringList& args) { return lumeso::test::runCli(QStringList{QStringLiteral("capture")} + args); }

const QString kTestSignal = QStringLiteral("测试信号");

}  // namespace

class TestCaptureCommand : public QObject {
    Q_OBJECT
private slots:
    void stillFromTheTestSignal() {
        QTemporaryDir dir;
        const QString whole = dir.filePath(QStringLiteral("整幅.bmp"));
        // The output path is the last argument; nothing on standard error is allowed.
        Run run = cli({QStringLiteral("--source"), kTestSignal, whole});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        // The header field must say 24 bits per pixel.
        QCOMPARE(capture_test::bmpBitsPerPixel(capture_test::readBytes(whole)), 24);
        QCOMPARE(QImage(whole).size(), QSize(720, 576));

        const QString cut = dir.filePath(QStringLiteral("右半.bmp"));
        run = cli({QStringLiteral("--source"),
                   kTestSignal,
                   QStringLiteral("--region"),
                   QStringLiteral("229,0,229,343"),
                   cut});
        QCOMPARE(run.status, 0);
        // The right-half region gives the same 360x576 cut as cutStillTakesTheScaledCorner.
        QCOMPARE(QImage(cut).size(), QSize(360, 576));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // The message must name the device that could not be opened.
        QTest::newRow("no such device") << QStringList{QStringLiteral("--source"), QStringLiteral("/dev/video99")}
                                        << QStringLiteral("/dev/video99");
        // 400 plus 100 passes the 458-wide picture.
        QTest::newRow("region leaves picture") << QStringList{QStringLiteral("--source"),
                                                              kTestSignal,
                                                              QStringLiteral("--region"),
                                                              QStringLiteral("400,0,100,343")}
                                               << QStringLiteral("400,0,100,343");
        // This row and the ones after give no source, so only the region decides the refusal; 14
        // wide is refused.
        QTest::newRow("region too narrow")
            << QStringList{QStringLiteral("--region"), QStringLiteral("0,0,14,343")} << QStringLiteral("0,0,14,343");
        // The corner plus the size would overflow an int and wrap to a small number.
        QTest::newRow("region overflowing x")
            << QStringList{QStringLiteral("--region"), QStringLiteral("2147483647,0,15,15")}
            << QStringLiteral("2147483647,0,15,15");
        QTest::newRow("region overflowing height")
            << QStringList{QStringLiteral("--region"), QStringLiteral("0,100,15,2147483600")}
            << QStringLiteral("0,100,15,2147483600");
        QTest::newRow("region not numbers")
            << QStringList{QStringLiteral("--region"), QStringLiteral("a,b,c,d")} << QStringLiteral("a,b,c,d");
    }
    void refusals() {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("图.bmp"));
        // The output path is appended last, after the row's arguments.
        const Run run = cli(args << out);
        QCOMPARE(run.status, 2);
        QFETCH(QString, message);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A refused capture creates no output file.
        QVERIFY(!QFile::exists(out));
    }

    // The test signal with no output path fails with status 2.
    void missingOutput() { QCOMPARE(cli({QStringLiteral("--source"), kTestSignal}).status, 2); }
};

QTEST_GUILESS_MAIN(TestCaptureCommand)
#include "test_capture_command.moc"
