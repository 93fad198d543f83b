/*
 * Plays the board's end of a serial line in memory. Host bytes gather in m_input, are cut into
 * frames by their first byte and the mode, and a frame that is accepted changes a memory or the
 * target and, except for run frames, raises the answer line. The reply waits in m_answer until DTR
 * rises, then joins the line changes in m_events, which takeEvents hands over. The public methods
 * that touch state hold m_mutex, which is not recursive, so the Locked methods expect it held and
 * must not call back into them. Code that alters what the lines depend on takes linesLocked first
 * and calls updateLinesLocked afterwards.
 */
#include "tools/boardsim/boardmodel.h"

#include "tools/boardsim/namedvalues.h"

#include <algorithm>

namespace boardsim {

namespace {

// Line bits, as the host reads them.
constexpr quint32 kCts = 0x10;
constexpr quint32 kDsr = 0x20;
constexpr quint32 kRlsd = 0x80;
// An offset into m_debug, not m_register, because read op 0x68 is served from the debug memory.
// stopTargetLocked puts the program counter at 7014 and 7015.
constexpr int kTableRegisterArea = 0x7010;

// QByteArray holds plain char, which may be signed: without the cast 0xA8 could read as -88 and
// spoil comparisons and shifts. The index must lie inside the array; callers rely on the length
// that frameLengthLocked has settled.
quint8 at(const QByteArray& b, int i)
{
    return quint8(b[i]);
}

// Run-control op codes of the normal mode and what they do.
enum class RunKind { None, Go, Stop, Step, Reset, TraceGo };
// The option is read for Reset and TraceGo rows; the 0 in the other rows is a filler. The name
// goes into the transcript text.
struct RunOp {
    quint8 op;
    RunKind kind;
    int option;
    const char* name;
};
// These codes must stay apart from the read ops and from 0x08..0x0F. frameLengthLocked asks this
// table first, so an op listed in both places would be cut at 5 bytes instead of 6.
constexpr RunOp kRunOps[] = {
    {0xA8, RunKind::Go, 0, "go"},
    {0x58, RunKind::Stop, 0, "stop"},
    {0x28, RunKind::Step, 0, "step"},
    {0x1A, RunKind::Reset, 0, "reset, trace option 0"},
    {0x18, RunKind::Reset, 1, "reset, trace option 1"},
    {0x19, RunKind::Reset, 2, "reset, trace option 2"},
    {0x3C, RunKind::TraceGo, 0, "trace go, trace option 0"},
    {0x39, RunKind::TraceGo, 1, "trace go, trace option 1"},
    {0x3A, RunKind::TraceGo, 2, "trace go, trace option 2"},
};

// Null means the op is no run op, so callers use the result as the test too. The pointer goes into
// the constant table and stays valid.
const RunOp* runOp(quint8 op)
{
    for (const RunOp& r : kRunOps) {
        if (r.op == op)
            return &r;
    }
    return nullptr;
}

// Normal-mode read ops and the memory each reads.
[[nodiscard]] bool normalReadSpace(quint8 op, Space* space)
{
    // On false *space is left untouched, so a caller may use it only after true. Two ops share the
    // debug memory; the address in the frame tells which part is wanted.
    switch (op) {
    case 0x70:
    case 0x68:
        *space = Space::Debug;
        return true;
    case 0xE8:
        *space = Space::Register;
        return true;
    case 0x78:
        *space = Space::Trace;
        return true;
    case 0x50:
        *space = Space::Data;
        return true;
    case 0x60:
        *space = Space::Lcd;
        return true;
    default:
        return false;
    }
}

[[nodiscard]] bool isFlashRead(quint8 op)
{
    // The mask drops bit 7, which picks the flash, and bits 0 to 2, which give the bank. 0xC3 &
    // 0x78 is 0x40: a read of the second flash, bank 3.
    return (op & 0x78) == 0x40; // 0x40..0x47, 0xC0..0xC7
}

[[nodiscard]] bool isFlashCommand(quint8 op)
{
    // Bank bits are let through here although the first group must carry a bare select. A frame
    // starting with 0x21 is thus taken whole at 36 bytes and refused once, not picked apart byte
    // by byte.
    return (op & 0x78) == 0x20; // 0x20..0x27, 0xA0..0xA7
}

[[nodiscard]] bool isRecordCommand(quint8 op, bool ram)
{
    // OTP mode has records for RAM alone, download mode for RAM and both flashes. 0x10 needs its
    // own test because 0x10 & 0x78 is 0x10, not 0.
    if (ram)
        return op == 0x10;
    return (op & 0x78) == 0x00 || op == 0x10; // 0x00..0x07, 0x80..0x87, RAM 0x10
}

// The reply length a read frame asks for: its count and multiplier bytes
// form a 16-bit number (low byte first); the board sends that many bytes
// less 16.
int replyLength(const QByteArray& frame)
{
    // Bytes 10 01 give 16 + 256 - 16 = 256. A count below 16, such as 05 00, would come out as -11
    // and is taken as 0, which gives an empty reply.
    const int n = at(frame, 3) + 256 * at(frame, 4) - 16;
    return n < 0 ? 0 : n;
}

} // namespace

QString hex4(quint16 v)
{
    return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper();
}

namespace {

// One table feeds the lookups in both directions, so the two cannot drift apart. A new Space needs
// a row here as well as a case in spaceLocked.
constexpr NamedValue<Space> kSpaceNames[] = {{Space::Debug, "debug"}, {Space::Register, "register"},
    {Space::Trace, "trace"}, {Space::Data, "data"}, {Space::Lcd, "lcd"}, {Space::Ram, "ram"},
    {Space::Flash1, "flash1"}, {Space::Flash2, "flash2"}};

constexpr NamedValue<BoardMode> kModeNames[] = {
    {BoardMode::Normal, "normal"}, {BoardMode::Download, "download"}, {BoardMode::Otp, "otp"}};

} // namespace

QString spaceName(Space space)
{
    return nameOf(kSpaceNames, space);
}

bool spaceFromName(const QString& name, Space* space)
{
    return valueOf(kSpaceNames, name, space);
}

QString modeName(BoardMode mode)
{
    return nameOf(kModeNames, mode);
}

bool modeFromName(const QString& name, BoardMode* mode)
{
    return valueOf(kModeNames, name, mode);
}

// The flashes start erased at FF because a record can only clear bits in them; the other memories
// start at zero. The kind is not kept: it matters for the version record alone.
BoardModel::BoardModel(BoardKind kind, BoardMode mode)
    : m_mode(mode),
      m_debug(kSpaceSize, 0),
      m_register(kSpaceSize, 0),
      m_trace(kSpaceSize, 0),
      m_data(kSpaceSize, 0),
      m_lcd(kSpaceSize, 0),
      m_ram(kSpaceSize, 0),
      m_flash1(kFlashSize, char(0xFF)),
      m_flash2(kFlashSize, char(0xFF))
{
    // The version record in bank 6 of the second flash: software version
    // 00FF, board code (04 ICE board, 03 download board), hardware version
    // 01, circuit code and version, filler FF.
    const quint8 record[6] = {0x00, 0xFF, quint8(kind == BoardKind::Ice ? 0x04 : 0x03), 0x01,
        quint8(kind == BoardKind::Ice ? 0x02 : 0x01), 0xFF};
    // The record lands at 0x60000 to 0x60005. A sector erase of that bank or a chip erase of the
    // second flash wipes it, and nothing puts it back.
    for (int i = 0; i < 6; ++i)
        m_flash2[6 * 0x10000 + i] = char(record[i]);
    m_lastLines = linesLocked();
}

// ---- memories ----------------------------------------------------------------

QByteArray& BoardModel::spaceLocked(Space space)
{
    // Lets both overloads share one switch. Casting the const away is sound because this overload
    // runs on a non-const object.
    return const_cast<QByteArray&>(static_cast<const BoardModel*>(this)->spaceLocked(space));
}

const QByteArray& BoardModel::spaceLocked(Space space) const
{
    switch (space) {
    case Space::Debug:
        return m_debug;
    case Space::Register:
        return m_register;
    case Space::Trace:
        return m_trace;
    case Space::Data:
        return m_data;
    case Space::Lcd:
        return m_lcd;
    case Space::Ram:
        return m_ram;
    case Space::Flash1:
        return m_flash1;
    case Space::Flash2:
        break;
    }
    // The last memory is returned after the switch, so the function has a return on every path
    // while the switch still names each Space without a default.
    return m_flash2;
}

// Works in any mode, ignores the faults and logs nothing. A length of zero or less gives an empty
// array. Both memory sizes are powers of two, so the wrap stays right even where the 32-bit
// address sum overflows.
QByteArray BoardModel::peek(Space space, quint32 address, int length) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QByteArray& m = spaceLocked(space);
    QByteArray out;
    out.reserve(qMax(length, 0));
    for (int i = 0; i < length; ++i)
        out.append(m[int((address + quint32(i)) % quint32(m.size()))]);
    return out;
}

// Stores the bytes as given, so in a flash it can also set bits, which a record cannot. Two bytes
// at FFFF of a 64 KiB memory go to FFFF and 0000.
void BoardModel::poke(Space space, quint32 address, const QByteArray& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray& m = spaceLocked(space);
    for (int i = 0; i < bytes.size(); ++i)
        m[int((address + quint32(i)) % quint32(m.size()))] = bytes[i];
}

// ---- lines -----------------------------------------------------------------

quint32 BoardModel::linesLocked() const
{
    // This returns before the run state is looked at, so RLSD stays low too, whatever the target
    // does.
    if (m_faults.wrongMode) {
        // The lines of the other switch position: a download-mode look
        // (CTS held high) for a normal or OTP board, a normal-mode look (DSR
        // held high) for a download board. Its own answer line is then
        // never seen to fall.
        return m_mode == BoardMode::Download ? kDsr : kCts;
    }
    // The levels are worked out afresh from mode, answer and run state. In normal mode a stopped
    // target with no answer gives DSR + RLSD = 0xA0, a raised answer makes it 0xB0, and a running
    // target with no answer gives 0x20.
    quint32 l = 0;
    if (m_mode == BoardMode::Download) {
        l |= kCts;
        if (m_answer.up)
            l |= kDsr;
    } else {
        l |= kDsr;
        if (m_answer.up)
            l |= kCts;
    }
    if (m_mode == BoardMode::Normal && !m_running)
        l |= kRlsd;
    return l;
}

// The caller passes the levels from before its change. The transcript gets a line per changed bit,
// the host a single event with all levels: 0xA0 to 0x20 differs in 0x80, so it logs "RLSD 0" and
// queues 0x20. With no change nothing is logged or queued.
void BoardModel::updateLinesLocked(quint32 before)
{
    const quint32 now = linesLocked();
    if (now == before)
        return;
    const struct {
        quint32 bit;
        const char* name;
    } names[] = {{kCts, "CTS"}, {kDsr, "DSR"}, {kRlsd, "RLSD"}};
    for (const auto& n : names) {
        if ((now ^ before) & n.bit)
            logLocked(TranscriptEntry::BoardLine, QStringLiteral("%1 %2").arg(QLatin1String(n.name)).arg((now & n.bit) ? 1 : 0));
    }
    m_lastLines = now;
    if (m_connected) {
        Event e;
        e.kind = Event::Lines;
        e.lines = now;
        m_events.push_back(e);
    }
}

quint32 BoardModel::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return linesLocked();
}

quint32 BoardModel::currentLines()
{
    // Takes no lock of its own: lines() locks, and locking m_mutex twice in one thread would hang.
    return lines();
}

void BoardModel::emitDataLocked(const QByteArray& bytes)
{
    logLocked(TranscriptEntry::Reply, QStringLiteral("reply %1 bytes").arg(bytes.size()), bytes);
    if (m_connected && !bytes.isEmpty()) {
        Event e;
        e.kind = Event::Data;
        e.data = bytes;
        m_events.push_back(e);
    }
}

// The swap empties the queue under the lock, so an event is handed out once and in the order it
// was queued.
std::vector<korvan::link::LinePeer::Event> BoardModel::takeEvents()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Event> out;
    out.swap(m_events);
    return out;
}

// ---- the host side of the line ------------------------------------------------

bool BoardModel::connectHost()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // One host at a time, and none on a dead board. The memories, the target and an answer still
    // up are kept from one connection to the next; only the line state below starts anew.
    if (m_connected || m_faults.dieAfter == 0)
        return false;
    m_connected = true;
    // Both levels start low, so the first hostDtr(true) counts as a rise.
    m_dtr = m_rts = false;
    m_input.clear();
    m_events.clear();
    logLocked(TranscriptEntry::Connect, QStringLiteral("host opens the line"));
    return true;
}

void BoardModel::disconnectHost()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_connected)
        return;
    // Closing the port drops the host's lines.
    if (m_dtr) {
        m_dtr = false;
        logLocked(TranscriptEntry::HostLine, QStringLiteral("DTR 0"));
    }
    if (m_rts) {
        m_rts = false;
        logLocked(TranscriptEntry::HostLine, QStringLiteral("RTS 0"));
    }
    // Has to come before the input is cleared, so that a frame cut off by the close still shows in
    // the transcript.
    if (!m_input.isEmpty())
        badFrameLocked(m_input, QStringLiteral("incomplete frame at close"));
    m_input.clear();
    m_connected = false;
    m_events.clear();
    logLocked(TranscriptEntry::Disconnect, QStringLiteral("host closes the line"));
}

bool BoardModel::hostConnected() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connected;
}

bool BoardModel::hostDtrLevel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dtr;
}

bool BoardModel::hostRtsLevel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rts;
}

void BoardModel::hostBytes(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_connected || m_faults.dieAfter == 0)
        return;
    // The host may send a frame in pieces of any size. Whatever does not yet make a full frame
    // stays in m_input for the next call.
    m_input.append(bytes);
    parseLocked();
}

void BoardModel::hostDtr(bool high)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only a change of level counts; a repeated level is neither logged nor taken as a new
    // acknowledgement.
    if (!m_connected || high == m_dtr || m_faults.dieAfter == 0)
        return;
    m_dtr = high;
    logLocked(TranscriptEntry::HostLine, QStringLiteral("DTR %1").arg(high ? 1 : 0));
    // A rise with no answer up, such as the host's first probe, is logged and has no other effect.
    if (!high || !m_answer.up)
        return;
    // The host took the answer: queue the reply, then drop the answer line
    // (unless it is stuck).
    if (!m_answer.replySent) {
        // With a stuck answer line m_answer.up stays true, and this flag keeps later DTR rises
        // from sending the same reply again.
        m_answer.replySent = true;
        if (!m_answer.reply.isEmpty())
            emitDataLocked(m_answer.reply);
        m_answer.reply.clear();
    }
    if (!m_faults.stuckAnswer) {
        // Taken while the answer is still up; taken after the next line it would equal the new
        // levels and the fall would go unseen.
        const quint32 before = linesLocked();
        m_answer.up = false;
        updateLinesLocked(before);
    }
}

void BoardModel::hostRts(bool high)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_connected || high == m_rts || m_faults.dieAfter == 0)
        return;
    // RTS is recorded for the transcript and hostRtsLevel; answers do not depend on it.
    m_rts = high;
    logLocked(TranscriptEntry::HostLine, QStringLiteral("RTS %1").arg(high ? 1 : 0));
}

// ---- frames --------------------------------------------------------------------

int BoardModel::frameLengthLocked() const
{
    if (m_input.isEmpty())
        return 0;
    // Frames have no end mark, so the first byte and the mode must settle the length. A length
    // still -1 after the switch means no branch knew the op.
    const quint8 op = at(m_input, 0);
    int length = -1;
    switch (m_mode) {
    case BoardMode::Normal: {
        Space s;
        if (runOp(op) || (op >= 0x08 && op <= 0x0F))
            length = 5;
        else if (normalReadSpace(op, &s))
            length = 6;
        break;
    }
    // Reads take 6 bytes and an erase takes 36, six groups of six. A record is 5 bytes plus the
    // count in its fourth byte, so it cannot be measured until four bytes are in: a count of 16
    // makes 21 bytes, a count of 0 makes 5.
    case BoardMode::Download:
        if (isFlashRead(op))
            length = 6;
        else if (isFlashCommand(op))
            length = 36;
        else if (isRecordCommand(op, false))
            length = m_input.size() >= 4 ? 5 + at(m_input, 3) : 0;
        break;
    case BoardMode::Otp:
        if (op == 0x50)
            length = 6;
        else if (isRecordCommand(op, true))
            length = m_input.size() >= 4 ? 5 + at(m_input, 3) : 0;
        break;
    }
    if (length > 0 && m_input.size() < length)
        return 0;
    return length;
}

void BoardModel::parseLocked()
{
    // Ends because each round either returns or takes at least one byte off the input, and an
    // empty input gives length 0.
    for (;;) {
        const int length = frameLengthLocked();
        if (length == 0)
            return;
        if (length < 0) {
            // Not the start of a frame in this mode: the byte is lost.
            badFrameLocked(m_input.left(1), QStringLiteral("no %1-mode frame starts with this byte").arg(modeName(m_mode)));
            // Dropping one byte at a time finds the next frame start: in normal mode 00 A8 55 55
            // 01 00 loses the 00 and then yields a go frame.
            m_input.remove(0, 1);
            continue;
        }
        // A copy, taken off the input before it is handled, because takeFrameLocked may clear
        // m_input when the board dies.
        const QByteArray frame = m_input.left(length);
        m_input.remove(0, length);
        takeFrameLocked(frame);
    }
}

void BoardModel::badFrameLocked(const QByteArray& frame, const QString& why)
{
    logLocked(TranscriptEntry::BadFrame, QStringLiteral("bad frame %1: %2").arg(hex(frame), why), frame);
}

void BoardModel::takeFrameLocked(const QByteArray& frame)
{
    // The fatal frame is logged but has no effect. With dieAfter 3, two frames are handled and the
    // third kills the board; -1 skips the countdown.
    if (m_faults.dieAfter > 0 && --m_faults.dieAfter == 0) {
        logLocked(TranscriptEntry::Frame, QStringLiteral("frame %1 (the board dies)").arg(hex(frame)), frame);
        dieLocked();
        return;
    }
    // Zero is tested before counting down, so with silentAfter 2 two frames are still answered and
    // the third falls silent. The switch to noAnswer is stored in m_faults, so it lasts until
    // setFaults changes it.
    if (m_faults.silentAfter == 0) {
        m_faults.silentAfter = -1;
        m_faults.noAnswer = true;
    } else if (m_faults.silentAfter > 0) {
        --m_faults.silentAfter;
    }
    Space read;
    const bool isread = m_mode == BoardMode::Normal && normalReadSpace(at(frame, 0), &read);
    // The variable read is set only when isread is true, so isread must be tested first. The read
    // that triggers this fault already goes unanswered.
    if (isread && m_faults.silentAt == int(read)) {
        m_faults.silentAt = -1;
        m_faults.noAnswer = true;
    }
    if (m_faults.noAnswer) {
        logLocked(TranscriptEntry::Frame, QStringLiteral("frame %1 (ignored: no answer)").arg(hex(frame)), frame);
        return;
    }
    // Unlike silentAt this does not turn on noAnswer, so frames of other kinds are still handled.
    if (isread && m_faults.mute == int(read)) {
        logLocked(TranscriptEntry::Frame,
            QStringLiteral("frame %1 (ignored: no answer to %2 reads)").arg(hex(frame), spaceName(read)), frame);
        return;
    }
    switch (m_mode) {
    case BoardMode::Normal:
        normalFrameLocked(frame);
        break;
    case BoardMode::Download:
        downloadFrameLocked(frame);
        break;
    case BoardMode::Otp:
        otpFrameLocked(frame);
        break;
    }
}

QByteArray BoardModel::replyLocked(const QByteArray& memory, quint32 base, quint32 size, const QByteArray& frame) const
{
    const quint32 address = quint32(at(frame, 1)) | (quint32(at(frame, 2)) << 8);
    int length = replyLength(frame);
    // The short reply caps the length and the oversized filler comes after it, so both faults can
    // act on one reply.
    if (m_faults.shortReply >= 0 && length > m_faults.shortReply)
        length = m_faults.shortReply;
    QByteArray reply;
    reply.reserve(length + qMax(m_faults.oversizedReply, 0));
    // The base stays outside the modulo, so a flash read wraps inside its own bank: two bytes from
    // FFFF of bank 2 come from 0x2FFFF and 0x20000.
    for (int i = 0; i < length; ++i)
        reply.append(memory[int(base + (address + quint32(i)) % size)]);
    if (m_faults.oversizedReply > 0)
        reply.append(QByteArray(m_faults.oversizedReply, char(0xEE)));
    return reply;
}

// An empty reply is a bare acknowledgement. If the previous answer is still up, its reply is
// replaced and the host sees no new edge, since the line is already high.
void BoardModel::answerLocked(const QByteArray& reply)
{
    const quint32 before = linesLocked();
    m_answer.up = true;
    m_answer.replySent = false;
    m_answer.reply = reply;
    updateLinesLocked(before);
}

// A pc of 1234 puts 34 at 700A and 12 at 700B, where the host's debug read finds it. If the target
// was already stopped no line changes, so no event is queued.
void BoardModel::stopTargetLocked(quint16 pc)
{
    const quint32 before = linesLocked();
    m_running = false;
    m_pc = pc;
    m_debug[0x700A] = char(pc & 0xFF);
    m_debug[0x700B] = char(pc >> 8);
    // The table core gives its registers in the register area at 7010 (A,
    // X, Y, status, then the program counter, low byte first), which the IDE
    // reads for that core in place of the debug block's counter.
    if (effectiveCoreLocked() == Core::Table) {
        m_debug[kTableRegisterArea + 4] = char(pc & 0xFF);
        m_debug[kTableRegisterArea + 5] = char(pc >> 8);
    }
    updateLinesLocked(before);
}

void BoardModel::normalFrameLocked(const QByteArray& frame)
{
    const quint8 op = at(frame, 0);
    if (const RunOp* r = runOp(op)) {
        // The fixed bytes are checked before any state changes, so a refused run frame leaves the
        // target as it was. Run frames raise no answer line even when accepted; the host follows
        // them through RLSD.
        if (at(frame, 1) != 0x55 || at(frame, 2) != 0x55 || at(frame, 3) != 0x01 || at(frame, 4) != 0x00) {
            badFrameLocked(frame, QStringLiteral("a run frame ends 55 55 01 00"));
            return;
        }
        logLocked(TranscriptEntry::Frame, QStringLiteral("frame %1 %2").arg(hex(frame), QLatin1String(r->name)), frame);
        const quint32 before = linesLocked();
        switch (r->kind) {
        case RunKind::Go:
            m_running = true;
            m_tracing = false;
            // The lines are brought up to date before the run, so RLSD is seen to fall before a
            // stop found by the run can raise it again.
            updateLinesLocked(before);
            runLocked();
            break;
        case RunKind::TraceGo:
            m_traceOption = r->option;
            m_running = true;
            m_tracing = true;
            updateLinesLocked(before);
            runLocked();
            break;
        case RunKind::Stop:
            // A run that met no breakpoint has left its position in m_runPc and m_runStack, and
            // Stop makes them the current ones. On a stopped target the counter and stack stay as
            // they are.
            if (m_running)
                m_stack = m_runStack;
            stopTargetLocked(m_running ? m_runPc : m_pc);
            break;
        case RunKind::Step:
            stopTargetLocked(nextPcLocked(m_pc));
            break;
        case RunKind::Reset:
            m_traceOption = r->option;
            m_tracing = false;
            // The program starts over, so return addresses from before the reset no longer apply.
            // The breakpoint slots are kept.
            m_stack.clear();
            stopTargetLocked(resetPcLocked());
            break;
        case RunKind::None:
            break;
        }
        return;
    }
    if (op >= 0x08 && op <= 0x0F) {
        Breakpoint& b = m_breakpoints[op - 0x08];
        b.address = quint16(at(frame, 1) | (at(frame, 2) << 8));
        // The address comes low byte first but the pass word high byte first: 0B 34 12 00 02 sets
        // slot 3 to address 1234 with pass word 0002.
        b.password = quint16((at(frame, 3) << 8) | at(frame, 4));
        b.sent = true;
        // Passes counted for the slot's former address must not count towards the new one.
        m_passes[op - 0x08] = 0;
        logLocked(TranscriptEntry::Frame,
            QStringLiteral("frame %1 breakpoint slot %2 address %3 pass word %4")
                .arg(hex(frame))
                .arg(op - 0x08)
                .arg(hex4(b.address), hex4(b.password)),
            frame);
        answerLocked({});
        return;
    }
    Space space = Space::Data;
    if (!normalReadSpace(op, &space)) {
        badFrameLocked(frame, QStringLiteral("no read of this kind"));
        return;
    }
    // A refused frame raises no answer line; the transcript alone shows what was wrong with it.
    if (at(frame, 5) != 0x31) {
        badFrameLocked(frame, QStringLiteral("a read frame ends with 31"));
        return;
    }
    logLocked(TranscriptEntry::Frame,
        QStringLiteral("frame %1 read %2 length %3").arg(hex(frame), spaceName(space)).arg(replyLength(frame)), frame);
    const QByteArray& memory = spaceLocked(space);
    answerLocked(replyLocked(memory, 0, quint32(memory.size()), frame));
}

void BoardModel::writeFlashLocked(QByteArray& flash, int bank, quint16 address, const QByteArray& data)
{
    // Programming a flash can only clear bits; only an erase sets them again.
    for (int i = 0; i < data.size(); ++i) {
        // The address wraps inside the bank, so a record running past FFFF goes on at 0000 of the
        // same bank. Writing F0 over 3C leaves 30.
        const int a = bank * 0x10000 + ((address + i) & 0xFFFF);
        flash[a] = char(quint8(flash[a]) & quint8(data[i]));
    }
}

void BoardModel::downloadFrameLocked(const QByteArray& frame)
{
    const quint8 op = at(frame, 0);
    if (isFlashRead(op)) {
        if (at(frame, 5) != 0x31) {
            badFrameLocked(frame, QStringLiteral("a read frame ends with 31"));
            return;
        }
        // Bit 7 picks the flash and the low three bits the bank, the reverse of the mask in
        // isFlashRead.
        const bool second = op & 0x80;
        const int bank = op & 7;
        logLocked(TranscriptEntry::Frame,
            QStringLiteral("frame %1 read %2 bank %3 length %4")
                .arg(hex(frame), QLatin1String(second ? "flash2" : "flash1"))
                .arg(bank)
                .arg(replyLength(frame)),
            frame);
        answerLocked(replyLocked(second ? m_flash2 : m_flash1, quint32(bank * 0x10000), 0x10000, frame));
        return;
    }
    if (isFlashCommand(op)) {
        // Six groups of select, address low, address high, 01, 00, data:
        // the JEDEC unlock and erase set-up on the bare select, then the
        // sector erase (select + bank, 0000, 30) or the chip erase
        // (select, 5555, 10).
        const quint8 select = op;
        if (select != 0x20 && select != 0xA0)
            return void(badFrameLocked(frame, QStringLiteral("the set-up groups carry the bare select 20 or A0")));
        const struct {
            quint16 address;
            quint8 data;
        } setup[5] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80}, {0x5555, 0xAA}, {0x2AAA, 0x55}};
        // The sixth group is visited for its count bytes as well, then the loop leaves before
        // indexing setup, which has five entries.
        for (int g = 0; g < 6; ++g) {
            const int o = 6 * g;
            if (at(frame, o + 3) != 0x01 || at(frame, o + 4) != 0x00)
                return void(badFrameLocked(frame, QStringLiteral("group %1 does not count 01 00").arg(g + 1)));
            if (g == 5)
                break;
            const quint16 a = quint16(at(frame, o + 1) | (at(frame, o + 2) << 8));
            if (at(frame, o) != select || a != setup[g].address || at(frame, o + 5) != setup[g].data)
                return void(badFrameLocked(frame, QStringLiteral("group %1 is not the JEDEC set-up").arg(g + 1)));
        }
        const quint8 lastSelect = at(frame, 30);
        const quint16 lastAddress = quint16(at(frame, 31) | (at(frame, 32) << 8));
        const quint8 lastData = at(frame, 35);
        QByteArray& flash = select == 0x20 ? m_flash1 : m_flash2;
        const QString flashName = select == 0x20 ? QStringLiteral("flash1") : QStringLiteral("flash2");
        // A sector erase may carry the bank in its select, so 0x23 erases bank 3 of the first
        // flash; a chip erase must repeat the bare select.
        if ((lastSelect & 0xF8) == select && lastAddress == 0x0000 && lastData == 0x30) {
            const int bank = lastSelect & 7;
            logLocked(TranscriptEntry::Frame, QStringLiteral("frame %1 sector erase %2 bank %3").arg(hex(frame), flashName).arg(bank), frame);
            flash.replace(bank * 0x10000, 0x10000, QByteArray(0x10000, char(0xFF)));
            // The record size describes what was loaded into this bank, so it goes with the
            // contents; left standing, it could pick the wrong core for the next download.
            if (select == 0x20 && bank == 0)
                m_bodyRecordSize = 0;
        } else if (lastSelect == select && lastAddress == 0x5555 && lastData == 0x10) {
            logLocked(TranscriptEntry::Frame, QStringLiteral("frame %1 chip erase %2").arg(hex(frame), flashName), frame);
            flash.fill(char(0xFF));
            if (select == 0x20)
                m_bodyRecordSize = 0;
        } else {
            return void(badFrameLocked(frame, QStringLiteral("group 6 is neither a sector nor a chip erase")));
        }
        answerLocked({});
        return;
    }
    // A record: command, address low, address high, count, 00, data.
    if (at(frame, 4) != 0x00)
        return void(badFrameLocked(frame, QStringLiteral("a record's fifth byte is 00")));
    const quint16 address = quint16(at(frame, 1) | (at(frame, 2) << 8));
    // Holds exactly the counted bytes, since the frame was cut at 5 plus the count. A count of 0
    // writes nothing and is still answered.
    const QByteArray data = frame.mid(5);
    // RAM must be tested first: 0x10 has neither bit 7 nor bank bits, so the other branch would
    // program it into bank 0 of the first flash.
    if (op == 0x10) {
        logLocked(TranscriptEntry::Frame, QStringLiteral("frame %1 record ram").arg(hex(frame)), frame);
        for (int i = 0; i < data.size(); ++i)
            m_ram[(address + i) & 0xFFFF] = data[i];
    } else {
        const bool second = op & 0x80;
        const int bank = op & 7;
        logLocked(TranscriptEntry::Frame,
            QStringLiteral("frame %1 record %2 bank %3").arg(hex(frame), QLatin1String(second ? "flash2" : "flash1")).arg(bank),
            frame);
        writeFlashLocked(second ? m_flash2 : m_flash1, bank, address, data);
        // The download's records tell its core: the largest since the
        // last erase (a download ends on a shorter filler record).
        if (!second && bank == 0)
            m_bodyRecordSize = std::max(m_bodyRecordSize, int(data.size()));
    }
    answerLocked({});
}

void BoardModel::otpFrameLocked(const QByteArray& frame)
{
    const quint8 op = at(frame, 0);
    // The same op reads the data memory in normal mode; here it reads the target RAM.
    if (op == 0x50) {
        if (at(frame, 5) != 0x31)
            return void(badFrameLocked(frame, QStringLiteral("a read frame ends with 31")));
        logLocked(TranscriptEntry::Frame, QStringLiteral("frame %1 read ram length %2").arg(hex(frame)).arg(replyLength(frame)), frame);
        QByteArray reply = replyLocked(m_ram, 0, quint32(m_ram.size()), frame);
        // The flip is made in the reply and not in m_ram, so peek still shows the true byte.
        if (m_faults.flipRam >= 0) {
            // A weak RAM cell: the byte at that address reads back inverted.
            const quint32 first = quint32(at(frame, 1)) | (quint32(at(frame, 2)) << 8);
            // The distance is taken modulo 64 KiB, so a wrapping read finds the byte too: a read
            // from FFF0 with the cell at 0005 gives offset 21.
            const int offset = int((quint32(m_faults.flipRam) - first) & 0xFFFF);
            // The first test covers a read that misses the cell or was cut short; the second keeps
            // the flip off the oversized filler.
            if (offset < reply.size() && offset < replyLength(frame))
                reply[offset] = char(~quint8(reply[offset]));
        }
        answerLocked(reply);
        return;
    }
    if (at(frame, 4) != 0x00)
        return void(badFrameLocked(frame, QStringLiteral("a record's fifth byte is 00")));
    const quint16 address = quint16(at(frame, 1) | (at(frame, 2) << 8));
    logLocked(TranscriptEntry::Frame, QStringLiteral("frame %1 record ram").arg(hex(frame)), frame);
    const QByteArray data = frame.mid(5);
    for (int i = 0; i < data.size(); ++i)
        m_ram[(address + i) & 0xFFFF] = data[i];
    answerLocked({});
}

// ---- switches, faults, target ------------------------------------------------

void BoardModel::setMode(BoardMode mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (mode == m_mode)
        return;
    // Must be read under the old mode. A stopped normal board with no answer goes from 0xA0 to
    // 0x10 on the switch to download, so all three lines change.
    const quint32 before = linesLocked();
    m_mode = mode;
    // A pending answer and a half-received frame belong to the old mode and are dropped. The
    // memories and the target's state are kept.
    m_answer = Answer();
    m_input.clear();
    logLocked(TranscriptEntry::Event, QStringLiteral("mode switch %1").arg(modeName(mode)));
    updateLinesLocked(before);
}

BoardMode BoardModel::mode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode;
}

void BoardModel::setFaults(const Faults& faults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A new fault set can move the lines at once, as wrongMode does. Clearing stuckAnswer does
    // not: the line falls at the next DTR rise.
    const quint32 before = linesLocked();
    const bool wasDead = m_faults.dieAfter == 0;
    m_faults = faults;
    // The limit is applied to the stored copy, so the text below names the size that will really
    // be sent.
    m_faults.oversizedReply = qBound(0, faults.oversizedReply, kMaxOversizedReply);
    QStringList names;
    if (faults.noAnswer)
        names << QStringLiteral("no answer");
    if (faults.stuckAnswer)
        names << QStringLiteral("stuck answer line");
    if (faults.shortReply >= 0)
        names << QStringLiteral("short reply %1").arg(faults.shortReply);
    if (m_faults.oversizedReply > 0)
        names << QStringLiteral("oversized reply +%1").arg(m_faults.oversizedReply);
    if (faults.wrongMode)
        names << QStringLiteral("wrong mode");
    if (faults.flipRam >= 0)
        names << QStringLiteral("ram byte %1 flipped").arg(hex4(quint16(faults.flipRam)));
    if (faults.silentAfter >= 0)
        names << QStringLiteral("silent after %1 more frames").arg(faults.silentAfter);
    if (faults.silentAt >= 0)
        names << QStringLiteral("silent from the first %1 read").arg(spaceName(Space(faults.silentAt)));
    if (faults.mute >= 0)
        names << QStringLiteral("no answer to %1 reads").arg(spaceName(Space(faults.mute)));
    if (faults.dieAfter > 0)
        names << QStringLiteral("dies after %1 more frames").arg(faults.dieAfter);
    else if (faults.dieAfter == 0)
        names << QStringLiteral("dead");
    logLocked(TranscriptEntry::Event,
        QStringLiteral("faults: %1").arg(names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "))));
    // Dying sends a hangup in place of line changes. A board that was already dead does not die
    // twice, so it logs and queues no second death.
    if (m_faults.dieAfter == 0 && !wasDead)
        dieLocked();
    else
        updateLinesLocked(before);
}

bool BoardModel::dead() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_faults.dieAfter == 0;
}

void BoardModel::dieLocked()
{
    // Zero is the mark that dead(), connectHost and the host calls test. m_connected stays set, so
    // the host still has to close the line through disconnectHost.
    m_faults.dieAfter = 0;
    m_answer = Answer();
    m_input.clear();
    logLocked(TranscriptEntry::Event, QStringLiteral("the board dies"));
    if (m_connected) {
        // What was still to go to the host is lost with the line.
        m_events.clear();
        Event e;
        e.kind = Event::Hangup;
        m_events.push_back(e);
    }
}

Faults BoardModel::faults() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_faults;
}

bool BoardModel::targetRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

bool BoardModel::tracing() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tracing;
}

quint16 BoardModel::programCounter() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pc;
}

int BoardModel::traceOption() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_traceOption;
}

void BoardModel::stopTarget(quint16 pc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Logged before the stop, so the cause stands ahead of the RLSD edge it brings.
    logLocked(TranscriptEntry::Event, QStringLiteral("target stops at %1").arg(hex4(pc)));
    stopTargetLocked(pc);
}

bool BoardModel::hitBreakpoint(int slot)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (slot < 0 || slot > 7 || !m_running)
        return false;
    const Breakpoint& b = m_breakpoints[slot];
    // Address 0 marks a free slot, so a breakpoint sent for address 0 cannot be hit this way. The
    // pass word is not looked at: the stop comes at once.
    if (!b.sent || b.address == 0)
        return false;
    logLocked(TranscriptEntry::Event, QStringLiteral("target stops at breakpoint slot %1").arg(slot));
    stopTargetLocked(b.address);
    return true;
}

Breakpoint BoardModel::breakpoint(int slot) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A slot out of range gives a default Breakpoint, whose sent is false, just like a slot that
    // was never set.
    if (slot < 0 || slot > 7)
        return {};
    return m_breakpoints[slot];
}

// ---- transcript ----------------------------------------------------------------

void BoardModel::logLocked(TranscriptEntry::Kind kind, const QString& text, const QByteArray& bytes)
{
    // At the limit the oldest entry makes room, so a long session keeps its latest part and
    // transcript() and frames() may not reach back to the start.
    if (m_transcript.size() >= kTranscriptLimit)
        m_transcript.removeFirst();
    TranscriptEntry e;
    e.kind = kind;
    e.text = text;
    e.bytes = bytes;
    m_transcript.append(e);
}

QList<TranscriptEntry> BoardModel::transcript() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transcript;
}

QList<QByteArray> BoardModel::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<QByteArray> out;
    for (const TranscriptEntry& e : m_transcript) {
        // Frames ignored by a fault, and the one that kills the board, are logged with this kind
        // too, so they are in the list.
        if (e.kind == TranscriptEntry::Frame)
            out.append(e.bytes);
    }
    return out;
}

QStringList BoardModel::transcriptLines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList out;
    out.reserve(m_transcript.size());
    for (const TranscriptEntry& e : m_transcript)
        out.append(transcriptLine(e));
    return out;
}

void BoardModel::clearTranscript()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_transcript.clear();
}

QString BoardModel::transcriptLine(const TranscriptEntry& entry)
{
    return entry.text;
}

QString BoardModel::hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace boardsim
