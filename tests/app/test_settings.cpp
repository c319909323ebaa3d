#include "app/settings.h"

#include "common/gbk.h"
#include "common/ini.h"

#include "file_helpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace lumeso;
using test::readBytes;
using test::u;
using lumeso::app::Settings;

namespace {

void writeText(const QString& path, const QString& text) {
    test::writeBytes(path, gbk::encode(text));
}

using Probe = std::function<QString(const Settings&)>;

QString yesNo(bool b) {
    return b ? u("yes") : u("no");
}

}  // namespace

Q_DECLARE_METATYPE(Probe)

class TestSettings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file() const { return m_dir.filePath(u("set.dll")); }

private slots:
    void init() { QFile::remove(file()); }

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
            return QStringLiteral("%1 %2 %3 %4").arg(o.horizontal).arg(o.vertical).arg(o.widthIncrease).arg(o.heightIncrease);
        };
        const QStringList labels = {u("地址"), u("住院号"), u("门诊号"), u("床号"), u("部位")};
        for (int i = 0; i < labels.size(); ++i)
            QTest::addRow("dzh %d", i) << QStringLiteral("[dz]\r\ndzh=%1\r\n").arg(i) << label << labels.at(i);
        QTest::newRow("dzh 5") << u("[dz]\r\ndzh=5\r\n") << label << QString();
        QTest::newRow("dzh not a number") << u("[dz]\r\ndzh=abc\r\n") << label << QString();
        QTest::newRow("bgdzz 1") << u("[set]\r\nbgdzz=1\r\n") << a4 << u("yes");
        QTest::newRow("bgdzz 2") << u("[set]\r\nbgdzz=2\r\n") << a4 << u("no");
        QTest::newRow("bgdlx 1") << u("[set]\r\nbgdlx=1\r\n") << colour << u("no");
        QTest::newRow("bgdlx empty") << u("[set]\r\nbgdlx=\r\n") << colour << u("yes");
        QTest::newRow("cjfs 1") << u("[set]\r\ncjfs=1\r\n") << card << u("no");
        QTest::newRow("xsanniu 显示") << u("[set]\r\nxsanniu=显示\r\n") << button << u("yes");
        QTest::newRow("xsanniu 默认") << u("[set]\r\nxsanniu=默认\r\n") << button << u("no");
        QTest::newRow("ztdx 14") << u("[set]\r\nztdx=14\r\n") << font << u("14");
        QTest::newRow("ztdx not a number") << u("[set]\r\nztdx=大\r\n") << font << u("10");
        QTest::newRow("bgdbt") << u("[set]\r\nbgdbt=某某医院超声影像报告单\r\n") << title << u("某某医院超声影像报告单");
        QTest::newRow("bgdbt empty") << u("[set]\r\nbgdbt=\r\n") << title << u("XX医院超声影像报告单");
        QTest::newRow("bztp 自选") << u("[BZTP]\r\nbztp=自选\r\n") << logo << QString::number(int(app::LogoChoice::Custom));
        QTest::newRow("bztp 不显") << u("[BZTP]\r\nbztp=不显\r\n") << logo << QString::number(int(app::LogoChoice::None));
        QTest::newRow("logo numbers") << u("[BZTP]\r\ntbhy=150\r\ntbzy=-20\r\ntbzk=x\r\ntbzg=7\r\n") << shift << u("150 -20 0 7");
        QTest::newRow("zxsxjm") << u("[set]\r\nzxsxjm=只显示小界面\r\n") << small << u("yes");
        QTest::newRow("zxsxjm other") << u("[set]\r\nzxsxjm=小界面\r\n") << small << u("no");
    }

    void storedValues() {
        QFETCH(QString, content);
        QFETCH(Probe, probe);
        QFETCH(QString, expected);
        writeText(file(), content);
        QCOMPARE(probe(Settings::load(file())), expected);
    }

    // Capture-region values out of range are clamped and the clamp is written back in place.
    void captureRegionClamps_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("used");
        QTest::addColumn<QString>("fileAfter");
        QTest::newRow("width above 458") << u("jtqkd") << u("600") << 458 << u("458");
        QTest::newRow("left negative") << u("jtqzb") << u("-5") << 0 << u("0");
        QTest::newRow("top negative") << u("jtqdb") << u("-1") << 0 << u("0");
        QTest::newRow("height above 343") << u("jtqgd") << u("344") << 343 << u("343");
        QTest::newRow("height at 343 untouched") << u("jtqgd") << u("343") << 343 << u("343");
        QTest::newRow("left not a number") << u("jtqzb") << u("abc") << 0 << u("abc");
        QTest::newRow("small width kept") << u("jtqkd") << u("100") << 100 << u("100");
    }

    void captureRegionClamps() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, used);
        QFETCH(QString, fileAfter);
        const QString lines = u("[set]\r\nztdx=10\r\n%1=%2\r\ncjfs=\r\n");
        writeText(file(), lines.arg(key, stored));
        const app::CaptureRegion r = Settings::load(file()).captureRegion();
        const QMap<QString, int> seen = {{u("jtqzb"), r.left}, {u("jtqdb"), r.top}, {u("jtqkd"), r.width}, {u("jtqgd"), r.height}};
        QCOMPARE(seen.value(key), used);
        QCOMPARE(readBytes(file()), gbk::encode(lines.arg(key, fileAfter)));
    }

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

    void clearedTitleDiffersUntilRestart() {
        Settings s = Settings::load(file());
        s.setReportTitle(u("  "));
        QCOMPARE(s.reportTitle(), u("超声影像报告单"));
        QCOMPARE(ini::readValue(file(), u("set"), u("bgdbt"), u("missing")), QString());
        QCOMPARE(Settings::load(file()).reportTitle(), u("XX医院超声影像报告单"));
    }

    void failedWriteStillChangesMemory() {
        Settings s = Settings::load(m_dir.filePath(u("missing/set.dll")));
        QVERIFY(!s.setReportFontSize(14));
        QCOMPARE(s.reportFontSize(), 14);
        QVERIFY(s.addExaminingDoctor(u("张三")));
        QCOMPARE(s.examiningDoctors(), QStringList({u("张三")}));
    }

    void examiningDoctors() {
        Settings s = Settings::load(file());
        QVERIFY(s.addExaminingDoctor(u("张 三")));
        QVERIFY(s.addExaminingDoctor(u("李四")));
        QVERIFY(!s.addExaminingDoctor(u("李四")));
        QVERIFY(!s.addExaminingDoctor(u("　 ")));
        QCOMPARE(s.examiningDoctorsPacked(), u("张三§李四§"));
        QCOMPARE(Settings::load(file()).examiningDoctors(), QStringList({u("张三"), u("李四")}));
        QVERIFY(s.removeExaminingDoctor(u("张三")));
        QVERIFY(!s.removeExaminingDoctor(u("王五")));
        QCOMPARE(ini::readValue(file(), u("jcys"), u("jcysxm")), u("李四§"));
    }

    void doctorListWithEmptyNameKeepsListAndFileInStep() {
        writeText(file(), u("[jcys]\r\njcysxm=张三§§李四§张三§\r\n"));
        Settings s = Settings::load(file());
        QCOMPARE(s.examiningDoctors(), QStringList({u("张三"), QString(), u("李四"), u("张三")}));
        QVERIFY(s.removeExaminingDoctor(u("张三")));
        QCOMPARE(s.examiningDoctors(), QStringList({QString(), u("李四")}));
        QCOMPARE(ini::readValue(file(), u("jcys"), u("jcysxm")), s.examiningDoctorsPacked());
        QCOMPARE(s.examiningDoctorsPacked(), u("§李四§"));
    }

    void departmentsAndTheirDoctors() {
        writeText(file(), u("[sjks]\r\n内科=\r\n"));
        Settings s = Settings::load(file());
        QCOMPARE(s.departments(), QStringList({u("内科")}));  // an empty value is still a department
        QVERIFY(s.addDepartment(u("外 科")));
        QVERIFY(!s.addDepartment(u("外科")));
        QVERIFY(s.addDepartmentDoctor(u("外科"), u("王五")));
        QVERIFY(s.addDepartmentDoctor(u("外科"), u("赵六")));
        QVERIFY(!s.addDepartmentDoctor(u("外科"), u("王五")));
        QVERIFY(s.addDepartmentDoctor(u("儿科"), u("钱七")));  // an unlisted department joins the list
        QCOMPARE(s.departments(), QStringList({u("内科"), u("外科"), u("儿科")}));
        QCOMPARE(s.departmentDoctors(u("外科")), QStringList({u("王五"), u("赵六")}));
        QVERIFY(s.removeDepartmentDoctor(u("外科"), u("王五")));
        QVERIFY(!s.removeDepartmentDoctor(u("外科"), u("王五")));
        QVERIFY(s.removeDepartment(u("内科")));
        QVERIFY(!s.removeDepartment(u("内科")));
        QCOMPARE(readBytes(file()), gbk::encode(u("[sjks]\r\n外科=赵六§\r\n儿科=钱七§\r\n")));
        QCOMPARE(Settings::load(file()).departments(), s.departments());
    }

    void departmentNamesIgnoreLetterCaseLikeTheFile() {
        Settings s = Settings::load(file());
        QVERIFY(s.addDepartmentDoctor(u("ICU"), u("张三")));
        QVERIFY(!s.addDepartment(u("icu")));  // would otherwise empty the doctors of ICU
        QCOMPARE(s.departmentDoctors(u("icu")), QStringList({u("张三")}));
    }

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
        writeText(file(), u("[jcys]\r\ndlmm=secret\r\n"));
        const Settings s = Settings::load(file());
        QVERIFY(s.hasPassword());
        QVERIFY(!s.checkPassword(u("secret")));
        QVERIFY(!s.checkPassword(QString()));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
