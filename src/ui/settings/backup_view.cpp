/*
 * Connects the settings tab's backup group to a BackupRunner. The constructor copies the stored
 * choice into the controls. Each edit, tick or browse writes the choice back through storeChoice
 * before a backup reads it. A backup starts from the button, the daily timer or a close request.
 * start keeps that trigger in m_trigger, and onFinished uses it to choose between a hint, a notice
 * or readyToClose. Every recorded result is shown in the last-backup label. The daily checks run
 * only between databaseOpened and databaseClosing, which also cancels a copy in progress.
 */
#include "ui/settings/backup_view.h"

#include "app/settings.h"
#include "backup/schedule.h"
#include "backup/texts.h"
#include "records/exam_store.h"
#include "ui/dialogs.h"
#include "ui/settings/backup_texts.h"
#include "ui/window_texts.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

namespace lumeso::ui {

namespace {

// The first look at the daily backup after a login waits a minute, so the login itself
// and the first exam are not slowed down.
constexpr int kFirstDailyCheckMilliseconds = 60 * 1000;

}  // namespace

BackupView::BackupView(Form form, app::Settings& settings, records::ExamStore& store, Dialogs& dialogs)
    : QObject(form.root()), m_form(form), m_settings(settings), m_store(store), m_dialogs(dialogs) {
    const app::BackupChoice& choice = settings.backupChoice();
    m_form.control(roles::备份文件夹编辑框)->setText(choice.folder);
    m_form.control(roles::关闭时备份选择框)->setChecked(choice.onClose);
    m_form.control(roles::每天备份选择框)->setChecked(choice.daily);
    showLastBackup();

    connect(m_form.control(roles::备份文件夹编辑框), &QLineEdit::editingFinished, this, &BackupView::storeChoice);
    for (auto box : {roles::关闭时备份选择框, roles::每天备份选择框})
        connect(m_form.control(box), &QCheckBox::clicked, this, &BackupView::storeChoice);
    connect(m_form.control(roles::备份浏览按钮), &QPushButton::clicked, this, &BackupView::chooseFolder);
    connect(m_form.control(roles::立即备份按钮), &QPushButton::clicked, this, &BackupView::backupNow);
    connect(&m_runner, &backup::BackupRunner::finished, this, &BackupView::onFinished);
    // One percentage drives two places: the closing progress dialog, when one exists, and the
    // label. showLastBackup replaces the label's running text once the backup is recorded.
    connect(&m_runner, &backup::BackupRunner::progress, this, [this](int percent) {
        if (m_closingProgress)
            m_closingProgress->setValue(percent);
        m_form.control(roles::上次备份标签)->setText(backup_texts::kRunning + QStringLiteral(" %1%").arg(percent));
    });
    // Only the interval is set here; the timer starts in databaseOpened, so no check runs before a
    // database is open.
    m_daily.setInterval(kDailyCheckMilliseconds);
    connect(&m_daily, &QTimer::timeout, this, &BackupView::checkDaily);
}

void BackupView::chooseFolder() {
    const QString chosen = m_dialogs.existingFolder(
        m_form.root(), backup_texts::kFolderDialog, m_form.control(roles::备份文件夹编辑框)->text());
    // An empty choice leaves both the folder box and the stored setting as they were.
    if (chosen.isEmpty())
        return;
    // The text is stored with the platform's separators, so on Windows "C:/bak" is kept as
    // "C:\bak".
    m_form.control(roles::备份文件夹编辑框)->setText(QDir::toNativeSeparators(chosen));
    storeChoice();
}

void BackupView::storeChoice() {
    // The folder is trimmed before the comparison, so typing spaces around an unchanged folder
    // writes nothing and emits nothing.
    const app::BackupChoice choice{m_form.control(roles::备份文件夹编辑框)->text().trimmed(),
                                   m_form.control(roles::关闭时备份选择框)->isChecked(),
                                   m_form.control(roles::每天备份选择框)->isChecked()};
    if (choice == m_settings.backupChoice())
        return;
    if (!m_settings.setBackupChoice(choice))
        emit settingNotSaved();
    // Any changed choice also emits backupRecorded, whether or not the write succeeded, so
    // listeners see choice changes as well as finished backups.
    emit backupRecorded();
}

void BackupView::backupNow() {
    // start reads the folder back from Settings, so storing first makes a folder that was typed
    // but never confirmed the one the runner uses.
    storeChoice();
    // A second copy is refused with a notice here and never reaches the runner.
    if (m_runner.running()) {
        m_dialogs.notice(
            m_form.root(), texts::kTitleNotice, backup::problemMessage(backup::Problem::AlreadyRunning, {}));
        return;
    }
    start(Trigger::Button);
}

// m_trigger is overwritten only when the runner accepts the start, so a refused start leaves the
// trigger of a running copy intact. The button stays disabled until onFinished.
bool BackupView::start(Trigger trigger) {
    const QString folder = m_settings.backupChoice().folder;
    const backup::Problem problem = m_runner.start(m_store, folder);
    if (problem == backup::Problem::None) {
        m_trigger = trigger;
        m_form.control(roles::立即备份按钮)->setEnabled(false);
        return true;
    }
    const QString message = backup::problemMessage(problem, folder);
    // NoFolder and NotOpen are not stored as attempts, so they neither turn the label red nor
    // change the history the daily check reads. Every other refusal is stored as a failed attempt,
    // with the message as its result.
    if (problem != backup::Problem::NoFolder && problem != backup::Problem::NotOpen) {
        if (!m_settings.recordBackup(QDateTime::currentDateTime(), message, false, m_store.path()))
            emit settingNotSaved();
        showLastBackup();
        emit backupRecorded();
    }
    // A daily start never opens a dialog; its problem only becomes a hint.
    if (trigger == Trigger::Daily)
        emit hint(message);
    else
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, message);
    // false tells backupBeforeClosing that nothing is running, so the window can close at once.
    return false;
}

void BackupView::checkDaily() {
    const app::BackupChoice& choice = m_settings.backupChoice();
    // A department's server backs its database up itself.
    if (!choice.daily || choice.folder.isEmpty() || !m_store.isOpen() || m_store.isShared() || m_runner.running())
        return;
    // dailyBackupDue decides from this store's last success, the last attempt of any store and the
    // current time. checkDaily runs every ten minutes, plus once a minute after databaseOpened.
    const app::BackupHistory& history = m_settings.backupHistory();
    if (backup::dailyBackupDue(
            history.lastSuccessOf(m_store.path()), history.lastAttemptTime(), QDateTime::currentDateTime()))
        start(Trigger::Daily);
}

void BackupView::databaseOpened() {
    m_daily.start();
    // This separate single shot makes the first check come one minute after opening instead of
    // ten. databaseClosing does not stop it, but checkDaily returns when the store is not open.
    QTimer::singleShot(kFirstDailyCheckMilliseconds, this, &BackupView::checkDaily);
}

void BackupView::databaseClosing() {
    m_daily.stop();
    m_runner.cancel();
}

bool BackupView::backupBeforeClosing() {
    // While the closing dialog exists, a repeated close request waits for the same backup instead
    // of starting another one or opening a second dialog.
    if (m_closingProgress)
        return true;
    const app::BackupChoice& choice = m_settings.backupChoice();
    // A copy that is already running is taken over for closing even when onClose is off. Its
    // trigger becomes Closing, so onFinished removes the dialog and emits readyToClose.
    if (m_runner.running()) {
        m_trigger = Trigger::Closing;
    } else if (!choice.onClose || choice.folder.isEmpty() || !m_store.isOpen() || m_store.isShared()
               || !start(Trigger::Closing)) {
        // The conditions come before start, so start runs only when they hold. A refused start has
        // already shown its notice, because the Closing trigger is not Daily.
        return false;
    }
    showClosingProgress();
    return true;
}

void BackupView::showClosingProgress() {
    m_closingProgress =
        new QProgressDialog(backup_texts::kClosingProgress, backup_texts::kCancel, 0, 100, m_form.root());
    m_closingProgress->setObjectName(QStringLiteral("关闭时备份进度"));
    m_closingProgress->setWindowTitle(texts::kTitleNotice);
    m_closingProgress->setWindowModality(Qt::WindowModal);
    // With autoClose and autoReset off, the dialog stays at 100% until onFinished deletes it. A
    // minimum duration of 0 shows it at once.
    m_closingProgress->setAutoClose(false);
    m_closingProgress->setAutoReset(false);
    m_closingProgress->setMinimumDuration(0);
    // "取消" only cancels the runner. The window still waits for onFinished, whose Cancelled outcome
    // leads to readyToClose without a notice.
    connect(m_closingProgress, &QProgressDialog::canceled, &m_runner, &backup::BackupRunner::cancel);
    m_closingProgress->show();
}

void BackupView::onFinished(const backup::Outcome& outcome) {
    m_form.control(roles::立即备份按钮)->setEnabled(true);
    // A success is stored with the fixed success text; a failure is stored with the outcome's own
    // message.
    const QString result = outcome.succeeded() ? backup::texts::kSucceeded : outcome.message();
    if (!m_settings.recordBackup(QDateTime::currentDateTime(), result, outcome.succeeded(), m_store.path()))
        emit settingNotSaved();
    showLastBackup();
    emit backupRecorded();
    switch (m_trigger) {
    case Trigger::Button:
        if (outcome.succeeded())
            emit hint(backup_texts::succeeded(outcome.path));
        else
            m_dialogs.notice(m_form.root(), texts::kTitleNotice, result);
        break;
    case Trigger::Daily:
        emit hint(outcome.succeeded() ? backup_texts::succeeded(outcome.path) : result);
        break;
    case Trigger::Closing:
        // The QPointer clears itself once the dialog is deleted, so a later close request can open
        // a new one.
        if (m_closingProgress)
            m_closingProgress->deleteLater();
        // A cancel on closing was the user's own request, so only other failures get a notice.
        // readyToClose follows in every case, even after a failure.
        if (!outcome.succeeded() && outcome.problem != backup::Problem::Cancelled)
            m_dialogs.notice(m_form.root(), texts::kTitleNotice, result);
        emit readyToClose();
        break;
    }
}

void BackupView::showLastBackup() {
    const app::BackupHistory& history = m_settings.backupHistory();
    auto* label = m_form.control(roles::上次备份标签);
    if (!history.lastAttempt.isValid()) {
        label->setText(backup_texts::kNever);
        return;
    }
    label->setText(
        backup_texts::lastBackup(history.lastAttempt.toString(QStringLiteral("yyyy-MM-dd HH:mm")), history.lastResult));
    // The label shows success only when the last success time equals the last attempt time. For
    // example, a success at 01:30 followed by a failed attempt at 02:00 turns it red. The empty
    // style sheet restores the default colour after a red one.
    const bool succeeded = history.lastSuccess == history.lastAttempt;
    label->setStyleSheet(succeeded ? QString() : QStringLiteral("color: red;"));
}

}  // namespace lumeso::ui
