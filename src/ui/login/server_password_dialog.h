#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace lumeso::ui {

// Asks for the password a department's server wants for the address; the password is only
// handed to the caller, never kept here or anywhere on disk.
class ServerPasswordDialog : public QDialog {
    Q_OBJECT
public:
    // refusal: why the last password was not taken, shown above the box (empty: nothing).
    ServerPasswordDialog(const QString& address, const QString& refusal, QWidget* parent = nullptr);

    QString password() const;

private:
    QLineEdit* m_password;
};

}  // namespace lumeso::ui
