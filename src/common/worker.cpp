/*
 * Runs queued jobs one at a time on thread_, with mutex_ guarding jobs_ and running_ and wake_
 * waking the loop in run(). Each job runs with the mutex released, so post() and busy() need not
 * wait for it to finish.
 */
#include "common/worker.h"

namespace lumeso {

Worker::Worker() : thread_([this](std::stop_token stop) { run(stop); }) {}

// running_ starts true so that busy() reports the first job even before the thread reaches it. The
// thread clears it afterwards, then enters the queue loop.
Worker::Worker(Job first)
    : running_(true), thread_([this, first = std::move(first)](std::stop_token stop) {
          first(stop);
          {
              const std::lock_guard lock(mutex_);
              running_ = false;
          }
          run(stop);
      }) {}

Worker::~Worker() { requestStop(); }

void Worker::post(Job job) {
    {
        const std::lock_guard lock(mutex_);
        if (thread_.get_stop_token().stop_requested())
            return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::requestStop() {
    {
        const std::lock_guard lock(mutex_);
        jobs_.clear();
    }
    // Wakes the idle thread (the wait below listens to the token) and calls the running
    // job's stop callbacks here and now.
    thread_.request_stop();
}

bool Worker::busy() const {
    const std::lock_guard lock(mutex_);
    return running_ || !jobs_.empty();
}

void Worker::run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    // After a stop, the wait returns the predicate's value, which is true while jobs are queued.
    // The second check ends the loop then.
    while (wake_.wait(lock, stop, [this] { return !jobs_.empty(); }) && !stop.stop_requested()) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        job(stop);
        lock.lock();
        running_ = false;
    }
}

}  // namespace lumeso
