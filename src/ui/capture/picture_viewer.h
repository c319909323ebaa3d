#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class PictureViewer;
}

namespace lumeso::ui {

// The window "图片": one picture at its natural size under a 31-pixel header with the
// close button. It deletes itself when closed.
class PictureViewer : public QWidget {
    Q_OBJECT
public:
    explicit PictureViewer(QWidget* owner);
    ~PictureViewer() override;

    // Shows the file (replacing what was shown) and brings the window to the front; false
    // when the file is no picture.
    bool showFile(const QString& path);
    const QString& path() const { return m_path; }

private:
    std::unique_ptr<Ui::PictureViewer> m_ui;
    QString m_path;
};

}  // namespace lumeso::ui
