/*
 * Shows one image file in a top-level window that deletes itself on close: showFile reads the
 * file, sizes the picture label and the window from capture::viewerGeometry, and brings the window
 * forward.
 */
#include "ui/capture/picture_viewer.h"

#include "capture/region_bars.h"
#include "ui_picture_viewer.h"

#include <QImageReader>

namespace lumeso::ui {

PictureViewer::PictureViewer(QWidget* owner) : QWidget(owner, Qt::Window), m_ui(std::make_unique<Ui::PictureViewer>()) {
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_ui->关闭图片按钮, &QToolButton::clicked, this, &QWidget::close);
}

PictureViewer::~PictureViewer() = default;

bool PictureViewer::showFile(const QString& path) {
    QImageReader reader(path);
    const QImage picture = reader.read();
    // A file that cannot be read as an image leaves the shown picture and the path as they were.
    if (picture.isNull())
        return false;
    m_path = path;
    const capture::ViewerGeometry geometry = capture::viewerGeometry(picture.size());
    m_ui->查看图片框->setFixedSize(geometry.picture.size());
    m_ui->查看图片框->setPixmap(QPixmap::fromImage(picture));
    setFixedSize(geometry.window);
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace lumeso::ui
