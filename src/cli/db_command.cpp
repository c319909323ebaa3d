#include "cli/commands.h"

namespace lumeso::cli {

int dbCommand(const QStringList&) { return fail(QStringLiteral("db: not built yet")); }

}  // namespace lumeso::cli
