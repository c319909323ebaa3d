/*
 * Bundles an exam with its found or newly made identity and its report; an identity failure passes
 * its message on unchanged.
 */
#include "dicom/exam_package.h"

namespace lumeso::dicom {

Outcome<ExamPackage> packageExam(const QSqlDatabase& db, const records::ExamRecord& exam,
                                 const report::ReportData& report, const StationPatientIds& station) {
    Outcome<ExamIdentity> identity = examIdentity(db, exam, station);
    if (!identity)
        return Outcome<ExamPackage>::failure(identity.error());
    return ExamPackage{exam, *identity, report};
}

}  // namespace lumeso::dicom
