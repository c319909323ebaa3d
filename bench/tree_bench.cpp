// Times the records tab on the exam store benchmark's archive (100,000 exams, cached in /tmp
// by records_bench): opening the file, filling the record tree (years, months and the newest
// month's exams) and its first paint, opening the oldest month, and a search over the whole table driven through the
// search group, with the longest stretch the window's event loop had to wait during it.
//
//   tree_bench [archive path] [small|large]

#include "records/exam_store.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/records/records_tab_view.h"
#include "ui/records/search_view.h"
#include "ui_main_large.h"
#include "ui_main_small.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>

using namespace lumeso;
using namespace lumeso::ui;

namespace {

// The bench answers no questions; a search that is refused is a fault of the bench.
class SilentDialogs final : public Dialogs {
public:
    void notice(QWidget*, const QString&, const QString& text) override { refused(text); }
    void information(QWidget*, const QString&, const QString& text) override { refused(text); }
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, Overwrite) override { return {}; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    void runModal(QDialog&) override {}

private:
    static void refused(const QString& text) { std::fprintf(stderr, "refused: %s\n", qUtf8Printable(text)); }
};

double milliseconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/lumeso_records_bench.edb");
    const Layout layout = argc > 2 && qstrcmp(argv[2], "large") == 0 ? Layout::Large : Layout::Small;
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "no archive at %s: run records_bench first\n", qUtf8Printable(path));
        return 2;
    }
    QWidget root;
    if (layout == Layout::Small) {
        Ui::window form;
        form.setupUi(&root);
    } else {
        Ui::window6 form;
        form.setupUi(&root);
    }
    const Form form(&root, layout);
    form.control(roles::主高级选择夹)->setCurrentIndex(2);
    root.show();
    QApplication::processEvents();

    records::ExamStore store;
    SilentDialogs dialogs;
    RecordsTabView tab(form, store, dialogs);

    QElapsedTimer total;
    total.start();
    QElapsedTimer step;
    step.start();
    if (store.open(path) != records::OpenError::None) {
        std::fprintf(stderr, "cannot open %s (in use by another program?)\n", qUtf8Printable(path));
        return 2;
    }
    const double openMs = milliseconds(step);
    step.restart();
    tab.loadTree();
    const double loadMs = milliseconds(step);
    step.restart();
    tab.tree()->repaint();
    QApplication::processEvents();
    const double paintMs = milliseconds(step);
    const double loginToTreeMs = milliseconds(total);
    std::printf("archive: %s, %d rows (%s layout)\n",
                qUtf8Printable(path),
                tab.model().itemCount(),
                layout == Layout::Small ? "small" : "large");
    std::printf("open the store                %9.1f ms\n", openMs);
    std::printf("fill the tree                 %9.1f ms\n", loadMs);
    std::printf("first paint                   %9.1f ms\n", paintMs);
    std::printf("login to tree on screen       %9.1f ms   (goal under 1000 ms)\n", loginToTreeMs);

    step.restart();
    const QModelIndex firstYear = tab.model().index(0, 0);
    const QModelIndex firstMonth = tab.model().index(0, 0, firstYear);
    tab.tree()->expand(firstYear);
    tab.tree()->expand(firstMonth);
    tab.tree()->repaint();
    QApplication::processEvents();
    std::printf(
        "open the oldest month         %9.1f ms   %d exams\n", milliseconds(step), tab.model().rowCount(firstMonth));
    tab.tree()->collapse(firstYear);

    // A keyword over all columns: the search group drives the scan between event-loop turns.
    form.control(roles::关键字编辑框)->setText(QStringLiteral("胆囊结石"));
    QElapsedTimer sinceLastTurn;
    double longestWait = 0;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, milliseconds(sinceLastTurn));
        sinceLastTurn.restart();
    });
    QEventLoop loop;
    QObject::connect(&tab.search(), &RecordSearchView::finished, &loop, &QEventLoop::quit);
    step.restart();
    sinceLastTurn.start();
    heartbeat.start();
    form.control(roles::搜索按钮)->click();
    loop.exec();
    heartbeat.stop();
    const int hits = form.control(roles::搜索结果超级列表框)->topLevelItemCount();
    std::printf("search 胆囊结石, all columns  %9.1f ms   %d hits; longest wait of the event loop %.1f ms\n",
                milliseconds(step),
                hits,
                longestWait);
    return 0;
}
