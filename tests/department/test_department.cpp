// The department's archive on a real PostgreSQL server started by the test: the same
// behaviour as a room's file, several rooms at once, the server's refusals in words.

#include "records/exam_store.h"
#include "records/texts.h"
#include "support/cli_run.h"
#include "support/file_helpers.h"
#include "support/postgres_server.h"
#include "support/tree_rules.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using lumeso::test::CliRun;
using lumeso::test::PostgresServer;
using lumeso::test::runCli;
using lumeso::test::treeFault;
using lumeso::test::TreeLine;
using lumeso::test::treeLines;

namespace {

QStringList words(const char* text) { return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts); }

// Identities are random: a line "检查标识: …" holding one compares as its form.
QString withoutIdentities(QString text) {
    static const QRegularExpression uuid(
        QStringLiteral("^检查标识: [0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"),
        QRegularExpression::MultilineOption);
    return text.replace(uuid, QStringLiteral("检查标识: UUID"));
}

}  // namespace

class TestDepartment : public QObject {
    Q_OBJECT

    PostgresServer server;
    int databases = 0;

    // A new empty database on the server, as the department's administrator makes it.
    QString newDatabase() {
        const QString name = QStringLiteral("dept%1").arg(++databases);
        return server.createDatabase(name) ? name : QString();
    }

private slots:
    void initTestCase() { QVERIFY2(server.isRunning(), qPrintable(server.failure())); }

    // One sequence of archives, listings, counts, searches, deletions, exports and reports
    // on a room's file and on the server: every output equal byte for byte.
    void bothEnginesAnswerAlike() {
        QTemporaryDir dir;
        const QString database = newDatabase();
        QVERIFY(!database.isEmpty());
        const QString picture = dir.filePath(QStringLiteral("图.png"));
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture));
        const QString findings = dir.filePath(QStringLiteral("所见.txt"));
        const QString conclusion = dir.filePath(QStringLiteral("提示.txt"));
        lumeso::test::writeBytes(findings,
                                 QStringLiteral("肝脏大小形态正常，CDFI：未见异常血流。\r\n胆囊内见强回声。").toUtf8());
        lumeso::test::writeBytes(conclusion, QStringLiteral("胆囊结石\r\n脂肪肝").toUtf8());

        struct Exam {
            const char* date;
            const char* name;
            const char* sex;
            const char* department;
        };
        const QList<Exam> exams = {
            {"2023-11-30 08:00:00", "张三", "男", "内科"},
            {"2023-12-01 09:15:00", "李四", "女", "外科"},
            {"2023-12-01 10:00:30", "王五", "男", "内科"},
            {"2024-01-02 11:00:00", "赵六", "女", "妇科"},
            {"2023-10-15 14:00:00", "钱七", "男", "内科"},  // filed late: a second 2023 year node
            {"2024-01-02 16:45:00", "孙八", "女", "外科"},
        };
        QList<QStringList> commands;
        for (const Exam& exam : exams)
            commands << QStringList{QStringLiteral("db"),
                                    QStringLiteral("archive"),
                                    QStringLiteral("@"),
                                    QStringLiteral("--date"),
                                    QString::fromUtf8(exam.date),
                                    QStringLiteral("--name"),
                                    QString::fromUtf8(exam.name),
                                    QStringLiteral("--sex"),
                                    QString::fromUtf8(exam.sex),
                                    QStringLiteral("--age"),
                                    QStringLiteral("45"),
                                    QStringLiteral("--department"),
                                    QString::fromUtf8(exam.department),
                                    QStringLiteral("--examining-doctor"),
                                    QStringLiteral("周医生"),
                                    QStringLiteral("--description-file"),
                                    findings,
                                    QStringLiteral("--conclusion-file"),
                                    conclusion,
                                    QStringLiteral("--picture"),
                                    picture};
        const QString workbook = dir.filePath(QStringLiteral("导出.xls"));
        const QString report = dir.filePath(QStringLiteral("报告.pdf"));
        for (const char* line : {"db rows @",
                                 "db show @ 2",
                                 "db show @ 3",
                                 "db show @ 1",
                                 "db show @ 99",
                                 "db count @ 2",
                                 "db count @ 1",
                                 "db count @ 0",
                                 "db search @ --name 王",
                                 "db search @ --keyword 胆囊结石",
                                 "db search @ --keyword cdfi --scope 描述",
                                 "db search @ --keyword 男 --exclude 张",
                                 "db search @ --examining-doctor 周医生 --keyword 2024",
                                 "db search @ --keyword 没有的字"})
            commands << words(line);
        commands << QStringList{QStringLiteral("export-xls"),
                                QStringLiteral("@"),
                                workbook,
                                QStringLiteral("--from"),
                                QStringLiteral("2024-12-31"),
                                QStringLiteral("--to"),
                                QStringLiteral("2023-01-01"),
                                QStringLiteral("--department"),
                                QStringLiteral("内科")};
        commands << QStringList{QStringLiteral("report"),
                                QStringLiteral("@"),
                                QStringLiteral("3"),
                                QStringLiteral("--paper"),
                                QStringLiteral("a4"),
                                QStringLiteral("--pdf"),
                                report};
        for (const char* line : {"db delete @ 3",
                                 "db rows @",
                                 "db delete @ 1",
                                 "db rows @",
                                 "db count @ 1",
                                 "db delete @ 99",
                                 "db search @ --keyword 脂肪肝",
                                 "db show @ 3"})
            commands << words(line);

        const auto runAll = [&](const QString& location, QList<CliRun>& outputs, QList<QByteArray>& files) {
            QVERIFY2(runCli({QStringLiteral("db"), QStringLiteral("create"), location}).status == 0,
                     qPrintable(location));
            for (QStringList command : commands) {
                command.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), location);
                outputs << runCli(command);
                if (command.first() == QLatin1String("export-xls"))
                    files << lumeso::test::readBytes(workbook);
                if (command.first() == QLatin1String("report"))
                    files << pdfText(report);
            }
        };
        QList<CliRun> onFile;
        QList<CliRun> onServer;
        QList<QByteArray> fileOutputs;
        QList<QByteArray> serverOutputs;
        runAll(dir.filePath(QStringLiteral("房间.edb")), onFile, fileOutputs);
        runAll(server.uri(database), onServer, serverOutputs);
        QCOMPARE(onServer.size(), commands.size());
        for (qsizetype i = 0; i < commands.size(); ++i) {
            const QString command = commands.at(i).mid(0, 4).join(u' ');
            QVERIFY2(onServer.at(i).status == onFile.at(i).status, qPrintable(command + onServer.at(i).err));
            QVERIFY2(withoutIdentities(onServer.at(i).out) == withoutIdentities(onFile.at(i).out),
                     qPrintable(command + u'\n' + onServer.at(i).out + u'\n' + onFile.at(i).out));
            QVERIFY2(onServer.at(i).err == onFile.at(i).err, qPrintable(command + u'\n' + onServer.at(i).err));
        }
        QCOMPARE(fileOutputs.size(), 2);
        QVERIFY(!fileOutputs.at(0).isEmpty());
        QCOMPARE(serverOutputs, fileOutputs);
        // The sequence went where it should: the late exam's second year node, deletions.
        QVERIFY(onFile.at(exams.size()).out.contains(QStringLiteral("钱七")));
        QCOMPARE(onFile.at(exams.size() + 1).out.count(QStringLiteral("图象: ")), 1);
    }

    // Rooms filing and deleting at the same moment: the tree keeps its rules, the first
    // exams of a new month share one month node, and every exam reported filed is there.
    void roomsFileAndDeleteAtOnce() {
        const QString database = newDatabase();
        QVERIFY(!database.isEmpty());
        const QString uri = server.uri(database);
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("create"), uri}).status, 0);
        // An old month whose first exam the deleting rooms remove again and again.
        constexpr int kOldExams = 12;
        QVERIFY(lumeso::test::fileOldMonth(uri, kOldExams));

        constexpr int kFilingRooms = 4;
        constexpr int kExamsPerRoom = 6;
        constexpr int kDeletingRooms = 2;
        constexpr int kDeletesPerRoom = 4;
        QList<QProcess*> rooms;
        const auto start = [&rooms](const QString& script) {
            auto* process = new QProcess;
            process->start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
            rooms << process;
        };
        const QString cli = QStringLiteral(LUMESO_CLI);
        for (int room = 0; room < kFilingRooms; ++room)
            start(QStringLiteral("for i in $(seq %1); do '%2' db archive '%3' --date '2026-12-01 09:00:00' --name "
                                 "房%4号$i >/dev/null && echo 房%4号$i; done")
                      .arg(kExamsPerRoom)
                      .arg(cli, uri)
                      .arg(room));
        for (int room = 0; room < kDeletingRooms; ++room)
            start(QStringLiteral("for i in $(seq %1); do '%2' db delete '%3' 2 >/dev/null && echo deleted; done")
                      .arg(kDeletesPerRoom)
                      .arg(cli, uri));
        QStringList filed;
        int deleted = 0;
        for (QProcess* process : rooms) {
            QVERIFY(process->waitForFinished(120000));
            const QString out = QString::fromUtf8(process->readAllStandardOutput());
            deleted += static_cast<int>(out.count(QStringLiteral("deleted")));
            if (!out.contains(QStringLiteral("deleted")))
                filed << out.split(u'\n', Qt::SkipEmptyParts);
            delete process;
        }
        QCOMPARE(filed.size(), kFilingRooms * kExamsPerRoom);
        QCOMPARE(deleted, kDeletingRooms * kDeletesPerRoom);

        const QList<TreeLine> lines = treeLines(runCli({QStringLiteral("db"), QStringLiteral("rows"), uri}).out);
        const QString fault = treeFault(lines);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QStringList names;
        QStringList nodes;
        for (const TreeLine& line : lines) {
            if (line.picture >= 4)
                nodes << line.text;
            else
                names << line.text.section(QStringLiteral("—"), 1);
        }
        QCOMPARE(nodes.filter(QStringLiteral("2026年")).size(), 1);
        QCOMPARE(nodes.filter(QStringLiteral("12月")).size(), 1);
        for (const QString& name : filed)
            QVERIFY2(names.contains(name), qPrintable(name));
        QCOMPARE(names.filter(QStringLiteral("旧")).size(), kOldExams - deleted);
    }

    // What goes wrong on the way to the server is told in words.
    void refusalsAreToldInWords() {
        const QString database = newDatabase();
        QVERIFY(!database.isEmpty());
        QVERIFY(server.createRole(QStringLiteral("room1"), QStringLiteral("secret-1")));
        QVERIFY(server.admin(QStringLiteral("postgres"),
                             {QStringLiteral("CREATE ROLE stranger LOGIN PASSWORD 'known'"),
                              QStringLiteral("CREATE ROLE tls_only LOGIN PASSWORD 'x'"),
                              QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(database),
                              QStringLiteral("GRANT CONNECT ON DATABASE %1 TO room1").arg(database)}));
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("create"), server.uri(database)}).status, 0);
        const QString closedPort = QStringLiteral("postgresql://postgres@127.0.0.1:1/%1").arg(database);
        const QList<std::pair<QString, QString>> cases = {
            {closedPort, lumeso::records::texts::kServerDown},
            {server.uri(QStringLiteral("nosuch")), lumeso::records::texts::kNoSuchDatabase},
            {QStringLiteral("postgresql://room1:wrong@127.0.0.1:%1/%2").arg(server.port()).arg(database),
             lumeso::records::texts::kWrongPassword},
            {server.uri(database, QStringLiteral("stranger")), lumeso::records::texts::kPasswordNeeded},
            {server.uri(database, QStringLiteral("tls_only")) + QStringLiteral("?sslmode=disable"),
             lumeso::records::texts::kTlsRequired},
            {server.uri(database) + QStringLiteral("?sslmode=require"), lumeso::records::texts::kTlsUnavailable},
            {QStringLiteral("postgresql://room1@127.0.0.1:%1/%2?nonsense=1").arg(server.port()).arg(database),
             lumeso::records::texts::kBadAddress},
        };
        for (const auto& [uri, message] : cases) {
            const CliRun run = runCli({QStringLiteral("db"), QStringLiteral("rows"), uri});
            QCOMPARE(run.status, 2);
            QVERIFY2(run.err.startsWith(message), qPrintable(uri + u' ' + run.err));
        }
        // A role without CONNECT, with its right password, is told it has no rights.
        QVERIFY(server.createRole(QStringLiteral("outsider"), QStringLiteral("pw")));
        const CliRun outsider =
            runCli({QStringLiteral("db"), QStringLiteral("rows"), server.uri(database, QStringLiteral("outsider"))});
        QVERIFY2(outsider.err.startsWith(lumeso::records::texts::kNoRights), qPrintable(outsider.err));
        // The store opens with a password handed over in memory, as the window keeps it.
        lumeso::records::ExamStore store;
        QCOMPARE(store.open(server.uri(database, QStringLiteral("stranger"))),
                 lumeso::records::OpenError::PasswordNeeded);
        QCOMPARE(store.open(server.uri(database, QStringLiteral("stranger")),
                            lumeso::records::Access::Automatic,
                            lumeso::records::Reads::Repeatedly,
                            QStringLiteral("known")),
                 lumeso::records::OpenError::NoRights);
    }

    // db create makes the tables only in an empty database.
    void createRefusesADatabaseInUse() {
        const QString database = newDatabase();
        QVERIFY(!database.isEmpty());
        QVERIFY(server.admin(database, {QStringLiteral("CREATE TABLE 病人 (编号 INTEGER)")}));
        const CliRun other = runCli({QStringLiteral("db"), QStringLiteral("create"), server.uri(database)});
        QCOMPARE(other.status, 2);
        QCOMPARE(other.err.trimmed(), lumeso::records::texts::kOtherTables);
        QVERIFY(server.admin(database, {QStringLiteral("DROP TABLE 病人")}));
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("create"), server.uri(database)}).status, 0);
        QCOMPARE(runCli({QStringLiteral("db"),
                         QStringLiteral("archive"),
                         server.uri(database),
                         QStringLiteral("--name"),
                         QStringLiteral("甲")})
                     .status,
                 0);
        const CliRun again = runCli({QStringLiteral("db"), QStringLiteral("create"), server.uri(database)});
        QCOMPARE(again.err.trimmed(), lumeso::records::texts::kAlreadyCreated);
        const CliRun forced =
            runCli({QStringLiteral("db"), QStringLiteral("create"), server.uri(database), QStringLiteral("--force")});
        QCOMPARE(forced.status, 2);
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("rows"), server.uri(database)}).out.count(u'\n'), 3);
    }

    // A room's file moves into the department's database whole and once, each exam under
    // its own year and month; the file itself is only read.
    void roomImportsOnce() {
        QTemporaryDir dir;
        const QString database = newDatabase();
        QVERIFY(!database.isEmpty());
        const QString uri = server.uri(database);
        const QString room = dir.filePath(QStringLiteral("二室.edb"));
        const QString picture = dir.filePath(QStringLiteral("图.png"));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        QVERIFY(image.save(picture));
        const auto archive = [&picture](const QString& location, const char* date, const QString& name) {
            return runCli({QStringLiteral("db"),
                           QStringLiteral("archive"),
                           location,
                           QStringLiteral("--date"),
                           QString::fromUtf8(date),
                           QStringLiteral("--name"),
                           name,
                           QStringLiteral("--picture"),
                           picture})
                .status;
        };
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("create"), uri}).status, 0);
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("create"), room}).status, 0);
        QCOMPARE(archive(uri, "2024-03-05 08:00:00", QStringLiteral("科甲")), 0);
        QCOMPARE(archive(uri, "2025-01-05 08:00:00", QStringLiteral("科乙")), 0);
        QCOMPARE(archive(room, "2024-03-09 08:00:00", QStringLiteral("室丙")), 0);
        QCOMPARE(archive(room, "2024-02-01 08:00:00", QStringLiteral("室丁")), 0);
        QCOMPARE(archive(room, "2024-03-02 08:00:00", QStringLiteral("室戊")), 0);
        QCOMPARE(archive(room, "2023-12-31 23:00:00", QStringLiteral("室己")), 0);
        const QString identity = runCli({QStringLiteral("db"), QStringLiteral("show"), room, QStringLiteral("2")})
                                     .out.section(QStringLiteral("检查标识: "), 1)
                                     .trimmed();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("room"));
            db.setDatabaseName(room);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(
                QStringLiteral("INSERT INTO DICOM标识 VALUES ('%1', '室丙', 2, 'P-7', NULL, '', '', 'A1', '', '1.2', "
                               "'1.2.1', '1.2.1.1', '1.2.2', '1.2.2.1')")
                    .arg(identity)));
            QVERIFY(QSqlQuery(db).exec(
                QStringLiteral("INSERT INTO PACS发送队列 (检查标识, 状态, 原因) VALUES ('%1', '失败', 'PACS未响应')")
                    .arg(identity)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("room"));
        const QByteArray before = lumeso::test::readBytes(room);

        const CliRun first = runCli({QStringLiteral("db"), QStringLiteral("import"), room, uri});
        QCOMPARE(first.err, QString());
        QCOMPARE(first.out, QStringLiteral("已导入 4 条检查，0 条此前已导入。\n"));
        const CliRun again = runCli({QStringLiteral("db"), QStringLiteral("import"), room, uri});
        QCOMPARE(again.out, QStringLiteral("已导入 0 条检查，4 条此前已导入。\n"));
        QCOMPARE(lumeso::test::readBytes(room), before);

        const QString rows = runCli({QStringLiteral("db"), QStringLiteral("rows"), uri}).out;
        const QList<TreeLine> lines = treeLines(rows);
        QVERIFY2(treeFault(lines).isEmpty(), qPrintable(treeFault(lines)));
        QStringList order;
        for (const TreeLine& line : lines)
            order << line.text;
        QCOMPARE(order,
                 QStringList({QStringLiteral("2023年"),
                              QStringLiteral("12月"),
                              QStringLiteral("31—室己"),
                              QStringLiteral("2024年"),
                              QStringLiteral("2月"),
                              QStringLiteral("1—室丁"),
                              QStringLiteral("3月"),
                              QStringLiteral("5—科甲"),
                              QStringLiteral("2—室戊"),
                              QStringLiteral("9—室丙"),
                              QStringLiteral("2025年"),
                              QStringLiteral("1月"),
                              QStringLiteral("5—科乙")}));
        // The exam kept its identity, its picture and its DICOM identity.
        const QString shown = runCli({QStringLiteral("db"), QStringLiteral("show"), uri, QStringLiteral("9")}).out;
        QVERIFY2(shown.contains(QStringLiteral("检查标识: ") + identity), qPrintable(shown));
        const QString roomShown = runCli({QStringLiteral("db"), QStringLiteral("show"), room, QStringLiteral("2")}).out;
        QCOMPARE(shown.section(QStringLiteral("项目名称"), 1), roomShown.section(QStringLiteral("项目名称"), 1));
        QVERIFY(
            server.admin(database,
                         {QStringLiteral("DO $$ BEGIN IF (SELECT 患者ID FROM DICOM标识 WHERE 检查标识 = '%1') "
                                         "IS DISTINCT FROM 'P-7' OR (SELECT 原因 FROM PACS发送队列 WHERE 检查标识 = "
                                         "'%1') IS DISTINCT FROM 'PACS未响应' THEN RAISE 'missing'; END IF; END $$")
                              .arg(identity)}));
    }

    // The set-up script's roles: a room reads and files but neither deletes nor changes the
    // tables; the department head deletes. A nightly dump restores into a new database that
    // the rooms work with once the script gave its rights again.
    void setUpRightsAndDumpRestore() {
        QTemporaryDir dir;
        const QString credentials = dir.filePath(QStringLiteral("credentials"));
        QVERIFY2(runScript(QStringLiteral("department-server"),
                           {QStringLiteral("--existing-server"),
                            QStringLiteral("--database"),
                            QStringLiteral("lumeso"),
                            QStringLiteral("--credentials"),
                            credentials}),
                 qPrintable(scriptOutput));
        QVERIFY(scriptOutput.contains(server.uri(QStringLiteral("lumeso"), QStringLiteral("lumeso_room"))));
        for (const char* file : {"room.pgpass", "head.pgpass"}) {
            const QString path = credentials + u'/' + QString::fromLatin1(file);
            QCOMPARE(QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
            QFile pass(server.passwordFile());
            QVERIFY(pass.open(QIODevice::Append));
            pass.write(lumeso::test::readBytes(path));
        }
        const QString room = server.uri(QStringLiteral("lumeso"), QStringLiteral("lumeso_room"));
        const QString head = server.uri(QStringLiteral("lumeso"), QStringLiteral("lumeso_head"));
        for (const char* name : {"甲", "乙", "丙"})
            QCOMPARE(runCli({QStringLiteral("db"),
                             QStringLiteral("archive"),
                             room,
                             QStringLiteral("--date"),
                             QStringLiteral("2026-12-14 09:00:00"),
                             QStringLiteral("--name"),
                             QString::fromUtf8(name)})
                         .status,
                     0);
        const QString rows = runCli({QStringLiteral("db"), QStringLiteral("rows"), room}).out;
        const CliRun refused = runCli({QStringLiteral("db"), QStringLiteral("delete"), room, QStringLiteral("2")});
        QCOMPARE(refused.status, 2);
        QCOMPARE(refused.err.trimmed(), lumeso::records::texts::kNoDeleteRights);
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("rows"), room}).out, rows);
        // Neither a new table nor a changed one.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("room"));
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(server.port());
            db.setUserName(QStringLiteral("lumeso_room"));
            db.setDatabaseName(QStringLiteral("lumeso"));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QVERIFY(!QSqlQuery(db).exec(QStringLiteral("CREATE TABLE 另表 (a INTEGER)")));
            QVERIFY(!QSqlQuery(db).exec(QStringLiteral("ALTER TABLE 超声库_节点 ADD COLUMN b INTEGER")));
            QVERIFY(!QSqlQuery(db).exec(QStringLiteral("DROP VIEW 超声库")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("room"));
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("delete"), head, QStringLiteral("2")}).out,
                 QStringLiteral("2\n"));
        const QString kept = runCli({QStringLiteral("db"), QStringLiteral("rows"), room}).out;
        const QString shown = runCli({QStringLiteral("db"), QStringLiteral("show"), room, QStringLiteral("3")}).out;
        QCOMPARE(kept.count(u'\n'), 4);

        // Dumps: each read back before it is named, the newest two kept.
        const QString dumps = dir.filePath(QStringLiteral("dumps"));
        QVERIFY(QDir().mkpath(dumps));
        for (int night = 0; night < 3; ++night)
            QVERIFY2(
                runScript(QStringLiteral("department-dump"), {dumps, QStringLiteral("lumeso"), QStringLiteral("2")}),
                qPrintable(scriptOutput));
        const QStringList files = QDir(dumps).entryList({QStringLiteral("lumeso-*.dump")}, QDir::Files, QDir::Time);
        QCOMPARE(files.size(), 2);
        QCOMPARE(scriptOutput.trimmed(), QDir(dumps).filePath(files.first()));

        QVERIFY(server.createDatabase(QStringLiteral("lumeso_restored")));
        QVERIFY2(
            runScript(
                QStringLiteral("pg_restore"),
                {QStringLiteral("--dbname"), QStringLiteral("lumeso_restored"), QDir(dumps).filePath(files.first())}),
            qPrintable(scriptOutput));
        QVERIFY2(runScript(QStringLiteral("department-server"),
                           {QStringLiteral("--existing-server"),
                            QStringLiteral("--database"),
                            QStringLiteral("lumeso_restored"),
                            QStringLiteral("--credentials"),
                            credentials}),
                 qPrintable(scriptOutput));
        // The rooms' password file names each database; the restored one is another.
        QFile pass(server.passwordFile());
        QVERIFY(pass.open(QIODevice::Append));
        pass.write(QStringLiteral("127.0.0.1:%1:lumeso_restored:lumeso_room:").arg(server.port()).toUtf8()
                   + lumeso::test::readBytes(credentials + QStringLiteral("/room.pgpass")).split(':').last());
        pass.close();
        const QString restored = server.uri(QStringLiteral("lumeso_restored"), QStringLiteral("lumeso_room"));
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("rows"), restored}).out, kept);
        QCOMPARE(runCli({QStringLiteral("db"), QStringLiteral("show"), restored, QStringLiteral("3")}).out, shown);
        QCOMPARE(runCli({QStringLiteral("db"),
                         QStringLiteral("archive"),
                         restored,
                         QStringLiteral("--name"),
                         QStringLiteral("丁")})
                     .status,
                 0);
    }

private:
    QString scriptOutput;

    // A script of ours or one of the server's client programs, against the test's server.
    bool runScript(const QString& name, const QStringList& args) {
        const QString scripts = qEnvironmentVariable("LUMESO_TEST_DATA") + QStringLiteral("/../../scripts/");
        const QString program =
            QFile::exists(scripts + name) ? scripts + name : QString::fromLatin1(PostgresServer::kBin) + name;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"),
                           QString::fromLatin1(PostgresServer::kBin) + u':'
                               + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("PGHOST"), QStringLiteral("127.0.0.1"));
        environment.insert(QStringLiteral("PGPORT"), QString::number(server.port()));
        environment.insert(QStringLiteral("PGUSER"), QStringLiteral("postgres"));
        environment.insert(QStringLiteral("LUMESO_CLI"), QStringLiteral(LUMESO_CLI));
        process.setProcessEnvironment(environment);
        process.start(program, args);
        process.waitForFinished(120000);
        scriptOutput = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    static QByteArray pdfText(const QString& path) {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        process.waitForFinished(30000);
        return process.readAllStandardOutput();
    }
};

QTEST_GUILESS_MAIN(TestDepartment)
#include "test_department.moc"
