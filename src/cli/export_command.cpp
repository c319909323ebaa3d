/*
 * Implements export-xls: takes FILE and OUT.xls, parses the option pairs after them, and checks
 * both dates and the optional patient. It then opens the database read-only and lets exportExams
 * write the sheet, printing the number of rows on success.
 */
#include "cli/commands.h"
#include "cli/exam_file.h"

#include "export/exam_export.h"
#include "records/exam_store.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lumeso::cli {

namespace {

const QString kUsage = QStringLiteral(
    "用法：export-xls FILE OUT.xls --from YYYY-MM-DD --to YYYY-MM-DD [--department 科室] [--person 姓名 --sex 男/女]");

struct ExportArgs {
    QString from;
    QString to;
    QString department;
    QString person;
    QString sex;
};

// Maps each option word to the ExportArgs member it fills through a pointer to member; readOptions
// looks words up here.
constexpr std::array<std::pair<const char*, QString ExportArgs::*>, 5> kOptions = {{
    {"--from", &ExportArgs::from},
    {"--to", &ExportArgs::to},
    {"--department", &ExportArgs::department},
    {"--person", &ExportArgs::person},
    {"--sex", &ExportArgs::sex},
}};

// The options after FILE and OUT.xls; an error message when one is unknown or lacks its value.
QString readOptions(const QStringList& args, ExportArgs& out) {
    // The loop steps by two, name then value, so a repeated option keeps its last value.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const auto option = std::find_if(kOptions.begin(), kOptions.end(), [&](const auto& entry) {
            return args.at(i) == QLatin1String(entry.first);
        });
        if (option == kOptions.end())
            return QStringLiteral("未知的选项：%1").arg(args.at(i));
        if (i + 1 >= args.size())
            return QStringLiteral("选项 %1 缺少值").arg(args.at(i));
        out.*(option->second) = args.at(i + 1);
    }
    // An empty string means every option was read.
    return {};
}

std::optional<QDate> day(const QString& text) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

}  // namespace

int exportCommand(const QStringList& args) {
    if (args.size() < 2)
        return fail(kUsage);
    ExportArgs options;
    if (const QString error = readOptions(args.mid(2), options); !error.isEmpty())
        return fail(error + QLatin1Char('\n') + kUsage);
    const std::optional<QDate> from = day(options.from);
    const std::optional<QDate> to = day(options.to);
    // Both dates are required, and each must be a valid ISO date.
    if (!from || !to)
        return fail(QStringLiteral("--from 和 --to 须为 YYYY-MM-DD 形式的日期\n") + kUsage);
    exporting::ExportFilter filter{*from, *to, options.department, std::nullopt};
    // Giving either --person or --sex requires a non-empty --person and a nonzero sex code from
    // patientSexCode.
    if (!options.person.isEmpty() || !options.sex.isEmpty()) {
        const int sex = exporting::patientSexCode(options.sex);
        if (options.person.isEmpty() || sex == 0)
            return fail(QStringLiteral("--person 须与 --sex 男/女 一起给出\n") + kUsage);
        filter.patient = exporting::Patient{options.person, sex};
    }

    return withStore(args.at(0), records::Access::ReadOnly, [&](records::ExamStore& store) {
        const exporting::ExportResult result = exporting::exportExams(store, filter, args.at(1));
        if (result.status != exporting::ExportStatus::Written)
            return fail(exporting::resultMessage(result, args.at(1)));
        // Only the count of written rows is printed.
        print(QString::number(result.rows) + QLatin1Char('\n'));
        return 0;
    });
}

}  // namespace lumeso::cli
