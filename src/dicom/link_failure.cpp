/*
 * Turns a failed toolkit condition into a LinkFailure, and a LinkFailure into a message naming the
 * server. classify tries exact toolkit conditions first, then the module and code, and last looks
 * for a system error's text inside the condition's text.
 */
#include "dicom/link_failure.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/cond.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace lumeso::dicom {

namespace {

// The toolkit appends the system's (localised) text for the socket error to its own; the
// same text made here tells which error it was.
bool mentionsSystemError(const OFCondition& condition, int error) {
    const std::string text = condition.text();
    // The text std::generic_category() gives for the errno value is searched for in the toolkit's
    // text.
    const std::string systemText = std::generic_category().message(error);
    // An empty system text is refused because find("") matches at position 0 in any text.
    return !systemText.empty() && text.find(systemText) != std::string::npos;
}

}  // namespace

QString serverWords(ServerRole role) {
    switch (role) {
    case ServerRole::Pacs:
        return QStringLiteral("PACS服务器");
    case ServerRole::Worklist:
        return QStringLiteral("工作列表服务器");
    case ServerRole::Any:
        break;
    }
    // ServerRole::Any, or any value not listed, gets the general name.
    return QStringLiteral("DICOM服务器");
}

QString failureWords(LinkFailure failure, ServerRole role, const QString& host, int timeoutSeconds) {
    const QString server = serverWords(role);
    switch (failure) {
    case LinkFailure::NotListening:
        return QStringLiteral("%1拒绝连接，请检查地址和端口。").arg(server);
    case LinkFailure::HostUnknown:
        // The host is quoted exactly as it was given.
        return QStringLiteral("找不到%1的地址“%2”，请检查地址是否填写正确。").arg(server, host);
    case LinkFailure::Unreachable:
        return QStringLiteral("无法到达%1，请检查网络连接和地址。").arg(server);
    case LinkFailure::NoAnswer:
        // The chained arg() calls fill %1 with the server name, then %2 with the seconds; with 30
        // seconds the message says 30秒.
        return QStringLiteral("%1在%2秒内没有应答，请检查网络和服务器是否正常运行。").arg(server).arg(timeoutSeconds);
    case LinkFailure::AssociationRejected:
        return QStringLiteral("%1不接受本站的连接，请检查本站AE名称和服务器的AE名称是否已在服务器登记。").arg(server);
    case LinkFailure::ServiceNotSupported:
        return QStringLiteral("%1不支持所需的服务，请联系信息科检查服务器的设置。").arg(server);
    case LinkFailure::ConnectionLost:
        return QStringLiteral("%1中断了连接，请稍后重试；如反复出现，请联系信息科。").arg(server);
    case LinkFailure::AnswerTooLarge:
        return QStringLiteral("%1的应答过大，已停止接收，请联系信息科。").arg(server);
    case LinkFailure::AnswerMalformed:
        return QStringLiteral("%1的应答格式有误，已拒收，请联系信息科。").arg(server);
    case LinkFailure::Cancelled:
        return QStringLiteral("与%1的通信已取消。").arg(server);
    case LinkFailure::Other:
        break;
    }
    // LinkFailure::Other, and the kinds not handled above, get this general advice.
    return QStringLiteral("与%1通信失败，请检查网络后重试；如反复出现，请联系信息科。").arg(server);
}

LinkFailure classify(const OFCondition& condition) {
    if (condition == DUL_ASSOCIATIONREJECTED)
        return LinkFailure::AssociationRejected;
    if (condition == NET_EC_NoAcceptablePresentationContexts || condition == DIMSE_NOVALIDPRESENTATIONCONTEXTID)
        return LinkFailure::ServiceNotSupported;
    if (condition == DUL_READTIMEOUT || condition == DIMSE_NODATAAVAILABLE)
        return LinkFailure::NoAnswer;
    if (condition == DUL_PEERABORTEDASSOCIATION || condition == DUL_PEERREQUESTEDRELEASE
        || condition == DUL_NETWORKCLOSED)
        return LinkFailure::ConnectionLost;
    // Only the module and code are compared here, not the whole condition.
    if (condition.module() == OFM_dcmnet && condition.code() == DULC_UNKNOWNHOST)
        return LinkFailure::HostUnknown;
    // These text checks run only after no exact condition matched. A system timeout maps to
    // NoAnswer, the same as a read timeout.
    if (mentionsSystemError(condition, ECONNREFUSED))
        return LinkFailure::NotListening;
    if (mentionsSystemError(condition, ETIMEDOUT))
        return LinkFailure::NoAnswer;
    if (mentionsSystemError(condition, ENETUNREACH) || mentionsSystemError(condition, EHOSTUNREACH))
        return LinkFailure::Unreachable;
    if (mentionsSystemError(condition, ECONNRESET) || mentionsSystemError(condition, EPIPE))
        return LinkFailure::ConnectionLost;
    return LinkFailure::Other;
}

}  // namespace lumeso::dicom
