#pragma once

#include <QValidator>

class QComboBox;
class QLineEdit;

namespace lumeso::ui {

// Keeps a text box within the GBK bytes its database column holds, as the user types: a
// character that would not fit is not taken, and of a pasted text only what fits.
class GbkByteLimit : public QValidator {
    Q_OBJECT
public:
    GbkByteLimit(int maxBytes, QObject* parent);

    State validate(QString& input, int& cursor) const override;

    static void apply(QLineEdit* box, int maxBytes);
    static void apply(QComboBox* box, int maxBytes);

private:
    int m_maxBytes;
};

}  // namespace lumeso::ui
