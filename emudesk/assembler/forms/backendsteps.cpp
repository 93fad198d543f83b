/*
 * Turns the outcome of an assembly into what the user sees: flags in ctx.state, controls switched
 * by name, filled text windows, and the program's object and option files. The functions keep no
 * state of their own, so the order of calls matters. showListing clears assembleok, a back end
 * raises it for a good assembly, and failedBuild lowers it again. Keys set by recordKey wait in
 * the tree until writeProgramOptionFile saves it, so the object is published before the option
 * file.
 */
#include "emudesk/assembler/forms/backendsteps.h"

#include "shared/usertext.h"

#include "emudesk/asm4/backend4.h"
#include "emudesk/asm4/optionfile.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/state/chipkeys.h"
#include "emudesk/state/emudeskstate.h"
#include "chip/romtext/objectlines.h"

#include "shared/installfolder.h"
#include "shared/outputname.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace emudesk::backendsteps {

// Call this before enableBreakpointCommands: menubreakclear and menubreakstatus stand in both
// lists, so the reverse order would leave them disabled after a good build.
void disableRunCommands(AssemblerContext& ctx)
{
    ctx.state.resetdone = 0;
    ctx.state.breakclearenabledonce = 0;
    controls::setEnabled(ctx.windows.pmainwin,
                         {"menugo", "buttongo", "menustepinto", "buttonstepinto", "menuruntostop", "buttonruntostop",
                          "menuviewfocus", "buttonviewfocus", "menubreakclear", "menubreakstatus"},
                         false);
}

// Expects disableRunCommands to have run, since Go, Step, menubreakclear and menubreakstatus are
// not in this list. It may follow assembleok = 1: a listing without errors whose object cannot be
// built ends here with 0, and the back end then skips publishing the object.
void failedBuild(AssemblerContext& ctx)
{
    ctx.state.assembleok = 0;
    ctx.state.resetdone = 0;
    ctx.state.breakclearenabledonce = 0;
    controls::setEnabled(ctx.windows.pmainwin,
                         {"menureset", "buttonreset", "menustop", "buttonstop", "menubreaksend", "buttonbreaksend",
                          "menuinsert"},
                         false);
    // The source on screen assembled to no program: the object of an
    // assembly before it is no longer one the windows may build or send.
    // The ROM File window's Generate and the OBJ download then say there is
    // no object, as before a first assembly.
    loadObject(ctx, {});
}

void enableBreakpointCommands(AssemblerContext& ctx)
{
    controls::setEnabled(ctx.windows.pmainwin,
                         {"menureset", "buttonreset", "menubreaksend", "buttonbreaksend", "menubreakclear",
                          "menubreakstatus", "menuinsert"},
                         true);
}

// The two windows get different forms of the same lines: loadListing takes them as read, together
// with their encoding, while the List file window takes text already decoded.
void showListing(AssemblerContext& ctx, const QStringList& lines)
{
    ctx.state.assembleok = 0;
    ctx.windows.pprogram->loadListing(lines, ctx.asmstate.sourceencoding);
    controls::setLines(ctx.windows.plistfile, QStringLiteral("listfileedit"),
        korvan::decodeLines(lines, ctx.asmstate.sourceencoding));
}

// The hook is optional, and without one the rule has no effect. The back ends call this from
// finish(), when assembleok has its final value.
void followBreakpoints(AssemblerContext& ctx, AssembledBreakpoints rule)
{
    if (ctx.state.hooks.breakpointsafterassembly)
        ctx.state.hooks.breakpointsafterassembly(rule);
}

// Fills three editors in two windows from the same lines, so they agree on the object. An empty
// list clears all three, which is how failedBuild withdraws the previous one.
void loadObject(AssemblerContext& ctx, const QStringList& lines)
{
    controls::setLines(ctx.windows.pobjandrom, QStringLiteral("cadsourceeditbox"), lines);
    controls::setLines(ctx.windows.pobjdownloadform, QStringLiteral("objdownloadwrite"), lines);
    controls::setLines(ctx.windows.pobjdownloadform, QStringLiteral("objdownloadwritebox"), lines);
}

// Copying and reading back can fail separately, and true needs both to succeed. If the copy is
// refused but the built file reads well, the user gets a save-failure box, the editors hold the
// new object and the result is false, so the caller does not record the object's key.
bool saveProgramObject(AssemblerContext& ctx, const QString& builtPath, const QString& objPath)
{
    QString error;
    const bool written = korvan::copyFileOverwrite(builtPath, objPath, &error);
    if (!written)
        writeFailed(ctx, error);
    // The object the windows build and send from is read back as every
    // object is, by the one object reader: one the disk did not keep whole
    // is refused (told, naming the file and its line) and leaves no object.
    const QString path = written ? objPath : builtPath;
    const rigdesk::ObjectFile read = rigdesk::readObjectFile(path, ctx.state.bodytype1mode.load() == 1);
    if (read.outcome == rigdesk::ObjectFile::Refused)
        errorBox(ctx, read.fault + QStringLiteral("\nThe object is not loaded: rebuild it with Assembler."));
    else if (read.outcome == rigdesk::ObjectFile::Missing)
        korvan::prompts::fileNotFound(ctx.prompter, path);
    loadObject(ctx, read.lines);
    return written && read.ok();
}

// The count is taken from the ROM File editor after it is filled, so optionlinecount matches what
// that editor holds.
void loadOption(AssemblerContext& ctx, const QStringList& lines)
{
    controls::setLines(ctx.windows.pwatchcadx, QStringLiteral("tempedit"), lines);
    controls::setLines(ctx.windows.pobjandrom, QStringLiteral("cadmapeditbox"), lines);
    ctx.state.optionlinecount = int(controls::lines(ctx.windows.pobjandrom, QStringLiteral("cadmapeditbox")).size());
}

void enableAfterAssembly(AssemblerContext& ctx)
{
    controls::setEnabled(ctx.windows.pmainwin, {"menudirforassem", "menuconfirmview", "menuobjandrom"}, true);
    controls::setEnabled(ctx.windows.pconfigure, QStringLiteral("traceoptions"), true);
}

// A back end that passes false must enable the same three controls again on its way out, or
// downloading stays disabled.
void setDownloadCommands(AssemblerContext& ctx, bool on)
{
    controls::setEnabled(ctx.windows.pmainwin, {"objdownloadbutton", "tbtnassembleranddownload"}, on);
    controls::setEnabled(ctx.windows.pobjdownloadform, QStringLiteral("menuobjdownload"), on);
}

asm4::AssemblerChipKeys readChipKeys(AssemblerContext& ctx)
{
    const korvan::TreeNode* chip = ctx.state.selectedchipnode;
    asm4::AssemblerChipKeys k;
    k.fileload = korvan::keyValue(chip, QStringLiteral("fileload"));
    k.optioncad = korvan::keyValue(chip, QStringLiteral("optioncad"));
    k.filepath = korvan::keyValue(chip, QStringLiteral("filepath"));
    k.emulatorpath = korvan::keyValue(chip, QStringLiteral("emulatorpath"));
    k.cadfile = korvan::keyValue(chip, QStringLiteral("cadfile"));
    k.confirmid = korvan::keyValue(chip, QStringLiteral("confirmid"));
    return k;
}

// A relative path is resolved against the process's current folder, and cleanPath drops "." and
// ".." parts and a trailing slash. Callers can therefore append "/" and a file name: /w/a/../b/
// becomes /w/b.
QString projectFolder(const asm4::AssemblerChipKeys& keys)
{
    return QDir::cleanPath(QFileInfo(korvan::localPath(keys.filepath)).absoluteFilePath());
}

void recordKey(AssemblerContext& ctx, const QString& name, const QString& value)
{
    (void)setExistingKey(ctx.state.selectedchipnode, name, value); // a key the chip lacks is not made up
}

QString outputIn(const asm4::AssemblerChipKeys& keys, const QString& extension)
{
    return asm4::programOutputPath(projectFolder(keys), keys.fileload, extension);
}

QString outputKey(const asm4::AssemblerChipKeys& keys, const QString& extension)
{
    return asm4::joinTreePath(keys.filepath, korvan::outputFileName(keys.fileload, extension));
}

void errorBox(AssemblerContext& ctx, const QString& text)
{
    ctx.prompter.messageBox(korvan::Prompter::Warning, asm4::kErrorMessageCaption, text, korvan::Prompter::Ok);
}

// The option lines go into templistbox, so a caller that still needs its content, such as the CAD
// text of the outside path, must use it first. The save step follows all three outcomes, because
// the object's key may be waiting even when the option file failed. assemblykeysrefused becomes
// true when a chip is selected, setBelow() holds and the save fails; without the first two no save
// is tried.
void writeProgramOptionFile(AssemblerContext& ctx, const asm4::AssemblerChipKeys& keys, asm4::CodeOptionTable table)
{
    EmudeskState& s = ctx.state;
    const QString templatePath = asm4::joinTreePath(keys.emulatorpath, keys.optioncad);
    const QString extension = QStringLiteral(".opt");
    QString error;
    switch (asm4::writeOptionFile(outputIn(keys, extension), korvan::localPath(templatePath),
                                  s.selectedoptionnode, s.chiptype, table, &s.templistbox, &error)) {
    case asm4::OptionFileWrite::TemplateUnread:
        missingFile(ctx, templatePath);
        break;
    case asm4::OptionFileWrite::NotWritten:
        writeFailed(ctx, error);
        break;
    case asm4::OptionFileWrite::Written:
        // Recorded ahead of the save below the switch, so this key and the object's key go out
        // together. The two failure cases leave the old key standing.
        recordKey(ctx, QStringLiteral("confirmletteroption"), outputKey(keys, extension));
        loadOption(ctx, s.templistbox);
        break;
    }
    // The keys the assembly recorded (its object, its option file), saved
    // as one change: a refusal is told once for the assembly.
    s.assemblykeysrefused = s.selectedchipnode && s.selectedchipnode->setBelow()
        && !saveSelectTree(s, ctx.prompter, // a failed save is told in the prompter
            QStringLiteral("The assembly's object and option files are written, but the chip's keys do not name them."));
}

void missingFile(AssemblerContext& ctx, const QString& path)
{
    korvan::prompts::fileNotFound(ctx.prompter, path);
}

void writeFailed(AssemblerContext& ctx, const QString& error)
{
    korvan::prompts::saveFailed(ctx.prompter, error);
}

void removeScratch(AssemblerContext& ctx, const QString& path)
{
    QString error;
    if (!korvan::removeFile(path, &error))
        writeFailed(ctx, error);
}

} // namespace emudesk::backendsteps
