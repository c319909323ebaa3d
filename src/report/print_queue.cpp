/*
 * Prints report pages off the window thread. submit refuses at once when there is neither a PDF
 * file nor a default printer; otherwise it posts a job that holds its own copy of the data, and
 * each job reports through jobFinished whether its page was painted.
 */
#include "report/print_queue.h"

#include "report/painter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace lumeso::report {

namespace {

// An empty pdfFile leaves the output file name unset, so the page goes to the default printer
// rather than to a file.
bool printPage(const ReportData& data, const QString& pdfFile) {
    QPrinter printer(QPrinter::HighResolution);
    if (!pdfFile.isEmpty())
        printer.setOutputFileName(pdfFile);
    printer.setDocName(QStringLiteral("超声报告"));
    setUpPage(printer, data.paper);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    paintPage(painter, data);
    return painter.end();
}

}  // namespace

PrintQueue::PrintQueue(QObject* parent) : QObject(parent) {}

PrintQueue::~PrintQueue() = default;

bool PrintQueue::hasDefaultPrinter() { return !QPrinterInfo::defaultPrinter().isNull(); }

PrintError PrintQueue::submit(const ReportData& data, const QString& pdfFile) {
    if (pdfFile.isEmpty() && !hasDefaultPrinter())
        return PrintError::NoPrinter;
    // A page already begun goes to the printer whole: drawing it takes moments.
    m_worker.post([this, data, pdfFile](std::stop_token) { emit jobFinished(printPage(data, pdfFile)); });
    return PrintError::None;
}

}  // namespace lumeso::report
