/*
 * Cuts texts into adjacent pairs of case-folded code points, turns each pair into one number, and
 * keeps a sorted, distinct set of these numbers for each row key in the index table.
 * buildSearchIndex creates the table through the engine's statements. It then reads rows in slices
 * of the key through indexedRows, feeds each row to a SearchIndexWriter, and finally runs the
 * engine's finishing statements. The writer prepares its insert once and does nothing when the
 * table was absent at its construction. removeFromSearchIndex either runs the engine's removal by
 * keys or cuts each row's pairs again from its stored texts and removes them row by row.
 */
#include "records/search_index.h"

#include "records/deadline.h"
#include "records/engine.h"
#include "records/schema.h"
#include "records/sql.h"

#include <algorithm>
#include <optional>

namespace lumeso::records {

namespace {

// The characters of the text as code points folded as QString's case-insensitive comparison
// folds them, so that a word found regardless of case has the pairs of the text it was found in.
QList<char32_t> foldedCodePoints(const QString& text) {
    QList<char32_t> points;
    points.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t point = text.at(i).unicode();
        // A surrogate pair becomes one code point; an unpaired surrogate is kept as a code unit of
        // its own.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        points << QChar::toCaseFolded(point);
    }
    return points;
}

PairKey pairKey(char32_t first, char32_t second) {
    // Two Basic Multilingual Plane points pack exactly: 'a' (0x61) then 'b' (0x62) give
    // 0x00610062; any other pair is hashed, and a hash equal to another key only lets more rows
    // through.
    if (first <= 0xffff && second <= 0xffff)
        return static_cast<PairKey>(static_cast<quint32>(first) << 16 | static_cast<quint32>(second));
    return static_cast<PairKey>(static_cast<quint32>(first) * 0x9e3779b1u ^ static_cast<quint32>(second));
}

void appendPairs(const QString& text, PairKeys& keys) {
    const QList<char32_t> points = foldedCodePoints(text);
    // A text of n code points gives n-1 pairs, and an empty or one-character text gives none; each
    // text is cut on its own, so no pair joins the end of one text to the start of the next.
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        keys << pairKey(points.at(i), points.at(i + 1));
}

PairKeys sortedDistinct(PairKeys keys) {
    std::sort(keys.begin(), keys.end());
    // Sorting first lets unique drop every repeat: "aaa" yields the pair (a,a) twice and keeps it
    // once.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

QString indexedTextsSelect() {
    // The key comes first and the text columns follow in textColumns() order, so position i of
    // IndexedRow::texts is the i-th searched column; the left join keeps tree rows without
    // content, whose null texts read as empty strings and give no pairs.
    QStringList columns = {QStringLiteral("节点.") + contentKeyName()};
    for (const Col column : textColumns())
        columns << columnName(column);
    return QStringLiteral("SELECT %1 FROM %2 AS 节点 LEFT JOIN %3 AS 内容 ON 内容.%4 = 节点.%4")
        .arg(columns.join(QStringLiteral(", ")), treeTableName(), contentTableName(), contentKeyName());
}

struct IndexedRow {
    QVariant key;
    QStringList texts;
};

// The rows of a select of indexedTextsSelect(), read whole before anything else runs: a
// server's connection streams one result at a time.
// None when the select failed.
std::optional<QList<IndexedRow>> indexedRows(const QSqlDatabase& db, const QString& statement,
                                             const QVariantList& values) {
    QSqlQuery query = sql::run(db, statement, values);
    if (!query.isActive())
        return std::nullopt;
    QList<IndexedRow> rows;
    // Column 0 is the key, and columns 1 to count hold the texts.
    const auto count = textColumns().size();
    while (query.next()) {
        IndexedRow row{query.value(0), {}};
        for (qsizetype i = 0; i < count; ++i)
            row.texts << query.value(1 + static_cast<int>(i)).toString();
        rows << row;
    }
    return rows;
}

}  // namespace

QString searchIndexTableName() { return QStringLiteral("超声库_字对"); }

PairKeys pairKeysOfTexts(const QStringList& texts) {
    PairKeys keys;
    for (const QString& text : texts)
        appendPairs(text, keys);
    return sortedDistinct(std::move(keys));
}

PairKeys pairKeysOfWord(const QString& word) {
    PairKeys keys;
    appendPairs(word, keys);
    return sortedDistinct(std::move(keys));
}

QStringList searchedTextsOf(const QVariantList& row) {
    QStringList texts;
    for (const Col column : textColumns())
        texts << row.at(column).toString();
    return texts;
}

bool hasSearchIndex(const QSqlDatabase& db) { return !engineOf(db).objectType(db, searchIndexTableName()).isEmpty(); }

bool buildSearchIndex(const QSqlDatabase& db) {
    // A database that already has the table returns at once, so calling this again adds nothing
    // twice.
    if (hasSearchIndex(db))
        return true;
    const Engine& engine = engineOf(db);
    for (const QString& statement : engine.createSearchIndexSql(searchIndexTableName()))
        if (!sql::exec(db, statement))
            return false;
    // In slices of the key, so that a large archive is never read into memory at once.
    constexpr int kRowsPerSlice = 5000;
    // Each slice takes the next kRowsPerSlice keys above the last key read, which relies on the
    // ORDER BY.
    const QString slice =
        indexedTextsSelect()
        + QStringLiteral(" WHERE 节点.%1 > ? ORDER BY 节点.%1 LIMIT %2").arg(contentKeyName()).arg(kRowsPerSlice);
    SearchIndexWriter writer(db);
    // Keys above -1 make up the first slice; with 12000 rows the slices hold 5000, 5000 and 2000,
    // and the short third one ends the loop, while 10000 rows end on an empty third slice.
    for (qint64 after = -1;;) {
        const std::optional<QList<IndexedRow>> rows = indexedRows(db, slice, {after});
        // Every failure returns false at once, leaving the undo to the caller's transaction.
        if (!rows)
            return false;
        for (const IndexedRow& row : *rows)
            if (!writer.add(row.key, row.texts))
                return false;
        if (rows->size() < kRowsPerSlice)
            break;
        after = rows->last().key.toLongLong();
    }
    // The finishing statements run only after every row has been added.
    for (const QString& statement : engine.finishSearchIndexSql(searchIndexTableName()))
        if (!sql::exec(db, statement))
            return false;
    return true;
}

// active_ is decided once, so a writer made before the table exists stays inert even after the
// table is built.
SearchIndexWriter::SearchIndexWriter(const QSqlDatabase& db) : db_(db), active_(hasSearchIndex(db)), insert_(db) {
    if (active_)
        insert_.prepare(engineOf(db).addToSearchIndexSql(searchIndexTableName()));
}

bool SearchIndexWriter::add(const QVariant& key, const QStringList& texts) {
    if (!active_)
        return true;
    const Deadline deadline(db_);
    insert_.bindValue(0, key);
    // The second value is the engine's stored form of the row's sorted, distinct pairs.
    insert_.bindValue(1, engineOf(db_).searchIndexValue(pairKeysOfTexts(texts)));
    return sql::exec(insert_);
}

bool removeFromSearchIndex(const QSqlDatabase& db, const QString& keys, const QVariantList& values) {
    if (!hasSearchIndex(db))
        return true;
    const Engine& engine = engineOf(db);
    const QString table = searchIndexTableName();
    // An empty removal statement means the engine needs each row's pairs given again.
    if (const QString removal = engine.removeSearchEntriesSql(table, keys); !removal.isEmpty())
        return sql::exec(db, removal, values);
    // The engine removes a row's pairs only given them again: they are cut anew from the texts
    // they were cut from, which no writer changes.
    const std::optional<QList<IndexedRow>> rows = indexedRows(
        db, indexedTextsSelect() + QStringLiteral(" WHERE 节点.%1 IN (%2)").arg(contentKeyName(), keys), values);
    if (!rows)
        return false;
    QSqlQuery remove(db);
    // Prepared once and rebound for each row read.
    remove.prepare(engine.removeSearchEntrySql(table));
    for (const IndexedRow& row : *rows) {
        remove.bindValue(0, row.key);
        remove.bindValue(1, engine.searchIndexValue(pairKeysOfTexts(row.texts)));
        if (!sql::exec(remove))
            return false;
    }
    return true;
}

}  // namespace lumeso::records
