/*
 * Drives the persistent send queue against the configured PACS, from the thread that owns the exam
 * store. work takes the next due exam from SendQueue, turns it into a job and posts one transmit
 * call to the sending_ worker. The result is queued back into finished, which records it and calls
 * work again, so one try runs at a time. A single-shot timer wakes work for the next scheduled
 * try, and a CommitmentListener on the station port passes commitment reports to reported. Until
 * start is given a configured PACS with the store open, work sends nothing.
 */
#include "dicom/pacs_sender.h"

#include "records/exam_store.h"

#include <QDateTime>

#include <algorithm>

namespace lumeso::dicom {

namespace {

// How long a try waits for the report on its own association: briefly when the listener
// will take a later one, else as long as any answer.
constexpr int kReportWaitWithListener = 2;
// Each call to the PACS ends within this time.
constexpr int kTimeoutSeconds = 10;

QDateTime now() { return QDateTime::currentDateTimeUtc(); }

}  // namespace

PacsSender::PacsSender(records::ExamStore& store, SendQueue::PackageSource package, QObject* parent)
    : QObject(parent), store_(store), queue_(store), package_(std::move(package)) {
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, &PacsSender::work);
}

PacsSender::~PacsSender() = default;

QString PacsSender::start(const PacsSettings& settings) {
    // The listener stays while it listens for the same PACS on the same port: stopping it
    // waits for its thread.
    const bool sameListener = settings.stationPort == settings_.stationPort
                              && settings.callingAeTitle() == settings_.callingAeTitle()
                              && settings.pacs.aeTitle == settings_.pacs.aeTitle;
    settings_ = settings;
    wake_.stop();
    // With no PACS or no open store there is nothing to send or receive, so the listener is
    // dropped and no problem is returned.
    if (!settings.pacs.configured() || !store_.isOpen()) {
        listener_.reset();
        return {};
    }
    QString listenProblem;
    if (!sameListener || !listener_) {
        listener_.reset();
        if (settings.stationPort > 0)
            listener_ = CommitmentListener::start(
                settings.stationPort,
                settings.callingAeTitle(),
                settings.pacs.aeTitle,
                [this](const Commitment& report) {
                    // The listener calls from its own thread, so the report is queued to this
                    // object's thread, where the store is used.
                    QMetaObject::invokeMethod(
                        this, [this, report] { reported(report); }, Qt::QueuedConnection);
                },
                &listenProblem);
    }
    if (current_.isEmpty())
        (void)queue_.resume(now());
    (void)queue_.dropDeleted();
    emit changed(QString());
    work();
    return listenProblem;
}

void PacsSender::stop() {
    settings_ = {};
    listener_.reset();
    wake_.stop();
}

bool PacsSender::enqueue(const QString& uuid) {
    const bool queued = queue_.enqueue(uuid, now());
    if (queued)
        emit changed(uuid);
    work();
    return queued;
}

void PacsSender::retry(const QString& uuid) {
    if (queue_.retryNow(uuid, now()))
        emit changed(uuid);
    work();
}

void PacsSender::examsDeleted() {
    (void)queue_.dropDeleted();
    emit changed(QString());
}

void PacsSender::work() {
    if (!current_.isEmpty() || !settings_.pacs.configured() || !store_.isOpen())
        return;
    wake_.stop();
    QStringList unstartable;
    while (const std::optional<QueuedExam> due = queue_.nextDue(now())) {
        // begin already failed for this exam in this loop and nextDue returned it again; without
        // this break the loop would never end.
        if (unstartable.contains(due->uuid))
            break;  // the file takes no change: the row stays due
        const Outcome<SendJob> job = queue_.begin(due->uuid, package_, now());
        emit changed(due->uuid);
        if (!job) {
            unstartable.append(due->uuid);
            continue;
        }
        current_ = job->uuid;
        const Connection connection{
            settings_.pacs, settings_.callingAeTitle(), kTimeoutSeconds, ServerRole::Pacs, cancellation_};
        // With a listener, the association waits only briefly for the report, because a later
        // report can still reach the station port.
        const int reportWait = listener_ ? kReportWaitWithListener : connection.timeoutSeconds;
        sending_.post([this, connection, job = *job, reportWait](std::stop_token stop) {
            // A stop request from the worker, as when the sender is destroyed, cancels the
            // connection so that transmit ends early.
            const std::stop_callback cancel(stop, [&connection] { connection.cancellation->cancel(); });
            const SendResult result = transmit(connection, job, reportWait);
            QMetaObject::invokeMethod(
                this, [this, job, result] { finished(job, result); }, Qt::QueuedConnection);
        });
        // One job is posted per call; finished calls work again for the next one.
        return;
    }
    if (const std::optional<QDateTime> next = queue_.nextWake())
        wake_.start(static_cast<int>(std::clamp<qint64>(now().msecsTo(*next), 0, 3600 * 1000)));
}

void PacsSender::finished(const SendJob& job, const SendResult& result) {
    current_.clear();
    // After the store closes the result is not written, but current_ is still cleared so that a
    // later start can send again.
    if (store_.isOpen())
        (void)queue_.finish(job, result, now());
    emit changed(job.uuid);
    work();
}

void PacsSender::reported(const Commitment& report) {
    if (!store_.isOpen())
        return;
    if (const std::optional<QString> uuid = queue_.recordReport(report))
        emit changed(*uuid);
}

}  // namespace lumeso::dicom
