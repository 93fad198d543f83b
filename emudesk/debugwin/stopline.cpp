#include "emudesk/debugwin/stopline.h"

#include "shared/hextext.h"

namespace emudesk {

QString stopaddresstext(int stopprogramcounter)
{
    // A program counter the last read-back did not bring has no place.
    if (stopprogramcounter < 0)
        return QStringLiteral("XXXX");
    return korvan::inttohex4(stopprogramcounter & 0xFFFF);
}

QString breakaddressnotfound(const QString& stoptext)
{
    return QStringLiteral("Breakaddress  ") + stoptext + QStringLiteral("  on ICE is not found for instruction run ");
}

int findstopline(const ListingModel& listing, ListingKind kind, const QString& stoptext)
{
    for (int i = 0; i < listing.count(); ++i)
        if (listingaddresstext(listing.line(i), kind, ListingFieldUse::StopLine) == stoptext)
            return i;
    return -1;
}

StopLineResult showstopinlist(const ListingModel& listing, const StopLineInput& input, StopRecord& record,
    int& stoplineindex, StopLineView& view)
{
    StopLineResult result;
    if (!input.assembleok)
        return result;
    // The previous stop line gets its look back: selected again when it
    // holds a breakpoint now, plain otherwise, on the listing's white (every
    // other line keeps its own look). Before the first stop there is no
    // previous line, and a line of an earlier, longer listing is left alone.
    const auto restoreprevious = [&] {
        const int prev = record.prevstopline;
        if (!record.prevstopaddress.isEmpty() && prev >= 0 && prev < listing.count()) {
            view.setLineSelected(prev, true);
            view.setListingColour(ListingColour::White);
            if (!input.breakpointlines.contains(prev))
                view.setLineSelected(prev, false);
        }
    };
    // A stop with no place in the listing (its program counter was not
    // read, or no line holds it) marks no line: the last stop's line loses
    // its mark, the editor selects no source line, and no line pretends to
    // be this one's.
    const auto noplace = [&] {
        restoreprevious();
        view.clearSourceSelection();
        record = StopRecord();
        stoplineindex = -1;
    };
    if (input.stopprogramcounter < 0) {
        noplace();
        return result;
    }
    const QString stoptext = stopaddresstext(input.stopprogramcounter);
    const int i = findstopline(listing, input.kind, stoptext);
    if (i < 0) {
        // Told in C mode too: the C windows have no place for it either.
        noplace();
        view.showIceError(breakaddressnotfound(stoptext));
        return result;
    }
    result.line = i;

    restoreprevious();
    record.prevstopline = i;
    record.prevstopaddress = stoptext;

    if (!view.programVisible())
        return result;
    result.shown = true;
    view.bringLineIntoView(i);
    view.setLineSelected(i, true);
    view.setListingColour(ListingColour::Red);
    view.setLineSelected(i, false);
    view.endFlashLater();
    view.setFindStartLine(i);
    stoplineindex = i;
    if (!input.cmode)
        showstopsource(listing, input.kind, i, view, result);
    return result;
}

void showstopsource(const ListingModel& listing, ListingKind kind, int line, StopLineView& view,
    StopLineResult& result)
{
    const SourceNumberField field = sourcenumberfield(kind);
    if (field.column == 0)
        return;
    const std::optional<int> number = listingsourcenumber(listing.line(line), field.column);
    if (!number)
        return;
    const QStringList editor = view.editorLines();
    std::optional<SourceLineTarget> target;
    if (!field.orgoffset) {
        result.asmsourceline = *number;
        target = selectsourceline(editor, *number);
    } else {
        const OrgOffset org = findorgoffset(listing.lines(), listing.count(), editor);
        result.org = org;
        if (!org.orgfound)
            view.showAssemblerMessage(kNoOrgFound);
        if (!org.usable())
            return;
        result.asmsourceline = *number;
        target = selectsourcelinewithorg(editor, *number, org.orgoffset);
    }
    if (target)
        view.selectSourceLine(*target);
}

} // namespace emudesk
