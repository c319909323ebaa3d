#include "records/schema.h"

#include "common/gbk.h"

namespace lumeso::records {

QString tableName() { return QStringLiteral("超声库"); }

QString columnName(Col column) { return QString::fromUtf8(kColumns.at(column).name); }

QStringList columnNames() {
    QStringList names;
    for (const Column& column : kColumns)
        names << QString::fromUtf8(column.name);
    return names;
}

namespace {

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

}  // namespace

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

QString createTableSql(const QString& table) {
    QStringList definitions;
    for (const Column& column : kColumns)
        definitions << QStringLiteral("%1 %2 DEFAULT %3")
                           .arg(QString::fromUtf8(column.name), sqlType(column), blankValueSql(column));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, definitions.join(QStringLiteral(", ")));
}

QStringList createIndexSql() {
    // The first index covers every column the tree loads, so loading never touches the
    // table's rows and their pictures; the others serve the look-ups by parent and the
    // largest 项目编号 when an exam is archived.
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS 超声库_树 ON 超声库 "
                       "(项目索引, 父项索引, 图片索引, 选中图片索引, 项目名称, 项目编号)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS 超声库_父项 ON 超声库 (父项索引, 项目索引)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS 超声库_编号 ON 超声库 (项目编号)"),
    };
}

QString fitted(Col column, const QString& text) {
    const int limit = kColumns.at(column).maxBytes;
    return limit > 0 ? gbk::leftBytes(text, limit) : text;
}

}  // namespace lumeso::records
