#pragma once

#include "capture/v4l2_devices.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <optional>

namespace Ui {
class VideoDeviceDialog;
class VideoFormatDialog;
}  // namespace Ui

namespace lumeso::ui {

// "视频设备": the capture devices found and the test signal; brightness and contrast of the
// chosen device where it offers them, applied to the device at once.
class VideoDeviceDialog : public QDialog {
    Q_OBJECT
public:
    // `source` as the settings key names it (empty: the first device).
    VideoDeviceDialog(const QString& source, QWidget* parent);
    ~VideoDeviceDialog() override;

    // A device path or "测试信号"; empty when nothing is chosen.
    QString chosenSource() const;

private:
    void showControls();

    std::unique_ptr<Ui::VideoDeviceDialog> m_ui;
};

// "视频格式": the pixel formats and resolutions of the source.
class VideoFormatDialog : public QDialog {
    Q_OBJECT
public:
    VideoFormatDialog(const QList<capture::VideoFormat>& formats, QSize current, QWidget* parent);
    ~VideoFormatDialog() override;

    std::optional<capture::VideoFormat> chosenFormat() const;

private:
    std::unique_ptr<Ui::VideoFormatDialog> m_ui;
    QList<capture::VideoFormat> m_formats;
};

}  // namespace lumeso::ui
