#pragma once
// The source editing commands' rules that need no window: the names derived
// from a program file, the keys that Open, Save, Save As and the file drop
// write into the selected chip, the file forms of the editor's text, the
// bound of Replace All, and the tool-button commands that start transfers.
#include "emudesk/state/emudeskstate.h"

#include <QByteArray>
#include <QString>

namespace korvan {
class Prompter;
}

namespace emudesk {

// For a program path P: the file name F (after the last separator) and the
// base B (F without its last four characters: the dot and a three-letter
// extension are assumed).
QString programFileName(const QString& path);
QString programFileBase(const QString& path);
// folder + separator + B + ".obj" / ".opt".
QString objectPathFor(const QString& folder, const QString& path);
QString optionPathFor(const QString& folder, const QString& path);
// A folder without its trailing separator (a root keeps it).
QString folderWithoutSeparator(const QString& path);

// Open, Save As and the drop: "filepath" := folder, "fileload" := path,
// "confirmletterbody" / "confirmletteroption" := the object and option paths
// (their folder is the recorded "filepath", empty when the chip has none);
// keys the chip lacks are not written. Then the selection tree is saved.
bool recordProgramFile(EmudeskState& state, const QString& folder, const QString& path, korvan::Prompter& prompter);

// Save: "fileload" := the "filepath" folder met so far + F, and
// programfilepath follows it. Then the selection tree is saved.
bool recordSavedProgram(EmudeskState& state, korvan::Prompter& prompter);

// A dropped file is opened when its last four characters, in upper case,
// are ".ASM".
bool isAsmDrop(const QString& path);

// File bytes -> editor text (lines joined by "\n"), and the editor's text
// (lines joined by CR LF) -> the bytes of a plain-text or a rich-text save.
QString programTextFromBytes(const QByteArray& bytes);
QByteArray plainTextBytes(const QString& crlfText);
QByteArray richTextBytes(const QString& crlfText);

// Non-overlapping occurrences of what in text (Replace All replaces at most
// this many, so it ends even when the replacement holds the find text).
int countOccurrences(const QString& text, const QString& what, bool matchCase);

// "Assembler & Download": stops the user-watch refresh, and unless a request
// is under way runs the Assembler command. For a 4-bit body the state goes
// to 1 first, and the 4-bit back end carries it on to the download; the
// other bodies have no download step, so the state stays 0.
void tbtnassembleranddownloadClick(EmudeskState& state);
// "OBJ download" / "OBJ Download": stops the user-watch refresh and, outside
// the C-language mode, runs the OBJ Download window's download.
void objdownloadClick(EmudeskState& state, bool clanguagemode);
// "update asm breakpoint on screen".
void menuupdatebreakpointonscreenClick(EmudeskState& state, bool clanguagemode);

} // namespace emudesk
