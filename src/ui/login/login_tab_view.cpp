/*
 * Drives the login tab. It fills the database box and password hint at start, creates a database
 * or browses to one, and on "登录" turns the boxes into a LoginAttempt for loginStep. openAndUpgrade
 * closes any open store and opens the named file or server, asking for a server password when
 * needed. It then checks the password again, offers an upgrade, remembers the path and emits
 * databaseOpened and then unlocked. m_databaseOpen is true only after such a login and is cleared
 * by closeDatabase.
 */
#include "ui/login/login_tab_view.h"

#include "app/login_password.h"
#include "app/settings.h"
#include "common/gbk.h"
#include "records/exam_store.h"
#include "records/server.h"
#include "records/texts.h"
#include "ui/dialogs.h"
#include "ui/login/login_rules.h"
#include "ui/login/server_password_dialog.h"
#include "ui/password_dialog.h"
#include "ui/window_texts.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>

namespace lumeso::ui {

namespace {

// Shown until a database is open; hidden for good after the first login.
constexpr roles::AnyRole kDatabaseChoice[] = {
    roles::首次使用提示标签, roles::数据库标签, roles::数据库编辑框, roles::新建数据库按钮, roles::浏览数据库按钮};

}  // namespace

LoginTabView::LoginTabView(Form form, app::Settings& settings, records::ExamStore& store,
                           app::LoginPassword& loginPassword, Dialogs& dialogs, QString dialogFolder)
    : QObject(form.root()), m_form(form), m_settings(settings), m_store(store), m_loginPassword(loginPassword),
      m_dialogs(dialogs), m_dialogFolder(std::move(dialogFolder)), m_password(form.control(roles::登陆码编辑框)) {
    // This must come before showWhetherPasswordNeeded, which reads this box to find whether the
    // named database keeps a password.
    m_form.control(roles::数据库编辑框)->setText(databaseBoxText(settings.databasePath()));
    showWhetherPasswordNeeded();
    m_form.control(roles::首次使用提示标签)->setVisible(settings.databasePath().isEmpty());
    showBackupReminder();

    // The filter handled in eventFilter is installed on the password box only.
    m_password->installEventFilter(this);
    connect(m_form.control(roles::新建数据库按钮), &QPushButton::clicked, this, &LoginTabView::createDatabase);
    connect(m_form.control(roles::浏览数据库按钮), &QPushButton::clicked, this, &LoginTabView::browseDatabase);
    connect(m_form.control(roles::确定登录按钮), &QPushButton::clicked, this, &LoginTabView::login);
    // Enter in the password box is "登录", before the first login as well as when locked.
    connect(m_password, &QLineEdit::returnPressed, this, &LoginTabView::login);
}

bool LoginTabView::eventFilter(QObject* watched, QEvent* event) {
    // A click into the box always masks it; the "no password" hint goes to make room.
    if (watched == m_password && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Only the exact hint text is removed; anything the user typed stays, now masked.
        if (m_password->text() == texts::kNoPasswordHint)
            m_password->clear();
        m_password->setEchoMode(QLineEdit::Password);
    }
    // QObject::eventFilter returns false, so the box still receives the click and takes focus.
    return QObject::eventFilter(watched, event);
}

void LoginTabView::focusPassword() { m_password->setFocus(); }

void LoginTabView::showBackupReminder() {
    const app::BackupHistory& history = m_settings.backupHistory();
    // A department's server backs its database up itself: no reminder in the room.
    const QString database = m_settings.databasePath();
    // A server path becomes an empty database name, which backupReminder answers with no reminder.
    const BackupState state{records::server::isServerLocation(database) ? QString() : database,
                            !m_settings.backupChoice().folder.isEmpty(),
                            history.lastSuccessOf(m_settings.databasePath())};
    m_form.control(roles::备份提醒标签)->setText(backupReminder(state, QDateTime::currentDateTime()));
}

void LoginTabView::closeDatabase() {
    // databaseClosing is sent only when a store was really open; databaseClosed is sent on every
    // call.
    if (m_store.isOpen())
        emit databaseClosing();
    m_store.close();
    m_databaseOpen = false;
    emit databaseClosed();
}

void LoginTabView::createDatabase() {
    if (const QString typed = m_form.control(roles::数据库编辑框)->text().trimmed();
        records::server::isServerLocation(typed)) {
        createOnServer(typed);
        return;
    }
    // The tree is hidden while the save dialog is open and shown again on every way out of this
    // branch; the server branch returns before hiding it.
    auto* tree = m_form.control(roles::记录树型框);
    tree->hide();
    const QString path = m_dialogs.saveFileName(m_form.root(),
                                                texts::kNewDatabaseDialog,
                                                m_dialogFolder,
                                                texts::kDatabaseFilter,
                                                Dialogs::Overwrite::CallerAsks);
    // A cancelled dialog or a refused replacement leaves the box and the settings as they were.
    if (!path.isEmpty() && mayReplace(path)) {
        // The store is closed before creating, so it holds no file that creation may set aside.
        closeDatabase();
        // A database that could not be made is not remembered; the one it replaces stays
        // beside it.
        const records::CreateResult created = records::ExamStore::create(path, records::ExistingFile::SetAside);
        if (created != records::CreateResult::Created) {
            m_dialogs.notice(m_form.root(), texts::kTitleNotice, records::createResultMessage(created));
        } else {
            // A failed save is reported through settingNotSaved, but the box still shows the new
            // path.
            if (!m_settings.setDatabasePath(path))
                emit settingNotSaved();
            m_form.control(roles::数据库编辑框)->setText(path);
            // An existing password hash is written into the new file; without one, the user is
            // asked to choose a password.
            if (m_settings.hasPassword())
                app::LoginPassword::writeInto(path, m_settings.passwordHash());
            else
                askForPassword(path);
            showWhetherPasswordNeeded();
            showBackupReminder();
        }
    }
    tree->show();
}

records::server::AddressAndPassword LoginTabView::takePasswordOutOfBox(const QString& typedAddress) {
    // When a password was typed along with the address, the box is rewritten to the bare address
    // so the password no longer shows.
    records::server::AddressAndPassword split = records::server::splitPassword(typedAddress);
    if (!split.password.isEmpty())
        m_form.control(roles::数据库编辑框)->setText(split.address);
    return split;
}

void LoginTabView::createOnServer(const QString& typedAddress) {
    const records::server::AddressAndPassword typed = takePasswordOutOfBox(typedAddress);
    const QString& address = typed.address;
    // created is set by each attempt; it keeps NotConnected only when no attempt ran
    // createOnServer successfully enough to set it.
    records::CreateResult created = records::CreateResult::NotConnected;
    const std::optional<records::OpenError> connection =
        withServerPassword(address, typed.password, [&address, &created](const QString& given) {
            records::OpenError error = records::OpenError::None;
            created = records::ExamStore::createOnServer(address, given, error);
            return error;
        });
    // nullopt means the server password dialog was cancelled; nothing is reported.
    if (!connection)
        return;
    if (created != records::CreateResult::Created) {
        // NotConnected shows the connection error, Exists shows kAlreadyCreated, and any other
        // failure shows its own createResultMessage.
        const QString words = created == records::CreateResult::NotConnected ? records::openErrorMessage(*connection)
                              : created == records::CreateResult::Exists     ? records::texts::kAlreadyCreated
                                                                             : records::createResultMessage(created);
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, words);
        return;
    }
    // The bare address, without any password, is what gets remembered as the database path.
    if (!m_settings.setDatabasePath(address))
        emit settingNotSaved();
    showWhetherPasswordNeeded();
    showBackupReminder();
    m_dialogs.information(m_form.root(), texts::kTitleNotice, texts::kServerTablesCreated);
}

std::optional<records::OpenError>
LoginTabView::withServerPassword(const QString& address, const QString& password,
                                 const std::function<records::OpenError(const QString& password)>& attempt) {
    // Tries the password. Any result other than PasswordNeeded or WrongPassword, None included, is
    // returned. Otherwise a dialog asks again, showing the error only after a refusal, and
    // cancelling gives nullopt.
    QString given = password;
    for (;;) {
        const records::OpenError error = attempt(given);
        const bool refused = error == records::OpenError::WrongPassword;
        if (error != records::OpenError::PasswordNeeded && !refused)
            return error;
        ServerPasswordDialog dialog(address, refused ? records::openErrorMessage(error) : QString(), m_form.root());
        m_dialogs.runModal(dialog);
        if (dialog.result() != QDialog::Accepted)
            return std::nullopt;
        given = dialog.password();
    }
}

bool LoginTabView::mayReplace(const QString& path) {
    // A path that does not exist needs no question.
    if (!QFileInfo::exists(path))
        return true;
    // The store may hold the file after a declined upgrade; counting needs it free.
    if (m_store.isOpen() && QFileInfo(m_store.path()) == QFileInfo(path))
        closeDatabase();
    const QString name = QFileInfo(path).fileName();
    // When examCountOf gives a count, the question names it; otherwise a plain file question is
    // asked. Either question defaults to No.
    const std::optional<int> exams = records::ExamStore::examCountOf(path);
    return m_dialogs.questionDefaultNo(m_form.root(),
                                       texts::kTitleQuestion,
                                       exams ? texts::replaceDatabaseQuestion(name, *exams)
                                             : texts::replaceFileQuestion(name));
}

void LoginTabView::askForPassword(const QString& databasePath) {
    PasswordDialog dialog(m_dialogs, m_form.root());
    m_dialogs.runModal(dialog);
    // A cancelled dialog or no chosen password leaves the database without a password.
    if (dialog.result() != QDialog::Accepted || !dialog.chosenPassword())
        return;
    // The chosen password is put into the box, masked, so the next login can use it as it stands.
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setText(*dialog.chosenPassword());
    // The hash goes into the database only after the settings have saved the password.
    if (!m_settings.setPassword(*dialog.chosenPassword()))
        emit settingNotSaved();
    else
        app::LoginPassword::writeInto(databasePath, m_settings.passwordHash());
}

void LoginTabView::showWhetherPasswordNeeded() {
    const QString database = m_form.control(roles::数据库编辑框)->text().trimmed();
    // If the named database keeps a hash, the hint is removed and the box is masked. If it does
    // not, the hint is shown only in an empty box, so typed text is kept.
    if (!m_loginPassword.hashFor(database).isEmpty()) {
        if (m_password->text() == texts::kNoPasswordHint)
            m_password->clear();
        m_password->setEchoMode(QLineEdit::Password);
    } else if (m_password->text().isEmpty()) {
        m_password->setEchoMode(QLineEdit::Normal);
        m_password->setText(texts::kNoPasswordHint);
    }
}

void LoginTabView::browseDatabase() {
    const QString path =
        m_dialogs.openFileName(m_form.root(), texts::kOpenDatabaseDialog, m_dialogFolder, texts::kDatabaseFilter);
    // Cancelling changes nothing; a browsed file is only remembered here, not opened.
    if (path.isEmpty())
        return;
    if (!m_settings.setDatabasePath(path))
        emit settingNotSaved();
    m_form.control(roles::数据库编辑框)->setText(path);
    showWhetherPasswordNeeded();
    showBackupReminder();
}

void LoginTabView::login() {
    // Full-width characters are converted to half-width and spaces are removed, so a password
    // typed that way compares as its plain form.
    const QString typed = text::removeSpaces(text::toHalfWidth(m_password->text()));
    LoginAttempt attempt;
    attempt.databaseOpen = m_databaseOpen;
    // Only the ends are trimmed: a space inside a path is part of a folder or file name.
    attempt.databaseText = m_form.control(roles::数据库编辑框)->text().trimmed();
    // Once a database is open, whether the store is shared decides; before that, the box text
    // decides.
    attempt.onServer = m_databaseOpen ? m_store.isShared() : records::server::isServerLocation(attempt.databaseText);
    // Before the login the database to open decides, when it keeps a password.
    const QString hash = m_databaseOpen ? m_loginPassword.currentHash() : m_loginPassword.hashFor(attempt.databaseText);
    attempt.passwordMatches = app::passwordMatches(hash, typed);
    // Untouched means no hash is stored and the box text is still exactly the hint.
    attempt.untouchedWithoutPassword = hash.isEmpty() && m_password->text() == texts::kNoPasswordHint;
    switch (loginStep(attempt)) {
    case LoginStep::Unlock:
        unlock();
        break;
    case LoginStep::RefuseWhileLocked:
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, texts::kLockedWrongPassword);
        // After a wrong password while locked, the box is emptied and focused for another try.
        m_password->clear();
        m_password->setFocus();
        break;
    case LoginStep::RefusePassword:
        m_dialogs.information(m_form.root(), texts::kTitleNotice, texts::kWrongPassword);
        break;
    case LoginStep::AskForDatabase:
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, texts::kNoDatabaseNamed);
        break;
    case LoginStep::OpenDatabase: {
        const records::server::AddressAndPassword database =
            attempt.onServer ? takePasswordOutOfBox(attempt.databaseText)
                             : records::server::AddressAndPassword{attempt.databaseText, {}};
        // An empty result means success, a declined upgrade or a cancelled server dialog, and none
        // of these shows a notice.
        if (const QString failure = openAndUpgrade(database.address, hash, database.password); !failure.isEmpty())
            m_dialogs.notice(m_form.root(), texts::kTitleNotice, failure);
        break;
    }
    }
}

void LoginTabView::unlock() {
    m_password->clear();
    emit unlocked();
}

QString LoginTabView::openAndUpgrade(const QString& path, const QString& acceptedHash, const QString& serverPassword) {
    // Closing first also emits databaseClosing and databaseClosed before anything new is opened.
    closeDatabase();
    const std::optional<records::OpenError> error =
        records::server::isServerLocation(path) ? withServerPassword(
            path,
            serverPassword,
            [this, &path](const QString& password) {
                return m_store.open(path, records::Access::Automatic, records::Reads::Repeatedly, password);
            })
                                                : m_store.open(path);
    // nullopt means the server password dialog was cancelled; the store stays closed and nothing
    // is said.
    if (!error)
        return {};
    if (*error != records::OpenError::None)
        return records::openErrorMessage(*error);
    // The file was read before it was held: it must still keep the password just given.
    if (m_loginPassword.currentHash() != acceptedHash) {
        // Closing again keeps out a file whose stored password differs from the one accepted at
        // the check.
        closeDatabase();
        return texts::kWrongPassword;
    }
    if (m_store.needsUpgrade()) {
        // If the upgrade is declined, the function returns without a message. The store stays
        // open, but m_databaseOpen stays false and no signal is sent.
        if (!m_dialogs.question(m_form.root(), texts::kTitleQuestion, records::texts::kUpgradeQuestion))
            return {};
        auto* notice = m_form.control(roles::升级数据库标签);
        auto* picture = m_form.control(roles::升级提醒图片框);
        notice->show();
        picture->show();
        // repaint paints at once, so the label and picture appear before the upgrade blocks;
        // otherwise they would wait for the event loop and be hidden again first.
        m_form.root()->repaint();
        // The wait cursor covers only the upgrade call and is restored whatever the result.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool upgraded = m_store.upgrade();
        QApplication::restoreOverrideCursor();
        notice->hide();
        picture->hide();
        // A table that could not be upgraded stays as it was and is not used.
        if (!upgraded) {
            m_store.close();
            return records::texts::kOpenFailed;
        }
    }
    // A path typed by hand is remembered like a browsed one, once it has opened.
    if (path != m_settings.databasePath() && !m_settings.setDatabasePath(path))
        emit settingNotSaved();
    // Copies of the program with other settings ask for this password from now on. A file
    // that cannot be written keeps none.
    m_loginPassword.keepInDatabase();
    // This is set before the reminder and the signals, which come in this order: databaseOpened,
    // then unlocked.
    m_databaseOpen = true;
    showBackupReminder();
    emit databaseOpened();
    // The database choice widgets are hidden here; nothing in this class shows them again.
    for (auto role : kDatabaseChoice)
        m_form.widget(role)->hide();
    // unlock empties the password box and emits unlocked, after databaseOpened.
    unlock();
    // Said once, here: archiving and deleting will be refused with the same words.
    if (m_store.isReadOnly())
        m_dialogs.notice(m_form.root(), texts::kTitleNotice, records::texts::kReadOnly);
    return {};
}

}  // namespace lumeso::ui
