// Not a test: writes <folder>/<layout>-<nn>-<page>.png for every help page of both layouts,
// with the page's top and a view scrolled half way, so the pages can be read as a user sees them.
#include "help/help_archive.h"
#include "page_buttons.h"
#include "window_fixture.h"

#include <QApplication>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

using namespace lumeso;
using namespace lumeso::ui;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The output folder is the first argument, else the current directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    for (Layout layout : {Layout::Small, Layout::Large}) {
        // A fresh fixture for each layout; open() shows the window so grab() has something to
        // draw.
        testing::WindowFixture fixture(layout);
        fixture.window->open();
        auto* tabs = fixture.control(roles::主高级选择夹);
        const QString name = layout == Layout::Small ? QStringLiteral("small") : QStringLiteral("large");
        // Index i pairs help::pages() with kPageButtons, so both must list the pages in the same
        // order.
        for (size_t i = 0; i < help::pages().size(); ++i) {
            const bool knowledge = help::pages()[i].shelf == help::Shelf::Knowledge;
            const int tab = knowledge ? MainWindow::KnowledgeTab : MainWindow::HelpTab;
            // The tab is enabled before it is selected, since a disabled tab cannot be made
            // current.
            tabs->setTabEnabled(tab, true);
            tabs->setCurrentIndex(tab);
            fixture.control(kPageButtons[i])->click();
            auto* box = fixture.control(knowledge ? roles::知识超文本浏览框 : roles::帮助超文本浏览框);
            QScrollBar* bar = box->verticalScrollBar();
            for (int part = 0; part < 2; ++part) {
                // Part 0 is the top and part 1 is half the maximum, using integer division: a
                // maximum of 901 gives 450.
                bar->setValue(part * bar->maximum() / 2);
                // The short wait lets the window repaint after the scroll before it is grabbed.
                QTest::qWait(50);
                // Page 7's second shot in the large layout becomes large-07b-<caption>.png.
                fixture.window->grab().save(out
                                            + QStringLiteral("/%1-%2%3-%4.png")
                                                  .arg(name)
                                                  .arg(i, 2, 10, QLatin1Char('0'))
                                                  .arg(QChar(u'a' + part))
                                                  .arg(help::pages()[i].caption));
            }
        }
    }
    return 0;
}
