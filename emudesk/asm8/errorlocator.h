#pragma once
// The assembler error locator's rules, which need no window: the search of
// the listing for the error word of each assembly path, and the ways from
// the error line to the number of its source line (the 8-bit listing with
// its ORG offset, the 4-bit listing, the outside assembler's listing).
// Headless; the windows apply the results (Find asm error and the back
// ends).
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
inline const QString kUnmappedRisc8Text = QStringLiteral(
    "not find error word line in program file /n or the error word line is above the showing Error line /n or in "
    "the included or macro file");
inline const QString kNoOrgText = QStringLiteral("no ogr found in the program edit ,please have org first");
inline const QString kWhyNotFindErrorText = QStringLiteral(
    "Why not find error word string? please contact korvan ice FAE,maybe another condition need to be satified");
inline const QString kWhyNotFindLineText = QStringLiteral(
    "Why not find line word string? please contact korvan ice FAE,maybe another condition need to be satified");

// The search, case-sensitive, for word anywhere in a line: the lines after
// searchline to the last, then the lines 0 to searchline. -1 when no line
// holds it.
int findErrorWordLine(const QStringList& listing, const QString& word, int searchline);

// "0".."9" and "A".."F" (upper case only).
bool checkhexletterasm8(QChar letter);
// The same and "$", "-", ".", "#", ";".
bool checklistletter4bit(QChar letter);

// The decimal value of count characters from index from (0-based); nullopt
// when they are not all decimal digits.
std::optional<int> decimalField(const QString& line, int from, int count);

// 8-bit listing: the first line after the hit whose first four characters
// are upper-case hex letters and which is at least 7 long; nullopt when the
// listing ends first.
std::optional<int> numberedLineRisc8(const QStringList& listing, int hit);

// The ORG offset: the listing's first ORG line (searched in the list
// window's lines 0 .. listingCount - 2; an ORG line is one in which "org" or
// "ORG" stands before any ";" and whose first four characters are hex
// letters) and the editor's first ORG line.
struct OrgOffset {
    bool orgfound = false;     // the listing has an ORG line
    int listingNumber = 0;     // its decimal number
    int editorIndex = -1;      // the editor's first ORG line; -1 when it has none
    int orgoffset = 0;         // editorIndex - listingNumber + 1 (0 without an editor ORG line)
};
OrgOffset findorgoffset(const QStringList& listWindowLines, int listingCount, const QStringList& editorLines);
// True when "org" or "ORG" stands in the line before any ";".
bool isOrgLine(const QString& line);

// 4-bit listing: the nearest line after, or else before, the hit whose first
// five characters pass checklistletter4bit and which is at least 7 long.
std::optional<int> numberedLine4bit(const QStringList& listing, int hit);

// Outside-assembler listing: the listing line the error line names.
struct TasmMapping {
    std::optional<int> answer;   // the listing line whose first four characters give the source line
    QString failureText;         // the box text when there is none
};
TasmMapping mapasmerrortasm(const QStringList& listing, int hit);

// The CR LF position of the start of editor line e: the sum of (length + 2)
// over the lines before it.
int lineStartPosition(const QStringList& editorLines, int e);

} // namespace emudesk::asm8
