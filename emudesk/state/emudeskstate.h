#pragma once
// The shared state of emudesk: every global of the IDE lives here, under its
// own name, in one object that the main window creates and hands to whoever
// needs it. Subsystems that come later (port layer, run control, assemblers,
// debugger windows) add their members here; the ones set at start-up are
// already present with their start values.
//
// Headless: QtCore and the shared library only, no widgets.
#include "emudesk/icelink/hextransform.h"
#include "emudesk/icelink/runcontrol.h"
#include "emudesk/state/toldfile.h"
#include "emudesk/state/workerstops.h"

#include "shared/statusfile.h"
#include "shared/statefiles.h"
#include "shared/treefile.h"
#include "shared/treesave.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace korvan::link {
class PortLink;
}

namespace emudesk {


using Byte = quint8;

// The assembler error searches behind "Find asm error", one per assembly
// path (the error locator of the assembler back ends provides them).
enum class AsmErrorSearch {
    Tasm,           // findasmerrortasm: the outside table assembler's listing
    FourBit,        // findasmerror4bit: the 4-bit assembler's listing
    Risc8bit,       // findasmerror8bitrisc: the 8-bit RISC assembler's listing
    Risc8bitFirst,  // findfirstasmerror8bitrisc: the first search after a failed 8-bit assembly
};

// What an assembly path does with the breakpoints the board holds when its
// back end has shown the new listing. Neither empties the table while the
// board keeps its slots.
enum class AssembledBreakpoints {
    // The built-in assemblers: the board keeps them; the listing marks every
    // line that holds one of their addresses, and the addresses no line
    // holds are told once.
    KeepOnLines,
    // The table assembler: a new program starts without breakpoints, cleared
    // on the board with the frames "BP clear on screen and HW ICE" sends
    // (the table follows the board's answers), told once.
    ClearOnBoard,
};

// Calls into subsystems that are built later. The program sets every one
// when it wires those subsystems (and checks at start-up, in every build,
// that none is left empty); the shell calls them through callHook(), so a
// test of the shell alone may leave out what it does not reach.
struct ShellHooks {
    // Fills the register window for chiptype from the last register image.
    std::function<void()> refreshregisterwindow;
    // Loads the C project at start-up (C-language mode only).
    std::function<void()> loadcprojectatstartup;
    // The Assembler menu command.
    std::function<void()> assemblermenuClick;
    // The OBJ Download window's download command.
    std::function<void()> menuobjdownloadClick;
    // Stops the user-watch continuous refresh.
    std::function<void()> stopuserwatchrefresh;
    // Marks the breakpoints of the table in the listing.
    std::function<void()> showbreakpointsonscreen;
    // The assembler error locator's search for a path.
    std::function<void(AsmErrorSearch)> findasmerror;
    // The 8-bit assembler's ok/error window: shows it and appends a line;
    // clearassemblermessages empties its lines.
    std::function<void(const QString&)> showassemblermessage;
    std::function<void()> clearassemblermessages;
    // The C-line step of the program window's C single-step button; it
    // enables Step and the button again when it ends.
    std::function<void()> icecstep;
    // After a stop: the memory window's table from memoryimage, the user
    // watch grid, the trace window's table from the trace buffer.
    std::function<void()> refreshmemorywindow;
    std::function<void()> refreshuserwatch;
    std::function<void()> filltracetable;
    // The stop line: in the listing, in the C program listing, in its C
    // module window.
    std::function<void()> showstopinlist;
    std::function<void()> showstopincprogram;
    std::function<void()> showstopincmodule;
    // The LCD graph's Run command (before Reset, Go, Trace Go and Step).
    std::function<void()> lcdgraphrun;
    // `startlcdgraph`: the LCD graph's repainting without reloading its
    // options, unless it already runs (Go and Trace Go on an LCD chip).
    std::function<void()> startlcdgraph;
    // Removes the stop marks of the loaded C module windows (Reset).
    std::function<void()> clearcstopmarks;
    // At least one C module window holds a loaded module (empty: none).
    std::function<bool()> cmodulesloaded;
    // The ICE link (`icelink`) whose port the Configure window's port test
    // opens and closes: the one the ICE actions use.
    std::function<korvan::link::PortLink*()> icelink;
    // The C-language mode's reload of the hex file after an outside change
    // (it ends with "BP clear on screen and HW ICE").
    std::function<void()> reloadhexfile;
    // One step of the user watch's continuous refresh: starts a memory read
    // and refreshes the user watch grid from the last memory image.
    std::function<void()> userwatchrefresh;
    // The ROM-file build (objandromthread) that follows a 4-bit assembly;
    // it reads romtootp and romafterassembly and at its end enables the
    // Assembler menu and the download commands again.
    std::function<void()> startobjandrombuild;
    // The breakpoints once an assembly's back end has shown its listing
    // (after a failed assembly too): the listing marks the board's
    // breakpoints again, and the rule of the path says what becomes of those
    // the new program may not hold.
    std::function<void(AssembledBreakpoints)> breakpointsafterassembly;
    // The system timer's look at "icselectend.dat" at once: after the IDE
    // saved that copy itself, its own check copy follows within the same
    // command, not at a later second's poll.
    std::function<void()> followselectioncopy;
};

inline void callHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// One slot of the breakpoint table.
struct BreakpointSlot {
    QString addresstext = QStringLiteral("0000");
    int address = 0;
    int listingline = 0;
    int highbyte = 0;
    int lowbyte = 0;
    int passcount = 0;
    Byte used = 0;
};

// The address of the breakpoint last clicked on screen and its two bytes.
struct ScreenBreakpoint {
    int address = 0;
    int highbyte = 0;
    int lowbyte = 0;
};

// The link record of the ICE port (the fields start-up and the Configure
// window touch; the port layer adds the rest).
struct IceLinkState {
    int comport = 1;
    // The Configure window's port test has opened a port (or tried to) since
    // the start: its close then answers.
    Byte testportused = 0;
    std::atomic<int> com1connected{0};
    std::atomic<int> com2connected{0};
    std::atomic<int> linkfailed{0};
};

// The timed line selection of the program window and of the C module windows.
struct LineSelectTimer {
    int tick = 0;
    int second = 0;
    int armed = 0;
    int ticklimit = 1;
};

// The C module slots: slot k belongs to module window k + 1.
struct CModuleSlots {
    std::array<Byte, 8> cmoduleopen{};
    std::array<QString, 8> cmodulename;
    // The slot's reload flag as the last load left it: "false" when the
    // module's text is in its window, "true" when its file was missing.
    std::array<QString, 8> cmodulereload;
    // The stop marks: the line box's mark (and its line), the editor's
    // selection.
    std::array<Byte, 8> cstopmarked{};
    std::array<int, 8> cstopmarkline{};
    std::array<Byte, 8> cstophighlighted{};
    int cmodulecount = 0;

    // The window of slot k holds its module's text.
    [[nodiscard]] bool loaded(int k) const
    {
        return k >= 0 && k < 8 && cmoduleopen[std::size_t(k)] == 1
            && cmodulereload[std::size_t(k)] == QLatin1String("false");
    }
};

// Values of the selected chip's keys that start-up keeps for later steps.
struct StartupKeys {
    QString programfolder;        // "filepath"
    int bodytype = 0;             // "bodytype" (0 while not read or not a number)
    bool bodytypevalid = false;
    QString cpu8bittext;          // "cpu8bit"
    QString embeddedbuttontext;   // "embedded button"
    QString withcpropertytext;    // "with c property"
};

// The file whose text the program editor holds: the path the text was read
// from (or last saved to) and the bytes read (or written) there. Empty when
// the editor holds no file's text: after New, in the C mode (whose program
// editor holds no source), when the program file was not found. A Save
// writes only over that file, and only while it still holds those bytes.
struct EditorSource {
    QString path;
    QByteArray bytes;
    // The stamp (korvan::fileStamp) of an outside change of that file which
    // the user was asked about and chose to keep the editor's text over
    // (No to the file watch's "update file"): a Save over the file at that
    // very stamp writes without asking again.
    QString keptstamp;
    [[nodiscard]] bool isEmpty() const { return path.isEmpty(); }
};

// One question about one outside change of the program file, whoever comes
// to it first: Save ("file changed ... write the editor's text over it?") or
// the file watch ("update file ... do you need update file?"). While one
// asks, the other does not ask too; the answer holds for both.
struct ProgramChangeQuestion {
    enum class Asker { None, Save, Watch };
    Asker asking = Asker::None;
    // A Save pressed while the watch asked: it follows the watch's answer
    // (No, the editor's text is kept: the save runs; Yes: the editor holds
    // the file's text now and there is nothing to save).
    bool savewaiting = false;
};

class EmudeskState {
public:
    EmudeskState();
    EmudeskState(const EmudeskState&) = delete;
    EmudeskState& operator=(const EmudeskState&) = delete;

    // The start values that the main window's creation sets.
    void setStartValues();
    // The kept text of one of the C project's path keys ("hexcode file in
    // c", "list file in c", "text file in c", "program file in c"), so that a
    // key written anew is kept anew; null for any other key.
    QString* keptcprojectpath(const QString& key);

    ShellHooks hooks;

    // --- trees and lists held by the hidden stores --------------------------
    korvan::SharedStateTree selecttree;  // "icselect.dat" (pwatch)
    korvan::Tree nametree;               // C-mode name tree (pwatch)
    korvan::SharedStateTree microtree;   // "opticselect.dat"
    korvan::StatusFile statustree;       // "systemstatus.dat"
    // What is wrong with "systemstatus.dat": the start-up, the timer, the
    // COM test and the close read it, and tell a problem once between them.
    ToldFile statusfiletold;
    korvan::Tree updateselecttree;       // "icselectcheck.dat"
    korvan::Tree eachbodytree;           // not used
    korvan::Tree cwindowpositiontree;    // "icwinposinc.dat" (p8bitwatch)
    korvan::Tree cfilenametree;          // C file-name tree (p8bitwatch)
    korvan::Tree csourcestandardtree;    // C file-name tree (p8bitwatch)
    // Tree saves that failed and were told (the selection tree, the C
    // project's trees): each file is told once, until a save of it works.
    korvan::ToldTreeSaves toldtreesaves;
    // The lines of "icwinpos.dat", written back at the close only when they
    // were read from it at the start.
    korvan::StateLines winposedit;
    QStringList templistbox;
    QStringList sourceeditbox;
    QStringList mapeditbox;
    QStringList otptemplistbox;

    // --- shell state ---------------------------------------------------------
    QString programfilepath;
    QString asmfilepath;
    // The source path of the Assembler menu; a dropped program sets it too.
    QString assemblersourcepath;
    QString programfilestamp;
    EditorSource editorsource;
    ProgramChangeQuestion programchangequestion;
    Byte programfileloaded = 0;
    Byte programfilechanged = 0;
    QString hexfilestamp;
    Byte hexfileloaded = 0;
    Byte hexfilechanged = 0;
    QString maincaption;
    // Position of the selected chip; -1 when no chip of the selection tree
    // reads "true" (or the tree is missing), and until start-up has looked.
    int selectedgroupindex = -1;
    int selectedchipindex = -1;
    // Read as null once the node is gone; looked up again after a hand edit
    // of the selection tree (findselectedchip).
    korvan::NodeRef selectedchipnode;
    korvan::NodeRef selectedoptionnode;
    // -1 when the chip's "confirmid" is not a number: no chip type matches.
    int chiptype = 0;
    int lcdexevalue = 0;
    QString touchprogramontext;
    QString fsrseriestext;
    QString flag83fftext;
    QString clanguagebuttontext = QStringLiteral("false");
    QString optioninctext;
    QString hexcodefileinctext;
    QString listfileinctext;
    QString textfileinctext;
    Byte cbuttonready = 0;
    Byte embeddedobjloaded = 0;
    // The lines of the loaded embedded object file (shown by the embedded
    // select window's embeddedsourceeditbox; read by the 4-bit back end).
    QStringList embeddedsourcelines;
    StartupKeys startupkeys;

    // --- system timer ---------------------------------------------------------
    int systemtick = 0;
    int secondpair = 0;
    int userwatchtick = 0;
    Byte deselectclose = 0;
    // The user watch window's continuous refresh is on.
    std::atomic<int> userwatchrunning{0};

    // --- Assembler & Download (the download thread ends it) ----------------------
    std::atomic<int> assembleanddownload{0};

    // --- worker threads the close query stops -------------------------------------
    WorkerStops workers;

    // --- ICE link ----------------------------------------------------------------
    IceLinkState icelink;

    // --- run state (Reset, Go, Trace Go, Step, View Focus) -----------------------
    std::atomic<int> resetdone{0};
    std::atomic<int> stepbusy{0};
    std::atomic<int> risc8bitmode{0};
    std::atomic<int> stopprogramcounter{0};
    std::atomic<int> resetbusy{0};
    std::atomic<int> gobusy{0};
    std::atomic<int> tracebusy{0};
    std::atomic<int> steprefreshpending{0};
    std::atomic<int> viewfocusrequest{0};
    std::atomic<int> firstresetdone{0};
    std::atomic<int> gorunning{0};
    std::atomic<int> gothreadrunning{0};
    std::atomic<int> tracerunning{0};
    std::atomic<int> bodytype1mode{1};
    std::atomic<int> assembleok{0};
    std::atomic<int> stoprequest{0};
    std::atomic<int> icenoresponse{0};
    std::atomic<int> debugreadfailed{0};
    // The ICE port, the tick counters, the read-back images and the run
    // commands; made by the program with its clock and windows.
    std::unique_ptr<RunControl> runcontrol;

    // --- breakpoints -------------------------------------------------------------
    std::array<BreakpointSlot, 8> breakpointtable;
    int breakpointcount = 0;
    ScreenBreakpoint screenbreakpoint;
    int icebreakpointaddress = 0;
    Byte breakpointremoval = 0;
    Byte breakclearenabledonce = 0;
    std::atomic<int> sendallrequest{1};
    std::atomic<int> breaksendfinished{1};

    // --- Configure window settings -------------------------------------------------
    int filesaveoption = 0;
    int traceoption = 0;
    int lcdrunoption = 0;

    // --- program window and C module windows -----------------------------------------
    LineSelectTimer programlinetimer;
    std::array<LineSelectTimer, 8> cformlinetimers;
    int programclickflag = 0;
    int programclickpending = 0;
    int clickedlistingline = 0;

    // --- LCD window ------------------------------------------------------------------
    std::atomic<int> lcdrunstop{1};
    std::atomic<int> lcdcontinuousstop{1};
    int lcddisplayspeed = 3;

    // --- OBJ download ---------------------------------------------------------------
    std::atomic<int> versionchecked8bit{0};
    std::atomic<int> versionchecked4bit{0};

    // --- assembler back ends ----------------------------------------------------------
    // Lines of the option file in the ROM File window.
    int optionlinecount = 0;
    // Inputs of the ROM-file build: 0 = write the .rom text, 1 = OTP; 1
    // while a build started by an assembly runs.
    Byte romtootp = 0;
    Byte romafterassembly = 0;
    // The last assembly's keys (its object and option files) could not be
    // saved, which it told: the ROM build that follows it, part of the same
    // command, records its ROM file in the tree without a second box.
    bool assemblykeysrefused = false;
    // The listings the stop display reads line by line (local paths).
    QString list4bitfile;
    QString list8bitfile;

    // --- first-use flags -------------------------------------------------------------
    int assemblerfirstuse = 0;
    int objandromfirstuse = 0;
    int passcountfirstuse = 0;

    // --- C mode --------------------------------------------------------------------
    int clistmissing = 0;
    // 1 when the C file-name tree file of the chip was not found (the
    // program window's "M" button then does nothing).
    Byte cfilenametreemissing = 0;
    // 1 while the C project loaded without a missing hex or name tree file.
    Byte cprojectok = 0;
    // 1 when the "program file in c" file was missing at its last load.
    Byte cprogrammissing = 0;
    // 1 while no C module window holds a loaded module.
    Byte clanguagemode = 1;
    // 0 until start-up has ended, and while the program itself sets the C
    // options window's list-file choice (whose handler then does nothing).
    Byte coptionsarmed = 0;
    // Kept key texts of the C project: "nametree", "cfilenametree",
    // "program file in c".
    QString nametreetext;
    QString cfilenametreetext;
    QString programfileinctext;
    // The C settings of the C file-name tree.
    int ctabwidth = 3;
    Byte cstandardincluded = 0;
    Byte ctxtdisplay = 1;
    Byte cprodisplay = 0;
    // The data-ROM ranges of the name tree: their words are data, not
    // instructions, for the HEX import.
    DataRomRanges dataromranges{};
    // The C file window's "auto open": a stop or a breakpoint in a module
    // shows its window.
    Byte cautoopen = 1;
    // The C program window's stop line.
    Byte cprogramlineselected = 0;
    int cprogramline = 0;
    // The module slot table (slot k = module window k + 1).
    CModuleSlots cmoduleslots;
    // A click in a C module window's line box: busy until cformbusylimit
    // ticks of that window's timer have passed.
    Byte cformbusy = 0;
    int cformbusyticks = 0;
    int cformbusylimit = 5;

    // --- program window: assembler errors and the stop line --------------------------
    // The listing line after which "Find asm error" searches next; -1: from
    // the first line on.
    int asmerrorsearchline = 0;
    // 1 while the listing shows a failed assembly.
    Byte asmerrorlisting = 0;
    // The listing line of the stop shown last; -1 before the first.
    int stoplineindex = -1;
    // The stop line shown last: listing line and address text (empty before
    // the first stop).
    int prevstopline = 0;
    QString prevstopaddress;
    // Source-line hand-over between the listing and the program editor: the
    // listing's source line number, the 8-bit listing's ORG offset, whether
    // its ORG line was found, and whether an 8-bit error had no numbered line.
    int asmsourceline = 0;
    int orgoffset = 0;
    Byte orgfound = 0;
    Byte asmerrorunmapped = 0;
};

} // namespace emudesk
