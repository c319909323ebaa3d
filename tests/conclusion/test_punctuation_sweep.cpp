/*
 * Sweeps every organ's single codes and ordered code pairs through description and conclusion
 * generation and fails if any output contains two adjacent punctuation marks from kDoubledMarks.
 * doubledMarksOfPairs builds a one-organ Selection for each combination, runs the given generator
 * and collects a line for each offending mark. descriptions runs the sweep once per report type,
 * and conclusions runs it once. A separate case pins the exact joining of two gallbladder
 * description clauses in both report types.
 */
#include "conclusion/conclusion.h"
#include "findings/catalogue.h"
#include "findings/description.h"

#include <QTest>

using namespace lumeso;
using findings::Organ;

namespace {

// Two marks in a row that no generated sentence may contain.
const QStringList kDoubledMarks = {
    QStringLiteral("，，"), QStringLiteral("，。"), QStringLiteral("。，"), QStringLiteral("。。")};

// The organ must be ticked as well as given codes, otherwise a generator may treat it as absent.
findings::Selection oneOrgan(Organ organ, const QString& codes) {
    findings::Selection selection;
    selection.setTicked(organ, true);
    selection.setCodes(organ, codes);
    return selection;
}

// "organ:codes (text)" for every generated text holding a doubled mark.
QStringList doubledMarksOfPairs(const std::function<QString(const findings::Selection&)>& generate) {
    // Faults accumulate across all organs, so one run reports every offending combination rather
    // than stopping at the first.
    QStringList faults;
    for (const findings::OrganInfo& organ : findings::organs()) {
        const int listLength = static_cast<int>(organ.diseases.size());
        // Positions are 1-based up to the organ's disease count, and codeAt turns a position into
        // its code. An organ with 3 diseases gives 3×3 = 9 selections: 3 single codes and 6
        // ordered pairs.
        for (int first = 1; first <= listLength; ++first) {
            for (int second = 1; second <= listLength; ++second) {
                // When first equals second a single code is used, so no selection repeats a code.
                const QString codes = first == second ? QString(findings::codeAt(first))
                                                      : QString(findings::codeAt(first)) + findings::codeAt(second);
                const QString text = generate(oneOrgan(organ.organ, codes));
                // One text can add several faults, one for each distinct doubled mark it contains.
                for (const QString& marks : kDoubledMarks)
                    if (text.contains(marks))
                        faults << QStringLiteral("%1:%2 %3").arg(QString::fromUtf8(organ.identifier), codes, marks);
            }
        }
    }
    return faults;
}

}  // namespace

// Every ordered pair of codes of each organ, in both report types: a single pick and all
// picks together do not show the marks two texts leave where they meet.
class TestPunctuationSweep : public QObject {
    Q_OBJECT
private slots:
    void descriptions_data() {
        QTest::addColumn<int>("reportType");
        // The report type is stored as an int column and converted back with a cast in
        // descriptions.
        QTest::newRow("colour") << int(findings::ReportType::Colour);
        QTest::newRow("B-mode") << int(findings::ReportType::BMode);
    }
    void descriptions() {
        QFETCH(int, reportType);
        const QStringList faults = doubledMarksOfPairs([reportType](const findings::Selection& selection) {
            return findings::generateDescription(selection, findings::ReportType(reportType));
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void conclusions() {
        // generateConclusion is passed directly and converted to the std::function, which requires
        // it to accept a Selection and return a QString.
        const QStringList faults = doubledMarksOfPairs(conclusion::generateConclusion);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Codes c and i are given in opposite orders for the two report types. Only the colour report
    // is checked to contain the CDFI clause exactly once.
    void gallbladderWallStoneBesideAcuteInflammation() {
        const QString colour = findings::generateDescription(oneOrgan(Organ::gallbladder, QStringLiteral("ci")),
                                                             findings::ReportType::Colour);
        // count() == 1 catches the CDFI clause appearing twice when the two findings meet.
        QCOMPARE(colour.count(QStringLiteral("CDFI囊壁有短条状血流信号")), 1);
        QVERIFY(colour.contains(QStringLiteral(
            "厚mm，CDFI囊壁有短条状血流信号，胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，胆汁")));
        const QString bMode = findings::generateDescription(oneOrgan(Organ::gallbladder, QStringLiteral("ic")),
                                                            findings::ReportType::BMode);
        QVERIFY(
            bMode.contains(QStringLiteral("厚mm，胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，胆汁")));
    }
};

QTEST_GUILESS_MAIN(TestPunctuationSweep)
#include "test_punctuation_sweep.moc"
