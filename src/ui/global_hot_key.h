#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace lumeso::ui {

// F4 for the whole desktop: on X11 a passive key grab on the root window, so the key is
// taken even while another program has the focus; elsewhere (or when another program
// holds the grab) a shortcut inside the application. A failed grab is not reported.
class GlobalHotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalHotKey(QWidget* window);
    ~GlobalHotKey() override;

    // True while the desktop-wide grab is in place.
    bool grabbed() const { return m_keycode != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void activated();

private:
    bool grab();
    void ungrab();

    unsigned char m_keycode = 0;
};

}  // namespace lumeso::ui
