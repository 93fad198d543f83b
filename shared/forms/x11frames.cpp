#include "shared/forms/x11frames.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWindow>

#include "shared/forms/x11watch.h"

#include <cstdlib>

namespace korvan {

#if defined(KORVAN_HAVE_XCB) && QT_CONFIG(xcb)
namespace {

class FrameWatch : public QAbstractNativeEventFilter {
public:
    FrameWatch(xcb_connection_t* connection, std::function<void(QWindow*)> changed)
        : m_connection(connection), m_changed(std::move(changed))
    {
        static const char kExtents[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof kExtents - 1, kExtents), nullptr);
        m_extents = a ? a->atom : XCB_ATOM_NONE;
        std::free(a);
        the() = this;
    }

    static FrameWatch*& the()
    {
        static FrameWatch* watch = nullptr;
        return watch;
    }

    [[nodiscard]] bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || m_extents == XCB_ATOM_NONE)
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const quint8 type = e->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (p->atom == m_extents)
                if (QWindow* w = windowOf(p->window))
                    tellPlatform(w);
        } else if (type == XCB_CONFIGURE_NOTIFY && (e->response_type & 0x80)) {
            // The manager's answer: the platform takes it after this filter.
            const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
            // (The manager's reports of the user's moves are no news of a
            // frame.)
            if (!m_asked.removeOne(c->window))
                return false;
            if (QWindow* w = windowOf(c->window)) {
                const QPointer<QWindow> window(w);
                QTimer::singleShot(0, qGuiApp, [this, window] {
                    if (window)
                        m_changed(window);
                });
            }
        }
        return false;
    }

    // Asks the window manager to configure the window as it is (its border
    // width, which a managed window has none of): a manager answers such a
    // request with the window's place as it has framed it (ICCCM 4.1.5),
    // and the platform reads the frame again from that answer. (A place
    // the program sent itself could be older than one the manager gives at
    // the same moment.)
    void tellPlatform(QWindow* w)
    {
        const uint32_t noBorder = 0;
        const xcb_window_t id = xcb_window_t(w->winId());
        if (!m_asked.contains(id))
            m_asked.append(id);
        xcb_configure_window(m_connection, id, XCB_CONFIG_WINDOW_BORDER_WIDTH, &noBorder);
        xcb_flush(m_connection);
    }

private:
    QWindow* windowOf(xcb_window_t id) const
    {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->handle() && xcb_window_t(w->winId()) == id)
                return w;
        return nullptr;
    }

    xcb_connection_t* m_connection;
    std::function<void(QWindow*)> m_changed;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
    // The windows whose manager's answer is still to come.
    QList<xcb_window_t> m_asked;
};

} // namespace
#endif

void followFramesOnX11(std::function<void(QWindow*)> changed)
{
#if defined(KORVAN_HAVE_XCB) && QT_CONFIG(xcb)
    x11::watchOnce<FrameWatch>(std::move(changed));
#else
    (void)changed;   // no X library: the platform's own view of the frames stands
#endif
}

std::optional<QRect> frameOnX11(QWindow* window)
{
#if defined(KORVAN_HAVE_XCB) && QT_CONFIG(xcb)
    xcb_connection_t* c = x11::connection();
    if (!c || !window || !window->handle())
        return std::nullopt;
    // The window manager's frame is the window's ancestor just below the
    // root (the window itself where no manager framed it).
    xcb_window_t top = xcb_window_t(window->winId());
    for (int depth = 0; depth < 8; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
        if (!tree)
            return std::nullopt;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        top = parent;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr);
    if (!g)
        return std::nullopt;
    const QRect frame(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    std::free(g);
    // In the platform's units, as the widget's frame is.
    const qreal ratio = window->devicePixelRatio();
    if (ratio > 0 && ratio != 1.0)
        return QRectF(QPointF(frame.topLeft()) / ratio, QSizeF(frame.size()) / ratio).toRect();
    return frame;
#else
    (void)window; // no X library: no frame the server holds
    return std::nullopt;
#endif
}

void readFrameAgainOnX11(QWindow* window)
{
#if defined(KORVAN_HAVE_XCB) && QT_CONFIG(xcb)
    if (window && window->handle() && FrameWatch::the())
        FrameWatch::the()->tellPlatform(window);
#else
    (void)window; // no X library: the platform's own view of the frame stands
#endif
}

} // namespace korvan
