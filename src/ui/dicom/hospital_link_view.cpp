#include "ui/dicom/hospital_link_view.h"

#include "common/gbk.h"
#include "dicom/exam_identity.h"
#include "dicom/exam_package.h"
#include "dicom/network.h"
#include "records/exam_store.h"
#include "records/schema.h"
#include "ui/dialogs.h"
#include "ui/dicom/dicom_texts.h"
#include "ui/dicom/worklist_dialog.h"
#include "ui/window_texts.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace lumeso::ui {

HospitalLinkView::HospitalLinkView(Form form, records::ExamStore& store, Dialogs& dialogs, ReportSource report,
                                   QString settingsFile)
    : QObject(form.root()), m_form(form), m_store(store), m_dialogs(dialogs), m_report(std::move(report)),
      m_settingsFile(std::move(settingsFile)) {
    // Beside the form's last button, in the same row.
    auto* print = form.control(roles::打印诊断报告按钮);
    QWidget* row = print->parentWidget();
    const int left = print->geometry().right() + 7;
    const int room = row->width() - 6 - left;
    m_worklistButton = new QPushButton(dicom_texts::kWorklistButton, row);
    m_worklistButton->setObjectName(layoutPrefix(form.layout()) + QStringLiteral("工作列表按钮"));
    m_worklistButton->setGeometry(left, print->y(), room * 2 / 5, print->height());
    m_sendState = new QPushButton(row);
    m_sendState->setObjectName(layoutPrefix(form.layout()) + QStringLiteral("PACS发送状态按钮"));
    m_sendState->setFlat(true);
    m_sendState->setGeometry(m_worklistButton->geometry().right() + 5,
                             print->y(),
                             left + room - m_worklistButton->geometry().right() - 5,
                             print->height());
    // On the records tab, beside the record report's print button.
    auto* printRecord = form.control(roles::打印记录报告按钮);
    m_recordSend = new QPushButton(dicom_texts::kSendButton, printRecord->parentWidget());
    m_recordSend->setObjectName(layoutPrefix(form.layout()) + QStringLiteral("发送到PACS按钮"));
    m_recordSend->setGeometry(printRecord->geometry().translated(printRecord->width() + 6, 0));
    connect(m_recordSend, &QPushButton::clicked, this, &HospitalLinkView::sendShownExam);
    m_worklistButton->hide();
    m_sendState->hide();
    m_recordSend->hide();
    connect(m_worklistButton, &QPushButton::clicked, this, &HospitalLinkView::queryWorklist);
    connect(m_sendState, &QPushButton::clicked, this, [this] {
        if (!m_stateExam.isEmpty() && m_sendState->text() == dicom_texts::kSendFailed)
            send(m_stateExam);
    });
    for (auto role : {roles::姓名编辑框, roles::性别编辑框})
        connect(form.control(role), &QLineEdit::textChanged, this, &HospitalLinkView::checkChosenPatient);
}

void HospitalLinkView::applySettings(const dicom::PacsSettings& settings) {
    m_settings = settings;
    m_worklistButton->setVisible(settings.worklist.configured());
    m_recordSend->setVisible(settings.pacs.configured());
    if (!settings.pacs.configured())
        m_sendState->hide();
}

void HospitalLinkView::examStarted() {
    m_chosen.reset();
    m_stateExam.clear();
    m_sendState->hide();
    m_sendState->setText({});
    m_sendState->setToolTip({});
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
                m_dialogs.warning(m_form.root(), dicom_texts::kTitle, answer.error());
                return;
            }
            if (answer->items.isEmpty()) {
                m_dialogs.information(m_form.root(), dicom_texts::kTitle, dicom_texts::kNoItems);
                return;
            }
            if (!answer->notice.isEmpty())
                m_dialogs.information(m_form.root(), dicom_texts::kTitle, answer->notice);
            WorklistDialog dialog(answer->items, m_form.root());
            m_dialogs.runModal(dialog);
            if (dialog.result() != QDialog::Accepted)
                return;
            if (const std::optional<dicom::WorklistItem> chosen = dialog.chosen())
                takeItem(*chosen);
        });
}

// The patient chosen starts a clean exam, as 新建 does; work not yet filed is given up only
// when the user says so.
void HospitalLinkView::takeItem(const dicom::WorklistItem& item) {
    if (m_examForm.holdsUnarchivedWork && m_examForm.holdsUnarchivedWork()
        && !m_dialogs.questionDefaultNo(m_form.root(), texts::kTitleAsk, texts::kReplaceUnarchived))
        return;
    if (m_examForm.startNewExam)
        m_examForm.startNewExam();
    fillForm(item);
}

void HospitalLinkView::fillForm(const dicom::WorklistItem& item) {
    m_filling = true;
    m_form.control(roles::姓名编辑框)->setText(item.patientName);
    m_form.control(roles::性别编辑框)->setText(item.sex);
    m_form.control(roles::年龄编辑框)->setText(item.age.number);
    if (!item.age.unit.isEmpty() && m_examForm.chooseAgeUnit)
        m_examForm.chooseAgeUnit(item.age.unit);
    if (m_examForm.chooseAddressLabel)
        m_examForm.chooseAddressLabel(item.addressLabel());
    m_form.control(roles::地址编辑框)->setText(item.addressNumber());
    // The department first: typing it refills the requesting doctor box.
    m_form.control(roles::送检科室组合框)->setEditText(item.department);
    m_form.control(roles::送检医师组合框)->setEditText(item.requestingDoctor);
    m_filling = false;
    m_chosen = item;
}

void HospitalLinkView::checkChosenPatient() {
    if (m_filling || !m_chosen)
        return;
    records::ExamRecord typed;
    typed.name = records::fitted(records::kName, text::removeSpaces(m_form.control(roles::姓名编辑框)->text()));
    typed.sex = records::sexCode(m_form.control(roles::性别编辑框)->text());
    if (dicom::isSamePatient(typed, *m_chosen))
        return;
    m_chosen.reset();
    emit hint(dicom_texts::kWorklistUnlinked);
}

void HospitalLinkView::examArchived(int index) {
    std::optional<dicom::WorklistItem> chosen;
    std::swap(chosen, m_chosen);
    const std::optional<records::ExamRecord> exam = m_store.exam(index);
    if (!exam)
        return;
    if (chosen && !dicom::linkWorklistItem(m_store.database(), *exam, *chosen))
        emit hint(dicom_texts::kLinkNotSaved);
    if (m_settings.pacs.configured())
        send(exam->uuid);
}

void HospitalLinkView::send(const QString& examUuid) {
    m_stateExam = examUuid;
    m_sendState->show();
    m_sendState->setEnabled(false);
    m_sendState->setText(dicom_texts::kSending);
    m_sendState->setToolTip({});
    sendInBackground(examUuid, [this, examUuid](const SendOutcome& sent) {
        // After 新建 the state speaks of no exam; a failure is still said on the hint line.
        if (m_stateExam != examUuid) {
            if (!sent)
                emit hint(dicom_texts::sendFailedHint(sent.error()));
            return;
        }
        if (!sent) {
            showFailure(sent.error());
            return;
        }
        m_sendState->setEnabled(false);
        m_sendState->setText(dicom_texts::kSent);
    });
}

void HospitalLinkView::sendShownExam() {
    const std::optional<QString> shown = m_shownExam ? m_shownExam() : std::nullopt;
    if (!shown || !m_store.indexOfExam(*shown)) {
        m_dialogs.information(m_form.root(), dicom_texts::kTitle, dicom_texts::kNoExamShown);
        return;
    }
    m_recordSend->setEnabled(false);
    m_recordSend->setText(dicom_texts::kSending);
    sendInBackground(*shown, [this](const SendOutcome& sent) {
        m_recordSend->setEnabled(true);
        m_recordSend->setText(dicom_texts::kSendButton);
        if (sent)
            m_dialogs.information(m_form.root(), dicom_texts::kTitle, dicom_texts::kSent);
        else
            m_dialogs.warning(m_form.root(), dicom_texts::kTitle, sent.error());
    });
}

void HospitalLinkView::sendInBackground(const QString& examUuid, std::function<void(const SendOutcome&)> done) {
    const std::optional<records::ExamRecord> exam = m_store.examByUuid(examUuid);
    if (!exam) {
        done(SendOutcome::failure(dicom_texts::kExamGone));
        return;
    }
    const dicom::StationPatientIds station{m_settings.stationPatientIdPrefix(), m_settingsFile};
    const dicom::Outcome<dicom::ExamPackage> package =
        dicom::packageExam(m_store.database(), *exam, m_report(*exam), station);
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
    m_sendState->setEnabled(true);
    m_sendState->setText(dicom_texts::kSendFailed);
    m_sendState->setToolTip(error);
    emit hint(dicom_texts::sendFailedHint(error));
}

}  // namespace lumeso::ui
