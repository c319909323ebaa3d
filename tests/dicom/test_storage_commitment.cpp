/*
 * Exercises storage commitment against local DICOM peers. A helper builds a one-exam database with
 * a picture and packages it the way it is sent. Most tests start a CommitmentListener on a free
 * station port, and its handler feeds a CommitmentInbox. The objects go out with sendExam, and
 * requestCommitment reports only whether the request was taken. The PACS's verdict arrives later
 * on an association of its own, and waitFor picks it out of the inbox by transaction UID. Other
 * tests cover a store-only peer, a peer that is down, which AE titles the listener admits, and how
 * fast a listener frees its port.
 */
#include "orthanc_server.h"

#include "dicom/exam_package.h"
#include "dicom/network.h"
#include "dicom/storage_commitment.h"
#include "dicom/uids.h"
#include "records/exam_store.h"
#include "report/logo.h"
#include "report/record_report.h"
#include "support/sample_exams.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeso;

namespace {

// An archived exam with a picture, packaged as it is sent.
dicom::ExamPackage examPackage(const QString& folder) {
    records::ExamStore store;
    const QString file = QDir(folder).filePath(QStringLiteral("检查.edb"));
    // Any failure to create, open, archive or package gives a default ExamPackage, and the test
    // catches it through the empty reportUid.
    if (!records::ExamStore::create(file) || store.open(file) != records::OpenError::None)
        return {};
    records::ExamForm form =
        examOn(QStringLiteral("2024-07-09 10:15:30"), QStringLiteral("欧阳娜娜"), QStringLiteral("女"));
    form.description = QStringLiteral("肝脏大小形态正常。");
    // The picture makes the package carry an image as well as the report, so a PACS that keeps
    // everything holds two instances.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    form.picture = picture;
    // archive gives the new exam's index, and exam reads the stored record back, so the package is
    // built from what the database holds rather than from the form.
    const std::optional<int> index = store.archive(form);
    const std::optional<records::ExamRecord> exam = index ? store.exam(*index) : std::nullopt;
    if (!exam)
        return {};
    const report::Logo logo{report::LogoKind::BuiltIn, 0, 0, 0, 0, report::builtInLogo()};
    const auto package =
        dicom::packageExam(store.database(),
                           *exam,
                           report::recordReport(*exam, QStringLiteral("报告"), logo, report::Paper::K16),
                           {QStringLiteral("LUMESO-"), {}, {}});
    return package ? *package : dicom::ExamPackage{};
}

// Every request goes to the loopback address under the called AE title PACS, from the station
// title LUMESO that the listeners below expect.
dicom::Connection pacsAt(int port) {
    return {{QStringLiteral("127.0.0.1"), port, QStringLiteral("PACS")}, QStringLiteral("LUMESO"), 5};
}

}  // namespace

class TestStorageCommitment : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // All three programs must be found on the PATH, because the tests launch them as peers or
        // clients.
        for (const char* tool : {"Orthanc", "storescp", "echoscu"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
        // The runtime folder lives in the member runtime_, so it stays in place for every test of
        // the run.
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }

    // The PACS keeps what it took: its report, on an association of its own to the
    // station's port, names the request and says so. A PACS that took the objects and did
    // not keep them says which reason.
    void pacsReportsWhetherItKeptTheObjects() {
        // The same exchange runs twice, with a fresh folder, port and PACS each time: once with a
        // PACS that keeps the objects and once with one told not to.
        for (const bool keeps : {true, false}) {
            QTemporaryDir dir;
            const dicom::ExamPackage package = examPackage(dir.path());
            QVERIFY(!package.identity.reportUid.isEmpty());
            dicom::CommitmentInbox reports;
            QString problem;
            const int stationPort = freePort();
            // The listener must be up before the request, because the PACS reports on its own
            // association to this port, which it learns through options.stationPort.
            const auto listener = dicom::CommitmentListener::start(
                stationPort, QStringLiteral("LUMESO"), QStringLiteral("PACS"), reports.handler(), &problem);
            QVERIFY2(listener, qPrintable(problem));
            OrthancServer::Options options;
            options.stationPort = stationPort;
            options.keepsObjects = keeps;
            OrthancServer pacs(dir.path(), options);
            QVERIFY(pacs.ready());

            const auto sent = dicom::sendExam(pacsAt(pacs.dicomPort()), package);
            // Commitment is asked only for objects that were actually sent.
            QVERIFY2(sent, qPrintable(sent.error()));
            const QString transaction = dicom::newUid();
            const dicom::Commitment asked =
                dicom::requestCommitment(pacsAt(pacs.dicomPort()), transaction, dicom::sentObjects(package), 0);
            // Awaited means the PACS accepted the request, and the verdict itself comes later
            // through the listener rather than in this reply.
            QVERIFY2(asked.state == dicom::Commitment::State::Awaited, qPrintable(asked.reason));
            // Waits at most 15 seconds for the report that carries this transaction UID. A timeout
            // gives nullopt and fails the test.
            const std::optional<dicom::Commitment> reported = reports.waitFor(transaction, QDeadlineTimer(15000));
            QVERIFY(reported);
            if (keeps) {
                QCOMPARE(reported->state, dicom::Commitment::State::Committed);
                // Two instances: the picture and the report.
                QCOMPARE(pacs.instanceUids().size(), 2);
            } else {
                QCOMPARE(reported->state, dicom::Commitment::State::Refused);
                QCOMPARE(reported->reason,
                         QStringLiteral("PACS未确认保存此检查（PACS中找不到已发送的图像或报告），请重发。"));
            }
        }
    }

    // A PACS that stores but offers no storage commitment says so; one that is down is not
    // asked at all.
    void pacsWithoutCommitment() {
        QTemporaryDir dir;
        const dicom::ExamPackage package = examPackage(dir.path());
        // The store-only peer answers as PACS, so the association succeeds but commitment is not
        // offered. requestCommitment then says Unsupported, with a reason in words.
        DicomServer storeOnly(QStringLiteral("storescp"), {QStringLiteral("-aet"), QStringLiteral("PACS")}, dir.path());
        QVERIFY(storeOnly.ready());
        const dicom::Commitment unsupported =
            dicom::requestCommitment(pacsAt(storeOnly.port()), dicom::newUid(), dicom::sentObjects(package), 1);
        QCOMPARE(unsupported.state, dicom::Commitment::State::Unsupported);
        QVERIFY2(unsupported.reason.contains(QStringLiteral("不支持存储确认")), qPrintable(unsupported.reason));

        // Nothing listens on a fresh free port, so the connection fails, nothing is asked, and the
        // state is NotAsked with a non-empty reason.
        const dicom::Commitment down =
            dicom::requestCommitment(pacsAt(freePort()), dicom::newUid(), dicom::sentObjects(package), 1);
        QCOMPARE(down.state, dicom::Commitment::State::NotAsked);
        QVERIFY(!down.reason.isEmpty());
    }

    // The listener takes associations only from the PACS's AE title to the station's; a port
    // already taken is refused in words.
    void listenerTakesOnlyThePacs() {
        dicom::CommitmentInbox reports;
        const int port = freePort();
        const auto listener =
            dicom::CommitmentListener::start(port, QStringLiteral("LUMESO"), QStringLiteral("PACS"), reports.handler());
        QVERIFY(listener);
        // echoscu exits with status 0 only when the listener accepts the echo association for the
        // given calling and called titles.
        const auto echo = [port](const QString& calling, const QString& called) {
            return runProgram(QStringLiteral("echoscu"),
                              {QStringLiteral("-aet"),
                               calling,
                               QStringLiteral("-aec"),
                               called,
                               QStringLiteral("127.0.0.1"),
                               QString::number(port)})
                .status;
        };
        QCOMPARE(echo(QStringLiteral("PACS"), QStringLiteral("LUMESO")), 0);
        // A wrong calling title and a wrong called title are each refused, even though the same
        // port accepted PACS to LUMESO.
        QVERIFY(echo(QStringLiteral("INTRUDER"), QStringLiteral("LUMESO")) != 0);
        QVERIFY(echo(QStringLiteral("PACS"), QStringLiteral("OTHER")) != 0);

        QString problem;
        // The first listener still holds the port, so a second start on it fails and fills in the
        // problem text, with the port number in it.
        QVERIFY(!dicom::CommitmentListener::start(
            port, QStringLiteral("LUMESO"), QStringLiteral("PACS"), reports.handler(), &problem));
        QCOMPARE(problem, QStringLiteral("无法在本站端口%1上接收PACS的存储确认：该端口已被占用。").arg(port));
    }

    // Stopping a listener returns at once and gives its port back: a window restarting it
    // for new settings, or closing, does not wait for the toolkit's one-second tick.
    void listenerStopsAtOnce() {
        dicom::CommitmentInbox reports;
        const int port = freePort();
        QElapsedTimer cycles;
        cycles.start();
        // Each listener is destroyed at the end of its loop pass, so every start after the first
        // succeeds only if the previous stop gave the port back. Ten cycles within 3 seconds
        // leaves about 300 milliseconds for each.
        for (int cycle = 0; cycle < 10; ++cycle) {
            QString problem;
            const auto listener = dicom::CommitmentListener::start(
                port, QStringLiteral("LUMESO"), QStringLiteral("PACS"), reports.handler(), &problem);
            QVERIFY2(listener, qPrintable(problem));
        }
        QVERIFY2(cycles.elapsed() < 3000, qPrintable(QString::number(cycles.elapsed())));
    }

private:
    QTemporaryDir runtime_;
};

QTEST_MAIN(TestStorageCommitment)
#include "test_storage_commitment.moc"
