#include "records/exam_store.h"

#include "common/gbk.h"
#include "records/jpeg.h"
#include "records/schema.h"
#include "records/sql.h"

#include <QSqlQuery>
#include <QVariant>

#include <utility>

namespace lumeso::records {

namespace {

constexpr int kArchiveJpegQuality = 75;

void setText(QVariantList& row, Col column, const QString& text) { row[column] = fitted(column, text); }

// The last node among the children of parent (-1: the last year node) with its text.
struct LastNode {
    int index = 0;
    QString text;
};

std::optional<LastNode> lastChild(const QSqlDatabase& db, int parent) {
    QSqlQuery query =
        sql::run(db,
                 QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1 DESC LIMIT 1")
                     .arg(columnName(kIndex), columnName(kItemName), treeTableName(), columnName(kParent)),
                 {parent});
    if (!query.next())
        return std::nullopt;
    return LastNode{query.value(0).toInt(), query.value(1).toString()};
}

// Appends rows at the end of the table, numbering them as it goes.
class Appender {
public:
    Appender(const QSqlDatabase& db, int rowCount, int largestNumber)
        : writer_(db), nextIndex_(rowCount), nextNumber_(largestNumber + 1) {}

    std::optional<int> append(QVariantList row) {
        row[kNumber] = nextNumber_;
        row[kIndex] = nextIndex_;
        if (!writer_.add(row))
            return std::nullopt;
        ++nextNumber_;
        return nextIndex_++;
    }

    std::optional<int> appendNode(int parent, const QString& text) {
        QVariantList row = blankRow();
        row[kParent] = parent;
        setText(row, kItemName, text);
        row[kTreePicture] = picture::kClosedNode;
        row[kSelectedPicture] = picture::kClosedNode + 1;
        return append(row);
    }

private:
    RowWriter writer_;
    int nextIndex_;
    int nextNumber_;
};

QVariantList examRow(const ExamForm& exam, int month, const QByteArray& jpeg) {
    const QString name = text::removeSpaces(exam.name);
    const int sex = sexCode(exam.sex);
    const int examPicture = sex == 1 ? picture::kMaleExam : picture::kFemaleExam;
    QVariantList row = blankRow();
    row[kParent] = month;
    setText(row, kItemName, QString::number(exam.date.date().day()) + QStringLiteral("—") + name);
    row[kTreePicture] = examPicture;
    row[kSelectedPicture] = examPicture + 1;
    row[kSex] = sex;
    setText(row, kName, name);
    setText(row, kAge, text::removeSpaces(exam.age));
    row[kAgeUnit] = ageUnitCode(exam.ageUnit);
    row[kAddressKind] = addressKind(exam.addressLabel).value_or(0);
    setText(row, kAddress, text::removeSpaces(exam.address));
    row[kDescription] = exam.description;
    row[kConclusion] = exam.conclusion;
    row[kRemarks] = exam.remarks;
    row[kTime] = wallClockText(exam.date);
    setText(row, kRequestingDoctor, text::removeSpaces(exam.requestingDoctor));
    setText(row, kExaminingDoctor, text::removeSpaces(exam.examiningDoctor));
    setText(row, kDepartment, text::removeSpaces(exam.department));
    if (!jpeg.isEmpty())
        row[kImage] = jpeg;
    return row;
}

}  // namespace

std::optional<OverlongText> overlongText(const ExamForm& exam) {
    for (const auto& [column, typed] : {std::pair{kName, &exam.name},
                                        std::pair{kAge, &exam.age},
                                        std::pair{kAddress, &exam.address},
                                        std::pair{kDepartment, &exam.department},
                                        std::pair{kRequestingDoctor, &exam.requestingDoctor},
                                        std::pair{kExaminingDoctor, &exam.examiningDoctor}}) {
        const int limit = kColumns.at(column).maxBytes;
        if (gbk::byteLength(text::removeSpaces(*typed)) > limit)
            return OverlongText{columnName(column), limit};
    }
    return std::nullopt;
}

WriteResult<int> ExamStore::archive(const ExamForm& exam) {
    if (readOnly_)
        return WriteError::ReadOnly;
    if (!isOpen() || !exam.date.isValid())
        return writeFailure();
    const QByteArray jpeg = jpeg::encode(exam.picture, kArchiveJpegQuality);
    const QString yearText = QString::number(exam.date.date().year()) + QStringLiteral("年");
    const QString monthText = QString::number(exam.date.date().month()) + QStringLiteral("月");

    QSqlDatabase db = database();
    sql::WriteTransaction transaction(db);
    if (!transaction.begun())
        return writeFailure();
    const auto rows = sql::firstInt(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(treeTableName()));
    const auto largestNumber =
        sql::firstInt(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(columnName(kNumber), treeTableName()));
    if (!rows)
        return writeFailure();
    Appender appender(db, *rows, largestNumber.value_or(0));

    // Only the last year node and its last month node are ever reused.
    std::optional<int> year;
    std::optional<int> month;
    if (const auto lastYear = lastChild(db, -1); lastYear && lastYear->text == yearText) {
        year = lastYear->index;
        if (const auto lastMonth = lastChild(db, *year); lastMonth && lastMonth->text == monthText)
            month = lastMonth->index;
    }
    if (!year)
        year = appender.appendNode(-1, yearText);
    if (year && !month)
        month = appender.appendNode(*year, monthText);
    if (!month)
        return writeFailure();
    const std::optional<int> index = appender.append(examRow(exam, *month, jpeg));
    if (!index || !transaction.commit())
        return writeFailure();
    return *index;
}

}  // namespace lumeso::records
