/*
 * Makes F4 a hot key for the window. On X11 it grabs F4 on the root window under every lock-key
 * combination and catches the presses in a native event filter. Where there is no X11 connection
 * or the grab fails, it falls back to an application-wide QShortcut. Both paths emit activated.
 * m_keycode holds the grabbed keycode and is 0 when nothing is grabbed; the destructor releases
 * any grab.
 */
#include "ui/global_hot_key.h"

#include <QGuiApplication>
#include <QShortcut>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace lumeso::ui {

namespace {

constexpr xcb_keysym_t kF4 = 0xffc1;  // XK_F4

// X11 counts Num Lock and Caps Lock as modifiers; F4 without modifier is grabbed under
// every combination of the two so the lock keys do not disable it.
constexpr uint16_t kLockCombinations[] = {0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};

xcb_connection_t* x11Connection() {
    // Outside X11 there is no such native interface, so grab fails and the shortcut is used.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection) {
    // Grabs go on the root window of the first screen the server lists.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

}  // namespace

GlobalHotKey::GlobalHotKey(QWidget* window) : QObject(window) {
    if (grab()) {
        qGuiApp->installNativeEventFilter(this);
        return;
    }
    // The fallback fires only while one of the application's windows has focus.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F4), window);
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, this, &GlobalHotKey::activated);
}

GlobalHotKey::~GlobalHotKey() { ungrab(); }

bool GlobalHotKey::grab() {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    // The returned array is allocated by xcb and freed with free; only its first keycode is used.
    xcb_keycode_t* codes = symbols ? xcb_key_symbols_get_keycode(symbols, kF4) : nullptr;
    const xcb_keycode_t keycode = codes ? codes[0] : 0;
    std::free(codes);
    if (symbols)
        xcb_key_symbols_free(symbols);
    // With no keycode for F4, nothing is grabbed.
    if (keycode == 0)
        return false;
    bool ok = true;
    for (uint16_t modifiers : kLockCombinations) {
        // Checked requests let xcb_request_check report each combination whose grab fails.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            connection, 1, rootWindow(connection), modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            std::free(error);
            ok = false;
        }
    }
    // Set even when some grabs failed, so that ungrab can release the ones that succeeded.
    m_keycode = keycode;
    if (!ok)
        ungrab();
    return ok;
}

void GlobalHotKey::ungrab() {
    xcb_connection_t* connection = x11Connection();
    if (m_keycode == 0 || !connection)
        return;
    for (uint16_t modifiers : kLockCombinations)
        xcb_ungrab_key(connection, m_keycode, rootWindow(connection), modifiers);
    xcb_flush(connection);
    m_keycode = 0;
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<xcb_generic_event_t*>(message);
    // The high bit of response_type marks events sent by another client; masking it off matches
    // those as well.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    // Modifiers are not checked here, so any press of the grabbed keycode counts.
    if (static_cast<const xcb_key_press_event_t*>(message)->detail != m_keycode)
        return false;
    emit activated();
    // Returning true consumes the event, so Qt does not deliver it as well.
    return true;
}

}  // namespace lumeso::ui
