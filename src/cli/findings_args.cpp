/*
 * Turns the arguments of describe, conclude and remarks into a findings selection. Each positional
 * ORGAN[:CODES] word ticks its organ and sets its codes, --unticked applies the next word without
 * ticking it, and every other word starting with two dashes is passed back in rest.
 */
#include "cli/findings_args.h"

#include "findings/catalogue.h"

namespace lumeso::cli {

using findings::Organ;

namespace {

// One ORGAN[:CODES] word; codes must be item codes of the organ's list, each at most once.
bool applyOrgan(const QString& word, bool ticked, findings::Selection& selection, QString* error) {
    const qsizetype colon = word.indexOf(u':');
    const QString name = colon < 0 ? word : word.left(colon);
    const QString codes = colon < 0 ? QString() : word.mid(colon + 1);
    const std::optional<Organ> organ = findings::organByIdentifier(name);
    if (!organ) {
        *error = QStringLiteral("未知的器官：%1").arg(name);
        return false;
    }
    // Codes are checked against the length of this organ's disease list.
    const qsizetype listLength = static_cast<qsizetype>(findings::info(*organ).diseases.size());
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // Each character is one code. Position 0 means an unknown code, and a position above
        // listLength means a code beyond this organ's list, such as the fourth code on a
        // three-item organ.
        const int position = findings::positionOfCode(QStringView(codes).mid(i, 1));
        if (position == 0 || position > listLength) {
            *error = QStringLiteral("器官 %1 没有项目代码“%2”").arg(name, codes.at(i));
            return false;
        }
        // For codes "XYX" this fails at i = 2, because indexOf finds the first X at 0.
        if (codes.indexOf(codes.at(i)) != i) {
            *error = QStringLiteral("器官 %1 的项目代码“%2”重复了").arg(name, codes.at(i));
            return false;
        }
    }
    if (ticked)
        selection.setTicked(*organ, true);
    // Codes are set even when empty or unticked, replacing any codes given for this organ earlier.
    selection.setCodes(*organ, codes);
    return true;
}

}  // namespace

std::optional<FindingsArgs> parseFindingsArgs(const QStringList& args, QString* error) {
    FindingsArgs result;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--unticked")) {
            // --unticked as the last argument is an error.
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("--unticked 需要 ORGAN:CODES");
                return std::nullopt;
            }
            if (!applyOrgan(args.at(++i), false, result.selection, error))
                return std::nullopt;
        } else if (a.startsWith(QLatin1String("--"))) {
            // No value is consumed for a passed-through flag, so a word following it is read as an
            // organ.
            result.rest.append(a);
        } else if (!applyOrgan(a, true, result.selection, error)) {
            return std::nullopt;
        }
    }
    return result;
}

}  // namespace lumeso::cli
