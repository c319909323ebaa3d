/*
 * Drives one template editor's widgets on top of a templates::TemplateEditor, which holds the
 * rules and the file. Tree, box and button events become calls on that editor, and its results are
 * shown again in the boxes. rebuildTree refills the tree from the file. itemOf maps a tree item
 * back to a TreeItem by name plus a copy number that counts earlier siblings with the same name.
 * m_quiet blocks display and icon handling while the code changes the tree itself. Saves, moves,
 * renames and deletes end with fileChanged.
 */
#include "ui/templates/template_editor_view.h"

#include "common/gbk.h"
#include "templates/template_texts.h"
#include "ui/dialogs.h"
#include "ui/form_rules.h"
#include "ui/hints/hint_line.h"
#include "ui/records/tree_pictures.h"
#include "ui/tree_menu_position.h"
#include "ui/window_texts.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeWidget>

namespace lumeso::ui {

namespace {

using templates::EditorControl;
namespace templateTexts = templates::texts;

// Holds each item's 1-based place among its siblings; rebuildTree sets it.
constexpr int kPositionRole = Qt::UserRole;
// Holds an Icon value as an int. isOrganItem relies on the organ values 0 to 3 being below
// Disease.
constexpr int kIconRole = Qt::UserRole + 1;
// The tree menu opens 25 pixels below the top of the row under the mouse.
constexpr int kMenuRowOffset = 25;

// Caption colours for the state check box; setEditing uses the first while editing and the second
// while calling.
const QColor kEditingColour(255, 0, 0);
const QColor kCallingColour(128, 128, 128);

// A sheet with text lines: a disease entry, brighter when selected.
QPixmap entryPicture(bool selected) {
    QPixmap pixmap(treepictures::kSize, treepictures::kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(selected ? QColor(0, 90, 200) : QColor(110, 110, 110), 1));
    painter.setBrush(selected ? QColor(225, 240, 255) : Qt::white);
    // The half-pixel offsets centre the 1-pixel pen on whole pixels, so the antialiased edges stay
    // sharp.
    painter.drawRect(QRectF(3.5, 1.5, 9, 13));
    // Draws three text lines, 3 pixels apart, inside the sheet.
    for (int y : {5, 8, 11})
        painter.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    return pixmap;
}

QIcon entryIcon() {
    QIcon icon(entryPicture(false));
    // The brighter picture is added for QIcon::Selected, so the tree uses it while the item is
    // selected.
    icon.addPixmap(entryPicture(true), QIcon::Selected);
    return icon;
}

bool isRightPress(const QEvent* event) {
    // Casts to QMouseEvent only after the type check, so other events are never treated as mouse
    // events.
    return event->type() == QEvent::MouseButtonPress
           && static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
}

}  // namespace

TemplateEditorView::TemplateEditorView(TemplateEditorWidgets widgets, templates::TemplateFile& file,
                                       templates::EditorKind kind, Dialogs& dialogs,
                                       std::function<void(int)> storeFontSize)
    : QObject(widgets.tree), m_widgets(std::move(widgets)), m_editor(file, kind), m_dialogs(dialogs),
      m_storeFontSize(std::move(storeFontSize)) {
    m_widgets.tree->setHeaderHidden(true);
    m_widgets.tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Items become editable only through startRename, which adds ItemIsEditable and then calls
    // editItem.
    m_widgets.tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    buildMenus();
    connectControls();
    watchControls();
    // Every editor starts in calling mode; this also sets the check box colour, the confirm
    // caption and any frame title.
    setEditing(false);
}

void TemplateEditorView::buildMenus() {
    // Both menus are owned by the tree's top-level window, not by this object.
    QWidget* owner = m_widgets.tree->window();
    m_treeMenu = new QMenu(owner);
    m_treeMenu->addAction(templateTexts::kRename, this, &TemplateEditorView::startRename);
    m_treeMenu->addSeparator();
    m_treeMenu->addAction(templateTexts::kPick, this, &TemplateEditorView::pickCurrent);
    m_treeMenu->addAction(templateTexts::kMoveBefore, this, [this] { moveToCurrent(templates::Placement::Before); });
    m_treeMenu->addAction(templateTexts::kMoveAfter, this, [this] { moveToCurrent(templates::Placement::After); });
    m_treeMenu->addSeparator();
    m_treeMenu->addAction(templateTexts::kDelete, this, &TemplateEditorView::deleteCurrent);

    m_boxMenu = new QMenu(owner);
    QMenu* sizes = m_boxMenu->addMenu(ui::texts::kFontSizeMenu);
    const QList<QString> captions = fontSizeMenuCaptions();
    // kFontSizes and the captions are read at the same index, so fontSizeMenuCaptions must give at
    // least one caption per size.
    for (std::size_t item = 0; item < kFontSizes.size(); ++item) {
        const int points = kFontSizes[item];
        sizes->addAction(captions.at(static_cast<qsizetype>(item)), this, [this, points] {
            // The size is applied first and stored second, so a failed store still leaves the new
            // size on the boxes.
            applyFontSize(points);
            m_storeFontSize(points);
        });
    }
    m_boxMenu->addAction(ui::texts::kClear, this, [this] {
        // m_menuBox is set by the right-press filter just before this menu pops up.
        if (m_menuBox)
            m_menuBox->clear();
    });
}

void TemplateEditorView::connectControls() {
    QTreeWidget* tree = m_widgets.tree;
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        onCurrentItemChanged(current);
    });
    connect(tree, &QTreeWidget::itemExpanded, this, &TemplateEditorView::onItemExpanded);
    connect(tree, &QTreeWidget::itemCollapsed, this, &TemplateEditorView::onItemCollapsed);
    connect(tree, &QTreeWidget::customContextMenuRequested, this, &TemplateEditorView::popupTreeMenu);
    // closeEditor fires whenever the inline editor closes, committed or not. finishRename does
    // nothing unless a rename is under way.
    connect(tree->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &TemplateEditorView::finishRename);
    // This uses clicked, not toggled. setChecked inside setEditing does not emit clicked, so the
    // handler cannot call itself again.
    connect(m_widgets.editing, &QCheckBox::clicked, this, [this](bool editing) {
        setEditing(editing);
        focusDescriptionInWindow();
    });
    connect(m_widgets.confirm, &QPushButton::clicked, this, &TemplateEditorView::confirm);
    connect(m_widgets.restore, &QPushButton::clicked, this, [this] { showBoxes(m_editor.restore()); });
}

void TemplateEditorView::watch(QWidget* widget, EditorControl control) {
    // Mouse tracking delivers MouseMove with no button held, so the hint follows the pointer.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    m_hinted.insert(widget, control);
}

void TemplateEditorView::watchControls() {
    watch(m_widgets.organ, EditorControl::OrganBox);
    watch(m_widgets.disease, EditorControl::DiseaseBox);
    // The text boxes' viewports receive the mouse events. eventFilter reaches each box through the
    // viewport's parent().
    watch(m_widgets.description->viewport(), EditorControl::DescriptionBox);
    watch(m_widgets.conclusion->viewport(), EditorControl::ConclusionBox);
    watch(m_widgets.confirm, EditorControl::ConfirmButton);
    watch(m_widgets.editing, EditorControl::EditCheckBox);
    watch(m_widgets.restore, EditorControl::RestoreButton);
    watch(m_widgets.tree->viewport(), EditorControl::Tree);
    // The tree widget itself is not put in m_hinted; it is filtered only for its focus-out events.
    m_widgets.tree->installEventFilter(this);  // focus changes
    for (QLabel* caption : m_widgets.captions)
        watch(caption, EditorControl::Caption);
    // These surfaces get the filter but no control, so eventFilter clears the hint only where no
    // child widget lies under the pointer.
    for (QWidget* surface : m_widgets.clearingSurfaces) {
        surface->setMouseTracking(true);
        surface->installEventFilter(this);
    }
    // The built-in menu is turned off; eventFilter opens m_boxMenu on a right press instead.
    for (QPlainTextEdit* box : {m_widgets.description, m_widgets.conclusion})
        box->setContextMenuPolicy(Qt::PreventContextMenu);
}

bool TemplateEditorView::eventFilter(QObject* watched, QEvent* event) {
    // Events on the tree widget itself are only checked for a focus loss and are never consumed.
    if (watched == m_widgets.tree) {
        // The tree's own menu takes the focus for a moment; that keeps the pick.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_editor.forgetPick();
        return false;
    }
    // Mouse moves are never consumed, so the watched widgets still get them.
    if (event->type() == QEvent::MouseMove) {
        if (const auto hinted = m_hinted.constFind(watched); hinted != m_hinted.cend()) {
            showHint(m_editor.hint(*hinted));
        } else if (auto* surface = qobject_cast<QWidget*>(watched)) {
            // position() is relative to the watched widget, which is the frame childAt expects.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (!surface->childAt(at))
                showHint({});
        }
        return false;
    }
    // From here on, only watched controls are handled.
    const auto hinted = m_hinted.constFind(watched);
    if (hinted == m_hinted.cend())
        return false;
    const EditorControl control = *hinted;
    const bool isBox = control == EditorControl::OrganBox || control == EditorControl::DiseaseBox
                       || control == EditorControl::DescriptionBox || control == EditorControl::ConclusionBox;
    // A double click on a box clears it. Returning true stops the box's own double-click handling.
    if (isBox && event->type() == QEvent::MouseButtonDblClick) {
        // The line edits are watched directly. The plain-text boxes are watched through their
        // viewports, hence parent().
        if (auto* line = qobject_cast<QLineEdit*>(watched))
            line->clear();
        else
            qobject_cast<QPlainTextEdit*>(watched->parent())->clear();
        return true;
    }
    if ((control == EditorControl::DescriptionBox || control == EditorControl::ConclusionBox) && isRightPress(event)) {
        // Remembers the box that the menu's clear action applies to.
        m_menuBox = qobject_cast<QPlainTextEdit*>(watched->parent());
        m_boxMenu->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return false;
}

// Field order is organ, disease, description, conclusion.
templates::Boxes TemplateEditorView::boxes() const {
    return {m_widgets.organ->text(),
            m_widgets.disease->text(),
            m_widgets.description->toPlainText(),
            m_widgets.conclusion->toPlainText()};
}

void TemplateEditorView::showBoxes(const templates::Boxes& boxes) {
    m_widgets.organ->setText(boxes.organ);
    m_widgets.disease->setText(boxes.disease);
    m_widgets.description->setPlainText(boxes.description);
    m_widgets.conclusion->setPlainText(boxes.conclusion);
}

void TemplateEditorView::showHint(const QString& text) { hints::showHint(*m_widgets.hint, text); }

void TemplateEditorView::setEditing(bool editing) {
    m_editor.setEditing(editing);
    m_widgets.editing->setChecked(editing);
    QPalette palette = m_widgets.editing->palette();
    palette.setColor(QPalette::WindowText, editing ? kEditingColour : kCallingColour);
    m_widgets.editing->setPalette(palette);
    m_widgets.confirm->setText(m_editor.confirmCaption());
    if (m_widgets.frame)
        m_widgets.frame->setTitle(m_editor.frameCaption());
}

void TemplateEditorView::focusDescriptionInWindow() {
    if (m_editor.kind() == templates::EditorKind::Window)
        m_widgets.description->setFocus();
}

void TemplateEditorView::applyFontSize(int points) {
    for (QWidget* box : std::initializer_list<QWidget*>{
             m_widgets.organ, m_widgets.disease, m_widgets.description, m_widgets.conclusion}) {
        QFont font = box->font();
        font.setPointSize(points);
        box->setFont(font);
    }
}

// ---- the tree -------------------------------------------------------------------------------

bool TemplateEditorView::isOrganItem(const QTreeWidgetItem* item) {
    // Organ items store Closed to OpenSelected (0 to 3) and disease items store Disease (4), so <=
    // OpenSelected separates the two kinds.
    return item->data(0, kIconRole).toInt() <= static_cast<int>(Icon::OpenSelected);
}

namespace {

// How many items before this one, under the same parent, carry the same name: the copy of
// a name a hand-edited file repeats.
qsizetype copyNumber(const QTreeWidgetItem* item) {
    // Example: for siblings A, B, a, A the last A gets 2, because the comparison ignores case.
    const QTreeWidgetItem* parent = item->parent();
    QTreeWidget* tree = item->treeWidget();
    auto* self = const_cast<QTreeWidgetItem*>(item);  // Qt's index look-ups take no const item
    // Top-level items have no parent, so their index comes from the tree.
    const int position = parent ? parent->indexOfChild(self) : tree->indexOfTopLevelItem(self);
    qsizetype copies = 0;
    for (int i = 0; i < position; ++i) {
        const QTreeWidgetItem* before = parent ? parent->child(i) : tree->topLevelItem(i);
        if (before->text(0).compare(item->text(0), Qt::CaseInsensitive) == 0)
            ++copies;
    }
    return copies;
}

}  // namespace

templates::TreeItem TemplateEditorView::itemOf(const QTreeWidgetItem* item) {
    // An organ item has no disease and a disease copy of 0. A disease item takes its organ name
    // and organ copy number from its parent.
    if (isOrganItem(item))
        return {item->text(0), {}, copyNumber(item), 0};
    return {item->parent()->text(0), item->text(0), copyNumber(item->parent()), copyNumber(item)};
}

void TemplateEditorView::setOrganIcon(QTreeWidgetItem* item, bool open) {
    // kIconRole records the state, so the expand and collapse handlers change the icon only when
    // it does not match.
    item->setData(0, kIconRole, static_cast<int>(open ? Icon::Open : Icon::Closed));
    item->setIcon(0, open ? treepictures::icon(6, 7) : treepictures::icon(4, 5));
}

// Names must match exactly, with case, and copy numbers are ignored. The result is the first organ
// of that name, or the first disease of that name under any organ with that name, in tree order.
QTreeWidgetItem* TemplateEditorView::findItem(const templates::TreeItem& wanted) const {
    for (int i = 0; i < m_widgets.tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* organ = m_widgets.tree->topLevelItem(i);
        if (organ->text(0) != wanted.organ)
            continue;
        if (wanted.isOrgan())
            return organ;
        for (int j = 0; j < organ->childCount(); ++j)
            if (organ->child(j)->text(0) == wanted.disease)
                return organ->child(j);
    }
    return nullptr;
}

void TemplateEditorView::rebuildTree() {
    QTreeWidget* tree = m_widgets.tree;
    // Quiet mode keeps clear() and the refill, which change the current item, from showing any
    // item.
    m_quiet = true;
    // A rename under way points at an item that clear() deletes, so it is dropped.
    m_renaming = nullptr;
    // Repainting is turned off until the whole tree is filled.
    tree->setUpdatesEnabled(false);
    tree->clear();
    const QIcon entry = entryIcon();
    int organPosition = 0;
    for (const templates::OrganNode& node : m_editor.file().tree()) {
        auto* organ = new QTreeWidgetItem(tree, QStringList{node.organ});
        // Positions count from 1, both among organs and among each organ's diseases.
        organ->setData(0, kPositionRole, ++organPosition);
        setOrganIcon(organ, false);
        int diseasePosition = 0;
        for (const QString& disease : node.diseases) {
            auto* item = new QTreeWidgetItem(organ, QStringList{disease});
            item->setData(0, kPositionRole, ++diseasePosition);
            item->setData(0, kIconRole, static_cast<int>(Icon::Disease));
            item->setIcon(0, entry);
        }
    }
    // Leaves no item current, as the header states.
    tree->setCurrentItem(nullptr);
    tree->setUpdatesEnabled(true);
    m_quiet = false;
}

void TemplateEditorView::followOtherEditor() {
    rebuildTree();
    // The rebuilt tree no longer holds the item the editor last loaded, so the editor forgets it.
    m_editor.forgetLoaded();
}

void TemplateEditorView::expandQuietly(QTreeWidgetItem* organ) {
    if (!organ)
        return;
    // setExpanded emits itemExpanded. Quiet mode makes onItemExpanded return early, so no item
    // becomes current, and the icon is set here instead.
    m_quiet = true;
    organ->setExpanded(true);
    m_quiet = false;
    setOrganIcon(organ, true);
}

void TemplateEditorView::onCurrentItemChanged(QTreeWidgetItem* current) {
    // Nothing is shown while the code changes the tree, or when no item is current.
    if (m_quiet || !current)
        return;
    // When show returns nothing, the boxes keep what is typed in them.
    if (const auto shown = m_editor.show(itemOf(current), boxes()))
        showBoxes(*shown);
}

void TemplateEditorView::onItemExpanded(QTreeWidgetItem* item) {
    if (m_quiet)
        return;
    if (isOrganItem(item) && item->data(0, kIconRole).toInt() == static_cast<int>(Icon::Closed))
        setOrganIcon(item, true);
    // Expanding while no item is current makes the expanded item current, and onCurrentItemChanged
    // then shows it.
    if (!m_widgets.tree->currentItem())
        m_widgets.tree->setCurrentItem(item);
}

void TemplateEditorView::onItemCollapsed(QTreeWidgetItem* item) {
    if (m_quiet)
        return;
    if (isOrganItem(item) && item->data(0, kIconRole).toInt() == static_cast<int>(Icon::Open))
        setOrganIcon(item, false);
}

void TemplateEditorView::popupTreeMenu(QPoint position) {
    QTreeWidget* tree = m_widgets.tree;
    // No menu opens over empty space.
    if (!tree->itemAt(position))
        return;
    const QPoint mouse = tree->viewport()->mapToGlobal(position);
    m_treeMenu->popup(QPoint(mouse.x(), treeMenuTop(mouse.y(), tree->mapToGlobal(QPoint(0, 0)).y(), kMenuRowOffset)));
}

void TemplateEditorView::startRename() {
    // Any pending pick is dropped, as in delete and in a new pick.
    m_editor.forgetPick();
    QTreeWidgetItem* item = m_widgets.tree->currentItem();
    if (!item)
        return;
    m_renaming = item;
    // The old identity is saved before editing, because the label changes in place.
    m_renamed = itemOf(item);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_widgets.tree->editItem(item);
}

void TemplateEditorView::finishRename() {
    // exchange clears m_renaming first, so a second closeEditor does nothing.
    QTreeWidgetItem* item = std::exchange(m_renaming, nullptr);
    if (!item)
        return;
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    const QString edited = item->text(0);
    const QString oldName = m_renamed.isOrgan() ? m_renamed.organ : m_renamed.disease;
    templates::Boxes shown = boxes();
    const templates::Change change = m_editor.rename(m_renamed, edited, shown);
    // When the rename is done, the label shows the edited name without spaces. Otherwise the old
    // name comes back, and only a refusal also shows a message.
    item->setText(0, change.isDone() ? text::removeSpaces(edited) : oldName);
    if (change.status == templates::Change::Status::Refused)
        refuse(change.message);
    if (!change.isDone())
        return;
    // rename may change shown; those boxes are written back only when the rename is done.
    showBoxes(shown);
    emit fileChanged();
}

void TemplateEditorView::pickCurrent() {
    m_editor.forgetPick();
    // After the forget, the current item becomes the only pick. With no current item, the pick is
    // simply cleared.
    if (QTreeWidgetItem* item = m_widgets.tree->currentItem())
        m_editor.pick(itemOf(item));
}

void TemplateEditorView::moveToCurrent(templates::Placement placement) {
    QTreeWidgetItem* current = m_widgets.tree->currentItem();
    // Without a target the move is dropped, and so is the pick.
    if (!current) {
        m_editor.forgetPick();
        return;
    }
    const templates::TreeItem target = itemOf(current);
    const templates::Change change = m_editor.movePickedTo(target, placement);
    if (change.status == templates::Change::Status::Refused)
        refuse(change.message);
    if (!change.isDone())
        return;
    // rebuildTree leaves no item current, so the target is found again by name below.
    rebuildTree();
    emit fileChanged();
    if (target.isOrgan()) {
        m_widgets.tree->setCurrentItem(findItem(target));
        return;
    }
    // For a disease target, its organ is opened quietly first. Making the target current then
    // shows it through onCurrentItemChanged, and refreshAfterEntryMove may still adjust those
    // boxes.
    expandQuietly(findItem({target.organ, {}}));
    m_widgets.tree->setCurrentItem(findItem(target));
    templates::Boxes shown = boxes();
    m_editor.refreshAfterEntryMove(shown);
    showBoxes(shown);
}

void TemplateEditorView::deleteCurrent() {
    m_editor.forgetPick();
    QTreeWidgetItem* item = m_widgets.tree->currentItem();
    if (!item)
        return;
    const templates::TreeItem doomed = itemOf(item);
    // Nothing changes unless the user agrees in the dialog.
    if (!m_dialogs.question(
            m_widgets.tree->window(), templateTexts::kQuestionTitle, templates::TemplateEditor::deleteQuestion(doomed)))
        return;
    templates::Boxes shown = boxes();
    // When remove fails, the tree and the boxes stay as they were.
    if (!m_editor.remove(doomed, shown))
        return;
    // Deleting the current item moves the current item to a neighbour. Quiet mode keeps that
    // neighbour from being shown before the boxes from remove are written back.
    m_quiet = true;
    delete item;
    m_quiet = false;
    showBoxes(shown);
    // The item that took the deleted one's place is current: it is shown, as a click would.
    onCurrentItemChanged(m_widgets.tree->currentItem());
    emit fileChanged();
}

// ---- call and save --------------------------------------------------------------------------

void TemplateEditorView::confirm() {
    // In editing mode the button saves; in calling mode it emits the call texts built from the
    // boxes.
    if (m_editor.editing())
        save();
    else
        emit called(templates::TemplateEditor::callTexts(boxes()));
}

void TemplateEditorView::save() {
    templates::Boxes shown = boxes();
    const templates::Change change = m_editor.save(shown);
    // On a refused save the message is shown, and the tree and boxes are left as they are.
    if (!change.isDone()) {
        refuse(change.message);
        return;
    }
    rebuildTree();
    emit fileChanged();
    // After the rebuild the saved entry's organ is opened by name. Only the organ and disease
    // boxes are rewritten from shown, so names changed by save appear there.
    expandQuietly(findItem({shown.organ, {}}));
    m_widgets.organ->setText(shown.organ);
    m_widgets.disease->setText(shown.disease);
}

void TemplateEditorView::refuse(const QString& message) {
    // The notice belongs to the tree's top-level window.
    m_dialogs.notice(m_widgets.tree->window(), templateTexts::kMessageTitle, message);
}

}  // namespace lumeso::ui
