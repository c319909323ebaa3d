#include "ui/gbk_byte_limit.h"

#include "common/gbk.h"

#include <QComboBox>
#include <QLineEdit>

namespace lumeso::ui {

GbkByteLimit::GbkByteLimit(int maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes) {}

QValidator::State GbkByteLimit::validate(QString& input, int& cursor) const {
    // What was just typed or pasted ends at the cursor: that is what gives way.
    while (gbk::byteLength(input) > m_maxBytes && cursor > 0) {
        input.remove(cursor - 1, 1);
        --cursor;
    }
    return gbk::byteLength(input) > m_maxBytes ? Invalid : Acceptable;
}

void GbkByteLimit::apply(QLineEdit* box, int maxBytes) { box->setValidator(new GbkByteLimit(maxBytes, box)); }

void GbkByteLimit::apply(QComboBox* box, int maxBytes) { box->setValidator(new GbkByteLimit(maxBytes, box)); }

}  // namespace lumeso::ui
