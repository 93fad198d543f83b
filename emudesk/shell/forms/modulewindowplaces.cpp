#include "emudesk/shell/forms/modulewindowplaces.h"

#include "emudesk/debugwin/forms/tpprogram.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace emudesk {

ModuleWindowPlaces::ModuleWindowPlaces(QWidget* mainWindow, Tpprogram* program, QWidget* programFrame,
    const QList<QWidget*>& moduleWindows, QObject* parent)
    : QObject(parent), m_main(mainWindow), m_program(program), m_programFrame(programFrame)
{
    for (QWidget* w : moduleWindows) {
        m_windows.insert(w, ModuleWindowOpening());
        w->installEventFilter(this);
    }
    // The buttons move with the main window (placed by the window manager,
    // moved or resized by the user) and with the program window in it.
    for (QWidget* w : {mainWindow, programFrame})
        if (w)
            w->installEventFilter(this);
}

ModuleWindowOpening::Report ModuleWindowPlaces::report(QWidget* window) const
{
    ModuleWindowOpening::Report r;
    r.frame = window->frameGeometry();
    r.client = window->geometry();
    r.keep = m_program ? m_program->buttonsOnScreen() : QRect();
    if (const QScreen* screen = window->screen())
        r.screen = screen->availableGeometry();
    return r;
}

void ModuleWindowPlaces::apply(QWidget* window, const std::optional<QRect>& frame)
{
    // A window its saved place maximises or minimises stays as saved.
    if (!frame || (window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    const QRect was = window->frameGeometry();
    // Our own move comes back as a move event: it is not a report to act on.
    m_moving = true;
    // move() places the frame's corner.
    window->move(frame->topLeft());
    if (frame->height() != was.height())
        window->resize(window->width(), window->height() - (was.height() - frame->height()));
    m_moving = false;
}

void ModuleWindowPlaces::exposed(QWindow* window)
{
    // A module window on the screen: placed by a window manager by now.
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it)
        if (it.key()->windowHandle() == window && it.key()->isVisible())
            apply(it.key(), it.value().mapped(report(it.key())));
    if (!m_main || window != m_main->windowHandle() || m_mainExposed)
        return;
    // The main window on the screen: the module windows shown before it are
    // shown again, now that the window manager can take their owner. From
    // the event loop: not inside the window system's report.
    m_mainExposed = true;
    QTimer::singleShot(0, this, [this] {
        for (const QPointer<QWidget>& w : std::exchange(m_shownEarly, {}))
            if (w && w->isVisible()) {
                w->hide();
                w->show();
            }
    });
}

void ModuleWindowPlaces::buttonsMoved()
{
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it)
        if (it.key()->isVisible())
            apply(it.key(), it.value().buttonsMoved(report(it.key())));
}

bool ModuleWindowPlaces::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (auto* window = qobject_cast<QWindow*>(watched)) {
        if (type == QEvent::Expose && window->isExposed())
            exposed(window);
        return QObject::eventFilter(watched, event);
    }
    if (m_main && watched == m_main && type == QEvent::Show && m_main->windowHandle())
        m_main->windowHandle()->installEventFilter(this);
    if (m_moving || (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize))
        return QObject::eventFilter(watched, event);
    auto* w = static_cast<QWidget*>(watched);
    const auto it = m_windows.find(w);
    if (it == m_windows.end()) {
        if (type != QEvent::Show)
            buttonsMoved();
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::Show) {
        // Above the IDE's own windows, as the main window's transient, but
        // never above another program's window.
        if (QWindow* handle = w->windowHandle()) {
            if (m_main && m_main->windowHandle())
                handle->setTransientParent(m_main->windowHandle());
            handle->removeEventFilter(this);
            handle->installEventFilter(this);
        }
        if (!m_mainExposed && !m_shownEarly.contains(w))
            m_shownEarly.append(w);
        apply(w, it.value().shown(report(w)));
    } else if (w->isVisible()) {
        apply(w, it.value().moved(report(w)));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace emudesk
