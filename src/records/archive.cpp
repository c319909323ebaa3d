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

// The last year node and the last month node under it, in one statement: the writers'
// lock is held meanwhile, and on a server every statement is a round trip.
std::pair<std::optional<LastNode>, std::optional<LastNode>> lastYearAndMonth(const QSqlDatabase& db) {
    const QString lastYear = QStringLiteral("(SELECT MAX(%1) FROM %2 WHERE %3 = -1)")
                                 .arg(columnName(kIndex), treeTableName(), columnName(kParent));
    const QString lastMonth = QStringLiteral("(SELECT MAX(%1) FROM %2 WHERE %3 = %4)")
                                  .arg(columnName(kIndex), treeTableName(), columnName(kParent), lastYear);
    QSqlQuery query =
        sql::run(db,
                 QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4, %5) ORDER BY %1")
                     .arg(columnName(kIndex), columnName(kItemName), treeTableName(), lastYear, lastMonth));
    std::pair<std::optional<LastNode>, std::optional<LastNode>> nodes;
    if (query.next())
        nodes.first = LastNode{query.value(0).toInt(), query.value(1).toString()};
    if (query.next())
        nodes.second = LastNode{query.value(0).toInt(), query.value(1).toString()};
    return nodes;
}

// Appends rows at the end of the table, numbering them as it goes.
class Appender {
public:
    Appender(RowWriter& writer, int rowCount, int largestNumber)
        : writer_(writer), nextIndex_(rowCount), nextNumber_(largestNumber + 1) {}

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
    RowWriter& writer_;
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
    RowWriter writer(db);
    // The rows are numbered 0, 1, 2, … without gaps, so the next index is one past the largest,
    // which the index on 项目索引 answers without counting every row.
    // One maximum per subquery: SQLite reads a maximum from its index only when it is alone.
    QSqlQuery next = sql::run(
        db,
        QStringLiteral("SELECT (SELECT COALESCE(MAX(%1) + 1, 0) FROM %3), (SELECT COALESCE(MAX(%2), 0) FROM %3)")
            .arg(columnName(kIndex), columnName(kNumber), treeTableName()));
    if (!next.next())
        return writeFailure();
    Appender appender(writer, next.value(0).toInt(), next.value(1).toInt());

    // Only the last year node and its last month node are ever reused.
    std::optional<int> year;
    std::optional<int> month;
    const auto [lastYear, lastMonth] = lastYearAndMonth(db);
    if (lastYear && lastYear->text == yearText) {
        year = lastYear->index;
        if (lastMonth && lastMonth->text == monthText)
            month = lastMonth->index;
    }
    if (!year)
        year = appender.appendNode(-1, yearText);
    if (year && !month)
        month = appender.appendNode(*year, monthText);
    if (!month)
        return writeFailure();
    const std::optional<int> index = appender.append(examRow(exam, *month, jpeg));
    if (!index || !sql::announceChange(db) || !transaction.commit())
        return writeFailure();
    return *index;
}

}  // namespace lumeso::records
