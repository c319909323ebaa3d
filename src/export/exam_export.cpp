/*
 * Exports exams from the store into an Excel 97–2003 workbook in bounded slices. ExamExport moves
 * a Run through Start, Reading, Writing and Finished, and each step() does one slice. Start checks
 * the target and runs the query. Reading adds up to kProgressStep rows to the Workbook. Writing
 * hands one Workbook piece to a CompoundFileWriter and commits at the end. finish() records the
 * result and drops the query, pieces and writer, so a failure or cancel leaves no partial file.
 * exportExams loops over step() and cancels when its progress callback returns false.
 */
#include "export/exam_export.h"

#include "common/gbk.h"
#include "export/compound_file.h"
#include "export/texts.h"
#include "export/workbook.h"
#include "records/exam.h"
#include "records/exam_store.h"
#include "records/schema.h"
#include "records/sql.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <array>

#include <sys/stat.h>

namespace lumeso::exporting {

namespace {

using records::Col;

const QString kFontName = QStringLiteral("宋体");
constexpr int kFontPoints = 10;
// Rows added per Reading step, which is how often exportExams reports progress.
constexpr int kProgressStep = 256;
// The first bytes of every compound document, such as an Excel 97–2003 workbook.
const QByteArray kCompoundFileSignature = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");

// The columns read, in the order of ExamCells.
constexpr std::array<Col, 11> kReadColumns = {
    records::kTime,
    records::kName,
    records::kSex,
    records::kAgeUnit,
    records::kAge,
    records::kAddressKind,
    records::kAddress,
    records::kConclusion,
    records::kDepartment,
    records::kRequestingDoctor,
    records::kExaminingDoctor,
};

QString isoDay(QDate date) { return date.toString(Qt::ISODate); }

// One statement over the view in table order: exam rows (year and month nodes carry
// picture 4 or more) whose day lies in the range, and the patient and department asked for.
QString selectStatement(const ExportFilter& filter, QVariantList& values) {
    QStringList columns;
    for (Col column : kReadColumns)
        columns << records::columnName(column);
    const QString time = records::columnName(records::kTime);
    QStringList conditions = {records::columnName(records::kTreePicture) + QStringLiteral(" < 4"),
                              time + QStringLiteral(" >= ?"),
                              time + QStringLiteral(" < ?")};
    // The values follow the order of the "?" marks. The range runs from the earlier day inclusive
    // to the day after the later one exclusive, so it covers the whole last day. From 2024-03-05
    // to 2024-03-01 gives ">= 2024-03-01" and "< 2024-03-06", compared with the ISO text of the
    // time column.
    const auto [first, last] = std::minmax(filter.from, filter.to);
    values << isoDay(first) << isoDay(last.addDays(1));
    if (filter.patient) {
        conditions << records::columnName(records::kName) + QStringLiteral(" = ?")
                   << records::columnName(records::kSex) + QStringLiteral(" = ?");
        values << filter.patient->name << filter.patient->sex;
    }
    // Only a department box naming one department adds a condition.
    if (const std::optional<QString> department = departmentFilter(filter.department)) {
        conditions << records::columnName(records::kDepartment) + QStringLiteral(" = ?");
        values << *department;
    }
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
        .arg(columns.join(QStringLiteral(", ")),
             records::tableName(),
             conditions.join(QStringLiteral(" AND ")),
             records::columnName(records::kIndex));
}

ExamCells cellsOf(const QSqlQuery& query) {
    // The time text is split by position: "2024-03-05 14:30:00" gives the date from the first ten
    // characters and the time from the eight after the separator. The other values follow
    // kReadColumns.
    const QString time = query.value(0).toString();
    return ExamCells{
        QDate::fromString(time.left(10), Qt::ISODate),
        QTime::fromString(time.mid(11, 8), Qt::ISODate),
        query.value(1).toString(),
        query.value(2).toInt(),
        query.value(3).toInt(),
        query.value(4).toString(),
        query.value(5).toInt(),
        query.value(6).toString(),
        query.value(7).toString(),
        query.value(8).toString(),
        query.value(9).toString(),
        query.value(10).toString(),
    };
}

QString sexCell(int code) {
    const QString text = records::sexText(code);
    // A code sexText has no words for is shown as texts::kUnknownSex, not as an empty cell.
    return text.isEmpty() ? texts::kUnknownSex : text;
}

}  // namespace

// The inverse of records::sexText for codes 1 and 2; any other text, the empty one included, gives
// 0.
int patientSexCode(const QString& sexText) {
    if (sexText == records::sexText(1))
        return 1;
    return sexText == records::sexText(2) ? 2 : 0;
}

QString scopeCaption(Scope scope) {
    return scope == Scope::Everyone ? texts::kExportEveryone : texts::kExportShownPatient;
}

Scope otherScope(Scope scope) { return scope == Scope::Everyone ? Scope::ShownPatient : Scope::Everyone; }

std::optional<ExportFilter> filterFor(Scope scope, QDate first, QDate second, const QString& departmentBox,
                                      const QString& shownName, const QString& shownSex) {
    // Everyone ignores the shown patient. ShownPatient needs a shown name and gives no filter
    // without one.
    ExportFilter filter{first, second, departmentBox, std::nullopt};
    if (scope == Scope::Everyone)
        return filter;
    if (shownName.isEmpty())
        return std::nullopt;
    filter.patient = Patient{shownName, patientSexCode(shownSex)};
    return filter;
}

std::optional<QString> departmentFilter(const QString& boxText) {
    // Spaces are removed from the box text before it is matched against the department column.
    if (boxText.isEmpty() || boxText == texts::kAllDepartments)
        return std::nullopt;
    return text::removeSpaces(boxText);
}

QString dateText(QDate date, QTime time) {
    // Trailing zero parts are left out: 14:30:00 ends in "14时30分", 14:00:05 in "14时0分5秒", and
    // midnight gives the date alone.
    QString text = QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
    if (time.second() != 0)
        return text + QStringLiteral("%1时%2分%3秒").arg(time.hour()).arg(time.minute()).arg(time.second());
    if (time.minute() != 0)
        return text + QStringLiteral("%1时%2分").arg(time.hour()).arg(time.minute());
    if (time.hour() != 0)
        return text + QStringLiteral("%1时").arg(time.hour());
    return text;
}

QStringList rowTexts(const ExamCells& exam) {
    QStringList cells = {
        dateText(exam.date, exam.time), exam.name, sexCell(exam.sex), exam.age + records::ageUnitText(exam.ageUnit)};
    // One column per address label, in the labels' order; the address goes under its own.
    for (int kind = 0; !records::addressLabel(kind).isEmpty(); ++kind)
        cells << (kind == exam.addressKind ? exam.address : QString());
    cells << exam.conclusion << exam.department << exam.requestingDoctor << exam.examiningDoctor;
    return cells;
}

QString resultMessage(const ExportResult& result, const QString& path) {
    // Written and Cancelled need no message; the other messages show the path with native
    // separators.
    switch (result.status) {
    case ExportStatus::Written:
    case ExportStatus::Cancelled:
        return {};
    case ExportStatus::NothingMatches:
        return texts::kNothingMatches;
    case ExportStatus::ReadFailed:
        return texts::kReadFailed;
    case ExportStatus::WriteFailed:
        return texts::kWriteFailed + QDir::toNativeSeparators(path);
    case ExportStatus::TargetIsDatabase:
        return texts::kTargetIsDatabase + QDir::toNativeSeparators(path);
    case ExportStatus::TargetNotFile:
        return texts::kTargetNotFile + QDir::toNativeSeparators(path);
    case ExportStatus::TargetNotWorkbook:
        return texts::kTargetNotWorkbook + QDir::toNativeSeparators(path);
    }
    return {};
}

ExportStatus checkTarget(const QString& path, const QString& databasePath) {
    struct stat target {};
    // A link is judged by what it leads to: the export would be written there.
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return ExportStatus::Written;
    if (!S_ISREG(target.st_mode))
        return ExportStatus::TargetNotFile;
    struct stat database {};
    // The same device and inode mean the target is the database itself, even under another name or
    // through a link, so it is never overwritten.
    if (::stat(QFile::encodeName(databasePath).constData(), &database) == 0 && database.st_dev == target.st_dev
        && database.st_ino == target.st_ino)
        return ExportStatus::TargetIsDatabase;
    // An empty file may be replaced; a non-empty one only when it begins with the compound
    // document signature. An unreadable file counts as not a workbook.
    if (target.st_size == 0)
        return ExportStatus::Written;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ExportStatus::TargetNotWorkbook;
    return file.read(kCompoundFileSignature.size()) == kCompoundFileSignature ? ExportStatus::Written
                                                                              : ExportStatus::TargetNotWorkbook;
}

struct ExamExport::Run {
    enum class Phase { Start, Reading, Writing, Finished };

    Run(const records::ExamStore& store, ExportFilter filter, QString path)
        : store(store), filter(std::move(filter)), path(std::move(path)),
          book(kFontName, kFontPoints, texts::kHeaders) {}

    void start() {
        // The target is checked before any query runs, so a refused target reads nothing.
        if (const ExportStatus target = checkTarget(path, store.path()); target != ExportStatus::Written)
            return finish(target);
        QVariantList values;
        query = records::sql::run(store.database(), selectStatement(filter, values), values);
        if (!query.isActive())
            return finish(ExportStatus::ReadFailed);
        phase = Phase::Reading;
    }

    void read() {
        for (int rows = 0; rows < kProgressStep; ++rows) {
            // next() is false both at the end and on an error; endReading tells the two apart by
            // lastError.
            if (!query.next())
                return endReading();
            book.addRow(rowTexts(cellsOf(query)));
        }
    }

    void endReading() {
        if (query.lastError().isValid())
            return finish(ExportStatus::ReadFailed);
        if (book.rowCount() == 0)
            return finish(ExportStatus::NothingMatches);
        // The writer is made only after rows are known to exist, so NothingMatches and ReadFailed
        // create no temporary file.
        query.finish();
        writer = std::make_unique<xls::CompoundFileWriter>(path, QStringLiteral("Workbook"));
        if (!writer->isOpen())
            return finish(ExportStatus::WriteFailed);
        pieces.emplace(book);
        phase = Phase::Writing;
    }

    void write() {
        const QByteArray piece = pieces->next();
        // An empty piece marks the end of the workbook. Any FileError from finish(), including one
        // from the move over the target, becomes WriteFailed.
        if (!piece.isEmpty()) {
            if (!writer->write(piece))
                finish(ExportStatus::WriteFailed);
            return;
        }
        finish(writer->finish() == xls::FileError::None ? ExportStatus::Written : ExportStatus::WriteFailed);
    }

    // An unfinished writer takes its temporary file with it.
    void finish(ExportStatus status) {
        // The row count is kept even for a failure or cancel, so the caller sees how far reading
        // went.
        result = {status, book.rowCount()};
        phase = Phase::Finished;
        query = QSqlQuery();
        pieces.reset();
        writer.reset();
    }

    const records::ExamStore& store;
    ExportFilter filter;
    QString path;
    xls::Workbook book;
    QSqlQuery query;
    std::unique_ptr<xls::CompoundFileWriter> writer;
    std::optional<xls::Workbook::Pieces> pieces;
    Phase phase = Phase::Start;
    ExportResult result;
};

ExamExport::ExamExport(const records::ExamStore& store, ExportFilter filter, QString path)
    : m_run(std::make_unique<Run>(store, std::move(filter), std::move(path))) {}

ExamExport::~ExamExport() = default;

// Returns true while work remains; once Finished, step() does nothing and keeps returning false.
bool ExamExport::step() {
    switch (m_run->phase) {
    case Run::Phase::Start:
        m_run->start();
        break;
    case Run::Phase::Reading:
        m_run->read();
        break;
    case Run::Phase::Writing:
        m_run->write();
        break;
    case Run::Phase::Finished:
        break;
    }
    return !finished();
}

bool ExamExport::finished() const { return m_run->phase == Run::Phase::Finished; }

int ExamExport::rowsRead() const { return m_run->book.rowCount(); }

void ExamExport::cancel() {
    // Once the export has finished, cancel changes nothing, so a result already reached stays.
    if (!finished())
        m_run->finish(ExportStatus::Cancelled);
}

ExportResult ExamExport::result() const { return m_run->result; }

ExportResult exportExams(const records::ExamStore& store, const ExportFilter& filter, const QString& path,
                         const ExportProgress& progress) {
    ExamExport run(store, filter, path);
    // progress is called only after steps that left work remaining. When it returns false the run
    // is cancelled, and the next step() returns false.
    while (run.step())
        if (progress && !progress(run.rowsRead()))
            run.cancel();
    return run.result();
}

}  // namespace lumeso::exporting
