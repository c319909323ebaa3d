// The findings panel's rules: ticks, picks, the pick list and the exclusions between organs.
#include "findings/findings_panel.h"

#include <QTest>

using namespace lumeso::findings;
using namespace Qt::StringLiterals;

namespace {

// Position of a disease in its organ's pick list.
int entry(Organ organ, const QString& text) { return static_cast<int>(diseaseTexts(organ).indexOf(text)) + 1; }

// Picks the given diseases through the pick list and confirms.
void pickAndConfirm(FindingsPanel& panel, Organ organ, const QStringList& diseases) {
    // entry() returns 0 for a disease missing from the organ's list, and setEntryTicked refuses
    // position 0, so a misspelled disease fails the check below rather than quietly ticking
    // nothing.
    QVERIFY(panel.openPickList(organ));
    for (const QString& disease : diseases)
        QVERIFY(panel.setEntryTicked(entry(organ, disease), true));
    // A failed QVERIFY above returns only from this helper; the calling test goes on, though the
    // failure is already recorded.
    panel.confirmPickList();
}

}  // namespace

// Each slot builds its own FindingsPanel, so no ticks, picks or open list carry over between
// cases.
class TestFindingsPanel : public QObject {
    Q_OBJECT
private slots:
    // Trace of the change count: opening the list, the three entry changes and the confirm each
    // fire onChanged once, giving the 5 checked at the end.
    void pickingThenConfirming() {
        FindingsPanel panel;
        int changes = 0;
        panel.onChanged = [&] { ++changes; };
        const auto ticks = panel.openPickList(Organ::liver);
        QVERIFY(ticks);
        // The liver list has 25 entries, all unticked on first opening; the refusals case uses the
        // same count to reject position 26.
        QCOMPARE(ticks->size(), 25);
        QVERIFY(!ticks->contains(true));
        QCOMPARE(panel.pickListEntries().value(1), u"脂肪肝"_s);
        // The page cannot be turned while a pick list is open; after confirming, the list is
        // closed and the page can be turned again.
        QVERIFY(!panel.canTurnPage());
        panel.setEntryTicked(entry(Organ::liver, u"脂肪肝"_s), true);
        panel.setEntryTicked(entry(Organ::liver, u"肝囊肿"_s), true);
        // Ticking two entries gives the codes "be", one character per picked disease; unticking
        // the first removes only its character.
        QCOMPARE(panel.selection().codes(Organ::liver), u"be"_s);
        panel.setEntryTicked(entry(Organ::liver, u"脂肪肝"_s), false);
        QCOMPARE(panel.selection().codes(Organ::liver), u"e"_s);
        // Having picks makes the caption blue even before the organ itself is ticked.
        QCOMPARE(panel.captionColour(Organ::liver), CaptionColour::Blue);
        QVERIFY(!panel.ticked(Organ::liver));  // picked, not yet confirmed
        panel.confirmPickList();
        QVERIFY(panel.ticked(Organ::liver));
        QVERIFY(!panel.pickListOpen());
        QVERIFY(panel.canTurnPage());
        QCOMPARE(changes, 5);
    }

    void codesKeepPickingOrderAndReopenShowsThem() {
        FindingsPanel panel;
        // 股疝 is picked twice; ticking an already ticked entry adds no second code, leaving two
        // characters.
        pickAndConfirm(panel, Organ::body_surface, {u"股疝"_s, u"腘窝囊肿"_s, u"股疝"_s});
        // The codes follow picking order, with 股疝's code first.
        QCOMPARE(panel.selection().codes(Organ::body_surface), u"0h"_s);
        const auto ticks = panel.openPickList(Organ::body_surface);
        QVERIFY(ticks);
        // Reopening shows exactly the confirmed picks as ticks, here entries 8 and 27, with every
        // other position unticked.
        for (int position = 1; position <= ticks->size(); ++position)
            QCOMPARE(ticks->at(position - 1), position == 8 || position == 27);
    }

    void emptySelectionConfirmsNothing() {
        FindingsPanel panel;
        panel.openPickList(Organ::spleen);
        // Ticking and unticking the same entry leaves the spleen with no picks, so its caption
        // stays black.
        panel.setEntryTicked(1, true);
        panel.setEntryTicked(1, false);
        QCOMPARE(panel.captionColour(Organ::spleen), CaptionColour::Black);
        // Confirming an empty pick list closes it without ticking the organ.
        panel.confirmPickList();
        QVERIFY(!panel.ticked(Organ::spleen));
        QVERIFY(!panel.pickListOpen());
    }

    void refusals() {
        FindingsPanel panel;
        QVERIFY(!panel.setEntryTicked(1, true));  // no list open
        // Ovulation and ascites have no pick list, so opening either one returns nothing.
        QVERIFY(!panel.openPickList(Organ::ovulation));
        QVERIFY(!panel.openPickList(Organ::ascites));
        QVERIFY(panel.openPickList(Organ::liver));
        // Only one list can be open: the heart's list is refused while the liver's is open, and
        // the liver list stays.
        QVERIFY(!panel.openPickList(Organ::heart));
        QCOMPARE(panel.pickListOrgan(), Organ::liver);
        // Positions are 1-based and bounded by the list size, so 0 and 26 are both refused for the
        // 25-entry liver list.
        QVERIFY(!panel.setEntryTicked(26, true));
        QVERIFY(!panel.setEntryTicked(0, true));
        QVERIFY(panel.selection().codes(Organ::liver).isEmpty());
    }

    void untickingTheOpenOrganKeepsItsListOpen() {
        FindingsPanel panel;
        // The gallbladder is ticked directly here, without confirming any picks.
        panel.setTicked(Organ::gallbladder, true);
        panel.openPickList(Organ::gallbladder);
        panel.setEntryTicked(3, true);
        // Unticking the organ whose list is open clears its picks and the list's ticks but leaves
        // the list open on that organ.
        panel.setTicked(Organ::gallbladder, false);
        QVERIFY(panel.pickListOpen());
        QCOMPARE(panel.pickListOrgan(), Organ::gallbladder);
        QVERIFY(!panel.pickListTicks().contains(true));
        QVERIFY(panel.selection().codes(Organ::gallbladder).isEmpty());
        QCOMPARE(panel.captionColour(Organ::gallbladder), CaptionColour::Black);
    }

    void clearingTheListKeepsTheTick() {
        FindingsPanel panel;
        // The pancreas starts ticked with one confirmed pick before its list is reopened and
        // cleared.
        pickAndConfirm(panel, Organ::pancreas, {u"胰腺结石"_s});
        panel.openPickList(Organ::pancreas);
        // Clearing drops every pick of the open list; the list stays open and the organ keeps its
        // confirmed tick, so only the caption goes back to black.
        panel.clearPickList();
        QVERIFY(panel.pickListOpen());
        QVERIFY(!panel.pickListTicks().contains(true));
        QVERIFY(panel.ticked(Organ::pancreas));
        QCOMPARE(panel.captionColour(Organ::pancreas), CaptionColour::Black);
    }

    void uterusAndPregnancyExcludeEachOther() {
        FindingsPanel panel;
        // The uterus is ticked with a confirmed pick and has its list open again before a
        // pregnancy box is ticked.
        pickAndConfirm(panel, Organ::uterus, {u"宫颈囊肿"_s});
        panel.openPickList(Organ::uterus);
        // Ticking a pregnancy stage unticks the uterus, drops its picks and closes the uterus
        // list.
        panel.setTicked(Organ::early_pregnancy, true);
        QVERIFY(!panel.ticked(Organ::uterus));
        QVERIFY(panel.selection().codes(Organ::uterus).isEmpty());
        QCOMPARE(panel.captionColour(Organ::uterus), CaptionColour::Black);
        QVERIFY(!panel.pickListOpen());
        QVERIFY(panel.ticked(Organ::early_pregnancy));

        // Confirming a pick on a later pregnancy stage ticks it and unticks the earlier stage, so
        // the stages also exclude one another.
        pickAndConfirm(panel, Organ::mid_late_pregnancy, {u"唇裂"_s});
        QVERIFY(!panel.ticked(Organ::early_pregnancy));
        panel.openPickList(Organ::uterus);
        panel.setEntryTicked(1, true);  // picked, not confirmed: blue and unticked
        // The very early stage clears the four others, including the uterus pick that was never
        // confirmed, and closes the uterus list.
        panel.setTicked(Organ::very_early_pregnancy, true);
        for (Organ other :
             {Organ::uterus, Organ::early_pregnancy, Organ::early_mid_pregnancy, Organ::mid_late_pregnancy}) {
            QCOMPARE(panel.captionColour(other), CaptionColour::Black);
            QVERIFY(!panel.ticked(other));
        }
        QVERIFY(!panel.pickListOpen());
    }

    // Ticking a box keeps its own picks and its open list; a list open on an organ outside
    // the group stays open too.
    void exclusionKeepsTheTickedOrgansPicks() {
        FindingsPanel panel;
        // Confirmed picks on a pregnancy stage, which ticking the uterus is then expected to
        // clear.
        pickAndConfirm(panel, Organ::early_mid_pregnancy, {u"脐带绕颈"_s});
        panel.openPickList(Organ::uterus);
        panel.setEntryTicked(entry(Organ::uterus, u"宫颈囊肿"_s), true);
        // The uterus is ticked while its own list is open with an unconfirmed pick.
        panel.setTicked(Organ::uterus, true);
        QCOMPARE(panel.selection().codes(Organ::uterus), u"g"_s);
        QCOMPARE(panel.pickListOrgan(), Organ::uterus);
        // The excluded stage loses its picks as well as its tick.
        QVERIFY(!panel.selection().hasPicks(Organ::early_mid_pregnancy));
        panel.confirmPickList();
        panel.openPickList(Organ::liver);
        // Ticking a stage unticks the uterus but leaves the unrelated liver list open.
        panel.setTicked(Organ::mid_late_pregnancy, true);
        QCOMPARE(panel.pickListOrgan(), Organ::liver);
        QVERIFY(!panel.ticked(Organ::uterus));
    }

    void ovulationAndAdnexaExcludeEachOther() {
        FindingsPanel panel;
        // The right adnexa gets a confirmed pick and so starts ticked.
        pickAndConfirm(panel, Organ::right_adnexa, {u"卵泡囊肿"_s});
        panel.setTicked(Organ::left_adnexa, true);
        QVERIFY(panel.ticked(Organ::right_adnexa));  // the adnexa do not exclude each other
        panel.openPickList(Organ::left_adnexa);
        // With the left adnexa list open, ticking ovulation unticks both adnexa, clears the right
        // one's picks and closes the list.
        panel.setTicked(Organ::ovulation, true);
        QVERIFY(!panel.ticked(Organ::right_adnexa));
        QVERIFY(!panel.ticked(Organ::left_adnexa));
        QVERIFY(panel.selection().codes(Organ::right_adnexa).isEmpty());
        QCOMPARE(panel.captionColour(Organ::right_adnexa), CaptionColour::Black);
        QVERIFY(!panel.pickListOpen());
        // The exclusion runs both ways: ticking an adnexa unticks ovulation, and the left adnexa
        // stays unticked.
        panel.setTicked(Organ::right_adnexa, true);
        QVERIFY(!panel.ticked(Organ::ovulation));
        QVERIFY(!panel.ticked(Organ::left_adnexa));

        // Ovulation is ticked again so that the confirm below has something to exclude.
        panel.setTicked(Organ::ovulation, true);
        pickAndConfirm(panel, Organ::left_adnexa, {u"显示不清"_s});  // confirming ticks, and so excludes
        QVERIFY(!panel.ticked(Organ::ovulation));
        QVERIFY(panel.ticked(Organ::left_adnexa));
    }

    void effusionsTurnBlueWhenTicked() {
        FindingsPanel panel;
        // An effusion box turns blue on its tick alone, with no pick list behind it; an unticked
        // effusion stays black.
        panel.setTicked(Organ::pleural_effusion, true);
        QCOMPARE(panel.captionColour(Organ::pleural_effusion), CaptionColour::Blue);
        QCOMPARE(panel.captionColour(Organ::ascites), CaptionColour::Black);
        panel.setTicked(Organ::pleural_effusion, false);
        QCOMPARE(panel.captionColour(Organ::pleural_effusion), CaptionColour::Black);
    }

    void clearAll() {
        FindingsPanel panel;
        pickAndConfirm(panel, Organ::thyroid, {u"甲状腺囊肿"_s});
        panel.setTicked(Organ::ascites, true);
        panel.openPickList(Organ::heart);
        panel.setEntryTicked(1, true);
        // The setup holds a confirmed pick, a plain tick and an unconfirmed pick in an open list;
        // clearAll has to undo all three.
        panel.clearAll();
        QVERIFY(!panel.pickListOpen());
        // The check walks every organ that organs() lists, so an organ left ticked or blue
        // anywhere fails it.
        for (const OrganInfo& o : organs()) {
            QVERIFY(!panel.ticked(o.organ));
            QVERIFY(!panel.selection().hasPicks(o.organ));
            QCOMPARE(panel.captionColour(o.organ), CaptionColour::Black);
        }
    }
};

// Runs every private slot under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestFindingsPanel)
#include "test_findings_panel.moc"
