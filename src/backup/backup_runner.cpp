/*
 * Drives one BackupJob from the thread that owns the runner. start() makes and starts the job,
 * then step() runs on zero-delay timer ticks, copying kPagesPerStep pages per tick and emitting
 * the percent. completeCopy() follows in the same tick as the last step, and verify() hands
 * publish() to a Worker. The Worker's Outcome comes back through a queued call to deliver(), which
 * drops the job. cancel() stops the Worker, or publishes Cancelled at once when no Worker exists
 * yet.
 */
#include "backup/backup_runner.h"

#include <QTimer>

namespace lumeso::backup {

BackupRunner::BackupRunner(QObject* parent) : QObject(parent) {}

BackupRunner::~BackupRunner() = default;

Problem BackupRunner::start(const records::ExamStore& store, const QString& folder) {
    if (running())
        return Problem::AlreadyRunning;
    auto job = std::make_unique<BackupJob>(store, folder);
    if (const Problem problem = job->start(); problem != Problem::None)
        return problem;
    m_job = std::move(job);
    emit progress(0);
    QTimer::singleShot(0, this, &BackupRunner::step);
    return Problem::None;
}

void BackupRunner::step() {
    // A tick that is still queued after cancel() or deliver(), or once verification has begun,
    // does nothing.
    if (!m_job || m_verifier)
        return;
    Problem problem = m_job->step(kPagesPerStep);
    if (problem == Problem::None && !m_job->copied()) {
        emit progress(m_job->percent());
        QTimer::singleShot(0, this, &BackupRunner::step);
        return;
    }
    // The store's count and last exam are taken now, before any other event can change it.
    if (problem == Problem::None)
        problem = m_job->completeCopy();
    verify(problem);
}

void BackupRunner::verify(Problem problem) {
    // The lambda holds a raw job pointer: m_job outlives the Worker, because the queued call
    // resets m_verifier before deliver() resets the job.
    m_verifier = std::make_unique<Worker>([this, job = m_job.get(), problem](std::stop_token stop) {
        const Outcome outcome = job->publish(problem, stop);
        // Dropped unread should the runner be gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                m_verifier.reset();
                deliver(outcome);
            },
            Qt::QueuedConnection);
    });
}

void BackupRunner::cancel() {
    if (!m_job)
        return;
    if (m_verifier) {
        m_verifier->requestStop();
        return;
    }
    deliver(m_job->publish(Problem::Cancelled));
}

void BackupRunner::deliver(const Outcome& outcome) {
    m_job.reset();
    emit progress(100);
    emit finished(outcome);
}

}  // namespace lumeso::backup
