/*
 * Turns program text into file bytes and back, and decides whether a save may go over what is on
 * disk. saveProgramEditor reads the file at programfilepath, lets saveOver compare it with
 * editorsource (the path and bytes the editor's text belongs to), asks when the disk copy has
 * changed, then writes and makes the written bytes the new editorsource. It shares
 * programchangequestion with the file watch, so a Save does not open a second question over the
 * watch's. Other functions store the program's paths in the selected chip's keys and pass button
 * clicks on to the shell's hooks.
 */
#include "emudesk/shell/sourceedit.h"

#include "emudesk/state/chipkeys.h"
#include "emudesk/shell/startup.h"

#include "shared/installfolder.h"
#include "shared/outputname.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QFileInfo>

namespace emudesk {

QString programFileName(const QString& path)
{
    return korvan::fileNamePart(path);
}

QString objectPathFor(const QString& folder, const QString& path)
{
    return joinFolder(folder, korvan::outputFileName(path, u".obj"));
}

QString optionPathFor(const QString& folder, const QString& path)
{
    return joinFolder(folder, korvan::outputFileName(path, u".opt"));
}

// Drops one trailing separator but keeps a root's: "C:\work\" becomes "C:\work", while "/" is held
// by the size test and "C:\" by the last test, since "C:" alone would mean the drive's current
// folder.
QString folderWithoutSeparator(const QString& path)
{
    QString folder = korvan::folderPart(path);
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        && !folder.endsWith(QStringLiteral(":\\")))
        folder.chop(1);
    return folder;
}

// Returns false without a selected chip; otherwise the result is that of saving the tree. The keys
// in memory are changed before that save.
bool recordProgramFile(EmudeskState& state, const QString& folder, const QString& path, korvan::Prompter& prompter)
{
    korvan::TreeNode* chip = state.selectedchipnode;
    if (!chip)
        return false;
    // A chip without a filepath key has no place to record the folder, so its object and option
    // paths are then built from an empty folder.
    const QString recordedFolder = hasKey(chip, QStringLiteral("filepath")) ? folder : QString();
    (void)setExistingKey(chip, QStringLiteral("filepath"), folder); // a key the chip lacks is not made up
    (void)setExistingKey(chip, QStringLiteral("fileload"), path); // a key the chip lacks is not made up
    (void)setExistingKey(chip, QStringLiteral("confirmletterbody"), objectPathFor(recordedFolder, path)); // a key the chip lacks is not made up
    (void)setExistingKey(chip, QStringLiteral("confirmletteroption"), optionPathFor(recordedFolder, path)); // a key the chip lacks is not made up
    return saveSelectTree(state, prompter, QStringLiteral("The chip's keys do not name the program %1.").arg(korvan::shownPath(path)));
}

// Rebuilds programfilepath from the chip's filepath value and the current file name, then saves
// the tree. Without a fileload key programfilepath stays as it is, but the tree is still saved.
bool recordSavedProgram(EmudeskState& state, korvan::Prompter& prompter)
{
    korvan::TreeNode* chip = state.selectedchipnode;
    if (!chip)
        return false;
    const QString fileName = programFileName(state.programfilepath);
    QString folder;
    // The keys are walked in their stored order, so the folder is known at fileload only when
    // filepath comes before it.
    for (int i = 0; i < chip->childCount(); ++i) {
        korvan::TreeNode* key = chip->child(i);
        korvan::TreeNode* value = key->firstChild();
        if (key->text() == QLatin1String("filepath")) {
            folder = value ? value->text() : QString();
        } else if (key->text() == QLatin1String("fileload")) {
            state.programfilepath = joinFolder(folder, fileName);
            if (value)
                value->setText(state.programfilepath);
            else
                key->addChild(state.programfilepath);
        }
    }
    return saveSelectTree(state, prompter,
        QStringLiteral("The program is saved, but the chip's keys do not name it %1.").arg(korvan::shownPath(state.programfilepath)));
}

// Tests the last four characters in any case: "main.Asm" passes, "main.asm.txt" does not.
bool isAsmDrop(const QString& path)
{
    return path.right(4).toUpper() == QLatin1String(".ASM");
}

QString programTextFromBytes(const QByteArray& bytes)
{
    // Lines are split on the bytes (a line end is no part of a UTF-8
    // character), then the whole text is decoded in the file's form.
    const QString lines = korvan::splitLines(bytes.mid(korvan::byteOrderMarkSize(bytes))).join(QLatin1Char('\n'));
    return korvan::decodeText(korvan::bytes(lines), korvan::textFormOf(bytes).encoding);
}

QByteArray plainTextBytes(const QString& crlfText, const korvan::TextForm& form)
{
    // Empty text gives an empty file, with neither a line end nor a byte order mark; any other
    // text gets one closing CR LF.
    if (crlfText.isEmpty())
        return QByteArray();
    return korvan::encodeText(crlfText + QStringLiteral("\r\n"), form);
}

// Takes the form from the bytes last loaded or saved, so a Save keeps the encoding the file
// already had.
korvan::TextForm editorTextForm(const EmudeskState& state)
{
    return korvan::textFormOf(state.editorsource.bytes);
}

// Builds the rich text by hand in pure ASCII: each character that has a meaning in RTF or lies
// outside printable ASCII is escaped, so the result does not depend on the encoding form that
// plain text needs.
QByteArray richTextBytes(const QString& crlfText)
{
    QByteArray out("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\r\n"
                   "\\viewkind4\\uc1\\pard\\f0\\fs24 ");
    for (int i = 0; i < crlfText.size(); ++i) {
        const char16_t c = crlfText.at(i).unicode();
        // CR LF is taken as one paragraph end and the extra step skips its LF; a lone CR or LF
        // falls through to the hex escape below.
        if (c == '\r' && i + 1 < crlfText.size() && crlfText.at(i + 1) == QLatin1Char('\n')) {
            out += "\\par\r\n";
            ++i;
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            // The space ends the control word and is not shown; without it, letters after the tab
            // would be read as part of the word.
            out += "\\tab ";
        } else if (c > 0xFF) {
            // A character beyond the code page: its UTF-16 unit as a signed
            // number, "?" for a reader that does not know it.
            out += "\\u" + QByteArray::number(qint16(c)) + '?';
        } else if (c >= 0x80 || c < 0x20) {
            out += "\\'";
            // Exactly two hex digits are required, hence the padding: 0x0A is written as 0a, 0xE9
            // as e9.
            out += QByteArray::number(int(c), 16).rightJustified(2, '0');
        } else {
            out += char(c);
        }
    }
    out += "\\par\r\n}\r\n";
    return out;
}

// One zero byte anywhere marks the bytes as no program text; empty bytes pass.
bool isProgramText(const QByteArray& bytes)
{
    return !bytes.contains('\0');
}

QString notTextFileText(const QString& path)
{
    return korvan::shownPath(path) + QStringLiteral("\n is not a text file.\n please open an assembly source.\n");
}

korvan::UserTextRead readProgramSource(const QString& path, QByteArray& bytes)
{
    return korvan::readUserTextBytes(korvan::localPath(path), korvan::UserTextKind::Source, bytes);
}

QString refusedSourceText(const QString& path, const korvan::UserTextRead& read)
{
    // A zero byte has its own wording; every other fault shows the reader's error text.
    if (read.fault == korvan::UserTextRead::NulByte)
        return notTextFileText(path);
    return korvan::shownPath(path) + QStringLiteral("\n ") + read.error
        + QStringLiteral("\n please open an assembly source.\n");
}

void tellRefusedSource(korvan::Prompter& prompter, const QString& path, const korvan::UserTextRead& read)
{
    prompter.messageBox(korvan::Prompter::Warning, kNotTextCaption, refusedSourceText(path, read), korvan::Prompter::Ok);
}

// Compares decoded text, not bytes. The editor's CR LF is reduced to LF first because
// programTextFromBytes joins its lines with LF.
bool fileHoldsProgramText(const QByteArray& fileBytes, const QString& crlfText)
{
    return isProgramText(fileBytes)
        && programTextFromBytes(fileBytes) == QString(crlfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

namespace {

[[nodiscard]] bool samePath(const QString& a, const QString& b)
{
    const QFileInfo fa(korvan::localPath(a));
    const QFileInfo fb(korvan::localPath(b));
    if (fa.absoluteFilePath() == fb.absoluteFilePath())
        return true;
    // Canonical paths resolve links, so two names of one file match. A missing file has an empty
    // canonical path; without the isEmpty test any two missing files would count as the same.
    const QString ca = fa.canonicalFilePath();
    return !ca.isEmpty() && ca == fb.canonicalFilePath();
}

} // namespace

// The order of the tests matters. An editor without a source is refused even when no file exists,
// and a missing file is written before paths are compared, as nothing can be lost.
SaveOver saveOver(const EditorSource& source, const QString& path, const std::optional<QByteArray>& fileNow,
    bool modified, const QString& crlfText, bool plainText)
{
    if (source.isEmpty())
        return SaveOver::NoSource;
    if (!fileNow)
        return SaveOver::Write;
    if (!samePath(source.path, path))
        return SaveOver::OtherFile;
    // Comes before the byte comparison, so a file whose bytes differ but still decode to the
    // editor's text raises no question. A rich text save never takes this way out, since the plain
    // file has to be rewritten.
    if (!modified && plainText && fileHoldsProgramText(*fileNow, crlfText))
        return SaveOver::Unchanged;
    return *fileNow == source.bytes ? SaveOver::Write : SaveOver::ChangedOnDisk;
}

QString noSourceText(const QString& path)
{
    return korvan::shownPath(path)
        + QStringLiteral("\n the program editor holds no text read from this file (in the C mode it holds no "
                         "source).\n nothing was written.\n");
}

QString otherFileText(const QString& path, const QString& loaded)
{
    return korvan::shownPath(path) + QStringLiteral("\n is not the file the program editor was loaded from (")
        + korvan::shownPath(loaded)
        + QStringLiteral(").\n nothing was written; Save As writes the program where you choose.\n");
}

QString changedOnDiskText(const QString& path)
{
    return korvan::shownPath(path)
        + QStringLiteral("\n was changed on disk since the program editor loaded it.\n write the editor's text over "
                         "it?\n Yes: the editor's text is written; what was changed on disk is lost.\n No: nothing is "
                         "written; the editor keeps its text.\n");
}

// With filesaveoption 1 the result is rich text and form is not used; any other value gives plain
// text in that form.
QByteArray programFileBytes(const QString& crlfText, int filesaveoption, const korvan::TextForm& form)
{
    return filesaveoption == 1 ? richTextBytes(crlfText) : plainTextBytes(crlfText, form);
}

// Saved means the file holds the editor's text, whether written now or found unchanged. Every
// refusal, failure or "No" gives NotSaved, and editorsource then stays as it was.
SaveResult saveProgramEditor(EmudeskState& state, korvan::Prompter& prompter, bool modified, const QString& crlfText)
{
    ProgramChangeQuestion& question = state.programchangequestion;
    // The file watch is asking about an outside change of the file: no
    // second question. This Save follows the watch's answer.
    if (question.asking == ProgramChangeQuestion::Asker::Watch) {
        // The caller gets NotSaved for now; the flag leaves word that a Save waits for the answer.
        question.savewaiting = true;
        return SaveResult::NotSaved;
    }
    const QString path = state.programfilepath;
    const QString local = korvan::localPath(path);
    // The stamp around the read tells the change the bytes are of.
    const QString stampBefore = korvan::fileStamp(local);
    std::optional<QByteArray> fileNow;
    // exists() follows links and is false for a link whose target is gone. The second test sends
    // such a link to the read, whose failure stops the save, instead of treating it as a free
    // name.
    if (QFileInfo::exists(local) || QFileInfo(local).isSymLink()) {
        QByteArray bytes;
        QString error;
        if (!korvan::readFileBytes(local, bytes, &error)) {
            // What is there cannot be read: nothing shows that it is the
            // editor's file, so nothing is written over it.
            korvan::prompts::fileNotRead(prompter, path, error);
            return SaveResult::NotSaved;
        }
        fileNow = bytes;
    }
    // When the stamp moved during the read, it is unclear which change the bytes belong to. The
    // empty stamp then matches no earlier answer and is not recorded below, so the question is
    // asked.
    const QString stamp = korvan::fileStamp(local) == stampBefore ? stampBefore : QString();
    const bool plainText = state.filesaveoption != 1;
    SaveOver over = saveOver(state.editorsource, path, fileNow, modified, crlfText, plainText);
    // The change the user already chose to keep the editor's text over
    // (the watch's question) is not asked about again.
    if (over == SaveOver::ChangedOnDisk && !stamp.isEmpty() && stamp == state.editorsource.keptstamp)
        over = SaveOver::Write;
    switch (over) {
    case SaveOver::Unchanged:
        return SaveResult::Saved;
    case SaveOver::NoSource:
        prompter.messageBox(korvan::Prompter::Information, kNotSavedCaption, noSourceText(path), korvan::Prompter::Ok);
        return SaveResult::NotSaved;
    case SaveOver::OtherFile:
        prompter.messageBox(korvan::Prompter::Warning, kNotSavedCaption,
            otherFileText(path, state.editorsource.path), korvan::Prompter::Ok);
        return SaveResult::NotSaved;
    case SaveOver::ChangedOnDisk: {
        // Marks the question as this Save's for as long as the box is open; it must be set back on
        // every answer, so that happens before the answer is tested.
        question.asking = ProgramChangeQuestion::Asker::Save;
        const korvan::Prompter::Button answer = prompter.messageBox(korvan::Prompter::Question,
            kChangedOnDiskCaption, changedOnDiskText(path), korvan::Prompter::Yes | korvan::Prompter::No);
        question.asking = ProgramChangeQuestion::Asker::None;
        if (answer != korvan::Prompter::Yes) {
            // The change has been asked about: the file watch does not ask
            // about it again (a later change is asked about as ever).
            if (!stamp.isEmpty())
                state.programfilestamp = stamp;
            return SaveResult::NotSaved;
        }
        break;
    }
    case SaveOver::Write:
        break;
    }
    // The form is read from the old editorsource, so this must come before editorsource is
    // replaced below.
    const QByteArray bytes = programFileBytes(crlfText, state.filesaveoption, editorTextForm(state));
    QString error;
    if (!korvan::saveFileAtomic(local, bytes, &error)) {
        korvan::prompts::saveFailed(prompter, error);
        return SaveResult::NotSaved;
    }
    // Only after a successful write do the new bytes become the base for comparison: the next Save
    // finds the file equal to them and writes without asking. The last member is emptied, so no
    // earlier answer carries over.
    state.editorsource = {path, bytes, {}};
    return SaveResult::Saved;
}

// The program's own folder is offered first, the folder of asmfilepath second.
QString projectFolder(const EmudeskState& state)
{
    return korvan::dialogFolder(
        {korvan::folderPart(state.programfilepath), korvan::folderPart(state.asmfilepath)});
}

QString dialogStartPath(const EmudeskState& state, const QString& name)
{
    return korvan::dialogStartPath(projectFolder(state), name);
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa", at 0 and 2, and once in
// "aaa".
int countOccurrences(const QString& text, const QString& what, bool matchCase)
{
    // An empty search text matches everywhere with size 0, so the loop below would never move on.
    if (what.isEmpty())
        return 0;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int count = 0;
    for (qsizetype at = text.indexOf(what, 0, cs); at >= 0; at = text.indexOf(what, at + what.size(), cs))
        ++count;
    return count;
}

// The User Watch refresh is stopped even when the click is then ignored, because
// assembleanddownload is not 0 or no assembler hook is set. Outside Body4 the click only assembles
// and the flag stays 0.
void tbtnassembleranddownloadClick(EmudeskState& state)
{
    callHook(state.hooks.stopuserwatchrefresh);
    if (state.assembleanddownload != 0 || !state.hooks.assemblermenuClick)
        return;
    // The state is set before the assembly runs: a back end that finishes
    // at once must find it at 1.
    if (iceMode(state) == IceMode::Body4)
        state.assembleanddownload = 1;
    state.hooks.assemblermenuClick();
}

// In the C mode the click only stops the User Watch refresh; no download starts.
void objdownloadClick(EmudeskState& state, bool clanguagemode)
{
    callHook(state.hooks.stopuserwatchrefresh);
    if (!clanguagemode)
        callHook(state.hooks.menuobjdownloadClick);
}

// Needs a successful assembly (assembleok at 1); in the C mode clistmissing must be 0 as well.
// Otherwise the click does nothing.
void menuupdatebreakpointonscreenClick(EmudeskState& state, bool clanguagemode)
{
    if (state.assembleok.load() == 1 && (!clanguagemode || state.clistmissing == 0))
        callHook(state.hooks.showbreakpointsonscreen);
}

} // namespace emudesk
