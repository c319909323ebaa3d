#pragma once

#include <QString>

namespace lumeso::ui {

// The hint line after an export: "已导出到桌面：" and the file's name when the file went to
// the desktop folder, else "已导出到：" and its path.
QString exportedHint(const QString& path, const QString& desktopFolder);

}  // namespace lumeso::ui
