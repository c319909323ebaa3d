#pragma once

#include "report/layout.h"
#include "report/report_data.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// Draws the report element by element: title, labels, values, wrapped texts, lines,
// diagnosis picture, logo (the logo lies over whatever is under it). No text is drawn over
// another or off the page: a value too long for its box gets a smaller font, a text too long
// for its place smaller lines and, on paper, further pages.
namespace lumeso::report {

// What the drawing needs of a surface, in the layout's units.
class Surface {
public:
    virtual ~Surface() = default;
    // A text line whose top-left corner is at topLeft.
    virtual void text(QPoint topLeft, const QString& text, Font font) = 0;
    // The height of one text line in that font, and the width of a text in it.
    virtual int textHeight(Font font) = 0;
    virtual int textWidth(const QString& text, Font font) = 0;
    virtual void line(QPoint from, QPoint to, int penWidth) = 0;
    // The picture stretched into the box; a null picture draws nothing.
    virtual void picture(const QRect& box, const QImage& picture) = 0;
    // Ends the page and starts the next; asked only by layouts that have further pages.
    virtual void newPage() = 0;
};

void draw(Surface& surface, const Layout& layout, const ReportData& data);

// The text a source gives, blanks removed from the patient line's values, the date as
// "2024年3月5日".
QString sourceText(Source source, const ReportData& data);

// Title position and font for a title of that many GBK bytes.
struct TitlePlacement {
    int x;
    Font font;
};
TitlePlacement placeTitle(const TitleRule& rule, qsizetype titleBytes);

// Top-left corner and size of the logo; an empty rect when nothing is drawn.
QRect placeLogo(const LogoRule& rule, Paper paper, const Logo& logo);

// Asks the device for the page size and portrait orientation of the paper, drawn on from
// the paper's corner (paintPage() places the margins itself, exactly).
void setUpPage(QPagedPaintDevice& device, Paper paper);

// The printed page, and the further pages its texts need, on a painter already begun on a
// device set up by setUpPage().
void paintPage(QPainter& painter, const ReportData& data);

// The exported image: 570 x 770, white, the image layout.
QImage renderImage(const ReportData& data);

// The page as a PDF document of the data's paper; empty when it cannot be made.
QByteArray renderPdf(const ReportData& data);

}  // namespace lumeso::report
