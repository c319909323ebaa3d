#include "report/record_report.h"

namespace lumeso::report {

ReportData recordReport(const records::ExamRecord& exam, const QString& title, const Logo& logo, Paper paper) {
    ReportData data;
    data.kind = ReportKind::Record;
    data.paper = paper;
    data.title = title;
    data.name = exam.name;
    data.sex = records::sexText(exam.sex);
    data.age = exam.age + records::ageUnitText(exam.ageUnit);
    data.addressCaption = records::addressLabel(exam.addressKind);
    data.address = exam.address;
    data.department = exam.department;
    data.findings = exam.description;
    data.impression = exam.conclusion;
    data.remarks = exam.remarks;
    data.examDate = exam.time.date();
    data.requestingDoctor = exam.requestingDoctor;
    data.examiningDoctor = exam.examiningDoctor;
    data.picture = QImage::fromData(exam.picture);
    data.logo = logo;
    return data;
}

}  // namespace lumeso::report
