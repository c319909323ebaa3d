// Not a test: with the test signal, takes two stills, puts both on the diagnosis picture,
// opens the capture region bars and archives, writing <folder>/capture-<layout>-<step>.png
// and the archived picture, so the video area can be looked at without a capture device.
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
#include <QTabWidget>
#include <QTest>
#include <QUrl>

using namespace lumeso;
using namespace lumeso::ui;

namespace {

// Sends a drag-enter and then a drop at (x, 40), both carrying the file URL and the
// application/x-lumeso-still data that list drags add, so the canvas receives the still as one
// dragged from the list.
void dropStill(QLabel* canvas, const QString& path, int x) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    mime.setData(QStringLiteral("application/x-lumeso-still"), path.toUtf8());
    QDragEnterEvent enter(QPoint(x, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    QDropEvent drop(QPointF(x, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Screenshots go into the folder given as the first argument, or the working directory when
    // there is none.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    for (Layout layout : {Layout::Small, Layout::Large}) {
        // The callback receives the settings file and sets spsb to the test signal.
        testing::WindowFixture f(layout, [](const QString& file) {
            ini::writeValue(file, QStringLiteral("set"), QStringLiteral("spsb"), capture::texts::kTestSignal);
        });
        const QString name = QStringLiteral("%1/capture-%2-")
                                 .arg(out, layout == Layout::Small ? QStringLiteral("small") : QStringLiteral("large"));
        f.window->open();
        QTest::qWait(300);
        // An empty exam store is created, its path entered and the login confirmed before the
        // capture view is used.
        records::ExamStore::create(f.path(QStringLiteral("a.edb")));
        f.control(roles::数据库编辑框)->setText(f.path(QStringLiteral("a.edb")));
        f.control(roles::确定登录按钮)->click();
        CaptureView& view = f.window->captureView();
        (void)f.settings.setVideoSource(QStringLiteral("/dev/video99"));
        testing::startVideoAndWait(view);
        f.window->grab().save(name + QStringLiteral("0-no-device.png"));
        (void)f.settings.setVideoSource(capture::texts::kTestSignal);
        testing::startVideoAndWait(view);
        QTest::qWait(300);
        f.window->grab().save(name + QStringLiteral("1-video.png"));

        emit f.window->captureRequested(false);
        // The emitted request and the button click each take a still, more than a second apart.
        QTest::qWait(1100);
        f.control(roles::采集图像按钮)->click();
        const QStringList stills = view.session().capturedFiles();
        auto* canvas = f.control(roles::诊断画板);
        // value() returns an empty path when fewer stills exist; drops at 10 and width − 10 land
        // in the left and right halves of the canvas.
        dropStill(canvas, stills.value(0), 10);
        dropStill(canvas, stills.value(1), canvas->width() - 10);
        QTest::qWait(100);
        f.window->grab().save(name + QStringLiteral("2-stills.png"));

        // The first click shows the region bars for the screenshot; the second hides them again
        // before archiving.
        f.control(roles::采集区域按钮)->click();
        QTest::qWait(100);
        f.window->grab().save(name + QStringLiteral("3-region.png"));
        f.control(roles::采集区域按钮)->click();

        f.control(roles::记录备案按钮)->click();
        QTest::qWait(100);
        f.window->grab().save(name + QStringLiteral("4-archived.png"));
        // lastExam may hold nothing; the archived picture is stored as JPEG bytes and is saved
        // here as PNG.
        if (const auto exam = f.store.lastExam())
            QImage::fromData(exam->picture, "JPEG").save(name + QStringLiteral("5-picture.png"));

        view.stopVideo();
        QTest::qWait(100);
        f.window->grab().save(name + QStringLiteral("6-stopped.png"));
    }
    return 0;
}
