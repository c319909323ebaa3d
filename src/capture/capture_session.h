#pragma once

#include "capture/canvases.h"
#include "capture/diagnosis_images.h"
#include "capture/video_source.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QStringList>

// The image acquisition of one window: the video and its state, the capture method, the
// capture region and the work canvases, the stills captured in this run and the diagnosis
// image slots. The window's capture view forwards the user's actions here and redraws.
namespace lumeso::capture {

class CaptureSession : public QObject {
    Q_OBJECT
public:
    struct Places {
        QString tempBitmap;   // 临时图片.bmp, overwritten by every grab
        QString stillFolder;  // 超声检查图片 on the desktop
    };
    CaptureSession(Places places, QSize diagnosisArea, QObject* parent = nullptr);

    VideoSource& source() { return m_source; }

    // Begins connecting to the source (as `spsb` names it); the video stops running until
    // videoStarted() or videoStartFailed() follows (at once when the source cannot be
    // opened at all). On either the device frame size is refreshed and the canvases are
    // recomputed.
    void startVideo(const QString& source, const VideoFormat& format = {});
    bool videoStarting() const { return m_source.starting(); }
    // Only a running video stops; returns whether it did.
    bool stopVideo();
    bool videoRunning() const { return m_running; }
    // Why the last start failed or the video was lost.
    QString videoError() const { return m_source.error(); }

    bool captureCardMode() const { return m_captureCard; }
    // Takes effect for the next grab; the device frame size follows the method.
    void setCaptureCardMode(bool captureCard);
    const QRect& region() const { return m_region; }
    void setRegion(const QRect& region);

    // Capture card mode with a running video: the size of a frame grabbed now; otherwise the
    // video picture's 458 x 343. The canvases are recomputed.
    void refreshDeviceSize();
    QSize deviceSize() const { return m_deviceSize; }
    const WorkCanvases& canvases() const { return m_canvases; }

    // The newest frame as the preview shows it; null without one.
    QImage preview() const;
    // One frame by the current method (device resolution, or the preview as shown), also
    // written to the temporary bitmap; null without a frame.
    QImage grabFrame();

    struct Still {
        QString path;   // the saved file; empty when nothing was captured
        QString error;  // the user's message when the still could not be saved
        QImage image;
    };
    // Only while the video runs: grab, cut the region, save into the still folder, list it.
    Still captureStill(const QDateTime& when);

    // Full paths of the stills of this run, oldest first.
    const QStringList& capturedFiles() const { return m_captured; }
    // Forgets item `index` (from 0), deleting its file first when asked; a file that is
    // already gone is no error. Out-of-range indexes change nothing.
    void removeCaptured(int index, bool deleteFile);
    void clearCaptured(bool deleteFiles);

    DiagnosisImages& images() { return m_images; }
    const DiagnosisImages& images() const { return m_images; }

signals:
    void videoStarted();
    void videoStartFailed();
    void frameArrived();
    // The running video was lost (device unplugged); the running flag is already clear.
    void videoLost();

private:
    void recompute();
    void onSourceFailed();
    void onStartFinished(bool running);

    VideoSource m_source;
    Places m_places;
    QSize m_diagnosisArea;
    bool m_running = false;
    bool m_captureCard = true;
    QRect m_region{QPoint(0, 0), kVideoLabelSize};
    QSize m_deviceSize = kVideoLabelSize;
    WorkCanvases m_canvases;
    QStringList m_captured;
    DiagnosisImages m_images;
};

}  // namespace lumeso::capture
