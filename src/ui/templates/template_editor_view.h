#pragma once

#include "templates/template_editor.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace lumeso::ui {

class Dialogs;

// The controls of one template editor, in the template window or on the folder page.
struct TemplateEditorWidgets {
    QTreeWidget* tree;
    QLineEdit* organ;
    QLineEdit* disease;
    QPlainTextEdit* description;
    QPlainTextEdit* conclusion;
    QCheckBox* editing;
    QPushButton* confirm;
    QPushButton* restore;
    QLabel* hint;
    QList<QLabel*> captions;
    QGroupBox* frame = nullptr;        // the window's state frame
    QList<QWidget*> clearingSurfaces;  // plain areas that clear the hint
};

// One template editor: the tree with its menu, the four boxes, the state check box and the
// two buttons. Both editors are this class; the rules live in templates::TemplateEditor.
class TemplateEditorView : public QObject {
    Q_OBJECT
public:
    TemplateEditorView(TemplateEditorWidgets widgets, templates::TemplateFile& file, templates::EditorKind kind,
                       Dialogs& dialogs, std::function<void(int)> storeFontSize);

    templates::TemplateEditor& editor() { return m_editor; }

    // Lists the file into the tree again; the current item is gone afterwards.
    void rebuildTree();
    // The other editor changed the file: its tree is rebuilt and its loaded item forgotten.
    void followOtherEditor();
    void applyFontSize(int points);

signals:
    // Saved, moved, renamed or deleted: the other editor follows.
    void fileChanged();
    // "调用": these texts go to the end of the exam's description and conclusion.
    void called(const templates::Template& texts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Icon { Closed = 0, ClosedSelected = 1, Open = 2, OpenSelected = 3, Disease = 4, DiseaseSelected = 5 };

    void buildMenus();
    void connectControls();
    void watchControls();
    void watch(QWidget* widget, templates::EditorControl control);

    templates::Boxes boxes() const;
    void showBoxes(const templates::Boxes& boxes);
    void showHint(const QString& text);
    void setEditing(bool editing);
    void focusDescriptionInWindow();

    static templates::TreeItem itemOf(const QTreeWidgetItem* item);
    static bool isOrganItem(const QTreeWidgetItem* item);
    void setOrganIcon(QTreeWidgetItem* item, bool open);
    QTreeWidgetItem* findItem(const templates::TreeItem& wanted) const;
    // Opens an organ item as the program does it: with the open icons, without the
    // expand handling of a user's click.
    void expandQuietly(QTreeWidgetItem* organ);

    void onCurrentItemChanged(QTreeWidgetItem* current);
    void onItemExpanded(QTreeWidgetItem* item);
    void onItemCollapsed(QTreeWidgetItem* item);
    void popupTreeMenu(QPoint position);
    void startRename();
    void finishRename();
    void pickCurrent();
    void moveToCurrent(templates::Placement placement);
    void deleteCurrent();
    void confirm();
    void save();
    void refuse(const QString& message);

    TemplateEditorWidgets m_widgets;
    templates::TemplateEditor m_editor;
    Dialogs& m_dialogs;
    std::function<void(int)> m_storeFontSize;
    QMenu* m_treeMenu = nullptr;
    QMenu* m_boxMenu = nullptr;
    QPlainTextEdit* m_menuBox = nullptr;    // the box whose menu is open
    QTreeWidgetItem* m_renaming = nullptr;  // the item whose label is being edited
    templates::TreeItem m_renamed;          // what it was called before
    QHash<QObject*, templates::EditorControl> m_hinted;
    // Set while the program itself changes the tree: nothing is shown, no icon changes.
    bool m_quiet = false;
};

}  // namespace lumeso::ui
