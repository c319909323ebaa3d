#pragma once

#include "backup/verification.h"

#include <QDateTime>
#include <QString>

// Putting a backup in the place of a database.
namespace lumeso::backup {

enum class RestoreProblem {
    None,
    BackupFailsVerification,  // nothing was changed
    InUse,                    // a program has the database open: nothing was changed
    SameFile,
    WriteFailed,  // the database's folder could not take the copy: nothing was changed
};

struct RestoreOutcome {
    RestoreProblem problem = RestoreProblem::None;
    Verification verification;  // of the backup
    QString keptAs;             // where the replaced database now is; empty when there was none

    bool succeeded() const { return problem == RestoreProblem::None; }
    QString message() const;
};

// Verifies the backup, copies it beside the database and checks the copy's checksum, then,
// holding the database so no program can open it meanwhile, keeps the database as
// "DATABASE.before-restore-<yyyyMMdd-HHmmss>" and moves the copy into its place. A
// database that no longer opens (the reason for most restores) is replaced all the same;
// one in use is not.
RestoreOutcome restore(const QString& backupPath, const QString& databasePath,
                       const QDateTime& now = QDateTime::currentDateTime());

}  // namespace lumeso::backup
