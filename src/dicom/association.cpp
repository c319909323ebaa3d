#include "dicom/association.h"

#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>
#include <csignal>
#include <mutex>

namespace lumeso::dicom {

namespace {

// Why the association could not be set up, in words.
QString associationFailure(const Connection& connection, const OFCondition& condition) {
    const QString peer = peerName(connection.peer);
    const QString detail = toolkitText(condition);
    if (condition == DUL_ASSOCIATIONREJECTED)
        return QStringLiteral("%1拒绝了连接：请检查本站和对方的AE名称是否已在对方登记。").arg(peer);
    if (condition == NET_EC_NoAcceptablePresentationContexts)
        return QStringLiteral("%1接受了连接，但不支持所请求的服务。").arg(peer);
    if (detail.contains(QLatin1String("refused"), Qt::CaseInsensitive))
        return QStringLiteral("无法连接%1：该端口没有服务在监听。").arg(peer);
    if (detail.contains(QLatin1String("timed out"), Qt::CaseInsensitive)
        || detail.contains(QLatin1String("timeout"), Qt::CaseInsensitive))
        return QStringLiteral("连接%1超时（%2秒内没有应答）。").arg(peer).arg(connection.timeoutSeconds);
    if (detail.contains(QLatin1String("host"), Qt::CaseInsensitive)
        && detail.contains(QLatin1String("unknown"), Qt::CaseInsensitive))
        return QStringLiteral("找不到主机“%1”。").arg(connection.peer.host);
    return QStringLiteral("无法与%1建立连接：%2").arg(peer, detail);
}

}  // namespace

// The toolkit reports through its own logger on stderr; our callers show the words we
// return instead. A peer closing the socket must not end the program by SIGPIPE.
void prepareToolkit() {
    static std::once_flag once;
    std::call_once(once, [] {
        OFLog::configure(OFLogger::OFF_LOG_LEVEL);
        std::signal(SIGPIPE, SIG_IGN);
    });
}

QString peerName(const Peer& peer) { return QStringLiteral("%1（%2:%3）").arg(peer.aeTitle, peer.host).arg(peer.port); }

QString toolkitText(const OFCondition& condition) { return QString::fromLocal8Bit(condition.text()); }

QString exchangeFailure(const Connection& connection, const OFCondition& condition) {
    const QString detail = toolkitText(condition);
    if (condition == DUL_READTIMEOUT || condition == DIMSE_NODATAAVAILABLE)
        return QStringLiteral("%1在%2秒内没有应答。").arg(peerName(connection.peer)).arg(connection.timeoutSeconds);
    return QStringLiteral("与%1通信失败：%2").arg(peerName(connection.peer), detail);
}

QString statusText(Uint16 status) {
    return QStringLiteral("0x%1")
        .arg(status, 4, 16, QChar(u'0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}

QString Association::open(const std::vector<const char*>& services) {
    prepareToolkit();
    if (!dcmDataDict.isDictionaryLoaded())
        return QStringLiteral("DICOM数据字典没有找到，请检查DCMTK的安装。");
    if (const QString problem = aeTitleProblem(connection_.callingAeTitle, QStringLiteral("本站AE名称"));
        !problem.isEmpty())
        return problem;
    if (const QString problem = peerProblem(connection_.peer, QStringLiteral("服务器")); !problem.isEmpty())
        return problem;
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
    if (const OFCondition result = scu_.initNetwork(); result.bad())
        return QStringLiteral("无法准备网络连接：%1").arg(toolkitText(result));
    if (const OFCondition result = scu_.negotiateAssociation(); result.bad())
        return associationFailure(connection_, result);
    return {};
}

}  // namespace lumeso::dicom
