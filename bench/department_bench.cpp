// Times a department's archive of a million exams (ten years of 100,000) on a PostgreSQL 15
// server the program starts for itself, against psql running the same statements on the same
// data in the same run; every figure is the median of several runs.
//
// The server's cluster and the archive stay in /tmp/lumeso_department_bench between runs and
// are built anew (with COPY, a few minutes) when the archive's layout is not the current one.
// Report texts are drawn from the records benchmark's sentences, with a rare finding (憩室)
// in about one exam of 3,000 and 胆囊结石 in about a fifth; only one exam in 100 carries a
// picture (51 KB), since a million of them would take 51 GB.
//
//   department_bench [folder]

#include "department_bench.h"

#include "records/engine.h"
#include "records/exam_store.h"
#include "records/numbering.h"
#include "records/schema.h"
#include "records/search.h"
#include "records/search_index.h"
#include "records/sql.h"
#include "support/postgres_server.h"
#include "synthetic_exams.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QVariant>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <spawn.h>
#include <thread>

// Starts a PostgreSQL server kept in a folder and, when the mark file beside the cluster does not
// match, loads a synthetic archive into it. It then times the exam store's operations against
// psql, or sqlite3 for a room's file, running the statements the store would issue, and prints one
// table row per operation. Each measure function opens its own store, times the store's call with
// timesOf, builds the equivalent SQL script and has the tool run it repeated. sumsOf folds the
// tool's parsed per-statement times into one sum per run before median or percentile summarizes
// them. DepartmentArchive carries the port and database shared by every psql run and store
// connection, and environ is the environment handed to posix_spawn's children.
extern char** environ;

using namespace lumeso;
using namespace lumeso::bench;
using records::columnName;

namespace {

// Spread over 120 months as 1,000,000 / 120 = 8,333 exams each, with the remaining 40 going to the
// last month (see writeCopyFiles).
constexpr int kExams = 1000000;
// The middle year, kFirstYear + 5, is the one counted and exported.
constexpr int kFirstYear = 2015;
constexpr int kYears = 10;
// Used only in buildArchive's image INSERT: an exam row gets a picture when its key is a multiple
// of 100.
constexpr int kPictureOneIn = 100;
// Each exam draws random.bounded(3000) once, so about 1,000,000 / 3,000 ≈ 333 exams carry
// kRareSentence; measureSearch expects a few hundred hits for its word.
constexpr int kRareOneIn = 3000;
// Appended to an exam's description followed by CRLF, which copyField then escapes for the COPY
// file.
const char kRareSentence[] = "十二指肠降部见一憩室样突起，内见气体回声。";
// Written beside the cluster once the archive is complete; another text means build again.
const QString kArchiveMark = QStringLiteral("layout %1, %2 exams, texts 1, search pairs 1, exams by place")
                                 .arg(records::kSchemaVersion)
                                 .arg(kExams);
// Dropped and created anew by buildArchive, and named in every URI and psql command line.
const QString kDatabase = QStringLiteral("lumeso");
// Only the psql scripts take this advisory lock, inside their transactions, so their archiving and
// deleting queue behind the store's writers and behind each other.
constexpr qint64 kWriterLock = 0x4c756d65736f;  // the store's writers' lock (engine.cpp)

// Started by its full path, so the client must be installed exactly there; PATH is not searched.
const QString kPsql = QStringLiteral("/usr/lib/postgresql/15/bin/psql");

// A value in COPY's text format.
QByteArray copyField(const QVariant& value) {
    // NULL becomes \N, COPY's null marker in text format.
    if (value.isNull())
        return QByteArrayLiteral("\\N");
    QByteArray text = value.toString().toUtf8();
    // Backslashes are doubled first; doing them after the others would double the backslash each
    // escape just added, turning a tab into \\t instead of \t.
    text.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
    return text;
}

// One COPY line: fields in the given order, separated by tabs, so the order must match the column
// list its \copy names.
void appendLine(QByteArray& out, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += '\t';
        out += copyField(values.at(i));
    }
    out += '\n';
}

// Append adds to what an earlier year wrote, while WriteOnly truncates; the result is false when
// the file can't open or fewer bytes than given get written.
bool writeFile(const QString& path, const QByteArray& data, bool append) {
    QFile file(path);
    return file.open(append ? QIODevice::Append : QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The tree and content rows of the archive as COPY files: ten years of twelve months, the
// exams of a month spread over its first 28 days.
// The search's pairs of each row go to a third file, cut as the store cuts them.
QString pairsOf(const QString& itemName, const QVariantList& contentValues) {
    // Builds a whole blank row and lays contentValues from kFirstContentColumn onward, so they
    // must come in content-column order. The texts the search reads from that row are cut into
    // pair keys and turned into PostgreSQL's stored form as text, the value COPY puts in 字对.
    QVariantList row = records::blankRow();
    row[records::kItemName] = itemName;
    for (int i = 0; i < contentValues.size(); ++i)
        row[records::kFirstContentColumn + i] = contentValues.at(i);
    return records::postgresEngine()
        .searchIndexValue(records::pairKeysOfTexts(records::searchedTextsOf(row)))
        .toString();
}

// The files are removed first because writeFile below only appends to them; the fixed seed 42
// gives the same exams on every build.
void writeCopyFiles(const QString& treePath, const QString& contentPath, const QString& pairsPath) {
    QFile::remove(treePath);
    QFile::remove(contentPath);
    QFile::remove(pairsPath);
    QRandomGenerator random(42);
    // index is a row's place in the whole tree, counted from 0 over years, months and exams alike,
    // and every row's key is index + 1.
    int index = 0;
    // made counts the exams written so far, so the last month can take whatever the other months
    // left.
    const int perMonth = kExams / (kYears * 12);
    int made = 0;
    for (int y = 0; y < kYears; ++y) {
        // Rows are buffered for one year and appended to the files after it, so memory holds about
        // 100,000 rows at a time rather than the whole archive.
        QByteArray tree;
        QByteArray content;
        QByteArray pairs;
        // Tree fields follow treeColumns' order: key, number, index, parent, tree picture,
        // selected picture, item name, anchor, place. An exam leaves index and parent null and
        // stores its month's key as anchor and its distance after the month as place; e.g. a month
        // at index 13 with its first exam at 14 gives anchor 14 and place 0. Years and months
        // store index and parent and have no anchor.
        const auto add = [&](int parent, const QString& text, int picture, QVariantList values) {
            // 内容键 is 项目索引 + 1, 项目编号 likewise. An exam is stored by its place after its
            // month, as the store archives it.
            const QVariant none;
            if (records::isExamPicture(picture))
                appendLine(
                    tree,
                    {index + 1, index + 1, none, none, picture, picture + 1, text, parent + 1, index - parent - 1});
            else
                appendLine(tree, {index + 1, index + 1, index, parent, picture, picture + 1, text, none, none});
            // Every row gets a pairs line, years and months included.
            appendLine(pairs, {index + 1, pairsOf(text, values)});
            // values is a copy, so putting the key in front changes only this content line, which
            // then matches contentColumns: key first, then the content columns.
            values.prepend(index + 1);
            appendLine(content, values);
            return index++;
        };
        // The content columns stop before kImage; pictures go to their own table in buildArchive's
        // script, not into the content file.
        const QVariantList blankContent = [] {
            const QVariantList blank = records::blankRow();
            return blank.mid(records::kFirstContentColumn, records::kImage - records::kFirstContentColumn);
        }();
        // Years and months both get tree picture 4 and a blank content row; a year's parent of -1
        // is stored as its parent.
        const int year = add(-1, QString::number(kFirstYear + y) + QStringLiteral("年"), 4, blankContent);
        for (int m = 1; m <= 12; ++m) {
            const int month = add(year, QString::number(m) + QStringLiteral("月"), 4, blankContent);
            // The last month of the last year takes the rest: 1,000,000 − 119 × 8,333 = 8,373.
            const int count = (y == kYears - 1 && m == 12) ? kExams - made : perMonth;
            for (int e = 0; e < count; ++e, ++made) {
                SyntheticExam exam = syntheticExam(random, QDate(kFirstYear + y, m, 1), e, count);
                if (random.bounded(kRareOneIn) == 0) {
                    // contentValues starts at kFirstContentColumn, hence the offset to reach the
                    // description.
                    QVariant& description = exam.contentValues[records::kDescription - records::kFirstContentColumn];
                    description = description.toString() + QString::fromUtf8(kRareSentence) + QStringLiteral("\r\n");
                }
                add(month, exam.itemName, exam.picture, exam.contentValues);
            }
        }
        // Each year's buffers are appended once; any failed write stops the program, and since the
        // mark was removed first, the next run builds again.
        if (!writeFile(treePath, tree, true) || !writeFile(contentPath, content, true)
            || !writeFile(pairsPath, pairs, true))
            qFatal("cannot write the COPY files");
    }
}

// A hex bytea literal inlined into the script, so each picture byte takes two characters of SQL
// text.
QString byteaLiteral(const QByteArray& bytes) {
    return QStringLiteral("'\\x%1'").arg(QString::fromLatin1(bytes.toHex()));
}

// Removes the mark before anything else so that a build cut short is redone next run. It then
// recreates the database empty, lets the store create its tables, writes the COPY files and has
// one psql script load and finish them.
void buildArchive(test::PostgresServer& server, const DepartmentArchive& archive, const QString& folder) {
    std::printf("building %d exams …\n", kExams);
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    QFile::remove(folder + QStringLiteral("/archive.mark"));
    if (!server.admin(QStringLiteral("postgres"),
                      {QStringLiteral("DROP DATABASE IF EXISTS %1").arg(kDatabase),
                       QStringLiteral("CREATE DATABASE %1").arg(kDatabase)}))
        qFatal("%s", qPrintable(server.failure()));
    records::OpenError error = records::OpenError::None;
    // Any result but Created stops the program.
    if (records::ExamStore::createOnServer(archive.uri(), {}, error) != records::CreateResult::Created)
        qFatal("cannot create the exam tables: %s", qPrintable(records::openErrorMessage(error)));
    const QString treePath = folder + QStringLiteral("/tree.copy");
    const QString contentPath = folder + QStringLiteral("/content.copy");
    const QString pairsPath = folder + QStringLiteral("/pairs.copy");
    writeCopyFiles(treePath, contentPath, pairsPath);
    std::printf("  COPY files written after %.0f s\n", timer.elapsed() / 1000.0);
    std::fflush(stdout);

    // This is the order add() writes tree fields in; changing only one of the two misplaces every
    // column.
    QStringList treeColumns = {records::contentKeyName()};
    for (const records::Col column : {records::kNumber,
                                      records::kIndex,
                                      records::kParent,
                                      records::kTreePicture,
                                      records::kSelectedPicture,
                                      records::kItemName})
        treeColumns << columnName(column);
    treeColumns << records::numbering::anchorColumnName() << records::numbering::placeColumnName();
    // The content file's lines start with the key, which add() prepends.
    const QStringList contentColumns = QStringList{records::contentKeyName()} + records::contentColumnNames();
    QStringList pictures;
    // Pictures are numbered from 0 in the temporary table 样图. An exam row whose key is a multiple
    // of 100 gets picture mod(key / 100, count); with, say, 5 pictures, key 1,200 gets 12 mod 5 =
    // 2.
    const QList<QByteArray> jpegs = makePictures();
    for (int i = 0; i < jpegs.size(); ++i)
        pictures << QStringLiteral("(%1, %2)").arg(i).arg(byteaLiteral(jpegs.at(i)));
    const QString comma = QStringLiteral(", ");
    // In order, the script does the following. \copy loads the tree and content from files read by
    // psql on this machine. The search table's GIN index is dropped, the pairs copied, and the
    // index built again with more maintenance memory. Identity and image rows are made for rows
    // whose tree picture is 0 or 2. The key sequence moves to the largest copied key, since COPY
    // gave explicit keys, so that later inserts get fresh ones. VACUUM ANALYZE gives the planner
    // statistics.
    const QString script =
        QStringLiteral("\\copy %1 (%2) FROM '%3'\n").arg(records::treeTableName(), treeColumns.join(comma), treePath)
        + QStringLiteral("\\copy %1 (%2) FROM '%3'\n")
              .arg(records::contentTableName(), contentColumns.join(comma), contentPath)
        // The search's lookup is built once after its rows, not kept row by row.
        + QStringLiteral("DROP INDEX %1_字对;\n\\copy %1 (%2, 字对) FROM '%3'\nSET maintenance_work_mem = '512MB';\n"
                         "CREATE INDEX %1_字对 ON %1 USING gin (字对);\n")
              .arg(records::searchIndexTableName(), records::contentKeyName(), pairsPath)
        + QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %2, CAST(gen_random_uuid() AS text) FROM %4 WHERE %5 IN (0, "
                         "2);\n")
              .arg(records::identityTableName(),
                   records::contentKeyName(),
                   records::identityColumnName(),
                   records::treeTableName(),
                   columnName(records::kTreePicture))
        + QStringLiteral("CREATE TEMP TABLE 样图 (号 integer, 图 bytea);\nINSERT INTO 样图 VALUES %1;\n")
              .arg(pictures.join(comma))
        + QStringLiteral("INSERT INTO %1 (%2, %3) SELECT 节点.%2, 样图.图 FROM %4 AS 节点 JOIN 样图 ON 样图.号 = "
                         "mod(节点.%2 / %5, %6) WHERE 节点.%7 IN (0, 2) AND mod(节点.%2, %5) = 0;\n")
              .arg(records::imageTableName(),
                   records::contentKeyName(),
                   columnName(records::kImage),
                   records::treeTableName())
              .arg(kPictureOneIn)
              .arg(jpegs.size())
              .arg(columnName(records::kTreePicture))
        + QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), (SELECT MAX(%2) FROM %1));\n")
              .arg(records::treeTableName(), records::contentKeyName())
        + QStringLiteral("VACUUM ANALYZE;\n");
    // psql runs with ON_ERROR_STOP, so a failing statement ends it with an error and psqlTimes
    // returns no times.
    if (archive.psqlTimes(script).isEmpty())
        qFatal("building the archive failed");
    // The mark is written only after the load succeeded, so its presence stands for a complete
    // archive.
    QFile::remove(treePath);
    QFile::remove(contentPath);
    QFile::remove(pairsPath);
    if (!writeFile(folder + QStringLiteral("/archive.mark"), kArchiveMark.toUtf8(), false))
        qFatal("cannot mark the archive");
    std::printf("built in %.0f s\n", timer.elapsed() / 1000.0);
}

// The mark must equal kArchiveMark exactly, including its schema version and exam count, and the
// store must open the database without error; otherwise main builds again.
bool archiveIsCurrent(const QString& folder, const DepartmentArchive& archive) {
    QFile mark(folder + QStringLiteral("/archive.mark"));
    if (!mark.open(QIODevice::ReadOnly) || QString::fromUtf8(mark.readAll()) != kArchiveMark)
        return false;
    records::ExamStore store;
    return store.open(archive.uri()) == records::OpenError::None;
}

// The 项目索引 of the row the statement finds through the view.
int indexOf(const records::ExamStore& store, const QString& condition, const QVariantList& values) {
    const std::optional<int> index =
        records::sql::firstInt(store.database(),
                               QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3")
                                   .arg(columnName(records::kIndex), records::tableName(), condition),
                               values);
    if (!index)
        qFatal("no row where %s", qPrintable(condition));
    return *index;
}

// Runs work the given number of times one after another, timing each in milliseconds from a
// nanosecond clock; callers summarize the list with median.
QList<double> timesOf(int runs, const std::function<void()>& work) {
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    return times;
}

// The statements the store runs to count the node (deletion.cpp): the row (by its place: the
// last stored row up to it, then its follower), the end of its subtree (the next child of each
// ancestor, the parent's parent looked up first) and, for a year, its months; for an exam, the
// exams of its day.
QString countScript(const records::TreeRow& row, const records::Engine& engine) {
    // Every line of the script holds one statement ending in a newline, so callers count
    // statements by counting newlines.
    const QString tree = records::treeTableName();
    const QString index = columnName(records::kIndex);
    const QString parent = columnName(records::kParent);
    // These two always come first: the largest stored index at or before the row, then the row
    // itself by its key.
    QString script = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 <= %3;\nSELECT * FROM %2 WHERE %4 = %5;\n")
                         .arg(index, tree)
                         .arg(row.index)
                         .arg(records::contentKeyName())
                         .arg(row.key);
    // For an exam, one count of the rows either stored under the same parent index or anchored to
    // the parent's key, whose item name up to '—' equals this row's; e.g. an item 28—X compares
    // 28. positionSql finds the dash, and a name without one is compared whole.
    if (row.picture < records::picture::kClosedNode) {
        const QString dashAt = engine.positionSql(columnName(records::kItemName), QStringLiteral("'—'"));
        return script
               + QStringLiteral(
                     "SELECT COUNT(*) FROM %1 WHERE (%2 = %3 OR %7 = (SELECT %8 FROM %1 WHERE %9 = %3)) AND (CASE "
                     "WHEN %4 > 0 THEN substr(%5, 1, %4 - 1) ELSE %5 END) = '%6';\n")
                     .arg(tree, parent)
                     .arg(row.parent)
                     .arg(dashAt,
                          columnName(records::kItemName),
                          row.text.section(QStringLiteral("—"), 0, 0),
                          records::numbering::anchorColumnName(),
                          records::contentKeyName(),
                          index);
    }
    // For a month the ancestors are its year and then -1: the parent's parent is looked up first,
    // then the year's next child after this row (the next month), then the next year. A year has
    // only -1 (the next year), and then its months are counted as the rows whose parent is its
    // index.
    const QList<int> ancestors = row.parent < 0 ? QList<int>{-1} : QList<int>{row.parent, -1};
    if (row.parent >= 0)
        script += QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4;\n").arg(parent, tree, index).arg(row.parent);
    for (const int ancestor : ancestors)
        script += QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = %4 AND %1 > %5;\n")
                      .arg(index, tree, parent)
                      .arg(ancestor)
                      .arg(row.index);
    if (row.parent < 0)
        script += QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3;\n").arg(tree, parent).arg(row.index);
    return script;
}

// The engine's own tool: the times of a script's statements in milliseconds.
using ToolTimes = std::function<QList<double>(const QString& script)>;

// Counts a year, a month and a day in the middle of the archive at location.
void measureCounts(const QString& location, const QString& tool, const ToolTimes& toolTimes) {
    // Nine store runs and nine tool runs per node.
    constexpr int kRuns = 9;
    records::ExamStore store;
    if (store.open(location) != records::OpenError::None)
        qFatal("cannot open %s", qPrintable(location));
    // The year counted is kFirstYear + 5, its 6月 is the month, and the row 100 places after the
    // month's first child stands for a day.
    const QString yearText = QStringLiteral("%1年").arg(kFirstYear + kYears / 2);
    const int year =
        indexOf(store, columnName(records::kParent) + QStringLiteral(" = -1 AND 项目名称 = ?"), {yearText});
    const int month =
        indexOf(store, columnName(records::kParent) + QStringLiteral(" = ? AND 项目名称 = '6月'"), {year});
    const int exam = indexOf(store, columnName(records::kParent) + QStringLiteral(" = ?"), {month}) + 100;
    const std::pair<const char*, int> nodes[] = {{"a year", year}, {"a month", month}, {"a day", exam}};
    QList<std::tuple<QString, double, QString>> measured;
    for (const auto& [what, index] : nodes) {
        int count = 0;
        // count keeps the last run's result for the row's label; the script is built from
        // store.treeRow while the store is still open.
        const double storeMs = median(timesOf(kRuns, [&] { count = store.count(index)->count; }));
        measured << std::tuple{
            QStringLiteral("%1: count %2 (%3 exams)").arg(tool, QString::fromLatin1(what)).arg(count),
            storeMs,
            countScript(*store.treeRow(index), records::engineOf(store.database()))};
    }
    store.close();  // a room's file is held by one program at a time
    for (const auto& [operation, storeMs, script] : measured) {
        // The script is repeated once per run, and its newlines give the statements per copy. E.g.
        // a year's 4 statements repeated 9 times give 36 times, folded into 9 sums whose median is
        // printed.
        const QList<double> toolMs =
            DepartmentArchive::sumsOf(toolTimes(script.repeated(kRuns)), static_cast<int>(script.count(u'\n')));
        printRow(operation, milliseconds(storeMs), milliseconds(median(toolMs)), QStringLiteral("≤ 50 ms"));
    }
}

// Each exam gets its own name from room and ordinal. All fall on the 28th of the last year's last
// month at 10:00 and carry a 640×480 dark grey picture.
records::ExamForm roomExam(int room, int ordinal) {
    records::ExamForm exam;
    exam.date = QDateTime(QDate(kFirstYear + kYears - 1, 12, 28), QTime(10, 0));
    exam.name = QStringLiteral("室%1测试%2").arg(room).arg(ordinal);
    exam.sex = QStringLiteral("女");
    exam.description = QString::fromUtf8(kSentences[0]).repeated(8);
    exam.conclusion = QStringLiteral("脂肪肝");
    exam.picture = QImage(640, 480, QImage::Format_RGB32);
    exam.picture.fill(Qt::darkGray);
    return exam;
}

// The search's pairs of the exam archiveScript() files.
QString roomExamPairs(const QString& name) {
    QVariantList content =
        records::blankRow().mid(records::kFirstContentColumn, records::kImage - records::kFirstContentColumn);
    const auto set = [&content](records::Col column, const QString& text) {
        content[column - records::kFirstContentColumn] = text;
    };
    set(records::kName, name);
    set(records::kDescription, QString::fromUtf8(kSentences[0]).repeated(8));
    set(records::kConclusion, QStringLiteral("脂肪肝"));
    set(records::kTime, QStringLiteral("%1-12-28 10:00:00").arg(kFirstYear + kYears - 1));
    return pairsOf(QStringLiteral("28—") + name, content);
}

// One archiving as psql does it, the statements of ExamStore::archive (archive.cpp): the exam
// follows the last month, by its place after it.
QString archiveScript(const QString& name, const QByteArray& jpeg) {
    const QString tree = records::treeTableName();
    const QString index = columnName(records::kIndex);
    const QString parent = columnName(records::kParent);
    const QString key = records::contentKeyName();
    const QString anchor = records::numbering::anchorColumnName();
    const QString place = records::numbering::placeColumnName();
    // BEGIN and the lock come first, so the whole archiving holds the writers' lock until COMMIT.
    // Every line, \gset ones included, yields one timing.
    return QStringLiteral("BEGIN;\nSELECT pg_advisory_xact_lock(%1);\n").arg(kWriterLock)
           + QStringLiteral("SELECT (SELECT COALESCE(MAX(%1), 0) FROM %2) + 1 AS next_number, (SELECT MAX(%3) FROM %2) "
                            "AS last_stored \\gset\n")
                 .arg(columnName(records::kNumber), tree, index)
           + QStringLiteral("SELECT 锚.%1 + 1 + COALESCE((SELECT MAX(随.%3) + 1 FROM %2 AS 随 WHERE 随.%4 = 锚.%5), 0) "
                            "AS next_index FROM %2 AS 锚 WHERE 锚.%1 = :last_stored \\gset\n")
                 .arg(index, tree, place, anchor, key)
           + QStringLiteral("SELECT %1 AS month, %4 AS month_key FROM %2 WHERE %1 = (SELECT MAX(%1) FROM %2 WHERE %3 = "
                            "(SELECT MAX(%1) FROM %2 WHERE %3 = -1)) \\gset\n")
                 .arg(index, tree, parent, key)
           + QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (:next_number, NULL, NULL, 2, 3, '28—%7', "
                            ":month_key, :next_index - :month - 1) RETURNING %8 AS new_key \\gset\n")
                 .arg(tree,
                      columnName(records::kNumber) + QStringLiteral(", ") + index + QStringLiteral(", ") + parent,
                      columnName(records::kTreePicture),
                      columnName(records::kSelectedPicture),
                      columnName(records::kItemName),
                      anchor + QStringLiteral(", ") + place,
                      name,
                      key)
           + QStringLiteral(
                 "INSERT INTO %1 (%2, 姓名, 性别, 描述, 诊断, 时间) VALUES (:new_key, '%3', 2, '%4', '脂肪肝', "
                 "'%5-12-28 10:00:00');\n")
                 .arg(records::contentTableName(), key, name, QString::fromUtf8(kSentences[0]).repeated(8))
                 .arg(kFirstYear + kYears - 1)
           + QStringLiteral("INSERT INTO %1 (%2, 字对) VALUES (:new_key, '%3');\n")
                 .arg(records::searchIndexTableName(), key, roomExamPairs(name))
           + QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:new_key, %4);\n")
                 .arg(records::imageTableName(), key, columnName(records::kImage), byteaLiteral(jpeg))
           + QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:new_key, CAST(gen_random_uuid() AS text));\nCOMMIT;\n")
                 .arg(records::identityTableName(), key, records::identityColumnName());
}

// Four rooms file at the same moment, every 200 ms, each through its own connection: the
// writers' lock makes them take turns, so the last of each round waits for the other three.
void measureArchiving(const DepartmentArchive& archive) {
    // 30 rounds of 4 rooms give 120 store times and 120 psql sums.
    constexpr int kRooms = 4;
    constexpr int kRounds = 30;
    constexpr auto kRoundEvery = std::chrono::milliseconds(200);
    QList<double> storeTimes;
    std::mutex timesLock;
    std::vector<std::thread> rooms;
    // All rounds are set from a common start one second ahead, leaving each thread time to open
    // its store before round 0.
    const auto start = std::chrono::system_clock::now() + std::chrono::seconds(1);
    for (int room = 1; room <= kRooms; ++room)
        rooms.emplace_back([&, room] {
            records::ExamStore store;
            if (store.open(archive.uri()) != records::OpenError::None)
                qFatal("room %d cannot open the archive", room);
            for (int round = 0; round < kRounds; ++round) {
                const records::ExamForm exam = roomExam(room, round);
                // sleep_until aims every room at the same moment. The timer starts after waking,
                // so waiting for the lock is counted but the 200 ms gap is not.
                std::this_thread::sleep_until(start + round * kRoundEvery);
                QElapsedTimer timer;
                timer.start();
                if (!store.archive(exam))
                    qFatal("room %d could not archive", room);
                const double ms = timer.nsecsElapsed() / 1e6;
                const std::lock_guard lock(timesLock);
                storeTimes << ms;
            }
        });
    for (std::thread& room : rooms)
        room.join();

    // psql's rooms wait for the same moments on the server (pg_sleep_until, left out of the sums).
    const QByteArray jpeg = records::jpeg::encode(roomExam(0, 0).picture, 75);
    // The JPEG is encoded once and shared by every psql round as the same bytea literal. This
    // archiving with an empty name is built only to count its lines; each round adds one sleep
    // line to them.
    const QString probe = archiveScript(QString(), jpeg);
    const int statements = static_cast<int>(probe.count(u'\n'));
    // Two seconds ahead, for four psql processes to start and connect. The system clock's epoch
    // milliseconds are what the server's to_timestamp reads back, both running on this machine.
    const auto psqlStart = std::chrono::system_clock::now() + std::chrono::seconds(2);
    QList<QProcess*> psqls;
    for (int room = 1; room <= kRooms; ++room) {
        QString script;
        for (int round = 0; round < kRounds; ++round) {
            const auto moment = std::chrono::duration_cast<std::chrono::milliseconds>(
                (psqlStart + round * kRoundEvery).time_since_epoch());
            script += QStringLiteral("SELECT pg_sleep_until(to_timestamp(%1 / 1000.0));\n").arg(moment.count())
                      + archiveScript(QStringLiteral("室%1对照%2").arg(room).arg(round), jpeg);
        }
        // startPsql returns at once, so the four scripts run together; their times are collected
        // only after all have started.
        psqls << archive.startPsql(script);
    }
    QList<double> psqlTimes;
    for (QProcess* psql : psqls)
        psqlTimes += DepartmentArchive::sumsOf(DepartmentArchive::psqlTimesOf(psql), statements + 1, 1);
    // percentile(…, 0.95) over 120 times picks sorted position 113 (0.95 × 119 + 0.5 = 113.55,
    // truncated), the 114th smallest.
    printRow(QStringLiteral("department: archive one exam, 4 rooms at once (p95; median)"),
             QStringLiteral("%1; %2").arg(milliseconds(percentile(storeTimes, 0.95)), milliseconds(median(storeTimes))),
             QStringLiteral("%1; %2").arg(milliseconds(percentile(psqlTimes, 0.95)), milliseconds(median(psqlTimes))),
             QStringLiteral("≤ 50 ms"));
}

// A statement with its ? placeholders replaced by the integers given, in order.
QString withValues(QString statement, const QVariantList& values) {
    // Each value fills the first ? still left, so values must come in placeholder order.
    for (const QVariant& value : values)
        statement.replace(statement.indexOf(u'?'), 1, value.toString());
    return statement;
}

// The statements the store runs to delete the row and its subtree up to last (deletion.cpp),
// after the look-ups that found them; lock is the writers' lock, if any.
QString deleteScript(const QSqlDatabase& db, const records::numbering::Place& row, int last, const QString& lock) {
    const QString tree = records::treeTableName();
    const QString index = columnName(records::kIndex);
    const QString parentColumn = columnName(records::kParent);
    const QString key = records::contentKeyName();
    const QString keys =
        withValues(records::numbering::keysInRangeSql(), records::numbering::rangeValues(db, row.index, last));
    QString script = QStringLiteral("BEGIN;\n") + lock;
    // A room's file keeps the pairs in a contentless full-text table, which removes a row's only
    // given its texts again (the store does): sqlite3 leaves them.
    const bool server = records::engineOf(db).isShared();
    // An empty table name leaves the search table out for sqlite3's file.
    for (const QString& table : {server ? records::searchIndexTableName() : QString(),
                                 records::contentTableName(),
                                 records::imageTableName(),
                                 records::identityTableName(),
                                 tree})
        if (!table.isEmpty())
            script += QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3);\n").arg(table, key, keys);
    // removed counts the row and its subtree; with last equal to row.index, as measureDeleting
    // passes it, that is one row.
    const int removed = last - row.index + 1;
    if (row.anchor)
        script += QStringLiteral("UPDATE %1 SET %2 = %2 - %3 WHERE %4 = %5 AND %2 > %6;\n")
                      .arg(tree, records::numbering::placeColumnName())
                      .arg(removed)
                      .arg(records::numbering::anchorColumnName())
                      .arg(*row.anchor)
                      .arg(row.place);
    return script
           + QStringLiteral("UPDATE %1 SET %2 = %2 - %3, %4 = CASE WHEN %4 > %5 THEN %4 - %3 ELSE %4 END WHERE %2 > "
                            "%6;\n")
                 .arg(tree, index)
                 .arg(removed)
                 .arg(parentColumn)
                 .arg(row.parent)
                 .arg(last)
           + QStringLiteral("UPDATE %1 SET %2 = 4, %3 = 5, %4 = 0 WHERE %5 = %6 AND %2 = 6;\nCOMMIT;\n")
                 .arg(tree,
                      columnName(records::kTreePicture),
                      columnName(records::kSelectedPicture),
                      columnName(records::kExpanded),
                      index)
                 .arg(row.parent);
}

// Deletes the first exam of the oldest year, a few times, by the store and then by the tool.
void measureDeleting(const QString& location, const QString& tool, const QString& lock, const ToolTimes& toolTimes) {
    // Three store deletions of whatever exam sits at index firstExam, then three runs of the
    // script.
    constexpr int kRuns = 3;
    records::ExamStore store;
    if (store.open(location) != records::OpenError::None)
        qFatal("cannot open %s", qPrintable(location));
    // The oldest year's first month; its first exam follows it.
    const int month = indexOf(store, columnName(records::kParent) + QStringLiteral(" = 0"), {});
    const int firstExam = month + 1;
    // The place is read before the store deletes anything, and the script uses it; the keys are
    // read later, when deleteScript builds the script.
    const std::optional<records::numbering::Place> place = records::numbering::placeOf(store.database(), firstExam);
    if (!place)
        qFatal("no exam at %d", firstExam);
    int failures = 0;
    // A failed deletion is counted and shown in the row instead of stopping the program.
    const QList<double> storeTimes = timesOf(kRuns, [&] {
        if (!store.deleteSubtree(firstExam))
            ++failures;
    });
    const QString script = deleteScript(store.database(), *place, firstExam, lock);
    store.close();
    const QList<double> toolMs =
        DepartmentArchive::sumsOf(toolTimes(script.repeated(kRuns)), static_cast<int>(script.count(u'\n')));
    const QString storeFigure =
        failures > 0
            ? QStringLiteral("%1 of %2 failed, after %3").arg(failures).arg(kRuns).arg(milliseconds(median(storeTimes)))
            : milliseconds(median(storeTimes));
    printRow(QStringLiteral("%1: delete one exam of the oldest year").arg(tool),
             storeFigure,
             milliseconds(median(toolMs)),
             QStringLiteral("≤ 500 ms"));
}

// sqlite3 on a room's file: its timer counts whole milliseconds.
QList<double> sqliteTimes(const QString& path, const QString& script) {
    // -bail stops sqlite3 at its first error. .timer prints a Run Time line per statement in
    // seconds, turned into milliseconds below, and .output sends the query results to /dev/null.
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), path});
    sqlite.write((QStringLiteral(".timer on\n.output /dev/null\n") + script).toUtf8());
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(-1);
    QList<double> times;
    if (sqlite.exitStatus() != QProcess::NormalExit || sqlite.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", sqlite.readAllStandardError().constData());
        return times;
    }
    static const QRegularExpression timing(QStringLiteral("^Run Time: real ([0-9.]+)"),
                                           QRegularExpression::MultilineOption);
    const QString output = QString::fromUtf8(sqlite.readAllStandardOutput());
    for (auto match = timing.globalMatch(output); match.hasNext();)
        times << match.next().captured(1).toDouble() * 1000;
    return times;
}

// seconds is the wall time from spawn to reaping, and peakMegabytes the child's peak resident set.
// status is its exit code, or -1 when it did not exit normally or never ran.
struct ChildRun {
    double seconds = 0;
    long peakMegabytes = 0;
    int status = -1;
};

// Runs a program to its end, its output thrown away: its time and its peak resident memory.
ChildRun runMeasured(const QString& program, const QStringList& args) {
    // encoded owns the argument bytes until the spawn; argv only points into it.
    QList<QByteArray> encoded = {QFile::encodeName(program)};
    for (const QString& arg : args)
        encoded << arg.toUtf8();
    std::vector<char*> argv;
    for (QByteArray& arg : encoded)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to /dev/null; its standard error stays this program's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    // posix_spawn takes argv[0] as a path and does not search PATH; if it fails, run keeps its
    // defaults, with status -1.
    if (posix_spawn(&child, argv.front(), &actions, nullptr, argv.data(), environ) == 0) {
        rusage usage{};
        int status = 0;
        // wait4 reaps this one child and returns its resource use; Linux reports ru_maxrss in
        // kilobytes, hence the division by 1024.
        if (::wait4(child, &status, 0, &usage) == child) {
            run.seconds = timer.nsecsElapsed() / 1e9;
            run.peakMegabytes = usage.ru_maxrss / 1024;
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

void measureExport(const DepartmentArchive& archive, const QString& folder) {
    constexpr int kRuns = 3;
    // lumeso-cli is found relative to the benchmark binary's directory.
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/cli/lumeso-cli");
    const int year = kFirstYear + kYears / 2;
    const QString workbook = folder + QStringLiteral("/year.xls");
    QList<double> times;
    long peak = 0;
    // Three runs: the time reported is their median and the memory their maximum. A nonzero exit
    // stops the program.
    for (int run = 0; run < kRuns; ++run) {
        const ChildRun child = runMeasured(cli,
                                           {QStringLiteral("export-xls"),
                                            archive.uri(),
                                            workbook,
                                            QStringLiteral("--from"),
                                            QStringLiteral("%1-01-01").arg(year),
                                            QStringLiteral("--to"),
                                            QStringLiteral("%1-12-31").arg(year)});
        if (child.status != 0)
            qFatal("lumeso-cli export-xls failed");
        times << child.seconds * 1000;
        peak = std::max(peak, child.peakMegabytes);
    }
    const QString time = columnName(records::kTime);
    // psql's counterpart is only the query the export rests on: the view's rows with tree picture
    // below 4, dated within the year, ordered by index.
    const QString select =
        QStringLiteral(
            "SELECT 时间, 姓名, 性别, 年龄单位, 年龄, 地址标识, 地址, 诊断, 送检科室, 送检医师, 检查医师 FROM "
            "%1 WHERE %2 < 4 AND %3 >= '%4-01-01' AND %3 < '%5-01-01' ORDER BY %6;\n")
            .arg(records::tableName(), columnName(records::kTreePicture), time)
            .arg(year)
            .arg(year + 1)
            .arg(columnName(records::kIndex));
    const double psqlMs = median(archive.psqlTimes(select.repeated(kRuns)));
    // The workbook size comes from the last run's file, which is removed afterwards.
    printRow(QStringLiteral("department: Excel export of one year (`lumeso-cli export-xls`, %1 MB workbook)")
                 .arg(QFile(workbook).size() / 1048576.0, 0, 'f', 1),
             QStringLiteral("%1 s, %2 MB peak").arg(median(times) / 1000, 0, 'f', 2).arg(peak),
             QStringLiteral("%1 s (the query)").arg(psqlMs / 1000, 0, 'f', 2),
             QStringLiteral("≤ 5 s, ≤ 200 MB"));
    QFile::remove(workbook);
}

// A keyword search as the window runs it: the first page of hits (the window's first step),
// and every hit; psql runs the store's first statement, the keys of the rows holding the word's pairs.
void measureSearch(const DepartmentArchive& archive) {
    constexpr int kRuns = 5;
    constexpr int kFirstPage = 2000;  // rows of the window's first step (search_view.cpp)
    records::ExamStore store;
    if (store.open(archive.uri()) != records::OpenError::None)
        qFatal("cannot open the archive");
    // One word from the rare sentence and one carried by about a fifth of the exams.
    for (const auto& [keyword, what] : {std::pair{QStringLiteral("憩室"), "a few hundred hits"},
                                        std::pair{QStringLiteral("胆囊结石"), "a fifth of the archive"}}) {
        // Only the keyword is set, searched in every scope.
        const records::SearchCriteria criteria{{}, {}, {}, keyword, {}, records::KeywordScope::All};
        qsizetype firstHits = 0;
        // Each run builds a new Search, so nothing is carried over from an earlier run;
        // step(kFirstPage) takes the first step, and run() goes to the end.
        const double firstMs = median(timesOf(kRuns, [&] {
            records::Search search(store, criteria);
            search.step(kFirstPage);
            firstHits = search.hits().size();
        }));
        qsizetype allHits = 0;
        const double allMs = median(timesOf(kRuns, [&] {
            records::Search search(store, criteria);
            search.run();
            allHits = search.hits().size();
        }));
        // The search's first statement: the keys of the rows holding the word's pairs, in table order.
        const QString query =
            QStringLiteral("SELECT 节点.%1 FROM %2 AS 节点%3 WHERE 节点.%1 IN (SELECT %1 FROM %4 WHERE 字对 @> '%5') "
                           "ORDER BY %6;\n")
                .arg(records::contentKeyName(),
                     records::treeTableName(),
                     records::numbering::anchorJoinSql(),
                     records::searchIndexTableName(),
                     records::postgresEngine().searchIndexValue(records::pairKeysOfWord(keyword)).toString(),
                     records::numbering::indexSql());
        // @> keeps the rows whose stored pairs contain all of the word's pairs, which are inlined
        // as a quoted literal; psql runs the statement five times.
        const double psqlMs = median(archive.psqlTimes(query.repeated(kRuns)));
        printRow(QStringLiteral("department: search %1, %2 (first page of %3 hits; all %4)")
                     .arg(keyword, QString::fromLatin1(what))
                     .arg(firstHits)
                     .arg(allHits),
                 QStringLiteral("%1; %2").arg(milliseconds(firstMs), milliseconds(allMs)),
                 milliseconds(psqlMs) + QStringLiteral(" (the rows' keys)"),
                 QStringLiteral("first ≤ 300 ms, all ≤ 500 ms (few hits); first page ≤ 500 ms"));
    }
}

// A room logging in to a usable tree: opening the store, reading the years and months and the
// exams of the newest month, which the tree shows open.
void measureLogin(const DepartmentArchive& archive) {
    // Each of the five runs opens a new store, so connecting is part of the time.
    constexpr int kRuns = 5;
    qsizetype rows = 0;
    const double storeMs = median(timesOf(kRuns, [&] {
        records::ExamStore store;
        if (store.open(archive.uri()) != records::OpenError::None)
            qFatal("cannot open the archive");
        const records::TreeOutline outline = store.treeOutline();
        // The outline's rows plus treeRows from the index after the outline's last row, with
        // rowCount − 1 as its count; rows keeps the last run's total for the label.
        rows = outline.rows.size() + store.treeRows(outline.rows.last().index + 1, outline.rowCount - 1).size();
    }));
    printRow(QStringLiteral("department: login to a usable tree (open, years and months, the newest month: %1 rows)")
                 .arg(rows),
             milliseconds(storeMs),
             QStringLiteral("—"),
             QStringLiteral("≤ 500 ms"));
}

// The first three fields of /proc/loadavg, the 1-, 5- and 15-minute load averages; the result is
// empty if the file can't be read.
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2) : QString();
}

}  // namespace

namespace lumeso::bench {

// The 0.5 percentile, which with an even count is the upper middle value: 4 values give position
// 1.5 + 0.5 = 2.
double median(QList<double> values) { return percentile(std::move(values), 0.5); }

// Nearest rank on a sorted copy: position fraction × (n − 1), rounded half up. An empty list gives
// 0.
double percentile(QList<double> values, double fraction) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // E.g. 9 values at 0.5 give 4 + 0.5 = 4.5, truncated to 4, the fifth value; the min keeps a
    // fraction above 1 inside the list.
    const auto at = static_cast<qsizetype>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values.at(std::min(at, values.size() - 1));
}

DepartmentArchive::DepartmentArchive(int port, QString database) : port_(port), database_(std::move(database)) {}

// Connects as user postgres over loopback to the port the server chose; the URI carries no
// password.
QString DepartmentArchive::uri() const {
    return QStringLiteral("postgresql://postgres@127.0.0.1:%1/%2").arg(port_).arg(database_);
}

// Writes the script to a temporary file named by process id and a counter, so concurrent runs
// never share a file. The prefix makes psql print a Time line per statement and send query results
// to /dev/null. -X skips psqlrc, and ON_ERROR_STOP ends psql at the first error. The caller owns
// the returned process and hands it to psqlTimesOf.
QProcess* DepartmentArchive::startPsql(const QString& script) const {
    // From a file: rooms working at once each read their own as fast as they go.
    static std::atomic<int> scripts{0};
    const QString path = QDir::temp().filePath(
        QStringLiteral("lumeso_department_bench_%1_%2.sql").arg(QCoreApplication::applicationPid()).arg(++scripts));
    if (!writeFile(path, (QStringLiteral("\\timing on\n\\o /dev/null\n") + script).toUtf8(), false))
        qFatal("cannot write %s", qPrintable(path));
    auto* psql = new QProcess;
    // Kept on the process so that psqlTimesOf can remove the file.
    psql->setProperty("script", path);
    psql->setProcessChannelMode(QProcess::SeparateChannels);
    psql->start(kPsql,
                {QStringLiteral("-X"),
                 QStringLiteral("-q"),
                 QStringLiteral("-v"),
                 QStringLiteral("ON_ERROR_STOP=1"),
                 QStringLiteral("-h"),
                 QStringLiteral("127.0.0.1"),
                 QStringLiteral("-p"),
                 QString::number(port_),
                 QStringLiteral("-U"),
                 QStringLiteral("postgres"),
                 QStringLiteral("-d"),
                 database_,
                 QStringLiteral("-f"),
                 path});
    return psql;
}

// Waits without limit, removes the script file, then reads each Time line as one statement's
// milliseconds. On failure it prints psql's errors and returns an empty list. It deletes psql on
// both paths, so the pointer is dead afterwards.
QList<double> DepartmentArchive::psqlTimesOf(QProcess* psql) {
    QList<double> times;
    psql->waitForFinished(-1);
    QFile::remove(psql->property("script").toString());
    const QString output = QString::fromUtf8(psql->readAllStandardOutput());
    if (psql->exitStatus() != QProcess::NormalExit || psql->exitCode() != 0) {
        std::fprintf(stderr, "psql failed: %s\n", psql->readAllStandardError().constData());
        delete psql;
        return times;
    }
    static const QRegularExpression timing(QStringLiteral("^Time: ([0-9.]+) ms"), QRegularExpression::MultilineOption);
    for (auto match = timing.globalMatch(output); match.hasNext();)
        times << match.next().captured(1).toDouble();
    delete psql;
    return times;
}

QList<double> DepartmentArchive::psqlTimes(const QString& script) const { return psqlTimesOf(startPsql(script)); }

// Cuts times into consecutive blocks of size and sums each from its skip-th entry on. A partial
// block at the end is dropped, and a size of 0 or less gives an empty list; e.g. 10 times with
// size 4 give two sums, leaving the last two times unused.
QList<double> DepartmentArchive::sumsOf(const QList<double>& times, int size, int skip) {
    QList<double> sums;
    for (qsizetype first = 0; size > 0 && first + size <= times.size(); first += size) {
        double sum = 0;
        for (qsizetype i = first + skip; i < first + size; ++i)
            sum += times.at(i);
        sums << sum;
    }
    return sums;
}

// A Markdown table row, flushed at once so each row shows while the next measurement runs.
void printRow(const QString& operation, const QString& store, const QString& tool, const QString& goal) {
    std::printf(
        "| %s | %s | %s | %s |\n", qPrintable(operation), qPrintable(store), qPrintable(tool), qPrintable(goal));
    std::fflush(stdout);
}

// One decimal below 10 ms and none from there on: 3.14 gives 3.1 ms, 42.6 gives 43 ms.
QString milliseconds(double ms) { return QStringLiteral("%1 ms").arg(ms, 0, 'f', ms < 10 ? 1 : 0); }

}  // namespace lumeso::bench

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The folder holds the cluster and the mark, and, while they exist, the COPY files and the
    // exported workbook.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/lumeso_department_bench");
    // The server is kept in the folder with these settings added, so a later run reuses the
    // cluster and, when the mark matches, the archive.
    test::PostgresServer server(
        test::PostgresServer::KeptIn{folder, QStringLiteral("shared_buffers = 256MB\nmax_wal_size = 4GB\n")});
    if (!server.isRunning())
        qFatal("the server did not start: %s", qPrintable(server.failure()));
    const DepartmentArchive archive(server.port(), kDatabase);
    // Login, counts and search read the archive as built. Archiving then adds 240 exams and
    // deleting removes exams of the oldest year; the mark is not rewritten, so these changes
    // remain in the kept cluster for later runs.
    if (!archiveIsCurrent(folder, archive))
        buildArchive(server, archive, folder);
    std::printf("load average before: %s\n\n", qPrintable(loadAverage()));
    printRow(QStringLiteral("operation"), QStringLiteral("store"), QStringLiteral("psql"), QStringLiteral("goal"));
    printRow(QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---"));
    const QString department = QStringLiteral("department");
    // psql is the tool for the server's measurements; the room's file below uses sqlite3 instead.
    const ToolTimes psql = [&archive](const QString& script) { return archive.psqlTimes(script); };
    measureLogin(archive);
    measureCounts(archive.uri(), department, psql);
    measureSearch(archive);
    measureArchiving(archive);
    // The psql delete script takes the writers' lock as the store does; the room's file gets no
    // lock.
    measureDeleting(
        archive.uri(), department, QStringLiteral("SELECT pg_advisory_xact_lock(%1);\n").arg(kWriterLock), psql);
    measureExport(archive, folder);
    // A room's file of 100,000 exams, as records_bench builds it, against sqlite3.
    const QString roomFile = QStringLiteral("/tmp/lumeso_records_bench.edb");
    // Without records_bench's file, the room's rows are left out rather than failed.
    if (QFile::exists(roomFile)) {
        const QString room = QStringLiteral("room's .edb");
        const ToolTimes sqlite3 = [&roomFile](const QString& script) { return sqliteTimes(roomFile, script); };
        measureCounts(roomFile, room, sqlite3);
        measureDeleting(roomFile, room, {}, sqlite3);
    } else {
        std::printf("no room's file at %s: run records_bench first for its rows\n", qPrintable(roomFile));
    }
    std::printf("\nload average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
