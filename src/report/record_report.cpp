#include "report/record_report.h"

namespace lumeso::report {

namespace {

QString orShown(const QString& fromTable, const QString& shown) { return fromTable.isEmpty() ? shown : fromTable; }

}  // namespace

ReportData recordReport(const records::ExamRecord& exam, const QString& title, const Logo& logo, Paper paper,
                        const ViewCaptions& shown) {
    ReportData data;
    data.kind = ReportKind::Record;
    data.paper = paper;
    data.title = title;
    data.name = exam.name;
    data.sex = orShown(records::sexText(exam.sex), shown.sex);
    data.age = exam.age + orShown(records::ageUnitText(exam.ageUnit), shown.ageUnit);
    data.addressCaption = orShown(records::addressLabel(exam.addressKind), shown.addressCaption);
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
