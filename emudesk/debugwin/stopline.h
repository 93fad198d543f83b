#pragma once
// The stop-line display (`showstopinlist`): after a stop of the target, find
// the listing line whose address field holds the stop program counter, give
// the previously shown stop line back its look, flash the new one, make it
// the find form's start line and move the source editor to its source line.
//
// The listing is read from the listing model (whole lines), never from a
// list file handle. The window side is a StopLineView; tests use a fake one.
// Headless: QtCore only.
#include "emudesk/debugwin/listing.h"
#include "emudesk/debugwin/sourcelines.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace emudesk {

// The listing's background: white, and red while the stop line flashes.
// A line that holds a breakpoint shows it by being selected, in the
// listing's own selection colour; the background stays white.
enum class ListingColour { White, Red };

// How long the new stop line flashes, in milliseconds.
inline constexpr int kStopFlashMs = 38;

class StopLineView {
public:
    virtual ~StopLineView() = default;
    // A selected listing line shows a breakpoint.
    virtual void setLineSelected(int line, bool selected) = 0;
    virtual void setListingColour(ListingColour colour) = 0;
    // The program window is shown.
    [[nodiscard]] virtual bool programVisible() const = 0;
    // Brings the listing forward: its page active, the listing focused, the
    // line scrolled into view.
    virtual void bringLineIntoView(int line) = 0;
    // Sets the listing white again kStopFlashMs from now (a timer, not a
    // wait).
    virtual void endFlashLater() = 0;
    // The find form's start line (its start edit shows it).
    virtual void setFindStartLine(int line) = 0;
    // The editor's lines.
    virtual QStringList editorLines() const = 0;
    // Puts the editor caret at the target and searches the line's text with
    // the main window's find dialog.
    virtual void selectSourceLine(const SourceLineTarget& target) = 0;
    // The editor selects no text (the caret stays where it is): no source
    // line reads as a stop's.
    virtual void clearSourceSelection() = 0;
    // A line in the 8-bit assembler's ok/error window.
    virtual void showAssemblerMessage(const QString& text) = 0;
    // The error window.
    virtual void showIceError(const QString& text) = 0;
};

// The previous stop line (listing index, address text). No address: no
// stop was shown yet.
struct StopRecord {
    int prevstopline = 0;
    QString prevstopaddress;
};

struct StopLineInput {
    bool assembleok = false;
    int stopprogramcounter = 0;
    ListingKind kind = ListingKind::None;   // the shown listing's kind (shownListingKind)
    bool cmode = false;                     // the "H" button is shown
    // The listing lines that hold a breakpoint now (the breakpoint table's
    // used slots). The previous stop line gets its look back from these,
    // not from how it looked when it was shown: a breakpoint may have been
    // set or removed on it since.
    QSet<int> breakpointlines;
};

struct [[nodiscard]] StopLineResult {
    int line = -1;                          // the stop line found, -1 for none
    bool shown = false;                     // the window was visible: flashed and moved
    std::optional<int> asmsourceline;       // the source line number handed to the editor
    std::optional<OrgOffset> org;           // the 8-bit ORG search, when it ran
};

// The stop program counter as the listing shows it: four upper-case hex
// letters; "XXXX" for one that was not read (below 0), which no line holds.
QString stopaddresstext(int stopprogramcounter);
// "Breakaddress  " + address + "  on ICE is not found for instruction run "
QString breakaddressnotfound(const QString& stoptext);

// The first line whose address field equals stoptext; -1 for none.
int findstopline(const ListingModel& listing, ListingKind kind, const QString& stoptext);

// `showstopinlist`. record and stoplineindex are the window's; the result
// says what was found and handed on.
StopLineResult showstopinlist(const ListingModel& listing, const StopLineInput& input, StopRecord& record,
    int& stoplineindex, StopLineView& view);

// `showstopsource4bit` / `showstopsource8bit`: the source move for the stop
// line, for every assembler's listing (nothing for the C files).
void showstopsource(const ListingModel& listing, ListingKind kind, int line, StopLineView& view,
    StopLineResult& result);

} // namespace emudesk
