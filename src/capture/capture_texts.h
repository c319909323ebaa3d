#pragma once

#include <QString>

// Fixed texts of the image acquisition.
namespace lumeso::capture::texts {

// The source name that picks the test pattern in place of a capture device.
inline const QString kTestSignal = QStringLiteral("测试信号");
// The desktop folder of the stills and the note written into it when it is created.
inline const QString kStillFolderName = QStringLiteral("超声检查图片");
inline const QString kReadmeName = QStringLiteral("说明.txt");
inline const QString kReadme =
    QStringLiteral("说明：\r\n\r\n          "
                   "软件每次截图都会保存到当前文件夹中，并显示到图片列表框中。文件夹中的图片发完报告完毕均可删除，有价"
                   "值的图片也可保留。\r\n          \r\n          本文件夹中图片可以直接拖放到诊断图片框。");

}  // namespace lumeso::capture::texts
