#pragma once

#include "records/server.h"
#include "ui/form.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

namespace lumeso::app {
class LoginPassword;
class Settings;
}  // namespace lumeso::app

namespace lumeso::ui {

class Dialogs;

// The login tab: creating or choosing the exam database, logging in, the upgrade of an
// older table, and unlocking the window again after it was locked.
class LoginTabView : public QObject {
    Q_OBJECT
public:
    LoginTabView(Form form, app::Settings& settings, records::ExamStore& store, app::LoginPassword& loginPassword,
                 Dialogs& dialogs, QString dialogFolder);

    bool databaseOpen() const { return m_databaseOpen; }
    void focusPassword();
    // "新建", "浏览" and "登录" (also Enter in the password box while the window is locked).
    // The database box takes an .edb file or a department server's address; "新建" on an
    // address builds the exam tables in that server's empty database.
    void createDatabase();
    void browseDatabase();
    void login();
    // The red line about backups of the database the login opens.
    void showBackupReminder();

signals:
    // The open database is about to close: work on it stops now.
    void databaseClosing();
    // A database was opened: the record tree loads now.
    void databaseOpened();
    // The open database was closed: the record tree empties.
    void databaseClosed();
    // The right password was given for an open database: the work tabs open.
    void unlocked();
    // A change could not be written to the settings file.
    void settingNotSaved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeDatabase();
    // Asks before "新建" replaces an existing file, in the program's words, No preselected.
    bool mayReplace(const QString& path);
    // Offers a password for the new database at databasePath while none is set.
    void askForPassword(const QString& databasePath);
    // Masks the password box when the named database or the settings keep a password, else
    // shows "未设密码可直接登录" in an empty box.
    void showWhetherPasswordNeeded();
    void createOnServer(const QString& typedAddress);
    // Runs attempt with the password the address held (or none), then, while the server wants
    // a password or refuses the one given, with one the user types. The last attempt's
    // result; none when the user gave up.
    std::optional<records::OpenError>
    withServerPassword(const QString& address, const QString& password,
                       const std::function<records::OpenError(const QString& password)>& attempt);
    // Shows the address without a password written into it; both handed back.
    records::server::AddressAndPassword takePasswordOutOfBox(const QString& typedAddress);
    // Opens the database, upgrading an old table when the user agrees; the message of a
    // failure, or an empty text. acceptedHash is the password hash the typed password
    // matched; serverPassword the one a server's address held.
    QString openAndUpgrade(const QString& path, const QString& acceptedHash, const QString& serverPassword);
    void unlock();

    Form m_form;
    app::Settings& m_settings;
    records::ExamStore& m_store;
    app::LoginPassword& m_loginPassword;
    Dialogs& m_dialogs;
    QString m_dialogFolder;
    QLineEdit* m_password;
    bool m_databaseOpen = false;
};

}  // namespace lumeso::ui
