/*
 * Prints the conclusion or the quick remarks that a generator makes from findings given as
 * arguments; both commands share one parser and reject any argument it leaves unused.
 */
#include "cli/commands.h"

#include "cli/findings_args.h"
#include "conclusion/conclusion.h"
#include "conclusion/remarks.h"

#include <functional>

namespace lumeso::cli {

namespace {

// Parses the findings state and prints what the generator makes of it.
int printGenerated(const QString& command, const QStringList& args,
                   const std::function<QString(const findings::Selection&)>& generate) {
    QString error;
    const std::optional<FindingsArgs> parsed = parseFindingsArgs(args, &error);
    if (!parsed)
        return fail(command + QStringLiteral("：") + error);
    // Leftover arguments are named in the error, joined by spaces.
    if (!parsed->rest.isEmpty())
        return fail(command + QStringLiteral("：未知的选项 ") + parsed->rest.join(u' '));
    print(generate(parsed->selection));
    return 0;
}

}  // namespace

int concludeCommand(const QStringList& args) {
    return printGenerated(QStringLiteral("conclude"), args, conclusion::generateConclusion);
}

int remarksCommand(const QStringList& args) {
    return printGenerated(QStringLiteral("remarks"), args, conclusion::quickRemarks);
}

}  // namespace lumeso::cli
