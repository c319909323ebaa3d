#include "records/exam_store.h"

#include "records/deadline.h"
#include "records/engine.h"
#include "records/numbering.h"
#include "records/schema.h"
#include "records/search_index.h"
#include "records/server.h"
#include "records/sql.h"
#include "records/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QtEndian>

#include <atomic>
#include <cstdio>
#include <functional>

namespace lumeso::records {

namespace {

// SQLite result codes as QSQLITE reports them in nativeErrorCode().
const QString kBusy = QStringLiteral("5");
const QString kLocked = QStringLiteral("6");

QString newConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("超声库-%1").arg(++counter);
}

// The columns of a table or view, empty when there is none of that name.
QStringList columnsOf(const QSqlDatabase& db, const QString& table) { return engineOf(db).columnsOf(db, table); }

QStringList tableColumns(const QSqlDatabase& db) { return columnsOf(db, tableName()); }

QString objectType(const QSqlDatabase& db, const QString& name) { return engineOf(db).objectType(db, name); }

QStringList keyed(const QStringList& columns) { return QStringList{contentKeyName()} + columns; }

// 超声库 as a view over the tree table and a content table with these columns.
bool hasViewOver(const QSqlDatabase& db, const QStringList& contentColumns) {
    const QStringList tree = columnsOf(db, treeTableName());
    const QStringList stored = treeColumnNames() + QStringList{contentKeyName()};
    return objectType(db, tableName()) == QStringLiteral("view")
           && (tree == stored
               || tree == stored + QStringList{numbering::anchorColumnName(), numbering::placeColumnName()})
           && columnsOf(db, contentTableName()) == keyed(contentColumns);
}

// 超声库 as the view over the tree, content and picture tables (see schema.h).
bool hasCurrentLayout(const QSqlDatabase& db) {
    return hasViewOver(db, contentColumnNames()) && columnsOf(db, imageTableName()) == keyed({columnName(kImage)});
}

// The earlier view over two tables, the pictures kept in the content table.
bool hasTwoTableLayout(const QSqlDatabase& db) {
    return hasViewOver(db, contentColumnNames() + QStringList{columnName(kImage)});
}

// Names of 送检科室 and 地址 in tables of old versions.
QString oldDepartmentName() { return QStringLiteral("科别"); }
QString oldAddressName() { return QStringLiteral("住址"); }

// Layouts written by earlier versions: the table with a column 科别 or 住址, or without
// 地址标识.
bool hasOldColumns(const QStringList& columns) {
    return columns.contains(oldDepartmentName()) || columns.contains(oldAddressName())
           || !columns.contains(columnName(kAddressKind));
}

// 超声库 as one table: with the 25 columns in their order, or with old columns.
bool hasSingleTableLayout(const QSqlDatabase& db) {
    const QStringList columns = tableColumns(db);
    return objectType(db, tableName()) == QStringLiteral("table")
           && (hasOldColumns(columns) || columns == columnNames());
}

// Without these a table cannot hold a record tree, old layout or not.
bool hasTreeColumns(const QStringList& columns) {
    for (const Col column : {kIndex, kParent, kTreePicture, kSelectedPicture, kItemName})
        if (!columns.contains(columnName(column)))
            return false;
    return true;
}

// An SQLite file starts with a 100-byte header naming its page size and, when valid, its
// page count; a file shorter than that was cut off. A left-over journal means the engine
// will first roll back an interrupted write, so the sizes are not compared then.
OpenError checkHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OpenError::NotDatabase;
    if (file.size() == 0)
        return OpenError::NotExamTable;
    const QByteArray header = file.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (!header.startsWith(magic.left(header.size())) || header.size() < magic.size())
        return OpenError::NotDatabase;
    if (header.size() < 100)
        return OpenError::Damaged;
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const quint32 rawPageSize = qFromBigEndian<quint16>(bytes + 16);
    const qint64 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    const quint32 changeCounter = qFromBigEndian<quint32>(bytes + 24);
    const quint32 pageCount = qFromBigEndian<quint32>(bytes + 28);
    const quint32 validFor = qFromBigEndian<quint32>(bytes + 92);
    const bool countValid = pageCount > 0 && changeCounter == validFor;
    if (countValid && !QFileInfo::exists(path + QStringLiteral("-journal")) && file.size() < pageCount * pageSize)
        return OpenError::Damaged;
    return OpenError::None;
}

OpenError errorOf(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    return code == kBusy || code == kLocked ? OpenError::InUse : OpenError::NotDatabase;
}

// A statement whose failure is an answer (the file is busy, or not a database) rather than
// a fault: not logged.
QSqlError probe(const QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement) || (query.isSelect() && !query.next()))
        return query.lastError();
    return {};
}

// Takes the file for this connection: in exclusive locking mode the first read takes a
// shared lock and the first write an exclusive one, each kept until the connection closes.
OpenError lockAndCheck(const QSqlDatabase& db, bool readOnly, Reads reads) {
    if (probe(db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")).isValid())
        return OpenError::NotDatabase;
    // Reading through a memory map spares a system call per page; the scans over the
    // exam texts and the renumbering after a deletion read most pages of the file. Tuning
    // only: a busy file fails below.
    if (reads == Reads::Repeatedly) {
        probe(db, QStringLiteral("PRAGMA mmap_size = 2147418112"));
        probe(db, QStringLiteral("PRAGMA cache_size = -65536"));
    }
    if (const QSqlError error = probe(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master")); error.isValid())
        return errorOf(error);
    if (!hasTreeColumns(tableColumns(db))
        || !(hasCurrentLayout(db) || hasTwoTableLayout(db) || hasSingleTableLayout(db)))
        return OpenError::NotExamTable;
    if (readOnly)
        return OpenError::None;
    // An empty exclusive transaction: it takes the write lock now, which this locking mode
    // keeps, so another program cannot even read the file until it is closed.
    if (const QSqlError error = probe(db, QStringLiteral("BEGIN EXCLUSIVE")); error.isValid())
        return errorOf(error);
    if (const QSqlError error = probe(db, QStringLiteral("COMMIT")); error.isValid())
        return errorOf(error);
    return OpenError::None;
}

bool canWrite(const QString& path) {
    const QFileInfo file(path);
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

// Whether another connection holds the file. An exclusive transaction cannot start while
// anyone reads or writes it; a file this process cannot write is tested for a writer only.
bool isInUse(const QString& path) {
    bool inUse = false;
    const QString connection = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            const QSqlError exclusive = probe(db, QStringLiteral("BEGIN EXCLUSIVE"));
            const QSqlError error = exclusive.isValid() && !canWrite(path)
                                        ? probe(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))
                                        : exclusive;
            inUse = error.isValid() && errorOf(error) == OpenError::InUse;
            if (!exclusive.isValid())
                (void)probe(db, QStringLiteral("ROLLBACK"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return inUse;
}

bool writeEmptyStore(const QString& path) {
    bool built = false;
    const QString connection = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            built = true;
            for (const QString& statement : createSchemaSql(sqliteEngine()))
                built = built && sql::exec(db, statement);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return built;
}

// Runs read on a read-only connection of its own to the file at path, which it never waits
// for; none when the file cannot be read or holds no table or view of that name.
template <typename T>
std::optional<T> readOnce(const QString& path, const QString& table,
                          const std::function<std::optional<T>(const QSqlDatabase&)>& read) {
    if (!QFileInfo(path).isFile() || checkHeader(path) != OpenError::None)
        return std::nullopt;
    std::optional<T> result;
    const QString connection = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0;QSQLITE_OPEN_READONLY"));
        if (db.open() && !probe(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).isValid()
            && !objectType(db, table).isEmpty())
            result = read(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

// The login password's table: one row, its hash (see passwordHash()).
QString passwordTableName() { return QStringLiteral("登录密码"); }
QString passwordColumnName() { return QStringLiteral("哈希"); }

std::optional<QString> readPasswordHash(const QSqlDatabase& db) {
    QSqlQuery query = sql::run(db, QStringLiteral("SELECT %1 FROM %2").arg(passwordColumnName(), passwordTableName()));
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

bool renameFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

QString openErrorMessage(OpenError error) {
    switch (error) {
    case OpenError::None:
        return {};
    case OpenError::InUse:
        return texts::kInUse;
    case OpenError::NotConverted:
        return texts::kNotConverted;
    case OpenError::Missing:
    case OpenError::NotDatabase:
    case OpenError::Damaged:
    case OpenError::NotExamTable:
        return texts::kOpenFailed;
    case OpenError::BadAddress:
        return texts::kBadAddress;
    case OpenError::DriverMissing:
        return texts::kDriverMissing;
    case OpenError::ServerDown:
        return texts::kServerDown;
    case OpenError::PasswordNeeded:
        return texts::kPasswordNeeded;
    case OpenError::WrongPassword:
        return texts::kWrongPassword;
    case OpenError::NoSuchDatabase:
        return texts::kNoSuchDatabase;
    case OpenError::NoRights:
        return texts::kNoRights;
    case OpenError::TlsRequired:
        return texts::kTlsRequired;
    case OpenError::TlsUnavailable:
        return texts::kTlsUnavailable;
    }
    return {};
}

QString createResultMessage(CreateResult result) {
    switch (result) {
    case CreateResult::Created:
        return {};
    case CreateResult::InUse:
        return texts::kInUse;
    case CreateResult::Exists:
    case CreateResult::Failed:
    case CreateResult::NotConnected:
        return texts::kCreateFailed;
    case CreateResult::OtherTables:
        return texts::kOtherTables;
    case CreateResult::NoRights:
        return texts::kNoCreateRights;
    }
    return {};
}

ExamStore::ExamStore() = default;

ExamStore::~ExamStore() { close(); }

CreateResult ExamStore::create(const QString& path, ExistingFile existing) {
    const QFileInfo target(path);
    if (target.isDir())
        return CreateResult::Failed;
    if (target.exists() && existing == ExistingFile::Keep)
        return CreateResult::Exists;
    if (target.exists() && isInUse(path))
        return CreateResult::InUse;
    // Build the new file beside the target and move it into place only when complete.
    const QString scratch = path + QStringLiteral(".新建中");
    QFile::remove(scratch);
    if (!writeEmptyStore(scratch)) {
        QFile::remove(scratch);
        return CreateResult::Failed;
    }
    const QString aside = target.exists() && existing == ExistingFile::SetAside
                              ? replacedFileName(path, QDateTime::currentDateTime())
                              : QString();
    if (!aside.isEmpty() && !renameFile(path, aside)) {
        QFile::remove(scratch);
        return CreateResult::Failed;
    }
    if (renameFile(scratch, path))
        return CreateResult::Created;
    if (!aside.isEmpty())
        renameFile(aside, path);
    QFile::remove(scratch);
    return CreateResult::Failed;
}

QString replacedFileName(const QString& path, const QDateTime& time) {
    const QString extension = QStringLiteral(".edb");
    const QString base = path.endsWith(extension, Qt::CaseInsensitive) ? path.chopped(extension.size()) : path;
    const QString stamped = base + QStringLiteral(".replaced-") + time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stamped + extension;
    for (int copy = 2; QFileInfo::exists(name); ++copy)
        name = stamped + u'-' + QString::number(copy) + extension;
    return name;
}

std::optional<int> ExamStore::examCountOf(const QString& path) {
    return readOnce<int>(path, tableName(), [](const QSqlDatabase& db) {
        return sql::firstInt(
            db,
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IN (?, ?)").arg(tableName(), columnName(kTreePicture)),
            {picture::kMaleExam, picture::kFemaleExam});
    });
}

CreateResult ExamStore::createOnServer(const QString& uri, const QString& password, OpenError& connectionError) {
    return server::createSchema(uri, password, connectionError);
}

OpenError ExamStore::open(const QString& path, Access access, Reads reads, const QString& password) {
    close();
    return server::isServerLocation(path) ? openServer(path, access, password) : openFile(path, access, reads);
}

OpenError ExamStore::openServer(const QString& uri, Access access, const QString& password) {
    const QString connection = newConnectionName();
    if (const OpenError error = server::connect(connection, uri, password); error != OpenError::None)
        return error;
    connectionName_ = connection;
    OpenError layout = server::bringUpToDate(database());
    if (layout == OpenError::None)
        layout = server::checkLayout(database());
    const bool mayInsert = layout == OpenError::None && engineOf(database()).mayInsert(database(), treeTableName());
    // A server going away during any of these steps is an outage, not a layout or a right
    // this user lacks.
    const bool lost = connectionLost();
    if (lost || layout != OpenError::None) {
        close();
        return lost ? OpenError::ServerDown : layout;
    }
    path_ = uri;
    password_ = password;
    readOnly_ = access == Access::ReadOnly || !mayInsert;
    if (!readOnly_)
        server::addSearchIndex(database());
    return OpenError::None;
}

bool ExamStore::connectionLost() const { return isOpen() && records::connectionLost(database()); }

OpenError ExamStore::reconnect() {
    if (!isShared())
        return OpenError::None;
    const QString uri = path_;
    const QString password = password_;
    const bool readOnly = readOnly_;
    ExamStore fresh;
    const OpenError error = fresh.openServer(uri, readOnly ? Access::ReadOnly : Access::Automatic, password);
    if (error != OpenError::None)
        return error;
    close();
    std::swap(connectionName_, fresh.connectionName_);
    std::swap(path_, fresh.path_);
    std::swap(password_, fresh.password_);
    std::swap(readOnly_, fresh.readOnly_);
    return OpenError::None;
}

WriteFailure ExamStore::writeFailure() const {
    QString reason = sql::takeLastFailure();
    if (connectionLost())
        return {WriteError::ConnectionLost, {}};
    return {WriteError::Failed, std::move(reason)};
}

OpenError ExamStore::openFile(const QString& path, Access access, Reads reads) {
    const QFileInfo info(path);
    if (!info.exists())
        return OpenError::Missing;
    if (!info.isFile())
        return OpenError::NotDatabase;
    if (const OpenError header = checkHeader(path); header != OpenError::None)
        return header;
    const bool readOnly = access == Access::ReadOnly || !canWrite(path);
    const QString connection = newConnectionName();
    OpenError result = OpenError::NotDatabase;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=0;QSQLITE_OPEN_READONLY")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open())
            result = lockAndCheck(db, readOnly, reads);
        if (result != OpenError::None)
            db.close();
    }
    if (result != OpenError::None) {
        QSqlDatabase::removeDatabase(connection);
        return result;
    }
    connectionName_ = connection;
    path_ = path;
    readOnly_ = readOnly;
    if (!bringUpToDate()) {
        close();
        return OpenError::NotConverted;
    }
    return OpenError::None;
}

void ExamStore::close() {
    if (connectionName_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
    path_.clear();
    password_.clear();
    readOnly_ = false;
}

bool ExamStore::isOpen() const { return !connectionName_.isEmpty(); }

bool ExamStore::isReadOnly() const { return readOnly_; }

QString ExamStore::path() const { return path_; }

bool ExamStore::isShared() const { return isOpen() && engineOf(database()).isShared(); }

QSqlDatabase ExamStore::database() const { return QSqlDatabase::database(connectionName_, false); }

bool ExamStore::needsUpgradeQuestion() const {
    return isOpen() && objectType(database(), tableName()) == QStringLiteral("table")
           && hasOldColumns(tableColumns(database()));
}

namespace {

bool renameColumn(const QSqlDatabase& db, const QStringList& columns, const QString& from, const QString& to) {
    if (!columns.contains(from))
        return true;
    return sql::exec(db, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(tableName(), from, to));
}

// Copies the columns first … last - 1 of every row of source into target, matching columns
// by name, under the row's sourceKey as the key. The columns source lacks get their blank
// values (地址标识 0), and so do its empty (NULL) values.
bool copyColumns(const QSqlDatabase& db, const QString& source, const QString& sourceKey, const QString& target,
                 int first, int last) {
    const QStringList existing = columnsOf(db, source);
    QStringList targets = {contentKeyName()};
    QStringList sources = {sourceKey};
    for (int column = first; column < last; ++column) {
        const QString name = columnName(static_cast<Col>(column));
        if (!existing.contains(name))
            continue;
        targets << name;
        sources << QStringLiteral("COALESCE(%1, %2)").arg(name, blankValueSql(kColumns.at(column)));
    }
    const QString comma = QStringLiteral(", ");
    return sql::exec(db,
                     QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                         .arg(target, targets.join(comma), sources.join(comma), source));
}

// Copies the pictures of source, under its sourceKey, into the picture table; rows without
// one get no picture row.
bool copyPictures(const QSqlDatabase& db, const QString& source, const QString& sourceKey) {
    const QString picture = columnName(kImage);
    if (!columnsOf(db, source).contains(picture))
        return true;
    return sql::exec(db,
                     QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %3 FROM %5 WHERE %3 IS NOT NULL")
                         .arg(imageTableName(), contentKeyName(), picture, sourceKey, source));
}

// Moves the texts and pictures of every row of source into new content and picture tables
// and drops source.
bool moveContent(const QSqlDatabase& db, const QString& source, const QString& sourceKey) {
    return sql::exec(db, createContentTableSql(sqliteEngine()))
           && copyColumns(db, source, sourceKey, contentTableName(), kFirstContentColumn, kImage)
           && sql::exec(db, createImageTableSql(sqliteEngine())) && copyPictures(db, source, sourceKey)
           && sql::exec(db, QStringLiteral("DROP TABLE %1").arg(source));
}

// Moves every row of the table 超声库 into the three tables and puts the view in the
// table's place.
bool splitSingleTable(const QSqlDatabase& db) {
    const QString rowid = QStringLiteral("rowid");
    return sql::exec(db, createTreeTableSql(sqliteEngine()))
           && copyColumns(db, tableName(), rowid, treeTableName(), 0, kFirstContentColumn)
           && moveContent(db, tableName(), rowid) && sql::exec(db, createViewSql());
}

// The tree table of a layout that stored every row's numbers gets the columns that number an
// exam by its place; every row keeps its numbers until finishCurrentLayout() moves the exams.
bool addNumberingColumns(const QSqlDatabase& db) {
    if (columnsOf(db, treeTableName()).contains(numbering::anchorColumnName()))
        return true;
    for (const QString& statement : addNumberingColumnsSql())
        if (!sql::exec(db, statement))
            return false;
    return true;
}

// Moves the pictures of the two-table layout out of its content table; the tree table
// keeps its rows.
bool separatePictures(const QSqlDatabase& db) {
    const QString former = contentTableName() + QStringLiteral("_旧");
    return sql::exec(db, QStringLiteral("DROP VIEW %1").arg(tableName())) && addNumberingColumns(db)
           && sql::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(contentTableName(), former))
           && moveContent(db, former, contentKeyName()) && sql::exec(db, createViewSql());
}

// The exams numbered by their place in their month and the view showing their numbers, the
// indexes the store relies on, an identity for every exam, the search's index and the version
// of the current layout.
bool finishCurrentLayout(const QSqlDatabase& db) {
    const Engine& engine = sqliteEngine();
    for (const QString& statement : numberByPlaceSql() + createIndexSql(engine)
                                        + QStringList{createIdentityTableSql(engine), fillIdentitiesSql()}
                                        + setSchemaVersionSql(engine))
        if (!sql::exec(db, statement))
            return false;
    return buildSearchIndex(db);
}

bool completeCurrentLayout(const QSqlDatabase& db) {
    sql::Transaction transaction(db);
    return transaction.begun() && addNumberingColumns(db) && finishCurrentLayout(db) && transaction.commit();
}

bool hasIdentities(const QSqlDatabase& db) {
    return columnsOf(db, identityTableName()) == QStringList{contentKeyName(), identityColumnName()};
}

// A file that cannot be written and has no identities yet gets them for this session in a
// temporary table of the same name, which the connection finds before the file's tables.
// The file cannot change meanwhile, so they hold as long as it is open.
bool giveSessionIdentities(const QSqlDatabase& db) {
    QString temporary = createIdentityTableSql(sqliteEngine());
    temporary.replace(QStringLiteral("CREATE TABLE"), QStringLiteral("CREATE TEMP TABLE"));
    return sql::exec(db, temporary) && sql::exec(db, fillIdentitiesSql());
}

// Brings any earlier layout to the current one in one transaction; false leaves the file
// unchanged.
bool convertToCurrentLayout(const QSqlDatabase& db) {
    sql::Transaction transaction(db);
    if (!transaction.begun())
        return false;
    const QStringList columns = tableColumns(db);
    const bool moved = hasTwoTableLayout(db) ? separatePictures(db)
                                             : renameColumn(db, columns, oldDepartmentName(), columnName(kDepartment))
                                                   && renameColumn(db, columns, oldAddressName(), columnName(kAddress))
                                                   && splitSingleTable(db);
    return moved && hasCurrentLayout(db) && finishCurrentLayout(db) && transaction.commit();
}

int schemaVersion(const QSqlDatabase& db) { return engineOf(db).schemaVersion(db).value_or(0); }

// A file of a layout that stored every row's numbers, which cannot be written, is read for this
// session through a temporary view of its tree table with every row stored: what the store
// reads finds the view before the file's table.
bool giveSessionNumbering(const QSqlDatabase& db) {
    if (columnsOf(db, treeTableName()).contains(numbering::anchorColumnName()))
        return true;
    return sql::exec(db,
                     QStringLiteral("CREATE TEMP VIEW %1 AS SELECT *, NULL AS %2, NULL AS %3 FROM main.%1")
                         .arg(treeTableName(), numbering::anchorColumnName(), numbering::placeColumnName()));
}

}  // namespace

// Of a room's file: a server's database is created in the current layout and checked when
// opened.
bool ExamStore::bringUpToDate() {
    if (needsUpgradeQuestion())
        return true;
    const QSqlDatabase db = database();
    if (!hasCurrentLayout(db))
        return !readOnly_ && convertToCurrentLayout(db);
    if (readOnly_)
        return (hasIdentities(db) || giveSessionIdentities(db)) && giveSessionNumbering(db);
    return (schemaVersion(db) == kSchemaVersion && hasIdentities(db) && hasSearchIndex(db))
           || completeCurrentLayout(db);
}

bool ExamStore::upgrade() {
    if (!isOpen() || readOnly_)
        return false;
    return hasCurrentLayout(database()) || convertToCurrentLayout(database());
}

int ExamStore::rowCount() const { return numbering::rowCount(database()); }

std::optional<QString> ExamStore::passwordHashOf(const QString& path) {
    return readOnce<QString>(path, passwordTableName(), readPasswordHash);
}

std::optional<QString> ExamStore::passwordHash() const {
    // On a server its own roles decide who may work with the exams.
    if (!isOpen() || isShared() || objectType(database(), passwordTableName()).isEmpty())
        return std::nullopt;
    return readPasswordHash(database());
}

WriteError ExamStore::setPasswordHash(const QString& hash) {
    if (readOnly_)
        return WriteError::ReadOnly;
    if (!isOpen())
        return WriteError::Failed;
    if (isShared())
        return WriteError::Failed;
    const QSqlDatabase db = database();
    sql::Transaction transaction(db);
    const bool written =
        transaction.begun()
        && sql::exec(db,
                     QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 TEXT NOT NULL)")
                         .arg(passwordTableName(), passwordColumnName()))
        && sql::exec(db, QStringLiteral("DELETE FROM %1").arg(passwordTableName()))
        && sql::exec(db,
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(passwordTableName(), passwordColumnName()),
                     {hash.isNull() ? QStringLiteral("") : hash})  // a null text would bind as NULL
        && transaction.commit();
    return written ? WriteError::None : WriteError::Failed;
}

QString countMessage(const NodeCount& count) {
    const QString number = QString::number(count.count);
    switch (count.kind) {
    case NodeKind::Exam:
        return texts::kDayCount + number;
    case NodeKind::Month:
        return texts::kMonthCount + number;
    case NodeKind::Year:
        return texts::kYearCount + number;
    }
    return {};
}

}  // namespace lumeso::records
