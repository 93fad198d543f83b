/*
 * Builds the texts of the standard boxes and shows them through the Prompter passed in. A failed
 * read goes from readLinesOrTell to fileNotRead, which hands on to fileNotFound when the path
 * itself is at fault; the questions about saving give back the user's answer for the caller to act
 * on. Nothing here keeps state between calls.
 */
#include "shared/prompter.h"

#include "shared/installfolder.h"
#include "shared/textfile.h"

#include <QFileInfo>

namespace korvan {

ChosenPath Prompter::chooseSaveFile(const QString& caption, const QString& startPath, const QString& filter,
    const QString& extension)
{
    const QString typed = saveFileName(caption, startPath, filter);
    if (extension.isEmpty())
        return ChosenPath(typed);
    const QString name = withDefaultExtension(typed, extension);
    // "body" typed with "rom" becomes "body.rom", a file the dialog did not ask about, so a second
    // question is needed if it exists. An unchanged name needs none.
    if (name == typed || !QFileInfo::exists(localPath(name)))
        return ChosenPath(name);
    const auto answer = messageBox(Question, QStringLiteral("Confirm Save As"),
        shownPath(name) + QStringLiteral(" already exists.\nDo you want to replace it?"), Yes | No);
    return answer == Yes ? ChosenPath(name) : ChosenPath();
}

} // namespace korvan

namespace korvan::prompts {

QString fileNotFoundText(const QString& path)
{
    // A loop of links or a folder that may not be entered is told as the
    // system tells it, not as a missing file.
    const QString local = localPath(path);
    // The order matters: reachability is judged first, then the kind of file, and "file not found"
    // is what remains when neither gives a reason.
    const QString reason = unreachableReason(local);
    if (!reason.isEmpty())
        return shownPath(path) + QStringLiteral("\n ") + reason + QStringLiteral(".\n please confirm.\n");
    // Nor is a named pipe or a folder in a file's place: it is told what it is.
    const QString kind = notRegularReason(local);
    if (!kind.isEmpty())
        return shownPath(path) + QStringLiteral("\n is ") + kind + QStringLiteral(".\n please confirm.\n");
    return shownPath(path) + QStringLiteral("\n file not found.\n please confirm.\n");
}

void fileNotFound(Prompter& p, const QString& path)
{
    p.messageBox(Prompter::Warning, kFileNotFoundCaption, fileNotFoundText(path), Prompter::Ok);
}

std::optional<QStringList> readLinesOrTell(Prompter& p, const QString& path)
{
    QStringList lines;
    QString error;
    if (readTextLines(path, lines, &error))
        return lines;
    fileNotRead(p, path, error);
    return std::nullopt;
}

void fileNotRead(Prompter& p, const QString& path, const QString& error)
{
    const QString local = localPath(path);
    const QString prefix = local + QStringLiteral(": ");
    // The box shows the path on its own line, so it is cut from the error: "/a/b.asm: Permission
    // denied" leaves "Permission denied". An error that does not begin with the path is kept
    // whole.
    const QString reason = error.startsWith(prefix) ? error.mid(prefix.size()) : error;
    // Missing, out of reach or no regular file: the box of a missing file,
    // which names each of them.
    QFileInfo info(local);
    // The disk is looked at again here, so a file gone since the failed load counts as missing. An
    // empty reason goes this way too, as the box below would have nothing to tell.
    if (reason.isEmpty() || !info.exists() || !info.isFile()) {
        fileNotFound(p, path);
        return;
    }
    p.messageBox(Prompter::Warning, kFileNotReadCaption,
        shownPath(path) + QStringLiteral("\n ") + reason + QStringLiteral(".\n please confirm.\n"), Prompter::Ok);
}

QString continueWithoutSavingText()
{
    return QStringLiteral("The changed text will not be saved: continue or not?\n OK: go on; the changes are lost.\n"
                          " Cancel: nothing is done.\n");
}

bool continueWithoutSaving(Prompter& p)
{
    // Any answer but Ok, NoButton included, counts as not going on.
    return p.messageBox(Prompter::Question, kConfirmCaption, continueWithoutSavingText(), Prompter::Ok | Prompter::Cancel)
        == Prompter::Ok;
}

QString saveOrNotText(bool withCancel)
{
    return QStringLiteral("The changed program will not be saved unless you say so: saved or not?\n Yes: it is saved "
                          "first.\n No: the changes are lost.\n")
        + (withCancel ? QStringLiteral(" Cancel: nothing closes.\n") : QString());
}

Prompter::Button saveOrNot(Prompter& p, const QString& caption, bool withCancel)
{
    // The buttons are bits: Yes and No make 0xC, and Cancel makes it 0xE. The same flag adds the
    // Cancel line to the text, so the two agree.
    Prompter::Buttons b = Prompter::Yes | Prompter::No;
    if (withCancel)
        b |= Prompter::Cancel;
    return p.messageBox(Prompter::Question, caption, saveOrNotText(withCancel), b);
}

void saveFailed(Prompter& p, const QString& error)
{
    p.messageBox(Prompter::Critical, QStringLiteral("file not saved"), error, Prompter::Ok);
}


QString noChipSelectedText(const QString& selectionTreePath, const QString& remedy)
{
    return shownPath(selectionTreePath) + QStringLiteral("\n no chip is selected.\n ") + remedy + QStringLiteral("\n");
}

void noChipSelected(Prompter& p, const QString& selectionTreePath, const QString& remedy)
{
    p.messageBox(Prompter::Warning, kNoChipCaption, noChipSelectedText(selectionTreePath, remedy), Prompter::Ok);
}

} // namespace korvan::prompts
