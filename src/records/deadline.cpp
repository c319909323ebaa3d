/*
 * Bounds each wait on a PostgreSQL connection by registering its socket with one process-wide
 * watchdog thread for as long as a Deadline lives. The constructor finds the libpq connection
 * behind the Qt driver, picks the bound by whether a LongStatements lives on the calling thread,
 * and gets a ticket; the destructor returns it. Once a bound passes, the thread shuts the socket,
 * so the blocked call fails and connectionLost sees CONNECTION_BAD.
 */
#include "records/deadline.h"

#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace lumeso::records {

namespace {

// Null for SQLite or any handle that is not a libpq connection, which makes Deadline and
// connectionLost do nothing.
PGconn* serverConnection(const QSqlDatabase& db) {
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver names the type by the struct behind libpq's typedef.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    // The variant's data points at the stored pointer, hence the dereference.
    return *static_cast<PGconn* const*>(handle.data());
}

using Clock = std::chrono::steady_clock;

// One thread for every connection of the process: it sleeps until the earliest bound and
// shuts the socket of each wait that outlived its bound.
class Watchdog {
public:
    static Watchdog& instance() {
        static Watchdog watchdog;
        return watchdog;
    }

    quint64 arm(int socket, std::chrono::seconds bound) {
        const std::lock_guard lock(mutex_);
        if (!thread_.joinable())
            thread_ = std::thread([this] { watch(); });
        const quint64 ticket = ++lastTicket_;
        // Tickets only grow, so disarming a wait the watchdog already erased removes nothing else.
        waits_.emplace(ticket, Wait{socket, Clock::now() + bound});
        wake_.notify_one();
        return ticket;
    }

    void disarm(quint64 ticket) {
        const std::lock_guard lock(mutex_);
        waits_.erase(ticket);
    }

    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_one();
        }
        if (thread_.joinable())
            thread_.join();
    }

private:
    struct Wait {
        int socket = -1;
        Clock::time_point bound;
    };

    Watchdog() = default;

    void watch() {
        std::unique_lock lock(mutex_);
        // Expired waits are erased once shut, so each socket is shut at most once; an arm's notify
        // makes the loop recompute its sleep for a nearer bound.
        while (!stopping_) {
            Clock::time_point next = Clock::time_point::max();
            const Clock::time_point now = Clock::now();
            for (auto wait = waits_.begin(); wait != waits_.end();) {
                if (wait->second.bound <= now) {
                    // The socket stays open until its owner, blocked in the wait, returns and
                    // removes it: the number cannot belong to another file meanwhile.
                    ::shutdown(wait->second.socket, SHUT_RDWR);
                    wait = waits_.erase(wait);
                } else {
                    next = std::min(next, wait->second.bound);
                    ++wait;
                }
            }
            if (next == Clock::time_point::max())
                wake_.wait(lock);
            else
                wake_.wait_until(lock, next);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<quint64, Wait> waits_;
    quint64 lastTicket_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// Counts this thread's live LongStatements, so nested ones keep the long bound until the outermost
// ends.
thread_local int longStatements = 0;

}  // namespace

LongStatements::LongStatements() { ++longStatements; }
LongStatements::~LongStatements() { --longStatements; }

Deadline::Deadline(const QSqlDatabase& db) {
    PGconn* connection = serverConnection(db);
    // Example: inside a LongStatements the bound is 3600 seconds instead of 10.
    const std::chrono::seconds bound{longStatements > 0 ? kLongStatementSeconds : kServerWaitSeconds};
    if (connection && PQstatus(connection) == CONNECTION_OK && PQsocket(connection) >= 0)
        ticket_ = Watchdog::instance().arm(PQsocket(connection), bound);
}

Deadline::~Deadline() {
    if (ticket_)
        Watchdog::instance().disarm(ticket_);
}

bool connectionLost(const QSqlDatabase& db) {
    PGconn* connection = serverConnection(db);
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

}  // namespace lumeso::records
