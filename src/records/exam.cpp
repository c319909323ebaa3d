/*
 * Converts the form's sex, age-unit and address-label texts into the integer codes an exam row
 * stores, and turns those codes back into text. The age-unit and address codes are positions in
 * fixed lists.
 */
#include "records/exam.h"

#include <QStringList>

namespace lumeso::records {

namespace {

const QStringList& ageUnits() {
    static const QStringList units = {QStringLiteral("岁"), QStringLiteral("月"), QStringLiteral("天")};
    return units;
}

QString entryOrEmpty(const QStringList& list, int code) {
    // A negative or too-large code gives empty text, e.g. ageUnitText(3) or addressLabel(-1).
    return code >= 0 && code < list.size() ? list.at(code) : QString();
}

}  // namespace

int sexCode(const QString& sexText) { return sexText == QStringLiteral("男") ? 1 : 2; }

QString sexText(int code) {
    switch (code) {
    case 1:
        return QStringLiteral("男");
    case 2:
        return QStringLiteral("女");
    default:
        return {};
    }
}

int ageUnitCode(const QString& unitLabel) {
    const qsizetype position = ageUnits().indexOf(unitLabel);
    // An unknown label gives -1 from indexOf, which falls to 2 like "天", so every label gets a
    // code, unlike addressKind.
    return position == 0 || position == 1 ? static_cast<int>(position) : 2;
}

QString ageUnitText(int code) { return entryOrEmpty(ageUnits(), code); }

std::optional<int> addressKind(const QString& label) {
    const qsizetype position = addressLabels().indexOf(label);
    // -1 means the label is not in the list.
    if (position < 0)
        return std::nullopt;
    return static_cast<int>(position);
}

const QStringList& addressLabels() {
    static const QStringList labels = {QStringLiteral("地址"),
                                       QStringLiteral("住院号"),
                                       QStringLiteral("门诊号"),
                                       QStringLiteral("床号"),
                                       QStringLiteral("部位")};
    return labels;
}

QString addressLabel(int kind) { return entryOrEmpty(addressLabels(), kind); }

}  // namespace lumeso::records
