#pragma once

#include <QObject>
#include <QTimer>

// Keeps a window's exam store connected to the department's server: once a call found the
// connection lost, it connects again by itself, waiting longer after each failed try (1 s,
// 2 s, 4 s, … up to 30 s), and says when the connection is back.
namespace lumeso::records {

class ExamStore;

class Reconnector : public QObject {
    Q_OBJECT
public:
    explicit Reconnector(ExamStore& store, QObject* parent = nullptr);

signals:
    // The store's connection was found lost; reconnecting begins.
    void connectionLost();
    // The store is connected again: what it showed may have changed meanwhile.
    void reconnected();

private:
    void check();

    static constexpr int kWatchMs = 1000;
    static constexpr int kLongestDelayMs = 30000;
    ExamStore& store_;
    QTimer timer_;
    int delayMs_ = 0;  // 0 while connected
};

}  // namespace lumeso::records
