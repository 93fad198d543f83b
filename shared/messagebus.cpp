#include "shared/messagebus.h"

#include "shared/crashpoint.h"
#include "shared/installfolder.h"
#include "shared/process.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QDeadlineTimer>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QVarLengthArray>

#include <algorithm>
#include <functional>

#include <cerrno>
#include <optional>
#include <utility>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvan {

namespace {
const QByteArray kMagic("KVB1");
constexpr int kFrameSize = 4 + 1 + 4 + 8 + 8;
enum FrameType : quint8 { PostFrame = 1, RaiseFrame = 2, AskFrame = 3, AnswerFrame = 4 };
// The questions a program answers at once, on the connection that asked.
constexpr quint32 kBarsQuestion = 1;
// Asked of a program whose main window has bars: take the keyboard (a
// window of its own that is shown gets it); the answer says whether it did.
constexpr quint32 kKeyboardQuestion = 2;
// Told to every other program whose main window has bars when a main
// window's bars moved (a window style changed, a main window moved): each
// looks at its windows again, so none lies under the bars.
constexpr quint32 kBarsMovedQuestion = 3;
// Every program that publishes its bars registers this name (it is no
// window's caption): the askers find them all by it.
const QString kBarsCaption = QStringLiteral("korvan main window bars");
// Registered by a program once its main window is on the screen (it is no
// window's caption either): a program that started it waits for it.
const QString kWindowUpCaption = QStringLiteral("korvan main window up");
// What a program writes on each connection it takes: from then on it reads
// what is sent. A program that does not write it (stopped, hung, or busy
// outside its event loop) does not answer.
constexpr char kAnswer = 'K';

// The installation folder a name belongs to: the one folder whatever its
// spelling (a link, a trailing separator).
QString installationFolder()
{
    const QString real = installFolderRealPath();
    return real.isEmpty() ? QFileInfo(korvanHome()).absoluteFilePath() : real;
}

// The sockets of a caption are named after the caption and the installation
// folder of the program that registers it or asks for it.
QString captionKey(const QString& caption)
{
    const QByteArray name = installationFolder().toUtf8() + '\0' + caption.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(32));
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

// A connection to a program that has not answered on it yet: what is sent
// to that program waits on it (the program takes it when it answers), and
// no second connection is queued at a program that takes none. One a
// program at most.
struct Held {
    int fd = -1;
    bool waitedFor = false;   // a request to come forward waited for it in vain
};
struct Unanswered {
    QMutex mutex;
    QHash<QString, Held> connections;
};
Unanswered& unanswered()
{
    static Unanswered u;
    return u;
}

// Removes the socket of a program that has ended (or given up its caption).
// One that cannot be removed stays behind harmless: its name carries a
// process that no longer runs, so every look passes over it (and tries
// again).
void removeSocket(const QString& path)
{
    ::unlink(QFile::encodeName(path).constData());
}

// Lets go of the held connections to programs that have ended or given up
// their caption.
void releaseGone()
{
    Unanswered& waiting = unanswered();
    QMutexLocker lock(&waiting.mutex);
    for (auto it = waiting.connections.begin(); it != waiting.connections.end();) {
        if (QFileInfo::exists(it.key())) {
            ++it;
            continue;
        }
        ::close(it->fd);
        it = waiting.connections.erase(it);
    }
}

// The sockets the buses of this process listen on.
QStringList& held()
{
    static QStringList paths;
    return paths;
}

QMutex& heldMutex()
{
    static QMutex mutex;
    return mutex;
}

// A registered socket: <caption key>-<process id>-<process start>-<serial>.
struct Peer {
    QString folder;
    QString name;
    QString path;
    ProcessId process;
};

// The sockets registered for caption whose program still runs, the ones
// left by programs that ended removed on the way. Nothing connects: a
// program that does not answer is found all the same.
QList<Peer> livePeers(const QString& caption)
{
    const QString folder = MessageBus::busFolder();
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    const QStringList entries = dir.entryList({captionKey(caption) + QStringLiteral("-*")}, QDir::System | QDir::Files, QDir::Name);
    QList<Peer> live;
    for (const QString& e : entries) {
        const QStringList parts = e.split(QLatin1Char('-'));
        bool pidOk = false, startOk = false;
        const ProcessId process{parts.size() == 4 ? parts.at(1).toLongLong(&pidOk) : 0,
            parts.size() == 4 ? parts.at(2).toULongLong(&startOk) : 0};
        if (!pidOk || !startOk)
            continue;
        const QString path = dir.filePath(e);
        if (process.alive())
            live.append({folder, e, path, process});
        else
            removeSocket(path);
    }
    releaseGone();
    return live;
}

// A bus name as registerCaption makes it: "<32 hex>-<pid>-<start>-<serial>",
// or hidden while it is bound, ".<that>.new". The process it names, a null
// one for any other name.
ProcessId processOfName(const QString& entry)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:\\.([0-9a-f]{32})-([0-9]{1,18})-([0-9]{1,20})-[0-9]{1,10}\\.new|"
                       "([0-9a-f]{32})-([0-9]{1,18})-([0-9]{1,20})-[0-9]{1,10})$"));
    const QRegularExpressionMatch m = pattern.match(entry);
    if (!m.hasMatch())
        return {};
    const bool hidden = !m.captured(1).isEmpty();
    bool pidOk = false, startOk = false;
    const qint64 pid = m.captured(hidden ? 2 : 5).toLongLong(&pidOk);
    const quint64 started = m.captured(hidden ? 3 : 6).toULongLong(&startOk);
    if (!pidOk || !startOk || pid <= 0)
        return {};
    return {pid, started};
}

// The sockets on which this process's programs answer questions (their
// bars, the keyboard): the one each such program listens on, and each
// connection taken there whose question is still to come, with what serves
// it (takes the connections waiting, answers the question come). None of
// them waits: while this process waits for another program it serves them,
// so two programs that ask each other at the same moment (each opening a
// window) both get their answers, where each would wait out the other.
struct Answerer {
    int fd = -1;
    std::function<void()> serve;
};
QList<Answerer>& answerers()
{
    static QList<Answerer> list;
    return list;
}

// Waits until fd can be read or the deadline passes, serving this
// process's questions meanwhile: poll()'s result for fd.
int waitReadable(int fd, const QDeadlineTimer& deadline)
{
    for (;;) {
        const QList<Answerer> own = answerers();
        QVarLengthArray<pollfd, 8> fds;
        fds.append({fd, POLLIN, 0});
        for (const Answerer& a : own)
            fds.append({a.fd, POLLIN, 0});
        const int ready = ::poll(fds.data(), nfds_t(fds.size()), int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready;
        for (int i = 1; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                own.at(i - 1).serve();
        if (fds[0].revents)
            return 1;
    }
}

// 1 when the program's answer came within waitMs, 0 when it did not, -1
// when the program closed the connection.
int awaitAnswer(int fd, int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        const int ready = waitReadable(fd, deadline);
        if (ready <= 0)
            return ready == 0 ? 0 : -1;
        char c = 0;
        const ssize_t got = ::recv(fd, &c, 1, MSG_DONTWAIT);
        if (got == 1)
            return c == kAnswer ? 1 : -1;
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        return -1;
    }
}

// Writes a frame without waiting: a connection whose buffer is full takes
// no more.
[[nodiscard]] bool writeFrame(int fd, const QByteArray& bytes)
{
    const ssize_t n = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    return n == ssize_t(bytes.size());
}

enum class Reach { Taken, NoAnswer, Gone };

// A new connection to a program's socket: -1 with reach Gone when nobody
// listens there, NoAnswer when the program's queue of connections is full.
int connectTo(const Peer& peer, Reach* reach)
{
    *reach = Reach::Gone;
    const SocketAddress address(peer.folder, peer.name);
    if (!address.valid())
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *reach = Reach::NoAnswer;
        return -1;
    }
    if (::connect(fd, address.address(), address.size()) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    if (error == ECONNREFUSED || error == ENOENT)
        removeSocket(peer.path);   // nobody listens there any more
    else
        *reach = Reach::NoAnswer;
    return -1;
}

// Sends a frame to one program. A post is never waited for: the frame waits
// for the program on its connection. A request to come forward waits up to
// kAnswerWaitMs for the program to answer (once: while it has not answered,
// asking again does not wait), except on this process's own programs, which
// answer once its event loop runs again.
Reach deliver(const Peer& peer, const QByteArray& bytes, bool raise)
{
    const bool ownProcess = peer.process.pid == qint64(::getpid());
    Unanswered& waiting = unanswered();
    QMutexLocker lock(&waiting.mutex);
    int fd = -1;
    bool waitedFor = false;
    if (const auto it = waiting.connections.find(peer.path); it != waiting.connections.end()) {
        const Held held = it.value();
        waiting.connections.erase(it);
        if (awaitAnswer(held.fd, 0) == 0) {
            fd = held.fd;
            waitedFor = held.waitedFor;
        } else {
            // It answered, and reads what waits there; or it let the
            // connection go.
            ::close(held.fd);
        }
    }
    if (fd < 0) {
        Reach reach = Reach::Gone;
        fd = connectTo(peer, &reach);
        if (fd < 0)
            return reach;
    }
    if (!writeFrame(fd, bytes)) {
        ::close(fd);
        return Reach::NoAnswer;
    }
    const bool mustAnswer = raise && !ownProcess;
    const int answer = awaitAnswer(fd, mustAnswer && !waitedFor && !peer.process.stopped() ? MessageBus::kAnswerWaitMs : 0);
    if (answer != 0) {
        ::close(fd);
        return answer > 0 ? Reach::Taken : Reach::Gone;
    }
    waiting.connections.insert(peer.path, {fd, waitedFor || mustAnswer});
    return mustAnswer ? Reach::NoAnswer : Reach::Taken;
}

// A rectangle in the two numbers of a frame.
qint64 pack(int high, int low)
{
    return qint64((quint64(quint32(high)) << 32) | quint64(quint32(low)));
}
int high(qint64 v)
{
    return int(qint32(quint32(quint64(v) >> 32)));
}
int low(qint64 v)
{
    return int(qint32(quint32(quint64(v) & 0xFFFFFFFFu)));
}

// Reads on until bytes hold one whole frame or the deadline passes: 1
// when whole, 0 when the wait ran out (what came is in bytes), -1 when the
// program let the connection go.
int readFrame(int fd, const QDeadlineTimer& deadline, QByteArray& bytes)
{
    while (bytes.size() < kFrameSize) {
        const int ready = waitReadable(fd, deadline);
        if (ready <= 0)
            return ready == 0 ? 0 : -1;
        char buffer[kFrameSize];
        const ssize_t got = ::recv(fd, buffer, size_t(kFrameSize - bytes.size()), MSG_DONTWAIT);
        if (got > 0)
            bytes.append(buffer, int(got));
        else if (got == 0 || (errno != EAGAIN && errno != EINTR))
            return -1;
    }
    return 1;
}

// An answer frame to question: its two numbers; none for anything else.
[[nodiscard]] std::optional<std::pair<qint64, qint64>> answerIn(const QByteArray& bytes, quint32 question)
{
    if (!bytes.startsWith(kMagic) || bytes.size() != kFrameSize)
        return std::nullopt;
    QDataStream st(bytes.mid(4));
    st.setByteOrder(QDataStream::BigEndian);
    quint8 type = 0;
    quint32 message = 0;
    qint64 wParam = 0, lParam = 0;
    st >> type >> message >> wParam >> lParam;
    if (type != AnswerFrame || message != question)
        return std::nullopt;
    return std::make_pair(wParam, lParam);
}

QRect barsIn(const std::pair<qint64, qint64>& answer)
{
    return QRect(high(answer.first), low(answer.first), high(answer.second), low(answer.second));
}

// The programs that did not answer a question in time, and until when they
// are not asked again: a hung program costs one wait, not one a window.
struct Silent {
    QMutex mutex;
    QHash<QString, QDeadlineTimer> until;
};
Silent& silent()
{
    static Silent s;
    return s;
}
constexpr int kSilentMs = 10000;

void forgetSilence(const QString& path)
{
    Silent& s = silent();
    QMutexLocker lock(&s.mutex);
    s.until.remove(path);
}

// The buses of this process: bars a program answers late are told on each.
QList<MessageBus*>& liveBuses()
{
    static QList<MessageBus*> buses;
    return buses;
}

// A question of bars that a busy program did not answer within its wait:
// its connection stays open, and the answer, however late it comes, is
// told on this process's buses as a move of those bars
// (barsOfOthersMoved), so the windows placed without them go clear of them
// after all. One a program asked; it ends with the answer, or when the
// program lets the connection go (it ended).
class LateBars : public QObject {
public:
    // taken: the program has taken the connection (it wrote kAnswer), and
    // the question is on it; bytes: what came of the answer so far.
    static void keep(const QString& path, int fd, bool taken, QByteArray bytes)
    {
        QHash<QString, QPointer<LateBars>>& all = pending();
        if (!QCoreApplication::instance() || all.value(path)) {
            ::close(fd);
            return;
        }
        all.insert(path, new LateBars(path, fd, taken, std::move(bytes)));
    }

    ~LateBars() override
    {
        ::close(m_fd);
        if (pending().value(m_path) == this)
            pending().remove(m_path);
    }
    LateBars(const LateBars&) = delete;
    LateBars& operator=(const LateBars&) = delete;

private:
    LateBars(QString path, int fd, bool taken, QByteArray bytes)
        : QObject(QCoreApplication::instance()), m_path(std::move(path)), m_fd(fd), m_taken(taken),
          m_bytes(std::move(bytes)), m_notifier(qintptr(fd), QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &LateBars::readable);
    }

    static QHash<QString, QPointer<LateBars>>& pending()
    {
        static QHash<QString, QPointer<LateBars>> all;
        return all;
    }

    void readable()
    {
        for (;;) {
            if (!m_taken) {
                char c = 0;
                const ssize_t got = ::recv(m_fd, &c, 1, MSG_DONTWAIT);
                if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                    return;
                if (got != 1 || c != kAnswer || !writeFrame(m_fd, frame(AskFrame, kBarsQuestion, 0, 0)))
                    return finish();
                m_taken = true;
                continue;
            }
            char buffer[kFrameSize];
            const ssize_t got = ::recv(m_fd, buffer, size_t(kFrameSize - m_bytes.size()), MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return;
            if (got <= 0)
                return finish();
            m_bytes.append(buffer, int(got));
            if (m_bytes.size() < kFrameSize)
                continue;
            if (const auto answer = answerIn(m_bytes, kBarsQuestion)) {
                // It answers again: asked at the next window as any other.
                forgetSilence(m_path);
                if (const QRect bars = barsIn(*answer); bars.isValid())
                    for (MessageBus* bus : std::as_const(liveBuses()))
                        emit bus->barsOfOthersMoved(bars);
            }
            return finish();
        }
    }

    void finish()
    {
        m_notifier.setEnabled(false);
        deleteLater();
    }

    QString m_path;
    int m_fd;
    bool m_taken;
    QByteArray m_bytes;
    QSocketNotifier m_notifier;
};

// What is done with a question the program did not answer within the wait.
enum class Late { Dropped, Answered };

// Asks one program a question and waits up to waitMs for its answer. A
// question of bars not answered in time is answered late where asked so
// (LateBars).
[[nodiscard]] std::optional<std::pair<qint64, qint64>> ask(const Peer& peer, quint32 question, int waitMs,
    qint64 wParam = 0, qint64 lParam = 0, bool askSilent = false, Late late = Late::Dropped)
{
    {
        Silent& s = silent();
        QMutexLocker lock(&s.mutex);
        if (const auto it = s.until.find(peer.path); it != s.until.end()) {
            if (!it->hasExpired() && !askSilent)
                return std::nullopt;
            s.until.erase(it);
        }
    }
    const auto quiet = [&peer] {
        Silent& s = silent();
        QMutexLocker lock(&s.mutex);
        s.until.insert(peer.path, QDeadlineTimer(kSilentMs));
        return std::nullopt;
    };
    if (peer.process.stopped())
        return quiet();
    Reach reach = Reach::Gone;
    const int fd = connectTo(peer, &reach);
    if (fd < 0)
        return std::nullopt;
    const QDeadlineTimer deadline(waitMs);
    const int taken = awaitAnswer(fd, waitMs);
    QByteArray bytes;
    int read = -1;
    if (taken == 1 && writeFrame(fd, frame(AskFrame, question, wParam, lParam)))
        read = readFrame(fd, deadline, bytes);
    if (read == 1) {
        ::close(fd);
        if (const auto answer = answerIn(bytes, question))
            return answer;
        return quiet();
    }
    const bool waiting = taken == 0 || (taken == 1 && read == 0);
    if (waiting && late == Late::Answered && question == kBarsQuestion)
        LateBars::keep(peer.path, fd, taken == 1, bytes);
    else
        ::close(fd);
    return quiet();
}

[[nodiscard]] bool sendTo(const QString& caption, const QByteArray& bytes, bool raise)
{
    for (const Peer& peer : livePeers(caption))
        if (deliver(peer, bytes, raise) == Reach::Taken)
            return true;
    return false;
}
} // namespace

SocketAddress::SocketAddress(const QString& folder, const QString& name)
{
    m_address.sun_family = AF_UNIX;
    const QByteArray direct = QFile::encodeName(folder + QLatin1Char('/') + name);
    if (size_t(direct.size()) < sizeof(m_address.sun_path)) {
        set(direct);
        return;
    }
    m_folder = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    const QByteArray viaFolder = "/proc/self/fd/" + QByteArray::number(m_folder) + '/' + QFile::encodeName(name);
    if (size_t(viaFolder.size()) >= sizeof(m_address.sun_path)) {
        m_error = QStringLiteral("the socket name %1 is too long").arg(name);
        return;
    }
    set(viaFolder);
}

SocketAddress::SocketAddress(const QString& path) : SocketAddress(QFileInfo(path).path(), QFileInfo(path).fileName()) {}

SocketAddress::~SocketAddress()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

void SocketAddress::set(const QByteArray& path)
{
    std::memcpy(m_address.sun_path, path.constData(), size_t(path.size()));
    m_valid = true;
}

MessageBus::MessageBus(QObject* parent) : QObject(parent)
{
    liveBuses().append(this);
}

MessageBus::~MessageBus()
{
    liveBuses().removeAll(this);
    unregisterAll();
}

QString MessageBus::busFolder(QString* error)
{
    return userPrivateFolder(
        qEnvironmentVariable("KORVAN_BUS_DIR"), QStringLiteral("korvan-ice-bus"), QStringLiteral("the message folder"), error);
}

namespace {
// What a program without its bus cannot do, and what the user can do
// about it.
QString withoutTheBus(const QString& problem)
{
    return problem
        + QStringLiteral(".\n The programs of the suite cannot find each other's windows or pass their messages"
                         " (the touch-pad tool's message to the programmer, the requests to come to the front)."
                         "\n Remove the folder, or set KORVAN_BUS_DIR to a folder of your own with mode 0700,"
                         " and start the programs again.\n");
}
} // namespace

void MessageBus::tellOnce(Prompter& prompter, const QString& problem)
{
    if (m_told)
        return;
    m_told = true;
    prompter.messageBox(Prompter::Warning, QStringLiteral("message folder"), withoutTheBus(problem), Prompter::Ok);
}

bool MessageBus::checkFolder(Prompter& prompter)
{
    QString error;
    if (!busFolder(&error).isEmpty())
        return true;
    tellOnce(prompter, error);
    return false;
}

bool MessageBus::registerCaption(const QString& caption, Prompter& prompter)
{
    if (!checkFolder(prompter))
        return false;
    QString error;
    if (registerCaption(caption, &error))
        return true;
    tellOnce(prompter, error);
    return false;
}

// A caption's socket, listened on by this program.
struct MessageBus::Listener {
    int fd = -1;
    QString path;
    QSocketNotifier* notifier = nullptr;
};

QStringList MessageBus::removeGoneNames()
{
    QStringList removed;
    const QString folder = busFolder();
    if (folder.isEmpty())
        return removed;
    const QStringList entries =
        QDir(folder).entryList(QDir::System | QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QString& entry : entries) {
        const ProcessId process = processOfName(entry);
        // A name without its start cannot be told from a later process's:
        // it stays.
        if (process.isNull() || process.started == 0 || process.alive())
            continue;
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + entry);
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        if (::unlink(path.constData()) == 0)
            removed.append(entry);
    }
    return removed;
}

bool MessageBus::registerCaption(const QString& caption, QString* error)
{
    if (m_servers.contains(caption))
        return true;
    const QString folder = busFolder(error);
    if (folder.isEmpty())
        return false;
    // The program's first caption: what programs that are gone left there
    // goes first.
    if (!std::exchange(m_swept, true))
        removeGoneNames();
    static int serial = 0;
    const ProcessId self = ProcessId::self();
    const QString name = captionKey(caption) + QStringLiteral("-%1-%2-%3").arg(::getpid()).arg(self.started).arg(++serial);
    const QString path = folder + QLatin1Char('/') + name;
    const auto fail = [&](const QString& why) {
        if (error)
            *error = folder + QStringLiteral(": this program's socket cannot be made there (") + why + QLatin1Char(')');
        return false;
    };
    // The socket is bound under a hidden name and given its own name only
    // once it listens: a program that finds it then can always connect, and
    // never takes it for one nobody listens on (and removes it) in the
    // moment between bind and listen.
    const QString binding = QLatin1Char('.') + name + QStringLiteral(".new");
    const SocketAddress address(folder, binding);
    if (!address.valid())
        return fail(address.error());
    const int dirfd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        const int why = errno;
        ::close(dirfd);
        return fail(QString::fromLocal8Bit(std::strerror(why)));
    }
    // The name carries this process's id and start: one left there is a
    // program of this process that ended without removing it.
    removeSocket(path);
    removeSocket(folder + QLatin1Char('/') + binding);
    const bool bound = ::bind(fd, address.address(), address.size()) == 0 && ::listen(fd, 50) == 0;
    if (bound)
        passCrashPoint(CrashPoint::BusBound, QFile::encodeName(folder + QLatin1Char('/') + binding));
    if (!bound
        || ::renameat(dirfd, QFile::encodeName(binding).constData(), dirfd, QFile::encodeName(name).constData()) != 0) {
        const int why = errno;
        ::close(fd);
        ::close(dirfd);
        removeSocket(folder + QLatin1Char('/') + binding);
        return fail(QString::fromLocal8Bit(std::strerror(why)));
    }
    ::close(dirfd);
    auto* listener = new Listener{fd, path, new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this)};
    connect(listener->notifier, &QSocketNotifier::activated, this, [this, caption] { acceptConnections(caption); });
    m_servers.insert(caption, listener);
    {
        QMutexLocker lock(&heldMutex());
        held().append(path);
    }
    return true;
}

void MessageBus::unregisterCaption(const QString& caption)
{
    for (const int fd : m_questions.keys())
        if (m_questions.value(fd).caption == caption)
            dropQuestion(fd);
    if (Listener* listener = m_servers.take(caption)) {
        answerers().removeIf([listener](const Answerer& a) { return a.fd == listener->fd; });
        {
            QMutexLocker lock(&heldMutex());
            held().removeOne(listener->path);
        }
        delete listener->notifier;
        ::close(listener->fd);
        removeSocket(listener->path);
        delete listener;
    }
}

QStringList MessageBus::heldSockets()
{
    QMutexLocker lock(&heldMutex());
    return held();
}

void MessageBus::unregisterAll()
{
    const QStringList all = m_servers.keys();
    for (const QString& c : all)
        unregisterCaption(c);
}

namespace {
// The next connection waiting on a listening socket, non-blocking and closed
// on exec; -1 when none waits any more (or none can be taken now). A call cut
// by a signal, or a peer gone before it was taken, is tried again.
int acceptWaiting(int listener)
{
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0 || (errno != EINTR && errno != ECONNABORTED))
            return fd;
    }
}
} // namespace

void MessageBus::acceptConnections(const QString& caption)
{
    // Only questions come to the bars' socket: answered at once, as while
    // this process waits (serveQuestions), never left to the event loop,
    // which a wait of this process's own holds up.
    if (caption == kBarsCaption) {
        serveQuestions(caption);
        return;
    }
    const Listener* listener = m_servers.value(caption);
    if (!listener)
        return;
    for (;;) {
        const int fd = acceptWaiting(listener->fd);
        if (fd < 0)
            return;   // none waits any more (or none can be taken now)
        // The sender waits for this before it sends: this program answers.
        // Written past the socket's buffer: a sender that did not wait and
        // has gone already leaves its frames to be read all the same.
        ::send(fd, &kAnswer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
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
        if (d.type == AskFrame) {
            // Answered at once, on the connection that asked: the asker
            // waits for it.
            socket->write(answerTo(caption, d.message, d.wParam, d.lParam));
            socket->flush();
            continue;
        }
        if (d.type != PostFrame && d.type != RaiseFrame)
            continue;
        m_pending.append(d);
        taken = true;
    }
    if (taken)
        QMetaObject::invokeMethod(this, &MessageBus::deliverPending, Qt::QueuedConnection);
}

QByteArray MessageBus::answerTo(const QString& caption, quint32 question, qint64 wParam, qint64 lParam)
{
    if (question == kBarsMovedQuestion) {
        // Looked at from the event loop: the answer may be asked for while
        // this process itself waits for another program.
        const QRect bars(high(wParam), low(wParam), high(lParam), low(lParam));
        if (caption == kBarsCaption && bars.isValid())
            QMetaObject::invokeMethod(this, [this, bars] { emit barsOfOthersMoved(bars); }, Qt::QueuedConnection);
        return frame(AnswerFrame, question, 0, 0);
    }
    if (question == kKeyboardQuestion) {
        const bool took = caption == kBarsCaption && m_keyboard && m_keyboard();
        return frame(AnswerFrame, question, took ? 1 : 0, 0);
    }
    QRect r;
    if (question == kBarsQuestion && caption == kBarsCaption && m_bars)
        r = m_bars();
    const QRect bars = r.isValid() ? r : QRect();
    return frame(AnswerFrame, question, pack(bars.left(), bars.top()), pack(bars.width(), bars.height()));
}

void MessageBus::serveQuestions(const QString& caption)
{
    const Listener* listener = m_servers.value(caption);
    if (!listener)
        return;
    for (;;) {
        const int fd = acceptWaiting(listener->fd);
        if (fd < 0)
            return;
        // The asker sends its question as it sees the connection taken:
        // answered as it comes, here or from the event loop.
        ::send(fd, &kAnswer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        auto* notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        m_questions.insert(fd, {caption, notifier, {}});
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { answerQuestion(fd); });
        answerers().append({fd, [this, fd] { answerQuestion(fd); }});
        answerQuestion(fd);
    }
}

void MessageBus::answerQuestion(int fd)
{
    const auto it = m_questions.find(fd);
    if (it == m_questions.end())
        return;
    bool done = false;
    for (;;) {
        char buffer[kFrameSize];
        const ssize_t got = ::recv(fd, buffer, size_t(kFrameSize - it->bytes.size()), MSG_DONTWAIT);
        if (got > 0) {
            it->bytes.append(buffer, int(got));
            if (it->bytes.size() < kFrameSize)
                continue;
            QDataStream st(it->bytes.mid(4));
            st.setByteOrder(QDataStream::BigEndian);
            quint8 type = 0;
            quint32 message = 0;
            qint64 wParam = 0, lParam = 0;
            st >> type >> message >> wParam >> lParam;
            if (it->bytes.startsWith(kMagic) && type == AskFrame) {
                // An asker that went meanwhile has no use for the answer.
                (void)writeFrame(fd, answerTo(it->caption, message, wParam, lParam));
            }
            done = true;
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // Nothing more yet; or the asker went.
            done = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
        break;
    }
    if (done)
        dropQuestion(fd);
}

void MessageBus::dropQuestion(int fd)
{
    const auto it = m_questions.find(fd);
    if (it == m_questions.end())
        return;
    it->notifier->setEnabled(false);
    it->notifier->deleteLater();
    m_questions.erase(it);
    answerers().removeIf([fd](const Answerer& a) { return a.fd == fd; });
    ::close(fd);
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

QString MessageBus::ideCaption()
{
    return QStringLiteral("emudesk");
}

bool MessageBus::exists(const QString& caption)
{
    return !livePeers(caption).isEmpty();
}

bool MessageBus::post(const QString& caption, quint32 message, qint64 wParam, qint64 lParam)
{
    return sendTo(caption, frame(PostFrame, message, wParam, lParam), false);
}

bool MessageBus::raise(const QString& caption)
{
    return sendTo(caption, frame(RaiseFrame, 0, 0, 0), true);
}

bool MessageBus::publishBars(std::function<QRect()> bars, std::function<bool()> takeKeyboard, QString* error)
{
    m_bars = std::move(bars);
    m_keyboard = std::move(takeKeyboard);
    if (!registerCaption(kBarsCaption, error))
        return false;
    // Only questions come on this socket: they are served while this
    // process waits for another program too.
    const int fd = m_servers.value(kBarsCaption)->fd;
    if (std::none_of(answerers().cbegin(), answerers().cend(), [fd](const Answerer& a) { return a.fd == fd; }))
        answerers().append({fd, [this] { serveQuestions(kBarsCaption); }});
    return true;
}

bool MessageBus::handKeyboardToOthers()
{
    const qint64 self = qint64(::getpid());
    QList<Peer> peers = livePeers(kBarsCaption);
    // The program that runs longest first: the one that started the others.
    std::stable_sort(peers.begin(), peers.end(),
        [](const Peer& a, const Peer& b) { return a.process.started < b.process.started; });
    for (const Peer& peer : std::as_const(peers)) {
        if (peer.process.pid == self)
            continue;
        if (const auto a = ask(peer, kKeyboardQuestion, kBarsWaitMs); a && a->first == 1)
            return true;
    }
    return false;
}

bool MessageBus::runsLongest()
{
    const qint64 self = qint64(::getpid());
    QList<Peer> peers = livePeers(kBarsCaption);
    if (peers.isEmpty())
        return false;
    std::stable_sort(peers.begin(), peers.end(),
        [](const Peer& a, const Peer& b) { return a.process.started < b.process.started; });
    return peers.first().process.pid == self;
}

QList<QRect> MessageBus::barsOfOthers(BarsWait wait)
{
    QList<QRect> out;
    const qint64 self = qint64(::getpid());
    const bool patient = wait == BarsWait::Patient;
    for (const Peer& peer : livePeers(kBarsCaption)) {
        if (peer.process.pid == self)
            continue;
        if (const auto a = ask(peer, kBarsQuestion, patient ? kAnswerWaitMs : kBarsWaitMs, 0, 0, patient,
                Late::Answered)) {
            if (const QRect r = barsIn(*a); r.isValid())
                out.append(r);
        }
    }
    return out;
}

void MessageBus::tellBarsMoved(const QRect& bars)
{
    if (!bars.isValid())
        return;
    const qint64 self = qint64(::getpid());
    const QByteArray told = frame(AskFrame, kBarsMovedQuestion, pack(bars.left(), bars.top()),
        pack(bars.width(), bars.height()));
    for (const Peer& peer : livePeers(kBarsCaption)) {
        if (peer.process.pid == self)
            continue;
        // Told without a wait: the news waits on its connection until the
        // program takes it, however busy it is now (a program that missed
        // it would leave its windows under the bars for good).
        Reach reach = Reach::Gone;
        const int fd = connectTo(peer, &reach);
        if (fd < 0)
            continue;
        // A program whose queue of connections is full hears nothing more.
        (void)writeFrame(fd, told);
        ::close(fd);
    }
}

bool MessageBus::markWindowUp(QString* error)
{
    return registerCaption(kWindowUpCaption, error);
}

bool MessageBus::windowUp(const QString& caption, const ProcessId& process)
{
    const QString folder = busFolder();
    if (folder.isEmpty())
        return false;
    if (!process.isNull()) {
        // Its mark, also when it has ended since: its name carries the
        // process's id and start, which no later process shares.
        QString mark = captionKey(kWindowUpCaption) + QStringLiteral("-%1-").arg(process.pid);
        if (process.started != 0)
            mark += QString::number(process.started) + QLatin1Char('-');
        return !QDir(folder).entryList({mark + QLatin1Char('*')}, QDir::System | QDir::Files).isEmpty();
    }
    const QList<qint64> programs = owners(caption);
    for (const Peer& peer : livePeers(kWindowUpCaption))
        if (programs.contains(peer.process.pid))
            return true;
    return false;
}

QList<qint64> MessageBus::owners(const QString& caption)
{
    QList<qint64> pids;
    for (const Peer& peer : livePeers(caption))
        if (!pids.contains(peer.process.pid))
            pids.append(peer.process.pid);
    return pids;
}

} // namespace korvan
