/*
 * Implements wrap: it reads all of standard input as UTF-8, wraps it at N GBK bytes per line with
 * report::wrapText and prints the result, with N an integer of at least 1.
 */
#include "cli/commands.h"

#include "report/wrap.h"

#include <QFile>

namespace lumeso::cli {

int wrapCommand(const QStringList& args) {
    bool ok = false;
    const int width = args.size() == 1 ? args.at(0).toInt(&ok) : 0;
    if (!ok || width < 1)
        return fail(QStringLiteral("用法：wrap N（N 为每行最多的 GBK 字节数，至少 1；正文从标准输入读入）"));
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取标准输入"));
    print(report::wrapText(QString::fromUtf8(input.readAll()), width));
    return 0;
}

}  // namespace lumeso::cli
