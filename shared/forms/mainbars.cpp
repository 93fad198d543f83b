#include "shared/forms/mainbars.h"

#include "shared/messagebus.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace korvan {

namespace {

QList<QPointer<QWidget>>& mainWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

} // namespace

void setMainWindow(QWidget* mainWindow, MessageBus* bus)
{
    if (!mainWindow)
        return;
    QList<QPointer<QWidget>>& windows = mainWindows();
    windows.removeAll(nullptr);
    if (!windows.contains(mainWindow))
        windows.append(mainWindow);
    if (bus) {
        const QPointer<QWidget> window(mainWindow);
        // A program that cannot use its bus has said so at its start: its
        // windows keep clear of its own bars all the same.
        (void)bus->publishBars([window] { return window ? barsOf(window) : QRect(); });
    }
}

QRect barsOf(const QWidget* mainWindow)
{
    if (!mainWindow || !mainWindow->isVisible() || mainWindow->isMinimized())
        return {};
    const QRect frame = mainWindow->frameGeometry();
    int bottom = frame.bottom();
    if (const auto* main = qobject_cast<const QMainWindow*>(mainWindow))
        if (const QWidget* central = main->centralWidget(); central && central->isVisible())
            bottom = central->mapToGlobal(QPoint(0, 0)).y() - 1;
    if (bottom < frame.top())
        return {};
    return QRect(frame.topLeft(), QPoint(frame.right(), bottom));
}

void handKeyboardBack(const QWidget* closed)
{
    QWidget* active = QApplication::activeWindow();
    if (active && active != closed && active->isVisible())
        return;
    const QList<QPointer<QWidget>>& windows = mainWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* main = it->data();
        if (main && main != closed && main->isVisible() && !main->isMinimized()) {
            main->activateWindow();
            return;
        }
    }
}

QList<QRect> barsToKeepClear(const QWidget* window)
{
    QList<QRect> bars;
    for (const QPointer<QWidget>& main : std::as_const(mainWindows()))
        if (main && main != window)
            if (const QRect b = barsOf(main); b.isValid())
                bars.append(b);
    bars += MessageBus::barsOfOthers();
    return bars;
}

QRect belowBars(QRect frame, const QList<QRect>& bars)
{
    // Each move goes down, below one bar: it ends after as many moves as
    // there are bars.
    for (int pass = 0; pass <= bars.size(); ++pass) {
        bool moved = false;
        for (const QRect& b : bars) {
            if (frame.intersects(b)) {
                frame.moveTop(b.bottom() + 1);
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    return frame;
}

} // namespace korvan
