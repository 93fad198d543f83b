#pragma once
// Steps that the three assembler back ends share: the run-control menus and
// flags after an assembly, loading the listing, object and option texts into
// their windows, and the boxes they show.
#include "emudesk/asm4/codeoptiontexts.h"
#include "emudesk/assembler/forms/assemblercontext.h"
#include "emudesk/state/emudeskstate.h"

namespace emudesk::backendsteps {

// resetdone and breakpointmenusarmed to 0; Go, Step, Trace Go, View Focus,
// "BP clear on screen and HW ICE" and "BP status" disabled.
void disableRunCommands(AssemblerContext& ctx);
// After a failed assembly or build: assembleok, resetdone and
// breakpointmenusarmed 0; Reset, Stop, "BP send to ICE" and
// "BP Insert/Delete Initial" disabled.
void failedBuild(AssemblerContext& ctx);
// After a successful build: Reset, "BP send to ICE", "BP clear on screen and
// HW ICE", "BP status" and "BP Insert/Delete Initial" enabled.
void enableBreakpointCommands(AssemblerContext& ctx);
// The listing into the program window's listing and the List file window,
// each line as the editor showed the source (in the form the source was
// written in for the assembler).
// Until the back end has judged the assembly the listing takes no
// breakpoints (assembleok 0): a failed assembly's listing never shows the
// marks of the program before it.
void showListing(AssemblerContext& ctx, const QStringList& lines);
// The back end's last step, whatever the assembly came to: the listing marks
// the breakpoints of the table again, and the path's rule says what becomes
// of those the board holds.
void followBreakpoints(AssemblerContext& ctx, AssembledBreakpoints rule);
// The object text into the ROM File window and the OBJ Download window.
void loadObject(AssemblerContext& ctx, const QStringList& lines);
// The option text into the hidden tempedit and the ROM File window;
// optionlinecount follows.
void loadOption(AssemblerContext& ctx, const QStringList& lines);
// "Displaying Dir ", "View Confirm", "Obj and Opt to Generate Rom File" and
// the Configure window's "Trace Options" enabled.
void enableAfterAssembly(AssemblerContext& ctx);
// The download commands the back ends disable while they run.
void setDownloadCommands(AssemblerContext& ctx, bool on);
// The selected chip's keys "fileload", "optioncad", "filepath",
// "emulatorpath", "cadfile" and "confirmid" as they stand in the selection
// tree now (a missing key reads empty).
asm4::AssemblerChipKeys readChipKeys(AssemblerContext& ctx);
// The project folder ("filepath") as an absolute local path.
QString projectFolder(const asm4::AssemblerChipKeys& keys);
// Sets a key of the selected chip; writeProgramOptionFile, the back end's
// last step, saves the keys set as one change.
void recordKey(AssemblerContext& ctx, const QString& name, const QString& value);
// The program's output of the given extension (".obj", ".list") named after
// the program file "fileload" (korvan::outputFileName): its local path in
// the project folder, and the path the selection tree records for it
// ("filepath" and the name).
QString outputIn(const asm4::AssemblerChipKeys& keys, const QString& extension);
QString outputKey(const asm4::AssemblerChipKeys& keys, const QString& extension);
// The program's option file (".opt", named as above) in the project folder, built by
// the table's rules from the chip's template ("emulatorpath", "optioncad")
// and the selected chip's options. Its lines go to templistbox; once the
// file is written it is recorded in "confirmletteroption" and its text
// loaded. A template that cannot be read or a file that cannot be written is
// reported, and the option file is left as it was. Then the keys the
// assembly recorded are saved, as one change (a refusal told once).
void writeProgramOptionFile(AssemblerContext& ctx, const asm4::AssemblerChipKeys& keys, asm4::CodeOptionTable table);
// The program's object file: the assembled object (builtPath) copied over
// objPath, never through a link, and its text loaded. When it cannot be
// written the failure is reported and the assembled object is loaded all the
// same, so the object windows never show another file's text; false then.
[[nodiscard]] bool saveProgramObject(AssemblerContext& ctx, const QString& builtPath, const QString& objPath);
// A rule the build broke: warning box "error message ".
void errorBox(AssemblerContext& ctx, const QString& text);
// A file that cannot be read: the "open file not found" box.
void missingFile(AssemblerContext& ctx, const QString& path);
// A file that cannot be written: the save-failure box.
void writeFailed(AssemblerContext& ctx, const QString& error);
// Removes a scratch file of the assembly (its copies of the source); one
// that cannot be removed is told, as a failed write is.
void removeScratch(AssemblerContext& ctx, const QString& path);

} // namespace emudesk::backendsteps
