// The login tab: creating or choosing the exam database, logging in, locking and the
// upgrade of an older table.
#include "ui/main_window.h"

#include "app/settings.h"
#include "common/gbk.h"
#include "records/exam_store.h"
#include "ui/dialogs.h"
#include "ui/password_dialog.h"
#include "ui/window_texts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace lumeso::ui {

// With a stored password the box is masked and empty; without one it shows the hint in plain text,
// which login() later takes as an untouched box. The database box shows the stored path, or the
// no-database text with the first-use label.
void MainWindow::prepareLoginTab() {
    auto* password = control<QLineEdit>(QStringLiteral("登陆码编辑框"));
    if (m_context.settings.hasPassword()) {
        password->setEchoMode(QLineEdit::Password);
    } else {
        password->setEchoMode(QLineEdit::Normal);
        password->setText(texts::kNoPasswordHint);
    }
    QString path = m_context.settings.databasePath();
    const bool stored = !path.isEmpty();
    // The test is contains, not endsWith: a stored "exams" becomes "exams.edb", while "a.edb.bak"
    // is left as it is.
    if (stored && !path.contains(QStringLiteral(".edb"))) path += QStringLiteral(".edb");
    control<QLineEdit>(QStringLiteral("数据库编辑框"))->setText(stored ? path : texts::kNoDatabase);
    control<QLabel>(QStringLiteral("首次使用提示标签"))->setVisible(!stored);
    setWorkTabsEnabled(false);
}

void MainWindow::clearRecordTree() { emit recordTreeCleared(); }

void MainWindow::createDatabase() {
    // The tree is hidden while the save and password dialogs run, and shown again on every path,
    // cancel included.
    auto* tree = control<QWidget>(QStringLiteral("记录树型框"));
    tree->hide();
    const QString path = m_context.dialogs.saveFileName(this, texts::kNewDatabaseDialog, m_context.dialogFolder,
                                                        texts::kDatabaseFilter);
    // An empty path means the dialog was cancelled, and nothing is closed or changed.
    if (!path.isEmpty()) {
        m_context.store.close();
        // With the flag cleared, the next login() opens the new file instead of only unlocking.
        m_databaseOpen = false;
        clearRecordTree();
        m_context.settings.setDatabasePath(path);
        records::ExamStore::create(path);
        control<QLineEdit>(QStringLiteral("数据库编辑框"))->setText(path);
        // A password is offered only while none is stored. Accepting without a chosen password
        // leaves the box and the settings as they were.
        if (!m_context.settings.hasPassword()) {
            PasswordDialog dialog(this);
            m_context.dialogs.runModal(dialog);
            if (dialog.result() == QDialog::Accepted && dialog.chosenPassword()) {
                auto* password = control<QLineEdit>(QStringLiteral("登陆码编辑框"));
                password->setEchoMode(QLineEdit::Password);
                password->setText(*dialog.chosenPassword());
                m_context.settings.setPassword(*dialog.chosenPassword());
            }
        }
    }
    tree->show();
}

void MainWindow::browseDatabase() {
    const QString path = m_context.dialogs.openFileName(this, texts::kOpenDatabaseDialog, m_context.dialogFolder,
                                                        texts::kDatabaseFilter);
    if (path.isEmpty()) return;
    m_context.settings.setDatabasePath(path);
    control<QLineEdit>(QStringLiteral("数据库编辑框"))->setText(path);
}

void MainWindow::login() {
    auto* passwordBox = control<QLineEdit>(QStringLiteral("登陆码编辑框"));
    // The text is normalised before each comparison below. The hint check further down uses the
    // raw box text instead.
    const QString typed = text::removeSpaces(text::toHalfWidthAlnum(passwordBox->text()));
    const app::Settings& settings = m_context.settings;
    // With a database already open this only unlocks. A wrong password clears the box for another
    // try, and nothing is reopened.
    if (m_databaseOpen) {
        if (settings.checkPassword(typed)) {
            unlock();
        } else {
            m_context.dialogs.notice(this, texts::kTitleNotice, texts::kLockedWrongPassword);
            passwordBox->clear();
            passwordBox->setFocus();
        }
        return;
    }
    // The hint counts as "no password" only while the settings hold none.
    const bool untouchedWithoutPassword = !settings.hasPassword() && passwordBox->text() == texts::kNoPasswordHint;
    if (!untouchedWithoutPassword && !settings.checkPassword(typed)) {
        m_context.dialogs.information(this, texts::kTitleNotice, texts::kWrongPassword);
        return;
    }
    // Only the ends are trimmed: a space inside a path is part of a folder or file name.
    const QString database = control<QLineEdit>(QStringLiteral("数据库编辑框"))->text().trimmed();
    if (database.isEmpty() || database == texts::kNoDatabase) {
        m_context.dialogs.notice(this, texts::kTitleNotice, texts::kNoDatabaseNamed);
        return;
    }
    // Declining the upgrade also returns true, so only a failed open or a failed upgrade shows
    // this notice.
    if (!openAndUpgrade(database)) m_context.dialogs.notice(this, texts::kTitleNotice, texts::kBadDatabase);
}

void MainWindow::unlock() {
    control<QLineEdit>(QStringLiteral("登陆码编辑框"))->clear();
    setWorkTabsEnabled(true);
    control<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(DiagnosisTab);
}

// Closes whatever is open and clears the tree before opening path. False when open or upgrade
// fails. When the user declines the upgrade, it returns true with m_databaseOpen still false and
// the tabs still disabled.
bool MainWindow::openAndUpgrade(const QString& path) {
    records::ExamStore& store = m_context.store;
    store.close();
    m_databaseOpen = false;
    clearRecordTree();
    if (store.open(path) != records::OpenError::None) return false;
    if (store.needsUpgrade()) {
        if (!m_context.dialogs.question(this, texts::kTitleQuestion, texts::kUpgradeQuestion)) return true;
        auto* notice = control<QLabel>(QStringLiteral("升级数据库标签"));
        auto* picture = control<QLabel>(QStringLiteral("升级提醒图片框"));
        notice->show();
        picture->show();
        // The notice and picture are drawn now, because upgrade() runs on this thread and no
        // events are handled until it returns.
        repaint();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool upgraded = store.upgrade();
        QApplication::restoreOverrideCursor();
        notice->hide();
        picture->hide();
        // A table that could not be upgraded stays as it was and is not used.
        if (!upgraded) {
            store.close();
            return false;
        }
    }
    m_databaseOpen = true;
    emit databaseOpened();
    // Once a database is open, the database-choice controls are hidden, leaving the password box
    // for unlocking.
    for (const QString& role : {QStringLiteral("首次使用提示标签"), QStringLiteral("数据库标签"), QStringLiteral("数据库编辑框"),
                               QStringLiteral("新建数据库按钮"), QStringLiteral("浏览数据库按钮")})
        control<QWidget>(role)->hide();
    unlock();
    return true;
}

}  // namespace lumeso::ui
