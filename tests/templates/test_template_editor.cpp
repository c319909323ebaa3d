/*
 * Tests TemplateFile and TemplateEditor directly on the fixture file: the tree read from it,
 * moving a picked item, what show returns for the boxes, saving and renaming with blank removal,
 * deleting, and the hints and captions. The editor wraps one TemplateFile and keeps two pieces of
 * state that the tests follow: the picked item used by moves and the loaded item the boxes came
 * from. Results come back either as a Change, whose status and message are compared, or as Boxes
 * holding organ, disease, description and conclusion.
 */
#include "template_fixture.h"

#include "templates/template_editor.h"
#include "templates/template_texts.h"

#include <QtTest>

using namespace lumeso;
using namespace lumeso::templates;
using lumeso::test::gbkLines;
using lumeso::test::kFixture;
using lumeso::test::readBytes;
using lumeso::test::writeBytes;

// These declarations let the three types serve as data-table columns and QFETCH values.
Q_DECLARE_METATYPE(lumeso::templates::TreeItem)
Q_DECLARE_METATYPE(lumeso::templates::EditorControl)
Q_DECLARE_METATYPE(lumeso::templates::Boxes)

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// A TreeItem with an empty disease stands for the organ itself.
TreeItem organ(const char* name) { return {u(name), {}}; }

TreeItem entry(const char* organName, const char* disease) { return {u(organName), u(disease)}; }

}  // namespace

class TestTemplateEditor : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(u("个人模板.txt")); }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        writeBytes(path(), gbkLines(kFixture));
    }

    void treeListsOrgansOverTheirEntries() {
        const QList<OrganNode> tree = TemplateFile(path()).tree();
        QCOMPARE(tree.size(), 3);
        QCOMPARE(tree.at(0).diseases, QStringList({u("正常"), u("肝囊肿"), u("备注")}));
        QCOMPARE(tree.at(2).organ, u("胰腺"));
    }

    // Every move attempt uses up the pick; the kind conflicts say why nothing moved.
    void movesOfThePick_data() {
        QTest::addColumn<TreeItem>("picked");
        QTest::addColumn<TreeItem>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The statuses go into the table as int, and the test casts change.status back to int to
        // compare them.
        const int done = int(Change::Status::Done);
        const int refused = int(Change::Status::Refused);
        const int unchanged = int(Change::Status::Unchanged);
        QTest::newRow("entry onto organ")
            << entry("肝脏", "正常") << organ("胆囊") << refused << texts::kEntryOntoOrgan;
        QTest::newRow("organ onto entry")
            << organ("肝脏") << entry("胆囊", "正常") << refused << texts::kOrganOntoEntry;
        // 胆囊 already has a 正常, so moving the liver's 正常 there is refused.
        QTest::newRow("same name in target organ")
            << entry("肝脏", "正常") << entry("胆囊", "胆囊结石") << refused << texts::kDuplicateEntry;
        QTest::newRow("organ") << organ("胰腺") << organ("肝脏") << done << QString();
        QTest::newRow("entry") << entry("肝脏", "肝囊肿") << entry("胆囊", "正常") << done << QString();
        // 胆囊 already sits directly before 胰腺, so placing it before 胰腺 again gives Unchanged.
        QTest::newRow("organ already there") << organ("胆囊") << organ("胰腺") << unchanged << QString();
    }
    void movesOfThePick() {
        QFETCH(TreeItem, picked);
        QFETCH(TreeItem, target);
        QFETCH(int, status);
        QFETCH(QString, message);
        TemplateFile file(path());
        TemplateEditor editor(file, EditorKind::Window);
        editor.pick(picked);
        const Change change = editor.movePickedTo(target, Placement::Before);
        QCOMPARE(int(change.status), status);
        QCOMPARE(change.message, message);
        QVERIFY(!editor.picked());
        // The pick is used up, so repeating the same move has nothing to move.
        QCOMPARE(editor.movePickedTo(target, Placement::Before).status, Change::Status::Unchanged);
    }

    void showingKeepsAnOrganInProgressAndLoadsAnEntry() {
        TemplateFile file(path());
        TemplateEditor editor(file, EditorKind::FolderPage);
        const Boxes liver{u("肝脏"), {}, {}, {}};
        // Showing an organ fills only the organ box.
        QCOMPARE(editor.show(organ("肝脏"), {}), liver);
        // These boxes already hold the liver once their blanks are removed, with a disease and a
        // description being written. So show returns nullopt and the boxes stay as they are.
        QCOMPARE(editor.show(organ("肝脏"), {u(" 肝 脏"), u("新病"), u("在写"), {}}), std::nullopt);
        // Showing an entry replaces every box with its names and the two halves of its value, and
        // makes that entry the loaded item.
        QCOMPARE(editor.show(entry("胆囊", "胆囊结石"), liver),
                 (Boxes{u("胆囊"), u("胆囊结石"), u("结石"), u("胆囊结石")}));
        QCOMPARE(editor.loaded(), entry("胆囊", "胆囊结石"));
        QCOMPARE(editor.show(organ("肝脏"), liver), liver);  // another organ was loaded
        editor.forgetLoaded();
        // Once the loaded item is forgotten, restore has nothing to give back and returns empty
        // boxes.
        QCOMPARE(editor.restore(), Boxes{});
    }

    void saveChecksNamesAndRemovesTheirBlanks_data() {
        QTest::addColumn<Boxes>("boxes");
        QTest::addColumn<QString>("message");
        // Both the ASCII space and the ideographic space U+3000 count as blank, so this organ name
        // is empty.
        QTest::newRow("no organ") << Boxes{u(" \u3000"), u("正常"), u("x"), {}} << texts::kOrganNameEmpty;
        QTest::newRow("no disease") << Boxes{u("肝脏"), u("  "), u("x"), {}} << texts::kDiseaseNameEmpty;
        // Blanks inside the names are removed, and trailing blanks and the line break are dropped
        // from the description and conclusion, giving 脾脏, 脾大, 脾大 and 脾大。 as checked below.
        QTest::newRow("blanks everywhere")
            << Boxes{u(" 脾 脏 "), u("脾\u3000大"), u("脾大 "), u("脾大。\n")} << QString();
    }
    void saveChecksNamesAndRemovesTheirBlanks() {
        QFETCH(Boxes, boxes);
        QFETCH(QString, message);
        TemplateFile file(path());
        TemplateEditor editor(file, EditorKind::Window);
        editor.setEditing(true);
        const Change change = editor.save(boxes);
        QCOMPARE(change.message, message);
        if (!message.isEmpty()) {
            // A refused save writes nothing: the file still holds the fixture byte for byte.
            QCOMPARE(readBytes(path()), gbkLines(kFixture));
            return;
        }
        // Save writes the cleaned names back into the boxes passed in, adds the new organ at the
        // end of the file, and makes the saved entry the loaded item.
        QCOMPARE(file.organs().last(), u("脾脏"));
        QCOMPARE(file.read(u("脾脏"), u("脾大")), (Template{u("脾大"), u("脾大。")}));
        QCOMPARE(boxes.organ, u("脾脏"));
        QCOMPARE(boxes.disease, u("脾大"));
        QCOMPARE(editor.loaded(), entry("脾脏", "脾大"));
    }

    void renameFollowsTheBoxesAndTheLoadedItem() {
        TemplateFile file(path());
        TemplateEditor editor(file, EditorKind::Window);
        Boxes boxes = *editor.show(entry("肝脏", "肝囊肿"), {});
        // The renamed disease (单纯囊肿, without its blank) and the renamed organ both reach the
        // boxes, while the description and conclusion stay.
        QVERIFY(editor.rename(entry("肝脏", "肝囊肿"), u("单纯 囊肿"), boxes).isDone());
        QVERIFY(editor.rename(organ("肝脏"), u("肝"), boxes).isDone());
        QCOMPARE(boxes, (Boxes{u("肝"), u("单纯囊肿"), u("囊肿"), u("肝囊肿")}));
        // The loaded item follows both renames, so restore gives back the same boxes.
        QCOMPARE(editor.restore(), boxes);
        // Renaming 肝 to an existing organ is refused, and the boxes keep 肝.
        QCOMPARE(editor.rename(organ("肝"), u("胰腺"), boxes).message, texts::kDuplicateOrganName);
        QCOMPARE(boxes.organ, u("肝"));
    }

    void deletingClearsTheBoxesThatShowedIt() {
        TemplateFile file(path());
        TemplateEditor editor(file, EditorKind::Window);
        Boxes boxes = *editor.show(entry("胆囊", "胆囊结石"), {});
        editor.pick(organ("肝脏"));
        QVERIFY(editor.remove(entry("胆囊", "正常"), boxes));
        // Any deletion drops the pick, even when it deletes an item other than the picked one.
        QVERIFY(!editor.picked());
        // The boxes showed another entry, so they keep it.
        QCOMPARE(boxes.disease, u("胆囊结石"));
        QVERIFY(editor.remove(entry("胆囊", "胆囊结石"), boxes));
        // Deleting the shown entry empties every box but the organ; deleting its organ then
        // empties all of them.
        QCOMPARE(boxes, (Boxes{u("胆囊"), {}, {}, {}}));
        QVERIFY(editor.remove(organ("胆囊"), boxes));
        QCOMPARE(boxes, Boxes{});
        QCOMPARE(file.organs(), QStringList({u("肝脏"), u("胰腺")}));
        // Deleting 胆囊's 正常 left the liver's identical line in the file.
        QVERIFY(file.read(u("肝脏"), u("正常")) != Template{});  // the identical line elsewhere stays
    }

    void deleteAsksNamingTheItem() {
        QCOMPARE(TemplateEditor::deleteQuestion(organ("胆囊")),
                 u("确定删除器官项“胆囊”及其全部疾病模板吗？删除后不能恢复。"));
        QCOMPARE(TemplateEditor::deleteQuestion(entry("胆囊", "胆囊结石")),
                 u("确定删除器官项“胆囊”中的疾病项“胆囊结石”吗？删除后不能恢复。"));
    }

    void entryMoveRefreshesTheLoadedDiseaseWhereTheBoxPoints() {
        TemplateFile file(path());
        TemplateEditor editor(file, EditorKind::Window);
        Boxes boxes = *editor.show(entry("肝脏", "肝囊肿"), {});
        // This is a half-finished description edit, which the refresh drops.
        boxes.description = u("改了一半");
        editor.pick(entry("肝脏", "肝囊肿"));
        QVERIFY(editor.movePickedTo(entry("胆囊", "正常"), Placement::After).isDone());
        // The refresh looks up the entry named by the boxes' organ and disease. Here that entry
        // has moved away, so only the organ box is kept and the loaded disease is cleared.
        editor.refreshAfterEntryMove(boxes);
        QCOMPARE(boxes, (Boxes{u("肝脏"), {}, {}, {}}));  // the liver no longer has it
        QCOMPARE(editor.loaded().disease, QString());
        boxes = {u("胆囊"), {}, {}, {}};
        // The moved entry is now found under 胆囊, and showing it makes it the loaded item again.
        editor.show(entry("胆囊", "肝囊肿"), boxes);
        boxes.description = u("改了一半");
        editor.refreshAfterEntryMove(boxes);
        // This time the entry exists where the boxes point, so the refresh reloads its text and
        // the unsaved description is lost.
        QCOMPARE(boxes, (Boxes{u("胆囊"), u("肝囊肿"), u("囊肿"), u("肝囊肿")}));
    }

    void hintsFollowStateAndEditor_data() {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("window");
        QTest::addColumn<EditorControl>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("edit, organ box") << true << false << EditorControl::OrganBox
                                         << u("若输入模板树没有的器官名视为新器官；想改器官名请右击模板树指定项。");
        // The window's confirm hint names the main interface; the folder page's hint below does
        // not.
        QTest::newRow("call window, button") << false << true << EditorControl::ConfirmButton
                                             << u("点击调用把当前描述和结论分别加到主界面超声所见及超声提示中");
        QTest::newRow("call folder, button") << false << false << EditorControl::ConfirmButton
                                             << u("点击调用把当前描述和结论分别加到超声所见及超声提示中");
        QTest::newRow("call folder, check box") << false << false << EditorControl::EditCheckBox
                                                << u("勾选可进入个人模板编辑状态，以便修改或添加个人模板。");
        QTest::newRow("call window, disease box") << false << true << EditorControl::DiseaseBox
                                                  << u("当前调用状态下修改文字不影响原模板。双击可清空其内容。");
        QTest::newRow("call folder, tree") << false << false << EditorControl::Tree
                                           << u("单击个人模板树某项可显示其模板内容，右击某项可弹出菜单进行指定操作。");
        // The caption control has no hint in either state.
        QTest::newRow("caption clears") << true << true << EditorControl::Caption << QString();
    }
    void hintsFollowStateAndEditor() {
        QFETCH(bool, editing);
        QFETCH(bool, window);
        QFETCH(EditorControl, control);
        QFETCH(QString, hint);
        TemplateFile file(path());
        // The window column picks the editor kind. In every row the two captions follow editing
        // alone: 保存 and 模板编辑 while editing, 调用 and 模板调用 otherwise.
        TemplateEditor editor(file, window ? EditorKind::Window : EditorKind::FolderPage);
        editor.setEditing(editing);
        QCOMPARE(editor.hint(control), hint);
        QCOMPARE(editor.confirmCaption(), editing ? u("保存") : u("调用"));
        QCOMPARE(editor.frameCaption(), editing ? u("模板编辑") : u("模板调用"));
    }
};

QTEST_GUILESS_MAIN(TestTemplateEditor)
#include "test_template_editor.moc"
