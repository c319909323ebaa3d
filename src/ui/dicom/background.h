#pragma once

#include "dicom/cancellation.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>

namespace lumeso::ui {

// Network work off the window thread: work() runs on a thread of its own and done() gets
// its result on the window thread, unless the receiver is gone by then. When the owner
// goes, the calls given cancellation() are cancelled, so the threads still running end
// within moments, and the owner waits for them.
class BackgroundWork {
public:
    BackgroundWork() = default;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    ~BackgroundWork() {
        m_cancellation->cancel();
        for (const QPointer<QThread>& thread : std::as_const(m_threads)) {
            if (thread)
                thread->wait();
        }
    }

    template <typename Result>
    void run(QObject* receiver, std::function<Result()> work, std::function<void(const Result&)> done) {
        QPointer<QObject> guard(receiver);
        QThread* thread = QThread::create([guard, work = std::move(work), done = std::move(done)] {
            const Result result = work();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, done, result] {
                    if (guard)
                        done(result);
                },
                Qt::QueuedConnection);
        });
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        m_threads.removeAll(nullptr);
        m_threads.append(thread);
        thread->start();
    }

    // For the DICOM calls of this work's threads.
    const std::shared_ptr<dicom::Cancellation>& cancellation() const { return m_cancellation; }

private:
    std::shared_ptr<dicom::Cancellation> m_cancellation = std::make_shared<dicom::Cancellation>();
    QList<QPointer<QThread>> m_threads;
};

}  // namespace lumeso::ui
