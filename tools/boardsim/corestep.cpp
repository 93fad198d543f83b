#include "tools/boardsim/corestep.h"

#include "tools/boardsim/namedvalues.h"

namespace boardsim {

namespace {

// Bytes of each instruction of the A/X/Y core, op codes 10 to B3 in order
// (the op codes below 10 and above B3 are not used: one byte).
constexpr char kTableLengths[] =
    "22233322222332223322333222232232223332222233322222333222223332222233322222333222"
    "232232322332233122331223312233122333332222222211111111111111111111111111111223321111";
constexpr int kTableFirst = 0x10;

constexpr NamedValue<Core> kCoreNames[] = {
    {Core::Auto, "auto"}, {Core::FourBit, "4bit"}, {Core::Risc, "risc"}, {Core::Table, "table"}};

int tableLength(quint8 op)
{
    const int i = int(op) - kTableFirst;
    if (i < 0 || i >= int(sizeof(kTableLengths)) - 1)
        return 1;
    return kTableLengths[i] - '0';
}

Flow make(Flow::Kind kind, quint16 next, quint16 target = 0)
{
    Flow f;
    f.kind = kind;
    f.next = next;
    f.target = target;
    return f;
}

} // namespace

QString coreName(Core core)
{
    return nameOf(kCoreNames, core);
}

bool coreFromName(const QString& name, Core* core)
{
    return valueOf(kCoreNames, name, core);
}

Flow fourBitFlow(quint16 word, quint16 pc)
{
    const quint16 next = quint16(pc + 1);
    const int op = word >> 12;
    // The address field of JMP and CAL is 12 bits; the page bit above it
    // stays that of the program counter. CDP (CFFF) and CLC (FFFF) share
    // the op codes with an address of FFF.
    const quint16 target = quint16((pc & 0xF000) | (word & 0x0FFF));
    if (op == 0xC && word != 0xCFFF)
        return make(Flow::Jump, next, target);
    if (op == 0xF && word != 0xFFFF)
        return make(Flow::Call, next, target);
    if (word == 0xBFFF || word == 0x8000) // RET and RTI; RTS
        return make(Flow::Return, next);
    return make(Flow::Next, next); // JPC and JPZ not taken
}

Flow riscFlow(quint16 word, quint16 pc)
{
    const quint16 next = quint16(pc + 1);
    const quint16 w = word & 0x3FFF;
    const quint16 target = quint16((pc & 0xF800) | (w & 0x07FF));
    if ((w & 0x3800) == 0x1800)
        return make(Flow::Jump, next, target);
    if ((w & 0x3800) == 0x0800)
        return make(Flow::Call, next, target);
    if (w == 0x0008 || w == 0x0009 || (w & 0x3F00) == 0x2C00)
        return make(Flow::Return, next);
    return make(Flow::Next, next); // the skips not taken
}

Flow tableFlow(const std::function<quint8(quint16)>& byteAt, quint16 pc)
{
    const quint8 op = byteAt(pc);
    const quint16 next = quint16(pc + tableLength(op));
    auto word = [&byteAt](quint16 at) { return quint16(byteAt(at) | (byteAt(quint16(at + 1)) << 8)); };
    switch (op) {
    case 0x83: // JMP abs
        return make(Flow::Jump, next, word(quint16(pc + 1)));
    case 0x84: // JMP (ind)
        return make(Flow::Jump, next, word(word(quint16(pc + 1))));
    case 0x85: // JSR abs
        return make(Flow::Call, next, word(quint16(pc + 1)));
    case 0x8E: // RTS
    case 0x8F: // RTI
        return make(Flow::Return, next);
    case 0xAF: // BRA: always taken
        return make(Flow::Jump, next, quint16(next + qint8(byteAt(quint16(pc + 1)))));
    default:
        return make(Flow::Next, next); // the conditional branches not taken
    }
}

quint16 ProgramWalk::step(Core core, quint16 pc, std::vector<quint16>& stack) const
{
    Flow f;
    switch (core) {
    case Core::Risc:
        f = riscFlow(m_wordAt(pc), pc);
        break;
    case Core::Table:
        f = tableFlow(m_byteAt, pc);
        break;
    case Core::Auto:
    case Core::FourBit:
        f = fourBitFlow(m_wordAt(pc), pc);
        break;
    }
    switch (f.kind) {
    case Flow::Next:
        return f.next;
    case Flow::Jump:
        return f.target;
    case Flow::Call:
        if (stack.size() >= kStackDepth)
            stack.erase(stack.begin());
        stack.push_back(f.next);
        return f.target;
    case Flow::Return:
        if (stack.empty())
            return f.next;
        {
            const quint16 back = stack.back();
            stack.pop_back();
            return back;
        }
    }
    return f.next;
}

} // namespace boardsim
