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

    // A full-text table without content of its own (the texts stay in the content table)
    // whose tokens are the pairs written as base-36 numbers; it keeps only which rows hold
    // each pair.
    QStringList createSearchIndexSql(const QString& table) const override {
        return {QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(字对, content='', detail=none, "
                               "columnsize=0, tokenize='ascii')")
                    .arg(table)};
    }
    QStringList finishSearchIndexSql(const QString& table) const override {
        // One segment instead of the many a bulk fill leaves.
        return {QStringLiteral("INSERT INTO %1 (%1) VALUES ('optimize')").arg(table)};
    }
    QString addToSearchIndexSql(const QString& table) const override {
        return QStringLiteral("INSERT INTO %1 (rowid, 字对) VALUES (?, ?)").arg(table);
    }
    QVariant searchIndexValue(const QList<qint32>& pairs) const override {
        QStringList tokens;
        tokens.reserve(pairs.size());
        for (const qint32 pair : pairs)
            tokens << QString::number(static_cast<quint32>(pair), 36);
        // Tokens separated by spaces are also a query that wants every one of them.
        return tokens.join(u' ');
    }
    QString searchIndexFilterSql(const QString& table) const override {
        return QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ?").arg(table);
    }
    QString removeSearchEntriesSql(const QString&, const QString&) const override { return {}; }
    QString removeSearchEntrySql(const QString& table) const override {
        return QStringLiteral("INSERT INTO %1 (%1, rowid, 字对) VALUES ('delete', ?, ?)").arg(table);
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

    // An array of the pairs per row with a GIN index, which finds the rows whose array
    // contains all the pairs asked for.
    QStringList createSearchIndexSql(const QString& table) const override {
        // The lookup is kept from the start: it grows by small steps, each statement filling
        // the index stays short, as every statement on a server must.
        return {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 BIGINT PRIMARY KEY, 字对 INTEGER[] NOT NULL)")
                    .arg(table, contentKeyName()),
                QStringLiteral("CREATE INDEX IF NOT EXISTS %1_字对 ON %1 USING gin (字对)").arg(table)};
    }
    QStringList finishSearchIndexSql(const QString& table) const override {
        // Whoever may read, file or delete exams may do the same with their pairs: an index
        // added to an existing database gets the rights the tree table has.
        return {QStringLiteral("DO $$ DECLARE g record; BEGIN FOR g IN SELECT grantee, privilege_type FROM "
                               "information_schema.role_table_grants WHERE table_schema = current_schema() AND "
                               "table_name = '%2' AND grantee NOT IN ('PUBLIC', current_user) LOOP EXECUTE "
                               "format('GRANT %s ON %I TO %I', g.privilege_type, '%1', g.grantee); END LOOP; END $$")
                    .arg(table, treeTableName())};
    }
    QString addToSearchIndexSql(const QString& table) const override {
        return QStringLiteral("INSERT INTO %1 (%2, 字对) VALUES (?, CAST(? AS INTEGER[]))")
            .arg(table, contentKeyName());
    }
    QVariant searchIndexValue(const QList<qint32>& pairs) const override {
        QStringList numbers;
        numbers.reserve(pairs.size());
        for (const qint32 pair : pairs)
            numbers << QString::number(pair);
        return QLatin1Char('{') + numbers.join(u',') + QLatin1Char('}');
    }
    QString searchIndexFilterSql(const QString& table) const override {
        return QStringLiteral("SELECT %2 FROM %1 WHERE 字对 @> CAST(? AS INTEGER[])").arg(table, contentKeyName());
    }
    // The planner weighs the rows named against the page from its statistics.
    QString removeSearchEntriesSql(const QString& table, const QString& keys) const override {
        return QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(table, contentKeyName(), keys);
    }
    QString removeSearchEntrySql(const QString&) const override { return {}; }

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
