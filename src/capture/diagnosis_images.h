#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// The two diagnosis image slots of the exam form and the picture composed from them.
namespace lumeso::capture {

// The image drawn into the canvas keeping its aspect ratio, touching two opposite edges and
// centred between the other two, on white. A null image leaves the canvas white.
QImage fitImage(const QImage& image, QSize canvas);

// Which slot stands on the left when both are filled.
enum class SideOrder { Single = -1, EarlierLeft = 0, LatestLeft = 1 };

// The slots hold file contents as they came (a file that is no image stays in its slot and
// shows nothing). Pictures are made from the slots on demand, at the canvas sizes given.
class DiagnosisImages {
public:
    // The composed picture and one half of it (WorkCanvases::composed, ::half).
    void setCanvasSizes(QSize composed, QSize half);
    QSize composedSize() const { return m_composed; }

    // The file content becomes the latest image and the latest moves to the earlier slot.
    // With two images the new one goes right of the earlier one when `right`, else left.
    void put(const QByteArray& content, bool right);
    // A double click at x on a canvas `width` wide: with one image it goes wherever the
    // click is; with two the image on the clicked half goes. Exactly on the midline nothing
    // changes. Returns whether an image was removed.
    bool removeAt(double x, double width);
    void clear();
    // "新建" with capture keeps only the latest image.
    void dropEarlier();

    bool isEmpty() const { return m_latest.isEmpty() && m_earlier.isEmpty(); }
    const QByteArray& latest() const { return m_latest; }
    const QByteArray& earlier() const { return m_earlier; }
    SideOrder sideOrder() const { return m_side; }

    // The full-resolution diagnosis picture: one image fitted into the whole canvas, or two
    // fitted into its halves; the right half starts one pixel past the width minus the half.
    // Null when both slots are empty.
    QImage composed() const;
    // What the form's diagnosis picture shows: the single image itself, or the composed
    // picture of two. Null when empty or when a single slot holds no image.
    QImage shown() const;

private:
    QByteArray m_latest;
    QByteArray m_earlier;
    SideOrder m_side = SideOrder::Single;
    QSize m_composed;
    QSize m_half;
};

}  // namespace lumeso::capture
