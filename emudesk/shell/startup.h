#pragma once
// emudesk's start-up: the start values of the main window's creation and the
// sequence its first show runs (read the trees, find the selected chip, put
// the windows back, load the program, choose the ICE mode, arrange menus and
// windows for the chip). The sequence is decided here; the windows carry it
// out through StartupView.
#include "emudesk/shell/controlchange.h"
#include "emudesk/state/emudeskstate.h"
#include "emudesk/state/startuptext.h"
#include "emudesk/state/windowplaces.h"

#include "shared/prompter.h"

#include <QString>

namespace korvan {
class Clock;
class FolderLock;
class Prompter;
} // namespace korvan

namespace emudesk {

// What the start-up asks of the windows.
class StartupView {
public:
    virtual ~StartupView() = default;
    // Show each window that is not visible, then hide it again.
    virtual void showThenHide(const QStringList& windows) = 0;
    virtual void showMainWindow() = 0;
    virtual void maximiseMainWindow() = 0;
    // C module window i (0 = pcform1).
    virtual void restoreCWindow(int i, const WindowPlace& place) = 0;
    // MDI window by MdiWindowIndex.
    virtual void restoreMdiWindow(int mdiWindow, const WindowPlace& place) = 0;
    // After the MDI windows' places are restored: where a window lies over
    // another's title bar (a pile saved by an earlier run, or by hand), the
    // windows are spread so every title bar is in reach.
    virtual void spreadPiledMdiWindows() = 0;
    // The program editor's height := half the program window's height + 5.
    virtual void fitProgramEditor() = 0;
    virtual void resizeWindow(const QString& window, int width, int height) = 0;
    virtual void setMainCaption(const QString& caption) = 0;
    // The program editor holds the text of source's bytes (none for an empty
    // source), with its modified flag cleared; source is what a Save may
    // write over (EmudeskState::editorsource).
    virtual void setProgramText(const EditorSource& source) = 0;
    // 4-bit and 8-bit RISC bodies: hide the trace column "NMIB" and label the
    // trace fields "RWB" and "IRQB" "RAM ADDRESS" and "RAM DATA".
    virtual void setTraceRamLayout() = 0;
    // Runs refreshregisterwindow with the register grid disabled around it.
    virtual void refreshRegisterWindow() = 0;
    // The start-up load of the C project (C-language mode).
    virtual void loadCProject() = 0;
    virtual void apply(const ControlChanges& changes) = 0;
};

enum class IceMode {
    Body8Table,   // bodytype1mode 1, risc8bitmode 0: 8-bit body of the table assembler
    Body4,        // bodytype1mode 0, risc8bitmode 0: 4-bit body
    Risc8,        // bodytype1mode 0, risc8bitmode 1: 8-bit RISC body
};
IceMode iceMode(const EmudeskState& state);

// --- pieces of the sequence ---------------------------------------------------

// The menu items and tool buttons that the main window's creation disables.
ControlChanges formCreateChanges();

// The selected chip of selecttree and its option node in microtree. No chip
// reading "true": no node, indexes -1.
void findselectedchip(EmudeskState& state);

// Program path rule: the folder remembered so far, "\" (or "/" for a local
// folder), then the file-name part of "fileload".
QString joinFolder(const QString& folder, const QString& fileName);

// Keys of the selected chip (step 15). Values read as numbers that are not
// decimal are returned by name with their text; the state then holds the
// safe values: chiptype -1, lcdexevalue 0, bodytype not valid.
QList<QPair<QString, QString>> readChipKeys(EmudeskState& state);

// Step 18: the mode from "bodytype" and "cpu8bit".
void chooseIceMode(EmudeskState& state);

// Step 19: the register window's texts for the mode.
ControlChanges registerLayout(IceMode mode);
[[nodiscard]] bool traceRamLayout(IceMode mode);

// Step 21: menus by chip type and "touchprogramon".
ControlChanges menuChangesByChip(int chiptype, const QString& touchprogramontext);

// Step 23: the C-language mode (or not), then "BP clear on screen and HW ICE".
ControlChanges cModeChanges(bool cmode);

// Step 8: the read-back texts emptied and the default version record.
ControlChanges readBackChanges();

// Step 26.
ControlChanges hiddenAfterStartup();

// The folder of the installation where the IDE saves the RAM and LCD dumps
// ("memory.dat", "lcd.dat").
inline const QString kDumpFolder = QStringLiteral("c:\\Program Files\\KORVAN ICE\\KFX\\KF02");
// The folders the IDE writes to, where the start-up removes what the saves
// of a run that was killed left behind (korvan::removeSaveLeftovers): the
// installation folder and its dump folder, the working folder and the
// chip's project folders.
QStringList leftoverFolders(const EmudeskState& state);
// The chip's project folders as local paths (its "filepath", the folder of
// the loaded program and, in C mode, of the HEX file): where the start-up
// also removes what a killed assembly left (asm4::removeKilledAssemblyScratch).
QStringList localProjectFolders(const EmudeskState& state);

// Before an IDE starts, however it is started (the programmer's ICE, by
// hand): one IDE runs per installation folder. When another one runs there
// it comes to the front, the user is told, and true comes back: this start
// ends. claim takes the folder's IDE lock, which the IDE holds while it
// runs, so a second one is kept from starting also when the programs
// cannot use their message bus.
[[nodiscard]] bool refuseSecondStart(korvan::Prompter& prompter, korvan::FolderLock& claim);
// The IDE's lock in the installation folder.
inline const QString kIdeLockName = QStringLiteral(".emudesk.lock");

// The whole first-show sequence.
class Startup {
public:
    Startup(EmudeskState& state, korvan::Prompter& prompter, korvan::Clock& clock, StartupView& view);
    void run();

private:
    void warn(const QString& path, const QString& tail);
    void loadOptionTree();
    void loadStatusTree();
    void loadWindowPositions();
    void restoreCWindowPositions();
    void restoreMdiWindows();
    void loadSelectionTree();
    void loadProgramFile();

    EmudeskState& m_state;
    korvan::Prompter& m_prompter;
    korvan::Clock& m_clock;
    StartupView& m_view;
    bool m_selectionLoaded = false;
};

} // namespace emudesk
