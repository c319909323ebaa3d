#pragma once

#include <QString>

// Texts of the video area, the captured image list and the diagnosis picture.
namespace lumeso::ui::capture_texts {

inline const QString kVideoRunning = QStringLiteral("视频");
inline const QString kVideoNotStarted = QStringLiteral("视频未启动");
inline const QString kVideoStopped = QStringLiteral("视频已停止");
inline const QString kCaptureHint = QStringLiteral("如果对所采集的图像位置不满意，可点击<采集区域>按钮重新设置。");
inline const QString kListHint =
    QStringLiteral("图片列表中的图片可以直接拖放到诊断图片框中。双击图片列表框中某图片，可展开查看该图片。");
inline const QString kListMenu = QStringLiteral("图片列表右键");
inline const QString kViewPicture = QStringLiteral("查看图片");
inline const QString kOpenWith = QStringLiteral("打开方式");
inline const QString kRemoveItem = QStringLiteral("删此项不删文件");
inline const QString kRemoveItemAndFile = QStringLiteral("删此项且删文件");
inline const QString kDiagnosisMenu = QStringLiteral("诊断图片框右键");
inline const QString kClearPictures = QStringLiteral("清空图片");
inline const QString kRegionButton = QStringLiteral("采集区域");
inline const QString kRegionConfirm = QStringLiteral("确认设置");
inline const QString kRegionNeedsVideo = QStringLiteral("显示视频后才能设置采集区域");
inline const QString kRegionTitle = QStringLiteral("提示：");
inline const QString kRegionHint =
    QStringLiteral("拖动蓝条可设置采集区域（即4根蓝条包围的区域），设置完毕点击<确认设置>按钮将蓝条隐藏。");
inline const QString kViewerTitle = QStringLiteral("图片");
inline const QString kChooseProgram = QStringLiteral("选择程序");
inline const QString kProgramFilter = QStringLiteral("程序（*）|*");
inline QString cannotRun(const QString& program) { return QStringLiteral("无法运行程序：%1").arg(program); }
inline QString cannotOpenPicture(const QString& path) { return QStringLiteral("无法打开图片：%1").arg(path); }
inline QString settingsNotWritten(const QString& file) { return QStringLiteral("无法写入设置文件：%1").arg(file); }
// A source the settings name that the device list lacks.
inline QString sourceNotFound(const QString& source) { return QStringLiteral("%1（未找到）").arg(source); }
// The last item of "打开方式", after the desktop's applications: any program, by its file.
inline const QString kOtherProgram = QStringLiteral("其他程序…");
// The failure line when the configured device does not exist, indented as the form's own.
inline QString missingDevice(const QString& path) { return QStringLiteral("      找不到视频设备 %1").arg(path); }
// Without a video the failure texts lead to the device and format dialogs.
inline const QString kFailureTip = QStringLiteral("单击可选择视频设备（或测试信号）与视频格式");

}  // namespace lumeso::ui::capture_texts
