#pragma once
// The rules of the 8-bit RISC back end that need no window: the cut of the
// symbol table off the program window's listing, and the object view rows
// built from the assembler's word records over the chip's program ROM.
// Headless.
#include <QString>
#include <QStringList>

namespace emudesk::asm8 {

// The listing less the line before the first line that holds
// "Symbol Table:", that line and everything after it; without such a line,
// less its last two lines.
QStringList cutSymbolTable(const QStringList& listing);

// Records at this word address and above (ID words, the configuration word,
// EEPROM data) have no place in the program ROM rows and are passed over.
inline constexpr int kFirstNonProgramWord = 0x2000;

struct [[nodiscard]] ObjectRowsResult {
    enum [[nodiscard]] Status {
        Ok,
        NoRomSize,     // the CAD information file's line 4 holds no ROM size (or more than 0x2000 words)
        OutOfRom,      // a record's words run past the chip's ROM
        BadRecord,     // a HEX line is not a valid word record
    };
    Status status = Ok;
    QStringList rows;  // empty line, then one row of eight words per 8 ROM words
    int line = -1;     // the HEX line at fault (from 0)
    QString why;
};

// Fills R = ROM words / 8 empty rows ("@AAAA" and eight "  0000"), then
// lays the words of every record over them: word m of a record at word
// address a goes to column (a + m) mod 8 of the row of (a + m) div 8.
ObjectRowsResult buildObjectRows(const QStringList& cadLines, const QStringList& hexLines);

} // namespace emudesk::asm8
