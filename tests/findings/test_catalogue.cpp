/*
 * Checks the organ catalogue lookups. The organ table runs in number order from 1, identifiers map
 * to an organ or to nothing, and item positions 1 to 63 map to one-character codes and back.
 */
#include "findings/catalogue.h"

#include <QTest>

using namespace lumeso::findings;

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void organTable() {
        QCOMPARE(int(organs().size()), kOrganCount);
        for (int n = 1; n <= kOrganCount; ++n)
            QCOMPARE(number(organs()[n - 1].organ), n);
        QCOMPARE(organByIdentifier(u"right_kidney"), Organ::right_kidney);
        QVERIFY(!organByIdentifier(u"kidney"));
        QCOMPARE(caption(Organ::body_surface), QStringLiteral("体表检查"));
        QCOMPARE(diseaseTexts(Organ::heart), QStringList{QStringLiteral("心脏疾病通用模板")});
        QVERIFY(diseaseTexts(Organ::ovulation).isEmpty());
    }
    void itemCodes() {
        QCOMPARE(codeAt(1), QChar(u'a'));
        QCOMPARE(codeAt(27), QChar(u'0'));
        QCOMPARE(codeAt(53), QChar(u'\\'));
        QCOMPARE(codeAt(63), QChar(u'μ'));
        // Position 64 lies past the last code and yields a null character.
        QVERIFY(codeAt(64).isNull());
        QCOMPARE(positionOfCode(u"μ"), 63);
        // A string of more than one character has no position and gives 0.
        QCOMPARE(positionOfCode(u"ab"), 0);
        QCOMPARE(diseaseText(Organ::body_surface, u'0'), QStringLiteral("股疝"));
        QCOMPARE(diseaseText(Organ::mid_late_pregnancy, u'n'), QStringLiteral("Dandy－Walker综合征"));
        // The code counts as picked even when it is not the first character of the selection.
        QVERIFY(picked(QStringLiteral("ba"), u'a'));
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
