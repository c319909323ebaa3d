#include "crafted_peer.h"
#include "orthanc_server.h"

#include "dicom/pacs_sender.h"
#include "dicom/send_queue.h"
#include "records/exam_store.h"
#include "report/logo.h"
#include "report/record_report.h"
#include "support/sample_exams.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeso;
using dicom::SendState;

namespace {

report::ReportData recordReport(const records::ExamRecord& exam) {
    const report::Logo logo{report::LogoKind::BuiltIn, 0, 0, 0, 0, report::builtInLogo()};
    return report::recordReport(exam, QStringLiteral("报告"), logo, report::Paper::K16);
}

// An exam database in a folder of the test, with exams archived by name and known by identity.
struct Archive {
    QTemporaryDir dir;
    records::ExamStore store;

    QString file() const { return dir.filePath(QStringLiteral("检查.edb")); }
    bool open() {
        return (QFile::exists(file()) || records::ExamStore::create(file()))
               && store.open(file()) == records::OpenError::None;
    }
    QString archive(const QString& name) {
        records::ExamForm form = examOn(QStringLiteral("2024-07-09 10:15:30"), name, QStringLiteral("女"));
        form.description = QStringLiteral("肝脏大小形态正常。");
        const std::optional<int> index = store.archive(form);
        const std::optional<records::ExamRecord> exam = index ? store.exam(*index) : std::nullopt;
        return exam ? exam->uuid : QString();
    }
    dicom::SendQueue::PackageSource packager() {
        return [this](const records::ExamRecord& exam) {
            return dicom::packageExam(store.database(), exam, recordReport(exam), {QStringLiteral("LUMESO-"), {}, {}});
        };
    }
    // The SOP instance UID of each exam's report, as the PACS should hold it.
    QStringList reportUids(const QStringList& uuids) {
        QStringList uids;
        for (const QString& uuid : uuids)
            uids.append(packager()(*store.examByUuid(uuid))->identity.reportUid);
        return uids;
    }
};

dicom::PacsSettings linkedTo(int pacsPort, int stationPort) {
    dicom::PacsSettings settings;
    settings.pacs = {QStringLiteral("127.0.0.1"), pacsPort, QStringLiteral("PACS")};
    settings.stationPort = stationPort;
    return settings;
}

SendState stateOf(dicom::SendQueue& queue, const QString& uuid) {
    const auto row = queue.entry(uuid);
    return row ? row->state : SendState::Waiting;
}

}  // namespace

class TestSendQueue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("Orthanc")).isEmpty());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }

    // The automatic tries wait longer after each failure; "重发" makes a try due at once;
    // an exam already in the PACS is due again when queued again.
    void triesAreDueByTheirDelay() {
        using std::chrono::minutes;
        QCOMPARE(dicom::retryDelay(1), minutes(1));
        QCOMPARE(dicom::retryDelay(2), minutes(5));
        QCOMPARE(dicom::retryDelay(3), minutes(30));
        QCOMPARE(dicom::retryDelay(9), minutes(30));

        Archive archive;
        QVERIFY(archive.open());
        dicom::SendQueue queue(archive.store);
        const QString first = archive.archive(QStringLiteral("甲"));
        const QString second = archive.archive(QStringLiteral("乙"));
        const QDateTime start = QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC);
        QVERIFY(queue.enqueue(first, start) && queue.enqueue(second, start));
        QCOMPARE(queue.nextDue(start)->uuid, first);

        // Two failed tries of the first exam, as a PACS that is down leaves them.
        QDateTime now = start;
        for (const int minutesLater : {1, 5}) {
            const auto job = queue.begin(first, archive.packager(), now);
            QVERIFY(job);
            QCOMPARE(stateOf(queue, first), SendState::Sending);
            QVERIFY(queue.finish(*job, {QStringLiteral("无法连接PACS"), {}}, now));
            QCOMPARE(stateOf(queue, first), SendState::Failed);
            QCOMPARE(queue.entry(first)->nextTry, now.addSecs(60 * minutesLater));
            QCOMPARE(queue.nextDue(now)->uuid, second);
            now = now.addSecs(60 * minutesLater);
        }
        QCOMPARE(queue.entry(first)->attempts, 2);
        QCOMPARE(queue.entry(first)->reason, QStringLiteral("无法连接PACS"));
        QCOMPARE(queue.nextDue(now)->uuid, first);  // the queue's order again

        // A PACS that took the objects and says it did not keep them: no automatic try.
        const auto refused = queue.begin(first, archive.packager(), now);
        QVERIFY(refused);
        dicom::Commitment notKept{dicom::Commitment::State::Refused, refused->transactionUid, QStringLiteral("不保存")};
        QVERIFY(queue.finish(*refused, {QString(), notKept}, now));
        QCOMPARE(stateOf(queue, first), SendState::Failed);
        QVERIFY(!queue.entry(first)->nextTry.isValid());
        QCOMPARE(queue.nextDue(now.addYears(1))->uuid, second);
        QVERIFY(queue.retryNow(first, now));
        QCOMPARE(queue.nextDue(now)->uuid, first);

        // Committed: out of the list of exams not yet in the PACS.
        const auto kept = queue.begin(first, archive.packager(), now);
        QVERIFY(kept);
        QVERIFY(queue.finish(*kept, {QString(), {dicom::Commitment::State::Committed, kept->transactionUid, {}}}, now));
        QCOMPARE(stateOf(queue, first), SendState::Archived);
        QCOMPARE(queue.pendingExams().size(), 1);
        QCOMPARE(queue.pendingExams().first().name, QStringLiteral("乙"));
        QVERIFY(queue.enqueue(first, now));
        QCOMPARE(stateOf(queue, first), SendState::Waiting);
    }

    // Two exams archived while the PACS is down, with the station then closed: started again
    // with the PACS up, it sends both, in order, and both end committed. One left half sent
    // by a run that ended during its try is sent again.
    void sentAfterARestart() {
        Archive archive;
        QVERIFY(archive.open());
        const int stationPort = freePort();
        OrthancServer::Options options;
        options.stationPort = stationPort;
        QStringList exams;
        {
            dicom::SendQueue queue(archive.store);
            for (const QString& name : {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}) {
                exams.append(archive.archive(name));
                QVERIFY(queue.enqueue(exams.last(), QDateTime::currentDateTimeUtc()));
            }
            QVERIFY(queue.begin(exams.last(), archive.packager(), QDateTime::currentDateTimeUtc()));
            QCOMPARE(stateOf(queue, exams.last()), SendState::Sending);
        }
        archive.store.close();

        QTemporaryDir pacsFolder;
        OrthancServer pacs(pacsFolder.path(), options);
        QVERIFY(pacs.ready());
        QVERIFY(archive.open());
        dicom::PacsSender sender(archive.store, archive.packager());
        QCOMPARE(sender.start(linkedTo(pacs.dicomPort(), stationPort)), QString());
        QTRY_VERIFY_WITH_TIMEOUT(sender.queue().pendingExams().isEmpty(), 30000);
        for (const QString& uuid : exams)
            QCOMPARE(stateOf(sender.queue(), uuid), SendState::Archived);
        const QStringList held = pacs.instanceUids();
        QCOMPARE(held.size(), 3);
        QCOMPARE(held, archive.reportUids(exams));
    }

    // Exam A fails while the PACS is down; B, archived once it is up, goes. A is still
    // queued with its reason, and its retry sends A.
    void aFailedExamStaysQueued() {
        Archive archive;
        QVERIFY(archive.open());
        OrthancServer::Options options;
        options.stationPort = freePort();
        options.dicomPort = freePort();
        dicom::PacsSender sender(archive.store, archive.packager());
        QCOMPARE(sender.start(linkedTo(options.dicomPort, options.stationPort)), QString());

        const QString a = archive.archive(QStringLiteral("甲"));
        QVERIFY(sender.enqueue(a));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(sender.queue(), a), SendState::Failed, 15000);
        QVERIFY2(sender.queue().entry(a)->reason.contains(QStringLiteral("PACS服务器拒绝连接，请检查地址和端口。")),
                 qPrintable(sender.queue().entry(a)->reason));
        QVERIFY(sender.queue().entry(a)->nextTry.isValid());

        QTemporaryDir pacsFolder;
        OrthancServer pacs(pacsFolder.path(), options);
        QVERIFY(pacs.ready());
        const QString b = archive.archive(QStringLiteral("乙"));
        QVERIFY(sender.enqueue(b));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(sender.queue(), b), SendState::Archived, 15000);
        QCOMPARE(stateOf(sender.queue(), a), SendState::Failed);
        QCOMPARE(sender.queue().pendingExams().size(), 1);
        QCOMPARE(sender.queue().pendingExams().first().queued.uuid, a);
        QCOMPARE(pacs.instanceUids(), archive.reportUids({b}));

        sender.retry(a);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(sender.queue(), a), SendState::Archived, 15000);
        QCOMPARE(pacs.instanceUids(), archive.reportUids({b, a}));
        QCOMPARE(sender.queue().entry(a)->attempts, 2);

        // Deleting an exam takes it out of the queue.
        QVERIFY(archive.store.deleteSubtree(*archive.store.indexOfExam(a)));
        sender.examsDeleted();
        QVERIFY(!sender.queue().entry(a));
        QVERIFY(sender.queue().entry(b));
    }

    // A PACS that takes the objects and does not keep them: the exam is 失败 with the
    // PACS's reason and stays listed, without automatic tries.
    void pacsThatDoesNotCommit() {
        Archive archive;
        QVERIFY(archive.open());
        const int stationPort = freePort();
        OrthancServer::Options options;
        options.stationPort = stationPort;
        options.keepsObjects = false;
        QTemporaryDir pacsFolder;
        OrthancServer pacs(pacsFolder.path(), options);
        QVERIFY(pacs.ready());
        dicom::PacsSender sender(archive.store, archive.packager());
        QCOMPARE(sender.start(linkedTo(pacs.dicomPort(), stationPort)), QString());
        const QString exam = archive.archive(QStringLiteral("甲"));
        QVERIFY(sender.enqueue(exam));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(sender.queue(), exam), SendState::Failed, 15000);
        const dicom::QueuedExam row = *sender.queue().entry(exam);
        QCOMPARE(row.reason, QStringLiteral("PACS未确认保存此检查（PACS中找不到已发送的图像或报告），请重发。"));
        QVERIFY(!row.nextTry.isValid());
        QCOMPARE(sender.queue().pendingExams().size(), 1);
    }

    // The window closing during a try to a PACS that keeps silent, with the station's port
    // listened on: the sender goes at once, and the exam waits for the next run's try.
    void closingDuringATryEndsIt() {
        Archive archive;
        QVERIFY(archive.open());
        CraftedPeer silent([](CraftedPeer::Session& peer) {
            if (peer.acceptAssociation())
                peer.idle(20000);
        });
        const QString exam = archive.archive(QStringLiteral("甲"));
        auto sender = std::make_unique<dicom::PacsSender>(archive.store, archive.packager());
        QCOMPARE(sender->start(linkedTo(silent.port(), freePort())), QString());
        QVERIFY(sender->enqueue(exam));
        QTRY_COMPARE_WITH_TIMEOUT(silent.connections(), 1, 5000);
        QElapsedTimer closing;
        closing.start();
        sender.reset();
        QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));

        dicom::SendQueue queue(archive.store);
        QVERIFY(queue.resume(QDateTime::currentDateTimeUtc()));
        QCOMPARE(stateOf(queue, exam), SendState::Waiting);
    }

    // lumeso-cli: a send that fails leaves the exam queued with its reason; flush sends
    // what is queued; --commit waits for the report, here on the listening port.
    void commandLine() {
        Archive archive;
        QVERIFY(archive.open());
        const QStringList exams = {archive.archive(QStringLiteral("甲")), archive.archive(QStringLiteral("乙"))};
        const QString file = archive.file();
        const QString firstIndex = QString::number(*archive.store.indexOfExam(exams.at(0)));
        archive.store.close();
        const auto cli = [](const QStringList& arguments) {
            return runProgram(QStringLiteral(LUMESO_CLI), QStringList{QStringLiteral("dicom")} + arguments);
        };
        const auto peer = [](int port) {
            return QStringList{QStringLiteral("--host"),
                               QStringLiteral("127.0.0.1"),
                               QStringLiteral("--port"),
                               QString::number(port),
                               QStringLiteral("--aet"),
                               QStringLiteral("PACS"),
                               QStringLiteral("--timeout"),
                               QStringLiteral("10")};
        };

        const Run down = cli(QStringList{QStringLiteral("send"), file, firstIndex} + peer(freePort()));
        QCOMPARE(down.status, 2);
        QVERIFY2(down.err.contains(QStringLiteral("PACS服务器拒绝连接，请检查地址和端口。")), qPrintable(down.err));
        const Run listed = cli({QStringLiteral("queue"), file});
        QCOMPARE(listed.status, 0);
        const QStringList row = listed.out.trimmed().split(u'\t');
        QCOMPARE(
            row.mid(0, 5),
            (QStringList{exams.at(0), firstIndex, QStringLiteral("甲"), QStringLiteral("失败"), QStringLiteral("1")}));
        QVERIFY(row.value(5).contains(QStringLiteral("PACS服务器拒绝连接，请检查地址和端口。")));

        const int stationPort = freePort();
        OrthancServer::Options options;
        options.stationPort = stationPort;
        QTemporaryDir pacsFolder;
        OrthancServer pacs(pacsFolder.path(), options);
        QVERIFY(pacs.ready());
        const QStringList commit = {
            QStringLiteral("--commit"), QStringLiteral("--listen"), QString::number(stationPort)};
        const Run sent = cli(QStringList{QStringLiteral("send"), file, firstIndex} + peer(pacs.dicomPort()) + commit);
        QVERIFY2(sent.status == 0, qPrintable(sent.err));
        QVERIFY2(sent.out.endsWith(QStringLiteral("\ncommitted\n")), qPrintable(sent.out));
        QCOMPARE(cli({QStringLiteral("queue"), file}).out, QString());

        // The second exam was never queued; queued now and flushed with the first archived.
        QVERIFY(archive.open());
        QVERIFY(dicom::SendQueue(archive.store).enqueue(exams.at(1), QDateTime::currentDateTimeUtc()));
        archive.store.close();
        const Run flushed = cli(QStringList{QStringLiteral("flush"), file} + peer(pacs.dicomPort()) + commit);
        QVERIFY2(flushed.status == 0, qPrintable(flushed.err));
        QCOMPARE(flushed.out, exams.at(1) + QStringLiteral("\t已归档\t\n"));
        QCOMPARE(pacs.instanceUids().size(), 2);
    }

private:
    QTemporaryDir runtime_;
};

QTEST_MAIN(TestSendQueue)
#include "test_send_queue.moc"
