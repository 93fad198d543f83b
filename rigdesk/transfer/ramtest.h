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
std::optional<QByteArray> ramrecordpacket(const QString& line);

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

class RamTest : public QObject {
    Q_OBJECT
public:
    static constexpr int kHandshakeLimit = 100;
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

    // Hooks (called on the user-interface thread): the menu lock, and the
    // LCD upload window's `timergo`, whose tick advances `boardtickcounter`.
    std::function<void()> locktransfermenus;
    std::function<void()> unlocktransfermenus;
    std::function<void(bool)> settimergo;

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
    bool loadimages(const korvan::TreeNode* chip);
    // The images were loaded (or their load was tried) for this chip and
    // its image files as its keys name them now.
    bool imagesfor(const korvan::TreeNode* chip) const;

    enum class Start { Started, Busy, LinkFailed, WrongMode };
    // Who holds the transfer menus while a transfer runs: the transfer
    // itself (its start locks them, its end gives them back), or a caller
    // whose run of several transfers locked them and gives them back at its
    // own end (the ID writer), so they stay locked between its transfers.
    enum class Menus { Lock, HeldByCaller };
    // `startramread` and `startramwrite`: the port, the mode probe, the
    // menu lock and the thread. WrongMode leaves the port open for the
    // caller's report; Busy: a RAM transfer runs. A write may clear the
    // error window once the menus are locked, right before its thread.
    Start startramread(QThread::Priority priority, bool clearerrorsfirst = false, Menus menus = Menus::Lock);
    Start startramwrite(
        int mode, QThread::Priority priority, bool clearerrorsfirst = false, Menus menus = Menus::Lock);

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
    bool busy() const { return memoryupthreadstop.load() == 0 || memorywritethreadstop.load() == 0; }
    // Waits (real time) until no RAM thread runs.
    bool waitidle(int timeoutMs) const;
    RamShown shown() const;

signals:
    void changed();
    // `errorramthread`: the error window is to be shown.
    void errorwindow();

private:
    friend class RamThread;
    enum class Kind { Read, Write };
    Start start(Kind kind, int mode, QThread::Priority priority, bool clearerrorsfirst, Menus menus);
    void readthread(const std::atomic<bool>& terminated, bool lockedmenus);
    void writethread(const std::atomic<bool>& terminated, int mode, bool lockedmenus);
    using Hs = UploadHandshake;
    // `otphandshake` on the stop flag of its thread.
    Hs otphandshake(std::atomic<quint8>& stop);
    // The end of a thread, through the one end of every transfer: the bar
    // full only after a whole transfer, a station's run ended after any
    // other end, one message in the error window, the port closed, the
    // timer off, the menus given back when its start locked them, the stop
    // flag back to 1, and then the change announced.
    void endsteps(
        std::atomic<quint8>& stop, std::size_t bar, const emudesk::TransferOutcome& outcome, bool lockedmenus);
    void timergo(bool on);
    void buttonwrite(int mode);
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
