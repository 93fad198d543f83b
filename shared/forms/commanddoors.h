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
#include <QString>

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;
class QObject;
class QToolBar;
class QToolButton;
class QWidget;

namespace korvan::commands {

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
// a tool button or of a bound button, the entry of a menu; nullptr for any
// other object.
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
