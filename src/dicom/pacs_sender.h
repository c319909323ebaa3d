#pragma once

#include "common/worker.h"
#include "dicom/dicom_settings.h"
#include "dicom/send_queue.h"

#include <QObject>
#include <QTimer>

#include <memory>

// Works the send queue while the window runs: one try at a time on a thread of its own, each
// automatic try when it is due, and the reports the PACS sends later to this station's port.
// Everything but the network runs on the thread that owns the store.
namespace lumeso::dicom {

class PacsSender : public QObject {
    Q_OBJECT
public:
    PacsSender(records::ExamStore& store, SendQueue::PackageSource package, QObject* parent = nullptr);
    // Cancels the try under way, which then ends within moments.
    ~PacsSender() override;

    // Works with these settings from now on: with a PACS, the tries the queue waits for are
    // due at once and it is worked; with a station port, reports are taken
    // there. Returns why the port cannot be listened on, empty when it can or none is set.
    QString start(const PacsSettings& settings);
    // Stops working the queue (the store is closing); the try under way still ends.
    void stop();

    SendQueue& queue() { return queue_; }
    // Queues the exam and sends it as soon as the try before it has ended. False when the
    // file did not take it.
    bool enqueue(const QString& uuid);
    // "重发": sends the exam again at once.
    void retry(const QString& uuid);
    // Exams were deleted: their rows go.
    void examsDeleted();
    // The exam being tried now; empty when none.
    QString current() const { return current_; }

signals:
    // The row of that exam changed; an empty identity when several may have.
    void changed(const QString& uuid);

private:
    void work();
    void finished(const SendJob& job, const SendResult& result);
    void reported(const Commitment& report);

    records::ExamStore& store_;
    SendQueue queue_;
    SendQueue::PackageSource package_;
    PacsSettings settings_;
    QString current_;
    QTimer wake_;
    std::shared_ptr<Cancellation> cancellation_ = std::make_shared<Cancellation>();
    std::unique_ptr<CommitmentListener> listener_;
    // Last: the try under way is cancelled and ended before anything it uses goes.
    Worker sending_;
};

}  // namespace lumeso::dicom
