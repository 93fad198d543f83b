// Downloads and reads back a full 8 KB body through icesim (the simulated
// board as a separate process on a Unix socket, as run.sh uses it), for the
// 8-bit OTP body (the OTP area E000-FFFF) and for a word-line body (4096
// words), and prints for each transfer the bytes on the wire per payload byte
// and the time taken against the time the same bytes need on a 38400-baud
// line (10 bits a byte). The downloads include the settle delay after each
// flash erase packet (0.58 s each), which the board's erase needs.
//
//   bench_objtransfer            (icesim is looked up beside this program)
#include "emudesk/icelink/objdownload.h"
#include "emudesk/icelink/objlines.h"
#include "shared/clock.h"
#include "shared/hextext.h"
#include "shared/prompter.h"
#include "tools/boardsim/simcontrol.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace korvan::link;
using namespace emudesk;

namespace {

// Both bodies hold this much: 0x2000 bytes from E000 to FFFF, or 4096 words of two bytes. It is
// also the divisor for the 8-bit read-back, so the bytes of the whole bank are still set against 8
// KB there.
constexpr int kPayload = 8192;
// A byte takes ten bit times on the line, which gives 3840 bytes a second; 8192 bytes alone need
// about 2.13 s.
constexpr double kLineBytesPerSecond = 38400.0 / 10.0;

// Window changes go nowhere; the lists the commands read are kept.
class ListView : public IceView {
public:
    // Lists are kept under "window.control". A Lines change replaces the list, an AppendLines
    // change extends it, and other kinds are dropped.
    void post(const UiChanges& changes) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const UiChange& c : changes) {
            const QString key = c.window + QLatin1Char('.') + c.control;
            if (c.kind == UiChange::Lines)
                m_lines[key] = c.lines;
            else if (c.kind == UiChange::AppendLines)
                m_lines[key] += c.lines;
        }
    }
    using IceView::post;
    // Returns a copy taken under the lock, so the caller's list stays as it is when more changes
    // arrive. A control that got no lines gives an empty list.
    QStringList lines(const QString& w, const QString& c)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines.value(w + QLatin1Char('.') + c);
    }

private:
    // Guards m_lines, so that post and lines may be called from different threads.
    std::mutex m_mutex;
    QHash<QString, QStringList> m_lines;
};

// Error texts go to stderr, which keeps them out of the figures on stdout.
class QuietErrors : public IceErrorSink {
public:
    void clearIceErrors() override {}
    void showIceError(const QString& text) override { std::fprintf(stderr, "error window: %s\n", qPrintable(text)); }
    void showIceNote(const QString& text) override { showIceError(text); }
};

// Answers every message with Ok at once, so no transfer waits for a user. The file, text and
// printer questions answer as if cancelled.
class AnswerOk : public korvan::Prompter {
public:
    Button messageBox(Icon, const QString& caption, const QString& text, Buttons) override
    {
        last = caption + QStringLiteral(": ") + text;
        return Ok;
    }
    Button messageDialog(Icon, const QString& text, Buttons) override
    {
        last = text;
        return Ok;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    QString inputText(const QString&, const QString&, const QString&, bool* ok) override
    {
        if (ok)
            *ok = false;
        return {};
    }
    bool choosePrinter(QPrinter&) override { return false; }
    bool chooseFont(QFont&) override { return false; }
    bool chooseColor(QColor&) override { return false; }
    QString last;
};

// Gives the transfer its input and hands it what was read back. It keeps a reference to the view,
// which must outlive it; main therefore declares the view first.
class BenchHost : public ObjTransferHost {
public:
    explicit BenchHost(ListView& view) : m_view(view) {}
    ChipFacts prepare() override { return {}; }
    std::optional<QString> chipkey(const QString& key) override
    {
        // The last folder here and the cadfile name below match BENCH/benchcad.txt, which main
        // writes under KORVAN_ICE_HOME. Change them together.
        if (key == QLatin1String("emulatorpath"))
            return QStringLiteral("c:\\Program Files\\KORVAN ICE\\BENCH\\");
        if (key == QLatin1String("cadfile"))
            return QStringLiteral("benchcad.txt");
        if (key == QLatin1String("iceswversion"))
            return QStringLiteral("00FF"); // the board's own: no version rewrite
        return std::nullopt;
    }
    QStringList objdownloadwritebox() override { return object; }
    // The read-back's lines come from the ListView, where they were posted, so there is no second
    // copy to keep in step.
    QStringList objuploadreadbox() override
    {
        return m_view.lines(icewin::pobjdownloadform, objctl::objuploadreadbox);
    }
    QStringList otpdownloadwritebox() override
    {
        return m_view.lines(objwin::pemudesk8bitforotp, otpctl::otpdownloadwritebox);
    }
    QStringList iceversionwrite() override { return {objtexts::defaultVersionRecord, QStringLiteral(":00000001FF")}; }
    QStringList& otptemplistbox() override { return m_cad; }
    int assembleanddownload() override { return 0; }
    void setassembleanddownload(int) override {}
    // Runs the function at once on the calling thread. Queuing it for the main thread would not
    // work: runOne sleeps there without processing events.
    void runonui(std::function<void()> fn) override { fn(); }
    QString currentfolder() override { return QDir::tempPath(); }

    // The text to download; main fills it before each download.
    QStringList object;

private:
    ListView& m_view;
    QStringList m_cad;
};

struct Wire {
    qint64 toBoard = 0;
    qint64 toHost = 0;
    qint64 total() const { return toBoard + toHost; }
};

// Adds up the simulator's own records since the last "clear". Each line of "frames" is one packet
// in hex, so "01 02 FF" counts 3 bytes to the board; a transcript line "reply 64 bytes" counts 64
// to the host, and other transcript lines are passed over.
Wire wireBytes(boardsim::SimControl& control)
{
    Wire w;
    const QStringList frames = control.value(QStringLiteral("frames")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& f : frames)
        w.toBoard += QByteArray::fromHex(f.toLatin1().replace(' ', "")).size();
    static const QRegularExpression reply(QStringLiteral("^reply (\\d+) bytes$"));
    const QStringList lines = control.value(QStringLiteral("transcript")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& l : lines) {
        const QRegularExpressionMatch m = reply.match(l);
        if (m.hasMatch())
            w.toHost += m.captured(1).toLongLong();
    }
    return w;
}

// For example, 16384 wire bytes are 2.00 per payload byte and need 4.267 s at 38400 baud; a run of
// 2133 ms then shows 50.0%. Above 100% the transfer took longer than the line alone would.
void report(const char* what, const Wire& w, qint64 ms)
{
    const double wire = double(w.total()) / kLineBytesPerSecond;
    std::printf("%-34s %7lld bytes out %7lld in  %5.2f wire bytes/payload byte  %7.3f s  (38400 baud: %7.3f s, %5.1f%%)\n",
        what, static_cast<long long>(w.toBoard), static_cast<long long>(w.toHost), double(w.total()) / kPayload,
        double(ms) / 1000.0, wire, 100.0 * double(ms) / 1000.0 / wire);
}

// Runs one transfer to its end and prints its row; false means that no row was printed.
bool runOne(ObjTransfer& transfer, RunControl& rc, boardsim::SimControl& control, bool download, const char* what)
{
    // Empties the simulator's records, or the bytes of the previous transfer would be counted
    // again.
    control.command(QStringLiteral("clear"));
    QElapsedTimer timer;
    timer.start();
    const ObjTransfer::Start s = download ? transfer.menuobjdownloadClick() : transfer.menuobjuploadClick();
    if (s != ObjTransfer::Start::Started) {
        std::fprintf(stderr, "%s did not start\n", what);
        return false;
    }
    // The click only starts the work, so this waits until no worker is running; lastend is read
    // after that. The 1 ms sleep is small against transfers of this size.
    while (rc.workers().running() > 0)
        QThread::msleep(1);
    // Taken before wireBytes queries the simulator, so those queries are not timed.
    const qint64 ms = timer.elapsed();
    if (transfer.lastend() != TransferEnd::Completed) {
        std::fprintf(stderr, "%s did not go through whole\n", what);
        return false;
    }
    report(what, wireBytes(control), ms);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("KORVAN_ICE_HOME", home.path().toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("BENCH"));
    QFile cad(QDir(home.path()).filePath(QStringLiteral("BENCH/benchcad.txt")));
    if (!cad.open(QIODevice::WriteOnly))
        return 1;
    // OTPSTART must agree with the first address of the 8-bit records generated below.
    cad.write("bench\r\ncad\r\nOTPSTART=E000\r\n");
    cad.close();

    const QString socket = QDir(home.path()).filePath(QStringLiteral("icesim.sock"));
    QProcess icesim;
    icesim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/icesim"),
        {QStringLiteral("--socket"), socket, QStringLiteral("--mode"), QStringLiteral("download"),
            QStringLiteral("--parent-pid"), QString::number(QCoreApplication::applicationPid())});
    // The socket is used only after icesim has printed its ready line.
    if (!icesim.waitForStarted(5000) || !icesim.waitForReadyRead(5000)
        || !icesim.readAllStandardOutput().startsWith("icesim ready")) {
        std::fprintf(stderr, "icesim did not start\n");
        return 1;
    }
    // The port leads to the same socket that SimControl uses, so the counts belong to these
    // transfers.
    qputenv("KORVAN_COM1", (QStringLiteral("sim:") + socket).toLocal8Bit());
    boardsim::SimControl control(socket);

    korvan::SystemClock clock;
    // bodytype1mode starts at 1 for the 8-bit body and is set to 0 before the word-line body.
    std::atomic<int> assembleok{1}, resetdone{0}, resetbusy{0}, gobusy{0}, tracebusy{0}, stepbusy{0}, gorunning{0},
        gothreadrunning{0}, tracerunning{0}, stoprequest{0}, steprefreshpending{0}, viewfocusrequest{0},
        icenoresponse{0}, debugreadfailed{0}, firstresetdone{0}, bodytype1mode{1}, risc8bitmode{0}, lcdrunstop{1},
        lcdcontinuousstop{1};
    // Filled by position: the order must follow the members of RunFlags.
    RunFlags flags{assembleok, resetdone, resetbusy, gobusy, tracebusy, stepbusy, gorunning, gothreadrunning,
        tracerunning, stoprequest, steprefreshpending, viewfocusrequest, icenoresponse, debugreadfailed,
        firstresetdone, bodytype1mode, risc8bitmode, lcdrunstop, lcdcontinuousstop};
    ListView view;
    QuietErrors errors;
    AnswerOk prompter;
    RunControl rc(clock, flags, view, errors);
    std::atomic<int> checked8{0}, checked4{0};
    BenchHost host(view);
    ObjTransfer transfer(rc, VersionFlags{checked8, checked4}, host, prompter);

    // The fixed seed gives the same data in every run, so figures can be compared between builds.
    QRandomGenerator random(42);
    std::printf("8 KB bodies through icesim; payload %d bytes\n", kPayload);

    // The 8-bit body: the OTP area E000-FFFF in 16-byte records.
    for (int a = 0xE000; a < 0x10000; a += 16) {
        // A record is the count 10 (16 bytes), the address, type 00 and the data; the first begins
        // ":10E00000". 512 records make the 8192 bytes.
        QString line = QStringLiteral(":10") + korvan::inttohex4(a) + QStringLiteral("00");
        for (int i = 0; i < 16; ++i)
            line += korvan::inttohex2(int(random.bounded(256)));
        host.object.append(line + QStringLiteral("00"));
    }
    host.object.append(QStringLiteral(":00000001FF"));
    // From here on ok short-circuits: after a failure the later transfers and compares are
    // skipped, since each builds on the one before.
    bool ok = runOne(transfer, rc, control, true, "8-bit download (E000-FFFF)");
    ok = ok && runOne(transfer, rc, control, false, "8-bit read-back (whole 64 KB bank)");
    ok = ok && transfer.menucompareobjdownloadanduploadClick().status == CompareOutcome::Same;

    // The word-line body: 4096 words.
    bodytype1mode = 0;
    // Replaces the 8-bit records, so none of them are left in the word-line download.
    host.object = {QString()};
    for (int a = 0; a < 0x1000; a += 8) {
        // A line is "@", the address of its first word and eight words, each after two blanks; 512
        // lines make 4096 words. The values stay below 0x4000, that is within 14 bits.
        QString line = QLatin1Char('@') + korvan::inttohex4(a);
        for (int i = 0; i < 8; ++i)
            line += QStringLiteral("  ") + korvan::inttohex4(int(random.bounded(0x4000)));
        host.object.append(line);
    }
    ok = ok && runOne(transfer, rc, control, true, "word-line download (4096 words)");
    ok = ok && runOne(transfer, rc, control, false, "word-line read-back");
    ok = ok && transfer.menucompareobjdownloadanduploadClick().status == CompareOutcome::Same;
    // FAILED also stands for a transfer that did not start or complete, not only for a difference
    // found.
    std::printf("compare after each read-back: %s\n", ok ? "ok" : "FAILED");

    // The run control is shut down while the simulated board still exists; only then is icesim
    // told to quit.
    rc.shutdown();
    control.command(QStringLiteral("quit"));
    icesim.waitForFinished(5000);
    return ok ? 0 : 1;
}
