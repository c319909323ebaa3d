/*
 * Reads and sets the Num Lock modifier through the X keyboard extension on Qt's X11 connection.
 */
#include "ui/num_lock.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace lumeso::ui {

namespace {

// Null when no Qt application exists yet or it is not running on X11.
Display* x11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

unsigned int numLockMask(Display* display) { return XkbKeysymToModifiers(display, XK_Num_Lock); }

}  // namespace

std::optional<bool> numLockOn() {
    Display* display = x11Display();
    if (!display)
        return std::nullopt;
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    return (state.locked_mods & numLockMask(display)) != 0;
}

void switchNumLockOn() {
    Display* display = x11Display();
    // An unreadable state counts as on, so the lock is set only after it was read as off.
    if (!display || numLockOn().value_or(true))
        return;
    const unsigned int mask = numLockMask(display);
    XkbLockModifiers(display, XkbUseCoreKbd, mask, mask);
    // Sends the lock request to the server now rather than leaving it queued.
    XFlush(display);
}

}  // namespace lumeso::ui
