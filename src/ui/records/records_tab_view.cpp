#include "ui/records/records_tab_view.h"

#include "records/exam_store.h"
#include "records/schema.h"
#include "records/sql.h"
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

#include <limits>

namespace lumeso::ui {

namespace {

// The tree menu opens 22 pixels below the top of the row under the mouse.
constexpr int kMenuRowOffset = 22;
// A room importing files exam after exam: the tree is read once they pause.
constexpr int kFollowDelayMs = 150;

}  // namespace

RecordsTabView::RecordsTabView(const Form& form, records::ExamStore& store, Dialogs& dialogs)
    : QObject(form.root()), m_root(form.root()), m_store(store), m_dialogs(dialogs),
      m_tree(form.control(roles::记录树型框)),
      m_model([this](int first, int last) { return readTreeRows(first, last); }), m_view(form),
      m_search(std::make_unique<RecordSearchView>(form, store, dialogs, [this](qint64 key) {
          // A hit another room deleted meanwhile is no longer anywhere in the tree.
          const records::sql::FailureWatch watch;
          if (const std::optional<int> item = m_store.indexOfKey(key))
              chooseItem(*item);
          else
              tellIfFailed(watch, texts::kRecordReadFailed);
      })) {
    m_tree->setModel(&m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &RecordsTabView::onCurrentChanged);
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex& index) { writeExpanded(index, true); });
    connect(m_tree, &QTreeView::collapsed, this, &RecordsTabView::onCollapsed);
    m_followTimer.setSingleShot(true);
    m_followTimer.setInterval(kFollowDelayMs);
    connect(&m_followTimer, &QTimer::timeout, this, &RecordsTabView::followOtherRooms);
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
    m_followTimer.stop();
    const records::sql::FailureWatch watch;
    m_loading = true;
    m_tree->setUpdatesEnabled(false);
    m_model.load(m_store.treeOutline());
    openNewestMonth();
    m_tree->setUpdatesEnabled(true);
    m_loading = false;
    m_store.watchOthersChanges(this, [this] { m_followTimer.start(); });
    tellIfFailed(watch, texts::kTreeReadFailed);
    refindShownExam();
}

QList<records::TreeRow> RecordsTabView::readTreeRows(int first, int last) {
    const records::sql::FailureWatch watch;
    QList<records::TreeRow> rows = m_store.treeRows(first, last);
    tellIfFailed(watch, texts::kTreeReadFailed);
    return rows;
}

void RecordsTabView::tellIfFailed(const records::sql::FailureWatch& watch, const QString& notDone) {
    // One message for one action, however many of its reads failed; shown once the action
    // is over, as reads run inside the tree's own calls too.
    if (!watch.failed() || m_readFailureTold)
        return;
    m_readFailureTold = true;
    const QString message = texts::readFailed(notDone, watch.reason(), m_store.connectionLost());
    QTimer::singleShot(0, this, [this, message] {
        m_readFailureTold = false;
        m_dialogs.notice(m_root, texts::kTitleNotice, message);
    });
}

void RecordsTabView::openNewestMonth() {
    const QModelIndex year = m_model.index(m_model.rowCount() - 1, 0);
    const QModelIndex month = m_model.index(m_model.rowCount(year) - 1, 0, year);
    if (m_model.nodeKind(m_model.itemOf(month)) != NodeKind::Month)
        return;
    // Read now, not when the view next lays itself out: it is what the user looks at first.
    if (m_model.canFetchMore(month))
        m_model.fetchMore(month);
    for (const QModelIndex& index : {year, month}) {
        m_tree->expand(index);
        showOpen(index);
    }
}

void RecordsTabView::showOpen(const QModelIndex& index) {
    const int item = m_model.itemOf(index);
    if (m_model.picture(item) == records::picture::kClosedNode)
        m_model.setPictures(item, records::picture::kOpenNode, records::picture::kOpenNode + 1);
}

QList<qint64> RecordsTabView::expandedKeys(const QModelIndex& parent) const {
    QList<qint64> keys;
    for (int row = 0; row < m_model.rowCount(parent); ++row) {
        const QModelIndex child = m_model.index(row, 0, parent);
        if (!m_tree->isExpanded(child))
            continue;
        if (const std::optional<qint64> key = m_model.keyOf(m_model.itemOf(child)))
            keys << *key;
        keys << expandedKeys(child);
    }
    return keys;
}

void RecordsTabView::followOtherRooms() {
    if (!m_store.isOpen() || m_store.connectionLost())
        return;
    const QList<qint64> fetched = m_model.fetchedKeys();
    const QList<qint64> expanded = expandedKeys();
    const std::optional<qint64> selected = m_model.keyOf(selectedItem());
    const std::optional<qint64> top = m_model.keyOf(m_model.itemOf(m_tree->indexAt(QPoint(0, 0))));
    const auto indexOfKey = [this](std::optional<qint64> key) {
        const std::optional<int> item = key ? m_model.itemOfKey(*key) : std::nullopt;
        return item ? m_model.indexOf(*item) : QModelIndex();
    };
    const records::sql::FailureWatch watch;
    m_loading = true;
    m_tree->setUpdatesEnabled(false);
    m_model.load(m_store.treeOutline());
    for (const qint64 key : fetched)
        if (const QModelIndex index = indexOfKey(key); m_model.canFetchMore(index))
            m_model.fetchMore(index);
    for (const qint64 key : expanded)
        if (const QModelIndex index = indexOfKey(key); index.isValid()) {
            m_tree->expand(index);
            showOpen(index);
        }
    if (const QModelIndex index = indexOfKey(selected); index.isValid())
        m_tree->setCurrentIndex(index);
    if (const QModelIndex index = indexOfKey(top); index.isValid())
        m_tree->scrollTo(index, QAbstractItemView::PositionAtTop);
    m_tree->setUpdatesEnabled(true);
    m_loading = false;
    tellIfFailed(watch, texts::kTreeReadFailed);
    refindShownExam();
}

// A search still running would read a table that is no longer on show.
void RecordsTabView::clearTree() {
    m_search->stop();
    m_followTimer.stop();
    m_model.clear();
    showInView(std::nullopt);
}

void RecordsTabView::refindShownExam() {
    const std::optional<QString> shown = m_view.shownExam();
    if (!shown || !m_store.isOpen()) {
        showInView(std::nullopt);
        return;
    }
    const records::sql::FailureWatch watch;
    showInView(m_store.examByUuid(*shown));
    tellIfFailed(watch, texts::kRecordReadFailed);
}

void RecordsTabView::showInView(const std::optional<records::ExamRecord>& exam) {
    if (exam)
        m_view.show(*exam);
    else
        m_view.showEmpty();
    emit shownExamChanged();
}

void RecordsTabView::addArchived(int index) {
    // Other rooms may have filed meanwhile: every row after the tree's last one joins it.
    for (const records::TreeRow& row : m_store.treeRows(m_model.itemCount(), std::numeric_limits<int>::max()))
        m_model.append(row);
    selectItem(index);
    // The exam just filed, not the table's last: another room may have filed after it.
    showRecord(index);
}

void RecordsTabView::showRecord(int item) {
    const records::sql::FailureWatch watch;
    showInView(m_store.exam(item));
    tellIfFailed(watch, texts::kRecordReadFailed);
}

void RecordsTabView::selectItem(int item) {
    const QModelIndex index = m_model.fetchIndexOf(item);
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
    const records::sql::FailureWatch watch;
    if (const std::optional<records::NodeCount> count = m_store.count(item))
        m_dialogs.notice(m_root, texts::kTitleNotice, records::countMessage(*count));
    else
        tellIfFailed(watch, texts::kCountReadFailed);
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
    const std::optional<qint64> key = m_model.keyOf(item);
    if (!m_dialogs.question(m_root, texts::kTitleAsk, question))
        return;
    // While the question was open another room may have moved the node, or deleted it: the
    // store finds it by its key.
    if (!key || !m_model.itemOfKey(*key))
        return;
    // A running search reads the rows that are about to be renumbered.
    m_search->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const records::WriteResult<records::ExamStore::Deletion> next = m_store.deleteNode(*key);
    if (next) {
        m_model.remove(next->index);
        if (next->selected >= 0) {
            selectItem(next->selected);
            showRecord(next->selected);
        } else {
            m_tree->selectionModel()->clear();
            showInView(std::nullopt);
        }
        emit examsDeleted();
    }
    QApplication::restoreOverrideCursor();
    if (!next)
        m_dialogs.notice(m_root, texts::kTitleNotice, records::writeFailureMessage(next.failure()));
}

}  // namespace lumeso::ui
