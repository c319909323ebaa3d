#include "ui/dicom/pacs_settings_view.h"

#include "dicom/network.h"
#include "ui/dialogs.h"
#include "ui/dicom/dicom_texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumeso::ui {

PacsSettingsView::PacsSettingsView(Form form, QString settingsFile, Dialogs& dialogs)
    : QObject(form.root()), m_form(form), m_settingsFile(std::move(settingsFile)), m_dialogs(dialogs),
      m_settings(dicom::readPacsSettings(m_settingsFile)) {
    // In the free space of the right column, between the font size group and the check boxes.
    auto* above = form.control(roles::输入字体大小组);
    auto* below = form.control(roles::显示个人模板按钮选择框);
    m_group = new QGroupBox(dicom_texts::kGroup, above->parentWidget());
    m_group->setObjectName(layoutPrefix(form.layout()) + QStringLiteral("PACS工作列表组"));
    const int top = above->geometry().bottom() + 6;
    m_group->setGeometry(above->x(), top, above->width(), below->y() - 4 - top);

    auto* grid = new QGridLayout(m_group);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(dicom_texts::kStation, m_group), 0, 0);
    m_station = new QLineEdit(m_settings.stationAeTitle, m_group);
    m_station->setObjectName(layoutPrefix(form.layout()) + QStringLiteral("本站AE编辑框"));
    m_station->setPlaceholderText(QString::fromLatin1(dicom::kDefaultAeTitle));
    m_station->setMaxLength(16);
    grid->addWidget(m_station, 0, 1, 1, 2);
    connect(m_station, &QLineEdit::editingFinished, this, &PacsSettingsView::store);
    m_pacs = addPeerRow(1, dicom_texts::kPacs, QStringLiteral("PACS"), m_settings.pacs);
    m_worklist = addPeerRow(2, dicom_texts::kWorklist, QStringLiteral("工作列表"), m_settings.worklist);
    connect(m_pacs.test, &QPushButton::clicked, this, [this] {
        test(m_pacs, m_settings.pacs, dicom_texts::kPacs, dicom::ServerRole::Pacs);
    });
    connect(m_worklist.test, &QPushButton::clicked, this, [this] {
        test(m_worklist, m_settings.worklist, dicom_texts::kWorklist, dicom::ServerRole::Worklist);
    });
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
}

PacsSettingsView::PeerBoxes PacsSettingsView::addPeerRow(int row, const QString& caption, const QString& roleName,
                                                         const dicom::Peer& peer) {
    auto* grid = static_cast<QGridLayout*>(m_group->layout());
    const QString prefix = layoutPrefix(m_form.layout()) + roleName;
    const auto box = [&](const QString& text, const QString& name, const QString& placeholder) {
        auto* edit = new QLineEdit(text, m_group);
        edit->setObjectName(prefix + name);
        edit->setPlaceholderText(placeholder);
        connect(edit, &QLineEdit::editingFinished, this, &PacsSettingsView::store);
        return edit;
    };
    grid->addWidget(new QLabel(caption, m_group), row, 0);
    PeerBoxes boxes{box(peer.host, QStringLiteral("地址编辑框"), dicom_texts::kHostPlaceholder),
                    box(peer.port > 0 ? QString::number(peer.port) : QString(),
                        QStringLiteral("端口编辑框"),
                        dicom_texts::kPortPlaceholder),
                    box(peer.aeTitle, QStringLiteral("AE编辑框"), dicom_texts::kAePlaceholder),
                    new QPushButton(dicom_texts::kTest, m_group)};
    boxes.port->setValidator(new QIntValidator(1, 65535, boxes.port));
    boxes.aeTitle->setMaxLength(16);
    boxes.test->setObjectName(prefix + QStringLiteral("测试连接按钮"));
    grid->addWidget(boxes.host, row, 1);
    grid->addWidget(boxes.port, row, 2);
    grid->addWidget(boxes.aeTitle, row, 3);
    grid->addWidget(boxes.test, row, 4);
    return boxes;
}

bool PacsSettingsView::store() {
    // A host that cannot be used is refused and the stored one kept, so that a port typed
    // into the address never silently overrides the port box.
    QString refused;
    const auto peer = [&refused](const PeerBoxes& boxes, const dicom::Peer& stored, dicom::ServerRole role) {
        dicom::Peer typed{boxes.host->text().trimmed(), boxes.port->text().toInt(), boxes.aeTitle->text().trimmed()};
        if (!typed.host.isEmpty()) {
            if (const QString problem = dicom::hostProblem(typed.host, dicom::serverWords(role)); !problem.isEmpty()) {
                refused = problem;
                typed.host = stored.host;
            }
        }
        return typed;
    };
    const dicom::PacsSettings changed{m_station->text().trimmed(),
                                      peer(m_pacs, m_settings.pacs, dicom::ServerRole::Pacs),
                                      peer(m_worklist, m_settings.worklist, dicom::ServerRole::Worklist)};
    if (!refused.isEmpty())
        m_dialogs.warning(m_form.root(), dicom_texts::kTitle, refused);
    if (changed == m_settings)
        return refused.isEmpty();
    m_settings = changed;
    if (!dicom::writePacsSettings(m_settingsFile, m_settings))
        emit settingNotSaved();
    emit settingsChanged(m_settings);
    return refused.isEmpty();
}

void PacsSettingsView::test(PeerBoxes& boxes, const dicom::Peer& peer, const QString& caption, dicom::ServerRole role) {
    if (!store())
        return;
    QPushButton* button = boxes.test;
    button->setEnabled(false);
    button->setText(dicom_texts::kTesting);
    dicom::Connection connection{peer, m_settings.callingAeTitle()};
    connection.role = role;
    connection.cancellation = m_work.cancellation();
    m_work.run<dicom::Outcome<dicom::Done>>(
        this,
        [connection] { return dicom::echo(connection); },
        [this, button, caption, peer](const dicom::Outcome<dicom::Done>& answer) {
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
