/*
 * Qt Test suite for the workstation start-up: screen layout choice, where user files live, moving
 * files from the program folder into the attached folder, the single-instance marker lock and the
 * desktop shortcut. Before every test, init() builds a fresh numbered folder under one
 * QTemporaryDir, holding a program folder whose name has a space and Chinese characters, and fills
 * a StartupFolders set whose marker folder is owner-only. Most tests call Startup::begin, which
 * returns a variant holding either a Startup or a StartRefusal, and then check what it left on
 * disk. finish() is called only on a Startup that began successfully.
 */
#include "app/startup.h"

#include "common/gbk.h"

#include "support/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumeso;
using test::readBytes;
using test::u;
using test::writeBytes;
using namespace lumeso::app;

namespace {

// The built-in personal template, line by line as the workstation documents it.
const char* const kTemplateLines[] = {
    "[肝脏]",
    "正常="
    "肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，胆"
    "总管内径mm。CDFI：上述脏器未探及异常血流信号。★◎◆肝未见明显异常声像。",
    "肝囊肿="
    "肝叶实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强，CDFI囊肿内无彩色血流信号。★◎◆肝囊肿。",
    "[胆囊]",
    "正常=★◎◆",
    "胆囊结石=胆囊内见一高回声团伴声影，大小mmXmm，随体位移动。★◎◆胆囊结石。",
    "[胰腺]",
    "正常=胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。★◎◆胰腺未见明显异常声像。",
    "胰腺未显示=胰腺因胃肠气干扰未显示。★◎◆胰腺因胃肠气干扰未显示。",
    "水肿型胰腺炎="
    "胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，边缘光滑清晰，实质回声均匀减低，主胰管无扩张，胰周未见异常回声。★◎◆水肿型"
    "胰腺炎。",
};

// Six scratch names, planted in both the program and attached folders by
// migrationReplacesAndLeftoversGo. After finish() that test expects the four 排序库/临时库 files gone
// and the two 临时图片 images still present.
QStringList scratchNames() {
    return {u("临时图片.bmp"), u("临时图片.jpg"), u("排序库.edb"), u("排序库.edt"), u("临时库.edb"), u("临时库.edt")};
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private:
    // Owns every per-test folder. It stays alive across test functions, which is why init()
    // numbers a subfolder for each run.
    QTemporaryDir m_root;
    QString m_program;
    // The 工作站附属文件 subfolder of the program folder. init() does not create it, so tests can check
    // that begin makes it.
    QString m_attached;
    StartupFolders m_folders;

    QString inProgram(const QString& name) const { return m_program + u'/' + name; }
    QString inAttached(const QString& name) const { return m_attached + u'/' + name; }
    QStringList desktopEntries() const {
        return QDir(m_folders.desktopFolder).entryList({u("*.desktop")}, QDir::Files, QDir::Name);
    }

private slots:
    void init() {
        // The counter gives each test its own subfolder "1", "2", and so on. A live marker, or a
        // file planted where a folder belongs, therefore cannot reach the next test.
        static int run = 0;
        const QString base = m_root.filePath(QString::number(++run));
        m_program = base + u("/程序 目录");
        m_attached = m_program + u("/工作站附属文件");
        // Field order, as the tests below use it: executable, markerFolder, desktopFolder,
        // dataFolder. The data folder is not created, so tests can assert that begin leaves it
        // absent.
        m_folders = {m_program + u("/lumeso"), base + u("/tmp"), base + u("/desktop"), base + u("/data/lumeso")};
        for (const QString& folder : {m_program, m_folders.markerFolder, m_folders.desktopFolder})
            QVERIFY(QDir().mkpath(folder));
        // The marker folder is made owner-only (0700). markerOutsideAPrivateFolderIsRefused shows
        // that any group or other access makes begin refuse.
        QVERIFY(QFile::setPermissions(m_folders.markerFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void layoutChoice_data() {
        QTest::addColumn<bool>("forceSmall");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("layout");
        // The rows pin the threshold: height 899 gives the small layout and 900 the large one.
        // forceSmall wins over any height.
        QTest::newRow("899") << false << 899 << kSmallLayout;
        QTest::newRow("900") << false << 900 << kLargeLayout;
        QTest::newRow("1080") << false << 1080 << kLargeLayout;
        QTest::newRow("forced small on 1080") << true << 1080 << kSmallLayout;
    }

    void layoutChoice() {
        QFETCH(bool, forceSmall);
        QFETCH(int, height);
        QFETCH(int, layout);
        QCOMPARE(chooseLayout(forceSmall, height), layout);
    }

    void layoutFollowsZxsxjm() {
        QVERIFY(QDir().mkpath(m_attached));
        // Settings are written GBK-encoded with CRLF line ends. The zxsxjm key alone makes
        // layout(2000) small, even though 2000 is far above the 900 threshold.
        writeBytes(inAttached(u("set.dll")), gbk::encode(u("[set]\r\nzxsxjm=只显示小界面\r\n")));
        auto result = Startup::begin(m_folders);
        Startup* started = std::get_if<Startup>(&result);
        QVERIFY(started);
        QCOMPARE(started->layout(2000), kSmallLayout);
    }

    void defaultTemplateIs742Bytes() {
        QByteArray expected;
        // Adjacent literals in kTemplateLines join into one line, so the ten entries give ten
        // lines, each followed by two bytes of CRLF.
        for (const char* line : kTemplateLines)
            expected += gbk::encode(u(line)) + "\r\n";
        // Pinning the size catches an accidental change to the template text or its encoding,
        // which comparing the two sides alone would miss.
        QCOMPARE(expected.size(), 742);
        QCOMPARE(startup::defaultTemplateBytes(), expected);
    }

    // A writable program folder with nothing in it: begin makes the attached folder, writes the
    // default template and one shortcut with Icon=lumeso, and uses font size 10. It never creates
    // the data folder.
    void freshFolderGetsTemplateAndShortcut() {
        auto result = Startup::begin(m_folders);
        Startup* started = std::get_if<Startup>(&result);
        QVERIFY(started);
        QVERIFY(QFileInfo(m_attached).isDir());
        QCOMPARE(started->paths().settingsFile(), inAttached(u("set.dll")));
        QCOMPARE(readBytes(inAttached(u("个人模板.txt"))), startup::defaultTemplateBytes());
        QCOMPARE(desktopEntries(), QStringList({u("Lumeso超声工作站.desktop")}));
        QVERIFY(startup::hasDesktopShortcut(m_folders.desktopFolder, m_folders.executable));
        QVERIFY(readBytes(m_folders.desktopFolder + u("/Lumeso超声工作站.desktop")).contains("\nIcon=lumeso\n"));
        QCOMPARE(started->settings().reportFontSize(), 10);
        QVERIFY(!QFileInfo::exists(m_folders.dataFolder));
    }

    void userFolderChoice_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("beside");
        // A writable program folder keeps user files beside it. A read-only, nonexistent or system
        // folder falls back to the data folder.
        QTest::newRow("writable") << u("程序 目录") << false << true;
        QTest::newRow("read-only") << u("程序 目录") << true << false;
        QTest::newRow("missing") << u("no/such/folder") << false << false;
        // QDir::filePath returns an absolute name unchanged, so this row tests /usr/bin itself.
        QTest::newRow("system folder") << u("/usr/bin") << false << false;
    }

    void userFolderChoice() {
        QFETCH(QString, program);
        QFETCH(bool, readOnly);
        QFETCH(bool, beside);
        // Root ignores permission bits, so a read-only folder would still be writable and the row
        // could not hold.
        if (readOnly && ::geteuid() == 0)
            QSKIP("root writes to read-only folders");
        // For the first two rows this resolves to m_program itself.
        const QString folder = QDir(QFileInfo(m_program).path()).filePath(program);
        if (readOnly)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const QString chosen = chooseUserFolder(folder, m_folders.dataFolder);
        // Write permission is restored before the comparison. A failing QCOMPARE returns at once,
        // and the temporary folder must still be deletable.
        QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(chosen, beside ? folder : m_folders.dataFolder);
        // With an empty data folder, every row, including the missing and system ones, keeps the
        // program folder.
        QCOMPARE(chooseUserFolder(folder, QString()), folder);  // no data folder known: nothing better
    }

    // An installed program keeps each user's files in that user's data folder, with the same
    // defaults, and leaves files beside the executable alone.
    void installedProgramKeepsUserFilesInTheDataFolder() {
        m_folders.executable = m_root.filePath(u("installed/usr/bin/lumeso"));
        const auto result = Startup::begin(m_folders);
        const Startup* started = std::get_if<Startup>(&result);
        QVERIFY(started);
        const QString attached = m_folders.dataFolder + u("/工作站附属文件");
        QCOMPARE(started->paths().userFolder(), m_folders.dataFolder);
        QCOMPARE(started->paths().settingsFile(), attached + u("/set.dll"));
        QCOMPARE(readBytes(attached + u("/个人模板.txt")), startup::defaultTemplateBytes());
        QCOMPARE(started->settings().reportFontSize(), 10);
        QVERIFY(!QFileInfo::exists(m_root.filePath(u("installed"))));
        QVERIFY(startup::hasDesktopShortcut(m_folders.desktopFolder, m_folders.executable));
    }

    void migrationReplacesAndLeftoversGo() {
        QVERIFY(QDir().mkpath(m_attached));
        // Plain ASCII settings need no GBK encoding. The program-folder copy (ztdx=14) must
        // replace the attached one (ztdx=9).
        writeBytes(inProgram(u("set.dll")), "[set]\r\nztdx=14\r\n");
        writeBytes(inAttached(u("set.dll")), "[set]\r\nztdx=9\r\n");
        writeBytes(inProgram(u("标志图片.bmp")), "BM-new");
        writeBytes(inAttached(u("个人模板.txt")), "[mine]\r\n");
        for (const QString& name : scratchNames()) {
            writeBytes(inProgram(name), "old");
            writeBytes(inAttached(name), "scratch");
        }
        auto result = Startup::begin(m_folders);
        Startup* started = std::get_if<Startup>(&result);
        QVERIFY(started);
        QCOMPARE(readBytes(inAttached(u("set.dll"))), QByteArray("[set]\r\nztdx=14\r\n"));
        QCOMPARE(started->settings().reportFontSize(), 14);
        QCOMPARE(readBytes(inAttached(u("标志图片.bmp"))), QByteArray("BM-new"));
        // Migration does not overwrite an existing personal template, unlike set.dll and 标志图片.bmp.
        QCOMPARE(readBytes(inAttached(u("个人模板.txt"))), QByteArray("[mine]\r\n"));  // never overwritten
        // Migrated files are moved, and the "old" scratch copies are removed as well, leaving the
        // program folder with no files.
        QCOMPARE(QDir(m_program).entryList(QDir::Files), QStringList());
        // 3 migrated or kept files plus 6 scratch files gives 9. The scratch files survive begin
        // and wait for finish().
        QCOMPARE(QDir(m_attached).entryList(QDir::Files).size(), 3 + scratchNames().size());

        // finish() removes the four database scratch files and keeps the two images, leaving 5
        // files.
        started->finish();
        QStringList kept = QDir(m_attached).entryList(QDir::Files);
        kept.sort();
        QStringList expected = {
            u("set.dll"), u("个人模板.txt"), u("标志图片.bmp"), u("临时图片.bmp"), u("临时图片.jpg")};
        expected.sort();
        QCOMPARE(kept, expected);
    }

    void nothingIsLostWhenTheAttachedFolderCannotBeMade() {
        // A regular file at the attached path stops the folder from being made. begin still
        // succeeds, and set.dll stays in the program folder rather than being deleted.
        writeBytes(m_attached, "a file in the way");
        writeBytes(inProgram(u("set.dll")), "[set]\r\nztdx=12\r\n");
        auto result = Startup::begin(m_folders);
        Startup* started = std::get_if<Startup>(&result);
        QVERIFY(started);
        QCOMPARE(readBytes(inProgram(u("set.dll"))), QByteArray("[set]\r\nztdx=12\r\n"));
        QCOMPARE(readBytes(m_attached), QByteArray("a file in the way"));
    }

    void secondInstanceIsRefusedSilently() {
        auto first = Startup::begin(m_folders);
        QVERIFY(std::holds_alternative<Startup>(first));
        const QString marker = InstanceLock::markerPath(m_folders.markerFolder);
        // The marker name carries the real user id, so different users do not share a marker.
        QCOMPARE(QFileInfo(marker).fileName(), QStringLiteral("qtvbrmx-%1.txt").arg(::getuid()));
        QVERIFY(QFile::exists(marker));
        const auto second = Startup::begin(m_folders);
        QVERIFY(std::holds_alternative<StartRefusal>(second));
        QCOMPARE(std::get<StartRefusal>(second).reason, StartRefusal::Reason::AnotherInstance);
        // An empty message is the silent refusal: nothing is shown to the user.
        QCOMPARE(std::get<StartRefusal>(second).message(), QString());
        // Acquiring directly is refused too, so the lock is held by the live Startup.
        QVERIFY(std::holds_alternative<StartRefusal>(InstanceLock::acquire(m_folders.markerFolder)));
        // Assigning a StartRefusal destroys the held Startup, which releases its lock. The acquire
        // that follows then succeeds.
        first = StartRefusal{};  // ends the first instance
        QVERIFY(std::holds_alternative<InstanceLock>(InstanceLock::acquire(m_folders.markerFolder)));
    }

    // A marker that cannot be opened is said, not taken for another instance.
    void unavailableMarkerIsExplained_data() {
        // Rows: a marker folder that does not exist, a symlink at the marker path, and a directory
        // at the marker path.
        QTest::addColumn<QString>("plant");
        QTest::newRow("missing folder") << u("");
        QTest::newRow("link in place of the marker") << u("link");
        QTest::newRow("folder in place of the marker") << u("folder");
    }

    void unavailableMarkerIsExplained() {
        QFETCH(QString, plant);
        // The link row points the marker at this file. The final check shows that opening the
        // marker neither writes through the link nor truncates the file.
        const QString victim = m_root.filePath(u("victim.txt"));
        writeBytes(victim, "keep me");
        QString folder = m_folders.markerFolder;
        // The path is taken from the real marker folder before the missing-folder row swaps
        // folder, so the link or directory lands where begin looks.
        const QString marker = InstanceLock::markerPath(folder);
        if (plant.isEmpty())
            folder = m_root.filePath(u("no/such/folder"));
        else if (plant == u("link"))
            QVERIFY(QFile::link(victim, marker));
        else
            QVERIFY(QDir().mkpath(marker));
        const auto result =
            Startup::begin({m_folders.executable, folder, m_folders.desktopFolder, m_folders.dataFolder});
        QVERIFY(std::holds_alternative<StartRefusal>(result));
        const StartRefusal& refusal = std::get<StartRefusal>(result);
        QCOMPARE(refusal.reason, StartRefusal::Reason::MarkerUnavailable);
        // The message quotes the marker path in Chinese quotation marks and follows it with a
        // detail in full-width parentheses.
        QVERIFY(refusal.message().startsWith(u("无法打开运行标记文件“") + InstanceLock::markerPath(folder) + u("”（")));
        QVERIFY(refusal.message().endsWith(u("），超声工作站不能启动。")));
        QCOMPARE(readBytes(victim), QByteArray("keep me"));
        // The refusal comes before any folder work, so the attached folder is never made.
        QVERIFY(!QFileInfo::exists(m_attached));  // nothing else of the start-up ran
    }

    // Where another user could put or hold the marker first, the workstation does not take it
    // for a running instance of its own: it says why it does not start.
    void markerOutsideAPrivateFolderIsRefused_data() {
        QTest::addColumn<QString>("plant");
        QTest::newRow("folder open to everyone") << u("shared");
        QTest::newRow("folder readable by the group") << u("group");
        QTest::newRow("link to a private folder") << u("link");
        QTest::newRow("marker of another user") << u("foreign marker");
    }

    void markerOutsideAPrivateFolderIsRefused() {
        QFETCH(QString, plant);
        QString folder = m_folders.markerFolder;
        if (plant == u("shared"))
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
        else if (plant == u("group"))
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0750) == 0);
        else if (plant == u("link")) {
            folder = m_root.filePath(u("marker-link"));
            QVERIFY(QFile::link(m_folders.markerFolder, folder));
        } else {
            // chown to another owner needs root, so without it this row is skipped.
            if (::getuid() != 0)
                QSKIP("giving the marker to another user needs root");
            writeBytes(InstanceLock::markerPath(folder), "");
            QVERIFY(::chown(QFile::encodeName(InstanceLock::markerPath(folder)).constData(), 65534, 65534) == 0);
        }
        // dataFolder is left out of the braces, so it is default-initialised.
        const auto result = Startup::begin({m_folders.executable, folder, m_folders.desktopFolder});
        QVERIFY(std::holds_alternative<StartRefusal>(result));
        QCOMPARE(std::get<StartRefusal>(result).reason, StartRefusal::Reason::MarkerUnavailable);
        QVERIFY(!std::get<StartRefusal>(result).message().isEmpty());
    }

    // The session's runtime folder when it is private, else the user's own folder in the
    // temporary folder, made private.
    void markerFolderIsPrivate() {
        // The previous value is saved so the variable can be restored at the end.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        // Pointing XDG_RUNTIME_DIR at the owner-only folder makes ofThisProcess use that folder
        // directly.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folders.markerFolder));
        QCOMPARE(StartupFolders::ofThisProcess().markerFolder, m_folders.markerFolder);
        // At 0755 the runtime folder is no longer private, so ofThisProcess falls back to
        // tempPath/lumeso-<uid>.
        QVERIFY(::chmod(QFile::encodeName(m_folders.markerFolder).constData(), 0755) == 0);
        const QString own = StartupFolders::ofThisProcess().markerFolder;
        QCOMPARE(own, QDir::tempPath() + u("/lumeso-%1").arg(::getuid()));
        // The 0x0077 mask covers every group and other permission bit in QFileDevice, and none of
        // them may be set.
        QCOMPARE(QFileInfo(own).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(std::holds_alternative<InstanceLock>(InstanceLock::acquire(own)));
        qputenv("XDG_RUNTIME_DIR", saved);
    }

    // Another entry whose Exec is a different program must not count as the shortcut and must not
    // be changed. A second ensure call must not add a duplicate.
    void existingShortcutIsFoundByExactPath() {
        const QString other = m_folders.desktopFolder + u("/editor.desktop");
        writeBytes(other, "[Desktop Entry]\nType=Application\nExec=/usr/bin/editor %F\n");
        startup::ensureDesktopShortcut(m_folders.desktopFolder, m_folders.executable);
        QCOMPARE(desktopEntries().size(), 2);
        startup::ensureDesktopShortcut(m_folders.desktopFolder, m_folders.executable);
        QCOMPARE(desktopEntries().size(), 2);
        QCOMPARE(readBytes(other), QByteArray("[Desktop Entry]\nType=Application\nExec=/usr/bin/editor %F\n"));
    }

    void shortcutDifferingInLetterCaseDoesNotCount() {
        const QString mine = m_folders.desktopFolder + u("/Lumeso超声工作站.desktop");
        // The same path in upper case. Matching is case-sensitive, so this entry does not count as
        // the shortcut.
        const QByteArray upper = "[Desktop Entry]\nExec=\"" + m_folders.executable.toUpper().toUtf8() + "\"\n";
        writeBytes(mine, upper);
        startup::ensureDesktopShortcut(m_folders.desktopFolder, m_folders.executable);
        // The new shortcut takes a " (2)" suffix instead of overwriting. It sorts first because a
        // space comes before '.'.
        QCOMPARE(desktopEntries(), QStringList({u("Lumeso超声工作站 (2).desktop"), u("Lumeso超声工作站.desktop")}));
        QCOMPARE(readBytes(mine), upper);
        QVERIFY(startup::hasDesktopShortcut(m_folders.desktopFolder, m_folders.executable));
    }

    void shortcutPathsWithSpecialCharactersRoundTrip_data() {
        QTest::addColumn<QString>("executable");
        QTest::newRow("plain") << u("/opt/lumeso/lumeso");
        QTest::newRow("spaces and Chinese") << u("/home/用户/超声 工作站/lumeso");
        QTest::newRow("quote dollar backslash percent") << u("/opt/a\"b$c\\d%e`f/lumeso");
    }

    void shortcutPathsWithSpecialCharactersRoundTrip() {
        QFETCH(QString, executable);
        startup::ensureDesktopShortcut(m_folders.desktopFolder, executable);
        QVERIFY(startup::hasDesktopShortcut(m_folders.desktopFolder, executable));
        QVERIFY(!startup::hasDesktopShortcut(m_folders.desktopFolder, executable + u'x'));
    }
};

// Runs the suite with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
