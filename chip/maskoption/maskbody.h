#pragma once
// The mask-option bodies as data. Every chip type's body is one row: the
// option bytes with their start values, one rule per option item, how the
// clock keys are read, which bit carries the OTP lock, and the edits that
// write the bytes as hex text into lines 0 and 1 of the mask-option file.
// One engine (maskbytes.h) reads the rows; the few behaviours that are not
// bytes and bits (the LVR line of the option CAD file, the fsys clock
// warning, clock keys that a body writes instead of reading) are small named
// rules with their own data, which the programmer's mask-option build
// carries out.
//
// Bytes are numbered 0, 1, 2 ... for the letters A, B, C ... Bits count from
// 0, the least significant.
#include "chip/maskoption/maskkinds.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace rigdesk {

// byte := (byte & ~mask) | value
struct ByteWrite {
    std::uint8_t byte = 0;
    std::uint8_t mask = 0;
    std::uint8_t value = 0;
};

struct FlagWrite {
    LcdFamily family = LcdFamily::Flags4;
    std::uint8_t entry = 0;
    std::uint8_t value = 0;
};

// byte.bit := fromByte.fromBit, the source read before any write of the case
struct BitCopy {
    std::uint8_t fromByte = 0;
    std::uint8_t fromBit = 0;
    std::uint8_t byte = 0;
    std::uint8_t bit = 0;
};

// What one outcome of an item rule does: copies first, then writes.
struct RuleCase {
    std::vector<ByteWrite> writes;
    std::vector<FlagWrite> flags;
    bool readClock = false;   // sets the run's clock-read flag
    std::vector<BitCopy> copies;
    bool moveOtp = false;     // the OTP lock goes to the body's otpMoved bit
    int clockNumber = -1;     // the clock number a ClockKeyWriteRule writes (-1: its default)
    std::optional<ClockWidgetsChange> widgets;  // clock widgets of the chip selection window
};

// The rule of one option item. It tests choices 0 .. cases.size() - 1 of the
// item (a choice the item does not have counts as unmarked) and applies the
// case of the winning choice, or `none` when no tested choice carries the
// marker. Normally the first marked choice wins; a "k-choice" rule lets the
// last marked one win (each marked choice writes its own number over the
// one before). A rule for an item the chip node does not have is not applied.
struct ItemRule {
    int item = 0;
    bool lastMarkedWins = false;
    std::vector<RuleCase> cases;
    RuleCase none;
};

enum class ClockRead : std::uint8_t {
    Never,
    Always,       // after the item walk
    OnRequest,    // after the walk, only when a rule case set the clock-read flag
};

// Reading the clock keys into a pair of bytes: "clock number" N gives the
// number byte N mod 256 and sets bit 0 of the flag byte for N >= 256;
// "clock source" 1 sets bit 6 of the flag byte, any other value clears
// every bit but bit 0 when `clearing`, and changes nothing otherwise.
struct ClockSpec {
    ClockRead when = ClockRead::Never;
    int numberByte = -1;
    int flagByte = -1;
    bool clearing = false;
};

// Bit `bit` of byte `byte` is set when the OTP lock flag is set, cleared
// otherwise (the other way round when inverted). byte -1: not read.
struct OtpLockSpec {
    int byte = -1;
    int bit = 0;
    bool inverted = false;
};

// Named rule: clock keys the body writes instead of reading them. When it
// applies (always, or only when the run did not read the clock keys), every
// "clock source" key of the chip gets `source` as its value and sets the flag
// byte's bit 6 to (source == 1); every "clock number" key gets the number (a
// rule case's clockNumber, else `number`) and sets the number byte to it. A
// key the chip does not have is not added, and its byte keeps its value.
// After the output edits the selection tree is saved, and `widgets` go to the
// chip selection window; when the rule did not apply (the clock was read),
// `widgetsWhenRead` go there instead.
struct ClockKeyWriteRule {
    bool onlyWhenClockNotRead = false;
    int source = 0;
    int number = 0;
    int numberByte = -1;
    int flagByte = -1;
    std::optional<ClockWidgetsChange> widgets;
    std::optional<ClockWidgetsChange> widgetsWhenRead;
};

// A piece of an output text: a byte as two upper-case hex letters, or a
// literal.
struct OutPiece {
    OutPiece(int b) : byte(b) {}                            // NOLINT: rows read as the notation
    OutPiece(const char* text) : literal(QString::fromLatin1(text)) {} // NOLINT
    int byte = -1;
    QString literal;
};

// In line `line`, delete `count` characters from character `start` (counted
// from 1) and insert the pieces' text there.
struct OutEdit {
    int line = 1;
    int start = 10;
    int count = 0;
    std::vector<OutPiece> pieces;
};

// Named rule: the LVR line of the chip's option CAD file. Line `line`
// (from 0) is removed; when the chip has item 0, `enableText` (item 0's
// first choice marked) or `disableText` takes its place. The file is then
// saved and copied over the confirmation option file.
struct LvrLineRule {
    int line = 0;
    QString enableText;
    QString disableText;
};

// Named rule: the fsys clock warning of chips whose item 0 chooses the CPU
// clock divider. Only while the clock warning request is set: the clock keys
// are read (clearing) into a pair that is never written, and a warning is
// raised when the marked one of item 0's first two choices and that pair
// give one of the listed combinations. The request is cleared afterwards.
struct FsysWarningRule {
    struct Case {
        int choice = 0;          // 0 or 1: which of item 0's first two choices is marked
        std::uint8_t number = 0; // the pair it warns for
        std::uint8_t flag = 0;
        QString text;
    };
    int numberByte = -1;
    int flagByte = -1;
    std::vector<Case> cases;
};

struct MaskBody {
    std::vector<int> chipTypes;
    std::vector<std::uint8_t> start;   // A, B, C ...
    // A byte whose start value is the byte line 1 holds at characters 10
    // and 11 when the body starts (-1: none).
    int startFromLine1 = -1;
    std::vector<ItemRule> rules;
    ClockSpec clock;
    OtpLockSpec otp;
    // Where the OTP lock goes once a rule case has moved it; the bit of
    // `otp` is then cleared whatever the lock flag says.
    std::optional<OtpLockSpec> otpMoved;
    std::vector<OutEdit> out;          // in the order the body makes them
    std::optional<LvrLineRule> lvr;
    std::optional<FsysWarningRule> fsysWarning;
    std::optional<ClockKeyWriteRule> clockWrite;
};

// Every body row, in ascending order of their lowest chip type.
const std::vector<MaskBody>& maskBodies();
// The body of a chip type; nullptr for a chip type without a body.
const MaskBody* maskBodyFor(int chipType);

} // namespace rigdesk
