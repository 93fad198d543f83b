#include "shared/forms/x11focus.h"

#include "shared/process.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <unistd.h>

#include "shared/forms/x11watch.h"

namespace korvan {

void focusNowOnX11(QWidget* window)
{
#if defined(KORVAN_HAVE_XCB) && QT_CONFIG(xcb)
    if (!window || !window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
        return;
    xcb_connection_t* c = x11::connection();
    if (!c)
        return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
#else
    (void)window;   // no X library: the window system's own hand-over stands
#endif
}

#if defined(KORVAN_HAVE_XCB) && QT_CONFIG(xcb)
namespace {

// The keys go to no program's window: none, the root window, or the window
// under the pointer (over the root window, which no one has).
[[nodiscard]] bool keyboardOnNoWindow(xcb_connection_t* c)
{
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = r ? r->focus : XCB_WINDOW_NONE;
    std::free(r);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return focus == XCB_WINDOW_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || (screen && focus == screen->root);
}

// The top-level windows of the other programs, with their processes, as the
// server maps them; a window destroyed whose process has ended, with the
// keyboard gone to no window, was a killed program's.
class KilledWatch : public QAbstractNativeEventFilter {
public:
    KilledWatch(xcb_connection_t* c, std::function<void()> lost) : m_connection(c), m_lost(std::move(lost))
    {
        static const char kPid[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kPid - 1, kPid), nullptr);
        m_pid = a ? a->atom : XCB_ATOM_NONE;
        std::free(a);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        m_root = screen ? screen->root : XCB_WINDOW_NONE;
        // What the platform asks of the root window stays; the windows'
        // comings and goings are added.
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_root), nullptr);
        const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        std::free(attributes);
        xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }

    [[nodiscard]] bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
            if (m->event == m_root && !m->override_redirect)
                if (const qint64 pid = processOf(m->window); pid > 0 && pid != qint64(::getpid()))
                    m_processes.insert(m->window, pid);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
            if (d->event != m_root)
                break;
            const qint64 pid = m_processes.take(d->window);
            if (pid > 0 && !m_following.contains(pid) && keyboardOnNoWindow(m_connection)) {
                m_following.insert(pid);
                followEnd(pid, kEndLooks);
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // A killed program's windows go as its connection closes, which its
    // ending does before the process is seen to have ended: the keyboard
    // is taken here once it has (a program that closed its window itself
    // and runs on hands the keyboard on itself).
    void followEnd(qint64 pid, int looks)
    {
        QTimer::singleShot(looks == kEndLooks ? 0 : kEndLookMs, qGuiApp, [this, pid, looks] {
            const bool fallen = keyboardOnNoWindow(m_connection) && !windowManagerOnX11();
            if (fallen && ProcessId::of(pid).alive() && looks > 1) {
                followEnd(pid, looks - 1);
                return;
            }
            m_following.remove(pid);
            if (fallen && !ProcessId::of(pid).alive())
                m_lost();
        });
    }

    static constexpr int kEndLooks = 40;
    static constexpr int kEndLookMs = 50;

    qint64 processOf(xcb_window_t w) const
    {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, w, m_pid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        qint64 pid = 0;
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
            pid = *static_cast<const quint32*>(xcb_get_property_value(r));
        std::free(r);
        return pid;
    }

    xcb_connection_t* m_connection;
    std::function<void()> m_lost;
    xcb_atom_t m_pid = XCB_ATOM_NONE;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    QHash<xcb_window_t, qint64> m_processes;
    // The programs whose end is waited for.
    QSet<qint64> m_following;
};

} // namespace
#endif

void followKeyboardOfKilledProgramsOnX11(std::function<void()> lost)
{
#if defined(KORVAN_HAVE_XCB) && QT_CONFIG(xcb)
    x11::watchOnce<KilledWatch>(std::move(lost));
#else
    (void)lost;   // no X library: the window system's own hand-over stands
#endif
}

bool keyboardFellOnX11()
{
#if defined(KORVAN_HAVE_XCB) && QT_CONFIG(xcb)
    xcb_connection_t* c = x11::connection();
    return c && !windowManagerOnX11() && keyboardOnNoWindow(c);
#else
    return false;
#endif
}

bool windowManagerOnX11()
{
#if defined(KORVAN_HAVE_XCB) && QT_CONFIG(xcb)
    xcb_connection_t* c = x11::connection();
    if (!c)
        return false;
    // A manager that runs names its check window on the root window, and
    // the window names itself (one left by a manager that ended does not).
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kCheck - 1, kCheck), nullptr);
    const xcb_atom_t check = a ? a->atom : XCB_ATOM_NONE;
    std::free(a);
    if (check == XCB_ATOM_NONE)
        return false;
    const auto windowIn = [c, check](xcb_window_t w) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t out = XCB_WINDOW_NONE;
        if (r && r->type == XCB_ATOM_WINDOW && r->format == 32 && xcb_get_property_value_length(r) >= 4)
            out = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        std::free(r);
        return out;
    };
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t named = screen ? windowIn(screen->root) : XCB_WINDOW_NONE;
    return named != XCB_WINDOW_NONE && windowIn(named) == named;
#else
    return false;
#endif
}

} // namespace korvan
