#include "capture_fixture.h"

#include "capture/canvases.h"
#include "capture/diagnosis_images.h"

#include <QBuffer>
#include <QTest>

using namespace lumeso::capture;
using namespace capture_test;

namespace {

QByteArray png(QSize size, QColor colour) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solid(size, colour).save(&buffer, "PNG");
    return bytes;
}

const QByteArray kRed = png(QSize(720, 576), Qt::red);
const QByteArray kGreen = png(QSize(720, 576), Qt::green);
const QByteArray kBlue = png(QSize(720, 576), Qt::blue);

QRgb rgb(const QByteArray& content) { return QImage::fromData(content).pixel(0, 0); }

// Diagnosis images at the canvas sizes of a 720 x 576 device in the small layout.
DiagnosisImages images() {
    DiagnosisImages pair;
    const WorkCanvases c = workCanvases(QSize(720, 576), QRect(0, 0, 458, 343), kSmallDiagnosisArea);
    pair.setCanvasSizes(c.composed, c.half);
    return pair;
}

// The colours at the middle of the left and the right half of a composed picture.
QPair<QRgb, QRgb> halves(const QImage& picture) {
    const int y = picture.height() / 2;
    return {picture.pixel(picture.width() / 4, y), picture.pixel(picture.width() * 3 / 4, y)};
}

}  // namespace

class TestDiagnosisImages : public QObject {
    Q_OBJECT
private slots:
    void fitGeometry_data() {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("wider") << QSize(800, 200) << QSize(300, 300) << QRect(0, 112, 300, 75);
        QTest::newRow("taller") << QSize(200, 800) << QSize(300, 300) << QRect(112, 0, 75, 300);
        QTest::newRow("same aspect") << QSize(200, 100) << QSize(400, 200) << QRect(0, 0, 400, 200);
        QTest::newRow("still into half") << QSize(720, 576) << QSize(735, 576) << QRect(7, 0, 720, 576);
        QTest::newRow("odd remainder") << QSize(100, 30) << QSize(100, 51) << QRect(0, 10, 100, 30);
    }
    void fitGeometry() {
        QFETCH(QSize, image);
        QFETCH(QSize, canvas);
        const QImage fitted = fitImage(solid(image, Qt::black), canvas);
        QCOMPARE(fitted.size(), canvas);
        QTEST(inkBounds(fitted), "drawn");
    }

    void oneImageFillsTheWholeCanvasAndShowsItself() {
        DiagnosisImages pair = images();
        QVERIFY(pair.composed().isNull());
        pair.put(kRed, true);
        QCOMPARE(pair.sideOrder(), SideOrder::Single);
        QCOMPARE(pair.composed().size(), QSize(1477, 576));
        QCOMPARE(inkBounds(pair.composed()), QRect(378, 0, 720, 576));
        QCOMPARE(pair.composed().pixel(738, 288), rgb(kRed));
        QCOMPARE(pair.shown().size(), QSize(720, 576));
    }

    // The side of a new image follows the drop; a third image drops the oldest.
    void sidesFollowTheDrop() {
        DiagnosisImages pair = images();
        pair.put(kRed, false);
        pair.put(kGreen, true);
        QCOMPARE(pair.sideOrder(), SideOrder::EarlierLeft);
        QCOMPARE(halves(pair.composed()), qMakePair(rgb(kRed), rgb(kGreen)));
        QCOMPARE(pair.shown(), pair.composed());

        pair.put(kBlue, false);
        QCOMPARE(pair.sideOrder(), SideOrder::LatestLeft);
        QCOMPARE(pair.earlier(), kGreen);
        QCOMPARE(halves(pair.composed()), qMakePair(rgb(kBlue), rgb(kGreen)));
        // Both halves are fitted, 7 white columns on each side of a 720-wide still in a 735 half;
        // the right half starts one pixel past the width minus the half.
        const QImage picture = pair.composed();
        QCOMPARE(picture.pixel(6, 288), qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(7, 288), rgb(kBlue));
        QCOMPARE(picture.pixel(743 + 6, 288), qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(743 + 7, 288), rgb(kGreen));
    }

    void doubleClickRemoval_data() {
        QTest::addColumn<bool>("secondRight");  // the second image was dropped right
        QTest::addColumn<double>("x");
        QTest::addColumn<QByteArray>("remaining");
        // earlier = red, latest = green
        QTest::newRow("earlier left, click left") << true << 100.0 << kGreen;
        QTest::newRow("earlier left, click right") << true << 400.0 << kRed;
        QTest::newRow("latest left, click left") << false << 100.0 << kRed;
        QTest::newRow("latest left, click right") << false << 400.0 << kGreen;
    }
    void doubleClickRemoval() {
        QFETCH(bool, secondRight);
        QFETCH(double, x);
        DiagnosisImages pair = images();
        pair.put(kRed, true);
        pair.put(kGreen, secondRight);
        QVERIFY(pair.removeAt(x, 472));
        QTEST(pair.latest(), "remaining");
        QVERIFY(pair.earlier().isEmpty());
        QCOMPARE(pair.sideOrder(), SideOrder::Single);
        // The one left is fitted undistorted into the whole canvas again.
        QCOMPARE(inkBounds(pair.composed()), QRect(378, 0, 720, 576));
    }

    void doubleClickEdgeCases() {
        DiagnosisImages pair = images();
        pair.put(kRed, true);
        pair.put(kGreen, true);
        QVERIFY(!pair.removeAt(236.0, 472));  // exactly on the midline
        QCOMPARE(pair.earlier(), kRed);
        QVERIFY(pair.removeAt(10, 472));
        QVERIFY(pair.removeAt(400, 472));  // one image goes wherever the click is
        QVERIFY(pair.isEmpty());
        QVERIFY(!pair.removeAt(10, 472));
    }

    // A file that is no image sits in its slot and shows nothing; the other half still shows.
    void bytesThatAreNoImage() {
        DiagnosisImages pair = images();
        pair.put("not a picture", true);
        QVERIFY(pair.shown().isNull());
        QCOMPARE(inkBounds(pair.composed()), QRect());
        pair.put(kBlue, true);
        QCOMPARE(halves(pair.composed()), qMakePair(qRgb(255, 255, 255), rgb(kBlue)));
    }

    void newExamWithCaptureKeepsTheLatest() {
        DiagnosisImages pair = images();
        pair.put(kRed, true);
        pair.put(kGreen, true);
        pair.dropEarlier();
        QCOMPARE(pair.latest(), kGreen);
        QVERIFY(pair.earlier().isEmpty());
        pair.clear();
        QVERIFY(pair.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDiagnosisImages)
#include "test_diagnosis_images.moc"
