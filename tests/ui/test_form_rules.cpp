/*
 * Unit-tests the window's layout and housekeeping rules without a GUI: address-row geometry per
 * layout and label, font-size combo items, the picture-folder reminder, folder sizing, centring,
 * tree-menu placement and export hints. Each test calls one free function with fixed inputs and
 * compares the result with worked numbers, so the table rows spell out the rules as well as
 * checking them.
 */
#include "ui/export_hint.h"
#include "ui/form_rules.h"
#include "ui/tree_menu_position.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeso::ui;

// QTest data columns need these enum types registered as metatypes.
Q_DECLARE_METATYPE(lumeso::ui::Layout)
Q_DECLARE_METATYPE(lumeso::ui::AddressRow)

class FormRulesTest : public QObject {
    Q_OBJECT
private slots:
    void addressGeometry_data();
    void addressGeometry();
    void fontSizeItems();
    void reminder_data();
    void reminder();
    void folderSizeCountsNestedFiles();
    void centring();
    void treeMenusSnapToRows();
    void exportedHints();
};

void FormRulesTest::addressGeometry_data() {
    // Positions in the exam form's row; -1 for a geometry the form keeps.
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<AddressRow>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("boxLeft");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<int>("departmentLabel");
    QTest::addColumn<int>("departmentLeft");
    QTest::addColumn<int>("departmentWidth");
    const auto exam = AddressRow::ExamForm;
    const auto view = AddressRow::RecordView;
    // In the small layout a two-character Chinese label gives a 26-pixel label and pulls the
    // address box and department fields 10 pixels left, to 282, 378 and 404, with the department
    // box 82 wide; the address width stays the form's.
    QTest::newRow("small 地址") << Layout::Small << exam << QStringLiteral("地址") << 26 << 282 << -1 << 378 << 404
                                << 82;
    QTest::newRow("small 床号") << Layout::Small << view << QStringLiteral("床号") << 26 << 282 << -1 << 378 << 404
                                << 82;
    // A three-character label, an empty one and two Latin letters all take the wide form: 36, 292,
    // 388, 414 and a department box 10 pixels narrower at 72.
    QTest::newRow("small 住院号") << Layout::Small << exam << QStringLiteral("住院号") << 36 << 292 << -1 << 388 << 414
                                  << 72;
    QTest::newRow("small empty counts as wide")
        << Layout::Small << view << QString() << 36 << 292 << -1 << 388 << 414 << 72;
    QTest::newRow("small two letters count as wide")
        << Layout::Small << exam << QStringLiteral("ab") << 36 << 292 << -1 << 388 << 414 << 72;
    // The large layout moves only the address box and sets its width, 6 pixels more in the record
    // view than in the exam form; the department geometry is left as the form has it.
    QTest::newRow("large 部位 form") << Layout::Large << exam << QStringLiteral("部位") << 26 << 351 << 100 << -1 << -1
                                     << -1;
    QTest::newRow("large 部位 view") << Layout::Large << view << QStringLiteral("部位") << 26 << 351 << 106 << -1 << -1
                                     << -1;
    QTest::newRow("large 门诊号 form") << Layout::Large << exam << QStringLiteral("门诊号") << 36 << 361 << 90 << -1
                                       << -1 << -1;
    QTest::newRow("large 门诊号 view") << Layout::Large << view << QStringLiteral("门诊号") << 36 << 361 << 96 << -1
                                       << -1 << -1;
}

void FormRulesTest::addressGeometry() {
    QFETCH(Layout, layout);
    QFETCH(AddressRow, row);
    QFETCH(QString, label);
    const AddressGeometry g = lumeso::ui::addressGeometry(layout, row, label);
    QTEST(g.labelWidth, "labelWidth");
    QTEST(g.addressLeft, "boxLeft");
    // value_or(-1) turns a geometry the rule leaves unset into the table's -1.
    QTEST(g.addressWidth.value_or(-1), "boxWidth");
    QTEST(g.departmentLabelLeft.value_or(-1), "departmentLabel");
    QTEST(g.departmentLeft.value_or(-1), "departmentLeft");
    QTEST(g.departmentWidth.value_or(-1), "departmentWidth");
}

void FormRulesTest::fontSizeItems() {
    // Only 9, 10, 11, 12 and 14 points have combo items, at indexes 0 to 4; 13 and 0 give -1.
    const QList<std::pair<int, int>> cases{{9, 0}, {10, 1}, {11, 2}, {12, 3}, {14, 4}, {13, -1}, {0, -1}};
    for (const auto& [points, item] : cases)
        QCOMPARE(fontSizeItem(points), item);
}

void FormRulesTest::reminder_data() {
    QTest::addColumn<QTime>("now");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("due");
    // The reminder is due before 10:00 when the folder size in megabytes, rounded to one decimal,
    // reaches 150.0: 149.96 rounds to 150.0 and is due, 149.94 rounds to 149.9 and is not, and
    // midnight counts as before 10:00.
    const qint64 mb = 1048576;
    QTest::newRow("9:59 with 150.0 MB") << QTime(9, 59) << 150 * mb << true;
    QTest::newRow("10:00 with 150.0 MB") << QTime(10, 0) << 150 * mb << false;
    QTest::newRow("midnight, 149.96 MB rounds up") << QTime(0, 0) << qint64(149.96 * mb) << true;
    QTest::newRow("149.94 MB rounds down") << QTime(8, 0) << qint64(149.94 * mb) << false;
    QTest::newRow("empty folder") << QTime(8, 0) << qint64(0) << false;
}

void FormRulesTest::reminder() {
    QFETCH(QTime, now);
    QFETCH(qint64, bytes);
    QTEST(pictureFolderReminderDue(now, bytes), "due");
}

void FormRulesTest::folderSizeCountsNestedFiles() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    for (const auto& [name, size] :
         {std::pair{QStringLiteral("a.bmp"), 100}, std::pair{QStringLiteral("sub/b.bmp"), 28}}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    // Sizes add up through subfolders, 100 + 28 = 128; a missing path gives 0 rather than a
    // failure.
    QCOMPARE(folderSize(dir.path()), qint64(128));
    QCOMPARE(folderSize(dir.filePath(QStringLiteral("missing"))), qint64(0));
}

void FormRulesTest::centring() {
    // The top is half the outer height minus half the window height, that half rounded up: 717 / 2
    // = 358.5 gives 359, and 851 / 2 = 425.5 gives 426.
    QCOMPARE(centredTop(768, 717), 384 - 359);
    QCOMPARE(centredTop(1040, 851), 520 - 426);
}

// Rows count from the tree's top edge at 100 in 30-pixel steps; above the edge they go on
// counting down rather than folding onto the first row.
void FormRulesTest::treeMenusSnapToRows() {
    const struct {
        int mouseY;
        int menuTop;
    } cases[] = {{100, 122}, {129, 122}, {130, 152}, {189, 182}, {99, 92}, {70, 92}, {69, 62}, {40, 62}};
    for (const auto& c : cases)
        QVERIFY2(treeMenuTop(c.mouseY, 100, 22) == c.menuTop, qPrintable(QString::number(c.mouseY)));
}

void FormRulesTest::exportedHints() {
    QTemporaryDir dir;
    const QString desktop = dir.filePath(QStringLiteral("桌面"));
    // A file directly in the desktop folder gives the short hint with its name, also when the path
    // holds /./ or the desktop is given with a trailing slash; a file elsewhere, or in a subfolder
    // of the desktop, gives the full path in native separators.
    QCOMPARE(exportedHint(desktop + QStringLiteral("/张三1.jpg"), desktop), QStringLiteral("已导出到桌面：张三1.jpg"));
    QCOMPARE(exportedHint(desktop + QStringLiteral("/./检查.xls"), desktop + QStringLiteral("/")),
             QStringLiteral("已导出到桌面：检查.xls"));
    QCOMPARE(exportedHint(dir.filePath(QStringLiteral("检查.xls")), desktop),
             QStringLiteral("已导出到：") + QDir::toNativeSeparators(dir.filePath(QStringLiteral("检查.xls"))));
    QCOMPARE(exportedHint(desktop + QStringLiteral("/子目录/检查.xls"), desktop),
             QStringLiteral("已导出到：") + QDir::toNativeSeparators(desktop + QStringLiteral("/子目录/检查.xls")));
}

QTEST_GUILESS_MAIN(FormRulesTest)
#include "test_form_rules.moc"
