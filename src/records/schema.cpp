/*
 * Names the tables of the exam database and builds the SQL that creates them, migrates older ones
 * and fills identities. The column list kColumns splits three ways: columns below
 * kFirstContentColumn go to the tree table, those up to kImage go to the content table, and kImage
 * goes to the picture table. All three share the tree's generated 内容键. A view under tableName()
 * joins them back into one row in kColumns order, with numbers read through the numbering helpers.
 * RowWriter writes one such row into those tables, and into the identity table for exams.
 */
#include "records/schema.h"

#include "common/gbk.h"
#include "records/deadline.h"
#include "records/engine.h"
#include "records/numbering.h"
#include "records/search_index.h"
#include "records/sql.h"

#include <QUuid>
#include <QVariant>

namespace lumeso::records {

// The view's name: readers see one table with every column, joined from the tables below.
QString tableName() { return QStringLiteral("超声库"); }
QString treeTableName() { return QStringLiteral("超声库_节点"); }
QString contentTableName() { return QStringLiteral("超声库_内容"); }
QString imageTableName() { return QStringLiteral("超声库_图象"); }
QString contentKeyName() { return QStringLiteral("内容键"); }
QString identityTableName() { return QStringLiteral("超声库_标识"); }
QString identityColumnName() { return QStringLiteral("检查标识"); }

// The 36-character lowercase form, the same shape that fillIdentitiesSql writes in SQL.
QString newExamUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString columnName(Col column) { return QString::fromUtf8(kColumns.at(column).name); }

QStringList columnNames() {
    QStringList names;
    for (const Column& column : kColumns)
        names << QString::fromUtf8(column.name);
    return names;
}

// Tree columns are [0, kFirstContentColumn), content columns are [kFirstContentColumn, kImage),
// and kImage stands alone.
QStringList treeColumnNames() { return columnNames().mid(0, kFirstContentColumn); }
QStringList contentColumnNames() { return columnNames().mid(kFirstContentColumn, kImage - kFirstContentColumn); }

QList<Col> textColumns() {
    QList<Col> columns;
    // From kItemName through kTime inclusive, every type but Integer is kept, Logical and DateTime
    // included.
    for (int column = kItemName; column <= kTime; ++column)
        if (kColumns.at(column).type != ColumnType::Integer)
            columns << static_cast<Col>(column);
    return columns;
}

// The text's wall clock is stamped UTC, so no zone or daylight-saving shift applies, and
// wallClockText gives the same text back.
QDateTime wallClockFromText(const QString& text) {
    const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(kTimeFormat));
    if (parsed.isValid())
        return QDateTime(parsed.date(), parsed.time(), Qt::UTC);
    // A local time in a daylight-saving gap does not parse as such; its parts still do.
    const QString separator = QStringLiteral(" ");
    // Text before the first space is read as the date, and everything after it as the time.
    const QDate date = QDate::fromString(text.section(separator, 0, 0), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.section(separator, 1), QStringLiteral("HH:mm:ss"));
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

// Printed in the time's own zone, so a UTC value from wallClockFromText prints its wall clock
// unchanged.
QString wallClockText(const QDateTime& time) { return time.toString(QString::fromLatin1(kTimeFormat)); }

// The SQL literal used as a column's DEFAULT; blankRow gives the same blanks as values.
QString blankValueSql(const Column& column) {
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::Logical:
        return QStringLiteral("0");
    case ColumnType::Text:
    case ColumnType::Memo:
        return QStringLiteral("''");
    case ColumnType::DateTime:
    case ColumnType::Bytes:
        return QStringLiteral("NULL");
    }
    return {};
}

namespace {

const QString kComma = QStringLiteral(", ");

QString definition(const Engine& engine, const Column& column) {
    return QStringLiteral("%1 %2 DEFAULT %3")
        .arg(QString::fromUtf8(column.name), engine.columnType(column), blankValueSql(column));
}

// Half open: columns first … last - 1.
QStringList definitions(const Engine& engine, int first, int last) {
    QStringList columns;
    for (int column = first; column < last; ++column)
        columns << definition(engine, kColumns.at(column));
    return columns;
}

QString createTableSql(const QString& table, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(kComma));
}

// Each value is bound to the placeholder of its column, whatever the statement's order.
// The driver takes ASCII placeholder names only, so a column's stands for its position.
QString placeholder(Col column) { return QStringLiteral(":column%1").arg(static_cast<int>(column)); }
// Only the key uses a named placeholder apart from the columns; the identity insert binds by
// position.
QString keyPlaceholder() { return QStringLiteral(":key"); }

// Inserts the key (when withKey) and the columns first … last - 1.
QString insertSql(const QString& table, bool withKey, int first, int last) {
    QStringList names;
    QStringList placeholders;
    // The key leads when present; the tree table takes none because it generates its own.
    if (withKey) {
        names << contentKeyName();
        placeholders << keyPlaceholder();
    }
    for (int column = first; column < last; ++column) {
        names << columnName(static_cast<Col>(column));
        placeholders << placeholder(static_cast<Col>(column));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(kComma), placeholders.join(kComma));
}

}  // namespace

// The tree's columns, then its generated 内容键, then 所在节点 and 节点内序. The content and picture tables
// take that key as given.
QString createTreeTableSql(const Engine& engine) {
    return createTableSql(treeTableName(),
                          definitions(engine, 0, kFirstContentColumn)
                              + QStringList{engine.numberedKeyDefinition(contentKeyName())}
                              + numbering::columnDefinitions());
}

QString createContentTableSql(const Engine& engine) {
    return createTableSql(contentTableName(),
                          QStringList{engine.givenKeyDefinition(contentKeyName())}
                              + definitions(engine, kFirstContentColumn, kImage));
}

QString createImageTableSql(const Engine& engine) {
    return createTableSql(imageTableName(),
                          QStringList{engine.givenKeyDefinition(contentKeyName())}
                              + definitions(engine, kImage, kImage + 1));
}

// One UUID per exam key, unique across exams. IF NOT EXISTS lets this also run on a database made
// before the table existed.
QString createIdentityTableSql(const Engine& engine) {
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2, %3 TEXT NOT NULL UNIQUE)")
        .arg(identityTableName(), engine.givenKeyDefinition(contentKeyName()), identityColumnName());
}

// Gives every exam row without an identity one random identity. The NOT IN leaves rows that
// already have one alone, so running it again adds nothing. The expression is evaluated per row,
// so each row gets its own value.
QString fillIdentitiesSql() {
    // A version 4 UUID from SQLite's own random source, as newExamUuid() writes it.
    const QString randomUuid = QStringLiteral(
        "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || '-' || "
        "substr('89AB', 1 + (random() & 3), 1) || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))");
    // The groups are 8, 4, 4, 4 and 12 hex digits: the third is '4' plus three digits, and the
    // fourth starts with one of 8, 9, A, B, picked by random() & 3, which gives 0 to 3 even for
    // negative random() results.
    return QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %2, %4 FROM %5 WHERE %6 IN (%7, %8) AND %2 NOT IN "
                          "(SELECT %2 FROM %1)")
        .arg(identityTableName(),
             contentKeyName(),
             identityColumnName(),
             randomUuid,
             treeTableName(),
             columnName(kTreePicture))
        .arg(picture::kMaleExam)
        .arg(picture::kFemaleExam);
}

// The tree columns go first, in kColumns order, so selected[kIndex] and selected[kParent] address
// those two columns. Both are replaced by the computed numbers, so followers show their derived
// index and parent.
QString viewColumnsSql() {
    QStringList selected;
    for (const QString& name : treeColumnNames())
        selected << QStringLiteral("节点.") + name;
    // Both expressions refer to the alias 锚, which viewSourceSql joins in.
    selected[kIndex] = numbering::indexSql() + QStringLiteral(" AS ") + columnName(kIndex);
    selected[kParent] = numbering::parentSql() + QStringLiteral(" AS ") + columnName(kParent);
    for (const QString& name : contentColumnNames())
        selected << QStringLiteral("内容.") + name;
    selected << QStringLiteral("图象.") + columnName(kImage);
    return selected.join(kComma);
}

// The view's columns plus the tree's 内容键, wrapped as a subquery named like the view, so queries
// written against the view can also reach the key.
QString keyedViewSql() {
    return QStringLiteral("(SELECT %1, 节点.%2 AS %2 FROM %3) AS %4")
        .arg(viewColumnsSql(), contentKeyName(), viewSourceSql(), tableName());
}

QString viewSourceSql() {
    // Left joins on the key: a query reading through the view only columns of the tree
    // table never reads the content or picture table at all, and one not reading 图象
    // never reads the picture table.
    return QStringLiteral(
               "%1 AS 节点%2 LEFT JOIN %3 AS 内容 ON 内容.%5 = 节点.%5 LEFT JOIN %4 AS 图象 ON 图象.%5 = 节点.%5")
        .arg(treeTableName(), numbering::anchorJoinSql(), contentTableName(), imageTableName(), contentKeyName());
}

// The column list comes from columnNames(), and viewColumnsSql yields its expressions in that same
// order.
QString createViewSql() {
    return QStringLiteral("CREATE VIEW %1 (%2) AS SELECT %3 FROM %4")
        .arg(tableName(), columnNames().join(kComma), viewColumnsSql(), viewSourceSql());
}

// The unique index covers stored numbers; followers keep NULL in 项目索引.
QStringList createIndexSql(const Engine& engine) {
    return engine.uniqueIndexSql(treeTableName(), columnName(kIndex), treeTableName() + QStringLiteral("_索引"))
           + createLookupIndexSql();
}

// IF NOT EXISTS, because numberByPlaceSql adds these to an existing database. 父项 finds a node's
// children in order, 所在 finds an anchor's followers by place, 编号 serves look-ups by that column,
// and 时间 serves searches by time.
QStringList createLookupIndexSql() {
    const auto index = [](const QString& table, const char* suffix, const QStringList& columns) {
        return QStringLiteral("CREATE INDEX IF NOT EXISTS %1_%2 ON %1 (%3)")
            .arg(table, QString::fromUtf8(suffix), columns.join(kComma));
    };
    return {index(treeTableName(), "父项", {columnName(kParent), columnName(kIndex)}),
            index(treeTableName(), "编号", {columnName(kNumber)}),
            index(treeTableName(), "所在", {numbering::anchorColumnName(), numbering::placeColumnName()}),
            index(contentTableName(), "时间", {columnName(kTime)})};
}

// Each column is added at the end of the existing tree table.
QStringList addNumberingColumnsSql() {
    QStringList statements;
    for (const QString& definition : numbering::columnDefinitions())
        statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(treeTableName(), definition);
    return statements;
}

// The view is dropped and created again because its definition now joins the anchor; this needs
// the columns from addNumberingColumnsSql already in place. The lookup indexes come after the rows
// are converted.
QStringList numberByPlaceSql() {
    return QStringList{QStringLiteral("DROP VIEW %1").arg(tableName()), createViewSql()} + numbering::makeFollowersSql()
           + createLookupIndexSql();
}

QStringList setSchemaVersionSql(const Engine& engine) { return engine.setSchemaVersionSql(kSchemaVersion); }

QStringList createDicomIdentitySql() {
    // Texts are bound as they come; an empty (null) text is stored as ''. 本站序号 is the
    // number of a patient ID this station issued, NULL for any other.
    return {QStringLiteral(
                "CREATE TABLE IF NOT EXISTS DICOM标识 ("
                "检查标识 TEXT PRIMARY KEY, 姓名 TEXT NOT NULL, 性别 INTEGER NOT NULL, 患者ID TEXT NOT NULL, 本站序号 "
                "INTEGER, 住院号 TEXT NOT NULL, 出生日期 TEXT NOT NULL, 检查号 TEXT NOT NULL, 检查项目 TEXT NOT NULL, "
                "检查UID TEXT NOT NULL, 图像序列UID TEXT NOT NULL, 图像UID TEXT NOT NULL, 报告序列UID TEXT NOT NULL, "
                "报告UID TEXT NOT NULL)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS DICOM标识_患者ID ON DICOM标识 (患者ID)")};
}

QString createSendQueueSql(const Engine& engine) {
    // States are stored as their words, so the table reads plainly. Times are UTC in ISO
    // form, which sorts as text; an empty 下次尝试 means no automatic try.
    return QStringLiteral(
               "CREATE TABLE IF NOT EXISTS PACS发送队列 (%1, 检查标识 TEXT NOT NULL UNIQUE, 状态 TEXT NOT NULL, "
               "尝试次数 INTEGER NOT NULL DEFAULT 0, 上次尝试 TEXT NOT NULL DEFAULT '', 下次尝试 TEXT NOT NULL "
               "DEFAULT '', 原因 TEXT NOT NULL DEFAULT '', 事务UID TEXT NOT NULL DEFAULT '')")
        .arg(engine.numberedKeyDefinition(QStringLiteral("序号")));
}

// Tables come before the view that reads them, and the schema version is the last statement in the
// list.
QStringList createSchemaSql(const Engine& engine) {
    return QStringList{createTreeTableSql(engine),
                       createContentTableSql(engine),
                       createImageTableSql(engine),
                       createIdentityTableSql(engine),
                       createViewSql()}
           + createIndexSql(engine) + engine.createSearchIndexSql(searchIndexTableName())
           + engine.finishSearchIndexSql(searchIndexTableName()) + createDicomIdentitySql()
           + QStringList{createSendQueueSql(engine)} + setSchemaVersionSql(engine);
}

// One value per kColumns entry, indexable by Col. Typed null QVariants for DateTime and Bytes bind
// as NULL, like their SQL default.
QVariantList blankRow() {
    QVariantList row;
    for (const Column& column : kColumns) {
        switch (column.type) {
        case ColumnType::Integer:
        case ColumnType::Logical:
            row << 0;
            break;
        case ColumnType::Text:
        case ColumnType::Memo:
            row << QString();
            break;
        case ColumnType::DateTime:
            row << QVariant(QMetaType::fromType<QString>());
            break;
        case ColumnType::Bytes:
            row << QVariant(QMetaType::fromType<QByteArray>());
            break;
        }
    }
    return row;
}

// Each statement is prepared once and reused for every row added.
RowWriter::RowWriter(const QSqlDatabase& db)
    : db_(db), tree_(db), content_(db), image_(db), identity_(db),
      searchIndex_(std::make_unique<SearchIndexWriter>(db)) {
    // The anchor and place columns are spliced in. The two names go before ") VALUES (", then the
    // final ")" is chopped and ", :anchor, :place)" appended, so "(a, b) VALUES (:column0,
    // :column1)" becomes "(a, b, 所在节点, 节点内序) VALUES (:column0, :column1, :anchor, :place)".
    QString tree = insertSql(treeTableName(), false, 0, kFirstContentColumn);
    tree.replace(QStringLiteral(") VALUES ("),
                 QStringLiteral(", %1, %2) VALUES (").arg(numbering::anchorColumnName(), numbering::placeColumnName()));
    tree.chop(1);
    tree_.prepare(tree + QStringLiteral(", :anchor, :place)"));
    content_.prepare(insertSql(contentTableName(), true, kFirstContentColumn, kImage));
    image_.prepare(insertSql(imageTableName(), true, kImage, kImage + 1));
    identity_.prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                          .arg(identityTableName(), contentKeyName(), identityColumnName()));
}

namespace {

// Binds row[column] to that column's placeholder, so the row must follow kColumns order.
void bindColumns(QSqlQuery& query, const QVariantList& row, int first, int last) {
    for (int column = first; column < last; ++column)
        query.bindValue(placeholder(static_cast<Col>(column)), row.at(column));
}

}  // namespace

RowWriter::~RowWriter() = default;

// The tree row goes in first because its generated key is bound into every later insert. Returns
// false at the first statement that fails, without undoing those before it.
bool RowWriter::add(const QVariantList& row, const QString& givenUuid, const std::optional<FollowerPlace>& follows) {
    // Cleared first, so it stays empty after a failure or a non-exam row.
    lastUuid_.clear();
    const Deadline deadline(db_);
    bindColumns(tree_, row, 0, kFirstContentColumn);
    // A typed null: it binds as NULL.
    const QVariant none(QMetaType::fromType<int>());
    // A follower's numbers are derived from its anchor and place, so its own index and parent are
    // bound over with NULL. A stored row gets NULL anchor and place instead.
    if (follows) {
        tree_.bindValue(placeholder(kIndex), none);
        tree_.bindValue(placeholder(kParent), none);
    }
    tree_.bindValue(QStringLiteral(":anchor"),
                    follows ? QVariant(follows->anchor) : QVariant(QMetaType::fromType<qint64>()));
    tree_.bindValue(QStringLiteral(":place"), follows ? QVariant(follows->place) : none);
    if (!sql::exec(tree_))
        return false;
    const QVariant key = tree_.lastInsertId();
    lastKey_ = key.toLongLong();
    content_.bindValue(keyPlaceholder(), key);
    bindColumns(content_, row, kFirstContentColumn, kImage);
    if (!sql::exec(content_) || !searchIndex_->add(key, searchedTextsOf(row)))
        return false;
    // An exam with no picture has no row in the picture table; the view's left join then reads
    // NULL.
    if (!row.at(kImage).toByteArray().isEmpty()) {
        image_.bindValue(keyPlaceholder(), key);
        bindColumns(image_, row, kImage, kImage + 1);
        if (!sql::exec(image_))
            return false;
    }
    // Years, months and other non-exam rows end here without an identity.
    if (!isExamPicture(row.at(kTreePicture).toInt()))
        return true;
    // A given identity is kept as it stands; only an empty one gets a fresh UUID.
    const QString uuid = givenUuid.isEmpty() ? newExamUuid() : givenUuid;
    identity_.bindValue(0, key);
    identity_.bindValue(1, uuid);
    if (!sql::exec(identity_))
        return false;
    lastUuid_ = uuid;
    return true;
}

// Cut to the column's byte limit in GBK by gbk::leftBytes; a limit of 0 or less leaves the text
// whole.
QString fitted(Col column, const QString& text) {
    const int limit = kColumns.at(column).maxBytes;
    return limit > 0 ? gbk::leftBytes(text, limit) : text;
}

}  // namespace lumeso::records
