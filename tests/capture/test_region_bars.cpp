/*
 * Checks where the four bars framing a selection region sit over the 458 x 343 picture in the
 * small and the large layout, how far a dragged bar may go, and the size of a viewer window.
 * barRect turns a region in picture coordinates into a bar rectangle in window coordinates, using
 * the layout's BarFrame offsets. BarDrag starts from a region, moves one bar by a distance, and
 * reports the clamped bar position and the region that results. The drag cases show that a region
 * never leaves the picture and never shrinks below 15 pixels across.
 */
#include "capture/region_bars.h"

#include <QTest>

using namespace lumeso::capture;

// Registers Bar as a metatype so it can be a column type in the data tables below.
Q_DECLARE_METATYPE(Bar)

class TestRegionBars : public QObject {
    Q_OBJECT
private slots:
    // With the default region the bars lie on the picture's four borders.
    void defaultRegionFramesThePicture() {
        const QRect whole(0, 0, 458, 343);
        const BarFrame small = smallBarFrame();
        // Small layout: left x is region x + 6, right x is region x + width + 11, top y is region
        // y + 37, bottom y is region y + height + 42; so 458 + 11 = 469 and 343 + 42 = 385.
        QCOMPARE(barRect(small, Bar::Left, whole).x(), 6);
        QCOMPARE(barRect(small, Bar::Right, whole).x(), 469);
        QCOMPARE(barRect(small, Bar::Top, whole).y(), 37);
        QCOMPARE(barRect(small, Bar::Bottom, whole).y(), 385);
        // The bars frame the picture and meet at its corners, clear of the caption and buttons.
        QCOMPARE(barRect(small, Bar::Top, whole), QRect(6, 37, 468, 5));
        // Bars are 5 pixels thick and run from one crossing bar to the far edge of the other: 6 to
        // 469 + 5 gives 468 wide, and 37 to 385 + 5 gives 353 high.
        QCOMPARE(barRect(small, Bar::Left, whole), QRect(6, 37, 5, 353));
        const BarFrame large = largeBarFrame();
        // Large layout offsets are 33 left, 38 right, 9 top and 14 bottom: 458 + 38 = 496, 343 +
        // 14 = 357.
        QCOMPARE(barRect(large, Bar::Left, whole).x(), 33);
        QCOMPARE(barRect(large, Bar::Right, whole).x(), 496);
        QCOMPARE(barRect(large, Bar::Top, whole).y(), 9);
        QCOMPARE(barRect(large, Bar::Bottom, whole).y(), 357);
        QCOMPARE(barRect(large, Bar::Bottom, whole), QRect(33, 357, 468, 5));
        QCOMPARE(barRect(large, Bar::Right, whole), QRect(496, 9, 5, 353));
        // Elsewhere they follow the region's edges.
        const QRect inner(100, 50, 200, 150);
        // Inner region: 100 + 6 = 106 and 300 + 11 = 311; large top 50 + 9 = 59 and bottom 200 +
        // 14 = 214.
        QCOMPARE(barRect(small, Bar::Left, inner).x(), 106);
        QCOMPARE(barRect(small, Bar::Right, inner).x(), 311);
        QCOMPARE(barRect(large, Bar::Top, inner).y(), 59);
        QCOMPARE(barRect(large, Bar::Bottom, inner).y(), 214);
    }

    void dragLimits_data() {
        QTest::addColumn<bool>("large");
        QTest::addColumn<Bar>("bar");
        QTest::addColumn<QRect>("start");
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("position");
        QTest::addColumn<QRect>("region");
        const QRect whole(0, 0, 458, 343);
        const QRect inner(100, 50, 200, 150);
        // small layout
        QTest::newRow("left inside") << false << Bar::Left << whole << 40 << 46 << QRect(40, 0, 418, 343);
        // The left bar stops 15 pixels short of the right edge: x = 458 - 15 = 443, position 443 +
        // 6 = 449.
        QTest::newRow("left far right") << false << Bar::Left << whole << 1000 << 449 << QRect(443, 0, 15, 343);
        QTest::newRow("left far left") << false << Bar::Left << inner << -500 << 6 << QRect(0, 50, 300, 150);
        // The top bar stops 15 above the bottom at 200: y = 185, position 185 + 37 = 222.
        QTest::newRow("top far down") << false << Bar::Top << inner << 500 << 222 << QRect(100, 185, 200, 15);
        QTest::newRow("top far up") << false << Bar::Top << inner << -500 << 37 << QRect(100, 0, 200, 200);
        // The right bar stops 15 past the left edge: 100 + 15 + 11 = 126.
        QTest::newRow("right far left") << false << Bar::Right << inner << -500 << 126 << QRect(100, 50, 15, 150);
        QTest::newRow("right far right") << false << Bar::Right << inner << 500 << 469 << QRect(100, 50, 358, 150);
        QTest::newRow("bottom below") << false << Bar::Bottom << inner << 500 << 385 << QRect(100, 50, 200, 293);
        // The bottom bar stops 15 below the top: 50 + 15 + 42 = 107.
        QTest::newRow("bottom far up") << false << Bar::Bottom << inner << -500 << 107 << QRect(100, 50, 200, 15);
        // large layout
        QTest::newRow("large left far right") << true << Bar::Left << inner << 500 << 318 << QRect(285, 50, 15, 150);
        QTest::newRow("large left far left") << true << Bar::Left << inner << -500 << 33 << QRect(0, 50, 300, 150);
        QTest::newRow("large top far down") << true << Bar::Top << inner << 500 << 194 << QRect(100, 185, 200, 15);
        QTest::newRow("large right far left") << true << Bar::Right << inner << -500 << 153 << QRect(100, 50, 15, 150);
        QTest::newRow("large right far right") << true << Bar::Right << inner << 500 << 496 << QRect(100, 50, 358, 150);
        // Dragging past the picture's bottom leaves the region whole and the bar at its border.
        QTest::newRow("large bottom below") << true << Bar::Bottom << whole << 30 << 357 << whole;
        // Moving up by 43 gives height 343 - 43 = 300 and position 300 + 14 = 314.
        QTest::newRow("large bottom up") << true << Bar::Bottom << whole << -43 << 314 << QRect(0, 0, 458, 300);
        // A stored region that leaves the picture is pulled back inside by the first move.
        QTest::newRow("region leaves picture")
            << false << Bar::Right << QRect(400, 0, 458, 343) << 0 << 469 << QRect(400, 0, 58, 343);
    }
    void dragLimits() {
        QFETCH(bool, large);
        QFETCH(Bar, bar);
        QFETCH(QRect, start);
        QFETCH(int, distance);
        // Each case starts a fresh drag and applies one move of the given distance.
        BarDrag drag(large ? largeBarFrame() : smallBarFrame(), bar, start);
        drag.moveBy(distance);
        QTEST(drag.position(), "position");
        QTEST(drag.region(), "region");
    }

    void viewerFor800x600() {
        // The viewer adds a 31-pixel band above the picture; the 22 x 22 close button sits 5
        // pixels from the top and 4 from the right edge (800 - 774 - 22).
        const ViewerGeometry g = viewerGeometry(QSize(800, 600));
        QCOMPARE(g.window, QSize(800, 631));
        QCOMPARE(g.picture, QRect(0, 31, 800, 600));
        QCOMPARE(g.closeButton, QRect(774, 5, 22, 22));
    }
};

QTEST_GUILESS_MAIN(TestRegionBars)
#include "test_region_bars.moc"
