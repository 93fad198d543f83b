#pragma once
// The check on a program's built windows that every command has one state:
// its menu item, tool button, pop-up item, push button and key are doors of
// one action (shared/forms/commanddoors.h). The command sweeps run it on
// every program before the first press and after each press.
#include <QList>
#include <QStringList>

class QWidget;

namespace korvan::test {

// How the doors were built: every tool button is the door of an action (a
// tool button with a click of its own would keep a state of its own), no
// key stands beside the actions (a QShortcut), and no button shows the
// caption of a menu item of its window without being a door of that item's
// command. One line a fault, naming the window and the control.
QStringList doorBuildFaults(const QList<QWidget*>& windows);

// How the doors stand now: each tool button and bound button enabled (and,
// where it follows it, shown) exactly as its command, and every item of a
// disabled or hidden menu disabled (its tool button and key with it).
QStringList doorStateFaults(const QList<QWidget*>& windows);

} // namespace korvan::test
