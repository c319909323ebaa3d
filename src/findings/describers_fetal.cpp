// The fetus paragraph of the two later pregnancy stages. Each slot starts from its normal
// wording; picked findings replace or extend it, later rules winning over earlier ones.
#include "findings/describer.h"
#include "findings/describer_rules.h"

namespace lumeso::findings::describers {

using namespace Qt::StringLiterals;

namespace {

// Anomaly wordings both stages use; a stage may add to them.
namespace anomaly {
const QString encephalocele = u"颅骨光环连续性中断，宽约cm，缺口处可见囊实性包块向外突出，双顶径mm，"_s;
const QString anencephaly = u"头部未见圆形颅骨光环，仅见一团强回声，大小约mmXmmXmm，"_s;
const QString singleVentricle = u"心脏四腔结构消失，仅见一个心房一个心室，"_s;
const QString singleVentricleFlow = u"CDFI只显示一条房室血流，"_s;
const QString spinaBifida = u"脊柱失去正常平行结构，腰骶部回声紊乱，向外突起一包块，大小约mmXmmXmm，"_s;
const QString gastroschisis = u"腹壁连续性中断，腹腔脏器由此脱入羊水中，在羊水中漂浮，"_s;
}  // namespace anomaly

// Placental abruption reads the same at both stages.
void placentalAbruption(QString& placenta, QString& fluid) {
    placenta += u"胎盘与子宫壁间见形态不规则边缘粗糙的无回声区，内散在斑点状强回声，胎盘明显增厚达mm，向羊膜腔膨出，"_s;
    fluid = u"羊水深径mm，羊水指数mm，羊水中散在点状高回声，"_s;
}

// Death in utero reads the same at both stages in these slots.
void deathInUtero(QString& fluid, QString& placenta, QString& heart, QString& head) {
    fluid = u"羊水减少，羊水无回声区内悬浮斑点状回声，深径mm，"_s;
    placenta = u"胎盘肿胀厚达mm，"_s;
    heart = u"胸廓塌陷，胎心胎动消失，"_s;
    head = u"颅骨呈叠瓦状，双顶径mm，颅内结构不清，"_s;
}

}  // namespace

Description earlyMidPregnancy(const DescriberInput& in) {
    QString cord;
    QString vessels;
    QString placenta = u"胎盘0级附着于壁，厚mm，"_s;
    QString fluid = u"羊水深径mm，"_s;
    QString head = u"颅骨光环完整，双顶径mm，头围mm，"_s;
    QString heart = u"可见胎心博动及胎动，心率次/分，律齐，"_s;
    QString spine = u"脊柱排列规整，头臀长mm，"_s;
    QString abdomen = u"腹部未见明显异常回声，"_s;

    if (in.has(u'a'))  // 脐带绕颈
        cord = u"可见脐带绕颈圈，"_s;
    if (in.has(u'b'))  // 单脐动脉
        vessels = in.form(u"CDFI仅见一条脐动脉一条脐静脉。"_s, u"脐带仅见一条脐动脉一条脐静脉。"_s);
    addWhenPicked(
        in,
        placenta,
        {
            {u'c', u"胎盘下缘达到/覆盖宫颈内口，"_s},  // 胎盘前置状态
            {u'e', u"胎盘侧局部呈柱状体样横越羊膜腔与对侧胎盘相连，柱体内部回声与胎盘实质回声相似，"_s},  // 轮状胎盘
        });
    if (in.has(u'd'))  // 胎盘早剥
        placentalAbruption(placenta, fluid);
    replaceWhenPicked(in,
                      head,
                      {
                          {u'f', anomaly::encephalocele},  // 脑膨出
                          {u'g', anomaly::anencephaly},    // 无脑儿
                      });
    if (in.has(u'h'))  // 单腔心
        heart = anomaly::singleVentricle + colourOnly(in, anomaly::singleVentricleFlow) + u"心率次/分，律齐，"_s;
    if (in.has(u'i'))  // 脊柱裂
        spine = anomaly::spinaBifida;
    if (in.has(u'j'))  // 腹裂
        abdomen = anomaly::gastroschisis;
    if (in.has(u'k')) {  // 胎死宫内; in B-mode the vessels keep what they had
        if (in.colour())
            vessels = u"未探及脐带血流信号。"_s;
        abdomen = u"胸腹部及肢体皮下组织层呈双层回声，"_s;
        deathInUtero(fluid, placenta, heart, head);
    }

    QString text = u"宫内可见1个胎儿，胎方位位，"_s + head + cord + spine + u"股骨长mm，"_s + heart + abdomen + placenta
                   + fluid + vessels;
    text.back() = u'。';  // one full stop ends the paragraph, after a comma or the vessels' stop
    return {text, true};
}

Description midLatePregnancy(const DescriberInput& in) {
    QString vessels = u"脐带可见2根脐动脉及1根脐静脉"_s + fullStopTail(in, u"，脐动脉血流S/D=。"_s);
    QString cord = u"无脐带绕颈，"_s;
    QString placenta = u"胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，"_s;
    QString fluid = u"羊水深径mm，羊水指数mm，"_s;
    QString lip;
    QString head = u"颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，"_s;
    QString heart = u"四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，"_s;
    QString spine = u"脊柱连续整齐，"_s;
    QString abdomen = u"腹壁完整，肝脏、胃泡、肾、膀胱可见，"_s;
    QString femur = u"股骨长mm，"_s;

    if (in.has(u'b'))  // 单脐动脉
        vessels = u"脐带横切面呈“吕”字形，"_s + colourOnly(in, u"CDFI仅见一条脐动脉一条脐静脉，脐动脉血流S/D=，"_s);
    if (in.has(u'a'))  // 脐带绕颈
        cord = u"脐带绕颈圈，"_s;
    // 低置胎盘 (e) keeps the default placenta, whose open distance to the internal os stands for it.
    replaceWhenPicked(
        in,
        placenta,
        {
            {u'f', u"胎盘位于子宫壁，厚mm，成熟度级，下缘紧靠子宫颈内口，未覆盖子宫颈内口，"_s},  // 边缘性前置胎盘
            {u'g', u"胎盘位于子宫壁，厚mm，成熟度级，胎盘部分实质回声覆盖子宫颈内口，"_s},    // 部分性前置胎盘
            {u'h', u"胎盘位于子宫下段，厚mm，成熟度级，胎盘实质回声完全覆盖子宫颈内口，"_s},  // 中央性前置胎盘
        });
    addWhenPicked(
        in,
        placenta,
        {
            {u'i', u"胎盘边缘呈环状/片/柱状突向羊膜腔，胎盘边缘突起处的内部回声与胎盘实质回声相似，"_s},  // 轮状胎盘
            {u'j',
             u"胎盘部明显增厚，内见多个不规则无回声区，其内呈翻滚云雾状，"_s + colourOnly(in, u"内未见血流信号，"_s)
                 + u"胎盘后间隙消失，胎盘附着处子宫肌层菲薄/消失，"_s
                 + colourOnly(in, u"血流信号丰富，"_s)},  // 胎盘植入
        });
    if (in.has(u'k'))  // 胎盘早剥
        placentalAbruption(placenta, fluid);
    if (in.has(u'l'))  // 唇裂
        lip = u"面部冠状切面见唇弓回声中断，呈溃堤状，上唇结节回声消失，"_s;
    replaceWhenPicked(
        in,
        head,
        {
            {u'm', u"颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室扩大，脑组织受压，脑室率>0.5，"_s},  // 脑积液
            {u'n',
             u"颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室无扩张，两侧小脑半球分开，蚓部缺如，颅后窝池明显增大，第四脑室增大，两者呈管状连通，"_s},  // Dandy－Walker综合征
            {u'o', anomaly::encephalocele + u"头围mm，脑中线居中，侧脑室未见扩张，"_s},  // 脑膨出
            {u'p', anomaly::anencephaly},                                                // 无脑儿
        });
    if (in.has(u'q'))  // 单腔心
        heart = anomaly::singleVentricle + colourOnly(in, anomaly::singleVentricleFlow)
                + u"心率次/分，律齐，双侧胎肺呈均匀中等回声，"_s;
    if (in.has(u'r'))  // 脊柱裂
        spine = anomaly::spinaBifida;
    if (in.has(u's'))  // 腹裂
        abdomen = anomaly::gastroschisis;
    addWhenPicked(in,
                  abdomen,
                  {
                      {u't', u"左上腹见两个相通的无回声区，大小分别为mmXmm、mmXmm，"_s},  // 十二指肠闭锁
                      {u'u', u"腹腔见肠袢扩张内径大于23mm，"_s},                          // 结肠扩张
                      {u'c', u"右肾窦分离mm，"_s},                                        // 右肾窦分离
                      {u'd', u"左肾窦分离mm，"_s},                                        // 左肾窦分离
                  });
    abdomen += u"腹围mm，"_s;
    if (in.has(u'v')) {  // 致死性软骨发育不全
        abdomen = u"腹部明显膨隆，"_s + abdomen;
        femur = u"四肢长骨明显缩短，股骨长约mm，肱骨长约mm，胸围明显缩小，约mm，"_s;
        head = u"颅骨光环增大，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，"_s;
    }
    if (in.has(u'w')) {  // 胎死宫内
        abdomen = u"胸腹部及肢体皮下组织层呈双层回声，"_s + abdomen;
        vessels = in.form(u"脐带未探及血流信号。"_s, u"脐带可见2根脐动脉及1根脐静脉。"_s);
        deathInUtero(fluid, placenta, heart, head);
    }

    const QString text = u"宫内可见1个胎儿，胎方位位，"_s + head + lip + cord + spine + femur + heart + abdomen
                         + placenta + fluid + vessels + u"受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"_s;
    return {text, true};
}

}  // namespace lumeso::findings::describers
