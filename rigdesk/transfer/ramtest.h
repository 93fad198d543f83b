#pragma once
// The programmer's RAM test through the board in OTP mode: three data
// images (Intel HEX records) written into the target's data RAM by
// `memorywritethread`, the first 256 bytes read back by `memoryupthread`
// into `ramimage` and a dump, the OTP-mode handshake after every frame, and
// the error texts of the RAM error window. The PIR serial-ID writer station
// runs all its RAM traffic through the same object.
//
// The starts belong to the user-interface thread (they may open the port
// and show a message); the two threads write the model under a lock and
// announce each change with a queued signal.
#include "rigdesk/transfer/boardlink.h"
#include "rigdesk/transfer/transferflags.h"
#include "rigdesk/transfer/windowends.h"

#include "link/transferend.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace korvan {
class Prompter;
class TreeNode;
} // namespace korvan

namespace rigdesk {

namespace ramtexts {
inline const QString switchToOtp = QStringLiteral("Please switch to otp mode,and repush the button again");
inline const QString otpTimeout = QStringLiteral("please switch to otp mode or set the power on");
// The ID writer station's run: its transfers are told under its name.
inline const QString station = QStringLiteral("ID writer station");
// The board fell silent under a transfer of the station's run (a poll, the
// ID write ...): again names what starts the run once more.
inline QString stationSilent(const QString& again, int boundMs)
{
    return station
        + QStringLiteral(": the board did not answer within %1 s; the run has ended.\n please check the board, its "
                         "power and its otp mode switch, and %2")
              .arg(QString::number(boundMs / 1000.0, 'f', 1), again);
}
inline const QString pressEnterAgain = QStringLiteral("press ENTER again");
inline const QString pressClearAgain = QStringLiteral("press Clear again");
inline const QString stationConnectFail = QStringLiteral(
    "ID writer station: the board's port could not be opened (the board is off, or its cable or port is gone); "
    "the run has ended.\n please check the port and the board, and press ENTER again");
inline const QString ramFileNotFound = QStringLiteral("\n ram write file not found.\n please confirm.\n");
// A line of an image that is not a record: nothing of the image is sent.
inline QString notARecord(int line, const QString& text)
{
    return QStringLiteral("line %1 of the RAM image is not a record, nothing was written: ").arg(line) + text;
}
inline const QString noRecord = QStringLiteral("the RAM image holds no record to write, nothing was written.");
// The selected chip names no file for an image.
inline const QString imageKeyCaption = QStringLiteral("ram write file not found");
inline QString noImageKey(const QString& chip, const QString& key)
{
    return QStringLiteral("The chip %1 has no RAM image: its key %2 names no file.\n please confirm.\n").arg(chip, key);
}
} // namespace ramtexts

// The write frame of one image line: 10, address low, address high, LL,
// 00 and the LL data bytes; nullopt when the line is not a data record
// (":", count, address, type, the data as hex pairs).
[[nodiscard]] std::optional<QByteArray> ramrecordpacket(const QString& line);

// What the RAM test window and the RAM error window show.
struct RamShown {
    QStringList readedit;                 // `memoryreadedit`
    // 0: `readmemoryprogress` / `readmemoryuplabel`; 1..3: the write bar and
    // label of image 1..3. A bar's value -1 is its maximum.
    std::array<int, 4> progress{};
    std::array<QString, 4> labels{QStringLiteral("0H"), QStringLiteral("0H"), QStringLiteral("0H"),
        QStringLiteral("0H")};
    QString page;                         // "edit", "edit2", "edit3sheet"
    QStringList errors;                   // `errorreadedit`
    int errorshows = 0;                   // how often the error window was brought up
};

// A run of RAM transfers that its caller holds (the ID writer station): the
// run holds the board's port and the menus from its start to its end, its
// transfers hold shares of its take of the line, and their failures are
// told in the run's words; a transfer that does not go through whole ends
// the run's take (the port closed and free at its own end).
struct RamRun {
    const korvan::link::LineHold* turn = nullptr;
    QString again;   // what starts the run once more ("press ENTER again")
};

class RamTest : public QObject {
    Q_OBJECT
public:
    static constexpr int kRamBytes = 256;

    RamTest(BoardLink& link, TransferFlags& flags, korvan::Prompter& prompter, QObject* parent = nullptr);
    ~RamTest() override;

    // The stop flags of `memoryupthread` and `memorywritethread`: 1 idle,
    // 0 running. "Memory Stop" and the ID writer's close set both to 1.
    std::atomic<quint8> memoryupthreadstop{1};
    std::atomic<quint8> memorywritethreadstop{1};
    // `ramlinkfailed`: set when a RAM transfer did not go through whole (a
    // time-out, a lost port, a Stop ...): the station's run that waits on
    // it ends. The ID writer clears it.
    std::atomic<quint8> ramlinkfailed{0};
    int ramwritemode() const { return m_writemode.load(); }

    // Hooks (called on the user-interface thread): the menu lock.
    std::function<void()> locktransfermenus;
    std::function<void()> unlocktransfermenus;

    // The three images (1 `memorywriteedit`, 2 `memorywriteedit2`, 3
    // `memorywriteedit3`); the window copies its edits in before a write.
    QStringList image(int mode) const;
    void setImage(int mode, const QStringList& lines);
    // The load of a chip's images: the files named by the chip's keys
    // (`emulatorpath` + "\" + the key's value), in the order 1, 2, 3; a
    // key the chip lacks (or leaves empty) or a missing file is reported
    // and ends the load. The images of the chip
    // loaded before are dropped first (an image not loaded holds two empty
    // lines), so no write sends another chip's image. True when all three
    // were loaded.
    [[nodiscard]] bool loadimages(const korvan::TreeNode* chip);
    // The images were loaded (or their load was tried) for this chip and
    // its image files as its keys name them now.
    [[nodiscard]] bool imagesfor(const korvan::TreeNode* chip) const;

    // Busy: a RAM transfer runs (or its thread is still ending); PortInUse:
    // another command holds the board's port.
    enum class [[nodiscard]] Start { Started, Busy, PortInUse, LinkFailed, WrongMode };
    // `startramread` and `startramwrite`: the port's turn, the port, the
    // mode probe, the menu lock and the thread. A transfer on its own takes
    // the port's turn and locks the menus, and its end gives both back; a
    // transfer of a run shares the run's turn and leaves the menus to it.
    // WrongMode and LinkFailed leave the port closed and free for the
    // caller's report; nothing is started then. A write may clear the error
    // window once the menus are locked, right before its thread.
    Start startramread(QThread::Priority priority, bool clearerrorsfirst = false, const RamRun* run = nullptr);
    Start startramwrite(int mode, QThread::Priority priority, bool clearerrorsfirst = false, const RamRun* run = nullptr);

    // The window's buttons.
    void readmemorybuttonClick();
    void writememorybuttonClick();
    void writememory2buttonClick();
    void writememory3buttonClick();
    void memorystopbuttonClick();

    // `ramimage`: byte n of the last read, -1 for a byte that did not arrive.
    int ramimage(int n) const;
    // To report a text: `ramerrortext` and `showiceerror` (the error window
    // comes up with the text as its new last line). Any thread.
    void reporterror(const QString& text);
    QString ramerrortext() const;
    // `errorreadedit` cleared. Any thread.
    void clearerrors();
    void setPage(const QString& page);
    // A bar's value (0 the read's, 1..3 the images' writes).
    void setProgress(int bar, int value);

    // A RAM transfer is under way (a stop flag reads 0).
    [[nodiscard]] bool busy() const { return memoryupthreadstop.load() == 0 || memorywritethreadstop.load() == 0; }
    // No RAM thread runs (nothing waits for it), and the window has taken
    // the end of the last.
    [[nodiscard]] bool idle() const;
    // A transfer of the window may start now: none runs, and the board's
    // port is free (the window's transfer buttons are shut otherwise).
    [[nodiscard]] bool canstart() const;
    RamShown shown() const;

signals:
    void changed();
    // `errorramthread`: the error window is to be shown.
    void errorwindow();

private:
    friend class RamThread;
    enum class Kind { Read, Write };
    // What a thread needs of its start: its turn on the port and, in a
    // run, the run's words.
    struct Job {
        Kind kind = Kind::Read;
        int mode = 0;
        korvan::link::LineHold turn;
        bool inrun = false;
        QString again;
    };
    Start start(Kind kind, int mode, QThread::Priority priority, bool clearerrorsfirst, const RamRun* run);
    void readthread(const std::atomic<bool>& terminated, Job& job);
    void writethread(const std::atomic<bool>& terminated, Job& job);
    using Hs = UploadHandshake;
    // `otphandshake` on the stop flag of its thread, within the bound of
    // the frame it answers (counted on the link's clock).
    Hs otphandshake(std::atomic<quint8>& stop, const korvan::link::WaitBound& bound);
    // A board silent past the bound: told in the window's words, or in the
    // run's.
    void silent(korvan::link::TransferOutcome& outcome, const Job& job, const korvan::link::WaitBound& bound) const;
    // The end of a thread, through the one end of every transfer: the bar
    // full only after a whole transfer, a station's run ended after any
    // other end, one message in the error window, the port closed and its
    // turn given back, the menus given back when its start locked them, the
    // stop flag back to 1, and then the change announced.
    void endsteps(std::atomic<quint8>& stop, std::size_t bar, const korvan::link::TransferOutcome& outcome, Job& job);
    // The button's start, and its refusal told.
    void buttonstart(Kind kind, int mode);
    template <typename F> void edit(F f)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            f(m_shown);
        }
        post();
    }
    void post();

    BoardLink& m_link;
    TransferFlags& m_flags;
    korvan::Prompter& m_prompter;
    std::atomic<int> m_writemode{1};
    WindowEnds m_ends;
    std::array<std::atomic<int>, kRamBytes> m_ramimage{};
    std::atomic<bool> m_closing{false};
    mutable std::mutex m_mutex;
    RamShown m_shown;
    std::array<QStringList, 3> m_images;
    QString m_imagesource;   // the chip and files the images came from; empty before the first load
    QString m_ramerrortext;
    std::vector<std::unique_ptr<QThread>> m_threads;
};

} // namespace rigdesk
