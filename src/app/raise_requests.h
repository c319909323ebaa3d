#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace lumeso::app {

// A second start brings the running window forward instead of ending unseen: the running
// program listens on a local socket beside its single-instance marker, and a later start
// knocks on it before it ends. Only this user can reach the socket.
class RaiseRequests : public QObject {
    Q_OBJECT
public:
    // Listens beside the marker file this process holds.
    explicit RaiseRequests(const QString& markerPath, QObject* parent = nullptr);

    bool listening() const;
    // Asks the program holding the marker to bring its window forward; false when no one
    // answered within timeoutMs.
    static bool askRunningInstance(const QString& markerPath, int timeoutMs = 2000);
    // The socket beside the marker.
    static QString socketPath(const QString& markerPath);

signals:
    void raiseRequested();

private:
    QLocalServer* m_server;
};

}  // namespace lumeso::app
