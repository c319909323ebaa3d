#pragma once

#include <QString>

// Messages of the report functions, shown by the window.
namespace lumeso::report::texts {

inline const QString kNoPrinter = QStringLiteral("没有找到可用的打印机，请先安装打印机并设为默认打印机。");

}  // namespace lumeso::report::texts
