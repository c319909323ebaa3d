#include "records/schema.h"

#include "common/gbk.h"

#include <QVariant>

namespace lumeso::records {

QString tableName() { return QStringLiteral("超声库"); }
QString treeTableName() { return QStringLiteral("超声库_节点"); }
QString contentTableName() { return QStringLiteral("超声库_内容"); }
QString contentKeyName() { return QStringLiteral("内容键"); }

QString columnName(Col column) { return QString::fromUtf8(kColumns.at(column).name); }

QStringList columnNames() {
    QStringList names;
    for (const Column& column : kColumns)
        names << QString::fromUtf8(column.name);
    return names;
}

QStringList treeColumnNames() { return columnNames().mid(0, kFirstContentColumn); }
QStringList contentColumnNames() { return columnNames().mid(kFirstContentColumn); }

QString blankValueSql(const Column& column) {
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::Logical: return QStringLiteral("0");
    case ColumnType::Text:
    case ColumnType::Memo: return QStringLiteral("''");
    case ColumnType::DateTime:
    case ColumnType::Bytes: return QStringLiteral("NULL");
    }
    return {};
}

namespace {

const QString kComma = QStringLiteral(", ");

QString sqlType(const Column& column) {
    switch (column.type) {
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::Logical: return QStringLiteral("BOOLEAN");
    case ColumnType::Text: return QStringLiteral("VARCHAR(%1)").arg(column.maxBytes);
    case ColumnType::Memo: return QStringLiteral("TEXT");
    case ColumnType::DateTime: return QStringLiteral("TEXT");
    case ColumnType::Bytes: return QStringLiteral("BLOB");
    }
    return {};
}

QString definition(const Column& column) {
    return QStringLiteral("%1 %2 DEFAULT %3").arg(QString::fromUtf8(column.name), sqlType(column), blankValueSql(column));
}

QString keyDefinition() { return contentKeyName() + QStringLiteral(" INTEGER PRIMARY KEY"); }

QString insertSql(const QString& table, const QStringList& columns) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(kComma), QStringList(columns.size(), QStringLiteral("?")).join(kComma));
}

}  // namespace

QStringList createTablesSql() {
    QStringList tree;
    QStringList content = {keyDefinition()};
    for (int column = 0; column < static_cast<int>(kColumns.size()); ++column)
        (column < kFirstContentColumn ? tree : content) << definition(kColumns.at(column));
    tree << keyDefinition();
    return {
        QStringLiteral("CREATE TABLE %1 (%2)").arg(treeTableName(), tree.join(kComma)),
        QStringLiteral("CREATE TABLE %1 (%2)").arg(contentTableName(), content.join(kComma)),
    };
}

QString createViewSql() {
    // A left join on the content table's key: a query reading only tree columns through the
    // view never reads the content table at all.
    QStringList selected;
    for (const QString& name : treeColumnNames())
        selected << QStringLiteral("节点.") + name;
    for (const QString& name : contentColumnNames())
        selected << QStringLiteral("内容.") + name;
    return QStringLiteral("CREATE VIEW %1 (%2) AS SELECT %3 FROM %4 AS 节点 LEFT JOIN %5 AS 内容 ON 内容.%6 = 节点.%6")
        .arg(tableName(), columnNames().join(kComma), selected.join(kComma), treeTableName(), contentTableName(),
             contentKeyName());
}

QStringList createIndexSql() {
    return {
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS 超声库_节点_索引 ON 超声库_节点 (项目索引)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS 超声库_节点_父项 ON 超声库_节点 (父项索引, 项目索引)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS 超声库_节点_编号 ON 超声库_节点 (项目编号)"),
    };
}

QVariantList blankRow() {
    QVariantList row;
    for (const Column& column : kColumns) {
        switch (column.type) {
        case ColumnType::Integer:
        case ColumnType::Logical: row << 0; break;
        case ColumnType::Text:
        case ColumnType::Memo: row << QString(); break;
        case ColumnType::DateTime: row << QVariant(QMetaType::fromType<QString>()); break;
        case ColumnType::Bytes: row << QVariant(QMetaType::fromType<QByteArray>()); break;
        }
    }
    return row;
}

RowWriter::RowWriter(const QSqlDatabase& db) : tree_(db), content_(db) {
    tree_.prepare(insertSql(treeTableName(), treeColumnNames()));
    content_.prepare(insertSql(contentTableName(), QStringList{contentKeyName()} + contentColumnNames()));
}

bool RowWriter::add(const QVariantList& row) {
    for (int column = 0; column < kFirstContentColumn; ++column)
        tree_.bindValue(column, row.at(column));
    if (!tree_.exec())
        return false;
    content_.bindValue(0, tree_.lastInsertId());
    for (int column = kFirstContentColumn; column < row.size(); ++column)
        content_.bindValue(1 + column - kFirstContentColumn, row.at(column));
    return content_.exec();
}

QString fitted(Col column, const QString& text) {
    const int limit = kColumns.at(column).maxBytes;
    return limit > 0 ? gbk::leftBytes(text, limit) : text;
}

}  // namespace lumeso::records
