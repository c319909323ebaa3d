/*
 * Starts the program. It installs the Chinese translations and asks Startup whether this process
 * may run. On a refusal it asks a running instance to come forward, shows the refusal's message if
 * there is one, and exits with 0. Otherwise it builds the store, dialogs and main window, connects
 * raise requests to bringToFront, and runs the event loop before finishing the startup.
 */
#include "app/raise_requests.h"
#include "app/startup.h"
#include "capture/stills.h"
#include "help/help_archive.h"
#include "records/exam_store.h"
#include "ui/chinese_translations.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/window_texts.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>

int main(int argc, char* argv[]) {
    using namespace lumeso;
    QApplication application(argc, argv);
    ui::installChineseTranslations(application);
    const app::StartupFolders folders = app::StartupFolders::ofThisProcess();
    std::variant<app::Startup, app::StartRefusal> started = app::Startup::begin(folders);
    if (const auto* refusal = std::get_if<app::StartRefusal>(&started)) {
        if (refusal->reason == app::StartRefusal::Reason::AnotherInstance)
            app::RaiseRequests::askRunningInstance(refusal->marker);
        if (!refusal->message().isEmpty())
            QMessageBox::warning(nullptr, ui::texts::kTitleNotice, refusal->message());
        // A refusal also ends with exit code 0, including the case where another instance was
        // asked to raise itself.
        return 0;
    }
    app::Startup* startup = &std::get<app::Startup>(started);
    {
        // These objects live in this block so they are destroyed, raise requests and window first
        // and the store last, before finish() runs.
        records::ExamStore store;
        ui::MessageBoxDialogs dialogs;
        // Only kSmallLayout picks the small form; any other value gives the large one.
        const int layout = startup->layout(QGuiApplication::primaryScreen()->size().height());
        ui::MainWindow window(layout == app::kSmallLayout ? ui::Layout::Small : ui::Layout::Large,
                              {startup->settings(),
                               store,
                               dialogs,
                               capture::stillFolder(folders.desktopFolder),
                               QDir::homePath(),
                               help::archivePath(startup->paths().userFolder())});
        app::RaiseRequests raiseRequests(app::InstanceLock::markerPath(folders.markerFolder));
        QObject::connect(&raiseRequests, &app::RaiseRequests::raiseRequested, &window, &ui::MainWindow::bringToFront);
        window.open();
        application.exec();
    }
    startup->finish();
    return 0;
}
