#pragma once

#include "common/worker.h"
#include "dicom/cancellation.h"

#include <QCoreApplication>
#include <QPointer>

#include <functional>
#include <list>
#include <memory>

namespace lumeso::ui {

// Network work off the window thread: work() runs on a thread of its own and done() gets
// its result on the window thread, unless the receiver is gone by then. When the owner
// goes, the calls given cancellation() are cancelled, so the threads still running end
// within moments; the owner waits only for that.
class BackgroundWork {
public:
    BackgroundWork() = default;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    template <typename Result>
    void run(QObject* receiver, std::function<Result()> work, std::function<void(const Result&)> done) {
        QPointer<QObject> guard(receiver);
        m_workers.remove_if([](const std::unique_ptr<Worker>& worker) { return !worker->busy(); });
        // A thread each, so that a slow server holds up no other call.
        m_workers.push_back(std::make_unique<Worker>(
            [guard, cancellation = m_cancellation, work = std::move(work), done = std::move(done)](
                std::stop_token stop) {
                const std::stop_callback cancel(stop, [&cancellation] { cancellation->cancel(); });
                const Result result = work();
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [guard, done, result] {
                        if (guard)
                            done(result);
                    },
                    Qt::QueuedConnection);
            }));
    }

    // For the DICOM calls of this work's threads.
    const std::shared_ptr<dicom::Cancellation>& cancellation() const { return m_cancellation; }

private:
    std::shared_ptr<dicom::Cancellation> m_cancellation = std::make_shared<dicom::Cancellation>();
    // Last: stopped, and so the calls cancelled, before the cancellation goes.
    std::list<std::unique_ptr<Worker>> m_workers;
};

}  // namespace lumeso::ui
