#pragma once
// The object and option files of the HEX import, built from the transformed
// records: the object text in word-line form (what the word-line download
// sends) and the chip's code-option lines for the ROM build.
#include <QString>
#include <QStringList>

namespace korvan {
class TreeNode;
}

namespace emudesk {

// The object text: line 0 empty, then 512 lines "@AAAA" + eight times two
// blanks and four upper-case hex digits, covering word addresses 0x000 to
// 0xFFF. Data records ("00") of the transformed lines write their words
// (high byte first) over the zeros, each at the address its file gives it
// (extended address records taken); a record that runs past its line goes
// on in the next lines; words from 0x1000 on are left out, and so is every
// line from one that lies nowhere (two kinds of extended address) on.
QStringList hexobjectlines(const QStringList& transformed);

// The code-option text of a chip type, option and choice; empty outside the
// table (only chip type 73 has texts).
QString hexoptiontext(int chiptype, int option, int choice);

// The option text: the template's first three lines, then one line per option
// of the chip's option node (its children, whose children are the choices; a
// choice is marked when it has a child), then the template from its line 3 +
// n on (the n lines it held for the options are replaced).
QStringList hexoptionlines(const QStringList& templatelines, const korvan::TreeNode* optionnode, int chiptype);

} // namespace emudesk
