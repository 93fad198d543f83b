#pragma once
// The mask-option bytes of a chip, built one way wherever they are needed:
// the chip's option choices, its clock keys and its OTP lock written, as hex
// text, over the data characters of records 0 and 1 of its mask-option file
// (the chip's body, maskbody.h, says which bytes go where). The programmer's
// mask-option build saves the result as the file; the ROM texts of both
// programs take their "KORVAN_BYTE " from it; the programmer's start
// compares the file with it; the demo installation is made with it. The
// file as the installation holds it gives only the form the bytes are
// written into (its records and the bytes no body writes), never the bytes
// a body writes.
//
//     const MaskLines built = buildMaskLines(chipType, fileLines,
//         MaskChoices::ofOptionNode(selectedoptionnode), MaskKeys::ofChip(selectedchipnode));
//     if (!built.ok()) tell(built.fault ...);
//     else save(built.lines);   // built.optionBytes(): line 1, characters 10-25
//
// Nothing here reads or writes a file or asks anything: what a build does
// besides the lines (LCD flags, clock keys a body writes, clock widgets) is
// handed back for the programmer to carry out.
#include "chip/maskoption/maskbody.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korvan {
class Tree;
class TreeNode;
}

namespace rigdesk {

// The selected chip's options as every build of mask-option bytes takes
// them: from the option tree as the program holds it, unless that tree was
// refused (its file missing or damaged when it was read, or found not to go
// with its selection tree). The programmer's mask-option build, the ROM
// texts of both programs and the start that mends the mask-option file take
// their options only this way, and each refuses to build from a refused
// tree: no mask byte is built from no options.
class ChipOptions {
public:
    // No option tree given: refused.
    ChipOptions();
    // The chip's node in the option tree (null: the tree holds no options
    // for it); refused when the tree is (korvan::Tree::refusal).
    ChipOptions(const korvan::Tree& options, const korvan::TreeNode* chip);

    // Why nothing is built from them ("<path>: <reason>"); empty when they
    // may be built from.
    [[nodiscard]] const QString& refusal() const { return m_refusal; }
    // The chip's node in the option tree; null when refused.
    const korvan::TreeNode* node() const { return m_refusal.isEmpty() ? m_node : nullptr; }

private:
    const korvan::TreeNode* m_node = nullptr;
    QString m_refusal;
};

// What a build refused for its options says: no byte built, nothing
// written, and why (ChipOptions::refusal).
QString optionsRefusedText(const QString& refusal);

// Which choices of each option (item) of the chip carry the marker.
struct MaskChoices {
    QList<QList<bool>> marked;  // [item][choice]

    [[nodiscard]] int itemCount() const { return int(marked.size()); }
    // A choice the item does not have counts as unmarked.
    [[nodiscard]] bool isMarked(int item, int choice) const;

    // The chip's options as the option tree holds them (null: none).
    static MaskChoices ofOptionNode(const korvan::TreeNode* chipOptions);
    // One chosen choice per item (-1: none), as option lines name them.
    static MaskChoices ofChosen(const QList<int>& chosen);

    [[nodiscard]] bool operator==(const MaskChoices&) const = default;
};

// The chip's keys a body reads.
struct MaskKeys {
    // The later of two keys of one name wins; a key the chip lacks is absent.
    std::optional<QString> clockSource;  // "clock source"
    std::optional<QString> clockNumber;  // "clock number"
    bool clockSelect = false;            // "clock select" reads "true": line 0 takes the clock pair
    bool otpLock = false;                // the OTP lock flag

    // From the chip's keys; the OTP lock from "otplock" (a number not 0).
    static MaskKeys ofChip(const korvan::TreeNode* chip);
    // The names of the keys ofChip reads: what a program that does not write
    // them must take from the selection tree's file before it builds or saves.
    static const QStringList& keyNames();

    [[nodiscard]] bool operator==(const MaskKeys&) const = default;
};

// An LCD option flag a body sets.
struct MaskFlag {
    LcdFamily family = LcdFamily::Flags4;
    int entry = 0;
    std::uint8_t value = 0;
};

struct [[nodiscard]] MaskLines {
    enum class Fault {
        None,
        Malformed,    // fewer than two records, or record 0 or 1 shorter than nine characters
        NotARecord,   // faultLine is no HEX record
        ShortRecord,  // a record holds fewer data bytes than the body writes there
        NotANumber,   // key holds value, which is no decimal number
    };
    Fault fault = Fault::None;
    int faultLine = -1;
    QString key, value;

    // The file's lines with the bytes written, every record with the
    // checksum of its bytes.
    QStringList lines;

    // What the programmer's build carries out besides the lines.
    std::vector<MaskFlag> flags;                // in the order the body sets them
    // The body writes the clock keys instead of reading them: clockkeys
    // (name, value) go into every key of that name (a key the chip lacks is
    // not made), and the selection tree is saved.
    bool writesClockKeys = false;
    QList<QPair<QString, QString>> clockkeys;
    std::optional<ClockWidgetsChange> widgets;  // the rules' and the clock read's, merged
    // For the clock widgets once the selection tree holding clockkeys is
    // saved.
    std::optional<ClockWidgetsChange> widgetsAfterSave;
    // The clock number byte and clock flag byte line 0 took (clock select).
    std::optional<std::pair<std::uint8_t, std::uint8_t>> clockPair;

    [[nodiscard]] bool ok() const { return fault == Fault::None; }
    // The eight option bytes: line 1, characters 10 to 25 (as many of them
    // as the record holds), upper case.
    [[nodiscard]] QString optionBytes() const;
};

// The chip type's body (none for chip types 0, 3, 20, 56 and those outside
// 0 to 93: the file as it is, apart from the clock pair) over the file's
// lines.
MaskLines buildMaskLines(int chipType, const QStringList& file, const MaskChoices& choices, const MaskKeys& keys);

// The clock keys read into a number byte and a flag byte, as the clock
// routine and the bodies read them: "clock number" N gives N mod 256 and
// sets bit 0 of the flag for N >= 256; "clock source" 1 sets bit 6 of the
// flag, another value clears every bit but bit 0 when clearing. An absent
// key changes nothing. False, with the key and its value, when a value is no
// decimal number.
[[nodiscard]] bool readMaskClockKeys(const MaskKeys& keys, std::uint8_t& number, std::uint8_t& flag, bool clearing,
    QString* badKey = nullptr, QString* badValue = nullptr);

// What is wrong with the file a build refused, in a sentence that names
// the file (as fileShown) and the line: "Mask-option file <path>, line 2
// ...".
QString maskLinesFault(const MaskLines& built, const QString& fileShown);

// Whether a built file and the file on disk hold the same records, their
// checksums aside (a file as the maker supplied it may carry wrong ones).
[[nodiscard]] bool sameMaskRecords(const QStringList& built, const QStringList& file);

} // namespace rigdesk
