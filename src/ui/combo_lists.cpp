/*
 * Helpers that change a combo box's items without losing what the user sees: each remembers the
 * current text first and, for an editable box, writes it back, since adding, removing or clearing
 * items can replace the edit text.
 */
#include "ui/combo_lists.h"

#include <QComboBox>

namespace lumeso::ui {

void appendKeepingText(QComboBox* box, const QString& item) {
    const QString text = box->currentText();
    const int current = box->currentIndex();
    box->addItem(item);
    // Adding to an empty box makes the new item current; restoring the earlier index, -1 there,
    // undoes that.
    box->setCurrentIndex(current);
    if (box->isEditable())
        box->setEditText(text);
}

void removeKeepingText(QComboBox* box, int position) {
    const QString text = box->currentText();
    box->removeItem(position);
    if (box->isEditable())
        box->setEditText(text);
}

void removeLastKeepingText(QComboBox* box, const QString& item) {
    // Searches from the end, so of several equal items only the last goes.
    for (int position = box->count() - 1; position >= 0; --position) {
        if (box->itemText(position) == item) {
            removeKeepingText(box, position);
            return;
        }
    }
}

void refillKeepingText(QComboBox* box, const QStringList& items) {
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(text);
}

}  // namespace lumeso::ui
