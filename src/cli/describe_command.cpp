/*
 * Parses the organ selection, accepts only --bmode among the leftover flags to switch the report
 * type from Colour to BMode, and prints the generated description; any other flag fails.
 */
#include "cli/commands.h"
#include "cli/findings_args.h"

#include "findings/description.h"

namespace lumeso::cli {

int describeCommand(const QStringList& args) {
    QString error;
    const std::optional<FindingsArgs> parsed = parseFindingsArgs(args, &error);
    if (!parsed)
        return fail(QStringLiteral("describe: %1").arg(error));
    findings::ReportType reportType = findings::ReportType::Colour;
    for (const QString& flag : parsed->rest) {
        if (flag != QLatin1String("--bmode"))
            return fail(QStringLiteral("describe: 未知的选项：%1").arg(flag));
        reportType = findings::ReportType::BMode;
    }
    print(findings::generateDescription(parsed->selection, reportType));
    return 0;
}

}  // namespace lumeso::cli
