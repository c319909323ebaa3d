// Times the Excel export of every exam of the exam store benchmark's archive (100,000 exams,
// cached in /tmp by records_bench) and reports the process's peak memory: the whole resident
// set, which counts the pages of the archive that a window's store reads through its memory
// map, and the anonymous part alone (the heap), sampled at every progress call. The store is
// opened as the window opens it (memory map, large page cache), or with "once" as lumeso-cli
// does (each page read once).
//
//   export_bench [archive path] [workbook path] [once]

#include "export/exam_export.h"
#include "records/exam_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace lumeso;

namespace {

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

long anonymousMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toLong() / 1024;
    return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString archive =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/lumeso_records_bench.edb");
    const QString workbook =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/lumeso_export_bench.xls");
    const records::Reads reads =
        argc > 3 && qstrcmp(argv[3], "once") == 0 ? records::Reads::Once : records::Reads::Repeatedly;
    records::ExamStore store;
    if (!QFile::exists(archive) || store.open(archive, records::Access::ReadOnly, reads) != records::OpenError::None) {
        std::fprintf(stderr, "no archive at %s: run records_bench first\n", qUtf8Printable(archive));
        return 1;
    }
    std::printf("archive: %s, %d rows; after opening: peak memory %ld MB, heap %ld MB\n",
                qUtf8Printable(archive),
                store.rowCount(),
                peakMegabytes(),
                anonymousMegabytes());

    const exporting::ExportFilter everything{QDate(1900, 1, 1), QDate(2100, 12, 31), QStringLiteral("所有科"), {}};
    for (int run = 1; run <= 3; ++run) {
        int progressCalls = 0;
        long peakHeap = 0;
        QElapsedTimer timer;
        timer.start();
        const exporting::ExportResult result = exporting::exportExams(store, everything, workbook, [&](int) {
            ++progressCalls;
            peakHeap = std::max(peakHeap, anonymousMegabytes());
            return true;
        });
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (result.status != exporting::ExportStatus::Written) {
            std::fprintf(stderr, "export failed: %s\n", qUtf8Printable(exporting::resultMessage(result, workbook)));
            return 1;
        }
        std::printf(
            "run %d: %d exams in %.2f s, %.1f MB written, %d progress calls; peak memory %ld MB, peak heap %ld MB\n",
            run,
            result.rows,
            seconds,
            QFile(workbook).size() / 1048576.0,
            progressCalls,
            peakMegabytes(),
            peakHeap);
    }
    return 0;
}
