/*
 * Starts a private Xvfb server, with openbox on it where asked, and works on that display over raw
 * xcb as a client apart from the Qt program under test. Building an XDisplay blocks until the
 * server has written its number and a wanted manager has announced itself; an error text left
 * behind means it is not ready. An XUser finds the server through DISPLAY, so the variable must
 * hold the new name first. Its key events carry a time read from the server by a property change
 * on a hidden window. EndingProgram forks one more client and steers it through two pipes.
 */
#include "support/xdisplay.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPair>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvan::test {

namespace {

// Runs program with arguments in a child that ends with this process (a
// test killed midway leaves no server behind); its output goes to log.
// keepOpen stays open in the child; every other descriptor of ours closes
// at the exec (they are opened close-on-exec, or closed here).
pid_t spawn(const QByteArray& program, const QList<QByteArray>& arguments, const QString& log, int keepOpen = -1)
{
    // The pointers in argv point into the arrays of this list, so the list must stay alive and
    // unchanged until the exec. It is built before the fork because the child may not allocate
    // memory.
    QList<QByteArray> args = {program};
    args += arguments;
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray logPath = QFile::encodeName(log);
    // Taken before the fork, so that the child can tell whether its parent is still the same
    // process.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // The child: only async-signal-safe calls from here to the exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that dies after the prctl. One that died between the
    // fork and the prctl sends nothing, but the child then has another parent, and leaves here.
    if (::getppid() != parent)
        ::_exit(127);
    ::setpgid(0, 0);
    // Appending keeps the text of earlier runs, so the newest message stands at the end, where
    // logTail looks for it.
    const int out = ::open(logPath.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
        // If the parent ran with its output closed, open may return 1 or 2 itself. Closing it then
        // would take away the output just set up.
        if (out > 2)
            ::close(out);
    }
    // The child reads end of file at once instead of sharing the input of the test. When open
    // returns 0 the descriptor is already in its place and must stay open.
    const int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0 && in != 0) {
        ::dup2(in, 0);
        ::close(in);
    }
    // Descriptors 0 to 2 have just been set up and stay. The default keepOpen of -1 matches no
    // descriptor, so then the whole range from 3 is closed.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepOpen)
            ::close(fd);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

// With WNOHANG, waitpid gives 0 for a child that still runs, its pid once it has ended, and -1
// when there is no such child. The call that finds it ended also reaps it, so a later wait gets
// -1. The test for a positive pid matters because waitpid(-1) would take the status of some other
// child.
[[nodiscard]] bool running(pid_t pid)
{
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0;
}

// Gives at most the last 600 bytes, enough for an error message; a log that cannot be opened gives
// an empty text.
QString logTail(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray all = f.readAll();
    return QString::fromLocal8Bit(all.right(600)).trimmed();
}

// The 0 for only_if_exists lets the server create a name it does not know yet, so XCB_ATOM_NONE
// comes back only when the request fails. Each call costs a round trip.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}

// The window a window property names (XCB_WINDOW_NONE when it names none).
xcb_window_t windowProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property)
{
    // The length of 1 counts units of 32 bits, which is one window id of 4 bytes. A missing
    // property still brings a reply, but with no type and format 0, so the checks below turn it
    // down.
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t out = XCB_WINDOW_NONE;
    if (r && r->type == XCB_ATOM_WINDOW && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        out = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    return out;
}

// Whether a window manager has said it runs (the EWMH check window names
// itself).
[[nodiscard]] bool managerRuns(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t w = windowProperty(c, root, check);
    // The second look matters: a manager that died may leave its property on the root window,
    // naming a window that is gone. Asking that window then fails and gives XCB_WINDOW_NONE, which
    // differs from w.
    return w != XCB_WINDOW_NONE && windowProperty(c, w, check) == w;
}

xcb_connection_t* connectTo(const QString& display, xcb_window_t* root)
{
    int screen = 0;
    // xcb_connect returns a connection object even when it cannot connect, so the error state has
    // to be asked for, and the failed object still has to be released.
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), &screen);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return nullptr;
    }
    // The iterator stands on screen 0 and is moved on by the screen number in the display name:
    // none for \":5\", one step for \":5.1\". The rem test keeps it from running past the last
    // screen.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (root)
        *root = it.data ? it.data->root : XCB_WINDOW_NONE;
    return c;
}

} // namespace

// --- the display ---------------------------------------------------------------------

XDisplay::XDisplay(Manager manager)
{
    // The manager needs the display name that startServer finds, so it is started only when that
    // worked.
    startServer();
    if (ready() && manager == Manager::Openbox)
        startManager();
}

XDisplay::~XDisplay()
{
    // The manager is a client of the server, so it ends first, while its connection still stands.
    // A process that was never started has the pid -1, which stop passes over.
    stop(m_manager);
    stop(m_server);
}

XDisplay::Manager XDisplay::fromEnvironment()
{
    // Any other value, and an unset variable, means no manager.
    return qEnvironmentVariable("KORVAN_TEST_WM") == QLatin1String("openbox") ? Manager::Openbox : Manager::None;
}

void XDisplay::startServer()
{
    // The server writes the number it chose, once it takes clients, to
    // the descriptor named.
    int fds[2];
    // Both ends are close-on-exec, so no program started elsewhere in this process can hold the
    // pipe open.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("no pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // The number is at least 3, so the child's dup2 calls onto 0, 1 and 2 cannot overwrite it. The
    // child has the same descriptor numbers after the fork, so the number can be passed to the
    // server as text.
    const int writeEnd = ::fcntl(fds[1], F_DUPFD, 3);   // without close-on-exec, for the child
    ::close(fds[1]);
    const QString log = QDir::tempPath() + QStringLiteral("/xvfb.log");
    // With -noreset the server keeps its state when its last client leaves; the tests open and
    // close connections of their own before and between others.
    m_server = spawn("Xvfb",
        {"-displayfd", QByteArray::number(writeEnd), "-screen", "0", "1366x800x24", "-nolisten", "tcp", "-noreset"},
        log, writeEnd);
    ::close(writeEnd);
    // The parent has closed its copy of the write end, so a server that dies shows up as end of
    // file rather than as silence. The number may come in pieces and is complete only with its
    // newline.
    QByteArray number;
    QDeadlineTimer deadline(kHangBoundMs);
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most 200 ms at a time, so that the server is checked between waits; with 50 ms
        // left until the deadline, the wait is 50 ms.
        const int n = ::poll(&p, 1, int(std::min<qint64>(deadline.remainingTime(), 200)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0) {
            char buffer[32];
            const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;   // the server ended without a number
            number.append(buffer, int(got));
        } else if (!running(m_server)) {
            break;
        }
    }
    ::close(fds[0]);
    bool ok = false;
    // A reply of \"99\\n\" becomes 99 and then the name \":99\". An empty or broken reply fails
    // the conversion, and the end of the server's log goes into the error.
    const int display = number.trimmed().toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xvfb gave no display number (is the Debian package xvfb installed? "
                                 "scripts/install-deps.sh installs it): %1")
                      .arg(logTail(log));
        return;
    }
    m_name = QStringLiteral(":%1").arg(display);
}

void XDisplay::startManager()
{
    const QString log = QDir::tempPath() + QStringLiteral("/openbox.log");
    const QByteArray was = qgetenv("DISPLAY");
    // spawn takes no environment, so the display is set in this process for the fork to copy.
    qputenv("DISPLAY", m_name.toLocal8Bit());
    m_manager = spawn("openbox", {"--sm-disable"}, log);
    qputenv("DISPLAY", was);
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_connection_t* c = connectTo(m_name, &root);
    if (!c) {
        m_error = QStringLiteral("no connection to the display %1").arg(m_name);
        return;
    }
    QDeadlineTimer deadline(kHangBoundMs);
    bool up = false;
    // The answer is stored by the first part of the condition, so up is right whichever part ends
    // the loop. A manager that exits early ends the wait without using up the bound.
    while (!(up = managerRuns(c, root)) && !deadline.hasExpired() && running(m_manager))
        QThread::msleep(10);
    xcb_disconnect(c);
    if (!up)
        m_error = QStringLiteral("openbox did not come up on %1 (is the Debian package openbox installed? "
                                 "scripts/install-deps.sh installs it): %2")
                      .arg(m_name, logTail(log));
}

void XDisplay::stop(pid_t& pid)
{
    // This guard keeps -1 away from kill, which would take it as all processes the user may
    // signal. The pid is reset at the end, so a second call does nothing.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    QDeadlineTimer deadline(kHangBoundMs);
    int status = 0;
    // A child already reaped by running() gives -1 here, which ends the loop as well.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        QThread::msleep(5);
    }
    pid = -1;
}

// --- the user --------------------------------------------------------------------------

XUser::XUser()
{
    xcb_window_t root = XCB_WINDOW_NONE;
    m_connection = connectTo(qEnvironmentVariable("DISPLAY"), &root);
    if (!m_connection)
        return;
    m_root = root;
    // A window nobody sees: a property changed on it comes back stamped
    // with the server's time.
    m_stamp = xcb_generate_id(m_connection);
    // Without this mask the server would send no notice of the change, and serverTime would wait
    // out its whole bound.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // An input-only window must have depth 0, which is the value of XCB_COPY_FROM_PARENT. It is
    // never mapped; property changes are reported all the same.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_stamp, m_root, -10, -10, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

XUser::~XUser()
{
    // Closing the connection also makes the server destroy the windows created on it, the one that
    // took the keyboard included.
    if (m_connection)
        xcb_disconnect(m_connection);
}

quint32 XUser::focus() const
{
    if (!m_connection)
        return 0;
    // Waiting for the reply also sends the requests queued before it and has the server handle
    // them first; takeKeyboard relies on that. A lost connection counts as no focus.
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    const quint32 w = r ? r->focus : 0;
    std::free(r);
    return w;
}

QWidget* XUser::keyboardWindow() const
{
    const quint32 f = focus();
    if (f <= 1)
        return nullptr;
    // internalWinId only reads the id, while winId would create a native window for a widget that
    // has none.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->internalWinId() && quint32(w->internalWinId()) == f)
            return w;
    return nullptr;
}

QString XUser::keyboardTitle() const
{
    const quint32 f = focus();
    return f <= 1 ? QString() : titleOf(f);
}

// Appending zero bytes leaves the property as it is but still brings a PropertyNotify with the
// server's clock in it. The caller must have checked the connection. XCB_CURRENT_TIME means that
// no stamp came.
quint32 XUser::serverTime() const
{
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_stamp, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(m_connection);
    QDeadlineTimer deadline(kHangBoundMs);
    while (!deadline.hasExpired()) {
        xcb_generic_event_t* e = xcb_poll_for_event(m_connection);
        if (!e) {
            if (xcb_connection_has_error(m_connection))
                return XCB_CURRENT_TIME;
            QThread::usleep(200);
            continue;
        }
        // The mask takes off the top bit, which marks an event sent by another client. Events of
        // other kinds or for other windows are freed and passed over.
        const bool stamped = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<xcb_property_notify_event_t*>(e)->window == m_stamp;
        const quint32 time = stamped ? reinterpret_cast<xcb_property_notify_event_t*>(e)->time : 0;
        std::free(e);
        if (stamped)
            return time;
    }
    return XCB_CURRENT_TIME;
}

// Finds the key whose first symbol, the one without Shift, is sym; 0 means there is none. The
// table has per symbols for each key: with a first keycode of 8 and 7 symbols a key, a match at
// index 210 is k = 30 and keycode 38.
quint8 XUser::keycodeOf(quint32 sym) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, xcb_keycode_t(first), uint8_t(count)), nullptr);
    quint8 code = 0;
    if (r) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        const int per = r->keysyms_per_keycode;
        for (int k = 0; k < count && !code; ++k)
            if (per > 0 && syms[k * per] == sym)
                code = quint8(first + k);
        std::free(r);
    }
    return code;
}

bool XUser::press(quint32 sym) const
{
    return send(sym, {quint8(XCB_KEY_PRESS), quint8(XCB_KEY_RELEASE)});
}

bool XUser::hold(quint32 sym) const
{
    return send(sym, {quint8(XCB_KEY_PRESS)});
}

bool XUser::letGo(quint32 sym) const
{
    return send(sym, {quint8(XCB_KEY_RELEASE)});
}

// True means that the events were sent, not that the program has handled them. All events of one
// call share one time, so a press and its release in press() carry the same stamp.
bool XUser::send(quint32 sym, std::initializer_list<quint8> types) const
{
    if (!m_connection)
        return false;
    const quint8 code = keycodeOf(sym);
    const quint32 target = focus();
    if (!code || target <= 1)
        return false;
    const quint32 time = serverTime();
    for (const quint8 type : types) {
        xcb_key_press_event_t e;
        // Zeroing leaves the state field at 0, so no Shift or Control counts as held, and gives
        // the unused fields a known value. The release event has the same layout as the press.
        std::memset(&e, 0, sizeof e);
        e.response_type = type;
        e.detail = code;
        e.time = time;
        e.root = m_root;
        e.event = target;
        e.child = XCB_WINDOW_NONE;
        e.same_screen = 1;
        // Sent to the window the server gives the keys to, whichever it is
        // by the time the event is delivered.
        xcb_send_event(m_connection, 0, XCB_SEND_EVENT_DEST_ITEM_FOCUS, XCB_EVENT_MASK_NO_EVENT,
            reinterpret_cast<const char*>(&e));
    }
    xcb_flush(m_connection);
    return true;
}

bool XUser::takeKeyboard() const
{
    if (!m_connection)
        return false;
    // Made on the first call and used again later. At y = 760 and 40 high, it ends just at the
    // lower edge of the 800 pixel screen.
    if (!m_window) {
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 760, 40, 40, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    // The server refuses the focus to a window that is not viewable. This deadline also covers the
    // wait for the clock below.
    QDeadlineTimer deadline(kHangBoundMs);
    while (!viewable(m_window) && !deadline.hasExpired())
        QThread::msleep(10);
    // Every request of the program carried out, and a time past them.
    serverCaughtUp();
    // The server ignores a focus request stamped earlier than the last focus change. If the
    // program last heard of time 5000, taking the focus at 5000 would still let it ask again with
    // 5000; waiting for 5001 makes its request too old.
    const quint32 seen = serverTime();
    quint32 now = seen;
    while (now == seen && !deadline.hasExpired())
        now = serverTime();
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, m_window, now);
    return focus() == m_window;
}

bool XUser::setFrameBorder(quint32 window, int width) const
{
    const quint32 frame = m_connection ? frameWindow(window) : 0;
    if (!frame)
        return false;
    const uint32_t value = uint32_t(width);
    xcb_configure_window(m_connection, frame, XCB_CONFIG_WINDOW_BORDER_WIDTH, &value);
    // The server handles the requests of one connection in order, so this geometry already shows
    // whether the new border was taken.
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, frame), nullptr);
    const bool set = g && g->border_width == width;
    std::free(g);
    return set;
}

// For these characters the key symbol equals the character code, so \"A\" is looked up as 0x61.
// Lower case is needed because keycodeOf compares only the symbol without Shift. Typing stops at
// the first key that fails, with the earlier ones already sent.
bool XUser::type(const QString& letters) const
{
    for (const QChar c : letters)
        if (!press(quint32(c.toLower().unicode())))
            return false;
    return true;
}

bool XUser::managed() const
{
    return m_connection && managerRuns(m_connection, m_root);
}

// For a window inside an inner window of a frame, the climb goes through both and ends at the
// frame, whose parent is the root. A window that is gone, or one nested deeper than 16 steps,
// gives 0.
quint32 XUser::frameWindow(quint32 window) const
{
    // Up to the child of the root window: the window itself, or the frame
    // a window manager put it in.
    quint32 w = window;
    for (int depth = 0; depth < 16; ++depth) {
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, w), nullptr);
        if (!r)
            return 0;
        const quint32 parent = r->parent;
        std::free(r);
        if (parent == m_root || parent == XCB_WINDOW_NONE)
            return w;
        w = parent;
    }
    return 0;
}

// The place counts all children of the root, so the numbers are good only for comparing windows,
// and they change as windows come and go. For a window that is gone the frame is 0, which matches
// no child and leaves -1.
int XUser::stackingOf(quint32 window) const
{
    if (!m_connection || !window)
        return -1;
    const quint32 frame = frameWindow(window);
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!r)
        return -1;
    int at = -1;
    const xcb_window_t* children = xcb_query_tree_children(r);
    for (int i = 0; i < xcb_query_tree_children_length(r); ++i)
        if (children[i] == frame)
            at = i;   // the root's children are listed from the bottom up
    std::free(r);
    return at;
}

QRect XUser::frameOf(quint32 window) const
{
    if (!m_connection || !window)
        return {};
    const quint32 frame = frameWindow(window);
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, frame), nullptr);
    const bool mapped = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    if (!mapped)
        return {};
    // The frame's parent is the root, so its position is already in screen coordinates. The size
    // the server gives leaves out the border: a width of 300 with a border of 2 covers 304.
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, frame), nullptr);
    QRect out;
    if (g)
        out = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    std::free(g);
    return out;
}

QString XUser::titleOf(quint32 window) const
{
    const xcb_atom_t netName = atom(m_connection, "_NET_WM_NAME");
    // The EWMH name comes first, and the older property is read only when that is missing or
    // empty. The length of 1024 counts units of 4 bytes, so a title is cut at 4096 bytes.
    for (const xcb_atom_t property : {netName, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        QString title;
        if (r && r->format == 8)
            title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        std::free(r);
        if (!title.isEmpty())
            return title;
    }
    return QString();
}

// Viewable means that the window and all its ancestors are mapped, so a window in a hidden frame
// does not count.
bool XUser::viewable(quint32 window) const
{
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    const bool mapped = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return mapped;
}

QList<quint32> XUser::clientWindows(const std::function<bool(quint32)>& wanted) const
{
    QList<quint32> out;
    if (!m_connection)
        return out;
    // The root's children and the windows inside them (a window manager
    // puts a program's window a level or two below its frame).
    QList<QPair<quint32, int>> look = {{m_root, 0}};
    // Goes level by level: the root at depth 0 is never offered to wanted, windows at depths 1 to
    // 3 are, and nothing deeper is looked at. A window that vanishes during the walk fails its
    // query and is passed over.
    while (!look.isEmpty()) {
        const auto [w, depth] = look.takeFirst();
        if (depth > 0 && wanted(w) && frameOf(w).isValid() && viewable(w))
            out.append(w);
        if (depth >= 3)
            continue;
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, w), nullptr);
        if (!r)
            continue;
        const xcb_window_t* children = xcb_query_tree_children(r);
        for (int i = 0; i < xcb_query_tree_children_length(r); ++i)
            look.append({children[i], depth + 1});
        std::free(r);
    }
    return out;
}

QList<quint32> XUser::windowsTitled(const QString& title) const
{
    return clientWindows([this, &title](quint32 w) { return titleOf(w) == title; });
}

// A pid of 0 would match the windows that name no process, since processOf gives 0 for them.
QList<quint32> XUser::windowsOf(qint64 pid) const
{
    return clientWindows([this, pid](quint32 w) { return processOf(w) == pid; });
}

qint64 XUser::processOf(quint32 window) const
{
    if (!m_connection)
        return 0;
    const xcb_atom_t property = atom(m_connection, "_NET_WM_PID");
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    qint64 pid = 0;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        pid = *static_cast<const quint32*>(xcb_get_property_value(r));
    std::free(r);
    return pid;
}

// The child reports through the ready pipe and waits on the go pipe. The constructor blocks until
// the report comes or the bound passes; after any failure m_pid is -1 and ready() is false.
EndingProgram::EndingProgram(int lingerMs)
{
    int ready[2];
    int go[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    if (::pipe2(go, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    // Read before the fork, so that the child only uses bytes it already has.
    const QByteArray display = qgetenv("DISPLAY");
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only the X library and system calls here: a copy of a Qt
        // process must not run its event machinery.
        ::close(ready[0]);
        ::close(go[1]);
        xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(c))
            ::_exit(1);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 100, 100, 200, 100, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        // The window names its process, which is how windowsOf can find it.
        const uint32_t self = uint32_t(::getpid());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &self);
        xcb_map_window(c, w);
        xcb_flush(c);
        // Viewable, then given the keyboard (as the server's own time).
        for (int i = 0; i < 5000; ++i) {
            xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
            const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(a);
            if (viewable)
                break;
            ::usleep(1000);
        }
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
        // The reply shows that the server has handled the focus request, so the byte written next
        // is not sent too early.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        const char yes = 1;
        if (::write(ready[1], &yes, 1) != 1)
            ::_exit(1);
        char byte = 0;
        // Blocks until end() writes its byte. If the parent closes its end or dies, the read gives
        // 0 and the child leaves.
        if (::read(go[0], &byte, 1) != 1)
            ::_exit(1);
        xcb_disconnect(c);
        ::usleep(useconds_t(lingerMs) * 1000);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    // Stored before the fork's result is checked, so the destructor closes it even when there is
    // no child.
    m_go = go[1];
    if (pid < 0) {
        ::close(ready[0]);
        return;
    }
    // Ready within the bound, or not at all.
    pollfd p{ready[0], POLLIN, 0};
    char byte = 0;
    // A child that exits early closes its end, which also wakes the poll; the read then gives 0
    // bytes, so it counts as not ready.
    const bool up = ::poll(&p, 1, kHangBoundMs) == 1 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    m_pid = pid;
    if (!up) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        m_pid = -1;
    }
}

EndingProgram::~EndingProgram()
{
    // The child is killed and waited for whether or not end() was called, since one that has
    // already exited still has to be reaped.
    if (m_go >= 0)
        ::close(m_go);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

void EndingProgram::end()
{
    const char go = 1;
    if (m_go < 0 || ::write(m_go, &go, 1) != 1)
        ::kill(m_pid, SIGKILL);
}

// The focus itself is not wanted: any request with a reply would do. It must go over Qt's own
// connection, because order holds only within one connection. On a platform other than X11 nothing
// happens.
void serverCaughtUp()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t* c = x11 ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Gives 0 for no widget and for a window without a native one yet; asking does not create it.
quint32 xWindowOf(const QWidget* widget)
{
    const QWidget* w = widget ? widget->window() : nullptr;
    return w && w->internalWinId() ? quint32(w->internalWinId()) : 0;
}

} // namespace korvan::test
