#pragma once
// What the run-control form tests share: an emudesk on a private
// installation with COM1 wired to a simulated board in this process
// (DeskOnBoard), the controls and texts they look at, and the board's
// frames as hex text.
#include "emudesk/debugwin/breakpoints.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/deskrun.h"
#include "emudesk/shell/forms/tperrorice.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTextEdit>

namespace emudesk::test {

// size bytes of a pattern that differs with seed (and in every byte of a
// read); mask keeps the bits a memory holds (a 4-bit body's registers: 0x0F).
inline QByteArray pattern(int size, int seed, int mask = 0xFF, int step = 13)
{
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i)
        b[i] = char(((i * step + seed) & 0xFF) & mask);
    return b;
}

// The frames the board took, as hex text ("70 00 70 20 00 31").
inline QStringList hexFrames(const boardsim::BoardModel& board)
{
    QStringList out;
    for (const QByteArray& f : board.frames())
        out.append(boardsim::BoardModel::hex(f));
    return out;
}

// The lines of a list.
inline QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// An emudesk as a run-control test drives it (started by the test with
// start() or its own steps).
struct IceDesk : DeskOnBoard {
    using DeskOnBoard::DeskOnBoard;

    bool enabled(const char* name) const { return item(name)->isEnabled(); }
    RunControl& rc() const { return *desk->state.runcontrol; }
    EmudeskState& state() const { return desk->state; }
    // A window's command by its name.
    QAction* command(QWidget* form, const char* name) const
    {
        return qobject_cast<QAction*>(desk->control(form, QLatin1String(name)));
    }
    QString errorText() const { return desk->perrorice->errorreadedit()->toPlainText(); }
    QString label(QWidget* form, const char* name) const
    {
        auto* l = qobject_cast<QLabel*>(desk->control(form, QLatin1String(name)));
        return l ? l->text() : QStringLiteral("<no label>");
    }
};

} // namespace emudesk::test
