/*
 * Logs in with capture::texts::kTestSignal written under set/spsb in the fixture's settings file,
 * starts the capture view's video and captures one still. It then drags that still onto the
 * diagnosis canvas and clicks the archive button. The check is that the stored exam's JPEG has the
 * diagnosis picture's size.
 */
#include "video_start.h"
#include "window_fixture.h"

#include "capture/capture_texts.h"
#include "common/ini.h"
#include "ui/capture/capture_view.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::ui::testing::addLayouts;
using lumeso::ui::testing::s;
using lumeso::ui::testing::WindowFixture;

// The capture view inside the window: a still dragged from the list onto the diagnosis
// picture is what "记录备案" stores.
class TestCaptureWindow : public QObject {
    Q_OBJECT
private slots:
    void archiveStoresTheComposedPicture_data() { addLayouts(); }
    void archiveStoresTheComposedPicture() {
        QFETCH(Layout, layout);
        WindowFixture f(layout, [](const QString& file) {
            ini::writeValue(file, s("set"), s("spsb"), capture::texts::kTestSignal);
        });
        f.logIn();

        CaptureView& view = f.window->captureView();
        // Fails when the view sends no videoRunningChanged within 8 s, or when its last one
        // reports false.
        QVERIFY(testing::startVideoAndWait(view));
        f.control(roles::采集图像按钮)->click();
        QCOMPARE(view.session().capturedFiles().size(), 1);
        const QString still = view.session().capturedFiles().first();
        // The captured still is written into the fixture's pictures folder.
        QCOMPARE(QFileInfo(still).absolutePath(), f.path(s("pictures")));

        auto* archive = f.control(roles::记录备案按钮);
        // The caption is changed first so that the compare after the drop proves the drop put
        // "记录备案" back.
        archive->setText(s("记录成功！"));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(still)});
        // The still's path travels twice, as a local file URL and as UTF-8 bytes under the custom
        // mime type.
        mime.setData(s("application/x-lumeso-still"), still.toUtf8());
        auto* canvas = f.control(roles::诊断画板);
        // The drag-enter goes first, in the order a real drag delivers its events.
        QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        QDropEvent drop(QPointF(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &drop);
        QCOMPARE(archive->text(), s("记录备案"));

        archive->click();
        const std::optional<records::ExamRecord> exam = f.store.lastExam();
        QVERIFY(exam);
        const QImage stored = QImage::fromData(exam->picture, "JPEG");
        QCOMPARE(stored.size(), view.diagnosisPicture().size());
        // The expected width differs by one pixel between the two layouts; the height is 576 in
        // both.
        QCOMPARE(stored.size(), QSize(layout == Layout::Small ? 1477 : 1476, 576));
    }
};

QTEST_MAIN(TestCaptureWindow)
#include "test_capture_window.moc"
