/*
 * Builds the main window from one of two generated forms and wires the views that each run one
 * part of it, mostly with the context's settings, store and dialogs. The views talk to each other
 * only through the connections made in createViews. The window keeps little state of its own. It
 * enables the work tabs when the login tab reports an unlock, and disables them when the login tab
 * is shown while a database is open. It turns the hot key into a still capture on the diagnosis
 * tab. On closing, it asks about unarchived work and lets the backup view run before the close is
 * accepted.
 */
#include "ui/main_window.h"

#include "app/login_password.h"
#include "app/settings.h"
#include "records/exam_store.h"
#include "records/reconnector.h"
#include "records/texts.h"
#include "report/record_report.h"
#include "ui/capture/capture_view.h"
#include "ui/dialogs.h"
#include "ui/dicom/hospital_link_view.h"
#include "ui/dicom/pacs_settings_view.h"
#include "ui/dicom/send_queue_view.h"
#include "ui/exam/exam_form_view.h"
#include "ui/export/export_view.h"
#include "ui/findings/findings_panel_view.h"
#include "ui/global_hot_key.h"
#include "ui/help/help_pages_view.h"
#include "ui/hints/window_hints.h"
#include "ui/login/login_tab_view.h"
#include "ui/name_list_boxes.h"
#include "ui/records/records_tab_view.h"
#include "ui/records/search_view.h"
#include "ui/report/report_actions.h"
#include "ui/settings/backup_view.h"
#include "ui/settings/settings_tab_view.h"
#include "ui/templates/personal_templates_view.h"
#include "ui/window_texts.h"
#include "ui_main_large.h"
#include "ui_main_small.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

namespace lumeso::ui {

namespace {

// Controls that exist from the start but stay out of sight until their moment.
constexpr roles::AnyRole kHiddenAtStart[] = {
    roles::升级数据库标签,
    roles::升级提醒图片框,
    roles::疾病选择外形框,
    roles::无法连接提示标签,
    roles::无法连接原因标签,
    roles::左标签,
    roles::右标签,
    roles::上标签,
    roles::下标签,
    roles::模拟诊断画板,
    roles::合并图片画板,
    roles::截图画板,
    roles::设备原始图片画板,
    roles::图片组画板,
};

// A small drawn icon: a white probe arc on blue.
QIcon drawnIcon() {
    // The transparent fill keeps the rounded corners clear of the blue.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 90, 170));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(0, 0, 32, 32, 6, 6);
    painter.setPen(QPen(Qt::white, 3));
    // Qt angles are in sixteenths of a degree, so this draws from 225° through 90°, the lower
    // quarter of each circle. Radius 8 gives the rect (8, 0, 16, 16), centred at (16, 8); radius
    // 20 gives (-4, -6, 40, 40), centred at (16, 14). All arcs share x = 16 and widen downward.
    for (int radius : {8, 14, 20})
        painter.drawArc(QRect(16 - radius, 4 - radius / 2, 2 * radius, 2 * radius), 225 * 16, 90 * 16);
    return QIcon(picture);
}

}  // namespace

// The order is needed: setupUi creates the controls, m_form wraps them for the layout, and only
// then can form() find controls. Views are created after the start-hidden controls are hidden, and
// the work tabs are disabled once all views exist.
MainWindow::MainWindow(Layout layout, WindowContext context) : m_layout(layout), m_context(context) {
    // Ui::window is used for the small layout and Ui::window6 for the large one. The setup object
    // can be local because setupUi parents the widgets to this window.
    if (layout == Layout::Small) {
        Ui::window setup;
        setup.setupUi(this);
    } else {
        Ui::window6 setup;
        setup.setupUi(this);
    }
    m_form.emplace(this, layout);
    setWindowIcon(drawnIcon());
    // The width comes from the form and the height from clientHeight for the layout, and neither
    // can be changed by the user.
    setFixedSize(width(), clientHeight(layout));
    setWindowTitle(texts::kWindowCaption);
    form().control(roles::主高级选择夹)->setCurrentIndex(LoginTab);
    hideAtStart();
    // The diagnosis picture takes dropped picture files.
    form().control(roles::诊断画板)->setAcceptDrops(true);
    createViews();
    setWorkTabsEnabled(false);
    // Parented to the window, so the hot key lives as long as the window.
    auto* hotKey = new GlobalHotKey(this);
    connect(hotKey, &GlobalHotKey::activated, this, &MainWindow::onHotKey);
    connect(form().control(roles::主高级选择夹), &QTabWidget::currentChanged, this, &MainWindow::onTabChanged);
}

MainWindow::~MainWindow() = default;

// Each lambda here reads its members only when called. The exam form's picture source, for one,
// dereferences m_captureView, which is set further down, so it must not be called before that.
void MainWindow::createViews() {
    const app::Settings& settings = m_context.settings;
    m_hints = new WindowHints(form(), settings);
    m_names = std::make_unique<NameListBoxes>(form(), settings);
    m_examForm = new ExamFormView(form(), m_context.settings, m_context.store, *m_names, m_context.dialogs, [this] {
        return m_captureView->diagnosisPicture();
    });
    // The login tab and the settings tab reach this same LoginPassword object.
    m_loginPassword = std::make_unique<app::LoginPassword>(m_context.settings, m_context.store);
    m_loginTab = new LoginTabView(
        form(), m_context.settings, m_context.store, *m_loginPassword, m_context.dialogs, m_context.dialogFolder);
    m_settingsTab = new SettingsTabView(form(), m_context.settings, *m_loginPassword, m_context.dialogs, *m_names);
    // The report type is read from the settings on each call, so a change of the colour setting
    // needs no new view.
    m_findingsView = new FindingsPanelView(form(), m_findings, [&settings] {
        return settings.colourReport() ? findings::ReportType::Colour : findings::ReportType::BMode;
    });
    m_recordsTab = new RecordsTabView(form(), m_context.store, m_context.dialogs);
    connect(m_findingsView, &FindingsPanelView::findingsChanged, m_examForm, &ExamFormView::noteWork);

    connect(m_examForm, &ExamFormView::newExamStarted, this, &MainWindow::newExamStarted);
    // Several slots run on newExamStarted, in the order they are connected here.
    connect(m_examForm, &ExamFormView::newExamStarted, this, [this] { m_findings.clearAll(); });
    // A still wanted by the exam form is asked for only while video runs, with true where the hot
    // key passes false.
    connect(m_examForm, &ExamFormView::stillWanted, this, [this] {
        if (m_videoRunning)
            emit captureRequested(true);
    });
    connect(m_examForm, &ExamFormView::examArchived, m_recordsTab, &RecordsTabView::addArchived);
    connect(m_examForm, &ExamFormView::examArchived, this, &MainWindow::examArchived);
    connect(m_examForm, &ExamFormView::reportFontSizeChosen, m_settingsTab, &SettingsTabView::showReportFontSize);
    connect(m_examForm, &ExamFormView::hint, this, &MainWindow::showHint);

    connect(&m_recordsTab->search(), &RecordSearchView::hint, this, &MainWindow::showHint);
    connect(m_loginTab, &LoginTabView::databaseOpened, m_recordsTab, &RecordsTabView::loadTree);
    connect(m_loginTab, &LoginTabView::databaseClosed, m_recordsTab, &RecordsTabView::clearTree);
    connect(m_loginTab, &LoginTabView::unlocked, this, &MainWindow::onUnlocked);

    connect(m_settingsTab, &SettingsTabView::reportFontSizeChosen, m_examForm, &ExamFormView::applyReportFontSize);
    connect(m_settingsTab, &SettingsTabView::templateButtonShown, m_examForm, &ExamFormView::showTemplateButton);
    connect(m_settingsTab, &SettingsTabView::logoWindowRequested, this, &MainWindow::logoWindowRequested);
    connect(m_settingsTab, &SettingsTabView::hint, this, &MainWindow::showHint);

    connect(m_examForm, &ExamFormView::settingNotSaved, this, &MainWindow::sayNotSaved);
    connect(m_loginTab, &LoginTabView::settingNotSaved, this, &MainWindow::sayNotSaved);
    connect(m_settingsTab, &SettingsTabView::settingNotSaved, this, &MainWindow::sayNotSaved);

    // "导出此人" exports the patient of the exam the record view shows.
    m_exportView =
        new ExportView(form(), m_context.store, m_context.dialogs, QFileInfo(m_context.pictureFolder).path(), [this] {
            // Looked up on each export. No shown exam, or a UUID the store no longer finds, gives
            // an empty ShownPatient.
            const std::optional<QString> shown = m_recordsTab->shownExam();
            const std::optional<records::ExamRecord> exam = shown ? m_context.store.examByUuid(*shown) : std::nullopt;
            return exam ? ExportView::ShownPatient{exam->name, records::sexText(exam->sex)}
                        : ExportView::ShownPatient{};
        });
    connect(m_exportView, &ExportView::hint, this, &MainWindow::showHint);

    m_captureView = new CaptureView(form(), m_context.settings, m_context.dialogs, m_context.pictureFolder);
    connect(m_captureView, &CaptureView::hint, this, &MainWindow::showHint);
    connect(m_captureView, &CaptureView::videoRunningChanged, this, &MainWindow::setVideoRunning);
    connect(m_captureView, &CaptureView::imagesChangedByHand, m_examForm, &ExamFormView::restoreArchiveCaption);
    connect(m_captureView, &CaptureView::imagesChangedByHand, m_examForm, &ExamFormView::noteWork);
    connect(m_captureView, &CaptureView::stillCaptured, m_examForm, &ExamFormView::noteWork);
    connect(m_captureView, &CaptureView::settingNotSaved, this, &MainWindow::sayNotSaved);
    // Video starts at the window's first activation, not at construction, and stops once a close
    // is accepted.
    connect(this, &MainWindow::firstActivated, m_captureView, &CaptureView::startVideo);
    connect(this, &MainWindow::closing, m_captureView, &CaptureView::stopVideo);
    connect(this, &MainWindow::captureRequested, m_captureView, &CaptureView::captureStill);
    connect(m_examForm, &ExamFormView::newExamStarted, m_captureView, &CaptureView::startNewExam);
    connect(m_settingsTab, &SettingsTabView::captureMethodChosen, m_captureView, &CaptureView::setCaptureCardMode);

    // Exports go to the desktop, which holds the picture folder; the own logo lies beside
    // the settings file.
    m_reportActions =
        new ReportActions(form(),
                          m_context.settings,
                          m_context.store,
                          m_context.dialogs,
                          QFileInfo(m_context.pictureFolder).path(),
                          QFileInfo(m_context.settings.file()).dir().filePath(QStringLiteral("标志图片.bmp")),
                          [this] { return m_examForm->currentExam(); });
    // Report actions get two exam sources: the exam being worked on, and the exam the record view
    // shows.
    m_reportActions->setShownExamSource([this] { return m_recordsTab->shownExam(); });
    connect(m_reportActions, &ReportActions::paperChosen, m_settingsTab, &SettingsTabView::setPaperA4);
    connect(this, &MainWindow::logoWindowRequested, m_reportActions, &ReportActions::openLogoWindow);
    connect(m_reportActions, &ReportActions::settingNotSaved, this, &MainWindow::sayNotSaved);
    connect(m_reportActions, &ReportActions::hint, this, &MainWindow::showHint);

    auto* helpPages = new HelpPagesView(form(), m_context.helpArchive, this);
    // One view serves both page tabs: KnowledgeTab picks the knowledge shelf and any other tab the
    // help shelf.
    connect(this, &MainWindow::pageTabShown, helpPages, [helpPages](int tab) {
        helpPages->showShelf(tab == KnowledgeTab ? help::Shelf::Knowledge : help::Shelf::Help);
    });

    auto* personalTemplates = new PersonalTemplatesView(form(), m_context.settings, m_context.dialogs);
    connect(this, &MainWindow::firstActivated, personalTemplates, &PersonalTemplatesView::buildFolderTree);
    connect(personalTemplates, &PersonalTemplatesView::settingNotSaved, this, &MainWindow::sayNotSaved);

    // The hospital link: its settings group, and on the diagnosis and records tabs only while
    // configured.
    auto* pacsSettings = new PacsSettingsView(form(), m_context.settings, m_context.dialogs);
    auto* hospitalLink = new HospitalLinkView(form(), m_context.store, m_context.dialogs);
    auto* sendQueue = new SendQueueView(
        form(), m_context.store, m_context.settings, m_context.dialogs, [this](const records::ExamRecord& exam) {
            // Title, logo and paper are read each time a report is built, not when the queue is
            // created.
            const app::Settings& settings = m_context.settings;
            return report::recordReport(exam,
                                        settings.reportTitle(),
                                        m_reportActions->pageLogo(),
                                        settings.paperA4() ? report::Paper::A4 : report::Paper::K16);
        });
    sendQueue->setShownExamSource([this] { return m_recordsTab->shownExam(); });
    hospitalLink->setFormAccess({[this] { return m_examForm->holdsUnarchivedWork(); },
                                 [this] { m_examForm->startNewExam(false); },
                                 [this](const QString& unit) { m_examForm->chooseAgeUnit(unit); },
                                 [this](const QString& label) { m_examForm->chooseAddressLabel(label); }});
    // Both views take the stored PACS settings once here, and again each time the settings view
    // reports a change.
    hospitalLink->applySettings(m_context.settings.pacs());
    sendQueue->applySettings(m_context.settings.pacs());
    connect(pacsSettings, &PacsSettingsView::settingsChanged, hospitalLink, &HospitalLinkView::applySettings);
    connect(pacsSettings, &PacsSettingsView::settingsChanged, sendQueue, &SendQueueView::applySettings);
    connect(pacsSettings, &PacsSettingsView::settingNotSaved, this, &MainWindow::sayNotSaved);
    connect(hospitalLink, &HospitalLinkView::hint, this, &MainWindow::showHint);
    connect(sendQueue, &SendQueueView::hint, this, &MainWindow::showHint);
    connect(sendQueue, &SendQueueView::settingNotSaved, this, &MainWindow::sayNotSaved);
    connect(m_examForm, &ExamFormView::newExamStarted, hospitalLink, &HospitalLinkView::examStarted);
    connect(m_examForm, &ExamFormView::newExamStarted, sendQueue, &SendQueueView::examStarted);
    // The worklist item is tied to the exam before the queue packages it.
    connect(m_examForm, &ExamFormView::examArchived, hospitalLink, &HospitalLinkView::examArchived);
    connect(m_examForm, &ExamFormView::examArchived, sendQueue, &SendQueueView::examArchived);
    connect(m_loginTab, &LoginTabView::unlocked, sendQueue, &SendQueueView::databaseUnlocked);
    connect(m_loginTab, &LoginTabView::databaseClosing, sendQueue, &SendQueueView::databaseClosing);
    connect(m_recordsTab, &RecordsTabView::examsDeleted, sendQueue, &SendQueueView::examsDeleted);
    connect(m_recordsTab, &RecordsTabView::shownExamChanged, sendQueue, &SendQueueView::shownExamChanged);

    // A department's server that went away: connected again by itself, the tree shown anew.
    auto* reconnector = new records::Reconnector(m_context.store, this);
    connect(reconnector, &records::Reconnector::connectionLost, this, [this] {
        showHint(records::texts::kConnectionLost);
    });
    // After a reconnection the record tree is loaded again from the store.
    connect(reconnector, &records::Reconnector::reconnected, m_recordsTab, &RecordsTabView::loadTree);
    connect(reconnector, &records::Reconnector::reconnected, this, [this] { showHint(records::texts::kReconnected); });

    // Backups of the database: the settings group, and the login tab's reminder.
    m_backupView = new BackupView(form(), m_context.settings, m_context.store, m_context.dialogs);
    connect(m_loginTab, &LoginTabView::databaseClosing, m_backupView, &BackupView::databaseClosing);
    connect(m_loginTab, &LoginTabView::databaseOpened, m_backupView, &BackupView::databaseOpened);
    connect(m_backupView, &BackupView::backupRecorded, m_loginTab, &LoginTabView::showBackupReminder);
    connect(m_backupView, &BackupView::hint, this, &MainWindow::showHint);
    connect(m_backupView, &BackupView::settingNotSaved, this, &MainWindow::sayNotSaved);
    // The flag lets closeEvent accept this second close without asking again or starting another
    // backup.
    connect(m_backupView, &BackupView::readyToClose, this, [this] {
        m_backedUpForClosing = true;
        close();
    });
}

void MainWindow::hideAtStart() {
    for (auto role : kHiddenAtStart)
        form().widget(role)->hide();
}

// The login tab alone keeps whether a database is open.
bool MainWindow::databaseOpen() const { return m_loginTab->databaseOpen(); }

void MainWindow::open() {
    // The window is shown before it is placed, so that the native window and its frame margins
    // exist.
    show();
    placeWindow();
    remindOfPictureFolder(QTime::currentTime());
}

void MainWindow::bringToFront() {
    // The minimised bit is cleared and others, such as maximised, are kept, and the window is
    // marked active.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::placeWindow() {
    const QRect area = screen()->availableGeometry();
    // Without a native window the frame counts as zero.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const int outerWidth = width() + frame.left() + frame.right();
    const int outerHeight = height() + frame.top() + frame.bottom();
    // Never above the work area, so the caption bar stays within reach on low screens.
    const int top = std::max(area.top(), centredTop(area.top() + area.height(), outerHeight));
    // A window wider than the work area is pinned to its left edge. With width 1024 and outer
    // width 1100, (1024 − 1100) / 2 = −38 becomes 0.
    move(area.left() + std::max(0, (area.width() - outerWidth) / 2), top);
}

void MainWindow::sayNotSaved() { m_context.dialogs.notice(this, texts::kTitleNotice, texts::kSettingsNotSaved); }

void MainWindow::remindOfPictureFolder(QTime now) {
    // The folder is measured only before 10:00; from hour 10 on, nothing happens.
    if (now.hour() >= 10)
        return;
    if (pictureFolderReminderDue(now, folderSize(m_context.pictureFolder)))
        m_context.dialogs.notice(this, texts::kTitleNotice, texts::kDesktopFolderFull);
}

void MainWindow::onHotKey() {
    auto* tabs = form().control(roles::主高级选择夹);
    // Ignored while video is off, while the diagnosis tab is disabled (window locked), or while a
    // capture is already waiting.
    if (!m_videoRunning || !tabs->isTabEnabled(DiagnosisTab) || m_captureScheduled)
        return;
    if (tabs->currentIndex() == DiagnosisTab) {
        emit captureRequested(false);
        return;
    }
    tabs->setCurrentIndex(DiagnosisTab);
    // The capture waits for the tab to be drawn; further F4 presses meanwhile are dropped.
    m_captureScheduled = true;
    // With this window as the context, the timer's lambda does not run once the window is gone.
    QTimer::singleShot(kTabSettleMilliseconds, this, [this] {
        m_captureScheduled = false;
        emit captureRequested(false);
    });
}

void MainWindow::showHint(const QString& text) { m_hints->show(text); }

// Every index from DiagnosisTab through KnowledgeTab is set; tabs outside that range keep their
// state.
void MainWindow::setWorkTabsEnabled(bool enabled) {
    auto* tabs = form().control(roles::主高级选择夹);
    for (int tab = DiagnosisTab; tab <= KnowledgeTab; ++tab)
        tabs->setTabEnabled(tab, enabled);
}

// Runs for the login tab's unlocked signal and matches what MainWindow::unlock does.
void MainWindow::onUnlocked() {
    setWorkTabsEnabled(true);
    form().control(roles::主高级选择夹)->setCurrentIndex(DiagnosisTab);
}

void MainWindow::onTabChanged(int tab) {
    switch (tab) {
    case LoginTab:
        // Going back to the login tab locks the window until the password is given again.
        if (m_loginTab->databaseOpen()) {
            setWorkTabsEnabled(false);
            m_loginTab->focusPassword();
        }
        break;
    case RecordsTab:
        form().control(roles::搜索结果超级列表框)->setFocus();
        break;
    case SettingsTab:
        m_settingsTab->showStoredPaper();
        break;
    case KnowledgeTab:
    case HelpTab:
        emit pageTabShown(tab);
        break;
    default:
        break;
    }
    // Every tab change clears the hint line.
    showHint({});
}

void MainWindow::changeEvent(QEvent* event) {
    // m_activated is set before the emit, so a nested activation cannot emit firstActivated twice.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        m_activated = true;
        emit firstActivated();
        m_loginTab->focusPassword();
    }
    QWidget::changeEvent(event);
}

// Both gates are skipped once m_backedUpForClosing is set. The first asks about unarchived work,
// with No preselected. The second starts the closing backup, which keeps the window open and later
// closes it through readyToClose.
void MainWindow::closeEvent(QCloseEvent* event) {
    // Asked once: the backup on closing closes the window again when it is done.
    if (!m_backedUpForClosing && m_examForm->holdsUnarchivedWork()
        && !m_context.dialogs.questionDefaultNo(this, texts::kTitleAsk, texts::kCloseUnarchived)) {
        event->ignore();
        return;
    }
    // The window stays, with a progress window, while the backup on closing runs.
    if (!m_backedUpForClosing && m_backupView->backupBeforeClosing()) {
        event->ignore();
        return;
    }
    // closing is emitted only when the close is accepted, so video stops only then.
    emit closing();
    event->accept();
}

}  // namespace lumeso::ui
