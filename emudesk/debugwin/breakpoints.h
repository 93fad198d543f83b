#pragma once
// The eight hardware breakpoints of the ICE board: emudesk's copy of them
// (`breakpointtable`, held in the program's state), the listing click that
// sets and removes one, the pass counts, and `breaksendthread`, which sends
// slots to the board one frame each, acknowledged through the CTS/DTR
// handshake within 20 ticks.
//
// The listing marks every line whose address the board holds: a line is
// selected exactly when its address field names a breakpoint of the table,
// whichever line the breakpoint was set from, and it is marked again from
// the table whenever the listing is loaded (an assembly on any path, the C
// mode) and whenever the table changes. So a click on a line means what the
// line shows: on a marked line it removes the breakpoint at its address, on
// any other it sets one. Only a listing that takes breakpoints is marked
// (assembleok 1: a failed assembly's listing selects its search line).
//
// The table (with the C marks of its slots) is what the board holds: a
// click, a C line, "BP clear on screen and HW ICE" or the pass-count
// window's send only asks for a change (BreakSendJob), and a slot takes its
// new content when the board has answered its frame. Every send's end shows
// the table again in every view (the listing's selection, the pass-count
// rows, the C lines' checks), so a refused, unopened, silent, lost or
// unanswered send leaves the windows showing what the board held before.
// A frame that went out without its answer leaves the board's slot unknown:
// the message says so, and names the pass-count window's send, which sends
// all eight slots as the windows show them and makes the board's known
// again.
//
// Threads: the table, the click bookkeeping and the send variables belong to
// the UI thread. A send takes a copy of what it sends (BreakSendJob) to its
// worker; the worker only talks to the board and posts window changes; what
// the answer changes in the table is done back on the UI thread
// (finishsend), in order after the worker's posted changes.
//
// Headless: QtCore and the cores below it; the windows are a BreakpointView.
#include "emudesk/debugwin/listing.h"
#include "emudesk/icelink/runcontrol.h"
#include "emudesk/state/emudeskstate.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <functional>

namespace emudesk {

namespace bptext {
inline const QString notAllowed = QStringLiteral(
    "The breakpoint address is not allowed,or 0000 is not allowed,please click another breakpoint");
inline const QString eighthReached = QStringLiteral(
    "The eighth breakpoint is reached,please remove breakpoint,then you can enter another one before the eight "
    "number is reached");
inline const QString statusCaption = QStringLiteral("breakpoint status ");
inline const QString notDigitCaption = QStringLiteral("number from 0 to 9 ");
inline const QString notDigit =
    QStringLiteral("There exists some ascii not the number from 0 to 9,and the passcount will be regarded as 0");
inline const QString aboveCaption = QStringLiteral("pass count  status ");
inline const QString above = QStringLiteral("the passcount > 65535 will be regarded as passcount=0");
inline const QString sendCaption = QStringLiteral("breakpoint message  ");
inline const QString assembleFirst =
    QStringLiteral("please assembler ok,then send breakpoint and passcount to HW ICE");
inline const QString none = QStringLiteral("----");
// What the message of a send whose frame went out without its answer adds.
inline QString boardslotunknown(int slot)
{
    return QStringLiteral("\n whether the board took the frame of breakpoint slot %1 is not known; the windows show "
                          "the breakpoints it took before.\n \"Send 8 breakpoints and its pass count to HW ICE\" "
                          "(Break Point, \"BP Pass Count\") sends all eight as the windows show them")
        .arg(slot);
}
// After an assembly of a built-in assembler: the board's breakpoints at
// addresses the new listing has no line for.
inline QString keptwithoutline(const QStringList& addresses)
{
    return QStringLiteral("Assembler: the board keeps the breakpoints at %1, which no line of the new listing holds: "
                          "Go can stop there.\n \"BP clear on screen and HW ICE\" clears them.")
        .arg(addresses.join(QStringLiteral(", ")));
}
// The first good Reset of this IDE, once the board took the clear of the
// slots the IDE had not met.
inline QString boardmet()
{
    return QStringLiteral("Reset: the ICE board's breakpoints cannot be read back, and ones set before this IDE started "
                          "(another IDE's, or another chip's) could stop the program where no window shows them: its "
                          "breakpoint slots this IDE had not set were cleared, as \"BP clear on screen and HW ICE\" clears "
                          "them. Go stops only where a breakpoint is shown.");
}
// After an assembly of the table assembler, once the board took the clear.
inline QString clearedafterassembly(const QStringList& addresses)
{
    return QStringLiteral("Assembler: the new program starts without breakpoints: the breakpoints at %1 were cleared "
                          "on the board, as \"BP clear on screen and HW ICE\" clears them.")
        .arg(addresses.join(QStringLiteral(", ")));
}
inline QString boardclearedafterassembly()
{
    return QStringLiteral("Assembler: the new program starts without breakpoints: the board's breakpoint slots were "
                          "cleared, as \"BP clear on screen and HW ICE\" clears them.");
}
} // namespace bptext

// What the breakpoint routines change in the windows (UI thread).
class BreakpointView {
public:
    virtual ~BreakpointView() = default;
    // The program window's listing `debuglistbox`, and the kind of the
    // listing it shows (where its lines keep their addresses).
    virtual int listingCount() const = 0;
    virtual ListingKind listingKind() const = 0;
    virtual QString listingLine(int line) const = 0;
    [[nodiscard]] virtual bool lineSelected(int line) const = 0;
    virtual void setLineSelected(int line, bool selected) = 0;
    virtual void deselectAllLines() = 0;
    virtual void setListingEnabled(bool enabled) = 0;
    // The program window's 100 ms click timer `timergo`.
    virtual void setClickTimer(bool on) = 0;
    // The start line of both find forms of the program sheet.
    virtual void setFindStartLine(int line) = 0;
    // Row `slot` of the pass-count window: the address and pass-count edits.
    virtual void setPassCountRow(int slot, const QString& address, const QString& passcount) = 0;
    // A message box with one OK button (caption empty: the plain dialog).
    virtual void message(const QString& caption, const QString& text) = 0;
};

// A pass-count edit's text, checked: the pass count it stores and the
// message it shows first (empty caption: none).
struct PassCountEntry {
    qint64 passcount = 0;
    QString caption;
    QString text;
};
PassCountEntry checkpasscount(const QString& text);

// The frame of one slot as a send carries it.
struct SlotFrame {
    int slot = 0;
    int address = 0;
    int highbyte = 0;
    int lowbyte = 0;
    qint64 passcount = 0;
    QByteArray frame() const;
};

// `cbreakpointmark` of a slot: set when the slot's breakpoint was marked on
// a C line of a C module window.
struct CBreakpointMark {
    Byte marked = 0;
    int window = 0; // 0..7: pcform1 .. pcform8
    int line = 0;   // the line's index in that window's line list
};

// What a slot holds once the board has taken its frame.
struct SlotContent {
    BreakpointSlot slot;
    CBreakpointMark mark;
};

// What one send carries, taken on the UI thread when it starts: each
// frame, and what its slot holds once the board has answered it.
struct BreakSendJob {
    bool sendall = false;
    bool removal = false;     // a single send that removes its slot
    SlotFrame single;         // the single send: currentbreakpointslot with screenbreakpoint
    SlotContent singlecontent;
    std::array<SlotFrame, 8> all; // the send of all slots
    std::array<SlotContent, 8> allcontent;
    int clickedline = -1;     // the listing line a single send was asked from
};

struct [[nodiscard]] BreakSendOutcome {
    enum [[nodiscard]] End {
        PortFailed, // the port did not open: no frame
        Busy,       // another command holds the line (told): no frame
        WrongMode,  // CTS set after the DTR probe: no frame
        Sent,       // every frame answered
        Failed      // a frame was not answered in 20 ticks (or the port went)
    };
    End end = PortFailed;
    SlotFrame last;           // the last slot sent (or tried)
    bool anysent = false;
    int answered = 0;         // frames the board answered, in order (Failed: the next one's is not known)
};

// The address texts of the breakpoints the board holds (the table's used
// slots).
QSet<QString> heldbreakpointaddresses(const EmudeskState& state);

// The controls a send disables while its frames are on the line.
UiChanges breakpointtransferlock(bool on);

// `breaksendthread`'s serial part (worker thread): steps 1 to 7.
BreakSendOutcome breaksendthread(IceContext& ctx, const BreakSendJob& job, const korvan::link::StopFlag& stop = {});

// The send variables that are not in the program's state.
struct BreakSendState {
    int currentbreakpointslot = 0;
    int clickedbreakpointline = 0;
    int passcountword = 0;
    Byte breaksendfailed = 0;
    // The slots whose last frame went out without its answer: what the
    // board holds there is not known until a frame of the slot is answered.
    std::array<bool, 8> slotunknown{};
    // Set by the program window's C button before it clears every
    // breakpoint: the send's end then leaves Go, Step, Trace Go and View
    // Focus off. Cleared by every send's end.
    Byte keeprunlocked = 0;
    // The C marks of the slots, as the board holds the slots.
    std::array<CBreakpointMark, 8> cbreakpointmark{};
    // The single change asked for last: what currentbreakpointslot holds
    // once the board has taken its frame.
    SlotContent request;
    // The pass counts the pass-count window holds, which a send of all slots
    // takes (the table keeps those the board took).
    std::array<int, 8> wantedpasscount{};
};

// The listing click's bookkeeping (program window, UI thread).
struct ListingClickState {
    Byte listclickbusy = 0; // also `listingheld`: the listing is held for the click
    int clickedline = 0;
    Byte clickselected = 0;
    Byte clickrefused = 0;
    Byte addressinuse = 0;
    Byte stoplinehit = 0;
    Byte sendpending = 0;
    int timerticks = 0;
};

class Breakpoints {
public:
    Breakpoints(EmudeskState& state, RunControl& runcontrol, BreakpointView& view);
    ~Breakpoints();
    Breakpoints(const Breakpoints&) = delete;
    Breakpoints& operator=(const Breakpoints&) = delete;

    EmudeskState& state;
    BreakSendState send;
    ListingClickState click;

    // The C views' side, set by the C-mode windows. A listing click that
    // sets (removal false) or removes a breakpoint of slot
    // currentbreakpointslot calls mapbreakpointtocline with the clicked
    // line: for a set, the C views give the C line the breakpoint is to mark
    // when their conditions hold (marked 0: none). showcmarks checks the C
    // lines of the marks in cbreakpointmark and unchecks every other.
    std::function<CBreakpointMark(int clickedline, bool removal)> mapbreakpointtocline;
    std::function<void()> showcmarks;
    // Run once when the send that runs now has ended (its end steps done);
    // a send empties the error window when it starts, so an entry meant to
    // stay waits for it.
    std::function<void()> afterbreaksend;

    // --- the table ---------------------------------------------------------------
    // The first free slot; -1 when all eight are used.
    int freeslot() const;
    // The used slot whose address the listing line holds; -1 for none.
    int slotofline(int line) const;
    // Every view shows the table: the listing's selection (the stop line
    // keeps the stop's look unless it is `clickedline`), the pass-count rows
    // of the slots given (all when empty) and the C checks.
    void showtable(const QList<int>& rows = {}, int clickedline = -1);
    // The listing line shows a breakpoint the board took (its address is
    // one of the table's, and the listing takes breakpoints).
    [[nodiscard]] bool holds(int line) const;
    // A listing was loaded (every load of the program window's listing):
    // the lines that hold each address are read again and the table's
    // breakpoints marked on them.
    void followlisting();
    // The end of an assembly's back end, its listing shown (after a failed
    // assembly too): the listing marked again from the table, and the
    // path's rule for the breakpoints the board holds.
    void afterassembly(AssembledBreakpoints rule);
    // The board may hold a breakpoint: a used slot, or a frame that went out
    // without its answer since the last send that went through.
    [[nodiscard]] bool boardmayholdany() const;
    // The slots of the board whose content is not known and which the
    // table holds free, one bit a slot: every slot this IDE has had no frame
    // of answered since it started (an IDE before it, of this chip or
    // another, may have left a breakpoint there, and no frame reads one
    // back), and the slot of a frame that went out without its answer. A
    // good Reset, the command that lets the target run, empties them with
    // the frames of "BP clear on screen and HW ICE" (ResetRequest), so the
    // board never stops where no window shows a breakpoint.
    [[nodiscard]] int slotstoclear() const;
    // The board answered the clear frames of the slots (one bit a slot) a
    // Reset sent: they are known free. The first time the slots this IDE
    // had not met are emptied so, it is told once, in the error window (as
    // a note, which does not bring the window up: the next key goes on to
    // the IDE).
    void boardslotscleared(int mask);
    // Pass-count rows: `clearpasscountform` (every row "0000", "0"); a
    // slot's row follows the board's answer (showtable).
    void clearpasscountform();
    // `showbreakpointsonscreen`: the listing marked from the table again.
    void showbreakpointsonscreen();
    // `storepasscount`: the pass count of a slot as the pass-count window
    // holds it, which the next send of all slots takes.
    void storepasscount(int slot, qint64 passcount);
    int wantedpasscount(int slot) const;
    // A set request: free slot s is to take the breakpoint at the four hex
    // letters text of listing line `line` (pass count 1); the single send
    // then sets it, and the slot holds it once the board has answered.
    void setbreakpointslot(int s, const QString& text, int line);
    // The C line the set request marks (a C module window's click).
    void setrequestmark(const CBreakpointMark& mark) { send.request.mark = mark; }
    // A removal request for slot s, whose breakpoint sits on listing line
    // `line`: the single send then clears it.
    void removebreakpointrequest(int slot, int line);

    // --- the listing click ---------------------------------------------------------
    // `debuglistboxMouseDown`, after the list box has toggled the line.
    void debuglistboxMouseDown(int line, ListingKind kind);
    // `togglelistingbreakpoint`: true when a send is to follow.
    [[nodiscard]] bool togglelistingbreakpoint(int line, ListingKind kind);
    // `timergoTimer` of the program window.
    void timergoTimer();

    // --- sending (UI thread) ----------------------------------------------------------
    // `startbreaksend`: nothing unless assembleok is 1 and no send runs.
    [[nodiscard]] bool startbreaksend();
    // `startbreaksendall`: the eight slots as the table holds them, with the
    // pass counts of the pass-count window.
    [[nodiscard]] bool startbreaksendall();
    // A send runs (started and not finished).
    [[nodiscard]] bool sending() const { return state.breaksendfinished.load() == 0; }

    // --- the Break Point menu -----------------------------------------------------------
    // "BP send to ICE" (and its tool button).
    [[nodiscard]] bool menubreaksendClick();
    // "BP clear on screen and HW ICE": the eight slots emptied on the board
    // (the table follows its answers). Without an assembled program it
    // sends them too when the board may hold a breakpoint; only where it
    // can hold none is the screen alone cleared.
    void menubreakclearClick();
    // "BP status": the two texts (ICE, screen), also shown in the program window.
    QStringList menubreakstatusClick();
    // The hidden "BP Insert/Delete Initial".
    void menuinsertClick();

    // The worker's end, on the UI thread: steps 8 to 11.
    void finishsend(const BreakSendJob& job, const BreakSendOutcome& outcome);

private:
    // `clearbreakpointtable`: every slot free and unmarked, the listing's
    // selection, the pass-count rows and the C checks cleared, without a
    // frame: only where the board can hold no breakpoint.
    void clearbreakpointtable();
    // The lines of the listing that hold each address (read again when the
    // listing was loaded, or its length or kind is not the one read).
    void indexlisting() const;
    // The listing takes breakpoints (a click sets or removes them).
    [[nodiscard]] bool marksshown() const { return state.assembleok.load() == 1; }
    // cleared: a send of all slots that empties them ("BP clear").
    BreakSendJob makejob(bool cleared = false) const;
    void startthread(const BreakSendJob& job);
    // cleared: the send of "BP clear", which goes whether or not a program
    // is assembled.
    [[nodiscard]] bool startsendall(bool cleared);
    void removalsteps(int slot);
    // The board answered the frame of slot s: the slot holds content.
    void takeslot(int s, const SlotContent& content);
    // A clear asked for while a send ran: it follows that send.
    bool m_clearqueued = false;
    // The slots of the board this IDE has had no frame of answered since
    // it started.
    std::array<bool, 8> m_unmet{true, true, true, true, true, true, true, true};
    // The listing lines showtable showed as breakpoints last.
    QSet<int> m_shownlines;
    // The listing's lines by the address they hold (the breakpoint field).
    mutable QHash<QString, QList<int>> m_linesofaddress;
    mutable int m_indexedcount = -1;
    mutable ListingKind m_indexedkind = ListingKind::None;

    RunControl& m_rc;
    BreakpointView& m_view;
    QObject m_uithread; // queued calls back to the UI thread
};

} // namespace emudesk
