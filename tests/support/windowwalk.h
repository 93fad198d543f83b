#pragma once
// Looks at a program's windows as a user does: each window shown in turn (an
// MDI child through its frame) with the fitting that every program's
// start-up installs, each page of its page controls brought to the front,
// and every text that is still cut, or window that reaches past the screen,
// reported as "<window>: <what>".
#include "shared/forms/commanddoors.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/windowfit.h"
#include "support/cuttexts.h"
#include "support/programwatch.h"
#include "support/xdisplay.h"

#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace korvan::test {

// The offscreen platform with one 1366 x 800 screen, the size the suite is
// tried on; call before the QApplication is made.
inline void useScreen1366x800(const QString& folder)
{
    const QString path = folder + QStringLiteral("/screen.json");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1366, "height": 800,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
}

// The programmer's bar and the IDE's menu and tool bars across the top of
// the screen, as the running programs lay them where no window manager
// does: what a window another program starts must open clear of. up() is
// true once both are on the screen.
struct StandInBars {
    StandInBars()
    {
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        bar.setObjectName(QStringLiteral("programmerbar"));
        bar.menuBar()->addMenu(QStringLiteral("Select  IC"));
        korvan::setMainWindow(&bar, nullptr, korvan::MainPlace::Kept);
        bar.setGeometry(avail.left() + 10, avail.top() + 10, 600, 20);
        bar.show();
        ide.setObjectName(QStringLiteral("idestandin"));
        ide.menuBar()->addMenu(QStringLiteral("File"));
        ide.addToolBar(QStringLiteral("run"))->addAction(QStringLiteral("Reset"));
        ide.setCentralWidget(new QWidget);
        korvan::setMainWindow(&ide, nullptr);
        korvan::fillRoomBelowBars(&ide);
    }
    [[nodiscard]] bool up() { return QTest::qWaitForWindowExposed(&ide); }
    // The window's frame lies below both programs' bars, whole inside the screen.
    [[nodiscard]] QString clearOfBars(const QWidget* w) const
    {
        for (const QWidget* main : {static_cast<const QWidget*>(&bar), static_cast<const QWidget*>(&ide)})
            if (w->frameGeometry().intersects(korvan::barsOf(main)))
                return QStringLiteral("over the bars of ") + main->objectName();
        if (!QGuiApplication::primaryScreen()->availableGeometry().contains(w->frameGeometry()))
            return QStringLiteral("not inside the screen");
        return QString();
    }

    QMainWindow bar;
    QMainWindow ide;
};

inline QWidget* shownFrameOf(QWidget* w)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    return sub ? sub : w;
}

inline void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The keyboard as the user meets it. On an X display the X server says
// which window has it (a window system need not give a window that is shown
// the keyboard, as the offscreen platform does) and keys go through the
// server to that window; elsewhere the platform's active window has it.
inline bool onXDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

inline const XUser& xUser()
{
    static const XUser user;
    return user;
}

// The window of this program that has the keyboard now.
inline QWidget* keyboardNow()
{
    return onXDisplay() ? xUser().keyboardWindow() : QApplication::activeWindow();
}

// The bound of a wait for what a window system must do as a program asked
// it (a program started on a busy machine may take many seconds to put its
// window up): it only ends a test that hangs, as every wait's does.
inline constexpr int kWindowSystemBoundMs = kHangBoundMs;

// Waits, within the bound, until done holds, the program's events handled
// meanwhile; whether it does.
inline bool windowSystemDoes(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(kWindowSystemBoundMs);
    for (;;) {
        settle();
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        // Each look asks the server: now and then, to leave the processor
        // to the programs waited for.
        QThread::msleep(10);
    }
}

// Waits until the keyboard is in a window for which has holds; the window
// that has it then.
inline QWidget* keyboardReaches(const std::function<bool(QWidget*)>& has)
{
    QWidget* keys = nullptr;
    (void)windowSystemDoes([&] { return has(keys = keyboardNow()); }); // the caller judges the window it gives back
    return keys;
}

// Esc as the user presses it: on an X display through the server to the
// window that has the keyboard (target aside); elsewhere to target.
inline void pressEscape(QWidget* target)
{
    if (onXDisplay())
        QVERIFY(xUser().press(keysym::Escape));
    else
        QTest::keyClick(target, Qt::Key_Escape);
}

// A window on the screen where the window system put it: exposed, and the
// program's view of its frame the server's (a window manager frames and
// places a window after it is shown, and the program places it again from
// what it hears); whether it came so within the bound.
inline bool placedOnScreen(QWidget* w)
{
    if (!onXDisplay())
        return true;
    return QTest::qWaitForWindowExposed(w, kWindowSystemBoundMs)
        && windowSystemDoes([w] { return xUser().frameOf(xWindowOf(w)) == w->frameGeometry(); });
}

inline QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The faults of a window's place: outside the screen, over the bars of the
// programs' main windows (its own aside, where it keeps its place). On an X
// display, given the bound to get there (a window manager's place comes
// first, the program's after it).
inline QStringList placeFaults(QWidget* w)
{
    const auto faults = [w] {
        QStringList out;
        const QRect avail = w->screen()->availableGeometry();
        if (!w->isMaximized() && !avail.contains(w->frameGeometry()))
            out.append(QStringLiteral("window at %1 outside the screen's room %2")
                           .arg(rectText(w->frameGeometry()), rectText(avail)));
        for (const QRect& bars : korvan::keepsItsPlace(w) ? QList<QRect>() : korvan::barsToKeepClear(w))
            if (w->frameGeometry().intersects(bars))
                out.append(QStringLiteral("at %1 lies over the bars at %2").arg(rectText(w->frameGeometry()), rectText(bars)));
        return out;
    };
    if (!placedOnScreen(w))
        return {QStringLiteral("not placed on the screen (the server has its frame at %1, the program at %2)")
                    .arg(rectText(xUser().frameOf(xWindowOf(w))), rectText(w->frameGeometry()))};
    QStringList out;
    if (onXDisplay())
        (void)windowSystemDoes([&] { return placedOnScreen(w) && (out = faults()).isEmpty(); }); // the faults left are named
    else
        out = faults();
    return out;
}

inline QStringList lookAt(QWidget* window)
{
    QWidget* frame = shownFrameOf(window);
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    QStringList out;
    auto note = [&](const QStringList& cut) {
        for (const QString& c : cut)
            if (!out.contains(name + QStringLiteral(": ") + c))
                out.append(name + QStringLiteral(": ") + c);
    };
    frame->show();
    frame->raise();
    settle();
    note(korvan::cutTexts(frame));
    for (QTabWidget* tabs : frame->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(frame))
            continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            settle();
            note(korvan::cutTexts(frame));
        }
        tabs->setCurrentIndex(was);
        settle();
    }
    if (frame->isWindow() && !frame->isMaximized()) {
        const QRect avail = frame->screen()->availableGeometry();
        if (!avail.contains(frame->frameGeometry()))
            out.append(name + QStringLiteral(": window outside the screen"));
    }
    return out;
}

// Every window of the list in turn; each is hidden again unless it was shown.
inline QStringList lookAtAll(const QList<QWidget*>& windows)
{
    QStringList out;
    for (QWidget* w : windows) {
        QWidget* frame = shownFrameOf(w);
        const bool wasShown = frame->isVisible();
        out += lookAt(w);
        if (!wasShown)
            frame->hide();
        settle();
    }
    return out;
}

// The child windows of an MDI area as the user sees them: each whole inside
// the area (none cut at its right or bottom edge) and none lying over
// another, one line each for what is not.
inline QStringList mdiChildrenPlaced(QMdiArea* area)
{
    QStringList out;
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->isVisible() && !sub->isMinimized() && !sub->isMaximized())
            shown.append(sub);
    const QRect room = area->viewport()->rect();
    for (int i = 0; i < shown.size(); ++i) {
        const QString name = shown[i]->widget()->objectName();
        if (!room.contains(shown[i]->geometry()))
            out.append(name + QStringLiteral(": reaches past the main window's area"));
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                out.append(name + QStringLiteral(": lies over ") + shown[j]->widget()->objectName());
    }
    return out;
}

// A list whose lines must show whole (a text the user reads line by line,
// not a listing that scrolls): its longest line fits its view.
inline QStringList linesWhole(QAbstractItemView* list)
{
    if (!list->isVisible() || list->sizeHintForColumn(0) <= list->viewport()->width())
        return {};
    return {list->window()->objectName() + QLatin1Char('/') + list->objectName() + QStringLiteral(": longest line cut")};
}

// Each window as a user without a window manager meets it, one line for
// each fault: shown (an MDI child through its frame), a window of its own
// lies inside the screen and clear of the bars of the programs' main
// windows (korvan::barsToKeepClear; a main window that keeps its own place
// aside), and Esc with the keyboard in it closes
// it. A window in exits closes by that item of its own instead (a main
// window's Exit: it is there and enabled, and is not run); an MDI child
// closes by the Close of its frame's menu. Each window is left hidden.
inline QStringList reachableAndLeft(const QList<QWidget*>& windows, const QHash<QWidget*, QAction*>& exits = {})
{
    QStringList out;
    for (QWidget* w : windows) {
        QWidget* frame = shownFrameOf(w);
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName();
        frame->show();
        frame->raise();
        frame->activateWindow();
        settle();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
            QAction* close = nullptr;
            if (QMenu* menu = sub->systemMenu())
                for (QAction* a : menu->actions())
                    if (a->shortcut() == QKeySequence(QKeySequence::Close) || a->objectName() == QLatin1String("close")
                        || a->text().remove(QLatin1Char('&')) == QLatin1String("Close"))
                        close = a;
            if (!close)
                out.append(name + QStringLiteral(": its frame has no Close"));
            else
                close->trigger();
            settle();
            if (frame->isVisible())
                out.append(name + QStringLiteral(": its frame's Close leaves it open"));
            frame->hide();
            continue;
        }
        const QRect avail = frame->screen()->availableGeometry();
        if (!frame->isMaximized() && !avail.contains(frame->frameGeometry()))
            out.append(name + QStringLiteral(": window outside the screen"));
        // (A main window that keeps its own place, the programmer's bar,
        // keeps it whatever bars come.)
        for (const QRect& bars : korvan::keepsItsPlace(frame) ? QList<QRect>() : korvan::barsToKeepClear(frame))
            if (frame->frameGeometry().intersects(bars))
                out.append(name + QStringLiteral(": lies over the bars at %1,%2 %3x%4")
                                      .arg(bars.x())
                                      .arg(bars.y())
                                      .arg(bars.width())
                                      .arg(bars.height()));
        if (QAction* exit = exits.value(w)) {
            if (!exit->isEnabled())
                out.append(name + QStringLiteral(": its item ") + exit->objectName() + QStringLiteral(" is shut"));
            frame->hide();
            settle();
            continue;
        }
        QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == frame
            ? QApplication::focusWidget()
            : frame;
        QTest::keyClick(target, Qt::Key_Escape);
        settle();
        if (frame->isVisible()) {
            out.append(name + QStringLiteral(": Esc leaves it open"));
            frame->hide();
            settle();
        }
    }
    return out;
}

// The program's windows of its own (not MDI children) that are shown.
inline QList<QWidget*> shownWindows(const QList<QWidget*>& windows)
{
    QList<QWidget*> out;
    for (QWidget* w : windows)
        if (w && w->isWindow() && w->isVisible())
            out.append(w);
    return out;
}

// The windows that reach the screen while it watches (a show made off the
// screen, to lay a window out, does not); pop-ups and tips aside.
class OnScreenShows : public QObject {
public:
    OnScreenShows() { qApp->installEventFilter(this); }
    QList<QPointer<QWidget>> shown;

protected:
    [[nodiscard]] bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && !w->testAttribute(Qt::WA_DontShowOnScreen) && w->windowType() != Qt::Popup
                && w->windowType() != Qt::ToolTip && !shown.contains(w))
                shown.append(w);
        }
        return false;
    }
};

// Each command in turn as its key runs it (its item's action), one line for
// each fault: it opens a window of the program's (windows() asks for them
// after the command) and shows no other for a moment (a window manager gives
// such a window the keyboard, and the keys then go to it hidden), which has
// the keyboard, lies inside the screen and
// clear of the bars of the programs' main windows; run again while the
// window is open and the main window (the first of windows()) has the
// keyboard, it brings the keyboard back to it (this platform hands the
// keyboard to every window it shows, as a window system need not); Esc in
// it closes it and every window it opened with it, and the keyboard is then
// in a shown window of the program.
inline QStringList openedByCommands(const QList<QAction*>& commands, const std::function<QList<QWidget*>()>& windows)
{
    QStringList out;
    for (QAction* command : commands) {
        const QString name = command->objectName();
        const QList<QWidget*> before = shownWindows(windows());
        auto shows = std::make_unique<OnScreenShows>();
        command->trigger();
        settle();
        for (const QPointer<QWidget>& w : std::as_const(shows->shown))
            if (w && !w->isVisible())
                out.append(name + QLatin1Char('/') + w->objectName() + QStringLiteral(": shown for a moment"));
        shows.reset();
        QList<QWidget*> opened;
        for (QWidget* w : shownWindows(windows()))
            if (!before.contains(w))
                opened.append(w);
        if (opened.isEmpty()) {
            out.append(name + QStringLiteral(": opens no window"));
            continue;
        }
        // The window the command gave the keyboard to (the last, where it
        // opened several).
        QWidget* given = korvan::keyboardWindow();
        QWidget* keys = keyboardReaches([&opened, given](QWidget* k) { return opened.contains(k) && k == given; });
        if (!opened.contains(keys))
            out.append(name + QStringLiteral(": the keyboard is in ")
                + (keys ? keys->objectName() : QStringLiteral("no window")) + QStringLiteral(", not in ")
                + opened.constLast()->objectName());
        for (QWidget* w : std::as_const(opened))
            for (const QString& fault : placeFaults(w))
                out.append(name + QLatin1Char('/') + w->objectName() + QStringLiteral(": ") + fault);
        QWidget* window = opened.contains(keys) ? keys : opened.constLast();
        if (QWidget* main = windows().value(0); main && main->isVisible()) {
            korvan::openWindow(main);
            (void)keyboardReaches([main](QWidget* k) { return k == main; }); // judged by the command run again
            command->trigger();
            QWidget* again = keyboardReaches([window](QWidget* k) { return k == window; });
            if (again != window)
                out.append(name + QStringLiteral(": run again, it leaves the keyboard in ")
                    + (again ? again->objectName() : QStringLiteral("no window")));
        }
        QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == window
            ? QApplication::focusWidget()
            : window;
        pressEscape(target);
        (void)windowSystemDoes([&opened] { // what stays open is named below
            return std::none_of(opened.cbegin(), opened.cend(), [](const QWidget* w) { return w->isVisible(); });
        });
        for (QWidget* w : std::as_const(opened))
            if (w->isVisible()) {
                out.append(name + QLatin1Char('/') + w->objectName() + QStringLiteral(": Esc leaves it open"));
                w->hide();
            }
        settle();
        QWidget* after = keyboardReaches([&windows](QWidget* k) { return k && k->isVisible() && windows().contains(k); });
        if (!after || !after->isVisible() || !windows().contains(after))
            out.append(name + QStringLiteral(": after Esc the keyboard is in ")
                + (after ? after->objectName() : QStringLiteral("no window")));
    }
    return out;
}

// Prints what is cut, one line each; true when nothing is.
inline bool allWhole(const QStringList& cut)
{
    for (const QString& c : cut)
        qInfo().noquote() << c;
    return cut.isEmpty();
}

} // namespace korvan::test

// The test program of a window walk: the 1366 x 800 screen, and the fitting
// that every program's start-up installs.
#define KORVAN_WINDOW_TEST_MAIN(TestClass)                   \
    int main(int argc, char** argv)                          \
    {                                                        \
        QTemporaryDir screen;                                \
        korvan::test::useScreen1366x800(screen.path());      \
        QApplication app(argc, argv);                        \
        korvan::installWindowFitting();                      \
        TestClass test;                                      \
        return korvan::test::runWatched(&test, argc, argv);  \
    }
