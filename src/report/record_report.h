#pragma once

#include "records/exam.h"
#include "report/report_data.h"

// The two reports: the diagnosis report of the exam form as it reads now, and the record
// report of an archived exam (its stored texts and picture), each with the report title,
// logo and paper of the workstation.
namespace lumeso::report {

// The texts as typed, the age followed by its unit label; the form's picture.
ReportData diagnosisReport(const records::ExamForm& form, const QString& title, const Logo& logo, Paper paper);

// Where an exam's sex, age unit or address code lies outside its table, the record view
// keeps showing what it showed before, and the report prints the same. Before any exam
// that is an empty sex, the unit "岁" and the caption "地址".
struct ViewCaptions {
    QString sex;
    QString ageUnit = records::ageUnitText(0);
    QString addressCaption = records::addressLabel(0);
};

ReportData recordReport(const records::ExamRecord& exam, const QString& title, const Logo& logo, Paper paper,
                        const ViewCaptions& shown = {});

}  // namespace lumeso::report
