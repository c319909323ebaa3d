#pragma once

#include "records/exam.h"
#include "report/report_data.h"

// The record report of an archived exam: its stored texts and picture, with the report
// title, logo and paper of the workstation.
namespace lumeso::report {

ReportData recordReport(const records::ExamRecord& exam, const QString& title, const Logo& logo, Paper paper);

}  // namespace lumeso::report
