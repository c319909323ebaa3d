#pragma once

#include "common/worker.h"

#include <QObject>
#include <QTimer>

// Keeps a window's exam store connected to the department's server: once a call found the
// connection lost, it connects again by itself, waiting longer after each failed try (1 s,
// 2 s, 4 s, … up to 30 s), and says when the connection is back. Whether the server answers
// is asked on a thread of its own, which may wait as long as connecting does; the store
// reconnects on the window thread only once it does, so the window never waits for a server
// that is away.
namespace lumeso::records {

class ExamStore;

class Reconnector : public QObject {
    Q_OBJECT
public:
    explicit Reconnector(ExamStore& store, QObject* parent = nullptr);
    // Stops a question to the server still under way, within a tenth of a second.
    ~Reconnector() override;

signals:
    // The store's connection was found lost; reconnecting begins.
    void connectionLost();
    // The store is connected again: what it showed may have changed meanwhile.
    void reconnected();

private:
    void check();
    void askServer();
    void serverAnswered(bool answers);

    static constexpr int kWatchMs = 1000;
    static constexpr int kLongestDelayMs = 30000;
    ExamStore& store_;
    QTimer timer_;
    int delayMs_ = 0;  // 0 while connected
    // Last: a question under way stops before anything it reaches goes.
    Worker probing_;
};

}  // namespace lumeso::records
