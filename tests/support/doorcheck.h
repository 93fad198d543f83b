#pragma once
// The check on a program's built windows that every command has one state:
// its menu item, tool button, pop-up item, push button and key are doors of
// one action (shared/forms/commanddoors.h). The command sweeps run it on
// every program before the first press and after each press.
//
// Doors are found by what they are, never by their captions: every action,
// every button that runs something, every QShortcut and every key a window
// takes for itself is looked at, whatever it says.
#include <QList>
#include <QStringList>

class QWidget;

namespace korvan::test {

// How the doors were built; one line a fault, naming the window and the
// control:
// - every action of a window (menu item, tool bar entry, pop-up item, key)
//   is a command made through the doors (an action made apart keeps a
//   state of its own);
// - every tool button is the door of a command, and every other button
//   that runs anything (a handler on its click, press, release or toggle,
//   or on its button group) is bound to a command, with no handler of its
//   own beside it;
// - no menu, menu bar, tool bar or action group runs a handler of its own
//   for its items;
// - no key stands beside the commands: no QShortcut, and no key a window
//   takes itself (each key chord of a list is pressed, as from the keyboard
//   and past the shortcuts, on each control that can have the keyboard: on
//   the window and the program's own controls with every set of Shift,
//   Ctrl, Alt and Meta; one that runs a command, or that a control or an
//   event filter takes, is a fault unless the list of keys that are no
//   commands, beside the check, names it with its reason);
// - no use of the mouse on any control runs a command but through a door
//   of that control (an override of the program's, an event filter of a
//   control or of the whole application);
// The check runs nothing of the program's: the commands and the handlers of
// the controls are held (shared/forms/commanddoors.h), and what its keys and
// clicks moved is put back.
// - no button shows the caption of a menu item of its window without being
//   a door of that item's command.
QStringList doorBuildFaults(const QList<QWidget*>& windows);

// How the doors stand now: each tool button and bound button enabled (and,
// where it follows it, shown) exactly as its command, and every item of a
// disabled or hidden menu disabled (its tool button and key with it).
QStringList doorStateFaults(const QList<QWidget*>& windows);

} // namespace korvan::test
