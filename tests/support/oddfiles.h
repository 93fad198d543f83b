#pragma once
// State files that are not what they seem, as a user may find them in an
// installation folder: a named pipe in a file's place, and selection trees
// that select no chip (one long line, random bytes, nesting far beyond a
// tree file, no chip marked "true").
#include "support/testinstall.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace korvan::test {

// A named pipe put in the place of a file. A reader that blocks in its open
// would hang the test for ever: after the hang bound a watchdog lets every
// reader that waits there go on with an empty file (it opens the pipe for
// writing and closes it again, until the test ends), and fired() then tells
// the test that a reader waited.
class FifoInPlace {
public:
    explicit FifoInPlace(const QString& path) : m_path(QFile::encodeName(path))
    {
        QFile::remove(path);
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_watchdog = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            auto wait = std::chrono::milliseconds(kHangBoundMs);
            while (!m_cv.wait_for(lock, wait, [this] { return m_released; })) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_fired = true;
                    ::close(fd);
                }
                wait = std::chrono::milliseconds(50);
            }
        });
    }
    ~FifoInPlace()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
        m_watchdog.join();
    }
    FifoInPlace(const FifoInPlace&) = delete;
    FifoInPlace& operator=(const FifoInPlace&) = delete;

    bool made() const { return m_made; }
    // A reader was found waiting in the pipe's open.
    bool fired() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fired;
    }

private:
    QByteArray m_path;
    bool m_made = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
    bool m_fired = false;
    std::thread m_watchdog;
};

// A read-only folder is read-only to an ordinary user, not to root, whose
// capabilities pass every file permission (tests may run as root in a
// container). While an AsOrdinaryUser lives, the thread that made it checks
// file permissions as any user's thread would: it lowers its effective
// capabilities to override them, and raises them again at its end. A user
// without them is left as it is.
class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
        if (::geteuid() != 0)
            return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;   // this thread
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (m_lowered)
            (void)::syscall(SYS_capset, &m_header, m_saved); // raised as they were: nothing to tell in a destructor
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // The command line that starts program with arguments as an ordinary
    // user would run it: under root, through setpriv without those
    // capabilities (first: the program to start; the rest its arguments).
    static QStringList command(const QString& program, const QStringList& arguments = {})
    {
        if (::geteuid() != 0)
            return QStringList{program} + arguments;
        const QString caps = QStringLiteral("-dac_override,-dac_read_search,-fowner");
        return QStringList{QStringLiteral("setpriv"), QStringLiteral("--inh-caps=") + caps,
                   QStringLiteral("--bounding-set=") + caps, program}
            + arguments;
    }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

// The rows of a test over what is no regular file named as a file: the
// columns "kind" ("fifo", a device's path, "folder") and "reason", what the
// file layer says it is.
inline void notAFileRows(bool withFolder)
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "fifo" << "a named pipe (FIFO), not a regular file";
    QTest::newRow("/dev/zero") << "/dev/zero" << "a character device, not a regular file";
    if (withFolder)
        QTest::newRow("folder") << "folder" << "a folder, not a file";
}

// Selection trees that select no chip, by what is wrong with them: the file
// is no text of a tree file (a line of a megabyte, random bytes), it holds
// no chip at all, it nests deeper than any tree file, or its chips all read
// "false".
struct OddTree {
    const char* name;
    QByteArray bytes;
    enum Kind { NotText, HoldsNoChip, TooDeep, NoChipTrue } kind;
};

// levels: how deep the deep one nests (each line one tab deeper, so the file
// grows with the square of it).
inline QList<OddTree> oddSelectionTrees(const QByteArray& demoTree, int levels = 2000)
{
    QList<OddTree> out;
    out.append({"one line of 1 MB", QByteArray(1 << 20, 'x'), OddTree::NotText});
    out.append({"one line", QByteArray("x\r\n"), OddTree::HoldsNoChip});
    QByteArray random(64 * 1024, '\0');
    QRandomGenerator generator(47);
    for (char& c : random)
        c = char(generator.bounded(256));
    out.append({"random bytes", random, OddTree::NotText});
    QByteArray deep;
    for (int i = 0; i < levels; ++i)
        deep += QByteArray(i, '\t') + "level" + QByteArray::number(i) + "\r\n";
    out.append({"deeply nested", deep, OddTree::TooDeep});
    QByteArray none = demoTree;
    none.replace("\t\t\t\ttrue\r\n", "\t\t\t\tfalse\r\n");
    out.append({"no chip reads true", none, OddTree::NoChipTrue});
    return out;
}

} // namespace korvan::test
