#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

// What the capture devices of the machine (V4L2) offer: their names, frame formats and
// picture controls.
namespace lumeso::capture {

struct CaptureDevice {
    QString path;  // /dev/videoN
    QString name;  // the driver's card name
};

// One frame format: a pixel format (V4L2 four-character code; empty for the test signal)
// at one resolution.
struct VideoFormat {
    QString fourcc;
    QString description;
    QSize size;

    bool isValid() const { return size.isValid() && !size.isEmpty(); }
    bool operator==(const VideoFormat&) const = default;
};

// A picture control the device offers.
enum class ControlKind { Brightness, Contrast };
struct DeviceControl {
    ControlKind kind = ControlKind::Brightness;
    std::uint32_t id = 0;
    QString name;
    int minimum = 0;
    int maximum = 0;
    int step = 1;
    int value = 0;
};

// The video capture devices, in number order (/dev/video0 first); nodes that only carry
// metadata or output are left out.
QList<CaptureDevice> captureDevices();
bool isCaptureDevice(const QString& path);

// Every pixel format and discrete resolution the device lists (for stepwise sizes, the
// largest); empty when the device cannot be asked.
QList<VideoFormat> deviceFormats(const QString& path);
// The format the device is set to now.
std::optional<VideoFormat> currentFormat(const QString& path);

// Brightness and contrast, where the device offers them.
QList<DeviceControl> deviceControls(const QString& path);
bool setDeviceControl(const QString& path, std::uint32_t id, int value);

}  // namespace lumeso::capture
