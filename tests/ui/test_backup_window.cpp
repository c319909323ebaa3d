// The settings group "备份" and the login tab's reminder, driven through the window's controls.
#include "window_fixture.h"

#include "backup/backup_files.h"
#include "backup/verification.h"
#include "common/ini.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressDialog>
#include <QTest>

using namespace lumeso;
using namespace lumeso::ui;
using namespace lumeso::ui::testing;

class BackupWindowTest : public QObject {
    Q_OBJECT

private slots:
    void backupNowAndOnClosing_data() { addLayouts(); }
    void backupNowAndOnClosing() {
        QFETCH(Layout, layout);
        WindowFixture f(layout);
        f.logIn();
        auto* reminder = f.control(roles::备份提醒标签);
        QVERIFY(reminder->text().startsWith(QStringLiteral("数据库还没有备份：")));

        // A folder that is not there: words, and nothing recorded as a success.
        auto* folderBox = f.control(roles::备份文件夹编辑框);
        // A path under the test folder that is never created, so the backup fails with 备份文件夹不存在
        // and the reminder switches to its never-succeeded text.
        folderBox->setText(f.path(QStringLiteral("没有的文件夹")));
        f.control(roles::立即备份按钮)->click();
        QVERIFY(f.dialogs.lastText().startsWith(QStringLiteral("备份文件夹不存在：")));
        QVERIFY(reminder->text().startsWith(QStringLiteral("数据库还没有成功备份过")));

        const QString folder = f.path(QStringLiteral("备份"));
        QVERIFY(QDir().mkpath(folder));
        folderBox->setText(folder);
        f.control(roles::立即备份按钮)->click();
        auto* last = f.control(roles::上次备份标签);
        // The backup finishes later; the last-backup label ends with " 备份成功" once it is done, so
        // the check waits up to 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(last->text().endsWith(QStringLiteral(" 备份成功")), 20000);
        QVERIFY(last->text().startsWith(QStringLiteral("上次备份：")));
        QCOMPARE(reminder->text(), QString());
        // A success records the folder under [bf] bfwjj and the database file under cgsjk in the
        // settings file.
        QCOMPARE(ini::readValue(f.settingsFile(), QStringLiteral("bf"), QStringLiteral("bfwjj")), folder);
        QCOMPARE(ini::readValue(f.settingsFile(), QStringLiteral("bf"), QStringLiteral("cgsjk")),
                 f.path(QStringLiteral("exams.edb")));
        const auto copies = backup::listBackups(folder, QStringLiteral("exams"));
        QCOMPARE(copies.size(), 1);
        // Exactly one copy listed for the exams database, and it passes verification.
        QVERIFY(backup::verifyBackup(QDir(folder).filePath(copies.first().fileName)).passed());

        // Closing backs up first, with a progress window, then closes.
        f.window->show();
        // The first close() is refused because the backup on closing starts instead; the window
        // hides itself once that backup is done.
        QVERIFY(!f.window->close());
        QVERIFY(f.window->findChild<QProgressDialog*>(QStringLiteral("关闭时备份进度")));
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->isVisible(), 20000);
        // One copy a day is kept: the newer one.
        const auto afterClosing = backup::listBackups(folder, QStringLiteral("exams"));
        // Still one copy after a second backup the same day, under a new file name.
        QCOMPARE(afterClosing.size(), 1);
        QVERIFY(afterClosing.first().fileName != copies.first().fileName);
    }

    // Without "关闭窗口时备份" the window closes at once.
    void closingWithoutBackup() {
        WindowFixture f(Layout::Small);
        f.logIn();
        const QString folder = f.path(QStringLiteral("备份"));
        QVERIFY(QDir().mkpath(folder));
        f.control(roles::备份文件夹编辑框)->setText(folder);
        // The box starts ticked, since the first test backs up on closing without touching it; one
        // click turns it off and stores gbbf as 0.
        f.control(roles::关闭时备份选择框)->click();
        QCOMPARE(ini::readValue(f.settingsFile(), QStringLiteral("bf"), QStringLiteral("gbbf")), QStringLiteral("0"));
        f.window->show();
        // With it off, close() succeeds at once and no copy is made.
        QVERIFY(f.window->close());
        QVERIFY(backup::listBackups(folder, QStringLiteral("exams")).isEmpty());
    }
};

QTEST_MAIN(BackupWindowTest)
#include "test_backup_window.moc"
