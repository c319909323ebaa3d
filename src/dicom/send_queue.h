#pragma once

#include "dicom/exam_package.h"
#include "dicom/network.h"
#include "dicom/outcome.h"
#include "dicom/storage_commitment.h"
#include "records/exam.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace lumeso::records {
class ExamStore;
}

// The exams on their way to the PACS, kept in the exam database (table PACS发送队列) so that
// nothing is forgotten across failures and restarts. Each exam is one row, keyed by its
// identity (检查标识), in the order it was queued, with its state, the number of tries, the
// last try, when the next automatic try is due and the last error in words. An exam leaves
// the list of exams not yet in the PACS only when the PACS has committed to keeping it.
//
// The queue is used on the thread that owns the store; only transmit() runs elsewhere.
namespace lumeso::dicom {

enum class SendState {
    Waiting,   // 待发送
    Sending,   // 发送中
    Sent,      // 已发送: the PACS took the objects; its commitment is awaited
    Archived,  // 已归档: the PACS committed to keeping them
    Failed,    // 失败
};

QString sendStateText(SendState state);

struct QueuedExam {
    QString uuid;  // 检查标识
    SendState state = SendState::Waiting;
    int attempts = 0;
    QDateTime lastTry;  // UTC; invalid before the first try
    QDateTime nextTry;  // UTC; invalid when the queue does not try again by itself
    QString reason;     // the last error, or what is awaited, in words
};

// A queued exam as lists show it.
struct PendingExam {
    QueuedExam queued;
    int index = 0;  // 项目索引
    QString name;
    QDateTime time;  // the exam's date and time
};

// The wait before the next automatic try after that many tries: 1, 5, then 30 minutes.
std::chrono::minutes retryDelay(int attempts);

// One try, taken from the queue: the exam's package, the transaction its commitment is
// asked under, and whether the objects go again or only the commitment is asked for.
struct SendJob {
    QString uuid;
    ExamPackage package;
    QString transactionUid;
    bool sendsObjects = true;
};

// What a try brought.
struct SendResult {
    QString sendError;  // empty when the objects went, or did not have to
    Commitment commitment;
};

// Sends the job's objects (when it sends them) and asks the PACS to commit them, waiting up
// to reportWaitSeconds for the report on the same association. Blocks; touches no database.
SendResult transmit(const Connection& connection, const SendJob& job, int reportWaitSeconds);

class SendQueue {
public:
    // What sending an archived exam needs (its identity and record report), read now.
    using PackageSource = std::function<Outcome<ExamPackage>(const records::ExamRecord&)>;

    explicit SendQueue(records::ExamStore& store);

    // Queues the exam, due at once. An exam already queued is due at once again, unless it
    // is being sent. False when the file did not take it.
    [[nodiscard]] bool enqueue(const QString& uuid, const QDateTime& now);
    // "重发": the exam's objects go again at the next try, which is due at once.
    [[nodiscard]] bool retryNow(const QString& uuid, const QDateTime& now);
    // Drops the rows of exams that are no longer in the store.
    [[nodiscard]] bool dropDeleted();
    // A new run: the tries it would have waited for are due at once, those a run that ended
    // during a try left 发送中 too.
    [[nodiscard]] bool resume(const QDateTime& now);

    std::optional<QueuedExam> entry(const QString& uuid) const;
    // Every row in queue order.
    QList<QueuedExam> entries() const;
    // The exams not yet 已归档, in queue order.
    QList<PendingExam> pendingExams() const;
    // How many rows are not yet 已归档.
    int pendingCount() const;
    // The first row in queue order whose automatic try is due.
    std::optional<QueuedExam> nextDue(const QDateTime& now) const;
    // The earliest time a try is due; none when none will be.
    std::optional<QDateTime> nextWake() const;

    // Starts a try of the exam: marks it 发送中 and counts the try. Fails, with the row
    // marked 失败 and its retry due, when the exam cannot be packaged; the row is dropped
    // when the exam is gone.
    Outcome<SendJob> begin(const QString& uuid, const PackageSource& package, const QDateTime& now);
    // Records what the try brought. False when the file did not take it.
    [[nodiscard]] bool finish(const SendJob& job, const SendResult& result, const QDateTime& now);
    // Records a report the PACS sent later; ignored unless it answers an exam's latest
    // request. Returns the exam's identity when it changed a row.
    std::optional<QString> recordReport(const Commitment& report);

private:
    bool ensureTable() const;
    QString transactionOf(const QString& uuid) const;
    records::ExamStore& store_;
};

}  // namespace lumeso::dicom
