#include "support/commandsweep.h"

#include "support/doorcheck.h"
#include "shared/forms/commanddoors.h"
#include "support/mouse.h"
#include "support/shortpause.h"
#include "support/sweepwrites.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace korvan::test {

namespace {

// How long one press may take, settling included, before the sweep calls it
// a hang and ends the test program (a debug build on a busy machine).
constexpr int kHangSeconds = 120;
// How many 20 ms steps of the program's clock a wait of the program's own
// (an assembly, a delay) may take.
constexpr int kWaitRounds = 3000;
// How many Stops one settling may give.
constexpr int kStops = 8;
// How many rounds of the program's clock (100 ms each) the sweep lets the
// program run on its own before it first looks at the files: longer than
// the slowest poll of a state file (2 s).
constexpr int kOwnRounds = 30;

QString plain(const QString& caption)
{
    QString t = caption;
    t.remove(QLatin1Char('&'));
    return t.trimmed();
}

bool ownName(const QObject* o)
{
    const QString n = o->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_")) && !n.startsWith(QLatin1String("_q_"));
}

// Ends the test program with the name of the press that did not come back.
class Watchdog {
public:
    Watchdog()
        : m_thread([this] { watch(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void begin(const QString& what)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_what = what.toStdString();
        m_started = std::chrono::steady_clock::now();
        m_armed = true;
    }
    void end()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            m_wake.wait_for(lock, std::chrono::milliseconds(500));
            if (m_armed && std::chrono::steady_clock::now() - m_started > std::chrono::seconds(kHangSeconds)) {
                std::fprintf(stderr, "command sweep: %s did not come back within %d s\n", m_what.c_str(), kHangSeconds);
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_armed = false;
    std::string m_what;
    std::chrono::steady_clock::time_point m_started;
    std::thread m_thread;
};

// Closes a window that opened modally (a form of the program shown with
// exec()) or a popup menu, as a user would close it; records its name.
class ModalCloser : public QObject {
public:
    explicit ModalCloser(QStringList& seen) : m_seen(seen)
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { closeOpen(); });
        m_timer.start();
    }
    void closeOpen()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            const QString name = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                               : modal->objectName();
            if (!m_seen.contains(name))
                m_seen.append(name);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

private:
    QStringList& m_seen;
    QTimer m_timer;
};

struct Command {
    QPointer<QObject> control;
    QPointer<QWidget> window;
    QString label;  // "window/item (caption)"
    int group = 0;  // 0 commands, 1 Close, 2 Exit
    // The Close of the main window: it ends the program, as Exit does, so
    // it is pressed only on the way out.
    bool endsProgram = false;
};

QString windowName(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The nearest of the program's windows that holds the object.
QWidget* windowOf(const QObject* o, const QSet<const QObject*>& windows)
{
    for (const QObject* p = o; p; p = p->parent())
        if (windows.contains(p))
            return const_cast<QWidget*>(static_cast<const QWidget*>(p));
    return nullptr;
}

bool menuReachable(const QMenu* menu, int depth = 0)
{
    if (!menu->isEnabled() || depth > 8)
        return false;
    const QAction* own = menu->menuAction();
    const QObjectList holders = own->associatedObjects();
    if (holders.isEmpty())
        return true;  // a popup of its own (a context menu)
    if (!own->isEnabled() || !own->isVisible())
        return false;
    for (const QObject* h : holders) {
        if (const auto* parent = qobject_cast<const QMenu*>(h)) {
            if (menuReachable(parent, depth + 1))
                return true;
        } else if (const auto* w = qobject_cast<const QWidget*>(h)) {
            if (w->isEnabled())
                return true;
        }
    }
    return false;
}

// Brings the pages that hold the widget to the front, as a user clicks a tab.
void bringPagesToFront(QWidget* w, QWidget* window)
{
    for (QWidget* child = w; child && child != window; child = child->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            const int index = tabs->indexOf(child);
            if (index >= 0 && tabs->isTabVisible(index) && tabs->isTabEnabled(index))
                tabs->setCurrentIndex(index);
        }
    }
}

// A control bound to the command that is no tool button (a push button, a
// check box or radio button, a combo box, the lines of a list or grid, a
// line edit, a control a press on which runs it): the command is pressed
// where the control is, as the user uses it.
bool boundDoor(const QObject* holder, const QAction* a)
{
    const auto* w = qobject_cast<const QWidget*>(holder);
    if (!w || qobject_cast<const QToolButton*>(w) || qobject_cast<const QMenu*>(w) || qobject_cast<const QMenuBar*>(w)
        || qobject_cast<const QToolBar*>(w))
        return false;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
        for (const auto& line : korvan::commands::lineCommands(view))
            if (line.first == a)
                return true;
        return false;
    }
    return korvan::commands::commandOf(w) == a;
}

bool actionReachable(const QAction* a)
{
    if (!a->isEnabled() || !a->isVisible() || a->isSeparator())
        return false;
    const QObjectList holders = a->associatedObjects();
    if (holders.isEmpty())
        return true;  // a command of its own, by its shortcut
    for (const QObject* h : holders) {
        if (const auto* menu = qobject_cast<const QMenu*>(h)) {
            if (menuReachable(menu))
                return true;
        } else if (boundDoor(h, a)) {
            continue;  // reached through the control (reachableDoor)
        } else if (const auto* w = qobject_cast<const QWidget*>(h)) {
            if (w->isEnabled())
                return true;
        }
    }
    return false;
}

// A control bound to the command that a user can use now (its pages
// brought to the front), as he uses a command that has no other door: a
// list with a line that is a door, a combo box with an item to choose.
QWidget* reachableDoor(QAction* a, QWidget* window)
{
    if (!a->isEnabled())
        return nullptr;
    for (QObject* h : a->associatedObjects()) {
        if (!boundDoor(h, a))
            continue;
        auto* w = static_cast<QWidget*>(h);
        bringPagesToFront(w, window);
        if (!w->isEnabled() || !w->isVisibleTo(window))
            continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !korvan::commands::doorLine(view, a).isValid())
            continue;
        if (auto* box = qobject_cast<QComboBox*>(w); box && box->count() == 0)
            continue;
        return w;
    }
    return nullptr;
}

// Uses the door as the user does: a click on a button, another item chosen
// in a combo box by the keyboard, a click, double click or press on the
// first line of a list that is a door, Return in a line edit, a click on a
// control pressed. False when the door cannot be used (a line out of
// sight).
bool useDoor(QWidget* door, QAction* a)
{
    if (auto* b = qobject_cast<QAbstractButton*>(door)) {
        b->click();
        return true;
    }
    if (auto* box = qobject_cast<QComboBox*>(door)) {
        box->setFocus();
        if (box->count() > 1) {
            QTest::keyClick(box, box->currentIndex() < box->count() - 1 ? Qt::Key_Down : Qt::Key_Up);
            return true;
        }
        // Its one item, chosen again in its list (Return there chooses the
        // line the list is on): no key moves the choice of a box of one.
        box->showPopup();
        QTest::keyClick(box->view(), Qt::Key_Return);
        if (box->view()->isVisible())
            box->hidePopup();
        return true;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(door)) {
        korvan::commands::LineUse use = korvan::commands::LineUse::Click;
        for (const auto& [command, how] : korvan::commands::lineCommands(view))
            if (command == a)
                use = how;
        return useLine(view, korvan::commands::doorLine(view, a), use);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(door)) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
    }
    QWidget* target = door;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(door))
        target = area->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    return true;
}

// A choice among radio buttons: the group it belongs to (its button group,
// else the control that holds the buttons). One choice of each group is
// pressed: each choice of a group runs the same handler with another row.
const QObject* choiceGroup(const QAction* a)
{
    for (const QObject* h : a->associatedObjects())
        if (const auto* radio = qobject_cast<const QRadioButton*>(h); radio && boundDoor(h, a))
            return radio->group() ? static_cast<const QObject*>(radio->group()) : radio->parent();
    return nullptr;
}

QWidget* frameOf(QWidget* w)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    return sub ? sub : w;
}

void showWindow(QWidget* w)
{
    QWidget* frame = frameOf(w);
    if (!frame->isVisible())
        frame->show();
    if (!w->isVisible())
        w->show();
}

int groupOf(const QString& caption)
{
    const QString t = plain(caption).toLower();
    if (t == QLatin1String("exit"))
        return 2;
    if (t == QLatin1String("close"))
        return 1;
    return 0;
}

QList<Command> collect(const QList<QWidget*>& windows, const QStringList& first = {}, const QStringList& late = {})
{
    QSet<const QObject*> set;
    for (QWidget* w : windows)
        set.insert(w);
    QList<Command> out;
    QSet<const QObject*> taken;
    for (QWidget* window : windows) {
        for (QAction* a : window->findChildren<QAction*>()) {
            if (taken.contains(a) || !ownName(a) || a->menu() || a->isSeparator() || windowOf(a, set) != window)
                continue;
            taken.insert(a);
            const int group = groupOf(a->text());
            const bool endsProgram = group == 1 && window == windows.first();
            out.append({a, window, windowName(window) + QLatin1Char('/') + a->objectName() + QStringLiteral(" (")
                    + plain(a->text()) + QLatin1Char(')'), endsProgram ? 2 : group, endsProgram});
        }
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (taken.contains(b) || !ownName(b) || windowOf(b, set) != window)
                continue;
            if (qobject_cast<QTabBar*>(b->parentWidget()))
                continue;  // the scroll arrows of a tab row
            if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b))
                continue;
            if (korvan::commands::commandOf(b))
                continue;  // a door of an action (a tool button, a bound button): pressed through the action
            taken.insert(b);
            out.append({b, window, windowName(window) + QLatin1Char('/') + b->objectName() + QStringLiteral(" (")
                    + plain(b->text()) + QLatin1Char(')'), groupOf(b->text())});
        }
    }
    // First the commands that open the way, in their order; then the rest
    // in window order; the late ones; Close; Exit.
    const auto rank = [&first, &late](const Command& c) {
        const QString name = c.control ? c.control->objectName() : QString();
        if (first.contains(name))
            return int(first.indexOf(name)) - int(first.size());
        if (c.group > 0)
            return 1 + c.group;
        return late.contains(name) ? 1 : 0;
    };
    std::stable_sort(out.begin(), out.end(), [&rank](const Command& a, const Command& b) { return rank(a) < rank(b); });
    return out;
}

void pump()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void fireTimers(SweptProgram& p)
{
    QList<QPointer<QTimer>> timers;
    for (QObject* owner : p.timerOwners)
        for (QTimer* t : owner->findChildren<QTimer*>())
            timers.append(t);
    for (QWidget* w : p.windows())
        for (QTimer* t : w->findChildren<QTimer*>())
            timers.append(t);
    QSet<QTimer*> fired;
    for (const QPointer<QTimer>& t : timers) {
        // A timer's work may end another timer.
        if (!t || fired.contains(t) || !t->isActive())
            continue;
        fired.insert(t);
        // Its time has come: a single shot is spent, as when it fires.
        if (t->isSingleShot())
            t->stop();
        QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection);
    }
}

bool answersEvents()
{
    bool answered = false;
    QObject probe;
    QTimer::singleShot(0, &probe, [&answered] { answered = true; });
    for (int i = 0; i < 20 && !answered; ++i)
        pump();
    return answered;
}

// Ctrl+V into every text edit of the windows, with nothing on the clipboard.
QStringList pasteIntoEveryEdit(SweptProgram& p)
{
    QStringList failures;
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    for (QWidget* w : p.windows()) {
        QList<QWidget*> edits;
        for (QTextEdit* e : w->findChildren<QTextEdit*>())
            edits.append(e);
        for (QPlainTextEdit* e : w->findChildren<QPlainTextEdit*>())
            edits.append(e);
        for (QWidget* e : edits) {
            QPointer<QWidget> guard(e);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendEvent(e, &press);
            if (!guard)
                continue;
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendEvent(e, &release);
        }
    }
    pump();
    if (!p.running())
        failures << p.name + QStringLiteral(": ended after Ctrl+V into its text edits");
    return failures;
}

// A window closed as the user closes it: inside an MDI area by its
// sub-window's close box; a window of its own through the window system's
// close, which delivers the close event of the window manager's close box
// and of Alt+F4 (a window not yet on screen gets the widget's close).
void closeAsUserDoes(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->close();
    else if (w->isWindow() && w->windowHandle())
        w->windowHandle()->close();
    else
        w->close();
}

// Each failure on a line of its own in the log: the test's own message
// may be cut short.
void report(const QStringList& failures)
{
    for (const QString& f : failures)
        qWarning("%s", qPrintable(f));
}

} // namespace

void SweepPrompter::chooseAnswer(const QString& text, Buttons buttons)
{
    if (!m_cancelling) {
        // Leaving: without saving (Yes, No and Cancel ask whether to save
        // first), and yes to the rest.
        const bool saveFirst = (buttons & Yes) && (buttons & No) && (buttons & Cancel);
        if ((buttons & No) && (saveFirst || text.contains(QLatin1String("saved or not"))))
            answerButton(No);
        return;
    }
    for (Button b : {Cancel, No, Abort, Ignore, Ok, Yes, Retry})
        if (buttons & b) {
            answerButton(b);
            return;
        }
}

Prompter::Button SweepPrompter::messageBox(Icon icon, const QString& caption, const QString& text, Buttons buttons)
{
    chooseAnswer(text, buttons);
    return ScriptedPrompter::messageBox(icon, caption, text, buttons);
}

Prompter::Button SweepPrompter::messageDialog(Icon icon, const QString& text, Buttons buttons)
{
    chooseAnswer(text, buttons);
    return ScriptedPrompter::messageDialog(icon, text, buttons);
}

bool SweepPrompter::choosePrinter(QPrinter& printer)
{
    answerPrinterPdf(QDir(m_pdfFolder).filePath(QStringLiteral("print%1.pdf").arg(++m_printed)));
    return ScriptedPrompter::choosePrinter(printer);
}

bool settleProgram(SweptProgram& p, int rounds)
{
    QElapsedTimer sinceStop;
    int quiet = 0;
    int waited = 0;
    int stops = 0;
    for (;;) {
        pump();
        // A run that goes on until stopped is stopped as soon as its Stop
        // can act; one run may start another (Go starts the LCD read), so
        // each gets its Stop in turn.
        if (p.endless && p.stopRun && stops < kStops && (!sinceStop.isValid() || sinceStop.elapsed() > 20)
            && p.endless()) {
            if (p.stopRun())
                ++stops;
            sinceStop.start();
        }
        if (p.idle && !p.idle()) {
            // A command's workers run on their own threads until the command
            // ends (their waits move the clock themselves; the program's
            // timers are not hurried meanwhile): what they write is the
            // command's, so the sweep looks only after that end. One that
            // never ends is a hang, which the watchdog names.
            letOthersRun();
            continue;
        }
        const bool waiting = p.waiting && p.waiting();
        if (!waiting && quiet >= rounds)
            return true;
        if (waiting && ++waited > kWaitRounds)
            return false;
        if (p.advanceClock)
            p.advanceClock(waiting ? 20 : 100);
        fireTimers(p);
        if (!waiting)
            ++quiet;
    }
}

namespace {

// A window the close pass closed: the sweep does not show it again; a
// command of the program must.
struct ClosedWindow {
    QPointer<QWidget> window;
    QString name;
    bool back = false;
};

bool onScreen(QWidget* w)
{
    return w && frameOf(w)->isVisible() && w->isVisible();
}

bool stillClosed(const QWidget* w, const QList<ClosedWindow>& closed)
{
    for (const ClosedWindow& c : closed)
        if (c.window == w)
            return !c.back;
    return false;
}

void noteBroughtBack(QList<ClosedWindow>& closed)
{
    for (ClosedWindow& c : closed)
        if (!c.back && onScreen(c.window))
            c.back = true;
}

// The presses of sweepCommands; only the first commands when firstOnly.
// The windows of closed are left as their close left them until a
// command brings them back: their own commands are not pressed while
// they are closed, and each that no command brought back is a failure
// unless the program names it in mayStayClosed.
SweepResult pressCommands(SweptProgram& p, SweepPrompter& prompter, bool firstOnly, QList<ClosedWindow>* closed = nullptr)
{
    SweepResult result;
    Watchdog watchdog;
    ModalCloser closer(result.modalWindows);
    // What the program does on its own before the first press (its first
    // copies of the state files it polls) is not a press's doing.
    settleProgram(p, kOwnRounds);
    SweptPlaces files(p.installFolder);
    result.failures += files.faults();
    // Each fault of the doors once, with the press after which it showed.
    QSet<QString> doorFaults;
    const auto checkDoors = [&](const QString& when, bool built) {
        const QList<QWidget*> windows = p.windows();
        for (const QString& fault : (built ? doorBuildFaults(windows) : QStringList()) + doorStateFaults(windows)) {
            if (doorFaults.contains(fault))
                continue;
            doorFaults.insert(fault);
            result.failures << p.name + QStringLiteral(": ") + fault + QStringLiteral(" (") + when + QLatin1Char(')');
        }
    };
    checkDoors(QStringLiteral("before the first press"), true);
    // The check runs no command: whatever changed meanwhile is its fault.
    result.failures += files.check(p.name, QStringLiteral("the door check"), QStringLiteral("doorcheck"));
    if (!firstOnly) {
        result.failures += pasteIntoEveryEdit(p);
        result.failures += files.check(p.name, QStringLiteral("Ctrl+V into every text edit"), QStringLiteral("Ctrl+V"));
    }
    QList<Command> commands = collect(p.windows(), p.first, p.late);
    QSet<const QObject*> choicesPressed;
    // The commands of a window still closed at their turn, pressed once a
    // command has brought it back (before Close and Exit).
    QList<Command> waiting;
    for (int i = 0;; ++i) {
        if (closed && !waiting.isEmpty() && (i == commands.size() || commands.at(i).group > 0)) {
            QList<Command> back;
            for (auto it = waiting.begin(); it != waiting.end();) {
                if (it->window && !stillClosed(it->window, *closed)) {
                    back.append(*it);
                    it = waiting.erase(it);
                } else {
                    ++it;
                }
            }
            for (int k = 0; k < back.size(); ++k)
                commands.insert(i + k, back.at(k));
        }
        if (i >= commands.size())
            break;
        const Command c = commands.at(i);
        if (!c.control || !c.window || c.endsProgram)
            continue;
        if (firstOnly && !p.first.contains(c.control->objectName()))
            continue;
        if (!p.running()) {
            result.failures << p.name + QStringLiteral(": ended before ") + c.label;
            break;
        }
        QWidget* window = c.window;
        if (closed && stillClosed(window, *closed)) {
            if (qEnvironmentVariableIsSet("KORVAN_SWEEP_TRACE"))
                std::fprintf(stderr, "closed, not pressed yet %s\n", qPrintable(c.label));
            waiting.append(c);
            continue;
        }
        // The window as a user has it in front of him when pressing. Its
        // show writes nothing: a write seen now is the show's, not the
        // press's.
        if (!onScreen(window)) {
            showWindow(window);
            pump();
            result.failures += files.check(p.name, QStringLiteral("showing ") + windowName(window),
                QStringLiteral("show:") + windowName(window));
        }
        bool reachable = false;
        QWidget* door = nullptr;
        if (auto* a = qobject_cast<QAction*>(c.control)) {
            // One choice of a group of radio buttons.
            const QObject* group = choiceGroup(a);
            if (group && choicesPressed.contains(group))
                continue;
            door = reachableDoor(a, window);
            reachable = door || actionReachable(a);
            if (group && reachable)
                choicesPressed.insert(group);
        } else if (auto* b = qobject_cast<QAbstractButton*>(c.control)) {
            bringPagesToFront(b, window);
            reachable = b->isEnabled() && b->isVisibleTo(window);
        }
        if (!reachable) {
            if (qEnvironmentVariableIsSet("KORVAN_SWEEP_TRACE"))
                std::fprintf(stderr, "not reachable %s\n", qPrintable(c.label));
            continue;
        }
        watchdog.begin(p.name + QStringLiteral(": ") + c.label);
        const QString command = windowName(window) + QLatin1Char('/') + c.control->objectName();
        const int asked = int(prompter.records.size());
        // Whether the press ran the command: a door that its use does not
        // open (a double click that is no double click to its view) would
        // leave what the command writes unjudged.
        int runs = 0;
        QMetaObject::Connection counted;
        if (auto* a = qobject_cast<QAction*>(c.control))
            counted = QObject::connect(a, &QAction::triggered, [&runs] { ++runs; });
        else if (auto* b = qobject_cast<QAbstractButton*>(c.control))
            counted = QObject::connect(b, &QAbstractButton::clicked, [&runs] { ++runs; });
        if (door)
            useDoor(door, static_cast<QAction*>(c.control.data()));
        else if (auto* a = qobject_cast<QAction*>(c.control))
            a->trigger();
        else if (auto* b = qobject_cast<QAbstractButton*>(c.control))
            b->click();
        // (A command whose run deleted it took its connection with it.)
        if (QObject::disconnect(counted) && runs == 0)
            result.failures << p.name + QStringLiteral(": ") + c.label + QStringLiteral(" was pressed")
                    + (door ? QStringLiteral(" at its door ") + door->objectName() : QString())
                    + QStringLiteral(", and its command did not run");
        ++result.pressed;
        result.commands << c.label;
        const bool settled = settleProgram(p, 3);
        if (!settled && p.stopWorkers) {
            p.stopWorkers();
            settleProgram(p, 1);
        }
        watchdog.end();
        if (qEnvironmentVariableIsSet("KORVAN_SWEEP_TRACE")) {
            QStringList asks;
            for (int i = asked; i < prompter.records.size(); ++i)
                asks << prompter.records.at(i).kind + QLatin1Char(':') + prompter.records.at(i).text.left(60);
            std::fprintf(stderr, "sweep %s%s %s\n", qPrintable(c.label), settled ? "" : " (busy)",
                qPrintable(asks.join(QStringLiteral(" | "))));
        }
        result.failures += files.check(p.name, c.label, command);
        if (p.running())
            checkDoors(QStringLiteral("after ") + c.label, false);
        if (!p.running()) {
            // An Exit that had nothing to ask (nothing unsaved) is the way
            // out, which the sweep leaves by anyway; every other end, and
            // an Exit the Cancel answered did not hold, is a failure.
            if (c.group != 2 || prompter.records.size() != asked)
                result.failures << p.name + QStringLiteral(": ended after ") + c.label;
            break;
        }
        if (!answersEvents())
            result.failures << p.name + QStringLiteral(": no longer answers events after ") + c.label;
        if (closed)
            noteBroughtBack(*closed);
    }
    closer.closeOpen();
    // The windows the commands made on the way are built the same way.
    if (p.running()) {
        checkDoors(QStringLiteral("after the last press"), true);
        result.failures += files.check(p.name, QStringLiteral("the door check"), QStringLiteral("doorcheck"));
    }
    if (closed) {
        for (const ClosedWindow& c : *closed)
            if (!c.back && c.window && !p.mayStayClosed.contains(c.name))
                result.failures << p.name + QStringLiteral(": ") + c.name
                        + QStringLiteral(" was closed by its user, and no command of the program brought it back");
    }
    return result;
}

} // namespace

SweepResult sweepCommands(SweptProgram& p, SweepPrompter& prompter)
{
    return pressCommands(p, prompter, false);
}

QStringList exitProgram(SweptProgram& p, SweepPrompter& prompter)
{
    QStringList failures;
    Watchdog watchdog;
    QStringList modal;
    ModalCloser closer(modal);
    prompter.leave();
    watchdog.begin(p.name + QStringLiteral(": the way out"));
    if (p.stopWorkers)
        p.stopWorkers();
    settleProgram(p, 1);
    SweptPlaces files(p.installFolder);
    const QList<QWidget*> windows = p.windows();
    for (const Command& c : collect(windows)) {
        if (c.group != 2 || !p.running())
            continue;
        if (auto* a = qobject_cast<QAction*>(c.control); a && a->isEnabled())
            a->trigger();
        settleProgram(p, 1);
    }
    if (p.running() && !windows.isEmpty()) {
        QPointer<QWidget> main = windows.first();
        if (main)
            main->close();
        settleProgram(p, 1);
    }
    watchdog.end();
    failures += files.check(p.name, QStringLiteral("the way out"), QStringLiteral("wayout"));
    if (p.running())
        failures << p.name + QStringLiteral(": still running after Exit and the main window's close");
    return failures;
}

SweepResult sweepAndLeave(SweptProgram& p, SweepPrompter& prompter)
{
    SweepResult result = sweepCommands(p, prompter);
    qInfo("%s: %d commands pressed, %d questions, %d printouts, modal windows: %s", qPrintable(p.name), result.pressed,
        int(prompter.records.size()), prompter.printed(),
        qPrintable(result.modalWindows.isEmpty() ? QStringLiteral("none") : result.modalWindows.join(QLatin1Char(' '))));
    result.failures += exitProgram(p, prompter);
    report(result.failures);
    return result;
}

namespace {

// The failures that end the pass (a window deleted, the program ended); the
// files the closes changed unasked go to writes.
QStringList closeWindows(SweptProgram& p, SweepPrompter& prompter, QList<ClosedWindow>& closedWindows,
    QStringList& writes)
{
    QStringList failures;
    Watchdog watchdog;
    QStringList modal;
    ModalCloser closer(modal);
    // Held by guards and names of their own: a window that its close
    // deletes must be reported, not reached.
    QList<QPointer<QWidget>> windows;
    QStringList names;
    for (QWidget* w : p.windows()) {
        windows.append(w);
        names.append(windowName(w));
    }
    const auto deleted = [&] {
        QStringList gone;
        for (int i = 0; i < windows.size(); ++i)
            if (!windows.at(i))
                gone << p.name + QStringLiteral(": ") + names.at(i)
                        + QStringLiteral(" was deleted by its close, and the program still points to it");
        return gone;
    };
    prompter.leave();
    settleProgram(p, 1);
    SweptPlaces files(p.installFolder);
    int closed = 0;
    for (int i = 1; i < windows.size() && failures.isEmpty(); ++i) {
        QPointer<QWidget> w = windows.at(i);
        if (!w)
            continue;
        watchdog.begin(p.name + QStringLiteral(": the close of ") + names.at(i));
        // Only what the user had open must come back: a window the program
        // had not shown is shown here to have its close tried, and the
        // sweep may show it again.
        const bool wasOpen = onScreen(w);
        showWindow(w);
        pump();
        if (!wasOpen)
            writes += files.check(p.name, QStringLiteral("showing ") + names.at(i), QStringLiteral("show:") + names.at(i));
        if (w)
            closeAsUserDoes(w);
        ++closed;
        if (w && wasOpen && !onScreen(w))
            closedWindows.append({w, names.at(i)});
        // What the event loop does next: the deletions the close asked for.
        // A window gone is reported before the program's list of windows,
        // which may still hold it, is asked again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        failures += deleted();
        if (failures.isEmpty())
            settleProgram(p, 1);
        watchdog.end();
        writes += files.check(p.name, QStringLiteral("the close of ") + names.at(i), QStringLiteral("close:") + names.at(i));
        if (failures.isEmpty() && !p.running())
            failures << p.name + QStringLiteral(": ended after the close of ") + names.at(i);
    }
    prompter.stay();
    closer.closeOpen();
    qInfo("%s: %d windows closed by their own close, %d of them open before (these must come back by a command)",
        qPrintable(p.name), closed, int(closedWindows.size()));
    return failures;
}

} // namespace

QStringList closeEveryWindow(SweptProgram& p, SweepPrompter& prompter)
{
    QList<ClosedWindow> closed;
    QStringList writes;
    const QStringList failures = closeWindows(p, prompter, closed, writes);
    return failures + writes;
}

SweepResult closeSweepAndLeave(SweptProgram& p, SweepPrompter& prompter)
{
    // The windows as the first commands leave them (a download shown and
    // done, the sheets opened), so that what is closed has something in it.
    SweepResult opened = pressCommands(p, prompter, true);
    if (!opened.failures.isEmpty()) {
        report(opened.failures);
        return opened;
    }
    QList<ClosedWindow> closed;
    QStringList writes;
    const QStringList closing = closeWindows(p, prompter, closed, writes);
    if (!closing.isEmpty()) {
        // The program's list of windows may hold one that is gone: nothing
        // more is pressed.
        opened.failures = closing + writes;
        report(opened.failures);
        return opened;
    }
    // What the program brings back is up to its commands alone.
    SweepResult result = pressCommands(p, prompter, false, &closed);
    result.failures = writes + result.failures;
    qInfo("%s: %d commands pressed after the closes, modal windows: %s", qPrintable(p.name), result.pressed,
        qPrintable(result.modalWindows.isEmpty() ? QStringLiteral("none") : result.modalWindows.join(QLatin1Char(' '))));
    result.failures += exitProgram(p, prompter);
    report(result.failures);
    result.pressed += opened.pressed;
    result.commands = opened.commands + result.commands;
    return result;
}

std::function<QList<QWidget*>()> fixedWindows(const QList<QWidget*>& windows)
{
    QList<QPointer<QWidget>> kept;
    for (QWidget* w : windows)
        kept.append(w);
    return [kept] {
        QList<QWidget*> out;
        for (const QPointer<QWidget>& w : kept)
            if (w)
                out.append(w);
        return out;
    };
}

} // namespace korvan::test
