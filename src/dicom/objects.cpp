/*
 * Builds the DICOM data sets the workstation sends, and turns worklist answers back into items,
 * using DCMTK's DcmDataset as the container. imageObject and reportObject both start from
 * putCommon, which fills in the patient, study, series and instance attributes from the package
 * and the current clock. Each then adds its own module: RGB pixel data or an encapsulated PDF.
 * worklistQuery asks for the ultrasound steps of one station and day, leaving the wanted return
 * attributes empty. worklistItem reads one answer after settling its character set. Every outgoing
 * text is written as UTF-8 under a Specific Character Set that declares it.
 */
#include "dicom/objects.h"

#include "dicom/character_sets.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <QDateTime>

#include <cstring>

namespace lumeso::dicom::objects {

namespace {

// This is the DICOM term for UTF-8, and put encodes every text that way, so each outgoing data set
// declares this set.
const char kUtf8[] = "ISO_IR 192";

// The byte count is passed so the OFString takes exactly the UTF-8 bytes of the text.
OFString encoded(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return OFString(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A typed text as one value: a backslash would split it into several.
QString oneValue(const QString& text) {
    // Slashes stand in for backslashes, then simplified() trims and collapses whitespace, line
    // breaks included: "A\B  C\n" becomes "A/B C".
    QString value = text;
    value.replace(u'\\', u'/');
    return value.simplified();
}

// A typed name as one person name component: "^" and "=" are separators there.
QString oneName(const QString& text) {
    // The text is first cleaned as by oneValue, then component and group separators become spaces
    // and it is simplified again: "Li^Wei" becomes "Li Wei", one family-name component.
    QString value = oneValue(text);
    value.replace(u'^', u' ').replace(u'=', u' ');
    return value.simplified();
}

// Every string attribute goes through here, so each value is stored as the UTF-8 bytes of its
// text.
void put(DcmItem& item, const DcmTagKey& key, const QString& value) {
    item.putAndInsertOFStringArray(key, encoded(value));
}

// An invalid date gives an empty string, so the attribute is present but empty rather than holding
// text that cannot be parsed.
QString dicomDate(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString(); }

// What both objects share: patient, study, series, equipment and instance.
void putCommon(DcmDataset& set, const ExamPackage& package, const char* sopClass, const QString& seriesUid,
               const QString& instanceUid, const char* modality, int seriesNumber) {
    const records::ExamRecord& exam = package.exam;
    const ExamIdentity& id = package.identity;
    // Instance creation uses the moment of building; study and content date and time come from the
    // exam's own time.
    const QDateTime now = QDateTime::currentDateTime();
    // This is written first so that every text below is read with the set it names.
    put(set, DCM_SpecificCharacterSet, QString::fromLatin1(kUtf8));
    put(set, DCM_SOPClassUID, QString::fromLatin1(sopClass));
    put(set, DCM_SOPInstanceUID, instanceUid);
    put(set, DCM_InstanceCreationDate, dicomDate(now.date()));
    put(set, DCM_InstanceCreationTime, now.toString(QStringLiteral("HHmmss")));

    // Names pass through oneName, and identifiers and descriptions through oneValue, so no typed
    // separator can turn one value into several.
    put(set, DCM_PatientName, oneName(exam.name));
    put(set, DCM_PatientID, oneValue(id.patientId));
    put(set, DCM_PatientBirthDate, dicomDate(id.birthDate));
    put(set, DCM_PatientSex, sexToDicom(records::sexText(exam.sex)));
    put(set, DCM_PatientAge, dicomAge({exam.age, records::ageUnitText(exam.ageUnit)}));

    put(set, DCM_StudyInstanceUID, id.studyUid);
    put(set, DCM_StudyDate, dicomDate(exam.time.date()));
    put(set, DCM_StudyTime, exam.time.toString(QStringLiteral("HHmmss")));
    // StudyID here, and Manufacturer below, are sent with no value.
    put(set, DCM_StudyID, QString());
    put(set, DCM_AccessionNumber, oneValue(id.accessionNumber));
    put(set, DCM_StudyDescription, oneValue(id.requestedProcedure));
    put(set, DCM_ReferringPhysicianName, oneName(exam.requestingDoctor));
    put(set, DCM_RequestingService, oneValue(exam.department));
    put(set, DCM_NameOfPhysiciansReadingStudy, oneName(exam.examiningDoctor));

    put(set, DCM_SeriesInstanceUID, seriesUid);
    // The image is series 1 and the report series 2 (see the callers); each holds one object, so
    // the instance number is always 1.
    put(set, DCM_SeriesNumber, QString::number(seriesNumber));
    put(set, DCM_Modality, QString::fromLatin1(modality));
    put(set, DCM_ConversionType, QStringLiteral("WSD"));
    put(set, DCM_Manufacturer, QString());
    put(set, DCM_InstanceNumber, QStringLiteral("1"));
    put(set, DCM_ContentDate, dicomDate(exam.time.date()));
    put(set, DCM_ContentTime, exam.time.toString(QStringLiteral("HHmmss")));
}

// Returns the element's raw bytes, with several values still joined by backslashes. When the
// element is missing, value stays empty and so does the array.
QByteArray valueBytes(DcmItem& item, const DcmTagKey& key) {
    OFString value;
    item.findAndGetOFStringArray(key, value);
    return QByteArray(value.c_str(), static_cast<qsizetype>(value.length()));
}

// A time of day as DICOM writes it ("HHMM", "HHMMSS.FFFFFF", or with colons in older data).
QTime dicomTime(const QString& value) {
    // Colons are dropped and any fraction after the dot is ignored. "14:30:05.123" becomes
    // "143005" and is read as 14, 30 and 5; "1430" gives 14:30:00.
    QString digits = value;
    digits.remove(u':');
    digits = digits.section(u'.', 0, 0);
    // One digit, or an odd count such as "143", cannot be split into two-digit fields, so no time
    // is returned.
    if (digits.size() < 2 || digits.size() % 2 != 0)
        return {};
    bool ok = true;
    const int hour = digits.mid(0, 2).toInt(&ok);
    const int minute = ok && digits.size() >= 4 ? digits.mid(2, 2).toInt(&ok) : 0;
    const int second = ok && digits.size() >= 6 ? digits.mid(4, 2).toInt(&ok) : 0;
    // A non-digit field or an out-of-range value such as "2561" gives an invalid QTime.
    return ok ? QTime(hour, minute, second) : QTime();
}

}  // namespace

std::unique_ptr<DcmDataset> imageObject(const ExamPackage& package, const QImage& picture) {
    auto set = std::make_unique<DcmDataset>();
    putCommon(*set,
              package,
              UID_SecondaryCaptureImageStorage,
              package.identity.imageSeriesUid,
              package.identity.imageUid,
              "US",
              1);
    // Here the backslash is meant as a value separator: the type has two values, DERIVED and
    // SECONDARY.
    put(*set, DCM_ImageType, QStringLiteral("DERIVED\\SECONDARY"));
    // The picture was archived as JPEG, so it has been compressed with loss.
    put(*set, DCM_LossyImageCompression, QStringLiteral("01"));
    put(*set, DCM_BurnedInAnnotation, QStringLiteral("NO"));
    // Which side, and how the patient lies in the picture, are not known: both are sent
    // empty, as their modules require.
    put(*set, DCM_Laterality, QString());
    put(*set, DCM_PatientOrientation, QString());

    // Packed 24-bit RGB matches the layout declared below: three interleaved 8-bit samples per
    // pixel.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    // QImage pads each scan line to a 32-bit boundary, so rows are copied one by one without that
    // padding. A row 5 pixels wide takes 15 bytes here but 16 in the image.
    const qsizetype rowBytes = static_cast<qsizetype>(width) * 3;
    QByteArray pixels(rowBytes * height, Qt::Uninitialized);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + rowBytes * y, rgb.constScanLine(y), static_cast<size_t>(rowBytes));
    // DICOM values have even length: a 5 x 3 picture gives 45 bytes, padded to 46.
    if (pixels.size() % 2 != 0)
        pixels.append('\0');
    set->putAndInsertUint16(DCM_SamplesPerPixel, 3);
    put(*set, DCM_PhotometricInterpretation, QStringLiteral("RGB"));
    // 0 means the samples of each pixel lie together (RGBRGB…), as copied above.
    set->putAndInsertUint16(DCM_PlanarConfiguration, 0);
    set->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(height));
    set->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(width));
    set->putAndInsertUint16(DCM_BitsAllocated, 8);
    set->putAndInsertUint16(DCM_BitsStored, 8);
    set->putAndInsertUint16(DCM_HighBit, 7);
    set->putAndInsertUint16(DCM_PixelRepresentation, 0);
    set->putAndInsertUint8Array(
        DCM_PixelData, reinterpret_cast<const Uint8*>(pixels.constData()), static_cast<unsigned long>(pixels.size()));
    return set;
}

std::unique_ptr<DcmDataset> reportObject(const ExamPackage& package, const QByteArray& pdf) {
    auto set = std::make_unique<DcmDataset>();
    putCommon(*set,
              package,
              UID_EncapsulatedPDFStorage,
              package.identity.reportSeriesUid,
              package.identity.reportUid,
              "DOC",
              2);
    put(*set, DCM_BurnedInAnnotation, QStringLiteral("YES"));
    put(*set, DCM_DocumentTitle, oneValue(package.report.title));
    // The exam's date and time are joined into one DT value.
    put(*set, DCM_AcquisitionDateTime, package.exam.time.toString(QStringLiteral("yyyyMMddHHmmss")));
    // The concept name code sequence is included with no items.
    set->insertEmptyElement(DCM_ConceptNameCodeSequence);
    put(*set, DCM_MIMETypeOfEncapsulatedDocument, QStringLiteral("application/pdf"));
    // Only the copy is padded to even length for the element; the length attribute keeps the PDF's
    // true size. A 1001-byte PDF is stored in 1002 bytes with a length of 1001.
    QByteArray document = pdf;
    if (document.size() % 2 != 0)
        document.append('\0');
    set->putAndInsertUint32(DCM_EncapsulatedDocumentLength, static_cast<Uint32>(pdf.size()));
    set->putAndInsertUint8Array(DCM_EncapsulatedDocument,
                                reinterpret_cast<const Uint8*>(document.constData()),
                                static_cast<unsigned long>(document.size()));
    return set;
}

std::unique_ptr<DcmDataset> worklistQuery(const WorklistQuery& query) {
    auto set = std::make_unique<DcmDataset>();
    put(*set, DCM_SpecificCharacterSet, QString::fromLatin1(kUtf8));
    // Empty elements are return keys: an empty key matches anything and asks the server to fill in
    // that value in each answer.
    for (const DcmTagKey& key : {DCM_PatientName,
                                 DCM_PatientID,
                                 DCM_PatientBirthDate,
                                 DCM_PatientSex,
                                 DCM_AdmissionID,
                                 DCM_AccessionNumber,
                                 DCM_RequestedProcedureDescription,
                                 DCM_RequestedProcedureID,
                                 DCM_RequestingService,
                                 DCM_RequestingPhysician,
                                 DCM_ReferringPhysicianName,
                                 DCM_StudyInstanceUID})
        set->insertEmptyElement(key);
    // This creates the first item of the scheduled procedure step sequence, which holds the
    // matching keys below.
    DcmItem* step = nullptr;
    set->findOrCreateSequenceItem(DCM_ScheduledProcedureStepSequence, step);
    // Only station AE title, start date and modality carry values, so answers are limited to that
    // station's ultrasound steps on that day. An invalid date gives an empty key, which matches
    // any date.
    put(*step, DCM_ScheduledStationAETitle, query.stationAeTitle);
    put(*step, DCM_ScheduledProcedureStepStartDate, dicomDate(query.date));
    step->insertEmptyElement(DCM_ScheduledProcedureStepStartTime);
    put(*step, DCM_Modality, QStringLiteral("US"));
    step->insertEmptyElement(DCM_ScheduledProcedureStepDescription);
    step->insertEmptyElement(DCM_ScheduledPerformingPhysicianName);
    return set;
}

WorklistItem worklistItem(DcmDataset& answer, const QDate& scheduledDay) {
    // This is read before conversion so the terms the server declared are still at hand for
    // decodeText when DCMTK cannot convert; several terms are split at backslashes.
    const QStringList characterSets = QString::fromLatin1(valueBytes(answer, DCM_SpecificCharacterSet)).split(u'\\');
    // Sets the toolkit cannot convert are decoded here.
    const bool converted = answer.convertToUTF8().good();
    // Each text is read raw, then decoded as UTF-8 after a good conversion or else by the declared
    // sets, and then passed through receivedText.
    const auto text = [converted, &characterSets](DcmItem& item, const DcmTagKey& key) {
        const QByteArray bytes = valueBytes(item, key);
        return receivedText(converted ? QString::fromUtf8(bytes) : decodeText(bytes, characterSets));
    };
    DcmItem* step = nullptr;
    // step stays null when the answer has no item in the sequence, and every read from it is then
    // skipped.
    answer.findAndGetSequenceItem(DCM_ScheduledProcedureStepSequence, step, 0);

    WorklistItem item;
    item.patientName = displayName(text(answer, DCM_PatientName));
    item.sex = sexFromDicom(text(answer, DCM_PatientSex));
    item.birthDate = QDate::fromString(text(answer, DCM_PatientBirthDate), QStringLiteral("yyyyMMdd"));
    item.age = ageFromDicom(text(answer, DCM_PatientAge));
    // When the answer gives no usable age, it is computed from the birth date on the scheduled day
    // instead.
    if (item.age.unit.isEmpty())
        item.age = ageOn(item.birthDate, scheduledDay);
    item.patientId = text(answer, DCM_PatientID);
    item.admissionId = text(answer, DCM_AdmissionID);
    item.accessionNumber = text(answer, DCM_AccessionNumber);
    item.requestedProcedure = text(answer, DCM_RequestedProcedureDescription);
    // Without a requested procedure description, the step's own description is used.
    if (item.requestedProcedure.isEmpty() && step)
        item.requestedProcedure = text(*step, DCM_ScheduledProcedureStepDescription);
    item.department = text(answer, DCM_RequestingService);
    item.requestingDoctor = displayName(text(answer, DCM_RequestingPhysician));
    // The referring physician stands in when no requesting physician is given.
    if (item.requestingDoctor.isEmpty())
        item.requestingDoctor = displayName(text(answer, DCM_ReferringPhysicianName));
    item.studyInstanceUid = text(answer, DCM_StudyInstanceUID);
    if (step) {
        const QDate date =
            QDate::fromString(text(*step, DCM_ScheduledProcedureStepStartDate), QStringLiteral("yyyyMMdd"));
        const QTime time = dicomTime(text(*step, DCM_ScheduledProcedureStepStartTime));
        // scheduled stays unset unless a valid time is read; a missing date then takes the queried
        // day. So "1430" with no date, on a query for a given day, gives 14:30 on that day.
        if (time.isValid())
            item.scheduled = QDateTime(date.isValid() ? date : scheduledDay, time);
    }
    return item;
}

}  // namespace lumeso::dicom::objects
