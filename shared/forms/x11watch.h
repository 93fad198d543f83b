#pragma once
// The program's own connection to the X server (the platform's), and the
// filters on its events that follow what the server tells it for as long as
// the program runs. Only where the program is built with the X library.
#include <QGuiApplication>

#if defined(KORVAN_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <utility>

namespace korvan::x11 {

// The platform's connection; nullptr off an X display.
[[nodiscard]] inline xcb_connection_t* connection()
{
    if (!qGuiApp)
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Makes one Watch (a native event filter made with the connection first,
// then args) and has it see the program's events from now on; a later call
// for the same kind of watch, or one off X, does nothing.
template <typename Watch, typename... Args>
void watchOnce(Args&&... args)
{
    // Lives as long as the program.
    static Watch* watch = nullptr;
    xcb_connection_t* c = connection();
    if (watch || !c)
        return;
    watch = new Watch(c, std::forward<Args>(args)...);
    qGuiApp->installNativeEventFilter(watch);
}

} // namespace korvan::x11
#endif
