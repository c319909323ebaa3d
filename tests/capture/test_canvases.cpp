/*
 * Checks capture geometry: workCanvases derives the cut, composed and half canvas sizes from a
 * device size, a region given in 458x343 picture coordinates and a diagnosis area; cutStill copies
 * the scaled region out of a frame into a canvas of the cut size; previewPicture scales to the
 * video label size. The expected sizes show region coordinates scaled to the device and truncated,
 * e.g. a 200x200 region on 720x576 gives 200·720/458 = 314.4 → 314 and 200·576/343 = 335.9 → 335.
 */
#include "capture_fixture.h"

#include "capture/canvases.h"

#include <QPainter>
#include <QTest>

using namespace lumeso::capture;
using namespace capture_test;

class TestCanvases : public QObject {
    Q_OBJECT
private slots:
    void workCanvases_data() {
        QTest::addColumn<QSize>("device");
        QTest::addColumn<QRect>("region");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("cut");
        QTest::addColumn<QSize>("composed");
        QTest::addColumn<QSize>("half");
        // The whole 458x343 picture, which on a 720x576 device cuts to the full frame.
        const QRect whole(0, 0, 458, 343);
        QTest::newRow("720x576 small") << QSize(720, 576) << whole << kSmallDiagnosisArea << QSize(720, 576)
                                       << QSize(1477, 576) << QSize(735, 576);
        QTest::newRow("720x576 large") << QSize(720, 576) << whole << kLargeDiagnosisArea << QSize(720, 576)
                                       << QSize(1476, 576) << QSize(735, 576);
        // Wider than a half: the width decides the height.
        QTest::newRow("video window") << QSize(458, 343) << whole << kSmallDiagnosisArea << QSize(458, 343)
                                      << QSize(918, 358) << QSize(457, 358);
        // A 100-high region: 100·576/343 = 167.9, cut to 167.
        QTest::newRow("flat region") << QSize(720, 576) << QRect(0, 0, 458, 100) << kSmallDiagnosisArea
                                     << QSize(720, 167) << QSize(1444, 563) << QSize(719, 563);
        QTest::newRow("inner region") << QSize(720, 576) << QRect(100, 50, 200, 200) << kSmallDiagnosisArea
                                      << QSize(314, 335) << QSize(859, 335) << QSize(427, 335);
        QTest::newRow("full HD large") << QSize(1920, 1080) << whole << kLargeDiagnosisArea << QSize(1920, 1080)
                                       << QSize(3851, 1503) << QSize(1919, 1503);
    }
    void workCanvases() {
        QFETCH(QSize, device);
        QFETCH(QRect, region);
        QFETCH(QSize, area);
        const WorkCanvases c = lumeso::capture::workCanvases(device, region, area);
        // QTEST compares each field with the column of the same name in the current row.
        QTEST(c.cut, "cut");
        QTEST(c.composed, "composed");
        QTEST(c.half, "half");
    }

    // The region's corner is scaled to the device; the cut keeps the canvas size and what
    // lies beyond the frame is black.
    void cutStillTakesTheScaledCorner() {
        // Red left half and blue right half, so the colour shows which half was taken.
        QImage frame = solid(QSize(720, 576), Qt::red);
        QPainter(&frame).fillRect(360, 0, 360, 576, Qt::blue);
        // The right half in picture coordinates: 229·720/458 = 360, so the cut starts at x 360 and
        // is 360 wide.
        const QRect rightHalf(229, 0, 229, 343);
        const WorkCanvases c = lumeso::capture::workCanvases(frame.size(), rightHalf, kSmallDiagnosisArea);
        QCOMPARE(c.cut, QSize(360, 576));
        QImage still = cutStill(frame, frame.size(), rightHalf, c.cut);
        QCOMPARE(still.size(), QSize(360, 576));
        QCOMPARE(still.format(), QImage::Format_RGB888);
        // No white anywhere, so the whole canvas was filled from the frame.
        QCOMPARE(inkBounds(still), QRect(0, 0, 360, 576));
        QCOMPARE(still.pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(still.pixel(359, 575), qRgb(0, 0, 255));

        // A frame smaller than the device size is stretched first.
        const QImage small = frame.scaled(360, 288);
        // A half-size frame is stretched back to 720x576 first, so the same region still lands in
        // blue.
        QCOMPARE(cutStill(small, frame.size(), rightHalf, c.cut).pixel(10, 10), qRgb(0, 0, 255));

        // A stored region that leaves the picture: the part beyond the frame is black.
        still = cutStill(frame, frame.size(), QRect(400, 0, 458, 343), QSize(720, 576));
        QCOMPARE(still.pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(still.pixel(100, 0), qRgb(0, 0, 0));
    }

    void previewIsTheLabelSize() {
        // A full HD frame still gives a preview of exactly kVideoLabelSize.
        QCOMPARE(previewPicture(solid(QSize(1920, 1080), Qt::green)).size(), kVideoLabelSize);
    }
};

QTEST_GUILESS_MAIN(TestCanvases)
#include "test_canvases.moc"
