/*
 * Drives the whole main window of both layouts through its real controls, with a WindowFixture
 * supplying the settings file, exam store and scripted dialogs. Tests cover opening defaults, the
 * roles both forms share and their overlap, the exam form's address, department, doctor and sex
 * fields, report menus, archiving and closing. They also cover login with and without a password,
 * database creation, upgrade and refusal, the settings tab's lists and options, the capture hot
 * key and the picture-folder reminder. Most tests log in through logIn, settings are written
 * through the fixture's callback on the settings file, and checks read the widgets, the recorded
 * dialogs, the store and the file on disk.
 */
#include "common/ini.h"
#include "findings/catalogue.h"
#include "ui/records/records_tab_view.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::ui::testing::addLayouts;
using lumeso::ui::testing::s;
using lumeso::ui::testing::type;
using lumeso::ui::testing::WindowFixture;

namespace {

QTabWidget* tabs(const WindowFixture& f) { return f.control(roles::主高级选择夹); }

// Every item text in order, so whole combo lists compare in one step.
QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Triggers the item with that caption of one of the window's pop-up menus.
void triggerMenu(const WindowFixture& f, const QString& menu, const QString& caption) {
    auto* popup = f.window->findChild<QMenu*>(menu);
    QVERIFY(popup);
    // Hidden actions are skipped, so a caption shared with a hidden item still reaches the shown
    // one; the first visible match is triggered.
    for (QAction* action : popup->findChildren<QAction*>()) {
        if (action->text() == caption && action->isVisible()) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no visible item ") + caption));
}

// Drops the list down and chooses an item, as the user does with the mouse (the offscreen
// platform does not deliver clicks into pop-up lists).
void choose(QComboBox* box, int item) {
    box->showPopup();
    box->setCurrentIndex(item);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so it
    // is emitted by hand to reach the window's handlers.
    emit box->activated(item);
    box->hidePopup();
}

// Lets a fixture callback change the settings file through app::Settings; the object lives only
// for the call.
void setSettings(const QString& file, const std::function<void(app::Settings&)>& change) {
    app::Settings settings(file);
    change(settings);
}

// Creates an empty database, names it in the login tab and logs in.
void logIn(WindowFixture& f) {
    // The store is created only when the file is missing, so a repeated logIn reuses the existing
    // database.
    const QString path = f.path(QStringLiteral("exams.edb"));
    if (!QFile::exists(path))
        QVERIFY(records::ExamStore::create(path));
    f.control(roles::数据库编辑框)->setText(path);
    f.control(roles::确定登录按钮)->click();
    QVERIFY(f.window->databaseOpen());
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The _data slots add one row per layout through addLayouts, so these tests run on both forms.
    void opensWithEveryControl_data() { addLayouts(); }
    void opensWithEveryControl();
    void layoutsShareTheirControls();
    void controlsStandInsideWithoutOverlap_data() { addLayouts(); }
    void controlsStandInsideWithoutOverlap();
    void addressLabelGeometry_data() { addLayouts(); }
    void addressLabelGeometry();
    void departmentChoiceAndTyping();
    void sexBox();
    void reportMenuAndCaptions();
    void archiveCaptionAndLearning_data() { addLayouts(); }
    void archiveCaptionAndLearning();
    void archiveAsksWithoutNameOrSex();
    void newExamKeepsDepartment();
    void closingAsksWhileTheFormHoldsUnarchivedWork();
    void loginWithoutPassword();
    void passwordBoxMasksEveryClick();
    void loginWithPasswordAndLocking();
    void loginRefusals();
    void upgradeDeclinedAndAccepted();
    void newDatabaseAndPasswordWindow();
    void examiningDoctors();
    void departmentsInFourBoxes();
    void departmentListedTwiceAndUnsavedLists();
    void departmentDoctors();
    void passwordChange();
    void reportSettings();
    void hotKeyNeedsDiagnosisTab();
    void pictureFolderReminder();
    void failuresReachTheUser();
};

void MainWindowTest::opensWithEveryControl() {
    QFETCH(Layout, layout);
    WindowFixture f(layout);
    // The two layouts' windows are 687 and 822 pixels high and keep the generated forms' object
    // names.
    QCOMPARE(f.window->height(), layout == Layout::Small ? 687 : 822);
    QCOMPARE(f.window->objectName(), layout == Layout::Small ? s("window") : s("window6"));
    QCOMPARE(f.window->windowTitle(), s("Lumeso超声工作站 V3.8"));
    QCOMPARE(tabs(f)->currentIndex(), 0);
    const QStringList titles{s("登录"), s("诊断"), s("记录"), s("设置"), s("知识"), s("帮助")};
    for (int tab = 0; tab < 6; ++tab) {
        QCOMPARE(tabs(f)->tabText(tab), titles[tab]);
        // Before login only the login and help tabs are enabled.
        QCOMPARE(tabs(f)->isTabEnabled(tab), tab == 0 || tab == 5);
    }
    for (const findings::OrganInfo& organ : findings::organs())
        QCOMPARE(f.control(roles::organBoxes[findings::number(organ.organ) - 1])->text(), s(organ.caption));
    for (roles::AnyRole role : std::initializer_list<roles::AnyRole>{roles::疾病选择外形框,
                                                                     roles::疾病选择列表框,
                                                                     roles::清空所有项按钮,
                                                                     roles::确认并退出按钮,
                                                                     roles::清空选择按钮,
                                                                     roles::快速描述按钮,
                                                                     roles::快速结论按钮,
                                                                     roles::快速备注按钮,
                                                                     roles::视频分组框,
                                                                     roles::截图超级列表框,
                                                                     roles::诊断画板,
                                                                     roles::记录树型框,
                                                                     roles::搜索结果超级列表框,
                                                                     roles::知识超文本浏览框,
                                                                     roles::帮助超文本浏览框,
                                                                     roles::提示透明标签})
        QVERIFY(f.control(role));
    QVERIFY(f.control(roles::疾病选择外形框)->isHidden());
    // With no departments saved, the export box lists only its all-departments item.
    QCOMPARE(items(f.control(roles::导出科组合框)), QStringList{s("所有科")});
    // With no settings file: 16K paper, colour report, capture card, size 10, no password.
    QCOMPARE(f.control(roles::报告纸张组合框)->currentIndex(), 0);
    QCOMPARE(f.control(roles::报告类型组合框)->currentIndex(), 0);
    // Index 1 is the 10-point item, as fontSizeItem(10) gives in the form-rules test.
    QCOMPARE(f.control(roles::字体大小组合框)->currentIndex(), 1);
    QVERIFY(f.control(roles::采集卡取图单选框)->isChecked());
    QCOMPARE(f.control(roles::登陆码编辑框)->text(), s("未设密码可直接登录"));
    QCOMPARE(f.control(roles::数据库编辑框)->text(), s("数据库未指定"));
    QVERIFY(!f.control(roles::首次使用提示标签)->isHidden());
    QCOMPARE(f.control(roles::地址标签)->text(), s("地址"));
}

// The two forms carry the same roles; only the named layout-specific frames differ.
void MainWindowTest::layoutsShareTheirControls() {
    const auto roles = [](Layout layout) {
        WindowFixture f(layout);
        // Each control's object name starts with one layout character, 小 or 大; dropping it leaves
        // the role name both forms should share.
        const QString prefix = layout == Layout::Small ? s("小") : s("大");
        QSet<QString> found;
        for (const QWidget* widget : f.window->findChildren<QWidget*>())
            if (widget->objectName().startsWith(prefix))
                found.insert(widget->objectName().mid(1));
        return found;
    };
    const QSet<QString> small = roles(Layout::Small);
    const QSet<QString> large = roles(Layout::Large);
    const QSet<QString> smallOnly{
        s("视频区外形框"), s("快捷分组框"), s("器官页0"), s("器官页1"), s("图形按钮1"), s("图形按钮2")};
    // Exactly these six roles exist only in the small form; anything only in the large one must be
    // one of the named template or video frames.
    QCOMPARE(QSet<QString>(small).subtract(large), smallOnly);
    const QSet<QString> largeOnly = QSet<QString>(large).subtract(small);
    for (const QString& role : largeOnly)
        QVERIFY2(role.startsWith(s("模板夹")) || role == s("视频背景标签") || role == s("快捷模板页")
                     || role == s("个人模板页"),
                 qPrintable(role));
    // Guards against a prefix that matched almost nothing, which would let both set comparisons
    // pass on near-empty sets.
    QVERIFY(small.size() > 200);
}

// Every shown control lies inside its parent and siblings do not cover each other, on every
// tab and organ page.
void MainWindowTest::controlsStandInsideWithoutOverlap() {
    QFETCH(Layout, layout);
    WindowFixture f(layout);
    logIn(f);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QString prefix = layoutPrefix(layout);
    // Meant to lie on top of others: the hint line over the tab bar, a button in a caption's
    // row, and the video picture over its black background. The small layout's video area
    // starts above its page, where the tab bar stands.
    const QSet<QString> stacked{s("提示透明标签"), s("个人模板按钮"), s("视频背景标签")};
    const QSet<QString> reachingUp{s("视频区外形框")};
    QSet<QString> faults;
    // For every shown widget, takes its shown direct children of this layout, checks each lies
    // within the parent's rectangle and that no two intersect, skipping the listed exceptions;
    // faults are collected rather than failing at the first, so one run reports them all.
    const auto check = [&] {
        for (const QWidget* parent : f.window->findChildren<QWidget*>()) {
            if (!parent->isVisible())
                continue;
            QList<const QWidget*> children;
            for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->objectName().startsWith(prefix) && child->isVisible())
                    children.append(child);
            for (qsizetype i = 0; i < children.size(); ++i) {
                const QString role = children[i]->objectName().mid(1);
                if (!parent->rect().contains(children[i]->geometry()) && !reachingUp.contains(role))
                    faults << role + s(" outside its parent");
                for (qsizetype j = i + 1; j < children.size(); ++j) {
                    const QString other = children[j]->objectName().mid(1);
                    if (children[i]->geometry().intersects(children[j]->geometry()) && !stacked.contains(role)
                        && !stacked.contains(other))
                        faults << role + s(" covers ") + other;
                }
            }
        }
    };
    auto* organPages = f.control(roles::模板高级选择夹);
    // Visibility changes with the current tab and organ page, so the check runs once for every
    // pair of them.
    for (int tab = 0; tab < tabs(f)->count(); ++tab) {
        tabs(f)->setCurrentIndex(tab);
        for (int page = 0; page < organPages->count(); ++page) {
            organPages->setCurrentIndex(page);
            check();
        }
    }
    // A set has no fixed order; sorting keeps the failure message stable.
    QStringList sorted = faults.values();
    sorted.sort();
    QVERIFY2(faults.isEmpty(), qPrintable(sorted.join(u'\n')));
}

void MainWindowTest::addressLabelGeometry() {
    QFETCH(Layout, layout);
    // The callback saves address label index 1, which the window shows as 住院号 with the wide
    // geometry of the form-rules table.
    WindowFixture f(layout, [](const QString& file) {
        setSettings(file, [](app::Settings& st) { QVERIFY(st.setAddressLabelIndex(1)); });
    });
    auto* label = f.control(roles::地址标签);
    auto* address = f.control(roles::地址编辑框);
    address->setText(s("12床"));
    QCOMPARE(label->text(), s("住院号"));
    QCOMPARE(label->width(), 36);
    QCOMPARE(address->x(), layout == Layout::Small ? 292 : 361);
    if (layout == Layout::Small)
        QCOMPARE(f.control(roles::送检科室组合框)->geometry().left(), 414);
    if (layout == Layout::Large)
        QCOMPARE(address->width(), 90);

    // Choosing 部位 from the label's menu switches to the narrow geometry, keeps the typed address
    // and saves the choice as dzh=4.
    triggerMenu(f, s("地址标识右键"), s("部位"));
    QCOMPARE(label->text(), s("部位"));
    QCOMPARE(label->width(), 26);
    QCOMPARE(address->x(), layout == Layout::Small ? 282 : 351);
    if (layout == Layout::Small) {
        QCOMPARE(f.control(roles::科室标签)->x(), 378);
        QCOMPARE(f.control(roles::送检科室组合框)->geometry(),
                 QRect(404, f.control(roles::送检科室组合框)->y(), 82, f.control(roles::送检科室组合框)->height()));
    } else {
        QCOMPARE(address->width(), 100);
    }
    QCOMPARE(address->text(), s("12床"));
    QCOMPARE(ini::readValue(f.settingsFile(), s("dz"), s("dzh")), s("4"));
}

void MainWindowTest::departmentChoiceAndTyping() {
    WindowFixture f(Layout::Small, [](const QString& file) {
        setSettings(file, [](app::Settings& st) {
            QVERIFY(st.addDepartmentDoctor(s("内科"), s("王一")).changed());
            QVERIFY(st.addDepartmentDoctor(s("内科"), s("王二")).changed());
            QVERIFY(st.addDepartmentDoctor(s("外科"), s("张三")).changed());
        });
    });
    logIn(f);
    auto* department = f.control(roles::送检科室组合框);
    auto* doctor = f.control(roles::送检医师组合框);
    QCOMPARE(items(department), (QStringList{s("内科"), s("外科")}));
    choose(department, 0);
    QCOMPARE(items(doctor), (QStringList{s("王一"), s("王二")}));
    // Choosing a department fills the doctor box with its doctors but selects none of them.
    QCOMPARE(doctor->currentIndex(), -1);
    QCOMPARE(f.control(roles::提示透明标签)->text(),
             s("当前用16开纸打印报告，若需A4纸打印请右击<打印报告>按钮或到设置标签页进行设置。"));
    doctor->setEditText(s("王一"));
    choose(department, 0);  // the same department again: the doctor stays
    QCOMPARE(doctor->currentText(), s("王一"));
    choose(department, 1);  // another one: the doctor text empties
    QCOMPARE(doctor->currentText(), QString());
    QCOMPARE(items(doctor), QStringList{s("张三")});

    doctor->setEditText(s("李四"));
    department->lineEdit()->clear();
    // A typed department that is not listed empties the doctor list but keeps the typed doctor; 内
    // 科 with a space then finds 内科, so spaces are ignored when a department is looked up.
    type(department->lineEdit(), s("儿科"));
    QCOMPARE(doctor->count(), 0);
    QCOMPARE(doctor->currentText(), s("李四"));
    QTest::keyClick(department->lineEdit(), Qt::Key_Return);  // Enter adds nothing to the list
    QCOMPARE(items(department), (QStringList{s("内科"), s("外科")}));
    department->lineEdit()->clear();
    type(department->lineEdit(), s("内 科"));
    QCOMPARE(items(doctor), (QStringList{s("王一"), s("王二")}));
    QCOMPARE(doctor->currentText(), s("李四"));
}

void MainWindowTest::sexBox() {
    WindowFixture f(Layout::Large);
    logIn(f);
    auto* sex = f.control(roles::性别编辑框);
    auto* label = f.control(roles::性别标签);
    // Each click on the label or the box flips the sex between 男 and 女; the double click leaves a
    // single flip, from 男 to 女.
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(sex->text(), s("男"));
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(sex->text(), s("女"));
    QTest::mouseClick(sex, Qt::LeftButton);
    QCOMPARE(sex->text(), s("男"));
    QTest::mouseDClick(sex, Qt::LeftButton);
    QCOMPARE(sex->text(), s("女"));
    // The age-unit menu rewrites the unit label.
    triggerMenu(f, s("年龄单位右键"), s("月"));
    QCOMPARE(f.control(roles::岁标签)->text(), s("月"));
}

void MainWindowTest::reportMenuAndCaptions() {
    WindowFixture f(Layout::Small);
    logIn(f);
    auto* description = f.control(roles::超声所见编辑框);
    auto* conclusion = f.control(roles::超声提示编辑框);
    auto* remarks = f.control(roles::备注编辑框);
    for (QPlainTextEdit* box : {description, conclusion, remarks})
        box->setPlainText(s("文字"));

    // The right press on the conclusion's viewport brings up the report menu with just one visible
    // 清空 item; triggering it empties only the conclusion box.
    QTest::mousePress(conclusion->viewport(), Qt::RightButton);
    auto* menu = f.window->findChild<QMenu*>(s("报告右键"));
    int visibleClears = 0;
    for (QAction* action : menu->actions())
        visibleClears += action->text() == s("清空") && action->isVisible();
    QCOMPARE(visibleClears, 1);
    triggerMenu(f, s("报告右键"), s("清空"));
    QVERIFY(conclusion->toPlainText().isEmpty());
    QCOMPARE(description->toPlainText(), s("文字"));
    // The menu is still up from the right press, so it is hidden before the next trigger.
    menu->hide();

    // The font item applies to all three report boxes, is saved as ztdx=12 and moves the settings
    // combo to item 3, matching fontSizeItem(12).
    triggerMenu(f, s("报告右键"), s("小四12磅"));
    for (QPlainTextEdit* box : {description, conclusion, remarks})
        QCOMPARE(box->font().pointSize(), 12);
    QCOMPARE(ini::readValue(f.settingsFile(), s("set"), s("ztdx")), s("12"));
    QCOMPARE(f.control(roles::字体大小组合框)->currentIndex(), 3);

    // A double click on the remarks caption empties only the remarks.
    QTest::mouseDClick(f.control(roles::备注透明标签), Qt::LeftButton);
    QVERIFY(remarks->toPlainText().isEmpty());
    QCOMPARE(description->toPlainText(), s("文字"));
}

void MainWindowTest::archiveCaptionAndLearning() {
    QFETCH(Layout, layout);
    WindowFixture f(layout, [](const QString& file) {
        // 内科 is saved first, so the learned 妇科 is seen to follow it in every list.
        setSettings(file, [](app::Settings& st) { QVERIFY(st.addDepartment(s("内科")).changed()); });
    });
    logIn(f);
    QSignalSpy archived(f.window.get(), &MainWindow::examArchived);
    auto* archive = f.control(roles::记录备案按钮);
    f.control(roles::姓名编辑框)->setText(s("张 三"));
    f.control(roles::送检科室组合框)->setEditText(s("妇 科"));
    f.control(roles::送检医师组合框)->setEditText(s("赵医生"));
    f.control(roles::检查医师组合框)->setEditText(s("钱医生"));
    f.control(roles::超声提示编辑框)->setPlainText(s("1、肝囊肿。\n2、胆囊结石。"));
    archive->click();
    archive->click();  // pressed again while filing: ignored
    QCOMPARE(archive->text(), s("记录成功！"));
    QCOMPARE(f.store.lastExam()->conclusion, s("1、肝囊肿。\r\n2、胆囊结石。"));  // stored with CR LF
    QCOMPARE(archived.count(), 1);
    QCOMPARE(archived.first().first().toInt(), 2);  // year, month, exam
    // Three rows are stored: a year, a month and the exam, whose index 2 is also the records tab's
    // selection while its model shows one top-level year node.
    QCOMPARE(f.store.rowCount(), 3);
    // Spaces are dropped from the stored name and from the learned department, while the exam form
    // still shows 妇 科 as typed.
    QCOMPARE(f.store.lastExam()->name, s("张三"));
    QCOMPARE(f.window->recordsTab().model().rowCount(), 1);  // the year node
    QCOMPARE(f.window->recordsTab().selectedItem(), 2);

    // The new names are learned into the settings and every box that lists them.
    for (auto role : {roles::送检科室组合框, roles::送检科室设置组合框, roles::送检科室选择组合框})
        QCOMPARE(items(f.control(role)), (QStringList{s("内科"), s("妇科")}));
    QCOMPARE(items(f.control(roles::导出科组合框)), (QStringList{s("所有科"), s("内科"), s("妇科")}));
    // Each doctor in a department's saved value is followed by §, as 王二§ also shows in
    // departmentDoctors.
    QCOMPARE(ini::readValue(f.settingsFile(), s("sjks"), s("妇科")), s("赵医生§"));
    QCOMPARE(items(f.control(roles::检查医师组合框)), QStringList{s("钱医生")});
    QCOMPARE(items(f.control(roles::超声医师设置组合框)), QStringList{s("钱医生")});
    QCOMPARE(ini::readValue(f.settingsFile(), s("jcys"), s("jcysxm")), s("钱医生§"));
    QCOMPARE(f.control(roles::送检科室组合框)->currentText(), s("妇 科"));

    // Remarks do not restore the caption; other fields and a right press do.
    f.control(roles::备注编辑框)->setPlainText(s("复查"));
    QCOMPARE(archive->text(), s("记录成功！"));
    // Typing the age restores the caption; the button comes back enabled only after a delay, so
    // the next click waits for it.
    f.control(roles::年龄编辑框)->setText(s("30"));
    QCOMPARE(archive->text(), s("记录备案"));
    QTRY_VERIFY(archive->isEnabled());
    archive->click();
    QCOMPARE(archive->text(), s("记录成功！"));
    QTest::mousePress(archive, Qt::RightButton);
    QCOMPARE(archive->text(), s("记录备案"));

    // A failed archive leaves "记录失败！".
    f.store.close();
    QTRY_VERIFY(archive->isEnabled());
    archive->click();
    QCOMPARE(archive->text(), s("记录失败！"));
}

// An exam without a name or a sex is filed only when the user says so; an empty sex files
// as female.
void MainWindowTest::archiveAsksWithoutNameOrSex() {
    WindowFixture f(Layout::Small);
    logIn(f);
    auto* archive = f.control(roles::记录备案按钮);
    const QString question = s("姓名或性别未填写，是否继续记录？");
    struct Case {
        const char* name;
        const char* sex;
        bool asked;
    };
    // A sex of one space counts as unfilled; with answerYes false the question is answered 否.
    for (const Case& c : {Case{"", "男", true}, Case{"张三", " ", true}, Case{"张三", "女", false}}) {
        f.control(roles::姓名编辑框)->setText(s(c.name));
        f.control(roles::性别编辑框)->setText(s(c.sex));
        f.dialogs.shown.clear();
        f.dialogs.answerYes = false;
        const int rows = f.store.rowCount();
        archive->click();
        QCOMPARE(f.dialogs.lastText() == question, c.asked);
        QCOMPARE(f.store.rowCount() == rows, c.asked);  // "否" files nothing
    }
    // Answering yes files an exam with an empty sex, which is stored as 2.
    f.control(roles::性别编辑框)->clear();
    f.dialogs.answerYes = true;
    f.control(roles::新建按钮)->click();
    f.control(roles::姓名编辑框)->setText(s("李四"));
    QTRY_VERIFY(archive->isEnabled());
    archive->click();
    QCOMPARE(f.dialogs.lastText(), question);
    QCOMPARE(f.dialogs.shown.constLast().title, s("询问"));
    QCOMPARE(f.store.lastExam()->name, s("李四"));
    QCOMPARE(f.store.lastExam()->sex, 2);
}

void MainWindowTest::newExamKeepsDepartment() {
    WindowFixture f(Layout::Small);
    logIn(f);
    // newExamStarted carries false for a left click and true for a right press; a right press also
    // asks for a capture, but only while video runs.
    QSignalSpy started(f.window.get(), &MainWindow::newExamStarted);
    f.control(roles::姓名编辑框)->setText(s("张三"));
    f.control(roles::性别编辑框)->setText(s("男"));
    f.control(roles::送检科室组合框)->setEditText(s("内科"));
    f.control(roles::超声提示编辑框)->setPlainText(s("未见异常"));
    // The age unit, like the department, survives 新建 while name, sex, impression and organ ticks
    // are cleared.
    triggerMenu(f, s("年龄单位右键"), s("天"));
    auto* liver = f.control(roles::肝脏选择框);
    liver->click();
    QVERIFY(f.window->findingsPanel().ticked(findings::Organ::liver));
    f.control(roles::新建按钮)->click();
    QVERIFY(!f.window->findingsPanel().ticked(findings::Organ::liver));
    QVERIFY(!liver->isChecked());
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.first().first().toBool(), false);
    QVERIFY(f.control(roles::姓名编辑框)->text().isEmpty());
    QVERIFY(f.control(roles::性别编辑框)->text().isEmpty());
    QVERIFY(f.control(roles::超声提示编辑框)->toPlainText().isEmpty());
    QCOMPARE(f.control(roles::送检科室组合框)->currentText(), s("内科"));
    QCOMPARE(f.control(roles::岁标签)->text(), s("天"));

    QSignalSpy capture(f.window.get(), &MainWindow::captureRequested);
    QTest::mousePress(f.control(roles::新建按钮), Qt::RightButton);
    QCOMPARE(started.last().first().toBool(), true);
    QCOMPARE(capture.count(), 0);  // no video running
    f.window->setVideoRunning(true);
    QTest::mousePress(f.control(roles::新建按钮), Qt::RightButton);
    QCOMPARE(capture.count(), 1);
}

void MainWindowTest::closingAsksWhileTheFormHoldsUnarchivedWork() {
    struct Case {
        const char* what;
        std::function<void(WindowFixture&)> work;
        bool asks;
    };
    // Filing marks the work as recorded, so closing right afterwards asks nothing.
    const auto archive = [](WindowFixture& f) {
        f.control(roles::姓名编辑框)->setText(s("张三"));
        f.control(roles::性别编辑框)->setText(s("男"));
        f.control(roles::记录备案按钮)->click();
        QCOMPARE(f.control(roles::记录备案按钮)->text(), s("记录成功！"));
    };
    const QList<Case> cases = {
        {"nothing done", [](WindowFixture&) {}, false},
        {"a name typed", [](WindowFixture& f) { f.control(roles::姓名编辑框)->setText(s("张三")); }, true},
        {"an organ ticked", [](WindowFixture& f) { f.control(roles::肝脏选择框)->click(); }, true},
        {"remarks typed", [](WindowFixture& f) { f.control(roles::备注编辑框)->setPlainText(s("复查")); }, true},
        {"typed, then 新建",
         [](WindowFixture& f) {
             f.control(roles::姓名编辑框)->setText(s("张三"));
             f.control(roles::肝脏选择框)->click();
             f.control(roles::新建按钮)->click();
         },
         false},
        {"archived", archive, false},
        {"archived, then the impression changed",
         [archive](WindowFixture& f) {
             archive(f);
             f.control(roles::超声提示编辑框)->setPlainText(s("未见异常"));
         },
         true},
    };
    // Each case gets a fresh window; where a question is due, the first close is answered no and
    // must fail, then a yes must let it close.
    for (const Case& test : cases) {
        WindowFixture f(Layout::Small);
        logIn(f);
        test.work(f);
        f.dialogs.shown.clear();
        f.dialogs.answerYes = false;
        const bool closed = f.window->close();
        if (test.asks) {
            QVERIFY2(!closed, test.what);
            QCOMPARE(f.dialogs.lastText(), s("当前检查尚未记录，是否关闭？"));
            f.dialogs.answerYes = true;
            QVERIFY2(f.window->close(), test.what);
        } else {
            QVERIFY2(closed, test.what);
            QVERIFY2(f.dialogs.shown.isEmpty(), test.what);
        }
    }
}

void MainWindowTest::loginWithoutPassword() {
    {
        WindowFixture f(Layout::Small);
        // The untouched box still shows its hint, which logs in as no password; afterwards the
        // database controls are hidden and the diagnosis tab is current.
        logIn(f);  // the box untouched
        QCOMPARE(tabs(f)->currentIndex(), 1);
        for (roles::AnyRole role : std::initializer_list<roles::AnyRole>{
                 roles::数据库编辑框, roles::新建数据库按钮, roles::浏览数据库按钮, roles::首次使用提示标签})
            QVERIFY(f.control(role)->isHidden());
    }
    WindowFixture f(Layout::Large);
    QVERIFY(QDir().mkpath(f.path(s("my exams"))));
    QVERIFY(records::ExamStore::create(f.path(s("my exams/exams.edb"))));
    // The leading space is trimmed, as the store's path shows, while the space in my exams is
    // kept.
    f.control(roles::数据库编辑框)->setText(s(" ") + f.path(s("my exams/exams.edb")));  // a space inside the path
    auto* password = f.control(roles::登陆码编辑框);
    // A click clears the hint and masks the box.
    QTest::mouseClick(password, Qt::LeftButton);
    QVERIFY(password->text().isEmpty());
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    f.control(roles::确定登录按钮)->click();  // an empty password
    QVERIFY(f.window->databaseOpen());
    QCOMPARE(f.store.path(), f.path(s("my exams/exams.edb")));
    QVERIFY(f.dialogs.shown.isEmpty());
    // The typed path is remembered as a browsed one is.
    QCOMPARE(app::Settings::load(f.settingsFile()).databasePath(), f.path(s("my exams/exams.edb")));
}

// Typed over without a click, the hint leaves the box unmasked; a click masks what it holds.
void MainWindowTest::passwordBoxMasksEveryClick() {
    WindowFixture f(Layout::Small);
    auto* password = f.control(roles::登陆码编辑框);
    // selectAll plus typing replaces the hint without a click, so the mask stays off until a click
    // comes.
    password->selectAll();
    type(password, s("ab"));
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(password, Qt::LeftButton);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->text(), s("ab"));
}

void MainWindowTest::loginWithPasswordAndLocking() {
    WindowFixture f(Layout::Small, [](const QString& file) {
        setSettings(file, [](app::Settings& st) { QVERIFY(st.setPassword(s("ab12"))); });
    });
    auto* password = f.control(roles::登陆码编辑框);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // The saved value does not hold the password as typed.
    QVERIFY(!ini::readValue(f.settingsFile(), s("jcys"), s("dlmm")).contains(s("ab12")));
    QVERIFY(records::ExamStore::create(f.path(s("exams.edb"))));
    f.control(roles::数据库编辑框)->setText(f.path(s("exams.edb")));
    password->setText(s("ab13"));
    f.control(roles::确定登录按钮)->click();
    QCOMPARE(f.dialogs.lastText(), s("密码有误，请重新填写。"));
    QVERIFY(!f.window->databaseOpen());
    // Normalising full-width characters and dropping spaces makes this match the saved ab12; the
    // box empties after login.
    password->setText(s("ａ b１2"));  // full-width and spaces
    f.control(roles::确定登录按钮)->click();
    QVERIFY(f.window->databaseOpen());
    QVERIFY(password->text().isEmpty());

    // Returning to the login tab disables tabs 1 to 4 and leaves help open; Return in the box then
    // checks the password, clearing it when wrong and going back to the diagnosis tab when right.
    tabs(f)->setCurrentIndex(0);  // locks
    for (int tab = 1; tab <= 4; ++tab)
        QVERIFY(!tabs(f)->isTabEnabled(tab));
    QVERIFY(tabs(f)->isTabEnabled(5));
    password->setText(s("x"));
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(f.dialogs.lastText(), s("您输入的密码不正确。"));
    QVERIFY(password->text().isEmpty());
    password->setText(s("ab12"));
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(tabs(f)->currentIndex(), 1);
    for (int tab = 1; tab <= 4; ++tab)
        QVERIFY(tabs(f)->isTabEnabled(tab));
}

void MainWindowTest::loginRefusals() {
    WindowFixture f(Layout::Small);
    // With no database named, login only explains how to make or find one.
    f.control(roles::确定登录按钮)->click();
    QCOMPARE(f.dialogs.lastText(), s("请点击新建按钮新建一数据库，或点击浏览按钮指定本软件以前创建的数据库。"));
    QFile notDatabase(f.path(s("notes.edb")));
    QVERIFY(notDatabase.open(QIODevice::WriteOnly));
    // A plain text file with the database extension is refused with the 提示 title and leaves the
    // window on the login tab.
    notDatabase.write("not a database at all, just some text that is long enough");
    notDatabase.close();
    f.control(roles::数据库编辑框)->setText(notDatabase.fileName());
    f.control(roles::确定登录按钮)->click();
    QCOMPARE(f.dialogs.lastText(),
             s("数据库不正确！\r\n请点击新建按钮新建一个数据库，或点击浏览按钮指定本软件以前创建的数据库。"));
    QCOMPARE(f.dialogs.shown.last().title, s("提示"));
    QVERIFY(!f.window->databaseOpen());
    QCOMPARE(tabs(f)->currentIndex(), 0);
}

void MainWindowTest::upgradeDeclinedAndAccepted() {
    WindowFixture f(Layout::Large);
    const QString path = f.path(s("old.edb"));
    {
        // The old schema is built through a separate SQLite connection; the inner block ends the
        // QSqlDatabase handle before removeDatabase, which Qt expects of a connection being
        // removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(s("QSQLITE"), s("old"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(
            s("CREATE TABLE 超声库 (项目编号 INTEGER, 项目索引 INTEGER, 父项索引 INTEGER, 项目名称 TEXT, "
              "图片索引 INTEGER, 选中图片索引 INTEGER, 展开项目 INTEGER, 姓名 TEXT, 性别 INTEGER, 年龄 TEXT, "
              "年龄单位 INTEGER, 住址 TEXT, 描述 TEXT, 诊断 TEXT, 备注 TEXT, 时间 TEXT, 送检医师 TEXT, "
              "检查医师 TEXT, 科别 TEXT, 图象 BLOB)")));
        QVERIFY(query.exec(s("INSERT INTO 超声库 (项目编号, 项目索引, 父项索引, 项目名称, 图片索引, 选中图片索引) "
                             "VALUES (1, 0, -1, '2024年', 4, 5)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(s("old"));
    f.control(roles::数据库编辑框)->setText(path);
    // Declining the upgrade leaves the database closed and the other tabs disabled.
    f.dialogs.answerYes = false;
    f.control(roles::确定登录按钮)->click();
    QCOMPARE(f.dialogs.shown.last().kind, s("question"));
    QCOMPARE(f.dialogs.shown.last().title, s("提示："));
    QCOMPARE(f.dialogs.lastText(),
             s("当前数据库需要升级以适应新版软件，升级过程可能要几分钟至十几分钟，请问是否升级？"));
    QVERIFY(!f.window->databaseOpen());
    QCOMPARE(tabs(f)->currentIndex(), 0);
    QVERIFY(!tabs(f)->isTabEnabled(1));

    f.dialogs.answerYes = true;
    f.control(roles::确定登录按钮)->click();
    // A second login asks again; accepting upgrades the file, keeps its one row and hides the
    // upgrade label.
    QCOMPARE(f.dialogs.shown.size(), 2);  // asked again
    QVERIFY(f.window->databaseOpen());
    QVERIFY(!f.store.needsUpgrade());
    QCOMPARE(f.store.rowCount(), 1);
    QVERIFY(f.control(roles::升级数据库标签)->isHidden());
}

void MainWindowTest::newDatabaseAndPasswordWindow() {
    WindowFixture f(Layout::Small);
    const QString path = f.path(s("new.edb"));
    f.dialogs.pathToChoose = path;
    bool stayedOpen = false;
    // Scripts the password dialog that creating a database opens: mismatched entries must keep it
    // open and clear both boxes, then a bc against abc is accepted with the space dropped, so the
    // password becomes abc.
    f.dialogs.driveModal = [&](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), s("是否设置软件登录密码"));
        dialog.findChild<QRadioButton*>(s("单选框2"))->click();
        auto* first = dialog.findChild<QLineEdit*>(s("新密码编辑框"));
        auto* second = dialog.findChild<QLineEdit*>(s("新密码确认编辑框"));
        auto* ok = dialog.findChild<QPushButton*>(s("确认登录密码按钮"));
        first->setText(s("abc"));
        second->setText(s("abd"));
        ok->click();
        stayedOpen = dialog.result() != QDialog::Accepted && first->text().isEmpty() && second->text().isEmpty();
        first->setText(s("a bc"));
        second->setText(s("abc"));
        ok->click();
    };
    f.control(roles::新建数据库按钮)->click();
    QVERIFY(stayedOpen);
    // The file dialog is recorded with its title first, and its start path holds no d: drive.
    QVERIFY(f.dialogs.fileDialogs.first().startsWith(s("新建数据库|")));
    QVERIFY(!f.dialogs.fileDialogs.first().contains(s("d:")));
    QVERIFY(QFile::exists(path));
    QCOMPARE(f.control(roles::数据库编辑框)->text(), path);
    QCOMPARE(ini::readValue(f.settingsFile(), s("sjk"), s("sjkdz")), path);
    QVERIFY(f.settings.checkPassword(s("abc")));
    QCOMPARE(f.control(roles::登陆码编辑框)->echoMode(), QLineEdit::Password);
    QVERIFY(!f.window->databaseOpen());  // the user logs in next
    f.control(roles::确定登录按钮)->click();
    QVERIFY(f.window->databaseOpen());

    f.dialogs.pathToChoose = f.path(s("other.edb"));
    // A second window browses to other.edb, which is never created here; the path is still shown
    // and saved.
    WindowFixture browsing(Layout::Large);
    browsing.dialogs.pathToChoose = f.path(s("other.edb"));
    browsing.control(roles::浏览数据库按钮)->click();
    QCOMPARE(browsing.control(roles::数据库编辑框)->text(), f.path(s("other.edb")));
    QCOMPARE(ini::readValue(browsing.settingsFile(), s("sjk"), s("sjkdz")), f.path(s("other.edb")));
}

void MainWindowTest::examiningDoctors() {
    // keep outlives the first window, so the settings copy taken before the deletion reaches the
    // restarted one.
    QTemporaryDir keep;
    QString file;
    {
        WindowFixture f(Layout::Small);
        logIn(f);
        file = f.settingsFile();
        auto* name = f.control(roles::超声医师设置组合框);
        auto* mode = f.control(roles::超声增删组合框);
        auto* ok = f.control(roles::超声医师确定按钮);
        name->setEditText(s("李医生"));
        ok->click();  // no mode chosen: the user is told to choose one
        QCOMPARE(f.dialogs.lastText(), s("请先选择“增加”或“删除”，再点击确定。"));
        mode->setCurrentIndex(0);
        ok->click();
        QCOMPARE(f.dialogs.shown.last().title, s("操作成功"));
        QCOMPARE(f.dialogs.lastText(), s("此名单已加入检查医师列表中。"));
        // 王 医生 is added as 王医生, so the next add finds it already listed.
        name->setEditText(s("王 医生"));
        ok->click();
        name->setEditText(s("王医生"));
        ok->click();
        QCOMPARE(f.dialogs.lastText(), s("此名单已存在于列表中，无需添加。"));
        QCOMPARE(items(f.control(roles::检查医师组合框)), (QStringList{s("李医生"), s("王医生")}));
        // Names of only whitespace are refused.
        name->setEditText(s("  "));
        ok->click();
        QCOMPARE(f.dialogs.lastText(), s("请指定具体名单再操作。"));
        mode->setCurrentIndex(1);
        name->setEditText(s("赵医生"));
        ok->click();
        QCOMPARE(f.dialogs.lastText(), s("此名单并不在列表中，无需删除。"));
        // The copy is taken while both names are still saved.
        QFile::copy(file, keep.filePath(s("set.dll")));
        name->setEditText(s("李医生"));
        ok->click();
        QCOMPARE(f.dialogs.lastText(), s("此名单已从列表中删除。"));
        QCOMPARE(items(f.control(roles::检查医师组合框)), QStringList{s("王医生")});
        QCOMPARE(items(name), QStringList{s("王医生")});
    }
    // Both names added in one run are there after a restart.
    WindowFixture restarted(Layout::Large,
                            [&](const QString& newFile) { QFile::copy(keep.filePath(s("set.dll")), newFile); });
    QCOMPARE(items(restarted.control(roles::检查医师组合框)), (QStringList{s("李医生"), s("王医生")}));
}

void MainWindowTest::departmentsInFourBoxes() {
    WindowFixture f(Layout::Large, [](const QString& file) {
        setSettings(file, [](app::Settings& st) {
            QVERIFY(st.addDepartment(s("内科")).changed());
            QVERIFY(st.addDepartmentDoctor(s("外科"), s("张三")).changed());
            QVERIFY(st.addDepartment(s("儿科")).changed());
        });
    });
    logIn(f);
    auto* name = f.control(roles::送检科室设置组合框);
    auto* mode = f.control(roles::送检科室增删组合框);
    auto* ok = f.control(roles::送检科室确定按钮);
    // The exam form's typed department must survive the list changes below.
    f.control(roles::送检科室组合框)->setEditText(s("急诊"));
    mode->setCurrentIndex(0);
    name->setEditText(s("外科"));
    ok->click();
    QCOMPARE(f.dialogs.lastText(), s("此科室已存在于送检科室列表中，无需添加。"));
    // 眼 科 is saved and listed as 眼科.
    name->setEditText(s("眼 科"));
    ok->click();
    QCOMPARE(f.dialogs.lastText(), s("此科室已加入送检科室列表中。"));
    QCOMPARE(f.control(roles::送检科室组合框)->currentText(), s("急诊"));  // the typed text stays

    mode->setCurrentIndex(1);
    name->setEditText(s("口腔科"));
    ok->click();
    QCOMPARE(f.dialogs.lastText(), s("此科室不在送检科室列表中，无需删除。"));
    name->setEditText(s("外科"));
    ok->click();
    QCOMPARE(f.dialogs.lastText(), s("此科室已从送检科室列表中删除。"));
    const QStringList expected{s("内科"), s("儿科"), s("眼科")};
    for (auto role : {roles::送检科室组合框, roles::送检科室设置组合框, roles::送检科室选择组合框})
        QCOMPARE(items(f.control(role)), expected);
    QCOMPARE(items(f.control(roles::导出科组合框)), QStringList{s("所有科")} + expected);
    // The settings file's keys follow the same order as the boxes.
    QCOMPARE(ini::keyNames(f.settingsFile(), s("sjks")), expected);
}

// A hand-edited file lists 内科 twice: deleting it takes every copy, and the boxes keep
// showing exactly the list, so a later deletion takes the right item. A list change the file
// does not take says so and changes no box.
void MainWindowTest::departmentListedTwiceAndUnsavedLists() {
    WindowFixture f(Layout::Small, [](const QString& file) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The file is GBK-encoded INI text with CR LF lines, written by hand so that 内科 appears
        // twice.
        out.write(QStringEncoder("GBK").encode(s("[sjks]\r\n内科=\r\n外科=\r\n内科=\r\n儿科=\r\n")));
    });
    QCOMPARE(f.settings.departments(), (QStringList{s("内科"), s("外科"), s("内科"), s("儿科")}));
    logIn(f);
    const auto showsExactly = [&f](const QStringList& expected) {
        for (auto role : {roles::送检科室组合框, roles::送检科室设置组合框, roles::送检科室选择组合框})
            QCOMPARE(items(f.control(role)), expected);
        QCOMPARE(items(f.control(roles::导出科组合框)), QStringList{s("所有科")} + expected);
    };
    showsExactly(f.settings.departments());
    auto* name = f.control(roles::送检科室设置组合框);
    f.control(roles::送检科室增删组合框)->setCurrentIndex(1);
    // Deleting 内科 removes both copies and the boxes follow, so deleting 外科 next removes the right
    // item.
    name->setEditText(s("内科"));
    f.control(roles::送检科室确定按钮)->click();
    QCOMPARE(f.dialogs.lastText(), s("此科室已从送检科室列表中删除。"));
    showsExactly({s("外科"), s("儿科")});
    name->setEditText(s("外科"));
    f.control(roles::送检科室确定按钮)->click();
    showsExactly({s("儿科")});

    // The settings file turns into a folder: nothing can be written any more.
    QVERIFY(QFile::remove(f.settingsFile()));
    QVERIFY(QDir().mkpath(f.settingsFile()));
    f.control(roles::送检科室增删组合框)->setCurrentIndex(0);
    name->setEditText(s("眼科"));
    f.control(roles::送检科室确定按钮)->click();
    QCOMPARE(f.dialogs.lastText(), s("设置未能写入设置文件，请检查该文件是否可写。"));
    showsExactly({s("儿科")});
    f.control(roles::超声增删组合框)->setCurrentIndex(0);
    f.control(roles::超声医师设置组合框)->setEditText(s("钱医生"));
    f.control(roles::超声医师确定按钮)->click();
    QCOMPARE(f.dialogs.lastText(), s("设置未能写入设置文件，请检查该文件是否可写。"));
    QVERIFY(items(f.control(roles::检查医师组合框)).isEmpty());
}

void MainWindowTest::departmentDoctors() {
    WindowFixture f(Layout::Small, [](const QString& file) {
        setSettings(file, [](app::Settings& st) {
            QVERIFY(st.addDepartmentDoctor(s("内科"), s("王一")).changed());
            QVERIFY(st.addDepartment(s("外科")).changed());
        });
    });
    logIn(f);
    auto* department = f.control(roles::送检科室选择组合框);
    auto* doctor = f.control(roles::送检医师选择组合框);
    auto* mode = f.control(roles::送检医师增删组合框);
    auto* ok = f.control(roles::送检医师确定按钮);
    // With no department chosen, and then with no doctor name, the button only explains what is
    // missing.
    ok->click();
    QCOMPARE(f.dialogs.lastText(), s("请选择一个科室。"));
    choose(department, 0);
    QCOMPARE(items(doctor), QStringList{s("王一")});
    ok->click();
    QCOMPARE(f.dialogs.lastText(), s("请选择或填写医师姓名。"));

    // The exam form shows 内科: its doctor list follows; adding to 外科 leaves it alone.
    choose(f.control(roles::送检科室组合框), 0);
    mode->setCurrentIndex(0);
    doctor->setEditText(s("王二"));
    ok->click();
    QCOMPARE(f.dialogs.lastText(), s("此名单已添加到当前科室中。"));
    QCOMPARE(items(f.control(roles::送检医师组合框)), (QStringList{s("王一"), s("王二")}));
    choose(department, 1);
    doctor->setEditText(s("张三"));
    ok->click();
    // Adding 张三 to 外科 leaves the exam form's 内科 list unchanged but is saved under 外科.
    QCOMPARE(items(f.control(roles::送检医师组合框)), (QStringList{s("王一"), s("王二")}));
    QCOMPARE(ini::readValue(f.settingsFile(), s("sjks"), s("外科")), s("张三§"));
    const qsizetype shown = f.dialogs.shown.size();
    ok->click();  // already there: nothing
    QCOMPARE(f.dialogs.shown.size(), shown);

    choose(department, 0);
    mode->setCurrentIndex(1);
    doctor->setEditText(s("王一"));
    ok->click();
    QCOMPARE(f.dialogs.lastText(), s("此名单已从当前科室中删除。"));
    QCOMPARE(items(doctor), QStringList{s("王二")});
    QCOMPARE(items(f.control(roles::送检医师组合框)), QStringList{s("王二")});
    // Deleting 王一 updates both doctor boxes and the saved value.
    QCOMPARE(ini::readValue(f.settingsFile(), s("sjks"), s("内科")), s("王二§"));
}

void MainWindowTest::passwordChange() {
    QString file;
    {
        WindowFixture f(Layout::Small, [](const QString& st) {
            setSettings(st, [](app::Settings& x) { QVERIFY(x.setPassword(s("old"))); });
        });
        // The password is typed into the login box before logIn presses the login button.
        f.control(roles::登陆码编辑框)->setText(s("old"));
        logIn(f);
        file = f.settingsFile();
        auto* old = f.control(roles::原密码编辑框);
        auto* fresh = f.control(roles::新密码编辑框);
        auto* again = f.control(roles::再确认编辑框);
        auto* ok = f.control(roles::密码修改确定按钮);
        // A wrong original password is cleared and reported in an information dialog; a mismatch
        // clears only the two new boxes and keeps the original.
        old->setText(s("wrong"));
        ok->click();
        QCOMPARE(f.dialogs.lastText(), s("原密码不正确，请重新输入。"));
        QCOMPARE(f.dialogs.shown.last().kind, s("information"));
        QVERIFY(old->text().isEmpty());
        old->setText(s("old"));
        fresh->setText(s("n1"));
        again->setText(s("n2"));
        ok->click();
        QCOMPARE(f.dialogs.lastText(), s("新密码与确认码不一致，请重新填写。"));
        QVERIFY(fresh->text().isEmpty() && again->text().isEmpty());
        QCOMPARE(old->text(), s("old"));
        ok->click();  // both empty: the password is removed
        QCOMPARE(f.dialogs.lastText(), s("修改密码成功"));
        QVERIFY(old->text().isEmpty());
        QVERIFY(!f.settings.hasPassword());
        // Removal clears the saved value, and the restarted window shows the no-password hint
        // again.
        QVERIFY(ini::readValue(file, s("jcys"), s("dlmm")).isEmpty());
    }
    WindowFixture restarted(Layout::Small, [&](const QString& newFile) { QFile::copy(file, newFile); });
    QCOMPARE(restarted.control(roles::登陆码编辑框)->text(), s("未设密码可直接登录"));
}

void MainWindowTest::reportSettings() {
    WindowFixture f(Layout::Large);
    logIn(f);
    auto* title = f.control(roles::报告单标题编辑框);
    // Spaces are removed before the title is saved; a blank title is reported and used as the
    // default 超声影像报告单, while the box keeps the typed spaces.
    title->setText(s("某 医院"));
    f.control(roles::报告单标题确定按钮)->click();
    QCOMPARE(f.dialogs.lastText(), s("报告单标题设置成功"));
    QCOMPARE(ini::readValue(f.settingsFile(), s("set"), s("bgdbt")), s("某医院"));
    title->setText(s("  "));
    f.control(roles::报告单标题确定按钮)->click();
    QCOMPARE(f.dialogs.lastText(), s("报告单标题：超声影像报告单 "));
    QCOMPARE(f.settings.reportTitle(), s("超声影像报告单"));
    QCOMPARE(title->text(), s("  "));

    // Paper item 1 saves bgdzz=1 and turns the hint to A4 printing.
    choose(f.control(roles::报告纸张组合框), 1);
    QCOMPARE(ini::readValue(f.settingsFile(), s("set"), s("bgdzz")), s("1"));
    QCOMPARE(f.control(roles::提示透明标签)->text(),
             s("当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。"));
    choose(f.control(roles::报告类型组合框), 1);
    QVERIFY(!f.settings.colourReport());
    // Font item 4 is 14 points, as fontSizeItem(14) gives.
    choose(f.control(roles::字体大小组合框), 4);
    QCOMPARE(f.control(roles::备注编辑框)->font().pointSize(), 14);
    QCOMPARE(ini::readValue(f.settingsFile(), s("set"), s("ztdx")), s("14"));

    // The video-frame radio saves cjfs=1, and the capture-method menu's checks follow it.
    f.control(roles::视频框取图单选框)->click();
    QCOMPARE(ini::readValue(f.settingsFile(), s("set"), s("cjfs")), s("1"));
    auto* method = f.window->findChild<QMenu*>(s("采集方式右键"));
    for (QAction* action : method->actions())
        QCOMPARE(action->isChecked(), action->text() == s("通过视频框取图"));

    auto* templateButton = f.control(roles::个人模板按钮);
    QVERIFY(templateButton->isHidden());
    // The checkbox shows the template button and saves 显示.
    f.control(roles::显示个人模板按钮选择框)->click();
    QVERIFY(!templateButton->isHidden());
    QCOMPARE(ini::readValue(f.settingsFile(), s("set"), s("xsanniu")), s("显示"));

    auto* logo = f.control(roles::显示标志选择框);
    QVERIFY(logo->isChecked());
    // The logo option starts checked; unticking it saves 不显.
    logo->click();
    QCOMPARE(ini::readValue(f.settingsFile(), s("BZTP"), s("bztp")), s("不显"));
}

void MainWindowTest::hotKeyNeedsDiagnosisTab() {
    WindowFixture f(Layout::Small);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QSignalSpy capture(f.window.get(), &MainWindow::captureRequested);
    f.window->setVideoRunning(true);
    // F4 captures nothing before login.
    QTest::keyClick(f.window.get(), Qt::Key_F4);
    QCOMPARE(capture.count(), 0);  // not logged in
    logIn(f);
    // From another tab, F4 turns to the diagnosis tab at once but captures only after the tab
    // settles; the second F4 in that time is dropped, so waiting twice the settle time still finds
    // one capture.
    tabs(f)->setCurrentIndex(3);
    QTest::keyClick(f.window.get(), Qt::Key_F4);
    QTest::keyClick(f.window.get(), Qt::Key_F4);  // while the tab settles: dropped
    QCOMPARE(tabs(f)->currentIndex(), 1);
    QCOMPARE(capture.count(), 0);  // after the tab has settled
    QTRY_COMPARE(capture.count(), 1);
    QTest::qWait(2 * MainWindow::kTabSettleMilliseconds);
    QCOMPARE(capture.count(), 1);
    QTest::keyClick(f.window.get(), Qt::Key_F4);  // on the diagnosis tab: at once
    QCOMPARE(capture.count(), 2);
    tabs(f)->setCurrentIndex(0);  // locked
    QTest::keyClick(f.window.get(), Qt::Key_F4);
    QCOMPARE(capture.count(), 2);
}

void MainWindowTest::pictureFolderReminder() {
    WindowFixture f(Layout::Small);
    QVERIFY(QDir().mkpath(f.path(s("pictures"))));
    QFile big(f.path(s("pictures/a.bmp")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // A 150 MiB file makes exactly the 150.0 MB of the form-rules table, so only the hour decides
    // whether the reminder shows.
    QVERIFY(big.resize(150LL * 1048576));
    big.close();
    f.window->remindOfPictureFolder(QTime(10, 0));
    QVERIFY(f.dialogs.shown.isEmpty());
    f.window->remindOfPictureFolder(QTime(9, 59));
    QCOMPARE(f.dialogs.lastText(),
             s("电脑桌面“超声检查图片”文件夹中图片过多，建议闲暇时手动清理。\r\n删除此文件夹中的图片不影响数据库已记录"
               "的报告单图片。"));
}

// A database held elsewhere, a database that cannot be made and a settings file that
// cannot be written each say so, and nothing claims success.
void MainWindowTest::failuresReachTheUser() {
    // The settings path is made a folder, so every settings write fails.
    WindowFixture f(Layout::Small, [](const QString& file) { QVERIFY(QDir().mkpath(file)); });
    const QString held = f.path(s("held.edb"));
    QVERIFY(records::ExamStore::create(held));
    // A second store holds the database open, so the login reports it as in use.
    records::ExamStore other;
    QCOMPARE(other.open(held), records::OpenError::None);
    f.control(roles::数据库编辑框)->setText(held);
    f.control(roles::确定登录按钮)->click();
    QCOMPARE(f.dialogs.lastText(), s("数据库正在被另一个程序使用，请关闭它后再试。"));
    QVERIFY(!f.window->databaseOpen());

    // A database in a missing folder cannot be created; the box and the saved path stay as they
    // were.
    f.dialogs.pathToChoose = f.path(s("no folder/new.edb"));
    f.control(roles::新建数据库按钮)->click();
    QCOMPARE(f.dialogs.lastText(), s("无法新建数据库。"));
    QCOMPARE(f.control(roles::数据库编辑框)->text(), held);
    QVERIFY(f.settings.databasePath().isEmpty());

    // Once the other store closes, the same login succeeds.
    other.close();
    f.control(roles::确定登录按钮)->click();
    QVERIFY(f.window->databaseOpen());
    f.control(roles::新密码编辑框)->setText(s("new"));
    f.control(roles::再确认编辑框)->setText(s("new"));
    // The password write fails and no password is taken; the paper change reports its write
    // failure the same way.
    f.control(roles::密码修改确定按钮)->click();
    QCOMPARE(f.dialogs.lastText(), s("密码未能写入设置文件，原密码仍然有效。"));
    QVERIFY(!f.settings.hasPassword());
    choose(f.control(roles::报告纸张组合框), 1);
    QCOMPARE(f.dialogs.lastText(), s("设置未能写入设置文件，请检查该文件是否可写。"));
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
