#pragma once

#include "app/desktop_applications.h"
#include "capture/capture_session.h"
#include "capture/region_bars.h"
#include "ui/form.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QLabel;
class QListWidget;
class QMenu;
class QMimeData;

namespace lumeso::app {
class Settings;
}

namespace lumeso::ui {

class Dialogs;
class PictureViewer;

// The video area, the captured image list and the diagnosis picture of the diagnosis tab:
// live video and its failure labels, stills by button, F4 and "新建", the list with its menu
// and clear buttons, one or two diagnosis images by drag and drop, the capture region bars,
// the picture viewer and the device and format dialogs. State and rules live in
// capture::CaptureSession; this view forwards the events and redraws.
class CaptureView : public QObject {
    Q_OBJECT
public:
    // stillFolder: the desktop folder of the stills. The temporary bitmap lies beside the
    // settings file.
    CaptureView(Form form, app::Settings& settings, Dialogs& dialogs, const QString& stillFolder);
    ~CaptureView() override;

    capture::CaptureSession& session() { return m_session; }
    // The composed diagnosis picture that archiving stores and the report prints; null
    // while no image is on the form.
    QImage diagnosisPicture() const;

    // First activation and "启动/停止": begins connecting to the source named in the
    // settings; the video area shows the outcome when the source answers
    // (videoRunningChanged).
    void startVideo();
    void stopVideo();
    // Capture card mode or video window mode, as chosen on the settings tab.
    void setCaptureCardMode(bool captureCard);
    // F4 and "采集图像": one still into the list; ontoForm for the right button of "新建"
    // (once the form is empty), whose still also becomes the only diagnosis image.
    void captureStill(bool ontoForm);
    // "新建": both images go; with capture only the earlier one.
    void startNewExam(bool withCapture);
    // A file put on the diagnosis picture, right or left of the earlier image.
    void putFile(const QString& path, bool right);
    void showInViewer(const QString& path);
    PictureViewer* viewer() const;
    void openDeviceDialog();
    void openFormatDialog();
    // Where "打开方式" looks for the desktop's applications (this user's folders unless set).
    void setDesktopFolders(app::DesktopFolders folders) { m_desktopFolders = std::move(folders); }

signals:
    void hint(const QString& text);
    void videoRunningChanged(bool running);
    // A drag from the list, a double click or "清空图片" changed the diagnosis images.
    void imagesChangedByHand();
    // A still was captured into the list.
    void stillCaptured();
    // A change could not be written to the settings file.
    void settingNotSaved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class VideoState { Running, NotConnected, Stopped };

    void showVideoState(VideoState state);
    void showStartResult(bool running);
    void showPreview();
    void onVideoLost();
    std::optional<capture::CaptureSession::Still> takeStill();
    void buildMenus();
    void connectControls();
    void prepareList();
    void prepareBars();
    void showDiagnosisImages();
    void clearDiagnosisImages();

    // list
    QString currentFile() const;
    void removeCurrentItem(bool deleteFile);
    void clearList(bool deleteFiles);
    // "打开方式": the desktop's applications for BMP files, the default first, then any program.
    void fillOpenWithMenu(QMenu* menu);
    void openWithProgram(const QStringList& command);
    void openWithChosenProgram();
    bool handleListEvent(QEvent* event);
    // diagnosis picture
    bool handleCanvasEvent(QEvent* event);
    // capture region
    void toggleRegionEditing();
    // The bars shown and the button's caption "确认设置", or neither.
    void showRegionEditing(bool editing);
    void setBarsVisible(bool visible);
    bool handleBarEvent(capture::Bar bar, QEvent* event);
    // The value in memory holds for this run even when the file refused it; the user hears so.
    void reportUnsaved(bool saved);

    Form m_form;
    app::Settings& m_settings;
    Dialogs& m_dialogs;
    capture::CaptureSession m_session;
    capture::BarFrame m_barFrame;
    capture::VideoFormat m_format;  // chosen in "视频格式" for this run
    QListWidget* m_list = nullptr;
    QLabel* m_canvas = nullptr;
    // The video picture, drawn on every frame.
    QLabel* m_video = nullptr;
    // The watched controls, kept so that events during the form's destruction need no lookup.
    QObject* m_listViewport = nullptr;
    QObject* m_startButton = nullptr;
    QList<QObject*> m_failureLabels;
    QString m_cannotConnectText;  // the failure line as the form has it
    QString m_startingSource;     // the source of the last start, as the settings named it
    QHash<QObject*, capture::Bar> m_bars;
    QMenu* m_listMenu = nullptr;
    app::DesktopFolders m_desktopFolders = app::DesktopFolders::ofThisUser();
    QMenu* m_canvasMenu = nullptr;
    QMenu* m_videoMenu = nullptr;
    QPointer<PictureViewer> m_viewer;
    int m_armedRow = -1;  // list item a left press armed for dragging
    QPoint m_pressAt;
    bool m_editingRegion = false;
    std::optional<capture::BarDrag> m_barDrag;
    int m_barPressedAt = 0;  // the mouse's screen coordinate along the bar's axis
};

}  // namespace lumeso::ui
