/*
 * Tests the window's report actions: the logo window's offset controls and logo choices, the
 * shared print menu, and the data the diagnosis and record reports take from the exam form and the
 * record view. Each test builds a WindowFixture, logs in and shows the window. Dialogs go through
 * the fixture's dialogs object: pathToChoose answers file dialogs, while shown, fileDialogs and
 * lastText record what was asked or said, so no test waits for a user. Stored values are checked
 * both on the live settings and on a fresh load of the settings file, which proves each change was
 * written.
 */
#include "../window_fixture.h"

#include "app/settings.h"
#include "report/print_queue.h"
#include "report/texts.h"
#include "support/sample_exams.h"
#include "ui/capture/capture_view.h"
#include "ui/exam/exam_form_view.h"
#include "ui/records/records_tab_view.h"
#include "ui/report/logo_window.h"
#include "ui/report/report_actions.h"
#include "ui/report/step_spinner.h"
#include "ui/window_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyleHints>
#include <QTest>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::ui::testing::addLayouts;
using lumeso::ui::testing::s;
using lumeso::ui::testing::WindowFixture;

namespace {

// Logging in unlocks the tabs that hold the print buttons and the logo check box.
void logIn(WindowFixture& f) {
    // Waits for exposure so clicks and visibility checks act on a shown window.
    f.logIn();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
}

// The logo window after a right click on "显示医疗标志".
LogoWindow* openLogoWindow(WindowFixture& f) {
    // A right press alone opens the window; the result is null if no window with that object name
    // exists, which callers check.
    QTest::mousePress(f.control(roles::显示标志选择框), Qt::RightButton);
    return f.window->findChild<LogoWindow*>(s("选择医疗标志"));
}

// Finds a control of the logo window by its object name.
template <typename T>
T* in(LogoWindow* window, const char* name) {
    return window->findChild<T*>(s(name));
}

// First action whose text matches, or null when none does.
QAction* menuItem(QMenu* menu, const char* text) {
    for (QAction* action : menu->actions())
        if (action->text() == s(text))
            return action;
    return nullptr;
}

// A failed open fails the test; the QFile destructor closes the file and flushes it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The sample exam with an age in months.
records::ExamForm examAgedInMonths() {
    // Only the unit changes; every other field, the 33 of the age included, comes from sampleExam.
    records::ExamForm exam = sampleExam();
    exam.ageUnit = s("月");
    return exam;
}

// A GIF that loads as a 1×1 picture, which logoChoices checks after the copy.
const QByteArray kTinyGif =
    QByteArray::fromHex("47494638396101000100800000ff000000000021f90401000000002c00000000010001000002024401003b");

}  // namespace

class ReportActionsTest : public QObject {
    Q_OBJECT
private slots:
    void logoNumbersThroughTheirControls_data() { addLayouts(); }
    void logoNumbersThroughTheirControls() {
        QFETCH(Layout, layout);
        WindowFixture f(layout);
        logIn(f);
        LogoWindow* window = openLogoWindow(f);
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), s("选择医疗标志"));
        auto* shift = in<QLineEdit>(window, "横移编辑框");
        // The window opens showing the stored horizontal offset, 0 at the start.
        QCOMPARE(shift->text(), s("0"));

        shift->clear();
        // Typing sets the offset at once, stored as a hundredfold integer: "1.5" becomes 150, in
        // memory and in the file.
        QTest::keyClicks(shift, s("1.5"));
        QCOMPARE(f.settings.logoOffsets().horizontal, 150);
        QCOMPARE(app::Settings::load(f.settingsFile()).logoOffsets().horizontal, 150);
        // The minus button takes 1 from the value: 1.5 - 1 = 0.5, stored as 50.
        QTest::mouseClick(in<QPushButton>(window, "横移减按钮"), Qt::LeftButton);
        QCOMPARE(shift->text(), s("0.5"));
        QCOMPARE(f.settings.logoOffsets().horizontal, 50);
        // A spinner step is 0.1: 0.5 - 0.1 = 0.4, stored as 40.
        in<StepSpinner>(window, "横移调节器")->stepBy(-1);
        QCOMPARE(shift->text(), s("0.4"));
        QCOMPARE(f.settings.logoOffsets().horizontal, 40);

        // Text that is no number stores 0.
        shift->setText(s("左一点"));
        QCOMPARE(f.settings.logoOffsets().horizontal, 0);

        auto* width = in<QLineEdit>(window, "增宽编辑框");
        // Three clicks of 1 each give 3, stored as 300; the default button then resets both the
        // text and the file to 0.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(in<QPushButton>(window, "增宽加按钮"), Qt::LeftButton);
        QCOMPARE(width->text(), s("3"));
        QCOMPARE(app::Settings::load(f.settingsFile()).logoOffsets().widthIncrease, 300);
        QTest::mouseClick(in<QPushButton>(window, "增宽默认按钮"), Qt::LeftButton);
        QCOMPARE(width->text(), s("0"));
        QCOMPARE(app::Settings::load(f.settingsFile()).logoOffsets().widthIncrease, 0);

        // One vertical step gives 0.1, stored as 10; one height click gives 1, stored as 100.
        in<StepSpinner>(window, "纵移调节器")->stepBy(1);
        QTest::mouseClick(in<QPushButton>(window, "增高加按钮"), Qt::LeftButton);
        const app::LogoOffsets stored = app::Settings::load(f.settingsFile()).logoOffsets();
        QCOMPARE(stored.vertical, 10);
        QCOMPARE(stored.heightIncrease, 100);

        // The numbers reach the page of the own logo.
        QVERIFY(f.settings.setLogoChoice(app::LogoChoice::Custom));
        const report::Logo logo = f.window->reportActions().diagnosisReport().logo;
        QCOMPARE(logo.kind, report::LogoKind::Custom);
        QCOMPARE(logo.vertical, 10);
        QCOMPARE(logo.heightIncrease, 100);

        // Opening again shows what is stored.
        window->hide();
        // The first field is the horizontal offset: -250 shows as -2.5.
        QVERIFY(f.settings.setLogoOffsets({-250, 0, 0, 0}));
        openLogoWindow(f);
        // The earlier shift pointer is read, so reopening reuses the same window and refreshes its
        // fields from the settings.
        QCOMPARE(shift->text(), s("-2.5"));
    }

    // Without an own logo, "使用自选标志" asks for a file; cancelling keeps the choice.
    void logoChoices() {
        WindowFixture f(Layout::Small);
        logIn(f);
        auto* logoBox = f.control(roles::显示标志选择框);
        LogoWindow* window = openLogoWindow(f);
        auto* builtIn = in<QRadioButton>(window, "默认标志单选框");
        auto* custom = in<QRadioButton>(window, "自选标志单选框");
        auto* picture = in<QLabel>(window, "标志图片框");
        QVERIFY(builtIn->isChecked());
        QVERIFY(!custom->isChecked());
        QVERIFY(!picture->pixmap().isNull());

        // An empty path to choose makes the file dialog come back with nothing, as a cancel would.
        f.dialogs.pathToChoose.clear();
        QTest::mouseClick(custom, Qt::LeftButton);
        // Each file dialog is recorded as its title and start folder joined by '|'; here it starts
        // in the fixture's folder.
        QCOMPARE(f.dialogs.fileDialogs, QStringList{s("浏览自选标志|") + f.folder.path()});
        QVERIFY(builtIn->isChecked());
        QVERIFY(!custom->isChecked());
        QCOMPARE(f.settings.logoChoice(), app::LogoChoice::BuiltIn);

        // Unticking the box drops the logo; ticking it only opens the window.
        logoBox->click();
        QCOMPARE(app::Settings::load(f.settingsFile()).logoChoice(), app::LogoChoice::None);
        QCOMPARE(f.window->reportActions().diagnosisReport().logo.kind, report::LogoKind::None);
        window->hide();
        // Ticking the box again shows the window with no choice and no picture, and stores nothing
        // until a logo is chosen.
        logoBox->click();
        QVERIFY(window->isVisible());
        QVERIFY(!builtIn->isChecked());
        QVERIFY(!custom->isChecked());
        QVERIFY(picture->pixmap().isNull());
        QCOMPARE(f.settings.logoChoice(), app::LogoChoice::None);

        // A GIF chosen under any name becomes 标志图片.bmp, unconverted.
        const QString chosen = f.path(s("医院标志.gif"));
        writeFile(chosen, kTinyGif);
        f.dialogs.pathToChoose = chosen;
        // The box is unticked first, so the check after browsing shows that choosing a file ticks
        // it again.
        logoBox->setChecked(false);
        QTest::mouseClick(in<QPushButton>(window, "浏览标志"), Qt::LeftButton);
        QVERIFY(custom->isChecked());
        QVERIFY(!builtIn->isChecked());
        QVERIFY(logoBox->isChecked());
        QCOMPARE(app::Settings::load(f.settingsFile()).logoChoice(), app::LogoChoice::Custom);
        QFile copy(f.path(s("标志图片.bmp")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The chosen bytes are copied unchanged under the fixed .bmp name.
        QCOMPARE(copy.readAll(), kTinyGif);
        QCOMPARE(f.window->reportActions().diagnosisReport().logo.picture.size(), QSize(1, 1));

        // With the file there, the radio buttons switch without a dialog.
        f.dialogs.fileDialogs.clear();
        QTest::mouseClick(builtIn, Qt::LeftButton);
        QCOMPARE(f.settings.logoChoice(), app::LogoChoice::BuiltIn);
        // Switching to the built-in logo gives the report its 106×106 picture; the custom choice
        // then needs no dialog because the copied file exists.
        QCOMPARE(f.window->reportActions().diagnosisReport().logo.picture.size(), QSize(106, 106));
        QTest::mouseClick(custom, Qt::LeftButton);
        QCOMPARE(f.settings.logoChoice(), app::LogoChoice::Custom);
        QVERIFY(f.dialogs.fileDialogs.isEmpty());
    }

    // A PNG, or a file that is no picture at all, is refused with a word; the previous
    // choice and the own logo file stay.
    void ownLogoThatIsNotABmpJpegOrGif() {
        WindowFixture f(Layout::Large);
        logIn(f);
        LogoWindow* window = openLogoWindow(f);
        QImage png(4, 4, QImage::Format_RGB32);
        png.fill(Qt::red);
        const QString pngFile = f.path(s("标志.png"));
        QVERIFY(png.save(pngFile, "PNG"));
        const QString textFile = f.path(s("readme.bmp"));
        writeFile(textFile, "plain text");
        // The .bmp name of the text file shows the picture is judged by its content, not by its
        // extension.
        for (const QString& chosen : {pngFile, textFile}) {
            f.dialogs.pathToChoose = chosen;
            QTest::mouseClick(in<QPushButton>(window, "浏览标志"), Qt::LeftButton);
            QCOMPARE(f.dialogs.lastText(), s("所选文件不是BMP、JPEG或GIF图片，标志未更改。"));
            QCOMPARE(f.settings.logoChoice(), app::LogoChoice::BuiltIn);
            QVERIFY(in<QRadioButton>(window, "默认标志单选框")->isChecked());
            QVERIFY(!in<QLabel>(window, "标志图片框")->pixmap().isNull());
            // A refused file leaves no copy behind.
            QVERIFY(!QFile::exists(f.path(s("标志图片.bmp"))));
        }
    }

    // A settings file that cannot be written is said once, not at every key.
    void unsavedLogoNumbers() {
        WindowFixture f(Layout::Small);
        logIn(f);
        LogoWindow* window = openLogoWindow(f);
        // A directory where the settings file's lock file goes: no write can take it.
        const QString lock = f.settingsFile() + QStringLiteral(".lock");
        QFile::remove(lock);
        QVERIFY(QDir().mkdir(lock));
        // Two keys give two changes, but only one message is shown; the value still lands in
        // memory as 25 × 100.
        QTest::keyClicks(in<QLineEdit>(window, "纵移编辑框"), s("25"));
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.lastText(), texts::kSettingsNotSaved);
        QCOMPARE(f.settings.logoOffsets().vertical, 2500);
    }

    void printMenuPerButton_data() { addLayouts(); }
    void printMenuPerButton() {
        QFETCH(Layout, layout);
        WindowFixture f(layout);
        logIn(f);
        // One menu serves both print buttons, so each right click shows or hides the export items
        // for the button clicked.
        QMenu* menu = f.window->reportActions().printMenu();
        QCOMPARE(menu->objectName(), s("打印右键"));
        // The menu opens on the right button's release, not its press.
        QTest::mouseRelease(f.control(roles::打印诊断报告按钮), Qt::RightButton);
        QVERIFY(menu->isVisible());
        QVERIFY(menuItem(menu, "导出报告到桌面")->isVisible());
        QVERIFY(menuItem(menu, "导出PDF到桌面")->isVisible());
        menu->hide();
        QTest::mouseRelease(f.control(roles::打印记录报告按钮), Qt::RightButton);
        QVERIFY(menu->isVisible());
        QVERIFY(!menuItem(menu, "导出报告到桌面")->isVisible());
        QVERIFY(!menuItem(menu, "导出PDF到桌面")->isVisible());
        menu->hide();

        auto* hint = f.control(roles::提示透明标签);
        auto* paper = f.control(roles::报告纸张组合框);
        // The paper combo box follows the menu: index 1 for A4 and index 0 for 16开; the hint line,
        // the settings file and the report follow too.
        menuItem(menu, "用A4纸打印")->trigger();
        QCOMPARE(paper->currentIndex(), 1);
        QCOMPARE(hint->text(), s("当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。"));
        QVERIFY(app::Settings::load(f.settingsFile()).paperA4());
        QCOMPARE(f.window->reportActions().diagnosisReport().paper, report::Paper::A4);
        menuItem(menu, "用16开纸打印")->trigger();
        QCOMPARE(paper->currentIndex(), 0);
        QVERIFY(!app::Settings::load(f.settingsFile()).paperA4());
        QCOMPARE(hint->text(), s("当前用16开纸打印报告，若需A4纸打印请右击<打印报告>按钮或到设置标签页进行设置。"));
    }

    // Every value of the page is read from the exam form.
    void diagnosisReportFromTheForm() {
        WindowFixture f(Layout::Small);
        logIn(f);
        f.control(roles::姓名编辑框)->setText(s("张 三"));
        f.control(roles::性别编辑框)->setText(s("男"));
        f.control(roles::年龄编辑框)->setText(s("45"));
        f.control(roles::地址编辑框)->setText(s("城南路8号"));
        f.control(roles::送检科室组合框)->setEditText(s("内科"));
        f.control(roles::送检医师组合框)->setEditText(s("李医生"));
        f.control(roles::检查医师组合框)->setEditText(s("王医生"));
        f.control(roles::超声所见编辑框)->setPlainText(s("肝脏正常。\n胆囊正常。"));
        f.control(roles::超声提示编辑框)->setPlainText(s("未见异常"));
        f.control(roles::备注编辑框)->setPlainText(s("随访"));
        f.control(roles::检查日期框)->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        // The diagnosis picture: a red still put on the form.
        QImage still(472, 184, QImage::Format_RGB32);
        still.fill(Qt::red);
        const QString stillFile = f.path(s("still.bmp"));
        QVERIFY(still.save(stillFile, "BMP"));
        // A red still is put on the form, so the report's picture can be compared with the canvas
        // and the current exam.
        f.window->captureView().putFile(stillFile, false);

        const report::ReportData data = f.window->reportActions().diagnosisReport();
        QCOMPARE(data.kind, report::ReportKind::Diagnosis);
        QCOMPARE(data.name, s("张 三"));
        QCOMPARE(data.sex, s("男"));
        // The age is joined with the form's unit, 岁 at the start.
        QCOMPARE(data.age, s("45岁"));
        QCOMPARE(data.addressCaption, s("地址"));
        QCOMPARE(data.address, s("城南路8号"));
        QCOMPARE(data.department, s("内科"));
        QCOMPARE(data.requestingDoctor, s("李医生"));
        QCOMPARE(data.examiningDoctor, s("王医生"));
        // Line breaks of the findings box become CR LF pairs in the report.
        QCOMPARE(data.findings, s("肝脏正常。\r\n胆囊正常。"));
        QCOMPARE(data.impression, s("未见异常"));
        QCOMPARE(data.remarks, s("随访"));
        QCOMPARE(data.examDate, QDate(2024, 3, 5));
        QCOMPARE(data.title, s("XX医院超声影像报告单"));
        QVERIFY(!data.picture.isNull());
        QCOMPARE(data.picture, f.window->captureView().diagnosisPicture());
        QCOMPARE(f.window->examForm().currentExam().picture, data.picture);
        QCOMPARE(data.logo.kind, report::LogoKind::BuiltIn);

        // The export takes the picture as the canvas shows it, under the name without blanks.
        QStringList written;
        // Each export takes the next free number under the name with its blanks dropped: 张三1, 张三2,
        // 张三3.
        for (int i = 0; i < 3; ++i)
            written << QFileInfo(f.window->reportActions().exportImageToDesktop()).fileName();
        QCOMPARE(written, (QStringList{s("张三1.jpg"), s("张三2.jpg"), s("张三3.jpg")}));
        const QImage exported(f.path(s("张三1.jpg")));
        // The exported page is 570×770, and the point (284, 200) lies on the red still.
        QCOMPARE(exported.size(), QSize(570, 770));
        QVERIFY(qRed(exported.pixel(284, 200)) > 200 && qGreen(exported.pixel(284, 200)) < 60);
        // PDF files are numbered apart from JPEG files, so the first PDF is 1.
        QCOMPARE(QFileInfo(f.window->reportActions().exportPdfToDesktop()).fileName(), s("张三1.pdf"));

        // From the menu, the hint line names the file written.
        QMenu* menu = f.window->reportActions().printMenu();
        auto* hint = f.control(roles::提示透明标签);
        // The menu's exports go on numbering, JPEG 4 and PDF 2, and report the file on the hint
        // line without any dialog.
        menuItem(menu, "导出报告到桌面")->trigger();
        QCOMPARE(hint->text(), s("已导出到桌面：张三4.jpg"));
        menuItem(menu, "导出PDF到桌面")->trigger();
        QCOMPARE(hint->text(), s("已导出到桌面：张三2.pdf"));
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // The record report reads the exam the record view shows, its stored picture included.
    void recordReportOfTheShownExam() {
        WindowFixture f(Layout::Large);
        logIn(f);

        // Before any record is shown, the record report is empty and has no picture.
        const report::ReportData empty = f.window->reportActions().recordReport();
        QCOMPARE(empty.kind, report::ReportKind::Record);
        QVERIFY(empty.name.isEmpty());
        QVERIFY(empty.picture.isNull());

        records::ExamForm exam = examAgedInMonths();
        QImage picture(472, 184, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        exam.picture = picture;
        // archive gives the new record's index, or nothing on failure.
        const std::optional<int> index = f.store.archive(exam);
        QVERIFY(index);
        // The tree is loaded first so showRecord can find the archived record.
        f.window->recordsTab().loadTree();
        f.window->recordsTab().showRecord(*index);

        const report::ReportData data = f.window->reportActions().recordReport();
        QCOMPARE(data.kind, report::ReportKind::Record);
        QCOMPARE(data.name, s("赵六"));
        QCOMPARE(data.sex, s("女"));
        // 33 comes from the sample exam and 月 from examAgedInMonths.
        QCOMPARE(data.age, s("33月"));
        QCOMPARE(data.addressCaption, s("住院号"));
        QCOMPARE(data.impression, s("子宫未见异常"));
        QCOMPARE(data.examDate, QDate(2024, 7, 9));
        QCOMPARE(data.picture.size(), QSize(472, 184));
        QVERIFY(qBlue(data.picture.pixel(200, 90)) > 200);
    }

    // Codes outside their tables (from another program's hand) leave the record view showing
    // the captions it showed before; the report prints the same, the address row included.
    void recordReportWithCodesOutsideTheTables() {
        WindowFixture f(Layout::Small);
        logIn(f);
        records::ExamForm exam = examAgedInMonths();
        const std::optional<int> first = f.store.archive(exam);
        exam.name = s("孙七");
        // The second record differs in name and address only, so the SQL below changes just its
        // row.
        exam.address = s("B2048");
        const std::optional<int> second = f.store.archive(exam);
        QVERIFY(first && second);
        QSqlQuery update(f.store.database());
        // Writes sex, age-unit and address-caption codes outside their tables into the second
        // record's row.
        QVERIFY(update.exec(s("UPDATE 超声库_内容 SET 性别 = 5, 年龄单位 = 9, 地址标识 = 7 WHERE 姓名 = '孙七'")));
        f.window->recordsTab().loadTree();
        // The first record is shown first, so the second inherits its captions wherever its own
        // codes match no table entry.
        f.window->recordsTab().showRecord(*first);
        f.window->recordsTab().showRecord(*second);
        QCOMPARE(f.control(roles::记录地址标签)->text(), s("住院号"));

        const report::ReportData data = f.window->reportActions().recordReport();
        QCOMPARE(data.name, s("孙七"));
        // The report copies what the record view shows, not a decoding of the stored codes.
        QCOMPARE(data.sex, f.control(roles::记录性别编辑框)->text());
        QCOMPARE(data.sex, s("女"));
        QCOMPARE(data.age, s("33月"));
        QCOMPARE(data.addressCaption, s("住院号"));
        QCOMPARE(data.address, s("B2048"));
        QCOMPARE(data.department, s("妇科"));
    }

    // Without a printer every click says so, but the second click of a double click is
    // ignored, as it would print the page twice.
    void printWithoutPrinterSaysSo() {
        // Skipped where a default printer exists, since the clicks would then print.
        if (report::PrintQueue::hasDefaultPrinter())
            QSKIP("this machine has a default printer");
        WindowFixture f(Layout::Small);
        logIn(f);
        auto* diagnosisButton = f.control(roles::打印诊断报告按钮);
        QTest::mouseClick(diagnosisButton, Qt::LeftButton);
        QCOMPARE(f.dialogs.lastText(), report::texts::kNoPrinter);
        // A second click within the double-click interval shows no second message.
        QTest::mouseClick(diagnosisButton, Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.size(), 1);
        // A click on the other print button soon after is not taken as the second half of a double
        // click.
        QTest::mouseClick(f.control(roles::打印记录报告按钮), Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.size(), 2);
        // Waiting past the double-click interval makes the next click count again.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QTest::mouseClick(diagnosisButton, Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.size(), 3);
    }
};

// Builds the application and runs every slot; the moc include is needed for the Q_OBJECT class
// declared in this file.
QTEST_MAIN(ReportActionsTest)
#include "test_report_actions.moc"
