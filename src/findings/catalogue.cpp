// The organ catalogue: 34 organs, their check boxes and their disease pick lists.
// Entry N of a list is picked under the N-th item code (see itemCodes()).
#include "findings/catalogue.h"

#include <array>

namespace lumeso::findings {

namespace {

// clang-format off
// Both eyes pick from one list.
constexpr const char* k_eye[] = {
    "白内障",  // a
    "晶状体半脱位",  // b
    "晶状体完全脱位",  // c
    "玻璃体出血",  // d
    "玻璃体机化膜",  // e
    "玻璃体部分后脱离",  // f
    "玻璃体完全后脱离",  // g
    "玻璃体脓肿",  // h
    "部分性视网膜脱离",  // i
    "完全性视网膜脱离",  // j
    "脉络膜脱离",  // k
    "视网膜母细胞瘤",  // l
    "脉络膜黑色素瘤",  // m
};
constexpr const char* k_carotid[] = {
    "右颈动脉IMT增厚",  // a
    "右颈A内膜粗糙",  // b
    "右颈总动脉斑块",  // c
    "右颈内动脉斑块",  // d
    "右颈外动脉斑块",  // e
    "右椎动脉发育细小",  // f
    "右椎动脉扭曲",  // g
    "左颈动脉IMT增厚",  // h
    "左颈A内膜粗糙",  // i
    "左颈总动脉斑块",  // j
    "左颈内动脉斑块",  // k
    "左颈外动脉斑块",  // l
    "左椎动脉发育细小",  // m
    "左椎动脉扭曲",  // n
    "右椎动脉斑块",  // o
    "左椎动脉斑块",  // p
    "右锁骨下动脉盗血",  // q
    "左锁骨下动脉盗血",  // r
};
constexpr const char* k_thyroid[] = {
    "单纯性甲状腺肿",  // a
    "结节性甲状腺肿",  // b
    "毒性弥漫性甲状腺肿",  // c
    "亚急性甲状腺炎",  // d
    "慢性淋巴性甲状腺炎",  // e
    "甲状腺囊肿",  // f
    "甲状腺腺瘤",  // g
    "甲状腺癌",  // h
};
constexpr const char* k_right_breast[] = {
    "乳腺小叶增生",  // a
    "纤维腺病型增生",  // b
    "硬化腺病型增生",  // c
    "右乳腺囊性增生",  // d
    "右乳腺实性结节",  // e
    "右乳腺炎",  // f
    "右浆细胞乳腺炎",  // g
    "右乳腺脓肿",  // h
    "右乳腺囊肿",  // i
    "右乳腺积乳囊肿",  // j
    "右乳腺纤维腺瘤",  // k
    "右乳腺癌",  // l
    "右乳腺淋巴瘤",  // m
};
constexpr const char* k_left_breast[] = {
    "乳腺小叶增生",  // a
    "纤维腺病型增生",  // b
    "硬化腺病型增生",  // c
    "左乳腺囊性增生",  // d
    "左乳腺实性结节",  // e
    "左乳腺炎",  // f
    "左浆细胞乳腺炎",  // g
    "左乳腺脓肿",  // h
    "左乳腺囊肿",  // i
    "左乳腺积乳囊肿",  // j
    "左乳腺纤维腺瘤",  // k
    "左乳腺癌",  // l
    "左乳腺淋巴瘤",  // m
};
constexpr const char* k_heart[] = {
    "心脏疾病通用模板",  // a
};
constexpr const char* k_liver[] = {
    "肝增大",  // a
    "脂肪肝",  // b
    "非均匀性脂肪肝",  // c
    "肝淤血",  // d
    "肝囊肿",  // e
    "血管瘤",  // f
    "肝内钙化",  // g
    "肝内胆管结石",  // h
    "左右肝管结石",  // i
    "肝外胆管结石",  // j
    "肝外胆管蛔虫",  // k
    "肝内胆管扩张",  // l
    "肝外胆管扩张",  // m
    "肝脓肿早期",  // n
    "肝脓肿不全液化",  // o
    "肝脓肿完全液化",  // p
    "肝炎性假瘤",  // q
    "局灶性增生",  // r
    "慢性肝病",  // s
    "肝硬化",  // t
    "肝腺瘤",  // u
    "肝细胞癌",  // v
    "肝胆管癌",  // w
    "肝转移癌",  // x
    "壶腹部癌",  // y
};
constexpr const char* k_gallbladder[] = {
    "胆囊增大",  // a
    "囊壁水肿",  // b
    "急性胆囊炎",  // c
    "慢性胆囊炎",  // d
    "胆囊沉积物",  // e
    "胆囊结石",  // f
    "泥沙样结石",  // g
    "胆囊充满结石",  // h
    "胆囊壁结石",  // i
    "胆囊息肉",  // j
    "胆囊腺肌增生症",  // k
    "胆囊腺瘤",  // l
    "胆囊癌",  // m
    "餐后胆囊未显示",  // n
    "胆囊未探及",  // o
};
constexpr const char* k_pancreas[] = {
    "水肿型胰腺炎",  // a
    "坏死型胰腺炎",  // b
    "慢性胰腺炎",  // c
    "局限性胰腺炎",  // d
    "胰腺结石",  // e
    "胰腺真性囊肿",  // f
    "胰腺假性囊肿",  // g
    "胰腺癌",  // h
    "胰岛素瘤",  // i
    "胰腺未显示",  // j
};
constexpr const char* k_spleen[] = {
    "脾肿大",  // a
    "脾静脉扩张",  // b
    "脾钙化",  // c
    "脾囊肿",  // d
    "脾实质性占位",  // e
    "副脾",  // f
    "异位脾",  // g
    "脾梗死",  // h
    "包膜下脾破裂",  // i
    "中央型脾破裂",  // j
    "真性脾破裂",  // k
    "脾未显示",  // l
    "脾未探及",  // m
};
constexpr const char* k_right_kidney[] = {
    "右输尿管结石",  // a
    "右输尿管末端结石",  // b
    "右输尿管扩张",  // c
    "右肾轻度积液",  // d
    "右肾中度积液",  // e
    "右肾重度积液",  // f
    "右肾结石",  // g
    "右肾囊肿",  // h
    "右肾盂旁囊肿",  // i
    "右肾多囊肾",  // j
    "右肾钙化灶",  // k
    "右肾钙乳症",  // l
    "右肾海绵肾",  // m
    "右肾错构瘤",  // n
    "右肾细胞癌",  // o
    "右肾盂癌",  // p
    "右肾结核",  // q
    "右肾实质挫伤",  // r
    "右肾部分裂伤",  // s
    "右肾全层裂伤",  // t
    "右肾重复肾",  // u
    "急性肾衰竭",  // v
    "右肾小",  // w
    "右肾未探及",  // x
};
constexpr const char* k_left_kidney[] = {
    "左输尿管结石",  // a
    "左输尿管末端结石",  // b
    "左输尿管扩张",  // c
    "左肾轻度积液",  // d
    "左肾中度积液",  // e
    "左肾重度积液",  // f
    "左肾结石",  // g
    "左肾囊肿",  // h
    "左肾盂旁囊肿",  // i
    "左肾多囊肾",  // j
    "左肾钙化灶",  // k
    "左肾钙乳症",  // l
    "左肾海绵肾",  // m
    "左肾错构瘤",  // n
    "左肾细胞癌",  // o
    "左肾盂癌",  // p
    "左肾结核",  // q
    "左肾实质挫伤",  // r
    "左肾部分裂伤",  // s
    "左肾全层裂伤",  // t
    "左肾重复肾",  // u
    "急性肾衰竭",  // v
    "左肾小",  // w
    "左肾未探及",  // x
};
constexpr const char* k_bladder[] = {
    "膀胱高度充盈",  // a
    "膀胱结石",  // b
    "输尿管末端囊肿",  // c
    "膀胱憩室",  // d
    "膀胱血凝块",  // e
    "膀胱小梁形成",  // f
    "膀胱颈肥厚",  // g
    "腺性膀胱炎",  // h
    "膀胱癌",  // i
    "膀胱未显示",  // j
};
constexpr const char* k_prostate[] = {
    "急性前列腺炎",  // a
    "慢性前列腺炎",  // b
    "前列腺增生",  // c
    "前列腺钙化灶",  // d
    "前列腺结石",  // e
    "尿道前列腺部结石",  // f
    "前列腺囊肿",  // g
    "前列腺癌",  // h
    "前列腺未显示",  // i
};
constexpr const char* k_seminal_vesicles[] = {
    "急性右精囊炎",  // a
    "慢性右精囊炎",  // b
    "右精囊结石",  // c
    "右精囊囊肿",  // d
    "右精囊肿瘤",  // e
    "右精囊发育不良",  // f
    "右精囊未探及",  // g
    "急性左精囊炎",  // h
    "慢性左精囊炎",  // i
    "左精囊结石",  // j
    "左精囊囊肿",  // k
    "左精囊肿瘤",  // l
    "左精囊发育不良",  // m
    "左精囊未探及",  // n
};
constexpr const char* k_right_testis[] = {
    "睾丸炎",  // a
    "睾丸鞘膜积液",  // b
    "睾丸扭转",  // c
    "附睾丸炎",  // d
    "精索静脉曲张",  // e
};
constexpr const char* k_left_testis[] = {
    "睾丸炎",  // a
    "睾丸鞘膜积液",  // b
    "睾丸扭转",  // c
    "附睾丸炎",  // d
    "精索静脉曲张",  // e
};
constexpr const char* k_stomach[] = {
    "胃下垂",  // a
    "急性糜烂性胃炎",  // b
    "慢性浅表性胃炎",  // c
    "慢性萎缩性胃炎",  // d
    "慢性肥厚性胃炎",  // e
    "十二指肠球炎",  // f
    "胃溃疡",  // g
    "十二指肠溃疡",  // h
    "胃息肉",  // i
    "贲门癌",  // j
    "胃体癌",  // k
    "幽门管癌",  // l
    "胃间质瘤",  // m
    "胃底静脉曲张",  // n
};
constexpr const char* k_intestine[] = {
    "空肠梗阻",  // a
    "回肠梗阻",  // b
    "结肠梗阻",  // c
    "肠套叠",  // d
    "大肠癌",  // e
    "系膜淋巴结肿大",  // f
};
constexpr const char* k_appendix[] = {
    "单纯性阑尾炎",  // a
    "化脓性阑尾炎",  // b
    "坏疽性阑尾炎",  // c
    "阑尾周围脓肿",  // d
    "阑尾粪石",  // e
};
constexpr const char* k_uterus[] = {
    "双子宫",  // a
    "双角子宫",  // b
    "纵隔子宫",  // c
    "宫内节育环",  // d
    "节育环下移",  // e
    "节育环嵌顿",  // f
    "宫颈囊肿",  // g
    "浆膜下肌瘤",  // h
    "肌壁间肌瘤",  // i
    "粘膜下肌瘤",  // j
    "子宫多发肌瘤",  // k
    "子宫腺肌症",  // l
    "子宫内膜增厚",  // m
    "子宫内膜息肉",  // n
    "子宫内膜癌",  // o
    "完全性葡萄胎",  // p
    "侵袭性葡萄胎",  // q
    "绒毛膜癌",  // r
    "宫颈癌",  // s
    "宫颈残端",  // t
    "子宫全切术后",  // u
    "幼稚子宫",  // v
    "始基子宫",  // w
    "子宫直肠窝积液",  // x
    "子宫附件显示不清",  // y
};
// Both adnexa pick from one list.
constexpr const char* k_adnexa[] = {
    "卵泡囊肿",  // a
    "黄体囊肿",  // b
    "多囊卵巢",  // c
    "黄素囊肿",  // d
    "巧克力囊肿",  // e
    "卵巢冠囊肿",  // f
    "浆液性囊腺瘤",  // g
    "浆液性乳头状囊腺瘤",  // h
    "浆液性囊腺癌",  // i
    "粘液性囊腺瘤",  // j
    "粘液性囊腺癌",  // k
    "囊性畸胎瘤",  // l
    "实质性肿瘤",  // m
    "未破裂宫外孕",  // n
    "已破裂宫外孕",  // o
    "显示不清",  // p
};
constexpr const char* k_very_early_pregnancy[] = {
    "双子宫",  // a
    "双角子宫",  // b
    "纵隔子宫",  // c
    "浆膜下肌瘤",  // d
    "肌壁间肌瘤",  // e
    "宫颈囊肿",  // f
    "宫内节育环",  // g
    "节育环下移",  // h
    "双孕囊",  // i
    "孕囊旁积液",  // j
    "子宫直肠窝积液",  // k
};
constexpr const char* k_early_pregnancy[] = {
    "双子宫",  // a
    "双角子宫",  // b
    "纵隔子宫",  // c
    "浆膜下肌瘤",  // d
    "肌壁间肌瘤",  // e
    "宫颈囊肿",  // f
    "宫内节育环",  // g
    "节育环下移",  // h
    "子宫直肠窝积液",  // i
    "双孕囊双胎",  // j
    "单孕囊双胎",  // k
    "孕囊旁积液",  // l
    "难免流产",  // m
    "不全流产",  // n
    "胚胎停止发育",  // o
    "过期流产",  // p
};
constexpr const char* k_early_mid_pregnancy[] = {
    "脐带绕颈",  // a
    "单脐动脉",  // b
    "胎盘前置状态",  // c
    "胎盘早剥",  // d
    "轮状胎盘",  // e
    "脑膨出",  // f
    "无脑儿",  // g
    "单腔心",  // h
    "脊柱裂",  // i
    "腹裂",  // j
    "胎死宫内",  // k
};
constexpr const char* k_mid_late_pregnancy[] = {
    "脐带绕颈",  // a
    "单脐动脉",  // b
    "右肾窦分离",  // c
    "左肾窦分离",  // d
    "低置胎盘",  // e
    "边缘性前置胎盘",  // f
    "部分性前置胎盘",  // g
    "中央性前置胎盘",  // h
    "轮状胎盘",  // i
    "胎盘植入",  // j
    "胎盘早剥",  // k
    "唇裂",  // l
    "脑积液",  // m
    "Dandy－Walker综合征",  // n
    "脑膨出",  // o
    "无脑儿",  // p
    "单腔心",  // q
    "脊柱裂",  // r
    "腹裂",  // s
    "十二指肠闭锁",  // t
    "结肠扩张",  // u
    "致死性软骨发育不全",  // v
    "胎死宫内",  // w
};
// Both legs pick from one list.
constexpr const char* k_leg_vessels[] = {
    "动脉硬化闭塞症",  // a
    "闭塞性脉管炎",  // b
    "急性动脉栓塞",  // c
    "真性动脉瘤",  // d
    "假性动脉瘤",  // e
    "夹层动脉瘤",  // f
    "动静脉瘘",  // g
    "深静脉瓣功能不全",  // h
    "穿静脉瓣功能不全",  // i
    "浅静脉瓣功能不全",  // j
    "深静脉血栓形成",  // k
    "血栓性静脉炎",  // l
};
constexpr const char* k_body_surface[] = {
    "淋巴结反应性增生",  // a
    "急性淋巴结炎",  // b
    "慢性淋巴结增生",  // c
    "淋巴结结核",  // d
    "霍奇金氏病",  // e
    "非霍奇金淋巴瘤",  // f
    "淋巴结转移癌",  // g
    "腘窝囊肿",  // h
    "滑膜/腱鞘囊肿",  // i
    "软组织脂肪瘤",  // j
    "软组织血管瘤",  // k
    "软组织纤维瘤",  // l
    "弹力纤维瘤",  // m
    "神经纤维瘤",  // n
    "神经鞘瘤",  // o
    "皮脂腺囊肿",  // p
    "表皮样囊肿",  // q
    "假性动脉瘤",  // r
    "蜂窝组织炎",  // s
    "软组织脓肿",  // t
    "软组织血肿",  // u
    "软组织淋巴水肿",  // v
    "男性乳腺增生",  // w
    "女童乳腺发育",  // x
    "腹股沟斜疝",  // y
    "腹股沟直疝",  // z
    "股疝",  // 0
};

//                 organ                           identifier               control            caption       page row col  diseases
constexpr std::array<OrganInfo, kOrganCount> kOrgans = {{
    {Organ::right_eye, "right_eye", "右眼选择框", "右眼", 1, 1, 5, k_eye},
    {Organ::left_eye, "left_eye", "左眼选择框", "左眼", 1, 1, 6, k_eye},
    {Organ::carotid, "carotid", "颈动脉选择框", "颈动脉", 1, 2, 1, k_carotid},
    {Organ::thyroid, "thyroid", "甲状腺选择框", "甲状腺", 0, 2, 5, k_thyroid},
    {Organ::right_breast, "right_breast", "右乳房选择框", "右乳房", 0, 3, 5, k_right_breast},
    {Organ::left_breast, "left_breast", "左乳房选择框", "左乳房", 0, 3, 6, k_left_breast},
    {Organ::heart, "heart", "心脏选择框", "心脏", 0, 2, 6, k_heart},
    {Organ::liver, "liver", "肝脏选择框", "肝脏", 0, 1, 1, k_liver},
    {Organ::gallbladder, "gallbladder", "胆囊选择框", "胆囊", 0, 1, 2, k_gallbladder},
    {Organ::pancreas, "pancreas", "胰腺选择框", "胰腺", 0, 1, 3, k_pancreas},
    {Organ::spleen, "spleen", "脾脏选择框", "脾脏", 0, 1, 4, k_spleen},
    {Organ::right_kidney, "right_kidney", "右肾选择框", "右肾", 0, 1, 5, k_right_kidney},
    {Organ::left_kidney, "left_kidney", "左肾选择框", "左肾", 0, 1, 6, k_left_kidney},
    {Organ::bladder, "bladder", "膀胱选择框", "膀胱", 0, 2, 1, k_bladder},
    {Organ::prostate, "prostate", "前列腺选择框", "前列腺", 0, 2, 2, k_prostate},
    {Organ::seminal_vesicles, "seminal_vesicles", "精囊选择框", "精囊", 1, 1, 2, k_seminal_vesicles},
    {Organ::right_testis, "right_testis", "右睾丸选择框", "右睾丸", 1, 1, 3, k_right_testis},
    {Organ::left_testis, "left_testis", "左睾丸选择框", "左睾丸", 1, 1, 4, k_left_testis},
    {Organ::stomach, "stomach", "胃选择框", "胃", 0, 2, 3, k_stomach},
    {Organ::intestine, "intestine", "肠选择框", "肠", 1, 1, 1, k_intestine},
    {Organ::appendix, "appendix", "阑尾选择框", "阑尾", 0, 2, 4, k_appendix},
    {Organ::uterus, "uterus", "子宫选择框", "子宫", 0, 3, 1, k_uterus},
    {Organ::right_adnexa, "right_adnexa", "右附件选择框", "右附件", 0, 3, 2, k_adnexa},
    {Organ::left_adnexa, "left_adnexa", "左附件选择框", "左附件", 0, 3, 3, k_adnexa},
    {Organ::ovulation, "ovulation", "排卵选择框", "测排卵", 0, 3, 4, {}},
    {Organ::very_early_pregnancy, "very_early_pregnancy", "早早孕选择框", "早早孕", 0, 4, 1, k_very_early_pregnancy},
    {Organ::early_pregnancy, "early_pregnancy", "早孕选择框", "早孕", 0, 4, 2, k_early_pregnancy},
    {Organ::early_mid_pregnancy, "early_mid_pregnancy", "早中孕选择框", "早中孕", 0, 4, 3, k_early_mid_pregnancy},
    {Organ::mid_late_pregnancy, "mid_late_pregnancy", "中晚孕选择框", "中晚孕", 0, 4, 4, k_mid_late_pregnancy},
    {Organ::right_leg_vessels, "right_leg_vessels", "右腿选择框", "右腿血管", 1, 2, 2, k_leg_vessels},
    {Organ::left_leg_vessels, "left_leg_vessels", "左腿选择框", "左腿血管", 1, 2, 3, k_leg_vessels},
    {Organ::body_surface, "body_surface", "体表选择框", "体表检查", 1, 2, 4, k_body_surface},
    {Organ::pleural_effusion, "pleural_effusion", "胸水选择框", "胸腔积液", 1, 2, 5, {}},
    {Organ::ascites, "ascites", "腹水选择框", "腹腔积液", 1, 2, 6, {}},
}};
// clang-format on
constexpr char16_t kItemCodes[] = u"abcdefghijklmnopqrstuvwxyz0123456789~!@#$%^&*-=_+<>/\\αβγδεζηθλμ";
static_assert(std::size(kItemCodes) - 1 == kItemCodeCount);

}  // namespace

std::span<const OrganInfo> organs() { return kOrgans; }

const OrganInfo& info(Organ organ) { return kOrgans[number(organ) - 1]; }

std::optional<Organ> organByNumber(int number) {
    if (number < 1 || number > kOrganCount)
        return std::nullopt;
    return static_cast<Organ>(number);
}

std::optional<Organ> organByIdentifier(QStringView identifier) {
    for (const OrganInfo& o : kOrgans)
        if (identifier == QLatin1StringView(o.identifier))
            return o.organ;
    return std::nullopt;
}

QString identifier(Organ organ) { return QString::fromLatin1(info(organ).identifier); }

QString caption(Organ organ) { return QString::fromUtf8(info(organ).caption); }

QStringList diseaseTexts(Organ organ) {
    QStringList texts;
    for (const char* text : info(organ).diseases)
        texts.append(QString::fromUtf8(text));
    return texts;
}

QChar codeAt(int position) {
    if (position < 1 || position > kItemCodeCount)
        return {};
    return QChar(kItemCodes[position - 1]);
}

int positionOfCode(QStringView code) {
    if (code.size() != 1)
        return 0;
    for (int i = 0; i < kItemCodeCount; ++i)
        if (code.at(0) == QChar(kItemCodes[i]))
            return i + 1;
    return 0;
}

QString diseaseText(Organ organ, QChar code) {
    const int position = positionOfCode(QStringView(&code, 1));
    const auto list = info(organ).diseases;
    if (position == 0 || position > static_cast<int>(list.size()))
        return {};
    return QString::fromUtf8(list[position - 1]);
}

}  // namespace lumeso::findings
