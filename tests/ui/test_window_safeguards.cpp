#include "common/gbk.h"
#include "common/ini.h"
#include "records/schema.h"
#include "records/sql.h"
#include "support/sample_exams.h"
#include "ui/chinese_translations.h"
#include "ui/dialogs.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::ui::testing::addLayouts;
using lumeso::ui::testing::s;
using lumeso::ui::testing::type;
using lumeso::ui::testing::WindowFixture;

namespace {

// A failing QVERIFY returns only from this helper. The failure is still recorded, but the calling
// test carries on. The file closes when QFile leaves scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The names a file dialog lists in its folder, once it has read the folder.
QStringList listedNames(QFileDialog& dialog) {
    // The list view is found by object name inside Qt's widget-based dialog. If it is missing, the
    // list is empty and the caller's QTRY_COMPARE keeps retrying until it times out.
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    if (!view)
        return names;
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        // Entries the model marks disabled are skipped, so a file that the filter greys out
        // instead of hiding does not count as listed.
        if (model->flags(index) & Qt::ItemIsEnabled)
            names << index.data().toString();
    }
    // Sorting makes the comparison independent of the model's row order.
    names.sort();
    return names;
}

}  // namespace

// What keeps the user's data and words safe in the window: replacing a database, the
// password inside it, boxes no longer than their columns, file dialogs, focus and captions.
class WindowSafeguardsTest : public QObject {
    Q_OBJECT
private slots:
    // "记录备案" that the database refuses says why, and the form keeps what was typed.
    void archiveRefusedSaysWhy() {
        WindowFixture f(Layout::Small);
        f.logIn();
        // The store is reopened read-only on the same file, so the window's next archive hits a
        // database that refuses writes.
        f.store.close();
        QCOMPARE(f.store.open(f.path(s("exams.edb")), records::Access::ReadOnly), records::OpenError::None);
        f.control(roles::姓名编辑框)->setText(s("张三"));
        f.control(roles::性别编辑框)->setText(s("男"));
        f.control(roles::记录备案按钮)->click();
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.first().title, s("提示"));
        QCOMPARE(f.dialogs.lastText(), s("数据库是只读的，不能记录或删除。"));
        // On refusal the button caption changes, the typed name stays, and no row is written.
        QCOMPARE(f.control(roles::记录备案按钮)->text(), s("记录失败！"));
        QCOMPARE(f.control(roles::姓名编辑框)->text(), s("张三"));
        QCOMPARE(f.store.rowCount(), 0);

        // A statement the engine refuses: its own words follow the program's.
        f.store.close();
        QCOMPARE(f.store.open(f.path(s("exams.edb"))), records::OpenError::None);
        // The trigger aborts every insert into the tree table with its own message. The expected
        // dialog appends that message after the program's sentence, on a new line.
        QVERIFY(records::sql::exec(f.store.database(),
                                   s("CREATE TRIGGER refuse BEFORE INSERT ON %1 "
                                     "BEGIN SELECT RAISE(ABORT, 'quota exceeded'); END")
                                       .arg(records::treeTableName())));
        // This polls the event loop until the archive button is enabled again before it is clicked
        // a second time.
        QTRY_VERIFY(f.control(roles::记录备案按钮)->isEnabled());
        f.control(roles::记录备案按钮)->click();
        QCOMPARE(f.dialogs.lastText(), s("数据库未能写入，记录没有改动。\r\n（数据库：quota exceeded）"));
        QCOMPARE(f.control(roles::姓名编辑框)->text(), s("张三"));
        QCOMPARE(f.store.rowCount(), 0);
    }

    void newDatabaseOverAnExistingOne() {
        WindowFixture f(Layout::Small);
        const QString path = f.path(s("超声检查库.edb"));
        {
            records::ExamStore store;
            QVERIFY(records::ExamStore::create(path));
            QCOMPARE(store.open(path), records::OpenError::None);
            // Seven exams on days 01–07; the day is padded to two digits with '0'.
            for (int day = 1; day <= 7; ++day) {
                QVERIFY(
                    store.archive(examOn(QStringLiteral("2026-12-%1 09:00:00").arg(day, 2, 10, QChar(u'0')), s("甲"))));
            }
        }
        f.dialogs.pathToChoose = path;
        // First attempt, declined: the overwrite is left to the caller's own question, No is
        // preselected, and the count of 7 is named. The file keeps its 7 exams and the sjk/sjkdz
        // setting stays empty.
        f.dialogs.answerYes = false;
        f.control(roles::新建数据库按钮)->click();
        QCOMPARE(f.dialogs.lastOverwrite, Dialogs::Overwrite::CallerAsks);
        QCOMPARE(f.dialogs.shown.last().kind, s("question, No preselected"));
        QCOMPARE(f.dialogs.lastText(), s("“超声检查库.edb”中有 7 条检查记录，新建将删除全部记录。是否继续？"));
        QCOMPARE(records::ExamStore::examCountOf(path), 7);
        QVERIFY(ini::readValue(f.settingsFile(), s("sjk"), s("sjkdz")).isEmpty());

        f.dialogs.answerYes = true;
        // driveModal rejects the next modal dialog the window opens after creating the database.
        f.dialogs.driveModal = [](QDialog& dialog) { dialog.reject(); };
        f.control(roles::新建数据库按钮)->click();
        // Accepted: the path now holds an empty database. The old file survives beside it under a
        // "replaced-" name with its 7 exams, and the settings point to the path.
        QCOMPARE(records::ExamStore::examCountOf(path), 0);
        const QStringList kept = QDir(f.folder.path()).entryList({s("超声检查库.replaced-*.edb")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(records::ExamStore::examCountOf(f.path(kept.first())), 7);
        QCOMPARE(ini::readValue(f.settingsFile(), s("sjk"), s("sjkdz")), path);

        // A file of another kind is named without a count.
        const QString notes = f.path(s("notes.edb"));
        writeFile(notes, "notes");
        f.dialogs.pathToChoose = notes;
        f.dialogs.answerYes = false;
        f.control(roles::新建数据库按钮)->click();
        QCOMPARE(f.dialogs.lastText(), s("“notes.edb”已存在，新建将替换此文件。是否继续？"));
    }

    // A copy of the program without the settings file asks for the password the database keeps.
    void passwordTravelsWithTheDatabase() {
        // Only the station's settings hold the password. The copy's settings name the copied
        // database and hold no password, yet an empty box is refused, so the password reaches the
        // copy inside the database file.
        WindowFixture station(Layout::Small,
                              [](const QString& file) { QVERIFY(app::Settings(file).setPassword(s("ab12"))); });
        const QString database = station.path(s("库.edb"));
        QVERIFY(records::ExamStore::create(database));
        station.control(roles::数据库编辑框)->setText(database);
        station.control(roles::登陆码编辑框)->setText(s("ab12"));
        station.control(roles::确定登录按钮)->click();
        QVERIFY(station.window->databaseOpen());
        // The store is closed before its file is copied in the second fixture's setup.
        station.store.close();
        WindowFixture copy(Layout::Large, [&database](const QString& file) {
            const QString copied = QFileInfo(file).dir().filePath(s("库.edb"));
            QVERIFY(QFile::copy(database, copied));
            QVERIFY(app::Settings(file).setDatabasePath(copied));
        });
        auto* password = copy.control(roles::登陆码编辑框);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(password->text().isEmpty());
        copy.control(roles::确定登录按钮)->click();
        QCOMPARE(copy.dialogs.lastText(), s("密码有误，请重新填写。"));
        QVERIFY(!copy.window->databaseOpen());
        password->setText(s("ab12"));
        copy.control(roles::确定登录按钮)->click();
        QVERIFY(copy.window->databaseOpen());

        // Locked again, the database's password opens it; the settings tab changes it there.
        copy.control(roles::主高级选择夹)->setCurrentIndex(0);
        password->setText(s("ab12"));
        copy.control(roles::确定登录按钮)->click();
        QCOMPARE(copy.control(roles::主高级选择夹)->currentIndex(), 1);
        copy.control(roles::原密码编辑框)->setText(s("ab12"));
        copy.control(roles::新密码编辑框)->setText(s("cd34"));
        copy.control(roles::再确认编辑框)->setText(s("cd34"));
        copy.control(roles::密码修改确定按钮)->click();
        QCOMPARE(copy.dialogs.lastText(), s("修改密码成功"));
        // After the change, both the database's hash and the settings accept the new password.
        QVERIFY(app::passwordMatches(copy.store.passwordHash().value(), s("cd34")));
        QVERIFY(copy.settings.checkPassword(s("cd34")));
    }

    void boxesHoldWhatTheirColumnsHold_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<roles::AnyRole>("role");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // In GBK each of these characters takes 2 bytes and each ASCII character takes 1. So
        // fifteen is 30 bytes and twenty is 40 bytes.
        const QString fifteen(15, QChar(0x5F20));
        const QString twenty(20, QChar(0x8DEF));
        // Every row runs on both layouts. The prefix keeps the row names unique.
        for (const auto& [layout, prefix] : {std::pair{Layout::Small, "small "}, std::pair{Layout::Large, "large "}}) {
            const auto row = [&](const char* name, roles::AnyRole role, const QString& typed, const QString& kept) {
                QTest::newRow((prefix + std::string(name)).c_str()) << layout << role << typed << kept;
            };
            row("name", roles::姓名编辑框, fifteen + s("张a"), fifteen);
            // "ab" plus 14 characters is 2 + 28 = 30 bytes. A fifteenth character would make 32,
            // so the name box is limited by bytes, not characters.
            row("name with letters", roles::姓名编辑框, s("ab") + fifteen, s("ab") + fifteen.left(14));
            row("age", roles::年龄编辑框, QString(25, u'9'), QString(20, u'9'));
            row("address", roles::地址编辑框, twenty + s("路"), twenty);
            row("department", roles::送检科室组合框, fifteen + s("a"), fifteen);
            row("requesting doctor", roles::送检医师组合框, fifteen + s("a"), fifteen);
            row("examining doctor", roles::检查医师组合框, fifteen + s("a"), fifteen);
            row("settings department", roles::送检科室设置组合框, fifteen + s("a"), fifteen);
        }
    }
    void boxesHoldWhatTheirColumnsHold() {
        QFETCH(Layout, layout);
        QFETCH(roles::AnyRole, role);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        WindowFixture f(layout);
        f.logIn();  // the tabs take keys once they are enabled
        QWidget* control = f.control(role);
        auto* box = qobject_cast<QLineEdit*>(control);
        // A combo box is checked through its line edit, which is where typing lands.
        if (auto* combo = qobject_cast<QComboBox*>(control))
            box = combo->lineEdit();
        QVERIFY(box);
        box->clear();
        type(box, typed);
        QCOMPARE(box->text(), kept);
        // Pasted at the front, only what fits of the pasted text is taken.
        const QString shorter = kept.chopped(1);
        box->setText(shorter);
        box->setCursorPosition(0);
        QApplication::clipboard()->setText(s("路路"));
        box->paste();
        const qsizetype room = gbk::byteLength(kept) - gbk::byteLength(shorter);
        QCOMPARE(box->text(), gbk::leftBytes(s("路路"), room) + shorter);
    }

    void departmentSwitchEmptiesTheDoctor() {
        WindowFixture f(Layout::Small, [](const QString& file) {
            app::Settings settings(file);
            QVERIFY(settings.addDepartmentDoctor(s("内科"), s("张三")).changed());
            QVERIFY(settings.addDepartment(s("外科")).changed());
        });
        f.logIn();
        auto* department = f.control(roles::送检科室选择组合框);
        auto* doctor = f.control(roles::送检医师选择组合框);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // test emits it by hand. Index 0 has one doctor and index 1 has none.
        department->setCurrentIndex(0);
        emit department->activated(0);
        QCOMPARE(doctor->count(), 1);
        doctor->setEditText(s("李四"));
        department->setCurrentIndex(1);
        emit department->activated(1);
        // Switching departments clears both the list and the typed 李四. The Add that follows
        // therefore meets an empty name and saves nothing under the new department.
        QCOMPARE(doctor->count(), 0);
        QVERIFY(doctor->currentText().isEmpty());
        f.control(roles::送检医师增删组合框)->setCurrentIndex(0);
        f.control(roles::送检医师确定按钮)->click();
        QCOMPARE(f.dialogs.lastText(), s("请选择或填写医师姓名。"));
        QVERIFY(f.settings.departmentDoctors(s("外科")).isEmpty());
    }

    void captureMethodGivesTheFocusBack() {
        WindowFixture f(Layout::Large);
        f.logIn();
        // Qt reports focus only for an active window, hence the show and the wait.
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto* tabs = f.control(roles::主高级选择夹);
        tabs->setCurrentIndex(MainWindow::SettingsTab);
        for (auto role : {roles::视频框取图单选框, roles::采集卡取图单选框}) {
            auto* radio = f.control(role);
            radio->setFocus();
            QVERIFY(radio->hasFocus());
            radio->click();
            QVERIFY(radio->isChecked());
            // After each radio is clicked, focus moves from the radio to the tab widget.
            QVERIFY(tabs->hasFocus());
        }
    }

    void listButtonCaptionsKeepTheirBlank_data() { addLayouts(); }
    void listButtonCaptionsKeepTheirBlank() {
        QFETCH(Layout, layout);
        WindowFixture f(layout);
        // The leading blank is part of each expected caption.
        QCOMPARE(f.control(roles::清空不删除按钮)->text(), s(" 清空不删除图片"));
        QCOMPARE(f.control(roles::清空且删除按钮)->text(), s(" 清空且删除图片"));
    }

    void secondStartBringsTheWindowForward() {
        WindowFixture f(Layout::Small);
        f.window->showMinimized();
        QVERIFY(f.window->isMinimized());
        // bringToFront must also restore a minimised window.
        f.window->bringToFront();
        QVERIFY(!f.window->isMinimized());
        QVERIFY(f.window->isVisible());
    }

    // The file dialogs list the files their filters name, with real files in the folder.
    void fileDialogsListTheirFiles_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("listed");
        // A filter is "label|patterns" with patterns separated by ';'. Every row expects e.png and
        // z.txt to be left out and the subfolder to be shown.
        QTest::newRow("logo") << s("标志图片（*.bmp、*.jpg、*.gif）|*.bmp;*.jpg;*.gif;*.jpeg")
                              << QStringList{s("a.bmp"), s("b.jpg"), s("c.gif"), s("d.jpeg"), s("子文件夹")};
        QTest::newRow("database") << s("数据库文件（*.edb）|*.edb") << QStringList{s("x.edb"), s("子文件夹")};
        QTest::newRow("export") << s("EXCEL(*.xls)|*.xls") << QStringList{s("y.xls"), s("子文件夹")};
    }
    void fileDialogsListTheirFiles() {
        QFETCH(QString, filter);
        QFETCH(QStringList, listed);
        QTemporaryDir folder;
        for (const char* name : {"a.bmp", "b.jpg", "c.gif", "d.jpeg", "e.png", "x.edb", "y.xls", "z.txt"})
            writeFile(folder.filePath(s(name)), "x");
        QVERIFY(QDir(folder.path()).mkdir(s("子文件夹")));
        // Each filter is tried in both the open dialog and the save dialog.
        for (const bool save : {false, true}) {
            const std::unique_ptr<QFileDialog> dialog = makeFileDialog(nullptr, save, s("测试"), folder.path(), filter);
            dialog->show();
            // QTRY_COMPARE polls because the dialog fills its list from the folder asynchronously.
            QTRY_COMPARE(listedNames(*dialog), listed);
            dialog->hide();
        }
    }

    // A count is a short text: the box stays wide enough for its title bar.
    void messageBoxesKeepTheirTitle() {
        const std::unique_ptr<QMessageBox> box =
            makeMessageBox(nullptr, QMessageBox::NoIcon, s("提示"), s("此日人数为：3"), QMessageBox::Ok);
        box->show();
        // Even for a short text like this count, the box is at least kMinimumMessageWidth wide.
        QVERIFY(box->width() >= kMinimumMessageWidth);
        const std::unique_ptr<QMessageBox> lines = makeMessageBox(
            nullptr, QMessageBox::NoIcon, s("提示"), s("数据库不正确！\r\n请点击新建按钮"), QMessageBox::Ok);
        // The "\r\n" in the given text is stored as "\n".
        QCOMPARE(lines->text(), s("数据库不正确！\n请点击新建按钮"));
    }

    // This relies on the translations that main installs, so Qt names a folder's type in Chinese.
    void folderIsNamedInChinese() { QCOMPARE(QFileIconProvider().type(QFileInfo(QDir::tempPath())), s("文件夹")); }
};

int main(int argc, char* argv[]) {
    // A full QApplication is needed for widgets. Translations go in before qExec so every test
    // sees Qt's texts in Chinese.
    QApplication application(argc, argv);
    installChineseTranslations(application);
    WindowSafeguardsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_safeguards.moc"
