#include "cli/commands.h"

namespace lumeso::cli {

int concludeCommand(const QStringList&) { return fail(QStringLiteral("conclude: not built yet")); }
int remarksCommand(const QStringList&) { return fail(QStringLiteral("remarks: not built yet")); }

}  // namespace lumeso::cli
