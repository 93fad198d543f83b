#pragma once
// A real window system for the tests of what only a real one shows: which
// window the X server gives the keys to (a window system need not hand the
// keyboard to a window that is shown, as the offscreen platform does), which
// window lies over which, and where a window manager frames and puts them.
//
// XDisplay starts a private X server (Xvfb, its display number chosen by the
// server itself, so tests that run at once never meet) with one 1366 x 800
// screen, and openbox on it where asked. XUser is a user at that display: a
// client of its own, which asks the server (never the program under test)
// where the keyboard is and where the windows lie, and presses keys that
// the server delivers to the window that has the keyboard.
//
// KORVAN_X11_TEST_MAIN runs a test program's classes on such a display,
// without a window manager, or with openbox where the test is run with
// KORVAN_TEST_WM=openbox (the build registers each such program both ways).
#include "support/programwatch.h"
#include "support/testinstall.h"

#include "shared/forms/windowfit.h"

#include <QApplication>
#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sys/types.h>

class QWidget;

namespace korvan::test {

class XDisplay {
public:
    enum class Manager { None, Openbox };
    // Starts the server (and the window manager) and waits, within
    // kHangBoundMs, until it takes clients (and manages windows).
    explicit XDisplay(Manager manager);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    [[nodiscard]] bool ready() const { return m_error.isEmpty(); }
    // Why it is not ready.
    const QString& error() const { return m_error; }
    // ":<number>", for DISPLAY.
    const QString& name() const { return m_name; }

    // The manager the test program is run under: openbox where
    // KORVAN_TEST_WM says so, else none.
    static Manager fromEnvironment();

private:
    void startServer();
    void startManager();
    void stop(pid_t& pid);
    pid_t m_server = -1;
    pid_t m_manager = -1;
    QString m_name;
    QString m_error;
};

// Key symbols the tests press.
namespace keysym {
inline constexpr quint32 Escape = 0xff1b;
inline constexpr quint32 Return = 0xff0d;
inline constexpr quint32 Tab = 0xff09;
inline constexpr quint32 Down = 0xff54;
inline constexpr quint32 Space = 0x0020;
} // namespace keysym

class XUser {
public:
    // Connects to the display DISPLAY names.
    XUser();
    ~XUser();
    XUser(const XUser&) = delete;
    XUser& operator=(const XUser&) = delete;

    [[nodiscard]] bool connected() const { return m_connection != nullptr; }

    // The window the server gives the keys to now (0: none; 1: the
    // window under the pointer).
    [[nodiscard]] quint32 focus() const;
    // The window of this program's that has the keyboard, as the server
    // says: the top-level window whose X window holds the focus; nullptr
    // when none of its own has it.
    [[nodiscard]] QWidget* keyboardWindow() const;
    // The title of the window that has the keyboard (of whichever program).
    [[nodiscard]] QString keyboardTitle() const;

    // Presses and lets go of a key, stamped with the server's time now, as
    // the server sends a key: to the window that has the keyboard. False
    // when the display has no such key or no window has the keyboard.
    [[nodiscard]] bool press(quint32 keysym) const;
    // The key pressed down, and let go of later (each stamped with the
    // server's time then), as a user's finger does: what the press opens
    // comes before the key is let go.
    [[nodiscard]] bool hold(quint32 keysym) const;
    [[nodiscard]] bool letGo(quint32 keysym) const;
    // Types the letters (a-z, 0-9) one by one.
    [[nodiscard]] bool type(const QString& letters) const;

    // Another program takes the keyboard: a window of this user's own, on
    // the screen, given it at a server time later than any the program
    // under test has heard of (its requests carried out first, the
    // server's clock past them), so the server refuses the program a focus
    // asked for at its own last time. Whether the window has it.
    [[nodiscard]] bool takeKeyboard() const;
    // Gives the window's frame (the window itself where no window manager
    // framed it) a border of the width given, as a window system may.
    [[nodiscard]] bool setFrameBorder(quint32 window, int width) const;

    // Whether a window manager runs on the display.
    [[nodiscard]] bool managed() const;
    // Where a top-level X window lies in the stacking of the screen's
    // windows (its frame's place where a window manager framed it): a
    // greater number lies over a smaller; -1 when it is not on the screen.
    [[nodiscard]] int stackingOf(quint32 window) const;
    // The rectangle a top-level X window covers on the screen, its window
    // manager's frame included; invalid when it is not mapped.
    [[nodiscard]] QRect frameOf(quint32 window) const;
    // The mapped top-level windows of every program whose title is title
    // (the programs' own windows, not a window manager's frames).
    [[nodiscard]] QList<quint32> windowsTitled(const QString& title) const;
    // The mapped top-level windows of the program that runs as process pid
    // (as each window names its process).
    [[nodiscard]] QList<quint32> windowsOf(qint64 pid) const;
    // The process a window names (0 when it names none).
    [[nodiscard]] qint64 processOf(quint32 window) const;
    [[nodiscard]] QString titleOf(quint32 window) const;

private:
    [[nodiscard]] quint32 serverTime() const;
    [[nodiscard]] bool send(quint32 keysym, std::initializer_list<quint8> types) const;
    [[nodiscard]] quint32 frameWindow(quint32 window) const;
    // The programs' windows on the screen (not a window manager's frames),
    // with the test of each.
    [[nodiscard]] QList<quint32> clientWindows(const std::function<bool(quint32)>& wanted) const;
    [[nodiscard]] bool viewable(quint32 window) const;
    [[nodiscard]] quint8 keycodeOf(quint32 keysym) const;
    struct xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    quint32 m_stamp = 0;   // a window of its own, for the server's time
    mutable quint32 m_window = 0;   // a window of its own on the screen, made as takeKeyboard needs it
};

// The top-level X window of a widget's window (its frame's, for an MDI
// child's form: the main window's).
[[nodiscard]] quint32 xWindowOf(const QWidget* widget);

// Returns once the X server has carried out every request this program
// made of it so far (a round trip on the program's own connection): what
// the server says next is what those requests left (a window taken off
// the screen has taken the keyboard with it).
void serverCaughtUp();

// Another program on the display: a process of its own whose one window
// has the keyboard once ready() is true. end() closes its connection to
// the server (its window goes, as a killed program's does) and ends the
// process lingerMs later: the window gone before the process is seen to
// have ended, as a busy machine shows a kill.
class EndingProgram {
public:
    explicit EndingProgram(int lingerMs);
    ~EndingProgram();
    EndingProgram(const EndingProgram&) = delete;
    EndingProgram& operator=(const EndingProgram&) = delete;
    [[nodiscard]] bool ready() const { return m_pid > 0; }
    [[nodiscard]] pid_t pid() const { return m_pid; }
    void end();

private:
    pid_t m_pid = -1;
    int m_go = -1;
};

template <typename... Tests>
int runOnXDisplay(int argc, char** argv)
{
    keepToRunFolder();
    int status = 0;
    XDisplay display(XDisplay::fromEnvironment());
    if (!display.ready()) {
        std::fprintf(stderr, "FAIL: no X display for the test: %s\n", qPrintable(display.error()));
        return 1;
    }
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    {
        QApplication app(argc, argv);
        korvan::installWindowFitting();
        // A user at the display, which runs a window manager where asked.
        {
            const XUser user;
            if (!user.connected() || user.managed() != (XDisplay::fromEnvironment() != XDisplay::Manager::None)) {
                std::fprintf(stderr, "FAIL: the display %s %s\n", qPrintable(display.name()),
                    user.connected() ? "runs a window manager other than asked" : "takes no user");
                return 1;
            }
        }
        ((status |= runWatched(std::make_unique<Tests>().get(), argc, argv)), ...);
    }
    return status;
}

} // namespace korvan::test

#define KORVAN_X11_TEST_MAIN(...) \
    int main(int argc, char** argv) { return korvan::test::runOnXDisplay<__VA_ARGS__>(argc, argv); }
