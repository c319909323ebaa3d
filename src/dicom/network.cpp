#include "dicom/network.h"

#include "dicom/objects.h"
#include "dicom/received_data_guard.h"
#include "report/painter.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dcmlayer.h>
#include <dcmtk/dcmnet/dcmtrans.h>
#include <dcmtk/dcmnet/scu.h>
#include <dcmtk/oflog/oflog.h>

#include <QImage>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <optional>
#include <vector>

namespace lumeso::dicom {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long one wait inside a call lasts at most before the deadline and the cancellation
// are looked at again.
constexpr milliseconds kSlice{200};
// A release after the work is done waits no longer than this for the server's answer.
constexpr milliseconds kReleaseWait{1000};

// The toolkit reports through its own logger on stderr; our callers show the words we
// return instead. A peer closing the socket must not end the program by SIGPIPE.
void prepareToolkit() {
    static std::once_flag once;
    std::call_once(once, [] {
        OFLog::configure(OFLogger::OFF_LOG_LEVEL);
        std::signal(SIGPIPE, SIG_IGN);
    });
}

QString statusText(Uint16 status) {
    return QStringLiteral("0x%1")
        .arg(status, 4, 16, QChar(u'0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}

// What one call shares with the connection it opens: its deadline, its cancellation, the
// check of what the server sends, and the first reason the connection gave up.
struct CallState {
    Clock::time_point deadline;
    std::shared_ptr<Cancellation> cancellation;
    ReceivedDataGuard guard;
    std::optional<LinkFailure> failure;

    void fail(LinkFailure reason) {
        if (!failure)
            failure = reason;
    }
    bool cancelled() const { return cancellation && cancellation->cancelled(); }
    milliseconds remaining() const {
        return std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
    }
};

// A TCP connection that never waits past the call's deadline, ends at once when the call is
// cancelled, and hands the toolkit only what the guard lets through.
class GuardedConnection : public DcmTCPConnection {
public:
    GuardedConnection(DcmNativeSocketType socket, CallState& state)
        : DcmTCPConnection(socket), state_(state), socket_(socket) {
        attached_ = state_.cancellation && state_.cancellation->attach(socket_);
        if (state_.cancellation && !attached_)
            state_.fail(LinkFailure::Cancelled);
    }
    ~GuardedConnection() override { detach(); }
    GuardedConnection(const GuardedConnection&) = delete;
    GuardedConnection& operator=(const GuardedConnection&) = delete;

    ssize_t read(void* buffer, size_t size) override {
        for (;;) {
            const std::optional<int> wait = nextWait();
            if (!wait)
                return givenUp();
            pollfd socket{socket_, POLLIN, 0};
            const int ready = ::poll(&socket, 1, *wait);
            if (ready < 0 && errno != EINTR)
                return -1;
            if (ready <= 0)
                continue;
            const ssize_t received = ::recv(socket_, buffer, size, 0);
            if (received < 0 && errno == EINTR)
                continue;
            if (received <= 0 && state_.cancelled()) {
                state_.fail(LinkFailure::Cancelled);
                return givenUp();
            }
            if (received > 0) {
                if (const auto refused =
                        state_.guard.take(static_cast<const unsigned char*>(buffer), static_cast<size_t>(received))) {
                    state_.fail(*refused);
                    return givenUp();
                }
            }
            return received;
        }
    }

    ssize_t write(void* buffer, size_t size) override {
        const auto* bytes = static_cast<const char*>(buffer);
        size_t left = size;
        while (left > 0) {
            if (state_.cancelled()) {
                state_.fail(LinkFailure::Cancelled);
                return givenUp();
            }
            // Past the deadline a short PDU (an abort) still gets one try without waiting.
            const bool lastTry = state_.remaining() == milliseconds(0);
            if (!lastTry) {
                pollfd socket{socket_, POLLOUT, 0};
                const int ready = ::poll(&socket, 1, static_cast<int>(std::min(state_.remaining(), kSlice).count()));
                if (ready < 0 && errno != EINTR)
                    return -1;
                if (ready <= 0)
                    continue;
            }
            const ssize_t sent = ::send(socket_, bytes, left, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && !lastTry && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            if (sent < 0)
                return lastTry ? timedOut() : -1;
            bytes += sent;
            left -= static_cast<size_t>(sent);
            if (lastTry && left > 0)
                return timedOut();
        }
        return static_cast<ssize_t>(size);
    }

    OFBool networkDataAvailable(int timeout) override {
        const Clock::time_point until = std::min(state_.deadline, Clock::now() + std::chrono::seconds(timeout));
        for (;;) {
            const std::optional<int> wait = nextWait();
            if (!wait)
                return OFFalse;
            const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
            if (left <= milliseconds(0))
                return OFFalse;
            pollfd socket{socket_, POLLIN, 0};
            const int ready = ::poll(&socket, 1, static_cast<int>(std::min<milliseconds>(left, kSlice).count()));
            if (ready > 0)
                return OFTrue;
            if (ready < 0 && errno != EINTR)
                return OFFalse;
        }
    }

    void close() override {
        detach();
        DcmTCPConnection::close();
    }

private:
    // How long the next wait may last, or nothing when the call is over.
    std::optional<int> nextWait() {
        if (state_.cancelled()) {
            state_.fail(LinkFailure::Cancelled);
            return std::nullopt;
        }
        if (state_.failure)
            return std::nullopt;
        const milliseconds remaining = state_.remaining();
        if (remaining == milliseconds(0)) {
            state_.fail(LinkFailure::NoAnswer);
            return std::nullopt;
        }
        return static_cast<int>(std::min(remaining, kSlice).count());
    }
    ssize_t timedOut() {
        state_.fail(LinkFailure::NoAnswer);
        return givenUp();
    }
    static ssize_t givenUp() {
        errno = ECONNABORTED;
        return -1;
    }
    void detach() {
        if (attached_)
            state_.cancellation->detach(socket_);
        attached_ = false;
    }

    CallState& state_;
    DcmNativeSocketType socket_;
    bool attached_ = false;
};

class GuardedLayer : public DcmTransportLayer {
public:
    explicit GuardedLayer(CallState& state) : state_(state) {}
    DcmTransportConnection* createConnection(DcmNativeSocketType socket, OFBool /*secure*/) override {
        return new GuardedConnection(socket, state_);
    }

private:
    CallState& state_;
};

bool isPending(Uint16 status) {
    return status == STATUS_Pending || status == STATUS_FIND_Pending_WarningUnsupportedOptionalKeys;
}

// Worklist answers as they arrive: converted at once and kept up to the limit, beyond
// which the query is cancelled and further answers are dropped.
struct WorklistCollector {
    QDate day;
    QList<WorklistItem> items;
    bool truncated = false;
    std::optional<Uint16> finalStatus;
};

class Scu : public DcmSCU {
public:
    using DcmSCU::useSecureConnection;

    WorklistCollector* collector = nullptr;

    OFCondition handleFINDResponse(const T_ASC_PresentationContextID context, QRResponse* response,
                                   OFBool& waitForNextResponse) override {
        if (!response || !collector)
            return DIMSE_NULLKEY;
        if (!isPending(response->m_status)) {
            waitForNextResponse = OFFalse;
            collector->finalStatus = response->m_status;
            return EC_Normal;
        }
        waitForNextResponse = OFTrue;
        if (collector->truncated)
            return EC_Normal;
        if (response->m_dataset)
            collector->items.append(objects::worklistItem(*response->m_dataset, collector->day));
        if (collector->items.size() >= kMaxWorklistItems) {
            collector->truncated = true;
            sendCANCELRequest(context);
        }
        return EC_Normal;
    }
};

// One association for the given services within the call's deadline; released when it
// goes out of scope, or aborted when the call failed.
class Association {
public:
    explicit Association(const Connection& connection) : connection_(connection) {
        state_.deadline = Clock::now() + std::chrono::seconds(std::max(1, connection.timeoutSeconds));
        state_.cancellation = connection.cancellation;
    }
    ~Association() {
        if (!scu_.isConnected())
            return;
        if (failed_ || state_.failure) {
            scu_.abortAssociation();
            return;
        }
        state_.deadline = std::min(state_.deadline, Clock::now() + kReleaseWait);
        scu_.releaseAssociation();
    }
    Association(const Association&) = delete;
    Association& operator=(const Association&) = delete;

    // Empty when the association stands, else why not.
    QString open(const std::vector<const char*>& services) {
        prepareToolkit();
        if (!dcmDataDict.isDictionaryLoaded())
            return QStringLiteral("DICOM数据字典没有找到，请检查DCMTK的安装。");
        if (const QString problem = aeTitleProblem(connection_.callingAeTitle, QStringLiteral("本站AE名称"));
            !problem.isEmpty())
            return problem;
        if (const QString problem = peerProblem(connection_.peer, serverWords(connection_.role)); !problem.isEmpty())
            return problem;
        if (state_.cancelled())
            return words(LinkFailure::Cancelled);
        const int timeout = std::max(1, connection_.timeoutSeconds);
        scu_.setAETitle(connection_.callingAeTitle.trimmed().toLatin1().constData());
        scu_.setPeerHostName(connection_.peer.host.trimmed().toLatin1().constData());
        scu_.setPeerPort(static_cast<Uint16>(connection_.peer.port));
        scu_.setPeerAETitle(connection_.peer.aeTitle.trimmed().toLatin1().constData());
        scu_.setConnectionTimeout(timeout);
        scu_.setACSETimeout(static_cast<Uint32>(timeout));
        scu_.setDIMSETimeout(static_cast<Uint32>(timeout));
        scu_.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
        scu_.setDatasetConversionMode(OFTrue);
        OFList<OFString> syntaxes;
        syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
        syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
        for (const char* service : services)
            scu_.addPresentationContext(service, syntaxes);
        if (scu_.initNetwork().bad() || scu_.useSecureConnection(&layer_).bad())
            return QStringLiteral("无法准备网络连接，请重新启动程序；如反复出现，请联系信息科。");
        if (const OFCondition result = scu_.negotiateAssociation(); result.bad())
            return failureWords(result);
        // The guard follows data sets in the transfer syntax the server chose.
        for (const char* service : services) {
            for (const auto& [syntax, explicitVr] : {std::pair{UID_LittleEndianExplicitTransferSyntax, true},
                                                     std::pair{UID_LittleEndianImplicitTransferSyntax, false}}) {
                if (const T_ASC_PresentationContextID context = scu_.findPresentationContextID(service, syntax))
                    state_.guard.setExplicitVr(context, explicitVr);
            }
        }
        return {};
    }

    Scu& scu() { return scu_; }

    // The accepted presentation context of a service, 0 when the peer took none.
    T_ASC_PresentationContextID context(const char* service) { return scu_.findPresentationContextID(service, ""); }

    QString words(LinkFailure failure) const {
        return dicom::failureWords(failure, connection_.role, connection_.peer.host, connection_.timeoutSeconds);
    }
    QString server() const { return serverWords(connection_.role); }

    // Why a toolkit call failed, in words; the association is aborted, not released.
    QString failureWords(const OFCondition& condition) {
        failed_ = true;
        LinkFailure failure = state_.failure.value_or(classify(condition));
        if (failure == LinkFailure::Other && state_.remaining() == milliseconds(0))
            failure = LinkFailure::NoAnswer;
        return words(failure);
    }
    void abortWhenDone() { failed_ = true; }

private:
    Connection connection_;
    // Declared before the SCU, which uses them until it is gone.
    CallState state_;
    GuardedLayer layer_{state_};
    Scu scu_;
    bool failed_ = false;
};

// Success and the warnings (coerced, elements discarded) all mean the object was taken.
bool stored(Uint16 status) { return status == STATUS_Success || (status & 0xf000) == 0xb000; }

Outcome<QString> storeObject(Association& association, DcmDataset& object, const char* sopClass, const QString& uid,
                             const QString& what) {
    const T_ASC_PresentationContextID context = association.context(sopClass);
    if (context == 0)
        return Outcome<QString>::failure(
            QStringLiteral("%1不接受%2，请联系信息科检查服务器的设置。").arg(association.server(), what));
    Uint16 status = 0;
    const OFCondition result = association.scu().sendSTORERequest(context, OFFilename(), &object, status);
    if (result.bad())
        return Outcome<QString>::failure(association.failureWords(result));
    if (!stored(status))
        return Outcome<QString>::failure(QStringLiteral("%1没有保存%2（状态 %3），请联系信息科。")
                                             .arg(association.server(), what, statusText(status)));
    return uid;
}

}  // namespace

Outcome<Done> echo(const Connection& connection) {
    Association association(connection);
    if (const QString problem = association.open({UID_VerificationSOPClass}); !problem.isEmpty())
        return Outcome<Done>::failure(problem);
    if (const OFCondition result = association.scu().sendECHORequest(0); result.bad())
        return Outcome<Done>::failure(association.failureWords(result));
    return Done{};
}

Outcome<Worklist> queryWorklist(const Connection& connection, const WorklistQuery& query) {
    using Result = Outcome<Worklist>;
    Association association(connection);
    if (const QString problem = association.open({UID_FINDModalityWorklistInformationModel}); !problem.isEmpty())
        return Result::failure(problem);
    const std::unique_ptr<DcmDataset> keys = objects::worklistQuery(query);
    WorklistCollector collector{query.date, {}, false, std::nullopt};
    association.scu().collector = &collector;
    const OFCondition result = association.scu().sendFINDRequest(
        association.context(UID_FINDModalityWorklistInformationModel), keys.get(), nullptr);
    association.scu().collector = nullptr;
    Worklist answer;
    answer.items = std::move(collector.items);
    sortBySchedule(answer.items);
    if (collector.truncated) {
        // A server that ignores the cancel is not waited for again.
        if (result.bad())
            association.abortWhenDone();
        answer.notice = QStringLiteral("%1送来的预约超过%2项，只列出了先收到的%2项，请联系信息科检查工作列表的设置。")
                            .arg(association.server())
                            .arg(kMaxWorklistItems);
        return answer;
    }
    if (result.bad())
        return Result::failure(association.failureWords(result));
    if (collector.finalStatus && *collector.finalStatus != STATUS_Success)
        return Result::failure(QStringLiteral("%1拒绝了工作列表查询（状态 %2），请联系信息科检查服务器的设置。")
                                   .arg(association.server(), statusText(*collector.finalStatus)));
    return answer;
}

Outcome<QStringList> sendExam(const Connection& connection, const ExamPackage& package) {
    using Result = Outcome<QStringList>;
    const QImage picture = package.exam.picture.isEmpty() ? QImage() : QImage::fromData(package.exam.picture);
    if (!package.exam.picture.isEmpty() && picture.isNull())
        return Result::failure(QStringLiteral("检查图片已损坏，无法读取。"));
    if (picture.width() > 65535 || picture.height() > 65535)
        return Result::failure(QStringLiteral("检查图片太大，无法发送。"));
    const QByteArray pdf = report::renderPdf(package.report);
    if (pdf.isEmpty())
        return Result::failure(QStringLiteral("无法生成报告PDF。"));

    Association association(connection);
    std::vector<const char*> services{UID_EncapsulatedPDFStorage};
    if (!picture.isNull())
        services.insert(services.begin(), UID_SecondaryCaptureImageStorage);
    if (const QString problem = association.open(services); !problem.isEmpty())
        return Result::failure(problem);

    QStringList sent;
    if (!picture.isNull()) {
        const std::unique_ptr<DcmDataset> image = objects::imageObject(package, picture);
        const Outcome<QString> uid = storeObject(association,
                                                 *image,
                                                 UID_SecondaryCaptureImageStorage,
                                                 package.identity.imageUid,
                                                 QStringLiteral("检查图片"));
        if (!uid)
            return Result::failure(uid.error());
        sent.append(*uid);
    }
    const std::unique_ptr<DcmDataset> document = objects::reportObject(package, pdf);
    const Outcome<QString> uid = storeObject(
        association, *document, UID_EncapsulatedPDFStorage, package.identity.reportUid, QStringLiteral("报告PDF"));
    if (!uid)
        return Result::failure(uid.error());
    sent.append(*uid);
    return sent;
}

}  // namespace lumeso::dicom
