#pragma once
// Another program on the message bus as a receiver meets it: a connection
// of its own to the socket of the program that registered a caption, on
// which it posts as a program does, and which it closes when it leaves, as
// a program that ends does. A receiver's handler can then meet the peer's
// going while it runs (in the event loop of a modal box), which a post of
// this process (whose connection the process keeps) never shows.
#include "shared/messagebus.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>

#include <sys/socket.h>
#include <unistd.h>

namespace korvan::test {

class BusPeer {
public:
    // Connects to the socket of the program of process pid (this process
    // by default) that registered caption. Several programs may register
    // one caption (every program with bars answers on theirs): the peer
    // names whose socket it wants rather than take whichever sorts first,
    // an order that changes with the processes' ids.
    explicit BusPeer(const QString& caption, qint64 pid = ::getpid())
    {
        // The name this process's program of caption would get: its first
        // part names the caption (and the installation folder).
        const QStringList before = QDir(MessageBus::busFolder()).entryList(QDir::System | QDir::Files);
        QString key;
        {
            MessageBus scratch;
            if (!scratch.registerCaption(caption))
                return;
            const QStringList own = QDir(MessageBus::busFolder()).entryList(QDir::System | QDir::Files);
            for (const QString& name : own)
                if (!before.contains(name))
                    key = name.section(QLatin1Char('-'), 0, 0);
        }
        const QDir folder(MessageBus::busFolder());
        const QStringList sockets =
            folder.entryList({key + QStringLiteral("-%1-*").arg(pid)}, QDir::System | QDir::Files);
        if (key.isEmpty() || sockets.isEmpty())
            return;
        const SocketAddress address(folder.filePath(sockets.first()));
        if (!address.valid())
            return;
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && ::connect(m_fd, address.address(), address.size()) != 0)
            leave();
    }
    ~BusPeer() { leave(); }
    BusPeer(const BusPeer&) = delete;
    BusPeer& operator=(const BusPeer&) = delete;

    [[nodiscard]] bool connected() const { return m_fd >= 0; }

    // A post (or a request to come forward) as a program sends it.
    [[nodiscard]] bool post(quint32 message, qint64 wParam, qint64 lParam) { return send(frame(1, message, wParam, lParam)); }
    [[nodiscard]] bool raise() { return send(frame(2, 0, 0, 0)); }
    // A question as a program asks it (its answer comes back on the
    // connection): 1 the bars, 2 take the keyboard.
    [[nodiscard]] bool ask(quint32 question) { return send(frame(3, question, 0, 0)); }
    [[nodiscard]] bool send(const QByteArray& bytes)
    {
        return m_fd >= 0 && ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // The peer goes: its connection closes.
    void leave()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // A frame as the bus's programs write it: "KVB1", its type (1 a post,
    // 2 a request to come forward, 3 a question), the message and its two
    // parameters, big-endian.
    static QByteArray frame(quint8 type, quint32 message, qint64 wParam, qint64 lParam)
    {
        QByteArray out("KVB1");
        QDataStream s(&out, QIODevice::Append);
        s.setByteOrder(QDataStream::BigEndian);
        s << type << message << wParam << lParam;
        return out;
    }

private:
    int m_fd = -1;
};

} // namespace korvan::test
