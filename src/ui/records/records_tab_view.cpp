#include "ui/records/records_tab_view.h"

#include "records/exam_store.h"
#include "records/schema.h"
#include "records/texts.h"
#include "ui/dialogs.h"
#include "ui/form_roles.h"
#include "ui/records/search_view.h"
#include "ui/tree_menu_position.h"
#include "ui/window_texts.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>

namespace lumeso::ui {

namespace {

// The tree menu opens 22 pixels below the top of the row under the mouse.
constexpr int kMenuRowOffset = 22;

}  // namespace

RecordsTabView::RecordsTabView(const Form& form, records::ExamStore& store, Dialogs& dialogs)
    : QObject(form.root()), m_root(form.root()), m_store(store), m_dialogs(dialogs),
      m_tree(form.control(roles::记录树型框)), m_view(form),
      m_search(std::make_unique<RecordSearchView>(form, store, dialogs, [this](int item) { chooseItem(item); })) {
    m_tree->setModel(&m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &RecordsTabView::onCurrentChanged);
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex& index) { writeExpanded(index, true); });
    connect(m_tree, &QTreeView::collapsed, this, &RecordsTabView::onCollapsed);
    buildMenu();
}

RecordsTabView::~RecordsTabView() = default;

void RecordsTabView::buildMenu() {
    m_menu = new QMenu(m_tree);
    m_menu->setObjectName(QStringLiteral("树形框右键"));
    m_dayCount = m_menu->addAction(texts::kCountDay, this, &RecordsTabView::countSelected);
    m_monthCount = m_menu->addAction(texts::kCountMonth, this, &RecordsTabView::countSelected);
    m_yearCount = m_menu->addAction(texts::kCountYear, this, &RecordsTabView::countSelected);
    m_menu->addSeparator();
    m_deleteExam = m_menu->addAction(texts::kDeleteExam, this, &RecordsTabView::deleteSelected);
    m_deleteMonth = m_menu->addAction(texts::kDeleteMonth, this, &RecordsTabView::deleteSelected);
    m_deleteYear = m_menu->addAction(texts::kDeleteYear, this, &RecordsTabView::deleteSelected);
}

void RecordsTabView::loadTree() {
    m_search->stop();
    m_loading = true;
    m_tree->setUpdatesEnabled(false);
    m_model.load(m_store.treeRows());
    m_tree->setUpdatesEnabled(true);
    m_loading = false;
    refindShownExam();
}

// A search still running would read a table that is no longer on show.
void RecordsTabView::clearTree() {
    m_search->stop();
    m_model.clear();
    showInView(std::nullopt);
}

void RecordsTabView::refindShownExam() {
    const std::optional<QString> shown = m_view.shownExam();
    showInView(shown && m_store.isOpen() ? m_store.examByUuid(*shown) : std::nullopt);
}

void RecordsTabView::showInView(const std::optional<records::ExamRecord>& exam) {
    if (exam)
        m_view.show(*exam);
    else
        m_view.showEmpty();
    emit shownExamChanged();
}

void RecordsTabView::addArchived(int index) {
    for (int item = m_model.itemCount(); item < m_store.rowCount(); ++item) {
        const std::optional<records::TreeRow> row = m_store.treeRow(item);
        if (!row)
            break;
        m_model.append(row->parent, row->text, row->picture, row->selectedPicture);
    }
    selectItem(index);
    showInView(m_store.lastExam());
}

void RecordsTabView::showRecord(int item) { showInView(m_store.exam(item)); }

void RecordsTabView::selectItem(int item) {
    const QModelIndex index = m_model.indexOf(item);
    m_tree->setCurrentIndex(index);
    if (index.isValid())
        m_tree->scrollTo(index);
}

int RecordsTabView::selectedItem() const {
    const QModelIndexList selected = m_tree->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : m_model.itemOf(selected.constFirst());
}

void RecordsTabView::chooseItem(int item) {
    selectItem(item);
    // Only year and month nodes open: the tree would report a childless exam row expanded.
    if (const QModelIndex index = m_model.indexOf(item); m_model.hasChildren(index))
        m_tree->expand(index);
    showRecord(item);
}

bool RecordsTabView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // A right click must not select: the menu concerns the item already selected.
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::RightButton)
                return true;
            m_mouseSelecting = button == Qt::LeftButton;
            break;
        }
        case QEvent::MouseButtonRelease:
            m_mouseSelecting = false;
            break;
        case QEvent::ContextMenu:
            openTreeMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RecordsTabView::onCurrentChanged(const QModelIndex& current) {
    if (m_mouseSelecting && current.isValid())
        showRecord(m_model.itemOf(current));
}

// Writes a node's expanded state to the table and takes its pictures from there. Returns
// the node's item, -1 while the tree is loading.
int RecordsTabView::writeExpanded(const QModelIndex& index, bool expanded) {
    if (m_loading)
        return -1;
    const int item = m_model.itemOf(index);
    if (const std::optional<records::NodePictures> pictures = m_store.setExpanded(item, expanded))
        m_model.setPictures(item, pictures->picture, pictures->selectedPicture);
    return item;
}

// Collapsing the node that holds the exam on show empties the record view.
void RecordsTabView::onCollapsed(const QModelIndex& index) {
    const int item = writeExpanded(index, false);
    const int selected = selectedItem();
    if (item >= 0 && selected >= 0 && m_store.pathToRoot(selected).contains(item))
        showRecord(item);
}

QPoint RecordsTabView::treeMenuPosition(QPoint globalMouse) const {
    const int treeTop = m_tree->mapToGlobal(QPoint(0, 0)).y();
    return {globalMouse.x(), treeMenuTop(globalMouse.y(), treeTop, kMenuRowOffset)};
}

bool RecordsTabView::openTreeMenu(QPoint globalMouse) {
    const int item = selectedItem();
    if (item < 0)
        return false;
    showRecord(item);
    const NodeKind kind = m_model.nodeKind(item);
    m_dayCount->setVisible(kind == NodeKind::Exam);
    m_deleteExam->setVisible(kind == NodeKind::Exam);
    m_monthCount->setVisible(kind == NodeKind::Month);
    m_deleteMonth->setVisible(kind == NodeKind::Month);
    m_yearCount->setVisible(kind == NodeKind::Year);
    m_deleteYear->setVisible(kind == NodeKind::Year);
    m_menu->popup(treeMenuPosition(globalMouse));
    return true;
}

void RecordsTabView::countSelected() {
    const int item = selectedItem();
    if (const std::optional<records::NodeCount> count = m_store.count(item))
        m_dialogs.notice(m_root, texts::kTitleNotice, records::countMessage(*count));
}

void RecordsTabView::deleteSelected() {
    const int item = selectedItem();
    if (item < 0)
        return;
    // Every deletion asks first; an exam is named, as the menu acts on the selected one.
    const NodeKind kind = m_model.nodeKind(item);
    const QString question = kind == NodeKind::Exam    ? texts::deleteExamQuestion(m_model.text(item))
                             : kind == NodeKind::Month ? records::texts::kDeleteMonthQuestion
                                                       : records::texts::kDeleteYearQuestion;
    if (!m_dialogs.question(m_root, texts::kTitleAsk, question))
        return;
    // A running search reads the rows that are about to be renumbered.
    m_search->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const records::WriteResult<int> next = m_store.deleteSubtree(item);
    if (next) {
        m_model.remove(item);
        if (*next >= 0) {
            selectItem(*next);
            showRecord(*next);
        } else {
            m_tree->selectionModel()->clear();
            showInView(std::nullopt);
        }
        emit examsDeleted();
    }
    QApplication::restoreOverrideCursor();
    if (!next)
        m_dialogs.notice(m_root, texts::kTitleNotice, records::writeErrorMessage(next.error()));
}

}  // namespace lumeso::ui
