#pragma once

class QCoreApplication;

namespace lumeso::ui {

// Puts the application into the zh_CN locale and loads Qt's own Simplified-Chinese texts,
// so that standard dialogs and buttons read 确定, 取消, 是, 否, 保存, 打开. False when Qt's
// translation file is missing; the standard texts then stay English.
bool installChineseTranslations(QCoreApplication& application);

}  // namespace lumeso::ui
