/*
 * Keeps three things in step for the embedded object file: the lines held in the state, the flag
 * embeddedobjloaded and the selected chip's two keys. One loader serves start-up, the file choice
 * and the check box; its caller then sets the flag from the result. Control changes are only
 * collected and returned, so the windows show nothing new until the caller applies them, whereas a
 * warning goes to the prompter during the call. Start-up only reads the keys, while the two window
 * handlers also write them and save the select tree.
 */
#include "emudesk/shell/embedded.h"

#include "emudesk/state/chipkeys.h"
#include "emudesk/shell/startup.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QFileInfo>

namespace emudesk {

namespace {
using CC = ControlChange;
const QString kCheckbox = QStringLiteral("embeddedcheckbox");
const QString kOpenButton = QStringLiteral("openembeddedobjbutton");
const QString kList = QStringLiteral("embeddedsourceeditbox");

// Loads the object file's lines into the window's list; false when the file
// does not exist (or cannot be read).
[[nodiscard]] bool loadEmbeddedFile(EmudeskState& state, const QString& path, ControlChanges& out)
{
    // An empty path skips localPath and stays empty, which the next test turns into a failed load.
    const QString local = path.isEmpty() ? QString() : korvan::localPath(path);
    QStringList lines;
    if (local.isEmpty() || !QFileInfo(local).isFile() || !korvan::readTextLines(local, lines))
        return false;
    // Reached only after a successful read. A failed load leaves the earlier lines in place, so
    // the caller has to set embeddedobjloaded to 0.
    state.embeddedsourcelines = lines;
    out << CC::setLines(win::pembeddedselect, kList, lines)
        << CC::setText(win::pembeddedselect, QString(), embeddedtext::kCaption + korvan::shownPath(path));
    return true;
}

// For a path taken from the chip's key; a file the user has just picked is reported through
// prompts::fileNotFound instead.
void warnEmbedded(korvan::Prompter& prompter, const QString& path)
{
    prompter.messageBox(korvan::Prompter::Warning, korvan::prompts::kFileNotFoundCaption,
        korvan::shownPath(path) + startuptext::kEmbeddedFileNotFound, korvan::Prompter::Ok);
}
} // namespace

ControlChanges embeddedAtStartup(EmudeskState& state, korvan::Prompter& prompter)
{
    ControlChanges out;
    // Any text other than exactly "true" hides the button and returns before the chip's keys are
    // read.
    if (state.startupkeys.embeddedbuttontext != QLatin1String("true")) {
        out << CC::show(win::pprogram, QStringLiteral("embeddedbutton"), false);
        return out;
    }
    out << CC::show(win::pprogram, QStringLiteral("embeddedbutton"), true);
    const korvan::TreeNode* chip = state.selectedchipnode;
    const QString file = korvan::keyValue(chip, QStringLiteral("embedded file"));
    const QString select = korvan::keyValue(chip, QStringLiteral("embedded select"));
    if (select == QLatin1String("true")) {
        out << CC::check(win::pembeddedselect, kCheckbox, true) << CC::show(win::pembeddedselect, kOpenButton, true);
        if (loadEmbeddedFile(state, file, out)) {
            state.embeddedobjloaded = 1;
        } else {
            // The box stays ticked and the open button visible, so the user can pick another file.
            state.embeddedobjloaded = 0;
            warnEmbedded(prompter, file);
        }
    } else {
        out << CC::check(win::pembeddedselect, kCheckbox, false) << CC::show(win::pembeddedselect, kOpenButton, false);
    }
    return out;
}

ControlChanges embeddedFileChosen(EmudeskState& state, const QString& path, korvan::Prompter& prompter)
{
    ControlChanges out;
    if (path.isEmpty())
        return out;
    if (loadEmbeddedFile(state, path, out)) {
        state.embeddedobjloaded = 1;
        (void)setExistingKey(state.selectedchipnode, QStringLiteral("embedded select"), QStringLiteral("true")); // a key the chip lacks is not made up
        (void)setExistingKey(state.selectedchipnode, QStringLiteral("embedded file"), path); // a key the chip lacks is not made up
        (void)saveSelectTree(state, prompter, // a failed save is told in prompter
            QStringLiteral("The embedded file is loaded, but the chip's keys do not name it."));
    } else {
        // The keys are not touched here, so the chip goes on naming its previous file.
        state.embeddedobjloaded = 0;
        korvan::prompts::fileNotFound(prompter, path);
    }
    return out;
}

ControlChanges embeddedCheckboxClicked(EmudeskState& state, bool checked, korvan::Prompter& prompter)
{
    ControlChanges out;
    if (checked) {
        out << CC::show(win::pembeddedselect, kOpenButton, true);
        (void)setExistingKey(state.selectedchipnode, QStringLiteral("embedded select"), QStringLiteral("true")); // a key the chip lacks is not made up
        // Unticking leaves "embedded file" as it was, so ticking again reads the same file afresh
        // from disk.
        const QString file = korvan::keyValue(state.selectedchipnode, QStringLiteral("embedded file"));
        if (loadEmbeddedFile(state, file, out)) {
            state.embeddedobjloaded = 1;
        } else {
            // "embedded select" stays "true" and is saved below even though the load failed.
            state.embeddedobjloaded = 0;
            warnEmbedded(prompter, file);
        }
    } else {
        // The loaded lines stay in the state and in the list; only the flag says they no longer
        // count.
        state.embeddedobjloaded = 0;
        out << CC::show(win::pembeddedselect, kOpenButton, false)
            << CC::setText(win::pembeddedselect, QString(), embeddedtext::kCaption);
        (void)setExistingKey(state.selectedchipnode, QStringLiteral("embedded select"), QStringLiteral("false")); // a key the chip lacks is not made up
    }
    (void)saveSelectTree(state, prompter, // a failed save is told in prompter
        QStringLiteral("The chip's keys do not record the embedded file's choice."));
    return out;
}

} // namespace emudesk
