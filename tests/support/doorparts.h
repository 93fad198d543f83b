#pragma once
// What the parts of the door check (doorcheck.cpp, doorhandlers.cpp) share:
// how they name controls and find what a window holds.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QObject;
class QWidget;

namespace korvan::test::doorparts {

// A control of the program's own class (with a meta-object of its own or
// not): where a handler of a key or a mouse event can hide.
bool ownClass(const QWidget* w);
// A name Qt gives its own objects ("qt_...").
bool qtsOwnName(const QObject* o);
// A name of the program's own.
bool ownName(const QObject* o);
QString windowName(const QWidget* w);
QString nameOf(const QObject* o);
QString plainCaption(const QString& text);
// A control by its name, or by its class and caption where it has no name.
QString controlName(const QObject* o);
// The nearest of the windows that holds o.
const QWidget* windowOf(const QObject* o, const QList<QWidget*>& windows);
// The widgets of a window (not those of another program window it holds),
// the window first.
QList<QWidget*> widgetsOf(QWidget* window, const QList<QWidget*>& windows);
// The widgets that hold an action.
QList<QWidget*> actionOwners(const QAction* a);
// Qt's own actions (a tool bar's or dock's show/hide entry, a sub-window's
// system menu, a line edit's own actions, a widget's holder on a tool bar).
bool qtsOwnAction(const QAction* a, const QList<QWidget*>& owners);
// Qt's own dialogs (a file or message box left open) are no program window.
bool programWindow(const QWidget* w);

// While it lives, the commands are held (no command runs) and the runs the
// doors refused are kept.
class HeldRuns {
public:
    HeldRuns();
    ~HeldRuns();
    HeldRuns(const HeldRuns&) = delete;
    HeldRuns& operator=(const HeldRuns&) = delete;
    // The commands run since the last call other than through a door of
    // target or of a control that holds it (by their names).
    QStringList takePastDoorsOf(const QWidget* target);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The handlers of the controls' signals (doorhandlers.cpp): each handler of
// a signal Qt declares, on every object of the window (its widgets, timers,
// selection models, action groups, actions), beyond the connections Qt makes
// itself and those the doors made, is a fault.
QStringList handlerFaults(QWidget* window, const QList<QWidget*>& windows);
// Keys of the whole program on a window that is none of its windows.
QStringList applicationKeyFaults(const QList<QWidget*>& windows);
// The mouse on the window and every control of it, with the commands held
// (no handler of a control runs either): a press, release, double click or
// right click that runs a command not through a door of that control, or
// opens a pop-up with an item made apart from the commands, is a fault.
// What a use moved (a check mark, a current line, a tab, a bar, a text
// cursor, the order of the controls, the keyboard) is put back after it.
QStringList mouseFaults(QWidget* window, const QList<QWidget*>& windows);

} // namespace korvan::test::doorparts
