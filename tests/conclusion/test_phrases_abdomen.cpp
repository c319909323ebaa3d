/*
 * Table-driven Qt test of the conclusion phrase builders for seven abdominal organs. phrase_data
 * registers every case through finding or notShown. Each row holds an organ, a string of
 * single-character finding codes, the expected text and whether the phrase should be shown. phrase
 * then builds the phrase for that row through build and compares it. The first block checks each
 * code on its own. The second block uses code combinations to fix joining order, which code
 * suppresses another and which code replaces the rest.
 */
#include "conclusion/phrase.h"

#include "findings/catalogue.h"

#include <QTest>

#include <map>

using namespace lumeso;
using conclusion::Phrase;
using conclusion::PhraseInput;
using findings::Organ;

namespace {

// Dispatches on organ through a static map from Organ to builder function pointer, built once on
// the first call. at() throws std::out_of_range for an organ that has no entry, so a row for a new
// organ fails with an exception until its builder is added here. The PhraseInput carries the codes
// with its second member value-initialised by {}.
Phrase build(Organ organ, const QString& codes) {
    static const std::map<Organ, Phrase (*)(const PhraseInput&)> builders = {
        {Organ::stomach, conclusion::phrases::stomach},
        {Organ::liver, conclusion::phrases::liver},
        {Organ::gallbladder, conclusion::phrases::gallbladder},
        {Organ::pancreas, conclusion::phrases::pancreas},
        {Organ::spleen, conclusion::phrases::spleen},
        {Organ::appendix, conclusion::phrases::appendix},
        {Organ::intestine, conclusion::phrases::intestine},
    };
    // The codes string goes to the builder unchanged, so the order of letters in a row is the
    // order the builder receives.
    return builders.at(organ)(PhraseInput{codes, {}});
}

// Records a row expected to be shown with the given text. The values are streamed in the same
// order as the addColumn calls in phrase_data (organ, codes, text, shown), and QTest needs that
// order to match.
void finding(const char* tag, Organ organ, const char* codes, const QString& text) {
    QTest::newRow(tag) << organ << QString::fromLatin1(codes) << text << true;
}

// Records a row whose phrase must be hidden. The text is a null QString because phrase never
// compares text when shown is false.
void notShown(const char* tag, Organ organ, const char* codes) {
    QTest::newRow(tag) << organ << QString::fromLatin1(codes) << QString() << false;
}

}  // namespace

class TestPhrasesAbdomen : public QObject {
    Q_OBJECT
private slots:
    // QTest pairs this function with the phrase slot by its _data suffix and runs phrase once per
    // row. Each row name repeats the organ and codes so a failure names its case.
    void phrase_data() {
        // Organ is a custom enum, so using it as a column relies on QTest being able to store it
        // as a metatype.
        QTest::addColumn<Organ>("organ");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");

        // Every row of every table on its own.
        finding("stomach a", Organ::stomach, "a", QStringLiteral("胃下垂。"));
        finding("stomach b", Organ::stomach, "b", QStringLiteral("急性糜烂性胃炎。"));
        finding("stomach c", Organ::stomach, "c", QStringLiteral("慢性浅表性胃炎。"));
        finding("stomach d", Organ::stomach, "d", QStringLiteral("慢性萎缩性胃炎。"));
        finding("stomach e", Organ::stomach, "e", QStringLiteral("慢性肥厚性胃炎。"));
        finding("stomach f", Organ::stomach, "f", QStringLiteral("十二指肠球炎。"));
        finding("stomach g", Organ::stomach, "g", QStringLiteral("胃溃疡声像。"));
        finding("stomach h", Organ::stomach, "h", QStringLiteral("十二指肠溃疡声像。"));
        finding("stomach i", Organ::stomach, "i", QStringLiteral("胃粘膜隆起样病变（胃息肉可能）。"));
        finding("stomach j", Organ::stomach, "j", QStringLiteral("贲门部实质性肿块伴贲门狭窄（贲门癌可能）。"));
        finding("stomach k", Organ::stomach, "k", QStringLiteral("胃壁实质性肿块（胃癌可能）。"));
        finding("stomach l", Organ::stomach, "l", QStringLiteral("幽门管实质性肿块伴幽门梗阻（幽门癌可能）。"));
        finding("stomach m", Organ::stomach, "m", QStringLiteral("粘膜下实质性占位（胃间质瘤可能）。"));
        finding("stomach n", Organ::stomach, "n", QStringLiteral("贲门胃底静脉曲张。"));
        // Liver rows appear in this order (c before b, then t, s, d and so on), which is not
        // alphabetical. The combination rows below rely on the same order: liver "bd" gives b's
        // text before d's.
        finding("liver c", Organ::liver, "c", QStringLiteral("非均匀性脂肪肝（脂肪肝中存在小范围相对正常肝组织）。"));
        finding("liver b", Organ::liver, "b", QStringLiteral("脂肪肝。"));
        finding("liver t", Organ::liver, "t", QStringLiteral("肝硬化。"));
        finding("liver s", Organ::liver, "s", QStringLiteral("肝实质回声弥漫性增粗（慢性肝病可能）。"));
        finding("liver d", Organ::liver, "d", QStringLiteral("肝淤血。"));
        finding("liver u", Organ::liver, "u", QStringLiteral("肝实质性占位（肝腺瘤可能）。"));
        finding("liver v", Organ::liver, "v", QStringLiteral("肝实质性占位（肝细胞癌可能）。"));
        finding("liver w", Organ::liver, "w", QStringLiteral("肝实质性占位（肝胆管癌可能）。"));
        finding("liver x", Organ::liver, "x", QStringLiteral("肝实质性占位（肝转移癌可能）。"));
        finding("liver a", Organ::liver, "a", QStringLiteral("肝增大。"));
        finding("liver e", Organ::liver, "e", QStringLiteral("肝囊肿。"));
        finding("liver f", Organ::liver, "f", QStringLiteral("肝实质性占位（肝血管瘤可能）。"));
        finding("liver g", Organ::liver, "g", QStringLiteral("肝内钙化块。"));
        finding("liver n", Organ::liver, "n", QStringLiteral("肝内低回声病灶（肝脓肿早期可能）。"));
        finding("liver o", Organ::liver, "o", QStringLiteral("肝内混合回声病灶（肝脓肿不全液化可能）。"));
        finding("liver p", Organ::liver, "p", QStringLiteral("肝内囊性病灶（肝脓肿完全液化可能性大）。"));
        finding("liver q", Organ::liver, "q", QStringLiteral("肝内低回声病灶（肝炎性假瘤可能）。"));
        finding("liver r", Organ::liver, "r", QStringLiteral("肝实质性占位（肝局灶性增生可能）。"));
        finding("liver h", Organ::liver, "h", QStringLiteral("肝内胆管结石。"));
        finding("liver i", Organ::liver, "i", QStringLiteral("左右肝管结石。"));
        finding("liver j", Organ::liver, "j", QStringLiteral("肝外胆管结石。"));
        finding("liver k", Organ::liver, "k", QStringLiteral("肝外胆管蛔虫。"));
        finding("liver m",
                Organ::liver,
                "m",
                QStringLiteral("肝外胆管扩张（可见于部分正常老年人，不排除肝外胆管远端梗阻可能）。"));
        finding("liver y", Organ::liver, "y", QStringLiteral("壶腹部实质性占位（壶腹部癌可能）。"));
        finding("gallbladder a", Organ::gallbladder, "a", QStringLiteral("胆囊增大。"));
        finding(
            "gallbladder b", Organ::gallbladder, "b", QStringLiteral("胆囊壁水肿(见于右心衰、肝硬化、急性肝炎等)。"));
        finding("gallbladder j", Organ::gallbladder, "j", QStringLiteral("胆囊息肉。"));
        finding("gallbladder k", Organ::gallbladder, "k", QStringLiteral("胆囊壁增厚（胆囊腺肌增生症可能）。"));
        finding("gallbladder l", Organ::gallbladder, "l", QStringLiteral("胆囊实质性占位（胆囊腺瘤可能）。"));
        finding("gallbladder m", Organ::gallbladder, "m", QStringLiteral("胆囊实质性占位（胆囊癌可能）。"));
        finding("gallbladder i", Organ::gallbladder, "i", QStringLiteral("胆囊壁胆固醇结晶。"));
        finding("gallbladder e", Organ::gallbladder, "e", QStringLiteral("胆囊沉积物。"));
        finding("gallbladder f", Organ::gallbladder, "f", QStringLiteral("胆囊结石。"));
        finding("gallbladder g", Organ::gallbladder, "g", QStringLiteral("胆囊泥沙样结石。"));
        finding("gallbladder h", Organ::gallbladder, "h", QStringLiteral("胆囊充满结石。"));
        finding("gallbladder c", Organ::gallbladder, "c", QStringLiteral("急性胆囊炎。"));
        finding("gallbladder d", Organ::gallbladder, "d", QStringLiteral("慢性胆囊炎。"));
        finding("pancreas a", Organ::pancreas, "a", QStringLiteral("水肿型胰腺炎。"));
        finding("pancreas b", Organ::pancreas, "b", QStringLiteral("坏死型胰腺炎。"));
        finding("pancreas c", Organ::pancreas, "c", QStringLiteral("慢性胰腺炎。"));
        finding("pancreas d", Organ::pancreas, "d", QStringLiteral("胰腺低回声肿物（局限性胰腺炎可能）。"));
        finding("pancreas e", Organ::pancreas, "e", QStringLiteral("胰腺结石。"));
        finding("pancreas f", Organ::pancreas, "f", QStringLiteral("胰腺真性囊肿。"));
        finding("pancreas g", Organ::pancreas, "g", QStringLiteral("胰腺假性囊肿。"));
        finding("pancreas h", Organ::pancreas, "h", QStringLiteral("胰腺癌。"));
        finding("pancreas i", Organ::pancreas, "i", QStringLiteral("胰岛素瘤。"));
        finding("spleen c", Organ::spleen, "c", QStringLiteral("脾钙化灶。"));
        finding("spleen d", Organ::spleen, "d", QStringLiteral("脾囊肿。"));
        finding("spleen e", Organ::spleen, "e", QStringLiteral("脾实质性占位。"));
        finding("spleen f", Organ::spleen, "f", QStringLiteral("副脾。"));
        finding("spleen g", Organ::spleen, "g", QStringLiteral("异位脾。"));
        finding("spleen h", Organ::spleen, "h", QStringLiteral("脾梗死。"));
        finding("spleen i", Organ::spleen, "i", QStringLiteral("包膜下脾破裂。"));
        finding("spleen j", Organ::spleen, "j", QStringLiteral("中央型脾破裂。"));
        finding("spleen k", Organ::spleen, "k", QStringLiteral("真性脾破裂。"));
        finding("spleen a", Organ::spleen, "a", QStringLiteral("脾肿大。"));
        finding("spleen b", Organ::spleen, "b", QStringLiteral("脾静脉扩张。"));
        finding("appendix a", Organ::appendix, "a", QStringLiteral("阑尾区腊肠样盲管——考虑单纯性阑尾炎。"));
        finding("appendix ae",
                Organ::appendix,
                "ae",
                QStringLiteral("阑尾区腊肠样盲管伴管腔强回声团——考虑单纯性阑尾炎伴阑尾粪石。"));
        finding("appendix b", Organ::appendix, "b", QStringLiteral("阑尾区腊肠样肿物——考虑化脓性阑尾炎。"));
        finding("appendix be",
                Organ::appendix,
                "be",
                QStringLiteral("阑尾区腊肠样肿物伴管腔强回声团——考虑化脓性阑尾炎伴阑尾粪石。"));
        finding("appendix c", Organ::appendix, "c", QStringLiteral("阑尾区肿物——考虑坏疽性阑尾炎。"));
        finding(
            "appendix ce", Organ::appendix, "ce", QStringLiteral("阑尾区肿物伴强回声团——考虑坏疽性阑尾炎伴阑尾粪石。"));
        finding("appendix d", Organ::appendix, "d", QStringLiteral("阑尾区混合回声包块——考虑阑尾周围脓肿。"));
        finding(
            "appendix de", Organ::appendix, "de", QStringLiteral("阑尾区混合回声包块——考虑阑尾周围脓肿伴阑尾粪石。"));
        finding("intestine a", Organ::intestine, "a", QStringLiteral("考虑空肠梗阻可能。"));
        finding("intestine b", Organ::intestine, "b", QStringLiteral("考虑回肠梗阻可能。"));
        finding("intestine c", Organ::intestine, "c", QStringLiteral("考虑结肠梗阻可能。"));
        finding("intestine d", Organ::intestine, "d", QStringLiteral("腹部包块（考虑肠套叠可能）。"));
        finding("intestine e", Organ::intestine, "e", QStringLiteral("腹部包块（结肠癌可能）。"));
        finding("intestine f", Organ::intestine, "f", QStringLiteral("肠系膜间低回声结节（考虑肠系膜淋巴结肿大）。"));

        // Joining order, suppression and precedence.
        finding("liver bc", Organ::liver, "bc", QStringLiteral("非均匀性脂肪肝（脂肪肝中存在小范围相对正常肝组织）。"));
        // "st" gives only t's text, and "jm" below gives only j's text: in each pair one code
        // suppresses the other.
        finding("liver st", Organ::liver, "st", QStringLiteral("肝硬化。"));
        finding("liver jm", Organ::liver, "jm", QStringLiteral("肝外胆管结石。"));
        // The output follows table order rather than the order of the codes. Spleen "ad" puts d's
        // text first because d's row comes before a's, and the two are joined with 伴.
        finding("spleen ad", Organ::spleen, "ad", QStringLiteral("脾囊肿伴脾肿大。"));
        // With b present, c adds nothing, while e still turns b's text into its combined form. The
        // result equals the "be" row above.
        finding("appendix bce",
                Organ::appendix,
                "bce",
                QStringLiteral("阑尾区腊肠样肿物伴管腔强回声团——考虑化脓性阑尾炎伴阑尾粪石。"));
        // "ca" yields a's text before c's even though c is typed first. This confirms that the
        // order of letters in the input does not decide the order of the output.
        finding("stomach ca", Organ::stomach, "ca", QStringLiteral("胃下垂伴慢性浅表性胃炎。"));
        // l has no row in the first block, so this is its only single-code check.
        finding("liver l", Organ::liver, "l", QStringLiteral("肝内胆管扩张。"));
        finding("liver bd", Organ::liver, "bd", QStringLiteral("脂肪肝伴肝淤血。"));
        // y wins over m: the result equals y alone.
        finding("liver ym", Organ::liver, "ym", QStringLiteral("壶腹部实质性占位（壶腹部癌可能）。"));
        // o replaces other findings: "fo" and "o" give the same text, and f leaves no trace.
        finding("gallbladder fo", Organ::gallbladder, "fo", QStringLiteral("胆囊未探及。"));
        finding("gallbladder o", Organ::gallbladder, "o", QStringLiteral("胆囊未探及。"));
        // m has no single-code row above. Here it replaces d, and the result is the same whether
        // or not another finding is ticked.
        finding("spleen dm", Organ::spleen, "dm", QStringLiteral("脾未探及。"));
        // e alone already produces the combined text of "ae", so e implies a's finding when no
        // other base code is given.
        finding("appendix e",
                Organ::appendix,
                "e",
                QStringLiteral("阑尾区腊肠样盲管伴管腔强回声团——考虑单纯性阑尾炎伴阑尾粪石。"));
        // "da" gives a's text alone: a takes precedence over d, and d's text disappears.
        finding("appendix da", Organ::appendix, "da", QStringLiteral("阑尾区腊肠样盲管——考虑单纯性阑尾炎。"));
        // Intestine joins a before f with 伴, following table order, not the order "fa" was typed.
        finding("intestine fa",
                Organ::intestine,
                "fa",
                QStringLiteral("考虑空肠梗阻可能伴肠系膜间低回声结节（考虑肠系膜淋巴结肿大）。"));
        // The six hidden rows show that gallbladder n, pancreas j and spleen l hide the phrase
        // even next to codes that would otherwise replace everything, such as gallbladder o and
        // spleen m.
        notShown("gallbladder fn", Organ::gallbladder, "fn");
        notShown("gallbladder on", Organ::gallbladder, "on");
        notShown("pancreas j", Organ::pancreas, "j");
        notShown("pancreas aj", Organ::pancreas, "aj");
        notShown("spleen l", Organ::spleen, "l");
        notShown("spleen mla", Organ::spleen, "mla");
    }
    // shown is compared first. The text is compared only for shown rows, so notShown rows pass
    // whatever text the builder leaves.
    void phrase() {
        QFETCH(Organ, organ);
        QFETCH(QString, codes);
        QFETCH(QString, text);
        QFETCH(bool, shown);
        const Phrase result = build(organ, codes);
        QCOMPARE(result.shown, shown);
        if (shown)
            QCOMPARE(result.text, text);
    }
};

// Generates main without a GUI application object. The .moc include that follows is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestPhrasesAbdomen)
#include "test_phrases_abdomen.moc"
