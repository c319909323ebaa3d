#pragma once

#include "common/worker.h"
#include "report/report_data.h"

#include <QObject>
#include <QString>

// Printing runs on one worker thread: every job is a complete copy of the report's data,
// taken on the window thread, and jobs print one after another, never interleaved.
namespace lumeso::report {

enum class PrintError { None, NoPrinter };

class PrintQueue : public QObject {
    Q_OBJECT
public:
    explicit PrintQueue(QObject* parent = nullptr);
    // Drops the jobs not yet begun; waits for the page being drawn.
    ~PrintQueue() override;

    // Queues the page for the system's default printer, no dialog; NoPrinter when the system
    // has none. With a pdfFile the page goes to that PDF file instead (no printer needed).
    PrintError submit(const ReportData& data, const QString& pdfFile = {});

    // Whether the system has a default printer.
    static bool hasDefaultPrinter();

signals:
    // On the queue's thread after each job: whether the page was handed to the printer.
    void jobFinished(bool printed);

private:
    // Last: stopped before anything else of the queue goes.
    Worker m_worker;
};

}  // namespace lumeso::report
