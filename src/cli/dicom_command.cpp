/*
 * Implements the dicom subcommands. echo and worklist parse name/value options into a Connection
 * and ask the server directly. send and flush go through the exam database's send queue: send
 * first enqueues one exam by its index, and flush first drops deleted entries and lists the
 * pending exams. Both then hand the uuids to tryQueued, which opens the file once to begin jobs,
 * transmits them with the file closed, optionally collects storage commitment reports through a
 * listener, and opens the file again to record the outcomes. dicomCommand picks the subcommand by
 * its first word and passes it the remaining arguments.
 */
#include "cli/commands.h"
#include "cli/exam_file.h"

#include "dicom/exam_package.h"
#include "dicom/network.h"
#include "dicom/send_queue.h"
#include "dicom/storage_commitment.h"
#include "records/exam_store.h"
#include "report/logo.h"
#include "report/record_report.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QMap>

#include <cstdio>

#include <functional>
#include <map>

namespace lumeso::cli {

namespace {

// Returned through fail whenever the arguments of any subcommand cannot be parsed.
const QString kUsage =
    QStringLiteral("用法：dicom echo --host H --port P --aet AET\n"
                   "      dicom worklist --host H --port P --aet AET [--date YYYY-MM-DD]\n"
                   "      dicom send FILE INDEX --host H --port P --aet AET [--paper 16k|a4] [--title 标题]\n"
                   "                 [--id-prefix 前缀]（本站发给无号患者的患者ID前缀，默认 呼叫AE-）\n"
                   "                 [--commit [--listen 端口]]\n"
                   "      dicom queue FILE\n"
                   "      dicom flush FILE --host H --port P --aet AET [--paper 16k|a4] [--title 标题]\n"
                   "                 [--id-prefix 前缀] [--commit [--listen 端口]]\n"
                   "      共同选项：[--calling AET]（默认 LUMESO） [--timeout 秒]（默认 10）");

// "--name value" pairs; none when a name is not among the allowed or a value is missing.
std::optional<QMap<QString, QString>> options(const QStringList& args, const QStringList& allowed) {
    QMap<QString, QString> found;
    // An odd count means some name lacks its value; for example ["--host", "h", "--port"] is
    // refused before the loop could read past the end.
    if (args.size() % 2 != 0)
        return std::nullopt;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString name = args.at(i);
        // Names are looked up without their leading dashes, so "--host" must appear as "host" in
        // allowed; a bare value in a name slot fails here.
        if (!name.startsWith(QLatin1String("--")) || !allowed.contains(name.mid(2)))
            return std::nullopt;
        // QMap::insert replaces, so a repeated option keeps its last value.
        found.insert(name.mid(2), args.at(i + 1));
    }
    return found;
}

const QStringList kConnectionOptions = {QStringLiteral("host"),
                                        QStringLiteral("port"),
                                        QStringLiteral("aet"),
                                        QStringLiteral("calling"),
                                        QStringLiteral("timeout")};

// The port must parse as an integer, but its range is not checked here. The calling title falls
// back to dicom::kDefaultAeTitle, and the timeout keeps the Connection's own value unless one is
// given.
std::optional<dicom::Connection> connection(const QMap<QString, QString>& given, dicom::ServerRole role) {
    dicom::Connection result;
    result.role = role;
    bool portOk = false;
    result.peer.host = given.value(QStringLiteral("host"));
    result.peer.port = given.value(QStringLiteral("port")).toInt(&portOk);
    result.peer.aeTitle = given.value(QStringLiteral("aet"));
    result.callingAeTitle = given.value(QStringLiteral("calling"), QString::fromLatin1(dicom::kDefaultAeTitle));
    // Starts true so that an absent --timeout is not an error.
    bool timeoutOk = true;
    if (given.contains(QStringLiteral("timeout")))
        result.timeoutSeconds = given.value(QStringLiteral("timeout")).toInt(&timeoutOk);
    // The lower bound on the timeout also covers the Connection's own value; "--timeout 0" or a
    // non-numeric port yields none.
    if (result.peer.host.isEmpty() || !portOk || result.peer.aeTitle.isEmpty() || !timeoutOk
        || result.timeoutSeconds < 1)
        return std::nullopt;
    return result;
}

int echoCommand(const QStringList& args) {
    const auto given = options(args, kConnectionOptions);
    const auto peer = given ? connection(*given, dicom::ServerRole::Any) : std::nullopt;
    if (!peer)
        return fail(kUsage);
    if (const dicom::Outcome<dicom::Done> answer = dicom::echo(*peer); !answer)
        return fail(answer.error());
    print(QStringLiteral("ok\n"));
    return 0;
}

int worklistCommand(const QStringList& args) {
    const auto given = options(args, kConnectionOptions + QStringList{QStringLiteral("date")});
    const auto peer = given ? connection(*given, dicom::ServerRole::Worklist) : std::nullopt;
    // Without --date the query is for today. A --date that is not ISO gives an invalid QDate and
    // so the usage text.
    const QDate date = given && given->contains(QStringLiteral("date"))
                           ? QDate::fromString(given->value(QStringLiteral("date")), Qt::ISODate)
                           : QDate::currentDate();
    if (!peer || !date.isValid())
        return fail(kUsage);
    // The query is made with the chosen day and the calling AE title.
    const auto worklist = dicom::queryWorklist(*peer, {date, peer->callingAeTitle});
    if (!worklist)
        return fail(worklist.error());
    QString lines;
    // Each item becomes one tab-separated line, and the time column is empty when no valid
    // scheduled time came back.
    for (const dicom::WorklistItem& item : worklist->items)
        lines += QStringList{item.patientName,
                             item.sex,
                             item.patientId,
                             item.accessionNumber,
                             item.requestedProcedure,
                             item.scheduled.isValid() ? item.scheduled.toString(QStringLiteral("HH:mm")) : QString()}
                     .join(u'\t')
                 + u'\n';
    print(lines);
    // The notice goes to stderr, so stdout holds only the item lines.
    if (!worklist->notice.isEmpty())
        std::fputs((worklist->notice + u'\n').toUtf8().constData(), stderr);
    return 0;
}

// How the exams of send and flush go: where to, with which report and station patient IDs,
// whether to wait for the PACS's commitment and where its later report comes.
struct Sending {
    dicom::Connection connection;
    QString title;
    report::Paper paper = report::Paper::K16;
    QString patientIdPrefix;
    bool waitsForCommitment = false;
    // A value of 0 means no listener; tryQueued starts one only when this is above zero.
    int listenPort = 0;

    // What the queue sends of an exam of that store.
    dicom::SendQueue::PackageSource packager(records::ExamStore& store) const {
        dicom::PacsSettings station;
        station.stationAeTitle = connection.callingAeTitle;
        station.patientIdPrefix = patientIdPrefix;
        // Only the station prefix that PacsSettings derives from the calling title and
        // patientIdPrefix is filled; the other two members stay empty.
        const dicom::StationPatientIds ids{station.stationPatientIdPrefix(), {}, {}};
        // The store is captured by reference, so the source is usable only while that store is
        // open; title and paper are copied into the lambda.
        return [&store, ids, title = title, paper = paper](const records::ExamRecord& exam) {
            const report::Logo logo{report::LogoKind::BuiltIn, 0, 0, 0, 0, report::builtInLogo()};
            return dicom::packageExam(store.database(), exam, report::recordReport(exam, title, logo, paper), ids);
        };
    }
};

// The sending options of args; none when one is unknown or they do not go together
// ("--listen" only with "--commit").
std::optional<Sending> sendingOptions(QStringList args) {
    Sending sending;
    // --commit takes no value and is removed first, so what remains can be read as name/value
    // pairs. removeAll counts every occurrence.
    sending.waitsForCommitment = args.removeAll(QStringLiteral("--commit")) > 0;
    // --listen is removed together with its value before options() sees the list. A missing value,
    // 0, 70000, or --listen without --commit is each refused.
    const qsizetype listen = args.indexOf(QStringLiteral("--listen"));
    if (listen >= 0) {
        bool portOk = false;
        sending.listenPort = args.value(listen + 1).toInt(&portOk);
        if (!portOk || sending.listenPort < 1 || sending.listenPort > 65535 || !sending.waitsForCommitment)
            return std::nullopt;
        args.remove(listen, 2);
    }
    const auto given =
        options(args,
                kConnectionOptions
                    + QStringList{QStringLiteral("paper"), QStringLiteral("title"), QStringLiteral("id-prefix")});
    const auto peer = given ? connection(*given, dicom::ServerRole::Pacs) : std::nullopt;
    // The paper defaults to 16k; any other word but a4 is refused.
    const QString paper = given ? given->value(QStringLiteral("paper"), QStringLiteral("16k")) : QString();
    if (!peer || (paper != QLatin1String("16k") && paper != QLatin1String("a4")))
        return std::nullopt;
    sending.connection = *peer;
    // This default title is used when no --title is given.
    sending.title = given->value(QStringLiteral("title"), QStringLiteral("XX医院超声影像报告单"));
    sending.paper = paper == QLatin1String("a4") ? report::Paper::A4 : report::Paper::K16;
    // Left empty when not given; the packager passes it on through PacsSettings.
    sending.patientIdPrefix = given->value(QStringLiteral("id-prefix"));
    return sending;
}

// What one try of a queued exam left: the exam's row afterwards (none when the exam is
// gone), or why the try could not start.
struct Tried {
    QString uuid;
    std::optional<dicom::QueuedExam> row;
    // Set when begin refused the exam or when the transmission reported a sendError.
    QString error;
    QStringList instanceUids;  // the objects sent
};

// Used whenever the queue cannot write a state into the exam database.
const QString kStateNotRecorded = QStringLiteral("无法在检查数据库中记录发送状态（数据库只读或已损坏）。");

// One try of each exam, in the order given. The file is held only to take the tries from
// the queue and to record what they brought, not while the network works. With
// waitsForCommitment each try waits up to the timeout for the PACS's report, on the same
// association or on the listening port. None when the file or the port cannot be used (the
// reason is printed).
std::optional<QList<Tried>> tryQueued(const QString& file, const QStringList& uuids, const Sending& sending) {
    QList<Tried> tried;
    QList<dicom::SendJob> jobs;
    // First pass: an exam whose begin fails is put into tried at once, with its current row and
    // the error, and is never transmitted. So tried lists those exams first and then the
    // transmitted ones in their given order.
    const int taken = withStore(file, records::Access::Automatic, [&](records::ExamStore& store) {
        dicom::SendQueue queue(store);
        for (const QString& uuid : uuids) {
            const auto job = queue.begin(uuid, sending.packager(store), QDateTime::currentDateTimeUtc());
            if (job)
                jobs.append(*job);
            else
                tried.append({uuid, queue.entry(uuid), job.error(), {}});
        }
        return 0;
    });
    // withStore has already printed the reason for a nonzero status.
    if (taken != 0)
        return std::nullopt;

    dicom::CommitmentInbox inbox;
    std::unique_ptr<dicom::CommitmentListener> listener;
    // The listener is started only when a port was given and there is at least one job to wait
    // for.
    if (sending.listenPort > 0 && !jobs.isEmpty()) {
        QString problem;
        listener = dicom::CommitmentListener::start(sending.listenPort,
                                                    sending.connection.callingAeTitle,
                                                    sending.connection.peer.aeTitle,
                                                    inbox.handler(),
                                                    &problem);
        if (!listener) {
            fail(problem);
            return std::nullopt;
        }
    }
    // Without --commit no report is waited for at all.
    const int reportWait = sending.waitsForCommitment ? sending.connection.timeoutSeconds : 0;
    QList<dicom::SendResult> results;
    for (const dicom::SendJob& job : std::as_const(jobs))
        results.append(dicom::transmit(sending.connection, job, listener ? 0 : reportWait));
    // The reports that come to the listening port, all awaited until one timeout.
    QList<std::optional<dicom::Commitment>> reports;
    // All jobs share one deadline: with a timeout of 10 and three awaited reports, the waits
    // together last at most ten seconds, not thirty.
    const QDeadlineTimer deadline(std::chrono::seconds{reportWait});
    for (qsizetype i = 0; i < jobs.size(); ++i)
        reports.append(listener && results.at(i).commitment.state == dicom::Commitment::State::Awaited
                           ? inbox.waitFor(jobs.at(i).transactionUid, deadline)
                           : std::nullopt);
    // The port is closed before the file is reopened to record the outcomes.
    listener.reset();

    const int recorded = withStore(file, records::Access::Automatic, [&](records::ExamStore& store) {
        dicom::SendQueue queue(store);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (qsizetype i = 0; i < jobs.size(); ++i) {
            const dicom::SendJob& job = jobs.at(i);
            // A failed finish ends the second pass, and tryQueued then returns none.
            if (!queue.finish(job, results.at(i), now))
                return fail(kStateNotRecorded);
            if (reports.at(i))
                (void)queue.recordReport(*reports.at(i));
            QStringList uids;
            // UIDs are listed only when the send had no error, so callers treat an empty list as
            // meaning nothing was sent.
            if (results.at(i).sendError.isEmpty())
                for (const dicom::SentObject& object : dicom::sentObjects(job.package))
                    uids.append(object.instanceUid);
            tried.append({job.uuid, queue.entry(job.uuid), results.at(i).sendError, uids});
        }
        return 0;
    });
    if (recorded != 0)
        return std::nullopt;
    return tried;
}

// An exam counts as committed only when its row after the try is in the Archived state.
bool committed(const Tried& tried) { return tried.row && tried.row->state == dicom::SendState::Archived; }

// Why the exam is not in the PACS, or not yet committed, in words.
QString reasonOf(const Tried& tried) {
    // The try's own error takes precedence over the reason stored on the row.
    if (!tried.error.isEmpty())
        return tried.error;
    return tried.row ? tried.row->reason : QStringLiteral("该检查已不在数据库中。");
}

// Queues the exam, then sends it as the queue would; prints the SOP instance UIDs sent, and
// with --commit "committed" once the PACS has committed to keeping them, else the reason.
int sendCommand(const QStringList& args) {
    bool indexOk = false;
    // The arguments are FILE, then INDEX, then options. With fewer than two arguments, or an INDEX
    // that is not an integer, indexOk stays false and the usage text is returned.
    const int index = args.size() >= 2 ? args.at(1).toInt(&indexOk) : 0;
    const std::optional<Sending> sending = indexOk ? sendingOptions(args.mid(2)) : std::nullopt;
    if (!sending)
        return fail(kUsage);
    QString uuid;
    // The exam is enqueued in its own open of the file, before tryQueued reopens it.
    const int queued = withStore(args.at(0), records::Access::Automatic, [&](records::ExamStore& store) {
        const std::optional<QString> found = store.examUuid(index);
        if (!found)
            return fail(QStringLiteral("项目索引 %1 不是一条检查记录").arg(index));
        uuid = *found;
        if (!dicom::SendQueue(store).enqueue(uuid, QDateTime::currentDateTimeUtc()))
            return fail(QStringLiteral("无法把检查加入发送队列（数据库只读或已损坏）。"));
        return 0;
    });
    if (queued != 0)
        return queued;
    const std::optional<QList<Tried>> tried = tryQueued(args.at(0), {uuid}, *sending);
    // The reason was already printed on tryQueued's failing path, so only the status is returned.
    if (!tried)
        return 2;
    // Exactly one uuid went in, and each uuid yields exactly one entry, so first() exists.
    const Tried& exam = tried->first();
    // An empty list means begin failed or the send reported an error.
    if (exam.instanceUids.isEmpty())
        return fail(reasonOf(exam));
    print(exam.instanceUids.join(u'\n') + u'\n');
    // Without --commit, getting the objects sent is enough, whatever state the row is in.
    if (!sending->waitsForCommitment)
        return 0;
    if (!committed(exam))
        return fail(reasonOf(exam));
    print(QStringLiteral("committed\n"));
    return 0;
}

// The exams not yet 已归档, one line each: identity, 项目索引, name, state, tries, reason.
int queueCommand(const QStringList& args) {
    if (args.size() != 1)
        return fail(kUsage);
    // The file is opened read-only, so listing the queue never changes it.
    return withStore(args.at(0), records::Access::ReadOnly, [](records::ExamStore& store) {
        QString lines;
        for (const dicom::PendingExam& exam : dicom::SendQueue(store).pendingExams())
            lines += QStringList{exam.queued.uuid,
                                 QString::number(exam.index),
                                 exam.name,
                                 dicom::sendStateText(exam.queued.state),
                                 QString::number(exam.queued.attempts),
                                 exam.queued.reason}
                         .join(u'\t')
                     + u'\n';
        print(lines);
        return 0;
    });
}

// One try of every exam not yet 已归档; prints each one's identity, state and reason.
int flushCommand(const QStringList& args) {
    // The options start after FILE; with no arguments at all the usage text is returned.
    const std::optional<Sending> sending = args.isEmpty() ? std::nullopt : sendingOptions(args.mid(1));
    if (!sending)
        return fail(kUsage);
    QStringList uuids;
    const int listed = withStore(args.at(0), records::Access::Automatic, [&](records::ExamStore& store) {
        dicom::SendQueue queue(store);
        // Deleted exams are dropped before the listing, so they are never tried.
        if (!queue.dropDeleted())
            return fail(kStateNotRecorded);
        for (const dicom::PendingExam& exam : queue.pendingExams())
            uuids.append(exam.queued.uuid);
        return 0;
    });
    if (listed != 0)
        return listed;
    const std::optional<QList<Tried>> tried = tryQueued(args.at(0), uuids, *sending);
    if (!tried)
        return 2;
    QString lines;
    bool allWent = true;
    for (const Tried& exam : *tried) {
        // An exam counts as gone when it is archived, or, without --commit, when its objects were
        // sent; any other exam makes the exit status 2.
        const bool went = committed(exam) || (!sending->waitsForCommitment && !exam.instanceUids.isEmpty());
        allWent = allWent && went;
        lines += QStringList{exam.uuid,
                             exam.row ? dicom::sendStateText(exam.row->state) : QString(),
                             committed(exam) ? QString() : reasonOf(exam)}
                     .join(u'\t')
                 + u'\n';
    }
    print(lines);
    return allWent ? 0 : 2;
}

}  // namespace

int dicomCommand(const QStringList& args) {
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {QStringLiteral("echo"), echoCommand},
        {QStringLiteral("worklist"), worklistCommand},
        {QStringLiteral("send"), sendCommand},
        {QStringLiteral("queue"), queueCommand},
        {QStringLiteral("flush"), flushCommand},
    };
    // A missing or unknown subcommand gives the usage text; the chosen handler gets the arguments
    // without the subcommand word.
    const auto it = args.isEmpty() ? commands.end() : commands.find(args.first());
    if (it == commands.end())
        return fail(kUsage);
    return it->second(args.mid(1));
}

}  // namespace lumeso::cli
