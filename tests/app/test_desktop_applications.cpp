/*
 * Checks commandFor, which turns a desktop entry's Exec line into a program and its arguments for
 * opening one file, without going through a shell. Each data row pairs an Exec text with the exact
 * argument list expected.
 */
#include "app/desktop_applications.h"

#include <QtTest>

using lumeso::app::commandFor;
using lumeso::app::DesktopApplication;

// How an application's Exec line opens one file: no shell, the file one argument.
class TestDesktopApplications : public QObject {
    Q_OBJECT
private slots:
    // The rows cover these cases: %U and %f become the file as one argument; options around the
    // code keep their places; with no field code the file is appended; %i is dropped; a quoted
    // program path keeps its space, and escaped quotes inside a quoted argument are unescaped; %%
    // becomes a literal %; an empty Exec gives an empty list.
    void commandForAFile_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("command");
        // The name holds a space and non-ASCII characters, so a command split on spaces would
        // break the file into two arguments.
        const QString file = QStringLiteral("/home/u/超声检查图片/张三 1.bmp");
        QTest::newRow("file code") << QStringLiteral("eog %U") << QStringList{QStringLiteral("eog"), file};
        QTest::newRow("options around") << QStringLiteral("gimp-2.10 --new %f --verbose")
                                        << QStringList{QStringLiteral("gimp-2.10"),
                                                       QStringLiteral("--new"),
                                                       file,
                                                       QStringLiteral("--verbose")};
        QTest::newRow("no code: appended") << QStringLiteral("viewer") << QStringList{QStringLiteral("viewer"), file};
        QTest::newRow("quoted program, icon dropped")
            << QStringLiteral("\"/opt/my viewer/bin\" %i --title \"a \\\"b\\\"\" %F")
            << QStringList{
                   QStringLiteral("/opt/my viewer/bin"), QStringLiteral("--title"), QStringLiteral("a \"b\""), file};
        QTest::newRow("literal percent") << QStringLiteral("show 100%% %f")
                                         << QStringList{QStringLiteral("show"), QStringLiteral("100%"), file};
        QTest::newRow("empty") << QString() << QStringList();
    }
    void commandForAFile() {
        QFETCH(QString, exec);
        QFETCH(QStringList, command);
        const QString file = QStringLiteral("/home/u/超声检查图片/张三 1.bmp");
        // Only the Exec field of DesktopApplication varies; the first two fields are the same in
        // every row.
        QCOMPARE(commandFor(DesktopApplication{QStringLiteral("a.desktop"), QStringLiteral("A"), exec}, file), command);
    }
};

QTEST_GUILESS_MAIN(TestDesktopApplications)
#include "test_desktop_applications.moc"
