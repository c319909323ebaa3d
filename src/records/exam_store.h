#pragma once

#include "records/exam.h"
#include "records/write_result.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

// The exam database: a room's SQLite file, or a department's PostgreSQL database that every
// room files into at once (server.h), holding the record tree in the table 超声库; both behave
// the same, and what differs between the engines is in engine.h. Every
// year node, month node and exam is one row; 项目索引 is the row's pre-order position in the
// tree (0, 1, 2, … without gaps) and 父项索引 the 项目索引 of its parent (-1 for a year).
// 超声库 is a view over a narrow tree table, a content table and a picture table (schema.h);
// the store writes to the three tables, readers may use the view. While open the file is
// held: opened for writing, exclusively, so no other program reads or changes it meanwhile;
// opened read-only, shared, so no other program changes it meanwhile. A server's database is
// shared by every room: writers take turns through the engine's lock, each write is one
// transaction, so a reader never sees half of one.
namespace lumeso::records {

enum class OpenError {
    None,
    Missing,       // no file at that path
    NotDatabase,   // not an SQLite database, or one the engine cannot read
    Damaged,       // a database file that is shorter than its header says (cut off)
    NotExamTable,  // a database without the exam table, or with a layout of another program
    InUse,         // another program holds the file
    NotConverted,  // an earlier layout of this program, in a file that cannot be written
    // A department's database on a server (server.h):
    BadAddress,      // not a connection URI libpq can read
    DriverMissing,   // QtSql's PostgreSQL driver is not installed
    ServerDown,      // no server answered at that address
    PasswordNeeded,  // the server wants a password and none was given
    WrongPassword,   // the server refused the user name or the password
    NoSuchDatabase,  // the server has no database of that name
    NoRights,        // the user may not connect to the database or read its exams
    TlsRequired,     // the server takes encrypted connections only, and the URI turned encryption off
    TlsUnavailable,  // the URI asks for encryption, and the server offers none
};

// The words a window or the command line shows for a failed open (empty for None).
QString openErrorMessage(OpenError error);

// How open() may use the file.
enum class Access {
    Automatic,  // read-only when the file or its folder cannot be written, else read-write
    ReadOnly,
};

// How the caller will read the file. A window reads the same pages again and again; a
// command reads each once and ends, so mapping the file and a large page cache, which pay
// off from the second pass, only cost it time.
enum class Reads { Repeatedly, Once };

// What create() does with a file already at the path.
enum class ExistingFile {
    Keep,      // refuse: the caller did not ask whether to replace it
    Replace,   // replace it, unless another program has it open
    SetAside,  // as Replace, but the former file stays beside it (replacedFileName())
};

enum class CreateResult {
    Created,
    Exists,  // a file is there and ExistingFile::Keep was passed
    InUse,   // another program has the file open: it is left alone
    Failed,  // the folder cannot be written, or the path is a folder
    // A department's database on a server:
    OtherTables,   // the database holds tables of something else: the exam tables go only into an empty one
    NoRights,      // the user may not create tables there
    NotConnected,  // no connection: the open error tells why
};

// The words for a create that did not succeed (empty for Created).
QString createResultMessage(CreateResult result);

// Where ExistingFile::SetAside keeps the file it replaces at that time:
// "exams.edb" → "exams.replaced-20261214-093000.edb".
QString replacedFileName(const QString& path, const QDateTime& time);

// One row as the tree loads it (never the picture).
struct TreeRow {
    int number = 0;  // 项目编号
    int index = 0;   // 项目索引
    int parent = -1;
    QString text;  // 项目名称
    int picture = 0;
    int selectedPicture = 0;
    // The row's identity while it exists, whatever renumbering moves it (内容键).
    qint64 key = 0;
};

// The rows a tree shows before any node is opened: every year (父项索引 -1) and every row
// whose parent is a year (the months), in table order, and the number of rows in the table.
// The rows between two of them (a month's exams) are read when their node is opened.
struct TreeOutline {
    QList<TreeRow> rows;
    int rowCount = 0;
};

// The pictures of a node after it was expanded or collapsed.
struct NodePictures {
    int picture = 0;
    int selectedPicture = 0;
};

enum class NodeKind { Exam, Month, Year };

// The count the tree menu shows for a node: its day, month or year.
struct NodeCount {
    NodeKind kind = NodeKind::Exam;
    int count = 0;
};

class ExamStore {
public:
    ExamStore();
    ~ExamStore();
    ExamStore(const ExamStore&) = delete;
    ExamStore& operator=(const ExamStore&) = delete;

    // Writes an empty exam table to path, replacing a file there only once the new one is
    // complete, and only when asked to and no other program has it open (replacing a file
    // in use would leave that program writing into a file that is gone).
    [[nodiscard]] static CreateResult create(const QString& path, ExistingFile existing);
    // Creates the exam tables in the empty database on a server at uri. A database that
    // already holds them is left alone (Exists): a department's archive is never replaced.
    [[nodiscard]] static CreateResult createOnServer(const QString& uri, const QString& password,
                                                     OpenError& connectionError);
    // The form callers used before the choice existed: replaces an idle file.
    [[nodiscard]] static bool create(const QString& path) {
        return create(path, ExistingFile::Replace) == CreateResult::Created;
    }
    // The number of exams in the exam database at path, read without holding it; none when
    // it cannot be read as one (another program holds it, or it is another kind of file).
    [[nodiscard]] static std::optional<int> examCountOf(const QString& path);

    // The salted hash of the login password kept in the database at path, read without
    // holding it; none when the file keeps no password (older files) or cannot be read.
    [[nodiscard]] static std::optional<QString> passwordHashOf(const QString& path);
    // The same for the open store, and writing it; an empty hash removes the password. A
    // server's database keeps none (its roles decide): writing fails there.
    [[nodiscard]] std::optional<QString> passwordHash() const;
    WriteError setPasswordHash(const QString& hash);

    // Opens the file; a store already open is closed first. A file in an earlier layout of
    // this program's own (one table with the 25 columns, or two tables) is brought to the
    // current one at once, in one transaction: only old versions ask the user first.
    // A location that is a connection URI (server::isServerLocation) opens the department's
    // database with the password given (none: libpq's own means); it is read-only for a
    // user who may not add exams.
    [[nodiscard]] OpenError open(const QString& path, Access access = Access::Automatic,
                                 Reads reads = Reads::Repeatedly, const QString& password = {});
    void close();
    bool isOpen() const;
    bool isReadOnly() const;
    // The file's path, or the server's URI.
    QString path() const;
    // Whether the database is a department's on a server, which other rooms change too.
    bool isShared() const;
    // Whether the connection to the server was lost: every call fails until reconnect().
    bool connectionLost() const;
    // Opens the same server database again, with the password given at open(); the store
    // stays as it was (its connection lost) when the server does not answer yet.
    [[nodiscard]] OpenError reconnect();

    // A table of an old version: a column 科别 or 住址, or no column 地址标识. The user is
    // asked before upgrade() runs.
    [[nodiscard]] bool needsUpgradeQuestion() const;
    // The name callers used before files of this program's own earlier layouts were
    // converted without asking.
    [[nodiscard]] bool needsUpgrade() const { return needsUpgradeQuestion(); }
    // Renames 科别 to 送检科室 and 住址 to 地址 and moves every row into the three tables, the
    // columns the old table lacks (地址标识) blank. All in one transaction; false leaves the
    // file unchanged.
    [[nodiscard]] bool upgrade();

    [[nodiscard]] int rowCount() const;

    // Files the exam under the last year node and its last month node when they match the
    // exam date, otherwise under new nodes appended at the end. Returns the exam row's
    // 项目索引, or none when nothing could be written (the file is then unchanged). The rows
    // added, new year and month nodes included, run from the former rowCount() to it.
    WriteResult<int> archive(const ExamForm& exam);

    // Every row in table order, as the tree loads them.
    [[nodiscard]] QList<TreeRow> treeRows() const;
    // The same rows handed over one at a time, for a reader that keeps none of them.
    void forEachTreeRow(const std::function<void(const TreeRow&)>& visit) const;
    [[nodiscard]] std::optional<TreeRow> treeRow(int index) const;
    // The years and months, read in one state of the table.
    [[nodiscard]] TreeOutline treeOutline() const;
    // The rows with 项目索引 first … last, in table order.
    [[nodiscard]] QList<TreeRow> treeRows(int first, int last) const;

    // Calls changed, from the event loop, whenever another program has committed a change
    // to the exams of a shared database (a room filing, deleting or importing), until
    // context goes or the connection closes; after reconnect() the new connection is
    // watched by calling this again. False where nobody else changes the database (a
    // room's file) or the server does not let the connection listen.
    bool watchOthersChanges(QObject* context, const std::function<void()>& changed) const;

    // The exam shown for the tree item with that index; none for a year or month node or
    // a missing row (the record view is then emptied).
    [[nodiscard]] std::optional<ExamRecord> exam(int index) const;
    // The table's last row when it is an exam (the exam just archived).
    [[nodiscard]] std::optional<ExamRecord> lastExam() const;

    // The identity (检查标识) of the exam at that 项目索引; none for a year or month node or
    // a missing row. Identities are random UUIDs, lowercase without braces, never reused: a
    // view, a queue or a link that holds one finds its exam again after any deletion and
    // renumbering, or learns that it is gone.
    [[nodiscard]] std::optional<QString> examUuid(int index) const;
    // Where the exam with that identity stands now; none once it was deleted.
    [[nodiscard]] std::optional<int> indexOfExam(const QString& uuid) const;
    // The exam with that identity, none once it was deleted.
    [[nodiscard]] std::optional<ExamRecord> examByUuid(const QString& uuid) const;
    // Where the row with that 内容键 (TreeRow::key, SearchHit::key) stands now; none once it
    // was deleted.
    [[nodiscard]] std::optional<int> indexOfKey(qint64 key) const;

    // Writes 展开项目 and swaps a node's closed pictures 4/5 for the open 6/7 on expanding,
    // and back on collapsing. Returns the node's pictures afterwards. An exam row is not
    // written (only year and month rows carry the flag); read-only, the pictures are
    // returned as they would be and nothing is written.
    WriteResult<NodePictures> setExpanded(int index, bool expanded);

    // The 项目索引 of the row and of each ancestor up to its year node, nearest first.
    [[nodiscard]] QList<int> pathToRoot(int index) const;

    // The last index d of the subtree a..d of the node with index a.
    [[nodiscard]] std::optional<int> subtreeEnd(int index) const;
    // The count of the exam's day, the month's or the year's exams; none for a missing row.
    [[nodiscard]] std::optional<NodeCount> count(int index) const;
    // Deletes the node and its subtree, renumbers the later rows and closes the parent's
    // open picture, in one transaction. Returns the index of the item to select afterwards,
    // -1 when the table is then empty; an error when nothing was deleted.
    WriteResult<int> deleteSubtree(int index);
    // The same for the node with that 内容键 (TreeRow::key), found where it stands when the
    // writers' lock is held: whatever another room deleted meanwhile, this node and no other
    // goes; Failed when it is gone already.
    struct Deletion {
        int index = 0;     // where the node stood
        int selected = 0;  // the item to select afterwards, -1 for an empty table
    };
    WriteResult<Deletion> deleteNode(qint64 key);

    // The open connection, for readers such as the search.
    QSqlDatabase database() const;

private:
    OpenError openFile(const QString& path, Access access, Reads reads);
    OpenError openServer(const QString& uri, Access access, const QString& password);
    bool bringUpToDate();
    // Why a write failed: a lost connection, or a statement the engine refused (with the
    // engine's words for it).
    WriteFailure writeFailure() const;
    WriteResult<Deletion> deleteAt(const std::function<std::optional<int>()>& findIndex);
    QString connectionName_;
    QString path_;
    // Kept in memory only, for reconnect().
    QString password_;
    bool readOnly_ = false;
};

// The message text of a count, e.g. "此月人数为：12".
QString countMessage(const NodeCount& count);

}  // namespace lumeso::records
