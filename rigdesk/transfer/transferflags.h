#pragma once
// The flags and counters the programmer's transfers share with the download
// window: the settle delay after a flash command, the queued chain, the
// mask watch tick counter, the once-per-run version checks; and the
// download window's timer state with the four jobs of one 10 ms tick.
//
// Everything a transfer thread reads or writes is atomic; the stopwatch and
// the settle counters belong to the user-interface thread.
#include <QtGlobal>

#include <array>
#include <atomic>
#include <cstddef>

namespace rigdesk {

// The download classes that check the board version record once per run
// of the program (the OTP writer's two classes share one byte).
enum class VersionCheckClass { bodythread, cpu4thread, maskthread, serialcircuit, serial2circuit, otpexe, Count };

struct TransferFlags {
    TransferFlags();
    TransferFlags(const TransferFlags&) = delete;
    TransferFlags& operator=(const TransferFlags&) = delete;

    // `settledelayflag`: 1 while a flash command settles; set by the
    // starters and the threads (armsettle), cleared by the window's timer
    // once the set delay has passed, or by the settle wait, which counts
    // the same delay on its own clock.
    std::atomic<quint8> settledelayflag{0};
    // The set settle delay (the window's "set": 0 s and 58 ticks, 580 ms).
    std::atomic<int> settledelayms{580};
    // One more at every arm: the timer counts each settle from its start.
    std::atomic<quint32> settlearms{0};
    void armsettle()
    {
        settlearms.fetch_add(1);
        settledelayflag.store(1);
    }
    // `queuedchainstate`: -1 idle, 0 requested, 1 "Mask Option Code"
    // started, 2 its thread ended, 3 the body download ("Download 8 bit"
    // for an 8-bit body, else "Download 4 bit") started.
    std::atomic<int> queuedchainstate{-1};
    // `masktickson`: 1 while a mask option download is watched;
    // `maskheartbeat`: 1 when its first erase was not answered within 100 ticks.
    std::atomic<quint8> masktickson{0};
    std::atomic<quint8> maskheartbeat{0};
    // `boardtickcounter`: the mask watch's 10 ms ticks (the download
    // window's timer), 0 .. 0xFFFE. It raises the heartbeat only; no wait
    // for the board is counted on it.
    std::atomic<int> boardtickcounter{0};
    // `onekeyabort`: set by the stop button; the one-key sequences end on it.
    std::atomic<quint8> onekeyabort{0};
    // `onekeycpu4flag`: 1 while a one-key sequence runs the 4-bit download.
    std::atomic<quint8> onekeycpu4flag{0};
    // `versioncheckdone`, one byte per class.
    std::array<std::atomic<quint8>, std::size_t(VersionCheckClass::Count)> versioncheckdone;
    // The program is closing: every wait of every thread ends.
    std::atomic<bool> shuttingdown{false};

    std::atomic<quint8>& versioncheck(VersionCheckClass c) { return versioncheckdone[std::size_t(c)]; }
    // `queuedchainstate` + 1 when it is 0 or more (the end of the mask and
    // 4-bit downloads).
    void advancequeuedchainfromthread();
    // A transfer lost its port: nothing that was to follow it runs (the
    // queued chain goes idle, a one-key sequence ends as on the stop
    // button), since the next transfer would only fail to open the port.
    void endchains();
};

// The user-interface side of the download window's timer.
struct DownloadTimerState {
    quint8 stopwatchrunning = 0;
    int stopwatchhundredths = 0;
    int stopwatchseconds = 0;
    int stopwatchminutes = 0;
    int stopwatchhours = 0;
    int settletickcount = 0;
    int settlesecondcount = 0;
    int settleseconds = 0;
    int settleticks = 58;
    quint32 settlecounted = 0;   // the arm the settle counters count for
};

// The settle delay the timer's state sets, in milliseconds.
int settledelayms(const DownloadTimerState& timer);

// What job 1 of a tick asks the window to run.
enum class ChainCommand { None, MaskOptionCode, DownloadBody };

// Job 1: the queued chain.
ChainCommand advancequeuedchain(std::atomic<int>& queuedchainstate);
// Job 2: the mask watch.
void advancemaskwatch(TransferFlags& flags);
// Job 3: the stopwatch; true when it counted (the display changes).
[[nodiscard]] bool advancestopwatch(DownloadTimerState& timer);
// Job 4: the settle delay.
void advancesettledelay(DownloadTimerState& timer, TransferFlags& flags);

// The stopwatch buttons: "start", "pause", "reset", "set".
void stopwatchstart(DownloadTimerState& timer);
void stopwatchpause(DownloadTimerState& timer);
void stopwatchreset(DownloadTimerState& timer);
void stopwatchset(DownloadTimerState& timer);

} // namespace rigdesk
