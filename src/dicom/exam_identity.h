#pragma once

#include "dicom/outcome.h"
#include "dicom/worklist.h"
#include "records/exam.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// What identifies an archived exam in the hospital's systems: the patient and study it
// belongs to and the UIDs of the objects sent for it. Kept in the exam database's own table
// DICOM标识, keyed by 项目编号, so that sending an exam again replaces its objects instead of
// adding copies. A row whose time or name no longer match the exam (the exam was deleted and
// its number used again) is stale and replaced.
namespace lumeso::dicom {

struct ExamIdentity {
    QString patientId;
    QDate birthDate;
    QString accessionNumber;
    QString requestedProcedure;
    QString studyUid;
    QString imageSeriesUid;
    QString imageUid;
    QString reportSeriesUid;
    QString reportUid;
};

// The identity stored for the exam, or a new one stored now: new UIDs, and as patient ID
// the exam's 住院号 or 门诊号 when its address is one. Fails when the file cannot be written.
Outcome<ExamIdentity> examIdentity(const QSqlDatabase& db, const records::ExamRecord& exam);

// Ties the exam to the worklist item it was taken from: the item's patient ID, birth date,
// accession number, procedure and study UID, new UIDs for the objects. False when the file
// did not take it.
[[nodiscard]] bool linkWorklistItem(const QSqlDatabase& db, const records::ExamRecord& exam, const WorklistItem& item);

}  // namespace lumeso::dicom
