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
    for (const LineDoor& d : m_doors) {
        QAction* command = m_find(d.window, d.command);
        if (!command)
            continue;
        const bool shutnow = held && (!yields || d.shutforgivingway);
        if (shutnow)
            shut(command);
        else
            open(command);
    }
}

void LineDoors::shut(QAction* command)
{
    if (m_own.contains(command))
        return;
    // A command its menu shuts is shut at every door already; its own state
    // is its menu's to give back.
    if (QActionGroup* g = command->actionGroup(); g && !g->isEnabled())
        return;
    m_own.insert(command, command->isEnabled());
    if (!m_watched.contains(command)) {
        m_watched.insert(command);
        // A write that opens a shut command from outside the posted changes
        // (a window's own code) is kept too, and the command stays shut.
        QPointer<QAction> watched(command);
        connect(command, &QAction::changed, this, [this, watched] {
            if (!watched || !m_own.contains(watched.data()) || !watched->isEnabled())
                return;
            m_own[watched.data()] = true;
            watched->setEnabled(false);
        });
        connect(command, &QObject::destroyed, this, [this, command] {
            m_own.remove(command);
            m_watched.remove(command);
        });
    }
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
