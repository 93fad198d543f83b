#include "shared/messagebus.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/stat.h>
#include <unistd.h>

namespace korvan {

namespace {
const QByteArray kMagic("KVB1");
constexpr int kFrameSize = 4 + 1 + 4 + 8 + 8;
enum FrameType : quint8 { PostFrame = 1, RaiseFrame = 2 };
// A local connection is taken, or refused, at once by a program that runs;
// one that is neither (the program takes no connections: it hangs) is not
// waited for longer than this.
constexpr int kConnectWaitMs = 250;

QString captionKey(const QString& caption)
{
    return QString::fromLatin1(QCryptographicHash::hash(caption.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QByteArray frame(FrameType type, quint32 message, qint64 wParam, qint64 lParam)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::BigEndian);
    s.writeRawData(kMagic.constData(), 4);
    s << quint8(type) << message << wParam << lParam;
    return out;
}

// The live sockets registered for caption, stale ones (their program died)
// removed on the way.
QStringList peerSockets(const QString& caption)
{
    const QString folder = MessageBus::busFolder();
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    const QStringList entries = dir.entryList({captionKey(caption) + QStringLiteral("-*")}, QDir::System | QDir::Files, QDir::Name);
    QStringList live;
    for (const QString& e : entries) {
        const QString path = dir.filePath(e);
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(kConnectWaitMs)) {
            probe.disconnectFromServer();
            live.append(path);
        } else if (probe.error() == QLocalSocket::ConnectionRefusedError
            || probe.error() == QLocalSocket::ServerNotFoundError) {
            QLocalServer::removeServer(path);
        }
    }
    return live;
}

bool sendTo(const QString& caption, const QByteArray& bytes)
{
    for (const QString& path : peerSockets(caption)) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(kConnectWaitMs))
            continue;
        socket.write(bytes);
        bool ok = socket.waitForBytesWritten(kConnectWaitMs) || socket.bytesToWrite() == 0;
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(kConnectWaitMs);
        if (ok)
            return true;
    }
    return false;
}
} // namespace

MessageBus::MessageBus(QObject* parent) : QObject(parent) {}

MessageBus::~MessageBus() { unregisterAll(); }

QString MessageBus::busFolder(QString* error)
{
    QString folder = qEnvironmentVariable("KORVAN_BUS_DIR");
    if (folder.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        folder = runtime.isEmpty() ? QStringLiteral("/tmp/korvan-ice-bus-%1").arg(::getuid())
                                   : runtime + QStringLiteral("/korvan-ice-bus");
    }
    const QByteArray native = QFile::encodeName(folder);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0) {
        if (::mkdir(native.constData(), 0700) != 0 || ::lstat(native.constData(), &st) != 0) {
            if (error)
                *error = folder + QStringLiteral(": cannot create the message folder");
            return QString();
        }
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        if (error)
            *error = folder + QStringLiteral(": not a private folder of this user");
        return QString();
    }
    return folder;
}

bool MessageBus::checkFolder(Prompter& prompter)
{
    QString error;
    if (!busFolder(&error).isEmpty())
        return true;
    if (m_folderTold)
        return false;
    m_folderTold = true;
    prompter.messageBox(Prompter::Warning, QStringLiteral("message folder"),
        error
            + QStringLiteral(".\n The programs of the suite cannot find each other's windows or pass their messages"
                             " (the touch-pad tool's message to the programmer, the requests to come to the front)."
                             "\n Remove the folder, or set KORVAN_BUS_DIR to a folder of your own with mode 0700,"
                             " and start the programs again.\n"),
        Prompter::Ok);
    return false;
}

bool MessageBus::registerCaption(const QString& caption, QString* error)
{
    if (m_servers.contains(caption))
        return true;
    const QString folder = busFolder(error);
    if (folder.isEmpty())
        return false;
    static int serial = 0;
    const QString path = folder + QLatin1Char('/') + captionKey(caption)
        + QStringLiteral("-%1-%2").arg(::getpid()).arg(++serial);
    QLocalServer::removeServer(path);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        if (error)
            *error = path + QStringLiteral(": ") + server->errorString();
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this, caption, server] { acceptConnections(caption, server); });
    m_servers.insert(caption, server);
    return true;
}

void MessageBus::unregisterCaption(const QString& caption)
{
    if (QLocalServer* server = m_servers.take(caption)) {
        server->close();
        delete server;
    }
}

void MessageBus::unregisterAll()
{
    const QStringList all = m_servers.keys();
    for (const QString& c : all)
        unregisterCaption(c);
}

void MessageBus::acceptConnections(const QString& caption, QLocalServer* server)
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, caption, socket] { readFrames(caption, socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            readFrames(caption, socket);
    }
}

void MessageBus::readFrames(const QString& caption, QLocalSocket* socket)
{
    // Every whole frame is taken off the socket first; the receivers run
    // later, from the event loop. A receiver may open a modal box, start a
    // program or close a window, and meanwhile the peer may go and its
    // socket be freed: nothing here touches the socket once a receiver ran.
    bool taken = false;
    while (socket->bytesAvailable() >= kFrameSize) {
        const QByteArray bytes = socket->read(kFrameSize);
        if (!bytes.startsWith(kMagic)) {
            // Not one of ours: drop the connection rather than guess.
            socket->abort();
            break;
        }
        QDataStream s(bytes.mid(4));
        s.setByteOrder(QDataStream::BigEndian);
        Delivery d;
        d.caption = caption;
        s >> d.type >> d.message >> d.wParam >> d.lParam;
        if (d.type != PostFrame && d.type != RaiseFrame)
            continue;
        m_pending.append(d);
        taken = true;
    }
    if (taken)
        QMetaObject::invokeMethod(this, &MessageBus::deliverPending, Qt::QueuedConnection);
}

void MessageBus::deliverPending()
{
    // One delivery at a time: what arrives while a receiver still runs (in
    // the event loop of its box) waits until that receiver has returned.
    if (m_delivering)
        return;
    m_delivering = true;
    const QPointer<MessageBus> alive(this);
    while (!m_pending.isEmpty()) {
        const Delivery d = m_pending.takeFirst();
        // A caption given up since is no longer there to receive.
        if (!m_servers.contains(d.caption))
            continue;
        if (d.type == PostFrame)
            emit messageReceived(d.caption, d.message, d.wParam, d.lParam);
        else
            emit raiseRequested(d.caption);
        if (!alive)
            return;  // a receiver ended the program's bus
    }
    m_delivering = false;
}

QString MessageBus::installationCaption(const QString& program)
{
    const QFileInfo home(korvanHome());
    const QString folder = home.exists() ? home.canonicalFilePath() : home.absoluteFilePath();
    return program + QStringLiteral(" on ") + folder;
}

QString MessageBus::ideCaption()
{
    return installationCaption(QStringLiteral("emudesk"));
}

bool MessageBus::exists(const QString& caption)
{
    return !peerSockets(caption).isEmpty();
}

bool MessageBus::post(const QString& caption, quint32 message, qint64 wParam, qint64 lParam)
{
    return sendTo(caption, frame(PostFrame, message, wParam, lParam));
}

bool MessageBus::raise(const QString& caption)
{
    return sendTo(caption, frame(RaiseFrame, 0, 0, 0));
}

QList<qint64> MessageBus::owners(const QString& caption)
{
    // A socket is named <caption key>-<process id>-<serial>.
    QList<qint64> pids;
    for (const QString& path : peerSockets(caption)) {
        const QStringList parts = QFileInfo(path).fileName().split(QLatin1Char('-'));
        bool ok = false;
        const qint64 pid = parts.size() == 3 ? parts.at(1).toLongLong(&ok) : 0;
        if (ok && !pids.contains(pid))
            pids.append(pid);
    }
    return pids;
}

} // namespace korvan
