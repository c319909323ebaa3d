#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <memory>
#include <optional>

// The exam table 超声库: its 25 columns in their fixed order, how they are stored, and the
// pictures that tell the kinds of tree nodes apart.
//
// 超声库 is one logical table stored as three physical ones, joined by the view 超声库:
// - 超声库_节点, the tree: columns 项目编号 … 项目名称, one narrow row per node;
// - 超声库_内容, the content: columns 姓名 … 时间, the exam's texts;
// - 超声库_图象, the pictures: column 图象, a row only for an exam that has a picture.
// - 超声库_标识, the exam identities: column 检查标识, a row for every exam (never for a year
//   or month node). An identity is a random UUID given when the exam is written and never
//   reused, so whatever remembers an exam by it never reaches another one, whatever rows are
//   deleted or renumbered meanwhile. It stands outside the 25 columns of the view.
// A node, its content row, its picture and its identity share the hidden key 内容键 (INTEGER
// PRIMARY KEY of all four); year and month nodes have a blank content row and no picture,
// so the view shows them as before. The tree table also holds 所在节点 and 节点内序, which
// number an exam by its place in its month (numbering.h); the view shows 项目索引 and
// 父项索引 as every reader knows them. Loading the tree, counting and the renumbering after a deletion
// touch only the narrow rows; the search reads the texts without passing over a picture;
// a picture is written once and never moved.
//
// How to use it:
// - add rows only through RowWriter, which keeps the three tables in step;
// - read and change tree columns in the tree table alone (treeTableName());
// - read texts through the view (tableName()), naming the columns wanted;
// - name 图象 only where the picture is shown: a read without it never touches that table;
// - spell table, key and column names only through the helpers below, never in a statement.
namespace lumeso::records {

// PRAGMA user_version of each layout: 0 was never written by a layout of its own, so a
// file of any earlier layout reads 0 and is recognised by its tables.
inline constexpr int kSchemaVersion = 5;  // exams numbered by their place in the month (numbering.h);
                                          // 4: every row numbered, 3: without the identities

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
    kNumber,
    kIndex,
    kParent,
    kTreePicture,
    kSelectedPicture,
    kExpanded,
    kCut,
    kTemporary,
    kCopyIndex,
    kCopyParent,
    kItemName,
    kName,
    kSex,
    kAgeUnit,
    kAge,
    kAddressKind,
    kAddress,
    kDepartment,
    kDescription,
    kConclusion,
    kRemarks,
    kRequestingDoctor,
    kExaminingDoctor,
    kTime,
    kImage,
};
static_assert(kImage + 1 == static_cast<int>(kColumns.size()));

// The first column kept in the content table; the ones before it form the tree table, and
// the last column, 图象, is kept in the picture table.
inline constexpr Col kFirstContentColumn = kName;

QString tableName();           // the view 超声库
QString treeTableName();       // 超声库_节点
QString contentTableName();    // 超声库_内容
QString imageTableName();      // 超声库_图象
QString identityTableName();   // 超声库_标识
QString identityColumnName();  // 检查标识
QString contentKeyName();      // 内容键
QString columnName(Col column);
QStringList columnNames();
QStringList treeColumnNames();     // 项目编号 … 项目名称
QStringList contentColumnNames();  // 姓名 … 时间
// The columns holding texts (text, memo and the time), 项目名称 … 时间: what a keyword is
// looked for in. The integer codes among them are left out.
QList<Col> textColumns();

class Engine;

// Statements creating each table on the engine. Every column has the blank value of a new
// record as its default (0, false, empty text, no time), so rows copied from an older table
// get it for the columns that table lacks.
QString createTreeTableSql(const Engine& engine);
QString createContentTableSql(const Engine& engine);
QString createImageTableSql(const Engine& engine);
QString createIdentityTableSql(const Engine& engine);
// Gives every exam row without an identity a new random one, in one statement (SQLite: the
// conversion of a room's file of an earlier layout).
QString fillIdentitiesSql();
// The view 超声库 with the 25 columns in their order.
QString createViewSql();
// What the view selects, as expressions over the aliases 节点, 锚, 内容 and 图象 of
// viewSourceSql(): for reads that find their rows by key rather than through the view.
QString viewColumnsSql();
QString viewSourceSql();
// The view's 25 columns and 内容键 as a table named 超声库 inside a statement: a read finds its
// rows by key (numbering::keysInRangeSql()), through an index, where the view itself could
// only compare the numbers it computes.
QString keyedViewSql();
// Statements creating the indexes the store relies on: the unique 项目索引, and the look-ups.
QStringList createIndexSql(const Engine& engine);
// The look-ups: parents, the largest 项目编号, the followers of a node by place and the exams
// of a time span.
QStringList createLookupIndexSql();
// Of a tree table that stores every row's numbers (layout 4 and older): the columns that
// number an exam by its place, then the exams moved to their places, the view showing their
// numbers and the look-ups.
QStringList addNumberingColumnsSql();
QStringList numberByPlaceSql();
// Records kSchemaVersion in the database.
QStringList setSchemaVersionSql(const Engine& engine);
// The table DICOM标识 with its index: what identifies each exam in the hospital's systems,
// keyed by 检查标识 (dicom/exam_identity.h).
QStringList createDicomIdentitySql();
// The table PACS发送队列: the exams on their way to the PACS, in the order they were queued
// (dicom/send_queue.h).
QString createSendQueueSql(const Engine& engine);
// Every statement building an empty database of the current layout, DICOM标识 and PACS发送队列
// included.
QStringList createSchemaSql(const Engine& engine);
// The blank value of a column as an SQL literal.
QString blankValueSql(const Column& column);
// A new record as the engine adds it: numbers 0, logical false, texts empty, no time and no
// picture; 25 values in column order.
QVariantList blankRow();

// A new exam identity: a random UUID, lowercase, without braces.
QString newExamUuid();

// Adds rows given as the 25 values in column order, each as a tree row, a content row,
// its entry in the search's index (search_index.h), when 图象 is not empty a picture row and,
// for an exam row, an identity row under a new key. Run it inside a transaction, or a failure may leave a tree row
// alone.
class SearchIndexWriter;

// Where an exam row is stored as a follower (numbering.h): the key of the node it follows and
// its place among that node's followers.
struct FollowerPlace {
    qint64 anchor = 0;
    int place = 0;
};

class RowWriter {
public:
    explicit RowWriter(const QSqlDatabase& db);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;
    // An exam row gets the identity given, or a new one when none is given. A follower's
    // 项目索引 and 父项索引 are not stored: they follow from its place.
    [[nodiscard]] bool add(const QVariantList& row, const QString& uuid = {},
                           const std::optional<FollowerPlace>& follows = {});
    // The identity given to the exam row added last; empty after a year or month node.
    QString lastUuid() const { return lastUuid_; }
    // The 内容键 of the row added last.
    qint64 lastKey() const { return lastKey_; }

private:
    QSqlDatabase db_;
    QSqlQuery tree_;
    QSqlQuery content_;
    QSqlQuery image_;
    QSqlQuery identity_;
    std::unique_ptr<SearchIndexWriter> searchIndex_;  // the search's pairs of each row
    QString lastUuid_;
    qint64 lastKey_ = 0;
};

// A text cut to its column's GBK byte limit (unchanged for columns without one).
QString fitted(Col column, const QString& text);

// The exam time as stored: ISO text without the 'T'. It is a wall-clock time: read back
// as a UTC time (Qt::UTC), so no time-zone rule (a daylight-saving gap) can change or
// void it. Write it with wallClockText().
inline constexpr char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
QDateTime wallClockFromText(const QString& text);  // invalid for a text not in kTimeFormat
QString wallClockText(const QDateTime& time);      // the date and time as shown, whatever its time zone

// Tree pictures: each kind has a plain picture and, one higher, its selected picture.
namespace picture {
inline constexpr int kMaleExam = 0;
inline constexpr int kFemaleExam = 2;
inline constexpr int kClosedNode = 4;
inline constexpr int kOpenNode = 6;
}  // namespace picture

// A row is an exam row exactly when its picture is a male or a female exam.
inline bool isExamPicture(int picture) { return picture == picture::kMaleExam || picture == picture::kFemaleExam; }

}  // namespace lumeso::records
