#pragma once
// A small table-driven cross assembler for the 8-bit accumulator/X/Y cores.
// It stands in for the outside assembler that the IDE starts on the
// table-assembler path: same command line, same files ("TEMP.OBJ" as byte
// HEX records, "TEMP.LST" with source line numbers, addresses in columns
// 8-11, "tasm: Line NNNN: ..." error lines and the closing
// "tasm: Number of errors = N").
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tasm {

enum class Mode {
    Implied, Accumulator, Immediate, ZeroPage, ZeroPageX, ZeroPageY, Absolute, AbsoluteX, AbsoluteY,
    Indirect, IndirectX, IndirectY, Relative
};

// One instruction table: mnemonic -> addressing mode -> op code.
class InstructionTable {
public:
    // Parses the table text. False with a message on a bad line.
    [[nodiscard]] bool parse(const QString& text, QString* error);
    QString title() const { return m_title; }
    [[nodiscard]] bool hasMnemonic(const QString& upperMnemonic) const { return m_ops.contains(upperMnemonic); }
    [[nodiscard]] std::optional<quint8> opcode(const QString& upperMnemonic, Mode mode) const;
    int size() const;   // number of (mnemonic, mode) entries

    [[nodiscard]] static std::optional<Mode> modeByName(const QString& name);
    static int operandBytes(Mode mode);

private:
    QString m_title;
    QHash<QString, QHash<int, quint8>> m_ops;
};

struct [[nodiscard]] Result {
    QStringList listing;     // TEMP.LST lines
    QStringList hexRecords;  // TEMP.OBJ lines, the end record last
    int errors = 0;
};

// Two passes over the source lines.
Result assemble(const QStringList& sourceLines, const InstructionTable& table);

// Intel HEX data records of an image (used flags), 16 bytes at most and never
// across a 16-byte block, then ":00000001FF".
QStringList hexRecords(const std::array<quint8, 65536>& image, const std::vector<bool>& used);

} // namespace tasm
