/*
 * Drives the export view inside the main window through ExportWindow, a WindowFixture that adds
 * two departments to the settings, logs in and points the fake save dialog at 导出.xls. Each test
 * archives exams straight into the store, sets the dates, department or spinner, clicks export and
 * reads the written workbook back. The export runs in steps between events, so clickExport waits
 * for exportFinished only while the view still reports it is exporting. Message-box texts and
 * status-label texts are checked through the fixture's recorded dialogs and controls.
 */
#include "../../export/workbook_reader.h"
#include "../../records/records_fixture.h"
#include "records/schema.h"
#include "records/sql.h"
#include "support/file_helpers.h"
#include "ui/export/export_view.h"
#include "ui/records/records_tab_view.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

using namespace lumeso;
using namespace lumeso::ui;
using namespace lumeso::ui::testing;

namespace {

struct ExportWindow : WindowFixture {
    explicit ExportWindow(Layout layout)
        : WindowFixture(layout, [](const QString& file) {
              // QVERIFY inside the callback only returns from the callback, but a failed
              // department addition is still recorded against the test.
              app::Settings settings = app::Settings::load(file);
              for (const char* department : {"内科", "妇产科"})
                  QVERIFY(settings.addDepartment(s(department)).changed());
          }) {
        // Logged in as a user does, on the records tab.
        logIn(s("库.edb"));
        control(roles::主高级选择夹)->setCurrentIndex(MainWindow::RecordsTab);
        // Every export saves to this path unless a test replaces it; exportedNames reads back
        // whatever is written here.
        dialogs.pathToChoose = path(s("导出.xls"));
    }

    // Fails the test when store.archive returns an empty result; its value is the new record's id,
    // as the shown-patient test uses.
    void archive(const char* when, const char* name, const char* sex, const char* department) {
        records::ExamForm exam = examOn(s(when), s(name), s(sex));
        exam.department = s(department);
        QVERIFY(store.archive(exam));
    }

    QPushButton* button() const { return control(roles::导出按钮); }
    QSpinBox* spinner() const { return control(roles::调节器); }
    QComboBox* departments() const { return control(roles::导出科组合框); }
    QDateEdit* firstDate() const { return control(roles::甲日期框); }
    QDateEdit* secondDate() const { return control(roles::乙日期框); }

    void setDates(const char* first, const char* second) {
        firstDate()->setDate(QDate::fromString(s(first), Qt::ISODate));
        secondDate()->setDate(QDate::fromString(s(second), Qt::ISODate));
    }
    // The export runs in steps between the window's events: the click returns at once.
    void clickExport() {
        // The spy is made before the click so that a finish emitted during the click itself is not
        // lost.
        QSignalSpy finished(&window->exportView(), &ExportView::exportFinished);
        QTest::mouseClick(button(), Qt::LeftButton);
        // When the export ended within the click, or never started, exporting() is false and there
        // is nothing to wait for.
        if (window->exportView().exporting())
            QVERIFY(finished.wait(10000));
    }

    // Names in the written workbook's rows, header first.
    QStringList exportedNames() const {
        QStringList names;
        // Column 1 of each row of the first sheet holds the name; value() gives an empty sheet or
        // string where a sheet or cell is missing, so a missing workbook yields an empty list.
        for (const QStringList& row : sheetsOf(readWorkbook(dialogs.pathToChoose).xlrd).value(0).rows)
            names << row.value(1);
        return names;
    }
};

}  // namespace

class TestExportView : public QObject {
    Q_OBJECT
private slots:
    void controlsAtStart_data() { addLayouts(); }
    void controlsAtStart() {
        QFETCH(Layout, layout);
        ExportWindow w(layout);
        QCOMPARE(w.button()->text(), s("导出全员"));
        QCOMPARE(w.departments()->currentText(), s("所有科"));
        QStringList items;
        for (int i = 0; i < w.departments()->count(); ++i)
            items << w.departments()->itemText(i);
        // "所有科" comes first, then the departments in the order the settings added them.
        QCOMPARE(items, QStringList({s("所有科"), s("内科"), s("妇产科")}));
        QCOMPARE(w.firstDate()->date(), QDate::currentDate());
        QCOMPARE(w.secondDate()->date(), QDate::currentDate());
    }

    void spinnerTogglesTheCaption_data() { addLayouts(); }
    void spinnerTogglesTheCaption() {
        QFETCH(Layout, layout);
        ExportWindow w(layout);
        // Each step flips the caption whichever way it goes; after up, up and down the value is
        // back at 0.
        w.spinner()->stepUp();
        QCOMPARE(w.button()->text(), s("导出此人"));
        w.spinner()->stepUp();
        QCOMPARE(w.button()->text(), s("导出全员"));
        w.spinner()->stepDown();
        QCOMPARE(w.button()->text(), s("导出此人"));
        QCOMPARE(w.spinner()->value(), 0);
    }

    // Dates in reverse order and a department; the save dialog starts on the desktop.
    void exportsEveryoneOfTheDepartment_data() { addLayouts(); }
    void exportsEveryoneOfTheDepartment() {
        QFETCH(Layout, layout);
        ExportWindow w(layout);
        w.archive("2024-03-01 08:00:00", "张三", "男", "内科");
        w.archive("2024-03-02 08:00:00", "李四", "女", "妇产科");
        w.archive("2024-03-09 08:00:00", "王五", "男", "内科");
        w.archive("2024-03-10 08:00:00", "赵六", "男", "内科");
        // The later date is given first, yet the range still covers 03-01 to 03-09. So 赵六 on 03-10
        // is left out, and 李四 drops out by department.
        w.setDates("2024-03-09", "2024-03-01");
        // Index 1 is "内科", since index 0 is "所有科".
        w.departments()->setCurrentIndex(1);
        w.clickExport();
        // One save dialog was opened, recorded as "title|start folder"; it starts in the parent of
        // the fixture's pictures folder.
        QCOMPARE(w.dialogs.fileDialogs, QStringList{s("导出EXCEL|") + QFileInfo(w.path(s("pictures"))).path()});
        QCOMPARE(w.exportedNames(), QStringList({s("姓名"), s("张三"), s("王五")}));
        QVERIFY(w.dialogs.shown.isEmpty());
        // A successful export shows no message box and reports in the status label instead.
        QCOMPARE(w.control(roles::提示透明标签)->text(), s("已导出到桌面：导出.xls"));
    }

    // "导出此人" takes the record view's patient; with nobody shown it does nothing.
    void exportsTheShownPatient_data() { addLayouts(); }
    void exportsTheShownPatient() {
        QFETCH(Layout, layout);
        ExportWindow w(layout);
        w.archive("2024-03-01 08:00:00", "张三", "男", "内科");
        // This 张三 has the same name but a different sex and no department; its id is kept so it
        // can be shown later.
        const int namesake = *w.store.archive(examOn(s("2024-03-02 08:00:00"), s("张三"), s("女")));
        w.archive("2024-03-03 08:00:00", "张三", "男", "外科");
        w.setDates("2024-03-01", "2024-03-31");
        // One step makes the button "导出此人". The tree is loaded but no record is shown yet, so the
        // first click must open no save dialog.
        w.spinner()->stepUp();
        w.window->recordsTab().loadTree();

        w.clickExport();
        QVERIFY(w.dialogs.fileDialogs.isEmpty());

        w.window->recordsTab().showRecord(namesake);
        QCOMPARE(w.control(roles::记录性别编辑框)->text(), s("女"));
        w.clickExport();
        // Only the shown record is written, not all three 张三; column 2 of its row holds the sex.
        QCOMPARE(w.exportedNames(), QStringList({s("姓名"), s("张三")}));
        QCOMPARE(sheetsOf(readWorkbook(w.dialogs.pathToChoose).xlrd).value(0).rows.value(1).value(2), s("女"));
    }

    void messages_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("message");
        const QString nothing = s("数据库中没有找到符合条件的记录，不能导出。");
        // No record falls on 2023-03-01, so the export stops with the "nothing found" message.
        QTest::newRow("nothing matches, small") << Layout::Small << s("导出.xls") << QDate(2023, 3, 1) << nothing;
        QTest::newRow("nothing matches, large") << Layout::Large << s("导出.xls") << QDate(2023, 3, 1) << nothing;
        // The folder 无 does not exist under the fixture path, so writing fails; only the message's
        // start up to the CRLF is fixed, and the details after it vary.
        QTest::newRow("folder missing") << Layout::Small << s("无/导出.xls") << QDate(2024, 3, 1)
                                        << s("文件写入失败，没有导出：\r\n");
    }
    void messages() {
        QFETCH(Layout, layout);
        QFETCH(QString, file);
        QFETCH(QDate, day);
        QFETCH(QString, message);
        ExportWindow w(layout);
        w.archive("2024-03-01 08:00:00", "张三", "男", "内科");
        w.dialogs.pathToChoose = w.path(file);
        w.firstDate()->setDate(day);
        w.secondDate()->setDate(day);
        w.clickExport();
        QCOMPARE(w.dialogs.shown.size(), 1);
        QCOMPARE(w.dialogs.shown.first().title, s("提示"));
        // On failure the whole shown text is printed.
        QVERIFY2(w.dialogs.shown.first().text.startsWith(message), qPrintable(w.dialogs.shown.first().text));
        // Neither case may leave a file behind.
        QVERIFY(!QFileInfo::exists(w.dialogs.pathToChoose));
    }

    // A long export shows the progress window; its cancel button stops the export, which
    // leaves no file and an earlier one of the name as it was.
    void progressWindowCancels_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("small, runs through") << Layout::Small << false;
        QTest::newRow("small, cancelled") << Layout::Small << true;
        QTest::newRow("large, cancelled") << Layout::Large << true;
    }
    void progressWindowCancels() {
        QFETCH(Layout, layout);
        QFETCH(bool, cancel);
        ExportWindow w(layout);
        {
            // 700 rows of one entry make the export long enough for the progress window to appear
            // while it runs.
            QList<RawRow> rows{{-1, s("2024年"), 4}, {0, s("3月"), 4}};
            for (int i = 0; i < 700; ++i)  // several progress calls
                rows << RawRow{1, s("1—李四"), 2};
            // The rows and the UPDATE commit together; the UPDATE gives every row of 超声库_内容 the
            // same time and name, so all of them fall on 2024-03-01.
            records::sql::Transaction transaction(w.store.database());
            writeRows(w.store, rows);
            QVERIFY(records::sql::exec(w.store.database(),
                                       s("UPDATE 超声库_内容 SET 时间 = '2024-03-01 09:00:00', 姓名 = '李四'")));
            QVERIFY(transaction.commit());
        }
        w.setDates("2024-03-01", "2024-03-01");
        // An earlier workbook by its first bytes, which an export may replace.
        const QByteArray earlier = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
                                                     "earlier");
        // A file already sits at the chosen path, so a cancelled export must leave these exact
        // bytes.
        test::writeBytes(w.dialogs.pathToChoose, earlier);
        // With no delay, the progress window is shown as soon as the export starts.
        w.window->exportView().setProgressDelay(0);
        // Looked at in every turn of the event loop while the export runs.
        bool sawProgress = false;
        QTimer watch;
        // An interval of 0 makes the timer fire on each turn of the event loop.
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QProgressDialog* progress = w.window->exportView().progressWindow();
            // After the first sighting the handler does nothing more, so the cancel click happens
            // at most once.
            if (!progress || sawProgress)
                return;
            sawProgress = progress->isVisible() && progress->labelText().startsWith(s("正在导出"));
            if (cancel)
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        });
        watch.start();
        QSignalSpy finished(&w.window->exportView(), &ExportView::exportFinished);
        QTest::mouseClick(w.button(), Qt::LeftButton);
        QVERIFY(w.window->exportView().exporting());  // the click turns no event loop itself
        QVERIFY(finished.wait(10000));
        QVERIFY(sawProgress);
        // The view drops its progress window once the export finishes, whether cancelled or not.
        QCOMPARE(w.window->exportView().progressWindow(), nullptr);
        QVERIFY(w.dialogs.shown.isEmpty());
        if (cancel)
            QCOMPARE(test::readBytes(w.dialogs.pathToChoose), earlier);
        else
            QCOMPARE(w.exportedNames().size(), 701);
    }
};

QTEST_MAIN(TestExportView)
#include "test_export_view.moc"
