#pragma once

#include "records/exam_store.h"
#include "records/search.h"
#include "support/sample_exams.h"

#include <QStringList>
#include <QTest>

// Exams and searches that tell whether the search's index ever changes a result: each
// search run with the index and reading every row gives the same hits, and the hits named.
namespace lumeso::test {

struct SearchCase {
    const char* label;
    records::SearchCriteria criteria;
    bool indexed;          // whether the index serves it
    QStringList expected;  // the names of the hits, in order
};

// Rows: 0 2024年, 1 3月, 2 张三, 3 李四, 4 王五, 5 赵六, 6 孙七.
inline void fillSearchExams(records::ExamStore& store) {
    QVERIFY(archiveExams(
        store,
        {
            {"2024-03-01 08:00:00", "张三", "男", "肝脏大小正常，CDFI未见异常。\r\n胆囊结石", "石灰化"},
            {"2024-03-02 08:00:00", "李四", "女", "Liver正常\r\n胆囊壁光滑", "胆囊结石", "\u212Aelvin ſtone"},
            {"2024-03-05 08:00:00", "王五", "女", "cdfi：血流丰富", "未见异常"},
            // Every pair of 胆囊结石, but never the word in one column.
            {"2024-03-06 08:00:00", "赵六", "男", "胆囊结", "结石待查"},
            // 胆囊结石 only across the end of one column and the start of the next.
            {"2024-03-07 08:00:00", "孙七", "女", "所见胆囊", "结石可能"},
        }));
}

inline QList<SearchCase> searchCases() {
    using records::KeywordScope;
    const auto keyword = [](const char* word, KeywordScope scope = KeywordScope::All) {
        return records::SearchCriteria{{}, {}, {}, QString::fromUtf8(word), {}, scope};
    };
    const auto names = [](const char* list) { return QString::fromUtf8(list).split(u' ', Qt::SkipEmptyParts); };
    records::SearchCriteria nameAndWord{QStringLiteral("张三"), {}, {}, QStringLiteral("正常"), {}, KeywordScope::All};
    records::SearchCriteria wordWithout = keyword("正常");
    wordWithout.exclusion = QStringLiteral("CDFI");
    return {
        {"two characters", keyword("胆囊"), true, names("张三 李四 赵六 孙七")},
        {"four characters, never across columns", keyword("胆囊结石"), true, names("张三 李四")},
        {"in the conclusion", keyword("胆囊结石", KeywordScope::Conclusion), true, names("李四")},
        {"one character", keyword("肝"), false, names("张三")},
        {"ASCII in another case", keyword("cdfi"), true, names("张三 王五")},
        {"ASCII in mixed case", keyword("CdFi", KeywordScope::Description), true, names("张三 王五")},
        {"Kelvin sign", keyword("kelvin"), true, names("李四")},
        {"long s", keyword("STONE"), true, names("李四")},
        {"across a line break", keyword("。\r\n胆囊"), true, names("张三")},
        {"across punctuation", keyword("正常，cdfi"), true, names("张三")},
        {"longer than any text", keyword("胆囊结石胆囊结石胆囊结石胆囊结石胆囊结石胆囊结石胆囊结石"), true, {}},
        {"year number", keyword("2024"), true, names("2024年 张三 李四 王五 赵六 孙七")},
        {"name and keyword", nameAndWord, true, names("张三")},
        {"with an exclusion word", wordWithout, true, names("李四")},
        {"sex word", keyword("女"), false, names("李四 王五 孙七")},
    };
}

inline QStringList hitTexts(const QList<records::SearchHit>& hits) {
    QStringList lines;
    for (const records::SearchHit& hit : hits)
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(hit.number)
                     .arg(hit.name)
                     .arg(hit.picture)
                     .arg(hit.sex, hit.path)
                     .arg(hit.index);
    return lines;
}

inline QStringList hitNames(const QList<records::SearchHit>& hits) {
    QStringList names;
    for (const records::SearchHit& hit : hits)
        names << hit.name;
    return names;
}

// Every case gives the same hits with and without the index, the hits expected; with
// the index when it serves the case and the store has it.
inline void checkSearchCases(const records::ExamStore& store, bool storeHasIndex) {
    for (const SearchCase& c : searchCases()) {
        records::Search indexed(store, c.criteria);
        indexed.run();
        records::Search scan(store, c.criteria, records::IndexUse::Never);
        scan.run();
        QVERIFY2(indexed.usesIndex() == (c.indexed && storeHasIndex), c.label);
        QVERIFY2(!scan.usesIndex(), c.label);
        QCOMPARE(hitTexts(indexed.hits()), hitTexts(scan.hits()));
        QVERIFY2(hitNames(indexed.hits()) == c.expected, c.label);
    }
}

}  // namespace lumeso::test
