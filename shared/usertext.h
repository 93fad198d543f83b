#pragma once
// The texts a user brings to the ROM conversions: a ROM text, an option file,
// an object file. One reader takes them all, so every window takes the same
// harmless forms and refuses the same faults:
//
//   - a UTF-8 byte-order mark before the first line is dropped;
//   - CR LF and LF end a line; empty lines after the last line are dropped;
//   - a DOS end mark (1A) ends the text: it is dropped with the line ends
//     after it; one with more text after it refuses the file;
//   - a NUL byte refuses the file;
//   - a line longer than the bound refuses the file at once: the file is not
//     read on past it (a log or a binary picked by mistake, with a line of
//     megabytes, is told within a moment, and no list is given that line).
//
// Blanks after the last field of a line are the format readers' affair
// (chip/romtext): they take them on lines of a fixed form and drop them.
//
//     QStringList lines;
//     const korvan::UserTextRead r = korvan::readUserText(path, korvan::UserTextKind::RomText, lines);
//     if (r.outcome == korvan::UserTextRead::Refused) box(path + "\n" + r.error);
#include <QString>
#include <QStringList>

namespace korvan {

// No valid line of a ROM text, an option file or an object is this long:
// code rows are 53 characters, an Intel HEX record at most 521, option
// lines and CAD lines a short text.
inline constexpr int kMaxUserTextLine = 1024;

enum class UserTextKind { RomText, OptionFile, ObjectFile };
// "ROM text", "option file", "object file": what the messages call it.
QString userTextName(UserTextKind kind);

struct [[nodiscard]] UserTextRead {
    enum [[nodiscard]] Outcome { Read, Missing, Refused };
    Outcome outcome = Read;
    // Missing: the file-not-found text (or the reason the file cannot be
    // read); Refused: the line and what is wrong with it, from lineFault.
    QString error;
    int line = -1;  // Refused: the line (from 0)
    [[nodiscard]] bool ok() const { return outcome == Read; }
};

// Reads the file at the local path; lines are left as they were unless it
// is Read.
UserTextRead readUserText(const QString& path, UserTextKind kind, QStringList& lines,
    int maxLine = kMaxUserTextLine);

// A short excerpt of a line for a message: its first `max` characters (a
// control character shown as <XX>), "..." when it goes on.
QString lineExcerpt(const QString& line, int max = 60);
// "Line N of the <what>, "<excerpt>", <why>." (N from 1; why without the
// full stop).
QString lineFault(const QString& what, int index, const QString& line, const QString& why);

} // namespace korvan
