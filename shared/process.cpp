/*
 * Reads a process's state and start time from /proc and compares them with those noted before.
 * of() and self() take the identity, alive() and stopped() look at the process again when called,
 * and a bare check of the id stands in for of() and alive() where stat cannot be read.
 */
#include "shared/process.h"

#include "shared/textfile.h"

#include <QByteArray>
#include <QByteArrayList>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace korvan {

namespace {

// The fields of /proc/<pid>/stat after the program name (which may hold
// blanks and parentheses): the state first, the start time 19 further on.
struct StatFields {
    bool read = false;
    char state = 0;
    quint64 started = 0;
};

StatFields statOf(qint64 pid)
{
    StatFields out;
    QByteArray text;
    if (!readFileHead(QStringLiteral("/proc/%1/stat").arg(pid), 4096, text))
        return out;
    // The name may hold ")" itself, so the last one ends it: "7 (a) b) S 1" gives the state S.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return out;
    const QByteArrayList fields = text.mid(close + 1).simplified().split(' ');
    if (fields.size() < 20 || fields.at(0).size() != 1)
        return out;
    bool ok = false;
    out.started = fields.at(19).toULongLong(&ok);
    if (!ok)
        return out;
    out.state = fields.at(0).at(0);
    out.read = true;
    return out;
}

// Without /proc: whether a process has that id at all.
[[nodiscard]] bool anyProcessHas(qint64 pid)
{
    // Signal 0 sends nothing; EPERM means the process is there but may not be signalled by this
    // user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

ProcessId ProcessId::of(qint64 pid)
{
    if (pid <= 0)
        return {};
    const StatFields stat = statOf(pid);
    if (stat.read)
        return stat.state == 'Z' || stat.state == 'X' ? ProcessId{} : ProcessId{pid, stat.started};
    return anyProcessHas(pid) ? ProcessId{pid, 0} : ProcessId{};
}

ProcessId ProcessId::self()
{
    return of(qint64(::getpid()));
}

ProcessId ProcessId::ended(qint64 pid)
{
    return pid > 0 ? ProcessId{pid, kEnded} : ProcessId{};
}

bool ProcessId::alive() const
{
    if (isNull() || started == kEnded)
        return false;
    const StatFields stat = statOf(pid);
    if (!stat.read)
        return anyProcessHas(pid);
    if (stat.state == 'Z' || stat.state == 'X')
        return false;
    // An unknown start (0) matches whatever process has the id now.
    return started == 0 || stat.started == started;
}

bool ProcessId::stopped() const
{
    if (!alive())
        return false;
    const StatFields stat = statOf(pid);
    // T is a stop by a signal, t one by a tracer.
    return stat.read && (stat.state == 'T' || stat.state == 't');
}

} // namespace korvan
