#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>

namespace lumeso::records {
class ExamStore;
}

// Archived exams to an Excel 97–2003 workbook: one row of 13 text cells per exam under a
// header row, in table order.
namespace lumeso::exporting {

// The patient of "导出此人": the record view's name, and its sex code.
struct Patient {
    QString name;
    int sex = 0;
};

// Sex code of the record view's sex text: 1 "男", 2 "女", 0 otherwise.
int patientSexCode(const QString& sexText);

struct ExportFilter {
    QDate from;  // the two date boxes, in either order; both days are included
    QDate to;
    QString department;  // the department box's text; "所有科" or empty for every department
    std::optional<Patient> patient;
};

// What the export button exports; its caption names it, and its spinner switches it.
enum class Scope { Everyone, ShownPatient };
QString scopeCaption(Scope scope);  // "导出全员", "导出此人"
Scope otherScope(Scope scope);

// The filter of a click on the export button: the two date boxes, the department box's text
// and, for the shown patient, the record view's name and sex boxes. None when there is no
// shown patient to export (the click then does nothing).
std::optional<ExportFilter> filterFor(Scope scope, QDate first, QDate second, const QString& departmentBox,
                                      const QString& shownName, const QString& shownSex);

// The department an exam must have, none for every department: the box's text with its
// blanks removed.
std::optional<QString> departmentFilter(const QString& boxText);

// The fields of one exam that its row shows.
struct ExamCells {
    QDate date;
    QTime time;
    QString name;
    int sex = 0;
    int ageUnit = 0;
    QString age;
    int addressKind = 0;
    QString address;
    QString conclusion;
    QString department;
    QString requestingDoctor;
    QString examiningDoctor;
};

// "2024年1月5日", then "9时5分30秒", "9时5分" or "9时" as far as the time is not zero.
QString dateText(QDate date, QTime time);
// The 13 cells of an exam's row.
QStringList rowTexts(const ExamCells& exam);

enum class ExportStatus {
    Written,
    NothingMatches,  // no file written
    Cancelled,       // no file written
    ReadFailed,      // the exam table could not be read
    WriteFailed,     // the file could not be written; an earlier one of that name is untouched
    // Refused targets, checked before anything is read; nothing is written:
    TargetIsDatabase,   // the open exam database itself (a link or another name for it too)
    TargetNotFile,      // something other than a regular file: a folder, a device, a pipe
    TargetNotWorkbook,  // a regular file with content that is not a workbook
};

struct ExportResult {
    ExportStatus status = ExportStatus::Written;
    int rows = 0;
};

// The user's message for a result; empty for a written file and for a cancelled export.
QString resultMessage(const ExportResult& result, const QString& path);

// Told the number of exams read so far, now and then; returning false cancels.
using ExportProgress = std::function<bool(int rowsRead)>;

// Whether path may receive an export from the database at databasePath: a new file, an
// empty file or an earlier workbook (a compound document) is replaced; anything else is
// refused with its reason. Written stands for "may be written".
ExportStatus checkTarget(const QString& path, const QString& databasePath);

// One export run in small steps, so that a window can turn its event loop between them
// and stop it there. Nothing is written when no exam matches, when stopped or when reading
// fails; the file appears only once complete.
class ExamExport {
public:
    ExamExport(const records::ExamStore& store, ExportFilter filter, QString path);
    ~ExamExport();
    ExamExport(const ExamExport&) = delete;
    ExamExport& operator=(const ExamExport&) = delete;

    // Reads a few hundred exams or writes one piece of the file; false once finished.
    bool step();
    bool finished() const;
    int rowsRead() const;
    // Stops where it is (a stopped export is finished, as Cancelled).
    void cancel();
    // Meaningful once finished.
    ExportResult result() const;

private:
    struct Run;
    std::unique_ptr<Run> m_run;
};

// Reads the matching exams and writes them to path, step after step, telling progress
// between steps. Nothing is written when no exam matches, when cancelled or when reading
// fails.
ExportResult exportExams(const records::ExamStore& store, const ExportFilter& filter, const QString& path,
                         const ExportProgress& progress = {});

}  // namespace lumeso::exporting
