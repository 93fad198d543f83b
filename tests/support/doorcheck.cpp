#include "support/doorcheck.h"

#include "shared/forms/commanddoors.h"

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace korvan::test {

namespace {

bool ownName(const QObject* o)
{
    const QString n = o->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_")) && !n.startsWith(QLatin1String("_q_"));
}

QString windowName(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString nameOf(const QObject* o)
{
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

// The nearest of the windows that holds o.
const QWidget* windowOf(const QObject* o, const QList<QWidget*>& windows)
{
    for (const QObject* p = o; p; p = p->parent())
        for (const QWidget* w : windows)
            if (w == p)
                return w;
    return nullptr;
}

// Where a user reads o's caption beside others: its window, or a dialog of
// the window that holds it (a dialog's buttons are its own commands). A
// menu, a window of its own, belongs to the widget that holds it.
const QObject* sceneOf(const QObject* o, const QList<QWidget*>& windows)
{
    for (const QObject* p = o->parent(); p; p = p->parent()) {
        const auto* w = qobject_cast<const QWidget*>(p);
        if (!w)
            continue;
        if (windows.contains(const_cast<QWidget*>(w)))
            return w;
        if (w->isWindow() && !qobject_cast<const QMenu*>(w))
            return w;
    }
    return nullptr;
}

// What a user reads as the command's name: "&" marks and blanks aside, case
// aside.
QString caption(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t.simplified().toLower();
}

// The buttons a user presses: push and tool buttons of the program's own
// (not the arrows of a tab row, not Qt's own).
QList<QAbstractButton*> buttonsOf(QWidget* window, const QList<QWidget*>& windows)
{
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!ownName(b) || windowOf(b, windows) != window || qobject_cast<QTabBar*>(b->parentWidget()))
            continue;
        if (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b))
            out.append(b);
    }
    return out;
}

} // namespace

QStringList doorBuildFaults(const QList<QWidget*>& windows)
{
    QStringList faults;
    for (QWidget* window : windows) {
        const QString where = windowName(window) + QLatin1Char('/');
        // The captions of the window's menu items (menu bar, menus, pop-ups).
        QHash<QString, QAction*> items;
        const auto addItems = [&items](const QList<QAction*>& actions) {
            for (QAction* a : actions)
                if (!a->isSeparator() && !a->menu() && ownName(a) && !caption(a->text()).isEmpty())
                    items.insert(caption(a->text()), a);
        };
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (sceneOf(menu, windows) == window)
                addItems(menu->actions());
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            if (sceneOf(bar, windows) == window)
                addItems(bar->actions());
        for (QAbstractButton* b : buttonsOf(window, windows)) {
            if (sceneOf(b, windows) != window)
                continue;
            auto* tool = qobject_cast<QToolButton*>(b);
            if (tool && !tool->defaultAction())
                faults << where + b->objectName()
                        + QStringLiteral(" is a tool button with a command of its own: make it the door of an action");
            QAction* command = commands::commandOf(b);
            for (const QString& shown : {b->text(), b->toolTip()}) {
                QAction* item = items.value(caption(shown));
                if (item && item != command)
                    faults << where + b->objectName() + QStringLiteral(" shows the caption of the item ") + item->objectName()
                            + QStringLiteral(" (\"") + shown.trimmed()
                            + QStringLiteral("\") but is not a door of its command");
            }
        }
        for (QShortcut* key : window->findChildren<QShortcut*>())
            if (windowOf(key, windows) == window)
                faults << where + nameOf(key) + QStringLiteral(" is a key of its own: make it the key of an action");
    }
    faults.removeDuplicates();
    return faults;
}

QStringList doorStateFaults(const QList<QWidget*>& windows)
{
    QStringList faults;
    for (QWidget* window : windows) {
        const QString where = windowName(window) + QLatin1Char('/');
        for (QAbstractButton* b : buttonsOf(window, windows)) {
            const QAction* command = commands::commandOf(b);
            if (!command)
                continue;
            if (b->isEnabled() != command->isEnabled())
                faults << where + b->objectName() + QStringLiteral(" is ") + (b->isEnabled() ? "enabled" : "disabled")
                        + QStringLiteral(" but its command ") + nameOf(command) + QStringLiteral(" is not");
            // A tool bar shows its buttons by their commands, and hides those
            // it has no room for: only a bound button's own visibility counts.
            const bool onToolBar = qobject_cast<QToolBar*>(b->parentWidget());
            if (!onToolBar && commands::followsVisibility(b) && b->isHidden() == command->isVisible())
                faults << where + b->objectName() + QStringLiteral(" is ") + (b->isHidden() ? "hidden" : "shown")
                        + QStringLiteral(" but its command ") + nameOf(command) + QStringLiteral(" is not");
        }
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            if (windowOf(menu, windows) != window || menu->menuAction()->isEnabled())
                continue;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isEnabled())
                    faults << where + nameOf(a) + QStringLiteral(" is enabled in the shut menu ") + nameOf(menu)
                            + QStringLiteral(": its other doors stay open");
        }
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace korvan::test
