/*
 * Makes the login tab's decisions without widgets: the database box's starting text, the step a
 * login attempt leads to, and the backup reminder text. Each function tests its cases in a fixed
 * order, so an earlier case wins over a later one.
 */
#include "ui/login/login_rules.h"

#include "backup/schedule.h"
#include "records/server.h"
#include "ui/settings/backup_texts.h"
#include "ui/window_texts.h"

namespace lumeso::ui {

QString databaseBoxText(const QString& storedPath) {
    if (storedPath.isEmpty())
        return texts::kNoDatabase;
    if (records::server::isServerLocation(storedPath))
        return storedPath;
    const QString extension = QStringLiteral(".edb");
    // For example, "D:/a/b" becomes "D:/a/b.edb". A path that contains ".edb" anywhere, even in a
    // folder name, is kept as stored.
    return storedPath.contains(extension) ? storedPath : storedPath + extension;
}

LoginStep loginStep(const LoginAttempt& attempt) {
    // A server database skips the password check: if it is open the window unlocks, and if not it
    // is opened.
    if (attempt.onServer)
        return attempt.databaseOpen ? LoginStep::Unlock : LoginStep::OpenDatabase;
    if (attempt.databaseOpen)
        return attempt.passwordMatches ? LoginStep::Unlock : LoginStep::RefuseWhileLocked;
    // Before a database is open, a wrong password passes only when no password is set and the box
    // still shows its hint.
    if (!attempt.passwordMatches && !attempt.untouchedWithoutPassword)
        return LoginStep::RefusePassword;
    if (attempt.databaseText.isEmpty() || attempt.databaseText == texts::kNoDatabase)
        return LoginStep::AskForDatabase;
    return LoginStep::OpenDatabase;
}

QString backupReminder(const BackupState& state, const QDateTime& now) {
    // There is no reminder without a database or when backupOverdue says no backup is due. After
    // that, a missing folder takes precedence over "never backed up", which takes precedence over
    // the day count.
    if (state.database.isEmpty() || !backup::backupOverdue(state.lastSuccess, now))
        return {};
    if (!state.folderChosen)
        return backup_texts::kNoFolderReminder;
    if (!state.lastSuccess)
        return backup_texts::kNeverReminder;
    return backup_texts::overdueReminder(int(state.lastSuccess->daysTo(now)),
                                         state.lastSuccess->toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

}  // namespace lumeso::ui
