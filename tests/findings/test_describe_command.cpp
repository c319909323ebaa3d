// lumeso-cli describe: the text printed byte for byte, and the refusals.
#include "support/cli_run.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Run = lumeso::test::CliRun;

// Every run is prefixed with the describe subcommand; bytes is compared with UTF-8 text, so
// encoding and line endings are checked exactly.
Run describe(const QStringList& args) { return lumeso::test::runCli(QStringList{u"describe"_s} + args); }

}  // namespace

class TestDescribeCommand : public QObject {
    Q_OBJECT
private slots:
    void printsTheTextExactly() {
        // The leg organ is named first, yet the liver text is printed first. The leg paragraphs
        // follow, each joined by CRLF and four spaces.
        const Run run = describe({u"right_leg_vessels"_s, u"--bmode"_s, u"liver"_s});
        QCOMPARE(run.status, 0);
        QCOMPARE(
            run.bytes,
            QString(
                u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s
                + u"\r\n    右侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    右侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s)
                .toUtf8());
        QVERIFY(run.bytes.contains("\r\n    "));
        // The output ends on the last full stop with no trailing line break.
        QVERIFY(run.bytes.endsWith("。"));
    }

    void uncheckedPicksAndEmptyText() {
        // uterus:y under --unticked together with left_adnexa gives no text but still succeeds, so
        // an empty description is not a refusal.
        const Run run = describe({u"--unticked"_s, u"uterus:y"_s, u"left_adnexa"_s});
        QCOMPARE(run.status, 0);
        QVERIFY(run.bytes.isEmpty());
    }

    // An organ with no item list rejects any code with the same message as a code missing from a
    // list.
    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");  // a part of the message
        QTest::newRow("unknown organ") << QStringList{u"kidney"_s} << u"未知的器官：kidney"_s;
        QTest::newRow("code not in the list") << QStringList{u"gallbladder:p"_s} << u"没有项目代码“p”"_s;
        QTest::newRow("code twice") << QStringList{u"liver:aba"_s} << u"器官 liver 的项目代码“a”重复了"_s;
        QTest::newRow("organ without a list") << QStringList{u"ascites:a"_s} << u"没有项目代码“a”"_s;
        QTest::newRow("unknown flag") << QStringList{u"liver"_s, u"--colour"_s} << u"--colour"_s;
        QTest::newRow("--unticked without a value") << QStringList{u"--unticked"_s} << u"--unticked"_s;
    }
    // Every refusal exits with status 2 and writes nothing to standard output.
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        const Run run = describe(args);
        QCOMPARE(run.status, 2);
        QVERIFY(run.bytes.isEmpty());
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestDescribeCommand)
#include "test_describe_command.moc"
