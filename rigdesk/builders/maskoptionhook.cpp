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
    input.selectedoptionnode = state.selectedoptionnode;
    // The lock of the chip built, whichever chip the flag was set for last
    // (the chip selection sets it after its own builds).
    input.otplockflag = selectedMaskKeys(state).otpLock ? 1 : 0;
    input.touchprogramonvalue = state.touchprogramonvalue;
    return input;
}

void runBuild(RigdeskState& state, const MaskBuildInput& input)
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
}

QList<QPair<QString, std::optional<QString>>> keyValues(const korvan::TreeNode* chip)
{
    QList<QPair<QString, std::optional<QString>>> out;
    for (int i = 0; chip && i < chip->childCount(); ++i) {
        const korvan::TreeNode* key = chip->child(i);
        out.append({key->text(), key->firstChild() ? std::optional<QString>(key->firstChild()->text()) : std::nullopt});
    }
    return out;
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

MaskSourceChange::MaskSourceChange(RigdeskState& state, MaskTrees alreadyChanged)
    : m_state(state),
      m_named(alreadyChanged),
      m_chip(state.selectedchipnode),
      m_options(state.selectedoptionnode),
      m_keys(keyValues(state.selectedchipnode)),
      m_marks(state.selectedoptionnode),
      m_hoscsource(state.hoscsource),
      m_hoscnumber(state.hoscnumber),
      m_loscnumber(state.loscnumber),
      m_otplockvalue(state.otplockvalue),
      m_otplockflag(state.otplockflag),
      m_builder(state.maskbuilder)
{
}

bool MaskSourceChange::save()
{
    RigdeskState& s = m_state;
    MaskTrees named = m_named;
    if (keyValues(s.selectedchipnode) != m_keys)
        named |= MaskTree::Selection;
    if (!(OptionMarks(s.selectedoptionnode) == m_marks))
        named |= MaskTree::Options;

    bool tried = false;
    bool saved = false;
    MaskBuildInput input = maskInput(s);
    // Clock keys a body writes go into the selection tree, which is then
    // saved with the file they give.
    input.saveselecttree = [&named] {
        named |= MaskTree::Selection;
        return true;
    };
    input.saveTogether = [&](const korvan::DataPath& target, const QByteArray& bytes) {
        tried = true;
        saved = saveMaskSources(s, named, MaskFileBytes{target, bytes});
        return saved;
    };
    runBuild(s, input);
    // No mask-option file built (none, or one the build refused and told):
    // the trees are the change, saved with what they give where they do.
    if (!tried)
        saved = named ? saveMaskSources(s, named) : true;
    if (!saved)
        restore();
    return saved;
}

void MaskSourceChange::restore()
{
    RigdeskState& s = m_state;
    if (korvan::TreeNode* chip = m_chip.get(); chip && chip == s.selectedchipnode.get()) {
        for (int i = 0; i < chip->childCount() && i < m_keys.size(); ++i) {
            korvan::TreeNode* key = chip->child(i);
            if (key->text() != m_keys.at(i).first)
                continue;
            const std::optional<QString>& value = m_keys.at(i).second;
            if (!value)
                key->removeChildren();
            else if (korvan::TreeNode* v = key->firstChild())
                v->setText(*value);
            else
                key->addChild(*value);
        }
    }
    if (korvan::TreeNode* options = m_options.get(); options && options == s.selectedoptionnode.get())
        m_marks.restore(options);
    s.hoscsource = m_hoscsource;
    s.hoscnumber = m_hoscnumber;
    s.loscnumber = m_loscnumber;
    s.otplockvalue = m_otplockvalue;
    s.otplockflag = m_otplockflag;
    s.maskbuilder = m_builder;
}

void buildmaskoption(RigdeskState& state)
{
    MaskSourceChange change(state);
    (void)change.save(); // a failure is told once and the clock keys it wrote are put back
}

bool saveOptionChange(RigdeskState& state)
{
    MaskSourceChange change(state, MaskTree::Options);
    return change.save();
}

void mendMaskOption(RigdeskState& state)
{
    MaskFileRead read;
    const std::optional<SelectedMaskFile> file = selectedMaskFile(state, &read);
    // A file that is no mask-option file is told once, as the start finds
    // it, and left as it is.
    tellMaskFileRefused(state.prompter, korvan::keyValue(state.selectedchipnode, QStringLiteral("emulatorpath"))
            + QLatin1Char('\\') + korvan::keyValue(state.selectedchipnode, QStringLiteral("mask")), read);
    if (!file || !file->differs())
        return;
    QString error;
    if (!korvan::writeTextLines(installDataPath(QStringLiteral("emulatorpath"), file->shown), file->built, &error)) {
        korvan::prompts::saveFailed(state.prompter, error);
        return;
    }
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
