#include "shared/forms/mainbars.h"

#include "shared/forms/windowfit.h"
#include "shared/forms/x11focus.h"
#include "shared/messagebus.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include <utility>

namespace korvan {

namespace {

const char* const kMainPlace = "korvanMainPlace";
const char* const kToldBars = "korvanToldBars";     // the bars as the program last looked at them
const char* const kPublished = "korvanPublished";   // its bars are on the bus
constexpr int kBarsSettleMs = 60;

QList<QPointer<QWidget>>& mainWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// The program's windows in the order they had the keyboard (or were given
// it), the last one last.
QList<QPointer<QWidget>>& keyboardHistory()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// A window of the program the user works in: not a pop-up menu or tip,
// nor one that is only made ready off the screen.
[[nodiscard]] bool takesKeyboard(const QWidget* w)
{
    if (!w || !w->isWindow() || w->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

[[nodiscard]] bool shownFor(const QWidget* w)
{
    return w && w->isVisible() && !w->isMinimized() && takesKeyboard(w);
}

void noteKeyboard(QWidget* w)
{
    QList<QPointer<QWidget>>& history = keyboardHistory();
    history.removeAll(nullptr);
    history.removeAll(w);
    history.append(w);
}

// The window given the keyboard last while it was not on the screen yet:
// it takes it at the server's time once there.
QPointer<QWidget>& waitingForScreen()
{
    static QPointer<QWidget> window;
    return window;
}

void giveKeyboard(QWidget* w)
{
    noteKeyboard(w);
    w->activateWindow();
    // Without a window manager, also where the X server would refuse the
    // program's own time: the window opens after a wait, or another
    // program asked. (A manager gives it as asked; a focus given beside it
    // would race what the manager still does.)
    if (windowManagerOnX11())
        return;
    if (w->windowHandle() && w->windowHandle()->isExposed())
        focusNowOnX11(w);
    else
        waitingForScreen() = w;
}

// Another program asks this one to take the keyboard (its last window
// closed, it ended, or one was killed): the window that had it last, else a
// main window. (This one saw no input for a while, and its own time would
// be refused.) False when none is shown.
[[nodiscard]] bool takeKeyboardHere()
{
    QWidget* taker = nullptr;
    const QList<QPointer<QWidget>>& history = keyboardHistory();
    for (auto it = history.crbegin(); it != history.crend() && !taker; ++it)
        if (shownFor(*it))
            taker = *it;
    const QList<QPointer<QWidget>>& mains = mainWindows();
    for (auto it = mains.crbegin(); it != mains.crend() && !taker; ++it)
        if (shownFor(*it))
            taker = *it;
    if (!taker)
        return false;
    giveKeyboard(taker);
    focusNowOnX11(taker);
    return true;
}

// A window that goes on being shown stays over the window it belongs to:
// its transient dialogs (a Find window, a C module window over the IDE),
// and the windows that stay on top over one that does not. A window
// manager keeps them so; without one, each raise of the program's own
// would bury them.
[[nodiscard]] bool staysOnTop(const QWidget* w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

[[nodiscard]] bool transientOf(const QWidget* w, const QWidget* owner)
{
    switch (w->windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        break;
    default:
        return false;
    }
    return w->windowHandle() && owner->windowHandle() && w->windowHandle()->transientParent() == owner->windowHandle();
}

// Follows which window has the keyboard, and hands it on when such a window
// closes: at once to the program's other windows (a window system hands it
// over a moment later), and, when the program ends first, to another
// program as it ends.
class KeyboardHandOver : public QObject {
public:
    explicit KeyboardHandOver(QObject* parent) : QObject(parent)
    {
        // The moves of a window manager's framing come in a burst.
        m_barsCheck.setSingleShot(true);
        m_barsCheck.setInterval(kBarsSettleMs);
        connect(&m_barsCheck, &QTimer::timeout, this, &KeyboardHandOver::barsMaybeMoved);
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_pending) {
                // The program ends: whoever takes the keyboard, none is left here.
                (void)MessageBus::handKeyboardToOthers();
            }
            m_pending = false;
        });
    }

    // A program that ends with no event loop to run the hand-over (a second
    // start refused after its box) hands the keyboard on as it goes.
    ~KeyboardHandOver() override
    {
        if (m_pending) {
            // Where no program takes it, none runs that could: nothing to tell.
            (void)MessageBus::handKeyboardToOthers();
        }
    }
    KeyboardHandOver(const KeyboardHandOver&) = delete;
    KeyboardHandOver& operator=(const KeyboardHandOver&) = delete;

    [[nodiscard]] bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Expose) {
            if (auto* handle = qobject_cast<QWindow*>(o); handle && handle->isExposed())
                reachedScreen(handle);
            return false;
        }
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        followFocusMovedAway(w, e);
        if (keepsItsPlace(w))
            followBars(e);
        if (e->type() == QEvent::Show && w->isWindow() && w->isModal() && takesKeyboard(w)) {
            // A box or dialog run modally (a program's own, or the
            // toolkit's file and input dialogs) opens as every window
            // does: it takes the keyboard at the server's time, also right
            // after a dialog before it closed and gave the keyboard back
            // to the window under it (the box's own wish, at the time of
            // the last key, would come too late).
            giveKeyboard(w);
        } else if (e->type() == QEvent::ZOrderChange && w->isWindow() && takesKeyboard(w) && w->isVisible() && !m_raising) {
            keepAbove(w);
        } else if (e->type() == QEvent::WindowActivate && takesKeyboard(w)) {
            noteKeyboard(w);
        } else if (e->type() == QEvent::Hide && takesKeyboard(w)) {
            keyboardMayHaveGone(w);
        }
        return false;
    }

private:
    // A window went off the screen: the keyboard, where it had it, is
    // handed on once the program's events have come (at once: a window
    // system hands it over a moment later). What the program heard of the
    // keyboard may lag what the window system did (the news of the last
    // moves still to come, a window that took it right before it went):
    // where no window manager runs, the server says whether the keyboard
    // fell to no window with it.
    void keyboardMayHaveGone(QWidget* w)
    {
        const bool had = hadKeyboard(w);
        if (had)
            m_pending = true;
        const QWidget* closed = w;
        QPointer<QWidget> alive(w);
        QTimer::singleShot(0, this, [this, closed, alive, had] {
            if (had)
                m_pending = false;
            const bool fell = keyboardFellOnX11();
            if (alive && alive->isVisible()) {
                // Shown again meanwhile (a window whose flags changed, or
                // one put on the screen anew): it takes the keyboard back
                // from no window, or where it had it last, unless the
                // keyboard went on to another window meanwhile.
                const QList<QPointer<QWidget>>& history = keyboardHistory();
                const bool last = !history.isEmpty() && history.constLast() == alive.data();
                if (shownFor(alive) && (fell || (had && last)))
                    giveKeyboard(alive);
                return;
            }
            if (had || fell)
                handKeyboardBack(closed);
        });
    }

    void reachedScreen(QWindow* handle)
    {
        // The window given the keyboard before it got here takes it now,
        // unless the keyboard went on meanwhile.
        QPointer<QWidget>& waiting = waitingForScreen();
        if (waiting && waiting->windowHandle() == handle) {
            QWidget* w = std::exchange(waiting, nullptr);
            const QList<QPointer<QWidget>>& history = keyboardHistory();
            if (!history.isEmpty() && history.constLast() == w && w->isVisible())
                focusNowOnX11(w);
        }
        // A main window on the screen for the first time: the program that
        // started this one stops waiting for it.
        for (auto it = m_upOnBus.begin(); it != m_upOnBus.end();) {
            if (it->window && it->window->windowHandle() == handle && it->bus) {
                (void)it->bus->markWindowUp(); // a bus that cannot be used was told as the program started
                it = m_upOnBus.erase(it);
            } else if (!it->window || !it->bus) {
                it = m_upOnBus.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The windows that stay over w, raised again after it, the one that
    // had the keyboard last on top.
    void keepAbove(QWidget* w)
    {
        QList<QWidget*> above;
        for (QWidget* x : QApplication::topLevelWidgets())
            if (x != w && x->isVisible() && !x->isMinimized() && takesKeyboard(x)
                && (transientOf(x, w) || (staysOnTop(x) && !staysOnTop(w))))
                above.append(x);
        if (above.isEmpty())
            return;
        const QList<QPointer<QWidget>>& history = keyboardHistory();
        std::stable_sort(above.begin(), above.end(), [&history](const QWidget* a, const QWidget* b) {
            return history.indexOf(a) < history.indexOf(b);
        });
        m_raising = true;
        for (QWidget* x : std::as_const(above))
            x->raise();
        m_raising = false;
    }

    // The bars of a main window that keeps its place moved (shown, moved,
    // resized, framed anew by a window style): looked at once the moves
    // settle. (Other main windows keep their bars clear of the windows only
    // as they open: one opened over another program's window leaves it
    // where it is.)
public:
    // Looked at once the moves settle.
    void barsMayHaveMoved()
    {
        if (!m_barsCheck.isActive())
            m_barsCheck.start();
    }

private:
    void followBars(QEvent* e)
    {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            barsMayHaveMoved();
            break;
        default:
            break;
        }
    }

    void barsMaybeMoved()
    {
        for (const QPointer<QWidget>& main : std::as_const(mainWindows())) {
            if (!main || !keepsItsPlace(main))
                continue;
            const QRect bars = barsOf(main);
            if (main->property(kToldBars).toRect() == bars)
                continue;
            main->setProperty(kToldBars, bars);
            keepWindowsClearOfBars(bars);
            if (main->property(kPublished).toBool())
                MessageBus::tellBarsMoved(bars);
        }
    }

public:
    void markUpOnBus(QWidget* window, MessageBus* bus)
    {
        if (window->windowHandle() && window->windowHandle()->isExposed()) {
            (void)bus->markWindowUp(); // a bus that cannot be used was told as the program started
            return;
        }
        m_upOnBus.append({window, bus});
    }

private:
    struct UpOnBus {
        QPointer<QWidget> window;
        QPointer<MessageBus> bus;
    };
    QList<UpOnBus> m_upOnBus;
    QTimer m_barsCheck;
    bool m_raising = false;

    // A control that is shut while it has the keyboard (a list that a
    // command it runs shuts while it holds the board's line) loses it to
    // the next control of its window, where keys then go unseen (a letter
    // typed into the program editor after a listing click). Given back when
    // the control is open again, unless the keyboard moved on meanwhile.
    void followFocusMovedAway(QWidget* w, QEvent* e)
    {
        switch (e->type()) {
        case QEvent::FocusOut:
            // Shut first, then the keyboard moves (to the next control, or
            // none), then the control hears it was shut.
            if (!w->isEnabled() && !w->isWindow() && w->focusPolicy() != Qt::NoFocus) {
                m_movedAway = {w, w->window(), nullptr};
                m_moving = true;
            }
            break;
        case QEvent::FocusIn:
            if (m_movedAway.from && w->window() == m_movedAway.window) {
                if (m_moving)
                    m_movedAway.to = w;
                else if (w != m_movedAway.to && w != m_movedAway.from)
                    m_movedAway = {};   // moved on by the user or the program
            }
            break;
        case QEvent::EnabledChange:
            if (w != m_movedAway.from)
                break;
            if (!w->isEnabled()) {
                m_moving = false;
            } else {
                const MovedAway moved = std::exchange(m_movedAway, {});
                QWidget* now = moved.window ? moved.window->focusWidget() : nullptr;
                if (moved.window && (now == moved.to || now == nullptr) && w->isVisible())
                    w->setFocus(Qt::OtherFocusReason);
            }
            break;
        default:
            break;
        }
    }

    struct MovedAway {
        QPointer<QWidget> from;
        QPointer<QWidget> window;
        QPointer<QWidget> to;
    };
    MovedAway m_movedAway;
    bool m_moving = false;

    [[nodiscard]] static bool hadKeyboard(const QWidget* w)
    {
        if (QApplication::activeWindow() == w)
            return true;
        const QList<QPointer<QWidget>>& history = keyboardHistory();
        return !history.isEmpty() && history.constLast() == w;
    }

    bool m_pending = false;
};

QPointer<KeyboardHandOver> handOver;

} // namespace

void setMainWindow(QWidget* mainWindow, MessageBus* bus, MainPlace place)
{
    if (!mainWindow)
        return;
    mainWindow->setProperty(kMainPlace, int(place));
    QList<QPointer<QWidget>>& windows = mainWindows();
    windows.removeAll(nullptr);
    if (!windows.contains(mainWindow))
        windows.append(mainWindow);
    if (bus) {
        mainWindow->setProperty(kPublished, true);
        // Another program's bars moved: no window of this one stays under
        // them.
        if (!bus->property(kPublished).toBool()) {
            bus->setProperty(kPublished, true);
            QObject::connect(bus, &MessageBus::barsOfOthersMoved, bus, &keepWindowsClearOfBars);
        }
        markUpOnScreen(mainWindow, bus);
        const QPointer<QWidget> window(mainWindow);
        // A program that cannot use its bus has said so at its start: its
        // windows keep clear of its own bars all the same.
        (void)bus->publishBars([window] { return window ? barsOf(window) : QRect(); }, &takeKeyboardHere);
    }
}

void markUpOnScreen(QWidget* window, MessageBus* bus)
{
    if (!window || !bus)
        return;
    // (A program that follows no window, a test's, has it up at once.)
    if (handOver)
        handOver->markUpOnBus(window, bus);
    else
        (void)bus->markWindowUp(); // a bus that cannot be used was told as the program started
}

bool isMainWindow(const QWidget* window)
{
    return window && window->property(kMainPlace).isValid();
}

bool keepsItsPlace(const QWidget* window)
{
    return window && window->property(kMainPlace).toInt() == int(MainPlace::Kept)
        && window->property(kMainPlace).isValid();
}

QRect barsOf(const QWidget* mainWindow)
{
    if (!mainWindow || !mainWindow->isVisible() || mainWindow->isMinimized())
        return {};
    const QRect frame = mainWindow->frameGeometry();
    int bottom = frame.bottom();
    if (const auto* main = qobject_cast<const QMainWindow*>(mainWindow))
        if (const QWidget* central = main->centralWidget(); central && central->isVisible())
            bottom = central->mapToGlobal(QPoint(0, 0)).y() - 1;
    if (bottom < frame.top())
        return {};
    return QRect(frame.topLeft(), QPoint(frame.right(), bottom));
}

void openWindow(QWidget* window)
{
    if (!window)
        return;
    // Only made ready off the screen: shown for its show's work, never
    // given the keyboard.
    if (window->testAttribute(Qt::WA_DontShowOnScreen)) {
        window->show();
        return;
    }
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    giveKeyboard(window);
}

QWidget* keyboardWindow()
{
    const QList<QPointer<QWidget>>& history = keyboardHistory();
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        if (*it && (*it)->isVisible())
            return *it;
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

void handKeyboardBack(const QWidget* closed)
{
    // Another window of the program has it already (unless the server says
    // it fell to no window: the program's news of it may be late).
    QWidget* active = QApplication::activeWindow();
    if (active && active != closed && active->isVisible() && !keyboardFellOnX11())
        return;
    // The window that had it before, or was given it since.
    const QList<QPointer<QWidget>> history = keyboardHistory();
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        QWidget* w = it->data();
        if (w != closed && shownFor(w)) {
            giveKeyboard(w);
            return;
        }
    }
    const QList<QPointer<QWidget>>& windows = mainWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* main = it->data();
        if (main != closed && shownFor(main)) {
            giveKeyboard(main);
            return;
        }
    }
    // None of the program's windows is there to take it.
    // (Where no other program takes it either, none runs that could.)
    (void)MessageBus::handKeyboardToOthers();
}

void framesChanged()
{
    if (handOver)
        handOver->barsMayHaveMoved();
}

void installKeyboardHandOver()
{
    if (!qApp || handOver)
        return;
    handOver = new KeyboardHandOver(qApp);
    qApp->installEventFilter(handOver);
    // A program that was killed hands the keyboard to no one: the program
    // that runs longest takes it (or has the others asked in turn).
    followKeyboardOfKilledProgramsOnX11([] {
        if (MessageBus::runsLongest() && !takeKeyboardHere())
            (void)MessageBus::handKeyboardToOthers(); // where none takes it, none runs that could
    });
}

QList<QRect> barsToKeepClear(const QWidget* window, MessageBus::BarsWait wait)
{
    QList<QRect> bars;
    for (const QPointer<QWidget>& main : std::as_const(mainWindows()))
        if (main && main != window)
            if (const QRect b = barsOf(main); b.isValid())
                bars.append(b);
    bars += MessageBus::barsOfOthers(wait);
    return bars;
}

QRect belowBars(QRect frame, const QList<QRect>& bars)
{
    // Each move goes down, below one bar: it ends after as many moves as
    // there are bars.
    for (int pass = 0; pass <= bars.size(); ++pass) {
        bool moved = false;
        for (const QRect& b : bars) {
            if (frame.intersects(b)) {
                frame.moveTop(b.bottom() + 1);
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    return frame;
}

} // namespace korvan
