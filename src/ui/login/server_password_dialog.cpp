/*
 * Builds the prompt for a department server's password: a wrapped line naming the address, an
 * optional red line with the last refusal, a masked box and OK/Cancel buttons. The caller runs the
 * dialog and reads the box through password().
 */
#include "ui/login/server_password_dialog.h"

#include "ui/window_texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumeso::ui {

ServerPasswordDialog::ServerPasswordDialog(const QString& address, const QString& refusal, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("科室数据库密码窗口"));
    setWindowTitle(texts::kServerPasswordCaption);
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(texts::serverPasswordPrompt(address), this);
    prompt->setObjectName(QStringLiteral("科室数据库密码标签"));
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    // The refusal label is added only when a reason was given, so a first prompt shows just the
    // address line and the box.
    if (!refusal.isEmpty()) {
        auto* reason = new QLabel(refusal, this);
        reason->setObjectName(QStringLiteral("科室数据库拒绝标签"));
        reason->setWordWrap(true);
        reason->setStyleSheet(QStringLiteral("color: red"));
        layout->addWidget(reason);
    }
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("科室数据库密码编辑框"));
    m_password->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_password);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(texts::kPasswordOk, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("科室数据库密码确定按钮"));
    // As the default button, OK takes Enter pressed in the password box.
    ok->setDefault(true);
    buttons->addButton(texts::kCancel, QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("科室数据库密码取消按钮"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(380);
    m_password->setFocus();
}

// Reads the box when called, also after Cancel, so the dialog's result is what tells a cancel from
// an empty password.
QString ServerPasswordDialog::password() const { return m_password->text(); }

}  // namespace lumeso::ui
