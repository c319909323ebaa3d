#pragma once

#include "dicom/dicom_settings.h"
#include "dicom/link_failure.h"
#include "ui/dicom/background.h"
#include "ui/form.h"

#include <QObject>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace lumeso::ui {

class Dialogs;

// The settings tab's group "PACS/工作列表": this station's AE title, the PACS and the
// worklist server (address, port, AE title), each with "测试连接" (a C-ECHO whose answer is
// shown in words). A change is stored when its box is left.
class PacsSettingsView : public QObject {
    Q_OBJECT
public:
    PacsSettingsView(Form form, QString settingsFile, Dialogs& dialogs);

    const dicom::PacsSettings& settings() const { return m_settings; }
    QGroupBox* group() const { return m_group; }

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
    PeerBoxes addPeerRow(int row, const QString& caption, const QString& roleName, const dicom::Peer& peer);
    // False when a box holds a value that was refused (and said so).
    bool store();
    void test(PeerBoxes& boxes, const dicom::Peer& peer, const QString& caption, dicom::ServerRole role);

    Form m_form;
    QString m_settingsFile;
    Dialogs& m_dialogs;
    dicom::PacsSettings m_settings;
    QGroupBox* m_group = nullptr;
    QLineEdit* m_station = nullptr;
    PeerBoxes m_pacs{};
    PeerBoxes m_worklist{};
    BackgroundWork m_work;
};

}  // namespace lumeso::ui
