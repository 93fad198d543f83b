#include "tools/boardsim/simserver.h"

#include "link/simwire.h"
#include "tools/boardsim/boardcontrol.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <vector>

namespace boardsim {

using namespace emudesk;

SimServer::SimServer(BoardModel& board, QObject* parent) : QObject(parent), m_board(board) {}

SimServer::~SimServer()
{
    close();
}

bool SimServer::listen(const QString& path, QString* error)
{
    close();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        if (error)
            *error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    m_path = path;
    connect(m_server, &QLocalServer::newConnection, this, &SimServer::onNewConnection);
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
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
        QLocalServer::removeServer(m_path);
    }
}

void SimServer::send(QLocalSocket* socket, const QByteArray& message)
{
    socket->write(message);
    socket->flush();
}

void SimServer::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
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
            send(socket, simwire::encode(simwire::Sync, payload));
            break;
        case simwire::Goodbye:
            flushEvents();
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
        if (e.kind == LinePeer::Event::Data)
            out.append(simwire::encode(simwire::Data, e.data));
        else
            out.append(simwire::encodeNumber(simwire::Lines, e.lines));
    }
    send(m_port, out);
}

} // namespace boardsim
