#pragma once
// The built-in 8-bit RISC assembler: one single-pass assembly of a source
// file (with its include files, device files and macros) into the listing
// (".lst"), the message file (".dos") and the HEX file (".hex") beside the
// source.
//
// Threading: an assembly touches no global state. Each call of
// Risc8Assembler::assemble() builds its own engine, so the command can run
// on a worker thread, and two assemblies of different sources may run at
// once. The message-line callback and the clock are used on the calling
// (worker) thread; the caller hands lines and the result to the UI thread
// itself (queued signal or QMetaObject::invokeMethod). Nothing here touches
// a widget or shows a box: the boxes of a file that cannot be created come
// back in the result for the caller to show through its Prompter.
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace korvan {
class Clock;
}

namespace emudesk::asm8 {

// One diagnostic of an assembly, with where it came from. The message line
// (text) is what the listing, the message file and the message window show.
struct Risc8Diagnostic {
    enum Kind { Error, Warning, Fatal };
    Kind kind = Error;
    QString message;    // the message alone ("Undefined symbol 'x'")
    QString text;       // the message line ("Error: Undefined symbol 'x'")
    // The nearest source file on the input stack when the diagnostic came:
    // its name as opened (as written in the include statement, or the source
    // path given), that name resolved to a local path, and its line number
    // (from 1). Empty / 0 for the diagnostics of the end of the pass
    // ("Undefined label", "LOCAL not terminated") and of the output files.
    QString fileName;
    QString filePath;
    int fileLine = 0;
    // When the line came from a macro expansion: the macro and the line of
    // its body (from 1).
    QString macroName;
    int macroLine = 0;
    // The line of the main source being assembled then (from 1; for a line of
    // an include file or a macro, the line that included or called it).
    int mainSourceLine = 0;
    bool inMainSource = false;  // fileLine is a line of the main source itself
    QString sourceText;         // the source line (after macro substitution)
    // Index (from 0) of the message line in the listing file, -1 when the
    // listing was not written; and the last line number ("%04d") printed in
    // the listing before it.
    int listingIndex = -1;
    int listingNumber = 0;
    // Index (from 0) in the listing file of the listing line of the source
    // line the message is about, whichever side of it the message line
    // stands: the line it was found on, or the line that opened a block
    // whose end is missing (IF, MACRO, CBLOCK, LOCAL), or the line that
    // named a label never defined; a line the listing leaves out (of a
    // macro expansion or an include file read with the listing off) is
    // shown by the line that called or included it. -1 when no such line
    // is in the listing (the listing off, or no listing).
    int lineListingIndex = -1;
};

// A message box the caller shows (warning icon, OK) when an output file
// cannot be created; the texts accumulate within one assembly.
struct Risc8FileBox {
    QString caption;
    QString text;
};

struct Risc8Symbol {
    enum Kind { Macro, Undefined, SetVariable, Constant };
    enum Subtype { None, Label, RegisterFile, Value };
    QString name;
    Kind kind = Constant;
    Subtype subtype = None;
    qint32 value = 0;
};

struct Risc8AssemblyRequest {
    // The source file. A relative name is taken from baseFolder. The output
    // files are named after it with ".lst", ".dos" and ".hex" in place of
    // its extension (korvan::outputPath: "…/TEMP.ASM" gives "…/TEMP.lst").
    QString sourceFile;
    // The folder that relative source, include and device file names are
    // resolved against (the project folder). Empty: the source file's folder.
    // Windows-form names ("..\inc\x.inc", "c:\Program Files\KORVAN ICE\…")
    // are mapped with korvan::localPath.
    QString baseFolder;
    // The time written into the listing heading; invalid: the current time.
    QDateTime stamp;
    // Sleeps the heading's 20 ms; nullptr: korvan::Clock::system().
    korvan::Clock* clock = nullptr;
    // Every message line as it is produced (location lines, source lines,
    // "Error: " and "Warning: " lines), on the assembling thread.
    std::function<void(const QString&)> onMessageLine;
};

// The message line of an output file that could not be written whole.
inline QString writeErrorLine(const QString& error) { return QStringLiteral("Can't write ") + error; }

struct [[nodiscard]] Risc8AssemblyResult {
    // asm8errorsfound: true after an assembly that counted errors (and when
    // the source could not be read at all).
    bool errorsFound = false;
    int errorCount = 0;
    int warningCount = 0;
    bool codeGenerated = false;   // a code word or EEPROM byte was stored
    bool hexWritten = false;      // records were written (no error, code)

    // The source could not be read: nothing was assembled and no output
    // file was created or changed.
    bool sourceUnreadable = false;
    QString sourceError;

    QString sourcePath;   // the source resolved to a local path
    QString listPath;
    QString dosPath;
    QString hexPath;
    // Output files that could not be written at the end (disk full, …) or
    // were symbolic links: the file's path and the reason. Such an assembly
    // counts as failed.
    QStringList writeErrors;

    QStringList messageLines;   // the lines of the message window, in order
    QStringList hexLines;       // the HEX file's lines (empty after errors)
    QList<Risc8Diagnostic> diagnostics;
    QList<Risc8FileBox> fileBoxes;

    // The images the HEX file was written from.
    std::vector<std::uint32_t> programImage;   // 16384 cells, 0xFFFFF empty
    std::vector<std::uint32_t> eepromImage;    // 256 cells, 0xFFFFF empty
    std::uint32_t idWords[4] = {0xFFFFF, 0xFFFFF, 0xFFFFF, 0xFFFFF};
    std::uint32_t configWord = 0xFFFFF;
    int programMemorySize = 4096;
    int eepromSize = 0;
    // The global symbols in the order of the listing's symbol table
    // (ascending byte order, "__" names included).
    QList<Risc8Symbol> symbols;

    int sourceLinesRead = 0;     // lines read from source and include files
    int expandedLinesRead = 0;   // lines read from macro expansions
};

// The state the assembler command keeps between commands: the source file
// name ("test.asm" until the Assembler menu sets the project's TEMP.ASM
// path) and the error flag the 8-bit back end reads.
struct Risc8CommandState {
    QString sourcefilename = QStringLiteral("test.asm");
    int asm8errorsfound = 0;
};

class Risc8Assembler {
public:
    // One complete, independent assembly.
    Risc8AssemblyResult assemble(const Risc8AssemblyRequest& request);

    // The command: assembles state.sourcefilename (taken from baseFolder
    // when relative) and sets state.asm8errorsfound.
    Risc8AssemblyResult runCommand(Risc8CommandState& state, const QString& baseFolder,
                                   korvan::Clock* clock = nullptr,
                                   std::function<void(const QString&)> onMessageLine = {});
};

} // namespace emudesk::asm8

Q_DECLARE_METATYPE(emudesk::asm8::Risc8AssemblyResult)
