#pragma once
// The read-back dump of a body (`readbackdump`) and the compare of the
// downloaded code with it.
//
// A dump row is an address text, one blank, then 16 entries each followed by
// one blank. 8-bit dump: entries of two hex digits, rows "00", "10" ... "FFF0"
// (the address without leading zeros). Word dump: entries of four hex digits
// (high byte, low byte), rows "000" ... "FF0" for the words 0x000-0xFFF, then
// "1800" ... "1FF0" for the words 0x1800-0x1FFF (rows 256 to 383). A byte
// that did not arrive shows as "--", so a short reply never shows old bytes
// as read and never compares equal.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace emudesk {

// Two hex digits of byte pos of a reply, "--" when the reply is shorter.
QString dumpentry(const QByteArray& reply, int pos);
// The label after `rows` rows: inttohex(rows) + "0H" ("10H", "1800H").
QString dumprowlabel(int rows);

// The scratch file the read-backs save their list to and load their text
// view from: "downloadtemp.dat" of the installation folder.
QString downloadtemppath();

// What the compare found.
struct [[nodiscard]] CompareOutcome {
    enum [[nodiscard]] Status {
        UploadEmpty,   // the read-back list is empty
        DownloadEmpty, // the download side is empty
        Same,          // "compare ok,no error found"
        Different      // "compare error"
    };
    Status status = Same;
    // The differing entry lies in the dump. False when the dump lacks the
    // row the code needs (a stopped read-back, code outside the rows read),
    // or a download line cannot be read.
    bool located = false;
    int downloadline = -1; // index of the download line that differs
    int address = 0;       // the address (8-bit) or word address (word dump row address) compared
    int row = 0;
    int column = 0;        // entry 0..15
    int position = 0;      // the entry's first character in its row, counted from 1
    // The entry's position in the text of the read-back view, a line break
    // counting two characters.
    int offset = 0;
    QString entry;         // the dump's entry text (2 or 4 characters)
    int entrylength = 2;

    // Where the find step starts: a down search starts just before the
    // entry, an up search just after it.
    int selectionstart(bool searchdown) const { return searchdown ? offset - entrylength : offset; }
};

// The compare: the OTP transfer file's records (every line but the end
// record) against an 8-bit dump, or the word lines (from line 1 on) against a
// word dump. Stops at the first difference.
CompareOutcome compareobjdownloadandupload(bool bodytype1mode, const QStringList& download, const QStringList& dump);

} // namespace emudesk
