/*
 * Drives the personal-template editors through their controls: the pop-up window opened by 个人模板按钮
 * in both layouts and, in the large layout, the folder page on the main window. Each Fixture's
 * settings hook writes the default template file beside the settings file, so every test starts
 * with 肝脏, 胆囊 and 胰腺, and comparing the file's bytes with the defaults shows whether anything was
 * written. Editor finds a control by objectName as prefix plus role, so the same helpers serve
 * both editors. Tests choose tree items, fill boxes and trigger pop-up menu items, then check the
 * tree, the boxes, the dialogs and the file; slots with a _data twin run once per layout.
 */
#include "../window_fixture.h"
#include "app/startup.h"
#include "common/gbk.h"
#include "common/ini.h"
#include "support/file_helpers.h"
#include "ui/templates/template_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::test::readBytes;
using lumeso::ui::testing::addLayouts;
using lumeso::ui::testing::s;
using lumeso::ui::testing::WindowFixture;

namespace {

// One editor's controls, found by objectName as the user sees them: the window's names
// start with 模板窗, the folder page's with 大模板夹.
struct Editor {
    // findChild searches all descendants, so the main window serves as root for both editors, the
    // pop-up window's controls included.
    QWidget* root;
    QString prefix;

    // qFatal ends the whole test run at once, not only the current test, when a name has no
    // control.
    template <typename T>
    T* get(const char* role) const {
        T* found = root->findChild<T*>(prefix + s(role));
        if (!found)
            qFatal("no control %s", qUtf8Printable(prefix + s(role)));
        return found;
    }
    QTreeWidget* tree() const { return get<QTreeWidget>("树型框"); }
    QLineEdit* organ() const { return get<QLineEdit>("器官编辑框"); }
    QLineEdit* disease() const { return get<QLineEdit>("疾病编辑框"); }
    QPlainTextEdit* description() const { return get<QPlainTextEdit>("描述编辑框"); }
    QPlainTextEdit* conclusion() const { return get<QPlainTextEdit>("结论编辑框"); }
    QCheckBox* editing() const { return get<QCheckBox>("选择框"); }
    QPushButton* confirm() const { return get<QPushButton>("确认按钮"); }

    QStringList organs() const {
        QStringList names;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            names << tree()->topLevelItem(i)->text(0);
        return names;
    }
    // Returns the first organ item with that text, or, given a disease, the first child with that
    // text under any organ of that name; null when nothing matches.
    QTreeWidgetItem* item(const char* organName, const char* disease = nullptr) const {
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* organItem = tree()->topLevelItem(i);
            if (organItem->text(0) != s(organName))
                continue;
            if (!disease)
                return organItem;
            for (int j = 0; j < organItem->childCount(); ++j)
                if (organItem->child(j)->text(0) == s(disease))
                    return organItem->child(j);
        }
        return nullptr;
    }
    // QVERIFY inside a helper only returns from the helper; the calling test records the failure
    // but runs on.
    void choose(const char* organName, const char* disease = nullptr) const {
        QTreeWidgetItem* chosen = item(organName, disease);
        QVERIFY(chosen);
        tree()->setCurrentItem(chosen);
    }
    // In the order organ, disease, description, conclusion, matching the tests' expected lists.
    QStringList boxes() const {
        return {organ()->text(), disease()->text(), description()->toPlainText(), conclusion()->toPlainText()};
    }
    // Triggers an item of one of this editor's pop-up menus.
    void menu(const QString& caption) const {
        // A menu belongs to the editor whose top-level window it hangs under; walking up through
        // parent menus lets submenu items such as the font sizes be found too. Only the first
        // matching item is triggered.
        QWidget* owner = tree()->window();
        for (QMenu* popup : owner->findChildren<QMenu*>()) {
            QWidget* holder = popup;
            while (qobject_cast<QMenu*>(holder))
                holder = holder->parentWidget();
            if (holder != owner)
                continue;
            for (QAction* action : popup->actions()) {
                if (action->text() == caption) {
                    action->trigger();
                    return;
                }
            }
        }
        QFAIL(qPrintable(s("no menu item ") + caption));
    }
};

// The hook writes 个人模板.txt with the default template beside the settings file; a failing QVERIFY
// there returns only from the lambda.
struct Fixture {
    explicit Fixture(Layout layout)
        : f(layout, [](const QString& settingsFile) {
              QFile file(QFileInfo(settingsFile).dir().filePath(s("个人模板.txt")));
              QVERIFY(file.open(QIODevice::WriteOnly));
              file.write(app::startup::defaultTemplateBytes());
          }) {
        // The diagnosis tab opens with a login; the editors do not need the database.
        f.control(roles::主高级选择夹)->setTabEnabled(MainWindow::DiagnosisTab, true);
        emit f.window->firstActivated();
    }

    QString templateFile() const { return f.path(s("个人模板.txt")); }
    QByteArray templateBytes() const { return readBytes(templateFile()); }

    // Each call clicks the button again; the first test shows that a second click reuses the same
    // window.
    Editor openWindow() const {
        f.control(roles::个人模板按钮)->click();
        return {f.window.get(), s("模板窗")};
    }
    Editor folder() const { return {f.window.get(), s("大模板夹")}; }

    WindowFixture f;
};

// Sends a button-less mouse move at (2, 2) straight to the widget, without moving the real cursor,
// so the hint labels react as they would on hovering.
void hover(QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove,
                     QPointF(2, 2),
                     widget->mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton,
                     Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

const QStringList kDefaultOrgans = {s("肝脏"), s("胆囊"), s("胰腺")};

}  // namespace

class TestTemplateEditors : public QObject {
    Q_OBJECT

private slots:
    void windowOpensInCallStateAndASecondClickKeepsIt_data() { addLayouts(); }
    void windowOpensInCallStateAndASecondClickKeepsIt() {
        QFETCH(Layout, layout);
        Fixture x(layout);
        const Editor w = x.openWindow();
        QWidget* window = w.tree()->window();
        QCOMPARE(window->windowTitle(), s("个人模板"));
        QCOMPARE(window->size(), QSize(954, 365));
        QCOMPARE(w.organs(), kDefaultOrgans);
        QCOMPARE(w.confirm()->text(), s("调用"));
        QCOMPARE(w.get<QGroupBox>("分组框")->title(), s("模板调用"));
        // Grey marks call state; edit state turns the box red.
        QCOMPARE(w.editing()->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        // In the default file 肝脏 holds 正常 and 肝囊肿.
        QVERIFY(w.tree()->topLevelItem(0)->childCount() == 2);
        x.openWindow();
        // After the second click there is still a single tree, so the window is not built twice.
        QCOMPARE(x.f.window->findChildren<QTreeWidget*>(s("模板窗树型框")).size(), 1);
    }

    void callAppendsTheShownTextsToTheExam_data() { addLayouts(); }
    void callAppendsTheShownTextsToTheExam() {
        QFETCH(Layout, layout);
        Fixture x(layout);
        const Editor w = x.openWindow();
        x.f.control(roles::超声所见编辑框)->setPlainText(s("已有所见"));
        x.f.control(roles::超声提示编辑框)->setPlainText(s("已有提示"));
        w.choose("胆囊", "正常");  // "正常=★◎◆": both texts empty
        QCOMPARE(w.boxes(), QStringList({s("胆囊"), s("正常"), {}, {}}));
        // Both texts are empty, so this call adds nothing to the findings.
        w.confirm()->click();
        QCOMPARE(x.f.control(roles::超声所见编辑框)->toPlainText(), s("已有所见"));
        w.choose("肝脏", "肝囊肿");
        // Trailing blanks are added to the conclusion; the expected 已有提示肝囊肿。 shows they are
        // trimmed before being appended.
        w.conclusion()->setPlainText(w.conclusion()->toPlainText() + s("  \n"));
        w.confirm()->click();
        QVERIFY(x.f.control(roles::超声所见编辑框)->toPlainText().startsWith(s("已有所见肝叶实质内探及")));
        QCOMPARE(x.f.control(roles::超声提示编辑框)->toPlainText(), s("已有提示肝囊肿。"));
        QCOMPARE(x.templateBytes(), app::startup::defaultTemplateBytes());  // calling writes nothing
    }

    void saveRefusesEmptyNamesOverwritesInPlaceAndAddsNewOrgansLast_data() { addLayouts(); }
    void saveRefusesEmptyNamesOverwritesInPlaceAndAddsNewOrgansLast() {
        QFETCH(Layout, layout);
        Fixture x(layout);
        const Editor w = x.openWindow();
        w.editing()->click();
        QCOMPARE(w.confirm()->text(), s("保存"));
        QCOMPARE(w.get<QGroupBox>("分组框")->title(), s("模板编辑"));
        QCOMPARE(w.editing()->palette().color(QPalette::WindowText), QColor(255, 0, 0));

        // A full-width space U+3000 counts as blank, so this organ name is empty.
        w.organ()->setText(s(" \u3000"));
        w.disease()->setText(s("正常"));
        w.confirm()->click();
        QCOMPARE(x.f.dialogs.lastText(), s("器官名称不能为空！"));
        w.organ()->setText(s("肝脏"));
        w.disease()->clear();
        w.confirm()->click();
        QCOMPARE(x.f.dialogs.lastText(), s("疾病名称不能为空！"));
        // Refused saves leave the file untouched.
        QCOMPARE(x.templateBytes(), app::startup::defaultTemplateBytes());

        w.choose("肝脏", "肝囊肿");
        w.description()->setPlainText(s("新描述   "));
        // Overwriting keeps the organ list and the key order; the value is stored as description,
        // ★◎◆, conclusion, with trailing spaces trimmed: 新描述★◎◆肝囊肿。.
        w.confirm()->click();
        QCOMPARE(w.organs(), kDefaultOrgans);
        QCOMPARE(ini::keyNames(x.templateFile(), s("肝脏")), QStringList({s("正常"), s("肝囊肿")}));
        QCOMPARE(ini::readValue(x.templateFile(), s("肝脏"), s("肝囊肿")), s("新描述★◎◆肝囊肿。"));

        // Spaces inside names are removed too: " 脾 脏 " becomes 脾脏 and 脾, U+3000, 大 becomes 脾大; a
        // new organ goes last and is expanded.
        w.organ()->setText(s(" 脾 脏 "));
        w.disease()->setText(s("脾\u3000大"));
        w.confirm()->click();
        QCOMPARE(w.organs(), kDefaultOrgans + QStringList{s("脾脏")});
        QCOMPARE(w.organ()->text(), s("脾脏"));
        QCOMPARE(w.disease()->text(), s("脾大"));
        QVERIFY(w.item("脾脏")->isExpanded());
        w.description()->setPlainText(s("改动"));
        // 复原 brings back the saved 新描述, without the trailing spaces typed before saving.
        w.get<QPushButton>("复原按钮")->click();
        QCOMPARE(w.description()->toPlainText(), s("新描述"));
    }

    // The folder page follows the window's changes: its tree is rebuilt and its loaded
    // item forgotten, so that its "还原" empties its boxes.
    void savingInTheWindowRebuildsTheFolderPage() {
        Fixture x(Layout::Large);
        const Editor folder = x.folder();
        QCOMPARE(folder.organs(), kDefaultOrgans);
        folder.choose("胰腺", "胰腺未显示");
        const Editor w = x.openWindow();
        w.editing()->click();
        w.organ()->setText(s("脾脏"));
        w.disease()->setText(s("正常"));
        w.confirm()->click();
        QCOMPARE(folder.organs(), kDefaultOrgans + QStringList{s("脾脏")});
        folder.get<QPushButton>("还原按钮")->click();
        QCOMPARE(folder.boxes(), QStringList({{}, {}, {}, {}}));

        // Deleting on the folder page reaches the window too: its tree is back to the defaults.
        folder.choose("脾脏");
        folder.menu(s("删除此项"));
        QCOMPARE(w.organs(), kDefaultOrgans);
    }

    void movingAnOrganAfterTheLastAppendsItAndAFocusLossForgetsThePick_data() { addLayouts(); }
    void movingAnOrganAfterTheLastAppendsItAndAFocusLossForgetsThePick() {
        QFETCH(Layout, layout);
        Fixture x(layout);
        const Editor w = x.openWindow();
        w.choose("肝脏");
        w.menu(s("平移此项"));
        // A mouse focus loss forgets the picked 肝脏, so the following move does nothing.
        QFocusEvent lost(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(w.tree(), &lost);
        w.choose("胰腺");
        w.menu(s("移动到此项后"));
        QCOMPARE(w.organs(), kDefaultOrgans);

        w.choose("肝脏");
        w.menu(s("平移此项"));
        // A pop-up focus loss, as from the context menu, keeps the pick; moving after 胰腺, the last
        // organ, appends 肝脏 at the end.
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(w.tree(), &popup);
        w.choose("胰腺");
        w.menu(s("移动到此项后"));
        QCOMPARE(w.organs(), QStringList({s("胆囊"), s("胰腺"), s("肝脏")}));
        QCOMPARE(w.tree()->currentItem()->text(0), s("胰腺"));
        QCOMPARE(w.organ()->text(), s("胰腺"));
        // The file follows the tree: it now ends with 肝脏's last entry, GBK-encoded with CRLF line
        // ends.
        QVERIFY(x.templateBytes().endsWith(gbk::encode(s("肝囊肿。\r\n"))));
        if (layout == Layout::Large)
            QCOMPARE(x.folder().organs(), w.organs());

        // A disease picked for moving cannot land beside an organ; the move is cancelled with a
        // message.
        w.choose("胆囊", "胆囊结石");
        w.menu(s("平移此项"));
        w.choose("肝脏");
        w.menu(s("移动到此项前"));
        QCOMPARE(x.f.dialogs.lastText(), s("疾病项不能移动到器官项，本次平移取消。"));
    }

    void renameThroughTheLabelKeepsOtherOrgansUntouched() {
        Fixture x(Layout::Small);
        const Editor w = x.openWindow();
        w.tree()->window()->show();
        w.choose("胆囊", "正常");
        w.menu(s("重命名"));
        auto* label = w.tree()->viewport()->findChild<QLineEdit*>();
        QVERIFY(label);
        // The space inside the new label is removed, as in saved names.
        label->setText(s("未 见异常"));
        QTest::keyClick(label, Qt::Key_Return);
        QTRY_COMPARE(w.item("胆囊")->child(0)->text(0), s("未见异常"));  // the label edit ends queued
        QCOMPARE(w.disease()->text(), s("未见异常"));
        // Only 胆囊's keys change, and the renamed entry keeps its place ahead of 胆囊结石.
        QCOMPARE(ini::keyNames(x.templateFile(), s("肝脏")), QStringList({s("正常"), s("肝囊肿")}));
        QCOMPARE(ini::keyNames(x.templateFile(), s("胆囊")), QStringList({s("未见异常"), s("胆囊结石")}));
    }

    void boxesEmptyOnDoubleClickAndTakeTheChosenFontSize_data() { addLayouts(); }
    void boxesEmptyOnDoubleClickAndTakeTheChosenFontSize() {
        QFETCH(Layout, layout);
        Fixture x(layout);
        const Editor w = x.openWindow();
        w.choose("肝脏", "正常");
        // The double-clicks empty the organ and description boxes; the disease and conclusion
        // boxes keep their texts.
        QTest::mouseDClick(w.organ(), Qt::LeftButton);
        QTest::mouseDClick(w.description()->viewport(), Qt::LeftButton);
        QCOMPARE(w.boxes(), QStringList({{}, s("正常"), {}, s("肝未见明显异常声像。")}));
        // A font-size item resizes the boxes and stores 12 as mbcztdx under [set] in the settings
        // file.
        w.menu(s("小四12磅"));
        QCOMPARE(w.disease()->font().pointSize(), 12);
        QCOMPARE(w.conclusion()->font().pointSize(), 12);
        QCOMPARE(ini::readValue(x.f.settingsFile(), s("set"), s("mbcztdx")), s("12"));
    }

    // "删除此项" asks first, naming the item; 否 keeps it. After a deletion the item that
    // became current shows its texts, as a click on it would.
    void deleteAsksAndThenShowsTheItemThatBecameCurrent_data() { addLayouts(); }
    void deleteAsksAndThenShowsTheItemThatBecameCurrent() {
        QFETCH(Layout, layout);
        Fixture x(layout);
        const Editor w = x.openWindow();
        w.choose("胰腺", "胰腺未显示");
        // Answering 否 keeps both the item and the file.
        x.f.dialogs.answerYes = false;
        w.menu(s("删除此项"));
        QCOMPARE(x.f.dialogs.shown.constLast().kind, s("question"));
        QCOMPARE(x.f.dialogs.shown.constLast().title, s("询问"));
        QCOMPARE(x.f.dialogs.lastText(), s("确定删除器官项“胰腺”中的疾病项“胰腺未显示”吗？删除后不能恢复。"));
        QCOMPARE(x.templateBytes(), app::startup::defaultTemplateBytes());
        QVERIFY(w.item("胰腺", "胰腺未显示"));

        x.f.dialogs.answerYes = true;
        w.menu(s("删除此项"));
        QVERIFY(!w.item("胰腺", "胰腺未显示"));
        QTreeWidgetItem* current = w.tree()->currentItem();
        QVERIFY(current);
        // Which item becomes current is left to the tree, so the expected boxes are built from it:
        // its organ, its name and the part of its file value before ★◎◆.
        const QStringList shown = {
            current->parent()->text(0),
            current->text(0),
            ini::readValue(x.templateFile(), current->parent()->text(0), current->text(0)).section(s("★◎◆"), 0, 0)};
        QCOMPARE(w.boxes().mid(0, 3), shown);

        w.choose("胆囊");
        w.menu(s("删除此项"));
        // Deleting an organ asks about it and all its entries, then shows the organ that became
        // current.
        QCOMPARE(x.f.dialogs.lastText(), s("确定删除器官项“胆囊”及其全部疾病模板吗？删除后不能恢复。"));
        QCOMPARE(w.organs(), QStringList({s("肝脏"), s("胰腺")}));
        QCOMPARE(w.organ()->text(), w.tree()->currentItem()->text(0));
    }

    // A hand-edited file with an organ twice: each tree item deletes its own section only,
    // and the tree and the file agree afterwards.
    void deletingARepeatedOrganRemovesOnlyItsOwnSection() {
        Fixture x(Layout::Small);
        QFile file(x.templateFile());
        QVERIFY(file.open(QIODevice::Append));
        // Appends a second [肝脏] section with one entry, in GBK with CRLF like the default file.
        file.write(gbk::encode(s("[肝脏]\r\n脂肪肝=脂肪肝★◎◆脂肪肝。\r\n")));
        file.close();
        const Editor w = x.openWindow();
        QCOMPARE(w.organs(), kDefaultOrgans + QStringList{s("肝脏")});
        // Index 3 is the appended 肝脏, after the three default organs.
        QTreeWidgetItem* second = w.tree()->topLevelItem(3);
        QCOMPARE(second->child(0)->text(0), s("脂肪肝"));
        w.tree()->setCurrentItem(second->child(0));
        QCOMPARE(w.description()->toPlainText(), s("脂肪肝"));
        w.tree()->setCurrentItem(second);
        w.menu(s("删除此项"));
        QCOMPARE(w.organs(), kDefaultOrgans);
        // Only the appended section is gone: the file equals the defaults byte for byte.
        QCOMPARE(x.templateBytes(), app::startup::defaultTemplateBytes());
    }

    // The window's frame, title bar included, lies at the top edge of the work area.
    void windowFrameStartsAtTheTopEdge_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("client");
        // Centred across the area: (1280 − 954) / 2 = 163. The client top is the area's top plus
        // the frame's top margin: 0 + 0 = 0, 0 + 28 = 28, 32 + 24 = 56.
        QTest::newRow("no frame") << QRect(0, 0, 1280, 1024) << QMargins() << QRect(163, 0, 954, 365);
        QTest::newRow("title bar") << QRect(0, 0, 1280, 1024) << QMargins(4, 28, 4, 4) << QRect(163, 28, 954, 365);
        QTest::newRow("panel above") << QRect(0, 32, 1280, 992) << QMargins(1, 24, 1, 1) << QRect(163, 56, 954, 365);
    }
    void windowFrameStartsAtTheTopEdge() {
        QFETCH(QRect, area);
        QFETCH(QMargins, frame);
        QFETCH(QRect, client);
        QCOMPARE(templateWindowGeometry(area, QSize(954, 365), frame), client);
        Fixture x(Layout::Small);
        x.f.window->show();
        QWidget* window = x.openWindow().tree()->window();
        // The shown window also puts its frame's top on the top of the screen's available area.
        QCOMPARE(window->frameGeometry().top(), window->screen()->availableGeometry().top());
    }

    void hintsFollowTheState() {
        Fixture x(Layout::Large);
        const Editor w = x.openWindow();
        // The hint label is found by its plain name, not through the editor prefix.
        auto* hint = w.root->findChild<QLabel*>(s("提示标签"));
        QVERIFY(hint);
        hover(w.editing());
        QCOMPARE(hint->text(), s("点击勾选可进入个人模板编辑状态，以便修改或添加个人模板。"));
        w.editing()->click();
        hover(w.editing());
        QCOMPARE(hint->text(), s("取消勾选可返回个人模板调用状态。"));
        hover(w.get<QLabel>("器官标签"));
        // A label without a hint empties the hint.
        QCOMPARE(hint->text(), QString());
        const Editor folder = x.folder();
        hover(folder.confirm());
        // The folder page shows its hints in its own 提示透明标签.
        QCOMPARE(folder.get<QLabel>("提示透明标签")->text(), s("点击调用把当前描述和结论分别加到超声所见及超声提示中"));
    }
};

QTEST_MAIN(TestTemplateEditors)
#include "test_template_editors.moc"
