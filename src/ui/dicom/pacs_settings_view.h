#pragma once

#include "dicom/dicom_settings.h"
#include "dicom/link_failure.h"
#include "ui/dicom/background.h"
#include "ui/form.h"

#include <QObject>

class QLineEdit;
class QPushButton;

namespace lumeso::app {
class Settings;
}

namespace lumeso::ui {

class Dialogs;

// The settings tab's group "PACS/工作列表": this station's AE title and the port where it
// takes the PACS's storage commitment reports, the PACS and the worklist server (address,
// port, AE title), each with "测试连接" (a C-ECHO whose answer is shown in words). A change
// is stored in the settings when its box is left.
class PacsSettingsView : public QObject {
    Q_OBJECT
public:
    PacsSettingsView(Form form, app::Settings& settings, Dialogs& dialogs);

signals:
    void settingsChanged(const dicom::PacsSettings& settings);
    void settingNotSaved();

private:
    struct PeerBoxes {
        QLineEdit* host;
        QLineEdit* port;
        QLineEdit* aeTitle;
        QPushButton* test;
    };
    PeerBoxes peerBoxes(roles::Role<QLineEdit> host, roles::Role<QLineEdit> port, roles::Role<QLineEdit> aeTitle,
                        roles::Role<QPushButton> test, const dicom::Peer& peer);
    // False when a box holds a value that was refused (and said so).
    bool store();
    void test(PeerBoxes& boxes, const dicom::Peer& peer, const QString& caption, dicom::ServerRole role);

    Form m_form;
    app::Settings& m_settings;
    Dialogs& m_dialogs;
    QLineEdit* m_station = nullptr;
    QLineEdit* m_stationPort = nullptr;
    PeerBoxes m_pacs{};
    PeerBoxes m_worklist{};
    BackgroundWork m_work;
};

}  // namespace lumeso::ui
