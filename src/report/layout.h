#pragma once

#include "report/report_data.h"

#include <QRect>

#include <optional>
#include <span>

// The report's design as data: where every element sits, in what font. The printed page
// counts 0.01 mm from the top-left corner inside the margins; the exported image counts
// pixels of a 570 x 770 canvas. One drawing routine reads either table.
namespace lumeso::report {

// A size in points, bold or not, and a horizontal squeeze in percent (100: none) that a
// text gets only when even the smallest size allowed would not fit its box.
struct Font {
    double points = 0;
    bool bold = false;
    int stretch = 100;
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

// Position means the top-left corner of the first text line. A value on one line with a
// right edge must end before it: a longer one gets a smaller font, down to minPoints, and
// below that a squeeze. A wrapped text (wrapBytes > 0) goes on downwards, one text height
// plus two units per line, and must end above bottom: a longer one gets a smaller font
// (and so a smaller line height) down to minPoints, wrapped at as many more bytes as keep
// its lines as wide; what does not fit even then goes on further pages, under
// continuedHeading, where the layout has them.
struct TextRow {
    Source source;
    const char16_t* fixed;
    Font font;
    When when;
    int x;
    PaperY y;
    int right = 0;
    double minPoints = 0;
    int wrapBytes = 0;
    PaperY bottom{};
    const char16_t* continuedHeading = nullptr;
};

struct LineRow {
    When when;
    int x1;
    int x2;
    PaperY y;
};

// The title is centred on a point from its GBK length L: x = trunc(centre - L * step / 4),
// in the larger font up to longTitleBytes - 1 bytes and the smaller from there. A title
// wider than twice the centre gets a smaller font (down to minPoints, then a squeeze) and
// is centred by its width.
struct TitleRule {
    int centre;
    PaperY y;
    int longTitleBytes;
    Font font;
    double step;
    Font longFont;
    double longStep;
    double minPoints;
};

// Further pages of a report whose texts overflow: they repeat everything above the
// diagnosis picture and hold the rest of the texts from top down to bottom, each under its
// continued heading, its lines headingToText below it, blockGap above the next heading.
struct Continuation {
    int top;
    PaperY bottom;
    int headingToText;
    int blockGap;
    Font headingFont;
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
    // None: the rendering is one picture, whose texts shrink until they fit.
    std::optional<Continuation> continuation;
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
