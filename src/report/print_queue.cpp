#include "report/print_queue.h"

#include "report/painter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace lumeso::report {

namespace {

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

PrintQueue::PrintQueue(QObject* parent) : QObject(parent), m_worker(new QObject) {
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("print"));
    m_thread.start();
}

PrintQueue::~PrintQueue() {
    // Queued after every job, so the jobs already submitted still print.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_thread.quit(); }, Qt::QueuedConnection);
    m_thread.wait();
}

bool PrintQueue::hasDefaultPrinter() { return !QPrinterInfo::defaultPrinter().isNull(); }

PrintError PrintQueue::submit(const ReportData& data, const QString& pdfFile) {
    if (pdfFile.isEmpty() && !hasDefaultPrinter())
        return PrintError::NoPrinter;
    QMetaObject::invokeMethod(
        m_worker, [this, data, pdfFile] { emit jobFinished(printPage(data, pdfFile)); }, Qt::QueuedConnection);
    return PrintError::None;
}

}  // namespace lumeso::report
