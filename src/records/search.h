#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// Finding archived rows by name, doctors, a keyword and an exclusion word. The scan runs in
// steps so that a window can let its events run between them and stop it half way.
namespace lumeso::records {

class ExamStore;

// Where the keyword and the exclusion word are looked for; shown as the keyword label.
enum class KeywordScope { All, Conclusion, Description };

QString scopeLabel(KeywordScope scope);  // "关键字", "诊断", "描述"
std::optional<KeywordScope> scopeFromLabel(const QString& label);
// The spinner: up turns 关键字 → 描述 → 诊断 → 关键字, down goes the other way.
KeywordScope scopeUp(KeywordScope scope);
KeywordScope scopeDown(KeywordScope scope);

struct SearchCriteria {
    QString name;
    QString requestingDoctor;
    QString examiningDoctor;
    QString keyword;
    QString exclusion;
    KeywordScope scope = KeywordScope::All;
};

// The criteria as typed, with every space removed (stored texts have none either).
SearchCriteria withoutSpaces(const SearchCriteria& criteria);

enum class CriteriaProblem {
    None,
    Empty,    // nothing to search for
    Overlap,  // the exclusion word occurs in what is searched for
};

// Checks criteria that already had their spaces removed; letter case does not matter.
CriteriaProblem checkCriteria(const SearchCriteria& criteria);
QString problemMessage(CriteriaProblem problem);

// What the match looks at in one row.
struct SearchedRow {
    int sex = 0;
    QString name;
    QString requestingDoctor;
    QString examiningDoctor;
    QString description;
    QString conclusion;
    QStringList allTexts;  // the text columns 项目名称 to 时间 (textColumns()), the time as text
};

// The keyword and exclusion test of one row; letter case does not matter.
bool scopedMatch(KeywordScope scope, const QString& keyword, const QString& exclusion, const SearchedRow& row);
// Every non-empty criterion holds; name and doctors are compared case-sensitively.
bool rowMatches(const SearchCriteria& criteria, const SearchedRow& row);

struct SearchHit {
    int number = 0;   // running number of the hit, from 1
    QString name;     // the patient name, or 项目名称 for a year or month node
    int picture = 0;  // 0 male, 2 female, 4 for a row that is not an exam
    QString sex;      // "男", "女" or empty
    QString path;     // year, month and own 项目名称 joined by "\"
    int index = 0;    // 项目索引
    qint64 key = 0;   // 内容键: the row whatever deletions renumber it meanwhile
};

// The pairs of characters (search_index.h) every row the criteria accept holds: those of the
// name, the doctors and the keyword of two or more characters. None when the criteria can
// accept a row without any (one-character words, an exclusion word alone).
QList<qint32> requiredPairs(const SearchCriteria& criteria);

// Whether a search reads the rows the index names when it serves the criteria, or every row
// (to compare the two).
enum class IndexUse { WhenServed, Never };

class Search {
public:
    // The criteria get their spaces removed; check them with checkCriteria first. The store
    // must stay open while the search exists.
    Search(const ExamStore& store, const SearchCriteria& criteria, IndexUse indexUse = IndexUse::WhenServed);

    // Looks at the next maxRows rows, testing the stop flag before each: of the table, or,
    // when the search's index serves the criteria, of the rows it names. Returns false once
    // they are done or the search was stopped.
    bool step(int maxRows);
    // Whether the index serves the criteria. It narrows the rows read unless the words are
    // common enough that reading every row costs less; without it every row is read.
    bool usesIndex() const { return usesIndex_; }
    // The share of the table read so far, 0 to 100 (for a search without the index).
    int percentDone() const;
    // Runs step() until done.
    void run();
    // Ends the search before the next row; the hits so far stay.
    void stop() { stopRequested_ = true; }
    bool isFinished() const { return finished_; }
    const QList<SearchHit>& hits() const { return hits_; }

private:
    struct Node {
        int parent = -1;
        QString text;
    };
    bool scanStep(int maxRows);
    bool indexedStep(int maxRows);
    void loadNodes();
    void examine(const QSqlQuery& query);
    QString pathOf(int parent, const QString& ownText) const;

    SearchCriteria criteria_;
    QSqlDatabase db_;
    bool usesIndex_ = false;
    bool readsCandidates_ = false;  // only the rows the index names, by key; else every row
    QString statement_;
    QString statementEnd_;  // of the statement of a page of the rows the index names
    QVariantList filterValues_;
    int nextIndex_ = 0;  // of the table, when reading every row
    int lastIndex_ = -1;
    QList<qint64> candidates_;  // the 内容键 of the rows the index names, in table order
    int nextCandidate_ = 0;
    QHash<int, Node> nodes_;  // year and month nodes seen so far, for the paths
    QList<SearchHit> hits_;
    bool stopRequested_ = false;
    bool finished_ = false;
};

}  // namespace lumeso::records
