/*
 * Joins the shell's state to the run control. One function gathers the run flags; the other reads
 * the selected chip's keys with fallbacks and writes two of the results back into the state.
 */
#include "emudesk/shell/runbinding.h"

#include "shared/selectiontree.h"

namespace emudesk {

namespace {

// An absent key gives fallback, unreadable text gives bad: with fallback 5 and bad -1, no key
// yields 5, "12" yields 12 and "0x12" yields -1, as only base 10 is read.
int number(const std::optional<QString>& text, int fallback, int bad)
{
    if (!text)
        return fallback;
    bool ok = false;
    const int v = text->toInt(&ok, 10);
    return ok ? v : bad;
}

} // namespace

RunFlags runFlags(EmudeskState& s)
{
    // The values are matched by position, so this order must follow the member order of RunFlags.
    return RunFlags{s.assembleok, s.resetdone, s.resetbusy, s.gobusy, s.tracebusy, s.stepbusy, s.gorunning,
        s.gothreadrunning, s.tracerunning, s.stoprequest, s.steprefreshpending, s.viewfocusrequest, s.icenoresponse,
        s.debugreadfailed, s.firstresetdone, s.bodytype1mode, s.risc8bitmode, s.lcdrunstop, s.lcdcontinuousstop};
}

ChipFacts readChipFacts(EmudeskState& state)
{
    const korvan::TreeNode* chip = state.selectedchipnode;
    ChipFacts facts;
    facts.chiptype = number(korvan::readKey(chip, QStringLiteral("confirmid")), state.chiptype, -1);
    facts.lcdexevalue = number(korvan::readKey(chip, QStringLiteral("lcdexe")), state.lcdexevalue, 0);
    facts.bodytype = number(korvan::readKey(chip, QStringLiteral("bodytype")), state.startupkeys.bodytype, 0);
    facts.fsrseriesfalse =
        korvan::readKey(chip, QStringLiteral("fsrseries")).value_or(state.fsrseriestext) == QLatin1String("false");
    state.chiptype = facts.chiptype;
    state.lcdexevalue = facts.lcdexevalue;
    return facts;
}

} // namespace emudesk
