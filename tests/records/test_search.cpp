/*
 * Checks the exam search against small archived trees: which rows a set of criteria hits, what
 * each hit carries, and that the search index gives the same results as a scan without it. Each
 * store test opens a fresh file through StoreFixture, archives exams, then builds a Search from a
 * SearchCriteria and either calls run() or drives it with step(n) batches. Hit indexes are row
 * positions in the store's tree, so year and month rows count as well as exams. The criteria
 * checks, the scope spinner and the pair-key helpers are tested on their own, without a store.
 */
#include "records_fixture.h"

#include "records/search.h"
#include "records/search_index.h"
#include "records/sql.h"
#include "support/search_cases.h"

#include <QSqlDatabase>

using namespace lumeso::records;

namespace {

// Rows: 0 2024年, 1 3月, 2 张三 (male), 3 李四 (female), 4 王五 (female).
void fillExams(ExamStore& store) {
    // Each exam row gives the time, name, sex, description, conclusion, an empty sixth field and
    // the requesting doctor; the scope rows below rely on this column order.
    QVERIFY(archiveExams(store,
                         {
                             {"2024-03-01 08:00:00", "张三", "男", "肝脏增大，Liver", "脂肪肝", "", "Dr李"},
                             {"2024-03-02 08:00:00", "李四", "女", "胆囊内见强回声", "胆囊结石", "", "dr王"},
                             {"2024-03-05 08:00:00", "王五", "女", "肝脏正常，LIVER", "未见异常", "", "Dr李"},
                         }));
}

// Reduces hits to their row indexes in the order the search reported them, so a whole result
// compares against one QList<int>.
QList<int> hitIndexes(const QList<SearchHit>& hits) {
    QList<int> indexes;
    for (const SearchHit& hit : hits)
        indexes << hit.index;
    return indexes;
}

}  // namespace

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    // The columns follow SearchCriteria's fields except the third, which every row leaves empty;
    // scope is given as its label, held in all, conclusion and description, and matches() turns it
    // into a KeywordScope.
    void matches_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("requesting");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("exclusion");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QList<int>>("expected");
        const QString all = QStringLiteral("关键字");
        const QString conclusion = QStringLiteral("诊断");
        const QString description = QStringLiteral("描述");
        QTest::newRow("name") << QStringLiteral("张三") << QString() << QString() << QString() << all << QList<int>{2};
        QTest::newRow("name with a space")
            << QStringLiteral("张 三") << QString() << QString() << QString() << all << QList<int>{2};
        // Dr李 on rows 2 and 4 matches and dr王 on row 3 does not, so the requesting doctor is
        // compared with its case kept, unlike keywords (see the "any case" row).
        QTest::newRow("doctor is case-sensitive")
            << QString() << QStringLiteral("Dr") << QString() << QString() << all << QList<int>{2, 4};
        // 男 appears in no text, only as row 2's sex, so the keyword reaches the sex field.
        QTest::newRow("keyword 男") << QString() << QString() << QStringLiteral("男") << QString() << all
                                    << QList<int>{2};
        QTest::newRow("keyword 女") << QString() << QString() << QStringLiteral("女") << QString() << all
                                    << QList<int>{3, 4};
        // Row 3 holds 胆囊 in both its description and its conclusion and drops out; row 4 stays.
        QTest::newRow("女 without 胆囊") << QString() << QString() << QStringLiteral("女") << QStringLiteral("胆囊")
                                         << all << QList<int>{4};
        QTest::newRow("男 without 脂肪") << QString() << QString() << QStringLiteral("男") << QStringLiteral("脂肪")
                                         << all << QList<int>{};
        // 肝 hits rows 2 and 4; excluding 女 removes row 4 through its sex, so the exclusion reaches
        // the same fields as the keyword under this scope.
        QTest::newRow("肝 not 女") << QString() << QString() << QStringLiteral("肝") << QStringLiteral("女") << all
                                   << QList<int>{2};
        // Row 0's name is 2024年 and each exam's time begins with 2024, but row 1 (3月) has no 2024
        // of its own, so a row's ancestors add nothing to its texts.
        QTest::newRow("year number") << QString() << QString() << QStringLiteral("2024") << QString() << all
                                     << QList<int>{0, 2, 3, 4};
        // Under the conclusion scope only row 2's 脂肪肝 holds 肝; under the description scope the 肝脏
        // of rows 2 and 4 match.
        QTest::newRow("肝 in conclusion")
            << QString() << QString() << QStringLiteral("肝") << QString() << conclusion << QList<int>{2};
        QTest::newRow("肝 in description")
            << QString() << QString() << QStringLiteral("肝") << QString() << description << QList<int>{2, 4};
        // liver matches both Liver and LIVER: keywords ignore case.
        QTest::newRow("any case") << QString() << QString() << QStringLiteral("liver") << QString() << description
                                  << QList<int>{2, 4};
        // With no keyword every row is a candidate, year and month rows included; row 4 survives
        // because its 肝 is only in the description, outside the conclusion scope the exclusion is
        // bound to.
        QTest::newRow("exclusion only") << QString() << QString() << QString() << QStringLiteral("肝") << conclusion
                                        << QList<int>{0, 1, 3, 4};
        // Row 2's description holds 增大 and drops out; row 4's 肝脏正常 stays.
        QTest::newRow("both") << QString() << QString() << QStringLiteral("肝脏") << QStringLiteral("增大")
                              << description << QList<int>{4};
        // Row 3 (李四) has no 肝 in any text, and the name and keyword must both hold, so nothing is
        // left.
        QTest::newRow("name and keyword")
            << QStringLiteral("李四") << QString() << QStringLiteral("肝") << QString() << all << QList<int>{};
    }
    void matches() {
        QFETCH(QString, name);
        QFETCH(QString, requesting);
        QFETCH(QString, keyword);
        QFETCH(QString, exclusion);
        QFETCH(QString, scope);
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        fillExams(f.store);
        // scopeFromLabel gives an empty optional for an unknown label, but every label in the
        // table is known, so the dereference holds. The search gets the criteria as typed, spaces
        // included, so the "name with a space" row shows that Search drops the space itself.
        SearchCriteria criteria{name, requesting, QString(), keyword, exclusion, *scopeFromLabel(scope)};
        // checkCriteria is given the criteria without spaces, as a caller checks them before
        // searching; every row in the table must pass.
        QCOMPARE(checkCriteria(withoutSpaces(criteria)), CriteriaProblem::None);
        Search search(f.store, criteria);
        search.run();
        QVERIFY(search.isFinished());
        QTEST(hitIndexes(search.hits()), "expected");
        Search stepwise(f.store, criteria);  // batches that split the table anywhere
        // step returns true while rows remain; the empty loop drives the search to its end two
        // rows at a time, and the hits must equal those of run().
        while (stepwise.step(2)) {
        }
        QTEST(hitIndexes(stepwise.hits()), "expected");
    }

    void digitsDoNotMatchTheIntegerCodes() {
        // Sex 1, age unit 2 and address kind 4 are codes, not texts; no text of the exam
        // holds a 4.
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        // One archive adds its year, month and exam rows, so the store holds rows 0 to 2.
        ExamForm exam = examOn(QStringLiteral("2020-05-06 07:00:00"), QStringLiteral("甲"));
        exam.addressLabel = QStringLiteral("部位");
        QVERIFY(f.store.archive(exam));
        const auto hits = [&f](const QString& keyword, const QString& exclusion) {
            Search search(f.store, SearchCriteria{{}, {}, {}, keyword, exclusion, KeywordScope::All});
            search.run();
            return hitIndexes(search.hits());
        };
        QCOMPARE(hits(QStringLiteral("4"), {}), QList<int>{});
        // An exclusion that no text holds leaves every row, the year and month rows too.
        QCOMPARE(hits({}, QStringLiteral("4")), (QList<int>{0, 1, 2}));
        QCOMPARE(hits(QStringLiteral("07:00"), {}), QList<int>{2});  // the time is searched
    }

    void hitLines() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        fillExams(f.store);
        // 2024 hits rows 0, 2, 3 and 4, so hits.at(2) is row 3.
        Search search(f.store, SearchCriteria{{}, {}, {}, QStringLiteral("2024"), {}, KeywordScope::All});
        search.run();
        const QList<SearchHit>& hits = search.hits();
        QCOMPARE(hits.size(), 4);
        // number is the hit's place counting from 1: it is 1 for row 0 and 3 for row 3, which
        // neither the row index nor the row index plus one gives for both.
        QCOMPARE(hits.at(0).number, 1);
        QCOMPARE(hits.at(0).name, QStringLiteral("2024年"));
        QCOMPARE(hits.at(0).picture, 4);
        // The year row carries no sex, and its path is just its own name.
        QCOMPARE(hits.at(0).sex, QString());
        QCOMPARE(hits.at(0).path, QStringLiteral("2024年"));
        QCOMPARE(hits.at(2).number, 3);
        QCOMPARE(hits.at(2).name, QStringLiteral("李四"));
        QCOMPARE(hits.at(2).picture, 2);
        QCOMPARE(hits.at(2).sex, QStringLiteral("女"));
        // An exam's path joins its ancestors' names and its own label with backslashes.
        QCOMPARE(hits.at(2).path, QStringLiteral("2024年\\3月\\2—李四"));
    }

    void stoppingKeepsTheHitsSoFar() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        fillExams(f.store);
        // Rows 0, 2, 3 and 4 hold the word; the search steps until it found two of them.
        Search search(f.store, SearchCriteria{{}, {}, {}, QStringLiteral("2024"), {}, KeywordScope::All});
        // Stepping one row at a time, the loop stops right after row 2, the second hit, with rows
        // 3 and 4 still unread.
        while (search.hits().size() < 2)
            QVERIFY(search.step(1));
        QCOMPARE(search.hits().size(), 2);
        // stop ends the search early: later steps do nothing and return false, isFinished reports
        // true, and the hits found so far are kept.
        search.stop();
        QVERIFY(!search.step(10));
        QVERIFY(search.isFinished());
        QCOMPARE(hitIndexes(search.hits()), (QList<int>{0, 2}));
    }

    void pairsOfWordsAndTexts() {
        // A single character makes no pair, so it yields no key.
        QVERIFY(pairKeysOfWord(QStringLiteral("胆")).isEmpty());
        QCOMPARE(pairKeysOfWord(QStringLiteral("胆囊胆囊")).size(), 2);  // 胆囊 and 囊胆
        // Case does not change the keys, so both spellings give the same set.
        QCOMPARE(pairKeysOfWord(QStringLiteral("CdFi")), pairKeysOfWord(QStringLiteral("cdfi")));
        // No pair spans two texts.
        const PairKeys texts = pairKeysOfTexts({QStringLiteral("胆囊"), QStringLiteral("结石")});
        // Each two-character text gives exactly one key of its own.
        QCOMPARE(texts.size(), 2);
        QVERIFY(!texts.contains(pairKeysOfWord(QStringLiteral("囊结")).first()));
    }

    void indexNeverChangesAResult() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        // A newly created store carries the search index from the start.
        QVERIFY(hasSearchIndex(f.store.database()));
        lumeso::test::fillSearchExams(f.store);
        // The second argument follows hasSearchIndex: true here, and false in
        // olderFileGetsTheIndexOnce where the index is missing.
        lumeso::test::checkSearchCases(f.store, true);
    }

    void indexFollowsArchiveAndDelete() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        lumeso::test::fillSearchExams(f.store);
        // Runs the word once with the index and once as a plain scan with IndexUse::Never,
        // requires both to hit the same texts, and returns the names of the indexed hits.
        const auto hits = [&f](const char* word) {
            Search search(f.store, SearchCriteria{{}, {}, {}, QString::fromUtf8(word), {}, KeywordScope::All});
            search.run();
            Search scan(
                f.store, SearchCriteria{{}, {}, {}, QString::fromUtf8(word), {}, KeywordScope::All}, IndexUse::Never);
            scan.run();
            // QCOMPARE returns from the function it sits in, which must return void; wrapping it
            // in a lambda called at once lets the enclosing lambda still return a QStringList.
            [&] { QCOMPARE(lumeso::test::hitTexts(search.hits()), lumeso::test::hitTexts(scan.hits())); }();
            return lumeso::test::hitNames(search.hits());
        };
        QVERIFY(f.store.deleteSubtree(3));  // 李四
        // Deleting row 3 must take its texts out of the index, so 胆囊结石 afterwards hits only 张三.
        QCOMPARE(hits("胆囊结石"), QStringList{QStringLiteral("张三")});
        ExamForm exam = examOn(QStringLiteral("2024-05-01 09:00:00"), QStringLiteral("周八"));
        exam.conclusion = QStringLiteral("胆囊结石");
        QVERIFY(f.store.archive(exam));
        // The new exam is found through the index right after archiving, listed after 张三.
        QCOMPARE(hits("胆囊结石"), (QStringList{QStringLiteral("张三"), QStringLiteral("周八")}));
        QVERIFY(f.store.deleteSubtree(1));  // the month of March, every exam under it
        // With the March subtree gone, 张三 and the other exams under it no longer hit; only 周八,
        // archived outside March, still holds 胆囊.
        QCOMPARE(hits("胆囊"), QStringList{QStringLiteral("周八")});
        // Inserting 'integrity-check' into the index table under its own name asks SQLite's
        // full-text module to check the index against its content, so exec fails if the archives
        // and deletes above left them apart.
        QVERIFY(
            sql::exec(f.store.database(),
                      QStringLiteral("INSERT INTO %1 (%1) VALUES ('integrity-check')").arg(searchIndexTableName())));
    }

    void olderFileGetsTheIndexOnce() {
        StoreFixture f;
        QVERIFY(f.createAndOpen());
        lumeso::test::fillSearchExams(f.store);
        // The store is closed so that a second connection can change the file.
        f.store.close();
        {
            // A connection under its own name opens the same file and drops the index table,
            // leaving a file without the index.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            db.setDatabaseName(f.path);
            QVERIFY(db.open());
            QVERIFY(sql::exec(db, QStringLiteral("DROP TABLE %1").arg(searchIndexTableName())));
            db.close();
        }
        // removeDatabase comes after the block, so the QSqlDatabase handle is already gone; Qt
        // warns when a connection is removed while still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        // Opened read-only, it searches every row.
        QCOMPARE(f.store.open(f.path, Access::ReadOnly), OpenError::None);
        // A read-only open cannot add the table, so the index stays missing and the cases run as a
        // scan.
        QVERIFY(!hasSearchIndex(f.store.database()));
        lumeso::test::checkSearchCases(f.store, false);
        f.store.close();
        // A writable open builds the index, and the same cases must give the same results through
        // it.
        QCOMPARE(f.store.open(f.path), OpenError::None);
        QVERIFY(hasSearchIndex(f.store.database()));
        lumeso::test::checkSearchCases(f.store, true);
    }

    void criteriaProblems_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("exclusion");
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("problem");
        // A half-width and a full-width space both count as nothing once withoutSpaces has run.
        QTest::newRow("nothing") << QStringLiteral(" ") << QStringLiteral("　") << QString() << int(KeywordScope::All)
                                 << int(CriteriaProblem::Empty);
        QTest::newRow("exclusion in keyword") << QString() << QStringLiteral("胆囊结石") << QStringLiteral("结石")
                                              << int(KeywordScope::Conclusion) << int(CriteriaProblem::Overlap);
        // Under the All scope the name is searched text too, so an exclusion inside it overlaps;
        // under Conclusion it does not.
        QTest::newRow("exclusion in name, all") << QStringLiteral("张三") << QString() << QStringLiteral("张")
                                                << int(KeywordScope::All) << int(CriteriaProblem::Overlap);
        QTest::newRow("exclusion in name, conclusion") << QStringLiteral("张三") << QString() << QStringLiteral("张")
                                                       << int(KeywordScope::Conclusion) << int(CriteriaProblem::None);
        // An exclusion with nothing to search for is still accepted.
        QTest::newRow("exclusion alone") << QString() << QString() << QStringLiteral("张") << int(KeywordScope::All)
                                         << int(CriteriaProblem::None);
        // Overlap is found whatever the case, both with the keyword and with the name.
        QTest::newRow("exclusion in keyword, other case")
            << QString() << QStringLiteral("CDFI") << QStringLiteral("cdfi") << int(KeywordScope::Description)
            << int(CriteriaProblem::Overlap);
        QTest::newRow("exclusion in name, other case") << QStringLiteral("Li") << QString() << QStringLiteral("LI")
                                                       << int(KeywordScope::All) << int(CriteriaProblem::Overlap);
    }
    void criteriaProblems() {
        QFETCH(QString, name);
        QFETCH(QString, keyword);
        QFETCH(QString, exclusion);
        QFETCH(int, scope);
        const SearchCriteria criteria{name, {}, {}, keyword, exclusion, KeywordScope(scope)};
        QTEST(int(checkCriteria(withoutSpaces(criteria))), "problem");
        // The two messages do not depend on the criteria, but they are checked again on each data
        // row.
        QCOMPARE(problemMessage(CriteriaProblem::Empty), QStringLiteral("您还没有输入要搜索的内容呢~"));
        QCOMPARE(problemMessage(CriteriaProblem::Overlap), QStringLiteral("排除字与搜索内容有重叠！"));
    }

    void scopeSpinner() {
        // scopeUp cycles All, Description, Conclusion and back to All; scopeDown goes the other
        // way.
        QCOMPARE(scopeUp(KeywordScope::All), KeywordScope::Description);
        QCOMPARE(scopeUp(KeywordScope::Description), KeywordScope::Conclusion);
        QCOMPARE(scopeUp(KeywordScope::Conclusion), KeywordScope::All);
        QCOMPARE(scopeDown(KeywordScope::All), KeywordScope::Conclusion);
        QCOMPARE(scopeDown(KeywordScope::Conclusion), KeywordScope::Description);
        QCOMPARE(scopeLabel(KeywordScope::Description), QStringLiteral("描述"));
        // 全部 is not a scope label, so scopeFromLabel gives an empty optional.
        QVERIFY(!scopeFromLabel(QStringLiteral("全部")));
    }
};

// QTEST_GUILESS_MAIN makes a QCoreApplication, which is enough for the SQL driver and uses no
// widgets.
QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
