#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What the login tab shows and what "登录" does, without widgets.
namespace lumeso::ui {

// The database box's text at start: the stored path with ".edb" added when the path does
// not name it, a server's address as stored, or "数据库未指定" when no path is stored.
QString databaseBoxText(const QString& storedPath);

enum class LoginStep {
    Unlock,             // the window was locked and the password is right
    RefuseWhileLocked,  // locked and the password is wrong: "您输入的密码不正确。"
    RefusePassword,     // "密码有误，请重新填写。"
    AskForDatabase,     // no database named
    OpenDatabase,
};

struct LoginAttempt {
    bool databaseOpen = false;  // a database is open: the window is locked
    bool passwordMatches = false;
    // No login password is set and the box still shows "未设密码可直接登录".
    bool untouchedWithoutPassword = false;
    QString databaseText;  // the database box, ends trimmed
    // The database is a department's on a server, whose own roles decide who may use it:
    // the login password does not apply.
    bool onServer = false;
};

LoginStep loginStep(const LoginAttempt& attempt);

// What the login tab says in red about backups of the database (empty: nothing).
struct BackupState {
    QString database;  // the database the login opens; empty when none is named
    bool folderChosen = false;
    std::optional<QDateTime> lastSuccess;  // of this database
};
QString backupReminder(const BackupState& state, const QDateTime& now);

}  // namespace lumeso::ui
