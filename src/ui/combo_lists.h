#pragma once

#include <QString>

class QComboBox;

namespace lumeso::ui {

// Name lists shown in combo boxes change while the user may have typed into a box; these
// keep the box's text as it was.
void appendKeepingText(QComboBox* box, const QString& item);
void removeKeepingText(QComboBox* box, int position);
// Removes the last item with exactly that text, if any.
void removeLastKeepingText(QComboBox* box, const QString& item);
// Replaces every item; nothing is selected and the text stays.
void refillKeepingText(QComboBox* box, const QStringList& items);

}  // namespace lumeso::ui
