#include "emudesk/shell/exitpath.h"
#include "emudesk/shell/systemtimer.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

namespace emudesk {

namespace exittext {
QString questionCaption(const korvan::TreeNode* selectedchip)
{
    return QStringLiteral("ICE") + (selectedchip ? selectedchip->text() : QString())
        + QStringLiteral(".exe Leaving and file saving confirm ");
}
} // namespace exittext

ExitPath::ExitPath(EmudeskState& state, korvan::Prompter& prompter, ExitView& view)
    : m_state(state), m_prompter(prompter), m_view(view)
{
}

bool ExitPath::FormCloseQuery()
{
    bool goOn = true;
    if (m_view.programModified()) {
        m_view.bringWindowsToFront();
        // After a deselection the IDE must go: no Cancel.
        const bool withCancel = m_state.deselectclose != 1;
        const korvan::Prompter::Button answer =
            korvan::prompts::saveOrNot(m_prompter, exittext::questionCaption(m_state.selectedchipnode), withCancel);
        if (answer == korvan::Prompter::Yes) {
            // A save that did not happen (the file could not be written, or
            // Save As was cancelled) keeps the window open: closing would
            // lose the text the user asked to keep.
            if (!m_view.saveProgram())
                goOn = false;
        } else if (answer == korvan::Prompter::Cancel) {
            goOn = false;
        }
    }
    // The workers end before the windows they report to go.
    if (goOn)
        m_unstopped = m_state.workers.stopAll(WorkerStops::kExitBoundMs);
    // The places are saved whatever the decision.
    savecwindowpositions();
    storeMdiWindowPositions();
    (void)saveWindowPositions(); // a failed save is told; the exit goes on
    if (goOn)
        writeStatusClosed();
    return goOn;
}

void ExitPath::savecwindowpositions()
{
    for (int i = 0; i < kCWindowCount; ++i) {
        if (!cWindowInUse(m_state.cwindowpositiontree, i))
            continue;
        const WindowSnapshot w = m_view.cWindow(i);
        (void)storeCWindowPlace(m_state.cwindowpositiontree, i, w.code(), w.geometry); // a window of no place is not kept
    }
}

void ExitPath::storeMdiWindowPositions()
{
    for (int w = 0; w < kMdiWindowCount; ++w) {
        const WindowSnapshot s = m_view.mdiWindow(w);
        storeMdiWindowPlace(m_state.winposedit.lines, w, s.code(), s.geometry, s.normalGeometry);
    }
}

void ExitPath::reportSaveFailure(const QString& caption, const QString& error)
{
    m_prompter.messageBox(korvan::Prompter::Critical, caption, error, korvan::Prompter::Ok);
}

bool ExitPath::saveWindowPositions()
{
    // Each file is written back only when it was read whole at the start:
    // one that was missing or could not be read was told then and is left
    // as it is (a tree that never loaded has no window to keep).
    bool ok = true;
    QString error;
    if (!m_state.winposedit.readFrom().isEmpty()
        && !m_state.winposedit.writeBack(korvan::installPath(QStringLiteral("icwinpos.dat")), &error)) {
        reportSaveFailure(exittext::kPositionsNotSavedCaption, error);
        ok = false;
    }
    if (!m_state.cwindowpositiontree.readFrom().isEmpty()
        && !korvan::writeBack(m_state.cwindowpositiontree, korvan::installPath(QStringLiteral("icwinposinc.dat")), &error)) {
        reportSaveFailure(exittext::kPositionsNotSavedCaption, error);
        ok = false;
    }
    return ok;
}

void ExitPath::writeStatusClosed()
{
    const QString path = korvan::installPath(QStringLiteral("systemstatus.dat"));
    // Only the file as it stands now, read whole and judged a status tree,
    // is written back (and copied): one that is missing, empty or damaged
    // was told once, here or before, and is left as it is, and so is the
    // end copy. Nothing the IDE read before stands in for it.
    korvan::StatusFile fresh;
    if (!loadStatusFile(m_state, m_prompter, fresh))
        return;
    m_state.statustree.copyFrom(fresh);
    // A tree read whole holds the key. Only that key is written: the keys
    // the programmer changed since stay its own.
    (void)m_state.statustree.setValue(korvan::StatusFile::IceOpen, QStringLiteral("0"));
    QString message;
    if (!m_state.statustree.save(path, &message, korvan::installPath(QStringLiteral("systemstatusend.dat"))))
        reportSaveFailure(exittext::kStatusNotSavedCaption, message);
}

} // namespace emudesk
