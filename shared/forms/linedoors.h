#pragma once
// The doors of the line: while a command holds the port, the commands that
// would start another exchange (each program's list of its LineDoors) are
// shut at all of their doors, and each comes back to its own state when the
// line is free. What a command's own steps write to a shut command
// meanwhile (its lock and unlock, a Reset that leaves the run keys off) is
// kept as that command's own state and takes effect when the line is free.
#include "shared/linedoor.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QAction;

namespace korvan {

class LineDoors : public QObject {
public:
    // doors: the program's doors of the line. find: the command (the
    // QAction) of a window's control by its name; null for one that does
    // not exist (yet).
    LineDoors(QList<LineDoor> doors, std::function<QAction*(const QString& window, const QString& name)> find,
        QObject* parent = nullptr);

    // The line's state now: held or free, and whether its holder gives way.
    void setState(bool held, bool yields);
    [[nodiscard]] bool held() const { return m_held; }

    // A write to command (enabled = on) while the line shuts it: kept as its
    // own state for the moment the line is free. True when it was kept
    // (the caller writes nothing); false for a command the line does not
    // shut now.
    [[nodiscard]] bool keep(QAction* command, bool on);

private:
    // The line's state shuts command now.
    [[nodiscard]] bool shuts(QAction* command) const;
    void watch(QAction* command, bool shutforgivingway);
    void shut(QAction* command);
    void open(QAction* command);

    QList<LineDoor> m_doors;
    std::function<QAction*(const QString&, const QString&)> m_find;
    bool m_held = false;
    bool m_yields = false;
    QHash<QAction*, bool> m_shutforgivingway; // the doors seen, with their option
    QHash<QAction*, bool> m_own;       // the shut commands and their own states
    QSet<QAction*> m_watched;
};

} // namespace korvan
