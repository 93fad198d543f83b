#pragma once
// How the simulated ICE board follows the program it holds: its own reading
// of the instruction words of the three cores the board emulates, only as
// far as the flow goes. Jumps, calls and returns are taken; conditional
// jumps and skips are not (the board keeps no registers or flags), and
// every other instruction goes on to the next one.
//
//   4bit   the 4-bit core: one 16-bit word an instruction (op code in bits
//          15-12): JMP Cxxx, CAL Fxxx (12-bit address in the page of the
//          program counter), RET/RTI BFFF, RTS 8000
//   risc   the 8-bit RISC core: one 14-bit word an instruction: goto
//          1800+a, call 0800+a (11-bit address in the 2K page of the
//          program counter), return 0008, retfie 0009, retlw 2C00+k
//   table  the 8-bit A/X/Y core of the table assembler: one to three bytes
//          an instruction: JMP abs 83, JMP (ind) 84, JSR 85, RTS 8E, RTI 8F,
//          BRA AF
#include <QString>

#include <functional>
#include <vector>

namespace boardsim {

enum class Core { Auto, FourBit, Risc, Table };

QString coreName(Core core);
[[nodiscard]] bool coreFromName(const QString& name, Core* core);

// Where the program goes after one instruction.
struct Flow {
    enum Kind { Next, Jump, Call, Return };
    Kind kind = Next;
    quint16 next = 0;   // the instruction after this one (a call's return address)
    quint16 target = 0; // Jump and Call: where they go
};

Flow fourBitFlow(quint16 word, quint16 pc);
Flow riscFlow(quint16 word, quint16 pc);
// byteAt reads the program memory of the table core.
Flow tableFlow(const std::function<quint8(quint16)>& byteAt, quint16 pc);

// The program counter moved by one instruction, with the return addresses
// of the calls made on the way (at most kStackDepth; a return with an empty
// stack goes on to the next instruction).
class ProgramWalk {
public:
    static constexpr std::size_t kStackDepth = 64;

    // wordAt reads a program word of the word cores, byteAt a byte of the
    // table core.
    ProgramWalk(std::function<quint16(quint16)> wordAt, std::function<quint8(quint16)> byteAt)
        : m_wordAt(std::move(wordAt)), m_byteAt(std::move(byteAt))
    {
    }

    quint16 step(Core core, quint16 pc, std::vector<quint16>& stack) const;

private:
    std::function<quint16(quint16)> m_wordAt;
    std::function<quint8(quint16)> m_byteAt;
};

} // namespace boardsim
