#include "shared/forms/linedoors.h"

#include <QAction>
#include <QActionGroup>

namespace korvan {

LineDoors::LineDoors(
    QList<LineDoor> doors, std::function<QAction*(const QString&, const QString&)> find, QObject* parent)
    : QObject(parent), m_doors(std::move(doors)), m_find(std::move(find))
{
}

void LineDoors::setState(bool held, bool yields)
{
    m_held = held;
    m_yields = yields;
    for (const LineDoor& d : m_doors) {
        QAction* command = m_find(d.window, d.command);
        if (!command)
            continue;
        watch(command, d.shutforgivingway);
        if (shuts(command))
            shut(command);
        else
            open(command);
    }
}

bool LineDoors::shuts(QAction* command) const
{
    return m_held && (!m_yields || m_shutforgivingway.value(command, true));
}

void LineDoors::watch(QAction* command, bool shutforgivingway)
{
    m_shutforgivingway.insert(command, shutforgivingway);
    if (m_watched.contains(command))
        return;
    m_watched.insert(command);
    // A write that opens a door while the line is held, from outside the
    // posted changes (a window's own code, a menu that comes back and gives
    // its items their states), is kept as the command's own state, and the
    // command stays shut.
    QPointer<QAction> watched(command);
    connect(command, &QAction::changed, this, [this, watched] {
        if (!watched || !watched->isEnabled())
            return;
        if (m_own.contains(watched.data())) {
            m_own[watched.data()] = true;
            watched->setEnabled(false);
        } else if (shuts(watched.data())) {
            shut(watched.data());
        }
    });
    connect(command, &QObject::destroyed, this, [this, command] {
        m_own.remove(command);
        m_watched.remove(command);
        m_shutforgivingway.remove(command);
    });
}

void LineDoors::shut(QAction* command)
{
    if (m_own.contains(command))
        return;
    // A command its menu shuts is shut at every door already; its own state
    // is its menu's to give back (and the watch shuts it when the menu
    // gives it back while the line is held).
    if (QActionGroup* g = command->actionGroup(); g && !g->isEnabled())
        return;
    m_own.insert(command, command->isEnabled());
    command->setEnabled(false);
}

void LineDoors::open(QAction* command)
{
    const auto it = m_own.find(command);
    if (it == m_own.end())
        return;
    const bool own = it.value();
    m_own.erase(it);
    command->setEnabled(own);
}

bool LineDoors::keep(QAction* command, bool on)
{
    const auto it = m_own.find(command);
    if (it == m_own.end())
        return false;
    it.value() = on;
    return true;
}

} // namespace korvan
