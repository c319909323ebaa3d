#pragma once

#include <QStringList>

// Each subcommand of lumeso-cli takes its arguments (after the subcommand's name) and
// returns the exit status: 0 on success, 2 with a message on stderr on failure.
namespace lumeso::cli {

int iniCommand(const QStringList& args);
int describeCommand(const QStringList& args);
int concludeCommand(const QStringList& args);
int remarksCommand(const QStringList& args);
int dbCommand(const QStringList& args);
int exportCommand(const QStringList& args);
int wrapCommand(const QStringList& args);
int reportCommand(const QStringList& args);
int captureCommand(const QStringList& args);
int templateCommand(const QStringList& args);
int dicomCommand(const QStringList& args);
// db backup FILE FOLDER, db verify FILE, db restore BACKUP FILE (arguments after the action).
int dbBackup(const QStringList& args);
int dbVerify(const QStringList& args);
int dbRestore(const QStringList& args);

// Writes a message to stderr and returns the failure status.
int fail(const QString& message);
// Writes text to stdout as UTF-8, exactly as given.
void print(const QString& text);

}  // namespace lumeso::cli
