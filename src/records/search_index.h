#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

// The search's index: the searched texts of every row cut into overlapping pairs of
// characters, each folded as the case-insensitive match folds it, kept under the row's 内容键
// in the table 超声库_字对. A word of two or more characters can only occur in a row that
// holds every pair of the word, so the index names a superset of the rows the match accepts:
// it narrows what the search reads, and the match still decides. How each engine stores and
// queries the pairs is in engine.h.
//
// Every writer keeps it current in its own transaction: RowWriter adds a row's pairs,
// deleteSubtree removes them, and a database without the index gets it once when opened.
namespace lumeso::records {

// A pair of folded characters as one number (two characters of the Basic Multilingual Plane
// exactly; others hashed, which only lets more rows through).
using PairKey = qint32;
using PairKeys = QList<PairKey>;

QString searchIndexTableName();  // 超声库_字对

// The distinct pairs of the texts, sorted; no pair spans two texts.
PairKeys pairKeysOfTexts(const QStringList& texts);
// The pairs a row must hold to contain the word; none for a word of fewer than two characters.
PairKeys pairKeysOfWord(const QString& word);

// The texts of a row the index holds: the searched columns (textColumns()) of the 25 values.
QStringList searchedTextsOf(const QVariantList& row);

bool hasSearchIndex(const QSqlDatabase& db);
// Creates the index and fills it from every row, in the caller's transaction; a database
// that has it already is left as it is.
[[nodiscard]] bool buildSearchIndex(const QSqlDatabase& db);

// Adds rows' pairs; does nothing on a database without the index.
class SearchIndexWriter {
public:
    explicit SearchIndexWriter(const QSqlDatabase& db);
    [[nodiscard]] bool add(const QVariant& key, const QStringList& texts);

private:
    QSqlDatabase db_;
    bool active_ = false;
    QSqlQuery insert_;
};

// Removes the pairs of the rows whose 内容键 the statement keys yields (bound to values), before
// the rows themselves go; does nothing on a database without the index.
[[nodiscard]] bool removeFromSearchIndex(const QSqlDatabase& db, const QString& keys, const QVariantList& values);

}  // namespace lumeso::records
