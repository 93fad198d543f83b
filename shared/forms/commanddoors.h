#pragma once
// One command, one action. Every command a window offers is one QAction;
// its menu item, its tool button, its pop-up item, a push button that runs
// it and its key are doors of that action. Its enabled state, its text and
// its handler exist once, so whatever shuts the command shuts every way to
// it: a tool button can never write what its menu item refuses to. Every
// window builds its menus, tool bars and pop-up menus through these.
//
// A write to a door is a write to its command: a tool button or a bound
// button made disabled (or, where it follows it, hidden) by whoever holds it
// disables (hides) the command, at every door.
//
// Menus shut their items: while a menu is disabled or hidden, each command
// added to it is disabled at all of its doors (its tool button and key
// included) and comes back to its own state when the menu comes back.
//
// Every key a program handles is made here too: a command's key, and the
// few keys of a control that are no command (a list's Space that clicks its
// line, a list's moves that click the line they reach). A window handles no
// key of its own (no keyPressEvent, no key in an event filter, no
// QShortcut): the tests check the built windows and the sources for it.
//
// Every other control that runs something is a door here too: a combo box's
// choice, a click, double click or press on a line of a list or grid, Return
// in a line edit, a press on a control, a right click that opens a pop-up.
// A handler of a control's signal that runs no command (it follows what the
// user types or looks at) is connected here with its reason
// (connectNoCommand), so that whatever runs a handler is either a door or
// named: the tests check the built windows for any other.
//
// The one place every command runs through is onRun: a command's handlers
// are connected there, and none of them runs while the command is disabled
// or while the commands are held (Hold), whoever emits its triggered. Such
// a run is refused and told to the refused-run hook, which the tests make a
// failure of the test that caused it.
#include <QAction>
#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QKeySequence;
class QLineEdit;
class QMenu;
class QMenuBar;
class QModelIndex;
class QObject;
class QToolBar;
class QToolButton;
class QWidget;

namespace korvan::commands {

namespace detail {
// Whether the run of command now going on may reach its handlers (the
// verdict of its gate, taken once at the start of the run).
[[nodiscard]] bool mayRun(const QAction* command);
// Notes a connection made here to signal of sender: the door check counts
// them apart from a control's handlers of its own.
void noteConnection(const QObject* sender, const QMetaMethod& signal, const char* reason = nullptr);
// Whether a Hold lives: the handlers of the controls made here (those that
// run no command, a checkable command's changes, a list's Space and moves)
// then run nothing either.
[[nodiscard]] bool held();
// Calls handler (a member function of context, or a callable) with the
// first of args it takes: a handler of a signal may take fewer arguments
// than the signal has.
template <std::size_t N, typename Context, typename Handler, typename Args, std::size_t... I>
[[nodiscard]] constexpr bool takesFirst(std::index_sequence<I...>)
{
    if constexpr (std::is_member_function_pointer_v<Handler>)
        return std::is_invocable_v<Handler&, Context*, std::tuple_element_t<I, Args>...>;
    else
        return std::is_invocable_v<Handler&, std::tuple_element_t<I, Args>...>;
}
template <std::size_t N, typename Context, typename Handler, typename Args>
void callFirst(Context* context, Handler& handler, Args& args)
{
    if constexpr (takesFirst<N, Context, Handler, Args>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                std::invoke(handler, context, std::get<I>(args)...);
            else
                std::invoke(handler, std::get<I>(args)...);
        }(std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler takes none of the signal's arguments");
        if constexpr (N > 0)
            callFirst<N - 1>(context, handler, args);
    }
}
template <typename Context, typename Handler>
void call(Context* context, Handler& handler, bool checked)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<Handler, Context*, bool>)
            (context->*handler)(checked);
        else
            (context->*handler)();
    } else if constexpr (std::is_invocable_v<Handler&, bool>) {
        handler(checked);
    } else {
        handler();
    }
}
} // namespace detail

// --- Running -----------------------------------------------------------------

// A handler of command (a member function of context, or a callable; it may
// take the checked state): it runs whenever the command runs by one of its
// doors, and never while the command is disabled or the commands are held.
template <typename Context, typename Handler>
QMetaObject::Connection onRun(QAction* command, Context* context, Handler handler)
{
    detail::noteConnection(command, QMetaMethod::fromSignal(&QAction::triggered));
    return QObject::connect(command, &QAction::triggered, context, [command, context, handler](bool checked) mutable {
        if (detail::mayRun(command))
            detail::call(context, handler, checked);
    });
}

// A handler of every change of a checkable command's state: a click on one
// of its doors and the program's own writes alike (a setting that follows
// its box). A change is no run: it is neither refused nor held.
template <typename Context, typename Handler>
QMetaObject::Connection onChange(QAction* command, Context* context, Handler handler)
{
    detail::noteConnection(command, QMetaMethod::fromSignal(&QAction::toggled));
    return QObject::connect(command, &QAction::toggled, context, [context, handler](bool checked) mutable {
        if (!detail::held())
            detail::call(context, handler, checked);
    });
}

// A run that onRun refused: the command, whether the commands were held
// (else the command was disabled), and the door made here whose use ran
// it (a bound button, a combo box, a list, a line edit, a pressed control;
// nullptr for a menu item, a tool button, a key or a handler).
struct RefusedRun {
    const QAction* command = nullptr;
    bool held = false;
    const QObject* door = nullptr;
};
using RefusedRunHook = std::function<void(const RefusedRun&)>;
// Sets what is told of each refused run; gives back the hook set before.
RefusedRunHook setRefusedRunHook(RefusedRunHook hook);

// While a Hold lives, no command runs: each run is refused and told. A
// check that uses a program's controls to see what they do holds the
// commands, so that it never runs one; nor does any other handler of a
// control made here (connectNoCommand's but a timer's, onChange's, a list's
// Space and moves): the check runs nothing of the program's.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

// --- Controls that run no command --------------------------------------------

// A handler of a control's signal that runs no command: it follows what the
// user types, chooses to look at or scrolls (a field's text kept, a page
// brought forward), or is the pace of a run a command started (a timer).
// reason says why it is no door; the door check takes no handler of a
// control but a door's and these.
// While a Hold lives, the handler of a control does not run (a timer's, the
// pace of a run, does).
template <typename Sender, typename Signal, typename Context, typename Handler>
QMetaObject::Connection connectNoCommand(Sender* sender, Signal signal, Context* context, Handler handler,
    const char* reason)
{
    detail::noteConnection(sender, QMetaMethod::fromSignal(signal), reason);
    const bool control = !sender->inherits("QTimer");
    return QObject::connect(sender, signal, context,
        [context, control, handler = std::move(handler)](auto&&... args) mutable -> void {
            if (control && detail::held())
                return;
            auto given = std::forward_as_tuple(args...);
            detail::callFirst<sizeof...(args)>(context, handler, given);
        });
}

// How many connections to signal of sender were made here (doors, command
// handlers, handlers that run no command), and the reasons given for those
// that run no command.
[[nodiscard]] int connectionsMade(const QObject* sender, const QMetaMethod& signal);
[[nodiscard]] QStringList noCommandReasons(const QObject* sender, const QMetaMethod& signal);

// A menu on a menu bar, or a submenu of a menu: the menu widget named
// menuName, its entry (the menu's own action) named entryName.
QMenu* addMenu(QMenuBar* bar, const QString& menuName, const QString& entryName, const QString& caption);
QMenu* addMenu(QMenu* parent, const QString& menuName, const QString& entryName, const QString& caption);
// A pop-up menu of owner's, named name (its items are added like a menu's).
QMenu* addPopup(QWidget* owner, const QString& name);

// A new command as an item of menu, named name.
QAction* addItem(QMenu* menu, const QString& name, const QString& caption);
// A new command on a menu bar: the entry acts on click.
QAction* addItem(QMenuBar* bar, const QString& name, const QString& caption);
// A new command whose only door is a tool button; the action and its
// button are both named name.
QAction* addToolCommand(QToolBar* bar, const QString& name, const QString& hint);
// A new command with no door but its key (it belongs to owner, a window).
QAction* addKeyCommand(QObject* owner, const QString& name, const QString& caption, const QKeySequence& key);
// Esc closes window, as it closes a dialog: the key of the window's command
// "Close" (named after the window, "<name>closekey"), so a window that no
// window manager frames is left by the keyboard. For the mouse the command
// is the last item of the window's menu bar, or else of its pop-up menu
// (the one it has, or one made for it): a right click on the window; the
// text menu a right click on one of its editors opens ends with it too. A
// window that has a command of that key already keeps it. The window's close
// command either way; its item or button, where it has one, is a door of
// it.
QAction* addCloseKey(QWidget* window);
// The close command addCloseKey gave window (or found on it); nullptr when
// it has none.
[[nodiscard]] QAction* closeCommandOf(const QWidget* window);
// A new command whose doors are buttons bound to it (it belongs to owner).
QAction* addCommand(QObject* owner, const QString& name, const QString& caption);
// The command of a button that is its only door: a new command named and
// captioned as the button, the button bound to it (a hidden button stays
// one the program may click). The caller connects the command's triggered
// to the click's handler (for a check box or radio button, toggled to a
// handler of every change of its state, the program's own writes
// included).
QAction* addButtonCommand(QAbstractButton* button);

// The tool button of an existing command, named buttonName, showing hint as
// its text and tool tip (an empty hint: the command's caption).
QToolButton* addToolButton(QToolBar* bar, QAction* command, const QString& buttonName, const QString& hint);
// An existing command as an item of a pop-up menu too.
void addPopupItem(QMenu* popup, QAction* command);
// A push button (or any button) as a door of command: it is enabled exactly
// when the command is (and, with followVisible, shown exactly when it is),
// and a click runs the command. Its caption stays its own. A button already
// disabled (or, with followVisible, hidden) by the program passes that on
// to the command. A check box or
// radio button makes the command checkable: the two share one checked
// state, and a click runs the command with the state the click gave.
void bindButton(QAbstractButton* button, QAction* command, bool followVisible = false);

// A combo box as a door of command: it is enabled exactly when the command
// is, and a user's choice of an item (in its list, or by a key that moves
// the choice) runs the command, which reads the box's current index. The
// program's own writes to the box run nothing.
void bindChoice(QComboBox* box, QAction* command);
// The same with a new command named as the box.
QAction* addChoiceCommand(QComboBox* box);

// Which use of a line of a list, grid or tree runs its command: a click (a
// press and a release on the line), a double click, or a press (the button
// going down on it).
enum class LineUse { Click, DoubleClick, Press };
// The lines of view as doors of command: that use of a line makes the line
// current and runs the command, which reads the view's current index. The
// view stays enabled to read and scroll while the command is disabled; a
// click then runs nothing. With takes, only the lines (cells) it takes are
// doors (a grid whose one cell toggles); a use of another runs nothing.
void bindLines(QAbstractItemView* view, QAction* command, LineUse use,
    std::function<bool(const QModelIndex&)> takes = {});
// The same with a new command named name (the view's own name when empty).
QAction* addLinesCommand(QAbstractItemView* view, LineUse use, const QString& name = QString(),
    std::function<bool(const QModelIndex&)> takes = {});
// The commands the lines of view are doors of, and the use of a line that
// runs each.
[[nodiscard]] QList<QPair<QAction*, LineUse>> lineCommands(const QAbstractItemView* view);
// The first line of view (row by row, cell by cell) that is a door of
// command; invalid when there is none.
[[nodiscard]] QModelIndex doorLine(const QAbstractItemView* view, const QAction* command);

// Return in a line edit as a door of command (the edit stays enabled to
// type in).
void bindReturn(QLineEdit* edit, QAction* command);
// A press of the left mouse button on control (on its viewport, for a text
// or item view) as a door of command.
void bindPress(QWidget* control, QAction* command);

// The pop-up menu popup opens on a right click on control (for a text or
// item view, at the point in its viewport). With everywhere, on a right
// click on any control of control's window, those made later included
// (an editor opened in a cell), where the controls would show their own
// menus.
void addPopupOn(QWidget* control, QMenu* popup, bool everywhere = false);
// The pop-up a right click on control opens (addPopupOn), or nullptr.
[[nodiscard]] QMenu* popupOf(const QWidget* control);

// Every character typed in window (Ctrl and Alt aside) runs command too:
// the window sees the keys before its controls, which still get them.
void addTypingKeys(QWidget* window, QAction* command);

// Keys of a list that are no command: they stand for a click on a line.
// Space on the current line of list runs click, which says whether it took
// the key (a line to click was there).
void addSpaceClick(QAbstractItemView* list, std::function<bool()> click);
// A key that moves list to another current line (an arrow, Home, a letter)
// runs moved after the list has moved, as a click on the line reached. (The
// list's own handling of the key runs inside: add this first, before the
// list's other keys.)
void addMoveClick(QAbstractItemView* list, std::function<void()> moved);

// A command that runs another one (a tool button that starts the menu's
// command and more) is shut whenever that one is: while by is disabled,
// command is disabled at all of its doors.
void shutWith(QAction* command, QAction* by);

// The command o is a door of: o itself when it is an action, the action of
// a tool button or of a bound button, combo box, list, line edit or pressed
// control, the entry of a menu; nullptr for any other object.
QAction* commandOf(const QObject* o);
// Whether a bound button also follows its command's visibility.
[[nodiscard]] bool followsVisibility(const QAbstractButton* button);
// Whether action was made here as a command (or is a menu's entry); an
// action made apart keeps a state of its own.
[[nodiscard]] bool isCommand(const QAction* action);
// Whether every character typed in window is a door of a command
// (addTypingKeys).
[[nodiscard]] bool takesTypingKeys(const QWidget* window);

// The writes a program makes to a control found by its name: a menu by its
// entry (which shuts its items with it), a door through its command, any
// other widget itself.
void setEnabled(QObject* control, bool on);
[[nodiscard]] bool isEnabled(const QObject* control);
// A menu or a command shows or hides its entry, a tool button its command,
// a button bound with followVisible its command; any other widget itself.
void setVisible(QObject* control, bool on);

} // namespace korvan::commands
