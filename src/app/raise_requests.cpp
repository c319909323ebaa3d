/*
 * Lets a second start of the program ask the first one to bring its window forward, over a local
 * socket named after the single-instance marker. The running program constructs RaiseRequests,
 * which listens and emits raiseRequested once for each connection. A later start calls
 * askRunningInstance, which connects, writes one line and disconnects.
 */
#include "app/raise_requests.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace lumeso::app {

namespace {

const QByteArray kRaise = QByteArrayLiteral("raise\n");

}  // namespace

RaiseRequests::RaiseRequests(const QString& markerPath, QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    // Whoever holds the marker owns the socket: one left by a program that ended is stale.
    const QString socket = socketPath(markerPath);
    // Removes a leftover socket file before listening, because listen would otherwise fail on it.
    QLocalServer::removeServer(socket);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(socket);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // Every pending connection raises once, whatever it sends; the bytes are never read. Each
        // socket deletes itself when the caller disconnects.
        while (QLocalSocket* knock = m_server->nextPendingConnection()) {
            connect(knock, &QLocalSocket::disconnected, knock, &QObject::deleteLater);
            emit raiseRequested();
        }
    });
}

bool RaiseRequests::listening() const { return m_server->isListening(); }

bool RaiseRequests::askRunningInstance(const QString& markerPath, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath(markerPath));
    // The connect and the write each get timeoutMs, so the whole call can wait up to twice that
    // long.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaise);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

QString RaiseRequests::socketPath(const QString& markerPath) { return markerPath + QStringLiteral(".socket"); }

}  // namespace lumeso::app
