#include "ui/form_rules.h"

#include "common/gbk.h"
#include "ui/window_texts.h"

#include <QDirIterator>
#include <QFileInfo>

#include <cmath>

namespace lumeso::ui {

QString layoutPrefix(Layout layout) { return layout == Layout::Small ? QStringLiteral("小") : QStringLiteral("大"); }

int clientHeight(Layout layout) { return layout == Layout::Small ? 687 : 822; }

namespace {

struct AddressRowGeometry {
    Layout layout;
    bool narrow;  // a label text of 4 GBK bytes
    std::optional<int> examFormAddressWidth;
    std::optional<int> recordViewAddressWidth;
    AddressGeometry geometry;  // its addressWidth comes from one of the two above
};

// In the small layout the address box keeps its width and the department controls move; in
// the large layout the department controls stay.
// clang-format off
const AddressRowGeometry kAddressRows[] = {
    //                     exam box      view box      label  box       dept label    dept box      dept width
    {Layout::Small, true,  std::nullopt, std::nullopt, {26,   282, {},  378,          404,          82}},
    {Layout::Small, false, std::nullopt, std::nullopt, {36,   292, {},  388,          414,          72}},
    {Layout::Large, true,  100,          106,          {26,   351, {},  std::nullopt, std::nullopt, std::nullopt}},
    {Layout::Large, false, 90,           96,           {36,   361, {},  std::nullopt, std::nullopt, std::nullopt}},
};
// clang-format on

}  // namespace

AddressGeometry addressGeometry(Layout layout, AddressRow row, const QString& labelText) {
    const bool narrow = gbk::byteLength(labelText) == 4;
    for (const AddressRowGeometry& candidate : kAddressRows) {
        if (candidate.layout != layout || candidate.narrow != narrow)
            continue;
        AddressGeometry geometry = candidate.geometry;
        geometry.addressWidth =
            row == AddressRow::ExamForm ? candidate.examFormAddressWidth : candidate.recordViewAddressWidth;
        return geometry;
    }
    return {};
}

int fontSizeItem(int points) {
    for (std::size_t item = 0; item < kFontSizes.size(); ++item)
        if (kFontSizes[item] == points)
            return static_cast<int>(item);
    return -1;
}

QList<QString> fontSizeMenuCaptions() { return texts::kFontSizeMenuCaptions; }

QString paperHint(bool a4) { return a4 ? texts::kPaperHintA4 : texts::kPaperHint16K; }

int centredTop(int workAreaBottom, int windowHeight) {
    return workAreaBottom / 2 - static_cast<int>(std::lround(windowHeight / 2.0));
}

qint64 folderSize(const QString& folder) {
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += it.nextFileInfo().size();
    return total;
}

bool pictureFolderReminderDue(QTime now, qint64 folderBytes) {
    if (now.hour() >= 10)
        return false;
    const double megabytes = std::round(folderBytes / 1048576.0 * 10.0) / 10.0;
    return megabytes >= 150.0;
}

}  // namespace lumeso::ui
