#pragma once

#include "pdu_bytes.h"

#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

// A DICOM peer of the tests' own on a free localhost port, speaking crafted PDUs: it accepts
// one association after another on a thread and plays a script on each, so that tests can
// send what no real server sends. Stopped (and its thread joined) when it goes out of scope.
class CraftedPeer {
public:
    // One association's socket, with the bytes a script needs.
    class Session {
    public:
        Session(int socket, const std::atomic<bool>& stopping) : socket_(socket), stopping_(stopping) {}

        // The next PDU whole (type, then body), or nothing when the client closed.
        std::optional<std::pair<unsigned char, QByteArray>> readPdu() {
            QByteArray header;
            if (!readExactly(6, header))
                return std::nullopt;
            const quint32 length = static_cast<quint32>(static_cast<unsigned char>(header[2])) << 24
                                   | static_cast<quint32>(static_cast<unsigned char>(header[3])) << 16
                                   | static_cast<quint32>(static_cast<unsigned char>(header[4])) << 8
                                   | static_cast<unsigned char>(header[5]);
            QByteArray body;
            if (length > (64u << 20) || !readExactly(length, body))
                return std::nullopt;
            return std::pair{static_cast<unsigned char>(header[0]), body};
        }

        // Reads the A-ASSOCIATE-RQ and accepts its presentation contexts, each with the
        // transfer syntax given (implicit VR little endian by default).
        bool acceptAssociation(const QByteArray& transferSyntax = QByteArrayLiteral("1.2.840.10008.1.2")) {
            const auto request = readPdu();
            if (!request || request->first != 0x01)
                return false;
            const QByteArray& body = request->second;
            QByteArray reply;
            reply += QByteArray::fromHex("00010000");
            reply += body.mid(4, 32);  // the AE titles as asked
            reply += QByteArray(32, '\0');
            reply += pdu::item(0x10, QByteArrayLiteral("1.2.840.10008.3.1.1.1"));
            // Presentation context items of the request: 0x20, reserved, length, then the id.
            for (qsizetype at = 68; at + 4 <= body.size();) {
                const int type = static_cast<unsigned char>(body[at]);
                const int length =
                    static_cast<unsigned char>(body[at + 2]) << 8 | static_cast<unsigned char>(body[at + 3]);
                if (type == 0x20) {
                    QByteArray context;
                    context += body[at + 4];
                    context += QByteArray(3, '\0');
                    context += pdu::item(0x40, transferSyntax);
                    reply += pdu::item(0x21, context);
                }
                at += 4 + length;
            }
            QByteArray user = pdu::item(0x51, QByteArray::fromHex("00004000"));
            user += pdu::item(0x52, QByteArrayLiteral("1.2.3.4"));
            reply += pdu::item(0x50, user);
            return sendPdu(0x02, reply);
        }

        // Reads the next command and returns its message ID, 0 when none came.
        quint16 readRequest() {
            for (;;) {
                const auto pdu = readPdu();
                if (!pdu || pdu->first != 0x04)
                    return 0;
                const QByteArray& body = pdu->second;
                // One PDV: length, context, control header, then the command elements.
                if (body.size() < 6 || (body[5] & 0x01) == 0)
                    continue;
                const QByteArray command = body.mid(6);
                for (qsizetype at = 0; at + 8 <= command.size();) {
                    const quint16 group = pdu::little16(command, at);
                    const quint16 element = pdu::little16(command, at + 2);
                    const quint32 length =
                        pdu::little16(command, at + 4) | static_cast<quint32>(pdu::little16(command, at + 6)) << 16;
                    if (group == 0 && element == 0x0110)
                        return pdu::little16(command, at + 8);
                    at += 8 + length;
                }
                return 0;
            }
        }

        // A C-FIND response with the status, and the data set when not empty, cut into PDUs
        // of 16 kB as the client asks.
        bool sendFindResponse(quint16 messageId, quint16 status, const QByteArray& dataSet = {}) {
            if (!sendPdu(0x04, pdu::pdv(1, 0x03, pdu::findResponse(messageId, status, !dataSet.isEmpty()))))
                return false;
            constexpr qsizetype kFragment = 16000;
            for (qsizetype at = 0; at < dataSet.size(); at += kFragment) {
                const bool last = at + kFragment >= dataSet.size();
                if (!sendPdu(0x04, pdu::pdv(1, last ? 0x02 : 0x00, dataSet.mid(at, kFragment))))
                    return false;
            }
            return true;
        }

        bool sendPdu(unsigned char type, const QByteArray& body) {
            const QByteArray bytes = pdu::pdu(type, body);
            qsizetype sent = 0;
            while (sent < bytes.size()) {
                const ssize_t n =
                    ::send(socket_, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    return false;
                sent += n;
            }
            return true;
        }

        // Waits until the client closes or the peer stops.
        void waitForClose() {
            QByteArray ignored;
            while (readExactly(1, ignored)) {
            }
        }

        // Waits, reading nothing, until the peer stops or ms pass.
        void idle(int ms) {
            for (int waited = 0; waited < ms && !stopping_; waited += 50)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }

    private:
        bool readExactly(quint32 size, QByteArray& into) {
            into.resize(size);
            quint32 have = 0;
            while (have < size) {
                pollfd socket{socket_, POLLIN, 0};
                const int ready = ::poll(&socket, 1, 100);
                if (stopping_)
                    return false;
                if (ready <= 0)
                    continue;
                const ssize_t n = ::recv(socket_, into.data() + have, size - have, 0);
                if (n <= 0)
                    return false;
                have += static_cast<quint32>(n);
            }
            return true;
        }

        int socket_;
        const std::atomic<bool>& stopping_;
    };

    using Script = std::function<void(Session&)>;

    explicit CraftedPeer(Script script) : script_(std::move(script)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || ::listen(listener_, 4) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~CraftedPeer() {
        stopping_ = true;
        if (thread_.joinable())
            thread_.join();
        ::close(listener_);
    }
    CraftedPeer(const CraftedPeer&) = delete;
    CraftedPeer& operator=(const CraftedPeer&) = delete;

    int port() const { return port_; }
    // Associations (connections) taken so far.
    int connections() const { return connections_; }

private:
    void serve() {
        while (!stopping_) {
            pollfd listener{listener_, POLLIN, 0};
            if (::poll(&listener, 1, 100) <= 0)
                continue;
            const int socket = ::accept(listener_, nullptr, nullptr);
            if (socket < 0)
                continue;
            ++connections_;
            Session session(socket, stopping_);
            script_(session);
            ::close(socket);
        }
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};
