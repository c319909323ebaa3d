#include "dicom/network.h"

#include "dicom/association.h"
#include "dicom/objects.h"
#include "report/painter.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/scu.h>

#include <QImage>

#include <vector>

namespace lumeso::dicom {

namespace {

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
