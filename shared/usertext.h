#pragma once
// The texts a user brings: a ROM text, an option file, an object file (the
// ROM conversions), an assembly source (the IDE's program editor) and the
// HEX file of a C compiler (the IDE's HEX download). One reader takes them
// all, so every window takes the same harmless forms and refuses the same
// faults:
//
//   - a UTF-8 byte-order mark before the first line is dropped;
//   - CR LF and LF end a line; empty lines after the last line are dropped;
//   - a DOS end mark (1A) ends the text: it is dropped with the line ends
//     after it; one with more text after it refuses the file (a source keeps
//     the mark as a character of its text: the assemblers read it as such);
//   - a NUL byte refuses the file;
//   - a line longer than the bound refuses the file: the bound counts the
//     line's characters, as the user reads them (below), never its bytes
//     or a byte-order mark; a line of megabytes is not read on past its
//     start (a log or a binary picked by mistake is told within a moment,
//     and no list is given that line);
//   - a file larger than any file of its kind (a source, a HEX file) is
//     refused before a byte of it is read;
//   - a HEX file is records only, each whole: its length what its count
//     says, its checksum the one of its bytes, an end record last.
//
// Blanks after the last field of a line are the format readers' affair
// (chip/romtext): they take them on lines of a fixed form and drop them.
//
// Characters. A text is UTF-8 when its bytes are valid UTF-8, else Latin-1
// (each byte one character): so a text is read and shown, and its lines
// are counted. What the readers hand on stays the file's bytes (the lines
// of readUserText hold one character per byte, as the format readers, the
// assemblers and the writers take them), so nothing written back from them
// is ever re-encoded. The program editor shows a source decoded
// (decodeText) and writes it back in the form it was read in
// (encodeText): a line not changed keeps its bytes, in a Latin-1 file too.
// A box shows a line decoded (lineExcerpt).
//
//     QStringList lines;
//     const korvan::UserTextRead r = korvan::readUserText(path, korvan::UserTextKind::RomText, lines);
//     if (r.outcome == korvan::UserTextRead::Refused) box(path + "\n" + r.error);
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace korvan {

// No valid line of a ROM text, an option file or an object is this long:
// code rows are 53 characters, an Intel HEX record at most 521, option
// lines and CAD lines a short text.
inline constexpr int kMaxUserTextLine = 1024;

// No assembler reads a source line of more than 256 characters whole (the
// 4-bit one reports it, the 8-bit one cuts it in two); a source whose lines
// run past the bound above is no assembly source, yet one with a line a
// little too long still opens to be mended. A source of a ROM, of 8K words
// at more than four lines of 60 characters a word, stays well below 2 MiB,
// which the program editor lays out in a fraction of a second.
inline constexpr qint64 kMaxSourceBytes = 2 * 1024 * 1024;
// The HEX file of a program of 8K words (1,024 records of 16 bytes, 45 KB)
// with its configuration and data records: 1 MiB is far beyond it.
inline constexpr qint64 kMaxHexFileBytes = 1024 * 1024;

// How a text's bytes are its characters.
struct TextForm {
    enum Encoding { Utf8, Latin1 };
    Encoding encoding = Utf8;
    bool byteOrderMark = false;  // a UTF-8 byte-order mark before the text
};
// The form of a whole text: UTF-8 when its bytes (after a byte-order mark)
// are valid UTF-8, else Latin-1.
[[nodiscard]] TextForm textFormOf(QByteArrayView bytes);
// The characters of bytes (without a byte-order mark) in the given form.
QString decodeText(QByteArrayView bytes, TextForm::Encoding encoding);
// A text written in the form: the mark first when the form has one. A
// Latin-1 form whose text holds a character Latin-1 has no byte for is
// written as UTF-8 (writtenEncoding), so no character typed is lost.
QByteArray encodeText(const QString& text, const TextForm& form);
[[nodiscard]] TextForm::Encoding writtenEncoding(const QString& text, const TextForm& form);
// The form of a text held as its lines' bytes (one character per byte, as
// readTextLines and the format readers hold it): that of the whole text.
[[nodiscard]] TextForm::Encoding encodingOfLines(const QStringList& byteLines);
// Lines held as their bytes, as the user reads them: each decoded in the
// form of the text they came from (decodeText: a listing of a source in the
// source's form, as the editor shows the source); a line that is no valid
// UTF-8 in a UTF-8 text (one cut inside a character) shows its bytes, and
// one that holds a character beyond Latin-1 is text already.
QStringList decodeLines(const QStringList& byteLines, TextForm::Encoding encoding);
// A line held as its bytes (one character per byte, as readUserText and the
// format readers hold it) as the user reads it: decoded when its bytes are
// valid UTF-8, else as it is. A line that holds a character beyond Latin-1
// is text already and stays as it is.
QString shownLine(const QString& byteLine);

enum class UserTextKind { RomText, OptionFile, ObjectFile, Source, HexFile };
// "ROM text", "option file", "object file", "source", "HEX file": what the
// messages call it.
QString userTextName(UserTextKind kind);

// The bytes of a UTF-8 byte-order mark at the start of bytes: 3, or 0 when
// they do not start with one. Every reader of user text drops it.
[[nodiscard]] qsizetype byteOrderMarkSize(QByteArrayView bytes);

struct [[nodiscard]] UserTextRead {
    enum [[nodiscard]] Outcome { Read, Missing, Refused };
    // What refused the file.
    enum Fault { NoFault, NulByte, EndMark, LongLine, TooLarge, NoRecord };
    Outcome outcome = Read;
    Fault fault = NoFault;
    // Missing: the file-not-found text (or the reason the file cannot be
    // read); Refused: the line and what is wrong with it, from lineFault.
    QString error;
    int line = -1;  // Refused: the line (from 0); -1 for the file as a whole
    [[nodiscard]] bool ok() const { return outcome == Read; }
};

// Reads the file at the local path; lines are left as they were unless it
// is Read.
UserTextRead readUserText(const QString& path, UserTextKind kind, QStringList& lines,
    int maxLine = kMaxUserTextLine);
// The same judge, for a reader that keeps the file's own bytes (the program
// editor compares them with the file before a save): bytes is the whole
// file as it is, byte-order mark included, and is left as it was unless it
// is Read.
UserTextRead readUserTextBytes(const QString& path, UserTextKind kind, QByteArray& bytes);

// A short excerpt of a line for a message: its first `max` characters as
// the user reads them (shownLine; a control character shown as <XX>),
// "..." when it goes on.
QString lineExcerpt(const QString& line, int max = 60);
// "Line N of the <what>, "<excerpt>", <why>." (N from 1; why without the
// full stop).
QString lineFault(const QString& what, int index, const QString& line, const QString& why);

} // namespace korvan
