// icesim: the simulated ICE and download board on a Unix socket. Point a
// control program at it with KORVAN_COM1=sim:PATH (or KORVAN_COM2).
//
//   icesim --socket PATH [--mode normal|download|otp] [--board ice|download]
//          [--parent-pid PID]
//   icesim --socket PATH --send COMMAND
//
// The second form talks to a running board, as its front-panel switch and
// test hooks would: e.g. --send "mode download", --send "break 1"; --send
// help lists the commands.
//
// It prints "icesim ready PATH" once it listens, ends on SIGTERM or SIGINT,
// on the control command "quit", or when the process PID has ended.
#include "tools/boardsim/boardmodel.h"
#include "tools/boardsim/simcontrol.h"
#include "tools/boardsim/simserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    // A full pipe already holds a wake-up: a write that does not go in loses nothing.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("icesim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated ICE and download board on a Unix socket.\n"
                                                    "The board's control commands: icesim --socket PATH --send help"));
    parser.addHelpOption();
    const QCommandLineOption socketOption(QStringLiteral("socket"), QStringLiteral("The socket path."), QStringLiteral("path"));
    const QCommandLineOption modeOption(QStringLiteral("mode"), QStringLiteral("Mode switch: normal, download or otp."),
        QStringLiteral("mode"), QStringLiteral("normal"));
    const QCommandLineOption boardOption(QStringLiteral("board"), QStringLiteral("Board: ice or download."),
        QStringLiteral("board"), QStringLiteral("ice"));
    const QCommandLineOption parentOption(QStringLiteral("parent-pid"), QStringLiteral("End when this process has ended."),
        QStringLiteral("pid"));
    parser.addOption(socketOption);
    parser.addOption(modeOption);
    parser.addOption(boardOption);
    parser.addOption(parentOption);
    const QCommandLineOption sendOption(QStringLiteral("send"),
        QStringLiteral("Send one control command to the running board at --socket and print its answer."),
        QStringLiteral("command"));
    parser.addOption(sendOption);
    parser.process(app);

    QTextStream err(stderr);
    if (parser.value(socketOption).isEmpty()) {
        err << "icesim: --socket PATH is required\n";
        return 2;
    }
    // A relative path is under the working folder (not the local-socket
    // library's own folder), as for the ports that connect to it.
    const QString path = QFileInfo(parser.value(socketOption)).absoluteFilePath();
    if (parser.isSet(sendOption)) {
        boardsim::SimControl control(path);
        const QString answer = control.command(parser.value(sendOption));
        QTextStream(stdout) << answer << Qt::endl;
        return answer.startsWith(QLatin1String("error")) ? 1 : 0;
    }
    boardsim::BoardMode mode;
    if (!boardsim::modeFromName(parser.value(modeOption), &mode)) {
        err << "icesim: unknown mode " << parser.value(modeOption) << "\n";
        return 2;
    }
    const QString boardName = parser.value(boardOption);
    if (boardName != QLatin1String("ice") && boardName != QLatin1String("download")) {
        err << "icesim: unknown board " << boardName << "\n";
        return 2;
    }
    const boardsim::BoardKind kind = boardName == QLatin1String("ice") ? boardsim::BoardKind::Ice : boardsim::BoardKind::Download;

    boardsim::BoardModel board(kind, mode);
    boardsim::SimServer server(board);
    QString error;
    if (!server.listen(path, &error)) {
        err << "icesim: cannot listen on " << path << ": " << error << "\n";
        return 1;
    }
    QObject::connect(&server, &boardsim::SimServer::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // SIGTERM / SIGINT end the loop, so the socket file is removed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
            char c;
            // Only the wake-up counts: the loop ends whatever was read.
            [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
            app.quit();
        });
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
    }

    if (parser.isSet(parentOption)) {
        bool ok = false;
        const qint64 pid = parser.value(parentOption).toLongLong(&ok);
        if (!ok || pid <= 0) {
            err << "icesim: bad --parent-pid\n";
            return 2;
        }
        auto* watch = new QTimer(&app);
        QObject::connect(watch, &QTimer::timeout, &app, [&app, pid] {
            if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                app.quit();
        });
        watch->start(500);
    }

    QTextStream out(stdout);
    out << "icesim ready " << path << Qt::endl;
    const int status = app.exec();
    server.close();
    return status;
}
