#include "report/logo_offsets.h"

#include "common/gbk.h"

#include <cmath>

namespace lumeso::report {

namespace {

double millimetres(const QString& text) {
    bool ok = false;
    const double value = text::removeSpaces(text).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// Decimal texts such as "0.29" are not exact in binary: a hair toward the typed value keeps
// 0.29 mm from becoming 28.
constexpr double kHair = 1e-7;

// Twelve digits hide the binary remainder of repeated 0.1 steps; zero never shows as "-0".
QString decimalText(double value) { return QString::number(value == 0 ? 0.0 : value, 'g', 12); }

}  // namespace

int hundredthsFromText(const QString& millimetresText) {
    const double hundredths = millimetres(millimetresText) * 100;
    const double truncated = std::trunc(hundredths + (hundredths < 0 ? -kHair : kHair));
    if (truncated >= 2147483647.0 || truncated <= -2147483647.0)
        return 0;
    return static_cast<int>(truncated);
}

QString millimetreText(int hundredths) { return decimalText(hundredths / 100.0); }

QString steppedText(const QString& millimetresText, double step) {
    return decimalText(millimetres(millimetresText) + step);
}

}  // namespace lumeso::report
