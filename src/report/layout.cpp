/*
 * Holds the fixed geometry of a report in two forms, the printed page and the exported image, as
 * constant tables of text rows and underline rows that the report drawing code reads through
 * pageLayout() and imageLayout(). Each text row names where its words come from, its font, the
 * condition it is drawn under, its left edge and a PaperY position; value rows add a right edge
 * and a floor, and long texts add a bottom and a continuation heading. Rows that share a condition
 * are alternatives: the two-character and three-character caption variants place the same field at
 * two offsets. pageSetup() gives the paper sizes the page layout is drawn on.
 */
#include "report/layout.h"

#include <array>

namespace lumeso::report {

namespace {

// Captions are bold, section headings plain at the same size, and filled-in values smaller.
constexpr Font kLabel{16, true};
constexpr Font kHeading{16, false};
constexpr Font kValue{13, false};

// A PaperY holds two vertical positions; this gives both the same value for rows that do not move
// between them.
constexpr PaperY same(int y) { return {y, y}; }

// Floors for the value fields and for the long texts, kept apart from the sizes they apply to.
constexpr double kValueFloor = 8;
constexpr double kTextFloor = 10;
// Each long text ends where the next heading begins: findings stop at the impression heading
// (16900/17400), the impression at the remarks heading (20410/20910), remarks at the date row
// (23160/23860).
constexpr PaperY kFindingsBottom{16900, 17400};
constexpr PaperY kImpressionBottom{20410, 20910};
constexpr PaperY kRemarksBottom{23160, 23860};

// A caption of three characters instead of two pushes what follows it right by 564 on the page: 科室
// moves from 13000 to 13564 and the address value from 10250 to 10814, while the department value
// keeps its right edge 16630.
constexpr std::array kPageTexts = {
    TextRow{Source::Fixed, u"姓名", kLabel, When::Always, 0, same(1880)},
    TextRow{Source::Fixed, u"性别", kLabel, When::Always, 4000, same(1880)},
    TextRow{Source::Fixed, u"年龄", kLabel, When::Always, 6500, same(1880)},
    TextRow{Source::AddressCaption, nullptr, kLabel, When::Always, 9000, same(1880)},
    TextRow{Source::Fixed, u"科室", kLabel, When::TwoCharCaption, 13000, same(1880)},
    TextRow{Source::Fixed, u"科室", kLabel, When::ThreeCharCaption, 13564, same(1880)},
    TextRow{Source::Fixed, u"超声所见：", kHeading, When::Always, 0, same(9150)},
    TextRow{Source::Fixed, u"超声提示：", kHeading, When::Always, 0, {16900, 17400}},
    TextRow{Source::Fixed, u"备注：", kHeading, When::Always, 0, {20410, 20910}},
    TextRow{Source::Fixed, u"检查日期", kHeading, When::Always, 0, {23160, 23860}},
    TextRow{Source::Fixed, u"送检医师", kHeading, When::Always, 5500, {23160, 23860}},
    TextRow{Source::Fixed, u"检查医师", kHeading, When::Always, 11000, {23160, 23860}},
    TextRow{Source::Name, nullptr, kValue, When::Always, 1250, same(1880), 3900, kValueFloor},
    TextRow{Source::Sex, nullptr, kValue, When::Always, 5250, same(1880), 6400, kValueFloor},
    TextRow{Source::Age, nullptr, kValue, When::Always, 7750, same(1880), 8900, kValueFloor},
    TextRow{Source::Address, nullptr, kValue, When::TwoCharCaption, 10250, same(1880), 12900, kValueFloor},
    TextRow{Source::Address, nullptr, kValue, When::ThreeCharCaption, 10814, same(1880), 13464, kValueFloor},
    TextRow{Source::Department, nullptr, kValue, When::TwoCharCaption, 14250, same(1880), 16630, kValueFloor},
    TextRow{Source::Department, nullptr, kValue, When::ThreeCharCaption, 14814, same(1880), 16630, kValueFloor},
    TextRow{Source::Findings,
            nullptr,
            kValue,
            When::Always,
            0,
            same(9750),
            0,
            kTextFloor,
            74,
            kFindingsBottom,
            u"超声所见（续）："},
    TextRow{Source::Impression,
            nullptr,
            kValue,
            When::Always,
            0,
            {17500, 18000},
            0,
            kTextFloor,
            74,
            kImpressionBottom,
            u"超声提示（续）："},
    TextRow{Source::ExamDate, nullptr, kValue, When::Always, 2300, {23160, 23860}, 5400, kValueFloor},
    TextRow{Source::RequestingDoctor, nullptr, kValue, When::Always, 7800, {23160, 23860}, 10900, kValueFloor},
    TextRow{Source::ExaminingDoctor, nullptr, kValue, When::DiagnosisReport, 13300, {23150, 23850}, 16600, kValueFloor},
    TextRow{Source::ExaminingDoctor, nullptr, kValue, When::RecordReport, 13300, {23160, 23860}, 16600, kValueFloor},
    TextRow{Source::Fixed, u"(仅供疾病诊断参考，不作证明用）", Font{12, false}, When::Always, 1500, {23980, 24680}},
    TextRow{Source::Remarks,
            nullptr,
            Font{10, false},
            When::Always,
            0,
            {21010, 21510},
            0,
            8,
            97,
            kRemarksBottom,
            u"备注（续）："},
};

// Underlines run under the value fields at 2430, below the values at 1880, and share their right
// edges (3900, 6400, 8900 …); the three-character variants move by the same 564 as the texts.
constexpr std::array kPageLines = {
    LineRow{When::Always, 1050, 3900, same(2430)},
    LineRow{When::Always, 5050, 6400, same(2430)},
    LineRow{When::Always, 7550, 8900, same(2430)},
    LineRow{When::TwoCharCaption, 10100, 12900, same(2430)},
    LineRow{When::TwoCharCaption, 14100, 16630, same(2430)},
    LineRow{When::ThreeCharCaption, 10664, 13464, same(2430)},
    LineRow{When::ThreeCharCaption, 14664, 16630, same(2430)},
    LineRow{When::Always, 2100, 5400, {23710, 24410}},
    LineRow{When::Always, 7600, 10900, {23710, 24410}},
    LineRow{When::Always, 13100, 16600, {23710, 24410}},
};

// The image uses its own smaller coordinates, with the same roles as the page fonts above.
constexpr Font kImageLabel{11, true};
constexpr Font kImageHeading{11, false};
constexpr Font kImageValue{10, false};

constexpr double kImageValueFloor = 7;
constexpr double kImageTextFloor = 8;

// Same rows as the page, scaled: findings end at 515 and the impression at 615, the positions of
// the next headings, and the caption shift is 14 to 16 units. No row here has a continuation
// heading, matching the image layout's lack of a Continuation.
constexpr std::array kImageTexts = {
    TextRow{Source::Fixed, u"姓名", kImageLabel, When::Always, 48, same(88)},
    TextRow{Source::Fixed, u"性别", kImageLabel, When::Always, 162, same(88)},
    TextRow{Source::Fixed, u"年龄", kImageLabel, When::Always, 233, same(88)},
    TextRow{Source::AddressCaption, nullptr, kImageLabel, When::Always, 304, same(88)},
    TextRow{Source::Fixed, u"科室", kImageLabel, When::TwoCharCaption, 417, same(88)},
    TextRow{Source::Fixed, u"科室", kImageLabel, When::ThreeCharCaption, 431, same(88)},
    TextRow{Source::Fixed, u"超声所见：", kImageHeading, When::Always, 48, same(295)},
    TextRow{Source::Fixed, u"超声提示：", kImageHeading, When::Always, 48, same(515)},
    TextRow{Source::Fixed, u"备注：", kImageHeading, When::Always, 48, same(615)},
    TextRow{Source::Fixed, u"检查日期", kImageHeading, When::Always, 48, same(695)},
    TextRow{Source::Fixed, u"送检医师", kImageHeading, When::Always, 204, same(695)},
    TextRow{Source::Fixed, u"检查医师", kImageHeading, When::Always, 361, same(695)},
    TextRow{Source::Name, nullptr, kImageValue, When::Always, 83, same(89), 159, kImageValueFloor},
    TextRow{Source::Sex, nullptr, kImageValue, When::Always, 198, same(89), 230, kImageValueFloor},
    TextRow{Source::Age, nullptr, kImageValue, When::Always, 269, same(89), 301, kImageValueFloor},
    TextRow{Source::Address, nullptr, kImageValue, When::TwoCharCaption, 340, same(89), 414, kImageValueFloor},
    TextRow{Source::Address, nullptr, kImageValue, When::ThreeCharCaption, 356, same(89), 431, kImageValueFloor},
    TextRow{Source::Department, nullptr, kImageValue, When::TwoCharCaption, 454, same(89), 520, kImageValueFloor},
    TextRow{Source::Department, nullptr, kImageValue, When::ThreeCharCaption, 470, same(89), 520, kImageValueFloor},
    TextRow{Source::Findings, nullptr, kImageValue, When::Always, 48, same(313), 0, kImageTextFloor, 72, same(515)},
    TextRow{Source::Impression, nullptr, kImageValue, When::Always, 48, same(533), 0, kImageTextFloor, 72, same(615)},
    TextRow{Source::ExamDate, nullptr, kImageValue, When::Always, 114, same(696), 201, kImageValueFloor},
    TextRow{Source::RequestingDoctor, nullptr, kImageValue, When::Always, 271, same(696), 358, kImageValueFloor},
    TextRow{Source::ExaminingDoctor, nullptr, kImageValue, When::Always, 427, same(696), 520, kImageValueFloor},
    TextRow{Source::Fixed, u"(仅供疾病诊断参考，不作证明用）", Font{9, false}, When::Always, 91, same(718)},
    TextRow{Source::Remarks, nullptr, Font{8, false}, When::Always, 48, same(633), 0, 6, 86, same(695)},
};

// The image's underlines sit at 104 under values at 89, ending at the values' right edges.
constexpr std::array kImageLines = {
    LineRow{When::Always, 78, 159, same(104)},
    LineRow{When::Always, 191, 230, same(104)},
    LineRow{When::Always, 262, 301, same(104)},
    LineRow{When::TwoCharCaption, 335, 414, same(104)},
    LineRow{When::TwoCharCaption, 449, 520, same(104)},
    LineRow{When::ThreeCharCaption, 351, 431, same(104)},
    LineRow{When::ThreeCharCaption, 465, 520, same(104)},
    LineRow{When::Always, 108, 201, same(711)},
    LineRow{When::Always, 264, 358, same(711)},
    LineRow{When::Always, 420, 520, same(711)},
};

}  // namespace

// Built on the first call and kept for the program's life; C++ makes that first construction
// happen once even if threads race, so the returned reference stays valid.
const Layout& pageLayout() {
    // Only the page layout carries a Continuation, whose bottom is the remarks bottom and whose
    // heading font is the section heading's.
    static const Layout layout{TitleRule{8350, {180, 0}, 27, Font{24, true}, 850, Font{19, true}, 660, 12},
                               kPageTexts,
                               kPageLines,
                               20,
                               QRect(30, 2590, 16614, 6476),
                               LogoRule{0, {-200, -300}, 1500},
                               2540,
                               Continuation{3000, kRemarksBottom, 600, 300, kHeading}};
    return layout;
}

const Layout& imageLayout() {
    // The image passes no Continuation, so its long texts have nowhere to continue.
    static const Layout layout{TitleRule{285, same(40), 27, Font{19, true}, 24, Font{16, true}, 19, 10},
                               kImageTexts,
                               kImageLines,
                               1,
                               QRect(48, 109, 472, 184),
                               LogoRule{48, same(29), 43},
                               96,
                               std::nullopt};
    return layout;
}

// A4 is 21000 by 29700, hundredths of a millimetre; any other paper value gets the second, smaller
// setup.
PageSetup pageSetup(Paper paper) {
    return paper == Paper::A4 ? PageSetup{21000, 29700, 1800, 2100} : PageSetup{19700, 27100, 1700, 1000};
}

}  // namespace lumeso::report
