/*
 * Runs the template subcommand of lumeso-cli against a GBK copy of the shared fixture. Each test
 * checks the printed output, the exit status and the error text, and after the refused changes
 * checks that the file's bytes are exactly as before.
 */
#include "template_fixture.h"

#include "support/cli_run.h"

#include <QtTest>

using lumeso::test::gbkLines;
using lumeso::test::kFixture;
using lumeso::test::readBytes;
using lumeso::test::writeBytes;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

using Run = lumeso::test::CliRun;

// The messages compare without their closing line break.
Run cli(const QStringList& args) {
    Run run = lumeso::test::runCli(QStringList{u("template")} + args);
    run.err = run.err.trimmed();
    return run;
}

}  // namespace

class TestTemplateCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(u("个人模板.txt")); }

private slots:
    // QtTest calls this before every test function, so the changes made by one test never reach
    // the next.
    void init() { writeBytes(path(), gbkLines(kFixture)); }

    void listsShowsAndSaves() {
        // The listing puts each organ on its own line and each of its disease names on the lines
        // below it after a tab, in file order.
        QCOMPARE(cli({u("list"), path()}).out,
                 u("肝脏\n\t正常\n\t肝囊肿\n\t备注\n胆囊\n\t正常\n\t胆囊结石\n胰腺\n\t正常\n"));
        // Show prints the two halves of the entry's value, 结石 and 胆囊结石, one per line.
        QCOMPARE(cli({u("show"), path(), u("胆囊"), u("胆囊结石")}).out, u("结石\n胆囊结石\n"));
        // The blanks inside the organ name are removed and the description's trailing blanks are
        // dropped, as the show below confirms with 脾脏 and 脾大.
        QCOMPARE(cli({u("save"), path(), u(" 脾 脏"), u("脾大"), u("脾大  "), u("脾大。")}).status, 0);
        QCOMPARE(cli({u("show"), path(), u("脾脏"), u("脾大")}).out, u("脾大\n脾大。\n"));
        // A disease name of only a blank counts as empty and is refused with status 2.
        const Run empty = cli({u("save"), path(), u("肝脏"), u(" "), u("x"), u("y")});
        QCOMPARE(empty.status, 2);
        QCOMPARE(empty.err, u("疾病名称不能为空！"));
    }

    // The listing shows the file as it is, from one reading: a repeated organ with its own
    // entries, and names however many.
    void listShowsEverySectionWithItsOwnEntries() {
        QStringList lines = {u("[肝脏]"), u("正常=甲"), u("[胆囊]"), u("正常=乙"), u("[肝脏]"), u("脂肪肝=丙")};
        QString expected = u("肝脏\n\t正常\n胆囊\n\t正常\n肝脏\n\t脂肪肝\n");
        // Fifty extra empty organs check that the listing prints every section name, however many
        // there are.
        for (int i = 0; i < 50; ++i) {
            lines << u("[器官%1]").arg(i);
            expected += u("器官%1\n").arg(i);
        }
        writeBytes(path(), gbkLines(lines));
        QCOMPARE(cli({u("list"), path()}).out, expected);
        // Saving text that GBK cannot encode is refused, and the message names the character.
        const Run refused = cli({u("save"), path(), u("肝脏"), u("正常"), u("约3cm²"), u("")});
        QCOMPARE(refused.status, 2);
        QCOMPARE(refused.err, u("含有GBK编码无法保存的字符：²，请删去或改写后再试。"));
    }

    void changesAndTheirRefusals() {
        // After these four steps the organ order is 胆囊, 胰腺, 肝脏. Only 胆囊's 正常 is renamed, although
        // the liver has the same line, and the renamed entry ends up after 胰腺's 正常.
        QCOMPARE(cli({u("move-organ"), path(), u("肝脏"), u("after"), u("胰腺")}).status, 0);
        QCOMPARE(cli({u("rename"), path(), u("胆囊"), u("正常"), u("未见异常")}).status, 0);
        QCOMPARE(cli({u("move-entry"), path(), u("胆囊"), u("未见异常"), u("after"), u("胰腺"), u("正常")}).status, 0);
        QCOMPARE(cli({u("delete"), path(), u("肝脏"), u("备注")}).status, 0);
        QCOMPARE(readBytes(path()),
                 gbkLines({u("[胆囊]"),
                           u("胆囊结石=结石★◎◆胆囊结石"),
                           u("[胰腺]"),
                           u("正常=胰腺正常★◎◆"),
                           u("未见异常=肝脏正常★◎◆肝未见异常"),
                           u("[肝脏]"),
                           u("正常=肝脏正常★◎◆肝未见异常"),
                           u("肝囊肿=囊肿★◎◆肝囊肿")}));
        const QByteArray before = readBytes(path());
        QCOMPARE(cli({u("rename"), path(), u("胰腺"), u("肝脏")}).err, u("模板树中已有同名器官项，本次重命名取消。"));
        QCOMPARE(cli({u("move-entry"), path(), u("肝脏"), u("正常"), u("before"), u("胰腺"), u("正常")}).err,
                 u("同一器官项内不许有两个同名疾病，本次平移取消。"));
        // 胆囊 already stands directly before 胰腺, so this move changes nothing and exits with status
        // 2.
        QCOMPARE(cli({u("move-organ"), path(), u("胆囊"), u("before"), u("胰腺")}).status, 2);
        // An unknown placement word, and below it a missing file path, are usage errors with
        // status 2.
        QCOMPARE(cli({u("move-organ"), path(), u("胆囊"), u("above"), u("胰腺")}).status, 2);
        QCOMPARE(cli({u("list")}).status, 2);
        // None of the refused commands has touched the file.
        QCOMPARE(readBytes(path()), before);
    }
};

QTEST_GUILESS_MAIN(TestTemplateCommand)
#include "test_template_command.moc"
