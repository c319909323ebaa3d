/*
 * Draws the record tree's eight 16-pixel pictures in code and hands them out as pixmaps or icons.
 * pictures() draws all eight once, on first use. Index i takes shape i/2 and is the selected form
 * when i is odd, so 5 is a selected closed folder. icon() pairs a plain and a selected picture
 * into one QIcon and caches each pair after building it.
 */
#include "ui/records/tree_pictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace lumeso::ui::treepictures {

namespace {

enum class Shape { Male, Female, ClosedFolder, OpenFolder };

// A head and shoulders; the female figure wears a skirt.
void drawPerson(QPainter& painter, QColor colour, bool female) {
    painter.setPen(QPen(colour.darker(160), 1));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(5, 1, 6, 6));
    if (female) {
        QPainterPath skirt;
        skirt.moveTo(8, 7.5);
        skirt.lineTo(13.5, 15);
        skirt.lineTo(2.5, 15);
        skirt.closeSubpath();
        painter.drawPath(skirt);
    } else {
        painter.drawRoundedRect(QRectF(3.5, 8, 9, 7), 2, 2);
    }
}

// The back panel with its tab is drawn in a darker shade, then the front in the base colour: a
// slanted flap when open, a plain rectangle when closed.
void drawFolder(QPainter& painter, QColor colour, bool open) {
    painter.setPen(QPen(colour.darker(170), 1));
    painter.setBrush(colour.darker(115));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    painter.drawPath(back);
    painter.setBrush(colour);
    if (open) {
        QPainterPath flap;
        flap.moveTo(4, 7.5);
        flap.lineTo(15.5, 7.5);
        flap.lineTo(13, 13.5);
        flap.lineTo(1.5, 13.5);
        flap.closeSubpath();
        painter.drawPath(flap);
    } else {
        painter.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
}

QPixmap draw(Shape shape, bool selected) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A selected picture gets a translucent white rounded backdrop and a stronger colour.
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRoundedRect(QRectF(0, 0, kSize, kSize), 3, 3);
    }
    switch (shape) {
    case Shape::Male:
        drawPerson(painter, selected ? QColor(0, 90, 230) : QColor(70, 130, 210), false);
        break;
    case Shape::Female:
        drawPerson(painter, selected ? QColor(220, 30, 110) : QColor(225, 100, 150), true);
        break;
    case Shape::ClosedFolder:
        drawFolder(painter, selected ? QColor(250, 200, 40) : QColor(235, 200, 100), false);
        break;
    case Shape::OpenFolder:
        drawFolder(painter, selected ? QColor(250, 200, 40) : QColor(235, 200, 100), true);
        break;
    }
    return pixmap;
}

const std::array<QPixmap, kCount>& pictures() {
    // The function-local static is built once, on the first call. The order of shapes must match
    // the header's numbering, since i/2 indexes into it.
    static const std::array<QPixmap, kCount> all = [] {
        std::array<QPixmap, kCount> drawn;
        const std::array shapes = {Shape::Male, Shape::Female, Shape::ClosedFolder, Shape::OpenFolder};
        for (int i = 0; i < kCount; ++i)
            drawn[i] = draw(shapes[i / 2], i % 2 == 1);
        return drawn;
    }();
    return all;
}

}  // namespace

QPixmap picture(int number) {
    // Numbers outside 0..7 give a null pixmap instead of indexing past the array.
    if (number < 0 || number >= kCount)
        return {};
    return pictures()[number];
}

QIcon icon(int plainPicture, int selectedPicture) {
    static QHash<int, QIcon> made;
    // Example: plain 2 with selected 3 gives key 2*8+3 = 19. Each pair within 0..7 gets its own
    // key.
    const int key = plainPicture * kCount + selectedPicture;
    auto found = made.constFind(key);
    if (found != made.cend())
        return found.value();
    QIcon icon;
    icon.addPixmap(picture(plainPicture), QIcon::Normal);
    icon.addPixmap(picture(selectedPicture), QIcon::Selected);
    made.insert(key, icon);
    return icon;
}

}  // namespace lumeso::ui::treepictures
