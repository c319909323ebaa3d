/*
 * Drives a record search from the search group's controls. start() checks the five boxes and the
 * keyword scope, then creates a records::Search over the exam store. A zero-interval timer then
 * calls step() again and again; each call scans up to kRowsPerStep rows and appends the newly
 * found hits to the result list. The live Search object is the running state, and finish() drops
 * it, restores the button captions and emits hint and finished. Store reads run under a
 * sql::FailureWatch, so a failed read ends the search with a notice while the hits found so far
 * stay listed.
 */
#include "ui/records/search_view.h"

#include "records/exam_store.h"
#include "records/sql.h"
#include "records/texts.h"
#include "ui/dialogs.h"
#include "ui/form_roles.h"
#include "ui/records/tree_pictures.h"
#include "ui/window_texts.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace lumeso::ui {

namespace {

// Rows looked at between two turns of the window's event loop: about 10 ms of scanning, so a
// large archive is searched at nearly full speed while the window and its stop button respond.
constexpr int kRowsPerStep = 2000;

// Column indices used when lines are built and read back; NameColumn also carries the hit's key
// under Qt::UserRole.
enum ResultColumn { NameColumn, SexColumn, PathColumn, NumberColumn };

// The stored path joins its parts with backslashes, which read like a file path.
QString shownPath(QString path) { return path.replace(u'\\', u'/'); }

}  // namespace

RecordSearchView::RecordSearchView(const Form& form, records::ExamStore& store, Dialogs& dialogs, ChooseItem chooseItem)
    : m_dialogs(dialogs), m_store(store), m_chooseItem(std::move(chooseItem)), m_root(form.root()) {
    // The form must supply every one of these roles: the pointers are used below without a check.
    m_name = form.control(roles::搜姓名编辑框);
    m_requestingDoctor = form.control(roles::开单人编辑框);
    m_examiningDoctor = form.control(roles::报告人编辑框);
    m_keyword = form.control(roles::关键字编辑框);
    m_exclusion = form.control(roles::排除字编辑框);
    m_scopeLabel = form.control(roles::关键字标签);
    m_scopeSpinner = form.control(roles::关键字调节器);
    m_searchButton = form.control(roles::搜索按钮);
    m_clearButton = form.control(roles::清空搜索按钮);
    m_results = form.control(roles::搜索结果超级列表框);

    // The filter lets eventFilter empty a box on double click.
    for (QLineEdit* edit : {m_name, m_requestingDoctor, m_examiningDoctor, m_keyword, m_exclusion})
        edit->installEventFilter(this);
    // m_scope starts at All, so the label shows that scope before the spinner is first turned.
    m_scopeLabel->setText(records::scopeLabel(m_scope));
    // The spinner only gives up and down steps; it always returns to 0.
    m_scopeSpinner->setRange(-1, 1);
    // Starting from 0, a click up yields 1 and a click down yields -1, which turnScope reads as
    // the direction.
    m_scopeSpinner->setValue(0);
    m_scopeSpinner->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // valueChanged hands the spinner's new value to turnScope as its step count.
    connect(m_scopeSpinner, &QSpinBox::valueChanged, this, &RecordSearchView::turnScope);

    m_results->setColumnCount(4);
    m_results->setHeaderLabels(texts::kResultColumns);
    m_results->setRootIsDecorated(false);
    // NumberColumn keeps its default width; PathColumn is later resized to its contents.
    for (const auto& [column, width] : {std::pair{NameColumn, 72}, {SexColumn, 36}, {PathColumn, 150}})
        m_results->setColumnWidth(column, width);
    m_results->setUniformRowHeights(true);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_results, &QTreeWidget::itemClicked, this, &RecordSearchView::onResultChosen);
    // Both a single click and an activation choose a result.
    connect(m_results, &QTreeWidget::itemActivated, this, &RecordSearchView::onResultChosen);

    connect(m_searchButton, &QPushButton::clicked, this, &RecordSearchView::start);
    connect(m_clearButton, &QPushButton::clicked, this, &RecordSearchView::clearOrStop);
    // With interval 0 the timer fires each time the event loop has handled its pending events, so
    // scan steps alternate with window events.
    m_stepTimer.setInterval(0);
    connect(&m_stepTimer, &QTimer::timeout, this, &RecordSearchView::step);
}

RecordSearchView::~RecordSearchView() = default;

// Example: the user clicks up, the value becomes 1, the scope moves one step up and the label
// follows. The spinner is then put back to 0 under a QSignalBlocker, so the reset does not call
// this method again.
void RecordSearchView::turnScope(int steps) {
    // A value of 0 is the spinner's resting value, not a step.
    if (steps == 0)
        return;
    m_scope = steps > 0 ? records::scopeUp(m_scope) : records::scopeDown(m_scope);
    m_scopeLabel->setText(records::scopeLabel(m_scope));
    const QSignalBlocker quiet(m_scopeSpinner);
    m_scopeSpinner->setValue(0);
}

// Only double clicks on the filtered line edits are consumed; every other event takes the default
// path.
bool RecordSearchView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            edit->clear();
            // Returning true keeps the double click from reaching the box after it has been
            // emptied.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RecordSearchView::start() {
    // m_search is non-null while a scan runs, so a second press of 搜索 does nothing.
    if (running())
        return;
    // The five box texts and the current scope pass through records::withoutSpaces before they are
    // checked or searched.
    const records::SearchCriteria criteria = records::withoutSpaces({m_name->text(),
                                                                     m_requestingDoctor->text(),
                                                                     m_examiningDoctor->text(),
                                                                     m_keyword->text(),
                                                                     m_exclusion->text(),
                                                                     m_scope});
    // An Empty result only informs the user. On Overlap the exclusion box is emptied, so pressing
    // 搜索 again searches without it.
    switch (records::checkCriteria(criteria)) {
    case records::CriteriaProblem::Empty:
        m_searchButton->setText(texts::kSearchCaption);
        m_dialogs.notice(m_root, texts::kTitleNotice, records::texts::kNothingToSearch);
        return;
    case records::CriteriaProblem::Overlap:
        m_dialogs.warning(m_root, texts::kTitleError, records::texts::kExclusionOverlaps);
        m_exclusion->clear();
        return;
    case records::CriteriaProblem::None:
        break;
    }
    m_searchButton->setText(texts::kSearchingCaption);
    m_clearButton->setText(texts::kStopCaption);
    // The list is emptied and m_hitsShown reset to 0, so addHits starts from the new search's
    // first hit; the empty hint removes the previous progress or "nothing found" text.
    m_results->clear();
    m_hitsShown = 0;
    emit hint({});
    // The watch exists before the Search is built, so a read failure during construction is caught
    // too.
    const records::sql::FailureWatch watch;
    m_search = std::make_unique<records::Search>(m_store, criteria);
    // On failure endIfFailed has already called finish, which drops the search, and the timer is
    // never started.
    if (!endIfFailed(watch))
        m_stepTimer.start();
}

void RecordSearchView::step() {
    // Once finish has dropped the search, a late timeout does nothing.
    if (!m_search)
        return;
    const records::sql::FailureWatch watch;
    // step reports whether rows remain to be scanned.
    const bool more = m_search->step(kRowsPerStep);
    // The hits are listed before the failure check, so rows found in this step stay visible even
    // when it failed.
    addHits();
    if (endIfFailed(watch))
        return;
    // A finished scan ends as completed, which may show "nothing found". Otherwise progress is
    // hinted only for a scan that reads every row rather than using an index.
    if (!more)
        finish(true);
    else if (!m_search->usesIndex())
        emit hint(texts::scanProgress(m_search->percentDone()));
}

// Returns true when it has ended the search, so the caller returns at once.
bool RecordSearchView::endIfFailed(const records::sql::FailureWatch& watch) {
    if (!watch.failed())
        return false;
    // The hits found so far stay listed; "nothing found" would be wrong.
    finish(false);
    m_dialogs.notice(m_root,
                     texts::kTitleNotice,
                     texts::readFailed(texts::kSearchReadFailed, watch.reason(), m_store.connectionLost()));
    return true;
}

// m_hitsShown counts hits already listed. Example: 5 are listed and the search now holds 12, so 7
// new lines are built and added in one call.
void RecordSearchView::addHits() {
    const QList<records::SearchHit>& hits = m_search->hits();
    QList<QTreeWidgetItem*> lines;
    for (; m_hitsShown < hits.size(); ++m_hitsShown) {
        const records::SearchHit& hit = hits[m_hitsShown];
        auto* line =
            new QTreeWidgetItem(QStringList{hit.name, hit.sex, shownPath(hit.path), QString::number(hit.number)});
        // The same picture is given for the plain and the selected state, so the icon does not
        // change when the line is selected.
        line->setIcon(NameColumn, treepictures::icon(hit.picture, hit.picture));
        // onResultChosen reads this key back and passes it to the chooseItem callback.
        line->setData(NameColumn, Qt::UserRole, hit.key);
        lines.append(line);
    }
    // Nothing new: the list and the path column's width are left alone.
    if (lines.isEmpty())
        return;
    m_results->addTopLevelItems(lines);
    // The path column grows to its longest line; the list scrolls sideways.
    m_results->resizeColumnToContents(PathColumn);
}

void RecordSearchView::stop() {
    if (!m_search)
        return;
    // addHits runs before finish because finish destroys the Search, and its hits with it.
    m_search->stop();
    addHits();
    finish(false);
}

// The timer stops first so no further step runs; resetting m_search makes running() false.
void RecordSearchView::finish(bool completed) {
    m_stepTimer.stop();
    m_search.reset();
    m_searchButton->setText(texts::kSearchCaption);
    m_clearButton->setText(texts::kClearCaption);
    // Example: a completed scan with 0 lines shows kNothingFound, while a stopped or failed scan
    // clears the hint.
    emit hint(completed && m_results->topLevelItemCount() == 0 ? texts::kNothingFound : QString());
    emit finished();
}

// While a scan runs, the clear button carries the stop caption, so the same button stops it.
void RecordSearchView::clearOrStop() {
    if (running())
        stop();
    else
        m_results->clear();
}

void RecordSearchView::onResultChosen(QTreeWidgetItem* line) {
    // The stored key comes back as a QVariant and is read as a 64-bit key.
    if (line)
        m_chooseItem(line->data(NameColumn, Qt::UserRole).toLongLong());
}

}  // namespace lumeso::ui
