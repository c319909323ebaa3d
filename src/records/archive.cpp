#include "records/exam_store.h"

#include "common/gbk.h"
#include "records/jpeg.h"
#include "records/numbering.h"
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
    qint64 key = 0;
};

// The last year node and the last month node under it, in one statement: the writers'
// lock is held meanwhile, and on a server every statement is a round trip.
std::pair<std::optional<LastNode>, std::optional<LastNode>> lastYearAndMonth(const QSqlDatabase& db) {
    const QString lastYear = QStringLiteral("(SELECT MAX(%1) FROM %2 WHERE %3 = -1)")
                                 .arg(columnName(kIndex), treeTableName(), columnName(kParent));
    const QString lastMonth = QStringLiteral("(SELECT MAX(%1) FROM %2 WHERE %3 = %4)")
                                  .arg(columnName(kIndex), treeTableName(), columnName(kParent), lastYear);
    QSqlQuery query = sql::run(
        db,
        QStringLiteral("SELECT %1, %2, %6 FROM %3 WHERE %1 IN (%4, %5) ORDER BY %1")
            .arg(columnName(kIndex), columnName(kItemName), treeTableName(), lastYear, lastMonth, contentKeyName()));
    std::pair<std::optional<LastNode>, std::optional<LastNode>> nodes;
    if (query.next())
        nodes.first = LastNode{query.value(0).toInt(), query.value(1).toString(), query.value(2).toLongLong()};
    if (query.next())
        nodes.second = LastNode{query.value(0).toInt(), query.value(1).toString(), query.value(2).toLongLong()};
    return nodes;
}

// Appends rows at the end of the table, numbering them as it goes.
class Appender {
public:
    Appender(RowWriter& writer, int rowCount, int largestNumber)
        : writer_(writer), nextIndex_(rowCount), nextNumber_(largestNumber + 1) {}

    // A row following the node given is stored by its place after that node.
    std::optional<int> append(QVariantList row, const std::optional<LastNode>& follows = {}) {
        row[kNumber] = nextNumber_;
        row[kIndex] = nextIndex_;
        const std::optional<FollowerPlace> place =
            follows ? std::optional(FollowerPlace{follows->key, nextIndex_ - follows->index - 1}) : std::nullopt;
        if (!writer_.add(row, {}, place))
            return std::nullopt;
        ++nextNumber_;
        return nextIndex_++;
    }

    std::optional<LastNode> appendNode(int parent, const QString& text) {
        QVariantList row = blankRow();
        row[kParent] = parent;
        setText(row, kItemName, text);
        row[kTreePicture] = picture::kClosedNode;
        row[kSelectedPicture] = picture::kClosedNode + 1;
        const std::optional<int> index = append(row);
        if (!index)
            return std::nullopt;
        return LastNode{*index, text, writer_.lastKey()};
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
    // The next index is one past the last row, read from indexes without counting every row;
    // so is the largest 项目编号 and the last row that keeps its numbers stored.
    // One maximum per subquery: SQLite reads a maximum from its index only when it is alone.
    QSqlQuery largest =
        sql::run(db,
                 QStringLiteral("SELECT (SELECT COALESCE(MAX(%1), 0) FROM %3), (SELECT MAX(%2) FROM %3)")
                     .arg(columnName(kNumber), columnName(kIndex), treeTableName()));
    if (!largest.next())
        return writeFailure();
    const int lastStored = largest.value(1).isNull() ? -1 : largest.value(1).toInt();
    Appender appender(writer, numbering::rowCount(db), largest.value(0).toInt());

    // Only the last year node and its last month node are ever reused.
    std::optional<LastNode> year;
    std::optional<LastNode> month;
    bool reusedMonth = false;
    const auto [lastYear, lastMonth] = lastYearAndMonth(db);
    if (lastYear && lastYear->text == yearText) {
        year = lastYear;
        reusedMonth = lastMonth && lastMonth->text == monthText;
        if (reusedMonth)
            month = lastMonth;
    }
    if (!year)
        year = appender.appendNode(-1, yearText);
    if (year && !month)
        month = appender.appendNode(year->index, monthText);
    if (!month)
        return writeFailure();
    // The exam follows its month unless a stored row (an older table's) comes after the month.
    const bool follows = !reusedMonth || month->index == lastStored;
    const std::optional<int> index =
        appender.append(examRow(exam, month->index, jpeg), follows ? month : std::optional<LastNode>());
    if (!index || !sql::announceChange(db) || !transaction.commit())
        return writeFailure();
    return *index;
}

}  // namespace lumeso::records
