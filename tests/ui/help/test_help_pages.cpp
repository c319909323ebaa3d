/*
 * Checks that the knowledge and help tabs' text browsers show pages from the help archive. The
 * first visit writes the archive beside the executable as the layout's embedded bytes, and a later
 * visit writes it again when it is gone or comes from the other layout. Each page button shows its
 * page, and a folder sitting where the file belongs still lets pages show. Links, pictures and the
 * style sheet resolve inside the archive. init removes the archive before each test, so every case
 * starts without one.
 */
#include "help/help_archive.h"
#include "page_buttons.h"
#include "support/file_helpers.h"
#include "window_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

using namespace lumeso;
using namespace lumeso::ui;
using lumeso::ui::testing::addLayouts;
using lumeso::ui::testing::s;
using lumeso::ui::testing::WindowFixture;

namespace {

constexpr int kKnowledgeTab = MainWindow::KnowledgeTab;
constexpr int kHelpTab = MainWindow::HelpTab;

QString archiveFile() { return help::archivePath(QCoreApplication::applicationDirPath()); }

// 1 for the small layout and 2 for the large one, as help::embeddedArchive takes them.
int layoutNumber(Layout layout) { return layout == Layout::Small ? 1 : 2; }

QByteArray fileBytes() { return lumeso::test::readBytes(archiveFile()); }

void removeArchive() {
    QFile::remove(archiveFile());
    // A folder is removed too, because one test puts a folder at the archive's path.
    QDir(archiveFile()).removeRecursively();
}

QTextBrowser* browser(const WindowFixture& f, int tab) {
    return f.control(tab == kKnowledgeTab ? roles::知识超文本浏览框 : roles::帮助超文本浏览框);
}

QString shownPage(QTextBrowser* box) {
    // Gives an empty string when the browser's source is not an archive address.
    const std::optional<help::ArchiveLocation> location = help::parseAddress(box->source());
    return location ? location->entryPath : QString();
}

// Visits a tab as the user does; the knowledge tab is unlocked as a login would.
void visit(WindowFixture& f, int tab) {
    auto* tabs = f.control(roles::主高级选择夹);
    tabs->setTabEnabled(tab, true);
    // Passing through the login tab makes the final setCurrentIndex a real change even when the
    // tab is already current, so QTabWidget emits currentChanged.
    tabs->setCurrentIndex(MainWindow::LoginTab);
    tabs->setCurrentIndex(tab);
}

}  // namespace

class TestHelpPages : public QObject {
    Q_OBJECT

private slots:
    void init() { removeArchive(); }
    void cleanupTestCase() { removeArchive(); }

    void firstVisitsShowTheFirstPagesAndWriteTheArchive_data() { addLayouts(); }
    void firstVisitsShowTheFirstPagesAndWriteTheArchive() {
        QFETCH(Layout, layout);
        WindowFixture f(layout);
        QVERIFY(f.control(roles::参考值单选框)->isChecked());
        QVERIFY(f.control(roles::欢迎使用单选框)->isChecked());
        // Before any visit both first buttons are checked and no archive file exists.
        QVERIFY(!QFile::exists(archiveFile()));

        visit(f, kKnowledgeTab);
        QCOMPARE(fileBytes(), help::embeddedArchive(layoutNumber(layout)));
        QCOMPARE(shownPage(browser(f, kKnowledgeTab)), s("/参考值.htm"));
        QVERIFY(browser(f, kKnowledgeTab)->toPlainText().contains(s("门静脉主干内径")));

        visit(f, kHelpTab);
        QCOMPARE(shownPage(browser(f, kHelpTab)), s("/帮助首页.htm"));
        QVERIFY(browser(f, kHelpTab)->toPlainText().contains(s("一次检查的流程")));
    }

    void aClickShowsItsPageInItsBox_data() { firstVisitsShowTheFirstPagesAndWriteTheArchive_data(); }
    void aClickShowsItsPageInItsBox() {
        QFETCH(Layout, layout);
        WindowFixture f(layout);
        visit(f, kKnowledgeTab);
        // Every page in order: its button's text must equal the page caption, and its page must
        // land in its own shelf's box.
        for (size_t i = 0; i < help::pages().size(); ++i) {
            const help::HelpPage& page = help::pages()[i];
            const int tab = page.shelf == help::Shelf::Knowledge ? kKnowledgeTab : kHelpTab;
            auto* button = f.control(kPageButtons[i]);
            QCOMPARE(button->text(), page.caption);
            button->click();
            QVERIFY(button->isChecked());
            QCOMPARE(shownPage(browser(f, tab)), page.path);
            QVERIFY2(browser(f, tab)->toPlainText().contains(page.caption), qPrintable(page.path));
        }
        // The last checked page is the one a later visit shows.
        visit(f, kKnowledgeTab);
        // The knowledge box keeps its own last page, 孕产, untouched by the help-page clicks that
        // follow it.
        QCOMPARE(shownPage(browser(f, kKnowledgeTab)), s("/孕产.htm"));
    }

    void theArchiveIsWrittenAgainWhenDeletedOrOfTheOtherLayout() {
        WindowFixture small(Layout::Small);
        visit(small, kHelpTab);
        QCOMPARE(fileBytes(), help::embeddedArchive(1));
        // Removing the file between visits makes the next visit, of either tab, write it again.
        QFile::remove(archiveFile());
        visit(small, kKnowledgeTab);
        QCOMPARE(fileBytes(), help::embeddedArchive(1));

        WindowFixture large(Layout::Large);
        visit(large, kHelpTab);
        // The large fixture's visit replaces the small layout's bytes with its own.
        QCOMPARE(fileBytes(), help::embeddedArchive(2));
        // A click does not check the file again.
        QFile::remove(archiveFile());
        large.control(roles::技术支持单选框)->click();
        // A button click shows its page without writing the missing file.
        QVERIFY(!QFile::exists(archiveFile()));
        QVERIFY(browser(large, kHelpTab)->toPlainText().contains(s("文件存放位置")));
    }

    void anUnwritableFolderStillShowsThePages() {
        QVERIFY(QDir().mkpath(archiveFile()));  // a folder where the file belongs: no file can be written
        WindowFixture f(Layout::Small);
        visit(f, kKnowledgeTab);
        // The folder is still there, not replaced by a file.
        QVERIFY(QFileInfo(archiveFile()).isDir());
        QVERIFY(browser(f, kKnowledgeTab)->toPlainText().contains(s("门静脉主干内径")));
    }

    void linksPicturesAndTheStyleSheetComeFromTheArchive() {
        WindowFixture f(Layout::Large);
        visit(f, kHelpTab);
        QTextBrowser* box = browser(f, kHelpTab);
        // Emitting anchorClicked stands in for a click on a relative link in the page.
        emit box->anchorClicked(QUrl(s("物理连接.htm")));
        QCOMPARE(shownPage(box), s("/物理连接.htm"));
        // The page's button follows the link.
        QVERIFY(f.control(roles::设备连接单选框)->isChecked());
        QVERIFY(!f.control(roles::欢迎使用单选框)->isChecked());
        // Asking for the layout's size lays the document out, which loads its pictures before the
        // resource is read.
        box->document()->documentLayout()->documentSize();
        const QVariant picture = box->document()->resource(QTextDocument::ImageResource, QUrl(s("images/cable.png")));
        // The document keeps a loaded picture as a pixmap.
        QCOMPARE(picture.value<QPixmap>().width(), 1080);  // drawn for the large layout

        // The heading carries the style sheet's colour.
        QTextBlock heading = box->document()->begin();
        QCOMPARE(heading.text(), s("设备连接"));
        // The expected colour is the one the archive's style sheet gives the heading.
        QCOMPARE(heading.charFormat().foreground().color(), QColor(0x1f, 0x4e, 0x79));

        // A link from a help page to a knowledge page also opens in this same box.
        emit box->anchorClicked(QUrl(s("参考值.htm")));
        QCOMPARE(shownPage(box), s("/参考值.htm"));
    }
};

QTEST_MAIN(TestHelpPages)
#include "test_help_pages.moc"
