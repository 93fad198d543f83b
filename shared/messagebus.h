#pragma once
// Window captions and the private window message between the suite's
// programs, over local sockets in a per-user folder (mode 0700;
// KORVAN_BUS_DIR overrides it). A program registers its captions; any
// program can ask whether a caption is registered, post (message, wParam,
// lParam) to it, or ask it to come to the front. Receivers check what they
// get: a message is only a request.
//
// Every name on the bus is the name of a program of one installation folder
// (KORVAN_ICE_HOME, the one folder by whatever spelling): a caption is
// registered under the folder of the program that registers it and found,
// posted to and raised under the folder of the program that asks. Two
// installation folders that share the bus folder never see each other's
// programs, whatever the captions.
#include "shared/process.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <functional>

class QLocalSocket;

class QSocketNotifier;

namespace korvan {

class Prompter;

// The address of a socket in a folder, whatever the folder's length. A
// socket address holds at most 107 bytes of path, and a folder set by
// KORVAN_BUS_DIR (or a long XDG_RUNTIME_DIR or TMPDIR) may take more than
// that alone: such a folder is reached through a descriptor of it,
// "/proc/self/fd/<n>/<name>", which is short whatever the folder (the
// descriptor lives as long as the address). A name too long for even that
// has no address, and error() says so.
class SocketAddress {
public:
    SocketAddress(const QString& folder, const QString& name);
    explicit SocketAddress(const QString& path);
    ~SocketAddress();
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    [[nodiscard]] bool valid() const { return m_valid; }
    // Why there is no address.
    const QString& error() const { return m_error; }
    const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    socklen_t size() const { return socklen_t(sizeof(m_address)); }

private:
    void set(const QByteArray& path);
    sockaddr_un m_address{};
    int m_folder = -1;
    bool m_valid = false;
    QString m_error;
};

class MessageBus : public QObject {
    Q_OBJECT
public:
    explicit MessageBus(QObject* parent = nullptr);
    ~MessageBus() override;

    // The bus folder, created with mode 0700 when missing. Empty (with a
    // reason) when it exists but is not a private folder of this user.
    [[nodiscard]] static QString busFolder(QString* error = nullptr);

    // A program without its bus finds no other program's window and hears
    // no message: when the folder cannot be used the user is told, naming
    // the folder and KORVAN_BUS_DIR, once for this bus (the program's one).
    // True when the folder can be used.
    [[nodiscard]] bool checkFolder(Prompter& prompter);

    // Makes caption findable by the programs of this installation folder
    // and receives what they post to it. False, with why (naming the bus
    // folder), when the folder cannot be used or the caption's socket
    // cannot be made there. A socket is named by a short name in the bus
    // folder, reached by a short address whatever the folder's length.
    [[nodiscard]] bool registerCaption(const QString& caption, QString* error = nullptr);
    // The same for a program: a folder that cannot be used, or a caption
    // that cannot be registered, is told in a box that names the bus folder
    // and KORVAN_BUS_DIR, once for this bus, as checkFolder() tells it. The
    // result says whether the program is on the bus; the user has been told
    // when it is not.
    [[nodiscard]] bool registerCaption(const QString& caption, Prompter& prompter);
    void unregisterCaption(const QString& caption);
    void unregisterAll();
    QStringList captions() const { return m_servers.keys(); }
    // The sockets every bus of this process listens on now (their paths):
    // one of them removed by anyone else is a program cut off the bus.
    [[nodiscard]] static QStringList heldSockets();

    // Removes from the bus folder the names of programs that are gone: the
    // sockets named <caption key>-<process>-<start>-<serial>, and the hidden
    // names ".<that>.new" a program killed between binding its socket and
    // naming it left, whose process no longer runs (judged by its id and its
    // start, so a later process given the same id does not keep them).
    // Nothing else is touched: a live program's names, a link, a folder, a
    // file that is no socket, a name that merely looks alike. Each program
    // runs it once, as it first registers a caption; returns the names
    // removed.
    static QStringList removeGoneNames();

    // The IDE: emudesk registers it as it starts, and the programmer asks
    // for it before it starts an IDE.
    static QString ideCaption();

    // Whether a program of this installation folder registered caption and
    // its process still runs, whether or not it answers (FindWindow). No
    // connection is made: asking never waits on a program.
    [[nodiscard]] static bool exists(const QString& caption);
    // Posts to one program that registered caption, without waiting for
    // it: a program that does not answer yet (busy, starting, stopped)
    // takes the message when it answers. False when none runs.
    [[nodiscard]] static bool post(const QString& caption, quint32 message, qint64 wParam, qint64 lParam);
    // Asks the program that registered caption to come to the front and
    // waits up to kAnswerWaitMs for it to answer. False when none runs or
    // none answered (stopped, hung, busy): the request waits for it, and
    // while it has not answered, asking again does not wait.
    [[nodiscard]] static bool raise(const QString& caption);
    // The process ids of the running programs that registered caption.
    [[nodiscard]] static QList<qint64> owners(const QString& caption);

    // The menu and tool bars of the programs' main windows, which every
    // window of every program of the installation folder keeps clear of. A
    // program whose main window has bars publishes them: bars() tells where
    // they are now, in screen coordinates (an empty rectangle while they are
    // not shown); it is asked when another program opens a window. One
    // provider a bus; publishing again replaces it. takeKeyboard gives the
    // keyboard to a window of the program (true when one was there to take
    // it); another program asks for it when its last window closes.
    [[nodiscard]] bool publishBars(
        std::function<QRect()> bars, std::function<bool()> takeKeyboard, QString* error = nullptr);
    // Asks the other programs that publish bars, the one running longest
    // first, to take the keyboard, until one does: a program whose windows
    // all closed, or that ends, leaves it to a program that runs (where no
    // window manager gives it on). False when none took it.
    [[nodiscard]] static bool handKeyboardToOthers();
    // Whether this program runs longest of the programs that publish bars
    // (the one handKeyboardToOthers asks first): the one that takes the
    // keyboard where no program could hand it on (one was killed).
    [[nodiscard]] static bool runsLongest();
    // The bars the other programs published, as each tells them now (its
    // empty ones left out). A program that does not answer within
    // kBarsWaitMs is left out, and is not waited for again while it has not
    // answered; this process's own programs are not asked. Patient: each is
    // asked (again), and waited for up to kAnswerWaitMs: for a place that
    // stays (a main window that covers the room below the bars as it
    // opens), where a busy machine may hold a program's answer back. An
    // answer that comes after its wait, however late, is told on every bus
    // of this process as a move of those bars (barsOfOthersMoved).
    enum class BarsWait { Short, Patient };
    [[nodiscard]] static QList<QRect> barsOfOthers(BarsWait wait = BarsWait::Short);
    static constexpr int kBarsWaitMs = 300;
    // Tells the other programs that publish bars that bars of this
    // program's moved (where they are now): each looks at its windows
    // again (barsOfOthersMoved), so none lies under them. Nothing is waited
    // for: a busy program takes the news when it answers again.
    static void tellBarsMoved(const QRect& bars);

    // Marks this program's main window as on the screen, for the program
    // that started it (which waits for it, and tells the user of a start
    // that ended before it). False, with why, when the bus cannot be used.
    [[nodiscard]] bool markWindowUp(QString* error = nullptr);
    // Whether the program of caption has its main window on the screen:
    // the process given (also when it has ended since), or, with none
    // given, one of the programs that registered caption.
    [[nodiscard]] static bool windowUp(const QString& caption, const ProcessId& process = {});

    // How long a request to come forward waits for the program. A program
    // that does not answer gets one connection from this process, on which
    // what is sent to it waits, never a queue of them.
    static constexpr int kAnswerWaitMs = 2000;

signals:
    void messageReceived(const QString& caption, quint32 message, qint64 wParam, qint64 lParam);
    void raiseRequested(const QString& caption);
    // Another program's main window bars moved (tellBarsMoved), or came in
    // an answer that was late (barsOfOthers); where they are now, in screen
    // coordinates.
    void barsOfOthersMoved(const QRect& bars);

private:
    // A frame taken off a socket, waiting for its delivery.
    struct Delivery {
        QString caption;
        quint8 type = 0;
        quint32 message = 0;
        qint64 wParam = 0;
        qint64 lParam = 0;
    };
    struct Listener;
    void tellOnce(Prompter& prompter, const QString& problem);
    void acceptConnections(const QString& caption);
    void readFrames(const QString& caption, QLocalSocket* socket);
    // The answer frame to a question asked of caption.
    QByteArray answerTo(const QString& caption, quint32 question, qint64 wParam, qint64 lParam);
    // Takes the connections waiting on caption's socket, which carry
    // questions, and answers each question as it comes (also while this
    // process itself waits for another program's answer).
    void serveQuestions(const QString& caption);
    void answerQuestion(int fd);
    void dropQuestion(int fd);
    void deliverPending();
    QHash<QString, Listener*> m_servers;
    std::function<QRect()> m_bars;
    std::function<bool()> m_keyboard;
    // The connections taken whose question is still to come.
    struct Question {
        QString caption;
        QSocketNotifier* notifier = nullptr;
        QByteArray bytes;
    };
    QHash<int, Question> m_questions;
    QList<Delivery> m_pending;
    bool m_delivering = false;
    bool m_told = false;   // the user was told that the bus cannot be used
    bool m_swept = false;  // the names of programs that are gone were removed
};

} // namespace korvan
