// Not a test: writes pictures of the template window and the large layout's folder page
// after a few edits (an organ moved, an entry renamed, a template saved and called), for
// looking at them.
#include "../window_fixture.h"
#include "app/startup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::ui::testing::s;

namespace {

// Triggers each action with that caption in menus that are direct children of the owner; menus
// nested in other menus are not searched, and a missing caption does nothing.
void trigger(QWidget* owner, const QString& caption) {
    for (QMenu* menu : owner->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        for (QAction* action : menu->actions())
            if (action->text() == caption)
                action->trigger();
}

// Returns the first exact match at any depth, or null when the text is absent.
QTreeWidgetItem* find(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Pictures go to the folder given as first argument, else the working folder.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    for (Layout layout : {Layout::Small, Layout::Large}) {
        // Writes the default personal template beside the settings file, so both layouts start
        // from the same entries.
        testing::WindowFixture fixture(layout, [](const QString& settingsFile) {
            QFile file(QFileInfo(settingsFile).dir().filePath(s("个人模板.txt")));
            if (file.open(QIODevice::WriteOnly))
                file.write(app::startup::defaultTemplateBytes());
        });
        const QString name = layout == Layout::Small ? s("small") : s("large");
        auto* tabs = fixture.control(roles::主高级选择夹);
        // Enabled by hand because the diagnosis tab otherwise waits for a login.
        tabs->setTabEnabled(MainWindow::DiagnosisTab, true);
        tabs->setCurrentIndex(MainWindow::DiagnosisTab);
        fixture.window->open();
        emit fixture.window->firstActivated();
        fixture.control(roles::个人模板按钮)->click();
        QTest::qWait(200);
        auto* tree = fixture.window->findChild<QTreeWidget*>(s("模板窗树型框"));
        QWidget* window = tree->window();
        window->grab().save(out + s("/%1-template-window-0.png").arg(name));

        // 平移此项 picks 肝脏, and 移动到此项后 on 胰腺, the last organ, then moves it to the end.
        tree->setCurrentItem(find(tree, s("肝脏")));
        trigger(window, s("平移此项"));
        tree->setCurrentItem(find(tree, s("胰腺")));
        trigger(window, s("移动到此项后"));
        tree->setCurrentItem(find(tree, s("胆囊结石")));
        trigger(window, s("重命名"));
        // The in-place label editor is a QLineEdit in the tree's viewport; if none opened, the
        // rename is skipped.
        if (auto* label = tree->viewport()->findChild<QLineEdit*>()) {
            label->setText(s("胆囊多发结石"));
            QTest::keyClick(label, Qt::Key_Return);
        }
        QTest::qWait(100);
        // Ticking switches to edit state, where the confirm button saves the filled boxes as a new
        // organ and entry.
        window->findChild<QCheckBox*>(s("模板窗选择框"))->click();
        window->findChild<QLineEdit*>(s("模板窗器官编辑框"))->setText(s("脾脏"));
        window->findChild<QLineEdit*>(s("模板窗疾病编辑框"))->setText(s("脾大"));
        window->findChild<QPlainTextEdit*>(s("模板窗描述编辑框"))
            ->setPlainText(s("脾脏增大，厚mm，长径mm，实质回声均匀。"));
        window->findChild<QPlainTextEdit*>(s("模板窗结论编辑框"))->setPlainText(s("脾大。"));
        window->findChild<QPushButton*>(s("模板窗确认按钮"))->click();
        QTest::qWait(100);
        window->grab().save(out + s("/%1-template-window-1.png").arg(name));
        // Unticking returns to call state, so this click calls the shown texts into the exam.
        window->findChild<QCheckBox*>(s("模板窗选择框"))->click();
        window->findChild<QPushButton*>(s("模板窗确认按钮"))->click();
        // Only the large layout has the folder page; selecting the renamed entry there shows that
        // it followed the window's edits.
        if (layout == Layout::Large) {
            auto* organTabs = fixture.control(roles::模板高级选择夹);
            organTabs->setCurrentWidget(fixture.control(roles::个人模板页));
            auto* folderTree = fixture.control(roles::模板夹树型框);
            folderTree->setCurrentItem(find(folderTree, s("胆囊多发结石")));
        }
        window->close();
        QTest::qWait(100);
        fixture.window->grab().save(out + s("/%1-diagnosis.png").arg(name));
    }
    return 0;
}
