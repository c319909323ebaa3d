#include "records/engine.h"

#include "records/schema.h"
#include "records/sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace lumeso::records {

namespace {

QStringList firstColumn(QSqlQuery query) {
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// A room's file, held by one program at a time.
class SqliteEngine final : public Engine {
public:
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    bool isShared() const override { return false; }

    QString columnType(const Column& column) const override {
        switch (column.type) {
        case ColumnType::Integer:
            return QStringLiteral("INTEGER");
        case ColumnType::Logical:
            return QStringLiteral("BOOLEAN");
        case ColumnType::Text:
            return QStringLiteral("VARCHAR(%1)").arg(column.maxBytes);
        case ColumnType::Memo:
        case ColumnType::DateTime:
            return QStringLiteral("TEXT");
        case ColumnType::Bytes:
            return QStringLiteral("BLOB");
        }
        return {};
    }
    QString numberedKeyDefinition(const QString& name) const override {
        return name + QStringLiteral(" INTEGER PRIMARY KEY");
    }
    QString givenKeyDefinition(const QString& name) const override { return numberedKeyDefinition(name); }
    QStringList uniqueIndexSql(const QString& table, const QString& column, const QString& name) const override {
        // SQLite renumbers the rows in index order, so each row moves into a free place.
        return {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(name, table, column)};
    }

    std::optional<int> schemaVersion(const QSqlDatabase& db) const override {
        return sql::firstInt(db, QStringLiteral("PRAGMA user_version"));
    }
    QStringList setSchemaVersionSql(int version) const override {
        return {QStringLiteral("PRAGMA user_version = %1").arg(version)};
    }

    QStringList columnsOf(const QSqlDatabase& db, const QString& table) const override {
        return firstColumn(sql::run(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}));
    }
    QString objectType(const QSqlDatabase& db, const QString& name) const override {
        QSqlQuery query = sql::run(db, QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?"), {name});
        return query.next() ? query.value(0).toString() : QString();
    }
    QStringList objectNames(const QSqlDatabase& db) const override {
        return firstColumn(sql::run(
            db,
            QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite%'")));
    }

    QString positionSql(const QString& text, const QString& word) const override {
        return QStringLiteral("instr(%1, %2)").arg(text, word);
    }

    QString writeLockSql() const override { return {}; }
    QString readSnapshotSql() const override { return {}; }
    QString changeChannel() const override { return {}; }
    bool mayDelete(const QSqlDatabase&, const QString&) const override { return true; }
    bool mayInsert(const QSqlDatabase&, const QString&) const override { return true; }
};

// A department's database on a server that every room writes to at once.
class PostgresEngine final : public Engine {
public:
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    bool isShared() const override { return true; }

    QString columnType(const Column& column) const override {
        switch (column.type) {
        case ColumnType::Integer:
        case ColumnType::Logical:  // stored as 0 and 1, as in a room's file
            return QStringLiteral("INTEGER");
        case ColumnType::Text:
        case ColumnType::Memo:
            return QStringLiteral("TEXT");
        case ColumnType::DateTime:
            // ISO texts compare as times only byte by byte, whatever the database's language.
            return QStringLiteral("TEXT COLLATE \"C\"");
        case ColumnType::Bytes:
            return QStringLiteral("BYTEA");
        }
        return {};
    }
    QString numberedKeyDefinition(const QString& name) const override {
        return name + QStringLiteral(" BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
    }
    QString givenKeyDefinition(const QString& name) const override {
        return name + QStringLiteral(" BIGINT PRIMARY KEY");
    }
    QStringList uniqueIndexSql(const QString& table, const QString& column, const QString& name) const override {
        return {QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 UNIQUE (%3) DEFERRABLE INITIALLY IMMEDIATE")
                    .arg(table, name, column)};
    }

    std::optional<int> schemaVersion(const QSqlDatabase& db) const override {
        if (objectType(db, versionTableName()).isEmpty())
            return std::nullopt;
        return sql::firstInt(db, QStringLiteral("SELECT MAX(版本) FROM %1").arg(versionTableName()));
    }
    QStringList setSchemaVersionSql(int version) const override {
        return {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (版本 INTEGER NOT NULL)").arg(versionTableName()),
                QStringLiteral("DELETE FROM %1").arg(versionTableName()),
                QStringLiteral("INSERT INTO %1 (版本) VALUES (%2)").arg(versionTableName()).arg(version)};
    }

    QStringList columnsOf(const QSqlDatabase& db, const QString& table) const override {
        return firstColumn(sql::run(db,
                                    QStringLiteral("SELECT attname FROM pg_catalog.pg_attribute WHERE attrelid = "
                                                   "CAST(to_regclass(?) AS oid) AND attnum > 0 AND NOT attisdropped "
                                                   "ORDER BY attnum"),
                                    {table}));
    }
    QString objectType(const QSqlDatabase& db, const QString& name) const override {
        QSqlQuery query =
            sql::run(db,
                     QStringLiteral(
                         "SELECT CASE WHEN relkind IN ('v', 'm') THEN 'view' ELSE 'table' END FROM pg_catalog.pg_class "
                         "WHERE oid = CAST(to_regclass(?) AS oid) AND relkind IN ('r', 'p', 'v', 'm', 'f')"),
                     {name});
        return query.next() ? query.value(0).toString() : QString();
    }
    QStringList objectNames(const QSqlDatabase& db) const override {
        return firstColumn(
            sql::run(db,
                     QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class AS c JOIN pg_catalog.pg_namespace AS n "
                                    "ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND "
                                    "n.nspname <> 'information_schema' AND left(n.nspname, 3) <> 'pg_'")));
    }

    QString positionSql(const QString& text, const QString& word) const override {
        return QStringLiteral("strpos(%1, %2)").arg(text, word);
    }

    QString writeLockSql() const override {
        // One lock for every writer of the database, held until its transaction ends.
        constexpr qint64 kWriterLock = 0x4c756d65736f;
        return QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriterLock);
    }
    QString readSnapshotSql() const override {
        return QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    }
    // ASCII: QtSql reads the names of incoming notifications as Latin-1.
    QString changeChannel() const override { return QStringLiteral("lumeso_exams"); }
    bool mayDelete(const QSqlDatabase& db, const QString& table) const override {
        return hasPrivilege(db, table, QStringLiteral("DELETE"));
    }
    bool mayInsert(const QSqlDatabase& db, const QString& table) const override {
        return hasPrivilege(db, table, QStringLiteral("INSERT"));
    }

private:
    static QString versionTableName() { return QStringLiteral("超声库_版本"); }
    static bool hasPrivilege(const QSqlDatabase& db, const QString& table, const QString& privilege) {
        QSqlQuery query = sql::run(
            db, QStringLiteral("SELECT has_table_privilege(CAST(? AS text), CAST(? AS text))"), {table, privilege});
        return query.next() && query.value(0).toBool();
    }
};

}  // namespace

const Engine& sqliteEngine() {
    static const SqliteEngine engine;
    return engine;
}

const Engine& postgresEngine() {
    static const PostgresEngine engine;
    return engine;
}

const Engine& engineOf(const QSqlDatabase& db) {
    return db.driverName() == postgresEngine().driverName() ? postgresEngine() : sqliteEngine();
}

}  // namespace lumeso::records
