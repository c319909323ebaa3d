#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QRadioButton;

namespace lumeso::ui {

class Dialogs;

// "是否设置软件登录密码": offered after a new database is created while no login password
// is set. Closes on "确定" unless the two typed passwords differ, which it says.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(Dialogs& dialogs, QWidget* parent = nullptr);

    // The password agreed on (spaces removed); none when "不设登录密码" was chosen or the
    // window was closed otherwise.
    const std::optional<QString>& chosenPassword() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();

    Dialogs& m_dialogs;
    QRadioButton* m_noPassword;
    QRadioButton* m_setPassword;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    std::optional<QString> m_chosen;
};

}  // namespace lumeso::ui
