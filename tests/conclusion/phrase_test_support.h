/*
 * Supplies the shared column layout, row builder and row check for data-driven tests of the phrase
 * builders. A _data slot calls addColumns once and then row once per case, and the matching test
 * slot calls verifyRow. verifyRow runs that row's builder on its codes and side and compares every
 * field of the result with the expected Phrase.
 */
#pragma once

// Table-driven checks of the conclusion phrase builders: one row per (builder, picks, side)
// with the whole expected result, every field compared.

#include "conclusion/phrase.h"

#include <QTest>

namespace phrase_test {

using Builder = lumeso::conclusion::Phrase (*)(const lumeso::conclusion::PhraseInput&);

}  // namespace phrase_test

// Both types are registered with the meta-type system so QTest can hold a function pointer and a
// whole Phrase in a data column and hand them back through QFETCH.
Q_DECLARE_METATYPE(phrase_test::Builder)
Q_DECLARE_METATYPE(lumeso::conclusion::Phrase)

namespace phrase_test {

inline void addColumns() {
    QTest::addColumn<Builder>("builder");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("side");
    QTest::addColumn<lumeso::conclusion::Phrase>("expected");
}

// Bit flags let one argument set several expected booleans. For example, ureterNormal |
// bothOvaries is 10. With none, the expected phrase is shown and every other flag is false.
enum Flags { none = 0, notShown = 1, ureterNormal = 2, pouchEffusion = 4, bothOvaries = 8 };

// codes is read as Latin-1, so pick codes must be plain ASCII letters. side, text and
// normalSideName are stored as given, and an empty normalSideName expects an empty name.
inline void row(const char* tag, Builder builder, const char* codes, QStringView side, QStringView text,
                int flags = none, QStringView normalSideName = {}) {
    lumeso::conclusion::Phrase expected;
    expected.text = text.toString();
    expected.shown = !(flags & notShown);
    expected.ureterNormal = flags & ureterNormal;
    expected.pouchEffusion = flags & pouchEffusion;
    expected.bothOvaries = flags & bothOvaries;
    expected.normalSideName = normalSideName.toString();
    QTest::newRow(tag) << builder << QString::fromLatin1(codes) << side.toString() << expected;
}

inline void verifyRow() {
    QFETCH(Builder, builder);
    QFETCH(QString, codes);
    QFETCH(QString, side);
    QFETCH(lumeso::conclusion::Phrase, expected);
    // Only codes and side reach the builder. Each field is compared on its own, so a failing row
    // reports the first field that differs.
    const lumeso::conclusion::Phrase actual = builder(lumeso::conclusion::PhraseInput{codes, side});
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.shown, expected.shown);
    QCOMPARE(actual.ureterNormal, expected.ureterNormal);
    QCOMPARE(actual.pouchEffusion, expected.pouchEffusion);
    QCOMPARE(actual.bothOvaries, expected.bothOvaries);
    QCOMPARE(actual.normalSideName, expected.normalSideName);
}

}  // namespace phrase_test
