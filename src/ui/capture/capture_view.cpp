/*
 * Connects one capture form's controls to a capture::CaptureSession: it starts and stops the
 * video, shows its preview, turns stills into thumbnails in the list, and builds the diagnosis
 * picture from files dropped on the canvas. It also lets the user drag four bars to set the
 * capture region. The constructor fetches the list, canvas and video label and restores the
 * session's region and card mode before building menus, the list, the bars and the connections,
 * because those steps read them. A single eventFilter sends events from the list viewport, the
 * canvas, the start button, the failure labels and the bars to their handlers. The session's
 * captured-file list and the list widget's rows are kept in the same order, so a row number names
 * a file.
 */
#include "ui/capture/capture_view.h"

#include "app/settings.h"
#include "capture/capture_texts.h"
#include "capture/stills.h"
#include "ui/capture/capture_view_texts.h"
#include "ui/capture/picture_viewer.h"
#include "ui/capture/video_dialogs.h"
#include "ui/dialogs.h"
#include "ui/window_texts.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>

#include <algorithm>

namespace lumeso::ui {

namespace {

namespace ct = capture_texts;

// Marks a drag that started in the captured image list (a file manager's drag lacks it).
const QString kFromListFormat = QStringLiteral("application/x-lumeso-still");
// Folder where the dialog that picks another program to open a still starts.
const QString kProgramFolder = QStringLiteral("/usr/bin");
// What a list item adds around its thumbnail and caption.
constexpr int kListItemPadding = 8;

// Pairs each capture bar with the label that draws it and the cursor shown over that label.
struct BarRole {
    capture::Bar bar;
    roles::Role<QLabel> role;
    Qt::CursorShape cursor;
};
// handleBarEvent indexes this array by the numeric value of capture::Bar, so the entries must stay
// in that enum's order.
constexpr BarRole kBars[] = {
    {capture::Bar::Left, roles::左标签, Qt::SizeHorCursor},
    {capture::Bar::Top, roles::上标签, Qt::SizeVerCursor},
    {capture::Bar::Right, roles::右标签, Qt::SizeHorCursor},
    {capture::Bar::Bottom, roles::下标签, Qt::SizeVerCursor},
};

// The controls that need a running video, shown and hidden together.
constexpr roles::Role<QPushButton> kVideoButtons[] = {
    roles::视频设备按钮, roles::视频格式按钮, roles::采集图像按钮, roles::采集区域按钮};
// Shown instead of the video when it cannot run; each one gets a tooltip and opens the video menu
// on a press.
constexpr roles::Role<QLabel> kFailureLabels[] = {roles::无法连接提示标签, roles::无法连接原因标签};

// Copies the settings region into a QRect field by field; toRegion below does the reverse.
QRect toRect(const app::CaptureRegion& region) { return QRect(region.left, region.top, region.width, region.height); }

app::CaptureRegion toRegion(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// The type is checked first, so the cast happens only for the mouse event type asked for.
bool isButton(QEvent* event, QEvent::Type type, Qt::MouseButton button) {
    return event->type() == type && static_cast<QMouseEvent*>(event)->button() == button;
}

// Gives the first local file among the dropped URLs, skipping any other URLs; an empty result
// makes the canvas decline the drag or drop.
QString droppedFile(const QMimeData* mime) {
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

// Gives empty bytes when the file cannot be opened.
QByteArray fileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The temporary still goes beside the settings file; the layout picks both the diagnosis area and
// the frame the bars move in.
CaptureView::CaptureView(Form form, app::Settings& settings, Dialogs& dialogs, const QString& stillFolder)
    : QObject(form.root()), m_form(form), m_settings(settings), m_dialogs(dialogs),
      m_session({QFileInfo(settings.file()).absoluteDir().filePath(QStringLiteral("临时图片.bmp")), stillFolder},
                form.layout() == Layout::Small ? capture::kSmallDiagnosisArea : capture::kLargeDiagnosisArea),
      m_barFrame(form.layout() == Layout::Small ? capture::smallBarFrame() : capture::largeBarFrame()) {
    // These controls are fetched first because prepareList, prepareBars and connectControls use
    // them.
    m_list = m_form.control(roles::截图超级列表框);
    m_canvas = m_form.control(roles::诊断画板);
    m_video = m_form.control(roles::视频标签);
    // The region comes from the settings before prepareBars, which places the bars from
    // m_session.region().
    m_session.setRegion(toRect(settings.captureRegion()));
    m_session.setCaptureCardMode(settings.captureCardMode());
    buildMenus();
    prepareList();
    prepareBars();
    connectControls();
    m_video->setScaledContents(false);
}

CaptureView::~CaptureView() = default;

QImage CaptureView::diagnosisPicture() const { return m_session.images().composed(); }

void CaptureView::buildMenus() {
    m_listMenu = new QMenu(m_form.root());
    m_listMenu->setObjectName(ct::kListMenu);
    m_listMenu->addAction(ct::kViewPicture, this, [this] { showInViewer(currentFile()); });
    QMenu* openWith = m_listMenu->addMenu(ct::kOpenWith);
    openWith->setObjectName(ct::kOpenWith);
    // The submenu is rebuilt each time it opens, so it lists the applications found at that
    // moment.
    connect(openWith, &QMenu::aboutToShow, this, [this, openWith] { fillOpenWithMenu(openWith); });
    m_listMenu->addSeparator();
    m_listMenu->addAction(ct::kRemoveItem, this, [this] { removeCurrentItem(false); });
    m_listMenu->addAction(ct::kRemoveItemAndFile, this, [this] { removeCurrentItem(true); });

    m_canvasMenu = new QMenu(m_form.root());
    m_canvasMenu->setObjectName(ct::kDiagnosisMenu);
    // Clearing by hand emits imagesChangedByHand, which putFile and showDiagnosisImages do not
    // emit.
    m_canvasMenu->addAction(ct::kClearPictures, this, [this] {
        clearDiagnosisImages();
        emit imagesChangedByHand();
    });

    // Without a video the device and format buttons are hidden; the failure labels offer both.
    m_videoMenu = new QMenu(m_form.root());
    // The menu reuses the two buttons' captions, so its entries read the same as the hidden
    // buttons.
    m_videoMenu->addAction(m_form.control(roles::视频设备按钮)->text(), this, &CaptureView::openDeviceDialog);
    m_videoMenu->addAction(m_form.control(roles::视频格式按钮)->text(), this, &CaptureView::openFormatDialog);
}

void CaptureView::connectControls() {
    connect(&m_session, &capture::CaptureSession::frameArrived, this, &CaptureView::showPreview);
    connect(&m_session, &capture::CaptureSession::videoLost, this, &CaptureView::onVideoLost);
    connect(&m_session, &capture::CaptureSession::videoStarted, this, [this] { showStartResult(true); });
    connect(&m_session, &capture::CaptureSession::videoStartFailed, this, [this] { showStartResult(false); });
    // A left click starts the video through clicked; a right-button release is caught in
    // eventFilter and stops it, which is why the button is remembered.
    auto* start = m_form.control(roles::启动视频按钮);
    connect(start, &QPushButton::clicked, this, &CaptureView::startVideo);
    m_startButton = start;
    start->installEventFilter(this);
    connect(m_form.control(roles::采集图像按钮), &QPushButton::clicked, this, [this] {
        if (takeStill())
            emit hint(ct::kCaptureHint);
    });
    connect(m_form.control(roles::采集区域按钮), &QPushButton::clicked, this, &CaptureView::toggleRegionEditing);
    connect(m_form.control(roles::视频设备按钮), &QPushButton::clicked, this, &CaptureView::openDeviceDialog);
    connect(m_form.control(roles::视频格式按钮), &QPushButton::clicked, this, &CaptureView::openFormatDialog);
    connect(m_form.control(roles::清空且删除按钮), &QPushButton::clicked, this, [this] { clearList(true); });
    connect(m_form.control(roles::清空不删除按钮), &QPushButton::clicked, this, [this] { clearList(false); });
    // Kept so the usual failure text can come back after a missing-device message has replaced it.
    m_cannotConnectText = m_form.control(roles::无法连接提示标签)->text();
    for (auto role : kFailureLabels) {
        auto* label = m_form.control(role);
        label->setToolTip(ct::kFailureTip);
        label->installEventFilter(this);
        m_failureLabels.append(label);
    }
    m_canvas->setAcceptDrops(true);
    m_canvas->installEventFilter(this);
}

// ---- video --------------------------------------------------------------------------------

void CaptureView::startVideo() {
    // Remembered because the result arrives later on a session signal and must name the source
    // that was started, even if the settings change in between.
    m_startingSource = m_settings.videoSource();
    m_session.startVideo(m_startingSource, m_format);
}

void CaptureView::showStartResult(bool running) {
    const QString& source = m_startingSource;
    // A device named in the settings that is not there is named in the failure line.
    const bool missing = !running && source.startsWith(u'/') && !QFileInfo::exists(source);
    m_form.control(roles::无法连接提示标签)->setText(missing ? ct::missingDevice(source) : m_cannotConnectText);
    showVideoState(running ? VideoState::Running : VideoState::NotConnected);
    if (running)
        showPreview();
    emit videoRunningChanged(running);
}

void CaptureView::stopVideo() {
    // When the session reports that nothing was stopped, the view and the listeners are left as
    // they were.
    if (!m_session.stopVideo())
        return;
    showVideoState(VideoState::Stopped);
    emit videoRunningChanged(false);
}

void CaptureView::onVideoLost() {
    showVideoState(VideoState::NotConnected);
    emit videoRunningChanged(false);
}

void CaptureView::showVideoState(VideoState state) {
    // Indexed by the numeric value of VideoState, so the captions must keep the order Running,
    // NotConnected, Stopped.
    static const QString* const kCaptions[] = {&ct::kVideoRunning, &ct::kVideoNotStarted, &ct::kVideoStopped};
    m_form.control(roles::视频分组框)->setTitle(*kCaptions[static_cast<int>(state)]);
    const bool running = state == VideoState::Running;
    for (auto role : kVideoButtons)
        m_form.control(role)->setVisible(running);
    if (m_form.layout() == Layout::Large)
        m_form.control(roles::视频背景标签)->setVisible(running);
    // A stopped video keeps its last picture in place of the failure texts.
    if (state == VideoState::Stopped)
        return;
    for (auto role : kFailureLabels)
        m_form.control(role)->setVisible(!running);
    m_video->setVisible(running);
}

void CaptureView::showPreview() {
    // A null preview leaves the last pixmap on the label.
    const QImage preview = m_session.preview();
    if (!preview.isNull())
        m_video->setPixmap(QPixmap::fromImage(preview));
}

void CaptureView::setCaptureCardMode(bool captureCard) { m_session.setCaptureCardMode(captureCard); }

void CaptureView::openDeviceDialog() {
    VideoDeviceDialog dialog(m_settings.videoSource(), m_form.root());
    m_dialogs.runModal(dialog);
    // A cancelled dialog or an empty choice keeps the current source. Otherwise the source is
    // saved, the format is reset to empty so the new device does not inherit the old one, and the
    // video restarts.
    if (dialog.result() != QDialog::Accepted || dialog.chosenSource().isEmpty())
        return;
    reportUnsaved(m_settings.setVideoSource(dialog.chosenSource()));
    m_format = {};
    startVideo();
}

void CaptureView::openFormatDialog() {
    // Formats come from the running source first. Without them, the test signal's fixed list is
    // used, or the device is queried, and an empty source falls back to the first listed device.
    QList<capture::VideoFormat> formats = m_session.source().formats();
    if (formats.isEmpty()) {
        const QString source = m_settings.videoSource();
        if (source == capture::texts::kTestSignal) {
            formats = capture::VideoSource::testSignalFormats();
        } else {
            const QList<capture::CaptureDevice> devices = capture::captureDevices();
            formats = capture::deviceFormats(source.isEmpty() && !devices.isEmpty() ? devices.first().path : source);
        }
    }
    const QImage frame = m_session.source().latestFrame();
    // The dialog is offered the live frame size, or the chosen format's size when no frame has
    // arrived.
    VideoFormatDialog dialog(formats, frame.isNull() ? m_format.size : frame.size(), m_form.root());
    m_dialogs.runModal(dialog);
    const std::optional<capture::VideoFormat> chosen = dialog.chosenFormat();
    if (dialog.result() != QDialog::Accepted || !chosen)
        return;
    m_format = *chosen;
    startVideo();
}

// ---- stills -------------------------------------------------------------------------------

std::optional<capture::CaptureSession::Still> CaptureView::takeStill() {
    if (!m_session.videoRunning())
        return std::nullopt;
    const capture::CaptureSession::Still still = m_session.captureStill(QDateTime::currentDateTime());
    // An error is shown, but a still that also has a path is still added to the list.
    if (!still.error.isEmpty())
        m_dialogs.warning(m_form.root(), texts::kTitleNotice, still.error);
    if (still.path.isEmpty())
        return std::nullopt;
    // The thumbnail is made at the list's icon side, which prepareList set.
    const int side = m_list->iconSize().width();
    auto* item = new QListWidgetItem(
        QIcon(QPixmap::fromImage(capture::thumbnail(still.image, side))), capture::stillItemText(still.path), m_list);
    item->setToolTip(QDir::toNativeSeparators(still.path));
    m_list->scrollToItem(item);
    emit stillCaptured();
    return still;
}

void CaptureView::captureStill(bool ontoForm) {
    const std::optional<capture::CaptureSession::Still> still = takeStill();
    if (!still || !ontoForm)
        return;
    // Placed on the form, the new still replaces every diagnosis image and goes in as the
    // right-hand one.
    m_session.images().clear();
    m_session.images().put(fileContent(still->path), true);
    showDiagnosisImages();
    emit hint(ct::kCaptureHint);
}

void CaptureView::startNewExam(bool withCapture) {
    // With a capture the images drop their earlier content through dropEarlier; without one
    // everything is cleared.
    if (withCapture)
        m_session.images().dropEarlier();
    else
        m_session.images().clear();
    showDiagnosisImages();
}

// ---- the captured image list ----------------------------------------------------------------

void CaptureView::prepareList() {
    // Thumbnail and caption stay above the horizontal scroll bar that more stills than fit
    // bring: the thumbnails are smaller than they would like where the list is low.
    const int preferred = m_form.layout() == Layout::Small ? 64 : 75;
    // For example, a small-layout list 120 high with a 1-pixel frame, a 16-pixel scroll bar and a
    // 17-pixel font leaves 120-2-16-17-8 = 77, so the side is min(64, 77) = 64; a list 100 high
    // gives 57.
    const int scrollBar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    const int room =
        m_list->height() - 2 * m_list->frameWidth() - scrollBar - m_list->fontMetrics().height() - kListItemPadding;
    const int side = std::min(preferred, room);
    m_list->setWordWrap(false);
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(side, side));
    m_list->setMovement(QListView::Static);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The widget's own dragging stays off, because handleListEvent starts the drag itself so that
    // it carries kFromListFormat.
    m_list->setDragEnabled(false);
    // Mouse events arrive at the viewport, not the list, so the filter is installed there.
    m_listViewport = m_list->viewport();
    m_listViewport->installEventFilter(this);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit hint(ct::kListHint);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { showInViewer(currentFile()); });
}

QString CaptureView::currentFile() const {
    const int row = m_list->currentRow();
    const QStringList& files = m_session.capturedFiles();
    // Gives an empty string when no row is current or the row has no captured file.
    return row >= 0 && row < files.size() ? files.at(row) : QString();
}

void CaptureView::removeCurrentItem(bool deleteFile) {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // The session drops the file first and then the widget drops the row at the same index, so
    // rows and files stay aligned.
    m_session.removeCaptured(row, deleteFile);
    delete m_list->takeItem(row);
}

void CaptureView::clearList(bool deleteFiles) {
    m_session.clearCaptured(deleteFiles);
    m_list->clear();
}

void CaptureView::fillOpenWithMenu(QMenu* menu) {
    menu->clear();
    for (const app::DesktopApplication& application :
         app::applicationsFor(QStringLiteral("image/bmp"), m_desktopFolders)) {
        menu->addAction(application.name, this, [this, application] {
            openWithProgram(app::commandFor(application, currentFile()));
        });
    }
    // A separator is added only when at least one application was listed above the other-program
    // entry.
    if (!menu->isEmpty())
        menu->addSeparator();
    menu->addAction(ct::kOtherProgram, this, &CaptureView::openWithChosenProgram);
}

void CaptureView::openWithProgram(const QStringList& command) {
    if (currentFile().isEmpty() || command.isEmpty())
        return;
    // The program gets the file as an argument; no shell sees either.
    const QString& program = command.first();
    // The program runs only if it is found on the PATH or is an executable file; it is started
    // detached and not waited for, and any failure ends in the notice.
    if (!QStandardPaths::findExecutable(program).isEmpty() || QFileInfo(program).isExecutable()) {
        if (QProcess::startDetached(program, command.mid(1)))
            return;
    }
    m_dialogs.notice(m_form.root(), texts::kTitleNotice, ct::cannotRun(QDir::toNativeSeparators(program)));
}

void CaptureView::openWithChosenProgram() {
    const QString file = currentFile();
    if (file.isEmpty())
        return;
    const QString program =
        m_dialogs.openFileName(m_form.root(), ct::kChooseProgram, kProgramFolder, ct::kProgramFilter);
    // The command is the chosen program followed by the file as its only argument.
    if (!program.isEmpty())
        openWithProgram({program, file});
}

PictureViewer* CaptureView::viewer() const { return m_viewer; }

void CaptureView::showInViewer(const QString& path) {
    if (path.isEmpty())
        return;
    // A viewer that already exists is reused; one created here is deleted again if the file cannot
    // be shown, while an existing one stays open.
    const bool opened = !m_viewer.isNull();
    if (!opened) {
        m_viewer = new PictureViewer(m_form.root());
        m_viewer->move(0, 0);
    }
    if (m_viewer->showFile(path))
        return;
    if (!opened)
        delete m_viewer.data();
    m_dialogs.notice(m_form.root(), texts::kTitleNotice, ct::cannotOpenPicture(QDir::toNativeSeparators(path)));
}

bool CaptureView::handleListEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The press is not consumed, so the list still selects the row; only the row under the
        // cursor and the point are recorded for a later drag.
        QListWidgetItem* item = m_list->itemAt(mouse->position().toPoint());
        m_armedRow = item ? m_list->row(item) : -1;
        m_pressAt = mouse->position().toPoint();
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A drag starts only after the left button has moved at least the platform drag distance
        // from a press on a row.
        if (m_armedRow < 0 || !(mouse->buttons() & Qt::LeftButton)
            || (mouse->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        const QString path = m_session.capturedFiles().value(m_armedRow);
        // The row is disarmed before exec, so one press starts at most one drag.
        m_armedRow = -1;
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(path)});
        // The URL serves file managers and the canvas, and the extra format lets the canvas tell a
        // drag from this list apart.
        mime->setData(kFromListFormat, path.toUtf8());
        auto* drag = new QDrag(m_list);
        drag->setMimeData(mime);
        drag->setPixmap(m_list->currentItem() ? m_list->currentItem()->icon().pixmap(m_list->iconSize()) : QPixmap());
        drag->exec(Qt::CopyAction);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_armedRow = -1;
        return false;
    case QEvent::ContextMenu:
        if (m_list->currentItem()) {
            m_listMenu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            m_list->setFocus();
        }
        // The event is consumed even without a current item, so no other menu appears there.
        return true;
    default:
        return false;
    }
}

// ---- the diagnosis picture ----------------------------------------------------------------

void CaptureView::putFile(const QString& path, bool right) {
    m_session.images().put(fileContent(path), right);
    showDiagnosisImages();
}

void CaptureView::showDiagnosisImages() {
    // The visible canvas gets the picture scaled to its contents; the hidden canvas gets the
    // composed picture at full size.
    const QImage shown = m_session.images().shown();
    if (shown.isNull())
        m_canvas->clear();
    else
        m_canvas->setPixmap(QPixmap::fromImage(capture::fitImage(shown, m_canvas->contentsRect().size())));
    // The hidden full-resolution canvas carries the composed picture too.
    auto* composed = m_form.control(roles::模拟诊断画板);
    const QImage picture = m_session.images().composed();
    if (picture.isNull())
        composed->clear();
    else
        composed->setPixmap(QPixmap::fromImage(picture));
}

void CaptureView::clearDiagnosisImages() {
    m_session.images().clear();
    showDiagnosisImages();
}

bool CaptureView::handleCanvasEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Only drags that carry a local file are accepted.
        if (droppedFile(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = droppedFile(drop->mimeData());
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        // A drop right of the middle goes to the right side: on a canvas 400 wide, x 250 > 200
        // puts it on the right.
        putFile(path, drop->position().x() > m_canvas->width() / 2.0);
        // Only drops from the list count as changes by hand; files dropped from outside do not
        // emit the signal.
        if (drop->mimeData()->hasFormat(kFromListFormat))
            emit imagesChangedByHand();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        // The image under the double-clicked x, measured against the canvas width, is removed.
        m_session.images().removeAt(static_cast<QMouseEvent*>(event)->position().x(), m_canvas->width());
        showDiagnosisImages();
        emit imagesChangedByHand();
        return true;
    case QEvent::ContextMenu:
        m_canvasMenu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

// ---- the capture region -------------------------------------------------------------------

void CaptureView::prepareBars() {
    const QRect region = m_session.region();
    for (const BarRole& bar : kBars) {
        auto* label = m_form.control(bar.role);
        // The bars start where the stored region puts them, painted blue, raised above other
        // controls and hidden until editing starts.
        label->setGeometry(capture::barRect(m_barFrame, bar.bar, region));
        label->setAutoFillBackground(true);
        label->setStyleSheet(QStringLiteral("background: rgb(0, 0, 255);"));
        label->setCursor(bar.cursor);
        label->raise();
        label->hide();
        // eventFilter finds a label's bar through this map.
        m_bars.insert(label, bar.bar);
        label->installEventFilter(this);
    }
}

void CaptureView::setBarsVisible(bool visible) {
    for (const BarRole& bar : kBars)
        m_form.control(bar.role)->setVisible(visible);
}

void CaptureView::toggleRegionEditing() {
    // A second click ends editing; the region has already been saved on each release, so nothing
    // is stored here.
    if (m_editingRegion) {
        showRegionEditing(false);
        emit hint({});
        return;
    }
    // Editing the region needs a running video, otherwise the user is told so.
    if (!m_session.videoRunning()) {
        m_dialogs.information(m_form.root(), ct::kRegionTitle, ct::kRegionNeedsVideo);
        return;
    }
    showRegionEditing(true);
    emit hint(ct::kRegionHint);
}

void CaptureView::showRegionEditing(bool editing) {
    m_editingRegion = editing;
    m_form.control(roles::采集区域按钮)->setText(editing ? ct::kRegionConfirm : ct::kRegionButton);
    setBarsVisible(editing);
}

bool CaptureView::handleBarEvent(capture::Bar bar, QEvent* event) {
    // Left and right bars follow the mouse's x, top and bottom bars its y.
    const bool vertical = bar == capture::Bar::Left || bar == capture::Bar::Right;
    const auto along = [vertical](QEvent* e) {
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        return vertical ? at.x() : at.y();
    };
    if (isButton(event, QEvent::MouseButtonPress, Qt::LeftButton)) {
        // A press starts the drag from the session's current region and records where along the
        // bar's axis it began.
        m_barDrag.emplace(m_barFrame, bar, m_session.region());
        m_barPressedAt = along(event);
        return true;
    }
    // Moves and releases count only for the bar whose press started the drag.
    if (!m_barDrag || m_barDrag->bar() != bar)
        return false;
    if (event->type() == QEvent::MouseMove) {
        // The offset is always measured from the press point, not from the last move, and the
        // session region follows the bar live.
        m_barDrag->moveBy(along(event) - m_barPressedAt);
        auto* label = m_form.control(kBars[static_cast<int>(bar)].role);
        label->move(vertical ? QPoint(m_barDrag->position(), label->y()) : QPoint(label->x(), m_barDrag->position()));
        m_session.setRegion(m_barDrag->region());
        return true;
    }
    if (isButton(event, QEvent::MouseButtonRelease, Qt::LeftButton)) {
        // The release stores the region in the settings, reports a failed save, and ends the drag.
        reportUnsaved(m_settings.setCaptureRegion(toRegion(m_barDrag->region())));
        m_session.setRegion(m_barDrag->region());
        m_barDrag.reset();
        return true;
    }
    return false;
}

void CaptureView::reportUnsaved(bool saved) {
    if (!saved)
        emit settingNotSaved();
}

// ---- events -------------------------------------------------------------------------------

bool CaptureView::eventFilter(QObject* watched, QEvent* event) {
    // The list and the canvas get every event; the start button reacts only to a right-button
    // release, a failure label to any press, and the bars are checked last.
    if (watched == m_listViewport)
        return handleListEvent(event);
    if (watched == m_canvas)
        return handleCanvasEvent(event);
    if (watched == m_startButton && isButton(event, QEvent::MouseButtonRelease, Qt::RightButton)) {
        stopVideo();
        return true;
    }
    if (m_failureLabels.contains(watched) && event->type() == QEvent::MouseButtonPress) {
        m_videoMenu->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (const auto bar = m_bars.constFind(watched); bar != m_bars.cend())
        return handleBarEvent(bar.value(), event);
    return QObject::eventFilter(watched, event);
}

}  // namespace lumeso::ui
