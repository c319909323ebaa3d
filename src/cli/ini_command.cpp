/*
 * Implements the ini subcommand. iniCommand looks the first argument up in a table of actions and
 * checks the remaining argument count against that action's bounds. It then hands the rest to the
 * action, which calls the ini library and either prints a result or reports a failure. Every
 * failure path goes through fail, which prints to stderr and returns exit status 2.
 */
#include "cli/commands.h"

#include "common/ini.h"

#include <functional>
#include <map>

namespace lumeso::cli {

namespace {

const QString kUsage = QStringLiteral("用法：ini get FILE SECTION KEY [DEFAULT] | ini set FILE SECTION KEY VALUE | "
                                      "ini keys FILE SECTION | ini delete FILE SECTION [KEY]");

// One action of the ini command: how many arguments (after the action's name) it takes and
// what it does with them.
struct IniAction {
    qsizetype minArgs;
    qsizetype maxArgs;
    std::function<int(const QStringList&)> run;
};

int getValue(const QStringList& a) {
    // a.value(3) yields an empty string when no DEFAULT was given, since get accepts three or four
    // arguments.
    print(ini::readValue(a.at(0), a.at(1), a.at(2), a.value(3)));
    return 0;
}

int setValue(const QStringList& a) {
    if (!ini::writeValue(a.at(0), a.at(1), a.at(2), a.at(3)))
        return fail(
            QStringLiteral("ini set: 无法写入 "
                           "%1（文件不可写或一直被另一程序写入，或名称、值含有换行、零字符，或键名含有“=”、以“[”开头）")
                .arg(a.at(0)));
    return 0;
}

int listKeys(const QStringList& a) {
    QString out;
    // Each key name ends with its own newline, so an empty or missing section prints nothing at
    // all.
    for (const QString& name : ini::keyNames(a.at(0), a.at(1)))
        out += name + u'\n';
    print(out);
    return 0;
}

int deleteEntry(const QStringList& a) {
    // Three arguments means a KEY was given and only that key goes; with two, the whole section is
    // removed.
    const bool done = a.size() == 3 ? ini::deleteKey(a.at(0), a.at(1), a.at(2)) : ini::deleteSection(a.at(0), a.at(1));
    if (!done)
        return fail(QStringLiteral("ini delete: 无法删除（节名或键名为空，或文件 %1 不可写或一直被另一程序写入）")
                        .arg(a.at(0)));
    return 0;
}

}  // namespace

int iniCommand(const QStringList& args) {
    const std::map<QString, IniAction> actions = {
        {QStringLiteral("get"), {3, 4, getValue}},
        {QStringLiteral("set"), {4, 4, setValue}},
        {QStringLiteral("keys"), {2, 2, listKeys}},
        {QStringLiteral("delete"), {2, 3, deleteEntry}},
    };
    if (args.isEmpty())
        return fail(kUsage);
    const auto it = actions.find(args.first());
    if (it == actions.end())
        return fail(QStringLiteral("ini: 未知的操作：%1\n%2").arg(args.first(), kUsage));
    const QStringList rest = args.mid(1);
    const IniAction& action = it->second;
    if (rest.size() < action.minArgs || rest.size() > action.maxArgs)
        return fail(QStringLiteral("ini %1: 参数个数不对\n%2").arg(args.first(), kUsage));
    return action.run(rest);
}

}  // namespace lumeso::cli
