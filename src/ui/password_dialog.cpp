/*
 * Builds the login password dialog by hand with fixed geometry and object names, starting on the
 * no-password choice. Pressing the mouse in either password box switches the choice to setting a
 * password through the event filter. confirm() either clears the chosen password or keeps the
 * spaces-removed one when both boxes agree, closing with accept in both cases; a mismatch is
 * reported, empties both boxes and keeps the dialog open.
 */
#include "ui/password_dialog.h"

#include "common/gbk.h"
#include "ui/dialogs.h"
#include "ui/window_texts.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lumeso::ui {

namespace {

// T must take a caption and a parent, as QLabel, QRadioButton and QPushButton do; the parent owns
// the widget.
template <typename T>
T* place(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* widget = new T(caption, parent);
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(geometry);
    return widget;
}

QLineEdit* passwordBox(QWidget* parent, const char* name, QRect geometry) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setEchoMode(QLineEdit::Password);
    box->setGeometry(geometry);
    return box;
}

}  // namespace

PasswordDialog::PasswordDialog(Dialogs& dialogs, QWidget* parent) : QDialog(parent), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("是否设置软件登录密码窗口"));
    setWindowTitle(texts::kPasswordWindowCaption);
    setFixedSize(300, 132);
    m_noPassword = place<QRadioButton>(this, "单选框1", texts::kNoPasswordChoice, {16, 10, 120, 22});
    m_setPassword = place<QRadioButton>(this, "单选框2", texts::kSetPasswordChoice, {160, 10, 120, 22});
    m_noPassword->setChecked(true);
    place<QLabel>(this, "输入密码标签", texts::kPasswordLabel, {16, 44, 70, 22});
    place<QLabel>(this, "再次确认标签", texts::kConfirmLabel, {16, 72, 70, 22});
    m_password = passwordBox(this, "新密码编辑框", {90, 42, 190, 24});
    m_confirmation = passwordBox(this, "新密码确认编辑框", {90, 70, 190, 24});
    auto* ok = place<QPushButton>(this, "确认登录密码按钮", texts::kPasswordOk, {200, 100, 80, 26});
    ok->setDefault(true);
    // Focus starts on the default button, so Enter confirms the preselected no-password choice at
    // once.
    ok->setFocus();
    m_password->installEventFilter(this);
    m_confirmation->installEventFilter(this);
    connect(m_setPassword, &QRadioButton::clicked, m_password, [this] { m_password->setFocus(); });
    connect(ok, &QPushButton::clicked, this, &PasswordDialog::confirm);
}

bool PasswordDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse presses switch the choice, so tabbing into a box leaves it unchanged.
    if (event->type() == QEvent::MouseButtonPress && (watched == m_password || watched == m_confirmation))
        m_setPassword->setChecked(true);
    return QDialog::eventFilter(watched, event);
}

void PasswordDialog::confirm() {
    if (m_noPassword->isChecked()) {
        m_chosen.reset();
        accept();
        return;
    }
    // Both entries lose their spaces before the comparison, so "ab c" and "abc" agree and "abc" is
    // kept.
    const QString password = text::removeSpaces(m_password->text());
    if (password != text::removeSpaces(m_confirmation->text())) {
        m_dialogs.notice(this, texts::kTitleNotice, texts::kNewPasswordsMismatch);
        m_password->clear();
        m_confirmation->clear();
        m_password->setFocus();
        return;
    }
    m_chosen = password;
    accept();
}

}  // namespace lumeso::ui
