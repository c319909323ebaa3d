/*
 * Checks, once per layout, that captions are shown whole. The first test compares each single-line
 * label, check box and radio button's size-hint width with its actual width and reports every
 * clipped caption at once. The second test asks the group box's own style for the title rectangle
 * of the video group. It then checks that the rectangle is as wide as the title, lies inside the
 * diagnosis page and is not overlapped by any video picture label.
 */
#include "../window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QTest>

using namespace lumeso::ui;
using lumeso::ui::testing::WindowFixture;

namespace {

// The caption is cut when the control is narrower than what its text and box need.
QStringList cutCaptions(const QWidget& window) {
    // One entry per clipped caption, as "objectName “text”: hint > width", so one failure lists
    // every offender.
    QStringList cut;
    const auto check = [&cut](const QWidget* control, const QString& text) {
        // Only non-blank, single-line captions are measured.
        if (text.trimmed().isEmpty() || text.contains(u'\n'))
            return;
        // Example: a hint of 84 on a control 80 wide gives "…: 84 > 80"; a hint equal to the width
        // passes.
        if (control->sizeHint().width() > control->width())
            cut << QStringLiteral("%1 “%2”: %3 > %4")
                       .arg(control->objectName(), text)
                       .arg(control->sizeHint().width())
                       .arg(control->width());
    };
    for (const QLabel* label : window.findChildren<QLabel*>())
        check(label, label->text());
    // Among buttons only check boxes and radio buttons are measured; push buttons and other
    // buttons are skipped.
    for (const QAbstractButton* box : window.findChildren<QAbstractButton*>())
        if (qobject_cast<const QCheckBox*>(box) || qobject_cast<const QRadioButton*>(box))
            check(box, box->text());
    return cut;
}

}  // namespace

class CaptionsFitTest : public QObject {
    Q_OBJECT
private slots:
    void everyCaptionIsShownWhole_data() { lumeso::ui::testing::addLayouts(); }
    // Runs once for each data row of addLayouts, on a freshly built window.
    void everyCaptionIsShownWhole() {
        QFETCH(Layout, layout);
        WindowFixture f(layout);
        const QStringList cut = cutCaptions(*f.window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    }
    // The black video picture does not cover the caption "视频未启动" of its group.
    void videoCaptionStandsClear_data() { lumeso::ui::testing::addLayouts(); }
    void videoCaptionStandsClear() {
        QFETCH(Layout, layout);
        WindowFixture f(layout);
        auto* group = f.control(roles::视频分组框);
        // The option is filled from the group's own font, title, alignment and sub-controls, so
        // subControlRect returns the label rectangle the style lays the title out in.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect caption =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // The label rectangle must be at least as wide as the title's pixel advance in the group's
        // font.
        QVERIFY(caption.width() >= group->fontMetrics().horizontalAdvance(group->title()));
        // Nor does the top edge of the page cut it.
        QVERIFY(group->mapTo(f.control(roles::诊断页), caption.topLeft()).y() >= 0);
        // Video pictures are found by object names containing 视频 and ending in 标签; a failure names
        // the overlapping label.
        for (const QWidget* picture : group->findChildren<QLabel*>())
            if (picture->objectName().contains(QStringLiteral("视频"))
                && picture->objectName().endsWith(QStringLiteral("标签")))
                QVERIFY2(!picture->geometry().intersects(caption), qPrintable(picture->objectName()));
    }
};

QTEST_MAIN(CaptionsFitTest)
#include "test_captions_fit.moc"
