#include "../ui/window_fixture.h"
#include "crafted_peer.h"
#include "dicom_servers.h"

#include "dicom/dicom_settings.h"
#include "ui/dicom/hospital_link_view.h"
#include "ui/records/records_tab_view.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace lumeso;
using namespace lumeso::ui;
using namespace lumeso::ui::testing;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Writes the hospital link's settings before the window reads them.
std::function<void(const QString&)> linkedTo(int pacsPort, int worklistPort) {
    return [pacsPort, worklistPort](const QString& file) {
        dicom::PacsSettings settings;
        if (pacsPort > 0)
            settings.pacs = {QStringLiteral("127.0.0.1"), pacsPort, QStringLiteral("PACS")};
        if (worklistPort > 0)
            settings.worklist = {QStringLiteral("127.0.0.1"), worklistPort, QStringLiteral("WLM")};
        QVERIFY(dicom::writePacsSettings(file, settings));
    };
}

void archive(WindowFixture& f) {
    auto* button = f.control<QPushButton>(s("记录备案按钮"));
    QTRY_VERIFY(button->isEnabled());
    button->click();
    QCOMPARE(button->text(), s("记录成功！"));
}

}  // namespace

class TestHospitalLinkWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8()); }

    // Nothing configured: the diagnosis tab is as before and nothing is sent; the settings
    // group stands inside its page beside the other groups.
    void offWhenNotConfigured_data() { addLayouts(); }
    void offWhenNotConfigured() {
        QFETCH(Layout, layout);
        WindowFixture f(layout);
        f.logIn();
        auto* worklist = f.control<QPushButton>(s("工作列表按钮"));
        auto* state = f.control<QPushButton>(s("PACS发送状态按钮"));
        auto* recordSend = f.control<QPushButton>(s("发送到PACS按钮"));
        QVERIFY(worklist && state && recordSend);
        f.control<QLineEdit>(s("姓名编辑框"))->setText(s("张三"));
        f.control<QLineEdit>(s("性别编辑框"))->setText(s("男"));
        archive(f);
        QVERIFY(worklist->isHidden() && state->isHidden() && recordSend->isHidden());

        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.control<QTabWidget>(s("主高级选择夹"))->setCurrentIndex(MainWindow::SettingsTab);
        auto* group = f.control<QGroupBox>(s("PACS工作列表组"));
        QVERIFY(group);
        QWidget* page = group->parentWidget();
        QVERIFY2(page->rect().contains(group->geometry()),
                 qPrintable(QStringLiteral("%1 %2 %3 %4 in %5 %6")
                                .arg(group->x())
                                .arg(group->y())
                                .arg(group->width())
                                .arg(group->height())
                                .arg(page->width())
                                .arg(page->height())));
        for (QWidget* other : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other != group && !other->isHidden())
                QVERIFY2(!other->geometry().intersects(group->geometry()), qPrintable(other->objectName()));
        }
        for (QWidget* inside : group->findChildren<QWidget*>())
            QVERIFY2(group->rect().contains(inside->geometry()), qPrintable(inside->objectName()));
    }

    // The settings group stores what is typed and tests a connection in words; a complete
    // worklist row brings the worklist button.
    void settingsGroupStoresAndTests() {
        QTemporaryDir servers;
        DicomServer pacs(QStringLiteral("storescp"), {QStringLiteral("-aet"), QStringLiteral("PACS")}, servers.path());
        QVERIFY(pacs.ready());
        WindowFixture f(Layout::Small);
        f.logIn();
        const auto type = [&](const char* role, const QString& text) {
            auto* box = f.control<QLineEdit>(s(role));
            QVERIFY2(box, role);
            box->setText(text);
            emit box->editingFinished();
        };
        type("PACS地址编辑框", QStringLiteral("127.0.0.1"));
        type("PACS端口编辑框", QString::number(pacs.port()));
        type("PACSAE编辑框", QStringLiteral("PACS"));
        type("本站AE编辑框", QStringLiteral("US_ROOM1"));
        const dicom::PacsSettings stored = dicom::readPacsSettings(f.settingsFile());
        QCOMPARE(stored.pacs, (dicom::Peer{QStringLiteral("127.0.0.1"), pacs.port(), QStringLiteral("PACS")}));
        QCOMPARE(stored.stationAeTitle, QStringLiteral("US_ROOM1"));

        auto* test = f.control<QPushButton>(s("PACS测试连接按钮"));
        test->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.dialogs.shown.isEmpty(), 15000);
        QCOMPARE(f.dialogs.lastText(), s("连接成功：PACS（PACS）已应答。"));
        QVERIFY(test->isEnabled());

        type("工作列表AE编辑框", s("工作列表"));
        auto* worklistTest = f.control<QPushButton>(s("工作列表测试连接按钮"));
        f.dialogs.shown.clear();
        worklistTest->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.dialogs.shown.isEmpty(), 15000);
        QVERIFY2(f.dialogs.lastText().contains(s("地址为空")), qPrintable(f.dialogs.lastText()));

        auto* worklist = f.control<QPushButton>(s("工作列表按钮"));
        QVERIFY(worklist->isHidden());
        type("工作列表地址编辑框", QStringLiteral("127.0.0.1"));
        type("工作列表端口编辑框", QStringLiteral("4242"));
        type("工作列表AE编辑框", QStringLiteral("WLM"));
        QVERIFY(!worklist->isHidden());

        // An address with a port in it is refused in words; the stored address stays.
        f.dialogs.shown.clear();
        type("PACS地址编辑框", QStringLiteral("127.0.0.1:11112"));
        QVERIFY2(f.dialogs.lastText().contains(s("不能带端口")), qPrintable(f.dialogs.lastText()));
        QCOMPARE(dicom::readPacsSettings(f.settingsFile()).pacs.host, QStringLiteral("127.0.0.1"));
    }

    // Closing the window while the worklist server keeps silent ends the query at once
    // instead of waiting for its deadline.
    void closingCancelsTheQuery() {
        CraftedPeer silent([](CraftedPeer::Session& peer) {
            if (peer.acceptAssociation())
                peer.idle(20000);
        });
        auto f = std::make_unique<WindowFixture>(Layout::Small, linkedTo(0, silent.port()));
        f->logIn();
        auto* worklist = f->control<QPushButton>(s("工作列表按钮"));
        worklist->click();
        QCOMPARE(worklist->text(), s("查询中…"));
        QTRY_COMPARE_WITH_TIMEOUT(silent.connections(), 1, 5000);
        QTest::qWait(300);
        QElapsedTimer closing;
        closing.start();
        f->window.reset();
        QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));
    }

    // The user takes the patient from the worklist, archives, and the exam reaches the PACS
    // under the worklist's patient and study.
    void worklistToPacs() {
        QTemporaryDir servers;
        const QString folder = worklistFolder(servers.path(), QStringLiteral("WLM"));
        QVERIFY(writeWorklistFile(folder, QStringLiteral("zhang"), zhangSanToday()));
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
        auto* worklist = f.control<QPushButton>(s("工作列表按钮"));
        QVERIFY(!worklist->isHidden());
        QStringList rows;
        f.dialogs.driveModal = [&rows](QDialog& dialog) {
            auto* table = dialog.findChild<QTableWidget*>(s("工作列表表格"));
            for (int row = 0; row < table->rowCount(); ++row)
                rows.append(table->item(row, 0)->text() + u' ' + table->item(row, 1)->text());
            table->selectRow(1);
            dialog.accept();
        };
        worklist->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.control<QLineEdit>(s("姓名编辑框"))->text(), s("张三"), 15000);
        // By scheduled time, which the list shows first.
        QCOMPARE(rows, (QStringList{s("07:45 Early Bird"), s("09:00 张三")}));
        QCOMPARE(f.control<QLineEdit>(s("性别编辑框"))->text(), s("男"));
        QCOMPARE(f.control<QLineEdit>(s("年龄编辑框"))->text(),
                 dicom::ageOn(QDate(1980, 3, 15), QDate::currentDate()).number);
        QCOMPARE(f.control<QLabel>(s("岁标签"))->text(), s("岁"));
        QCOMPARE(f.control<QLabel>(s("地址标签"))->text(), s("住院号"));
        QCOMPARE(f.control<QLineEdit>(s("地址编辑框"))->text(), s("P0001"));
        QCOMPARE(f.control<QComboBox>(s("送检科室组合框"))->currentText(), s("消化内科"));
        QCOMPARE(f.control<QComboBox>(s("送检医师组合框"))->currentText(), s("李四"));

        archive(f);
        auto* state = f.control<QPushButton>(s("PACS发送状态按钮"));
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), s("已发送"), 15000);
        // No diagnosis picture was captured: the report alone.
        const QStringList files =
            QDir(received).entryList({QStringLiteral("SC.*"), QStringLiteral("PDF.*")}, QDir::Files);
        QCOMPARE(files, QStringList{QStringLiteral("PDF.") + files.value(0).mid(4)});
        for (const QString& file : files) {
            const QString dump = runProgram(QStringLiteral("dcmdump"), {QDir(received).filePath(file)}).out;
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
        const int port = freePort();
        WindowFixture f(Layout::Large, linkedTo(port, 0));
        f.logIn();
        QVERIFY(f.control<QPushButton>(s("工作列表按钮"))->isHidden());
        f.control<QLineEdit>(s("姓名编辑框"))->setText(s("李四"));
        f.control<QLineEdit>(s("性别编辑框"))->setText(s("女"));
        archive(f);
        auto* state = f.control<QPushButton>(s("PACS发送状态按钮"));
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), s("发送失败，重发"), 15000);
        QCOMPARE(state->toolTip(), s("PACS服务器拒绝连接，请检查地址和端口。"));
        QCOMPARE(f.store.lastExam()->name, s("李四"));

        DicomServer pacs(QStringLiteral("storescp"),
                         {QStringLiteral("-aet"), QStringLiteral("PACS"), QStringLiteral("-od"), servers.path()},
                         servers.path(),
                         port);
        QVERIFY(pacs.ready());
        state->click();
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), s("已发送"), 15000);
        QCOMPARE(QDir(servers.path()).entryList({QStringLiteral("PDF.*")}, QDir::Files).size(), 1);

        // From the records tab: the exam shown, sent again in place.
        auto* recordSend = f.control<QPushButton>(s("发送到PACS按钮"));
        QVERIFY(!recordSend->isHidden());
        f.window->recordsTab().showRecord(f.store.rowCount() - 1);
        f.dialogs.shown.clear();
        recordSend->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.lastText(), s("已发送"), 15000);
        QVERIFY(recordSend->isEnabled());
        QCOMPARE(QDir(servers.path()).entryList({QStringLiteral("PDF.*")}, QDir::Files).size(), 1);
    }

private:
    QTemporaryDir runtime_;
};

QTEST_MAIN(TestHospitalLinkWindow)
#include "test_hospital_link_window.moc"
