#pragma once

#include "report/report_data.h"

#include <QRect>

#include <span>

// The report's design as data: where every element sits, in what font. The printed page
// counts 0.01 mm from the top-left corner inside the margins; the exported image counts
// pixels of a 570 x 770 canvas. One drawing routine reads either table.
namespace lumeso::report {

struct Font {
    int points = 0;
    bool bold = false;
    bool operator==(const Font&) const = default;
};

// Where a text element takes its text from.
enum class Source {
    Fixed,
    Name,
    Sex,
    Age,
    AddressCaption,
    Address,
    Department,
    Findings,
    Impression,
    Remarks,
    ExamDate,
    RequestingDoctor,
    ExaminingDoctor,
};

// Rows that apply only to one address caption width or one kind of report.
enum class When { Always, TwoCharCaption, ThreeCharCaption, DiagnosisReport, RecordReport };

// A y position on 16K and on A4 paper (the image uses the first).
struct PaperY {
    int k16 = 0;
    int a4 = 0;
    int on(Paper paper) const { return paper == Paper::A4 ? a4 : k16; }
};

// Position means the top-left corner of the first text line. A wrapped text (wrapBytes > 0)
// goes on downwards, one text height plus two units per line.
struct TextRow {
    Source source;
    const char16_t* fixed;
    Font font;
    When when;
    int x;
    PaperY y;
    int wrapBytes = 0;
};

struct LineRow {
    When when;
    int x1;
    int x2;
    PaperY y;
};

// The title is centred on a point from its GBK length L: x = trunc(centre - L * step / 4),
// in the larger font up to longTitleBytes - 1 bytes and the smaller from there.
struct TitleRule {
    int centre;
    PaperY y;
    int longTitleBytes;
    Font font;
    double step;
    Font longFont;
    double longStep;
};

// The built-in logo sits at its base box; the custom one moves and grows by its offsets,
// scaled by baseSize / 1500 and rounded (the page's scale is 1).
struct LogoRule {
    int x;
    PaperY y;
    int baseSize;
};

struct Layout {
    TitleRule title;
    std::span<const TextRow> texts;
    std::span<const LineRow> lines;
    int penWidth;
    QRect pictureBox;
    LogoRule logo;
    // Units per inch: fonts in points are converted with it.
    int unitsPerInch;
};

const Layout& pageLayout();
const Layout& imageLayout();

// Page size and margins asked of the printer, 0.01 mm.
struct PageSetup {
    int width;
    int height;
    int leftMargin;
    int topMargin;
};
PageSetup pageSetup(Paper paper);

constexpr int kImageWidth = 570;
constexpr int kImageHeight = 770;

}  // namespace lumeso::report
