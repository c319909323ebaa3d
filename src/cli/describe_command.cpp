#include "cli/commands.h"

namespace lumeso::cli {

int describeCommand(const QStringList&) { return fail(QStringLiteral("describe: not built yet")); }

}  // namespace lumeso::cli
