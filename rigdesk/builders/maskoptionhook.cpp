#include "rigdesk/builders/maskoptionhook.h"

#include "chip/maskoption/maskbytes.h"
#include "chip/maskoption/maskfile.h"
#include "rigdesk/builders/maskbuilder.h"
#include "rigdesk/state/chipkeys.h"
#include "rigdesk/state/shellviews.h"
#include "shared/hexrecord.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "shared/treesave.h"

#include <QFileInfo>

namespace rigdesk {

namespace {

MaskBuildInput maskInput(RigdeskState& state)
{
    MaskBuildInput input;
    input.chiptype = state.chiptype;
    input.selectedchipnode = state.selectedchipnode;
    input.options = ChipOptions(state.microtree, state.selectedoptionnode);
    // The lock of the chip built, whichever chip the flag was set for last
    // (the chip selection sets it after its own builds).
    input.otplockflag = selectedMaskKeys(state).otpLock ? 1 : 0;
    input.touchprogramonvalue = state.touchprogramonvalue;
    return input;
}

// The build's run, its result carried out on the state and the windows;
// whether the change it was run for may be saved: not when it refused its
// options or the mask-option file (told).
[[nodiscard]] bool runBuild(RigdeskState& state, const MaskBuildInput& input)
{
    // The option click of the chip types that warn about the fsys clock
    // asks the build for that warning; each build reads it once.
    state.maskbuilder.clockwarnrequest = state.optionclicked;
    const MaskBuildResult result = buildmaskoption(input, state.maskbuilder, state.prompter);
    state.optionclicked = 0;
    state.maskbuilder.clockwarnrequest = 0;
    if (result.shown) {
        state.maskfileedit = result.lines;
        if (state.windows)
            state.windows->showMaskWrite(result.lines);
    }
    // The clock widgets follow a build whose file was saved; one that was
    // not leaves them on what the files hold.
    if (result.clockwidgets && result.saved) {
        const ClockWidgetsChange& w = *result.clockwidgets;
        if (w.sourceRow >= 0)
            state.hoscsource = w.sourceRow;
        if (w.numberRow >= 0)
            state.hoscnumber = w.numberRow;
        if (state.windows)
            state.windows->setClockWidgets(w);
    }
    if (!result.warningLines.isEmpty() && state.windows)
        state.windows->showWarning(result.warningLines.join(QLatin1Char('\n')));
    return !result.optionsRefused && !result.fileRefused;
}

// The records of two files that differ, for the user to see.
QString differingRecords(const QStringList& was, const QStringList& built)
{
    QStringList out;
    for (int i = 0; i < built.size(); ++i) {
        const auto a = korvan::HexRecord::read(was.value(i), korvan::HexSum::Recomputed);
        const auto b = korvan::HexRecord::read(built.at(i), korvan::HexSum::Recomputed);
        if (a && b && a->text() == b->text())
            continue;
        out << QStringLiteral(" line %1 held %2, the options give %3\n").arg(i + 1).arg(was.value(i), built.at(i));
    }
    return out.join(QString());
}

} // namespace

MaskSourceChange::MaskSourceChange(RigdeskState& state, const QString& whatNotDone)
    : m_state(state),
      m_whatNotDone(whatNotDone),
      m_hoscsource(state.hoscsource),
      m_hoscnumber(state.hoscnumber),
      m_loscnumber(state.loscnumber),
      m_otplockvalue(state.otplockvalue),
      m_otplockflag(state.otplockflag),
      m_builder(state.maskbuilder)
{
    m_selection.copyFrom(state.selecttree);
    m_options.copyFrom(state.microtree);
}

bool MaskSourceChange::save(bool withSelectionCopy, bool build)
{
    RigdeskState& s = m_state;
    korvan::StateChange change(m_whatNotDone);
    for (const korvan::FileBytes& f : std::as_const(m_files))
        change.addFile(f);
    addMaskSources(change, s, withSelectionCopy);
    bool saved = false;
    if (!change.begin()) {
        change.tellFailure(s.prompter);
    } else if (!build) {
        saved = addMaskFileIfDiffers(change, s) && change.commit(s.prompter);
    } else {
        bool tried = false;
        MaskBuildInput input = maskInput(s);
        // Clock keys a body writes go into the selection tree in memory,
        // which the change then saves with the file they give.
        input.saveselecttree = [] { return true; };
        input.saveTogether = [&](const korvan::DataPath& target, const QByteArray& bytes) {
            tried = true;
            QString why;
            if (!addBuiltMaskFile(change, MaskFileBytes{target, bytes}, why)) {
                change.cancel();
                korvan::prompts::saveFailed(s.prompter, why);
                return false;
            }
            saved = change.commit(s.prompter);
            return saved;
        };
        if (!runBuild(s, input)) {
            // Built from no options, or from a file the build refused: nothing
            // of the change is saved (the build told why).
            change.cancel();
        } else if (!tried) {
            // No mask-option file (none for the chip): the trees are the
            // change.
            saved = addMaskFileIfDiffers(change, s) && change.commit(s.prompter);
        }
    }
    if (!saved)
        restore();
    return saved;
}

void MaskSourceChange::restore()
{
    RigdeskState& s = m_state;
    korvan::syncTree(s.selecttree, m_selection);
    korvan::syncTree(s.microtree, m_options);
    s.hoscsource = m_hoscsource;
    s.hoscnumber = m_hoscnumber;
    s.loscnumber = m_loscnumber;
    s.otplockvalue = m_otplockvalue;
    s.otplockflag = m_otplockflag;
    s.maskbuilder = m_builder;
}

void buildmaskoption(RigdeskState& state)
{
    MaskSourceChange change(state, QStringLiteral("The mask option is not built: its file is as it was."));
    (void)change.save(); // a failure is told and the clock keys it wrote are put back
}

bool saveOptionChange(RigdeskState& state, const QString& whatNotDone)
{
    MaskSourceChange change(state, whatNotDone);
    return change.save();
}

void mendMaskOption(RigdeskState& state)
{
    // The files as no change of the IDE's is half way through them; a lock
    // that cannot be had leaves them for the next start.
    const QString shown = korvan::keyValue(state.selectedchipnode, QStringLiteral("emulatorpath")) + QLatin1Char('\\')
        + korvan::keyValue(state.selectedchipnode, QStringLiteral("mask"));
    const korvan::StateFilesLock lock;
    MaskFileRead read;
    const std::optional<SelectedMaskFile> file = selectedMaskFile(state, &read);
    // A file that is no mask-option file is told once, as the start finds
    // it, and left as it is.
    tellMaskFileRefused(state.prompter, shown, read);
    if (!file || !file->differs())
        return;
    // Apart, as read without the lock: left for the next start.
    if (!lock.held()) {
        state.prompter.messageBox(korvan::Prompter::Warning, kMaskPairCaption,
            QStringLiteral("The options and keys of %1 and its mask-option file %2 say different things.\n%3 They are "
                           "not mended now: %4.\n The next start mends them.\n")
                .arg(state.selectedchipnode->text(), korvan::shownPath(shown),
                    differingRecords(file->onDisk, file->built), lock.why()),
            korvan::Prompter::Ok);
        return;
    }
    const MaskFileText text = maskFileText(file->built, file->shown);
    if (!text.ok()) {
        state.prompter.messageBox(korvan::Prompter::Warning, kMaskPairCaption, text.refusal, korvan::Prompter::Ok);
        return;
    }
    const korvan::DataPath target = installDataPath(QStringLiteral("emulatorpath"), file->shown);
    if (const QString why = korvan::dataPathRefusal(target); !why.isEmpty()) {
        korvan::prompts::saveFailed(state.prompter, why);
        return;
    }
    korvan::StateChange change(QStringLiteral("%1 is left as it was.").arg(korvan::shownPath(file->shown)));
    if (!change.begin()) {
        change.tellFailure(state.prompter);
        return;
    }
    change.addBuilt({korvan::localDataPath(target), text.bytes});
    if (!change.commit(state.prompter))
        return;
    state.prompter.messageBox(korvan::Prompter::Warning, kMaskPairCaption,
        QStringLiteral("The options of %1 in %2, its keys in %3 and its mask-option file %4 said different things "
                       "(a change cut short between the files, or a file no build wrote since they changed).\n%5 "
                       "The options and keys are kept: %4 is built from them anew.\n")
            .arg(state.selectedchipnode->text(), korvan::shownPath(paths::kOptionsUpper),
                korvan::shownPath(paths::kSelection), korvan::shownPath(file->shown),
                differingRecords(file->onDisk, file->built)),
        korvan::Prompter::Ok);
}

} // namespace rigdesk
