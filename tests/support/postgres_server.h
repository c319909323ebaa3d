#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

// A PostgreSQL 15 server of the test's own: a new cluster in a temporary folder, listening on
// a free loopback port, stopped and removed when the object goes (and, should the test die
// first, by a watchdog that outlives it by a second). The server refuses to run as root, so
// under root (CI) it runs as the system user postgres, which owns the folder.
//
// The superuser postgres connects without a password; every other role with its password,
// which passwordFile() (the libpq password file every child process is pointed at) holds.
namespace lumeso::test {

class PostgresServer {
public:
    static constexpr const char* kBin = "/usr/lib/postgresql/15/bin/";

    // settings: lines for postgresql.conf after the test defaults, which they override.
    explicit PostgresServer(const QString& settings = {})
        : temporary_(std::make_unique<QTemporaryDir>()),
          folder_(temporary_->isValid() ? temporary_->path() : QString()) {
        port_ = freePort();
        if (folder_.isEmpty() || !hostUser() || !makeCluster(settings))
            return;
        startWatchdog();
        start();
    }

    // A server whose cluster stays in folder between runs (a benchmark's archive): made there
    // when it holds none, else started again as it was left; stopped, never removed, when the
    // object or the process goes.
    struct KeptIn {
        QString folder;
        QString settings;
    };
    explicit PostgresServer(const KeptIn& kept) : folder_(kept.folder) {
        port_ = freePort();
        if (!QDir().mkpath(folder_) || !hostUser())
            return;
        if (!QFile::exists(dataPath() + QStringLiteral("/PG_VERSION")) && !makeCluster(kept.settings))
            return;
        // Watched only once started: a second run must not stop the server of the first.
        if (start())
            startWatchdog();
    }

    // A streaming standby of the running primary: a base backup of it through a replication
    // slot, set to follow it (standby.signal and primary_conninfo) under the name given,
    // listening on a port of its own.
    struct StandbyOf {
        const PostgresServer& primary;
        QString name;
    };
    explicit PostgresServer(const StandbyOf& standby)
        : temporary_(std::make_unique<QTemporaryDir>()),
          folder_(temporary_->isValid() ? temporary_->path() : QString()) {
        if (folder_.isEmpty() || !hostUser())
            return;
        port_ = freePort();
        if (!run(QStringLiteral("pg_basebackup"),
                 {QStringLiteral("--dbname"),
                  QStringLiteral("host=127.0.0.1 port=%1 user=postgres application_name=%2")
                      .arg(standby.primary.port())
                      .arg(standby.name),
                  QStringLiteral("--pgdata"),
                  dataPath(),
                  QStringLiteral("--write-recovery-conf"),
                  QStringLiteral("--wal-method=stream"),
                  QStringLiteral("--create-slot"),
                  QStringLiteral("--slot"),
                  standby.name,
                  QStringLiteral("--checkpoint=fast")}))
            return;
        startWatchdog();
        start();
    }

    ~PostgresServer() {
        QSqlDatabase::removeDatabase(adminConnection());
        if (running_)
            stop();
    }

    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Starts the server again after stop().
    bool start() {
        running_ = run(QStringLiteral("pg_ctl"),
                       {QStringLiteral("-D"),
                        dataPath(),
                        QStringLiteral("-l"),
                        filePath(QStringLiteral("server.log")),
                        QStringLiteral("-o"),
                        QStringLiteral("-p %1").arg(port_),
                        QStringLiteral("-w"),
                        QStringLiteral("start")});
        return running_;
    }

    // Stops the server at once, as a crash or a pulled plug would: clients are cut off in
    // the middle of whatever they do, and what was committed is recovered at the next start.
    bool stop() {
        running_ = !run(QStringLiteral("pg_ctl"),
                        {QStringLiteral("-D"),
                         dataPath(),
                         QStringLiteral("-m"),
                         QStringLiteral("immediate"),
                         QStringLiteral("stop")});
        return !running_;
    }

    // Makes a standby the primary.
    bool promote() {
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), dataPath(), QStringLiteral("-w"), QStringLiteral("promote")});
    }

    bool isRunning() const { return running_; }
    QString failure() const { return failure_; }
    int port() const { return port_; }

    QString uri(const QString& database, const QString& user = QStringLiteral("postgres")) const {
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(user).arg(port_).arg(database);
    }

    // Runs statements as the superuser in that database, stopping at the first that fails.
    bool admin(const QString& database, const QStringList& statements) {
        QSqlDatabase::removeDatabase(adminConnection());
        bool done = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), adminConnection());
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(port_);
            db.setUserName(QStringLiteral("postgres"));
            db.setDatabaseName(database);
            done = db.open();
            for (const QString& statement : statements) {
                QSqlQuery query(db);
                if (!done || !query.exec(statement)) {
                    failure_ = statement + QStringLiteral(": ") + query.lastError().text() + db.lastError().text();
                    done = false;
                    break;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(adminConnection());
        return done;
    }

    bool createDatabase(const QString& name) {
        return admin(QStringLiteral("postgres"), {QStringLiteral("CREATE DATABASE %1").arg(name)});
    }

    // A login role with that password, written into the password file.
    bool createRole(const QString& name, const QString& password) {
        QFile pass(passwordFile());
        if (!pass.open(QIODevice::Append))
            return false;
        pass.write(QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(port_).arg(name, password).toUtf8());
        pass.close();
        return admin(QStringLiteral("postgres"),
                     {QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(name, password)});
    }

    QString passwordFile() const { return filePath(QStringLiteral("pgpass")); }
    QString folder() const { return folder_; }

    // One of the server's own programs (pg_dump, pg_restore, psql), run as the user the
    // server runs as; false with its output kept in failure() when it fails.
    bool run(const QString& program, const QStringList& args) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(folder_);
        const QString binary = QString::fromLatin1(kBin) + program;
        if (::geteuid() == 0)
            process.start(QStringLiteral("runuser"),
                          QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), binary}
                              + args);
        else
            process.start(binary, args);
        const bool finished = process.waitForFinished(120000);
        if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        failure_ = program + QStringLiteral(": ") + QString::fromUtf8(process.readAll());
        return false;
    }

private:
    // A new cluster in dataPath() listening on port_, with the test defaults and settings.
    bool makeCluster(const QString& settings) {
        const QString data = dataPath();
        if (!run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"),
                  data,
                  QStringLiteral("-U"),
                  QStringLiteral("postgres"),
                  QStringLiteral("-A"),
                  QStringLiteral("trust"),
                  QStringLiteral("-E"),
                  QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C.UTF-8"),
                  QStringLiteral("--no-sync")}))
            return false;
        appendTo(data + QStringLiteral("/postgresql.conf"),
                 QStringLiteral("listen_addresses = '127.0.0.1'\nunix_socket_directories = ''\n"
                                "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\nmax_connections = 60\n")
                     + settings);
        // The superuser gets in without a password; a role tls_only only over TLS, which this
        // server does not offer; every other role with its password.
        QFile::remove(data + QStringLiteral("/pg_hba.conf"));
        appendTo(data + QStringLiteral("/pg_hba.conf"),
                 QStringLiteral("host all postgres 127.0.0.1/32 trust\n"
                                "host replication postgres 127.0.0.1/32 trust\n"
                                "hostnossl all tls_only 127.0.0.1/32 reject\n"
                                "host all all 127.0.0.1/32 scram-sha-256\n"));
        QFile pass(passwordFile());
        if (pass.open(QIODevice::WriteOnly))
            pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", QFile::encodeName(passwordFile()));
        return true;
    }

    QString filePath(const QString& name) const { return folder_ + u'/' + name; }
    QString dataPath() const { return filePath(QStringLiteral("data")); }

    static QString adminConnection() { return QStringLiteral("postgres-test-admin"); }

    // Under root the folder goes to the user postgres, which the server runs as.
    bool hostUser() {
        if (::geteuid() != 0)
            return true;
        const passwd* user = ::getpwnam("postgres");
        if (!user) {
            failure_ = QStringLiteral("no system user postgres (install the postgresql package)");
            return false;
        }
        return ::chown(QFile::encodeName(folder_).constData(), user->pw_uid, user->pw_gid) == 0;
    }

    static int freePort() {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(socket);
        return port;
    }

    static void appendTo(const QString& path, const QString& text) {
        QFile file(path);
        if (file.open(QIODevice::Append))
            file.write(text.toUtf8());
    }

    // Stops the server and removes its folder (unless kept) once this process is gone, however
    // it ended.
    void startWatchdog() {
        const QString stop =
            QStringLiteral("%1pg_ctl -D '%2' -m immediate stop").arg(QString::fromLatin1(kBin), dataPath());
        const QString asServer = ::geteuid() == 0 ? QStringLiteral("runuser -u postgres -- ") + stop : stop;
        const QString remove = temporary_ ? QStringLiteral("rm -rf '%1'").arg(folder_) : QStringLiteral("true");
        const QString script =
            QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; if [ -d '%2' ]; then %3 >/dev/null 2>&1; "
                           "%4; fi")
                .arg(QCoreApplication::applicationPid())
                .arg(dataPath(), asServer, remove);
        QProcess::startDetached(QStringLiteral("setsid"), {QStringLiteral("sh"), QStringLiteral("-c"), script});
    }

    std::unique_ptr<QTemporaryDir> temporary_;  // none for a kept cluster
    QString folder_;
    int port_ = 0;
    bool running_ = false;
    QString failure_;
};

}  // namespace lumeso::test
