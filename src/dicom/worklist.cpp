/*
 * Converts Modality Worklist values into the exam form's terms and back: ages are worked out from
 * dates, read from DICOM age strings and written as them, person names are shown, sex codes are
 * mapped, and items are ordered by schedule. The three age conversions share one table of DICOM
 * age letters and form units.
 */
#include "dicom/worklist.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace lumeso::dicom {

namespace {

const QString kYears = QStringLiteral("岁");
const QString kMonths = QStringLiteral("月");
const QString kDays = QStringLiteral("天");

// DICOM age letters and the exam form's units.
struct AgeLetter {
    QChar letter;
    const QString* unit;
    int daysPerStep;  // weeks are given as days
};
// W counts seven days per step, so ageFromDicom turns "003W" into 21 days; dicomAge takes only
// rows with one day per step, so days always go out as D.
const std::array<AgeLetter, 4> kAgeLetters = {{
    {u'Y', &kYears, 1},
    {u'M', &kMonths, 1},
    {u'W', &kDays, 7},
    {u'D', &kDays, 1},
}};

// Any character from U+2E80 up, where the CJK blocks begin, makes a name join its components
// without spaces.
bool hasLatinOnly(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x2e80; });
}

}  // namespace

void sortBySchedule(QList<WorklistItem>& items) {
    // An item with a valid time sorts before one without, and stable_sort keeps the server's order
    // among equals.
    std::stable_sort(items.begin(), items.end(), [](const WorklistItem& a, const WorklistItem& b) {
        if (a.scheduled.isValid() != b.scheduled.isValid())
            return a.scheduled.isValid();
        return a.scheduled < b.scheduled;
    });
}

QString WorklistItem::addressLabel() const {
    return admissionId.isEmpty() ? QStringLiteral("门诊号") : QStringLiteral("住院号");
}

Age ageOn(const QDate& birth, const QDate& day) {
    if (!birth.isValid() || !day.isValid() || birth > day)
        return {};
    // Whole months, less one when the day of the month is not yet reached: born 2020-05-20, on
    // 2021-05-19 gives 12 - 1 = 11 months, and on 2021-05-20 gives 1 year.
    int months = (day.year() - birth.year()) * 12 + day.month() - birth.month();
    if (day.day() < birth.day())
        --months;
    if (months >= 12)
        return {QString::number(months / 12), kYears};
    if (months >= 1)
        return {QString::number(months), kMonths};
    // Under a month the days are counted: born 2024-01-10, on 2024-01-25 gives 15 days.
    return {QString::number(birth.daysTo(day)), kDays};
}

Age ageFromDicom(const QString& value) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,3})([YMWD])$"));
    const QRegularExpressionMatch match = pattern.match(value.trimmed());
    if (!match.hasMatch())
        return {};
    const QChar letter = match.captured(2).at(0);
    for (const AgeLetter& row : kAgeLetters) {
        if (row.letter == letter)
            return {QString::number(match.captured(1).toInt() * row.daysPerStep), *row.unit};
    }
    return {};
}

QString dicomAge(const Age& age) {
    bool ok = false;
    const int number = age.number.trimmed().toInt(&ok);
    // The number is zero-padded to three digits, so 7 months becomes "007M".
    if (!ok || number < 0 || number > 999)
        return {};
    for (const AgeLetter& row : kAgeLetters) {
        if (*row.unit == age.unit && row.daysPerStep == 1)
            return QStringLiteral("%1%2").arg(number, 3, 10, QChar(u'0')).arg(row.letter);
    }
    return {};
}

QString displayName(const QString& personName) {
    // The second group after '=' is the ideographic one; it is chosen only when it holds something
    // besides '^' and spaces. Empty components are dropped, so "Zhang^^San" still shows as "Zhang
    // San".
    const QStringList groups = personName.split(u'=');
    QString chosen = groups.value(0);
    if (groups.size() > 1 && !QString(groups.at(1)).remove(u'^').trimmed().isEmpty())
        chosen = groups.at(1);
    QStringList components = chosen.split(u'^');
    for (QString& component : components)
        component = component.trimmed();
    components.removeAll(QString());
    return components.join(hasLatinOnly(chosen) ? QStringLiteral(" ") : QString());
}

QString sexFromDicom(const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed == QLatin1String("M"))
        return QStringLiteral("男");
    if (trimmed == QLatin1String("F"))
        return QStringLiteral("女");
    return {};
}

QString sexToDicom(const QString& text) {
    if (text == QStringLiteral("男"))
        return QStringLiteral("M");
    if (text == QStringLiteral("女"))
        return QStringLiteral("F");
    return QStringLiteral("O");
}

}  // namespace lumeso::dicom
