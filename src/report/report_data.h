#pragma once

#include <QDate>
#include <QImage>
#include <QString>

// Everything one report page needs, taken from the window (or the exam store) before
// drawing starts, so that drawing never reads a control.
namespace lumeso::report {

enum class Paper { K16, A4 };

// The diagnosis report comes from the exam form, the record report from an archived exam;
// they differ only in where the examining doctor sits.
enum class ReportKind { Diagnosis, Record };

enum class LogoKind { BuiltIn, Custom, None };

// The medical logo: which one, the custom logo's shift and growth in 0.01 mm, and the
// picture to draw (a null picture draws nothing).
struct Logo {
    LogoKind kind = LogoKind::BuiltIn;
    int horizontal = 0;
    int vertical = 0;
    int widthIncrease = 0;
    int heightIncrease = 0;
    QImage picture;
};

// Texts as the controls hold them; the painter removes the blanks where the report does.
struct ReportData {
    ReportKind kind = ReportKind::Diagnosis;
    Paper paper = Paper::K16;
    QString title;
    QString name;
    QString sex;
    QString age;  // the number followed by its unit
    QString addressCaption;
    QString address;
    QString department;
    QString findings;
    QString impression;
    QString remarks;
    QDate examDate;
    QString requestingDoctor;
    QString examiningDoctor;
    QImage picture;
    Logo logo;
};

}  // namespace lumeso::report
