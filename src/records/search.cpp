#include "records/search.h"

#include "common/gbk.h"
#include "records/engine.h"
#include "records/exam.h"
#include "records/exam_store.h"
#include "records/numbering.h"
#include "records/schema.h"
#include "records/search_index.h"
#include "records/sql.h"
#include "records/texts.h"

#include <QVariant>

#include <algorithm>
#include <array>
#include <functional>

namespace lumeso::records {

namespace {

struct ScopeEntry {
    KeywordScope scope;
    const char* label;
};

// In the spinner's upward order.
constexpr std::array<ScopeEntry, 3> kScopes = {{
    {KeywordScope::All, "关键字"},
    {KeywordScope::Description, "描述"},
    {KeywordScope::Conclusion, "诊断"},
}};

int scopePosition(KeywordScope scope) {
    const auto it =
        std::find_if(kScopes.begin(), kScopes.end(), [scope](const ScopeEntry& e) { return e.scope == scope; });
    return static_cast<int>(it - kScopes.begin());
}

KeywordScope scopeAt(int position) {
    const int size = static_cast<int>(kScopes.size());
    return kScopes.at(static_cast<size_t>((position % size + size) % size)).scope;
}

// Whether letter case can matter for the word. Chinese words have no case, and comparing
// them case-sensitively gives the same answer much faster.
bool hasCase(const QString& word) {
    return std::any_of(
        word.begin(), word.end(), [](QChar c) { return c.isSurrogate() || c.toLower() != c || c.toUpper() != c; });
}

Qt::CaseSensitivity sensitivityFor(const QString& word) {
    return hasCase(word) ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

bool contains(const QString& text, const QString& word) { return text.contains(word, sensitivityFor(word)); }

bool anyContains(const QStringList& texts, const QString& word) {
    const Qt::CaseSensitivity sensitivity = sensitivityFor(word);
    return std::any_of(texts.begin(), texts.end(), [&word, sensitivity](const QString& text) {
        return text.contains(word, sensitivity);
    });
}

// Keyword k and exclusion x tested against one field or against all searched columns.
bool wordsMatch(const QString& keyword, const QString& exclusion, const std::function<bool(const QString&)>& found) {
    return (keyword.isEmpty() || found(keyword)) && (exclusion.isEmpty() || !found(exclusion));
}

// A keyword or exclusion word "男" or "女" that names the row's own sex.
bool namesSex(const QString& word, int sex) {
    return (word == QStringLiteral("男") && sex == 1) || (word == QStringLiteral("女") && sex == 2);
}

}  // namespace

QString scopeLabel(KeywordScope scope) {
    return QString::fromUtf8(kScopes.at(static_cast<size_t>(scopePosition(scope))).label);
}

std::optional<KeywordScope> scopeFromLabel(const QString& label) {
    for (const ScopeEntry& entry : kScopes)
        if (label == QString::fromUtf8(entry.label))
            return entry.scope;
    return std::nullopt;
}

KeywordScope scopeUp(KeywordScope scope) { return scopeAt(scopePosition(scope) + 1); }
KeywordScope scopeDown(KeywordScope scope) { return scopeAt(scopePosition(scope) - 1); }

SearchCriteria withoutSpaces(const SearchCriteria& criteria) {
    return SearchCriteria{text::removeSpaces(criteria.name),
                          text::removeSpaces(criteria.requestingDoctor),
                          text::removeSpaces(criteria.examiningDoctor),
                          text::removeSpaces(criteria.keyword),
                          text::removeSpaces(criteria.exclusion),
                          criteria.scope};
}

CriteriaProblem checkCriteria(const SearchCriteria& c) {
    if (c.name.isEmpty() && c.requestingDoctor.isEmpty() && c.examiningDoctor.isEmpty() && c.keyword.isEmpty()
        && c.exclusion.isEmpty())
        return CriteriaProblem::Empty;
    if (c.exclusion.isEmpty())
        return CriteriaProblem::None;
    // Letter case is ignored here as in the match: an exclusion "cdfi" rejects every row
    // the keyword "CDFI" finds.
    const auto holdsExclusion = [&c](const QString& text) { return text.contains(c.exclusion, Qt::CaseInsensitive); };
    const bool inKeyword = holdsExclusion(c.keyword);
    const bool inOtherBoxes =
        c.scope == KeywordScope::All
        && (holdsExclusion(c.name) || holdsExclusion(c.requestingDoctor) || holdsExclusion(c.examiningDoctor));
    return inKeyword || inOtherBoxes ? CriteriaProblem::Overlap : CriteriaProblem::None;
}

QString problemMessage(CriteriaProblem problem) {
    switch (problem) {
    case CriteriaProblem::None:
        return {};
    case CriteriaProblem::Empty:
        return texts::kNothingToSearch;
    case CriteriaProblem::Overlap:
        return texts::kExclusionOverlaps;
    }
    return {};
}

bool scopedMatch(KeywordScope scope, const QString& keyword, const QString& exclusion, const SearchedRow& row) {
    if (scope != KeywordScope::All) {
        const QString& field = scope == KeywordScope::Conclusion ? row.conclusion : row.description;
        return wordsMatch(keyword, exclusion, [&field](const QString& word) { return contains(field, word); });
    }
    const auto inAnyColumn = [&row](const QString& word) { return anyContains(row.allTexts, word); };
    if (namesSex(keyword, row.sex))
        return exclusion.isEmpty() || !inAnyColumn(exclusion);
    if (namesSex(exclusion, row.sex))
        return false;
    return wordsMatch(keyword, exclusion, inAnyColumn);
}

bool rowMatches(const SearchCriteria& c, const SearchedRow& row) {
    return row.name.contains(c.name) && row.requestingDoctor.contains(c.requestingDoctor)
           && row.examiningDoctor.contains(c.examiningDoctor)
           && ((c.keyword.isEmpty() && c.exclusion.isEmpty()) || scopedMatch(c.scope, c.keyword, c.exclusion, row));
}

namespace {

// The columns the keyword is looked for in: the texts and the time. The integer codes
// (sex, age unit, address kind) would match any digit; sex has its own rule.
const QList<Col>& searchedColumns() {
    static const QList<Col> columns = textColumns();
    return columns;
}

QStringList namesOf(const QList<Col>& columns) {
    QStringList names;
    for (const Col column : columns)
        names << columnName(column);
    return names;
}

// Conditions SQLite can test before a row reaches the matching below, each one a plain
// substring test that the row must pass anyway: the name and the doctors, and the keyword
// when letter case cannot matter for it and it is not one of the sex words. Year and month
// nodes always come through, for the paths of the hits.
QString prefilter(const Engine& engine, const SearchCriteria& c, QVariantList& values) {
    QStringList conditions;
    const auto require = [&](const QString& word, const QStringList& columns) {
        QStringList found;
        for (const QString& column : columns) {
            found << engine.positionSql(column, QStringLiteral("?")) + QStringLiteral(" > 0");
            values << word;
        }
        conditions << QLatin1Char('(') + found.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    };
    if (!c.name.isEmpty())
        require(c.name, {columnName(kName)});
    if (!c.requestingDoctor.isEmpty())
        require(c.requestingDoctor, {columnName(kRequestingDoctor)});
    if (!c.examiningDoctor.isEmpty())
        require(c.examiningDoctor, {columnName(kExaminingDoctor)});
    const bool sexWord = c.keyword == QStringLiteral("男") || c.keyword == QStringLiteral("女");
    if (!c.keyword.isEmpty() && !hasCase(c.keyword) && !(c.scope == KeywordScope::All && sexWord)) {
        switch (c.scope) {
        case KeywordScope::All:
            require(c.keyword, namesOf(searchedColumns()));
            break;
        case KeywordScope::Conclusion:
            require(c.keyword, {columnName(kConclusion)});
            break;
        case KeywordScope::Description:
            require(c.keyword, {columnName(kDescription)});
            break;
        }
    }
    if (conditions.isEmpty())
        return {};
    return QStringLiteral(" AND (%1 NOT IN (%2, %3) OR %4)")
        .arg(columnName(kTreePicture))
        .arg(picture::kMaleExam)
        .arg(picture::kFemaleExam)
        .arg(conditions.join(QStringLiteral(" AND ")));
}

// A word the index names in more than one row of this many is read for in every row.
constexpr qsizetype kCommonShare = 8;

// The query of Search reads 项目索引, 父项索引, 图片索引, 性别, then the searched columns and last
// 内容键.
constexpr int kFirstSearchedColumn = 4;

SearchedRow searchedRowOf(const QSqlQuery& query) {
    SearchedRow row;
    const QList<Col>& columns = searchedColumns();
    row.allTexts.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        row.allTexts << query.value(kFirstSearchedColumn + static_cast<int>(i)).toString();
    const auto text = [&row, &columns](Col column) { return row.allTexts.at(columns.indexOf(column)); };
    row.sex = query.value(3).toInt();
    row.name = text(kName);
    row.requestingDoctor = text(kRequestingDoctor);
    row.examiningDoctor = text(kExaminingDoctor);
    row.description = text(kDescription);
    row.conclusion = text(kConclusion);
    return row;
}

}  // namespace

QList<qint32> requiredPairs(const SearchCriteria& criteria) {
    const SearchCriteria c = withoutSpaces(criteria);
    // Each is a plain substring of one searched column in every row accepted: the keyword
    // of two or more characters is not one of the sex words, so it must occur in a column.
    QList<qint32> pairs;
    for (const QString* word : {&c.name, &c.requestingDoctor, &c.examiningDoctor, &c.keyword})
        pairs += pairKeysOfWord(*word);
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

Search::Search(const ExamStore& store, const SearchCriteria& criteria, IndexUse indexUse)
    : criteria_(withoutSpaces(criteria)), db_(store.database()) {
    const QStringList read =
        namesOf({kIndex, kParent, kTreePicture, kSex}) + namesOf(searchedColumns()) + QStringList{contentKeyName()};
    const QList<qint32> pairs = requiredPairs(criteria_);
    const Engine& engine = engineOf(db_);
    usesIndex_ = indexUse == IndexUse::WhenServed && !pairs.isEmpty() && hasSearchIndex(db_);
    lastIndex_ = numbering::rowCount(db_) - 1;
    if (usesIndex_) {
        // First the keys of the rows the index names, in table order (numbered from the narrow
        // tree rows alone); then their texts a page at a time, found by key. The paths of their
        // hits need the year and month nodes, read first.
        QSqlQuery candidates =
            sql::run(db_,
                     QStringLiteral("SELECT 节点.%1 FROM %2 AS 节点%3 WHERE 节点.%1 IN (%4) ORDER BY %5")
                         .arg(contentKeyName(),
                              treeTableName(),
                              numbering::anchorJoinSql(),
                              engine.searchIndexFilterSql(searchIndexTableName()),
                              numbering::indexSql()),
                     {engine.searchIndexValue(pairs)});
        if (!candidates.isActive())
            finished_ = true;
        while (candidates.next())
            candidates_ << candidates.value(0).toLongLong();
        // Where the word is common, reading every row in table order costs less than finding
        // each named row by its key.
        readsCandidates_ = candidates_.size() * kCommonShare <= lastIndex_ + 1;
        if (readsCandidates_) {
            // The page's keys go between the two parts, one placeholder each.
            statement_ = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (")
                             .arg(read.join(QStringLiteral(", ")), keyedViewSql(), contentKeyName());
            statementEnd_ =
                QStringLiteral(")%1 ORDER BY %2").arg(prefilter(engine, criteria_, filterValues_), columnName(kIndex));
            loadNodes();
            return;
        }
        candidates_.clear();
    }
    // Through the view's columns, reading the texts of each row's content; the join with the
    // picture table is dropped, as no picture column is read.
    statement_ = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)%5 ORDER BY %6")
                     .arg(read.join(QStringLiteral(", ")),
                          keyedViewSql(),
                          contentKeyName(),
                          numbering::keysInRangeSql(),
                          prefilter(engine, criteria_, filterValues_),
                          columnName(kIndex));
    finished_ = finished_ || lastIndex_ < 0;
}

void Search::loadNodes() {
    // Years and the months under them, through the index on 父项索引.
    QSqlQuery query = sql::run(
        db_,
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE (%2 = -1 OR %2 IN (SELECT %1 FROM %4 WHERE %2 = -1)) AND %5 "
                       "NOT IN (?, ?)")
            .arg(columnName(kIndex),
                 columnName(kParent),
                 columnName(kItemName),
                 treeTableName(),
                 columnName(kTreePicture)),
        {picture::kMaleExam, picture::kFemaleExam});
    if (!query.isActive())
        finished_ = true;
    while (query.next())
        nodes_.insert(query.value(0).toInt(), Node{query.value(1).toInt(), query.value(2).toString()});
}

int Search::percentDone() const {
    if (finished_ || usesIndex_ || lastIndex_ < 0)
        return 100;
    return static_cast<int>(qMin<qint64>(100, qint64(nextIndex_) * 100 / (qint64(lastIndex_) + 1)));
}

bool Search::step(int maxRows) {
    if (finished_)
        return false;
    if (stopRequested_) {
        finished_ = true;
        return false;
    }
    return readsCandidates_ ? indexedStep(qMax(1, maxRows)) : scanStep(qMax(1, maxRows));
}

bool Search::scanStep(int maxRows) {
    if (nextIndex_ > lastIndex_) {
        finished_ = true;
        return false;
    }
    const int first = nextIndex_;
    nextIndex_ = first + maxRows;
    QSqlQuery query = sql::run(db_, statement_, numbering::rangeValues(db_, first, nextIndex_ - 1) + filterValues_);
    if (!query.isActive())
        finished_ = true;
    while (!stopRequested_ && query.next())
        examine(query);
    finished_ = finished_ || stopRequested_ || nextIndex_ > lastIndex_;
    return !finished_;
}

bool Search::indexedStep(int maxRows) {
    const QList<qint64> page = candidates_.mid(nextCandidate_, maxRows);
    nextCandidate_ += static_cast<int>(page.size());
    if (!page.isEmpty()) {
        QVariantList values;
        for (const qint64 key : page)
            values << key;
        const QString placeholders = QStringList(page.size(), QStringLiteral("?")).join(u',');
        QSqlQuery query = sql::run(db_, statement_ + placeholders + statementEnd_, values + filterValues_);
        if (!query.isActive())
            finished_ = true;
        while (!stopRequested_ && query.next())
            examine(query);
    }
    finished_ = finished_ || stopRequested_ || nextCandidate_ >= candidates_.size();
    return !finished_;
}

void Search::examine(const QSqlQuery& query) {
    const int index = query.value(0).toInt();
    const int parent = query.value(1).toInt();
    const int picture = query.value(2).toInt();
    const SearchedRow row = searchedRowOf(query);
    const QString& ownText = row.allTexts.first();
    const bool exam = isExamPicture(picture);
    if (!exam)
        nodes_.insert(index, Node{parent, ownText});
    if (!rowMatches(criteria_, row))
        return;
    hits_ << SearchHit{static_cast<int>(hits_.size()) + 1,
                       exam ? row.name : ownText,
                       exam ? picture : picture::kClosedNode,
                       sexText(row.sex),
                       pathOf(parent, ownText),
                       index,
                       query.value(kFirstSearchedColumn + static_cast<int>(searchedColumns().size())).toLongLong()};
}

void Search::run() {
    constexpr int kRowsPerStep = 5000;
    // Every step sees the same rows, whatever other rooms file or delete meanwhile.
    const sql::ReadSnapshot snapshot(db_);
    while (step(kRowsPerStep)) {
    }
}

QString Search::pathOf(int parent, const QString& ownText) const {
    QStringList parts = {ownText};
    for (int ancestor = parent; ancestor >= 0 && parts.size() < 3;) {
        const auto it = nodes_.constFind(ancestor);
        if (it == nodes_.constEnd())
            break;
        parts.prepend(it->text);
        ancestor = it->parent;
    }
    return parts.join(QLatin1Char('\\'));
}

}  // namespace lumeso::records
