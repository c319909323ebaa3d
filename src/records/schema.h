#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The one table of an exam database: its 25 columns in their fixed order, and the pictures
// that tell the kinds of tree nodes apart.
namespace lumeso::records {

enum class ColumnType { Integer, Logical, Text, Memo, DateTime, Bytes };

struct Column {
    const char* name;  // UTF-8
    ColumnType type;
    int maxBytes;  // GBK byte limit of a Text column, 0 for the other types
};

inline constexpr std::array<Column, 25> kColumns = {{
    {"项目编号", ColumnType::Integer, 0},
    {"项目索引", ColumnType::Integer, 0},
    {"父项索引", ColumnType::Integer, 0},
    {"图片索引", ColumnType::Integer, 0},
    {"选中图片索引", ColumnType::Integer, 0},
    {"展开项目", ColumnType::Logical, 0},
    {"剪切项目", ColumnType::Logical, 0},
    {"临时操作", ColumnType::Logical, 0},
    {"复制索引", ColumnType::Text, 20},
    {"复制父项", ColumnType::Text, 20},
    {"项目名称", ColumnType::Text, 30},
    {"姓名", ColumnType::Text, 30},
    {"性别", ColumnType::Integer, 0},
    {"年龄单位", ColumnType::Integer, 0},
    {"年龄", ColumnType::Text, 20},
    {"地址标识", ColumnType::Integer, 0},
    {"地址", ColumnType::Text, 40},
    {"送检科室", ColumnType::Text, 30},
    {"描述", ColumnType::Memo, 0},
    {"诊断", ColumnType::Memo, 0},
    {"备注", ColumnType::Memo, 0},
    {"送检医师", ColumnType::Text, 30},
    {"检查医师", ColumnType::Text, 30},
    {"时间", ColumnType::DateTime, 0},
    {"图象", ColumnType::Bytes, 0},
}};

// Positions in kColumns, in the same order.
enum Col : int {
    kNumber, kIndex, kParent, kTreePicture, kSelectedPicture, kExpanded, kCut, kTemporary,
    kCopyIndex, kCopyParent, kItemName, kName, kSex, kAgeUnit, kAge, kAddressKind, kAddress,
    kDepartment, kDescription, kConclusion, kRemarks, kRequestingDoctor, kExaminingDoctor,
    kTime, kImage,
};
static_assert(kImage + 1 == static_cast<int>(kColumns.size()));

QString tableName();
QString columnName(Col column);
QStringList columnNames();

// The CREATE TABLE statement for the 25 columns under the given table name. Every column
// has the blank value of a new record as its default (0, false, empty text, no time, no
// picture), so rows copied from an older table get it for the columns that table lacks.
QString createTableSql(const QString& table);
// Statements creating the indexes the store relies on (table order and parent look-ups).
QStringList createIndexSql();
// The blank value of a column as an SQL literal.
QString blankValueSql(const Column& column);

// A text cut to its column's GBK byte limit (unchanged for columns without one).
QString fitted(Col column, const QString& text);

// The exam time as stored: ISO text without the 'T'.
inline constexpr char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

// Tree pictures: each kind has a plain picture and, one higher, its selected picture.
namespace picture {
inline constexpr int kMaleExam = 0;
inline constexpr int kFemaleExam = 2;
inline constexpr int kClosedNode = 4;
inline constexpr int kOpenNode = 6;
}  // namespace picture

// A row is an exam row exactly when its picture is a male or a female exam.
inline bool isExamPicture(int picture) {
    return picture == picture::kMaleExam || picture == picture::kFemaleExam;
}

}  // namespace lumeso::records
