/*
 * Runs the command-line program's "dicom" subcommands (echo, worklist, send) as child processes.
 * It checks their exit status, stdout and stderr wording against two kinds of peer: real DICOM
 * tool servers started through DicomServer, and scripted CraftedPeer sessions that misbehave on
 * purpose. initTestCase must run first: it requires the external tools on PATH and points
 * XDG_RUNTIME_DIR at the member runtime_ directory, which every later child inherits. The send
 * tests first archive exams into a fresh exam store in a block that closes the store. They then
 * inspect what the PACS received with dcmdump, dciodvfy, dcm2pdf and pdftotext.
 */
#include "crafted_peer.h"
#include "dicom_servers.h"

#include "dicom/exam_identity.h"
#include "dicom/network.h"
#include "records/exam_store.h"
#include "support/sample_exams.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace lumeso;

namespace {

// Path of the program under test, taken from the LUMESO_CLI macro given at build time; every run
// in this file starts it.
const QString kCli = QStringLiteral(LUMESO_CLI);

// Prefixes the "dicom" command so callers pass only the subcommand and its options; the returned
// Run carries status, out and err as the tests read them.
Run cli(const QStringList& arguments) { return runProgram(kCli, QStringList{QStringLiteral("dicom")} + arguments); }

// The first six entries are host, port and AE title, so callers use `.mid(0, 6)` to drop the
// default five-second timeout and append their own.
QStringList peerArguments(int port, const QString& aeTitle) {
    return {QStringLiteral("--host"),
            QStringLiteral("127.0.0.1"),
            QStringLiteral("--port"),
            QString::number(port),
            QStringLiteral("--aet"),
            aeTitle,
            QStringLiteral("--timeout"),
            QStringLiteral("5")};
}

// Pairs a run with its wall time, which includes process start and any object building, so
// deadline checks leave a margin above the timeout.
struct TimedRun {
    Run run;
    qint64 milliseconds;
};

// The timer starts before the child is launched and stops after it ends.
TimedRun timedCli(const QStringList& arguments) {
    QElapsedTimer timer;
    timer.start();
    Run run = cli(arguments);
    return {run, timer.elapsed()};
}

// A worklist item as a crafted server sends it (implicit VR): its character set, name,
// patient ID and scheduled time today.
QByteArray worklistItem(const QByteArray& characterSet, const QByteArray& name, const QByteArray& patientId,
                        const QByteArray& time) {
    // The scheduled date is always today, so the item passes the program's default date filter;
    // with an empty time the time element is omitted, giving an item with no scheduled time.
    QByteArray step =
        pdu::element(0x0008, 0x0060, QByteArrayLiteral("US"))
        + pdu::element(0x0040, 0x0001, QByteArrayLiteral("LUMESO"))
        + pdu::element(0x0040, 0x0002, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLatin1());
    if (!time.isEmpty())
        step += pdu::element(0x0040, 0x0003, time);
    // An empty characterSet produces an item that declares no character set at all.
    QByteArray set;
    if (!characterSet.isEmpty())
        set += pdu::element(0x0008, 0x0005, characterSet);
    set += pdu::element(0x0010, 0x0010, name) + pdu::element(0x0010, 0x0020, patientId);
    // The step goes into a sequence of undefined length holding one item, closed by an item
    // delimiter and a sequence delimiter, each of length zero.
    set += pdu::tag(0x0040, 0x0100, pdu::kUndefinedLength) + pdu::tag(0xfffe, 0xe000, pdu::kUndefinedLength) + step
           + pdu::tag(0xfffe, 0xe00d, 0) + pdu::tag(0xfffe, 0xe0dd, 0);
    return set;
}

// Status sent with each C-FIND answer that should be followed by more; the final answer in
// worklistTextsAreCleanAndByTime uses 0x0000.
constexpr quint16 kPending = 0xff00;

// Encodes a solid-colour picture of the given size at quality 90; the tests decode the bytes back
// with QImage::fromData, so 320 by 240 later shows up as 240 rows and 320 columns.
QByteArray jpeg(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(30, 160, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 90);
    return bytes;
}

}  // namespace

class TestDicomServers : public QObject {
    Q_OBJECT
private slots:
    // A missing tool fails the whole test case with its name as the message.
    void initTestCase() {
        for (const char* tool : {"storescp", "wlmscpfs", "dump2dcm", "dcmdump", "dcm2pdf", "pdftotext", "dciodvfy"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
        // runtime_ is a member, so this directory outlives every slot; commandsPrintOnlyTheirWords
        // removes the variable again for its own child.
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }

    // Each way a C-ECHO can end, in words.
    void echoAnswersInWords() {
        QTemporaryDir dir;
        // "answering" accepts associations called PACS; "refusing" is started with --refuse and
        // rejects them, giving the "not registered" failure.
        DicomServer answering(QStringLiteral("storescp"), {QStringLiteral("-aet"), QStringLiteral("PACS")}, dir.path());
        DicomServer refusing(QStringLiteral("storescp"), {QStringLiteral("--refuse")}, dir.path());
        QVERIFY(answering.ready() && refusing.ready());
        // Takes the connection but never answers.
        QTcpServer silent;
        // Port 0 lets the system pick a free port; the test never reads or writes on this socket,
        // so a client gets a connection but no reply.
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));

        // A successful echo prints exactly "ok\n" with status 0 and nothing else on stdout.
        const Run ok =
            cli(QStringList{QStringLiteral("echo")} + peerArguments(answering.port(), QStringLiteral("PACS")));
        QCOMPARE(ok.status, 0);
        QCOMPARE(ok.out, QStringLiteral("ok\n"));

        struct Failure {
            const char* name;
            QStringList arguments;
            QString words;
        };
        // Each case must end with status 2, empty stdout, and stderr containing the expected words
        // as a substring. The "no answer" case swaps the timeout to 1 so the message names one
        // second. The "port in the host" case gives --port a free port, so the run can only pass
        // by rejecting the host argument itself.
        const QList<Failure> failures = {
            {"refused",
             peerArguments(refusing.port(), QStringLiteral("PACS")),
             QStringLiteral("DICOM服务器不接受本站的连接，请检查本站AE名称和服务器的AE名称是否已在服务器登记。")},
            {"nothing listening",
             peerArguments(freePort(), QStringLiteral("PACS")),
             QStringLiteral("DICOM服务器拒绝连接，请检查地址和端口。")},
            {"no answer",
             peerArguments(silent.serverPort(), QStringLiteral("PACS")).mid(0, 6)
                 + QStringList{QStringLiteral("--timeout"), QStringLiteral("1")},
             QStringLiteral("DICOM服务器在1秒内没有应答，请检查网络和服务器是否正常运行。")},
            {"port in the host",
             QStringList{QStringLiteral("--host"),
                         QStringLiteral("127.0.0.1:%1").arg(answering.port()),
                         QStringLiteral("--port"),
                         QString::number(freePort()),
                         QStringLiteral("--aet"),
                         QStringLiteral("PACS")},
             QStringLiteral("不能带端口")},
            {"calling title outside Latin-1",
             peerArguments(answering.port(), QStringLiteral("PACS"))
                 + QStringList{QStringLiteral("--calling"), QStringLiteral("超声室")},
             QStringLiteral("本站AE名称“超声室”不能使用")},
            {"called title outside Latin-1",
             peerArguments(answering.port(), QStringLiteral("影像")),
             QStringLiteral("AE名称“影像”不能使用")},
        };
        // Each failure's name goes into the check message, so a broken case is identifiable.
        for (const Failure& failure : failures) {
            const Run run = cli(QStringList{QStringLiteral("echo")} + failure.arguments);
            QVERIFY2(run.status == 2, failure.name);
            QVERIFY2(run.out.isEmpty(), failure.name);
            QVERIFY2(run.err.contains(failure.words),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(failure.name), run.err)));
        }
    }

    // Today's ultrasound items for this station, in the form's terms; another station's,
    // another modality's and another day's items stay out.
    void worklistGivesThisStationsItems() {
        QTemporaryDir dir;
        // worklistFolder yields the folder for the called AE title WLM under dir, or an empty
        // string when it cannot be made.
        const QString folder = worklistFolder(dir.path(), QStringLiteral("WLM"));
        QVERIFY(!folder.isEmpty());
        const QDate today = QDate::currentDate();
        // Five files are written. Only zhang and doe match station LUMESO, modality US and today;
        // other_station, ct and tomorrow each differ in exactly one of those and must stay out of
        // the listing.
        QVERIFY(writeWorklistFile(folder, QStringLiteral("zhang"), zhangSanToday()));
        QVERIFY(writeWorklistFile(
            folder,
            QStringLiteral("doe"),
            worklistDump(QStringLiteral("(0008,0050) SH [ACC002]\n(0010,0010) PN [Doe^Jane]\n(0010,0020) LO [P0002]\n"
                                        "(0010,0040) CS [F]\n(0010,1010) AS [006M]\n(0032,1060) LO [Breast]"),
                         QString(),
                         QStringLiteral("LUMESO"),
                         QStringLiteral("US"),
                         today)));
        QVERIFY(writeWorklistFile(folder,
                                  QStringLiteral("other_station"),
                                  worklistDump(QStringLiteral("(0010,0010) PN [Other^Station]\n(0010,0020) LO [P0003]"),
                                               QString(),
                                               QStringLiteral("US_ROOM2"),
                                               QStringLiteral("US"),
                                               today)));
        QVERIFY(writeWorklistFile(
            folder,
            QStringLiteral("ct"),
            worklistDump(QStringLiteral("(0010,0010) PN [Computed^Tomography]\n(0010,0020) LO [P0004]"),
                         QString(),
                         QStringLiteral("LUMESO"),
                         QStringLiteral("CT"),
                         today)));
        QVERIFY(writeWorklistFile(folder,
                                  QStringLiteral("tomorrow"),
                                  worklistDump(QStringLiteral("(0010,0010) PN [Next^Day]\n(0010,0020) LO [P0005]"),
                                               QString(),
                                               QStringLiteral("LUMESO"),
                                               QStringLiteral("US"),
                                               today.addDays(1))));
        // wlmscpfs answers queries from the files just written under dir.
        DicomServer server(QStringLiteral("wlmscpfs"), worklistServerArguments(dir.path()), dir.path());
        QVERIFY(server.ready());

        const Run listed =
            cli(QStringList{QStringLiteral("worklist")} + peerArguments(server.port(), QStringLiteral("WLM")));
        QCOMPARE(listed.status, 0);
        // Output ends with a newline, so the split leaves a trailing empty string, which is
        // checked and removed. Lines are sorted because the server's order is not fixed. The
        // columns are name, sex, patient ID, accession number, procedure and time; "Doe^Jane"
        // prints as "Doe Jane" and sex F as 女.
        QStringList lines = listed.out.split(u'\n');
        QCOMPARE(lines.takeLast(), QString());
        lines.sort();
        QCOMPARE(lines,
                 (QStringList{QStringLiteral("Doe Jane\t女\tP0002\tACC002\tBreast\t09:00"),
                              QStringLiteral("张三\t男\tP0001\tACC001\t腹部超声\t09:00")}));

        // Asking for tomorrow returns only the Next^Day item; its missing sex and accession number
        // still leave empty tab-separated columns.
        const Run nextDay =
            cli(QStringList{QStringLiteral("worklist")} + peerArguments(server.port(), QStringLiteral("WLM"))
                + QStringList{QStringLiteral("--date"), today.addDays(1).toString(Qt::ISODate)});
        QCOMPARE(nextDay.out, QStringLiteral("Next Day\t\tP0005\t\t腹部\t09:00\n"));

        // Calls the library directly with today and station LUMESO to check fields the command
        // does not print.
        const auto worklist = dicom::queryWorklist(
            {{QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("WLM")}}, {today, QStringLiteral("LUMESO")});
        QVERIFY2(worklist, qPrintable(worklist.error()));
        QVERIFY(worklist->notice.isEmpty());
        const QList<dicom::WorklistItem>* items = &worklist->items;
        QCOMPARE(items->size(), 2);
        const auto zhangItem = std::find_if(items->begin(), items->end(), [](const dicom::WorklistItem& i) {
            return i.patientId == QLatin1String("P0001");
        });
        QVERIFY(zhangItem != items->end());
        QCOMPARE(zhangItem->birthDate, QDate(1980, 3, 15));
        // Age is computed against today rather than a fixed number, so the check holds on any run
        // date.
        QCOMPARE(zhangItem->age.number, dicom::ageOn(QDate(1980, 3, 15), today).number);
        QCOMPARE(zhangItem->age.unit, QStringLiteral("岁"));
        QCOMPARE(zhangItem->department, QStringLiteral("消化内科"));
        QCOMPARE(zhangItem->requestingDoctor, QStringLiteral("李四"));
        QCOMPARE(zhangItem->studyInstanceUid, QStringLiteral("1.2.826.0.1.3680043.2.1"));
        // Zhang's item carries an admission number, so the label is 住院号 with ADM77. Doe's has
        // none, so the label falls back to 门诊号 and the number equals the patient ID P0002.
        QCOMPARE(zhangItem->addressLabel(), QStringLiteral("住院号"));
        QCOMPARE(zhangItem->addressNumber(), QStringLiteral("ADM77"));
        QCOMPARE(zhangItem->scheduled, QDateTime(today, QTime(9, 0)));
        const auto doeItem = std::find_if(items->begin(), items->end(), [](const dicom::WorklistItem& i) {
            return i.patientId == QLatin1String("P0002");
        });
        QVERIFY(doeItem != items->end());
        QCOMPARE(doeItem->addressLabel(), QStringLiteral("门诊号"));
        QCOMPARE(doeItem->addressNumber(), QStringLiteral("P0002"));

        // The server rejects an unknown called title; the message names the worklist server, not
        // the PACS.
        const Run unknown =
            cli(QStringList{QStringLiteral("worklist")} + peerArguments(server.port(), QStringLiteral("NOT_HERE")));
        QCOMPARE(unknown.status, 2);
        QCOMPARE(
            unknown.err,
            QStringLiteral("工作列表服务器不接受本站的连接，请检查本站AE名称和服务器的AE名称是否已在服务器登记。\n"));
    }

    // An archived exam reaches the PACS as a picture and a report in one study; a PACS that
    // is down loses nothing, and sending again replaces the same objects.
    void sendReachesThePacs() {
        QTemporaryDir dir;
        // A non-ASCII database file name exercises path handling in the child.
        const QString db = dir.filePath(QStringLiteral("检查.edb"));
        const QString received = dir.filePath(QStringLiteral("pacs"));
        QVERIFY(QDir().mkpath(received));
        int plainIndex = 0;
        int linkedIndex = 0;
        {
            records::ExamStore store;
            QVERIFY(records::ExamStore::create(db));
            QCOMPARE(store.open(db), records::OpenError::None);
            // A four-character name, a time with seconds and both doctors, as the files carry them.
            records::ExamForm exam = sampleExam();
            exam.date = QDateTime(QDate(2024, 7, 9), QTime(10, 15, 30));
            exam.name = QStringLiteral("欧阳娜娜");
            exam.address = QStringLiteral("ZY1024");
            exam.requestingDoctor = QStringLiteral("钱医生");
            exam.examiningDoctor = QStringLiteral("孙医生");
            // The picture is decoded from JPEG bytes so the exam holds an image of a known size.
            exam.picture = QImage::fromData(jpeg(320, 240));
            plainIndex = *store.archive(exam);
            // The second exam reuses the form with another name, sex male and no picture; it is
            // the one linked to the worklist item below.
            exam.name = QStringLiteral("张三");
            exam.sex = QStringLiteral("男");
            exam.picture = QImage();
            linkedIndex = *store.archive(exam);
            dicom::WorklistItem item;
            item.patientName = QStringLiteral("张三");
            item.sex = QStringLiteral("男");
            item.patientId = QStringLiteral("P0001");
            item.accessionNumber = QStringLiteral("ACC001");
            item.studyInstanceUid = QStringLiteral("1.2.826.0.1.3680043.2.1");
            item.requestedProcedure = QStringLiteral("腹部超声");
            // After linking, sending this exam uses the item's patient ID, accession number, study
            // UID and procedure instead of the form's own values.
            QVERIFY(dicom::linkWorklistItem(store.database(), *store.exam(linkedIndex), item));
        }
        const auto send = [&](int port, int index) {
            return cli(QStringList{QStringLiteral("send"), db, QString::number(index)}
                       + peerArguments(port, QStringLiteral("PACS")));
        };

        // With nothing listening, send fails in words naming the PACS server. The following db
        // show proves the exam is still in the database.
        const Run down = send(freePort(), plainIndex);
        QCOMPARE(down.status, 2);
        QCOMPARE(down.err, QStringLiteral("PACS服务器拒绝连接，请检查地址和端口。\n"));
        QVERIFY(runProgram(kCli, {QStringLiteral("db"), QStringLiteral("show"), db, QString::number(plainIndex)})
                    .out.contains(QStringLiteral("欧阳娜娜")));

        // With -od, storescp writes every received object into the received folder.
        DicomServer pacs(QStringLiteral("storescp"),
                         {QStringLiteral("-aet"), QStringLiteral("PACS"), QStringLiteral("-od"), received},
                         dir.path());
        QVERIFY(pacs.ready());
        const Run sent = send(pacs.port(), plainIndex);
        QVERIFY2(sent.status == 0, qPrintable(sent.err));
        // The output is one UID per line, image first and report second; the file names below rely
        // on that order.
        const QStringList uids = sent.out.trimmed().split(u'\n');
        QCOMPARE(uids.size(), 2);

        const QString image = QDir(received).filePath(QStringLiteral("SC.") + uids.at(0));
        const QString report = QDir(received).filePath(QStringLiteral("PDF.") + uids.at(1));
        const QString imageDump = runProgram(QStringLiteral("dcmdump"), {image}).out;
        const QString reportDump = runProgram(QStringLiteral("dcmdump"), {report}).out;
        // Both objects carry the same patient and study attributes. The character set is ISO_IR
        // 192, which carries the Chinese names. The patient ID ZY1024 comes from exam.address
        // because this exam is not linked. The date and time 20240709 and 101530 come from
        // 2024-07-09 10:15:30 with the seconds kept.
        for (const QString& dump : {imageDump, reportDump}) {
            QCOMPARE(attribute(dump, QStringLiteral("0008,0005")), QStringLiteral("ISO_IR 192"));
            QCOMPARE(attribute(dump, QStringLiteral("0010,0010")), QStringLiteral("欧阳娜娜"));
            QCOMPARE(attribute(dump, QStringLiteral("0010,0020")), QStringLiteral("ZY1024"));
            QCOMPARE(attribute(dump, QStringLiteral("0010,0040")), QStringLiteral("F"));
            QCOMPARE(attribute(dump, QStringLiteral("0010,1010")), QStringLiteral("033Y"));
            QCOMPARE(attribute(dump, QStringLiteral("0008,0020")), QStringLiteral("20240709"));
            QCOMPARE(attribute(dump, QStringLiteral("0008,0030")), QStringLiteral("101530"));
            QCOMPARE(attribute(dump, QStringLiteral("0008,0090")), QStringLiteral("钱医生"));
            QCOMPARE(attribute(dump, QStringLiteral("0032,1033")), QStringLiteral("妇科"));
        }
        // One study holding two series: the study UID is equal, the series UIDs differ.
        QCOMPARE(attribute(imageDump, QStringLiteral("0020,000d")), attribute(reportDump, QStringLiteral("0020,000d")));
        QVERIFY(attribute(imageDump, QStringLiteral("0020,000e"))
                != attribute(reportDump, QStringLiteral("0020,000e")));
        QCOMPARE(attribute(imageDump, QStringLiteral("0008,0016")), QStringLiteral("=SecondaryCaptureImageStorage"));
        QCOMPARE(attribute(imageDump, QStringLiteral("0008,0018")), uids.at(0));
        // Rows 240 and columns 320 come from jpeg(320, 240).
        QCOMPARE(attribute(imageDump, QStringLiteral("0028,0010")), QStringLiteral("240"));
        QCOMPARE(attribute(imageDump, QStringLiteral("0028,0011")), QStringLiteral("320"));
        QCOMPARE(attribute(imageDump, QStringLiteral("0028,0004")), QStringLiteral("RGB"));
        QCOMPARE(attribute(reportDump, QStringLiteral("0008,0016")), QStringLiteral("=EncapsulatedPDFStorage"));
        // Both objects as a validator of the standard's modules sees them: no errors.
        for (const QString& object : {image, report}) {
            const Run verified = runProgram(QStringLiteral("dciodvfy"), {object});
            QVERIFY2(!(verified.out + verified.err)
                          .contains(QRegularExpression(QStringLiteral("^Error"), QRegularExpression::MultilineOption)),
                     qPrintable(verified.err));
        }

        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        // The PDF is extracted from the report object and must be a whole file from its header to
        // its end marker.
        QCOMPARE(runProgram(QStringLiteral("dcm2pdf"), {report, pdf}).status, 0);
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        const QByteArray pdfBytes = pdfFile.readAll();
        QVERIFY(pdfBytes.startsWith("%PDF-"));
        QVERIFY(pdfBytes.trimmed().endsWith("%%EOF"));
        // The length recorded in the object must equal the size of the extracted file, and its
        // text must contain a phrase from the sample report.
        QCOMPARE(attribute(reportDump, QStringLiteral("0042,0015")).toLongLong(), pdfBytes.size());
        const QString pdfText = runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out;
        QVERIFY2(pdfText.contains(QStringLiteral("子宫大小正常")), qPrintable(pdfText));

        // Sent again: the same objects, replaced in place.
        const Run again = send(pacs.port(), plainIndex);
        QCOMPARE(again.status, 0);
        QCOMPARE(again.out, sent.out);
        QCOMPARE(QDir(received).entryList(QDir::Files).size(), 2);

        // Taken from the worklist: the item's patient, accession number and study; no
        // picture, so the report alone.
        const Run linked = send(pacs.port(), linkedIndex);
        QVERIFY2(linked.status == 0, qPrintable(linked.err));
        const QStringList linkedUids = linked.out.trimmed().split(u'\n');
        QCOMPARE(linkedUids.size(), 1);
        const QString linkedDump =
            runProgram(QStringLiteral("dcmdump"), {QDir(received).filePath(QStringLiteral("PDF.") + linkedUids.at(0))})
                .out;
        // P0001, ACC001, the study UID and the procedure come from the linked worklist item, not
        // from the form.
        QCOMPARE(attribute(linkedDump, QStringLiteral("0010,0020")), QStringLiteral("P0001"));
        QCOMPARE(attribute(linkedDump, QStringLiteral("0008,0050")), QStringLiteral("ACC001"));
        QCOMPARE(attribute(linkedDump, QStringLiteral("0020,000d")), QStringLiteral("1.2.826.0.1.3680043.2.1"));
        QCOMPARE(attribute(linkedDump, QStringLiteral("0008,1030")), QStringLiteral("腹部超声"));
    }

    // No server can keep a worklist query past its deadline (by more than a second), fill
    // memory, or end the program: answers without end are cut at the item limit, a server
    // that stops answering or trickles runs into the deadline, and answers nested too deep
    // or too large are refused in words.
    void worklistFromHostilePeers() {
        // One item with no character set, reused by the endless-answer cases.
        const QByteArray item = worklistItem({}, QByteArrayLiteral("Endless^Patient"), "P1", "0900");
        struct Case {
            const char* name;
            CraftedPeer::Script script;
            int status;
            QString words;  // on stderr
            int lines;      // on stdout
        };
        const QList<Case> cases = {
            {"pending answers as fast as possible",
             [&item](CraftedPeer::Session& peer) {
                 // An id of 0 means the association or the request failed. The loop ends only when
                 // a send fails, that is, once the client has closed.
                 const quint16 id = peer.acceptAssociation() ? peer.readRequest() : 0;
                 while (id != 0 && peer.sendFindResponse(id, kPending, item)) {
                 }
             },
             0,
             QStringLiteral(
                 "工作列表服务器送来的预约超过1000项，只列出了先收到的1000项，请联系信息科检查工作列表的设置。"),
             1000},
            {"pending answers once a second",
             [&item](CraftedPeer::Session& peer) {
                 const quint16 id = peer.acceptAssociation() ? peer.readRequest() : 0;
                 while (id != 0 && peer.sendFindResponse(id, kPending, item))
                     peer.idle(1000);
             },
             2,
             QStringLiteral("工作列表服务器在2秒内没有应答，请检查网络和服务器是否正常运行。"),
             0},
            {"association accepted, query never answered",
             [](CraftedPeer::Session& peer) {
                 if (peer.acceptAssociation() && peer.readRequest() != 0)
                     peer.idle(10000);
             },
             2,
             QStringLiteral("工作列表服务器在2秒内没有应答"),
             0},
            {"association never answered",
             [](CraftedPeer::Session& peer) { peer.idle(10000); },
             2,
             QStringLiteral("工作列表服务器在2秒内没有应答"),
             0},
            {"20,000 nested sequences",
             [](CraftedPeer::Session& peer) {
                 const quint16 id = peer.acceptAssociation() ? peer.readRequest() : 0;
                 // A single answer nesting 20,000 sequences must be refused as malformed rather
                 // than parsed recursively.
                 if (id != 0 && peer.sendFindResponse(id, kPending, pdu::nestedSequences(20000)))
                     peer.idle(10000);
             },
             2,
             QStringLiteral("工作列表服务器的应答格式有误，已拒收，请联系信息科。"),
             0},
            {"an answer of 4 MB",
             [](CraftedPeer::Session& peer) {
                 const quint16 id = peer.acceptAssociation() ? peer.readRequest() : 0;
                 // 4 << 20 is 4,194,304 bytes for one name, which must be refused as too large.
                 if (id != 0
                     && peer.sendFindResponse(id, kPending, pdu::element(0x0010, 0x0010, QByteArray(4 << 20, 'A'))))
                     peer.idle(10000);
             },
             2,
             QStringLiteral("工作列表服务器的应答过大，已停止接收，请联系信息科。"),
             0},
        };
        // Each case gets a fresh peer and a two-second timeout; what collects name, duration,
        // status and stderr for any failure message.
        for (const Case& hostile : cases) {
            CraftedPeer peer(hostile.script);
            QVERIFY(peer.port() > 0);
            const TimedRun query = timedCli(QStringList{QStringLiteral("worklist")}
                                            + peerArguments(peer.port(), QStringLiteral("WLM")).mid(0, 6)
                                            + QStringList{QStringLiteral("--timeout"), QStringLiteral("2")});
            const QString what = QStringLiteral("%1: %2 ms, status %3, %4")
                                     .arg(QString::fromLatin1(hostile.name))
                                     .arg(query.milliseconds)
                                     .arg(query.run.status)
                                     .arg(query.run.err);
            QVERIFY2(query.run.status == hostile.status, qPrintable(what));
            // 3000 ms is the two-second timeout plus the one-second allowance.
            QVERIFY2(query.milliseconds < 3000, qPrintable(what));
            QVERIFY2(query.run.err.contains(hostile.words), qPrintable(what));
            // Stdout lines are counted by newlines: 1000 for the capped case, 0 for every case
            // that fails.
            QVERIFY2(query.run.out.count(u'\n') == hostile.lines, qPrintable(what));
        }
        // RUSAGE_CHILDREN covers every waited-for child of this process so far, including tool
        // servers and earlier slots. ru_maxrss is the largest of them, so one run that filled
        // memory fails here even after its own case passed.
        rusage usage{};
        QCOMPARE(getrusage(RUSAGE_CHILDREN, &usage), 0);
        // The largest child so far, in kB: a few tens of MB.
        QVERIFY2(usage.ru_maxrss < 80 * 1024, qPrintable(QString::number(usage.ru_maxrss)));
    }

    // Items as a worklist server in China sends them: GB2312 by ISO 2022 under the single
    // value "ISO 2022 IR 58", a name with CR LF that would split a line, and times out of
    // order; listed by time, decoded, one line each.
    void worklistTextsAreCleanAndByTime() {
        // The peer sends three pending items, then a final success answer, and waits for the
        // client to close.
        CraftedPeer peer([](CraftedPeer::Session& session) {
            const quint16 id = session.acceptAssociation() ? session.readRequest() : 0;
            // The escape prefix is followed by the GB18030 encoder's bytes for the name.
            const QByteArray gb2312Name =
                QByteArrayLiteral("\x1b$)A") + QStringEncoder("GB18030").encode(QStringLiteral("张三"));
            if (id != 0
                && session.sendFindResponse(id, kPending, worklistItem("ISO 2022 IR 58", gb2312Name, "P1", "1030"))
                && session.sendFindResponse(
                    id, kPending, worklistItem({}, QByteArrayLiteral("Li^Si\r\nForged\t\tP9"), "P2", "080000.000"))
                && session.sendFindResponse(
                    id, kPending, worklistItem("ISO_IR 192", QStringLiteral("王五").toUtf8(), "P3", {}))
                && session.sendFindResponse(id, 0x0000))
                session.waitForClose();
        });
        const Run listed =
            cli(QStringList{QStringLiteral("worklist")} + peerArguments(peer.port(), QStringLiteral("WLM")));
        QVERIFY2(listed.status == 0, qPrintable(listed.err));
        QCOMPARE(listed.err, QString());
        // CR, LF and tabs are dropped from the name and the caret becomes a space. Rows sort by
        // time, 08:00 before 10:30, and the item without a time comes last.
        QCOMPARE(listed.out,
                 QStringLiteral("Li SiForgedP9\t\tP2\t\t\t08:00\n"
                                "张三\t\tP1\t\t\t10:30\n"
                                "王五\t\tP3\t\t\t\n"));
    }

    // A PACS that takes the association and then neither reads nor answers: the send of a
    // large picture ends at the deadline, in words.
    void sendEndsAtTheDeadline() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("检查.edb"));
        int index = 0;
        {
            records::ExamStore store;
            QVERIFY(records::ExamStore::create(db));
            QCOMPARE(store.open(db), records::OpenError::None);
            records::ExamForm exam = sampleExam();
            // A 3000 by 2000 picture makes an object large enough that the send cannot finish
            // before the peer stops reading.
            exam.picture = QImage::fromData(jpeg(3000, 2000));
            index = *store.archive(exam);
        }
        // The peer accepts the association, then idles for 20 s without reading or answering.
        CraftedPeer peer([](CraftedPeer::Session& session) {
            if (session.acceptAssociation())
                session.idle(20000);
        });
        const auto send = [&](int port) {
            return timedCli(QStringList{QStringLiteral("send"), db, QString::number(index)}
                            + peerArguments(port, QStringLiteral("PACS")).mid(0, 6)
                            + QStringList{QStringLiteral("--timeout"), QStringLiteral("2")});
        };
        // Making the objects comes before the call and its deadline: measured against a port
        // that refuses at once.
        const TimedRun refused = send(freePort());
        // The refused run's duration covers building the objects with no network wait, so it is
        // the baseline for the deadline check.
        QCOMPARE(refused.run.status, 2);
        const TimedRun sent = send(peer.port());
        QCOMPARE(sent.run.status, 2);
        // The stalled send may take at most the baseline plus 3000 ms: the two-second timeout and
        // one second of margin.
        QVERIFY2(
            sent.milliseconds < refused.milliseconds + 3000,
            qPrintable(QStringLiteral("%1 ms, %2 ms without a peer").arg(sent.milliseconds).arg(refused.milliseconds)));
        QCOMPARE(sent.run.err, QStringLiteral("PACS服务器在2秒内没有应答，请检查网络和服务器是否正常运行。\n"));
    }

    // Without XDG_RUNTIME_DIR a command still prints only its own words.
    void commandsPrintOnlyTheirWords() {
        QTemporaryDir dir;
        DicomServer answering(QStringLiteral("storescp"), {QStringLiteral("-aet"), QStringLiteral("PACS")}, dir.path());
        QVERIFY(answering.ready());
        // QProcess is used directly so the child's environment can differ from the one
        // initTestCase set.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removes the XDG_RUNTIME_DIR that initTestCase put into this process's environment, and
        // the platform setting, before the child starts.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(kCli,
                      QStringList{QStringLiteral("dicom"), QStringLiteral("echo")}
                          + peerArguments(answering.port(), QStringLiteral("PACS")));
        QVERIFY(process.waitForFinished(30000));
        // Stderr must be byte-for-byte empty, so any warning printed because of the missing
        // variable fails the test.
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.readAllStandardOutput(), QByteArray("ok\n"));
    }

private:
    // Its path is exported as XDG_RUNTIME_DIR in initTestCase and lives as long as the test
    // object.
    QTemporaryDir runtime_;
};

// Runs the slots without a GUI application; the .moc include is required because Q_OBJECT is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDicomServers)
#include "test_dicom_servers.moc"
