/*
 * Tests Settings, the GBK-encoded ini-style file holding station options, name lists, the login
 * password and backup state. Each slot starts with the file removed. It writes raw content with
 * writeText when needed, loads the file with Settings::load, and checks getters, setter results,
 * list outcomes and the exact bytes left in the file. Data-driven slots pair stored text with a
 * Probe, a function that reads one value from a loaded Settings, so one test body covers many
 * keys. Failed writes are checked apart from parsing: options then change in memory only, while
 * lists and the password keep what they held.
 */
#include "app/settings.h"

#include "common/gbk.h"
#include "common/ini.h"

#include "support/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace lumeso;
using lumeso::app::ListChange;
using lumeso::app::ListOutcome;
using lumeso::app::Settings;
using test::readBytes;
using test::u;

namespace {

// Content goes through gbk::encode, the same encoding the byte comparisons below expect of files
// Settings writes.
void writeText(const QString& path, const QString& text) { test::writeBytes(path, gbk::encode(text)); }

using Probe = std::function<QString(const Settings&)>;

// Turns a flag into text, so boolean and numeric probes share the one QString expected column.
QString yesNo(bool b) { return b ? u("yes") : u("no"); }

}  // namespace

// Registering Probe as a metatype lets QTest carry it in a data column.
Q_DECLARE_METATYPE(Probe)

class TestSettings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file() const { return m_dir.filePath(u("set.dll")); }

private slots:
    // Almost every slot writes to the file, so it is removed first and each slot starts from
    // defaults.
    void init() { QFile::remove(file()); }

    // With no file, load gives: 16K paper, colour report, capture card mode, all font sizes 10,
    // the default title, the built-in logo, empty lists, no password, no database path, and a 458
    // × 343 capture region at the origin.
    void defaultsWithoutFile() {
        const Settings s = Settings::load(file());
        QVERIFY(!QFile::exists(file()));  // reading creates nothing
        QVERIFY(!s.paperA4());
        QVERIFY(s.colourReport());
        QVERIFY(s.captureCardMode());
        QVERIFY(!s.templateButtonShown());
        QCOMPARE(s.reportFontSize(), 10);
        QCOMPARE(s.templateFolderFontSize(), 10);
        QCOMPARE(s.templateWindowFontSize(), 10);
        QCOMPARE(s.reportTitle(), u("XX医院超声影像报告单"));
        QCOMPARE(s.addressLabelText(), u("地址"));
        QCOMPARE(s.logoChoice(), app::LogoChoice::BuiltIn);
        QVERIFY(s.examiningDoctors().isEmpty());
        QVERIFY(s.departments().isEmpty());
        QVERIFY(!s.hasPassword());
        QVERIFY(s.databasePath().isEmpty());
        QVERIFY(!s.forcesSmallLayout());
        const app::CaptureRegion r = s.captureRegion();
        QCOMPARE(QList<int>({r.left, r.top, r.width, r.height}), QList<int>({0, 0, 458, 343}));
    }

    // One stored line → what start-up makes of it.
    void storedValues_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<Probe>("probe");
        QTest::addColumn<QString>("expected");
        const Probe label = [](const Settings& s) { return s.addressLabelText(); };
        const Probe a4 = [](const Settings& s) { return yesNo(s.paperA4()); };
        const Probe colour = [](const Settings& s) { return yesNo(s.colourReport()); };
        const Probe card = [](const Settings& s) { return yesNo(s.captureCardMode()); };
        const Probe button = [](const Settings& s) { return yesNo(s.templateButtonShown()); };
        const Probe font = [](const Settings& s) { return QString::number(s.reportFontSize()); };
        const Probe title = [](const Settings& s) { return s.reportTitle(); };
        const Probe logo = [](const Settings& s) { return QString::number(int(s.logoChoice())); };
        const Probe small = [](const Settings& s) { return yesNo(s.forcesSmallLayout()); };
        const Probe shift = [](const Settings& s) {
            const app::LogoOffsets o = s.logoOffsets();
            return QStringLiteral("%1 %2 %3 %4")
                .arg(o.horizontal)
                .arg(o.vertical)
                .arg(o.widthIncrease)
                .arg(o.heightIncrease);
        };
        // dzh is an index into this list. 0 to 4 give these labels, while 5 or a non-number gives
        // an empty label.
        const QStringList labels = {u("地址"), u("住院号"), u("门诊号"), u("床号"), u("部位")};
        for (int i = 0; i < labels.size(); ++i)
            QTest::addRow("dzh %d", i) << QStringLiteral("[dz]\r\ndzh=%1\r\n").arg(i) << label << labels.at(i);
        QTest::newRow("dzh 5") << u("[dz]\r\ndzh=5\r\n") << label << QString();
        QTest::newRow("dzh not a number") << u("[dz]\r\ndzh=abc\r\n") << label << QString();
        // A bgdzz of 1 means A4 and 2 does not. A bgdlx of 1 turns colour off, while an empty
        // bgdlx keeps the colour default. Only 显示 shows the template button.
        QTest::newRow("bgdzz 1") << u("[set]\r\nbgdzz=1\r\n") << a4 << u("yes");
        QTest::newRow("bgdzz 2") << u("[set]\r\nbgdzz=2\r\n") << a4 << u("no");
        QTest::newRow("bgdlx 1") << u("[set]\r\nbgdlx=1\r\n") << colour << u("no");
        QTest::newRow("bgdlx empty") << u("[set]\r\nbgdlx=\r\n") << colour << u("yes");
        QTest::newRow("cjfs 1") << u("[set]\r\ncjfs=1\r\n") << card << u("no");
        QTest::newRow("xsanniu 显示") << u("[set]\r\nxsanniu=显示\r\n") << button << u("yes");
        QTest::newRow("xsanniu 默认") << u("[set]\r\nxsanniu=默认\r\n") << button << u("no");
        // ztdx keeps only certain sizes: 9 and 14 are accepted, but 13, 1, text and INT_MAX fall
        // back to 10, even though 13 lies between accepted sizes.
        QTest::newRow("ztdx 14") << u("[set]\r\nztdx=14\r\n") << font << u("14");
        QTest::newRow("ztdx not a number") << u("[set]\r\nztdx=大\r\n") << font << u("10");
        QTest::newRow("ztdx 9") << u("[set]\r\nztdx=9\r\n") << font << u("9");
        QTest::newRow("ztdx 13, no menu size") << u("[set]\r\nztdx=13\r\n") << font << u("10");
        QTest::newRow("ztdx 1") << u("[set]\r\nztdx=1\r\n") << font << u("10");
        QTest::newRow("ztdx huge") << u("[set]\r\nztdx=2147483647\r\n") << font << u("10");
        const Probe windowFont = [](const Settings& s) { return QString::number(s.templateWindowFontSize()); };
        const Probe folderFont = [](const Settings& s) { return QString::number(s.templateFolderFontSize()); };
        // The template window's mbcztdx accepts 12 and rejects INT_MAX. The folder's mbjztdx
        // rejects 200; both fall back to 10.
        QTest::newRow("mbcztdx 12") << u("[set]\r\nmbcztdx=12\r\n") << windowFont << u("12");
        QTest::newRow("mbcztdx huge") << u("[set]\r\nmbcztdx=2147483647\r\n") << windowFont << u("10");
        QTest::newRow("mbjztdx 200") << u("[set]\r\nmbjztdx=200\r\n") << folderFont << u("10");
        QTest::newRow("bgdbt") << u("[set]\r\nbgdbt=某某医院超声影像报告单\r\n") << title
                               << u("某某医院超声影像报告单");
        // An empty bgdbt and a missing one differ: empty gives the bare 超声影像报告单, while missing
        // gives the default title.
        QTest::newRow("bgdbt empty") << u("[set]\r\nbgdbt=\r\n") << title << u("超声影像报告单");
        QTest::newRow("bgdbt missing") << u("[set]\r\nztdx=10\r\n") << title << u("XX医院超声影像报告单");
        QTest::newRow("bztp 自选") << u("[BZTP]\r\nbztp=自选\r\n") << logo
                                   << QString::number(int(app::LogoChoice::Custom));
        QTest::newRow("bztp 不显") << u("[BZTP]\r\nbztp=不显\r\n") << logo
                                   << QString::number(int(app::LogoChoice::None));
        // Each logo number is parsed on its own: the text x falls back to 0, and the others keep
        // their values, negative ones included.
        QTest::newRow("logo numbers") << u("[BZTP]\r\ntbhy=150\r\ntbzy=-20\r\ntbzk=x\r\ntbzg=7\r\n") << shift
                                      << u("150 -20 0 7");
        // Only the exact value 只显示小界面 forces the small layout; a shorter text does not.
        QTest::newRow("zxsxjm") << u("[set]\r\nzxsxjm=只显示小界面\r\n") << small << u("yes");
        QTest::newRow("zxsxjm other") << u("[set]\r\nzxsxjm=小界面\r\n") << small << u("no");
    }

    void storedValues() {
        QFETCH(QString, content);
        QFETCH(Probe, probe);
        QFETCH(QString, expected);
        // Each row writes only its own lines, so every other key is at its default when the probe
        // reads.
        writeText(file(), content);
        QCOMPARE(probe(Settings::load(file())), expected);
    }

    // Stored capture-region keys → the region used and the keys in the file afterwards:
    // out-of-range numbers are clamped, the region is fitted into the picture, and every
    // number that changed is written back in place.
    void captureRegionFitsThePicture_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("after");
        // Worked traces follow. right edge outside: 100 + 400 = 500 exceeds 458, so the width
        // becomes 458 − 100 = 358 and is written back. bottom edge outside: 300 + 300 exceeds 343,
        // so the height becomes 43. A width of 99999999999 is clamped to 458, just as 600 is,
        // while the text abc falls back to 0 and stays in the file unchanged.
        QTest::newRow("defaults") << QString() << u("0 0 458 343") << QString();
        QTest::newRow("width above 458") << u("jtqkd=600") << u("0 0 458 343") << u("jtqkd=458");
        QTest::newRow("left negative") << u("jtqzb=-5") << u("0 0 458 343") << u("jtqzb=0");
        QTest::newRow("top negative") << u("jtqdb=-1") << u("0 0 458 343") << u("jtqdb=0");
        QTest::newRow("height above 343") << u("jtqgd=344") << u("0 0 458 343") << u("jtqgd=343");
        QTest::newRow("height at 343 untouched") << u("jtqgd=343") << u("0 0 458 343") << u("jtqgd=343");
        QTest::newRow("left not a number") << u("jtqzb=abc") << u("0 0 458 343") << u("jtqzb=abc");
        QTest::newRow("small region kept") << u("jtqzb=10 jtqkd=100 jtqdb=20 jtqgd=15") << u("10 20 100 15")
                                           << u("jtqzb=10 jtqkd=100 jtqdb=20 jtqgd=15");
        // 443 + 15 = 458 fits exactly, so 15 is the narrowest width kept at the right border.
        QTest::newRow("15 wide at the right border")
            << u("jtqzb=443 jtqkd=15") << u("443 0 15 343") << u("jtqzb=443 jtqkd=15");
        QTest::newRow("width too large to parse") << u("jtqkd=99999999999") << u("0 0 458 343") << u("jtqkd=458");
        QTest::newRow("left too small to parse") << u("jtqzb=-99999999999") << u("0 0 458 343") << u("jtqzb=0");
        QTest::newRow("right edge outside")
            << u("jtqzb=100 jtqkd=400") << u("100 0 358 343") << u("jtqzb=100 jtqkd=358");
        QTest::newRow("bottom edge outside")
            << u("jtqdb=300 jtqgd=300") << u("0 300 458 43") << u("jtqdb=300 jtqgd=43");
        // A width under 15 resets the whole region. Only keys present in the file are rewritten,
        // so the absent top and height stay absent.
        QTest::newRow("narrower than 15") << u("jtqzb=10 jtqkd=14") << u("0 0 458 343") << u("jtqzb=0 jtqkd=458");
        // A zero height resets all four values, and each of the four present keys is written back.
        QTest::newRow("empty height") << u("jtqzb=10 jtqkd=100 jtqdb=20 jtqgd=0") << u("0 0 458 343")
                                      << u("jtqzb=0 jtqkd=458 jtqdb=0 jtqgd=343");
        // A left of 450 leaves 458 − 450 = 8 pixels, under the 15 minimum, so left becomes 0. The
        // absent width key is not added.
        QTest::newRow("left beyond the picture") << u("jtqzb=450") << u("0 0 458 343") << u("jtqzb=0");
        QTest::newRow("left too large to parse") << u("jtqzb=99999999999") << u("0 0 458 343") << u("jtqzb=0");
    }

    void captureRegionFitsThePicture() {
        QFETCH(QString, stored);
        QFETCH(QString, region);
        QFETCH(QString, after);
        // ztdx comes before the region keys and cjfs after them, so the byte comparison also shows
        // the rewritten keys stayed in place among other lines.
        const auto content = [](const QString& keys) {
            QString lines = u("[set]\r\nztdx=10\r\n");
            for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts))
                lines += key + u("\r\n");
            return lines + u("cjfs=\r\n");
        };
        writeText(file(), content(stored));
        const app::CaptureRegion r = Settings::load(file()).captureRegion();
        QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(r.left).arg(r.top).arg(r.width).arg(r.height), region);
        // Comparing whole decoded files proves no key was added, moved or dropped by the
        // write-back.
        QCOMPARE(gbk::decode(readBytes(file())), content(after));
    }

    // Each setter writes at once and returns whether the write succeeded. The expected bytes show:
    // sections created in order of first write, flags stored as 1 or 显示, spaces removed from the
    // title, the address label stored as its index 3, and logo numbers stored signed.
    void settersWriteThrough() {
        Settings s = Settings::load(file());
        QVERIFY(s.setPaperA4(true));
        QVERIFY(s.setColourReport(false));
        QVERIFY(s.setCaptureCardMode(false));
        QVERIFY(s.setTemplateButtonShown(true));
        QVERIFY(s.setReportFontSize(12));
        QVERIFY(s.setReportTitle(u("某某 医院")));
        QVERIFY(s.setAddressLabelIndex(3));
        QVERIFY(s.setDatabasePath(u("/data/超声.edb")));
        QVERIFY(s.setLogoChoice(app::LogoChoice::Custom));
        QVERIFY(s.setLogoOffsets({150, -20, 5, 6}));
        QVERIFY(s.setCaptureRegion({10, 20, 300, 200}));
        QCOMPARE(s.reportTitle(), u("某某医院"));
        QCOMPARE(readBytes(file()),
                 gbk::encode(u("[set]\r\nbgdzz=1\r\nbgdlx=1\r\ncjfs=1\r\nxsanniu=显示\r\nztdx=12\r\nbgdbt=某某医院\r\n"
                               "jtqzb=10\r\njtqkd=300\r\njtqdb=20\r\njtqgd=200\r\n"
                               "[dz]\r\ndzh=3\r\n[sjk]\r\nsjkdz=/data/超声.edb\r\n"
                               "[BZTP]\r\nbztp=自选\r\ntbhy=150\r\ntbzy=-20\r\ntbzk=5\r\ntbzg=6\r\n")));
        const Settings again = Settings::load(file());
        QVERIFY(again.paperA4() && !again.colourReport() && !again.captureCardMode() && again.templateButtonShown());
        QCOMPARE(again.addressLabelText(), u("床号"));
        QCOMPARE(again.captureRegion().height, 200);
        // Flags written back as off are stored empty.
        QVERIFY(s.setPaperA4(false));
        QCOMPARE(ini::readValue(file(), u("set"), u("bgdzz"), u("missing")), QString());
    }

    // The backup folder, its two switches and the last backup come back after a restart; the
    // last success counts only for the database it copied.
    void backupChoiceAndHistory() {
        Settings s = Settings::load(file());
        // Defaults: no folder, and both switches on.
        QCOMPARE(s.backupChoice(), (app::BackupChoice{QString(), true, true}));
        QVERIFY(s.setBackupChoice({u("/media/备份"), false, true}));
        const QDateTime done(QDate(2026, 12, 13), QTime(18, 0, 1));
        const QDateTime failed(QDate(2026, 12, 14), QTime(9, 30, 0));
        QVERIFY(s.recordBackup(done, u("备份成功"), true, u("/data/超声.edb")));
        // In zhjg the failed attempt's CR LF becomes a space, keeping the message on one ini line.
        // cgsj and cgsjk still hold the earlier success and the database it copied.
        QVERIFY(s.recordBackup(
            failed, u("备份文件夹不存在：/media/备份\r\nU盘或网络共享是否已连接？"), false, u("/data/超声.edb")));
        QCOMPARE(readBytes(file()),
                 gbk::encode(u("[bf]\r\nbfwjj=/media/备份\r\ngbbf=0\r\nmtbf=1\r\nzhsj=2026-12-14 09:30:00\r\n"
                               "zhjg=备份文件夹不存在：/media/备份 U盘或网络共享是否已连接？\r\n"
                               "cgsj=2026-12-13 18:00:01\r\ncgsjk=/data/超声.edb\r\n")));
        const Settings again = Settings::load(file());
        QCOMPARE(again.backupChoice(), s.backupChoice());
        QVERIFY(again.backupHistory().lastAttemptTime() == failed);
        QVERIFY(again.backupHistory().lastSuccessOf(u("/data/超声.edb")) == done);
        // A success recorded for one database does not count as a backup of another.
        QVERIFY(!again.backupHistory().lastSuccessOf(u("/data/另一个.edb")));
    }

    void clearedTitleStaysEmptyAfterRestart() {
        Settings s = Settings::load(file());
        // A blank title is stored as an empty bgdbt, which loads as the bare title rather than the
        // missing-key default, so clearing it survives a restart.
        QVERIFY(s.setReportTitle(u("  ")));
        QCOMPARE(s.reportTitle(), u("超声影像报告单"));
        QCOMPARE(ini::readValue(file(), u("set"), u("bgdbt"), u("missing")), QString());
        QCOMPARE(Settings::load(file()).reportTitle(), u("超声影像报告单"));
    }

    // Options change in memory for the run; lists and the password change only with the file.
    void failedWriteIsReported() {
        // The folder does not exist, so every write fails: the font size still changes in memory,
        // while the lists and the password stay as loaded.
        const QString unwritable = m_dir.filePath(u("missing/set.dll"));
        Settings s = Settings::load(unwritable);
        QVERIFY(!s.setReportFontSize(14));
        QCOMPARE(s.reportFontSize(), 14);
        QCOMPARE(s.addExaminingDoctor(u("张三")).outcome, ListOutcome::WriteFailed);
        QCOMPARE(s.addDepartment(u("内科")).outcome, ListOutcome::WriteFailed);
        QCOMPARE(s.addDepartmentDoctor(u("内科"), u("王五")).outcome, ListOutcome::WriteFailed);
        QVERIFY(s.examiningDoctors().isEmpty());
        QVERIFY(s.departments().isEmpty());
        QVERIFY(!s.setPassword(u("ab12")));
        QVERIFY(!s.hasPassword());

        // The folder moves away after loading, so no write can succeed.
        const QString folder = m_dir.filePath(u("moved"));
        QVERIFY(QDir().mkpath(folder));
        const QString content = u("[jcys]\r\njcysxm=张三§\r\n[sjks]\r\n内科=王五§\r\n");
        writeText(folder + u("/set.dll"), content);
        Settings loaded = Settings::load(folder + u("/set.dll"));
        QCOMPARE(loaded.departmentDoctors(u("内科")), QStringList({u("王五")}));
        QVERIFY(QDir().rename(folder, folder + u("-away")));
        // Failed removals leave memory unchanged, as the final checks show. Department doctors are
        // looked up in the file, so with the folder gone the removal finds nothing and reports
        // NotListed rather than WriteFailed.
        QCOMPARE(loaded.removeExaminingDoctor(u("张三")).outcome, ListOutcome::WriteFailed);
        QCOMPARE(loaded.removeDepartment(u("内科")).outcome, ListOutcome::WriteFailed);
        QCOMPARE(loaded.removeDepartmentDoctor(u("内科"), u("王五")).outcome, ListOutcome::NotListed);  // read nothing
        QVERIFY(QDir().rename(folder + u("-away"), folder));
        // Once the folder is back, the same removal reads the file again and succeeds.
        QCOMPARE(loaded.removeDepartmentDoctor(u("内科"), u("王五")).outcome, ListOutcome::Removed);
        QCOMPARE(loaded.examiningDoctors(), QStringList({u("张三")}));
        QCOMPARE(loaded.departments(), QStringList({u("内科")}));
    }

    // Each list operation → its outcome; removals name every position the name held.
    void listOutcomes() {
        // The stored lists hold duplicates and an empty entry between separators, and 内科 appears
        // twice as a key. departments() keeps all four keys in file order.
        writeText(file(),
                  u("[jcys]\r\njcysxm=张三§§李四§张三§\r\n"
                    "[sjks]\r\n内科=王一§王二§王一§\r\n外科=\r\nICU=\r\n内科=\r\n"));
        Settings s = Settings::load(file());
        QCOMPARE(s.departments(), QStringList({u("内科"), u("外科"), u("ICU"), u("内科")}));
        using Positions = QList<qsizetype>;
        const auto check = [](const ListChange& change, ListOutcome outcome, const Positions& positions = {}) {
            QCOMPARE(change.outcome, outcome);
            QCOMPARE(change.removedPositions, positions);
        };
        check(s.addExaminingDoctor(u("　 ")), ListOutcome::EmptyName);
        check(s.addExaminingDoctor(u("李 四")), ListOutcome::AlreadyListed);
        check(s.removeExaminingDoctor(u("王五")), ListOutcome::NotListed);
        // Matching ignores spaces, and removal takes every copy. Positions come back highest
        // first, 3 then 0, so deleting rows in that order keeps the remaining positions valid.
        check(s.removeExaminingDoctor(u("张 三")), ListOutcome::Removed, {3, 0});
        // The empty entry survives as an empty name and stays first.
        QCOMPARE(s.examiningDoctors(), QStringList({QString(), u("李四")}));
        QCOMPARE(ini::readValue(file(), u("jcys"), u("jcysxm")), u("§李四§"));
        check(s.addExaminingDoctor(u("王 五")), ListOutcome::Added);
        QCOMPARE(s.examiningDoctorsPacked(), u("§李四§王五§"));

        // icu is taken as the listed ICU, so it is not added again.
        check(s.addDepartment(u("icu")), ListOutcome::AlreadyListed);  // would otherwise empty the doctors of ICU
        check(s.addDepartment(u(" ")), ListOutcome::EmptyName);
        check(s.removeDepartment(u("儿科")), ListOutcome::NotListed);
        // Both 内科 keys are removed, at positions 3 and 0.
        check(s.removeDepartment(u("内 科")), ListOutcome::Removed, {3, 0});
        QCOMPARE(s.departments(), QStringList({u("外科"), u("ICU")}));

        check(s.addDepartmentDoctor(u(" "), u("王五")), ListOutcome::EmptyDepartment);
        check(s.addDepartmentDoctor(u("外科"), u(" ")), ListOutcome::EmptyName);
        check(s.removeDepartmentDoctor(u(""), u("王五")), ListOutcome::EmptyDepartment);
        // Adding to a listed department leaves departmentAdded false. An unlisted department joins
        // the list and is flagged.
        const ListChange first = s.addDepartmentDoctor(u("外科"), u("王五"));
        check(first, ListOutcome::Added);
        QVERIFY(!first.departmentAdded);
        check(s.addDepartmentDoctor(u("外科"), u("王 五")), ListOutcome::AlreadyListed);
        const ListChange joined = s.addDepartmentDoctor(u("儿科"), u("钱七"));  // an unlisted department joins the list
        check(joined, ListOutcome::Added);
        QVERIFY(joined.departmentAdded);
        QCOMPARE(s.departments(), QStringList({u("外科"), u("ICU"), u("儿科")}));
        check(s.addDepartment(u("眼科")), ListOutcome::Added);
        check(s.removeDepartmentDoctor(u("外科"), u("赵六")), ListOutcome::NotListed);
        // The rewritten file has the duplicate 内科 keys gone, and each new department appended at
        // the end.
        QCOMPARE(readBytes(file()),
                 gbk::encode(u("[jcys]\r\njcysxm=§李四§王五§\r\n"
                               "[sjks]\r\n外科=王五§\r\nICU=\r\n儿科=钱七§\r\n眼科=\r\n")));
        QCOMPARE(Settings::load(file()).departments(), s.departments());
        QCOMPARE(Settings::load(file()).examiningDoctors(), s.examiningDoctors());
    }

    // A name GBK cannot hold would be stored with "?" for its characters: it is refused,
    // naming them, and the file keeps what it had.
    void namesGbkCannotHoldAreRefused() {
        // Each refusal lists the unencodable characters once each, in order of appearance: µ
        // occurs twice but is named once. The file's bytes and the in-memory lists stay as before.
        writeText(file(), u("[sjks]\r\n内科=王五§\r\n"));
        const QByteArray before = readBytes(file());
        Settings s = Settings::load(file());
        const auto refused = [](const ListChange& change, const QString& characters) {
            QCOMPARE(change.outcome, ListOutcome::NotEncodable);
            QCOMPARE(change.unencodable, characters);
        };
        refused(s.addExaminingDoctor(u("张µ三µ")), u("µ"));
        refused(s.addDepartment(u("B超²室😀")), u("²😀"));
        refused(s.addDepartmentDoctor(u("内科"), u("李³")), u("³"));
        refused(s.addDepartmentDoctor(u("外科²"), u("李四")), u("²"));
        QCOMPARE(readBytes(file()), before);
        QVERIFY(s.examiningDoctors().isEmpty());
        QCOMPARE(s.departments(), QStringList({u("内科")}));
        // setReportTitle refuses the same way and returns false without writing.
        QVERIFY(!s.setReportTitle(u("某医院²")));
        QCOMPARE(readBytes(file()), before);
        QCOMPARE(gbk::unencodableMessage(u("²😀")), u("含有GBK编码无法保存的字符：²、😀，请删去或改写后再试。"));
    }

    // However long the department list grows, every department the user saved is listed.
    void everyDepartmentIsListed() {
        Settings s = Settings::load(file());
        QStringList departments;
        // Forty departments are added one at a time, and all of them reload in the same order.
        for (int i = 0; i < 40; ++i) {
            departments << u("第%1号诊室").arg(i);
            QCOMPARE(s.addDepartment(departments.last()).outcome, ListOutcome::Added);
        }
        QCOMPARE(Settings::load(file()).departments(), departments);
    }

    void departmentDoctorRemovalTakesEveryCopy() {
        // The list holds two copies of 王一 and an empty entry. Removing 王 一 takes both copies, at
        // positions 3 and 0, and leaves 王二 and the empty entry.
        writeText(file(), u("[sjks]\r\n内科=王一§王二§§王一§\r\n"));
        Settings s = Settings::load(file());
        const ListChange change = s.removeDepartmentDoctor(u("内科"), u("王 一"));
        QCOMPARE(change.outcome, ListOutcome::Removed);
        QCOMPARE(change.removedPositions, QList<qsizetype>({3, 0}));
        QCOMPARE(s.departmentDoctors(u("内科")), QStringList({u("王二"), QString()}));
        QCOMPARE(s.removeDepartmentDoctor(u("内科"), u("王一")).outcome, ListOutcome::NotListed);
    }

    // Sequence checked: the empty text matches while no password is set. Setting one stores an
    // argon2id string that never contains the typed text. Setting again changes the stored value
    // because of the salt. Full-width characters and spaces are normalised on both set and check.
    // A blank text clears the password, leaving an empty dlmm.
    void passwordIsStoredAsSaltedHash() {
        Settings s = Settings::load(file());
        QVERIFY(s.checkPassword(QString()));
        QVERIFY(!s.checkPassword(u("x")));
        QVERIFY(s.setPassword(u("ab 12")));
        const QString stored = ini::readValue(file(), u("jcys"), u("dlmm"));
        QVERIFY(stored.startsWith(u("$argon2id$")));
        QVERIFY(!readBytes(file()).contains("ab12"));
        QVERIFY(!readBytes(file()).contains("ab 12"));
        QVERIFY(s.setPassword(u("ab12")));
        QVERIFY(ini::readValue(file(), u("jcys"), u("dlmm")) != stored);  // salted
        const Settings again = Settings::load(file());
        QVERIFY(again.hasPassword());
        QVERIFY(again.checkPassword(u("ab12")));
        QVERIFY(again.checkPassword(u("ａｂ　１２")));  // full-width and spaces as typed
        QVERIFY(s.setPassword(u("a!b-1")));
        QVERIFY(s.checkPassword(u("ａ！ｂ－１")));
        QVERIFY(!again.checkPassword(u("ab13")));
        QVERIFY(!again.checkPassword(QString()));
        QVERIFY(s.setPassword(u("ＡＢ")));  // stored half-width, so the login box can match it
        QVERIFY(s.checkPassword(u("AB")));
        QVERIFY(s.setPassword(u(" ")));
        QVERIFY(!s.hasPassword());
        QCOMPARE(ini::readValue(file(), u("jcys"), u("dlmm"), u("missing")), QString());
        QVERIFY(s.checkPassword(QString()));
    }

    void foreignPasswordValueNeverMatches() {
        // A dlmm value not in the hash format counts as a password being set, but it matches no
        // input: neither its own text nor the empty text.
        writeText(file(), u("[jcys]\r\ndlmm=secret\r\n"));
        const Settings s = Settings::load(file());
        QVERIFY(s.hasPassword());
        QVERIFY(!s.checkPassword(u("secret")));
        QVERIFY(!s.checkPassword(QString()));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
