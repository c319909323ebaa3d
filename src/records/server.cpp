#include "records/server.h"

#include "records/deadline.h"
#include "records/engine.h"
#include "records/numbering.h"
#include "records/schema.h"
#include "records/search_index.h"
#include "records/sql.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace lumeso::records::server {

namespace {

// A connection that would otherwise wait for a host that never answers gives up after this.
constexpr int kConnectSeconds = 10;

// The connection's settings as libpq reads them from the URI, the password left out.
struct Settings {
    QList<std::pair<QByteArray, QByteArray>> options;
    QByteArray value(const char* keyword) const {
        for (const auto& [name, value] : options)
            if (name == keyword)
                return value;
        return {};
    }
};

std::optional<Settings> parse(const QString& uri) {
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(uri.toUtf8().constData(), &error);
    if (!parsed) {
        PQfreemem(error);
        return std::nullopt;
    }
    Settings settings;
    for (const PQconninfoOption* option = parsed; option->keyword; ++option)
        if (option->val && *option->val)
            settings.options.append(std::pair{QByteArray(option->keyword), QByteArray(option->val)});
    PQconninfoFree(parsed);
    const auto byDefault = [&settings](const char* keyword, const QByteArray& value) {
        if (settings.value(keyword).isEmpty())
            settings.options.append(std::pair{QByteArray(keyword), value});
    };
    byDefault("connect_timeout", QByteArray::number(kConnectSeconds));
    byDefault("fallback_application_name", "lumeso");
    // A network cut while the connection idles shows within the bound of a wait: probes
    // after 4 s of silence, every 2 s, three unanswered ones end it; data unacknowledged for
    // as long ends it too.
    byDefault("keepalives", "1");
    byDefault("keepalives_idle", "4");
    byDefault("keepalives_interval", "2");
    byDefault("keepalives_count", "3");
    byDefault("tcp_user_timeout", QByteArray::number(kServerWaitSeconds * 1000));
    // The server ends a statement (a writer waiting for the writers' lock included) before
    // the client's own bound cuts the connection, and a room cut off in the middle of a write
    // gives the lock back.
    const QByteArray timeouts =
        QByteArrayLiteral("-c statement_timeout=") + QByteArray::number((kServerWaitSeconds - 2) * 1000)
        + QByteArrayLiteral(" -c idle_in_transaction_session_timeout=") + QByteArray::number(kServerWaitSeconds * 2000);
    const auto given = std::find_if(
        settings.options.begin(), settings.options.end(), [](const auto& option) { return option.first == "options"; });
    if (given == settings.options.end())
        settings.options.append(std::pair{QByteArray("options"), timeouts});
    else
        given->second += ' ' + timeouts;
    return settings;
}

// The settings as QPSQL passes them on to libpq: key='value' pairs, which the driver joins
// with spaces after turning every ';' into one. A value holding ';' cannot pass that way.
std::optional<QString> connectOptions(const Settings& settings) {
    QStringList pairs;
    for (const auto& [name, value] : settings.options) {
        if (value.contains(';'))
            return std::nullopt;
        QString quoted = QString::fromUtf8(value);
        quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        pairs << QString::fromLatin1(name) + QStringLiteral("='") + quoted + u'\'';
    }
    return pairs.join(u';');
}

// The five-character SQLSTATE the server sent with its refusal, empty when the failure came
// from the client side (no server, TLS missing). libpq writes it into the message only in its
// verbose form: "FATAL:  28P01: password authentication failed …".
QString sqlState(const QString& message) {
    // Every class of errors a server sends while connecting starts with a digit, unlike the
    // severity before it.
    static const QRegularExpression code(QStringLiteral(":\\s+([0-9][0-9A-Z]{4}):\\s"));
    const QRegularExpressionMatch match = code.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool asksForTls(const QByteArray& sslMode) {
    return sslMode == "require" || sslMode == "verify-ca" || sslMode == "verify-full";
}

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// A connection through libpq itself, started but not yet made, asked to be verbose about
// errors so that the server's error code can be read; none when libpq could not start one.
Connection startConnection(const Settings& settings, const QByteArray& password) {
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [name, value] : settings.options) {
        keywords.push_back(name.constData());
        values.push_back(value.constData());
    }
    if (!password.isEmpty()) {
        keywords.push_back("password");
        values.push_back(password.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    Connection conn(PQconnectStartParams(keywords.data(), values.data(), 0), &PQfinish);
    if (!conn || PQstatus(conn.get()) == CONNECTION_BAD)
        return Connection(nullptr, &PQfinish);
    PQsetErrorVerbosity(conn.get(), PQERRORS_VERBOSE);
    return conn;
}

// Drives a started connection until it is made or has failed; false when that took longer
// than the connect bound, or stop() said so first. It waits in short slices, so that stop()
// is looked at often.
bool finishConnection(PGconn* conn, const std::function<bool()>& stop) {
    constexpr int kSliceMs = 100;
    QElapsedTimer waited;
    waited.start();
    for (PostgresPollingStatusType state = PGRES_POLLING_WRITING;
         state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED;) {
        pollfd wait{PQsocket(conn), static_cast<short>(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (wait.fd < 0)
            return false;
        int ready = 0;
        while ((ready = ::poll(&wait, 1, kSliceMs)) == 0)
            if ((stop && stop()) || waited.elapsed() >= kConnectSeconds * 1000)
                return false;
        if (ready < 0)
            return false;
        state = PQconnectPoll(conn);
    }
    return true;
}

// Why a connection failed, told by a second attempt through libpq itself, which can say
// whether a password was wanted and, asked to be verbose, the server's error code.
OpenError diagnose(const Settings& settings, const QByteArray& password) {
    const Connection conn = startConnection(settings, password);
    if (!conn || !finishConnection(conn.get(), {}))
        return OpenError::ServerDown;
    if (PQstatus(conn.get()) == CONNECTION_OK)
        return OpenError::None;
    if (PQconnectionNeedsPassword(conn.get()))
        return OpenError::PasswordNeeded;
    const QString message = QString::fromUtf8(PQerrorMessage(conn.get()));
    const QString state = sqlState(message);
    const QByteArray sslMode = settings.value("sslmode");
    if (state == QLatin1String("28P01"))
        return OpenError::WrongPassword;
    if (state == QLatin1String("3D000"))
        return OpenError::NoSuchDatabase;
    if (state == QLatin1String("28000"))
        // No rule of the server lets this user in from here; with encryption turned off that
        // is the server asking for it, since a rule for encrypted connections alone is common.
        return sslMode == "disable" ? OpenError::TlsRequired : OpenError::NoRights;
    if (state == QLatin1String("42501"))
        return OpenError::NoRights;
    if (state.isEmpty() && asksForTls(sslMode) && message.contains(QLatin1String("SSL")))
        return OpenError::TlsUnavailable;
    return OpenError::ServerDown;
}

// Whether the user may create tables where the connection creates them: a room's role may
// not, only the department's administrator.
bool maySchemaChange(const QSqlDatabase& db) {
    QSqlQuery query = sql::run(db, QStringLiteral("SELECT has_schema_privilege(current_schema(), 'CREATE')"));
    return query.next() && query.value(0).toBool();
}

}  // namespace

bool isServerLocation(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"));
}

AddressAndPassword splitPassword(const QString& uri) {
    AddressAndPassword split{uri, {}};
    const qsizetype schemeEnd = uri.indexOf(QLatin1String("://"));
    if (!isServerLocation(uri) || schemeEnd < 0)
        return split;
    const qsizetype authorityStart = schemeEnd + 3;
    static const QRegularExpression authorityEnd(QStringLiteral("[/?]"));
    qsizetype pathStart = uri.indexOf(authorityEnd, authorityStart);
    if (pathStart < 0)
        pathStart = uri.size();
    // The user part ends at the last '@' of the authority: hosts hold none, and a user name
    // or password spells its own '@' as %40.
    const qsizetype at = uri.lastIndexOf(u'@', pathStart - 1);
    QString rest = uri.mid(pathStart);
    QString head = uri.left(pathStart);
    if (at >= authorityStart) {
        const qsizetype colon = uri.indexOf(u':', authorityStart);
        if (colon >= 0 && colon < at) {
            split.password = QUrl::fromPercentEncoding(uri.mid(colon + 1, at - colon - 1).toUtf8());
            head = uri.left(colon) + uri.mid(at, pathStart - at);
        }
    }
    const qsizetype query = rest.indexOf(u'?');
    if (query >= 0) {
        QStringList kept;
        for (const QString& parameter : rest.mid(query + 1).split(u'&')) {
            if (parameter.section(u'=', 0, 0) != QLatin1String("password"))
                kept << parameter;
            else
                split.password = QUrl::fromPercentEncoding(parameter.section(u'=', 1).toUtf8());
        }
        rest = rest.left(query) + (kept.isEmpty() ? QString() : u'?' + kept.join(u'&'));
    }
    split.address = head + rest;
    return split;
}

bool answers(const QString& uri, const std::function<bool()>& stop) {
    const std::optional<Settings> settings = parse(uri);
    const Connection conn = settings ? startConnection(*settings, {}) : Connection(nullptr, &PQfinish);
    if (!conn || !finishConnection(conn.get(), stop))
        return false;
    if (PQstatus(conn.get()) == CONNECTION_OK || PQconnectionNeedsPassword(conn.get()))
        return true;
    // A refusal in the server's own words (it sent an error code) means it runs, unless it
    // says it is starting up or shutting down.
    const QString state = sqlState(QString::fromUtf8(PQerrorMessage(conn.get())));
    return !state.isEmpty() && state != QLatin1String("57P03");
}

OpenError connect(const QString& connectionName, const QString& uri, const QString& password) {
    if (!QSqlDatabase::isDriverAvailable(postgresEngine().driverName()))
        return OpenError::DriverMissing;
    const std::optional<Settings> settings = parse(uri);
    const std::optional<QString> options = settings ? connectOptions(*settings) : std::nullopt;
    if (!options)
        return OpenError::BadAddress;
    OpenError result = OpenError::None;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(postgresEngine().driverName(), connectionName);
        db.setConnectOptions(*options);
        db.setPassword(password);
        QElapsedTimer waited;
        waited.start();
        if (!db.open()) {
            // A host that let the first attempt wait out its bound would only do so again.
            result = waited.elapsed() >= (kConnectSeconds - 1) * 1000 ? OpenError::ServerDown
                                                                      : diagnose(*settings, password.toUtf8());
            // It may have come up between the two attempts; the caller simply tries again.
            if (result == OpenError::None)
                result = OpenError::ServerDown;
        }
    }
    if (result != OpenError::None)
        QSqlDatabase::removeDatabase(connectionName);
    return result;
}

namespace {

constexpr int kEveryRowNumbered = 4;  // the layout before exams were numbered by their place

QStringList storedTreeColumns() { return treeColumnNames() + QStringList{contentKeyName()}; }

}  // namespace

OpenError bringUpToDate(const QSqlDatabase& db) {
    const Engine& engine = engineOf(db);
    if (engine.schemaVersion(db) != kEveryRowNumbered || engine.columnsOf(db, treeTableName()) != storedTreeColumns())
        return OpenError::None;
    // Only the department's administrator may change the tables; a room waits for that.
    if (!maySchemaChange(db))
        return OpenError::NotConverted;
    // Its statements pass over every row: no bound of a room's statement applies to them.
    const LongStatements longStatements;
    sql::WriteTransaction transaction(db);
    bool converted = transaction.begun();
    for (const QString& statement : QStringList{QStringLiteral("SET LOCAL statement_timeout = 0"),
                                                QStringLiteral("SET LOCAL client_min_messages = warning")}
                                        + addNumberingColumnsSql() + numberByPlaceSql()
                                        + engine.setSchemaVersionSql(kSchemaVersion)
                                        + QStringList{QStringLiteral("ANALYZE %1").arg(treeTableName())})
        converted = converted && sql::exec(db, statement);
    return converted && transaction.commit() ? OpenError::None : OpenError::NotConverted;
}

OpenError checkLayout(const QSqlDatabase& db) {
    const Engine& engine = engineOf(db);
    if (engine.objectType(db, tableName()) != QLatin1String("view")
        || engine.columnsOf(db, treeTableName())
               != storedTreeColumns() + QStringList{numbering::anchorColumnName(), numbering::placeColumnName()}
        || engine.schemaVersion(db) != kSchemaVersion)
        return OpenError::NotExamTable;
    QSqlQuery probe(db);
    const Deadline deadline(db);
    if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 < 0").arg(tableName(), columnName(kNumber))))
        return OpenError::NoRights;
    return OpenError::None;
}

void addSearchIndex(const QSqlDatabase& db) {
    if (hasSearchIndex(db) || !maySchemaChange(db))
        return;
    sql::WriteTransaction transaction(db);
    if (transaction.begun() && buildSearchIndex(db))
        (void)transaction.commit();
}

CreateResult createSchema(const QString& uri, const QString& password, OpenError& connectionError) {
    static int counter = 0;
    const QString connection = QStringLiteral("超声库-新建-%1").arg(++counter);
    connectionError = connect(connection, uri, password);
    if (connectionError != OpenError::None)
        return CreateResult::NotConnected;
    CreateResult result = CreateResult::Failed;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        const Engine& engine = engineOf(db);
        const QStringList present = engine.objectNames(db);
        if (present.contains(treeTableName()))
            result = CreateResult::Exists;
        else if (!present.isEmpty())
            result = CreateResult::OtherTables;
        else if (!maySchemaChange(db))
            result = CreateResult::NoRights;
        else {
            sql::WriteTransaction transaction(db);
            bool built = transaction.begun();
            for (const QString& statement : createSchemaSql(engine))
                built = built && sql::exec(db, statement);
            if (built && transaction.commit())
                result = CreateResult::Created;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

}  // namespace lumeso::records::server
