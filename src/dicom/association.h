#pragma once

#include "dicom/network.h"
#include "dicom/received_data_guard.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/dcmlayer.h>
#include <dcmtk/dcmnet/scu.h>

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The association every exchange with a server runs over, and the words for what went wrong
// on it; only the network code uses them.
namespace lumeso::dicom {

// A release after the work is done waits no longer than this for the server's answer.
inline constexpr std::chrono::milliseconds kReleaseWait{1000};

// Quiets the toolkit's own logging and ignores SIGPIPE, once per process.
void prepareToolkit();

QString peerName(const Peer& peer);
// Why a request on a standing association got no answer, in words (see link_failure.h).
QString exchangeFailure(const Connection& connection, const OFCondition& condition);
// A DIMSE status as 0x0000.
QString statusText(Uint16 status);

// What one call shares with the connection it opens: its deadline, its cancellation, the
// check of what the server sends, and the first reason the connection gave up.
struct CallState {
    std::chrono::steady_clock::time_point deadline;
    std::shared_ptr<Cancellation> cancellation;
    ReceivedDataGuard guard;
    std::optional<LinkFailure> failure;

    void fail(LinkFailure reason) {
        if (!failure)
            failure = reason;
    }
    bool cancelled() const { return cancellation && cancellation->cancelled(); }
    std::chrono::milliseconds remaining() const;
};

// Makes the toolkit's connections guarded ones: never waiting past the call's deadline,
// ending at once when the call is cancelled, passing on only what the guard lets through.
class GuardedLayer : public DcmTransportLayer {
public:
    explicit GuardedLayer(CallState& state) : state_(state) {}
    DcmTransportConnection* createConnection(DcmNativeSocketType socket, OFBool secure) override;

private:
    CallState& state_;
};

class Scu : public DcmSCU {
public:
    using DcmSCU::useSecureConnection;

    // Takes each C-FIND response as it arrives, so that none are kept beyond what it keeps.
    std::function<void(T_ASC_PresentationContextID, QRResponse&, OFBool& waitForNextResponse)> findResponse;

    OFCondition handleFINDResponse(const T_ASC_PresentationContextID context, QRResponse* response,
                                   OFBool& waitForNextResponse) override {
        if (!response || !findResponse)
            return DIMSE_NULLKEY;
        findResponse(context, *response, waitForNextResponse);
        return EC_Normal;
    }
};

// One association for the given services within the call's deadline; released when it
// goes out of scope, or aborted when the call failed.
class Association {
public:
    explicit Association(const Connection& connection) : connection_(connection) {
        state_.deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(std::max(1, connection.timeoutSeconds));
        state_.cancellation = connection.cancellation;
    }
    ~Association() {
        if (!scu_.isConnected())
            return;
        if (failed_ || state_.failure) {
            scu_.abortAssociation();
            return;
        }
        state_.deadline = std::min(state_.deadline, std::chrono::steady_clock::now() + kReleaseWait);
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
    const Connection& connection() const { return connection_; }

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
        if (failure == LinkFailure::Other && state_.remaining() == std::chrono::milliseconds(0))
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

}  // namespace lumeso::dicom
