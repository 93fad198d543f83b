#include "emudesk/shell/sourceedit.h"

#include "emudesk/state/chipkeys.h"
#include "emudesk/shell/startup.h"

#include "shared/installfolder.h"
#include "shared/textfile.h"

namespace emudesk {

QString programFileName(const QString& path)
{
    return korvan::fileNamePart(path);
}

QString programFileBase(const QString& path)
{
    QString name = programFileName(path);
    name.chop(4);
    return name;
}

QString objectPathFor(const QString& folder, const QString& path)
{
    return joinFolder(folder, programFileBase(path) + QStringLiteral(".obj"));
}

QString optionPathFor(const QString& folder, const QString& path)
{
    return joinFolder(folder, programFileBase(path) + QStringLiteral(".opt"));
}

QString folderWithoutSeparator(const QString& path)
{
    QString folder = korvan::folderPart(path);
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        && !folder.endsWith(QStringLiteral(":\\")))
        folder.chop(1);
    return folder;
}

bool recordProgramFile(EmudeskState& state, const QString& folder, const QString& path, korvan::Prompter& prompter)
{
    korvan::TreeNode* chip = state.selectedchipnode;
    if (!chip)
        return false;
    const QString recordedFolder = hasKey(chip, QStringLiteral("filepath")) ? folder : QString();
    setExistingKey(chip, QStringLiteral("filepath"), folder);
    setExistingKey(chip, QStringLiteral("fileload"), path);
    setExistingKey(chip, QStringLiteral("confirmletterbody"), objectPathFor(recordedFolder, path));
    setExistingKey(chip, QStringLiteral("confirmletteroption"), optionPathFor(recordedFolder, path));
    return saveSelectTree(state, prompter);
}

bool recordSavedProgram(EmudeskState& state, korvan::Prompter& prompter)
{
    korvan::TreeNode* chip = state.selectedchipnode;
    if (!chip)
        return false;
    const QString fileName = programFileName(state.programfilepath);
    QString folder;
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
    return saveSelectTree(state, prompter);
}

bool isAsmDrop(const QString& path)
{
    return path.right(4).toUpper() == QLatin1String(".ASM");
}

QString programTextFromBytes(const QByteArray& bytes)
{
    return korvan::splitLines(bytes).join(QLatin1Char('\n'));
}

QByteArray plainTextBytes(const QString& crlfText)
{
    if (crlfText.isEmpty())
        return QByteArray();
    return korvan::bytes(crlfText + QStringLiteral("\r\n"));
}

QByteArray richTextBytes(const QString& crlfText)
{
    QByteArray out("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\r\n"
                   "\\viewkind4\\uc1\\pard\\f0\\fs24 ");
    const QByteArray text = korvan::bytes(crlfText);
    for (int i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text.at(i));
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
            out += "\\par\r\n";
            ++i;
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c >= 0x80 || c < 0x20) {
            out += "\\'";
            out += QByteArray::number(c, 16).rightJustified(2, '0');
        } else {
            out += char(c);
        }
    }
    out += "\\par\r\n}\r\n";
    return out;
}

bool isProgramText(const QByteArray& bytes)
{
    return !bytes.contains('\0');
}

QString notTextFileText(const QString& path)
{
    return korvan::shownPath(path) + QStringLiteral("\n is not a text file.\n please open an assembly source.\n");
}

bool fileHoldsProgramText(const QByteArray& fileBytes, const QString& crlfText)
{
    return isProgramText(fileBytes)
        && programTextFromBytes(fileBytes) == QString(crlfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString projectFolder(const EmudeskState& state)
{
    return korvan::dialogFolder(
        {korvan::folderPart(state.programfilepath), korvan::folderPart(state.asmfilepath)});
}

QString dialogStartPath(const EmudeskState& state, const QString& name)
{
    return korvan::dialogStartPath(projectFolder(state), name);
}

int countOccurrences(const QString& text, const QString& what, bool matchCase)
{
    if (what.isEmpty())
        return 0;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int count = 0;
    for (qsizetype at = text.indexOf(what, 0, cs); at >= 0; at = text.indexOf(what, at + what.size(), cs))
        ++count;
    return count;
}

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

void objdownloadClick(EmudeskState& state, bool clanguagemode)
{
    callHook(state.hooks.stopuserwatchrefresh);
    if (!clanguagemode)
        callHook(state.hooks.menuobjdownloadClick);
}

void menuupdatebreakpointonscreenClick(EmudeskState& state, bool clanguagemode)
{
    if (state.assembleok.load() == 1 && (!clanguagemode || state.clistmissing == 0))
        callHook(state.hooks.showbreakpointsonscreen);
}

} // namespace emudesk
