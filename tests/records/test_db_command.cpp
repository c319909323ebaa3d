/*
 * Runs the command-line tool's db subcommands as a separate process and checks their exit status,
 * standard output and error text. A run that works exits 0; a refused one exits 2 with a message
 * and must leave the database's rows as they were. The rows subcommand prints one tab-separated
 * line per tree row, and the tests compare whole trees through it.
 */
#include "records_fixture.h"

#include "records/texts.h"
#include "support/cli_run.h"
#include "support/file_helpers.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <tuple>

using lumeso::test::readBytes;
using Run = lumeso::test::CliRun;

namespace {

// Every call goes to the db subcommand; runCli returns the finished run's status, out and err.
Run cli(const QStringList& args) { return lumeso::test::runCli(QStringList{QStringLiteral("db")} + args); }

}  // namespace

class TestDbCommand : public QObject {
    Q_OBJECT
private slots:
    void archiveListShowCountSearchDelete() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("库.edb"));
        QCOMPARE(cli({QStringLiteral("create"), db}).status, 0);
        const QString picture = dir.filePath(QStringLiteral("图.png"));
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(picture));
        const QString conclusion = dir.filePath(QStringLiteral("结论.txt"));
        QFile file(conclusion);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The conclusion file has a CRLF line break, which show must print unchanged.
        file.write(QStringLiteral("脂肪肝\r\n胆囊结石").toUtf8());
        file.close();

        const Run first = cli({QStringLiteral("archive"),
                               db,
                               QStringLiteral("--date"),
                               QStringLiteral("2024-01-05 09:30:00"),
                               QStringLiteral("--name"),
                               QStringLiteral("张 三"),
                               QStringLiteral("--sex"),
                               QStringLiteral("男"),
                               QStringLiteral("--address-label"),
                               QStringLiteral("床号"),
                               QStringLiteral("--conclusion-file"),
                               conclusion,
                               QStringLiteral("--picture"),
                               picture});
        QCOMPARE(first.err, QString());
        // archive prints the index of the new exam: year 0, month 1, exam 2.
        QCOMPARE(first.out, QStringLiteral("2\n"));
        // 2023 lands after 2024 in the tree: only the last year is reused, so a new year and month
        // go at 3 and 4 and the exam at 5.
        QCOMPARE(cli({QStringLiteral("archive"),
                      db,
                      QStringLiteral("--date"),
                      QStringLiteral("2023-12-31 08:00:00"),
                      QStringLiteral("--name"),
                      QStringLiteral("李四"),
                      QStringLiteral("--sex"),
                      QStringLiteral("女")})
                     .out,
                 QStringLiteral("5\n"));
        // Each line gives 项目编号, 项目索引, 父项索引, picture, selected picture and item name. The space in
        // 张 三 is gone, and the male and female exams get pictures 0 and 2.
        QCOMPARE(cli({QStringLiteral("rows"), db}).out,
                 QStringLiteral("1\t0\t-1\t4\t5\t2024年\n2\t1\t0\t4\t5\t1月\n3\t2\t1\t0\t1\t5—张三\n"
                                "4\t3\t-1\t4\t5\t2023年\n5\t4\t3\t4\t5\t12月\n6\t5\t4\t2\t3\t31—李四\n"));
        const QString shown = cli({QStringLiteral("show"), db, QStringLiteral("2")}).out;
        QVERIFY(shown.contains(QStringLiteral("\n诊断: 脂肪肝\r\n胆囊结石\n")));
        // The 床号 label is stored as address kind 3.
        QVERIFY(shown.contains(QStringLiteral("\n地址标识: 3\n")));
        QVERIFY(!shown.contains(QStringLiteral("图象: 0\n")));
        // The identity comes as the last line shown.
        QVERIFY(QRegularExpression(QStringLiteral("\n检查标识: [0-9a-f-]{36}\n$")).match(shown).hasMatch());
        // Row 1 is a month, so show prints nothing.
        QCOMPARE(cli({QStringLiteral("show"), db, QStringLiteral("1")}).out, QString());
        // Row 3 is the 2023 year, which holds one exam.
        QCOMPARE(cli({QStringLiteral("count"), db, QStringLiteral("3")}).out, QStringLiteral("1\n"));
        // The hit line carries the name, sex, the path from year to exam joined by backslashes,
        // and the exam's index 2.
        QCOMPARE(cli({QStringLiteral("search"),
                      db,
                      QStringLiteral("--keyword"),
                      QStringLiteral("结石"),
                      QStringLiteral("--scope"),
                      QStringLiteral("诊断")})
                     .out,
                 QStringLiteral("1\t张三\t男\t2024年\\1月\\5—张三\t2\n"));
        // Deleting row 0 removes the 2024 year with its month and exam. 2023 moves up to 0 and is
        // the row to select, and its rows keep 项目编号 4, 5 and 6.
        QCOMPARE(cli({QStringLiteral("delete"), db, QStringLiteral("0")}).out, QStringLiteral("0\n"));
        QCOMPARE(cli({QStringLiteral("rows"), db}).out,
                 QStringLiteral("4\t0\t-1\t4\t5\t2023年\n5\t1\t0\t4\t5\t12月\n6\t2\t1\t2\t3\t31—李四\n"));
    }

    void createKeepsAnExistingFileUnlessForcedAndIdle() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("库.edb"));
        QCOMPARE(cli({QStringLiteral("create"), db}).status, 0);
        // An archive without --date still adds a year, a month and an exam: three rows.
        QCOMPARE(cli({QStringLiteral("archive"), db, QStringLiteral("--name"), QStringLiteral("甲")}).status, 0);
        const Run again = cli({QStringLiteral("create"), db});
        // A second create without --force keeps the file with its three rows.
        QCOMPARE(again.status, 2);
        QVERIFY2(again.err.contains(QStringLiteral("--force")), qPrintable(again.err));
        QCOMPARE(cli({QStringLiteral("rows"), db}).out.count(u'\n'), 3);

        // Held by another program (here the test): every command says so, and --force
        // does not replace it.
        {
            lumeso::records::ExamStore store;
            QCOMPARE(store.open(db), lumeso::records::OpenError::None);
            // While another program holds the file, --force does not help, and a reading command
            // is refused the same way.
            for (const QStringList& args : {QStringList{QStringLiteral("create"), db, QStringLiteral("--force")},
                                            QStringList{QStringLiteral("rows"), db}}) {
                const Run busy = cli(args);
                QCOMPARE(busy.status, 2);
                QCOMPARE(busy.err, QStringLiteral("数据库正在被另一个程序使用，请关闭它后再试。\n"));
            }
            // The holding store still sees its three rows.
            QCOMPARE(store.rowCount(), 3);
        }
        // Once the file is released, --force replaces it with an empty database.
        QCOMPARE(cli({QStringLiteral("create"), db, QStringLiteral("--force")}).status, 0);
        QCOMPARE(cli({QStringLiteral("rows"), db}).out, QString());
        // A misspelled option is refused, not taken as --force.
        QCOMPARE(cli({QStringLiteral("create"), db, QStringLiteral("--forse")}).status, 2);

        // A read-only database is not replaced, --force or not.
        QCOMPARE(cli({QStringLiteral("archive"), db, QStringLiteral("--name"), QStringLiteral("乙")}).status, 0);
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray kept = lumeso::test::readBytes(db);
        const Run readOnly = cli({QStringLiteral("create"), db, QStringLiteral("--force")});
        QCOMPARE(readOnly.status, 2);
        QVERIFY2(readOnly.err.contains(QStringLiteral("只读")), qPrintable(readOnly.err));
        // The refused replace leaves the file byte for byte as it was.
        QCOMPARE(lumeso::test::readBytes(db), kept);
    }

    void failuresChangeNothing() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("库.edb"));
        QCOMPARE(cli({QStringLiteral("create"), db}).status, 0);
        const QString notImage = dir.filePath(QStringLiteral("不是图.jpg"));
        QFile file(notImage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        // Every open writes to take the file exclusively, so compare the rows, not the bytes.
        const QString before = cli({QStringLiteral("rows"), db}).out;

        // A file that does not decode as a picture is refused before anything is written.
        const Run badPicture = cli({QStringLiteral("archive"), db, QStringLiteral("--picture"), notImage});
        QCOMPARE(badPicture.status, 2);
        QVERIFY(!badPicture.err.isEmpty());
        // Month 13 does not exist.
        const Run badDate =
            cli({QStringLiteral("archive"), db, QStringLiteral("--date"), QStringLiteral("2024-13-01")});
        QCOMPARE(badDate.status, 2);
        // A value longer than its column would be cut: refused, naming the column. A name of
        // 15 Chinese characters fills 姓名's 30 bytes exactly and is taken.
        const QString fifteen = QString(15, QChar(0x5F20));
        // Each value is one past its limit: fifteen + 'A' is 31 bytes against 30, 21 digits
        // against 20, and 21 × 路 is 42 bytes against 40.
        for (const auto& [option, value, column] :
             {std::tuple{"--name", fifteen + u'A', "姓名过长（最多 30 字节"},
              std::tuple{"--age", QString(21, u'1'), "年龄过长（最多 20 字节"},
              std::tuple{"--address", QString(21, QChar(0x8DEF)), "地址过长（最多 40 字节"},
              std::tuple{"--department", fifteen + u'A', "送检科室过长（最多 30 字节"},
              std::tuple{"--requesting-doctor", fifteen + u'A', "送检医师过长（最多 30 字节"},
              std::tuple{"--examining-doctor", fifteen + u'A', "检查医师过长（最多 30 字节"}}) {
            const Run tooLong = cli({QStringLiteral("archive"), db, QString::fromLatin1(option), value});
            QCOMPARE(tooLong.status, 2);
            QVERIFY2(tooLong.err.startsWith(QString::fromUtf8(column)), qPrintable(tooLong.err));
        }
        // None of the refused archives added a row.
        QCOMPARE(cli({QStringLiteral("rows"), db}).out, before);
        // The space is dropped, leaving 张 and fourteen more: fifteen characters that fill the 30
        // bytes exactly.
        const Run fits =
            cli({QStringLiteral("archive"), db, QStringLiteral("--name"), QStringLiteral("张 ") + fifteen.mid(1)});
        QCOMPARE(fits.status, 0);
        // Removes the year of the exam just archived, emptying the table again.
        QCOMPARE(cli({QStringLiteral("delete"), db, QStringLiteral("0")}).status, 0);
        // With the table empty, rows 7 and 0 no longer exist, so both commands are refused.
        QCOMPARE(cli({QStringLiteral("count"), db, QStringLiteral("7")}).status, 2);
        QCOMPARE(cli({QStringLiteral("delete"), db, QStringLiteral("0")}).status, 2);
        // A name that is blank after trimming leaves nothing to search for.
        const Run empty = cli({QStringLiteral("search"), db, QStringLiteral("--name"), QStringLiteral(" ")});
        QCOMPARE(empty.err, lumeso::records::texts::kNothingToSearch + u'\n');
        QCOMPARE(cli({QStringLiteral("rows"), db}).out, before);
        QCOMPARE(before, QString());

        // rows cannot open the text file as a database and leaves its bytes untouched.
        const Run notDatabase = cli({QStringLiteral("rows"), notImage});
        QCOMPARE(notDatabase.status, 2);
        QCOMPARE(notDatabase.err, lumeso::records::texts::kOpenFailed + u'\n');
        QCOMPARE(readBytes(notImage), QByteArray("not a picture"));
    }
};

// Runs each private slot as a test under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDbCommand)
#include "test_db_command.moc"
