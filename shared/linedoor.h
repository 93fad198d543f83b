#pragma once
// A door of the serial line: a command of a window that would start talking
// to the board. While another command holds the line, every door of a
// program is shut (shared/forms/linedoors.h), except that a command that
// takes the line from a holder that gives way (an LCD window's read that
// only keeps a window fresh) stays open while such a holder has it.
#include <QList>
#include <QString>

namespace korvan {

struct LineDoor {
    QString window;  // the window's object name
    QString command; // the command's (its action's) object name
    bool shutforgivingway = true;
};

} // namespace korvan
