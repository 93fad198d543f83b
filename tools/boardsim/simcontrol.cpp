/*
 * Sends one control message to a running board and blocks until a control message comes back, over
 * a local socket that stays open between commands. The connection is made on demand, and failures
 * return as text beginning with "error", which the value lookup turns into an empty string.
 */
#include "tools/boardsim/simcontrol.h"

#include "link/simwire.h"

#include <QElapsedTimer>
#include <QLocalSocket>

#include <unistd.h>

using namespace korvan::link;

namespace boardsim {

using namespace korvan::link;

SimControl::SimControl(const QString& socketPath, int timeoutMs) : m_path(socketPath), m_timeoutMs(timeoutMs) {}

SimControl::~SimControl()
{
    delete m_socket;
}

bool SimControl::connectToBoard()
{
    if (m_socket && m_socket->state() == QLocalSocket::ConnectedState)
        return true;
    delete m_socket;
    m_socket = new QLocalSocket;
    // Connected at a path of any length, then handed to the socket.
    const int fd = simwire::connectSocket(m_path);
    if (fd < 0)
        return false;
    // The descriptor belongs to this function until the socket adopts it, so a refused hand-over
    // must close it here.
    if (!m_socket->setSocketDescriptor(qintptr(fd))) {
        ::close(fd);
        return false;
    }
    return true;
}

QString SimControl::command(const QString& text)
{
    if (!connectToBoard())
        return QStringLiteral("error cannot connect to ") + m_path;
    m_socket->write(simwire::encode(simwire::Control, text.toUtf8()));
    m_socket->flush();
    QByteArray buffer;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        simwire::Message m;
        const simwire::TakeResult r = simwire::take(buffer, &m);
        if (r == simwire::TakeResult::Message && m.type == simwire::Control)
            return QString::fromUtf8(m.payload);
        if (r == simwire::TakeResult::Malformed)
            return QStringLiteral("error garbled answer");
        if (r == simwire::TakeResult::Message)
            continue;
        // The limit covers the whole wait, not each read: with 5000 ms allowed and 1200 gone, the
        // next wait gets at most 3800.
        const qint64 left = m_timeoutMs - timer.elapsed();
        if (left <= 0 || !m_socket->waitForReadyRead(int(left)))
            return QStringLiteral("error no answer from ") + m_path;
        buffer.append(m_socket->readAll());
    }
}

QString SimControl::value(const QString& text)
{
    const QString answer = command(text);
    if (!answer.startsWith(QLatin1String("ok")))
        return {};
    // Only one separator goes: "ok 5" gives "5", while a bare "ok" gives an empty string, just as
    // an error does.
    QString rest = answer.mid(2);
    if (rest.startsWith(QLatin1Char(' ')) || rest.startsWith(QLatin1Char('\n')))
        rest.remove(0, 1);
    return rest;
}

} // namespace boardsim
