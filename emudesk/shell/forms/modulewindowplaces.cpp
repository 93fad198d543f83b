#include "emudesk/shell/forms/modulewindowplaces.h"

#include "emudesk/debugwin/forms/tpprogram.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

void ModuleWindowPlaces::buttonsMoved()
{
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it)
        if (it.key()->isVisible())
            apply(it.key(), it.value().buttonsMoved(report(it.key())));
}

bool ModuleWindowPlaces::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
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
        if (QWindow* handle = w->windowHandle(); handle && m_main && m_main->windowHandle())
            handle->setTransientParent(m_main->windowHandle());
        apply(w, it.value().shown(report(w)));
    } else if (w->isVisible()) {
        apply(w, it.value().moved(report(w)));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace emudesk
