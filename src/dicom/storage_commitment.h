#pragma once

#include "common/worker.h"
#include "dicom/exam_package.h"
#include "dicom/network.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Asking the PACS whether it has kept what it received (Storage Commitment Push Model). The
// station sends an N-ACTION naming the objects; the PACS answers with an N-EVENT-REPORT,
// either at once on the same association or later on an association of its own to the
// station's listening port. Only a report that says every object is kept means the exam is
// safely archived.
namespace lumeso::dicom {

// One object sent to the PACS.
struct SentObject {
    QString classUid;
    QString instanceUid;
    bool operator==(const SentObject&) const = default;
};

// The objects sendExam() puts on the PACS for the package, picture first.
QList<SentObject> sentObjects(const ExamPackage& package);

// Where a commitment request stands.
struct Commitment {
    enum class State {
        Committed,    // the PACS reported every object kept
        Refused,      // the PACS reported objects it has not kept
        Awaited,      // the PACS took the request; its report will come to the listener
        Unsupported,  // the PACS does not offer storage commitment
        NotAsked,     // the request did not reach the PACS (network, refusal)
    };
    State state = State::NotAsked;
    QString transactionUid;
    QString reason;  // words for Refused, Unsupported and NotAsked
};

// Asks the PACS to commit the objects under the transaction UID, then waits up to
// reportWaitSeconds on the same association for its report. Blocks; every wait is bounded.
Commitment requestCommitment(const Connection& connection, const QString& transactionUid,
                             const QList<SentObject>& objects, int reportWaitSeconds);

// Listens on this station's port for the reports the PACS sends on associations of its own,
// on a thread of its own, until it is destroyed. Only associations that the PACS's AE title
// opens to this station's AE title are taken. Each report is handed to onReport on the
// listener's thread, after the PACS has been answered. Destroying it stops accepting at
// once; an association under way ends within its own bounded waits.
class CommitmentListener {
public:
    using ReportHandler = std::function<void(const Commitment&)>;

    CommitmentListener(const CommitmentListener&) = delete;
    CommitmentListener& operator=(const CommitmentListener&) = delete;
    ~CommitmentListener();

    // A listener on the port, or none with the reason in words (port in use, not allowed).
    static std::unique_ptr<CommitmentListener> start(int port, const QString& stationAeTitle,
                                                     const QString& pacsAeTitle, ReportHandler onReport,
                                                     QString* problem = nullptr);

    int port() const { return port_; }

private:
    class Provider;
    CommitmentListener(int port, std::unique_ptr<Provider> provider);
    int port_;
    std::unique_ptr<Provider> provider_;
    // Last: stopped before the provider goes.
    Worker listening_;
};

// The reports a listener took, kept for a caller that waits for them.
class CommitmentInbox {
public:
    // Hands each report to the inbox; the inbox must outlive the listener.
    CommitmentListener::ReportHandler handler();
    // The report of that transaction once it has come; none when it has not come by the
    // deadline.
    std::optional<Commitment> waitFor(const QString& transactionUid, QDeadlineTimer deadline);

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    QList<Commitment> reports_;
};

}  // namespace lumeso::dicom
