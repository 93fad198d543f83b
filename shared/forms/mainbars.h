#pragma once
// The menu and tool bars of the programs' main windows stay in reach: every
// other window of every program of the installation opens clear of them (a
// window that would lie over one goes below it), so no window covers the
// commands that lead to the others. Each program names its main window; its
// bars are kept clear by the program's own windows and published on the
// programs' bus for the windows of the others. The window fitting (which
// every program's start-up installs) places the windows by them.
#include <QList>
#include <QRect>

class QWidget;

namespace korvan {

class MessageBus;

// The program's main window: its bars are kept clear by every other window
// of the program and, through bus (when there is one), of the other
// programs. A program may name more than one (each is kept clear by the
// others).
void setMainWindow(QWidget* mainWindow, MessageBus* bus);

// Where a main window's bars are on the screen: from its frame's top (its
// title bar, where a window manager frames it) down to the top of its
// central widget (the whole window where it has none); empty while it is
// not shown or minimised.
[[nodiscard]] QRect barsOf(const QWidget* mainWindow);

// The bars a window keeps clear of: those of this program's main windows
// (its own aside) and those the other programs publish now.
[[nodiscard]] QList<QRect> barsToKeepClear(const QWidget* window);

// After window closed: where no window of the program has the keyboard any
// more (no window manager gives it on), the last-named main window that is
// shown gets it, so the next Alt reaches its menu bar.
void handKeyboardBack(const QWidget* closed);

// The frame rectangle, moved down below every bar it would lie over (as far
// as that goes: a bar that reaches the bottom of the screen is left to lie
// under it).
[[nodiscard]] QRect belowBars(QRect frame, const QList<QRect>& bars);

} // namespace korvan
