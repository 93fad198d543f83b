#pragma once
// A model of the ICE board and the download board as the control programs
// see them over the serial line: it parses the frames from the byte tables
// of the protocol (with code of its own, not the programs' frame builders,
// so a wrong byte on the host side shows as a wrong answer), keeps real
// memories, answers through the modem lines and records everything in a
// transcript.
//
// Lines, by the position of the board's mode switch:
//   normal (ICE board):  CTS = answer line, DSR held high, RLSD = target stopped
//   OTP:                 CTS = answer line, DSR held high
//   download:            DSR = answer line, CTS held high
// So after the host's DTR probe, CTS set means "not in normal (or OTP)
// mode" and DSR set means "not in download mode".
//
// An answer: the board raises its answer line when a frame has been taken;
// at the host's next DTR rise it queues the reply bytes (if any) and drops
// the line. Reply bytes therefore always come before the line change that
// announces them.
//
// Safe to use from several threads (the host port's thread and a test).
#include "link/linepeer.h"
#include "tools/boardsim/corestep.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

namespace boardsim {

enum class BoardMode { Normal, Download, Otp };
// Which board it plays; only the default version record differs.
enum class BoardKind { Ice, Download };

// The memories a test can read and write.
enum class Space {
    Debug,    // read ops 0x70 (debug block at 0x7000) and 0x68 (register area of body type 1 at 0x7010)
    Register, // read op 0xE8
    Trace,    // read op 0x78
    Data,     // read op 0x50 in normal mode
    Lcd,      // read op 0x60
    Ram,      // target RAM in OTP mode: read op 0x50, record command 0x10
    Flash1,   // first flash: bank b at b * 0x10000
    Flash2,   // second flash: bank b at b * 0x10000
};

QString spaceName(Space space);
[[nodiscard]] bool spaceFromName(const QString& name, Space* space);
QString modeName(BoardMode mode);
// v as four upper-case hex digits ("00A3"), as the board's messages show
// an address.
QString hex4(quint16 v);
[[nodiscard]] bool modeFromName(const QString& name, BoardMode* mode);

// The most extra bytes an oversized reply carries: more than the largest
// receive cap of any read, and still a reply the board can build.
constexpr int kMaxOversizedReply = 65536;

struct Faults {
    bool noAnswer = false;    // frames are swallowed: no answer line, no memory or run change
    bool stuckAnswer = false; // the answer line rises and never falls (the reply still comes)
    int shortReply = -1;      // >= 0: every read reply carries at most this many bytes
    int oversizedReply = 0;   // > 0: every read reply carries this many extra bytes (kMaxOversizedReply at most)
    bool wrongMode = false;   // the lines say the switch is on the other mode
    int flipRam = -1;         // >= 0: an OTP-mode RAM read returns the byte at this address with every bit flipped
    // >= 0: the board dies, as an icesim whose process is killed, once it has
    // taken this many more frames (the last of them unanswered); 0: it is
    // dead. A dead board drops the host's line and lets no port open it
    // until the fault is cleared. faults() gives the frames still to come.
    int dieAfter = -1;
    // >= 0: the board answers this many more frames, then falls silent
    // (noAnswer on), as a board whose mode switch is flipped mid-transfer.
    int silentAfter = -1;
    // >= 0 (a Space): the board answers until the first normal-mode read of
    // that memory, then none (noAnswer on), as a board that falls silent
    // between a host's reads ("silent after the debug read": Data).
    int silentAt = -1;
    // >= 0 (a Space): normal-mode reads of that memory go unanswered; every
    // other frame is answered.
    int mute = -1;

    [[nodiscard]] bool any() const
    {
        return noAnswer || stuckAnswer || shortReply >= 0 || oversizedReply > 0 || wrongMode || flipRam >= 0
            || dieAfter >= 0 || silentAfter >= 0 || silentAt >= 0 || mute >= 0;
    }
};

struct Breakpoint {
    quint16 address = 0;
    quint16 password = 0xFFFF; // pass word as the frame gave it (pass count - 1; 0xFFFF = none)
    bool sent = false;         // a frame for the slot has arrived
};

struct TranscriptEntry {
    enum Kind {
        Connect,    // a host port opened the line
        Disconnect, // it closed the line
        Frame,      // a frame taken (bytes: the frame)
        BadFrame,   // bytes the board could not take as a frame (bytes: them)
        HostLine,   // a DTR or RTS edge (text "DTR 1" ...)
        BoardLine,  // a CTS, DSR or RLSD edge (text "CTS 1" ...)
        Reply,      // reply bytes queued for the host (bytes: them)
        Event,      // a change made from outside (test or control): mode, faults, target stop
    };
    Kind kind = Frame;
    QByteArray bytes;
    QString text;
};

class BoardModel : public korvan::link::LinePeer {
public:
    static constexpr int kSpaceSize = 0x10000;
    static constexpr int kFlashSize = 8 * 0x10000;
    static constexpr int kTranscriptLimit = 200000;

    explicit BoardModel(BoardKind kind = BoardKind::Ice, BoardMode mode = BoardMode::Normal);

    // The line (LinePeer).
    [[nodiscard]] bool connectHost() override;
    void disconnectHost() override;
    void hostBytes(const QByteArray& bytes) override;
    void hostDtr(bool high) override;
    void hostRts(bool high) override;
    quint32 currentLines() override;
    std::vector<Event> takeEvents() override;

    [[nodiscard]] bool hostConnected() const;
    [[nodiscard]] bool hostDtrLevel() const;
    [[nodiscard]] bool hostRtsLevel() const;

    // The mode switch.
    void setMode(BoardMode mode);
    BoardMode mode() const;

    void setFaults(const Faults& faults);
    Faults faults() const;
    // The board died (the fault dieAfter ran down to 0).
    [[nodiscard]] bool dead() const;

    // The target (normal mode). It starts stopped at 0.
    [[nodiscard]] bool targetRunning() const;
    [[nodiscard]] bool tracing() const;     // the run was started by a trace-go frame
    quint16 programCounter() const;
    int traceOption() const;  // of the last reset or trace-go frame: 0, 1, 2
    // The target stops at pc (as at a breakpoint): RLSD rises, the debug
    // block's bytes 10 and 11 take the program counter.
    void stopTarget(quint16 pc);
    // A running target stops at the address of a slot the host has set.
    // False when the target is not running or the slot is free.
    [[nodiscard]] bool hitBreakpoint(int slot);
    Breakpoint breakpoint(int slot) const;

    // The core whose program the target follows on Step and Go (corestep.h).
    // Auto: the table core after an 8-bit body download (records of more
    // than 8 bytes into the first flash's bank 0), else the 4-bit core when
    // a program word uses bits 14-15, else the RISC core.
    void setCore(Core core);
    Core core() const;
    Core effectiveCore() const;
    // How far a Go runs the program looking for a breakpoint before it is
    // taken to run on until Stop.
    static constexpr int kRunSteps = 1 << 18;

    // The memories. Reads past the end wrap within the space.
    QByteArray peek(Space space, quint32 address, int length) const;
    void poke(Space space, quint32 address, const QByteArray& bytes);

    // The modem lines as they stand now (CTS 0x10, DSR 0x20, RLSD 0x80).
    quint32 lines() const;

    // What happened on the line, oldest first.
    QList<TranscriptEntry> transcript() const;
    // The frames taken, in order (bad frames not included).
    QList<QByteArray> frames() const;
    // The transcript as text lines ("frame A8 55 55 01 00 go", "CTS 1", ...).
    QStringList transcriptLines() const;
    void clearTranscript();

    static QString transcriptLine(const TranscriptEntry& entry);
    static QString hex(const QByteArray& bytes);

private:
    struct Answer {
        bool up = false;
        bool replySent = false;
        QByteArray reply;
    };

    QByteArray& spaceLocked(Space space);
    const QByteArray& spaceLocked(Space space) const;
    quint32 linesLocked() const;
    void updateLinesLocked(quint32 before);
    void logLocked(TranscriptEntry::Kind kind, const QString& text, const QByteArray& bytes = {});
    void emitDataLocked(const QByteArray& bytes);
    void parseLocked();
    // Length of the frame at the front of the input: > 0 the length, 0 more
    // bytes needed, -1 the first byte starts no frame of this mode.
    int frameLengthLocked() const;
    void takeFrameLocked(const QByteArray& frame);
    void normalFrameLocked(const QByteArray& frame);
    void downloadFrameLocked(const QByteArray& frame);
    void otpFrameLocked(const QByteArray& frame);
    void answerLocked(const QByteArray& reply);
    QByteArray replyLocked(const QByteArray& memory, quint32 base, quint32 size, const QByteArray& frame) const;
    void stopTargetLocked(quint16 pc);
    // The board dies: the host's line goes dead at once.
    void dieLocked();
    void writeFlashLocked(QByteArray& flash, int bank, quint16 address, const QByteArray& data);
    void badFrameLocked(const QByteArray& frame, const QString& why);

    // The target running its program (boardrun.cpp).
    [[nodiscard]] bool erasedLocked(Core core, quint16 pc) const;
    ProgramWalk programWalkLocked() const;
    Core effectiveCoreLocked() const;
    quint16 nextPcLocked(quint16 pc);
    quint16 resetPcLocked() const;
    void runLocked();

    mutable std::mutex m_mutex;
    BoardMode m_mode;
    Faults m_faults;
    bool m_connected = false;
    bool m_dtr = false;
    bool m_rts = false;
    quint32 m_lastLines = 0;
    QByteArray m_input;
    Answer m_answer;
    std::vector<Event> m_events;

    bool m_running = false;
    bool m_tracing = false;
    quint16 m_pc = 0;
    int m_traceOption = 0;
    Breakpoint m_breakpoints[8];
    Core m_core = Core::Auto;
    std::vector<quint16> m_stack; // return addresses of the calls followed
    quint16 m_runPc = 0;          // where a run that found no breakpoint has got to,
    std::vector<quint16> m_runStack; // and its return addresses
    quint32 m_passes[8] = {};     // passes of each breakpoint in the current run
    int m_bodyRecordSize = 0;     // data bytes of the largest record into the first flash's bank 0 since its erase

    QByteArray m_debug, m_register, m_trace, m_data, m_lcd, m_ram, m_flash1, m_flash2;

    QList<TranscriptEntry> m_transcript;
};

} // namespace boardsim
