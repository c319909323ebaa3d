#include "cli/commands.h"

namespace lumeso::cli {

int iniCommand(const QStringList&) { return fail(QStringLiteral("ini: not built yet")); }

}  // namespace lumeso::cli
