#include "tools/boardsim/simserver.h"

#include "link/simwire.h"
#include "tools/boardsim/boardcontrol.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>

#include <vector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvan::link;

namespace boardsim {

using namespace korvan::link;

SimServer::SimServer(BoardModel& board, QObject* parent) : QObject(parent), m_board(board) {}

SimServer::~SimServer()
{
    close();
}

namespace {

// What may stand at the socket path before the board listens there: nothing,
// or a socket file that no one listens on any more (left by a board that
// died), which is removed. A socket another board still serves, and any file
// that is not a socket, stay as they are and the listen fails.
[[nodiscard]] bool clearStaleSocket(const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT ? true : fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISSOCK(st.st_mode))
        return fail(QStringLiteral("a file that is not a socket is there; it is left as it is"));
    QString text;
    int why = 0;
    const int fd = simwire::connectSocket(path, &text, &why);
    if (fd >= 0) {
        ::close(fd);
        return fail(QStringLiteral("another board listens there"));
    }
    if (why != ECONNREFUSED)
        return fail(text);
    if (::unlink(native.constData()) != 0 && errno != ENOENT)
        return fail(QStringLiteral("the stale socket cannot be removed: ") + QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

} // namespace

bool SimServer::listen(const QString& given, QString* error)
{
    close();
    // A relative path names a file under the working folder, as it does for
    // the ports that connect to it.
    const QString path = QFileInfo(given).absoluteFilePath();
    if (!clearStaleSocket(path, error))
        return false;
    const int fd = simwire::listenSocket(path, error);
    if (fd < 0)
        return false;
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        ::unlink(QFile::encodeName(path).constData());
        return false;
    }
    m_listener = fd;
    m_path = path;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimServer::onNewConnection);
    return true;
}

void SimServer::close()
{
    if (m_port) {
        m_board.disconnectHost();
        m_port = nullptr;
    }
    const QList<QLocalSocket*> sockets = m_connections.keys();
    m_connections.clear();
    for (QLocalSocket* s : sockets) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    if (m_listener >= 0) {
        delete m_notifier;
        m_notifier = nullptr;
        ::close(m_listener);
        m_listener = -1;
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

void SimServer::send(QLocalSocket* socket, const QByteArray& message)
{
    socket->write(message);
    socket->flush();
}

void SimServer::onNewConnection()
{
    // A connection's first read may end the server (a quit request).
    const QPointer<SimServer> self(this);
    while (self) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;   // none waits any more (or the listener failed: nothing to take)
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(qintptr(fd))) {
            ::close(fd);
            delete socket;
            continue;
        }
        m_connections.insert(socket, Connection());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { onDisconnected(socket); }, Qt::QueuedConnection);
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SimServer::onDisconnected(QLocalSocket* socket)
{
    if (socket == m_port) {
        m_board.disconnectHost();
        m_port = nullptr;
    }
    m_connections.remove(socket);
    socket->deleteLater();
}

void SimServer::onReadyRead(QLocalSocket* socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->buffer.append(socket->readAll());
    // Every whole message is taken off the buffer before any is handled;
    // then each is handled only while this server and the socket are still
    // there (a quit request's receiver may close or free them).
    std::vector<simwire::Message> messages;
    bool malformed = false;
    for (;;) {
        simwire::Message m;
        const simwire::TakeResult r = simwire::take(it->buffer, &m);
        if (r == simwire::TakeResult::NeedMore)
            break;
        if (r == simwire::TakeResult::Malformed) {
            malformed = true;
            break;
        }
        messages.push_back(std::move(m));
    }
    const QPointer<SimServer> alive(this);
    const QPointer<QLocalSocket> open(socket);
    for (const simwire::Message& m : messages) {
        it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
        handle(socket, *it, m.type, m.payload);
        if (!alive || !open)
            return;
    }
    if (malformed && m_connections.contains(socket)) {
        socket->abort();
        return;
    }
    flushEvents();
}

void SimServer::handle(QLocalSocket* socket, Connection& c, char type, const QByteArray& payload)
{
    switch (c.role) {
    case Role::Unknown:
        if (type == simwire::Hello) {
            if (m_port || !m_board.connectHost()) {
                send(socket, simwire::encode(simwire::Busy, QByteArrayLiteral("the line is held by another port")));
                c.role = Role::Closed;
                return;
            }
            m_port = socket;
            c.role = Role::Port;
            m_board.takeEvents(); // nothing from before this port counts
            send(socket, simwire::encodeNumber(simwire::Welcome, m_board.currentLines()));
            return;
        }
        if (type == simwire::Control) {
            c.role = Role::Control;
            break; // handled below
        }
        return;
    case Role::Port:
        switch (type) {
        case simwire::Data:
            m_board.hostBytes(payload);
            break;
        case simwire::Dtr:
            m_board.hostDtr(!payload.isEmpty() && payload[0] != 0);
            break;
        case simwire::Rts:
            m_board.hostRts(!payload.isEmpty() && payload[0] != 0);
            break;
        case simwire::Sync:
            flushEvents();
            if (m_port != socket)
                return; // the board died: the connection is gone
            send(socket, simwire::encode(simwire::Sync, payload));
            break;
        case simwire::Goodbye:
            flushEvents();
            if (m_port != socket)
                return;
            m_board.disconnectHost();
            m_port = nullptr;
            c.role = Role::Closed;
            send(socket, simwire::encode(simwire::Goodbye));
            break;
        default:
            break;
        }
        return;
    case Role::Control:
        break;
    case Role::Closed:
        return;
    }
    if (type != simwire::Control)
        return;
    bool quit = false;
    const QString answer = runControlCommand(m_board, QString::fromUtf8(payload), &quit);
    send(socket, simwire::encode(simwire::Control, answer.toUtf8()));
    flushEvents();
    if (quit)
        emit quitRequested();
}

void SimServer::flushEvents()
{
    const std::vector<LinePeer::Event> events = m_board.takeEvents();
    if (!m_port || events.empty())
        return;
    QByteArray out;
    for (const LinePeer::Event& e : events) {
        if (e.kind == LinePeer::Event::Hangup) {
            // The board died: the port's connection drops, as it does when
            // icesim itself goes away.
            QLocalSocket* port = m_port;
            if (!out.isEmpty())
                send(port, out);
            m_board.disconnectHost();
            m_port = nullptr;
            m_connections.remove(port);
            port->disconnect(this);
            port->abort();
            port->deleteLater();
            return;
        }
        if (e.kind == LinePeer::Event::Data)
            out.append(simwire::encode(simwire::Data, e.data));
        else
            out.append(simwire::encodeNumber(simwire::Lines, e.lines));
    }
    send(m_port, out);
}

} // namespace boardsim
