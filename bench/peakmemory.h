#pragma once
// What a benchmark's process holds in memory, from /proc/self: a field of
// its status and a fresh start of its resident peak, so that a child
// process measures what one step adds to what it held before.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace korvan::bench {

// A field of /proc/self/status in KB ("VmRSS", "VmHWM"); -1 when unread.
inline long statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The resident peak ("VmHWM") starts again from what the process holds now.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace korvan::bench
