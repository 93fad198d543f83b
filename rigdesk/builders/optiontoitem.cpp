#include "rigdesk/builders/optiontoitem.h"

#include "rigdesk/builders/conversionhost.h"
#include "rigdesk/state/chipkeys.h"
#include "chip/romtext/optionlines.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/treefile.h"
#include "shared/usertext.h"

namespace rigdesk {

using korvan::TreeNode;

namespace {

// The whole list read into one choice per item; nothing is changed. The
// error names the first line that cannot be read.
OptionToItemResult readList(const QStringList& list, int t, const TreeNode* optionNode, OptionReading& reading)
{
    OptionToItemResult result;
    reading = readOptionChoices(list, t, optionItems(optionNode));
    if (!reading.ok())
        result.error = korvan::lineFault(QStringLiteral("option list"), reading.line, list.value(reading.line), reading.why);
    return result;
}

} // namespace

OptionToItemResult checkOptionList(const QStringList& list, int chipType, TreeNode* optionNode, OptionListSource)
{
    OptionReading reading;
    return readList(list, chipType, optionNode, reading);
}

OptionToItemResult optiontoitemoption(const QStringList& list, int t, TreeNode* optionNode, OptionListSource)
{
    OptionReading reading;
    OptionToItemResult result = readList(list, t, optionNode, reading);
    if (!result.ok() || !optionNode)
        return result;
    // Every line read: now each item carries the marker on the choice its
    // line names, and on no other.
    for (int i = 0; i < optionNode->childCount() && i < reading.choices.size(); ++i)
        korvan::markChoice(optionNode->child(i), reading.choices.at(i));
    return result;
}

bool optionListReady(ConversionHost& host, const QStringList& list, OptionListSource source)
{
    korvan::Prompter& p = host.prompter();
    if (list.isEmpty()) {
        p.showMessage(kOptionListEmpty);
        return false;
    }
    if (host.portTransferRunning()) {
        p.showMessage(kPortTransferRunning);
        return false;
    }
    const OptionToItemResult r = checkOptionList(list, host.chiptype().toInt(), host.selectedoptionnode(), source);
    if (!r.ok()) {
        p.messageBox(korvan::Prompter::Warning, kOptionFileErrorCaption, r.error, korvan::Prompter::Ok);
        return false;
    }
    return true;
}

bool runOptionToItemOption(ConversionHost& host, const QStringList& list, OptionListSource source)
{
    if (!optionListReady(host, list, source))
        return false;
    // Read whole above: the markers move as the list says.
    const OptionMarks before(host.selectedoptionnode());
    const OptionToItemResult moved = optiontoitemoption(list, host.chiptype().toInt(), host.selectedoptionnode(), source);
    if (!moved.ok()) {
        // Nothing moved: the option tree is not written as if it had.
        host.prompter().showMessage(moved.error);
        return false;
    }
    // The option tree and the mask-option file it gives as one change; one
    // that cannot be saved leaves the options as the files hold them.
    if (!host.saveOptionChange(QStringLiteral("The option list was not put to the system: the options are as they "
                                              "were."))) {
        before.restore(host.selectedoptionnode());
        return false;
    }
    if (source == OptionListSource::RomToOpt)
        host.reselectKeepingLists();
    return true;
}

} // namespace rigdesk
