/*
 * Supplies the transport that the DICOM association runs over, plus small helpers for wording.
 * GuardedLayer::createConnection wraps every socket the toolkit opens in a GuardedConnection that
 * shares the call's CallState. Every wait is cut into slices of at most kSlice, so the deadline
 * and the cancellation are checked again between slices. Received bytes pass through the guard
 * before the toolkit sees them. The first reason for giving up is kept in CallState, while the
 * toolkit only sees -1 with ECONNABORTED.
 */
#include "dicom/association.h"

#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dcmtrans.h>
#include <dcmtk/oflog/oflog.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>

namespace lumeso::dicom {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long one wait inside a call lasts at most before the deadline and the cancellation
// are looked at again.
constexpr milliseconds kSlice{200};

// A TCP connection that never waits past the call's deadline, ends at once when the call is
// cancelled, and hands the toolkit only what the guard lets through.
class GuardedConnection : public DcmTCPConnection {
public:
    // If a cancellation exists but refuses the socket because it was already cancelled, the call
    // is failed here; nextWait then ends every later read.
    GuardedConnection(DcmNativeSocketType socket, CallState& state)
        : DcmTCPConnection(socket), state_(state), socket_(socket) {
        attached_ = state_.cancellation && state_.cancellation->attach(socket_);
        if (state_.cancellation && !attached_)
            state_.fail(LinkFailure::Cancelled);
    }
    ~GuardedConnection() override { detach(); }
    GuardedConnection(const GuardedConnection&) = delete;
    GuardedConnection& operator=(const GuardedConnection&) = delete;

    ssize_t read(void* buffer, size_t size) override {
        for (;;) {
            const std::optional<int> wait = nextWait();
            if (!wait)
                return givenUp();
            pollfd socket{socket_, POLLIN, 0};
            const int ready = ::poll(&socket, 1, *wait);
            if (ready < 0 && errno != EINTR)
                return -1;
            // A slice that timed out or was interrupted loops back to nextWait, which rechecks
            // cancellation and the deadline.
            if (ready <= 0)
                continue;
            const ssize_t received = ::recv(socket_, buffer, size, 0);
            if (received < 0 && errno == EINTR)
                continue;
            // cancel() shuts the socket down, so recv returns 0 or an error. Recording Cancelled
            // here tells that apart from the peer closing.
            if (received <= 0 && state_.cancelled()) {
                state_.fail(LinkFailure::Cancelled);
                return givenUp();
            }
            if (received > 0) {
                // A refusal from the guard gives up the connection even though the bytes were
                // already read.
                if (const auto refused =
                        state_.guard.take(static_cast<const unsigned char*>(buffer), static_cast<size_t>(received))) {
                    state_.fail(*refused);
                    return givenUp();
                }
            }
            // A 0 here, with no cancellation, is the peer's orderly close and is passed on as
            // such.
            return received;
        }
    }

    ssize_t write(void* buffer, size_t size) override {
        const auto* bytes = static_cast<const char*>(buffer);
        size_t left = size;
        while (left > 0) {
            if (state_.cancelled()) {
                state_.fail(LinkFailure::Cancelled);
                return givenUp();
            }
            // Past the deadline a short PDU (an abort) still gets one try without waiting.
            const bool lastTry = state_.remaining() == milliseconds(0);
            if (!lastTry) {
                pollfd socket{socket_, POLLOUT, 0};
                const int ready = ::poll(&socket, 1, static_cast<int>(std::min(state_.remaining(), kSlice).count()));
                if (ready < 0 && errno != EINTR)
                    return -1;
                if (ready <= 0)
                    continue;
            }
            // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. MSG_DONTWAIT keeps send from
            // blocking beyond the poll above.
            const ssize_t sent = ::send(socket_, bytes, left, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && !lastTry && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            if (sent < 0)
                return lastTry ? timedOut() : -1;
            bytes += sent;
            left -= static_cast<size_t>(sent);
            // Example: on the last try 10 bytes are left and 6 are sent, so the write ends as
            // NoAnswer instead of waiting.
            if (lastTry && left > 0)
                return timedOut();
        }
        return static_cast<ssize_t>(size);
    }

    OFBool networkDataAvailable(int timeout) override {
        // The earlier of the two limits wins. A 5-second toolkit timeout with the deadline 2
        // seconds away waits at most 2 seconds.
        const Clock::time_point until = std::min(state_.deadline, Clock::now() + std::chrono::seconds(timeout));
        for (;;) {
            const std::optional<int> wait = nextWait();
            if (!wait)
                return OFFalse;
            const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
            if (left <= milliseconds(0))
                return OFFalse;
            pollfd socket{socket_, POLLIN, 0};
            const int ready = ::poll(&socket, 1, static_cast<int>(std::min<milliseconds>(left, kSlice).count()));
            if (ready > 0)
                return OFTrue;
            if (ready < 0 && errno != EINTR)
                return OFFalse;
        }
    }

    void close() override {
        // Detaching before closing means cancel() never shuts down a socket number that has
        // already been closed and may be reused.
        detach();
        DcmTCPConnection::close();
    }

private:
    // How long the next wait may last, or nothing when the call is over.
    std::optional<int> nextWait() {
        if (state_.cancelled()) {
            state_.fail(LinkFailure::Cancelled);
            return std::nullopt;
        }
        // A reason already recorded, such as a guard refusal, stops further waits and is kept as
        // the first reason.
        if (state_.failure)
            return std::nullopt;
        const milliseconds remaining = state_.remaining();
        if (remaining == milliseconds(0)) {
            state_.fail(LinkFailure::NoAnswer);
            return std::nullopt;
        }
        return static_cast<int>(std::min(remaining, kSlice).count());
    }
    ssize_t timedOut() {
        state_.fail(LinkFailure::NoAnswer);
        return givenUp();
    }
    static ssize_t givenUp() {
        // Every give-up reaches the toolkit as the same error. The real reason stays in
        // CallState::failure.
        errno = ECONNABORTED;
        return -1;
    }
    void detach() {
        if (attached_)
            state_.cancellation->detach(socket_);
        attached_ = false;
    }

    CallState& state_;
    DcmNativeSocketType socket_;
    bool attached_ = false;
};

}  // namespace

// The toolkit reports through its own logger on stderr; our callers show the words we
// return instead. A peer closing the socket must not end the program by SIGPIPE.
void prepareToolkit() {
    static std::once_flag once;
    // call_once makes this run once even when several threads open associations at the same time.
    std::call_once(once, [] {
        OFLog::configure(OFLogger::OFF_LOG_LEVEL);
        std::signal(SIGPIPE, SIG_IGN);
    });
}

QString peerName(const Peer& peer) { return QStringLiteral("%1（%2:%3）").arg(peer.aeTitle, peer.host).arg(peer.port); }

QString exchangeFailure(const Connection& connection, const OFCondition& condition) {
    return failureWords(classify(condition), connection.role, connection.peer.host, connection.timeoutSeconds);
}

// Example: 0xa700 formats as "0xa700", is uppercased to "0XA700", and gets its prefix restored to
// "0xA700".
QString statusText(Uint16 status) {
    return QStringLiteral("0x%1")
        .arg(status, 4, 16, QChar(u'0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}

milliseconds CallState::remaining() const {
    // Clamped at zero, so a deadline that has passed reads as exactly zero, the value nextWait and
    // write test for.
    return std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

DcmTransportConnection* GuardedLayer::createConnection(DcmNativeSocketType socket, OFBool /*secure*/) {
    // The secure flag is ignored; every connection of the association gets the same CallState.
    return new GuardedConnection(socket, state_);
}

}  // namespace lumeso::dicom
