/*
 * Checks the store's safeguards beyond its exam rows. These are: taking a password out of a typed
 * server address, reporting a write that the database engine refuses, setting an existing file
 * aside when a new database takes its path, naming that set-aside file, and keeping a login
 * password hash inside the database. The store tests each open a fresh file through StoreFixture.
 * The address and file-name checks call plain functions and need no open store.
 */
#include "records/server.h"
#include "records/sql.h"
#include "records_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace lumeso::records;

// What protects an exam database beyond its rows: the file a new database replaces, and the
// login password kept inside.
class TestStoreSafeguards : public QObject {
    Q_OBJECT
private slots:
    // A password typed into a server's address is taken out before the address is shown or
    // remembered.
    void passwordTakenOutOfAddress() {
        // Each case gives what was typed, the address that must be kept and the password that must
        // come out.
        struct Case {
            const char* typed;
            const char* address;
            const char* password;
        };
        // The cases cover a percent-escaped password, which comes out decoded (%40 as @), several
        // hosts, a password given as a query parameter, which leaves the other parameters in
        // place, addresses with no password, and a path that is not a URL at all.
        const Case cases[] = {
            {"postgresql://room@db:5432/lumeso", "postgresql://room@db:5432/lumeso", ""},
            {"postgresql://room:s%40cret@db:5432/lumeso", "postgresql://room@db:5432/lumeso", "s@cret"},
            {"postgres://room:pw@a:5432,b:5433/lumeso?target_session_attrs=read-write",
             "postgres://room@a:5432,b:5433/lumeso?target_session_attrs=read-write",
             "pw"},
            {"postgresql://db/lumeso?password=x&sslmode=require", "postgresql://db/lumeso?sslmode=require", "x"},
            {"postgresql://room@db/lumeso?password=x", "postgresql://room@db/lumeso", "x"},
            {"postgresql://a:5432,b:5433/lumeso", "postgresql://a:5432,b:5433/lumeso", ""},
            {"postgresql://room:pw@db", "postgresql://room@db", "pw"},
            {"/data/room:pw@x.edb", "/data/room:pw@x.edb", ""},  // a file's name is left alone
        };
        for (const Case& c : cases) {
            const server::AddressAndPassword split = server::splitPassword(QString::fromUtf8(c.typed));
            QCOMPARE(split.address, QString::fromUtf8(c.address));
            QCOMPARE(split.password, QString::fromUtf8(c.password));
        }
    }

    // A write the engine refuses says so in the engine's words, told once with that failure.
    void engineRefusalIsToldInItsWords() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        // The trigger makes SQLite abort every insert into the tree table with the text quota
        // exceeded, so archiving cannot store its exam.
        QVERIFY(sql::exec(f.store.database(),
                          QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 "
                                         "BEGIN SELECT RAISE(ABORT, 'quota exceeded'); END")
                              .arg(treeTableName())));
        const WriteResult<int> filed =
            f.store.archive(examOn(QStringLiteral("2024-03-01 09:00:00"), QStringLiteral("甲")));
        QVERIFY(!filed);
        // The message is the usual write-failed text, then a CRLF, then the engine's own words in
        // parentheses.
        QCOMPARE(writeFailureMessage(filed.failure()),
                 texts::kWriteFailed + QStringLiteral("\r\n（数据库：quota exceeded）"));
        // The write took the engine's failure into its own result, so nothing is left for
        // sql::takeLastFailure to report a second time.
        QVERIFY(sql::takeLastFailure().isEmpty());
        // The refused write leaves no rows behind.
        QCOMPARE(f.store.rowCount(), 0);
    }

    void replacedFileStaysBeside() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        QVERIFY(f.store.archive(examOn(QStringLiteral("2024-03-01 09:00:00"), QStringLiteral("甲"))));
        QVERIFY(f.store.archive(examOn(QStringLiteral("2024-04-01 09:00:00"), QStringLiteral("乙"))));
        QCOMPARE(ExamStore::examCountOf(f.path), std::nullopt);  // held by the store
        f.store.close();
        QCOMPARE(ExamStore::examCountOf(f.path), 2);

        // SetAside moves the existing file out of the way and creates an empty database at the
        // same path.
        QCOMPARE(ExamStore::create(f.path, ExistingFile::SetAside), CreateResult::Created);
        QCOMPARE(ExamStore::examCountOf(f.path), 0);
        // The set-aside file keeps the base name, with .replaced- and a time stamp inserted before
        // .edb, and it still holds both exams.
        const QStringList aside = QDir(f.dir.path()).entryList({QStringLiteral("检查.replaced-*.edb")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^检查\\.replaced-\\d{8}-\\d{6}\\.edb$"))
                    .match(aside.first())
                    .hasMatch());
        QCOMPARE(ExamStore::examCountOf(f.dir.filePath(aside.first())), 2);

        // Not an exam database: nothing to count.
        const QString text = f.dir.filePath(QStringLiteral("说明.edb"));
        // A file that merely ends in .edb, and a path with no file at all, both give no count
        // rather than zero.
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("notes");
        file.close();
        QCOMPARE(ExamStore::examCountOf(text), std::nullopt);
        QCOMPARE(ExamStore::examCountOf(f.dir.filePath(QStringLiteral("无.edb"))), std::nullopt);
    }

    void replacedFileNames() {
        QTemporaryDir dir;
        // The stamp is the date as eight digits and the clock as six, joined by a dash.
        const QDateTime time(QDate(2026, 12, 14), QTime(9, 30, 5));
        const QString path = dir.filePath(QStringLiteral("超声检查库.edb"));
        const QString first = dir.filePath(QStringLiteral("超声检查库.replaced-20261214-093005.edb"));
        QCOMPARE(replacedFileName(path, time), first);
        // A name without the .edb suffix keeps its whole name and gets .edb added after the stamp.
        QCOMPARE(replacedFileName(dir.filePath(QStringLiteral("库")), time),
                 dir.filePath(QStringLiteral("库.replaced-20261214-093005.edb")));
        // Once the first name is taken, -2 is added after the stamp.
        QFile taken(first);
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        QCOMPARE(replacedFileName(path, time),
                 dir.filePath(QStringLiteral("超声检查库.replaced-20261214-093005-2.edb")));
    }

    void passwordHashKeptInside() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        // A new database has no hash; setting it twice keeps only the last value.
        QCOMPARE(f.store.passwordHash(), std::nullopt);
        QCOMPARE(f.store.setPasswordHash(QStringLiteral("$argon2id$first")), WriteError::None);
        QCOMPARE(f.store.setPasswordHash(QStringLiteral("$argon2id$second")), WriteError::None);
        QCOMPARE(f.store.passwordHash(), QStringLiteral("$argon2id$second"));
        f.store.close();
        // passwordHashOf reads the hash from the closed file without opening a store.
        QCOMPARE(ExamStore::passwordHashOf(f.path), QStringLiteral("$argon2id$second"));
        // The table beside the exam tables leaves the file an exam database as before.
        QCOMPARE(f.store.open(f.path), OpenError::None);
        QCOMPARE(f.store.rowCount(), 0);
        f.store.close();
        // Opened read-only, the store refuses a new hash with WriteError::ReadOnly and keeps the
        // stored one.
        QCOMPARE(f.store.open(f.path, Access::ReadOnly), OpenError::None);
        QCOMPARE(f.store.setPasswordHash(QString()), WriteError::ReadOnly);
        QCOMPARE(f.store.passwordHash(), QStringLiteral("$argon2id$second"));
        f.store.close();

        // A database where no hash was ever set reports none.
        StoreFixture older;
        QVERIFY(older.createAndOpen());
        older.store.close();
        QCOMPARE(ExamStore::passwordHashOf(older.path), std::nullopt);
    }
};

// QTEST_GUILESS_MAIN is enough, because nothing here shows a window.
QTEST_GUILESS_MAIN(TestStoreSafeguards)
#include "test_store_safeguards.moc"
