#include "dicom/network.h"

#include "dicom/objects.h"
#include "report/painter.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/scu.h>
#include <dcmtk/oflog/oflog.h>

#include <QImage>

#include <csignal>
#include <mutex>
#include <vector>

namespace lumeso::dicom {

namespace {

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

// One association for the given services; released when it goes out of scope.
class Association {
public:
    explicit Association(const Connection& connection) : connection_(connection) {}
    ~Association() {
        if (scu_.isConnected())
            scu_.releaseAssociation();
    }

    // Empty when the association stands, else why not.
    QString open(const std::vector<const char*>& services) {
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

    DcmSCU& scu() { return scu_; }
    const Connection& connection() const { return connection_; }

    // The accepted presentation context of a service, 0 when the peer took none.
    T_ASC_PresentationContextID context(const char* service) { return scu_.findPresentationContextID(service, ""); }

private:
    Connection connection_;
    DcmSCU scu_;
};

bool isPending(Uint16 status) {
    return status == STATUS_Pending || status == STATUS_FIND_Pending_WarningUnsupportedOptionalKeys;
}

// Success and the warnings (coerced, elements discarded) all mean the object was taken.
bool stored(Uint16 status) { return status == STATUS_Success || (status & 0xf000) == 0xb000; }

Outcome<QString> storeObject(Association& association, DcmDataset& object, const char* sopClass, const QString& uid,
                             const QString& what) {
    const T_ASC_PresentationContextID context = association.context(sopClass);
    if (context == 0)
        return Outcome<QString>::failure(
            QStringLiteral("%1不接受%2。").arg(peerName(association.connection().peer), what));
    Uint16 status = 0;
    const OFCondition result = association.scu().sendSTORERequest(context, OFFilename(), &object, status);
    if (result.bad())
        return Outcome<QString>::failure(exchangeFailure(association.connection(), result));
    if (!stored(status))
        return Outcome<QString>::failure(QStringLiteral("%1没有保存%2（状态 %3）。")
                                             .arg(peerName(association.connection().peer), what, statusText(status)));
    return uid;
}

}  // namespace

Outcome<Done> echo(const Connection& connection) {
    Association association(connection);
    if (const QString problem = association.open({UID_VerificationSOPClass}); !problem.isEmpty())
        return Outcome<Done>::failure(problem);
    if (const OFCondition result = association.scu().sendECHORequest(0); result.bad())
        return Outcome<Done>::failure(exchangeFailure(connection, result));
    return Done{};
}

Outcome<QList<WorklistItem>> queryWorklist(const Connection& connection, const WorklistQuery& query) {
    using Result = Outcome<QList<WorklistItem>>;
    Association association(connection);
    if (const QString problem = association.open({UID_FINDModalityWorklistInformationModel}); !problem.isEmpty())
        return Result::failure(problem);
    const std::unique_ptr<DcmDataset> keys = objects::worklistQuery(query);
    OFList<QRResponse*> responses;
    const OFCondition result = association.scu().sendFINDRequest(
        association.context(UID_FINDModalityWorklistInformationModel), keys.get(), &responses);
    QList<WorklistItem> items;
    Uint16 finalStatus = STATUS_Success;
    for (QRResponse* response : responses) {
        if (isPending(response->m_status) && response->m_dataset)
            items.append(objects::worklistItem(*response->m_dataset, query.date));
        else
            finalStatus = response->m_status;
        delete response;
    }
    if (result.bad())
        return Result::failure(exchangeFailure(connection, result));
    if (finalStatus != STATUS_Success && !isPending(finalStatus))
        return Result::failure(QStringLiteral("%1拒绝了工作列表查询（状态 %2）。")
                                   .arg(peerName(connection.peer), statusText(finalStatus)));
    return items;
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
