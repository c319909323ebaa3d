#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// An exam as the form hands it to the archive, and as the record view reads it back.
namespace lumeso::records {

// The texts an exam form and a stored exam share, with spaces removed from the typed
// names, age and address once stored; the three report texts are kept as typed.
struct ExamTexts {
    QString name;
    QString age;
    QString address;
    QString department;
    QString description;
    QString conclusion;
    QString remarks;
    QString requestingDoctor;
    QString examiningDoctor;
};

// The exam form's fields at the moment "记录备案" is clicked, texts as typed.
struct ExamForm : ExamTexts {
    QDateTime date;
    QString sex;           // the sex box's text
    QString ageUnit;       // the unit label's text
    QString addressLabel;  // the address label's text
    QImage picture;        // the report picture; a null image archives the exam without one
};

// One stored exam row.
struct ExamRecord : ExamTexts {
    QString uuid;    // 检查标识: the exam's identity, never reused
    int number = 0;  // 项目编号
    int index = 0;   // 项目索引
    int parent = 0;  // 父项索引
    QString itemName;
    int sex = 0;  // 1 male, 2 female
    int ageUnit = 0;
    int addressKind = 0;
    QDateTime time;
    QByteArray picture;  // JPEG file content, empty when none was stored
};

// A typed text longer than its column holds: archiving would cut it.
struct OverlongText {
    QString column;  // e.g. "姓名"
    int maxBytes = 0;
};
// The first of the exam's typed texts that, spaces removed as stored, takes more GBK bytes
// than its column holds; none when every one fits.
std::optional<OverlongText> overlongText(const ExamForm& exam);

// 性别 and the tree pictures: only the exact text "男" is male, anything else female.
int sexCode(const QString& sexText);
// "男" for 1, "女" for 2, empty otherwise.
QString sexText(int code);

// 年龄单位: 0 "岁", 1 "月", 2 for anything else.
int ageUnitCode(const QString& unitLabel);
// "岁", "月", "天" for 0, 1, 2; empty otherwise.
QString ageUnitText(int code);

// 地址标识: 0 "地址", 1 "住院号", 2 "门诊号", 3 "床号", 4 "部位"; none for another label.
std::optional<int> addressKind(const QString& label);
QString addressLabel(int kind);
const QStringList& addressLabels();

}  // namespace lumeso::records
