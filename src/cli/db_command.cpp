/*
 * Implements the db subcommand. dbCommand looks the action name up in a table of argument bounds
 * and handlers, checks the argument count and dispatches. Each handler validates its options or
 * index first and only then opens the store through withStore, printing results to stdout and
 * errors through fail(). Option-taking actions parse --name value pairs against an allowed list,
 * and long listings go through a buffered writer.
 */
#include "cli/commands.h"
#include "cli/exam_file.h"

#include "records/exam_store.h"
#include "records/import.h"
#include "records/schema.h"
#include "records/search.h"
#include "records/server.h"
#include "records/texts.h"

#include <QFile>
#include <QImage>
#include <QMap>

#include <charconv>
#include <cstdio>
#include <iterator>

#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace lumeso::cli {

namespace {

using records::ExamStore;

const QString kUsage =
    QStringLiteral("用法：db create FILE [--force] | db archive FILE [选项] | db rows FILE | db show FILE INDEX | "
                   "db count FILE INDEX | db delete FILE INDEX | db search FILE [选项] | db backup FILE FOLDER | "
                   "db verify FILE | db restore BACKUP FILE | db import ROOM.edb URI（lumeso-cli help 列出选项）");

// "--name value" pairs after the file argument; unknown names and a missing value are errors.
struct Options {
    QMap<QString, QString> values;
    QString error;
    QString value(const char* name, const QString& fallback = {}) const {
        return values.value(QString::fromLatin1(name), fallback);
    }
};

// Walks the arguments two at a time and stops at the first problem. A repeated name overwrites the
// earlier value. Example: "--name X --age" stores name=X and then reports that --age lacks a
// value.
Options parseOptions(const QStringList& args, const QStringList& allowed) {
    Options options;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        // A word without the leading dashes becomes an empty name, which none of the allowed lists
        // here contains, so it is reported as unknown.
        const QString name = args.at(i).startsWith(QLatin1String("--")) ? args.at(i).mid(2) : QString();
        if (!allowed.contains(name)) {
            options.error = QStringLiteral("未知的选项：%1").arg(args.at(i));
            break;
        }
        if (i + 1 >= args.size()) {
            options.error = QStringLiteral("选项 %1 缺少值").arg(args.at(i));
            break;
        }
        options.values.insert(name, args.at(i + 1));
    }
    return options;
}

// The words for a write the store refused.
int writeFailed(records::WriteError error, const QString& failure) {
    // A lost connection gets its own text; Failed uses the caller's message for the action, and
    // every other error its standard message.
    if (error == records::WriteError::ConnectionLost)
        return fail(records::texts::kConnectionCut);
    return fail(error == records::WriteError::Failed ? failure : records::writeErrorMessage(error));
}

// Tab-separated lines for stdout, gathered as UTF-8 and written in large blocks: the row
// and hit listings run to 100,000 lines.
class LineWriter {
public:
    // Flushing happens only after a line crosses kBlock, so the buffer can briefly exceed it; the
    // reservation covers up to a quarter block beyond.
    LineWriter() { bytes_.reserve(kBlock + kBlock / 4); }
    template <typename... Fields>
    void line(const Fields&... fields) {
        qsizetype column = 0;
        ((add(fields), bytes_.append(++column < qsizetype(sizeof...(Fields)) ? '\t' : '\n')), ...);
        // The threshold is 1 MiB, so a 100,000-line listing is written in a few large blocks.
        if (bytes_.size() >= kBlock)
            flush();
    }
    void flush() {
        std::fwrite(bytes_.constData(), 1, static_cast<size_t>(bytes_.size()), stdout);
        std::fflush(stdout);
        bytes_.truncate(0);
    }

private:
    static constexpr qsizetype kBlock = 1 << 20;
    // to_chars writes plain decimal digits regardless of locale; 16 characters hold any int, sign
    // included.
    void add(int number) {
        char digits[16];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
        bytes_.append(digits, end - digits);
    }
    void add(const QString& text) { bytes_.append(text.toUtf8()); }
    QByteArray bytes_;
};

std::optional<int> parseIndex(const QString& text) {
    bool ok = false;
    const int index = text.toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}

// Commands taking FILE INDEX: the index must name an existing row.
int withRow(const QStringList& a, const std::function<int(ExamStore&, int)>& action) {
    // The index is parsed before the store is opened; a missing row is told apart from a lost
    // connection before the action runs.
    const std::optional<int> index = parseIndex(a.at(1));
    if (!index)
        return fail(QStringLiteral("INDEX 须为整数：%1").arg(a.at(1)));
    return withStore(a.at(0), records::Access::Automatic, [&](ExamStore& store) {
        if (!store.treeRow(*index))
            return fail(store.connectionLost() ? records::texts::kConnectionCut
                                               : QStringLiteral("没有项目索引为 %1 的行").arg(*index));
        return action(store, *index);
    });
}

// A file the user cannot write, or one marked read-only for everyone (which even the
// administrator, who may write anything, meets as a sign to keep it).
bool isReadOnlyFile(const QString& path) {
    // Only an existing regular file counts; a missing file or a directory is not read-only here,
    // so --force goes ahead. The mask 0222 tests all three write bits.
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    return ::stat(native.constData(), &info) == 0 && S_ISREG(info.st_mode)
           && (::access(native.constData(), W_OK) != 0 || (info.st_mode & 0222) == 0);
}

// The exam tables in an empty database on a server; one holding them stays as it is.
int createOnServer(const QString& uri) {
    // Filled in by createOnServer and used only to word the NotConnected case.
    records::OpenError connection = records::OpenError::None;
    const records::CreateResult result = ExamStore::createOnServer(uri, {}, connection);
    switch (result) {
    case records::CreateResult::Created:
        return 0;
    case records::CreateResult::Exists:
        return fail(records::texts::kAlreadyCreated);
    case records::CreateResult::NotConnected:
        return fail(openFailure(connection));
    case records::CreateResult::OtherTables:
    case records::CreateResult::NoRights:
    case records::CreateResult::InUse:
    case records::CreateResult::Failed:
        break;
    }
    return fail(records::createResultMessage(result));
}

int create(const QStringList& a) {
    // The only second argument accepted is --force.
    if (a.size() > 1 && a.at(1) != QLatin1String("--force"))
        return fail(QStringLiteral("未知的选项：%1").arg(a.at(1)));
    // --force is refused for a server location; without it, the tables are created only in an
    // empty database.
    if (records::server::isServerLocation(a.at(0)))
        return a.size() > 1 ? fail(QStringLiteral("服务器上的数据库不会被覆盖，--force 只用于 .edb 文件。"))
                            : createOnServer(a.at(0));
    // The read-only check matters only with --force, because without it Keep never overwrites an
    // existing file.
    if (a.size() > 1 && isReadOnlyFile(a.at(0)))
        return fail(QStringLiteral("文件是只读的，--force 也不覆盖：%1").arg(a.at(0)));
    const auto existing = a.size() > 1 ? records::ExistingFile::Replace : records::ExistingFile::Keep;
    switch (ExamStore::create(a.at(0), existing)) {
    case records::CreateResult::Created:
        return 0;
    case records::CreateResult::Exists:
        return fail(QStringLiteral("文件已存在：%1（加 --force 覆盖）").arg(a.at(0)));
    case records::CreateResult::InUse:
        return fail(records::texts::kInUse);
    case records::CreateResult::Failed:
    case records::CreateResult::OtherTables:  // of a server only
    case records::CreateResult::NoRights:
    case records::CreateResult::NotConnected:
        break;
    }
    return fail(QStringLiteral("无法新建数据库：%1").arg(a.at(0)));
}

// An empty path leaves text unchanged and counts as success, so an absent file option keeps the
// field empty; contents are read as UTF-8.
bool readTextFile(const QString& path, QString& text) {
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}

int archive(const QStringList& a) {
    const Options o = parseOptions(a.mid(1),
                                   {QStringLiteral("date"),
                                    QStringLiteral("name"),
                                    QStringLiteral("sex"),
                                    QStringLiteral("age"),
                                    QStringLiteral("age-unit"),
                                    QStringLiteral("address-label"),
                                    QStringLiteral("address"),
                                    QStringLiteral("department"),
                                    QStringLiteral("requesting-doctor"),
                                    QStringLiteral("examining-doctor"),
                                    QStringLiteral("description-file"),
                                    QStringLiteral("conclusion-file"),
                                    QStringLiteral("remarks-file"),
                                    QStringLiteral("picture")});
    if (!o.error.isEmpty())
        return fail(o.error);
    records::ExamForm exam;
    const QString date = o.value("date");
    // Without --date the current time is used; a text that wallClockFromText cannot parse gives an
    // invalid date and the format error.
    exam.date = date.isEmpty() ? QDateTime::currentDateTime() : records::wallClockFromText(date);
    if (!exam.date.isValid())
        return fail(QStringLiteral("日期须为 YYYY-MM-DD HH:MM:SS：%1").arg(date));
    exam.name = o.value("name");
    exam.sex = o.value("sex");
    exam.age = o.value("age");
    exam.ageUnit = o.value("age-unit", QStringLiteral("岁"));
    exam.addressLabel = o.value("address-label", QStringLiteral("地址"));
    exam.address = o.value("address");
    exam.department = o.value("department");
    exam.requestingDoctor = o.value("requesting-doctor");
    exam.examiningDoctor = o.value("examining-doctor");
    // Each file option fills its field through a pointer; the first unreadable file stops the
    // archive before the store is opened.
    for (const auto& [option, text] : {std::pair{"description-file", &exam.description},
                                       std::pair{"conclusion-file", &exam.conclusion},
                                       std::pair{"remarks-file", &exam.remarks}})
        if (!readTextFile(o.value(option), *text))
            return fail(QStringLiteral("无法读取文件：%1").arg(o.value(option)));
    // Text lengths are checked before the picture is loaded or the store opened, and nothing is
    // recorded when one is too long.
    if (const auto overlong = records::overlongText(exam))
        return fail(QStringLiteral("%1过长（最多 %2 字节，汉字占 2 字节），未记录")
                        .arg(overlong->column)
                        .arg(overlong->maxBytes));
    const QString picture = o.value("picture");
    // A picture that fails to load aborts; without --picture, exam.picture stays null.
    if (!picture.isEmpty() && !exam.picture.load(picture))
        return fail(QStringLiteral("无法读取图片：%1").arg(picture));
    return withStore(a.at(0), records::Access::Automatic, [&exam](ExamStore& store) {
        const auto index = store.archive(exam);
        if (!index)
            return writeFailed(index.error(), QStringLiteral("记录失败！"));
        // On success the new record's index is the only output.
        print(QString::number(*index) + u'\n');
        return 0;
    });
}

// Each tree row becomes one tab-separated line of six fields; the writer flushes at each block and
// once more at the end.
int rows(const QStringList& a) {
    return withStore(a.at(0), records::Access::Automatic, [](ExamStore& store) {
        LineWriter out;
        store.forEachTreeRow([&out](const records::TreeRow& row) {
            out.line(row.number, row.index, row.parent, row.picture, row.selectedPicture, row.text);
        });
        out.flush();
        return 0;
    });
}

int show(const QStringList& a) {
    return withRow(a, [](ExamStore& store, int index) {
        // A year or month node shows an empty record view: nothing is printed.
        const std::optional<records::ExamRecord> exam = store.exam(index);
        if (!exam)
            return 0;
        using namespace records;
        // Fields print in this fixed order, labelled with the store's column names and followed by
        // the identity column; the image line shows picture.size(), not the picture.
        const QList<std::pair<Col, QString>> fields = {
            {kNumber, QString::number(exam->number)},
            {kIndex, QString::number(exam->index)},
            {kParent, QString::number(exam->parent)},
            {kItemName, exam->itemName},
            {kName, exam->name},
            {kSex, QString::number(exam->sex)},
            {kAgeUnit, QString::number(exam->ageUnit)},
            {kAge, exam->age},
            {kAddressKind, QString::number(exam->addressKind)},
            {kAddress, exam->address},
            {kDepartment, exam->department},
            {kDescription, exam->description},
            {kConclusion, exam->conclusion},
            {kRemarks, exam->remarks},
            {kRequestingDoctor, exam->requestingDoctor},
            {kExaminingDoctor, exam->examiningDoctor},
            {kTime, wallClockText(exam->time)},
            {kImage, QString::number(exam->picture.size())},
        };
        QString out;
        for (const auto& [column, value] : fields)
            out += columnName(column) + QStringLiteral(": ") + value + u'\n';
        out += identityColumnName() + QStringLiteral(": ") + exam->uuid + u'\n';
        print(out);
        return 0;
    });
}

int count(const QStringList& a) {
    return withRow(a, [](ExamStore& store, int index) {
        print(QString::number(store.count(index)->count) + u'\n');
        return 0;
    });
}

int remove(const QStringList& a) {
    return withRow(a, [](ExamStore& store, int index) {
        // Deletes the row and everything below it, printing the value deleteSubtree returns on
        // success.
        const auto selected = store.deleteSubtree(index);
        if (!selected)
            return writeFailed(selected.error(), QStringLiteral("删除失败，数据库未改变"));
        print(QString::number(*selected) + u'\n');
        return 0;
    });
}

int search(const QStringList& a) {
    const Options o = parseOptions(a.mid(1),
                                   {QStringLiteral("name"),
                                    QStringLiteral("requesting-doctor"),
                                    QStringLiteral("examining-doctor"),
                                    QStringLiteral("keyword"),
                                    QStringLiteral("exclude"),
                                    QStringLiteral("scope")});
    if (!o.error.isEmpty())
        return fail(o.error);
    // Scope defaults to the keyword label; any other label that scopeFromLabel rejects is an
    // error.
    const std::optional<records::KeywordScope> scope =
        records::scopeFromLabel(o.value("scope", QStringLiteral("关键字")));
    if (!scope)
        return fail(QStringLiteral("--scope 须为 关键字、诊断 或 描述"));
    // The criteria pass through withoutSpaces and checkCriteria before the store is opened, so a
    // bad combination never reaches the search.
    const records::SearchCriteria criteria = records::withoutSpaces({o.value("name"),
                                                                     o.value("requesting-doctor"),
                                                                     o.value("examining-doctor"),
                                                                     o.value("keyword"),
                                                                     o.value("exclude"),
                                                                     *scope});
    if (const records::CriteriaProblem problem = records::checkCriteria(criteria);
        problem != records::CriteriaProblem::None)
        return fail(records::problemMessage(problem));
    return withStore(a.at(0), records::Access::Automatic, [&criteria](ExamStore& store) {
        records::Search scan(store, criteria);
        scan.run();
        LineWriter out;
        for (const records::SearchHit& hit : scan.hits())
            out.line(hit.number, hit.name, hit.sex, hit.path, hit.index);
        out.flush();
        return 0;
    });
}

// A room's file into the department's database; the room's file is opened read-only.
int importRoom(const QStringList& a) {
    // The room must be a file, not a server. It is opened read-only and held open while the
    // department store is opened inside its callback.
    if (records::server::isServerLocation(a.at(0)))
        return fail(QStringLiteral("ROOM 须为工作站的 .edb 文件：%1").arg(a.at(0)));
    return withStore(a.at(0), records::Access::ReadOnly, [&a](ExamStore& room) {
        return withStore(a.at(1), records::Access::Automatic, [&room](ExamStore& department) {
            const records::ImportResult result = records::importRoom(room, department);
            if (result.roomWithoutIdentities)
                return fail(
                    QStringLiteral("此 .edb 文件还没有检查标识，无法保证只导入一次：请先在本版工作站登录它一次，"
                                   "再导入。"));
            const QString done =
                QStringLiteral("已导入 %1 条检查，%2 条此前已导入。\n").arg(result.imported).arg(result.skipped);
            // On an interrupted import the counts so far come first in the writeFailed message.
            if (result.error != records::WriteError::None)
                return writeFailed(result.error,
                                   done + QStringLiteral("导入中断：其余检查未导入，再次运行会接着导入。"));
            print(done);
            return 0;
        });
    });
}

// One action: the arguments it takes after its name (FILE first) and what it does.
struct DbAction {
    qsizetype minArgs;
    qsizetype maxArgs;
    std::function<int(const QStringList&)> run;
};

}  // namespace

int dbCommand(const QStringList& args) {
    // Maximum argument count for archive and search, whose option lists parseOptions checks
    // itself.
    constexpr qsizetype kAnyNumber = 1000;
    const std::map<QString, DbAction> actions = {
        {QStringLiteral("create"), {1, 2, create}},
        {QStringLiteral("archive"), {1, kAnyNumber, archive}},
        {QStringLiteral("rows"), {1, 1, rows}},
        {QStringLiteral("show"), {2, 2, show}},
        {QStringLiteral("count"), {2, 2, count}},
        {QStringLiteral("delete"), {2, 2, remove}},
        {QStringLiteral("search"), {1, kAnyNumber, search}},
        {QStringLiteral("backup"), {2, 2, dbBackup}},
        {QStringLiteral("verify"), {1, 1, dbVerify}},
        {QStringLiteral("restore"), {2, 2, dbRestore}},
        {QStringLiteral("import"), {2, 2, importRoom}},
    };
    if (args.isEmpty())
        return fail(kUsage);
    const auto it = actions.find(args.first());
    if (it == actions.end())
        return fail(QStringLiteral("db: 未知的操作：%1\n%2").arg(args.first(), kUsage));
    const QStringList rest = args.mid(1);
    // The bounds count the arguments after the action name: "db show F 3" gives a rest of 2,
    // within show's 2 to 2.
    if (rest.size() < it->second.minArgs || rest.size() > it->second.maxArgs)
        return fail(QStringLiteral("db %1: 参数个数不对\n%2").arg(args.first(), kUsage));
    return it->second.run(rest);
}

}  // namespace lumeso::cli
