/*
 * Binds the settings tab's DICOM boxes to the stored PACS settings and tests a server connection
 * on request. The constructor fills the boxes from app::Settings and connects each box's
 * editingFinished to store. store reads every box at once, refuses unusable hosts, writes the
 * result back and emits settingsChanged. The test buttons call store first, so the echo uses what
 * the boxes show; they then run a C-ECHO through BackgroundWork and report the answer in a message
 * box.
 */
#include "ui/dicom/pacs_settings_view.h"

#include "app/settings.h"
#include "dicom/network.h"
#include "ui/dialogs.h"
#include "ui/dicom/dicom_texts.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

namespace lumeso::ui {

namespace {

// A port of zero or less, which is what toInt gives for an empty box, shows as an empty box: 0
// gives "" and 104 gives "104".
QString portText(int port) { return port > 0 ? QString::number(port) : QString(); }

}  // namespace

PacsSettingsView::PacsSettingsView(Form form, app::Settings& settings, Dialogs& dialogs)
    : QObject(form.root()), m_form(form), m_settings(settings), m_dialogs(dialogs) {
    const dicom::PacsSettings& stored = settings.pacs();
    m_station = form.control(roles::本站AE编辑框);
    m_station->setText(stored.stationAeTitle);
    m_station->setPlaceholderText(QString::fromLatin1(dicom::kDefaultAeTitle));
    m_stationPort = form.control(roles::本站端口编辑框);
    m_stationPort->setText(portText(stored.stationPort));
    // The validator keeps typed ports within 1 to 65535; an empty box still reads back as 0.
    m_stationPort->setValidator(new QIntValidator(1, 65535, m_stationPort));
    for (QLineEdit* box : {m_station, m_stationPort})
        connect(box, &QLineEdit::editingFinished, this, &PacsSettingsView::store);
    m_pacs = peerBoxes(
        roles::PACS地址编辑框, roles::PACS端口编辑框, roles::PACSAE编辑框, roles::PACS测试连接按钮, stored.pacs);
    m_worklist = peerBoxes(roles::工作列表地址编辑框,
                           roles::工作列表端口编辑框,
                           roles::工作列表AE编辑框,
                           roles::工作列表测试连接按钮,
                           stored.worklist);
    connect(m_pacs.test, &QPushButton::clicked, this, [this] {
        test(m_pacs, m_settings.pacs().pacs, dicom_texts::kPacs, dicom::ServerRole::Pacs);
    });
    connect(m_worklist.test, &QPushButton::clicked, this, [this] {
        test(m_worklist, m_settings.pacs().worklist, dicom_texts::kWorklist, dicom::ServerRole::Worklist);
    });
}

PacsSettingsView::PeerBoxes PacsSettingsView::peerBoxes(roles::Role<QLineEdit> host, roles::Role<QLineEdit> port,
                                                        roles::Role<QLineEdit> aeTitle, roles::Role<QPushButton> test,
                                                        const dicom::Peer& peer) {
    // Looks up the four controls by role; the test button is only returned here and is connected
    // by the constructor.
    PeerBoxes boxes{m_form.control(host), m_form.control(port), m_form.control(aeTitle), m_form.control(test)};
    boxes.host->setText(peer.host);
    boxes.port->setText(portText(peer.port));
    boxes.port->setValidator(new QIntValidator(1, 65535, boxes.port));
    boxes.aeTitle->setText(peer.aeTitle);
    for (QLineEdit* box : {boxes.host, boxes.port, boxes.aeTitle})
        connect(box, &QLineEdit::editingFinished, this, &PacsSettingsView::store);
    return boxes;
}

bool PacsSettingsView::store() {
    // A host that cannot be used is refused and the stored one kept, so that a port typed
    // into the address never silently overrides the port box.
    QString refused;
    const auto peer = [&refused](const PeerBoxes& boxes, const dicom::Peer& stored, dicom::ServerRole role) {
        // The port and AE title are taken as typed; only the host is checked.
        dicom::Peer typed{boxes.host->text().trimmed(), boxes.port->text().toInt(), boxes.aeTitle->text().trimmed()};
        // An empty host is accepted as it is, which clears the server.
        if (!typed.host.isEmpty()) {
            if (const QString problem = dicom::hostProblem(typed.host, dicom::serverWords(role)); !problem.isEmpty()) {
                refused = problem;
                // Only the host falls back; the port and AE title typed beside it are still kept.
                // When both servers are refused, refused holds the worklist's problem, since it is
                // checked second.
                typed.host = stored.host;
            }
        }
        return typed;
    };
    dicom::PacsSettings changed = m_settings.pacs();
    changed.stationAeTitle = m_station->text().trimmed();
    changed.stationPort = m_stationPort->text().toInt();
    changed.pacs = peer(m_pacs, changed.pacs, dicom::ServerRole::Pacs);
    changed.worklist = peer(m_worklist, changed.worklist, dicom::ServerRole::Worklist);
    if (!refused.isEmpty())
        m_dialogs.warning(m_form.root(), dicom_texts::kTitle, refused);
    // When nothing changed there is no save and no settingsChanged, so leaving an unedited box is
    // silent.
    if (changed == m_settings.pacs())
        return refused.isEmpty();
    // settingsChanged is emitted even when the file did not take the change.
    if (!m_settings.setPacs(changed))
        emit settingNotSaved();
    emit settingsChanged(changed);
    return refused.isEmpty();
}

void PacsSettingsView::test(PeerBoxes& boxes, const dicom::Peer& peer, const QString& caption, dicom::ServerRole role) {
    // A refused host stops the test; store has already shown its warning.
    if (!store())
        return;
    QPushButton* button = boxes.test;
    button->setEnabled(false);
    button->setText(dicom_texts::kTesting);
    // peer refers into the stored settings, which store has just brought up to date with the
    // boxes.
    dicom::Connection connection{peer, m_settings.pacs().callingAeTitle()};
    connection.role = role;
    connection.cancellation = m_work.cancellation();
    m_work.run<dicom::Outcome<dicom::Done>>(
        this,
        [connection] { return dicom::echo(connection); },
        [this, button, caption, peer](const dicom::Outcome<dicom::Done>& answer) {
            // The button is restored on success and failure alike.
            button->setEnabled(true);
            button->setText(dicom_texts::kTest);
            if (answer)
                m_dialogs.information(
                    m_form.root(), dicom_texts::kTitle, dicom_texts::echoAnswered(caption, peer.aeTitle));
            else
                m_dialogs.warning(m_form.root(), dicom_texts::kTitle, answer.error());
        });
}

}  // namespace lumeso::ui
