/*
 * Connects one layout's organ check boxes, pick list and quick-text buttons to a FindingsPanel
 * state object. Left clicks set ticks, right presses open that organ's pick list, list check
 * changes set entry ticks, and the buttons confirm, clear, or write a generated description,
 * conclusion or remarks into the report boxes. Every change goes to the state, whose onChanged
 * callback redraws all boxes and the list from it and emits findingsChanged. The view keeps no
 * findings of its own. m_redrawing keeps the list's own item changes from feeding back into the
 * state while the list is redrawn.
 */
#include "ui/findings/findings_panel_view.h"

#include "common/gbk.h"
#include "conclusion/conclusion.h"
#include "conclusion/remarks.h"
#include "findings/description.h"
#include "ui/form_roles.h"
#include "ui/single_clicks.h"
#include "ui/text_boxes.h"

#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace lumeso::ui {

using findings::Organ;

namespace {

// Caption colour for organs whose state reports CaptionColour::Blue; black otherwise.
const QColor kPickedCaption(0, 0, 255);
const QColor kPlainCaption(0, 0, 0);

// The frame rises above the box: its bottom edge a few pixels below the box's top.
struct PickListOffsets {
    int left;
    // For example, in the small layout the frame's bottom lands 5 px below the box's top and its
    // left edge 10 px left of the box.
    int bottomBelowBoxTop;
};
PickListOffsets pickListOffsets(Layout layout) {
    return layout == Layout::Small ? PickListOffsets{-10, 5} : PickListOffsets{0, 4};
}

// The report boxes hold lines separated by "\n"; generated texts break lines with CR LF.
}  // namespace

FindingsPanelView::FindingsPanelView(const Form& form, findings::FindingsPanel& state, ReportTypeSource reportType)
    : QObject(form.root()), m_form(form), m_state(state), m_reportType(std::move(reportType)),
      m_pickFrame(m_form.control(roles::疾病选择外形框)), m_pickList(m_form.control(roles::疾病选择列表框)),
      m_organPages(m_form.control(roles::模板高级选择夹)) {
    // One box per organ; m_organOfBox maps each box back to its organ for the event filter and for
    // redraw.
    for (const findings::OrganInfo& organ : findings::organs()) {
        auto* box = organBox(organ.organ);
        m_organOfBox.insert(box, organ.organ);
        // No context menu appears on a right click, neither the box's nor a parent's, so the right
        // press serves only as the pick-list request.
        box->setContextMenuPolicy(Qt::PreventContextMenu);
        box->installEventFilter(this);
        // clicked carries the box's new state; the organ is captured by value for each box.
        connect(box, &QCheckBox::clicked, this, [this, organ = organ.organ](bool on) { m_state.setTicked(organ, on); });
    }
    // itemChanged also fires when redrawPickList sets check states; onEntryChanged drops those
    // through m_redrawing.
    connect(m_pickList, &QListWidget::itemChanged, this, &FindingsPanelView::onEntryChanged);
    connect(m_form.control(roles::确认并退出按钮), &QPushButton::clicked, this, [this] { m_state.confirmPickList(); });
    connect(m_form.control(roles::清空所有项按钮), &QPushButton::clicked, this, [this] { m_state.clearPickList(); });
    connect(m_form.control(roles::清空选择按钮), &QPushButton::clicked, this, [this] { m_state.clearAll(); });
    connectSingleClicks(m_form.control(roles::快速描述按钮), this, [this] { appendDescription(); });
    connectSingleClicks(m_form.control(roles::快速结论按钮), this, [this] { appendConclusion(); });
    connect(m_form.control(roles::快速备注按钮), &QPushButton::clicked, this, &FindingsPanelView::replaceRemarks);
    if (m_form.layout() == Layout::Small) {
        // The two organ pages have no captions and are turned by their picture buttons, so the
        // empty tab bar would only take room from the fourth row of boxes.
        m_form.control(roles::模板高级选择夹)->tabBar()->hide();
        for (auto role : {roles::图形按钮1, roles::图形按钮2})
            connect(m_form.control(role), &QToolButton::clicked, this, &FindingsPanelView::turnPage);
    }
    // The state calls this after each change; the boxes are redrawn before listeners hear of it.
    m_state.onChanged = [this] {
        redraw();
        emit findingsChanged();
    };
    // The first draw comes from the state as it stands before any change.
    redraw();
}

QCheckBox* FindingsPanelView::organBox(Organ organ) const {
    // Organ numbers count from 1 while organBoxes indexes from 0, so organ 1 maps to element 0.
    return m_form.control(roles::organBoxes[findings::number(organ) - 1]);
}

bool FindingsPanelView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* box = qobject_cast<QCheckBox*>(watched);
        // Only right presses on registered organ boxes are consumed; left presses go on and become
        // clicked.
        if (box && m_organOfBox.contains(box) && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            openPickList(m_organOfBox.value(box));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FindingsPanelView::openPickList(Organ organ) {
    // If the state refuses to open the list, the frame is not moved.
    if (m_state.openPickList(organ))
        placePickList(organ);
}

void FindingsPanelView::placePickList(Organ organ) {
    const QCheckBox* box = organBox(organ);
    // Mapped into the frame's parent so that the move below is in the frame's own coordinates.
    const QPoint boxTopLeft = box->mapTo(m_pickFrame->parentWidget(), QPoint(0, 0));
    const PickListOffsets offsets = pickListOffsets(m_form.layout());
    // For example, in the large layout, with the box top at y=300 and a frame 200 high, the
    // frame's top goes to 300+4-200 = 104, so its bottom sits at 304.
    m_pickFrame->move(boxTopLeft.x() + offsets.left,
                      boxTopLeft.y() + offsets.bottomBelowBoxTop - m_pickFrame->height());
    m_pickFrame->raise();
}

void FindingsPanelView::onEntryChanged(QListWidgetItem* item) {
    if (m_redrawing)
        return;
    // List rows count from 0; the state's entries count from 1.
    m_state.setEntryTicked(m_pickList->row(item) + 1, item->checkState() == Qt::Checked);
}

void FindingsPanelView::redraw() {
    for (auto it = m_organOfBox.cbegin(); it != m_organOfBox.cend(); ++it) {
        QCheckBox* box = it.key();
        // setChecked does not emit clicked, so redrawing never echoes back into the state.
        box->setChecked(m_state.ticked(it.value()));
        QPalette palette = box->palette();
        const bool blue = m_state.captionColour(it.value()) == findings::CaptionColour::Blue;
        palette.setColor(QPalette::WindowText, blue ? kPickedCaption : kPlainCaption);
        box->setPalette(palette);
    }
    redrawPickList();
}

void FindingsPanelView::redrawPickList() {
    m_redrawing = true;
    // The list is rebuilt only when its organ changes, so its items survive redraws caused by
    // ticks.
    if (m_state.pickListOrgan() != m_listedOrgan) {
        m_pickList->clear();
        m_listedOrgan = m_state.pickListOrgan();
        for (const QString& entry : m_state.pickListEntries()) {
            auto* item = new QListWidgetItem(entry, m_pickList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
    }
    const QList<bool> ticks = m_state.pickListTicks();
    // Check states are rewritten row by row from the state on every redraw.
    for (int row = 0; row < ticks.size(); ++row)
        m_pickList->item(row)->setCheckState(ticks[row] ? Qt::Checked : Qt::Unchecked);
    m_pickFrame->setVisible(m_state.pickListOpen());
    m_redrawing = false;
}

void FindingsPanelView::turnPage() {
    if (!m_state.canTurnPage())
        return;
    // There are two pages, so each turn toggles between 0 and 1.
    m_organPages->setCurrentIndex(m_organPages->currentIndex() == 0 ? 1 : 0);
}

void FindingsPanelView::appendDescription() {
    // The report type is read through the callback at click time.
    appendToBox(m_form.control(roles::超声所见编辑框),
                findings::generateDescription(m_state.selection(), m_reportType()));
}

void FindingsPanelView::appendConclusion() {
    appendToBox(m_form.control(roles::超声提示编辑框), conclusion::generateConclusion(m_state.selection()));
}

void FindingsPanelView::replaceRemarks() {
    // Unlike description and conclusion, the remarks replace the box's whole text.
    m_form.control(roles::备注编辑框)
        ->setPlainText(text::toBoxLineBreaks(conclusion::quickRemarks(m_state.selection())));
}

}  // namespace lumeso::ui
