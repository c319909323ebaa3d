#include "ui/dicom/hospital_link_view.h"

#include "dicom/exam_identity.h"
#include "dicom/exam_package.h"
#include "dicom/network.h"
#include "records/exam_store.h"
#include "ui/dialogs.h"
#include "ui/dicom/dicom_texts.h"
#include "ui/dicom/worklist_dialog.h"
#include "ui/window_texts.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace lumeso::ui {

namespace {

// Chooses the menu item with that text, as the user's right click would.
void chooseMenuItem(const Form& form, const QString& menuName, const QString& text) {
    const auto* menu = form.root->findChild<QMenu*>(menuName);
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
}

}  // namespace

HospitalLinkView::HospitalLinkView(Form form, records::ExamStore& store, Dialogs& dialogs, ReportSource report)
    : QObject(form.root), m_form(form), m_store(store), m_dialogs(dialogs), m_report(std::move(report)) {
    // Beside the form's last button, in the same row.
    auto* print = form.control<QPushButton>(roles::打印诊断报告按钮);
    QWidget* row = print->parentWidget();
    const int left = print->geometry().right() + 7;
    const int room = row->width() - 6 - left;
    m_worklistButton = new QPushButton(dicom_texts::kWorklistButton, row);
    m_worklistButton->setObjectName(layoutPrefix(form.layout) + QStringLiteral("工作列表按钮"));
    m_worklistButton->setGeometry(left, print->y(), room * 2 / 5, print->height());
    m_sendState = new QPushButton(row);
    m_sendState->setObjectName(layoutPrefix(form.layout) + QStringLiteral("PACS发送状态按钮"));
    m_sendState->setFlat(true);
    m_sendState->setGeometry(m_worklistButton->geometry().right() + 5,
                             print->y(),
                             left + room - m_worklistButton->geometry().right() - 5,
                             print->height());
    // On the records tab, beside the record report's print button.
    auto* printRecord = form.control<QPushButton>(roles::打印记录报告按钮);
    m_recordSend = new QPushButton(dicom_texts::kSendButton, printRecord->parentWidget());
    m_recordSend->setObjectName(layoutPrefix(form.layout) + QStringLiteral("发送到PACS按钮"));
    m_recordSend->setGeometry(printRecord->geometry().translated(printRecord->width() + 6, 0));
    connect(m_recordSend, &QPushButton::clicked, this, &HospitalLinkView::sendShownExam);
    m_worklistButton->hide();
    m_sendState->hide();
    m_recordSend->hide();
    connect(m_worklistButton, &QPushButton::clicked, this, &HospitalLinkView::queryWorklist);
    connect(m_sendState, &QPushButton::clicked, this, [this] {
        if (m_failedIndex >= 0)
            send(m_failedIndex, m_failedNumber);
    });
}

void HospitalLinkView::applySettings(const dicom::PacsSettings& settings) {
    m_settings = settings;
    m_worklistButton->setVisible(settings.worklist.configured());
    m_recordSend->setVisible(settings.pacs.configured());
    if (!settings.pacs.configured())
        m_sendState->hide();
}

void HospitalLinkView::queryWorklist() {
    m_worklistButton->setEnabled(false);
    m_worklistButton->setText(dicom_texts::kQuerying);
    const dicom::Connection connection = linkTo(m_settings.worklist, dicom::ServerRole::Worklist);
    const dicom::WorklistQuery query{QDate::currentDate(), m_settings.callingAeTitle()};
    using Answer = dicom::Outcome<dicom::Worklist>;
    m_work.run<Answer>(
        this,
        [connection, query] { return dicom::queryWorklist(connection, query); },
        [this](const Answer& answer) {
            m_worklistButton->setEnabled(true);
            m_worklistButton->setText(dicom_texts::kWorklistButton);
            if (!answer) {
                m_dialogs.warning(m_form.root, dicom_texts::kTitle, answer.error());
                return;
            }
            if (answer->items.isEmpty()) {
                m_dialogs.information(m_form.root, dicom_texts::kTitle, dicom_texts::kNoItems);
                return;
            }
            if (!answer->notice.isEmpty())
                m_dialogs.information(m_form.root, dicom_texts::kTitle, answer->notice);
            WorklistDialog dialog(answer->items, m_form.root);
            m_dialogs.runModal(dialog);
            if (dialog.result() != QDialog::Accepted)
                return;
            if (const std::optional<dicom::WorklistItem> chosen = dialog.chosen())
                fillForm(*chosen);
        });
}

void HospitalLinkView::fillForm(const dicom::WorklistItem& item) {
    m_form.control<QLineEdit>(roles::姓名编辑框)->setText(item.patientName);
    m_form.control<QLineEdit>(roles::性别编辑框)->setText(item.sex);
    m_form.control<QLineEdit>(roles::年龄编辑框)->setText(item.age.number);
    if (!item.age.unit.isEmpty())
        chooseMenuItem(m_form, texts::kAgeMenu, item.age.unit);
    chooseMenuItem(m_form, texts::kAddressMenu, item.addressLabel());
    m_form.control<QLineEdit>(roles::地址编辑框)->setText(item.patientId);
    // The department first: typing it refills the requesting doctor box.
    m_form.control<QComboBox>(roles::送检科室组合框)->setEditText(item.department);
    m_form.control<QComboBox>(roles::送检医师组合框)->setEditText(item.requestingDoctor);
    m_chosen = item;
}

void HospitalLinkView::examArchived(int index) {
    const std::optional<records::ExamRecord> exam = m_store.exam(index);
    if (!exam)
        return;
    if (m_chosen && !dicom::linkWorklistItem(m_store.database(), *exam, *m_chosen))
        emit hint(dicom_texts::kLinkNotSaved);
    if (m_settings.pacs.configured())
        send(index, exam->number);
}

void HospitalLinkView::send(int index, int number) {
    m_failedIndex = index;
    m_failedNumber = number;
    m_sendState->show();
    m_sendState->setEnabled(false);
    m_sendState->setText(dicom_texts::kSending);
    m_sendState->setToolTip({});
    sendInBackground(index, number, [this](const SendOutcome& sent) {
        if (!sent) {
            showFailure(sent.error());
            return;
        }
        m_failedIndex = -1;
        m_sendState->setEnabled(false);
        m_sendState->setText(dicom_texts::kSent);
    });
}

void HospitalLinkView::sendShownExam() {
    const int index = m_shownExam ? m_shownExam() : -1;
    const std::optional<records::ExamRecord> exam = index < 0 ? std::nullopt : m_store.exam(index);
    if (!exam) {
        m_dialogs.information(m_form.root, dicom_texts::kTitle, dicom_texts::kNoExamShown);
        return;
    }
    m_recordSend->setEnabled(false);
    m_recordSend->setText(dicom_texts::kSending);
    sendInBackground(index, exam->number, [this](const SendOutcome& sent) {
        m_recordSend->setEnabled(true);
        m_recordSend->setText(dicom_texts::kSendButton);
        if (sent)
            m_dialogs.information(m_form.root, dicom_texts::kTitle, dicom_texts::kSent);
        else
            m_dialogs.warning(m_form.root, dicom_texts::kTitle, sent.error());
    });
}

void HospitalLinkView::sendInBackground(int index, int number, std::function<void(const SendOutcome&)> done) {
    const std::optional<records::ExamRecord> exam = m_store.exam(index);
    if (!exam || exam->number != number) {
        done(SendOutcome::failure(dicom_texts::kExamGone));
        return;
    }
    const dicom::Outcome<dicom::ExamPackage> package = dicom::packageExam(m_store.database(), *exam, m_report(*exam));
    if (!package) {
        done(SendOutcome::failure(package.error()));
        return;
    }
    const dicom::Connection connection = linkTo(m_settings.pacs, dicom::ServerRole::Pacs);
    m_work.run<SendOutcome>(
        this, [connection, package = *package] { return dicom::sendExam(connection, package); }, std::move(done));
}

dicom::Connection HospitalLinkView::linkTo(const dicom::Peer& peer, dicom::ServerRole role) const {
    dicom::Connection connection{peer, m_settings.callingAeTitle()};
    connection.role = role;
    connection.cancellation = m_work.cancellation();
    return connection;
}

void HospitalLinkView::showFailure(const QString& error) {
    m_sendState->show();
    m_sendState->setEnabled(m_failedIndex >= 0);
    m_sendState->setText(dicom_texts::kSendFailed);
    m_sendState->setToolTip(error);
    emit hint(dicom_texts::sendFailedHint(error));
}

}  // namespace lumeso::ui
