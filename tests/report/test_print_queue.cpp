/*
 * Tests PrintQueue, which takes ReportData jobs and emits jobFinished with a success flag as each
 * job ends. Each queue lives inside a block, so its destructor runs at a known point. The test
 * then checks what that shutdown left on disk. Jobs write PDF files into a temporary folder, and
 * the pdftotext and pdfinfo tools read them back, so both must be installed.
 */
#include "recording_surface.h"
#include "report/print_queue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeso::report;

class TestPrintQueue : public QObject {
    Q_OBJECT
private slots:
    // Jobs print one after another from their own copy of the data, whatever the caller
    // does with its data meanwhile.
    void jobsRunInTurnFromTheirSnapshot() {
        QTemporaryDir dir;
        QStringList files;
        {
            PrintQueue queue;
            QSignalSpy finished(&queue, &PrintQueue::jobFinished);
            ReportData data = sampleReport();
            for (int i = 1; i <= 3; ++i) {
                // One ReportData is changed between submits, and each job must keep the name it
                // had when it was submitted.
                data.name = QStringLiteral("病人%1").arg(i);
                // Only the second job uses A4, so both papers go through one queue.
                data.paper = i == 2 ? Paper::A4 : Paper::K16;
                files << dir.filePath(QStringLiteral("job%1.pdf").arg(i));
                QCOMPARE(queue.submit(data, files.last()), PrintError::None);
            }
            // This change comes after every submit, while jobs may still run; a job that read the
            // caller's data would print this name instead of its own.
            data.name = QStringLiteral("改过的名字");
            // Three jobs get up to a minute.
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 60000);
            for (const QList<QVariant>& arguments : finished)
                QVERIFY(arguments.first().toBool());
        }
        // The queue has been destroyed by now. Job i's file must hold the i-th name.
        for (int i = 1; i <= 3; ++i) {
            QProcess text;
            text.start(QStringLiteral("pdftotext"),
                       {QStringLiteral("-enc"), QStringLiteral("UTF-8"), files.at(i - 1), QStringLiteral("-")});
            text.waitForFinished(30000);
            QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("病人%1").arg(i)));
        }
    }

    // Closing waits for the page being drawn only: the jobs not yet begun are dropped, and
    // every file written is a whole document.
    void closingDropsJobsNotYetBegun() {
        QTemporaryDir dir;
        // Fifty jobs leave a backlog when the queue is destroyed.
        constexpr int kJobs = 50;
        QElapsedTimer closing;
        {
            PrintQueue queue;
            QSignalSpy finished(&queue, &PrintQueue::jobFinished);
            for (int i = 0; i < kJobs; ++i)
                queue.submit(sampleReport(), dir.filePath(QStringLiteral("late%1.pdf").arg(i)));
            // Waits for one job to finish, so that work has begun before closing.
            QVERIFY(finished.wait(30000));
            // The timer starts just before the block ends, so it measures the destructor alone.
            closing.start();
        }
        QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));
        const QStringList written = QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QVERIFY(!written.isEmpty());
        // Fewer files than jobs shows that queued jobs were dropped.
        QVERIFY2(written.size() < kJobs, qPrintable(written.join(u' ')));
        for (const QString& file : written) {
            QProcess info;
            // A zero exit code from pdfinfo is expected for each file, so each must parse as a
            // whole PDF.
            info.start(QStringLiteral("pdfinfo"), {dir.filePath(file)});
            QVERIFY(info.waitForFinished(30000));
            QCOMPARE(info.exitCode(), 0);
        }
    }

    void withoutPrinterNothingIsQueued() {
        // With a default printer, submit would start a real print job.
        if (PrintQueue::hasDefaultPrinter())
            QSKIP("this machine has a default printer");
        PrintQueue queue;
        QSignalSpy finished(&queue, &PrintQueue::jobFinished);
        // Without a file path the job targets the printer, so the result is NoPrinter. The short
        // wait then gives a wrongly queued job time to emit.
        QCOMPARE(queue.submit(sampleReport()), PrintError::NoPrinter);
        QTest::qWait(100);
        QCOMPARE(finished.size(), 0);
    }
};

QTEST_MAIN(TestPrintQueue)
#include "test_print_queue.moc"
