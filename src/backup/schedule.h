#pragma once

#include <QDateTime>

#include <optional>

// When the window backs up by itself, and when the login tab warns.
namespace lumeso::backup {

// A day after the last backup that succeeded, and no sooner than an hour after the last
// attempt, so that a folder that keeps failing is not copied to every few minutes.
bool dailyBackupDue(const std::optional<QDateTime>& lastSuccess, const std::optional<QDateTime>& lastAttempt,
                    const QDateTime& now);

// No backup has succeeded for three days (or ever).
bool backupOverdue(const std::optional<QDateTime>& lastSuccess, const QDateTime& now);

}  // namespace lumeso::backup
