/*
 * Exercises CaptureView on a bare form, once per layout where a test has a _data function, with
 * the test signal or a missing device as video source. ViewFixture writes that source into a
 * temporary settings file, loads Settings from it and builds the view over the form, the settings,
 * scripted dialogs and a still folder in the same directory. Tests drive the view through form
 * controls found by role, synthetic drops and mouse events, and its public calls. They then check
 * captions, visibility, the session's files and images, the settings file and signals caught with
 * QSignalSpy, while ScriptedDialogs records message boxes in shown and runs driveModal on modal
 * dialogs.
 */
#include "test_findings_panel_form.h"
#include "video_start.h"
#include "window_fixture.h"

#include "app/settings.h"
#include "capture/capture_texts.h"
#include "capture/stills.h"
#include "common/ini.h"
#include "ui/capture/capture_view.h"
#include "ui/capture/picture_viewer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::ui::testing::addLayouts;
using lumeso::ui::testing::s;
using lumeso::ui::testing::ScriptedDialogs;

namespace {

// A capture view on a bare form of one layout, its settings and stills in a temporary folder.
struct ViewFixture {
    // Members initialise in declaration order, so folder exists before the body writes spsb into
    // its settings file and reloads settings, and root exists before form wraps it.
    explicit ViewFixture(Layout layout, const QString& source = capture::texts::kTestSignal)
        : layout(layout), settings(QString()), root(makeForm(layout)), form(root.get(), layout) {
        ini::writeValue(settingsFile(), s("set"), s("spsb"), source);
        settings = app::Settings::load(settingsFile());
        // The view is built last, after the settings it is given have been loaded from the file.
        view = std::make_unique<CaptureView>(form, settings, dialogs, stillFolder());
    }

    QString settingsFile() const { return folder.filePath(s("set.dll")); }
    QString stillFolder() const { return folder.filePath(s("超声检查图片")); }
    template <typename T>
    T* control(roles::Role<T> role) const {
        return form.find(role);
    }
    QWidget* control(roles::AnyRole role) const { return form.find(role); }
    QString caption() const { return control(roles::视频分组框)->title(); }
    QListWidget* list() const { return control(roles::截图超级列表框); }
    QLabel* canvas() const { return control(roles::诊断画板); }
    QMenu* menu(const char* name) const { return root->findChild<QMenu*>(s(name)); }
    // A one-colour image saved in the temporary folder, its format following the name's suffix;
    // the default 720 × 576 matches the device size the test signal reports.
    QString picture(const char* name, QColor colour, QSize size = QSize(720, 576)) const {
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        const QString path = folder.filePath(s(name));
        image.save(path);
        return path;
    }
    // A drop at x on the diagnosis picture, from a file manager or from the list.
    void drop(const QString& path, int x, bool fromList = false) const {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        // Only list drags carry this type; diagnosisImages shows the view emitting
        // imagesChangedByHand for these drops but not for plain file drops.
        if (fromList)
            mime.setData(s("application/x-lumeso-still"), path.toUtf8());
        const QPointF at(x, 50);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &drop);
    }

    Layout layout;
    QTemporaryDir folder;
    app::Settings settings;
    ScriptedDialogs dialogs;
    std::unique_ptr<QWidget> root;
    Form form;
    // Declared last, so it is destroyed first, while the form, dialogs and settings it was built
    // with still exist.
    std::unique_ptr<CaptureView> view;
};

// quarter 1 and 3 sample the centres of the left and right halves and 2 the middle; in a 1476-wide
// picture quarter 3 is x = 1107.
QRgb centreOf(const QImage& image, int quarter) { return image.pixel(image.width() * quarter / 4, image.height() / 2); }

void sendMouse(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    // The local position is mapped from the global one so moves can be given as global offsets;
    // the button is always left, and buttons is what is held, NoButton on release.
    QMouseEvent event(type, widget->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

class TestCaptureView : public QObject {
    Q_OBJECT
private slots:
    void videoStates_data() { addLayouts(); }
    void videoStates();
    void noDevice_data() { addLayouts(); }
    void noDevice();
    void stillsAndTheirList_data() { addLayouts(); }
    void stillsAndTheirList();
    void captionsStayAboveTheScrollBar_data() { addLayouts(); }
    void captionsStayAboveTheScrollBar();
    void diagnosisImages_data() { addLayouts(); }
    void diagnosisImages();
    void newExam();
    void captureRegion_data() { addLayouts(); }
    void captureRegion();
    void viewer();
    void openWith();
    void deviceAndFormatDialogs();
    void deviceNotSavedIsSaidAndStillUsed();
};

void TestCaptureView::videoStates() {
    QFETCH(Layout, layout);
    ViewFixture f(layout);
    QCOMPARE(f.caption(), s("视频未启动"));
    QSignalSpy running(f.view.get(), &CaptureView::videoRunningChanged);
    f.view->startVideo();
    QCOMPARE(f.caption(), s("视频未启动"));  // nothing waits for the first frame
    QVERIFY(running.wait(8000));
    QCOMPARE(running.last().first().toBool(), true);
    QCOMPARE(f.caption(), s("视频"));
    const roles::Role<QPushButton> videoButtons[] = {
        roles::视频设备按钮, roles::视频格式按钮, roles::采集图像按钮, roles::采集区域按钮};
    for (auto button : videoButtons)
        QVERIFY2(!f.control(button)->isHidden(), qPrintable(roleName(button)));
    QVERIFY(f.control(roles::无法连接提示标签)->isHidden());
    // The label shows a 458 × 343 scaled frame while the device delivers 720 × 576.
    QCOMPARE(f.control(roles::视频标签)->pixmap().size(), QSize(458, 343));
    QCOMPARE(f.view->session().deviceSize(), QSize(720, 576));

    // Right-button release on "启动/停止" stops; a second stop changes nothing.
    auto* start = f.control(roles::启动视频按钮);
    QTest::mouseRelease(start, Qt::RightButton);
    QCOMPARE(f.caption(), s("视频已停止"));
    QCOMPARE(running.last().first().toBool(), false);
    for (auto button : videoButtons)
        QVERIFY2(f.control(button)->isHidden(), qPrintable(roleName(button)));
    QVERIFY(!f.control(roles::视频标签)->isHidden());
    QVERIFY(f.control(roles::无法连接原因标签)->isHidden());
    const int before = int(running.count());
    QTest::mouseRelease(start, Qt::RightButton);
    QCOMPARE(f.caption(), s("视频已停止"));
    QCOMPARE(running.count(), before);

    start->click();
    QTRY_COMPARE(f.caption(), s("视频"));
    QVERIFY(f.view->session().videoRunning());

    // The source gives up (a device unplugged): the failure texts come, stills stop, the
    // diagnosis picture still takes files.
    emit f.view->session().source().failed();
    QCOMPARE(f.caption(), s("视频未启动"));
    QVERIFY(!f.control(roles::无法连接原因标签)->isHidden());
    QVERIFY(f.control(roles::采集图像按钮)->isHidden());
    QCOMPARE(running.last().first().toBool(), false);
    // With the source failed, captureStill adds nothing to the list.
    f.view->captureStill(false);
    QCOMPARE(f.list()->count(), 0);
    f.drop(f.picture("甲.png", Qt::red), 100);
    QVERIFY(!f.view->diagnosisPicture().isNull());
}

void TestCaptureView::noDevice() {
    QFETCH(Layout, layout);
    ViewFixture f(layout, s("/dev/没有这个设备"));
    // startVideoAndWait returns false when the device never starts.
    QVERIFY(!testing::startVideoAndWait(*f.view));
    QCOMPARE(f.caption(), s("视频未启动"));
    QVERIFY(!f.control(roles::无法连接提示标签)->isHidden());
    QVERIFY(!f.control(roles::无法连接原因标签)->isHidden());
    for (roles::AnyRole name : std::initializer_list<roles::AnyRole>{
             roles::视频标签, roles::视频设备按钮, roles::视频格式按钮, roles::采集图像按钮, roles::采集区域按钮})
        QVERIFY2(f.control(name)->isHidden(), qPrintable(roleName(name)));
    QVERIFY(!f.control(roles::启动视频按钮)->isHidden());
    // The failure shows only in the labels; no message box opens.
    QVERIFY(f.dialogs.shown.isEmpty());
    // The failure line names the configured device that is not there; "视频设备" shows it chosen.
    QCOMPARE(f.control(roles::无法连接提示标签)->text(), s("      找不到视频设备 /dev/没有这个设备"));
    f.dialogs.driveModal = [](QDialog& dialog) {
        auto* sources = dialog.findChild<QListWidget*>(s("sourceList"));
        // The configured missing device stays the current item, marked as not found, and the
        // brightness and contrast controls are disabled.
        QCOMPARE(sources->currentItem()->data(Qt::UserRole).toString(), s("/dev/没有这个设备"));
        QCOMPARE(sources->currentItem()->text(), s("/dev/没有这个设备（未找到）"));
        for (const char* name : {"brightnessSlider", "brightnessLabel", "contrastSlider", "contrastLabel"})
            QVERIFY2(!dialog.findChild<QWidget*>(s(name))->isEnabled(), name);
        dialog.reject();
    };
    f.view->openDeviceDialog();
    // The rejected dialog, handled by driveModal, adds nothing to shown.
    QVERIFY(f.dialogs.shown.isEmpty());

    // Nothing that needs the video happens; the region button says why.
    f.control(roles::采集图像按钮)->click();
    QCOMPARE(f.list()->count(), 0);
    f.control(roles::采集区域按钮)->click();
    // Capture fails silently, while the region button opens one information box and keeps its own
    // text.
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown.first().kind, s("information"));
    QCOMPARE(f.dialogs.shown.first().title, s("提示："));
    QCOMPARE(f.dialogs.lastText(), s("显示视频后才能设置采集区域"));
    QCOMPARE(f.control(roles::采集区域按钮)->text(), s("采集区域"));

    // A file dropped from the desktop still makes a diagnosis picture.
    f.drop(f.picture("甲.png", Qt::red), 100);
    QVERIFY(!f.view->diagnosisPicture().isNull());
}

// More stills than fit bring a horizontal scroll bar; thumbnails and captions stay above it.
void TestCaptureView::captionsStayAboveTheScrollBar() {
    QFETCH(Layout, layout);
    ViewFixture f(layout);
    f.control(roles::主高级选择夹)->setCurrentIndex(1);  // the diagnosis tab
    // The root is shown so the list gets real geometry and its scroll bar can become visible.
    f.root->show();
    QVERIFY(testing::startVideoAndWait(*f.view));
    for (int still = 0; still < 8; ++still)
        f.view->captureStill(false);
    QCOMPARE(f.list()->count(), 8);
    // QTRY waits for the layout pass that shows the bar.
    QTRY_VERIFY(f.list()->horizontalScrollBar()->isVisible());
    for (int row = 0; row < f.list()->count(); ++row) {
        const QRect item = f.list()->visualItemRect(f.list()->item(row));
        // Each item's rectangle must lie inside the viewport, which ends above the scroll bar.
        QVERIFY2(item.top() >= 0 && item.bottom() < f.list()->viewport()->height(),
                 qPrintable(QStringLiteral("row %1: %2..%3 of %4")
                                .arg(row)
                                .arg(item.top())
                                .arg(item.bottom())
                                .arg(f.list()->viewport()->height())));
    }
}

void TestCaptureView::stillsAndTheirList() {
    QFETCH(Layout, layout);
    ViewFixture f(layout);
    QVERIFY(testing::startVideoAndWait(*f.view));
    QSignalSpy hints(f.view.get(), &CaptureView::hint);
    f.control(roles::采集图像按钮)->click();
    QCOMPARE(f.list()->count(), 1);
    // The first still brings a hint that points at the region button.
    QCOMPARE(hints.last().first().toString(), s("如果对所采集的图像位置不满意，可点击<采集区域>按钮重新设置。"));
    const QString path = f.view->session().capturedFiles().first();
    // Stills are saved into stillFolder, and a 说明.txt file is written there as well.
    QCOMPARE(QFileInfo(path).absolutePath(), f.stillFolder());
    QVERIFY(QFile::exists(QDir(f.stillFolder()).filePath(s("说明.txt"))));
    QCOMPARE(f.list()->item(0)->text(), capture::stillItemText(path));
    const int side = f.list()->iconSize().width();
    // Icons are square, at most 64 pixels in the small layout and 75 in the large, and the icon
    // image has exactly that size.
    QVERIFY(side <= (layout == Layout::Small ? 64 : 75));
    QCOMPARE(f.list()->iconSize(), QSize(side, side));
    QCOMPARE(f.list()->item(0)->icon().availableSizes().first(), QSize(side, side));
    // The saved still keeps the full device size, not the scaled label size.
    QCOMPARE(QImage(path).size(), QSize(720, 576));

    // F4 takes the same way.
    f.view->captureStill(false);
    QCOMPARE(f.list()->count(), 2);
    // Selecting a row brings the hint about dragging and double-clicking stills.
    f.list()->setCurrentRow(1);
    QCOMPARE(hints.last().first().toString(),
             s("图片列表中的图片可以直接拖放到诊断图片框中。双击图片列表框中某图片，可展开查看该图片。"));

    QMenu* menu = f.menu("图片列表右键");
    QVERIFY(menu);
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    // The empty text is the separator, which puts the two removal actions at indices 3 and 4.
    QCOMPARE(items, (QStringList{s("查看图片"), s("打开方式"), QString(), s("删此项不删文件"), s("删此项且删文件")}));
    // Removing only the entry keeps the file on disk.
    menu->actions().at(3)->trigger();  // 删此项不删文件
    QCOMPARE(f.list()->count(), 1);
    QVERIFY(QFile::exists(path));
    f.list()->setCurrentRow(0);
    menu->actions().at(4)->trigger();  // 删此项且删文件
    QCOMPARE(f.list()->count(), 0);
    QVERIFY(!QFile::exists(path));
    menu->actions().at(4)->trigger();  // no current item: nothing
    QVERIFY(f.view->session().capturedFiles().isEmpty());

    f.view->captureStill(false);
    QTest::qWait(1100);
    f.view->captureStill(false);
    const QStringList files = f.view->session().capturedFiles();
    // Clearing without deleting empties the list but leaves both files.
    f.control(roles::清空不删除按钮)->click();
    QCOMPARE(f.list()->count(), 0);
    QVERIFY(QFile::exists(files.first()) && QFile::exists(files.last()));
    // At this point only this new still is listed; the two earlier ones were cleared from the
    // list.
    f.view->captureStill(false);
    f.control(roles::清空且删除按钮)->click();
    QCOMPARE(f.list()->count(), 0);
    QVERIFY(QFile::exists(files.first()));  // no longer listed, so kept
}

void TestCaptureView::diagnosisImages() {
    QFETCH(Layout, layout);
    ViewFixture f(layout);
    QVERIFY(testing::startVideoAndWait(*f.view));  // 720 x 576: the composed picture is 1477 (1476) x 576
    const QString red = f.picture("红.png", Qt::red), green = f.picture("绿.png", Qt::green),
                  blue = f.picture("蓝.png", Qt::blue);
    const int width = f.canvas()->width();
    // Canvas widths per layout; the midline is width / 2, 236 or 296.
    QCOMPARE(width, layout == Layout::Small ? 472 : 592);
    QSignalSpy byHand(f.view.get(), &CaptureView::imagesChangedByHand);

    f.drop(red, 10);
    QCOMPARE(f.view->diagnosisPicture().size(), QSize(layout == Layout::Small ? 1477 : 1476, 576));
    // The 模拟诊断画板 control holds a pixmap of the full composed size, while the canvas only needs
    // some pixmap shown.
    QCOMPARE(f.control(roles::模拟诊断画板)->pixmap().size(), f.view->diagnosisPicture().size());
    QVERIFY(!f.canvas()->pixmap().isNull());
    QCOMPARE(byHand.count(), 0);  // a file from the desktop leaves the archive caption alone

    // The second image right of the midline: earlier left, latest right.
    f.drop(green, width / 2 + 1, true);
    QCOMPARE(byHand.count(), 1);
    QImage picture = f.view->diagnosisPicture();
    QCOMPARE(centreOf(picture, 1), qRgb(255, 0, 0));
    QCOMPARE(centreOf(picture, 3), qRgb(0, 255, 0));

    // A third, at the midline itself: it goes left and the oldest disappears.
    f.drop(blue, width / 2);
    picture = f.view->diagnosisPicture();
    // Blue replaced red in the left slot while green stayed on the right.
    QCOMPARE(centreOf(picture, 1), qRgb(0, 0, 255));
    QCOMPARE(centreOf(picture, 3), qRgb(0, 255, 0));

    // Double click on the left half removes the image there; the other fills the picture.
    QTest::mouseDClick(f.canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 50));
    QCOMPARE(byHand.count(), 2);
    picture = f.view->diagnosisPicture();
    QCOMPARE(centreOf(picture, 2), qRgb(0, 255, 0));
    QCOMPARE(picture.pixel(5, picture.height() / 2), qRgb(255, 255, 255));  // undistorted, on white

    // With one image a double click anywhere removes it.
    QTest::mouseDClick(f.canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(width - 5, 50));
    QVERIFY(f.view->diagnosisPicture().isNull());
    QVERIFY(f.canvas()->pixmap().isNull());

    // A file that is no picture sits in its slot and shows nothing.
    QFile text(f.folder.filePath(s("说明.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();
    // The unreadable file takes the left slot and the canvas stays blank; red dropped near the
    // right edge then shows at quarter 3.
    f.drop(text.fileName(), 10);
    QVERIFY(f.canvas()->pixmap().isNull());
    f.drop(red, width - 5);
    QCOMPARE(centreOf(f.view->diagnosisPicture(), 3), qRgb(255, 0, 0));

    QMenu* menu = f.menu("诊断图片框右键");
    QVERIFY(menu);
    QCOMPARE(menu->actions().first()->text(), s("清空图片"));
    menu->actions().first()->trigger();
    QVERIFY(f.view->diagnosisPicture().isNull());
    // Four manual changes: the list drop, the two double clicks and the menu clear; the file drops
    // are not counted.
    QCOMPARE(byHand.count(), 4);
}

void TestCaptureView::newExam() {
    ViewFixture f(Layout::Small);
    f.drop(f.picture("红.png", Qt::red), 10);
    f.drop(f.picture("绿.png", Qt::green), 400);
    // With the video stopped the right button keeps the latest image.
    f.view->startNewExam(true);
    // Without video this adds no still, and after startNewExam(true) only green, the latest image,
    // remains while earlier is empty.
    f.view->captureStill(true);
    QCOMPARE(f.list()->count(), 0);
    QCOMPARE(centreOf(f.view->diagnosisPicture(), 2), qRgb(0, 255, 0));
    QVERIFY(f.view->session().images().earlier().isEmpty());

    // With the video the still becomes the only image.
    QVERIFY(testing::startVideoAndWait(*f.view));
    f.view->startNewExam(true);
    // With the video running, the still taken becomes the only image: one list entry, nothing
    // earlier, and latest decodes to 720 × 576.
    f.view->captureStill(true);
    QCOMPARE(f.list()->count(), 1);
    QVERIFY(f.view->session().images().earlier().isEmpty());
    QCOMPARE(QImage::fromData(f.view->session().images().latest()).size(), QSize(720, 576));

    // startNewExam(false) clears the diagnosis picture but leaves the stills list as it was.
    f.view->startNewExam(false);
    QVERIFY(f.view->diagnosisPicture().isNull());
    QCOMPARE(f.list()->count(), 1);
}

void TestCaptureView::captureRegion() {
    QFETCH(Layout, layout);
    ViewFixture f(layout);
    QVERIFY(testing::startVideoAndWait(*f.view));
    auto* button = f.control(roles::采集区域按钮);
    QSignalSpy hints(f.view.get(), &CaptureView::hint);
    button->click();
    QCOMPARE(button->text(), s("确认设置"));
    QCOMPARE(hints.last().first().toString(),
             s("拖动蓝条可设置采集区域（即4根蓝条包围的区域），设置完毕点击<确认设置>按钮将蓝条隐藏。"));
    auto* left = f.control(roles::左标签);
    auto* bottom = f.control(roles::下标签);
    QVERIFY(!left->isHidden() && !bottom->isHidden());
    // The bars' start positions differ per layout; the region is measured inside the 458 × 343
    // video label.
    const int leftStart = layout == Layout::Small ? 6 : 33;
    QCOMPARE(left->x(), leftStart);
    QCOMPARE(bottom->y(), layout == Layout::Small ? 385 : 357);

    // The left bar dragged far right stops where the region is 15 wide.
    const QPoint press = left->mapToGlobal(QPoint(2, 100));
    sendMouse(left, QEvent::MouseButtonPress, press, Qt::LeftButton);
    sendMouse(left, QEvent::MouseMove, press + QPoint(1000, 0), Qt::LeftButton);
    // The 1000-pixel drag is clamped where 458 − 443 = 15 pixels of region remain.
    QCOMPARE(left->x(), leftStart + 443);
    QCOMPARE(f.view->session().region(), QRect(443, 0, 15, 343));
    sendMouse(left, QEvent::MouseMove, press + QPoint(100, 40), Qt::LeftButton);
    sendMouse(left, QEvent::MouseButtonRelease, press + QPoint(100, 40), Qt::NoButton);
    // Moving back to +100 gives region x 100, width 458 − 100 = 358; the 40-pixel vertical part of
    // the move leaves the left bar's region unchanged.
    QCOMPARE(f.view->session().region(), QRect(100, 0, 358, 343));
    // The release writes jtqzb and jtqkd into the settings file.
    QCOMPARE(ini::readValue(f.settingsFile(), s("set"), s("jtqzb")), s("100"));
    QCOMPARE(ini::readValue(f.settingsFile(), s("set"), s("jtqkd")), s("358"));
    // The cut follows: 720 * 358 / 458 wide.
    QCOMPARE(f.view->session().canvases().cut, QSize(562, 576));

    // The bottom bar dragged below the picture stops at its border.
    const QPoint down = bottom->mapToGlobal(QPoint(100, 2));
    sendMouse(bottom, QEvent::MouseButtonPress, down, Qt::LeftButton);
    sendMouse(bottom, QEvent::MouseMove, down + QPoint(0, -100), Qt::LeftButton);
    sendMouse(bottom, QEvent::MouseButtonRelease, down + QPoint(0, -100), Qt::NoButton);
    // 343 − 100 = 243 is stored in jtqgd, and the bottom bar sits 100 pixels higher.
    QCOMPARE(ini::readValue(f.settingsFile(), s("set"), s("jtqgd")), s("243"));
    QCOMPARE(bottom->y(), (layout == Layout::Small ? 385 : 357) - 100);

    // Confirming hides the bars and sends an empty hint.
    button->click();
    QCOMPARE(button->text(), s("采集区域"));
    QVERIFY(left->isHidden());
    QCOMPARE(hints.last().first().toString(), QString());

    // After a restart the bars lie where they were left.
    ViewFixture again(layout);
    // The new view reads the bar positions when built, so settings are reloaded and the view
    // rebuilt after jtqzb is written.
    ini::writeValue(again.settingsFile(), s("set"), s("jtqzb"), s("100"));
    again.settings = app::Settings::load(again.settingsFile());
    again.view = std::make_unique<CaptureView>(again.form, again.settings, again.dialogs, again.stillFolder());
    QCOMPARE(again.control(roles::左标签)->x(), leftStart + 100);
}

void TestCaptureView::viewer() {
    ViewFixture f(Layout::Small);
    // An 800 × 600 picture gives an 800 × 631 window at the screen origin: a 31-pixel strip with
    // the close button above the picture label.
    f.view->showInViewer(f.picture("大.png", Qt::red, QSize(800, 600)));
    PictureViewer* viewer = f.view->viewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), s("图片"));
    QCOMPARE(viewer->size(), QSize(800, 631));
    QCOMPARE(viewer->pos(), QPoint(0, 0));
    auto* close = viewer->findChild<QToolButton*>(s("关闭图片按钮"));
    QCOMPARE(close->geometry(), QRect(774, 5, 22, 22));
    QCOMPARE(viewer->findChild<QLabel*>(s("查看图片框"))->geometry(), QRect(0, 31, 800, 600));

    // A second file replaces the first in the same window.
    f.view->showInViewer(f.picture("小.png", Qt::green, QSize(300, 200)));
    // The same viewer is reused and resized to 300 × 231 for a 300 × 200 picture.
    QCOMPARE(f.view->viewer(), viewer);
    QCOMPARE(viewer->size(), QSize(300, 231));

    // A missing file gives a message that names it.
    f.view->showInViewer(f.folder.filePath(s("没有.bmp")));
    QVERIFY(f.dialogs.lastText().contains(s("没有.bmp")));
    close->click();
    // QTRY waits until viewer() returns null after the close.
    QTRY_VERIFY(!f.view->viewer());
}

// "打开方式" offers the desktop's applications for BMP files, the default one first, then
// any program by its file.
void TestCaptureView::openWith() {
    ViewFixture f(Layout::Small);
    const QString data = f.folder.filePath(s("data"));
    const QString config = f.folder.filePath(s("config"));
    QVERIFY(QDir().mkpath(data + s("/applications")));
    QVERIFY(QDir().mkpath(config));
    // Writes one desktop entry file into the temporary applications folder.
    const auto entry = [&](const char* id, const QString& body) {
        QFile file(data + s("/applications/") + s(id));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((s("[Desktop Entry]\nType=Application\n") + body).toUtf8());
    };
    // Of five entries, only the first two should be offered: one is hidden by NoDisplay, one names
    // a program that does not exist, one handles only text/plain.
    entry("viewer.desktop", s("Name=Viewer\nName[zh_CN]=看图\nExec=true %f\nMimeType=image/png;image/bmp;\n"));
    entry("painter.desktop", s("Name=Painter\nExec=true --edit %U\nMimeType=image/bmp;\n"));
    entry("hidden.desktop", s("Name=Hidden\nExec=true\nNoDisplay=true\nMimeType=image/bmp;\n"));
    entry("missing.desktop", s("Name=Missing\nExec=no-such-program-here %f\nMimeType=image/bmp;\n"));
    entry("text.desktop", s("Name=Text\nExec=true %f\nMimeType=text/plain;\n"));
    QFile defaults(config + s("/mimeapps.list"));
    QVERIFY(defaults.open(QIODevice::WriteOnly));
    // mimeapps.list names painter.desktop as the BMP default, which puts Painter before 看图.
    defaults.write("[Default Applications]\nimage/bmp=painter.desktop;\n");
    defaults.close();
    // Points the view's application and default lookups at these temporary folders.
    f.view->setDesktopFolders({{data}, {config}});
    // Names are read in the window's language.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });

    QVERIFY(testing::startVideoAndWait(*f.view));
    f.view->captureStill(false);
    f.list()->setCurrentRow(0);
    QMenu* openWith = f.menu("打开方式");
    QVERIFY(openWith);
    // The menu is filled when it is about to show, so the signal is emitted by hand before reading
    // its actions.
    emit openWith->aboutToShow();
    QStringList items;
    for (QAction* action : openWith->actions())
        items << action->text();
    QCOMPARE(items, (QStringList{s("Painter"), s("看图"), QString(), s("其他程序…")}));
    openWith->actions().at(0)->trigger();
    // Launching the default application opens no message.
    QVERIFY(f.dialogs.shown.isEmpty());

    f.dialogs.pathToChoose = f.folder.filePath(s("set.dll"));  // not a program
    openWith->actions().last()->trigger();
    // The file dialog is recorded as title|start folder.
    QCOMPARE(f.dialogs.fileDialogs, QStringList{s("选择程序|/usr/bin")});
    QVERIFY(f.dialogs.lastText().contains(s("set.dll")));
    const int messages = int(f.dialogs.shown.size());
    f.dialogs.pathToChoose = s("/bin/true");
    openWith->actions().last()->trigger();
    // Choosing /bin/true, a real program, adds no message.
    QCOMPARE(f.dialogs.shown.size(), messages);
}

void TestCaptureView::deviceAndFormatDialogs() {
    // An empty source, so the device dialog opens with nothing configured.
    ViewFixture f(Layout::Large, QString());
    // Pick the test signal in "视频设备": it is stored and the video starts.
    f.dialogs.driveModal = [](QDialog& dialog) {
        auto* sources = dialog.findChild<QListWidget*>(s("sourceList"));
        // The test signal is the last row and is stored in spsb as its label text.
        sources->setCurrentRow(sources->count() - 1);
        QCOMPARE(sources->currentItem()->text(), s("测试信号"));
        dialog.accept();
    };
    f.view->openDeviceDialog();
    QCOMPARE(ini::readValue(f.settingsFile(), s("set"), s("spsb")), s("测试信号"));
    QTRY_VERIFY(f.view->session().videoRunning());

    // "视频格式" lists the resolutions; 640 x 480 becomes the device size.
    f.dialogs.driveModal = [](QDialog& dialog) {
        auto* formats = dialog.findChild<QListWidget*>(s("formatList"));
        // Row 0, the current format, is 720 × 576; row 1 is 640 × 480.
        QCOMPARE(formats->currentRow(), 0);  // 720 x 576 now
        formats->setCurrentRow(1);
        dialog.accept();
    };
    f.view->openFormatDialog();
    QTRY_COMPARE(f.view->session().deviceSize(), QSize(640, 480));
    // Cancelled: nothing changes.
    f.dialogs.driveModal = [](QDialog& dialog) { dialog.reject(); };
    f.view->openFormatDialog();
    QCOMPARE(f.view->session().deviceSize(), QSize(640, 480));
}

// A source the settings file does not take holds for this run, and the window hears so
// through the one signal every view uses.
void TestCaptureView::deviceNotSavedIsSaidAndStillUsed() {
    ViewFixture f(Layout::Small, s("/dev/没有这个设备"));
    // A directory where the settings file's lock file goes: no write can take it.
    const QString lock = f.settingsFile() + s(".lock");
    QFile::remove(lock);
    QVERIFY(QDir().mkdir(lock));
    // settingNotSaved fires once and no message box opens, yet the in-memory settings hold the
    // test signal and the video runs from it.
    QSignalSpy notSaved(f.view.get(), &CaptureView::settingNotSaved);
    f.dialogs.driveModal = [](QDialog& dialog) {
        auto* sources = dialog.findChild<QListWidget*>(s("sourceList"));
        sources->setCurrentRow(sources->count() - 1);
        dialog.accept();
    };
    f.view->openDeviceDialog();
    QCOMPARE(notSaved.count(), 1);
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.settings.videoSource(), s("测试信号"));
    QTRY_VERIFY(f.view->session().videoRunning());
}

// QTEST_MAIN creates the QApplication that the widgets in these tests need.
QTEST_MAIN(TestCaptureView)
#include "test_capture_view.moc"
