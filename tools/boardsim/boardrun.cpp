// The target running the program that was downloaded into the board: Step
// moves the program counter by one instruction, Go follows the program
// until it reaches a breakpoint (with its pass count) or, when it finds
// none, runs on until Stop. The program is read from the first flash,
// where the downloads put it: a word of the word cores at bank 0, address a
// (low byte) and a + 8000 (high byte); a byte of the table core at bank 0,
// its own address.
#include "tools/boardsim/boardmodel.h"

namespace boardsim {

namespace {

constexpr int kHighHalf = 0x8000;
constexpr int kWordAddresses = 0x2000; // the words the core choice looks at

} // namespace

void BoardModel::setCore(Core core)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_core = core;
    m_stack.clear();
    logLocked(TranscriptEntry::Event, QStringLiteral("core %1").arg(coreName(core)));
}

Core BoardModel::core() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_core;
}

Core BoardModel::effectiveCore() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return effectiveCoreLocked();
}

Core BoardModel::effectiveCoreLocked() const
{
    if (m_core != Core::Auto)
        return m_core;
    if (m_bodyRecordSize > 8)
        return Core::Table;
    bool programmed = false;
    for (int a = 0; a < kWordAddresses; ++a) {
        const quint8 low = quint8(m_flash1[a]);
        const quint8 high = quint8(m_flash1[kHighHalf + a]);
        if (low == 0xFF && high == 0xFF)
            continue;
        if (high & 0xC0)
            return Core::FourBit;
        programmed = true;
    }
    return programmed ? Core::Risc : Core::FourBit;
}

bool BoardModel::erasedLocked(Core core, quint16 pc) const
{
    if (core == Core::Table)
        return quint8(m_flash1[pc]) == 0xFF;
    const int a = pc & (kHighHalf - 1);
    return quint8(m_flash1[a]) == 0xFF && quint8(m_flash1[kHighHalf + a]) == 0xFF;
}

ProgramWalk BoardModel::programWalkLocked() const
{
    return ProgramWalk(
        [this](quint16 at) {
            const int a = at & (kHighHalf - 1);
            return quint16(quint8(m_flash1[a]) | (quint8(m_flash1[kHighHalf + a]) << 8));
        },
        [this](quint16 at) { return quint8(m_flash1[at]); });
}

quint16 BoardModel::nextPcLocked(quint16 pc)
{
    const Core core = effectiveCoreLocked();
    // Erased memory holds no program: the counter just moves on.
    if (erasedLocked(core, pc))
        return quint16(pc + 1);
    const ProgramWalk walk = programWalkLocked();
    return walk.step(core, pc, m_stack);
}

quint16 BoardModel::resetPcLocked() const
{
    // The table core starts at its reset vector (FFFC, low byte first) when
    // the program set one.
    if (effectiveCoreLocked() == Core::Table) {
        const quint16 vector = quint16(quint8(m_flash1[0xFFFC]) | (quint8(m_flash1[0xFFFD]) << 8));
        if (vector != 0x0000 && vector != 0xFFFF)
            return vector;
    }
    return 0;
}

void BoardModel::runLocked()
{
    for (quint32& p : m_passes)
        p = 0;
    const Core core = effectiveCoreLocked();
    const ProgramWalk walk = programWalkLocked();
    quint16 pc = m_pc;
    std::vector<quint16> stack = m_stack;
    for (int i = 0; i < kRunSteps; ++i) {
        // A program that runs into erased memory is lost: it hits nothing.
        if (erasedLocked(core, pc))
            break;
        pc = walk.step(core, pc, stack);
        for (int slot = 0; slot < 8; ++slot) {
            const Breakpoint& b = m_breakpoints[slot];
            if (!b.sent || b.address == 0 || b.address != pc)
                continue;
            // The pass word is the pass count less one.
            if (++m_passes[slot] <= b.password)
                continue;
            m_stack = stack;
            logLocked(TranscriptEntry::Event,
                QStringLiteral("target stops at breakpoint slot %1 (pass %2)").arg(slot).arg(m_passes[slot]));
            stopTargetLocked(pc);
            return;
        }
    }
    m_runPc = pc;
    m_runStack = stack;
}

} // namespace boardsim
