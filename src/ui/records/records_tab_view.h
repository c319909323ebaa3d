#pragma once

#include "ui/form.h"
#include "ui/records/record_tree_model.h"
#include "ui/records/record_view.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <memory>

class QAction;
class QMenu;
class QTreeView;
class QWidget;

namespace lumeso::records {
class ExamStore;
namespace sql {
class FailureWatch;
}
}  // namespace lumeso::records

namespace lumeso::ui {

class Dialogs;
class RecordSearchView;

// Binds the records tab of one main-window layout: the record tree over the exam table,
// the record view, the tree's menu (counts and deletions) and the search group.
class RecordsTabView : public QObject {
    Q_OBJECT
public:
    RecordsTabView(const Form& form, records::ExamStore& store, Dialogs& dialogs);
    ~RecordsTabView() override;

    // After a login: the tree shows the years and months, the newest month open and
    // nothing selected. On a database other rooms share, the tree then follows their
    // changes (followOtherRooms).
    void loadTree();
    // Reads the tree anew after other rooms changed the table, keeping what the user left:
    // the nodes open and expanded, the selection and the first row on view, wherever
    // their rows stand now; the record view keeps its exam, or empties itself once it is gone.
    void followOtherRooms();
    void clearTree();
    // After archiving: adds the rows the table gained, selects the exam and shows it.
    void addArchived(int index);
    // Shows item n in the record view: an exam's fields, or the emptied view for a year
    // or month node or a row that is gone.
    void showRecord(int item);
    // Selects item n (not a user's click: the view is not changed by it), reading its
    // month's rows first when needed.
    void selectItem(int item);
    int selectedItem() const;
    // The result list's choice: selects, expands and shows item n.
    void chooseItem(int item);

    // The tree menu for the selected item, opened at the mouse's screen position and
    // snapped to the tree's 30-pixel rows. False when nothing is selected.
    bool openTreeMenu(QPoint globalMouse);
    QPoint treeMenuPosition(QPoint globalMouse) const;
    QMenu* treeMenu() const { return m_menu; }

    // The identity of the exam the record view shows; none while it is empty. The records
    // tab's print, send and export act on this exam only.
    const std::optional<QString>& shownExam() const { return m_view.shownExam(); }
    RecordTreeModel& model() { return m_model; }
    QTreeView* tree() const { return m_tree; }
    RecordSearchView& search() { return *m_search; }

signals:
    // The record view shows another exam, or none.
    void shownExamChanged();
    // Exams were deleted from the database.
    void examsDeleted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using NodeKind = records::NodeKind;
    void buildMenu();
    void onCurrentChanged(const QModelIndex& current);
    int writeExpanded(const QModelIndex& index, bool expanded);
    void onCollapsed(const QModelIndex& index);
    void countSelected();
    void deleteSelected();
    // Opens the last year's last month, as the tree loads.
    void openNewestMonth();
    // Shows an item the program expanded while loading with the open pictures, without
    // writing the expansion to the table.
    void showOpen(const QModelIndex& index);
    // The identities of the expanded nodes, parents before children.
    QList<qint64> expandedKeys(const QModelIndex& parent = {}) const;
    // After the tree changed: the view shows its exam again from wherever it stands now, or
    // empties itself when it is gone.
    void refindShownExam();
    // The exam in the record view, or the emptied view for none.
    void showInView(const std::optional<records::ExamRecord>& exam);
    // The rows the tree reads when a node opens; a failure is told.
    QList<records::TreeRow> readTreeRows(int first, int last);
    // Tells the user, in the engine's words, that a read under the watch failed and what
    // was therefore not done.
    void tellIfFailed(const records::sql::FailureWatch& watch, const QString& notDone);

    QWidget* m_root;
    records::ExamStore& m_store;
    Dialogs& m_dialogs;
    QTreeView* m_tree;
    RecordTreeModel m_model;
    RecordView m_view;
    std::unique_ptr<RecordSearchView> m_search;
    QMenu* m_menu = nullptr;
    QAction* m_dayCount = nullptr;
    QAction* m_monthCount = nullptr;
    QAction* m_yearCount = nullptr;
    QAction* m_deleteExam = nullptr;
    QAction* m_deleteMonth = nullptr;
    QAction* m_deleteYear = nullptr;
    // Other rooms' changes are taken up together once they stop arriving for a moment.
    QTimer m_followTimer;
    bool m_loading = false;
    bool m_mouseSelecting = false;
    bool m_readFailureTold = false;
};

}  // namespace lumeso::ui
