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
#include "shared/statefiles.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "shared/treesave.h"

#include <QFileInfo>

#include <functional>
#include <utility>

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

// The build's run, its boxes through prompter.
MaskBuildResult build(RigdeskState& state, const MaskBuildInput& input, korvan::Prompter& prompter)
{
    // The option click of the chip types that warn about the fsys clock
    // asks the build for that warning; each build reads it once.
    state.maskbuilder.clockwarnrequest = state.optionclicked;
    MaskBuildResult result = buildmaskoption(input, state.maskbuilder, prompter);
    state.optionclicked = 0;
    state.maskbuilder.clockwarnrequest = 0;
    return result;
}

// A build's result carried out on the state and the windows; whether the
// change it was run for may be saved: not when it refused its options or
// the mask-option file (told).
[[nodiscard]] bool carryOut(RigdeskState& state, const MaskBuildResult& result)
{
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

[[nodiscard]] bool runBuild(RigdeskState& state, const MaskBuildInput& input)
{
    return carryOut(state, build(state, input, state.prompter));
}

// The boxes of a build that is tried: shown in turn once its run stands,
// dropped where a change runs it again. (The build's boxes are notices with
// an OK button only; anything else is asked at once.)
class HeldBoxes : public korvan::Prompter {
public:
    explicit HeldBoxes(korvan::Prompter& real) : m_real(real) {}
    Button messageBox(Icon icon, const QString& caption, const QString& text, Buttons buttons) override
    {
        if (buttons != Ok)
            return m_real.messageBox(icon, caption, text, buttons);
        m_boxes.append([this, icon, caption, text] { (void)m_real.messageBox(icon, caption, text, Ok); }); // a notice
        return Ok;
    }
    Button messageDialog(Icon icon, const QString& text, Buttons buttons) override
    {
        if (buttons != Ok)
            return m_real.messageDialog(icon, text, buttons);
        m_boxes.append([this, icon, text] { (void)m_real.messageDialog(icon, text, Ok); }); // a notice
        return Ok;
    }
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        return m_real.openFileName(caption, folder, filter);
    }
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        return m_real.saveFileName(caption, folder, filter);
    }
    QString folderName(const QString& caption, const QString& folder) override
    {
        return m_real.folderName(caption, folder);
    }
    QString inputText(const QString& caption, const QString& label, const QString& text, bool* ok) override
    {
        return m_real.inputText(caption, label, text, ok);
    }
    [[nodiscard]] bool choosePrinter(QPrinter& printer) override { return m_real.choosePrinter(printer); }
    [[nodiscard]] bool chooseFont(QFont& font) override { return m_real.chooseFont(font); }
    [[nodiscard]] bool chooseColor(QColor& color) override { return m_real.chooseColor(color); }

    void show()
    {
        for (const auto& box : std::exchange(m_boxes, {}))
            box();
    }

private:
    korvan::Prompter& m_real;
    QList<std::function<void()>> m_boxes;
};

// The keys of the selected chip (a clock key the build writes changes one).
QList<QPair<QString, std::optional<QString>>> chipKeys(const korvan::TreeNode* chip)
{
    QList<QPair<QString, std::optional<QString>>> out;
    for (int i = 0; chip && i < chip->childCount(); ++i) {
        const korvan::TreeNode* key = chip->child(i);
        out.append({key->text(), key->firstChild() ? std::optional<QString>(key->firstChild()->text()) : std::nullopt});
    }
    return out;
}

// A build with no change of the caller's, tried on the trees as the files
// hold them (maskSourcesAsRead, the lock held): true when it stands as it
// ran, having nothing to save (no key written, the mask-option file as the
// file holds it, or nothing built), its result carried out and its boxes
// shown; false when it would save something (its effects on the state put
// back, its boxes dropped: the change runs it again and saves what it
// gives).
[[nodiscard]] bool buildSavingNothing(RigdeskState& state)
{
    const auto keys = chipKeys(state.selectedchipnode);
    // The chip as it was, what was set in it too: a try sets nothing (a
    // clock key it wrote again, even to its value, would be written later
    // as this program's).
    korvan::Tree chipWas;
    if (state.selectedchipnode) {
        const korvan::QuietEdits copying;
        chipWas.rootNode()->insertCopy(0, state.selectedchipnode);
    }
    const auto putBack = [&state, &chipWas] {
        if (state.selectedchipnode && chipWas.first())
            state.selectedchipnode->becomeCopyOf(chipWas.first());
    };
    const MaskBuilderState builder = state.maskbuilder;
    const quint8 optionclicked = state.optionclicked;
    HeldBoxes boxes(state.prompter);
    bool tried = false;
    bool nothing = true;
    MaskBuildInput input = maskInput(state);
    input.saveselecttree = [] { return true; };
    input.saveTogether = [&](const korvan::DataPath& target, const QByteArray& bytes) {
        tried = true;
        QByteArray was;
        nothing = korvan::dataPathRefusal(target).isEmpty() && korvan::readFileBytes(korvan::localDataPath(target), was)
            && was == bytes && chipKeys(state.selectedchipnode) == keys;
        return nothing;
    };
    const MaskBuildResult result = build(state, input, boxes);
    if (!tried && !result.optionsRefused) {
        const std::optional<SelectedMaskFile> file = selectedMaskFile(state);
        nothing = chipKeys(state.selectedchipnode) == keys && (!file || !file->differs());
    }
    putBack();
    if (!nothing) {
        state.maskbuilder = builder;
        state.optionclicked = optionclicked;
        return false;
    }
    boxes.show();
    (void)carryOut(state, result); // a refusal was told by the build
    return true;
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
    // Each Download window (STEP 1's too) runs this build, and most change
    // nothing: where the files hold what the trees were read from (the lock
    // keeps them so meanwhile), the build is tried on the trees as they
    // are, and the change, which reads and merges both trees anew, is made
    // only where the build has something to save.
    const korvan::StateFilesLock lock;
    if (lock.held() && maskSourcesAsRead(state) && buildSavingNothing(state))
        return;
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
