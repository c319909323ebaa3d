#include "ui/report/report_actions.h"

#include "app/settings.h"
#include "common/gbk.h"
#include "records/exam_store.h"
#include "report/export_file.h"
#include "report/record_report.h"
#include "report/texts.h"
#include "ui/dialogs.h"
#include "ui/export_hint.h"
#include "ui/report/logo_window.h"
#include "ui/single_clicks.h"
#include "ui/window_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lumeso::ui {

namespace {

const QString kExportImage = QStringLiteral("导出报告到桌面");
const QString kExportPdf = QStringLiteral("导出PDF到桌面");
const QString kPrint16K = QStringLiteral("用16开纸打印");
const QString kPrintA4 = QStringLiteral("用A4纸打印");
const QString kExportFailed = QStringLiteral("报告未能导出到桌面，请检查桌面文件夹是否可以写入。");

QImage labelPicture(const QLabel* label) { return label->pixmap().toImage(); }

report::LogoKind logoKind(app::LogoChoice choice) {
    switch (choice) {
    case app::LogoChoice::BuiltIn:
        return report::LogoKind::BuiltIn;
    case app::LogoChoice::Custom:
        return report::LogoKind::Custom;
    case app::LogoChoice::None:
        break;
    }
    return report::LogoKind::None;
}

}  // namespace

ReportActions::ReportActions(Form form, app::Settings& settings, records::ExamStore& store, Dialogs& dialogs,
                             QString desktopFolder, QString logoFile)
    : QObject(form.root), m_form(form), m_settings(settings), m_store(store), m_dialogs(dialogs),
      m_desktopFolder(std::move(desktopFolder)), m_logo(std::move(logoFile)),
      m_diagnosisButton(form.control<QPushButton>(roles::打印诊断报告按钮)),
      m_recordButton(form.control<QPushButton>(roles::打印记录报告按钮)) {
    switch (settings.logoChoice()) {
    case app::LogoChoice::BuiltIn:
        m_logo.loadBuiltIn();
        break;
    case app::LogoChoice::Custom:
        m_logo.loadCustom();
        break;
    case app::LogoChoice::None:
        break;
    }
    setPictureSources({}, {});
    buildMenu();
    connectSingleClicks(m_diagnosisButton, this, [this] { printDiagnosisReport(); });
    connectSingleClicks(m_recordButton, this, [this] { printRecordReport(); });
    auto* logoBox = form.control<QCheckBox>(roles::显示标志选择框);
    for (QWidget* watched : std::initializer_list<QWidget*>{m_diagnosisButton, m_recordButton, logoBox})
        watched->installEventFilter(this);
}

ReportActions::~ReportActions() = default;

void ReportActions::setPictureSources(PictureSource printed, PictureSource exported) {
    const QLabel* composed = m_form.control<QLabel>(roles::模拟诊断画板);
    const QLabel* shown = m_form.control<QLabel>(roles::诊断画板);
    m_printedPicture = printed ? std::move(printed) : PictureSource([composed] { return labelPicture(composed); });
    m_exportedPicture = exported ? std::move(exported) : PictureSource([shown] { return labelPicture(shown); });
}

void ReportActions::setShownExamSource(ShownExamSource shownExam) { m_shownExam = std::move(shownExam); }

void ReportActions::buildMenu() {
    m_menu = new QMenu(m_form.root);
    m_menu->setObjectName(QStringLiteral("打印右键"));
    const auto sayWhere = [this](const QString& written) {
        if (written.isEmpty())
            m_dialogs.notice(m_form.root, texts::kTitleNotice, kExportFailed);
        else
            emit hint(exportedHint(written, m_desktopFolder));
    };
    m_exportImage = m_menu->addAction(kExportImage, this, [this, sayWhere] { sayWhere(exportImageToDesktop()); });
    m_exportPdf = m_menu->addAction(kExportPdf, this, [this, sayWhere] { sayWhere(exportPdfToDesktop()); });
    m_menu->addSeparator();
    m_menu->addAction(kPrint16K, this, [this] { emit paperChosen(false); });
    m_menu->addAction(kPrintA4, this, [this] { emit paperChosen(true); });
}

void ReportActions::popUpMenu(bool withExport, QPoint globalPos) {
    m_exportImage->setVisible(withExport);
    m_exportPdf->setVisible(withExport);
    m_menu->popup(globalPos);
}

bool ReportActions::eventFilter(QObject* watched, QEvent* event) {
    const bool isPrintButton = watched == m_diagnosisButton || watched == m_recordButton;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!isPrintButton && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            openLogoWindow();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (isPrintButton && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            popUpMenu(watched == m_diagnosisButton, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

report::Logo ReportActions::logoForPage() const {
    const app::LogoOffsets& offsets = m_settings.logoOffsets();
    const report::LogoKind kind = logoKind(m_settings.logoChoice());
    return {kind,
            offsets.horizontal,
            offsets.vertical,
            offsets.widthIncrease,
            offsets.heightIncrease,
            kind == report::LogoKind::None ? QImage() : m_logo.picture()};
}

report::ReportData ReportActions::diagnosisReport() const {
    const auto line = [this](roles::Role role) { return m_form.control<QLineEdit>(role)->text(); };
    const auto combo = [this](roles::Role role) { return m_form.control<QComboBox>(role)->currentText(); };
    const auto label = [this](roles::Role role) { return m_form.control<QLabel>(role)->text(); };
    const auto box = [this](roles::Role role) {
        return text::toStoredLineBreaks(m_form.control<QPlainTextEdit>(role)->toPlainText());
    };
    report::ReportData data;
    data.kind = report::ReportKind::Diagnosis;
    data.paper = m_settings.paperA4() ? report::Paper::A4 : report::Paper::K16;
    data.title = m_settings.reportTitle();
    data.name = line(roles::姓名编辑框);
    data.sex = line(roles::性别编辑框);
    data.age = line(roles::年龄编辑框) + label(roles::岁标签);
    data.addressCaption = label(roles::地址标签);
    data.address = line(roles::地址编辑框);
    data.department = combo(roles::送检科室组合框);
    data.findings = box(roles::超声所见编辑框);
    data.impression = box(roles::超声提示编辑框);
    data.remarks = box(roles::备注编辑框);
    data.examDate = m_form.control<QDateTimeEdit>(roles::检查日期框)->date();
    data.requestingDoctor = combo(roles::送检医师组合框);
    data.examiningDoctor = combo(roles::检查医师组合框);
    data.picture = m_printedPicture();
    data.logo = logoForPage();
    return data;
}

report::ReportData ReportActions::recordReport() const {
    const report::Paper paper = m_settings.paperA4() ? report::Paper::A4 : report::Paper::K16;
    const std::optional<QString> shown = m_shownExam ? m_shownExam() : std::nullopt;
    if (const auto exam = shown && m_store.isOpen() ? m_store.examByUuid(*shown) : std::nullopt) {
        const report::ViewCaptions captions{m_form.control<QLineEdit>(roles::记录性别编辑框)->text(),
                                            m_form.control<QLabel>(roles::记录岁标签)->text(),
                                            m_form.control<QLabel>(roles::记录地址标签)->text()};
        return report::recordReport(*exam, m_settings.reportTitle(), logoForPage(), paper, captions);
    }
    // Nothing shown: the emptied record view, dated today.
    report::ReportData data;
    data.kind = report::ReportKind::Record;
    data.paper = paper;
    data.title = m_settings.reportTitle();
    data.addressCaption = m_form.control<QLabel>(roles::记录地址标签)->text();
    data.examDate = QDate::currentDate();
    data.logo = logoForPage();
    return data;
}

void ReportActions::print(const report::ReportData& data) {
    if (m_printQueue.submit(data) == report::PrintError::NoPrinter)
        m_dialogs.notice(m_form.root, texts::kTitleNotice, report::texts::noPrinter());
}

void ReportActions::printDiagnosisReport() { print(diagnosisReport()); }

void ReportActions::printRecordReport() { print(recordReport()); }

QString ReportActions::exportImageToDesktop() {
    report::ReportData data = diagnosisReport();
    data.picture = m_exportedPicture();
    return report::exportImage(m_desktopFolder, data);
}

QString ReportActions::exportPdfToDesktop() { return report::exportPdf(m_desktopFolder, diagnosisReport()); }

void ReportActions::openLogoWindow() {
    if (!m_logoWindow) {
        m_logoWindow = new LogoWindow(m_settings, m_logo, m_dialogs, m_desktopFolder, m_form.root);
        m_logoWindow->setObjectName(QStringLiteral("选择医疗标志"));
        auto* logoBox = m_form.control<QCheckBox>(roles::显示标志选择框);
        connect(m_logoWindow, &LogoWindow::logoChosen, logoBox, [logoBox] { logoBox->setChecked(true); });
        connect(m_logoWindow, &LogoWindow::settingNotSaved, this, &ReportActions::settingNotSaved);
    }
    m_logoWindow->openWindow();
}

}  // namespace lumeso::ui
