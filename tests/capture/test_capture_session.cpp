/*
 * Drives a CaptureSession against the built-in test signal and against sources that cannot be
 * opened, checking device and canvas sizes, moving frames, dated still capture and the
 * captured-file list. Each test builds a Session helper inside a fresh temporary folder.
 * startVideo returns before the outcome is known, so the helper waits for either videoStarted or
 * videoStartFailed. A still is taken only while video runs: after stopVideo, captureStill returns
 * an empty path and the list keeps what it had.
 */
#include "capture_fixture.h"

#include "capture/capture_session.h"
#include "capture/capture_texts.h"
#include "capture/stills.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeso::capture;
using namespace capture_test;

namespace {

// dir is declared before session, so it already exists when session's initialiser asks it for
// paths; the folder and everything in it goes when the struct is destroyed.
struct Session {
    QTemporaryDir dir;
    // The session gets the path of its temporary bitmap and the still folder, both inside dir.
    CaptureSession session{{dir.filePath(QStringLiteral("临时图片.bmp")), stillFolder(dir.path())},
                           kSmallDiagnosisArea};

    // Starting returns at once; whether the video runs is heard afterwards.
    bool start(const QString& source) {
        // The spies exist before startVideo, so a signal emitted during the call itself is still
        // counted.
        QSignalSpy started(&session, &CaptureSession::videoStarted);
        QSignalSpy failed(&session, &CaptureSession::videoStartFailed);
        session.startVideo(source);
        // The wait is skipped when a signal has already arrived; a source that never answers
        // within 8000 ms reads as a failed start.
        if (started.isEmpty() && failed.isEmpty())
            QTest::qWaitFor([&] { return !started.isEmpty() || !failed.isEmpty(); }, 8000);
        // Success needs the started signal, no failure signal, and the session still reporting
        // running video.
        return !started.isEmpty() && failed.isEmpty() && session.videoRunning();
    }
};

}  // namespace

class TestCaptureSession : public QObject {
    Q_OBJECT
private slots:
    // Capture card mode takes the device's 720 x 576 and sizes the canvases from it; video
    // window mode takes the picture as shown at 458 x 343.
    void testSignalInBothMethods() {
        Session s;
        QVERIFY2(s.start(texts::kTestSignal), qPrintable(s.session.videoError()));
        QCOMPARE(s.session.deviceSize(), QSize(720, 576));
        // Both canvases keep the device height of 576; the diagnosis-image tests expect the same
        // 1477 x 576 and 735 x 576.
        QCOMPARE(s.session.canvases().composed, QSize(1477, 576));
        QCOMPARE(s.session.canvases().half, QSize(735, 576));
        QCOMPARE(s.session.preview().size(), kVideoLabelSize);
        // The grabbed frame and the temporary bitmap written on start are both at device size.
        QCOMPARE(s.session.grabFrame().size(), QSize(720, 576));
        QCOMPARE(QImage(s.dir.filePath(QStringLiteral("临时图片.bmp"))).size(), QSize(720, 576));

        // A frame is awaited first, so the two grabs below come from a stream that is really
        // running.
        QSignalSpy frames(&s.session, &CaptureSession::frameArrived);
        QVERIFY(frames.wait(3000));
        const QImage first = s.session.grabFrame();
        QTest::qWait(200);
        QVERIFY(s.session.grabFrame() != first);  // the pattern moves

        // In video window mode, deviceSize, grabbed frames and the cut canvas all take
        // kVideoLabelSize.
        s.session.setCaptureCardMode(false);
        QCOMPARE(s.session.deviceSize(), kVideoLabelSize);
        QCOMPARE(s.session.grabFrame().size(), kVideoLabelSize);
        QCOMPARE(s.session.canvases().cut, kVideoLabelSize);

        s.session.setCaptureCardMode(true);
        // The region is in 458 x 343 picture coordinates; in capture card mode the cut canvas
        // scales it to the device: 229 of 458 wide gives 360 of 720, and the full 343 rows give
        // 576.
        s.session.setRegion(QRect(229, 0, 229, 343));
        QCOMPARE(s.session.canvases().cut, QSize(360, 576));
        const CaptureSession::Still still = s.session.captureStill(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2)));
        QCOMPARE(still.error, QString());
        QCOMPARE(QFileInfo(still.path).fileName(), QStringLiteral("2024-3-5 9-7-2.bmp"));
        QCOMPARE(QImage(still.path).size(), QSize(360, 576));
        QCOMPARE(s.session.capturedFiles(), QStringList{still.path});

        // stopVideo reports true only when video was running, so a second call returns false.
        QVERIFY(s.session.stopVideo());
        QVERIFY(!s.session.stopVideo());
        QVERIFY(s.session.captureStill(QDateTime::currentDateTime()).path.isEmpty());
        QCOMPARE(s.session.capturedFiles().size(), 1);
    }

    void sourcesThatDoNotExist() {
        Session s;
        // A source that cannot be opened fails at once, without waiting.
        QSignalSpy failed(&s.session, &CaptureSession::videoStartFailed);
        // A missing device fails during the call itself, and deviceSize falls back to
        // kVideoLabelSize.
        s.session.startVideo(QStringLiteral("/dev/没有这个设备"));
        QCOMPARE(failed.count(), 1);
        QVERIFY(!s.session.videoRunning());
        QVERIFY(!s.session.videoError().isEmpty());
        QCOMPARE(s.session.deviceSize(), kVideoLabelSize);
        QVERIFY(!s.session.stopVideo());
        // A folder given as the source also fails, this time through the waiting start().
        QVERIFY(!s.start(s.dir.path()));
    }

    // Three stills, the middle one deleted with its file, then the rest cleared keeping theirs.
    void listDeletion() {
        Session s;
        QVERIFY(s.start(texts::kTestSignal));
        QStringList paths;
        for (int second : {1, 2, 3})
            paths << s.session.captureStill(QDateTime(QDate(2024, 3, 5), QTime(9, 7, second))).path;
        QCOMPARE(s.session.capturedFiles(), paths);
        // The true argument deletes the item's file as well as the list entry.
        s.session.removeCaptured(1, true);
        QCOMPARE(s.session.capturedFiles(), (QStringList{paths[0], paths[2]}));
        QVERIFY(!QFile::exists(paths[1]));
        QFile::remove(paths[0]);
        s.session.removeCaptured(0, true);  // already gone: no error, the item goes
        // An index past the end of the list changes nothing.
        s.session.removeCaptured(5, true);
        QCOMPARE(s.session.capturedFiles(), QStringList{paths[2]});
        // With false the list empties but the files stay on disk.
        s.session.clearCaptured(false);
        QVERIFY(s.session.capturedFiles().isEmpty());
        QVERIFY(QFile::exists(paths[2]));
    }
};

QTEST_GUILESS_MAIN(TestCaptureSession)
#include "test_capture_session.moc"
