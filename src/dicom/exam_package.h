#pragma once

#include "dicom/exam_identity.h"
#include "dicom/outcome.h"
#include "records/exam.h"
#include "report/report_data.h"

#include <QSqlDatabase>

namespace lumeso::dicom {

// Everything sending one archived exam needs, read from the exam database beforehand so
// that the sending itself, on any thread, never touches the database.
struct ExamPackage {
    records::ExamRecord exam;  // with the stored JPEG picture, if any
    ExamIdentity identity;
    report::ReportData report;  // the record report, sent as PDF
};

// The exam with its identity (found or made now in db) and its record report.
Outcome<ExamPackage> packageExam(const QSqlDatabase& db, const records::ExamRecord& exam,
                                 const report::ReportData& report, const StationPatientIds& station);

}  // namespace lumeso::dicom
