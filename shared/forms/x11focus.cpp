#include "shared/forms/x11focus.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(KORVAN_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace korvan {

void focusNowOnX11(QWidget* window)
{
#if defined(KORVAN_HAVE_XCB) && QT_CONFIG(xcb)
    if (!window || !window->isVisible() || !qGuiApp || !window->windowHandle() || !window->windowHandle()->isExposed())
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(x11->connection());
#else
    (void)window;   // no X library: the window system's own hand-over stands
#endif
}

} // namespace korvan
