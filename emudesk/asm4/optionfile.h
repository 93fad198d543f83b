#pragma once
// The option file (<name>.opt) of a build: the chip's option template with
// one code-option text per option of the chip's option tree in place of its
// lines 3 ...; and the names of a program's output files.
#include "emudesk/asm4/codeoptiontexts.h"

#include <QString>
#include <QStringList>

namespace korvan {
class TreeNode;
}

namespace emudesk::asm4 {

// Position in the code-option table of an option's choice, from its marks
// (a choice is marked when it has a child node): two choices: 1 when the
// first is marked, else 0; three: 0, 1 for the first or second marked, else
// 2; four: 0, 1, 2 for the first marked of the first three, else 3; any other
// count: the index of the first marked choice, or -1 (the option gets no
// line) when none is marked.
int optionChoicePosition(const korvan::TreeNode* option);

// The option file's lines: the template's lines with line 3 deleted N times
// (N = the options of chipOptions, the chip's node in the option tree; none
// when it is null), then for option k (from 0) with a position p the text of
// (chiptype, k + 1, p) inserted at line k + 3. Where the table holds no text
// for the slot, or no choice of the option is marked, the template's own
// line k + 3 goes there: every option line the template has is written
// (an empty text gives an empty line only where the template has no line
// k + 3; an option with no marked choice then gets none). A deletion past
// the end of a short template does nothing and an insert past the end
// appends. The
// outside table assembler's file has rules of its own (tasmOptionFileLines),
// which the Outside table follows.
QStringList optionFileLines(const QStringList& templateLines, const korvan::TreeNode* chipOptions,
                            int chiptype, CodeOptionTable table);

// (untabledOptionLine: chip/romtext/optionlines.h, which the HEX import's
// option file uses too.)

// What became of an option file's write.
enum class [[nodiscard]] OptionFileWrite {
    Written,
    TemplateUnread, // the template could not be read: nothing was built
    NotWritten,     // the lines were built, the file could not be written
};

// Reads the template, builds the lines (handed to *lines once the template
// has been read, whether or not the write succeeds) and saves them whole
// (CR LF) over the option file. Unless Written the option file is left as it
// was; NotWritten comes with a message naming the file, also when the option
// file is a symbolic link, which is never written through.
OptionFileWrite writeOptionFile(const QString& optionFilePath, const QString& templatePath,
                                const korvan::TreeNode* chipOptions, int chiptype, CodeOptionTable table,
                                QStringList* lines = nullptr, QString* error = nullptr);

// The program's output of the given extension in the project folder:
// <folder>/ and the output's name after the program file (the "fileload"
// key), korvan::outputFileName(): programOutputPath("/p", "c:\\w\\demo.asm",
// ".opt") is "/p/demo.opt", and "noext" gives "/p/noext.opt".
QString programOutputPath(const QString& projectFolder, const QString& programFile, const QString& extension);

} // namespace emudesk::asm4
