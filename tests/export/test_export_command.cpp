/*
 * Drives the command-line tool end to end. It creates a database, archives three exams, runs
 * export-xls with a date range and filters, and reads the written workbook back through xlrd. It
 * then feeds argument sets the tool must refuse, and checks for each one status 2, empty standard
 * output, a message fragment, and an output file byte-identical to before. All runs share one
 * temporary directory, so the refusal checks compare against the file left by the last successful
 * export.
 */
#include "support/cli_run.h"
#include "support/file_helpers.h"
#include "workbook_reader.h"

#include <QTemporaryDir>

using Run = lumeso::test::CliRun;
using lumeso::test::runCli;

namespace {

// Collects column index 1 of every row of the first sheet as xlrd reads it, header included.
// QList::value returns empty defaults when a sheet or cell is missing, so an unreadable workbook
// gives an empty list rather than a crash.
QStringList namesIn(const QString& workbook) {
    QStringList names;
    for (const QStringList& row : sheetsOf(readWorkbook(workbook).xlrd).value(0).rows)
        names << row.value(1);
    return names;
}

}  // namespace

class TestExportCommand : public QObject {
    Q_OBJECT
private slots:
    void exportsAndRefuses() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("库.edb"));
        const QString out = dir.filePath(QStringLiteral("出.xls"));
        // Status 0 is the tool's success code throughout; status 2 marks a refusal below.
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("create"), db}).status, 0);
        // 张三 appears twice with different sex and department, and 李四 once, so the filters below
        // can single out one exam.
        const QList<QStringList> exams = {
            {QStringLiteral("2024-03-01 08:00:00"),
             QStringLiteral("张三"),
             QStringLiteral("男"),
             QStringLiteral("内科")},
            {QStringLiteral("2024-03-02 08:00:00"),
             QStringLiteral("张三"),
             QStringLiteral("女"),
             QStringLiteral("外科")},
            {QStringLiteral("2024-03-03 08:00:00"),
             QStringLiteral("李四"),
             QStringLiteral("男"),
             QStringLiteral("内科")},
        };
        for (const QStringList& e : exams)
            QCOMPARE(runCli({QStringLiteral("db"),
                             QStringLiteral("archive"),
                             db,
                             QStringLiteral("--date"),
                             e[0],
                             QStringLiteral("--name"),
                             e[1],
                             QStringLiteral("--sex"),
                             e[2],
                             QStringLiteral("--department"),
                             e[3]})
                         .status,
                     0);
        // --from is later than --to here, yet the first export finds all three exams from 03-01 to
        // 03-03. The tool therefore accepts the ends in either order, and the day range includes
        // exams timed 08:00 on both end days.
        const QStringList base = {QStringLiteral("export-xls"),
                                  db,
                                  out,
                                  QStringLiteral("--from"),
                                  QStringLiteral("2024-03-03"),
                                  QStringLiteral("--to"),
                                  QStringLiteral("2024-03-01")};

        // On success the tool prints only the exported row count, with nothing on standard error.
        Run run = runCli(base);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QStringLiteral("3\n"));
        // The header row comes first, then one name per exported exam.
        QCOMPARE(namesIn(out),
                 QStringList(
                     {QStringLiteral("姓名"), QStringLiteral("张三"), QStringLiteral("张三"), QStringLiteral("李四")}));

        // "内 科" with a space still matches the stored "内科". Person plus sex narrows the result to
        // 张三's 男 内科 exam, so the count is 1 and the file is overwritten with a single data row.
        run = runCli(base
                     + QStringList{QStringLiteral("--department"),
                                   QStringLiteral("内 科"),
                                   QStringLiteral("--person"),
                                   QStringLiteral("张三"),
                                   QStringLiteral("--sex"),
                                   QStringLiteral("男")});
        QCOMPARE(run.out, QStringLiteral("1\n"));
        QCOMPARE(namesIn(out), QStringList({QStringLiteral("姓名"), QStringLiteral("张三")}));

        // Refusals: status 2, a message, and the file written last left as it is.
        const QByteArray written = lumeso::test::readBytes(out);
        // Each pair holds an argument list and a fragment its error message must contain. The
        // cases are a filter matching nothing, --person without --sex, an unknown sex, a date not
        // in YYYY-MM-DD form, an unknown flag, a flag missing its value, and a database file that
        // does not exist.
        const QList<std::pair<QStringList, QString>> refusals = {
            {base
                 + QStringList{QStringLiteral("--person"),
                               QStringLiteral("王五"),
                               QStringLiteral("--sex"),
                               QStringLiteral("男")},
             QStringLiteral("数据库中没有找到符合条件的记录，不能导出。\n")},
            {base + QStringList{QStringLiteral("--person"), QStringLiteral("张三")}, QStringLiteral("--sex")},
            {base
                 + QStringList{QStringLiteral("--sex"),
                               QStringLiteral("未知"),
                               QStringLiteral("--person"),
                               QStringLiteral("张三")},
             QStringLiteral("--sex")},
            {{QStringLiteral("export-xls"),
              db,
              out,
              QStringLiteral("--from"),
              QStringLiteral("2024-3-1"),
              QStringLiteral("--to"),
              QStringLiteral("2024-03-01")},
             QStringLiteral("YYYY-MM-DD")},
            {base + QStringList{QStringLiteral("--dept"), QStringLiteral("内科")}, QStringLiteral("--dept")},
            {base + QStringList{QStringLiteral("--department")}, QStringLiteral("--department")},
            {{QStringLiteral("export-xls"),
              dir.filePath(QStringLiteral("无.edb")),
              out,
              QStringLiteral("--from"),
              QStringLiteral("2024-03-01"),
              QStringLiteral("--to"),
              QStringLiteral("2024-03-01")},
             QStringLiteral("数据库")},
        };
        // QVERIFY2 prints the actual error text when the fragment is missing, which shows which
        // refusal broke.
        for (const auto& [args, message] : refusals) {
            run = runCli(args);
            QCOMPARE(run.status, 2);
            QCOMPARE(run.out, QString());
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
        }
        // None of the seven refusals may touch the output, so it still holds the one-row export
        // from the filtered run.
        QCOMPARE(lumeso::test::readBytes(out), written);

        // The database itself as the target: refused, and the database stays a database.
        const QByteArray database = lumeso::test::readBytes(db);
        // Using the database as its own output path must be refused, and the byte comparison shows
        // the database was not overwritten by a workbook.
        run = runCli({QStringLiteral("export-xls"),
                      db,
                      db,
                      QStringLiteral("--from"),
                      QStringLiteral("2024-03-01"),
                      QStringLiteral("--to"),
                      QStringLiteral("2024-03-03")});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QStringLiteral("检查数据库")), qPrintable(run.err));
        QCOMPARE(lumeso::test::readBytes(db), database);
    }
};

QTEST_GUILESS_MAIN(TestExportCommand)
#include "test_export_command.moc"
