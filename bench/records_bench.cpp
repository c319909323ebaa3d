// Times the exam store on a synthetic archive of 100,000 exams over ten years, each with a
// few hundred characters of report text and a JPEG picture, against plain SQL doing the
// same work on the same file (reading through the view 超声库, writing to its three tables).
// The archive is cached in /tmp between runs and built anew when its layout is not the
// current one.
//
//   records_bench [archive path]

#include "records/engine.h"
#include "records/exam_store.h"
#include "records/jpeg.h"
#include "records/numbering.h"
#include "records/schema.h"
#include "records/search.h"
#include "records/search_index.h"
#include "records/sql.h"
#include "synthetic_exams.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <functional>

using namespace lumeso::records;
using namespace lumeso::bench;

namespace {

constexpr int kExams = 100000;
constexpr int kFirstYear = 2015;
constexpr int kYears = 10;
// Builds the archive in one transaction: ten year rows, twelve month rows under each and the exams
// under each month, in tree order, so every row's 项目索引 is its place in the build. With 100,000
// exams that makes 100,130 rows.
void buildArchive(const QString& path) {
    std::printf("building %d exams in %s …\n", kExams, qPrintable(path));
    QElapsedTimer timer;
    timer.start();
    // The old file is removed first, so a half-built or old-layout archive never survives a failed
    // create.
    QFile::remove(path);
    if (ExamStore::create(path, ExistingFile::Replace) != CreateResult::Created)
        qFatal("cannot create %s", qPrintable(path));
    ExamStore store;
    if (store.open(path) != OpenError::None)
        qFatal("cannot open %s", qPrintable(path));
    // Eight encoded pictures are made once and each exam takes one at random, so the build does
    // not encode a JPEG per exam.
    const QList<QByteArray> pictures = makePictures();
    qint64 total = 0;
    for (const QByteArray& picture : pictures)
        total += picture.size();
    std::printf("pictures average %lld bytes\n", total / pictures.size());
    std::fflush(stdout);
    QSqlDatabase db = store.database();
    // A single transaction around all the inserts; nothing is on disk until the commit below, and
    // a fatal error leaves no committed rows.
    sql::Transaction transaction(db);
    RowWriter writer(db);
    // A fixed seed, so every build draws the same exams and timings compare across builds.
    QRandomGenerator random(42);
    int index = 0;
    qint64 monthKey = 0;
    const auto add = [&](int parent, const QString& text, int picture, const QVariantList& exam) {
        // An exam is stored by its place after its month, as the store archives it.
        const std::optional<FollowerPlace> place =
            isExamPicture(picture) ? std::optional(FollowerPlace{monthKey, index - parent - 1}) : std::nullopt;
        QVariantList row = blankRow();
        row[kNumber] = index + 1;
        row[kIndex] = index;
        row[kParent] = parent;
        row[kTreePicture] = picture;
        row[kSelectedPicture] = picture + 1;
        row[kItemName] = text;
        for (int i = 0; i < exam.size(); ++i)
            row[kFirstContentColumn + i] = exam.at(i);
        if (!writer.add(row, {}, place))
            qFatal("insert failed");
        // A row written without a place becomes the anchor for the rows after it. The month row is
        // written after its year row and before its exams, so exams see the month's key.
        if (!place)
            monthKey = writer.lastKey();
        return index++;
    };
    // 100,000 / 120 gives 833 exams a month; the last month takes the remainder, 100,000 − 119 ×
    // 833 = 873, so the total is exactly kExams.
    const int perMonth = kExams / (kYears * 12);
    int made = 0;
    for (int y = 0; y < kYears; ++y) {
        const int year = add(-1, QString::number(kFirstYear + y) + QStringLiteral("年"), 4, {});
        for (int m = 1; m <= 12; ++m) {
            const int month = add(year, QString::number(m) + QStringLiteral("月"), 4, {});
            const int count = (y == kYears - 1 && m == 12) ? kExams - made : perMonth;
            for (int e = 0; e < count; ++e, ++made) {
                const SyntheticExam exam = syntheticExam(random, QDate(kFirstYear + y, m, 1), e, count);
                QVariantList values = exam.contentValues;
                // The picture goes after the content values, as the last content column.
                values << pictures.at(random.bounded(pictures.size()));
                add(month, exam.itemName, exam.picture, values);
            }
        }
    }
    if (!transaction.commit())
        qFatal("commit failed");
    std::printf("built %d rows in %.1f s\n", index, timer.elapsed() / 1000.0);
}

// Milliseconds of the fastest of a few runs.
double bestOf(int runs, const std::function<void()>& work) {
    // Starts at 1e12 ms, so zero runs return 1e12.
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = qMin(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// Returns the first number after key as written in the file, kB for /proc/self/status, or -1 when
// the file cannot be read or the key is absent.
qint64 statusValue(const char* file, const char* key) {
    QFile status(QString::fromLatin1(file));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return -1;
}

void resetPeakMemory() {
    // Writing "5" to clear_refs resets the kernel's peak resident size (VmHWM) to the current one,
    // so the VmHWM read after treeRows() measures only that call's peak.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The ratio is store time over plain time, so 12 ms against 8 ms prints 1.50; it prints 0 when the
// plain time is not positive.
void report(const char* what, double ms, double plainMs) {
    std::printf(
        "%-34s %9.1f ms   plain SQL %9.1f ms   ratio %.2f\n", what, ms, plainMs, plainMs > 0 ? ms / plainMs : 0.0);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/lumeso_records_bench.edb");
    {
        // An archive of another layout, or a short one, is built anew; so is one without the
        // search's index, which opening it would otherwise add.
        ExamStore probe;
        // The probe opens read-only so that checking it does not add the search index or upgrade
        // the file.
        const bool usable = probe.open(path, Access::ReadOnly) == OpenError::None && !probe.needsUpgradeQuestion()
                            && hasSearchIndex(probe.database()) && probe.rowCount() >= kExams;
        // Closed before any rebuild, so the rebuild does not run while the probe still holds the
        // file.
        probe.close();
        if (!usable)
            buildArchive(path);
    }
    ExamStore store;
    if (store.open(path) != OpenError::None)
        qFatal("cannot open %s", qPrintable(path));
    QSqlDatabase db = store.database();
    std::printf(
        "archive: %s, %d rows, %.2f GB\n", qPrintable(path), store.rowCount(), QFile(path).size() / 1073741824.0);

    // Tree rows.
    const auto plainTree = [&db] {
        // Each value is converted as the store would convert it, so the plain time includes the
        // same per-cell work.
        QSqlQuery query =
            sql::run(db,
                     QStringLiteral("SELECT 项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 选中图片索引 "
                                    "FROM 超声库 ORDER BY 项目索引"));
        while (query.next()) {
            query.value(0).toInt();
            query.value(1).toInt();
            query.value(2).toInt();
            query.value(3).toString();
            query.value(4).toInt();
            query.value(5).toInt();
        }
    };
    const double plainTreeMs = bestOf(3, plainTree);
    resetPeakMemory();
    const qint64 rssBefore = statusValue("/proc/self/status", "VmRSS:");
    QList<TreeRow> rows;
    QElapsedTimer timer;
    timer.start();
    // The first call is timed alone; later calls may profit from what it loaded, so it is reported
    // apart from the best of 3.
    rows = store.treeRows();
    const double treeMs = timer.nsecsElapsed() / 1e6;
    // Peak minus the resident size before the call, both in kB.
    const qint64 peakGrowth = statusValue("/proc/self/status", "VmHWM:") - rssBefore;
    report("tree rows (first load)", treeMs, plainTreeMs);
    report("tree rows (best of 3)", bestOf(3, [&] { rows = store.treeRows(); }), plainTreeMs);
    QSqlQuery plan =
        sql::run(db,
                 QStringLiteral("EXPLAIN QUERY PLAN SELECT 项目编号, 项目索引, 父项索引, 项目名称, 图片索引, "
                                "选中图片索引 FROM 超声库 ORDER BY 项目索引"));
    // Only the first plan row's fourth column, the plan's detail text in SQLite's EXPLAIN QUERY
    // PLAN output, is printed.
    const QString planText = plan.next() ? plan.value(3).toString() : QString();
    std::printf("  %lld rows; peak memory growth %lld kB; plan: %s\n",
                static_cast<long long>(rows.size()),
                peakGrowth,
                qPrintable(planText));

    // Keyword search over columns 项目名称 to 时间: through the index, reading every row, and a
    // keyword of one character, which always reads every row.
    QStringList searched;
    // Takes every column from 项目名称 through 时间, inclusive.
    for (int column = kItemName; column <= kTime; ++column)
        searched << columnName(static_cast<Col>(column));
    const auto storeSearch = [&store](const QString& keyword, IndexUse use) {
        qsizetype hits = 0;
        // hits holds the count from the last of the three runs.
        const double ms = bestOf(3, [&] {
            Search search(store, SearchCriteria{{}, {}, {}, keyword, {}, KeywordScope::All}, use);
            search.run();
            hits = search.hits().size();
        });
        return std::pair{ms, hits};
    };
    const auto plainScan = [&] {
        return bestOf(3, [&] {
            QSqlQuery query = sql::run(
                db, QStringLiteral("SELECT %1 FROM 超声库 ORDER BY 项目索引").arg(searched.join(QStringLiteral(", "))));
            while (query.next())
                for (int i = 0; i < searched.size(); ++i)
                    query.value(i).toString();
        });
    };
    // The same indexed query in plain SQL: the rows holding every pair, in table order.
    const auto plainIndexed = [&](const QString& keyword) {
        return bestOf(3, [&] {
            QSqlQuery query =
                sql::run(db,
                         QStringLiteral(
                             "SELECT COALESCE(节点.项目索引, 锚.项目索引 + 1 + 节点.节点内序) AS 序, %1 FROM "
                             "超声库_节点 AS 节点 LEFT JOIN 超声库_节点 AS 锚 ON 锚.内容键 = 节点.所在节点 JOIN "
                             "超声库_内容 AS 内容 ON 内容.内容键 = 节点.内容键 WHERE 节点.内容键 IN (SELECT rowid FROM "
                             "超声库_字对 WHERE 超声库_字对 MATCH ?) ORDER BY 序")
                             .arg(searched.join(QStringLiteral(", "))
                                      .replace(columnName(kItemName), QStringLiteral("节点.") + columnName(kItemName))),
                         {sqliteEngine().searchIndexValue(pairKeysOfWord(keyword))});
            // The loop runs one past the searched columns because column 0 is 序.
            while (query.next())
                for (int i = 0; i <= searched.size(); ++i)
                    query.value(i).toString();
        });
    };
    // Timed once and used as the plain baseline for every search that reads every row.
    const double plainScanMs = plainScan();
    for (const QString& keyword : {QStringLiteral("胆囊结石"), QStringLiteral("双肾")}) {
        const auto [indexedMs, hits] = storeSearch(keyword, IndexUse::WhenServed);
        report(qPrintable(QStringLiteral("search %1, index").arg(keyword)), indexedMs, plainIndexed(keyword));
        const auto [scanMs, scanHits] = storeSearch(keyword, IndexUse::Never);
        report(qPrintable(QStringLiteral("search %1, every row").arg(keyword)), scanMs, plainScanMs);
        std::printf(
            "  %lld hits (%lld reading every row)\n", static_cast<long long>(hits), static_cast<long long>(scanHits));
    }
    // A one-character keyword is run with WhenServed, yet is compared with the full scan because
    // it reads every row.
    const auto [oneMs, oneHits] = storeSearch(QStringLiteral("肝"), IndexUse::WhenServed);
    report("search 肝 (one character)", oneMs, plainScanMs);
    std::printf("  %lld hits\n", static_cast<long long>(oneHits));

    // Archiving one exam, without and with the JPEG encoding.
    ExamForm exam;
    // December 30 of the last year, so the new exam falls in the archive's last month; the plain
    // insert's '30—测试' uses the same day.
    exam.date = QDateTime(QDate(kFirstYear + kYears - 1, 12, 30), QTime(10, 0));
    exam.name = QStringLiteral("测试");
    exam.sex = QStringLiteral("女");
    exam.description = QString::fromUtf8(kSentences[0]).repeated(8);
    exam.conclusion = QStringLiteral("脂肪肝");
    constexpr int kArchiveRuns = 5;
    // Each run adds a new exam, so the archive grows by five rows here and five more after the
    // picture is set.
    const double archiveMs = bestOf(kArchiveRuns, [&] { (void)store.archive(exam); });
    exam.picture = QImage(640, 480, QImage::Format_RGB32);
    exam.picture.fill(Qt::darkGray);
    const double archiveJpegMs = bestOf(kArchiveRuns, [&] { (void)store.archive(exam); });
    // Plain SQL is given the JPEG already encoded.
    const auto plainInsert = [&](const QByteArray& jpeg) {
        return bestOf(kArchiveRuns, [&] {
            // The new row goes at the end, with the parent of the current last row as its month.
            // This assumes the last row is an exam of the last month.
            const int last = store.rowCount();
            const int month =
                *sql::firstInt(db, QStringLiteral("SELECT 父项索引 FROM 超声库 WHERE 项目索引 = ?"), {last - 1});
            sql::Transaction transaction(db);
            (void)sql::exec(
                db,
                QStringLiteral(
                    "INSERT INTO 超声库_节点 (项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 选中图片索引) "
                    "VALUES ((SELECT MAX(项目编号) + 1 FROM 超声库_节点), ?, ?, '30—测试', 2, 3)"),
                {last, month});
            // The new node's rowid is used as its 内容键 for the content, search and picture rows.
            const int key = *sql::firstInt(db, QStringLiteral("SELECT last_insert_rowid()"));
            (void)sql::exec(
                db, QStringLiteral("INSERT INTO 超声库_内容 (内容键, 描述) VALUES (?, ?)"), {key, exam.description});
            // One text per indexed column, empty except the item name (first) and the description,
            // so the index value covers what this exam fills in.
            QStringList texts(textColumns().size());
            texts[0] = QStringLiteral("30—测试");
            texts[textColumns().indexOf(kDescription)] = exam.description;
            (void)sql::exec(db,
                            QStringLiteral("INSERT INTO 超声库_字对 (rowid, 字对) VALUES (?, ?)"),
                            {key, sqliteEngine().searchIndexValue(pairKeysOfTexts(texts))});
            // An empty JPEG writes no picture row; this is the no-picture case.
            if (!jpeg.isEmpty())
                (void)sql::exec(
                    db, QStringLiteral("INSERT INTO 超声库_图象 (内容键, 图象) VALUES (?, ?)"), {key, jpeg});
            (void)transaction.commit();
        });
    };
    report("archive one exam, no picture", archiveMs, plainInsert({}));
    report("archive one exam, with JPEG", archiveJpegMs, plainInsert(jpeg::encode(exam.picture, 75)));

    // Deleting the first exam renumbers the later exams of its month and the later year and
    // month nodes.
    const int firstExam = 2;
    timer.restart();
    (void)store.deleteSubtree(firstExam);
    const double deleteMs = timer.nsecsElapsed() / 1e6;
    // After the delete, the exam that was next now sits at index 2, and the plain SQL deletes that
    // one by its key.
    const qint64 nextKey = numbering::placeOf(db, firstExam)->key;
    const double plainDeleteMs = bestOf(1, [&] {
        sql::Transaction transaction(db);
        (void)removeFromSearchIndex(db, QStringLiteral("SELECT ?"), {nextKey});
        for (const QString& table : {contentTableName(), imageTableName(), identityTableName(), treeTableName()})
            (void)sql::exec(db, QStringLiteral("DELETE FROM %1 WHERE 内容键 = ?").arg(table), {nextKey});
        (void)sql::exec(db,
                        QStringLiteral("UPDATE 超声库_节点 SET 节点内序 = 节点内序 - 1 WHERE 所在节点 = (SELECT 内容键 "
                                       "FROM 超声库_节点 WHERE 项目索引 = 1) AND 节点内序 > 0"));
        (void)sql::exec(
            db,
            QStringLiteral("UPDATE 超声库_节点 SET 项目索引 = 项目索引 - 1, "
                           "父项索引 = CASE WHEN 父项索引 > 1 THEN 父项索引 - 1 ELSE 父项索引 END WHERE 项目索引 > ?"),
            {firstExam});
        (void)transaction.commit();
    });
    report("delete the first exam", deleteMs, plainDeleteMs);

    // Counting a year in the middle of the archive.
    int yearIndex = 0;
    for (const TreeRow& row : store.treeRows())
        if (row.parent == -1 && row.text == QStringLiteral("%1年").arg(kFirstYear + kYears / 2))
            yearIndex = row.index;
    // Looks for the top-level row of 2020, the year five after the first.
    int yearCount = 0;
    const double countMs = bestOf(3, [&] { yearCount = store.count(yearIndex)->count; });
    const double plainCountMs = bestOf(3, [&] {
        // Counts rows after the year and before the next top-level row whose 图片索引 is 0 or 2.
        sql::firstInt(
            db,
            QStringLiteral("SELECT COUNT(*) FROM 超声库 WHERE 项目索引 > ? AND 图片索引 IN (0, 2) AND 项目索引 < "
                           "(SELECT MIN(项目索引) FROM 超声库 WHERE 项目索引 > ? AND 父项索引 = -1)"),
            {yearIndex, yearIndex});
    });
    report("count a year", countMs, plainCountMs);
    std::printf("  %d exams in %d\n", yearCount, kFirstYear + kYears / 2);
    return 0;
}
