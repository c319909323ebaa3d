#include "ui/login/login_tab_view.h"

#include "app/settings.h"
#include "common/gbk.h"
#include "records/exam_store.h"
#include "ui/dialogs.h"
#include "ui/password_dialog.h"
#include "ui/window_texts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace lumeso::ui {

namespace {

// Shown until a database is open; hidden for good after the first login.
constexpr roles::Role kDatabaseChoice[] = {roles::首次使用提示标签, roles::数据库标签, roles::数据库编辑框,
                                           roles::新建数据库按钮, roles::浏览数据库按钮};

}  // namespace

LoginTabView::LoginTabView(Form form, app::Settings& settings, records::ExamStore& store, Dialogs& dialogs,
                           QString dialogFolder)
    : QObject(form.root), m_form(form), m_settings(settings), m_store(store), m_dialogs(dialogs),
      m_dialogFolder(std::move(dialogFolder)), m_password(form.control<QLineEdit>(roles::登陆码编辑框)) {
    if (settings.hasPassword()) {
        m_password->setEchoMode(QLineEdit::Password);
    } else {
        m_password->setEchoMode(QLineEdit::Normal);
        m_password->setText(texts::kNoPasswordHint);
    }
    QString path = settings.databasePath();
    const bool stored = !path.isEmpty();
    if (stored && !path.contains(QStringLiteral(".edb"))) path += QStringLiteral(".edb");
    m_form.control<QLineEdit>(roles::数据库编辑框)->setText(stored ? path : texts::kNoDatabase);
    m_form.control<QLabel>(roles::首次使用提示标签)->setVisible(!stored);

    m_password->installEventFilter(this);
    connect(m_form.control<QPushButton>(roles::新建数据库按钮), &QPushButton::clicked, this,
            &LoginTabView::createDatabase);
    connect(m_form.control<QPushButton>(roles::浏览数据库按钮), &QPushButton::clicked, this,
            &LoginTabView::browseDatabase);
    connect(m_form.control<QPushButton>(roles::确定登录按钮), &QPushButton::clicked, this, &LoginTabView::login);
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (m_databaseOpen) login();
    });
}

bool LoginTabView::eventFilter(QObject* watched, QEvent* event) {
    // A click into the "no password" hint empties the box for typing a password.
    if (watched == m_password && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_password->text() == texts::kNoPasswordHint) {
        m_password->clear();
        m_password->setEchoMode(QLineEdit::Password);
    }
    return QObject::eventFilter(watched, event);
}

void LoginTabView::focusPassword() { m_password->setFocus(); }

void LoginTabView::closeDatabase() {
    m_store.close();
    m_databaseOpen = false;
    emit databaseClosed();
}

void LoginTabView::createDatabase() {
    auto* tree = m_form.control<QWidget>(roles::记录树型框);
    tree->hide();
    const QString path =
        m_dialogs.saveFileName(m_form.root, texts::kNewDatabaseDialog, m_dialogFolder, texts::kDatabaseFilter);
    if (!path.isEmpty()) {
        closeDatabase();
        m_settings.setDatabasePath(path);
        records::ExamStore::create(path);
        m_form.control<QLineEdit>(roles::数据库编辑框)->setText(path);
        if (!m_settings.hasPassword()) {
            PasswordDialog dialog(m_form.root);
            m_dialogs.runModal(dialog);
            if (dialog.result() == QDialog::Accepted && dialog.chosenPassword()) {
                m_password->setEchoMode(QLineEdit::Password);
                m_password->setText(*dialog.chosenPassword());
                m_settings.setPassword(*dialog.chosenPassword());
            }
        }
    }
    tree->show();
}

void LoginTabView::browseDatabase() {
    const QString path =
        m_dialogs.openFileName(m_form.root, texts::kOpenDatabaseDialog, m_dialogFolder, texts::kDatabaseFilter);
    if (path.isEmpty()) return;
    m_settings.setDatabasePath(path);
    m_form.control<QLineEdit>(roles::数据库编辑框)->setText(path);
}

void LoginTabView::login() {
    const QString typed = text::removeSpaces(text::toHalfWidth(m_password->text()));
    if (m_databaseOpen) {
        if (m_settings.checkPassword(typed)) {
            unlock();
        } else {
            m_dialogs.notice(m_form.root, texts::kTitleNotice, texts::kLockedWrongPassword);
            m_password->clear();
            m_password->setFocus();
        }
        return;
    }
    const bool untouchedWithoutPassword = !m_settings.hasPassword() && m_password->text() == texts::kNoPasswordHint;
    if (!untouchedWithoutPassword && !m_settings.checkPassword(typed)) {
        m_dialogs.information(m_form.root, texts::kTitleNotice, texts::kWrongPassword);
        return;
    }
    // Only the ends are trimmed: a space inside a path is part of a folder or file name.
    const QString database = m_form.control<QLineEdit>(roles::数据库编辑框)->text().trimmed();
    if (database.isEmpty() || database == texts::kNoDatabase) {
        m_dialogs.notice(m_form.root, texts::kTitleNotice, texts::kNoDatabaseNamed);
        return;
    }
    if (!openAndUpgrade(database)) m_dialogs.notice(m_form.root, texts::kTitleNotice, texts::kBadDatabase);
}

void LoginTabView::unlock() {
    m_password->clear();
    emit unlocked();
}

bool LoginTabView::openAndUpgrade(const QString& path) {
    closeDatabase();
    if (m_store.open(path) != records::OpenError::None) return false;
    if (m_store.needsUpgrade()) {
        if (!m_dialogs.question(m_form.root, texts::kTitleQuestion, texts::kUpgradeQuestion)) return true;
        auto* notice = m_form.control<QLabel>(roles::升级数据库标签);
        auto* picture = m_form.control<QLabel>(roles::升级提醒图片框);
        notice->show();
        picture->show();
        m_form.root->repaint();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool upgraded = m_store.upgrade();
        QApplication::restoreOverrideCursor();
        notice->hide();
        picture->hide();
        // A table that could not be upgraded stays as it was and is not used.
        if (!upgraded) {
            m_store.close();
            return false;
        }
    }
    m_databaseOpen = true;
    emit databaseOpened();
    for (roles::Role role : kDatabaseChoice) m_form.control<QWidget>(role)->hide();
    unlock();
    return true;
}

}  // namespace lumeso::ui
