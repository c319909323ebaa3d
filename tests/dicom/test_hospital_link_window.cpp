/*
 * Drives the main window end to end against real DICOM tools on loopback to check the hospital
 * link: settings entry, worklist queries, sending archived exams to a PACS, retries and the list
 * of unarchived exams. Each test builds a `WindowFixture`, and `linkedTo` can write the PACS and
 * worklist settings before the window reads them. The needed servers are started as child programs
 * (wlmscpfs, storescp, an Orthanc wrapper) or as a `CraftedPeer`. Results are read back through
 * the widgets, the store's send queue and dcmdump output of what the PACS wrote to disk. Sends are
 * asynchronous, so most checks poll with generous timeouts.
 */
#include "../ui/window_fixture.h"
#include "crafted_peer.h"
#include "orthanc_server.h"

#include "dicom/dicom_settings.h"
#include "dicom/send_queue.h"
#include "report/report_data.h"
#include "ui/dicom/hospital_link_view.h"
#include "ui/records/records_tab_view.h"
#include "ui/report/report_actions.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace lumeso;
using namespace lumeso::ui;
using namespace lumeso::ui::testing;

namespace {

// Writes the hospital link's settings before the window reads them.
std::function<void(const QString&)> linkedTo(int pacsPort, int worklistPort, int stationPort = 0) {
    // The returned callback receives the settings file path from the fixture. A port of zero or
    // less leaves that peer unset, so `linkedTo(port, 0)` configures only the PACS and keeps the
    // worklist button hidden.
    return [pacsPort, worklistPort, stationPort](const QString& file) {
        // Unset fields keep their defaults; only the station port and the requested peers are
        // filled in.
        dicom::PacsSettings settings;
        settings.stationPort = stationPort;
        if (pacsPort > 0)
            settings.pacs = {QStringLiteral("127.0.0.1"), pacsPort, QStringLiteral("PACS")};
        if (worklistPort > 0)
            settings.worklist = {QStringLiteral("127.0.0.1"), worklistPort, QStringLiteral("WLM")};
        // `QVERIFY` returns from this void lambda on failure, which fails the running test before
        // the window starts.
        QVERIFY(dicom::writePacsSettings(file, settings));
    };
}

// A worklist server with 张三 scheduled today and a PACS writing what it receives into
// received(), both on loopback.
struct HospitalServers {
    // The server arguments and working folder come from `folder`, which is already created and
    // prepared by the time these members are initialised (see the member order below).
    HospitalServers()
        : worklist(QStringLiteral("wlmscpfs"), worklistServerArguments(folder.path()), folder.path()),
          pacs(QStringLiteral("storescp"),
               {QStringLiteral("-aet"), QStringLiteral("PACS"), QStringLiteral("-od"), received()}, folder.path()) {}
    // Places the worklist entry for 张三 under the WLM title and creates the folder storescp writes
    // into. It returns false if any file or folder cannot be made, and the tests check that
    // through `prepared`.
    static bool prepare(const QTemporaryDir& folder) {
        const QString worklistFolder = ::worklistFolder(folder.path(), QStringLiteral("WLM"));
        return writeWorklistFile(worklistFolder, QStringLiteral("zhang"), zhangSanToday())
               && QDir().mkpath(folder.filePath(QStringLiteral("pacs")));
    }
    // The storescp `-od` output folder, so every object the PACS keeps lands here as one file.
    QString received() const { return folder.filePath(QStringLiteral("pacs")); }
    // (patient ID, name, study UID, accession number) of every object received, sorted.
    QStringList patients() const {
        QStringList found;
        for (const QString& file : QDir(received()).entryList(QDir::Files)) {
            // Each file is dumped with dcmdump and the four tags are pulled from the text: patient
            // ID, patient name, study instance UID and accession number, in that order.
            const QString dump = runProgram(QStringLiteral("dcmdump"), {QDir(received()).filePath(file)}).out;
            // Joined with '|' so each entry reads like "LUMESO-1|张三|<study UID>|<accession>",
            // which the tests match by prefix.
            found << QStringList{attribute(dump, QStringLiteral("0010,0020")),
                                 attribute(dump, QStringLiteral("0010,0010")),
                                 attribute(dump, QStringLiteral("0020,000d")),
                                 attribute(dump, QStringLiteral("0008,0050"))}
                         .join(u'|');
        }
        // Sorting makes the order independent of the directory listing, so index 0 is the smallest
        // patient ID.
        found.sort();
        return found;
    }

    // Member order matters: `folder` must exist before `prepared` runs `prepare`, and both must
    // come before the two servers start. This way wlmscpfs finds its entry and storescp finds its
    // output folder at launch. Reordering these members would start the servers against a missing
    // or empty folder.
    QTemporaryDir folder;
    bool prepared = prepare(folder);
    DicomServer worklist;
    DicomServer pacs;
};

// Chooses the first worklist item, answering the question about unarchived work as told.
void chooseFromWorklist(WindowFixture& f) {
    // Picks row 0 in the worklist dialog and accepts it. Any yes/no question about unfiled work is
    // answered by the fixture's `answerYes` setting, not here.
    f.dialogs.driveModal = [](QDialog& dialog) {
        dialog.findChild<QTableWidget*>(s("工作列表表格"))->selectRow(0);
        dialog.accept();
    };
    // The dialog count is recorded before the click so the wait below can tell whether a new
    // dialog appeared.
    const int shown = f.dialogs.shown.size();
    f.control(roles::工作列表按钮)->click();
    // The worklist button becomes enabled again once the query has ended, successfully or not.
    QTRY_VERIFY_WITH_TIMEOUT(f.control(roles::工作列表按钮)->isEnabled(), 15000);
    // Ends when a further dialog has been recorded or the name box holds text. When a name is
    // already typed this holds at once, so callers still poll for the loaded name themselves.
    QTRY_VERIFY_WITH_TIMEOUT(f.dialogs.shown.size() > shown || !f.control(roles::姓名编辑框)->text().isEmpty(), 15000);
}

void typePatient(WindowFixture& f, const char* name, const char* sex) {
    f.control(roles::姓名编辑框)->setText(s(name));
    f.control(roles::性别编辑框)->setText(s(sex));
}

// The button text turning to 记录成功！ right after the click shows that archiving completes
// synchronously. Sending to the PACS happens afterwards.
void archive(WindowFixture& f) {
    auto* button = f.control(roles::记录备案按钮);
    QTRY_VERIFY(button->isEnabled());
    button->click();
    QCOMPARE(button->text(), s("记录成功！"));
}

}  // namespace

class TestHospitalLinkWindow : public QObject {
    Q_OBJECT
private slots:
    // Points the runtime directory at a temporary folder owned by this test object, so it exists
    // for the whole run and is removed with the object.
    void initTestCase() { qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8()); }

    // Nothing configured: the diagnosis tab is as before and nothing is sent; the settings
    // group stands inside its page beside the other groups.
    void offWhenNotConfigured_data() { addLayouts(); }
    // Runs once per layout supplied by `addLayouts`.
    void offWhenNotConfigured() {
        QFETCH(Layout, layout);
        WindowFixture f(layout);
        f.logIn();
        auto* worklist = f.control(roles::工作列表按钮);
        auto* state = f.control(roles::PACS发送状态按钮);
        auto* recordSend = f.control(roles::发送到PACS按钮);
        // The three controls exist in every layout even without settings; they are only hidden.
        QVERIFY(worklist && state && recordSend);
        f.control(roles::姓名编辑框)->setText(s("张三"));
        f.control(roles::性别编辑框)->setText(s("男"));
        archive(f);
        // Even after an archive, none of the hospital-link controls shows when no PACS or worklist
        // is configured.
        QVERIFY(worklist->isHidden() && state->isHidden() && recordSend->isHidden());

        // The window must be shown and exposed so layouts run and geometries are real before they
        // are compared.
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.control(roles::主高级选择夹)->setCurrentIndex(MainWindow::SettingsTab);
        auto* group = f.control(roles::PACS工作列表组);
        QVERIFY(group);
        QWidget* page = group->parentWidget();
        // The group must lie wholly inside its page. The message lists the group's x, y, width and
        // height, then the page size.
        QVERIFY2(page->rect().contains(group->geometry()),
                 qPrintable(QStringLiteral("%1 %2 %3 %4 in %5 %6")
                                .arg(group->x())
                                .arg(group->y())
                                .arg(group->width())
                                .arg(group->height())
                                .arg(page->width())
                                .arg(page->height())));
        // Only direct children of the page that are visible are compared, so hidden siblings may
        // overlap without failing the test.
        for (QWidget* other : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other != group && !other->isHidden())
                QVERIFY2(!other->geometry().intersects(group->geometry()), qPrintable(other->objectName()));
        }
        // Every descendant is checked against the group's own rect, because child geometry is in
        // the parent's coordinates.
        for (QWidget* inside : group->findChildren<QWidget*>())
            QVERIFY2(group->rect().contains(inside->geometry()), qPrintable(inside->objectName()));
    }

    // The settings group stores what is typed and tests a connection in words; a complete
    // worklist row brings the worklist button.
    void settingsGroupStoresAndTests() {
        QTemporaryDir servers;
        // A bare storescp answering as PACS, used only for the connection test. It has no output
        // folder because nothing is sent.
        DicomServer pacs(QStringLiteral("storescp"), {QStringLiteral("-aet"), QStringLiteral("PACS")}, servers.path());
        QVERIFY(pacs.ready());
        WindowFixture f(Layout::Small);
        f.logIn();
        const auto type = [&](const char* role, const QString& text) {
            // `QVERIFY2` inside this lambda only returns from the lambda, so a missing box stops
            // that one entry rather than the whole test.
            auto* box = f.named<QLineEdit>(s(role));
            QVERIFY2(box, role);
            box->setText(text);
            // `setText` does not emit `editingFinished`, which is the signal the settings group
            // saves on, so it is emitted by hand to mimic the user leaving the box.
            emit box->editingFinished();
        };
        type("PACS地址编辑框", QStringLiteral("127.0.0.1"));
        type("PACS端口编辑框", QString::number(pacs.port()));
        type("PACSAE编辑框", QStringLiteral("PACS"));
        type("本站AE编辑框", QStringLiteral("US_ROOM1"));
        type("本站端口编辑框", QStringLiteral("11112"));
        // Reads the file back from disk to prove each edit was written at once, then compares it
        // with the fixture's in-memory settings.
        const dicom::PacsSettings stored = dicom::readPacsSettings(f.settingsFile());
        QCOMPARE(stored.pacs, (dicom::Peer{QStringLiteral("127.0.0.1"), pacs.port(), QStringLiteral("PACS")}));
        QCOMPARE(stored.stationAeTitle, QStringLiteral("US_ROOM1"));
        QCOMPARE(stored.stationPort, 11112);
        QCOMPARE(f.settings.pacs(), stored);

        auto* test = f.control(roles::PACS测试连接按钮);
        test->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.dialogs.shown.isEmpty(), 15000);
        QCOMPARE(f.dialogs.lastText(), s("连接成功：PACS（PACS）已应答。"));
        QVERIFY(test->isEnabled());

        // Only the AE title is set for the worklist, so its connection test must fail, naming the
        // empty address, rather than try to connect.
        type("工作列表AE编辑框", s("工作列表"));
        auto* worklistTest = f.control(roles::工作列表测试连接按钮);
        f.dialogs.shown.clear();
        worklistTest->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.dialogs.shown.isEmpty(), 15000);
        QVERIFY2(f.dialogs.lastText().contains(s("地址为空")), qPrintable(f.dialogs.lastText()));

        auto* worklist = f.control(roles::工作列表按钮);
        QVERIFY(worklist->isHidden());
        // The worklist button appears only once address, port and AE title are all filled in. It
        // stays hidden after each of the first two boxes.
        type("工作列表地址编辑框", QStringLiteral("127.0.0.1"));
        type("工作列表端口编辑框", QStringLiteral("4242"));
        type("工作列表AE编辑框", QStringLiteral("WLM"));
        QVERIFY(!worklist->isHidden());

        // An address with a port in it is refused in words; the stored address stays.
        f.dialogs.shown.clear();
        // "host:port" in the address box is rejected with a dialog. The file still holds the bare
        // address stored at the start.
        type("PACS地址编辑框", QStringLiteral("127.0.0.1:11112"));
        QVERIFY2(f.dialogs.lastText().contains(s("不能带端口")), qPrintable(f.dialogs.lastText()));
        QCOMPARE(dicom::readPacsSettings(f.settingsFile()).pacs.host, QStringLiteral("127.0.0.1"));
    }

    // Closing the window while the worklist server keeps silent ends the query at once
    // instead of waiting for its deadline.
    void closingCancelsTheQuery() {
        // This peer accepts the association and then says nothing for 20 seconds, so the query can
        // only end by cancellation or by its own deadline.
        CraftedPeer silent([](CraftedPeer::Session& peer) {
            if (peer.acceptAssociation())
                peer.idle(20000);
        });
        // Held in a `unique_ptr` so the window can be destroyed mid-query by `window.reset()`
        // while the fixture lives on.
        auto f = std::make_unique<WindowFixture>(Layout::Small, linkedTo(0, silent.port()));
        f->logIn();
        auto* worklist = f->control(roles::工作列表按钮);
        worklist->click();
        // The button text changes synchronously on click; the query itself runs in the background.
        QCOMPARE(worklist->text(), s("查询中…"));
        // Waits until the query has actually connected to the silent peer, plus a short pause, so
        // the close hits an association that is already open.
        QTRY_COMPARE_WITH_TIMEOUT(silent.connections(), 1, 5000);
        QTest::qWait(300);
        QElapsedTimer closing;
        closing.start();
        f->window.reset();
        // Closing must take under 2 seconds, far below the peer's 20-second silence. The elapsed
        // time is printed on failure.
        QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));
    }

    // The user takes the patient from the worklist, archives, and the exam reaches the PACS
    // under the worklist's patient and study.
    void worklistToPacs() {
        QTemporaryDir servers;
        const QString folder = worklistFolder(servers.path(), QStringLiteral("WLM"));
        QVERIFY(writeWorklistFile(folder, QStringLiteral("zhang"), zhangSanToday()));
        // A second entry scheduled today at 07:45, earlier than 张三, tests that the dialog sorts by
        // scheduled time.
        QVERIFY(writeWorklistFile(folder,
                                  QStringLiteral("early"),
                                  worklistDump(QStringLiteral("(0010,0010) PN [Early^Bird]\n(0010,0020) LO [P0009]"),
                                               QString(),
                                               QStringLiteral("LUMESO"),
                                               QStringLiteral("US"),
                                               QDate::currentDate(),
                                               QStringLiteral("0745"))));
        DicomServer worklistServer(QStringLiteral("wlmscpfs"), worklistServerArguments(servers.path()), servers.path());
        const QString received = servers.filePath(QStringLiteral("pacs"));
        QVERIFY(QDir().mkpath(received));
        DicomServer pacs(QStringLiteral("storescp"),
                         {QStringLiteral("-aet"), QStringLiteral("PACS"), QStringLiteral("-od"), received},
                         servers.path());
        QVERIFY(worklistServer.ready() && pacs.ready());

        WindowFixture f(Layout::Small, linkedTo(pacs.port(), worklistServer.port()));
        f.logIn();
        auto* worklist = f.control(roles::工作列表按钮);
        QVERIFY(!worklist->isHidden());
        QStringList rows;
        // Records each row as "time name" from the first two columns and picks row 1. After
        // sorting that row is 张三, not the 07:45 entry.
        f.dialogs.driveModal = [&rows](QDialog& dialog) {
            auto* table = dialog.findChild<QTableWidget*>(s("工作列表表格"));
            for (int row = 0; row < table->rowCount(); ++row)
                rows.append(table->item(row, 0)->text() + u' ' + table->item(row, 1)->text());
            table->selectRow(1);
            dialog.accept();
        };
        worklist->click();
        // Polls the name box because the query and the dialog run asynchronously after the click.
        QTRY_COMPARE_WITH_TIMEOUT(f.control(roles::姓名编辑框)->text(), s("张三"), 15000);
        // By scheduled time, which the list shows first.
        QCOMPARE(rows, (QStringList{s("07:45 Early Bird"), s("09:00 张三")}));
        QCOMPARE(f.control(roles::性别编辑框)->text(), s("男"));
        // The expected age comes from the same `ageOn` helper with the entry's birth date of 15
        // March 1980, so the check holds whatever the current date is.
        QCOMPARE(f.control(roles::年龄编辑框)->text(), dicom::ageOn(QDate(1980, 3, 15), QDate::currentDate()).number);
        QCOMPARE(f.control(roles::岁标签)->text(), s("岁"));
        // After a worklist choice, the label beside the address box reads 住院号 and the box holds
        // the entry's ADM77.
        QCOMPARE(f.control(roles::地址标签)->text(), s("住院号"));
        QCOMPARE(f.control(roles::地址编辑框)->text(), s("ADM77"));
        QCOMPARE(f.control(roles::送检科室组合框)->currentText(), s("消化内科"));
        QCOMPARE(f.control(roles::送检医师组合框)->currentText(), s("李四"));

        archive(f);
        auto* state = f.control(roles::PACS发送状态按钮);
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), s("张三：已发送"), 15000);
        // No diagnosis picture was captured: the report alone.
        const QStringList files =
            QDir(received).entryList({QStringLiteral("SC.*"), QStringLiteral("PDF.*")}, QDir::Files);
        // Expects exactly one file, a PDF. The expected name is built from the first file's own
        // suffix: "PDF." is 4 characters, so `mid(4)` keeps the rest. Any SC file, or a count
        // other than one, makes the lists differ.
        QCOMPARE(files, QStringList{QStringLiteral("PDF.") + files.value(0).mid(4)});
        for (const QString& file : files) {
            const QString dump = runProgram(QStringLiteral("dcmdump"), {QDir(received).filePath(file)}).out;
            // Each object sent must carry the worklist's study UID, accession number, patient ID
            // and name rather than ones issued by the station.
            QCOMPARE(attribute(dump, QStringLiteral("0020,000d")), QStringLiteral("1.2.826.0.1.3680043.2.1"));
            QCOMPARE(attribute(dump, QStringLiteral("0008,0050")), QStringLiteral("ACC001"));
            QCOMPARE(attribute(dump, QStringLiteral("0010,0020")), QStringLiteral("P0001"));
            QCOMPARE(attribute(dump, QStringLiteral("0010,0010")), s("张三"));
        }
    }

    // A PACS that is down: the exam stays archived, the failure is said in words, and a
    // click sends it once the PACS is back.
    void pacsDownThenRetry() {
        QTemporaryDir servers;
        // A free port with nothing listening, so the first send is refused. storescp is later
        // started on this same port for the retry.
        const int port = freePort();
        WindowFixture f(Layout::Large, linkedTo(port, 0));
        f.logIn();
        QVERIFY(f.control(roles::工作列表按钮)->isHidden());
        f.control(roles::姓名编辑框)->setText(s("李四"));
        f.control(roles::性别编辑框)->setText(s("女"));
        archive(f);
        auto* state = f.control(roles::PACS发送状态按钮);
        // A failed send leaves the state button clickable and not flat, with the reason in its
        // tooltip and repeated in the hint label.
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), s("李四：发送失败，重发"), 15000);
        QVERIFY(state->isEnabled() && !state->isFlat());
        QCOMPARE(state->toolTip(), s("PACS服务器拒绝连接，请检查地址和端口。"));
        QCOMPARE(f.control(roles::提示透明标签)->text(),
                 s("李四发送到PACS失败：PACS服务器拒绝连接，请检查地址和端口。 "
                   "检查已备案，点击“发送失败，重发”可再次发送。"));
        // The exam is in the store despite the failure: archiving does not depend on the send.
        QCOMPARE(f.store.lastExam()->name, s("李四"));

        DicomServer pacs(QStringLiteral("storescp"),
                         {QStringLiteral("-aet"), QStringLiteral("PACS"), QStringLiteral("-od"), servers.path()},
                         servers.path(),
                         port);
        QVERIFY(pacs.ready());
        // Clicking the failed state button is the retry path. After it succeeds the button becomes
        // flat and disabled.
        state->click();
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), s("李四：已发送"), 15000);
        QVERIFY(!state->isEnabled() && state->isFlat());
        // storescp keeps what it takes but cannot say so: the exam is not yet archived.
        QVERIFY2(state->toolTip().contains(s("不支持存储确认")), qPrintable(state->toolTip()));
        // storescp wrote into `servers.path()` itself here, so PDF files are counted directly in
        // that folder.
        QCOMPARE(QDir(servers.path()).entryList({QStringLiteral("PDF.*")}, QDir::Files).size(), 1);

        // From the records tab: the exam shown, sent again in place, its state beside.
        auto* recordSend = f.control(roles::发送到PACS按钮);
        QVERIFY(!recordSend->isHidden());
        f.window->recordsTab().showRecord(f.store.rowCount() - 1);
        QCOMPARE(f.control(roles::PACS状态标签)->text(), s("PACS：已发送"));
        const QString uuid = *f.store.examUuid(f.store.rowCount() - 1);
        // A second `SendQueue` over the same store reads the same persisted queue entries the
        // window uses.
        dicom::SendQueue queue(f.store);
        // Two attempts so far: the refused one and the retry from the state button.
        QCOMPARE(queue.entry(uuid)->attempts, 2);
        f.dialogs.shown.clear();
        recordSend->click();
        // After the records-tab send, the test expects the entry back at state Sent with its
        // attempt count at 1.
        QTRY_VERIFY_WITH_TIMEOUT(queue.entry(uuid)->attempts == 1 && queue.entry(uuid)->state == dicom::SendState::Sent,
                                 15000);
        QTRY_COMPARE(f.control(roles::PACS状态标签)->text(), s("PACS：已发送"));
        // A successful send from the records tab opens no dialog; it only updates the status
        // label.
        QVERIFY(f.dialogs.shown.isEmpty());
        // Still one PDF file in the PACS folder after the second send.
        QCOMPARE(QDir(servers.path()).entryList({QStringLiteral("PDF.*")}, QDir::Files).size(), 1);
    }

    // Records tab: after a year click the view holds no exam; printing gives the empty
    // report of today and sending sends nothing.
    void anEmptiedRecordViewPrintsAndSendsNoExam() {
        HospitalServers servers;
        QVERIFY(servers.prepared && servers.pacs.ready());
        WindowFixture f(Layout::Small, linkedTo(servers.pacs.port(), 0));
        f.logIn();
        typePatient(f, "张三", "男");
        f.control(roles::超声所见编辑框)->setPlainText(s("肝脏大小形态正常。"));
        archive(f);
        QTRY_COMPARE_WITH_TIMEOUT(f.control(roles::PACS发送状态按钮)->text(), s("张三：已发送"), 15000);
        // The count of received files is taken after the first send finishes, so the final
        // comparison catches any extra object.
        const int received = QDir(servers.received()).entryList(QDir::Files).size();
        RecordsTabView& records = f.window->recordsTab();
        records.showRecord(f.store.rowCount() - 1);
        QCOMPARE(f.window->reportActions().recordReport().name, s("张三"));
        // Row 0 of the records tree is the year node, which is not an exam, so the view is left
        // with no shown exam.
        records.showRecord(0);  // the year node
        QCOMPARE(records.shownExam(), std::nullopt);
        const report::ReportData page = f.window->reportActions().recordReport();
        QVERIFY(page.name.isEmpty() && page.findings.isEmpty() && page.picture.isNull());
        // With no exam shown, the report is blank but dated today.
        QCOMPARE(page.examDate, QDate::currentDate());
        f.dialogs.shown.clear();
        // Sending with no exam shown only shows the message asking to pick an exam.
        f.control(roles::发送到PACS按钮)->click();
        QCOMPARE(f.dialogs.lastText(), s("请先在记录树中选择一次检查。"));
        // Gives any stray send a moment to arrive before the folder is counted again.
        QTest::qWait(300);
        QCOMPARE(QDir(servers.received()).entryList(QDir::Files).size(), received);
    }

    // Two patients typed by hand with empty number boxes reach the PACS as two patients,
    // each under an ID this station issued.
    void handTypedPatientsArriveAsTwoPatients() {
        HospitalServers servers;
        QVERIFY(servers.prepared && servers.pacs.ready());
        WindowFixture f(Layout::Large, linkedTo(servers.pacs.port(), 0));
        f.logIn();
        auto* state = f.control(roles::PACS发送状态按钮);
        typePatient(f, "张三", "男");
        archive(f);
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), s("张三：已发送"), 15000);
        // 新建 clears the previous exam's send state: the state button is hidden and its text is
        // empty.
        f.control(roles::新建按钮)->click();
        QVERIFY(state->isHidden() && state->text().isEmpty());
        typePatient(f, "李四", "女");
        archive(f);
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), s("李四：已发送"), 15000);
        const QStringList patients = servers.patients();
        QCOMPARE(patients.size(), 2);
        // Sorted output puts LUMESO-1 first, so the IDs are issued in archive order: 张三 gets 1 and
        // 李四 gets 2, each as a separate patient.
        QVERIFY2(patients.at(0).startsWith(s("LUMESO-1|张三|")), qPrintable(patients.at(0)));
        QVERIFY2(patients.at(1).startsWith(s("LUMESO-2|李四|")), qPrintable(patients.at(1)));
    }

    // A worklist choice whose name is typed over is no longer linked: the exam goes under
    // a patient and study of its own.
    void anEditedWorklistChoiceIsNotLinked() {
        HospitalServers servers;
        QVERIFY(servers.prepared && servers.worklist.ready() && servers.pacs.ready());
        WindowFixture f(Layout::Small, linkedTo(servers.pacs.port(), servers.worklist.port()));
        f.logIn();
        chooseFromWorklist(f);
        QCOMPARE(f.control(roles::姓名编辑框)->text(), s("张三"));
        // Editing the name after a worklist choice drops the link at once, and the hint label says
        // so before anything is archived.
        f.control(roles::姓名编辑框)->setText(s("王秀英"));
        QCOMPARE(f.control(roles::提示透明标签)->text(), s("姓名或性别已修改，此检查不再关联工作列表中的患者。"));
        f.control(roles::性别编辑框)->setText(s("女"));
        // Clears the box the worklist choice had filled, so nothing from the worklist entry
        // remains in the form.
        f.control(roles::地址编辑框)->clear();
        archive(f);
        QTRY_COMPARE_WITH_TIMEOUT(f.control(roles::PACS发送状态按钮)->text(), s("王秀英：已发送"), 15000);
        const QStringList patients = servers.patients();
        QCOMPARE(patients.size(), 1);
        QVERIFY2(patients.at(0).startsWith(s("LUMESO-1|王秀英|")), qPrintable(patients.at(0)));
        // Neither the worklist's study UID nor its accession number may appear in what reached the
        // PACS.
        QVERIFY2(!patients.at(0).contains(s("1.2.826.0.1.3680043.2.1")) && !patients.at(0).contains(s("ACC001")),
                 qPrintable(patients.at(0)));
    }

    // Choosing from the worklist starts a clean exam: after an archive at once; with work
    // not yet filed only when the user gives it up.
    void aWorklistChoiceStartsACleanForm() {
        HospitalServers servers;
        QVERIFY(servers.prepared && servers.worklist.ready() && servers.pacs.ready());
        WindowFixture f(Layout::Large, linkedTo(servers.pacs.port(), servers.worklist.port()));
        f.logIn();
        auto* findings = f.control(roles::超声所见编辑框);
        auto* state = f.control(roles::PACS发送状态按钮);
        typePatient(f, "李四", "女");
        findings->setPlainText(s("李四的所见"));
        archive(f);
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), s("李四：已发送"), 15000);
        f.dialogs.shown.clear();
        // Right after an archive there is nothing unfiled, so no question is asked and the form is
        // cleared before 张三 loads.
        chooseFromWorklist(f);
        QTRY_COMPARE(f.control(roles::姓名编辑框)->text(), s("张三"));
        QVERIFY(f.dialogs.shown.isEmpty());
        QVERIFY(findings->toPlainText().isEmpty());
        QVERIFY(state->isHidden());

        findings->setPlainText(s("张三的所见"));
        // With findings typed and not archived, the worklist choice asks first. Answering no keeps
        // the findings and the current patient.
        f.dialogs.answerYes = false;
        chooseFromWorklist(f);
        QCOMPARE(f.dialogs.lastText(), s("当前检查尚未记录，是否放弃并载入工作列表中的患者？"));
        QCOMPARE(findings->toPlainText(), s("张三的所见"));
        f.dialogs.answerYes = true;
        // With a different name typed and yes answered, the form is cleared before 张三 loads again.
        typePatient(f, "王五", "男");
        chooseFromWorklist(f);
        QTRY_COMPARE(f.control(roles::姓名编辑框)->text(), s("张三"));
        QVERIFY(findings->toPlainText().isEmpty());
    }

    // A PACS that commits what it took: the state names the exam and ends 已归档, the records
    // tab shows that state for the exam shown, and no exam is left to archive.
    void aCommittedExamIsArchived() {
        QTemporaryDir folder;
        OrthancServer::Options options;
        // One free port is given both to the server options and to the station settings, so both
        // sides agree on where the station listens.
        options.stationPort = freePort();
        OrthancServer pacs(folder.path(), options);
        QVERIFY(pacs.ready());
        WindowFixture f(Layout::Large, linkedTo(pacs.dicomPort(), 0, options.stationPort));
        f.logIn();
        typePatient(f, "张三", "男");
        archive(f);
        auto* state = f.control(roles::PACS发送状态按钮);
        // The state passes through sending before it reaches 已归档. The longer 20-second timeout
        // allows for that second step.
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), s("张三：已归档"), 20000);
        QVERIFY(!state->isEnabled());
        // An archived exam leaves the unarchived counter at zero.
        QCOMPARE(f.control(roles::未归档按钮)->text(), s("未归档 0"));
        f.window->recordsTab().showRecord(f.store.rowCount() - 1);
        QCOMPARE(f.control(roles::PACS状态标签)->text(), s("PACS：已归档"));
        // The server holds exactly one instance, the report, since no picture was captured.
        QCOMPARE(pacs.instanceUids().size(), 1);
    }

    // Exams archived while the PACS is down are listed with their reason in words; "重发" in
    // the list sends the chosen one once the PACS is back, and deleting an exam takes it off.
    void examsNotArchivedAreListed() {
        OrthancServer::Options options;
        options.stationPort = freePort();
        // Both ports are chosen but no server is started yet, so each send in the loop is refused.
        options.dicomPort = freePort();
        WindowFixture f(Layout::Small, linkedTo(options.dicomPort, 0, options.stationPort));
        f.logIn();
        auto* state = f.control(roles::PACS发送状态按钮);
        for (const char* name : {"甲", "乙"}) {
            // 新建 comes first in each round so the two exams are separate patients.
            f.control(roles::新建按钮)->click();
            typePatient(f, name, "女");
            archive(f);
            QTRY_COMPARE_WITH_TIMEOUT(state->text(), s(name) + s("：发送失败，重发"), 15000);
        }
        auto* count = f.control(roles::未归档按钮);
        QCOMPARE(count->text(), s("未归档 2"));

        QTemporaryDir folder;
        OrthancServer pacs(folder.path(), options);
        QVERIFY(pacs.ready());
        QStringList listed;
        QStringList afterRetry;
        // Reads the unarchived list, keeping columns 0, 2 and 3 as "name|state|reason". It then
        // retries row 1 (乙) and waits until that row leaves the table. All of this happens while
        // the modal dialog is open.
        f.dialogs.driveModal = [&](QDialog& dialog) {
            auto* table = dialog.findChild<QTableWidget*>(s("未归档表格"));
            const auto rows = [table] {
                QStringList rows;
                for (int row = 0; row < table->rowCount(); ++row)
                    rows.append(QStringList{
                        table->item(row, 0)->text(), table->item(row, 2)->text(), table->item(row, 3)->text()}
                                    .join(u'|'));
                return rows;
            };
            listed = rows();
            table->selectRow(1);
            dialog.findChild<QPushButton*>(s("未归档重发按钮"))->click();
            // Polling inside the modal lets the retry finish before the dialog closes; an archived
            // exam drops out of the table.
            QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 1, 20000);
            afterRetry = rows();
        };
        count->click();
        const QString refused = s("失败|PACS服务器拒绝连接，请检查地址和端口。");
        QCOMPARE(listed, (QStringList{s("甲|") + refused, s("乙|") + refused}));
        QCOMPARE(afterRetry, QStringList{s("甲|") + refused});
        // After the retry from the list, the main state button shows the retried exam, 乙.
        QCOMPARE(state->text(), s("乙：已归档"));
        QCOMPARE(count->text(), s("未归档 1"));

        RecordsTabView& records = f.window->recordsTab();
        // The first pending exam is now 甲, the one left after 乙 was archived. Its store row is
        // looked up through the queue's uuid.
        const int first = *f.store.indexOfExam(dicom::SendQueue(f.store).pendingExams().first().queued.uuid);
        // The item is both selected and shown because the tree menu's delete action works on the
        // selection.
        records.selectItem(first);
        records.showRecord(first);
        QCOMPARE(f.control(roles::PACS状态标签)->text(), s("PACS：失败"));
        const QList<QAction*> actions = records.treeMenu()->actions();
        // The delete entry is found by its text in the tree context menu.
        const auto remove = std::find_if(
            actions.begin(), actions.end(), [](QAction* action) { return action->text() == s("删除此项"); });
        QVERIFY(remove != actions.end());
        (*remove)->trigger();
        // Deleting the exam also drops it from the send queue, so the counter and the pending list
        // are both empty.
        QCOMPARE(count->text(), s("未归档 0"));
        QVERIFY(dicom::SendQueue(f.store).pendingExams().isEmpty());
    }

private:
    // Lives as long as the test object, so the runtime directory set in `initTestCase` exists for
    // every test.
    QTemporaryDir runtime_;
};

QTEST_MAIN(TestHospitalLinkWindow)
#include "test_hospital_link_window.moc"
