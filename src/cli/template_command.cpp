/*
 * Implements the template command on a personal template file. templateCommand takes the action
 * word and FILE, then checks the remaining argument count against the action's bounds. It opens a
 * TemplateFile and passes it, with those arguments, to the action. Editing actions turn the Change
 * they get back into an exit status through report, so refusals and changes that altered nothing
 * both fail with a message.
 */
#include "cli/commands.h"

#include "templates/template_editor.h"

#include <functional>
#include <map>
#include <optional>

namespace lumeso::cli {

namespace {

using templates::Change;
using templates::Placement;
using templates::TemplateEditor;
using templates::TemplateFile;
using templates::TreeItem;

const QString kUsage = QStringLiteral(
    "用法：template list FILE | template show FILE ORGAN ENTRY | "
    "template save FILE ORGAN ENTRY DESCRIPTION CONCLUSION | template rename FILE ORGAN [ENTRY] NEW_NAME | "
    "template move-organ FILE ORGAN before|after TARGET | "
    "template move-entry FILE ORGAN ENTRY before|after TARGET_ORGAN TARGET_ENTRY | template delete FILE ORGAN [ENTRY]");

// Each action also receives the opened TemplateFile; the counts exclude both the action word and
// FILE.
struct TemplateAction {
    qsizetype minArgs;
    qsizetype maxArgs;
    std::function<int(TemplateFile&, const QStringList&)> run;
};

// A refused change says why; one that left the file as it was says so too, since the
// command line has no tree to show that nothing moved.
int report(const Change& change) {
    switch (change.status) {
    case Change::Status::Done:
        return 0;
    case Change::Status::Refused:
        return fail(change.message);
    case Change::Status::Unchanged:
        break;
    }
    return fail(QStringLiteral("没有改动：名称不存在，或该项已在此位置"));
}

int list(TemplateFile& file, const QStringList&) {
    QString out;
    // Organs are printed in tree order, with each entry on its own line below its organ after one
    // tab.
    for (const templates::OrganNode& node : file.tree()) {
        out += node.organ + u'\n';
        for (const QString& disease : node.diseases)
            out += u'\t' + disease + u'\n';
    }
    print(out);
    return 0;
}

int show(TemplateFile& file, const QStringList& a) {
    const templates::Template stored = file.read(a.at(0), a.at(1));
    // Each part ends with its own newline, so the two stay on separate lines even when the
    // description is empty.
    print(stored.description + u'\n' + stored.conclusion + u'\n');
    return 0;
}

int save(TemplateFile& file, const QStringList& a) {
    // EditorKind::Window makes save behave as the template window's save does, as the help text
    // states for this command.
    TemplateEditor editor(file, templates::EditorKind::Window);
    templates::Boxes boxes{a.at(0), a.at(1), a.at(2), a.at(3)};
    return report(editor.save(boxes));
}

int rename(TemplateFile& file, const QStringList& a) {
    TemplateEditor editor(file, templates::EditorKind::Window);
    templates::Boxes boxes;
    // With three arguments, ORGAN ENTRY NEW_NAME renames the entry; with two, ORGAN NEW_NAME
    // renames the organ through an item with an empty entry. a.last() is the new name in both
    // cases.
    const TreeItem item = a.size() == 3 ? TreeItem{a.at(0), a.at(1)} : TreeItem{a.at(0), {}};
    return report(editor.rename(item, a.last(), boxes));
}

std::optional<Placement> placementOf(const QString& word) {
    if (word == QLatin1String("before"))
        return Placement::Before;
    if (word == QLatin1String("after"))
        return Placement::After;
    return std::nullopt;
}

int moveOrgan(TemplateFile& file, const QStringList& a) {
    const auto placement = placementOf(a.at(1));
    if (!placement)
        return fail(kUsage);
    return report(file.moveOrgan(a.at(0), a.at(2), *placement));
}

int moveEntry(TemplateFile& file, const QStringList& a) {
    const auto placement = placementOf(a.at(2));
    if (!placement)
        return fail(kUsage);
    return report(file.moveDisease(a.at(0), a.at(1), a.at(3), a.at(4), *placement));
}

int remove(TemplateFile& file, const QStringList& a) {
    // Two arguments name an entry to remove and one names a whole organ; false is reported as an
    // unwritable or locked file.
    const bool done = a.size() == 2 ? file.removeDisease(a.at(0), a.at(1)) : file.removeOrgan(a.at(0));
    if (!done)
        return fail(QStringLiteral("无法删除：个人模板文件不可写或一直被另一程序写入"));
    return 0;
}

}  // namespace

int templateCommand(const QStringList& args) {
    const std::map<QString, TemplateAction> actions = {
        {QStringLiteral("list"), {0, 0, list}},
        {QStringLiteral("show"), {2, 2, show}},
        {QStringLiteral("save"), {4, 4, save}},
        {QStringLiteral("rename"), {2, 3, rename}},
        {QStringLiteral("move-organ"), {3, 3, moveOrgan}},
        {QStringLiteral("move-entry"), {5, 5, moveEntry}},
        {QStringLiteral("delete"), {1, 2, remove}},
    };
    // The action word and FILE are both required before the table lookup, so list FILE reaches the
    // table with no further arguments.
    if (args.size() < 2)
        return fail(kUsage);
    const auto action = actions.find(args.at(0));
    const QStringList rest = args.mid(2);
    if (action == actions.end() || rest.size() < action->second.minArgs || rest.size() > action->second.maxArgs)
        return fail(kUsage);
    // The file is opened only once the arguments fit, so a malformed command line never touches
    // it.
    TemplateFile file(args.at(1));
    return action->second.run(file, rest);
}

}  // namespace lumeso::cli
