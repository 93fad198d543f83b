#pragma once
// Makes the file writes of this process fail, as on a full disk, for as long
// as it lives: the kernel's file-size limit refuses every byte written past
// the given size with "File too large". Unlike a read-only folder it stops
// every user, root included, and it fails the write itself, not the open.
#include "support/scriptedprompter.h"

#include <csignal>
#include <sys/resource.h>

namespace korvan::test {

class WriteLimit {
public:
    explicit WriteLimit(rlim_t bytes)
    {
        // The write must fail with an error instead of the signal killing us.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit now = m_old;
        now.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &now) == 0;
    }
    ~WriteLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

// How many times the prompter showed the failed-save box for the file at
// path (its text starts with the path and goes on with the reason).
inline int failedSaves(const ScriptedPrompter& prompter, const QString& path)
{
    int n = 0;
    for (const ScriptedPrompter::Record& r : prompter.records)
        if (r.kind == QLatin1String("box") && r.caption == QLatin1String("file not saved") && r.icon == Prompter::Critical
            && r.text.startsWith(path + QStringLiteral(": ")) && r.text.size() > path.size() + 2)
            ++n;
    return n;
}

} // namespace korvan::test
