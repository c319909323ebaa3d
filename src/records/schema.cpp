#include "records/schema.h"

#include "common/gbk.h"

#include <QVariant>

namespace lumeso::records {

QString tableName() { return QStringLiteral("超声库"); }
QString treeTableName() { return QStringLiteral("超声库_节点"); }
QString contentTableName() { return QStringLiteral("超声库_内容"); }
QString imageTableName() { return QStringLiteral("超声库_图象"); }
QString contentKeyName() { return QStringLiteral("内容键"); }

QString columnName(Col column) { return QString::fromUtf8(kColumns.at(column).name); }

QStringList columnNames() {
    QStringList names;
    for (const Column& column : kColumns)
        names << QString::fromUtf8(column.name);
    return names;
}

QStringList treeColumnNames() { return columnNames().mid(0, kFirstContentColumn); }
QStringList contentColumnNames() { return columnNames().mid(kFirstContentColumn, kImage - kFirstContentColumn); }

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

QStringList definitions(int first, int last) {
    QStringList columns;
    for (int column = first; column < last; ++column)
        columns << definition(kColumns.at(column));
    return columns;
}

QString createTableSql(const QString& table, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(kComma));
}

QString insertSql(const QString& table, const QStringList& columns) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(kComma), QStringList(columns.size(), QStringLiteral("?")).join(kComma));
}

}  // namespace

QString createTreeTableSql() {
    return createTableSql(treeTableName(), definitions(0, kFirstContentColumn) + QStringList{keyDefinition()});
}

QString createContentTableSql() {
    return createTableSql(contentTableName(), QStringList{keyDefinition()} + definitions(kFirstContentColumn, kImage));
}

QString createImageTableSql() {
    return createTableSql(imageTableName(), QStringList{keyDefinition()} + definitions(kImage, kImage + 1));
}

QString createViewSql() {
    // Left joins on the key: a query reading through the view only columns of the tree
    // table never reads the content or picture table at all, and one not reading 图象
    // never reads the picture table.
    QStringList selected;
    for (const QString& name : treeColumnNames())
        selected << QStringLiteral("节点.") + name;
    for (const QString& name : contentColumnNames())
        selected << QStringLiteral("内容.") + name;
    selected << QStringLiteral("图象.") + columnName(kImage);
    return QStringLiteral("CREATE VIEW %1 (%2) AS SELECT %3 FROM %4 AS 节点 LEFT JOIN %5 AS 内容 ON 内容.%7 = 节点.%7 "
                          "LEFT JOIN %6 AS 图象 ON 图象.%7 = 节点.%7")
        .arg(tableName(), columnNames().join(kComma), selected.join(kComma), treeTableName(), contentTableName(),
             imageTableName(), contentKeyName());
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

RowWriter::RowWriter(const QSqlDatabase& db) : tree_(db), content_(db), image_(db) {
    tree_.prepare(insertSql(treeTableName(), treeColumnNames()));
    content_.prepare(insertSql(contentTableName(), QStringList{contentKeyName()} + contentColumnNames()));
    image_.prepare(insertSql(imageTableName(), {contentKeyName(), columnName(kImage)}));
}

bool RowWriter::add(const QVariantList& row) {
    for (int column = 0; column < kFirstContentColumn; ++column)
        tree_.bindValue(column, row.at(column));
    if (!tree_.exec())
        return false;
    const QVariant key = tree_.lastInsertId();
    content_.bindValue(0, key);
    for (int column = kFirstContentColumn; column < kImage; ++column)
        content_.bindValue(1 + column - kFirstContentColumn, row.at(column));
    if (!content_.exec())
        return false;
    const QByteArray picture = row.at(kImage).toByteArray();
    if (picture.isEmpty())
        return true;
    image_.bindValue(0, key);
    image_.bindValue(1, picture);
    return image_.exec();
}

QString fitted(Col column, const QString& text) {
    const int limit = kColumns.at(column).maxBytes;
    return limit > 0 ? gbk::leftBytes(text, limit) : text;
}

}  // namespace lumeso::records
