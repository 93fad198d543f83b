#pragma once
// The assembler error locator's rules, which need no window: the search of
// the listing for the error word of each assembly path, and the ways from
// the error line to the listing line that carries its source line number
// (the 8-bit listing, the 4-bit listing, the outside assembler's listing).
// The number itself, the 8-bit ORG offset and the selection in the editor
// are the program window's source-line routines. Headless.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace emudesk::asm8 {

// The error word of each path.
inline const QString kErrorWordRisc8 = QStringLiteral("Error");
inline const QString kErrorWord4bit = QStringLiteral("error");
inline const QString kErrorWordTasm = QStringLiteral("tasm");

// Texts of the locator.
QString notFindWordText(const QString& word);   // "not find " + word + " word string!"
inline const QString kFindNothingCaption = QStringLiteral("find nothing ");
// Three lines in the message window.
inline const QString kUnmappedRisc8Text = QStringLiteral(
    "not find error word line in program file\n or the error word line is above the showing Error line\n or in "
    "the included or macro file");
inline const QString kWhyNotFindErrorText = QStringLiteral(
    "Why not find error word string? please contact korvan ice FAE,maybe another condition need to be satified");
inline const QString kWhyNotFindLineText = QStringLiteral(
    "Why not find line word string? please contact korvan ice FAE,maybe another condition need to be satified");

// The assembly paths, each with its own listing.
enum class ErrorPath { Risc8bit, FourBit, Tasm };
const QString& errorWord(ErrorPath path);

// An error line of the path's listing: a line the assembler wrote for an
// error, which holds the path's error word (case-sensitive). A line that
// only holds the word elsewhere is none: the totals at the end of a failed
// assembly ("****** pass1 total   1 errors", "tasm: Number of errors = 1")
// and program text (a label or comment naming an error). The 8-bit
// assembler's error lines begin "Error:", the 4-bit assembler's carry its
// "****** pass1 error" or "****** pass2 error" mark (or, for a line too
// long, "******  line length over 256 chars  ******", an error of pass 1
// that names no pass), and the outside
// assembler's begin "tasm" (its totals line excepted).
[[nodiscard]] bool isAsmErrorLine(ErrorPath path, const QString& line);

// The next error line after searchline (-1: from the first line on). When
// there is none after it, line is -1 and earlier tells whether the listing
// holds one at or before searchline: the search has passed the last error
// and starts again at the first one next time.
struct ErrorLineSearch {
    int line = -1;
    bool earlier = false;
};
ErrorLineSearch findNextErrorLine(const QStringList& listing, ErrorPath path, int searchline);

// The search has passed the last error line.
inline const QString kNoFurtherErrorText = QStringLiteral(
    "no further error line below the last one found: the next \"Find asm error\" starts again at the first one");

// "0".."9" and "A".."F" (upper case only).
[[nodiscard]] bool checkhexletterasm8(QChar letter);
// The same and "$", "-", ".", "#", ";".
[[nodiscard]] bool checklistletter4bit(QChar letter);

// What the assembler that wrote a listing told of its error lines: the
// source line each is about, whichever side of it the listing puts the
// error line (the 8-bit assembler lists an error found after the line was
// listed, "Extraneous characters after a valid source line", after it, the
// others before it; the 4-bit assembler lists its address range errors
// after the line and the names defined twice after the last line).
struct ErrorLineAbout {
    int errorLine = -1;      // index of the error line in the listing
    QString errorText;       // the error line as the listing holds it
    int sourceNumber = 0;    // the listing's number of the line it is about
};
// The number of the line the error line at hit is about, as the assembler
// told; nullopt when it told nothing of that line (another listing since,
// or an error of no source line), and the listing's own rules stand.
[[nodiscard]] std::optional<int> toldSourceNumber(const QList<ErrorLineAbout>& told, const QStringList& listing, int hit);

// 8-bit listing: the first line after the hit whose first four characters
// are upper-case hex letters and which is at least 7 long; nullopt when the
// listing ends first.
[[nodiscard]] std::optional<int> numberedLineRisc8(const QStringList& listing, int hit);

// 4-bit listing: the nearest line after, or else before, the hit whose first
// five characters pass checklistletter4bit and which is at least 7 long.
[[nodiscard]] std::optional<int> numberedLine4bit(const QStringList& listing, int hit);

// Outside-assembler listing: the listing line the error line names.
struct TasmMapping {
    std::optional<int> answer;   // the listing line whose first four characters give the source line
    QString failureText;         // the box text when there is none
};
TasmMapping mapasmerrortasm(const QStringList& listing, int hit);

} // namespace emudesk::asm8
