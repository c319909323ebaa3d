#pragma once

#include "backup/backup_runner.h"
#include "ui/form.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QProgressDialog;

namespace lumeso::app {
class Settings;
}
namespace lumeso::records {
class ExamStore;
}

namespace lumeso::ui {

class Dialogs;

// The settings tab's group "备份": the backup folder, a backup when the window closes and
// once a day while it runs, "立即备份", and the last backup's time and result. Backups run
// between the window's events; only the one on closing waits, with a progress window whose
// "取消" lets the window close without it.
class BackupView : public QObject {
    Q_OBJECT
public:
    // How often the window looks whether the daily backup is due.
    static constexpr int kDailyCheckMilliseconds = 10 * 60 * 1000;

    BackupView(Form form, app::Settings& settings, records::ExamStore& store, Dialogs& dialogs);

    // The window is asked to close: true when a backup runs first, after which
    // readyToClose() is emitted.
    bool backupBeforeClosing();
    // Before the store closes: a copy in progress is abandoned.
    void databaseClosing();
    // A database was opened: the daily backup is looked at now and then.
    void databaseOpened();
    // "立即备份".
    void backupNow();
    bool running() const { return m_runner.running(); }

signals:
    void hint(const QString& text);
    void settingNotSaved();
    // A backup ended and its result is stored.
    void backupRecorded();
    void readyToClose();

private:
    enum class Trigger { Button, Daily, Closing };
    void chooseFolder();
    void storeChoice();
    bool start(Trigger trigger);
    void checkDaily();
    void onFinished(const backup::Outcome& outcome);
    void showLastBackup();
    void showClosingProgress();

    Form m_form;
    app::Settings& m_settings;
    records::ExamStore& m_store;
    Dialogs& m_dialogs;
    backup::BackupRunner m_runner;
    QTimer m_daily;
    Trigger m_trigger = Trigger::Button;
    QPointer<QProgressDialog> m_closingProgress;
};

}  // namespace lumeso::ui
