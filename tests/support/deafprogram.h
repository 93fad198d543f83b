#pragma once
// A program on the message bus that takes nothing: a socket under a
// caption's name whose queue of connections is full. It is found (its
// process, this one, runs), and what is posted to it does not go.
#include "shared/messagebus.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace korvan::test {

class DeafProgram {
public:
    explicit DeafProgram(const QString& caption)
    {
        // The name this process's program of caption gets.
        QString path;
        {
            MessageBus scratch;
            if (!scratch.registerCaption(caption))
                return;
            const QString folder = MessageBus::busFolder();
            for (const QString& e : QDir(folder).entryList(QDir::System | QDir::Files))
                path = QDir(folder).filePath(e);
        }
        m_name = QFile::encodeName(path);
        // Reached as the programs reach it, whatever the folder's length.
        const SocketAddress address(path);
        if (m_name.isEmpty() || !address.valid())
            return;
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(m_fd, address.address(), address.size()) != 0 || ::listen(m_fd, 0) != 0)
            return;
        for (int i = 0; i < 8; ++i) {
            const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (::connect(c, address.address(), address.size()) != 0 && errno != EAGAIN && errno != EINPROGRESS) {
                ::close(c);
                continue;
            }
            m_queued.append(c);
        }
        m_listening = true;
    }
    ~DeafProgram()
    {
        for (int c : m_queued)
            ::close(c);
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }
    DeafProgram(const DeafProgram&) = delete;
    DeafProgram& operator=(const DeafProgram&) = delete;

    bool listening() const { return m_listening; }

private:
    QByteArray m_name;
    int m_fd = -1;
    QList<int> m_queued;
    bool m_listening = false;
};

} // namespace korvan::test
