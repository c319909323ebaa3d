/*
 * Queries Video4Linux2 capture devices through short-lived DeviceHandle objects. Each public
 * function opens the node, issues ioctls and closes it on return, so nothing persists between
 * calls. captureDevices scans /dev for numbered video nodes in numeric order and keeps those that
 * report video capture. deviceFormats pairs each pixel format with its frame sizes, and
 * currentFormat reads the active format. The control functions read and set brightness and
 * contrast by control id.
 */
#include "capture/v4l2_devices.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace lumeso::capture {

namespace {

// An open device node, closed on leaving the scope.
class DeviceHandle {
public:
    // Only character devices are opened: a path that names another kind of file is no device.
    explicit DeviceHandle(const QString& path) {
        // Converts the path to the file-system encoding that stat and open expect.
        const QByteArray name = QFile::encodeName(path);
        struct stat info {};
        if (::stat(name.constData(), &info) == 0 && S_ISCHR(info.st_mode))
            m_fd = ::open(name.constData(), O_RDWR | O_NONBLOCK);
    }
    ~DeviceHandle() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    template <typename T>
    bool query(unsigned long request, T& data) const {
        int result = 0;
        do {
            result = ::ioctl(m_fd, request, &data);
        } while (result < 0 && errno == EINTR);
        return result == 0;
    }

private:
    int m_fd = -1;
};

QString fourccText(std::uint32_t code) {
    QString text;
    // Reads the code lowest byte first, the order in which V4L2 packs the four characters, and
    // trims the padding blanks.
    for (int shift = 0; shift < 32; shift += 8)
        text += QLatin1Char(static_cast<char>((code >> shift) & 0xff));
    return text.trimmed();
}

QString cString(const unsigned char* text, std::size_t size) {
    // The kernel's fixed-size arrays need not end in a NUL, so the scan stops at the array size.
    return QString::fromUtf8(reinterpret_cast<const char*>(text), qstrnlen(reinterpret_cast<const char*>(text), size));
}

std::uint32_t capabilitiesOf(const v4l2_capability& caps) {
    // When V4L2_CAP_DEVICE_CAPS is set, device_caps describes this node; otherwise the whole
    // device's capabilities are used.
    return (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
}

QList<QSize> frameSizes(const DeviceHandle& device, std::uint32_t pixelFormat) {
    QList<QSize> sizes;
    v4l2_frmsizeenum size{};
    size.pixel_format = pixelFormat;
    // Enumeration runs until the ioctl fails past the last index.
    for (size.index = 0; device.query(VIDIOC_ENUM_FRAMESIZES, size); ++size.index) {
        if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            sizes.append(QSize(int(size.discrete.width), int(size.discrete.height)));
        } else {
            // A stepwise or continuous range reports a single entry, so only its largest size is
            // listed and the loop stops.
            sizes.append(QSize(int(size.stepwise.max_width), int(size.stepwise.max_height)));
            break;
        }
    }
    return sizes;
}

}  // namespace

bool isCaptureDevice(const QString& path) {
    DeviceHandle device(path);
    v4l2_capability caps{};
    return device.isOpen() && device.query(VIDIOC_QUERYCAP, caps) && (capabilitiesOf(caps) & V4L2_CAP_VIDEO_CAPTURE);
}

QList<CaptureDevice> captureDevices() {
    QDir dev(QStringLiteral("/dev"));
    QList<std::pair<int, QString>> nodes;
    for (const QString& name : dev.entryList({QStringLiteral("video*")}, QDir::System)) {
        bool numbered = false;
        // Skips "video"; "video10" gives 10, while names whose rest is no number are dropped.
        const int number = name.mid(5).toInt(&numbered);
        if (numbered)
            nodes.append({number, dev.filePath(name)});
    }
    // Sorting the pairs orders nodes numerically, so video2 comes before video10.
    std::sort(nodes.begin(), nodes.end());
    QList<CaptureDevice> devices;
    for (const auto& [number, path] : nodes) {
        DeviceHandle device(path);
        v4l2_capability caps{};
        if (device.isOpen() && device.query(VIDIOC_QUERYCAP, caps) && (capabilitiesOf(caps) & V4L2_CAP_VIDEO_CAPTURE))
            devices.append({path, cString(caps.card, sizeof caps.card)});
    }
    return devices;
}

QList<VideoFormat> deviceFormats(const QString& path) {
    DeviceHandle device(path);
    QList<VideoFormat> formats;
    if (!device.isOpen())
        return formats;
    v4l2_fmtdesc desc{};
    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Each format adds one entry per frame size; a format that reports no sizes adds none.
    for (desc.index = 0; device.query(VIDIOC_ENUM_FMT, desc); ++desc.index) {
        const QString fourcc = fourccText(desc.pixelformat);
        const QString description = cString(desc.description, sizeof desc.description);
        for (const QSize& size : frameSizes(device, desc.pixelformat))
            formats.append({fourcc, description, size});
    }
    return formats;
}

std::optional<VideoFormat> currentFormat(const QString& path) {
    DeviceHandle device(path);
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (!device.isOpen() || !device.query(VIDIOC_G_FMT, format))
        return std::nullopt;
    return VideoFormat{
        fourccText(format.fmt.pix.pixelformat), {}, QSize(int(format.fmt.pix.width), int(format.fmt.pix.height))};
}

QList<DeviceControl> deviceControls(const QString& path) {
    DeviceHandle device(path);
    QList<DeviceControl> controls;
    if (!device.isOpen())
        return controls;
    const std::pair<ControlKind, std::uint32_t> offered[] = {{ControlKind::Brightness, V4L2_CID_BRIGHTNESS},
                                                             {ControlKind::Contrast, V4L2_CID_CONTRAST}};
    for (const auto& [kind, id] : offered) {
        v4l2_queryctrl query{};
        query.id = id;
        v4l2_control value{};
        value.id = id;
        // Controls the device lacks, has disabled, or whose value cannot be read are left out.
        if (!device.query(VIDIOC_QUERYCTRL, query) || (query.flags & V4L2_CTRL_FLAG_DISABLED)
            || !device.query(VIDIOC_G_CTRL, value))
            continue;
        controls.append({kind,
                         id,
                         cString(query.name, sizeof query.name),
                         query.minimum,
                         query.maximum,
                         std::max(1, query.step),
                         value.value});
    }
    return controls;
}

bool setDeviceControl(const QString& path, std::uint32_t id, int value) {
    DeviceHandle device(path);
    v4l2_control control{};
    control.id = id;
    control.value = value;
    // Opens a fresh handle for each call; false when the node cannot be opened or the device
    // rejects the value.
    return device.isOpen() && device.query(VIDIOC_S_CTRL, control);
}

}  // namespace lumeso::capture
