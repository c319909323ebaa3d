#pragma once

#include "capture/v4l2_devices.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

// The live video: a capture device (V4L2) or the test pattern, through GStreamer. Frames
// arrive on GStreamer's own threads and are handed over as images; the owner's thread is
// told through a queued signal and only reads the latest frame. A window opens a source
// and hears whether it started; it never waits for it.
namespace lumeso::capture {

class VideoSource : public QObject {
    Q_OBJECT
public:
    explicit VideoSource(QObject* parent = nullptr);
    ~VideoSource() override;

    // The formats the test signal offers; the first is its default, 720 x 576.
    static QList<VideoFormat> testSignalFormats();

    // Opens a source named as the settings key `spsb` names it: empty for the first capture
    // device, a device path, or "测试信号". A format that is not valid keeps the device's
    // own. A running source is stopped first. Returns at once: false (with error()) when
    // the source does not exist or cannot play; otherwise started() follows with the first
    // frame, or startFailed() (with error()) when the source reports an error or delivers
    // nothing within 5 seconds.
    bool open(const QString& source, const VideoFormat& format = {});
    // The same, waiting for the first frame (for the command line): true once it came.
    bool start(const QString& source, const VideoFormat& format = {});
    void stop();
    // Opened and delivering: the first frame has come.
    bool running() const;
    bool starting() const { return m_starting; }
    QString error() const;

    // The device path of the running source; empty for the test signal or when stopped.
    QString devicePath() const;
    bool isTestSignal() const;
    // The formats the running source can be switched to.
    QList<VideoFormat> formats() const;

    // The newest frame at the device's resolution, 24-bit RGB; null before the first.
    QImage latestFrame() const;

signals:
    // The source opened by open() delivered its first frame.
    void started();
    // The source opened by open() failed before its first frame, and is stopped.
    void startFailed();
    // A new frame is there (at most one signal waits in the queue at a time).
    void frameArrived();
    // The running source stopped delivering (device unplugged, driver error).
    void failed();

private:
    struct Pipeline;
    void onFailure(const Pipeline* failing);
    void onFirstFrame(const Pipeline* arrived);
    void giveUpStarting();

    std::unique_ptr<Pipeline> m_pipeline;
    QString m_error;
    QString m_devicePath;
    bool m_testSignal = false;
    bool m_starting = false;
    QTimer m_startDeadline;
    std::atomic<bool> m_notifyPending{false};
};

}  // namespace lumeso::capture
