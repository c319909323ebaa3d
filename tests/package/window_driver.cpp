// A Qt generic plugin that drives the installed workstation's window from inside its own
// process, so the package check needs no hook in the program: loaded through
// QT_QPA_GENERIC_PLUGINS, it waits for the main window, shows the 帮助 tab (which writes the
// help archive) and closes the window, ending the program as a user would. A window that
// never comes ends the program with exit status 3.
#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kPollMilliseconds = 100;
constexpr int kGiveUpMilliseconds = 60000;
constexpr int kSettleMilliseconds = 500;

class WindowDriver : public QObject {
public:
    WindowDriver() {
        m_waited.start();
        m_poll.setInterval(kPollMilliseconds);
        connect(&m_poll, &QTimer::timeout, this, &WindowDriver::poll);
        m_poll.start();
    }

private:
    void poll() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (tabs->tabText(i).contains(QStringLiteral("帮助")) && tabs->isTabEnabled(i)) {
                        m_poll.stop();
                        tabs->setCurrentIndex(i);
                        QTimer::singleShot(kSettleMilliseconds, window, &QWidget::close);
                        return;
                    }
                }
            }
        }
        if (m_waited.hasExpired(kGiveUpMilliseconds))
            QCoreApplication::exit(3);
    }

    QTimer m_poll;
    QElapsedTimer m_waited;
};

}  // namespace

class WindowDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_driver.json")
public:
    QObject* create(const QString&, const QString&) override { return new WindowDriver; }
};

#include "window_driver.moc"
