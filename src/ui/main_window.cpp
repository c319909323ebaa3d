#include "ui/main_window.h"

#include "app/settings.h"
#include "records/exam_store.h"
#include "ui/dialogs.h"
#include "ui/findings/findings_panel_view.h"
#include "ui/records/records_tab_view.h"
#include "ui/global_hot_key.h"
#include "ui/window_texts.h"
#include "ui_main_large.h"
#include "ui_main_small.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

namespace lumeso::ui {

namespace {

const QString kMainTabs = QStringLiteral("主高级选择夹");

// Controls that exist from the start but stay out of sight until their moment.
const char* const kHiddenAtStart[] = {
    "升级数据库标签", "升级提醒图片框", "疾病选择外形框", "无法连接提示标签", "无法连接原因标签",
    "左标签", "右标签", "上标签", "下标签", "模拟诊断画板", "合并图片画板", "截图画板",
    "设备原始图片画板", "图片组画板",
};

// A small drawn icon: a white probe arc on blue.
QIcon drawnIcon() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 90, 170));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(0, 0, 32, 32, 6, 6);
    painter.setPen(QPen(Qt::white, 3));
    for (int radius : {8, 14, 20}) painter.drawArc(QRect(16 - radius, 4 - radius / 2, 2 * radius, 2 * radius), 225 * 16, 90 * 16);
    return QIcon(picture);
}

}  // namespace

MainWindow::MainWindow(Layout layout, WindowContext context)
    : m_layout(layout), m_prefix(layoutPrefix(layout)), m_context(context) {
    // Step 1-3: layout, size, caption, first tab.
    if (layout == Layout::Small) {
        Ui::window form;
        form.setupUi(this);
    } else {
        Ui::window6 form;
        form.setupUi(this);
    }
    setWindowIcon(drawnIcon());
    setFixedSize(width(), clientHeight(layout));
    setWindowTitle(texts::kWindowCaption);
    control<QTabWidget>(kMainTabs)->setCurrentIndex(LoginTab);
    if (layout == Layout::Small) control<QTabWidget>(QStringLiteral("模板高级选择夹"))->tabBar()->hide();
    hideAtStart();
    buildMenus();
    // Steps 4-11 from the settings; 12 the diagnosis picture takes dropped files.
    prepareLoginTab();
    applySettings();
    control<QLabel>(QStringLiteral("诊断画板"))->setAcceptDrops(true);
    registerHotKey();
    connectControls();
    bindPanels();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::findRole(const QString& role) const {
    auto found = m_controls.constFind(role);
    if (found != m_controls.cend()) return found.value();
    auto* widget = findChild<QWidget*>(m_prefix + role);
    m_controls.insert(role, widget);
    return widget;
}

void MainWindow::missingRole(const QString& role) const {
    qFatal("main window form lacks the control %s", qUtf8Printable(m_prefix + role));
}

void MainWindow::hideAtStart() {
    for (const char* role : kHiddenAtStart) control<QWidget>(QString::fromUtf8(role))->hide();
}

void MainWindow::open() {
    show();
    placeWindow();
    remindOfPictureFolder(QTime::currentTime());
}

void MainWindow::placeWindow() {
    const QRect area = screen()->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const int outerWidth = width() + frame.left() + frame.right();
    const int outerHeight = height() + frame.top() + frame.bottom();
    // Never above the work area, so the caption bar stays within reach on low screens.
    const int top = std::max(area.top(), centredTop(area.top() + area.height(), outerHeight));
    move(area.left() + std::max(0, (area.width() - outerWidth) / 2), top);
}

void MainWindow::remindOfPictureFolder(QTime now) {
    if (now.hour() >= 10) return;
    if (pictureFolderReminderDue(now, folderSize(m_context.pictureFolder)))
        m_context.dialogs.notice(this, texts::kTitleNotice, texts::kDesktopFolderFull);
}

void MainWindow::buildMenus() {
    m_ageMenu = new QMenu(this);
    m_ageMenu->setObjectName(texts::kAgeMenu);
    for (const QString& unit : {QStringLiteral("岁"), QStringLiteral("月"), QStringLiteral("天")})
        m_ageMenu->addAction(unit, this, [this, unit] { control<QLabel>(QStringLiteral("岁标签"))->setText(unit); });

    m_addressMenu = new QMenu(this);
    m_addressMenu->setObjectName(texts::kAddressMenu);
    const QStringList labels = app::Settings::addressLabels();
    for (int index = 0; index < labels.size(); ++index)
        m_addressMenu->addAction(labels[index], this, [this, index] { setAddressLabel(index); });

    m_reportMenu = new QMenu(this);
    m_reportMenu->setObjectName(texts::kReportMenu);
    QMenu* sizes = m_reportMenu->addMenu(texts::kFontSizeMenu);
    const QList<QString> captions = fontSizeMenuCaptions();
    for (int item = 0; item < captions.size(); ++item) {
        const int points = kFontSizes[static_cast<std::size_t>(item)];
        sizes->addAction(captions[item], this, [this, points] { setInputFontSize(points, true, true); });
    }
    for (const QString& role : {QStringLiteral("超声所见编辑框"), QStringLiteral("超声提示编辑框"), QStringLiteral("备注编辑框")}) {
        QAction* clear = m_reportMenu->addAction(texts::kClear, this, [this, role] { control<QPlainTextEdit>(role)->clear(); });
        m_clearActions.insert(role, clear);
    }

    m_captureMenu = new QMenu(this);
    m_captureMenu->setObjectName(texts::kCaptureMenu);
    auto* methods = new QActionGroup(m_captureMenu);
    m_captureCardAction = m_captureMenu->addAction(texts::kCaptureCard, this, [this] { setCaptureCardMode(true); });
    m_videoWindowAction = m_captureMenu->addAction(texts::kCaptureVideoWindow, this, [this] { setCaptureCardMode(false); });
    for (QAction* action : {m_captureCardAction, m_videoWindowAction}) {
        action->setCheckable(true);
        methods->addAction(action);
    }
}

void MainWindow::applySettings() {
    const app::Settings& settings = m_context.settings;
    // Step 5: the address label and its geometry.
    control<QLabel>(QStringLiteral("地址标签"))->setText(settings.addressLabelText());
    applyAddressGeometry(settings.addressLabelText());
    // Step 6: name lists.
    fillNameLists();
    // Step 7: font sizes.
    setInputFontSize(settings.reportFontSize(), false, true);
    if (m_layout == Layout::Large) {
        QFont font = control<QPlainTextEdit>(QStringLiteral("模板夹描述编辑框"))->font();
        font.setPointSize(settings.templateFolderFontSize());
        for (const QString& role : {QStringLiteral("模板夹描述编辑框"), QStringLiteral("模板夹结论编辑框")})
            control<QPlainTextEdit>(role)->setFont(font);
    }
    // Step 8: settings tab values; the mode boxes start with nothing chosen.
    control<QLineEdit>(QStringLiteral("报告单标题编辑框"))->setText(settings.reportTitle());
    control<QComboBox>(QStringLiteral("报告纸张组合框"))->setCurrentIndex(settings.paperA4() ? 1 : 0);
    control<QComboBox>(QStringLiteral("报告类型组合框"))->setCurrentIndex(settings.colourReport() ? 0 : 1);
    for (const QString& role : {QStringLiteral("超声增删组合框"), QStringLiteral("送检科室增删组合框"), QStringLiteral("送检医师增删组合框")})
        control<QComboBox>(role)->setCurrentIndex(-1);
    control<QCheckBox>(QStringLiteral("显示标志选择框"))->setChecked(true);
    // Steps 9-11.
    placeCaptureBars();
    const bool captureCard = settings.captureCardMode();
    control<QRadioButton>(captureCard ? QStringLiteral("采集卡取图单选框") : QStringLiteral("视频框取图单选框"))->setChecked(true);
    (captureCard ? m_captureCardAction : m_videoWindowAction)->setChecked(true);
    control<QCheckBox>(QStringLiteral("显示个人模板按钮选择框"))->setChecked(settings.templateButtonShown());
    control<QWidget>(QStringLiteral("个人模板按钮"))->setVisible(settings.templateButtonShown());
}

void MainWindow::placeCaptureBars() {
    const app::CaptureRegion& region = m_context.settings.captureRegion();
    const CaptureRegionBars bars = captureRegionBars(m_layout, region.left, region.top, region.width, region.height);
    control<QLabel>(QStringLiteral("左标签"))->setGeometry(bars.left);
    control<QLabel>(QStringLiteral("右标签"))->setGeometry(bars.right);
    control<QLabel>(QStringLiteral("上标签"))->setGeometry(bars.top);
    control<QLabel>(QStringLiteral("下标签"))->setGeometry(bars.bottom);
    for (const QString& role : {QStringLiteral("左标签"), QStringLiteral("右标签"), QStringLiteral("上标签"), QStringLiteral("下标签")}) {
        auto* bar = control<QLabel>(role);
        bar->setAutoFillBackground(true);
        bar->setStyleSheet(QStringLiteral("background: rgb(0, 0, 255);"));
        bar->raise();
    }
}

void MainWindow::registerHotKey() {
    auto* hotKey = new GlobalHotKey(this);
    connect(hotKey, &GlobalHotKey::activated, this, &MainWindow::onHotKey);
}

void MainWindow::onHotKey() {
    auto* tabs = control<QTabWidget>(kMainTabs);
    if (!m_videoRunning || !tabs->isTabEnabled(DiagnosisTab)) return;
    if (tabs->currentIndex() != DiagnosisTab) {
        tabs->setCurrentIndex(DiagnosisTab);
        QEventLoop settle;
        QTimer::singleShot(50, &settle, &QEventLoop::quit);
        settle.exec();
    }
    emit captureRequested();
}

void MainWindow::showHint(const QString& text) {
    auto* hint = control<QLabel>(QStringLiteral("提示透明标签"));
    if (hint->text() != text) hint->setText(text);
}

void MainWindow::setInputFontSize(int points, bool store, bool select) {
    for (const QString& role : {QStringLiteral("超声所见编辑框"), QStringLiteral("超声提示编辑框"), QStringLiteral("备注编辑框")}) {
        auto* box = control<QPlainTextEdit>(role);
        QFont font = box->font();
        font.setPointSize(points);
        box->setFont(font);
    }
    if (store) m_context.settings.setReportFontSize(points);
    if (select) control<QComboBox>(QStringLiteral("字体大小组合框"))->setCurrentIndex(fontSizeItem(points));
}

void MainWindow::setPaperA4(bool a4) {
    m_context.settings.setPaperA4(a4);
    control<QComboBox>(QStringLiteral("报告纸张组合框"))->setCurrentIndex(a4 ? 1 : 0);
    showHint(paperHint(a4));
}

void MainWindow::setWorkTabsEnabled(bool enabled) {
    auto* tabs = control<QTabWidget>(kMainTabs);
    for (int tab = DiagnosisTab; tab <= KnowledgeTab; ++tab) tabs->setTabEnabled(tab, enabled);
}

void MainWindow::onTabChanged(int tab) {
    switch (tab) {
    case LoginTab:
        if (m_databaseOpen) {
            setWorkTabsEnabled(false);
            control<QLineEdit>(QStringLiteral("登陆码编辑框"))->setFocus();
        }
        break;
    case RecordsTab:
        control<QWidget>(QStringLiteral("搜索结果超级列表框"))->setFocus();
        break;
    case SettingsTab:
        control<QComboBox>(QStringLiteral("报告纸张组合框"))->setCurrentIndex(m_context.settings.paperA4() ? 1 : 0);
        break;
    case KnowledgeTab:
    case HelpTab:
        emit pageTabShown(tab);
        break;
    default:
        break;
    }
    showHint({});
}

void MainWindow::watch(const QString& role) {
    QWidget* widget = control<QWidget>(role);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        edit->setContextMenuPolicy(Qt::PreventContextMenu);
        widget = edit->viewport();
    }
    widget->installEventFilter(this);
    m_watched.insert(widget, role);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto role = m_watched.constFind(watched);
    if (role != m_watched.cend() && handleMouse(role.value(), event)) return true;
    return QWidget::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        m_activated = true;
        emit firstActivated();
        control<QLineEdit>(QStringLiteral("登陆码编辑框"))->setFocus();
    }
    QWidget::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    event->accept();
}

void MainWindow::connectControls() {
    auto* tabs = control<QTabWidget>(kMainTabs);
    connect(tabs, &QTabWidget::currentChanged, this, &MainWindow::onTabChanged);
    for (const char* role : {"性别编辑框", "性别标签", "年龄编辑框", "年龄标签", "岁标签", "地址标签", "超声所见编辑框",
                             "超声提示编辑框", "备注编辑框", "超声所见透明标签", "超声提示透明标签",
                             "备注透明标签", "新建按钮", "记录备案按钮", "登陆码编辑框"})
        watch(QString::fromUtf8(role));

    // Exam form.
    auto* department = control<QComboBox>(QStringLiteral("送检科室组合框"));
    department->view()->window()->installEventFilter(this);
    m_watched.insert(department->view()->window(), QStringLiteral("送检科室组合框"));
    connect(department, &QComboBox::activated, this, &MainWindow::onDepartmentChosen);
    connect(department->lineEdit(), &QLineEdit::textEdited, this, &MainWindow::onDepartmentTyped);
    connect(control<QPushButton>(QStringLiteral("新建按钮")), &QPushButton::clicked, this, [this] { startNewExam(false); });
    connect(control<QPushButton>(QStringLiteral("记录备案按钮")), &QPushButton::clicked, this, &MainWindow::archiveExam);
    for (const QString& role : {QStringLiteral("姓名编辑框"), QStringLiteral("性别编辑框"), QStringLiteral("年龄编辑框"), QStringLiteral("地址编辑框")})
        connect(control<QLineEdit>(role), &QLineEdit::textChanged, this, &MainWindow::restoreArchiveCaption);
    for (const QString& role : {QStringLiteral("送检科室组合框"), QStringLiteral("送检医师组合框"), QStringLiteral("检查医师组合框")})
        connect(control<QComboBox>(role), &QComboBox::editTextChanged, this, &MainWindow::restoreArchiveCaption);
    connect(control<QDateTimeEdit>(QStringLiteral("检查日期框")), &QDateTimeEdit::dateTimeChanged, this,
            &MainWindow::restoreArchiveCaption);
    for (const QString& role : {QStringLiteral("超声所见编辑框"), QStringLiteral("超声提示编辑框")})
        connect(control<QPlainTextEdit>(role), &QPlainTextEdit::textChanged, this, &MainWindow::restoreArchiveCaption);
    control<QDateTimeEdit>(QStringLiteral("检查日期框"))->setDateTime(QDateTime::currentDateTime());
    connect(control<QPushButton>(QStringLiteral("采集图像按钮")), &QPushButton::customContextMenuRequested, this,
            [this](QPoint at) { m_captureMenu->popup(control<QWidget>(QStringLiteral("采集图像按钮"))->mapToGlobal(at)); });
    control<QPushButton>(QStringLiteral("采集图像按钮"))->setContextMenuPolicy(Qt::CustomContextMenu);

    // Login tab.
    connect(control<QPushButton>(QStringLiteral("新建数据库按钮")), &QPushButton::clicked, this, &MainWindow::createDatabase);
    connect(control<QPushButton>(QStringLiteral("浏览数据库按钮")), &QPushButton::clicked, this, &MainWindow::browseDatabase);
    connect(control<QPushButton>(QStringLiteral("确定登录按钮")), &QPushButton::clicked, this, &MainWindow::login);
    connect(control<QLineEdit>(QStringLiteral("登陆码编辑框")), &QLineEdit::returnPressed, this, [this] {
        if (m_databaseOpen) login();
    });

    // Settings tab.
    connect(control<QPushButton>(QStringLiteral("超声医师确定按钮")), &QPushButton::clicked, this, &MainWindow::changeExaminingDoctors);
    connect(control<QPushButton>(QStringLiteral("送检科室确定按钮")), &QPushButton::clicked, this, &MainWindow::changeDepartments);
    connect(control<QComboBox>(QStringLiteral("送检科室选择组合框")), &QComboBox::activated, this, &MainWindow::onSettingsDepartmentChosen);
    connect(control<QPushButton>(QStringLiteral("送检医师确定按钮")), &QPushButton::clicked, this, &MainWindow::changeDepartmentDoctors);
    connect(control<QPushButton>(QStringLiteral("密码修改确定按钮")), &QPushButton::clicked, this, &MainWindow::changePassword);
    connect(control<QPushButton>(QStringLiteral("报告单标题确定按钮")), &QPushButton::clicked, this, &MainWindow::changeReportTitle);
    connect(control<QComboBox>(QStringLiteral("报告类型组合框")), &QComboBox::activated, this,
            [this](int item) { m_context.settings.setColourReport(item == 0); });
    connect(control<QComboBox>(QStringLiteral("报告纸张组合框")), &QComboBox::activated, this,
            [this](int item) { setPaperA4(item == 1); });
    connect(control<QComboBox>(QStringLiteral("字体大小组合框")), &QComboBox::activated, this, [this](int item) {
        if (item >= 0 && item < static_cast<int>(kFontSizes.size()))
            setInputFontSize(kFontSizes[static_cast<std::size_t>(item)], true, false);
    });
    connect(control<QRadioButton>(QStringLiteral("采集卡取图单选框")), &QRadioButton::clicked, this, [this] { setCaptureCardMode(true); });
    connect(control<QRadioButton>(QStringLiteral("视频框取图单选框")), &QRadioButton::clicked, this, [this] { setCaptureCardMode(false); });
    connect(control<QCheckBox>(QStringLiteral("显示个人模板按钮选择框")), &QCheckBox::clicked, this, &MainWindow::showTemplateButton);
    connect(control<QCheckBox>(QStringLiteral("显示标志选择框")), &QCheckBox::clicked, this, &MainWindow::onLogoBoxClicked);
}

void MainWindow::bindPanels() {
    m_findingsView = new FindingsPanelView(this, m_layout, m_findings, [this] {
        return m_context.settings.colourReport() ? findings::ReportType::Colour : findings::ReportType::BMode;
    });
    m_recordsTab = new RecordsTabView(this, m_layout, m_context.store, m_context.dialogs);
    connect(this, &MainWindow::newExamStarted, this, [this] { m_findings.clearAll(); });
    connect(this, &MainWindow::databaseOpened, m_recordsTab, &RecordsTabView::loadTree);
    connect(this, &MainWindow::recordTreeCleared, m_recordsTab, &RecordsTabView::clearTree);
    connect(this, &MainWindow::examArchived, m_recordsTab, &RecordsTabView::addArchived);
}

void MainWindow::setCaptureCardMode(bool captureCard) {
    m_context.settings.setCaptureCardMode(captureCard);
    control<QRadioButton>(captureCard ? QStringLiteral("采集卡取图单选框") : QStringLiteral("视频框取图单选框"))->setChecked(true);
    (captureCard ? m_captureCardAction : m_videoWindowAction)->setChecked(true);
}

}  // namespace lumeso::ui
