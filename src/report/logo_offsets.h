#pragma once

#include <QString>

// The custom logo's shift and growth are kept in 0.01 mm and edited as millimetres.
namespace lumeso::report {

// The stored value of an edit box's text: the number (blanks removed) times 100, truncated
// toward zero; 0 for a text that is not a number.
int hundredthsFromText(const QString& millimetres);

// The text an edit box shows for a stored value: 150 → "1.5", -20 → "-0.2", 0 → "0".
QString millimetreText(int hundredths);

// The text after a button or spinner step of step millimetres (±1 or ±0.1) on the text
// shown; a text that is not a number counts as 0.
QString steppedText(const QString& millimetres, double step);

}  // namespace lumeso::report
