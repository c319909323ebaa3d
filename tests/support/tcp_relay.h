#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// A TCP relay on a loopback port of its own that passes every connection on to a target
// port, and that a test can make swallow everything: while stalled it takes connections and
// bytes (the kernel acknowledges them) but passes nothing on either way, as a network that
// drops packets would look to both ends. Resuming drops the stalled connections and passes
// new ones on again.
namespace lumeso::test {

class TcpRelay {
public:
    explicit TcpRelay(int targetPort) : target_(targetPort) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener_, 16) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { relay(); });
    }

    ~TcpRelay() {
        stopping_ = true;
        if (thread_.joinable())
            thread_.join();
        for (const auto& [client, server] : pairs_) {
            ::close(client);
            ::close(server);
        }
        ::close(listener_);
    }

    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return port_; }
    void stall() { stalled_ = true; }
    // Returns once the stalled connections are gone: a connection made afterwards is passed on.
    void resume() {
        dropStalled_ = true;
        while (dropStalled_)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        return address;
    }

    void relay() {
        while (!stopping_) {
            if (dropStalled_) {
                for (const auto& [client, server] : pairs_) {
                    ::close(client);
                    ::close(server);
                }
                pairs_.clear();
                stalled_ = false;
                dropStalled_ = false;
            }
            std::vector<pollfd> waits{{listener_, POLLIN, 0}};
            if (!stalled_)
                for (const auto& [client, server] : pairs_) {
                    waits.push_back({client, POLLIN, 0});
                    waits.push_back({server, POLLIN, 0});
                }
            if (::poll(waits.data(), waits.size(), 50) <= 0)
                continue;
            if (waits[0].revents & POLLIN)
                accept();
            for (size_t i = 1; i < waits.size(); ++i) {
                if (!(waits[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const size_t pair = (i - 1) / 2;
                const bool fromClient = (i - 1) % 2 == 0;
                if (!forward(fromClient ? pairs_[pair].first : pairs_[pair].second,
                             fromClient ? pairs_[pair].second : pairs_[pair].first)) {
                    ::close(pairs_[pair].first);
                    ::close(pairs_[pair].second);
                    pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(pair));
                    break;  // the wait list no longer matches the pairs
                }
            }
        }
    }

    void accept() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = loopback(target_);
        if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(server);
            return;
        }
        pairs_.emplace_back(client, server);
    }

    static bool forward(int from, int to) {
        char buffer[65536];
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        for (ssize_t sent = 0; sent < got;) {
            const ssize_t now = ::write(to, buffer + sent, static_cast<size_t>(got - sent));
            if (now <= 0)
                return false;
            sent += now;
        }
        return true;
    }

    int target_ = 0;
    int port_ = 0;
    int listener_ = -1;
    std::vector<std::pair<int, int>> pairs_;
    std::atomic<bool> stalled_{false};
    std::atomic<bool> dropStalled_{false};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace lumeso::test
