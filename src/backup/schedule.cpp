#include "backup/schedule.h"

namespace lumeso::backup {

namespace {

constexpr qint64 kHour = 60 * 60;
constexpr qint64 kDay = 24 * kHour;

bool olderThan(const std::optional<QDateTime>& time, const QDateTime& now, qint64 seconds) {
    // A time in the future (the clock was put back) counts as long ago.
    return !time || !time->isValid() || time->secsTo(now) >= seconds || time->secsTo(now) < 0;
}

}  // namespace

bool dailyBackupDue(const std::optional<QDateTime>& lastSuccess, const std::optional<QDateTime>& lastAttempt,
                    const QDateTime& now) {
    return olderThan(lastSuccess, now, kDay) && olderThan(lastAttempt, now, kHour);
}

bool backupOverdue(const std::optional<QDateTime>& lastSuccess, const QDateTime& now) {
    return olderThan(lastSuccess, now, 3 * kDay);
}

}  // namespace lumeso::backup
