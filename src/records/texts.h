#pragma once

#include <QString>

// The exam store's user messages; widgets show them in their message boxes.
namespace lumeso::records::texts {

// An open that failed: missing file or not an exam database.
inline const QString kOpenFailed =
    QStringLiteral("数据库不正确！\r\n请点击新建按钮新建一个数据库，或点击浏览按钮指定本软件以前创建的数据库。");
// An open or a create refused because another program holds the file.
inline const QString kInUse = QStringLiteral("数据库正在被另一个程序使用，请关闭它后再试。");
// A write refused because the file or its folder cannot be written.
inline const QString kReadOnly = QStringLiteral("数据库是只读的，不能记录或删除。");
// A write that failed for another reason: the file was left as it was.
inline const QString kWriteFailed = QStringLiteral("数据库未能写入，记录没有改动。");
// The database engine's own words for a statement it refused, after the message.
inline QString engineReason(const QString& reason) { return QStringLiteral("\r\n（数据库：%1）").arg(reason); }
// A file of an earlier layout of this program that could not be brought up to date.
inline const QString kNotConverted = QStringLiteral("数据库需要更新格式，但无法写入此文件。");
// A department's database on a server that could not be opened or created.
inline const QString kBadAddress =
    QStringLiteral("数据库地址不正确：须为 .edb 文件，或 postgresql://[用户@]主机[:端口]/数据库名 形式的地址。");
inline const QString kDriverMissing = QStringLiteral("缺少 PostgreSQL 数据库驱动（软件包 libqt6sql6-psql）。");
inline const QString kServerDown =
    QStringLiteral("无法连接到数据库服务器：服务器未运行，或地址、端口不对，或网络不通。");
inline const QString kPasswordNeeded = QStringLiteral("数据库服务器要求输入此用户的密码。");
inline const QString kWrongPassword = QStringLiteral("数据库服务器拒绝了此用户名或密码。");
inline const QString kNoSuchDatabase = QStringLiteral("数据库服务器上没有这个数据库。");
inline const QString kNoRights = QStringLiteral("数据库服务器不允许此用户使用这个数据库（没有权限）。");
inline const QString kTlsRequired =
    QStringLiteral("数据库服务器只接受加密连接（TLS）：请去掉地址中的 sslmode=disable。");
inline const QString kTlsUnavailable = QStringLiteral("连接地址要求加密连接（TLS），但数据库服务器不提供。");
inline const QString kOtherTables = QStringLiteral("此数据库中已有其他表：检查记录表只建在空数据库中。");
inline const QString kAlreadyCreated = QStringLiteral("此数据库中已建有检查记录表。");
inline const QString kNoCreateRights = QStringLiteral("没有在此数据库中建表的权限。");
// A delete refused because the department did not grant it to this room.
inline const QString kNoDeleteRights = QStringLiteral("没有删除记录的权限。");
// A call to the department's server that found the connection gone or waited out its bound.
inline const QString kConnectionLost = QStringLiteral("与科室数据库的连接已断开，正在重新连接…");
// A write that met a lost connection: nothing was changed, the form keeps what was typed.
inline const QString kWriteCutOff = kConnectionLost + QStringLiteral("\r\n此操作未完成，请在重新连接后再试。");
// The window's word once it is connected again.
inline const QString kReconnected = QStringLiteral("已重新连接到科室数据库。");
// The command line's words for it, which ends instead: the change was not made.
inline const QString kConnectionCut = QStringLiteral("与科室数据库的连接已断开，未完成。");
// A create that failed for another reason than the file being in use.
inline const QString kCreateFailed = QStringLiteral("无法新建数据库。");
// Asked before an old table is upgraded.
inline const QString kUpgradeQuestion =
    QStringLiteral("当前数据库需要升级以适应新版软件，升级过程可能要几分钟至十几分钟，请问是否升级？");
// Shown while the upgrade runs.
inline const QString kUpgradeNotice = QStringLiteral(" 正在升级数据库，请勿关闭软件！");
// Count messages; the count follows as a plain decimal.
inline const QString kDayCount = QStringLiteral("此日人数为：");
inline const QString kMonthCount = QStringLiteral("此月人数为：");
inline const QString kYearCount = QStringLiteral("此年人数为：");
// Asked before a month or a year is deleted.
inline const QString kDeleteMonthQuestion = QStringLiteral("此操作将会删除此月全部记录，请问是否继续？");
inline const QString kDeleteYearQuestion = QStringLiteral("此操作将会删除此年全部记录，请问是否继续？");
// Search input refusals.
inline const QString kNothingToSearch = QStringLiteral("您还没有输入要搜索的内容呢~");
inline const QString kExclusionOverlaps = QStringLiteral("排除字与搜索内容有重叠！");

}  // namespace lumeso::records::texts
