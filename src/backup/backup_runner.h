#pragma once

#include "backup/backup_job.h"
#include "common/worker.h"

#include <QObject>
#include <QString>

#include <memory>

namespace lumeso::backup {

// Runs one backup at a time while the program goes on: the copy in small steps on this
// thread between its other events (the store's connection belongs to it), the verification
// of the finished copy on a thread of its own.
class BackupRunner : public QObject {
    Q_OBJECT
public:
    // Pages copied per step: about 4 MB, a few milliseconds of the window's time.
    static constexpr int kPagesPerStep = 1024;

    explicit BackupRunner(QObject* parent = nullptr);
    // Abandons a copy or a verification in progress (its scratch file goes), within moments.
    ~BackupRunner() override;

    bool running() const { return m_job != nullptr; }
    // Starts a backup of the open store; a problem when it cannot start (then nothing runs
    // and finished() is not emitted). The store must stay open until finished() or cancel().
    Problem start(const records::ExamStore& store, const QString& folder);
    // Stops a copy in progress (finished() follows with Cancelled) or a verification in
    // progress (finished() follows within moments, with Cancelled unless the copy was
    // verified already). Call it before the store closes.
    void cancel();

signals:
    void progress(int percent);
    void finished(const lumeso::backup::Outcome& outcome);

private:
    void step();
    void verify(Problem problem);
    void deliver(const Outcome& outcome);

    std::unique_ptr<BackupJob> m_job;
    // After the job: stopped before the job it verifies goes.
    std::unique_ptr<Worker> m_verifier;
};

}  // namespace lumeso::backup
