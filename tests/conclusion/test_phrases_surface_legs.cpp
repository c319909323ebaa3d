// Conclusion phrases of body surface and leg vessels.
#include "phrase_test_support.h"

using namespace lumeso::conclusion;
using namespace phrase_test;

class TestPhrasesSurfaceLegs : public QObject {
    Q_OBJECT
private slots:
    void phrase_data() {
        addColumns();
        row("body surface direct hernia only",
            phrases::bodySurface,
            "z",
            {},
            u"腹股沟区囊实混合性肿物（考虑腹股沟直疝）。");
        // The digit code 0 sorts after a in this table: a's clause comes first and 0's follows
        // after a comma.
        row("body surface femoral hernia last",
            phrases::bodySurface,
            "0a",
            {},
            u"皮下椭圆形结节（考虑淋巴结反应性增生），腹股沟区囊实混合性肿物（考虑股疝）。");
        // r alone produces one parenthesised clause with no joining word.
        row("body surface pseudoaneurysm", phrases::bodySurface, "r", {}, u"皮下搏动性囊性回声（考虑假性动脉瘤）。");
        // For leg vessels the side word starts every clause, and clauses are joined by commas
        // rather than 伴.
        row("leg left, table order", phrases::legVessels, "ka", u"左", u"左下肢动脉硬化闭塞症，左下肢深静脉血栓形成。");
        // h comes before l in the output.
        row("leg right, thrombophlebitis before valves",
            phrases::legVessels,
            "hl",
            u"右",
            u"右下肢血栓性静脉炎，右下肢深静脉瓣功能不全。");
    }
    void phrase() { verifyRow(); }
};

QTEST_GUILESS_MAIN(TestPhrasesSurfaceLegs)
#include "test_phrases_surface_legs.moc"
