#pragma once

#include "app/startup.h"

#include <QList>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

// Window rules that need no widgets: layout geometry, font sizes, hints and the morning
// reminder about the picture folder. The window applies them; tests check them directly.
namespace lumeso::ui {

enum class Layout { Small = app::kSmallLayout, Large = app::kLargeLayout };

// Control names carry the layout prefix in front of the role name.
QString layoutPrefix(Layout layout);
int clientHeight(Layout layout);

// The two rows that show an address label: the exam form's and the record view's.
enum class AddressRow { ExamForm, RecordView };
// Where the address label, the address box and the department controls stand for a label
// text, in the frame of the exam form's row; the record view's row is a copy of that row
// standing further right. Unset members keep the form's own geometry.
struct AddressGeometry {
    int labelWidth = 0;
    int addressLeft = 0;
    std::optional<int> addressWidth;
    std::optional<int> departmentLabelLeft;
    std::optional<int> departmentLeft;
    std::optional<int> departmentWidth;
};
// Four-byte labels ("地址", "床号", "部位") get the narrow row, every other text the wide one.
AddressGeometry addressGeometry(Layout layout, AddressRow row, const QString& labelText);

// Report font sizes and the items of the font-size boxes, in item order.
inline constexpr std::array<int, 5> kFontSizes = app::kTextSizes;
// The font-size box item of a point size; -1 for sizes without an item.
int fontSizeItem(int points);
// Captions of the "字体大小" submenu of the report text menu, in kFontSizes order.
QList<QString> fontSizeMenuCaptions();

QString paperHint(bool a4);

// Top of a window of that outer height centred vertically in a work area whose bottom
// edge (exclusive) is workAreaBottom.
int centredTop(int workAreaBottom, int windowHeight);

// Total size of the files under folder, in bytes; 0 for a missing folder.
qint64 folderSize(const QString& folder);
// The morning reminder is due before 10:00 when the folder holds 150 MB or more (bytes
// divided by 1,048,576, rounded to one decimal).
bool pictureFolderReminderDue(QTime now, qint64 folderBytes);

}  // namespace lumeso::ui
