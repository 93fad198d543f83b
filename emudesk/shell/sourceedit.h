#pragma once
// The source editing commands' rules that need no window: the names derived
// from a program file, the keys that Open, Save, Save As and the file drop
// write into the selected chip, the file forms of the editor's text, the
// bound of Replace All, and the tool-button commands that start transfers.
#include "emudesk/state/emudeskstate.h"

#include "shared/usertext.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace korvan {
class Prompter;
}

namespace emudesk {

// For a program path P: the file name F (after the last separator).
QString programFileName(const QString& path);
// folder + separator + the object and the option file's names after P
// (korvan::outputFileName: F without its extension, + ".obj" / ".opt").
QString objectPathFor(const QString& folder, const QString& path);
QString optionPathFor(const QString& folder, const QString& path);
// A folder without its trailing separator (a root keeps it).
QString folderWithoutSeparator(const QString& path);

// Open, Save As and the drop: "filepath" := folder, "fileload" := path,
// "confirmletterbody" / "confirmletteroption" := the object and option paths
// (their folder is the recorded "filepath", empty when the chip has none);
// keys the chip lacks are not written. Then the selection tree is saved.
[[nodiscard]] bool recordProgramFile(EmudeskState& state, const QString& folder, const QString& path, korvan::Prompter& prompter);

// Save: "fileload" := the "filepath" folder met so far + F, and
// programfilepath follows it. Then the selection tree is saved.
[[nodiscard]] bool recordSavedProgram(EmudeskState& state, korvan::Prompter& prompter);

// A dropped file is opened when its last four characters, in upper case,
// are ".ASM".
[[nodiscard]] bool isAsmDrop(const QString& path);

// File bytes -> editor text (lines joined by "\n"; a byte-order mark before
// the first line is no character of the program), decoded in the file's
// form (korvan::textFormOf: UTF-8, else Latin-1), and the editor's text
// (lines joined by CR LF) -> the bytes of a plain-text save in a form (the
// form of the file the text was read from: its mark and its encoding, so
// a line not changed keeps its bytes) or of a rich-text save.
QString programTextFromBytes(const QByteArray& bytes);
QByteArray plainTextBytes(const QString& crlfText, const korvan::TextForm& form = {});
QByteArray richTextBytes(const QString& crlfText);
// The form the editor's text is written in: that of the file it was read
// from (UTF-8 for a text of no file).
korvan::TextForm editorTextForm(const EmudeskState& state);

// A program file is text: no NUL byte. A picture or an object file opened
// by mistake holds some, and its text in the editor would be neither what
// the file holds nor anything a Save should write over it.
[[nodiscard]] bool isProgramText(const QByteArray& bytes);
// Open and the drop refuse a file that is not text: a warning box
// "open file not text", the path + "\n is not a text file.\n please open
// an assembly source.\n". Nothing changes.
inline const QString kNotTextCaption = QStringLiteral("open file not text");
QString notTextFileText(const QString& path);

// The one reader of a program file, for every door that puts one into the
// program editor (Open, the drop, the start-up, the reload after another
// program changed it, the way back from the C mode): the file judged as a
// source (korvan::readUserTextBytes): its bytes as they are, or Missing
// (with why it could not be read) or Refused. A file no assembler could
// take (a NUL byte, a line of megabytes, more than any ROM's source) is
// refused before the editor lays out a character of it, so no door holds
// the window for longer than a moment.
[[nodiscard]] korvan::UserTextRead readProgramSource(const QString& path, QByteArray& bytes);
// The box of a refused program file: "open file not text", naming the file
// and what is wrong with it.
QString refusedSourceText(const QString& path, const korvan::UserTextRead& read);
void tellRefusedSource(korvan::Prompter& prompter, const QString& path, const korvan::UserTextRead& read);
// Save of an editor nothing was typed into: true when the file, read as
// Open reads it, already holds the editor's text (crlfText: its lines
// joined by CR LF). The save then leaves the file's bytes as they are (its
// line ends and last line end included).
[[nodiscard]] bool fileHoldsProgramText(const QByteArray& fileBytes, const QString& crlfText);

// What a Save of the program editor may do at path, the program path: the
// editor's text goes only over the file it was read from, while that file
// still holds what was read (or last saved), or where no file is.
enum class SaveOver {
    Write,          // the editor's file as it was read, or no file there
    Unchanged,      // nothing was typed and the file holds the editor's text
    NoSource,       // the editor holds no file's text (the C mode): nothing
    OtherFile,      // a file the editor did not read: refused
    ChangedOnDisk,  // the editor's file, changed since it was read: asked
};
// fileNow: the bytes at path now, none when no file is there; modified: the
// editor's modified flag; crlfText: its lines joined by CR LF; plainText: a
// plain-text save (a rich-text one turns the file into another form, which
// the user asked for, so it is never "unchanged").
SaveOver saveOver(const EditorSource& source, const QString& path, const std::optional<QByteArray>& fileNow,
    bool modified, const QString& crlfText, bool plainText);

// Save, the core that every Save of the program editor passes (the menu
// item, its tool button, the key, the close's "saved or not"): decides by
// saveOver, tells or asks the user, writes the file whole and records what
// the editor now holds of it. Saved when the file holds the editor's text
// afterwards (written or already so); the caller then records the file.
// One question about one outside change (state.programchangequestion):
// while the file watch asks about the file, a Save asks nothing and waits
// for that answer (NotSaved; the watch runs it after a No); a change the
// user chose to keep the editor's text over is written without asking; a
// No to Save's own question counts for the watch too, which does not ask
// about that change again.
enum class [[nodiscard]] SaveResult { Saved, NotSaved };
SaveResult saveProgramEditor(EmudeskState& state, korvan::Prompter& prompter, bool modified, const QString& crlfText);
// The texts of its boxes.
inline const QString kNotSavedCaption = QStringLiteral("file not saved");
inline const QString kChangedOnDiskCaption = QStringLiteral("file changed");
QString noSourceText(const QString& path);
QString otherFileText(const QString& path, const QString& loaded);
QString changedOnDiskText(const QString& path);
// The bytes a save of the editor's text (lines joined by CR LF) writes, by
// the file save option (0 plain text in the form, 1 rich text).
QByteArray programFileBytes(const QString& crlfText, int filesaveoption, const korvan::TextForm& form);

// Where the file dialogs (Open, Save As, the ROM save) open: the project's
// folder, the folder of the loaded program file (else of the last program
// path), else the installation folder; never the folder the program was
// started from. A name the dialog proposes without a folder is put in
// that folder; a name with a folder keeps it.
QString projectFolder(const EmudeskState& state);
QString dialogStartPath(const EmudeskState& state, const QString& name = QString());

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
