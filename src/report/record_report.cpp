/*
 * Turns an exam into ReportData for either report. withTexts copies the texts both reports share,
 * then each builder adds sex, age, address caption, date and picture in its own way. The diagnosis
 * report takes the form's values as they are shown. The record report turns stored codes into
 * labels and decodes the stored picture bytes.
 */
#include "report/record_report.h"

namespace lumeso::report {

namespace {

// A table lookup that gives an empty text falls back on what the view shows; for example, a sex
// code with no label prints shown.sex.
QString orShown(const QString& fromTable, const QString& shown) { return fromTable.isEmpty() ? shown : fromTable; }

// The texts both kinds of report take as they are.
ReportData withTexts(ReportKind kind, const records::ExamTexts& exam, const QString& title, const Logo& logo,
                     Paper paper) {
    ReportData data;
    data.kind = kind;
    data.paper = paper;
    data.title = title;
    data.name = exam.name;
    data.address = exam.address;
    data.department = exam.department;
    data.findings = exam.description;
    data.impression = exam.conclusion;
    data.remarks = exam.remarks;
    data.requestingDoctor = exam.requestingDoctor;
    data.examiningDoctor = exam.examiningDoctor;
    data.logo = logo;
    return data;
}

}  // namespace

ReportData diagnosisReport(const records::ExamForm& form, const QString& title, const Logo& logo, Paper paper) {
    ReportData data = withTexts(ReportKind::Diagnosis, form, title, logo, paper);
    data.sex = form.sex;
    data.age = form.age + form.ageUnit;
    data.addressCaption = form.addressLabel;
    data.examDate = form.date.date();
    data.picture = form.picture;
    return data;
}

ReportData recordReport(const records::ExamRecord& exam, const QString& title, const Logo& logo, Paper paper,
                        const ViewCaptions& shown) {
    ReportData data = withTexts(ReportKind::Record, exam, title, logo, paper);
    data.sex = orShown(records::sexText(exam.sex), shown.sex);
    // The stored age number comes first, then its unit label, joined the same way diagnosisReport
    // joins the form's age and unit.
    data.age = exam.age + orShown(records::ageUnitText(exam.ageUnit), shown.ageUnit);
    data.addressCaption = orShown(records::addressLabel(exam.addressKind), shown.addressCaption);
    data.examDate = exam.time.date();
    data.picture = QImage::fromData(exam.picture);
    return data;
}

}  // namespace lumeso::report
