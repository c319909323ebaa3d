/*
 * Drives reconnection with one single-shot timer. check runs every second while connected, and the
 * first check that finds the connection lost announces it. Each later check hands off to
 * askServer, whose answer comes back as serverAnswered on this object's thread and restarts the
 * timer.
 */
#include "records/reconnector.h"

#include "records/exam_store.h"
#include "records/server.h"

#include <algorithm>

namespace lumeso::records {

Reconnector::Reconnector(ExamStore& store, QObject* parent) : QObject(parent), store_(store) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Reconnector::check);
    timer_.start(kWatchMs);
}

Reconnector::~Reconnector() = default;

void Reconnector::check() {
    // Looking costs nothing: the store only remembers what its last call found.
    if (!store_.connectionLost()) {
        delayMs_ = 0;
    } else if (delayMs_ == 0) {
        delayMs_ = kWatchMs;
        emit connectionLost();
    } else {
        // The timer is left stopped until serverAnswered restarts it, so only one question is out
        // at a time.
        askServer();
        return;
    }
    timer_.start(delayMs_ == 0 ? kWatchMs : delayMs_);
}

void Reconnector::askServer() {
    probing_.post([this, address = store_.path()](std::stop_token stop) {
        const bool answers = server::answers(address, [&stop] { return stop.stop_requested(); });
        // Dropped unread should this object be gone by then.
        QMetaObject::invokeMethod(
            this, [this, answers] { serverAnswered(answers); }, Qt::QueuedConnection);
    });
}

void Reconnector::serverAnswered(bool answers) {
    // The store may have reconnected through another call while the question was out.
    if (!store_.connectionLost()) {
        delayMs_ = 0;
    } else if (answers && store_.reconnect() == OpenError::None) {
        delayMs_ = 0;
        emit reconnected();
    } else {
        // Delays run 2000, 4000, 8000, 16000, then 30000 instead of 32000, and stay there.
        delayMs_ = std::min(delayMs_ * 2, kLongestDelayMs);
    }
    timer_.start(delayMs_ == 0 ? kWatchMs : delayMs_);
}

}  // namespace lumeso::records
