#pragma once
// A state file another program writes and the IDE reads again and again
// ("systemstatus.dat", "icselectend.dat"): what is wrong with it (missing,
// no regular file, unreadable, too large, no tree, a key that is no number)
// is told once for the file as it stands, and told again only after the file
// has changed. Between, the IDE is quiet and goes on with what it read last.
#include <QString>

namespace emudesk {

class ToldFile {
public:
    // Whether a problem of the file as it stands now (its change mark,
    // korvan::fileChangeMark) is still to be told; from now on it counts as
    // told.
    [[nodiscard]] bool toTell(const QString& mark)
    {
        if (m_told && m_mark == mark)
            return false;
        m_told = true;
        m_mark = mark;
        return true;
    }
    // The file was read whole and good: a later problem is told again.
    void good() { m_told = false; }

private:
    QString m_mark;
    bool m_told = false;
};

} // namespace emudesk
