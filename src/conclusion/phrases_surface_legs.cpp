/*
 * Builds the conclusion phrases for lumps under the skin and for lower-limb vessel findings. Each
 * function hands a code-to-text table to commaJoinPicked, then wraps the joined text with closed
 * and textPhrase.
 */
#include "conclusion/phrase.h"
#include "conclusion/phrase_table.h"

namespace lumeso::conclusion::phrases {

using namespace phrase_table;

namespace {

// Rows are keyed by one character each. After 'z' the keys continue with '0', so a new row needs a
// key that no other row in this table uses.
constexpr CodeText bodySurfaceRows[] = {
    {u'a', u"皮下椭圆形结节（考虑淋巴结反应性增生）"},
    {u'b', u"皮下类圆形结节（考虑急性淋巴结炎）"},
    {u'c', u"皮下椭圆形结节（考虑慢性淋巴结增生）"},
    {u'd', u"皮下椭圆形结节（考虑淋巴结结核）"},
    {u'e', u"皮下椭圆形结节（考虑霍奇金氏病）"},
    {u'f', u"皮下椭圆形结节（考虑非霍奇金淋巴瘤）"},
    {u'g', u"皮下形态不规整结节（考虑淋巴结转移癌）"},
    {u'h', u"腘窝囊性占位（考虑腘窝囊肿）"},
    {u'i', u"囊性占位（考虑滑膜囊肿/腱鞘囊肿）"},
    {u'j', u"皮下实质性占位（考虑脂肪瘤）"},
    {u'k', u"皮下实质性占位（考虑血管瘤）"},
    {u'l', u"皮下实质性占位（考虑纤维瘤）"},
    {u'm', u"皮下实质性占位（考虑弹力纤维瘤）"},
    {u'n', u"皮下实质性占位（考虑神经纤维瘤）"},
    {u'o', u"皮下实质性占位（考虑神经鞘瘤）"},
    {u'p', u"皮下实质性占位（考虑皮脂腺囊肿）"},
    {u'q', u"皮下实质性占位（考虑表皮样囊肿）"},
    {u'r', u"皮下搏动性囊性回声（考虑假性动脉瘤）"},
    {u's', u"皮下软组织肿胀回声不均（考虑蜂窝组织炎）"},
    {u't', u"皮下不规则弱回声区（考虑皮下软组织脓肿）"},
    {u'u', u"皮下不均质低回声区（考虑皮下软组织血肿）"},
    {u'v', u"皮下组织增厚（考虑淋巴水肿）"},
    {u'w', u"乳头后方低回声组织（考虑男性乳腺增生）"},
    {u'x', u"乳头后方低回声组织（考虑乳腺腺体早发育）"},
    {u'y', u"腹股沟区囊实混合性肿物（考虑腹股沟斜疝）"},
    {u'z', u"腹股沟区囊实混合性肿物（考虑腹股沟直疝）"},
    {u'0', u"腹股沟区囊实混合性肿物（考虑股疝）"},
};

// Written after the side word; both legs are never merged into one "双" phrase.
constexpr CodeText legVesselRows[] = {
    {u'a', u"下肢动脉硬化闭塞症"},
    {u'b', u"下肢血栓闭塞性脉管炎"},
    {u'c', u"下肢急性动脉栓塞"},
    {u'd', u"下肢真性动脉瘤"},
    {u'e', u"下肢假性动脉瘤"},
    {u'f', u"下肢夹层动脉瘤"},
    {u'g', u"下肢动静脉瘘"},
    {u'k', u"下肢深静脉血栓形成"},
    {u'l', u"下肢血栓性静脉炎"},
    {u'h', u"下肢深静脉瓣功能不全"},
    {u'i', u"下肢穿静脉瓣功能不全"},
    {u'j', u"下肢浅静脉瓣功能不全"},
};

}  // namespace

// Only this phrase is hidden when no row was picked; legVessels keeps whatever shown value
// textPhrase gives it.
Phrase bodySurface(const PhraseInput& input) {
    FormJoin join;
    commaJoinPicked(join, input, bodySurfaceRows);
    Phrase phrase = textPhrase(closed(join.text()));
    phrase.shown = !join.isEmpty();
    return phrase;
}

// The rows go over in table order, not code order, so 'k' and 'l' come before 'h', 'i' and 'j'.
Phrase legVessels(const PhraseInput& input) {
    FormJoin join;
    // The side word is passed to the join with the rows, and no two-sided form is built.
    commaJoinPicked(join, input, legVesselRows, input.sideWord);
    return textPhrase(closed(join.text()));
}

}  // namespace lumeso::conclusion::phrases
