#include "shared/crashpoint.h"
#include "shared/launcher.h"
#include "shared/messagebus.h"
#include "shared/process.h"
#include "support/buspeer.h"
#include "support/deafprogram.h"
#include "support/scriptedprompter.h"
#include "support/modalprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>

#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace korvan;

namespace {

const char kPeerVariable[] = "KORVAN_TEST_BUS_PEER";
// The peer publishes these bars ("left,top,width,height") when set.
const char kPeerBarsVariable[] = "KORVAN_TEST_BUS_BARS";
// A file the peer writes its caption into when it is asked to take the
// keyboard (it takes it); without one it has no window to take it.
const char kPeerKeyboardVariable[] = "KORVAN_TEST_BUS_KEYBOARD";
// A file the peer writes into, as its message 2 comes, "asking", then for
// two seconds asks the other programs' bars without a turn of its event
// loop (as a program whose windows open one after another), a line of the
// bars it got each time.
const char kPeerAsksVariable[] = "KORVAN_TEST_BUS_ASKS";
// A file the peer writes a line of bars into each time it hears that
// another program's bars moved; as its message 3 comes, it writes
// "<file>.busy" and then answers nothing until "<file>.go" is there (a
// program busy outside its event loop).
const char kPeerHeardVariable[] = "KORVAN_TEST_BUS_HEARD";

// The connections the kernel holds at a program's socket: its listening
// socket and every connection to it, taken or still queued. /proc/net/unix
// lists each with the address the socket was bound at, which names the
// socket's file (under a name of its own while it was made, or through a
// descriptor of a long folder): each line that names the file counts.
int connectionsTo(const QString& socket)
{
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QFile::encodeName(QFileInfo(socket).fileName());
    int n = 0;
    for (const QByteArray& line : table.readAll().split('\n'))
        if (line.contains(name))
            ++n;
    return n;
}

// A stream socket connected to the socket at path on the programs' own
// route to it (a path of any length): -1 when that did not work.
int connectTo(const QString& path, int flags = 0)
{
    const SocketAddress address(path);
    const int fd = address.valid() ? ::socket(AF_UNIX, SOCK_STREAM | flags, 0) : -1;
    if (fd >= 0 && ::connect(fd, address.address(), address.size()) != 0 && errno != EAGAIN) {
        ::close(fd);
        return -1;
    }
    return fd;
}
// This test program run as a program of the suite that registers caption
// (see main below); killed when it goes, should it still run.
class PeerProgram {
public:
    explicit PeerProgram(const QString& caption, const QRect& bars = {}, const QString& keyboardFile = {},
        const QString& asksFile = {}, const QString& heardFile = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPeerVariable), caption);
        if (!heardFile.isEmpty())
            env.insert(QString::fromLatin1(kPeerHeardVariable), heardFile);
        if (!keyboardFile.isEmpty())
            env.insert(QString::fromLatin1(kPeerKeyboardVariable), keyboardFile);
        if (!asksFile.isEmpty())
            env.insert(QString::fromLatin1(kPeerAsksVariable), asksFile);
        if (bars.isValid())
            env.insert(QString::fromLatin1(kPeerBarsVariable), QStringLiteral("%1,%2,%3,%4")
                                                                  .arg(bars.left())
                                                                  .arg(bars.top())
                                                                  .arg(bars.width())
                                                                  .arg(bars.height()));
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(), {});
        m_started = m_process.waitForStarted(test::kHangBoundMs) && m_process.processId() > 0;
    }
    ~PeerProgram()
    {
        if (running()) {
            ::kill(pid_t(pid()), SIGKILL);
            waitForEnd();
        }
    }
    bool started() const { return m_started; }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    bool waitForEnd() { return m_process.waitForFinished(test::kHangBoundMs); }

private:
    QProcess m_process;
    bool m_started = false;
};

// The socket a program of this process gets when it registers caption; the
// program gone again (the socket removed), for a stand-in to take its name.
QString socketOf(const test::TestInstall& install, const QString& caption)
{
    MessageBus scratch;
    if (!scratch.registerCaption(caption))
        return QString();
    const QDir folder(install.busFolder());
    return folder.filePath(folder.entryList(QDir::System | QDir::Files).value(0));
}

// A socket left at name in folder, as a program that bound it and ended
// leaves it (reached through the folder, whatever its length).
bool leaveSocket(const QString& folder, const QString& name)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(dir) + '/' + QFile::encodeName(name);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const bool bound = dir >= 0 && fd >= 0 && size_t(path.size()) < sizeof(address.sun_path)
        && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    ::close(dir);
    return bound;
}

const char kKillAtBindVariable[] = "KORVAN_TEST_BUS_KILL_AT_BIND";

} // namespace

class MessageBusTest : public QObject {
    Q_OBJECT
private slots:
    void postAndRaiseReachTheRegisteredCaption()
    {
        test::TestInstall install(false);
        MessageBus touchpad;
        QVERIFY(!MessageBus::exists(QStringLiteral("Touch pad")));
        QVERIFY(touchpad.registerCaption(QStringLiteral("Touch pad")));
        QVERIFY(MessageBus::exists(QStringLiteral("Touch pad")));
        QVERIFY(!MessageBus::exists(QStringLiteral("Touch pad ")));
        QSignalSpy messages(&touchpad, &MessageBus::messageReceived);
        QSignalSpy raises(&touchpad, &MessageBus::raiseRequested);
        QVERIFY(MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 42, 4321));
        QVERIFY(MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 1234, 4321));
        QVERIFY(MessageBus::raise(QStringLiteral("Touch pad")));
        QVERIFY(test::waitUntil([&] { return messages.size() == 2 && raises.size() == 1; }));
        QCOMPARE(messages.at(0).at(1).toUInt(), 0x8750u);
        QCOMPARE(messages.at(0).at(2).toLongLong(), 42);
        QCOMPARE(messages.at(0).at(3).toLongLong(), 4321);
        QCOMPARE(messages.at(1).at(2).toLongLong(), 1234);
        touchpad.unregisterCaption(QStringLiteral("Touch pad"));
        QVERIFY(!MessageBus::exists(QStringLiteral("Touch pad")));
        QVERIFY(!MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 1, 4321));
    }

    void aReceiverInAModalBoxOutlivesThePeer()
    {
        // The receiver shows a modal box. While the box is open the peer
        // that posted goes (its connection closes) and another peer posts
        // and asks for the front; those wait until the box is closed. The
        // box closes only once the receiver has freed its end of the gone
        // peer's connection: a receiver that read on from that connection
        // after its handler would read what was freed.
        test::TestInstall install(false);
        const QString caption = QStringLiteral("Korvan ICE  V1.02");
        MessageBus programmer;
        QVERIFY(programmer.registerCaption(caption));
        test::BusPeer first(caption);
        QVERIFY(first.connected());
        test::ModalPrompter prompter;
        QList<QPointer<QLocalSocket>> firstEnd;
        bool moreTaken = false;
        prompter.boxOpenUntil = [&] {
            if (firstEnd.isEmpty()) {
                for (QLocalSocket* end : programmer.findChildren<QLocalSocket*>())
                    firstEnd << end;
                first.leave();
                moreTaken = MessageBus::post(caption, 0x8750, 2, 4321) && MessageBus::raise(caption);
            }
            return std::all_of(firstEnd.begin(), firstEnd.end(), [](const QPointer<QLocalSocket>& e) { return e.isNull(); });
        };
        QList<qint64> got;
        connect(&programmer, &MessageBus::messageReceived, &programmer,
            [&](const QString&, quint32, qint64 wParam, qint64) {
                got << wParam;
                prompter.messageBox(Prompter::Warning, QStringLiteral("open file not found"), QStringLiteral("box"),
                    Prompter::Ok);
            });
        int raised = 0;
        connect(&programmer, &MessageBus::raiseRequested, &programmer, [&] { ++raised; });
        QVERIFY(first.post(0x8750, 1, 4321));
        QVERIFY(test::waitUntil([&] { return got.size() == 2 && raised == 1; }));
        QCOMPARE(got, (QList<qint64>{1, 2}));
        // The first peer's connection was there when the box opened, and gone
        // when it closed.
        QCOMPARE(firstEnd.size(), 1);
        QVERIFY(moreTaken);
        QCOMPARE(prompter.count(QStringLiteral("box")), 2);
        // One delivery at a time: the second message waited for the box.
        QCOMPARE(prompter.mostBoxesOpen, 1);
    }

    void aReceiverThatEndsTheBusStopsTheDelivery()
    {
        test::TestInstall install(false);
        auto* touchpad = new MessageBus;
        QVERIFY(touchpad->registerCaption(QStringLiteral("Touch pad")));
        int got = 0;
        connect(touchpad, &MessageBus::messageReceived, touchpad, [&] {
            ++got;
            // The window that owned the bus closes.
            delete touchpad;
            touchpad = nullptr;
        });
        QVERIFY(MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 1, 4321));
        QVERIFY(MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 2, 4321));
        QVERIFY(test::waitUntil([&] { return got == 1; }));
        QTest::qWait(50);
        QCOMPARE(got, 1);
        QVERIFY(!MessageBus::exists(QStringLiteral("Touch pad")));
    }

    void aPeerThatIsNotOneOfOursIsDropped()
    {
        // Bytes that are not frames end that connection only; what came
        // before them in whole frames is still delivered.
        test::TestInstall install(false);
        MessageBus touchpad;
        QVERIFY(touchpad.registerCaption(QStringLiteral("Touch pad")));
        QSignalSpy messages(&touchpad, &MessageBus::messageReceived);
        const QString socketPath = QDir(install.busFolder()).entryList(QDir::System | QDir::Files).value(0);
        QLocalSocket peer;
        const int fd = connectTo(QDir(install.busFolder()).filePath(socketPath));
        QVERIFY(fd >= 0);
        QVERIFY(peer.setSocketDescriptor(fd));
        const QByteArray frame = test::BusPeer::frame(1, 0x8750, 7, 4321);
        peer.write(frame + QByteArray(25, 'x') + frame);
        QVERIFY(peer.waitForBytesWritten(1000));
        QVERIFY(test::waitUntil([&] { return messages.size() == 1 && peer.state() == QLocalSocket::UnconnectedState; }));
        QCOMPARE(messages.at(0).at(2).toLongLong(), 7);
        QCOMPARE(messages.at(0).at(3).toLongLong(), 4321);
        QTest::qWait(20);
        QCOMPARE(messages.size(), 1);
        QVERIFY(MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 8, 4321));
        QVERIFY(test::waitUntil([&] { return messages.size() == 2; }));
    }

    void staleSocketOfADeadProgramIsNotFound()
    {
        test::TestInstall install(false);
        {
            MessageBus gone;
            QVERIFY(gone.registerCaption(QStringLiteral("Korvan ICE  V1.02")));
            // Leave the socket file behind as a crashed program would.
            const QStringList files = QDir(install.busFolder()).entryList(QDir::System | QDir::Files);
            QCOMPARE(files.size(), 1);
        }
        QVERIFY(!MessageBus::exists(QStringLiteral("Korvan ICE  V1.02")));
    }

    void refusesAFolderOthersCanReach()
    {
        test::TestInstall install(false);
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0777);
        QString error;
        QVERIFY(MessageBus::busFolder(&error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("not a private folder")));
        MessageBus bus;
        QVERIFY(!bus.registerCaption(QStringLiteral("Touch pad")));
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0700);
        QVERIFY(bus.registerCaption(QStringLiteral("Touch pad")));
    }

    // A folder that is not private: the program's bus tells the user once,
    // naming the folder and how to choose another; once the folder is
    // private again the bus can be used.
    void aFolderOthersCanReachIsToldOnce()
    {
        test::TestInstall install(false);
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0755);
        ScriptedPrompter prompter;
        MessageBus bus;
        QVERIFY(!bus.checkFolder(prompter));
        QVERIFY(!bus.checkFolder(prompter));
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.last()->caption, QStringLiteral("message folder"));
        QCOMPARE(prompter.last()->icon, Prompter::Warning);
        QVERIFY(prompter.last()->text.startsWith(install.busFolder() + QStringLiteral(": not a private folder of this user.\n")));
        QVERIFY(prompter.last()->text.contains(QStringLiteral("set KORVAN_BUS_DIR to a folder of your own with mode 0700")));
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0700);
        QVERIFY(bus.checkFolder(prompter));
        QCOMPARE(prompter.records.size(), 1);
    }

    // Any bus folder a user may set works, however long its path (a socket
    // address holds 107 bytes, a folder alone may take more): the programs,
    // in this process and in another, register, are found, posted to and
    // raised; their sockets lie in that folder and go with them.
    // The rows' folders grow from a short one, wherever TMPDIR lies: the
    // test's own folder when it is short, else one of its own in /tmp; the
    // first row is that folder itself, where the sockets' paths fit a
    // socket address.
    void aBusFolderOfAnyLengthWorks_data()
    {
        QTest::addColumn<int>("length");
        QTest::addRow("a short folder") << 0;
        for (int n : {107, 108, 200, 1000})
            QTest::addRow("%d characters", n) << n;
    }
    void aBusFolderOfAnyLengthWorks()
    {
        QFETCH(int, length);
        test::TestInstall install(false);
        const test::ShortFolder shortRoot(install.busFolder(), 40);
        const QString root = shortRoot.path();
        QVERIFY(!root.isEmpty());
        const QString folder = length == 0 ? root : test::longFolder(root, length);
        QCOMPARE(folder.size(), length == 0 ? root.size() : length);
        qputenv("KORVAN_BUS_DIR", QFile::encodeName(folder));

        const QString caption = QStringLiteral("Korvan ICE  V1.02");
        PeerProgram peer(caption);
        QVERIFY(peer.started());
        const qint64 pid = peer.pid();
        QVERIFY(test::waitUntil([&] { return MessageBus::exists(caption) || !peer.running(); }));
        QCOMPARE(MessageBus::owners(caption), QList<qint64>{pid});
        QVERIFY(MessageBus::post(caption, 0x8750, 1234, 4321));
        QVERIFY(MessageBus::raise(caption));

        MessageBus touchpad;
        QVERIFY(touchpad.registerCaption(QStringLiteral("Touch pad")));
        QSignalSpy messages(&touchpad, &MessageBus::messageReceived);
        QSignalSpy raises(&touchpad, &MessageBus::raiseRequested);
        QVERIFY(MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 42, 4321));
        QVERIFY(MessageBus::raise(QStringLiteral("Touch pad")));
        QVERIFY(test::waitUntil([&] { return messages.size() == 1 && raises.size() == 1; }));
        QCOMPARE(messages.at(0).at(2).toLongLong(), 42);
        const QStringList sockets = QDir(folder).entryList(QDir::System | QDir::Files);
        QCOMPARE(sockets.size(), 2);
        // The short folder's sockets are reached by their paths.
        for (const QString& socket : sockets)
            QVERIFY(length > 0 || QFile::encodeName(folder + QLatin1Char('/') + socket).size() < int(sizeof(sockaddr_un::sun_path)));

        touchpad.unregisterCaption(QStringLiteral("Touch pad"));
        QVERIFY(!MessageBus::exists(QStringLiteral("Touch pad")));
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QVERIFY(peer.waitForEnd());
        QVERIFY(test::waitUntil([&] { return !MessageBus::exists(caption); }));
        QVERIFY(QDir(folder).entryList(QDir::System | QDir::Files).isEmpty());
    }

    // A caption whose socket cannot be made (here: no descriptor left) is
    // told once for the program's bus, naming the bus folder and
    // KORVAN_BUS_DIR; the program is not on the bus, and is once there is
    // room again.
    void aCaptionThatCannotBeRegisteredIsToldOnce()
    {
        test::TestInstall install(false);
        ScriptedPrompter prompter;
        MessageBus bus;
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        const int lowest = ::dup(0);
        QVERIFY(lowest >= 0);
        ::close(lowest);
        rlimit none = old;
        none.rlim_cur = rlim_t(lowest);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &none), 0);
        const bool touchpad = bus.registerCaption(QStringLiteral("Touch pad"), prompter);
        const bool programmer = bus.registerCaption(QStringLiteral("Korvan ICE  V1.02"), prompter);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &old), 0);
        QVERIFY(!touchpad);
        QVERIFY(!programmer);
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.last()->caption, QStringLiteral("message folder"));
        QCOMPARE(prompter.last()->icon, Prompter::Warning);
        QVERIFY2(prompter.last()->text.startsWith(install.busFolder() + QStringLiteral(": this program's socket cannot be "
                                                                                   "made there (")
                     + QString::fromLocal8Bit(std::strerror(EMFILE)) + QStringLiteral(").\n")),
            qPrintable(prompter.last()->text));
        QVERIFY(prompter.last()->text.contains(QStringLiteral("set KORVAN_BUS_DIR to a folder of your own with mode 0700")));
        QVERIFY(!MessageBus::exists(QStringLiteral("Touch pad")));
        QVERIFY(bus.registerCaption(QStringLiteral("Touch pad"), prompter));
        QVERIFY(MessageBus::exists(QStringLiteral("Touch pad")));
        QCOMPARE(prompter.records.size(), 1);
    }

    // A program of one installation folder is found by the programs of that
    // folder: the same folder by another spelling (a link, a trailing
    // separator) is the same installation, another folder has programs of
    // its own.
    void programsOfAnInstallationFolderAreFoundByIt()
    {
        test::TestInstall install(false);
        const QString ide = MessageBus::ideCaption();
        MessageBus running;
        QVERIFY(running.registerCaption(ide));
        const QString link = install.path(QStringLiteral("../home-link"));
        QVERIFY(QFile::link(install.home(), link));
        bool sameFound = false;
        {
            test::AtHome same(link + QLatin1Char('/'));
            sameFound = MessageBus::exists(ide);
        }
        bool otherFound = true;
        {
            test::OtherInstall other(false);
            test::AtHome there(other.home());
            otherFound = MessageBus::exists(ide);
        }
        QVERIFY(sameFound);
        QVERIFY(!otherFound);
        QCOMPARE(MessageBus::owners(ide), QList<qint64>({QCoreApplication::applicationPid()}));
    }

    // Every name a program registers, finds, posts to or raises is its
    // installation folder's: with the same captions registered by the
    // programs of two folders on one bus, each folder's programs find,
    // message and raise their own only, and a folder without the program
    // finds none.
    void everyNameIsItsInstallationsName_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("programmer") << QStringLiteral("Korvan ICE  V1.02");
        QTest::newRow("touch-pad tool") << QStringLiteral("Touch pad");
        QTest::newRow("IDE") << MessageBus::ideCaption();
        QTest::newRow("IDE window") << QStringLiteral("Korvan ICE kf02 V2.0 [c:\\work\\kf02.asm]");
        QTest::newRow("single-chip sheet") << QStringLiteral("onesheetkf02");
        QTest::newRow("multi-chip sheet") << QStringLiteral("sheetdesk");
    }
    void everyNameIsItsInstallationsName()
    {
        QFETCH(QString, caption);
        test::TestInstall a(false);
        test::OtherInstall b(false);
        test::OtherInstall none(false);
        MessageBus programA, programB;
        QSignalSpy messagesA(&programA, &MessageBus::messageReceived);
        QSignalSpy raisesA(&programA, &MessageBus::raiseRequested);
        QSignalSpy messagesB(&programB, &MessageBus::messageReceived);
        QSignalSpy raisesB(&programB, &MessageBus::raiseRequested);
        QVERIFY(programA.registerCaption(caption));
        {
            test::AtHome atB(b.home());
            QVERIFY(!MessageBus::exists(caption));
            QVERIFY(MessageBus::owners(caption).isEmpty());
            QVERIFY(!MessageBus::post(caption, 0x8750, 2, 4321));
            QVERIFY(!MessageBus::raise(caption));
            QVERIFY(programB.registerCaption(caption));
            QVERIFY(MessageBus::post(caption, 0x8750, 2, 4321));
            QVERIFY(MessageBus::raise(caption));
        }
        {
            test::AtHome atNone(none.home());
            QVERIFY(!MessageBus::exists(caption));
            QVERIFY(!MessageBus::post(caption, 0x8750, 3, 4321));
        }
        QVERIFY(MessageBus::exists(caption));
        QVERIFY(MessageBus::post(caption, 0x8750, 1, 4321));
        QVERIFY(test::waitUntil([&] { return messagesA.size() == 1 && messagesB.size() == 1 && raisesB.size() == 1; }));
        QTest::qWait(20);
        QCOMPARE(messagesA.size(), 1);
        QCOMPARE(messagesA.at(0).at(0).toString(), caption);
        QCOMPARE(messagesA.at(0).at(2).toLongLong(), 1);
        QCOMPARE(raisesA.size(), 0);
        QCOMPARE(messagesB.size(), 1);
        QCOMPARE(messagesB.at(0).at(2).toLongLong(), 2);
        // Each folder's program ends on its own.
        programA.unregisterAll();
        QVERIFY(!MessageBus::exists(caption));
        test::AtHome atB(b.home());
        QVERIFY(MessageBus::exists(caption));
    }

    // A program whose process runs is found though it does not answer:
    // stopped (SIGSTOP) or hung in its event loop. A request to come forward
    // tells that it did not answer (waiting for it once, a stopped one not
    // at all); posts are not waited for. What is sent waits for it on one
    // connection: no queue of connections piles up at it. Once it ends it
    // is gone, with its socket.
    void aProgramThatDoesNotAnswerStillRuns()
    {
        test::TestInstall install(false);
        const QString caption = QStringLiteral("Touch pad");
        PeerProgram peer(caption);
        QVERIFY(peer.started());
        const qint64 pid = peer.pid();
        QVERIFY(test::waitUntil([&] { return MessageBus::exists(caption); }));
        QCOMPARE(MessageBus::owners(caption), QList<qint64>{pid});
        const QStringList sockets = QDir(install.busFolder()).entryList(QDir::System | QDir::Files);
        QCOMPARE(sockets.size(), 1);
        const QString socket = QDir(install.busFolder()).filePath(sockets.first());
        QVERIFY(MessageBus::post(caption, 0x8750, 7, 4321));
        QVERIFY(MessageBus::raise(caption));

        // Stopped: it runs and does not answer; one connection holds what
        // is sent to it.
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        QVERIFY(test::waitUntil([&] { return ProcessId::of(pid).stopped(); }));
        const int before = connectionsTo(socket);
        QVERIFY(before >= 1);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(MessageBus::exists(caption));
            QVERIFY(!MessageBus::raise(caption));
            QVERIFY(MessageBus::post(caption, 0x8750, 8, 4321));
        }
        QCOMPARE(MessageBus::owners(caption), QList<qint64>{pid});
        QVERIFY(connectionsTo(socket) <= before + 1);
        QCOMPARE(::kill(pid_t(pid), SIGCONT), 0);
        QVERIFY(test::waitUntil([&] { return MessageBus::raise(caption); }));

        // Hung in its event loop (the peer's message 1): the first request
        // waits for it in vain and leaves one connection; the next ones
        // neither wait nor queue another.
        QVERIFY(MessageBus::post(caption, 1, 0, 0));
        QVERIFY(test::waitUntil([&] { return !MessageBus::raise(caption); }));
        const int waiting = connectionsTo(socket);
        QVERIFY(waiting >= 2);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(MessageBus::exists(caption));
            QVERIFY(!MessageBus::raise(caption));
        }
        QCOMPARE(connectionsTo(socket), waiting);
        QCOMPARE(MessageBus::owners(caption), QList<qint64>{pid});

        // Ended: gone, its socket removed by the next look.
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QVERIFY(peer.waitForEnd());
        QVERIFY(test::waitUntil([&] { return !ProcessId::of(pid).alive(); }));
        QVERIFY(!MessageBus::exists(caption));
        QVERIFY(!QFile::exists(socket));
        QVERIFY(!MessageBus::raise(caption));
    }

    // The bars a program publishes are what the others' windows keep clear
    // of: another program asks it and gets them as they are now; this
    // process's own are not asked for. A program that does not answer
    // (stopped, hung) is left out, and one that did not answer is not
    // waited for again at the next window.
    void barsOfTheOtherProgramsAreAskedFor()
    {
        test::TestInstall install(false);
        QVERIFY(MessageBus::barsOfOthers().isEmpty());
        MessageBus own;
        QVERIFY(own.publishBars([] { return QRect(0, 0, 1366, 60); }, [] { return true; }));
        QVERIFY(MessageBus::barsOfOthers().isEmpty());

        const QRect ide(-4, 0, 1374, 84);
        PeerProgram peer(QStringLiteral("emudesk"), ide);
        QVERIFY(peer.started());
        QVERIFY(test::waitUntil([&] { return MessageBus::barsOfOthers() == QList<QRect>{ide}; }));

        QCOMPARE(::kill(pid_t(peer.pid()), SIGSTOP), 0);
        QVERIFY(test::waitUntil([&] { return ProcessId::of(peer.pid()).stopped(); }));
        QVERIFY(MessageBus::barsOfOthers().isEmpty());
        QCOMPARE(::kill(pid_t(peer.pid()), SIGCONT), 0);

        // Hung in its event loop: left out.
        QVERIFY(MessageBus::post(QStringLiteral("emudesk"), 1, 0, 0));
        QVERIFY(test::waitUntil([&] { return MessageBus::barsOfOthers().isEmpty(); }));
        QVERIFY(MessageBus::barsOfOthers().isEmpty());
    }

    // A program busy outside its event loop when it is asked for its bars,
    // or told that this one's moved, answers nothing in time: once it
    // answers again, its late answer is told here as a move of its bars
    // (barsOfOthersMoved), and it hears the move it was told (each would
    // otherwise leave a window under the other's bars for good).
    void aBusyProgramsBarsAndTheMovesToldItArriveLate()
    {
        test::TestInstall install(false);
        MessageBus own;
        QVERIFY(own.publishBars([] { return QRect(0, 0, 600, 20); }, [] { return false; }));
        QSignalSpy late(&own, &MessageBus::barsOfOthersMoved);
        const QRect ide(0, 20, 1366, 48);
        const QString heard = install.path(QStringLiteral("heard.txt"));
        PeerProgram peer(QStringLiteral("emudesk"), ide, {}, {}, heard);
        QVERIFY(peer.started());
        QVERIFY(test::waitUntil([&] { return MessageBus::barsOfOthers() == QList<QRect>{ide}; }));

        QVERIFY(MessageBus::post(QStringLiteral("emudesk"), 3, 0, 0));
        QVERIFY(test::waitUntil([&] { return QFile::exists(heard + QStringLiteral(".busy")); }));
        QVERIFY(MessageBus::barsOfOthers().isEmpty());
        // Every number another, as a move told with two of them swapped
        // would be heard otherwise.
        const QRect moved(12, 34, 602, 44);
        MessageBus::tellBarsMoved(moved);
        QVERIFY(late.isEmpty());
        QFile go(heard + QStringLiteral(".go"));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();

        QVERIFY(test::waitUntil([&] { return !late.isEmpty(); }));
        QCOMPARE(late.size(), 1);
        QCOMPARE(late.first().first().toRect(), ide);
        QVERIFY(test::waitUntil([&] {
            QFile f(heard);
            return f.open(QIODevice::ReadOnly) && f.readAll() == "12,34,602,44\n";
        }));
        // Answering again, it is asked at the next window as before.
        QCOMPARE(MessageBus::barsOfOthers(), QList<QRect>{ide});
    }

    // A program whose windows all closed, or that ends, hands the keyboard
    // to another program that runs: the one running longest first, on to
    // the next while one has no window to take it; this process's own
    // programs are not asked.
    void theKeyboardGoesToAProgramThatRuns()
    {
        test::TestInstall install(false);
        QVERIFY(!MessageBus::handKeyboardToOthers());
        MessageBus own;
        bool ownAsked = false;
        QVERIFY(own.publishBars([] { return QRect(0, 0, 1366, 60); }, [&ownAsked] { return ownAsked = true; }));
        const QString took = install.path(QStringLiteral("took.txt"));
        const QRect bars(0, 0, 600, 20);
        // The first has no window for it; the second takes it, the third
        // (started last) is not asked.
        PeerProgram first(QStringLiteral("first"), bars);
        QVERIFY(first.started());
        QVERIFY(test::waitUntil([&] { return MessageBus::barsOfOthers().size() == 1; }));
        PeerProgram second(QStringLiteral("second"), bars, took);
        QVERIFY(second.started());
        QVERIFY(test::waitUntil([&] { return MessageBus::barsOfOthers().size() == 2; }));
        PeerProgram third(QStringLiteral("third"), bars, took);
        QVERIFY(third.started());
        QVERIFY(test::waitUntil([&] { return MessageBus::barsOfOthers().size() == 3; }));

        QVERIFY(MessageBus::handKeyboardToOthers());
        QFile f(took);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("second\n"));
        QVERIFY(!ownAsked);
    }

    // Two programs that open windows at the same moment ask each other for
    // their bars at once: each answers the other while it waits for its own
    // answer, and both get them (each waited out the other, took it for one
    // that does not answer, and left its bars out for the next ten
    // seconds: a window of the programmer opened over the IDE's bars).
    void programsAskingEachOtherAtOnceBothGetTheirAnswers()
    {
        test::TestInstall install(false);
        const QRect own(0, 0, 600, 20);
        MessageBus bus;
        QVERIFY(bus.publishBars([own] { return own; }, [] { return false; }));
        const QRect ide(0, 20, 1366, 48);
        const QString asks = install.path(QStringLiteral("asks.txt"));
        PeerProgram peer(QStringLiteral("emudesk"), ide, {}, asks);
        QVERIFY(peer.started());
        QVERIFY(test::waitUntil([&] { return MessageBus::barsOfOthers() == QList<QRect>{ide}; }));

        // The peer asks without a pause from now on; so does this program.
        QVERIFY(MessageBus::post(QStringLiteral("emudesk"), 2, 0, 0));
        QVERIFY(test::waitUntil([&] { return QFileInfo(asks).size() > 0; }));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(MessageBus::barsOfOthers(), QList<QRect>{ide});
        QVERIFY(test::waitUntil([&] {
            QFile f(asks);
            return f.open(QIODevice::ReadOnly) && f.readAll().count('\n') > 5;
        }));
        QFile f(asks);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QCOMPARE(lines.first(), QByteArray("asking"));
        // Every ask of the peer's that ended got this program's bars.
        for (const QByteArray& line : lines.mid(1, lines.size() - 2))
            QCOMPARE(line, QByteArray("0,0,600,20"));
    }

    // A rectangle crosses the bus whole: each of its four numbers over the
    // whole range of a screen coordinate, negative ones and ones beyond 16
    // bits too.
    void barsCrossTheBusWhole_data()
    {
        QTest::addColumn<QRect>("bars");
        QTest::newRow("at the origin") << QRect(0, 0, 1, 1);
        QTest::newRow("a little left of the screen") << QRect(-4, 0, 1374, 84);
        QTest::newRow("beyond 16 bits") << QRect(-100000, 70000, 131072, 65537);
        QTest::newRow("just past 16 bits") << QRect(32768, -32769, 65536, 65535);
        QTest::newRow("near the ends of 32 bits") << QRect(-2147483000, 2147480000, 2000000, 3000);
    }
    void barsCrossTheBusWhole()
    {
        QFETCH(QRect, bars);
        test::TestInstall install(false);
        PeerProgram peer(QStringLiteral("emudesk"), bars);
        QVERIFY(peer.started());
        QVERIFY(test::waitUntil([] { return MessageBus::exists(QStringLiteral("emudesk")); }));
        QCOMPARE(MessageBus::barsOfOthers(), QList<QRect>{bars});
    }

    // A program of this process whose queue of connections is full (it
    // takes none) still runs: it is found, and a post to it fails at once
    // (it used to be taken for gone).
    void aProgramWithAFullQueueStillRuns()
    {
        test::TestInstall install(false);
        const QString caption = QStringLiteral("Korvan ICE  V1.02");
        // The socket name this process's program gets, held by a listener
        // that takes nothing.
        test::DeafProgram deaf(caption);
        QVERIFY(deaf.listening());
        QVERIFY(MessageBus::exists(caption));
        QCOMPARE(MessageBus::owners(caption), QList<qint64>{QCoreApplication::applicationPid()});
        QVERIFY(!MessageBus::post(caption, 0x8750, 1234, 4321));
        QVERIFY(!MessageBus::raise(caption));
        QVERIFY(MessageBus::exists(caption));
    }

    // A socket left by a program that ended, and one whose process id has
    // passed to another process since, are no programs: neither is found,
    // and both are removed.
    void socketsOfEndedProgramsAreRemoved()
    {
        test::TestInstall install(false);
        const QString caption = QStringLiteral("Touch pad");
        const QString path = socketOf(install, caption);
        QVERIFY(!path.isEmpty());
        const QStringList parts = QFileInfo(path).fileName().split(QLatin1Char('-'));
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts.at(1).toLongLong(), QCoreApplication::applicationPid());
        const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
        // An ended program: a process id no process has (above the
        // system's limit).
        const QString ended = folder + parts.at(0) + QStringLiteral("-99999999-1-1");
        // This process's id with another start: a program that ended, whose
        // id was given to this process since.
        const QString reused = folder + parts.at(0) + QStringLiteral("-%1-%2-1")
                                            .arg(QCoreApplication::applicationPid())
                                            .arg(ProcessId::self().started + 1);
        for (const QString& p : {ended, reused}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(!MessageBus::exists(caption));
        QVERIFY(MessageBus::owners(caption).isEmpty());
        QVERIFY(!QFile::exists(ended));
        QVERIFY(!QFile::exists(reused));
    }

    // What programs that are gone left in the bus folder goes at the next
    // program's start: the hidden names of programs killed between binding
    // their socket and naming it (they stayed for good), and the names of
    // programs killed once on the bus (they piled up until their caption
    // was looked up), of any caption and installation folder. Judged by
    // process and start: a live program's names stay, hidden or not, and so
    // does whatever is no socket or merely looks alike.
    void namesOfProgramsThatAreGoneGoAtTheNextStart()
    {
        test::TestInstall install(false);
        const QString folder = install.busFolder();
        const auto names = [&folder] { return QDir(folder).entryList(QDir::System | QDir::Files | QDir::Hidden); };
        const QRegularExpression hidden(QStringLiteral("^\\.[0-9a-f]{32}-([0-9]+)-[0-9]+-1\\.new$"));
        // A program killed at its bind leaves its hidden name; the next
        // program's start removes it, and when that one is killed once it
        // is on the bus, the start after removes its name too.
        const auto killedAtBind = [&](const QString& caption) {
            qputenv(kKillAtBindVariable, "1");
            PeerProgram peer(caption);
            qunsetenv(kKillAtBindVariable);
            // Its id, read while it runs.
            const qint64 pid = peer.pid();
            KORVAN_EXPECT(peer.started() && peer.waitForEnd());
            return pid;
        };
        const qint64 first = killedAtBind(QStringLiteral("Touch pad"));
        QCOMPARE(names().size(), 1);
        QCOMPARE(hidden.match(names().first()).captured(1).toLongLong(), first);
        QStringList gone;
        {
            PeerProgram later(QStringLiteral("emudesk"));
            QVERIFY(test::waitUntil([&] { return MessageBus::owners(QStringLiteral("emudesk")).contains(later.pid()); }));
            QCOMPARE(names().size(), 1);
            QVERIFY(!hidden.match(names().first()).hasMatch());
            gone = names();
            ::kill(pid_t(later.pid()), SIGKILL);
            QVERIFY(later.waitForEnd());
        }
        const qint64 third = killedAtBind(QStringLiteral("Touch pad"));
        QCOMPARE(names().size(), 1);
        QCOMPARE(hidden.match(names().first()).captured(1).toLongLong(), third);
        gone = names();
        // Names of programs that are gone, of another installation's key.
        const QString key = QString(32, QLatin1Char('a'));
        const ProcessId self = ProcessId::self();
        const QString later = QStringLiteral("%1-%2").arg(self.pid).arg(self.started + 1);
        for (const QString& name : {QStringLiteral(".%1-99999999-5-1.new").arg(key), QStringLiteral("%1-99999999-5-2").arg(key),
                 QStringLiteral("%1-%2-3").arg(key, later)}) {
            QVERIFY(leaveSocket(folder, name));
            gone << name;
        }
        // What stays: this live program's names, and what is no socket of
        // the pattern.
        const QString mine = QStringLiteral("%1-%2-%3").arg(key).arg(self.pid).arg(self.started);
        QStringList kept = {QStringLiteral(".%1-7.new").arg(mine), QStringLiteral("%1-8").arg(mine)};
        for (const QString& name : kept)
            QVERIFY(leaveSocket(folder, name));
        const QString dead = QStringLiteral("%1-99999999-5-").arg(key);
        const QStringList nearNames = {QString(32, QLatin1Char('A')) + QStringLiteral("-99999999-5-1"),
            QString(31, QLatin1Char('a')) + QStringLiteral("-99999999-5-1"), dead + QStringLiteral("1.new"),
            QLatin1Char('.') + dead + QStringLiteral("1"), dead + QStringLiteral("1-x"), dead + QStringLiteral("x"),
            key + QStringLiteral("-99999999-0-1")};
        for (const QString& name : nearNames)
            QVERIFY(leaveSocket(folder, name));
        kept << nearNames;
        QVERIFY(QDir(folder).mkdir(dead + QStringLiteral("10")));
        QFile plain(QDir(folder).filePath(dead + QStringLiteral("11")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(::mkfifo(QFile::encodeName(QDir(folder).filePath(dead + QStringLiteral("12"))).constData(), 0600) == 0);
        QVERIFY(leaveSocket(install.outsideFolder(), QStringLiteral("elsewhere")));
        QVERIFY(QFile::link(QDir(install.outsideFolder()).filePath(QStringLiteral("elsewhere")),
            QDir(folder).filePath(dead + QStringLiteral("13"))));
        kept << dead + QStringLiteral("10") << dead + QStringLiteral("11") << dead + QStringLiteral("12")
             << dead + QStringLiteral("13");

        // A program starts.
        MessageBus starting;
        QVERIFY(starting.registerCaption(QStringLiteral("Korvan ICE  V1.02")));
        QStringList now = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : gone)
            QVERIFY2(!now.contains(name), qPrintable(name));
        for (const QString& name : kept)
            QVERIFY2(now.contains(name), qPrintable(name));
        QCOMPARE(now.size(), kept.size() + 1);
        QVERIFY(QFileInfo(QDir(install.outsideFolder()).filePath(QStringLiteral("elsewhere"))).exists());
        QCOMPARE(MessageBus::owners(QStringLiteral("Korvan ICE  V1.02")), QList<qint64>{QCoreApplication::applicationPid()});
        QVERIFY(MessageBus::removeGoneNames().isEmpty());
    }

    void launcherResolvesSuitePrograms()
    {
        test::TestInstall install(false);
        const QString bin = install.path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile exe(bin + QStringLiteral("/emudesk"));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.write("#!/bin/sh\n");
        exe.close();
        exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner);
        const QByteArray oldBin = qgetenv("KORVAN_BIN_DIR");
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(bin));
        QCOMPARE(Launcher::resolveProgram(QStringLiteral("c:\\Program Files\\KORVAN ICE\\emudesk.exe")),
            bin + QStringLiteral("/emudesk"));
        QCOMPARE(Launcher::resolveProgram(QStringLiteral("EMUDESK.EXE")), bin + QStringLiteral("/emudesk"));
        QCOMPARE(Launcher::resolveProgram(QStringLiteral("nothing.exe")), QString());
        ProcessLauncher launcher;
        QString error;
        QVERIFY(!launcher.start(QStringLiteral("nothing.exe"), {}, QString(), &error, nullptr));
        QVERIFY(error.contains(QStringLiteral("nothing.exe")));
        qputenv("KORVAN_BIN_DIR", oldBin);
    }

    // A program that a tree names runs when it is the suite's or lies
    // inside the installation folder; one elsewhere (also reached by ".."
    // or through a link inside the folder) is refused, naming its path.
    void launcherStartsNoProgramOutsideTheInstallation()
    {
        test::TestInstall install(false);
        const QString out = QFileInfo(install.home()).absolutePath() + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(out));
        QVERIFY(QDir().mkpath(install.path(QStringLiteral("TOOLS"))));
        const auto program = [](const QString& path) {
            QFile exe(path);
            QVERIFY(exe.open(QIODevice::WriteOnly));
            exe.write("#!/bin/sh\n");
            exe.close();
            QVERIFY(exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner));
        };
        program(install.path(QStringLiteral("TOOLS/tool.exe")));
        program(out + QStringLiteral("/tool.exe"));
        QVERIFY(QFile::link(out + QStringLiteral("/tool.exe"), install.path(QStringLiteral("TOOLS/link.exe"))));
        QCOMPARE(Launcher::resolveProgram(QStringLiteral(R"(c:\Program Files\KORVAN ICE\TOOLS\tool.exe)")),
            install.path(QStringLiteral("TOOLS/tool.exe")));
        const QList<QPair<QString, QString>> refused = {
            {out + QStringLiteral("/tool.exe"), out + QStringLiteral("/tool.exe")},
            {QStringLiteral(R"(c:\Program Files\KORVAN ICE\..\outside\tool.exe)"),
                install.home() + QStringLiteral("/../outside/tool.exe")},
            {QStringLiteral(R"(c:\Program Files\KORVAN ICE\TOOLS\link.exe)"), install.path(QStringLiteral("TOOLS/link.exe"))},
        };
        for (const auto& [name, local] : refused) {
            QString why;
            QCOMPARE(Launcher::resolveProgram(name, &why), QString());
            QVERIFY2(why.startsWith(local + QStringLiteral(": not started")), qPrintable(why));
            ProcessLauncher launcher;
            QString error;
            QVERIFY(!launcher.start(name, {}, QString(), &error, nullptr));
            QCOMPARE(error, why);
        }
        QString why;
        QCOMPARE(Launcher::resolveProgram(QStringLiteral("nothing.exe"), &why), QString());
        QVERIFY(why.isEmpty());
    }
};

// Run with KORVAN_TEST_BUS_PEER set, this program is a program of the suite
// for the tests above: it registers the caption named and takes what comes;
// its message 1 makes it hang in its event loop.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kPeerVariable)) {
        QCoreApplication app(argc, argv);
        // Killed as the socket is bound under its hidden name.
        if (qEnvironmentVariableIsSet(kKillAtBindVariable))
            setCrashHook([](CrashPoint point, const QByteArray&) {
                if (point == CrashPoint::BusBound)
                    ::raise(SIGKILL);
            });
        MessageBus bus;
        const QString asksFile = qEnvironmentVariable(kPeerAsksVariable);
        const QString heardFile = qEnvironmentVariable(kPeerHeardVariable);
        QObject::connect(&bus, &MessageBus::barsOfOthersMoved, &bus, [heardFile](const QRect& r) {
            QFile f(heardFile);
            if (f.open(QIODevice::Append))
                (void)f.write(QStringLiteral("%1,%2,%3,%4\n").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toUtf8()); // the test reads what came
        });
        QObject::connect(&bus, &MessageBus::messageReceived, &bus, [asksFile, heardFile](const QString&, quint32 message) {
            if (message == 1)
                for (;;)
                    ::pause();
            if (message == 3) {
                QFile busy(heardFile + QStringLiteral(".busy"));
                if (!busy.open(QIODevice::WriteOnly))
                    return;
                busy.close();
                while (!QFile::exists(heardFile + QStringLiteral(".go")))
                    ::usleep(2000);
            }
            if (message == 2 && !asksFile.isEmpty()) {
                QFile f(asksFile);
                if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write("asking\n") < 0)
                    return;
                QElapsedTimer busy;
                busy.start();
                while (busy.elapsed() < 2000) {
                    QStringList got;
                    for (const QRect& r : MessageBus::barsOfOthers())
                        got << QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                    if (f.write(got.join(QLatin1Char(' ')).toUtf8() + '\n') < 0)
                        return;
                }
            }
        });
        // Its bars first: once its caption is there, so are they.
        const QStringList bars = qEnvironmentVariable(kPeerBarsVariable).split(QLatin1Char(','));
        const QString keyboardFile = qEnvironmentVariable(kPeerKeyboardVariable);
        const QString caption = qEnvironmentVariable(kPeerVariable);
        if (bars.size() == 4
            && !bus.publishBars([bars] { return QRect(bars[0].toInt(), bars[1].toInt(), bars[2].toInt(), bars[3].toInt()); },
                [keyboardFile, caption] {
                    if (keyboardFile.isEmpty())
                        return false;
                    QFile f(keyboardFile);
                    return f.open(QIODevice::Append) && f.write(caption.toUtf8() + '\n') > 0;
                }))
            return 3;
        if (!bus.registerCaption(qEnvironmentVariable(kPeerVariable)))
            return 2;
        return app.exec();
    }
    return korvan::test::runTests<MessageBusTest>(argc, argv);
}
#include "test_messagebus.moc"
