#pragma once
// A running process, told apart from a later one that is given the same
// number once it has ended: its id and the time it started.
#include <QtGlobal>

namespace korvan {

struct ProcessId {
    qint64 pid = 0;
    // Clock ticks from boot to the process's start; 0 when not known;
    // kEnded for a process that had ended when it was looked at.
    quint64 started = 0;
    static constexpr quint64 kEnded = ~quint64(0);

    // The process that has id pid now; a null one (pid 0) when none has.
    static ProcessId of(qint64 pid);
    // This program's process.
    static ProcessId self();
    // A process that had id pid and has ended already (its start can no
    // longer be read): never alive, whichever process has that id later.
    static ProcessId ended(qint64 pid);

    [[nodiscard]] bool isNull() const { return pid <= 0; }
    // The process still runs: it has not ended (a zombie has), and its id
    // has not passed to a later process.
    [[nodiscard]] bool alive() const;
    // Stopped (SIGSTOP, a debugger): alive, but it runs no code.
    [[nodiscard]] bool stopped() const;
};

} // namespace korvan
