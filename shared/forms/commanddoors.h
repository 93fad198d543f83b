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
#include <QString>

class QAbstractButton;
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

// The tool button of an existing command, named buttonName, showing hint as
// its text and tool tip (an empty hint: the command's caption).
QToolButton* addToolButton(QToolBar* bar, QAction* command, const QString& buttonName, const QString& hint);
// An existing command as an item of a pop-up menu too.
void addPopupItem(QMenu* popup, QAction* command);
// A push button (or any button) as a door of command: it is enabled exactly
// when the command is (and, with followVisible, shown exactly when it is),
// and a click runs the command. Its caption stays its own.
void bindButton(QAbstractButton* button, QAction* command, bool followVisible = false);

// A command that runs another one (a tool button that starts the menu's
// command and more) is shut whenever that one is: while by is disabled,
// command is disabled at all of its doors.
void shutWith(QAction* command, QAction* by);

// The command o is a door of: o itself when it is an action, the action of
// a tool button or of a bound button, the entry of a menu; nullptr for any
// other object.
QAction* commandOf(const QObject* o);
// Whether a bound button also follows its command's visibility.
bool followsVisibility(const QAbstractButton* button);

// The writes a program makes to a control found by its name: a menu by its
// entry (which shuts its items with it), a door through its command, any
// other widget itself.
void setEnabled(QObject* control, bool on);
bool isEnabled(const QObject* control);
// A menu or a command shows or hides its entry, a tool button its command,
// a button bound with followVisible its command; any other widget itself.
void setVisible(QObject* control, bool on);

} // namespace korvan::commands
