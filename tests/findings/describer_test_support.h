#pragma once

// Table-driven checks of the organ describers: one row per (organ, codes, report type, side
// word) with the exact text and CDFI-stated result expected.

#include "findings/describer.h"
#include "findings/selection.h"

#include <QStringList>
#include <QTest>

namespace describer_test {

using lumeso::findings::Description;
using lumeso::findings::Organ;
using lumeso::findings::ReportType;

inline void addColumns() {
    QTest::addColumn<Organ>("organ");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<ReportType>("type");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cdfiStated");
}

inline void verifyRow() {
    QFETCH(Organ, organ);
    QFETCH(QString, codes);
    QFETCH(ReportType, type);
    QFETCH(QString, side);
    QFETCH(QString, text);
    QFETCH(bool, cdfiStated);
    const Description d = lumeso::findings::describe(organ, codes, type, side);
    QCOMPARE(d.text, text);
    QCOMPARE(d.cdfiStated, cdfiStated);
}

// Every code on its own and all of them together, in both report types: the text is never
// empty and never shows the doubled marks of a wrongly joined phrase.
inline void verifyCleanJoins(Organ organ, const QString& allCodes, const QString& side = {}) {
    static const QStringList brokenJoins = {
        QStringLiteral("，，"), QStringLiteral("，。"), QStringLiteral("。，"), QStringLiteral("。。")};
    QStringList selections{allCodes};
    for (const QChar code : allCodes)
        selections << QString(code);
    for (const ReportType type : {ReportType::Colour, ReportType::BMode}) {
        for (const QString& codes : selections) {
            const QString text = lumeso::findings::describe(organ, codes, type, side).text;
            QVERIFY2(!text.isEmpty(), qPrintable(codes));
            for (const QString& join : brokenJoins)
                QVERIFY2(!text.contains(join), qPrintable(codes + u' ' + text));
        }
    }
}

}  // namespace describer_test
