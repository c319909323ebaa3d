/*
 * Runs the db backup, verify and restore actions by passing their arguments to the backup library
 * and turning its outcomes into output and an exit status.
 */
#include "cli/commands.h"
#include "cli/exam_file.h"

#include "backup/backup_job.h"
#include "backup/restore.h"
#include "backup/verification.h"

namespace lumeso::cli {

namespace {

// The window's messages break lines with CR LF; a terminal wants LF.
QString lines(QString text) { return text.remove(u'\r'); }

}  // namespace

// Opens the store with automatic access and prints the backup's path; on failure the verification
// text and the message are joined, stripped of CR and trimmed.
int dbBackup(const QStringList& args) {
    return withStore(args.at(0), records::Access::Automatic, [&args](records::ExamStore& store) {
        const backup::Outcome outcome = backup::backupNow(store, args.at(1));
        if (!outcome.succeeded())
            return fail(lines(outcome.verification.text() + outcome.message()).trimmed());
        print(outcome.path + u'\n');
        return 0;
    });
}

int dbVerify(const QStringList& args) {
    const backup::Verification verification = backup::verifyBackup(args.at(0));
    print(verification.text());
    // The verification text goes to stdout whether it passed or not; only the exit status tells
    // them apart.
    return verification.passed() ? 0 : 2;
}

int dbRestore(const QStringList& args) {
    const backup::RestoreOutcome outcome = backup::restore(args.at(0), args.at(1));
    if (!outcome.succeeded())
        return fail(lines(outcome.verification.text() + outcome.message()).trimmed());
    // A restore that kept the replaced file under another name reports it; a plain success prints
    // nothing.
    if (!outcome.keptAs.isEmpty())
        print(outcome.message() + u'\n');
    return 0;
}

}  // namespace lumeso::cli
