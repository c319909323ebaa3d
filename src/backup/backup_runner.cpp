#include "backup/backup_runner.h"

#include <QThread>
#include <QTimer>

namespace lumeso::backup {

BackupRunner::BackupRunner(QObject* parent) : QObject(parent) {}

BackupRunner::~BackupRunner() {
    if (m_verifier) {
        m_verifier->wait();
        delete m_verifier;
    }
}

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
    BackupJob* job = m_job.get();
    m_verifier = QThread::create([this, job, problem] { m_verified = job->publish(problem); });
    connect(m_verifier, &QThread::finished, this, [this] {
        m_verifier->wait();
        delete m_verifier;
        m_verifier = nullptr;
        deliver(m_verified);
    });
    m_verifier->start();
}

void BackupRunner::cancel() {
    if (!m_job || m_verifier)
        return;
    deliver(m_job->publish(Problem::Cancelled));
}

void BackupRunner::deliver(const Outcome& outcome) {
    m_job.reset();
    emit progress(100);
    emit finished(outcome);
}

}  // namespace lumeso::backup
