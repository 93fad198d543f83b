#pragma once
// The menu and tool bars of the programs' main windows stay in reach: every
// other window of every program of the installation opens clear of them (a
// window that would lie over one goes below it), so no window covers the
// commands that lead to the others. Each program names its main window; its
// bars are kept clear by the program's own windows and published on the
// programs' bus for the windows of the others. The window fitting (which
// every program's start-up installs) places the windows by them.
//
// The keyboard goes where the user expects it, with or without a window
// manager: a window a command opens has it at once; a box hands it back to
// the window it came over; a window that closes hands it to the window that
// had it before, else to a main window of the program, else to a program
// that runs.
#include "shared/messagebus.h"

#include <QList>
#include <QRect>

class QWidget;

namespace korvan {

// How a main window is placed as other programs' windows come and go.
enum class MainPlace {
    // It opens clear of the other programs' bars, as every window does, and
    // then keeps its place.
    OpensClear,
    // It keeps the place the program gives it (a saved one), whatever
    // bars are there.
    Kept,
};

// The program's main window: its bars are kept clear by every other window
// of the program and, through bus (when there is one), of the other
// programs, and it takes the keyboard when another program hands it over.
// A program may name more than one (each is kept clear by the others).
void setMainWindow(QWidget* mainWindow, MessageBus* bus, MainPlace place = MainPlace::OpensClear);

// Marks the program's main window as up on bus once it is on the screen:
// the program that started this one waits for that (WindowWait) and tells
// the user of a start that ended before. setMainWindow does it for a main
// window named with a bus; a program whose first window is no main window
// (a confirmation sheet) calls it itself.
void markUpOnScreen(QWidget* window, MessageBus* bus);

// Whether window is a main window of this program, and whether its place is
// its own (MainPlace::Kept) from the first show on.
[[nodiscard]] bool isMainWindow(const QWidget* window);
[[nodiscard]] bool keepsItsPlace(const QWidget* window);

// Where a main window's bars are on the screen: from its frame's top (its
// title bar, where a window manager frames it) down to the top of its
// central widget (the whole window where it has none); empty while it is
// not shown or minimised.
[[nodiscard]] QRect barsOf(const QWidget* mainWindow);

// The bars a window keeps clear of: those of this program's main windows
// (its own aside) and those the other programs publish now.
[[nodiscard]] QList<QRect> barsToKeepClear(
    const QWidget* window, MessageBus::BarsWait wait = MessageBus::BarsWait::Short);

// The frame rectangle, moved down below every bar it would lie over (as far
// as that goes: a bar that reaches the bottom of the screen is left to lie
// under it).
[[nodiscard]] QRect belowBars(QRect frame, const QList<QRect>& bars);

// Opens a window for the user: shown (its normal state back when it was
// minimised), in front, and with the keyboard, also where a window manager
// would leave the keyboard where it was. Every command that opens a window
// opens it this way.
void openWindow(QWidget* window);

// The window that has the keyboard, or that the program gave it to last
// and is still to take it (a window system hands it over a moment later);
// nullptr when none of the program's shown windows has it.
[[nodiscard]] QWidget* keyboardWindow();

// After window closed: where no window of the program has the keyboard any
// more (no window manager gives it on), the window that had it before gets
// it; else the last-named main window that is shown; else another program
// that runs (asked on the bus). Runs by itself for every window that
// closes with the keyboard (installKeyboardHandOver), and for every window
// that goes where the window system says the keyboard fell to no window with
// it (the program's news of where the keyboard is may come late).
void handKeyboardBack(const QWidget* closed);

// Installed once by each program's start-up (with the window fitting): the
// program follows which of its windows had the keyboard, and hands it on as
// handKeyboardBack says when such a window closes or the program ends.
void installKeyboardHandOver();

// A window manager framed a window anew (no move of the window tells it):
// the bars of the main windows that keep their place are looked at again,
// and told where they moved.
void framesChanged();

} // namespace korvan
