#pragma once

#include <QSqlDatabase>

// Bounded waits on a department's server. A server that stops answering, or a network that
// swallows the packets on the way, would otherwise leave a statement waiting for ever: the
// kernel's own timers cannot tell a silent peer from a busy one. While a Deadline lives, a
// watchdog thread cuts the connection's socket once the bound has passed, so that the waiting
// statement fails at once and the connection reads as lost.
namespace lumeso::records {

// The longest a statement waits for the server before its connection counts as lost.
constexpr int kServerWaitSeconds = 10;

// While one lives, the waits of its thread are bounded by kLongStatementSeconds instead: for
// the one-time conversion of a department's tables by their administrator, whose statements
// pass over every row. A dead server or network still shows by the connection's keepalives.
class LongStatements {
public:
    LongStatements();
    ~LongStatements();
    LongStatements(const LongStatements&) = delete;
    LongStatements& operator=(const LongStatements&) = delete;
};
constexpr int kLongStatementSeconds = 3600;

class Deadline {
public:
    // Nothing for a connection that is not to a server.
    explicit Deadline(const QSqlDatabase& db);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    quint64 ticket_ = 0;
};

// Whether the connection is to a server and no longer usable: the server went away, the
// network was cut or a Deadline ran out. Only a new connection helps then.
bool connectionLost(const QSqlDatabase& db);

}  // namespace lumeso::records
