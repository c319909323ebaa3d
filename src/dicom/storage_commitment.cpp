/*
 * Requests DICOM storage commitment for objects sent to a PACS and reads its answers.
 * requestCommitment opens an association, sends an N-ACTION listing each object under a
 * transaction UID, and may wait on the same association for the N-EVENT-REPORT; the outcome
 * becomes a Commitment whose state the send queue acts on. Reports the PACS sends later, on an
 * association it opens itself, arrive through CommitmentListener. It runs a DcmSCP subclass on a
 * thread given a stop token and hands each report to a ReportHandler. CommitmentInbox is one such
 * handler: it collects reports under a mutex so another thread can wait for one transaction. Both
 * paths read reports through commitmentOfReport.
 */
#include "dicom/storage_commitment.h"

#include "dicom/association.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/scp.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace lumeso::dicom {

namespace {

// Event types of the report: every object kept, or some not.
constexpr Uint16 kAllCommitted = 1;
// Event type 2: some objects failed.
constexpr Uint16 kSomeFailed = 2;
// Action type 1: request storage commitment.
constexpr Uint16 kRequestCommit = 1;

// Converts through Latin-1, which keeps ASCII UIDs and AE titles byte for byte.
OFString latin1(const QString& text) { return OFString(text.toLatin1().constData()); }

// A missing tag leaves value empty, so the result is an empty string rather than an error.
// Trimming drops any surrounding spaces.
QString uidText(DcmItem& item, const DcmTagKey& key) {
    OFString value;
    item.findAndGetOFString(key, value);
    return QString::fromLatin1(value.c_str()).trimmed();
}

// Why the PACS did not keep an object, by its Failure Reason.
QString failureWords(Uint16 reason) {
    switch (reason) {
    case STATUS_N_NoSuchSOPInstance:
        return QStringLiteral("PACS中找不到已发送的图像或报告");
    case STATUS_N_ProcessingFailure:
        return QStringLiteral("PACS处理时出错");
    case STATUS_N_ResourceLimitation:
        return QStringLiteral("PACS存储空间不足");
    case STATUS_N_ClassInstanceConflict:
        return QStringLiteral("PACS中同一标识的对象类型不符");
    case STATUS_N_SOPClassNotSupported:
        return QStringLiteral("PACS不保存此类对象");
    default:
        // Codes not listed are shown by their number, through statusText.
        return QStringLiteral("原因代码 %1").arg(statusText(reason));
    }
}

// Only event type 1 with no Failed SOP Sequence item counts as committed; event type 1 with a
// failed item still reads as Refused. The reason comes from the first failed item only. It stays a
// processing failure when there is no item or the item has no reason.
Commitment commitmentOfReport(DcmItem& report, Uint16 eventType) {
    Commitment result;
    result.transactionUid = uidText(report, DCM_TransactionUID);
    DcmItem* failed = nullptr;
    // A bad lookup sets failed back to nullptr, so that test does not depend on what the lookup
    // left in the pointer.
    if (report.findAndGetSequenceItem(DCM_FailedSOPSequence, failed, 0).bad())
        failed = nullptr;
    if (eventType == kAllCommitted && !failed) {
        result.state = Commitment::State::Committed;
        return result;
    }
    result.state = Commitment::State::Refused;
    Uint16 reason = STATUS_N_ProcessingFailure;
    if (failed)
        failed->findAndGetUint16(DCM_FailureReason, reason);
    result.reason = QStringLiteral("PACS未确认保存此检查（%1），请重发。").arg(failureWords(reason));
    return result;
}

// Item position -2 appends a new item, so each object gets its own Referenced SOP Sequence item in
// list order. An object whose item cannot be created is left out of the request.
std::unique_ptr<DcmDataset> commitRequest(const QString& transactionUid, const QList<SentObject>& objects) {
    auto request = std::make_unique<DcmDataset>();
    request->putAndInsertOFStringArray(DCM_TransactionUID, latin1(transactionUid));
    for (const SentObject& object : objects) {
        DcmItem* item = nullptr;
        if (request->findOrCreateSequenceItem(DCM_ReferencedSOPSequence, item, -2).good()) {
            item->putAndInsertOFStringArray(DCM_ReferencedSOPClassUID, latin1(object.classUid));
            item->putAndInsertOFStringArray(DCM_ReferencedSOPInstanceUID, latin1(object.instanceUid));
        }
    }
    return request;
}

OFList<OFString> transferSyntaxes() {
    OFList<OFString> syntaxes;
    syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
    syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
    return syntaxes;
}

}  // namespace

// The image is listed only when the package has a picture; the PDF report is always listed. An
// exam without a picture thus asks commitment for one object.
QList<SentObject> sentObjects(const ExamPackage& package) {
    QList<SentObject> objects;
    if (!package.exam.picture.isEmpty())
        objects.append({QString::fromLatin1(UID_SecondaryCaptureImageStorage), package.identity.imageUid});
    objects.append({QString::fromLatin1(UID_EncapsulatedPDFStorage), package.identity.reportUid});
    return objects;
}

Commitment requestCommitment(const Connection& connection, const QString& transactionUid,
                             const QList<SentObject>& objects, int reportWaitSeconds) {
    // The result starts with the transaction set and the default state. Failures before the
    // request return with only a reason added.
    Commitment result;
    result.transactionUid = transactionUid;
    Association association(connection);
    // Verification as well, so that a PACS without storage commitment still takes the
    // association and can be told apart from one that is down.
    if (const QString problem = association.open({UID_StorageCommitmentPushModelSOPClass, UID_VerificationSOPClass});
        !problem.isEmpty()) {
        result.reason = problem;
        return result;
    }
    const T_ASC_PresentationContextID context = association.context(UID_StorageCommitmentPushModelSOPClass);
    // Context 0 means the association was accepted, through Verification, but storage commitment
    // was not. rowAfter keeps such a row Sent without retry.
    if (context == 0) {
        result.state = Commitment::State::Unsupported;
        result.reason = QStringLiteral("%1不支持存储确认，无法确认检查已归档。").arg(peerName(connection.peer));
        return result;
    }
    const std::unique_ptr<DcmDataset> request = commitRequest(transactionUid, objects);
    Uint16 status = 0;
    if (const OFCondition sent = association.scu().sendACTIONRequest(
            context, UID_StorageCommitmentPushModelSOPInstance, kRequestCommit, request.get(), status);
        sent.bad()) {
        result.reason = exchangeFailure(connection, sent);
        return result;
    }
    // The request went through but was refused. The state stays at its default and a reason is
    // added.
    if (status != STATUS_N_Success) {
        result.reason =
            QStringLiteral("%1拒绝了存储确认请求（状态 %2）。").arg(peerName(connection.peer), statusText(status));
        return result;
    }
    // Awaited holds unless a matching report arrives within the wait.
    result.state = Commitment::State::Awaited;
    // With no wait, the report can only come later through the listener.
    if (reportWaitSeconds <= 0)
        return result;
    DcmDataset* report = nullptr;
    Uint16 eventType = 0;
    const OFCondition received = association.scu().handleEVENTREPORTRequest(report, eventType, reportWaitSeconds);
    // Owning the report frees it on every return path.
    const std::unique_ptr<DcmDataset> owned(report);
    if (received.good() && owned && (eventType == kAllCommitted || eventType == kSomeFailed)) {
        Commitment reported = commitmentOfReport(*owned, eventType);
        // A report for another transaction is dropped, and Awaited is returned.
        if (reported.transactionUid == transactionUid)
            return reported;
    }
    return result;
}

class CommitmentListener::Provider : public DcmSCP {
public:
    Provider(const QString& stationAeTitle, const QString& pacsAeTitle, ReportHandler onReport)
        : station_(stationAeTitle.trimmed().toLatin1()), pacs_(pacsAeTitle.trimmed().toLatin1()),
          onReport_(std::move(onReport)) {}

    // Listens until told to stop.
    void listen(const std::stop_token& stop) {
        // Stored before the accept loop starts, because the overrides below read it from inside
        // that loop.
        stop_ = stop;
        acceptAssociations();
    }

protected:
    // The toolkit's own wait would look at stopping only once a second: this one looks at the
    // port a slice at a time, and returns as soon as the listener is told to stop.
    OFCondition waitForAssociationRQ(T_ASC_Network* network) override {
        // Polls the listening socket in 50 ms slices, so stopping takes at most one slice. EINTR
        // is retried; other poll errors end the wait.
        pollfd port{DUL_networkSocket(network->network), POLLIN, 0};
        while (!stop_.stop_requested()) {
            const int ready = ::poll(&port, 1, kStopSliceMs);
            if (ready > 0)
                return DcmSCP::waitForAssociationRQ(network);
            if (ready < 0 && errno != EINTR)
                break;
        }
        // Returning "no association request" lets the accept loop reach
        // stopAfterConnectionTimeout, which ends it once stop is requested.
        return DUL_NOASSOCIATIONREQUEST;
    }

    // An empty expected title matches nothing, so an empty PACS AE title refuses every
    // association.
    OFBool checkCalledAETitleAccepted(const OFString& calledAE) override { return matches(calledAE, station_); }
    OFBool checkCallingAETitleAccepted(const OFString& callingAE) override { return matches(callingAE, pacs_); }

    OFCondition handleIncomingCommand(T_DIMSE_Message* message, const DcmPresentationContextInfo& context) override {
        // Other commands, such as Verification echoes, go to the toolkit's own handling.
        if (message->CommandField != DIMSE_N_EVENT_REPORT_RQ)
            return DcmSCP::handleIncomingCommand(message, context);
        DcmDataset* report = nullptr;
        Uint16 eventType = 0;
        const OFCondition handled =
            handleEVENTREPORTRequest(message->msg.NEventReportRQ, context.presentationContextID, report, eventType);
        const std::unique_ptr<DcmDataset> owned(report);
        // Reports with other event types are answered but not passed on. onReport_ runs on the
        // listener thread.
        if (handled.good() && owned && (eventType == kAllCommitted || eventType == kSomeFailed))
            onReport_(commitmentOfReport(*owned, eventType));
        return handled;
    }

    OFBool stopAfterConnectionTimeout() override { return stop_.stop_requested(); }
    OFBool stopAfterCurrentAssociation() override { return stop_.stop_requested(); }

private:
    static constexpr int kStopSliceMs = 50;

    static bool matches(const OFString& given, const QByteArray& expected) {
        return !expected.isEmpty() && QByteArray(given.c_str()).trimmed() == expected;
    }

    QByteArray station_;
    QByteArray pacs_;
    ReportHandler onReport_;
    std::stop_token stop_;
};

// The thread starts listening as soon as the listener is built, on the provider that provider_
// owns.
CommitmentListener::CommitmentListener(int port, std::unique_ptr<Provider> provider)
    : port_(port), provider_(std::move(provider)),
      listening_([provider = provider_.get()](std::stop_token stop) { provider->listen(stop); }) {}

// Defined here, where Provider is a complete type, so the unique_ptr can destroy it.
CommitmentListener::~CommitmentListener() = default;

std::unique_ptr<CommitmentListener> CommitmentListener::start(int port, const QString& stationAeTitle,
                                                              const QString& pacsAeTitle, ReportHandler onReport,
                                                              QString* problem) {
    const auto fail = [problem](const QString& words) {
        if (problem)
            *problem = words;
        return nullptr;
    };
    prepareToolkit();
    // Arguments are checked before any socket is opened. Each failure returns null and, when
    // problem is given, its words.
    if (port < 1 || port > 65535)
        return fail(QStringLiteral("本站端口应为1到65535之间的数。"));
    if (const QString aeProblem = aeTitleProblem(stationAeTitle, QStringLiteral("本站AE名称")); !aeProblem.isEmpty())
        return fail(aeProblem);
    auto provider = std::make_unique<Provider>(stationAeTitle, pacsAeTitle, std::move(onReport));
    provider->setPort(static_cast<Uint16>(port));
    provider->setAETitle(latin1(stationAeTitle.trimmed()));
    provider->setHostLookupEnabled(OFFalse);
    // Each association's waits are bounded.
    provider->setConnectionBlockingMode(DUL_NOBLOCK);
    // A 1-second connection timeout returns control to stopAfterConnectionTimeout regularly. DIMSE
    // and ACSE waits are capped at 10 seconds.
    provider->setConnectionTimeout(1);
    provider->setDIMSEBlockingMode(DIMSE_NONBLOCKING);
    provider->setDIMSETimeout(10);
    provider->setACSETimeout(10);
    provider->setEnableVerification();
    // The PACS opens the association, yet plays the provider of the service on it.
    provider->addPresentationContext(UID_StorageCommitmentPushModelSOPClass, transferSyntaxes(), ASC_SC_ROLE_SCP);
    // The port is opened here, on the caller's thread, so a busy or forbidden port is reported by
    // start rather than by the listening thread.
    if (const OFCondition opened = provider->openListenPort(); opened.bad())
        return fail(QStringLiteral("无法在本站端口%1上接收PACS的存储确认：%2")
                        .arg(port)
                        .arg(opened == NET_EC_InsufficientPortPrivileges ? QStringLiteral("没有使用该端口的权限。")
                                                                         : QStringLiteral("该端口已被占用。")));
    return std::unique_ptr<CommitmentListener>(new CommitmentListener(port, std::move(provider)));
}

CommitmentListener::ReportHandler CommitmentInbox::handler() {
    // The inbox must outlive every listener holding this handler, since it captures this. Waiters
    // are notified after the lock is released.
    return [this](const Commitment& report) {
        {
            const std::lock_guard lock(mutex_);
            reports_.append(report);
        }
        arrived_.notify_all();
    };
}

std::optional<Commitment> CommitmentInbox::waitFor(const QString& transactionUid, QDeadlineTimer deadline) {
    std::unique_lock lock(mutex_);
    const auto found = [&] {
        return std::find_if(reports_.cbegin(), reports_.cend(), [&](const Commitment& report) {
            return report.transactionUid == transactionUid;
        });
    };
    // An expired deadline gives a zero wait, which still checks the reports already in.
    arrived_.wait_for(lock, std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())), [&] {
        return found() != reports_.cend();
    });
    const auto report = found();
    // The matching report is copied, not removed, so later calls for the same transaction find it
    // again.
    return report == reports_.cend() ? std::nullopt : std::optional<Commitment>(*report);
}

}  // namespace lumeso::dicom
