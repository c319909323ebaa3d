/*
 * Keeps the PACS send queue as rows of one table in the exam database and moves each row through
 * its states. enqueue, retryNow and resume make a row due; nextDue and nextWake let a caller find
 * work; begin marks the row 发送中 and builds a SendJob; transmit does the blocking exchange; finish,
 * or a later recordReport, writes the outcome. States are stored as words from kStateWords and
 * times as UTC ISO text, with an empty string meaning no automatic try. A row's 事务UID ties a try
 * to its commitment, so finish and recordReport change a row only while its stored transaction
 * still matches.
 */
#include "dicom/send_queue.h"

#include "dicom/uids.h"
#include "records/engine.h"
#include "records/exam_store.h"
#include "records/schema.h"
#include "records/sql.h"

#include <QSqlQuery>
#include <QVariant>

#include <array>

namespace lumeso::dicom {

namespace sql = records::sql;

namespace {

// queuedExam reads these by position: 0 identity, 1 state, 2 attempts, 3 last try, 4 next try, 5
// reason. Reordering here means reordering there.
const QString kColumns = QStringLiteral("检查标识, 状态, 尝试次数, 上次尝试, 下次尝试, 原因");

// Indexed by the SendState value, so the order must follow the enum, Waiting at 0 through Failed
// at 4. These words are what the table stores, so changing one strands rows already written with
// the old word.
const std::array<QString, 5> kStateWords = {QStringLiteral("待发送"),
                                            QStringLiteral("发送中"),
                                            QStringLiteral("已发送"),
                                            QStringLiteral("已归档"),
                                            QStringLiteral("失败")};

// .at throws std::out_of_range for a value cast in from outside the five enum values.
QString word(SendState state) { return kStateWords.at(static_cast<size_t>(state)); }

// A stored word not found in kStateWords reads back as Waiting rather than failing the row.
SendState stateOf(const QString& text) {
    for (size_t i = 0; i < kStateWords.size(); ++i)
        if (kStateWords.at(i) == text)
            return static_cast<SendState>(i);
    return SendState::Waiting;
}

// An invalid time becomes the empty string, which the queries take as "no automatic try". Valid
// times are turned to UTC first, so every stamp has one form and the text comparisons in nextDue
// and nextWake order them as times.
QString stamp(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QString(QLatin1String(""));
}

// Inverse of stamp: empty text gives an invalid QDateTime.
QDateTime timeOf(const QString& text) {
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate).toUTC();
}

// For example, 2 attempts at 10:00 UTC gives a stamp for 10:05 UTC, since retryDelay(2) is 5
// minutes, or 300 seconds.
QString retryStamp(int attempts, const QDateTime& now) {
    return stamp(now.addSecs(std::chrono::seconds(retryDelay(attempts)).count()));
}

QueuedExam queuedExam(const QSqlQuery& query) {
    QueuedExam row;
    row.uuid = query.value(0).toString();
    row.state = stateOf(query.value(1).toString());
    row.attempts = query.value(2).toInt();
    row.lastTry = timeOf(query.value(3).toString());
    row.nextTry = timeOf(query.value(4).toString());
    row.reason = query.value(5).toString();
    return row;
}

// The row a try leaves: state, reason and when the queue tries again by itself.
struct RowAfter {
    SendState state;
    QString reason;
    // True makes finish set the next try from retryDelay; false leaves 下次尝试 empty, so the row
    // waits for a report or a user action.
    bool tryAgain;
};

// A send error is retried. Committed archives the row. Refused fails it with no automatic retry.
// Awaited stays Sent and is retried, so the commitment is asked for again if no report comes.
// Unsupported stays Sent and is never retried.
RowAfter rowAfter(const SendResult& result) {
    if (!result.sendError.isEmpty())
        return {SendState::Failed, result.sendError, true};
    const Commitment& commitment = result.commitment;
    switch (commitment.state) {
    case Commitment::State::Committed:
        return {SendState::Archived, QString(), false};
    case Commitment::State::Refused:
        return {SendState::Failed, commitment.reason, false};
    case Commitment::State::Awaited:
        return {SendState::Sent, QStringLiteral("PACS已收到，正在等待PACS确认归档。"), true};
    case Commitment::State::Unsupported:
        return {SendState::Sent, commitment.reason, false};
    case Commitment::State::NotAsked:
        break;
    }
    // Any state that leaves the switch lands here: the objects went but no commitment was
    // obtained. The row stays Sent and is retried, and begin then builds a job that skips the
    // objects because the row is Sent.
    return {SendState::Sent, QStringLiteral("PACS已收到，但未能请求归档确认：%1").arg(commitment.reason), true};
}

}  // namespace

QString sendStateText(SendState state) { return word(state); }

std::chrono::minutes retryDelay(int attempts) {
    using std::chrono::minutes;
    // attempts is the count stored by begin, after the try. 0 or 1 gives 1 minute, 2 gives 5, and
    // 3 or more give 30.
    return attempts <= 1 ? minutes(1) : attempts == 2 ? minutes(5) : minutes(30);
}

// With sendsObjects false, nothing is stored and the commitment is requested at once. A send
// failure returns before any commitment request, so result.commitment keeps its default.
SendResult transmit(const Connection& connection, const SendJob& job, int reportWaitSeconds) {
    SendResult result;
    if (job.sendsObjects) {
        const Outcome<QStringList> sent = sendExam(connection, job.package);
        if (!sent) {
            result.sendError = sent.error();
            return result;
        }
    }
    result.commitment = requestCommitment(connection, job.transactionUid, sentObjects(job.package), reportWaitSeconds);
    return result;
}

SendQueue::SendQueue(records::ExamStore& store) : store_(store) {}

// A room's file of an earlier version may lack the table; a department's database has it
// from the start, and its rooms may not change the tables.
bool SendQueue::ensureTable() const {
    // True when the table already exists or was just created. On false, each caller fails or
    // returns an empty result.
    const QSqlDatabase db = store_.database();
    const records::Engine& engine = records::engineOf(db);
    return !engine.objectType(db, QStringLiteral("PACS发送队列")).isEmpty()
           || sql::exec(db, records::createSendQueueSql(engine));
}

// The upsert resets a row that is already queued to Waiting, with zero tries, an empty reason and
// a due time of now. The WHERE on the conflict branch leaves a 发送中 row untouched, so a try in
// progress keeps its state and finish can still match it.
bool SendQueue::enqueue(const QString& uuid, const QDateTime& now) {
    return ensureTable()
           && sql::exec(store_.database(),
                        QStringLiteral("INSERT INTO PACS发送队列 (检查标识, 状态, 下次尝试) VALUES (?, ?, ?) "
                                       "ON CONFLICT (检查标识) DO UPDATE SET 状态 = excluded.状态, 尝试次数 = 0, "
                                       "下次尝试 = excluded.下次尝试, 原因 = '' WHERE 状态 <> ?"),
                        {uuid, word(SendState::Waiting), stamp(now), word(SendState::Sending)});
}

// Keeps attempts and reason, unlike enqueue. Moving the row to Waiting matters: begin sends
// objects whenever the state is not Sent, so a Sent row sends its objects again.
bool SendQueue::retryNow(const QString& uuid, const QDateTime& now) {
    return ensureTable()
           && sql::exec(
               store_.database(),
               QStringLiteral("UPDATE PACS发送队列 SET 状态 = ?, 下次尝试 = ? WHERE 检查标识 = ? AND 状态 <> ?"),
               {word(SendState::Waiting), stamp(now), uuid, word(SendState::Sending)});
}

// entries() returns no rows when the table is missing, so this is then true with nothing done. It
// stops at the first failed delete, which leaves the later rows in place.
bool SendQueue::dropDeleted() {
    QStringList gone;
    for (const QueuedExam& row : entries())
        if (!store_.indexOfExam(row.uuid))
            gone.append(row.uuid);
    for (const QString& uuid : std::as_const(gone))
        if (!sql::exec(store_.database(), QStringLiteral("DELETE FROM PACS发送队列 WHERE 检查标识 = ?"), {uuid}))
            return false;
    return true;
}

// Rows left 发送中 by a run that ended mid-try become Waiting. begin cleared their next try, hence
// the OR. Every row with a pending time is made due now. Rows with an empty next try, such as
// Archived or Refused ones, keep their state.
bool SendQueue::resume(const QDateTime& now) {
    return ensureTable()
           && sql::exec(store_.database(),
                        QStringLiteral("UPDATE PACS发送队列 SET 状态 = CASE WHEN 状态 = ? THEN ? ELSE 状态 END, "
                                       "下次尝试 = ? WHERE 状态 = ? OR 下次尝试 <> ''"),
                        {word(SendState::Sending), word(SendState::Waiting), stamp(now), word(SendState::Sending)});
}

std::optional<QueuedExam> SendQueue::entry(const QString& uuid) const {
    if (!ensureTable())
        return std::nullopt;
    QSqlQuery query = sql::run(
        store_.database(), QStringLiteral("SELECT %1 FROM PACS发送队列 WHERE 检查标识 = ?").arg(kColumns), {uuid});
    if (!query.next())
        return std::nullopt;
    return queuedExam(query);
}

QList<QueuedExam> SendQueue::entries() const {
    QList<QueuedExam> rows;
    if (!ensureTable())
        return rows;
    QSqlQuery query =
        sql::run(store_.database(), QStringLiteral("SELECT %1 FROM PACS发送队列 ORDER BY 序号").arg(kColumns));
    while (query.next())
        rows.append(queuedExam(query));
    return rows;
}

// Rows whose exam the store no longer has are skipped here but not removed; pendingCount still
// counts them until dropDeleted runs.
QList<PendingExam> SendQueue::pendingExams() const {
    QList<PendingExam> pending;
    for (const QueuedExam& row : entries()) {
        if (row.state == SendState::Archived)
            continue;
        if (const std::optional<records::ExamRecord> exam = store_.examByUuid(row.uuid))
            pending.append({row, exam->index, exam->name, exam->time});
    }
    return pending;
}

int SendQueue::pendingCount() const {
    if (!ensureTable())
        return 0;
    return sql::firstInt(store_.database(),
                         QStringLiteral("SELECT COUNT(*) FROM PACS发送队列 WHERE 状态 <> ?"),
                         {word(SendState::Archived)})
        .value_or(0);
}

// 发送中 rows are left out so a try in progress is not started twice. The `<=` compares UTC text,
// which stamp keeps in one format so it sorts as time.
std::optional<QueuedExam> SendQueue::nextDue(const QDateTime& now) const {
    if (!ensureTable())
        return std::nullopt;
    QSqlQuery query = sql::run(store_.database(),
                               QStringLiteral("SELECT %1 FROM PACS发送队列 WHERE 下次尝试 <> '' AND 下次尝试 <= ? "
                                              "AND 状态 <> ? ORDER BY 序号 LIMIT 1")
                                   .arg(kColumns),
                               {stamp(now), word(SendState::Sending)});
    if (!query.next())
        return std::nullopt;
    return queuedExam(query);
}

// MIN over no rows still yields one NULL row, hence the isNull check.
std::optional<QDateTime> SendQueue::nextWake() const {
    if (!ensureTable())
        return std::nullopt;
    QSqlQuery query =
        sql::run(store_.database(),
                 QStringLiteral("SELECT MIN(下次尝试) FROM PACS发送队列 WHERE 下次尝试 <> '' AND 状态 <> ?"),
                 {word(SendState::Sending)});
    if (!query.next() || query.isNull(0))
        return std::nullopt;
    return timeOf(query.value(0).toString());
}

Outcome<SendJob> SendQueue::begin(const QString& uuid, const PackageSource& packageOf, const QDateTime& now) {
    using Result = dicom::Outcome<SendJob>;
    const std::optional<QueuedExam> queued = entry(uuid);
    if (!queued)
        return Result::failure(QStringLiteral("该检查不在发送队列中。"));
    const std::optional<records::ExamRecord> exam = store_.examByUuid(uuid);
    // An exam deleted from the store loses its queue row here. The delete's own result is ignored.
    if (!exam) {
        (void)sql::exec(store_.database(), QStringLiteral("DELETE FROM PACS发送队列 WHERE 检查标识 = ?"), {uuid});
        return Result::failure(QStringLiteral("该检查已不在数据库中。"));
    }
    // The try counts as soon as it starts, packaging failures included, so their retry delay grows
    // too.
    const int attempts = queued->attempts + 1;
    const dicom::Outcome<ExamPackage> package = packageOf(*exam);
    if (!package) {
        (void)sql::exec(
            store_.database(),
            QStringLiteral("UPDATE PACS发送队列 SET 状态 = ?, 尝试次数 = ?, 上次尝试 = ?, 下次尝试 = ?, "
                           "原因 = ? WHERE 检查标识 = ?"),
            {word(SendState::Failed), attempts, stamp(now), retryStamp(attempts, now), package.error(), uuid});
        return Result::failure(package.error());
    }
    // Only a Sent row, whose objects the PACS already took, skips the objects. Waiting, Failed and
    // any other state send them again.
    SendJob job{uuid, *package, QString(), queued->state != SendState::Sent};
    // A commitment asked for again keeps its transaction, so that a late report of the first
    // request still counts.
    if (!job.sendsObjects)
        job.transactionUid = transactionOf(uuid);
    // A fresh UID is used for every send of objects, and also for a Sent row with no stored
    // transaction.
    if (job.transactionUid.isEmpty())
        job.transactionUid = newUid();
    // Clearing the next try hides the row from nextDue and nextWake while it is 发送中. The stored
    // transaction is what finish and recordReport match on. If this write fails, no job is
    // returned, so nothing is sent without a record.
    if (!sql::exec(store_.database(),
                   QStringLiteral("UPDATE PACS发送队列 SET 状态 = ?, 尝试次数 = ?, 上次尝试 = ?, 下次尝试 = '', "
                                  "事务UID = ? WHERE 检查标识 = ?"),
                   {word(SendState::Sending), attempts, stamp(now), job.transactionUid, uuid}))
        return Result::failure(QStringLiteral("无法在检查数据库中记录发送状态（数据库只读或已损坏）。"));
    return job;
}

bool SendQueue::finish(const SendJob& job, const SendResult& result, const QDateTime& now) {
    // A skipped row returns true: there is nothing to write, not a failure.
    const std::optional<QueuedExam> queued = entry(job.uuid);
    // A report that came meanwhile, a new request or a deletion already decided the row.
    if (!queued || queued->state != SendState::Sending || transactionOf(job.uuid) != job.transactionUid)
        return true;
    const RowAfter after = rowAfter(result);
    // The 事务UID condition repeats the check above inside the write. The retry time uses the
    // attempts begin stored. COALESCE turns a null reason, such as the QString() given for
    // Archived, into an empty string.
    return sql::exec(store_.database(),
                     QStringLiteral("UPDATE PACS发送队列 SET 状态 = ?, 原因 = COALESCE(?, ''), 下次尝试 = ? "
                                    "WHERE 检查标识 = ? AND 事务UID = ?"),
                     {word(after.state),
                      after.reason,
                      after.tryAgain ? retryStamp(queued->attempts, now) : QStringLiteral(""),
                      job.uuid,
                      job.transactionUid});
}

// Only a row still 发送中 or Sent under this transaction matches. A report for an older transaction,
// or for a row re-queued, archived or failed since, finds nothing and returns nullopt.
std::optional<QString> SendQueue::recordReport(const Commitment& report) {
    if (report.transactionUid.isEmpty() || !ensureTable())
        return std::nullopt;
    QSqlQuery query = sql::run(store_.database(),
                               QStringLiteral("SELECT 检查标识 FROM PACS发送队列 WHERE 事务UID = ? AND 状态 IN (?, ?)"),
                               {report.transactionUid, word(SendState::Sending), word(SendState::Sent)});
    if (!query.next())
        return std::nullopt;
    const QString uuid = query.value(0).toString();
    // Every report state other than Committed marks the row Failed, with no automatic retry.
    const bool committed = report.state == Commitment::State::Committed;
    if (!sql::exec(
            store_.database(),
            QStringLiteral("UPDATE PACS发送队列 SET 状态 = ?, 原因 = COALESCE(?, ''), 下次尝试 = '' "
                           "WHERE 检查标识 = ?"),
            {word(committed ? SendState::Archived : SendState::Failed), committed ? QString() : report.reason, uuid}))
        return std::nullopt;
    return uuid;
}

// Gives an empty string when the row is missing. Its callers reach it only after entry found the
// row.
QString SendQueue::transactionOf(const QString& uuid) const {
    QSqlQuery query =
        sql::run(store_.database(), QStringLiteral("SELECT 事务UID FROM PACS发送队列 WHERE 检查标识 = ?"), {uuid});
    return query.next() ? query.value(0).toString() : QString();
}

}  // namespace lumeso::dicom
