#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// What differs between the two database engines the exam store serves: a room's SQLite file
// and a department's PostgreSQL database. Every statement the store and its neighbours run is
// the same on both except for the pieces here, one implementation per engine.
namespace lumeso::records {

struct Column;

class Engine {
public:
    virtual ~Engine() = default;

    // The QtSql driver of the engine.
    virtual QString driverName() const = 0;
    // Whether several programs share the database at once (a server), rather than one
    // program holding a file.
    virtual bool isShared() const = 0;

    // The column type of a column of the logical table.
    virtual QString columnType(const Column& column) const = 0;
    // The key of the tree table, numbered by the engine as rows are added.
    virtual QString numberedKeyDefinition(const QString& name) const = 0;
    // The key of a table whose rows take the key of their tree row.
    virtual QString givenKeyDefinition(const QString& name) const = 0;
    // How the tree table keeps 项目索引 unique: a deletion moves many rows down at once,
    // so the engine must check it once the statement is done, not row by row.
    virtual QStringList uniqueIndexSql(const QString& table, const QString& column, const QString& name) const = 0;

    // The layout version the database records, none when it records none.
    virtual std::optional<int> schemaVersion(const QSqlDatabase& db) const = 0;
    // Statements recording the layout version.
    virtual QStringList setSchemaVersionSql(int version) const = 0;

    // The columns of a table or view in their order, empty when there is none of that name.
    virtual QStringList columnsOf(const QSqlDatabase& db, const QString& table) const = 0;
    // "table", "view" or empty for a name that is neither.
    virtual QString objectType(const QSqlDatabase& db, const QString& name) const = 0;
    // The names of every table and view of the database that are not the engine's own.
    virtual QStringList objectNames(const QSqlDatabase& db) const = 0;

    // An expression for the position (from 1) of the text word in the text text, 0 when it
    // does not occur.
    virtual QString positionSql(const QString& text, const QString& word) const = 0;

    // The search's pair index (search_index.h), a table of that name holding one entry of
    // pairs under each row's 内容键. Statements creating it empty, and statements run once it
    // was filled from the rows there already.
    virtual QStringList createSearchIndexSql(const QString& table) const = 0;
    virtual QStringList finishSearchIndexSql(const QString& table) const = 0;
    // Adds a row's entry: binds the 内容键 and the value searchIndexValue() makes of its pairs.
    virtual QString addToSearchIndexSql(const QString& table) const = 0;
    virtual QVariant searchIndexValue(const QList<qint32>& pairs) const = 0;
    // A subquery giving the 内容键 of every row whose entry holds all the pairs (at least one),
    // with one placeholder, for searchIndexValue() of the pairs.
    virtual QString searchIndexFilterSql(const QString& table) const = 0;
    // Removes the entries of the rows whose 内容键 the subquery keys gives. Empty where an entry
    // can only be removed given its value again: removeSearchEntrySql() binds the 内容键 and
    // the value as added.
    virtual QString removeSearchEntriesSql(const QString& table, const QString& keys) const = 0;
    virtual QString removeSearchEntrySql(const QString& table) const = 0;

    // A statement run first in every transaction that writes: the writers of a shared
    // database take turns through it, so numbering and filing never interleave. Empty where
    // one program holds the database.
    virtual QString writeLockSql() const = 0;
    // A statement run first in a transaction of several reads that must see one state of
    // the database while others write. Empty where one program holds the database.
    virtual QString readSnapshotSql() const = 0;
    // The channel on which the writers of a shared database announce each change to the
    // exams, so that other rooms' windows follow it. Empty where one program holds the
    // database: nobody else changes it.
    virtual QString changeChannel() const = 0;
    // Whether the connection's user may delete rows of the table.
    virtual bool mayDelete(const QSqlDatabase& db, const QString& table) const = 0;
    // Whether the connection's user may add rows to the table.
    virtual bool mayInsert(const QSqlDatabase& db, const QString& table) const = 0;
};

const Engine& sqliteEngine();
const Engine& postgresEngine();
// The engine a connection was opened with.
const Engine& engineOf(const QSqlDatabase& db);

}  // namespace lumeso::records
