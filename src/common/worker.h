#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

// Background work that an owner going away never waits long for. Jobs run one after another
// on the worker's own thread, each given a std::stop_token. Destroying the worker (or
// requestStop()) drops the jobs not yet started and tells the running one to stop, then
// waits for it: a job looks at its token between its steps, and wakes a call that blocks
// through a std::stop_callback, so that it ends within a fraction of a second.
namespace lumeso {

class Worker {
public:
    using Job = std::function<void(std::stop_token)>;

    Worker();
    // Begins with this job, which runs even when the worker is told to stop before it could
    // begin (its token then says so at once): its owner can count on it ending.
    explicit Worker(Job first);
    // Stops and joins.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues a job behind those already queued; a worker told to stop takes none.
    void post(Job job);
    // Drops the queued jobs and tells the running one to stop, without waiting for it.
    void requestStop();
    // Whether a job is queued or running.
    bool busy() const;

private:
    void run(const std::stop_token& stop);

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> jobs_;
    bool running_ = false;
    // Last: the thread starts once the members above exist, and is joined before they go.
    std::jthread thread_;
};

}  // namespace lumeso
