#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// Scheduled procedures as the Modality Worklist hands them out, in the exam form's terms.
namespace lumeso::dicom {

struct Age {
    QString number;
    QString unit;  // "岁", "月" or "天"; both empty when unknown
};

struct WorklistItem {
    QString patientName;  // display form: ideographic name when given, "^" removed
    QString sex;          // "男", "女" or empty
    QDate birthDate;
    Age age;  // the item's own age, else the age on the scheduled day
    QString patientId;
    QString admissionId;  // an inpatient's, empty for an outpatient
    QString accessionNumber;
    QString requestedProcedure;
    QString department;
    QString requestingDoctor;
    QString studyInstanceUid;
    QDateTime scheduled;  // the procedure step's start; invalid when the item names none

    // The number the exam form shows and the label it goes under: the admission ID as
    // 住院号, else the patient ID as 门诊号.
    QString addressLabel() const;
    QString addressNumber() const { return admissionId.isEmpty() ? patientId : admissionId; }
};

// A query's answer: the items by scheduled time (those without one last), and a notice in
// words when the server sent more than were kept.
struct Worklist {
    QList<WorklistItem> items;
    QString notice;
};

// Sorts items by scheduled time, keeping the server's order among equal times.
void sortBySchedule(QList<WorklistItem>& items);

struct WorklistQuery {
    QDate date;              // the scheduled day
    QString stationAeTitle;  // the scheduled station: this station
};

// The age on a day in whole years, or months under a year, or days under a month; unknown
// for an invalid birth date or one after the day.
Age ageOn(const QDate& birth, const QDate& day);
// A DICOM age string "045Y", "006M", "003W", "010D" (weeks become days); unknown otherwise.
Age ageFromDicom(const QString& value);
// The age as a DICOM age string, empty when the number does not fit three digits or the
// unit is unknown.
QString dicomAge(const Age& age);

// A DICOM person name ("Zhang^San=张三") as shown: the ideographic group when there is one,
// else the alphabetic group; components joined by a space for Latin names, directly for
// Chinese ones.
QString displayName(const QString& personName);

// "M" / "F" ↔ "男" / "女"; "O" and empty for anything else.
QString sexFromDicom(const QString& code);
QString sexToDicom(const QString& text);

}  // namespace lumeso::dicom
