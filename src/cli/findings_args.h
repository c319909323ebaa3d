#pragma once

#include "findings/selection.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumeso::cli {

// Parses the findings state of describe, conclude and remarks: positional ORGAN or
// ORGAN:CODES (a ticked box), --unticked ORGAN:CODES (picks on an unticked box). Flags it
// does not know (such as --bmode) are left to the caller in `rest`. On a bad organ or code,
// returns nothing and sets error.
struct FindingsArgs {
    findings::Selection selection;
    QStringList rest;
};
std::optional<FindingsArgs> parseFindingsArgs(const QStringList& args, QString* error);

}  // namespace lumeso::cli
