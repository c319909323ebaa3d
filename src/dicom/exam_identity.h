#pragma once

#include "dicom/outcome.h"
#include "dicom/worklist.h"
#include "records/exam.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// What identifies an archived exam in the hospital's systems: the patient and study it
// belongs to and the UIDs of the objects sent for it. Kept in the exam database's own table
// DICOM标识, keyed by the exam's identity (检查标识), so that sending an exam again replaces
// its objects instead of adding copies, and no other exam can ever take its row.
namespace lumeso::dicom {

struct ExamIdentity {
    QString patientId;    // never empty
    QString admissionId;  // the worklist item's, if any
    QDate birthDate;
    QString accessionNumber;
    QString requestedProcedure;
    QString studyUid;
    QString imageSeriesUid;
    QString imageUid;
    QString reportSeriesUid;
    QString reportUid;
};

// Where the patient ID of an exam comes from when neither the worklist nor the form gives
// one: the station issues prefix + a number. The numbers go on rising across exam databases
// through the station's counter (kept in the settings), and never fall below those already
// issued in the database. Without a counter the database alone counts.
struct StationPatientIds {
    QString prefix;
    std::function<int()> lastIssued;         // the counter's number; none: no counter
    std::function<void(int number)> issued;  // the counter takes the number just issued
};

// The identity stored for the exam, or a new one stored now with new UIDs. The patient ID:
// the worklist's when the exam was linked to an item; else the exam's 住院号 or 门诊号,
// unless that number was already given to another name and sex; else one the station
// issues. A stored identity without a patient ID (written by an earlier version) gets one
// now, keeping its UIDs. Fails when the file cannot be written or the exam has no identity.
Outcome<ExamIdentity> examIdentity(const QSqlDatabase& db, const records::ExamRecord& exam,
                                   const StationPatientIds& station);

// Whether the exam is the item's patient: the same name (spaces removed) and, when the item
// gives one, the same sex.
[[nodiscard]] bool isSamePatient(const records::ExamRecord& exam, const WorklistItem& item);

// Ties the exam to the worklist item it was taken from: the item's patient ID, admission ID,
// birth date, accession number, procedure and study UID, new UIDs for the objects. Refused
// (false) for an exam of another patient than the item's, and when the file did not take it.
[[nodiscard]] bool linkWorklistItem(const QSqlDatabase& db, const records::ExamRecord& exam, const WorklistItem& item);

}  // namespace lumeso::dicom
