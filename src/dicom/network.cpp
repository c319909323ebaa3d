/*
 * Runs the three DICOM exchanges: echo, worklist query and sending an exam. Each opens its own
 * Association for just the SOP classes it needs. If opening fails, its message is returned as it
 * is. A failed toolkit call is turned into words by association.failureWords. Worklist answers
 * come in through a callback set on the Scu only while the FIND request runs. sendExam checks the
 * picture and makes the PDF before connecting, then stores the image and then the PDF, returning
 * the UIDs the server took.
 */
#include "dicom/network.h"

#include "dicom/association.h"
#include "dicom/objects.h"
#include "report/painter.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <QImage>

#include <optional>
#include <vector>

namespace lumeso::dicom {

namespace {

bool isPending(Uint16 status) {
    // Only these pending statuses keep the find going; any other status ends it and is kept as the
    // final status.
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

// Success and the warnings (coerced, elements discarded) all mean the object was taken.
bool stored(Uint16 status) { return status == STATUS_Success || (status & 0xf000) == 0xb000; }

Outcome<QString> storeObject(Association& association, DcmDataset& object, const char* sopClass, const QString& uid,
                             const QString& what) {
    const T_ASC_PresentationContextID context = association.context(sopClass);
    // A context of 0 means the server agreed to no presentation context for this SOP class.
    if (context == 0)
        return Outcome<QString>::failure(
            QStringLiteral("%1不接受%2，请联系信息科检查服务器的设置。").arg(association.server(), what));
    Uint16 status = 0;
    // An empty file name, so the dataset in memory is sent.
    const OFCondition result = association.scu().sendSTORERequest(context, OFFilename(), &object, status);
    if (result.bad())
        return Outcome<QString>::failure(association.failureWords(result));
    if (!stored(status))
        return Outcome<QString>::failure(QStringLiteral("%1没有保存%2（状态 %3），请联系信息科。")
                                             .arg(association.server(), what, statusText(status)));
    // The UID returned is the one given by the caller, not one read back from the object.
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
    Scu& scu = association.scu();
    // The callback captures the local collector and scu by reference, so it is valid only during
    // sendFINDRequest.
    scu.findResponse = [&collector,
                        &scu](T_ASC_PresentationContextID context, QRResponse& response, OFBool& waitForNextResponse) {
        if (!isPending(response.m_status)) {
            waitForNextResponse = OFFalse;
            collector.finalStatus = response.m_status;
            return;
        }
        waitForNextResponse = OFTrue;
        // After truncation, answers still arriving are dropped, but waitForNextResponse stays true
        // so the final status can end the query.
        if (collector.truncated)
            return;
        if (response.m_dataset)
            collector.items.append(objects::worklistItem(*response.m_dataset, collector.day));
        if (collector.items.size() >= kMaxWorklistItems) {
            // With a limit of N, the Nth item sets truncated, so the cancel is sent only once.
            collector.truncated = true;
            scu.sendCANCELRequest(context);
        }
    };
    const OFCondition result =
        scu.sendFINDRequest(association.context(UID_FINDModalityWorklistInformationModel), keys.get(), nullptr);
    // Cleared so that the Scu keeps no callback that refers to this function's locals.
    scu.findResponse = nullptr;
    Worklist answer;
    answer.items = std::move(collector.items);
    sortBySchedule(answer.items);
    // A truncated query returns the items it got, plus a notice, even if the FIND call itself
    // ended badly.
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
    // If no final status arrived, the collected items are still returned as a success.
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
    // DICOM stores Rows and Columns as 16-bit unsigned values, so 65535 is the largest size that
    // fits.
    if (picture.width() > 65535 || picture.height() > 65535)
        return Result::failure(QStringLiteral("检查图片太大，无法发送。"));
    // The PDF is made before any connection, so a rendering failure never opens an association.
    const QByteArray pdf = report::renderPdf(package.report);
    if (pdf.isEmpty())
        return Result::failure(QStringLiteral("无法生成报告PDF。"));

    Association association(connection);
    std::vector<const char*> services{UID_EncapsulatedPDFStorage};
    // With a picture, the image class is listed first; without one, only the PDF service is asked
    // for.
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
        // If the image fails, the PDF is not sent, and the UIDs already sent are not returned.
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
