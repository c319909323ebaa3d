/*
 * Wires the report controls. A single click on either print button builds a diagnosis or a record
 * ReportData and submits it to the print queue. A right-button release on either button pops up
 * the print menu, with the export entries only for the diagnosis button. A right-button press on
 * the logo check box opens the logo window, which is created on first use. Each ReportData takes
 * its title, paper and logo from the settings and the LogoSource at the moment it is built, and
 * exports report the written path as a hint or show a failure notice.
 */
#include "ui/report/report_actions.h"

#include "app/settings.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace lumeso::ui {

ReportActions::ReportActions(Form form, app::Settings& settings, records::ExamStore& store, Dialogs& dialogs,
                             QString desktopFolder, QString logoFile, ExamFormSource examForm)
    : QObject(form.root()), m_form(form), m_settings(settings), m_store(store), m_dialogs(dialogs),
      m_desktopFolder(std::move(desktopFolder)), m_logo(settings, std::move(logoFile)), m_examForm(std::move(examForm)),
      m_diagnosisButton(form.control(roles::打印诊断报告按钮)), m_recordButton(form.control(roles::打印记录报告按钮)) {
    buildMenu();
    connectSingleClicks(m_diagnosisButton, this, [this] { printDiagnosisReport(); });
    connectSingleClicks(m_recordButton, this, [this] { printRecordReport(); });
    auto* logoBox = form.control(roles::显示标志选择框);
    // One filter serves all three widgets; eventFilter tells them apart by the watched object.
    for (QWidget* watched : std::initializer_list<QWidget*>{m_diagnosisButton, m_recordButton, logoBox})
        watched->installEventFilter(this);
}

ReportActions::~ReportActions() = default;

void ReportActions::setShownExamSource(ShownExamSource shownExam) { m_shownExam = std::move(shownExam); }

void ReportActions::buildMenu() {
    m_menu = new QMenu(m_form.root());
    m_menu->setObjectName(QStringLiteral("打印右键"));
    // An empty path means nothing was written, so the user gets a notice instead of a hint.
    const auto sayWhere = [this](const QString& written) {
        if (written.isEmpty())
            m_dialogs.notice(m_form.root(), texts::kTitleNotice, texts::kExportFailed);
        else
            emit hint(exportedHint(written, m_desktopFolder));
    };
    m_exportImage =
        m_menu->addAction(texts::kExportImage, this, [this, sayWhere] { sayWhere(exportImageToDesktop()); });
    m_exportPdf = m_menu->addAction(texts::kExportPdf, this, [this, sayWhere] { sayWhere(exportPdfToDesktop()); });
    m_menu->addSeparator();
    m_menu->addAction(texts::kPrint16K, this, [this] { emit paperChosen(false); });
    m_menu->addAction(texts::kPrintA4, this, [this] { emit paperChosen(true); });
}

void ReportActions::popUpMenu(bool withExport, QPoint globalPos) {
    // The record button's menu hides both export entries, leaving only the paper choices.
    m_exportImage->setVisible(withExport);
    m_exportPdf->setVisible(withExport);
    m_menu->popup(globalPos);
}

bool ReportActions::eventFilter(QObject* watched, QEvent* event) {
    const bool isPrintButton = watched == m_diagnosisButton || watched == m_recordButton;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only the logo check box reacts to the right-button press; returning true keeps the press
        // from the box.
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
    // Everything else, left clicks included, reaches the buttons and the check box unchanged.
    return false;
}

report::ReportData ReportActions::diagnosisReport() const {
    return report::diagnosisReport(m_examForm(),
                                   m_settings.reportTitle(),
                                   pageLogo(),
                                   m_settings.paperA4() ? report::Paper::A4 : report::Paper::K16);
}

report::ReportData ReportActions::recordReport() const {
    const report::Paper paper = m_settings.paperA4() ? report::Paper::A4 : report::Paper::K16;
    // With no source set, or nothing shown, the empty record report below is built.
    const std::optional<QString> shown = m_shownExam ? m_shownExam() : std::nullopt;
    // The exam is looked up only while the store is open; a lookup that finds nothing also falls
    // through to the empty report.
    if (const auto exam = shown && m_store.isOpen() ? m_store.examByUuid(*shown) : std::nullopt) {
        // The captions are read from the record view's controls as they read now.
        const report::ViewCaptions captions{m_form.control(roles::记录性别编辑框)->text(),
                                            m_form.control(roles::记录岁标签)->text(),
                                            m_form.control(roles::记录地址标签)->text()};
        return report::recordReport(*exam, m_settings.reportTitle(), pageLogo(), paper, captions);
    }
    // Nothing shown: the emptied record view, dated today.
    report::ReportData data;
    data.kind = report::ReportKind::Record;
    data.paper = paper;
    data.title = m_settings.reportTitle();
    data.addressCaption = m_form.control(roles::记录地址标签)->text();
    data.examDate = QDate::currentDate();
    data.logo = pageLogo();
    return data;
}

void ReportActions::print(const report::ReportData& data) {
    // Only PrintError::NoPrinter produces a notice here.
    if (m_printQueue.submit(data) == report::PrintError::NoPrinter)
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, report::texts::kNoPrinter);
}

void ReportActions::printDiagnosisReport() { print(diagnosisReport()); }

void ReportActions::printRecordReport() { print(recordReport()); }

QString ReportActions::exportImageToDesktop() {
    // The picture as the diagnosis canvas shows it.
    report::ReportData data = diagnosisReport();
    // The image export replaces the report picture with the canvas pixmap; the PDF export keeps
    // the picture from diagnosisReport.
    data.picture = m_form.control(roles::诊断画板)->pixmap().toImage();
    return report::exportImage(m_desktopFolder, data);
}

QString ReportActions::exportPdfToDesktop() { return report::exportPdf(m_desktopFolder, diagnosisReport()); }

void ReportActions::openLogoWindow() {
    // The window is built once, parented to the window root, and later calls only reopen it.
    if (!m_logoWindow) {
        m_logoWindow = new LogoWindow(m_settings, m_logo, m_dialogs, m_desktopFolder, m_form.root());
        m_logoWindow->setObjectName(QStringLiteral("选择医疗标志"));
        auto* logoBox = m_form.control(roles::显示标志选择框);
        // A logo chosen in the window ticks the show-logo box again.
        connect(m_logoWindow, &LogoWindow::logoChosen, logoBox, [logoBox] { logoBox->setChecked(true); });
        // Signal-to-signal connection: the window's write failure is passed on as this object's
        // settingNotSaved.
        connect(m_logoWindow, &LogoWindow::settingNotSaved, this, &ReportActions::settingNotSaved);
    }
    m_logoWindow->openWindow();
}

}  // namespace lumeso::ui
