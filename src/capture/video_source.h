#pragma once

#include "capture/v4l2_devices.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

// The live video: a capture device (V4L2) or the test pattern, through GStreamer. Frames
// arrive on GStreamer's own threads and are handed over as images; the owner's thread is
// told through a queued signal and only reads the latest frame.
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
    // own. Returns once the first frame has arrived; false (with error()) when the source
    // does not exist or delivers nothing. A running source is stopped first.
    bool start(const QString& source, const VideoFormat& format = {});
    void stop();
    bool running() const;
    QString error() const;

    // The device path of the running source; empty for the test signal or when stopped.
    QString devicePath() const;
    bool isTestSignal() const;
    // The formats the running source can be switched to.
    QList<VideoFormat> formats() const;

    // The newest frame at the device's resolution, 24-bit RGB; null before the first.
    QImage latestFrame() const;

signals:
    // A new frame is there (at most one signal waits in the queue at a time).
    void frameArrived();
    // The running source stopped delivering (device unplugged, driver error).
    void failed();

private:
    struct Pipeline;
    void onFailure(const Pipeline* failing);

    std::unique_ptr<Pipeline> m_pipeline;
    QString m_error;
    QString m_devicePath;
    bool m_testSignal = false;
    std::atomic<bool> m_notifyPending{false};
};

}  // namespace lumeso::capture
