/*
 * Two modal choosers for the video source. The device dialog lists each capture device by name and
 * path and then the test signal, keeping the path in each item's user data; whenever the current
 * row changes it rebuilds the brightness and contrast sliders, so moving a slider writes straight
 * to the chosen device. The format dialog lists the formats it was given in that order and returns
 * the one in the current row, or none.
 */
#include "ui/capture/video_dialogs.h"

#include "capture/capture_texts.h"
#include "ui/capture/capture_view_texts.h"
#include "ui_video_device_dialog.h"
#include "ui_video_format_dialog.h"

#include <algorithm>
#include <tuple>

namespace lumeso::ui {

VideoDeviceDialog::VideoDeviceDialog(const QString& source, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::VideoDeviceDialog>()) {
    m_ui->setupUi(this);
    for (const capture::CaptureDevice& device : capture::captureDevices()) {
        auto* item = new QListWidgetItem(QStringLiteral("%1（%2）").arg(device.name, device.path), m_ui->sourceList);
        item->setData(Qt::UserRole, device.path);
    }
    auto* testSignal = new QListWidgetItem(capture::texts::kTestSignal, m_ui->sourceList);
    // The test signal's item carries its own caption as its path; chosenSource returns it and
    // showControls compares against it to skip the device controls.
    testSignal->setData(Qt::UserRole, capture::texts::kTestSignal);
    // A configured device that is not there is listed all the same, so the user sees what
    // the settings name.
    const auto listed = [this](const QString& path) {
        for (int row = 0; row < m_ui->sourceList->count(); ++row)
            if (m_ui->sourceList->item(row)->data(Qt::UserRole).toString() == path)
                return true;
        return false;
    };
    // An empty source adds no entry for a missing device, so only an item whose path matches, if
    // any, changes which row becomes current.
    if (!source.isEmpty() && !listed(source)) {
        auto* missing = new QListWidgetItem(capture_texts::sourceNotFound(source));
        missing->setData(Qt::UserRole, source);
        m_ui->sourceList->insertItem(0, missing);
    }
    // The last row whose path equals source wins; with no match row 0 is chosen, the first device
    // or the test signal when no device exists.
    int current = 0;
    for (int row = 0; row < m_ui->sourceList->count(); ++row)
        if (m_ui->sourceList->item(row)->data(Qt::UserRole).toString() == source)
            current = row;
    // Connected before setCurrentRow, so that call may already run showControls; the explicit call
    // after it fills the sliders even when setting the row emits nothing.
    connect(m_ui->sourceList, &QListWidget::currentRowChanged, this, &VideoDeviceDialog::showControls);
    m_ui->sourceList->setCurrentRow(current);
    showControls();
}

VideoDeviceDialog::~VideoDeviceDialog() = default;

QString VideoDeviceDialog::chosenSource() const {
    const QListWidgetItem* item = m_ui->sourceList->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void VideoDeviceDialog::showControls() {
    const QString path = chosenSource();
    const QList<capture::DeviceControl> controls =
        path == capture::texts::kTestSignal ? QList<capture::DeviceControl>() : capture::deviceControls(path);
    const std::tuple<capture::ControlKind, QSlider*, QLabel*> sliders[] = {
        {capture::ControlKind::Brightness, m_ui->brightnessSlider, m_ui->brightnessLabel},
        {capture::ControlKind::Contrast, m_ui->contrastSlider, m_ui->contrastLabel}};
    for (const auto& [kind, slider, label] : sliders) {
        // Drops the slider's connection made for the previously chosen source, so a slider never
        // writes to two devices or to one no longer chosen.
        slider->disconnect(this);
        const auto found = std::find_if(controls.begin(),
                                        controls.end(),
                                        [kind = kind](const capture::DeviceControl& c) { return c.kind == kind; });
        // A control the source lacks is greyed out with its caption and shows no value.
        slider->setEnabled(found != controls.end());
        label->setEnabled(found != controls.end());
        // Resetting to the minimum happens after the disconnect, so it writes nothing to any
        // device.
        if (found == controls.end())
            slider->setValue(slider->minimum());
        if (found == controls.end())
            continue;
        const capture::DeviceControl& control = *found;
        // The range comes before the value so the old range cannot clamp it: with an old range of
        // 0 to 100 and a device range of 0 to 255 at 200, setting the value first would leave 100.
        slider->setRange(control.minimum, control.maximum);
        slider->setSingleStep(control.step);
        slider->setValue(control.value);
        // Connected only after setValue, so showing the device's current value does not write it
        // back; the lambda captures path and control id by value.
        connect(slider, &QSlider::valueChanged, this, [path, id = control.id](int value) {
            capture::setDeviceControl(path, id, value);
        });
    }
}

VideoFormatDialog::VideoFormatDialog(const QList<capture::VideoFormat>& formats, QSize current, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::VideoFormatDialog>()), m_formats(formats) {
    m_ui->setupUi(this);
    for (const capture::VideoFormat& format : formats) {
        // Example: fourcc "YUYV", description "YUYV 4:2:2", 640 by 480 gives "640 × 480  YUYV YUYV
        // 4:2:2"; an empty fourcc leaves only the description.
        const QString name = format.fourcc.isEmpty() ? format.description : format.fourcc + u' ' + format.description;
        m_ui->formatList->addItem(
            QStringLiteral("%1 × %2  %3").arg(format.size.width()).arg(format.size.height()).arg(name));
        // Only the first format of the current size is selected, since the current row stays set
        // afterwards; with no match no row is current and chosenFormat gives none until the user
        // picks.
        if (format.size == current && m_ui->formatList->currentRow() < 0)
            m_ui->formatList->setCurrentRow(m_ui->formatList->count() - 1);
    }
}

VideoFormatDialog::~VideoFormatDialog() = default;

std::optional<capture::VideoFormat> VideoFormatDialog::chosenFormat() const {
    const int row = m_ui->formatList->currentRow();
    // The list rows and m_formats are in the same order one to one, so the row indexes the copy
    // directly.
    if (row < 0 || row >= m_formats.size())
        return std::nullopt;
    return m_formats.at(row);
}

}  // namespace lumeso::ui
