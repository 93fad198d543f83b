#include "rigdesk/builders/maskoptionhook.h"

#include "chip/maskoption/maskbytes.h"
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
    input.otplockflag = state.otplockflag;
    input.touchprogramonvalue = state.touchprogramonvalue;
    // Bodies that choose the clock write its keys and save the tree first.
    input.saveselecttree = [&state] { return saveSelectionTree(state); };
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
    if (result.clockwidgets) {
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

void buildmaskoption(RigdeskState& state)
{
    runBuild(state, maskInput(state));
}

bool saveOptionChange(RigdeskState& state)
{
    const QString treeLocal = korvan::localPath(paths::kOptionsUpper);
    // A tree that was not read whole from its file is written nowhere (its
    // reader told why), and no file is built from it.
    if (!korvan::writeBackRefusal(state.microtree, treeLocal).isEmpty())
        return false;
    const QByteArray treeBytes = state.microtree.toBytes();
    bool tried = false;
    bool saved = false;
    MaskBuildInput input = maskInput(state);
    input.saveTogether = [&](const korvan::DataPath& target, const QByteArray& bytes) {
        tried = true;
        QString error = korvan::dataPathRefusal(target);
        if (error.isEmpty())
            saved = korvan::saveFilesTogether({{treeLocal, treeBytes}, {korvan::localDataPath(target), bytes}}, &error);
        // Told once, as a failed save of the option tree is.
        return state.toldtreesaves.settle(saved, treeLocal, error, state.prompter);
    };
    runBuild(state, input);
    if (tried)
        return saved;
    // No mask-option file to build (none, or one the build refused and told):
    // the option tree is the change.
    return saveOptionTree(state);
}

void mendMaskOption(RigdeskState& state)
{
    const korvan::TreeNode* chip = state.selectedchipnode;
    bool ok = false;
    const int chipType = state.chiptype.trimmed().toInt(&ok, 10);
    // An option tree that was not read (missing, or refused as damaged) is no
    // source of options: the mask-option file stays as it is.
    if (!chip || !ok || state.microtree.isEmpty())
        return;
    const QString shown = korvan::keyValue(chip, QStringLiteral("emulatorpath")) + QLatin1Char('\\')
        + korvan::keyValue(chip, QStringLiteral("mask"));
    const QString local = korvan::localPath(shown);
    QStringList lines;
    // A file that is missing, outside the installation or no mask-option
    // file is the build's to tell, when it runs.
    if (!QFileInfo(local).isFile() || !korvan::isInsideInstallFolder(local) || !korvan::readTextLines(local, lines)
        || lines.isEmpty())
        return;
    MaskKeys keys = MaskKeys::ofChip(chip);
    keys.otpLock = state.otplockflag != 0;
    const MaskLines built = buildMaskLines(chipType, lines, MaskChoices::ofOptionNode(state.selectedoptionnode), keys);
    if (!built.ok() || sameMaskRecords(built.lines, lines))
        return;
    QString error;
    if (!korvan::writeTextLines(installDataPath(QStringLiteral("emulatorpath"), shown), built.lines, &error)) {
        korvan::prompts::saveFailed(state.prompter, error);
        return;
    }
    state.prompter.messageBox(korvan::Prompter::Warning, kMaskPairCaption,
        QStringLiteral("The options of %1 in %2 and its mask-option file %3 said different things (an option "
                       "change cut short between the two files, or a file no build wrote since the options "
                       "changed).\n%4 The options of %2 are kept: %3 is built from them anew.\n")
            .arg(state.selectedchipnode->text(), korvan::shownPath(paths::kOptionsUpper), korvan::shownPath(shown),
                differingRecords(lines, built.lines)),
        korvan::Prompter::Ok);
}

} // namespace rigdesk
