#include "emudesk/debugwin/breakpoints.h"

#include "link/frames.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/icetexts.h"
#include "emudesk/icelink/readbacksequence.h"

#include "shared/hextext.h"

#include <algorithm>
#include <utility>

using namespace korvan::link;

namespace emudesk {

namespace {

constexpr int kBreakSlots = 8;

[[nodiscard]] bool isdigitletter(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString addressorlines(int address)
{
    const QString text = korvan::inttohex4(address);
    return text == QLatin1String("0000") ? bptext::none : text;
}

void add(UiChanges& out, const QString& window, std::initializer_list<const char*> names, bool on)
{
    for (const char* name : names)
        out.append(UiChange::enable(window, QLatin1String(name), on));
}

} // namespace

// --- pass counts ---------------------------------------------------------------------

PassCountEntry checkpasscount(const QString& text)
{
    PassCountEntry e;
    for (QChar c : text) {
        if (!isdigitletter(c)) {
            e.caption = bptext::notDigitCaption;
            e.text = bptext::notDigit;
            return e;
        }
    }
    if (text.isEmpty())
        return e;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    // Only a run of digits too long for any count fails here; it travels
    // as "none" like every count above 65535.
    e.passcount = ok ? v : 65536;
    if (e.passcount > 65535) {
        e.caption = bptext::aboveCaption;
        e.text = bptext::above;
    }
    return e;
}

QByteArray SlotFrame::frame() const
{
    return breakpointpacket(slot, address, quint8(lowbyte), quint8(highbyte), passcountword(passcount));
}

// --- the send ------------------------------------------------------------------------

QSet<QString> heldbreakpointaddresses(const EmudeskState& state)
{
    QSet<QString> out;
    for (const BreakpointSlot& slot : state.breakpointtable)
        if (slot.used == 1)
            out.insert(slot.addresstext);
    return out;
}

UiChanges breakpointtransferlock(bool on)
{
    UiChanges out;
    add(out, icewin::pobjdownloadform, {"menuobjdownload", "menuobjupload"}, on);
    add(out, icewin::pmainwin,
        {"objdownloadbutton", "tbtnassembleranddownload", "menugo", "buttongo", "menustepinto", "buttonstepinto",
            "menureset", "buttonreset", "menuruntostop", "buttonruntostop", "menuviewfocus", "buttonviewfocus",
            "assemblermenu", "menubreakstatus", "menupasscount", "menubreakclear"},
        on);
    add(out, icewin::pobjandrom, {"menugenerate8bit"}, on);
    add(out, icewin::pversionup, {"subuploadiceordownloadversion"}, on);
    add(out, icewin::ppasscount, {"passcountselectok"}, on);
    add(out, icewin::pdebugfind, {"debugfindbutton", "debugfindbackbutton"}, on);
    return out;
}

namespace {

const QString kBreakSend = QStringLiteral("BP send to ICE");

// One frame and its acknowledgement (sent frames of slots before it);
// false when it failed (the error window then says so, and that the board
// may or may not have taken the frame).
[[nodiscard]] bool sendslot(IceContext& ctx, const SlotFrame& slot, int sent, int frames, const StopFlag& stop)
{
    const HandshakeEnd end = sendbreakpointframe(ctx.link, ctx.ticks, slot.frame(), stop);
    if (end == HandshakeEnd::Answered)
        return true;
    if (end == HandshakeEnd::PortLost)
        ctx.showiceerror(icetexts::breakpointSendLost(kBreakSend, sent, frames) + bptext::boardslotunknown(slot.slot));
    else if (end != HandshakeEnd::Stopped)
        ctx.showiceerror(icetexts::breakpointSendTimeout(
                             kBreakSend, sent, frames, NormalHandshakeForm::breakpoint().limitTicks * IceTicks::kTickMs)
            + bptext::boardslotunknown(slot.slot));
    return false;
}

} // namespace

BreakSendOutcome breaksendthread(IceContext& ctx, const BreakSendJob& job, const StopFlag& stop)
{
    BreakSendOutcome out;
    out.last = job.sendall ? job.all[0] : job.single;
    // The line first (an LCD window's reading gives it up); its giveback
    // closes the port whatever the end. A send refused here leaves the error
    // window as it was: another command's message stays.
    const LineHold hold = takeiceline(ctx, kBreakSend, stop);
    if (!hold) {
        out.end = BreakSendOutcome::Busy;
        return out;
    }
    ctx.link.ensureiceport();
    // The open failure's text stays in the error window.
    if (ctx.link.takeLinkfailed())
        return out;
    ctx.errors.clearIceErrors();

    ctx.view.post(lcdallruncontrols(false));

    (void)ctx.link.pulsedtr(); // a port that went is met by the exchange that follows, which tells it
    if (!ctx.link.inNormalMode()) {
        ctx.showiceerror(icetexts::switchToNormalMode);
        out.end = BreakSendOutcome::WrongMode;
        return out;
    }

    ctx.view.post(breakpointtransferlock(false));
    bool ok = true;
    if (job.sendall) {
        const int frames = int(job.all.size());
        for (const SlotFrame& slot : job.all) {
            out.last = slot;
            out.anysent = true;
            if (!sendslot(ctx, slot, out.answered, frames, stop)) {
                ok = false;
                break;
            }
            ++out.answered;
        }
    } else {
        out.anysent = true;
        ok = sendslot(ctx, job.single, 0, 1, stop);
        if (ok)
            out.answered = 1;
    }
    out.end = ok ? BreakSendOutcome::Sent : BreakSendOutcome::Failed;
    return out;
}

// --- the table -------------------------------------------------------------------------

Breakpoints::Breakpoints(EmudeskState& stateIn, RunControl& runcontrol, BreakpointView& view)
    : state(stateIn), m_rc(runcontrol), m_view(view)
{
}

Breakpoints::~Breakpoints() = default;

int Breakpoints::freeslot() const
{
    for (int s = 0; s < kBreakSlots; ++s)
        if (state.breakpointtable[std::size_t(s)].used == 0)
            return s;
    return -1;
}

void Breakpoints::indexlisting() const
{
    const int count = m_view.listingCount();
    const ListingKind kind = m_view.listingKind();
    if (count == m_indexedcount && kind == m_indexedkind)
        return;
    m_linesofaddress.clear();
    for (int i = 0; i < count; ++i) {
        const QString text = listingaddresstext(m_view.listingLine(i), kind, ListingFieldUse::Breakpoint);
        if (text != kNoListingAddress && text != QLatin1String("0000"))
            m_linesofaddress[text].append(i);
    }
    m_indexedcount = count;
    m_indexedkind = kind;
}

int Breakpoints::slotofline(int line) const
{
    const QString text = listingaddresstext(m_view.listingLine(line), m_view.listingKind(), ListingFieldUse::Breakpoint);
    for (int s = 0; s < kBreakSlots; ++s) {
        const BreakpointSlot& slot = state.breakpointtable[std::size_t(s)];
        if (slot.used == 1 && slot.addresstext == text)
            return s;
    }
    return -1;
}

bool Breakpoints::holds(int line) const
{
    return marksshown() && slotofline(line) >= 0;
}

int Breakpoints::slotstoclear() const
{
    int mask = 0;
    for (int s = 0; s < kBreakSlots; ++s)
        if (state.breakpointtable[std::size_t(s)].used != 1
            && (m_unmet[std::size_t(s)] || send.slotunknown[std::size_t(s)]))
            mask |= 1 << s;
    return mask;
}

void Breakpoints::boardslotscleared(int mask)
{
    bool met = false;
    for (int s = 0; s < kBreakSlots; ++s) {
        if ((mask & (1 << s)) == 0)
            continue;
        met = met || m_unmet[std::size_t(s)];
        m_unmet[std::size_t(s)] = false;
        send.slotunknown[std::size_t(s)] = false;
    }
    if (met && std::find(m_unmet.begin(), m_unmet.end(), true) == m_unmet.end())
        m_rc.errors().showIceNote(bptext::boardmet());
}

bool Breakpoints::boardmayholdany() const
{
    return !heldbreakpointaddresses(state).isEmpty()
        || std::find(send.slotunknown.begin(), send.slotunknown.end(), true) != send.slotunknown.end();
}

void Breakpoints::clearbreakpointtable()
{
    m_view.deselectAllLines();
    m_shownlines.clear();
    state.breakpointtable.fill(BreakpointSlot());
    state.breakpointcount = 0;
    send.cbreakpointmark.fill(CBreakpointMark());
    send.slotunknown.fill(false);
    clearpasscountform();
    if (showcmarks)
        showcmarks();
}

void Breakpoints::followlisting()
{
    // The list box was emptied and filled: no line shows anything now.
    m_shownlines.clear();
    m_indexedcount = -1;
    showtable();
}

void Breakpoints::showtable(const QList<int>& rows, int clickedline)
{
    // The listing: a line selected exactly when its address holds a
    // breakpoint; the stop line shows the stop until the next one, unless it
    // was clicked. Only the lines that held one, hold one or were clicked
    // can change.
    QSet<int> holding;
    if (marksshown()) {
        indexlisting();
        for (const QString& text : heldbreakpointaddresses(state))
            for (const int i : m_linesofaddress.value(text))
                holding.insert(i);
    }
    QSet<int> lines = m_shownlines + holding;
    lines.insert(clickedline);
    for (const int i : lines) {
        if (i < 0 || i >= m_view.listingCount() || (i == state.stoplineindex && i != clickedline))
            continue;
        const bool on = holding.contains(i);
        if (m_view.lineSelected(i) != on)
            m_view.setLineSelected(i, on);
    }
    m_shownlines = holding;
    for (int s = 0; s < kBreakSlots; ++s) {
        if (!rows.isEmpty() && !rows.contains(s))
            continue;
        const BreakpointSlot& slot = state.breakpointtable[std::size_t(s)];
        const int passcount = slot.used == 1 ? slot.passcount : 0;
        m_view.setPassCountRow(s, slot.used == 1 ? slot.addresstext : QStringLiteral("0000"), QString::number(passcount));
        // The row holds the board's count now: the next send takes it.
        send.wantedpasscount[std::size_t(s)] = passcount;
    }
    if (showcmarks)
        showcmarks();
}

void Breakpoints::takeslot(int s, const SlotContent& content)
{
    if (s < 0 || s >= kBreakSlots)
        return;
    BreakpointSlot& slot = state.breakpointtable[std::size_t(s)];
    const bool wasused = slot.used == 1;
    slot = content.slot.used == 1 && content.slot.address != 0 ? content.slot : BreakpointSlot();
    send.cbreakpointmark[std::size_t(s)] = slot.used == 1 ? content.mark : CBreakpointMark();
    if (wasused && slot.used != 1 && state.breakpointcount > 0)
        --state.breakpointcount;
    else if (!wasused && slot.used == 1)
        ++state.breakpointcount;
}

void Breakpoints::clearpasscountform()
{
    for (int s = 0; s < kBreakSlots; ++s)
        m_view.setPassCountRow(s, QStringLiteral("0000"), QStringLiteral("0"));
    send.wantedpasscount.fill(0);
}

void Breakpoints::showbreakpointsonscreen()
{
    m_shownlines.clear();
    showtable();
}

void Breakpoints::afterassembly(AssembledBreakpoints rule)
{
    // The back end set the flags the marks follow since its listing loaded.
    showtable();
    // A failed assembly's listing takes no breakpoints: the board keeps its
    // own, and the next good assembly marks them.
    if (state.assembleok.load() != 1)
        return;
    QStringList held;
    for (const BreakpointSlot& slot : state.breakpointtable)
        if (slot.used == 1)
            held.append(slot.addresstext);
    if (rule == AssembledBreakpoints::ClearOnBoard) {
        if (!boardmayholdany())
            return;
        menubreakclearClick();
        // Told once the board has taken the clear; a send that failed has
        // told why, and the windows show what the board still holds.
        if (sending())
            afterbreaksend = [this, held] {
                if (boardmayholdany())
                    return;
                m_rc.errors().showIceError(held.isEmpty() ? bptext::boardclearedafterassembly()
                                                          : bptext::clearedafterassembly(held));
            };
        return;
    }
    QStringList lineless;
    for (const QString& text : held)
        if (m_linesofaddress.value(text).isEmpty())
            lineless.append(text);
    if (!lineless.isEmpty())
        m_rc.errors().showIceError(bptext::keptwithoutline(lineless));
}

void Breakpoints::storepasscount(int slot, qint64 passcount)
{
    if (slot < 0 || slot >= kBreakSlots)
        return;
    // The window's edits hold at most five digits.
    send.wantedpasscount[std::size_t(slot)] = int(std::min<qint64>(passcount, 99999));
}

int Breakpoints::wantedpasscount(int slot) const
{
    return slot >= 0 && slot < kBreakSlots ? send.wantedpasscount[std::size_t(slot)] : 0;
}

// --- the listing click -------------------------------------------------------------------

void Breakpoints::debuglistboxMouseDown(int line, ListingKind kind)
{
    if (state.assembleok.load() == 1) {
        if (sending() || click.listclickbusy == 1) {
            // One click at a time, and none while a send is on the line:
            // the list box's own toggle is taken back.
            m_view.setLineSelected(line, !m_view.lineSelected(line));
            return;
        }
        if (!togglelistingbreakpoint(line, kind)) {
            m_view.setListingEnabled(true);
            click.clickrefused = 0;
            click.addressinuse = 0;
            click.sendpending = 0;
            return;
        }
        if (startbreaksend())
            click.sendpending = 1;
        return;
    }
    if (state.asmerrorlisting == 1 && m_view.lineSelected(line)) {
        state.asmerrorsearchline = line;
        m_view.setFindStartLine(line);
        for (int i = 0; i < m_view.listingCount(); ++i)
            if (i != line)
                m_view.setLineSelected(i, false);
    }
}

void Breakpoints::setbreakpointslot(int s, const QString& text, int line)
{
    const int address = text.toInt(nullptr, 16);
    SlotContent request;
    BreakpointSlot& slot = request.slot;
    slot.addresstext = text;
    slot.address = address;
    slot.highbyte = address >> 8;
    slot.lowbyte = address & 0xFF;
    slot.listingline = line;
    slot.used = 1;
    slot.passcount = 1;
    send.request = request;
    state.screenbreakpoint = ScreenBreakpoint{address, address >> 8, address & 0xFF};
    state.sendallrequest = 0;
    state.breakpointremoval = 0;
    send.currentbreakpointslot = s;
    send.clickedbreakpointline = line;
}

void Breakpoints::removebreakpointrequest(int slot, int line)
{
    send.request = SlotContent();
    send.currentbreakpointslot = slot;
    send.clickedbreakpointline = line;
    send.passcountword = 0;
    state.screenbreakpoint = ScreenBreakpoint();
    state.breakpointremoval = 1;
    state.sendallrequest = 0;
}

void Breakpoints::removalsteps(int slot)
{
    removebreakpointrequest(slot, click.clickedline);
    if (mapbreakpointtocline)
        (void)mapbreakpointtocline(click.clickedline, true); // a removal marks no C line
}

bool Breakpoints::togglelistingbreakpoint(int line, ListingKind kind)
{
    if (click.listclickbusy == 1)
        return false;
    click.listclickbusy = 1;
    click.timerticks = 0;
    m_view.setListingEnabled(false);
    m_view.setClickTimer(true);
    click.addressinuse = 0;
    click.stoplinehit = 0;
    click.clickrefused = 0;
    click.clickedline = line;

    if (!m_view.lineSelected(line)) {
        // A removal request: the line keeps its breakpoint's look until the
        // board has taken the removal.
        click.clickselected = 0;
        const int slot = slotofline(line);
        m_view.setLineSelected(line, slot >= 0);
        if (slot < 0)
            return false; // the line holds no breakpoint: nothing to send
        removalsteps(slot);
        return true;
    }

    click.clickselected = 1;
    // The line the list box selected shows what the board holds until the
    // board has taken the change.
    m_view.setLineSelected(line, holds(line));
    m_view.setFindStartLine(line);
    const QString text = listingaddresstext(m_view.listingLine(line), kind, ListingFieldUse::Breakpoint);
    int matched = -1;
    if (text == QLatin1String("0000") || text == kNoListingAddress) {
        m_view.message(QString(), bptext::notAllowed);
        click.clickrefused = 1;
    } else {
        for (int s = 0; s < kBreakSlots; ++s) {
            const BreakpointSlot& slot = state.breakpointtable[std::size_t(s)];
            if (slot.used != 1 || slot.addresstext != text)
                continue;
            matched = s;
            if (state.stoplineindex == line)
                click.stoplinehit = 1;
            else
                click.addressinuse = 1;
            break;
        }
        if (!click.stoplinehit && !click.addressinuse && freeslot() < 0) {
            m_view.message(QString(), bptext::eighthReached);
            click.clickrefused = 1;
        }
    }
    if (click.clickrefused == 1) {
        m_view.setLineSelected(line, holds(line));
        return false;
    }
    if (click.addressinuse == 1 || click.stoplinehit == 1) {
        // The address already holds a breakpoint: the click takes it away,
        // from whichever line set it, so the table, the listing and the
        // board stay alike.
        removalsteps(matched);
        return true;
    }

    setbreakpointslot(freeslot(), text, line);
    if (mapbreakpointtocline)
        setrequestmark(mapbreakpointtocline(line, false));
    return true;
}

void Breakpoints::timergoTimer()
{
    if (click.listclickbusy != 1)
        return;
    if (++click.timerticks < 1)
        return;
    click.timerticks = 0;
    click.listclickbusy = 0;
    m_view.setClickTimer(false);
    // The clicked line shows whether it holds a breakpoint the board took;
    // while the send is on its way its end shows it.
    if (!sending() && m_view.lineSelected(click.clickedline) != holds(click.clickedline))
        m_view.setLineSelected(click.clickedline, holds(click.clickedline));
    m_view.setListingEnabled(true);
    click.sendpending = 0;
}

// --- sending --------------------------------------------------------------------------------

BreakSendJob Breakpoints::makejob(bool cleared) const
{
    BreakSendJob job;
    job.sendall = cleared || state.sendallrequest.load() == 1;
    job.removal = state.breakpointremoval == 1;
    for (int s = 0; s < kBreakSlots; ++s) {
        SlotContent& content = job.allcontent[std::size_t(s)];
        if (!cleared) {
            content.slot = state.breakpointtable[std::size_t(s)];
            content.mark = send.cbreakpointmark[std::size_t(s)];
            if (content.slot.used == 1)
                content.slot.passcount = send.wantedpasscount[std::size_t(s)];
        }
        const BreakpointSlot& slot = content.slot;
        job.all[std::size_t(s)] = SlotFrame{s, slot.address, slot.highbyte, slot.lowbyte, slot.passcount};
    }
    const int s = std::clamp(send.currentbreakpointslot, 0, kBreakSlots - 1);
    const ScreenBreakpoint& sb = state.screenbreakpoint;
    job.singlecontent = send.request;
    job.single = SlotFrame{s, sb.address, sb.highbyte, sb.lowbyte, send.request.slot.passcount};
    job.clickedline = send.clickedbreakpointline;
    return job;
}

void Breakpoints::startthread(const BreakSendJob& job)
{
    m_rc.view().post(mainwincontrols({QStringLiteral("menubreaksend"), QStringLiteral("buttonbreaksend")}, false));
    state.breaksendfinished = 0;
    RunControl* rc = &m_rc;
    QObject* back = &m_uithread;
    m_rc.startworker([this, rc, back, job] {
        IceContext ctx = rc->context();
        const BreakSendOutcome out = breaksendthread(ctx, job, rc->shutdownflag());
        QMetaObject::invokeMethod(back, [this, job, out] { finishsend(job, out); }, Qt::QueuedConnection);
    });
}

bool Breakpoints::startbreaksend()
{
    if (state.assembleok.load() != 1 || sending())
        return false;
    m_rc.clock().sleepMs(5);
    startthread(makejob());
    return true;
}

bool Breakpoints::startsendall(bool cleared)
{
    if ((!cleared && state.assembleok.load() != 1) || sending())
        return false;
    state.sendallrequest = 1;
    m_rc.clock().sleepMs(5);
    startthread(makejob(cleared));
    return true;
}

bool Breakpoints::startbreaksendall()
{
    return startsendall(false);
}

void Breakpoints::finishsend(const BreakSendJob& job, const BreakSendOutcome& out)
{
    const bool locked = out.end == BreakSendOutcome::Sent || out.end == BreakSendOutcome::Failed;
    const bool failed = out.end != BreakSendOutcome::Sent;
    send.breaksendfailed = out.end == BreakSendOutcome::Failed ? 1 : 0;
    if (job.sendall && out.anysent) {
        send.currentbreakpointslot = out.last.slot;
        state.screenbreakpoint = ScreenBreakpoint{out.last.address, out.last.highbyte, out.last.lowbyte};
    }

    // The slots take what the board answered, and every view shows the
    // table: what the board took, and what it held before where it took
    // nothing.
    QList<int> rows;
    if (job.sendall) {
        for (int s = 0; s < out.answered && s < kBreakSlots; ++s) {
            takeslot(s, job.allcontent[std::size_t(s)]);
            send.slotunknown[std::size_t(s)] = false;
            m_unmet[std::size_t(s)] = false;
        }
        rows = {0, 1, 2, 3, 4, 5, 6, 7};
    } else {
        if (out.answered > 0) {
            takeslot(job.single.slot, job.singlecontent);
            send.slotunknown[std::size_t(job.single.slot)] = false;
            m_unmet[std::size_t(job.single.slot)] = false;
        }
        rows = {job.single.slot};
    }
    // The frame that went out without its answer: the board may or may not
    // have taken it.
    if (out.end == BreakSendOutcome::Failed && out.anysent && out.last.slot >= 0 && out.last.slot < kBreakSlots)
        send.slotunknown[std::size_t(out.last.slot)] = true;
    showtable(rows, job.sendall ? -1 : job.clickedline);

    IceView& view = m_rc.view();
    if (!failed) {
        state.icebreakpointaddress = out.last.address;
        view.post(UiChange::setText(icewin::pprogram, QStringLiteral("breakpointonicevalue"),
            addressorlines(state.icebreakpointaddress)));
        if (!job.sendall)
            send.currentbreakpointslot = job.single.slot;
    }

    const bool assembleok = state.assembleok.load() == 1;
    UiChanges done;
    if (locked) {
        const bool run = !failed && state.resetdone.load() == 1 && send.keeprunlocked == 0;
        for (const UiChange& c : breakpointtransferlock(true)) {
            UiChange u = c;
            if (runcommand::go.contains(c.control) || runcommand::step.contains(c.control)
                || runcommand::tracego.contains(c.control) || runcommand::viewfocus.contains(c.control))
                u.flag = run;
            else if (runcommand::reset.contains(c.control))
                u.flag = assembleok;
            done.append(u);
        }
    }
    done += mainwincontrols({QStringLiteral("menubreaksend"), QStringLiteral("buttonbreaksend")}, true);
    done += lcdallruncontrols(true);
    const bool cmode = state.clanguagebuttontext == QLatin1String("true");
    done.append(UiChange::show(icewin::pmainwin, QStringLiteral("objdownloadbutton"), !cmode));
    done.append(UiChange::enable(icewin::pmainwin, QStringLiteral("assemblermenu"), !cmode));
    const bool resetandclear = cmode || assembleok;
    done += mainwincontrols(runcommand::reset, resetandclear);
    done.append(UiChange::enable(icewin::pmainwin, QStringLiteral("menubreakclear"), resetandclear));
    view.post(done);
    if (click.listclickbusy == 0)
        m_view.setListingEnabled(true);

    state.sendallrequest = 0;
    state.breakpointremoval = 0;
    send.keeprunlocked = 0;
    state.breaksendfinished = 1;
    if (std::exchange(m_clearqueued, false))
        menubreakclearClick();
    if (afterbreaksend && !sending()) {
        const std::function<void()> after = std::move(afterbreaksend);
        afterbreaksend = nullptr;
        after();
    }
}

// --- the Break Point menu ----------------------------------------------------------------

bool Breakpoints::menubreaksendClick()
{
    if (state.assembleok.load() != 1 || sending())
        return false;
    m_rc.view().post(UiChange::run(UiCall::FocusListing));
    m_rc.clock().sleepMs(5);
    startthread(makejob());
    return true;
}

void Breakpoints::menubreakclearClick()
{
    // Without an assembled program the screen alone is cleared, but only
    // where the board can hold no breakpoint: a table is never emptied while
    // the board may keep its slots (the C mode switched off).
    if (state.assembleok.load() != 1 && !boardmayholdany() && !sending()) {
        clearbreakpointtable();
        return;
    }
    // The eight slots empty, as the board takes them; a clear asked for
    // while a send is on the line follows it.
    if (sending()) {
        m_clearqueued = true;
        return;
    }
    (void)startsendall(true); // a refused send is told in the error window
}

QStringList Breakpoints::menubreakstatusClick()
{
    const QString ice = addressorlines(state.icebreakpointaddress);
    const QString screen = addressorlines(state.screenbreakpoint.address);
    m_rc.view().post({UiChange::setText(icewin::pprogram, QStringLiteral("breakpointonicevalue"), ice),
        UiChange::setText(icewin::pprogram, QStringLiteral("breakpointonscreenvalue"), screen)});
    m_view.message(bptext::statusCaption,
        QStringLiteral("Breakaddress on ICE is ") + ice + QLatin1Char('\n') + QStringLiteral("Breakaddress on SCREEN is ")
            + screen);
    return {ice, screen};
}

void Breakpoints::menuinsertClick()
{
    m_rc.view().post(UiChange::run(UiCall::ArmBreakClear));
}

} // namespace emudesk
