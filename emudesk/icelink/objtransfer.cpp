#include "emudesk/icelink/objtransfer.h"

#include "emudesk/icelink/readbacksequence.h"

#include "link/frames.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/icetexts.h"
#include "link/transferend.h"
#include "emudesk/icelink/objlines.h"
#include "emudesk/icelink/readbackdump.h"

#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/textfile.h"

#include <QDir>

using namespace korvan::link;

namespace emudesk {

// ---- texts -----------------------------------------------------------------------

namespace objtexts {

QString badWordLine(int line, const QString& text)
{
    return QStringLiteral("OBJ line %1 is not a word line (\"@\", a 4-digit address and eight 4-digit words):\n%2\n"
                          " please assembler file again.\n")
        .arg(line + 1)
        .arg(text);
}

QString notWholeObject(int line, const QString& text, const QString& why)
{
    return QStringLiteral("OBJ line %1 makes the object no whole one: %2:\n%3\n nothing has been sent.\n please "
                          "assembler file again.\n")
        .arg(line + 1)
        .arg(why, text);
}

QString refusedObjectRecord(int line, const QString& text, const QString& why)
{
    return QStringLiteral("OBJ line %1 is no record the OTP image takes: %2:\n%3\n please assembler file again.\n")
        .arg(line + 1)
        .arg(why, text);
}

QString badObjectLine(int line, const QString& text)
{
    return QStringLiteral("OBJ line %1 is not an Intel HEX record:\n%2\n please assembler file again.\n")
        .arg(line + 1)
        .arg(text);
}

QString noOtpBase(const QString& cadpath, bool subbody, const QString& motherrom)
{
    if (subbody)
        return QStringLiteral("The OTP start address is not found: the key motherrom must start with four hex "
                              "digits (it holds \"%1\").\n please confirm.\n")
            .arg(motherrom);
    return QStringLiteral("The OTP start address is not found: line 3 of\n%1\nmust hold four hex digits at "
                          "characters 10 to 13.\n please confirm.\n")
        .arg(korvan::shownPath(cadpath));
}

namespace {

// A start address the OTP image cannot be built from: where it was read
// (the CAD information file as a local path, or the sub-body chip's key),
// what is wrong with it and what start address the chip needs.
QString badOtpBase(const OtpBaseSource& source, int base, const QString& fault, const QString& needed)
{
    const QString where = source.subbody ? QStringLiteral("the chip's key motherrom (\"%1\")").arg(source.motherrom)
                                         : korvan::shownPath(source.cadpath);
    return QStringLiteral("%1\n The OTP start address %2H %3: this chip needs a start address %4.\n please confirm "
                          "the %5.\n")
        .arg(where, korvan::inttohex4(base), fault, needed,
            source.subbody ? QStringLiteral("key motherrom") : QStringLiteral("cad information file"));
}

} // namespace

QString otpBaseOutOfArea(const OtpBaseSource& source, int base)
{
    return badOtpBase(source, base, QStringLiteral("leaves no OTP area below FFF0H"), QStringLiteral("below FFF0H"));
}

QString otpBaseNotAligned(const OtpBaseSource& source, int base)
{
    return badOtpBase(source, base,
        QStringLiteral("is not a multiple of 8 (the OTP transfer file cannot hold the last bytes of the area at "
                       "their own addresses)"),
        QStringLiteral("that is a multiple of 8"));
}

QString objectOutsideOtp(int line, int first, int last, int base)
{
    return QStringLiteral("OBJ line %1 holds code at %2H to %3H, outside the OTP area %4H to FFFFH.\n nothing is "
                          "downloaded.\n")
        .arg(line + 1)
        .arg(korvan::inttohex4(first), last > 0xFFFF ? korvan::longtohex(last) : korvan::inttohex4(last),
            korvan::inttohex4(base));
}

QString noRecord1152(const OtpBaseSource& source, int base)
{
    return badOtpBase(source, base, QStringLiteral("leaves no record to copy to 03F0H"), QStringLiteral("below 93F0H"));
}

QString versionReplyShort(int bytes)
{
    return QStringLiteral("Reading the board version fails (%1 of 16 bytes came back),the version record is not "
                          "rewritten and nothing is downloaded.\nCheck the power and the mode switch, and repush "
                          "the button again")
        .arg(bytes);
}

QString versionKeyBad(const QString& value)
{
    return QStringLiteral("The chip's iceswversion \"%1\" is not four hex digits: the board version record is not "
                          "rewritten")
        .arg(value);
}

QString versionTemplateBad(const QString& line)
{
    return QStringLiteral("The version record \"%1\" of the Version window is not an Intel HEX record: the board "
                          "version record is not rewritten")
        .arg(line);
}

} // namespace objtexts

// ---- locks and end steps ------------------------------------------------------------

bool isdownload(ObjThread t)
{
    return t == ObjThread::Download8bit || t == ObjThread::Download4bit || t == ObjThread::RiscDownload;
}

QString objthreadwindow(ObjThread t)
{
    return t == ObjThread::RiscDownload || t == ObjThread::RiscUpload ? objwin::pchex : icewin::pobjdownloadform;
}

namespace {

const QStringList kObjItems = {QStringLiteral("menuobjdownload"), QStringLiteral("menuobjupload")};

} // namespace

UiChanges lockobjtransfer()
{
    UiChanges out;
    addcontrols(out, icewin::pobjdownloadform, kObjItems, false);
    addcontrols(out, icewin::pmainwin,
        {QStringLiteral("objdownloadbutton"), QStringLiteral("tbtnassembleranddownload"),
            QStringLiteral("menubreaksend"), QStringLiteral("buttonbreaksend")},
        false);
    addcontrols(out, icewin::pmainwin, runcommand::go + runcommand::step + runcommand::reset + runcommand::tracego
            + runcommand::viewfocus,
        false);
    addcontrols(out, icewin::pmainwin,
        {QStringLiteral("assemblermenu"), QStringLiteral("menubreakstatus"), QStringLiteral("menupasscount"),
            QStringLiteral("menubreakclear")},
        false);
    addcontrols(out, icewin::pobjandrom, {QStringLiteral("menugenerate8bit")}, false);
    addcontrols(out, icewin::pversionup, {QStringLiteral("subuploadiceordownloadversion")}, false);
    addcontrols(out, icewin::ppasscount, {QStringLiteral("passcountselectok")}, false);
    return out;
}

UiChanges endobjtransfercontrols(ObjThread t, bool resetdone, bool assembleok)
{
    const bool hex = t == ObjThread::RiscDownload || t == ObjThread::RiscUpload;
    UiChanges out;
    addcontrols(out, icewin::pobjdownloadform, kObjItems, true);
    addcontrols(out, icewin::pmainwin, {QStringLiteral("objdownloadbutton")}, true);
    if (t != ObjThread::Download8bit)
        addcontrols(out, icewin::pmainwin, {QStringLiteral("tbtnassembleranddownload")}, true);
    // Go, Step Into, Trace Go and View Focus come back only after the 8-bit
    // download and the word read-back, and only when the ICE has answered a
    // Reset since the last assembly.
    if ((t == ObjThread::Download8bit || t == ObjThread::Upload4bit) && resetdone)
        addcontrols(out, icewin::pmainwin, runcommand::go + runcommand::step + runcommand::tracego + runcommand::viewfocus,
            true);
    if (hex || assembleok)
        addcontrols(out, icewin::pmainwin, runcommand::reset + QStringList{QStringLiteral("menubreakclear")}, true);
    if (!hex && assembleok)
        addcontrols(out, icewin::pmainwin,
            {QStringLiteral("menubreaksend"), QStringLiteral("buttonbreaksend"), QStringLiteral("menubreakstatus")},
            true);
    if (!hex)
        addcontrols(out, icewin::pmainwin, {QStringLiteral("assemblermenu"), QStringLiteral("menupasscount")}, true);
    addcontrols(out, icewin::pobjandrom, {QStringLiteral("menugenerate8bit")}, true);
    addcontrols(out, icewin::pversionup, {QStringLiteral("subuploadiceordownloadversion")}, true);
    addcontrols(out, icewin::ppasscount, {QStringLiteral("passcountselectok")}, true);
    out.append(listingcontrol(true));
    if (hex)
        addcontrols(out, objwin::pchex, kObjItems + QStringList{objctl::menuloadfile}, true);
    return out;
}

// ---- settle delay -----------------------------------------------------------------

SettleDelay::SettleDelay(korvan::Clock& clock) : m_clock(clock) {}

void SettleDelay::formcreate()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_flag = 0;
    m_ticks = 0;
    m_seconds = 0;
    m_ticklimit = 58;
    m_secondlimit = 0;
}

void SettleDelay::arm()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    catchUpLocked();
    if (m_flag == 0)
        m_periodStartMs = m_clock.nowMs();
    m_flag = 1;
}

bool SettleDelay::waiting()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    catchUpLocked();
    return m_flag == 1;
}

void SettleDelay::tick()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    catchUpLocked();
    tickLocked();
}

void SettleDelay::update()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    catchUpLocked();
}

int SettleDelay::erasewaitflag() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_flag;
}

int SettleDelay::erasewaitticks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ticks;
}

int SettleDelay::erasewaitseconds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seconds;
}

void SettleDelay::setLimits(int ticks, int seconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ticklimit = ticks;
    m_secondlimit = seconds;
}

void SettleDelay::tickLocked()
{
    if (m_flag != 1)
        return;
    if (++m_ticks >= 100) {
        m_ticks = 0;
        ++m_seconds;
    }
    if (m_seconds >= 60)
        m_seconds = 0;
    if (m_seconds >= m_secondlimit && m_ticks >= m_ticklimit) {
        m_ticks = 0;
        m_seconds = 0;
        m_flag = 0;
    }
}

void SettleDelay::catchUpLocked()
{
    if (m_flag != 1)
        return;
    const qint64 now = m_clock.nowMs();
    while (m_flag == 1 && now - m_periodStartMs >= kTickMs) {
        m_periodStartMs += kTickMs;
        tickLocked();
    }
    if (m_flag != 1)
        m_periodStartMs = now;
}

std::atomic<int>& ObjTransferState::stoprequest(ObjThread t)
{
    switch (t) {
    case ObjThread::Download8bit:
        return objdownloadstop;
    case ObjThread::Download4bit:
        return obj4bitdownloadstop;
    case ObjThread::Upload8bit:
        return objuploadstop;
    case ObjThread::Upload4bit:
        return obj4bituploadstop;
    case ObjThread::RiscDownload:
        return hexdownloadstop;
    case ObjThread::RiscUpload:
        break;
    }
    return hexuploadstop;
}

// ---- the threads -------------------------------------------------------------------

namespace {

TransferWords objwords(ObjThread t);


// A count on a bar: the counts may reach the maximum a step before the
// transfer's end (16 blocks of 5 from 30), so a count stops one short of
// it; only the end of a stage that went through fills the bar.
int clampProgress(int v)
{
    return barposition(std::max(v, 0), kProgressMax);
}

// One transfer thread: its job, its stop request and its window.
class Transfer {
public:
    Transfer(ObjTransferContext& ctx, const ObjJob& job)
        : m_ctx(ctx), m_ice(ctx.ice), m_job(job), m_stop(ctx.state.stoprequest(job.thread)),
          m_window(objthreadwindow(job.thread))
    {
    }

    TransferEnd run();

private:
    enum class [[nodiscard]] Step {
        Done,     // sent and answered
        Skipped,  // not sent: a stop was requested
        Stopped,  // sent; the wait ended by the stop request
        Failed    // the transfer must end (m_end says why)
    };

    [[nodiscard]] bool stopped() const { return m_stop.load() == 1 || (m_ctx.shutdown && m_ctx.shutdown()); }
    // A stop request between stages: recorded as the transfer's end.
    [[nodiscard]] bool halt()
    {
        if (!stopped())
            return false;
        m_outcome.stop();
        return true;
    }
    StopFlag stopflag() const
    {
        return [this] { return stopped(); };
    }
    void post(const UiChanges& c) { m_ice.view.post(c); }
    void post(const UiChange& c) { m_ice.view.post(c); }
    UiChange progress(const QString& bar, int v) const { return UiChange::setValue(m_window, bar, clampProgress(v)); }
    UiChange fullbar(const QString& bar) const { return UiChange::setValue(m_window, bar, kProgressMax); }
    // The bar after the board took one more of the m_barTotal frames the
    // transfer sends (all its phases together).
    UiChange taken(const QString& bar)
    {
        return progress(bar, transferBar(++m_barDone, m_barTotal));
    }

    // False when an LCD read did not end within its bound (the transfer
    // then ends with its message, sending nothing).
    [[nodiscard]] bool lcdhandover();
    // The port went away: the transfer ends lost.
    Step lost();
    // The board let the bound of a wait pass: the transfer ends as timed out.
    Step silent(int boundMs);
    // A frame was not sent, or its wait ended, by a stop request.
    Step halted(Step step);
    Step erase(const QByteArray& packet);
    Step record(const QByteArray& frame);
    // A read frame and its reply; the reply is set when the step is Done.
    Step read(const QByteArray& frame, DownloadHandshakeForm form, bool raiseRts, QByteArray* reply);

    // The thread body of the job's thread.
    void runthread();
    // Thread bodies; each returns before the end steps.
    void download8bit();
    void downloadwords();
    void upload8bit();
    void uploadwords();
    [[nodiscard]] bool versioncheck(std::atomic<int>& checked);
    // A phase of the word-line download; false when the thread must end.
    [[nodiscard]] bool wordphase(const QList<WordLine>& lines, quint8 command, bool highbytes, int addressadd);

    void endsteps();
    // The dump saved to path and shown as saved; nothing is saved when no
    // row came (the last dump stays as it was).
    void savedump(const QString& path, const QStringList& rows);
    // Saves rows whole; a failed save is reported on the UI thread.
    void savefile(const QString& path, const QStringList& rows);

    ObjTransferContext& m_ctx;
    IceContext& m_ice;
    const ObjJob& m_job;
    std::atomic<int>& m_stop;
    QString m_window;
    TransferOutcome m_outcome;
    QStringList m_rows; // the read-back list as the thread has filled it
    // A download: the program address it writes next (the record under
    // way, or the first record after an erase or the version check).
    int m_at = 0;
    // The frames of the transfer the board has taken, of all it sends.
    int m_barDone = 0;
    int m_barTotal = 0;
};

bool Transfer::lcdhandover()
{
    // The command took the line from an LCD window's read; the read ends
    // its last steps within a poll, and within its bound in any case.
    const bool handed = waitlcdidle(m_ice, 1);
    if (!handed)
        m_outcome.timeout(objwords(m_job.thread).command
            + QStringLiteral(": the LCD read did not end within %1 s; nothing was sent.\n please repush the "
                             "button again")
                  .arg(kLcdGiveWayMs / 1000));
    post(lcdallruncontrols(false));
    return handed;
}

Transfer::Step Transfer::lost()
{
    // A download says where the program on the board ends.
    m_outcome.lose(isdownload(m_job.thread) ? QStringLiteral("address ") + korvan::inttohex4(m_at) + QLatin1Char('H')
                                            : QString());
    return Step::Failed;
}

Transfer::Step Transfer::silent(int boundMs)
{
    m_outcome.silent(boundMs);
    return Step::Failed;
}

Transfer::Step Transfer::halted(Step step)
{
    m_outcome.stop();
    return step;
}

Transfer::Step Transfer::erase(const QByteArray& packet)
{
    if (stopped())
        return halted(Step::Skipped);
    m_ctx.state.settle.arm();
    if (!writeframe(m_ice.link, packet) && !m_ice.link.port())
        return lost();
    // The board erases while the delay runs; the answer comes after it.
    while (m_ctx.state.settle.waiting() && !stopped())
        m_ice.clock.sleepMs(1);
    const WaitBound bound = WaitBound::erase(packet);
    switch (downloadhandshake(m_ice.link, DownloadHandshakeForm::Write, bound, stopflag())) {
    case HandshakeEnd::Answered:
        return Step::Done;
    case HandshakeEnd::Limit:
        return silent(bound.ms());
    case HandshakeEnd::Stopped:
        return halted(Step::Stopped);
    case HandshakeEnd::PortLost:
        break;
    }
    return lost();
}

Transfer::Step Transfer::record(const QByteArray& frame)
{
    if (stopped())
        return halted(Step::Skipped);
    switch (sendrecordframe(m_ice.link, frame, stopflag())) {
    case HandshakeEnd::Answered:
        m_outcome.addDone();
        return Step::Done;
    case HandshakeEnd::Limit:
        return silent(WaitBound::written(frame).ms());
    case HandshakeEnd::Stopped:
        return halted(Step::Stopped);
    case HandshakeEnd::PortLost:
        break;
    }
    return lost();
}

Transfer::Step Transfer::read(const QByteArray& frame, DownloadHandshakeForm form, bool raiseRts, QByteArray* reply)
{
    if (stopped())
        return halted(Step::Skipped);
    const std::shared_ptr<SerialPort> port = m_ice.link.port();
    if (!port)
        return lost();
    port->purgeInput();
    if (raiseRts)
        (void)port->setRts(true); // a port that went fails the frame's write below
    if (!writeframe(m_ice.link, frame) && !m_ice.link.port())
        return lost();
    const WaitBound bound = WaitBound::reply(frame);
    const HandshakeEnd end = downloadhandshake(m_ice.link, form, bound, stopflag());
    if (end == HandshakeEnd::PortLost)
        return lost();
    if (end == HandshakeEnd::Limit)
        return silent(bound.ms());
    const int cap = frame.at(0) == char(readop::versionRecord) ? receivecap::versionRecord : receivecap::codeUpload;
    const Reply r = readreply(m_ice.link, cap);
    if (r.status == Reply::Status::Oversized) {
        m_outcome.oversize(r.queued, cap);
        return Step::Failed;
    }
    if (!r.ok())
        return lost();
    // A reply the wait did not see through is no reply: its bytes are not
    // shown as read.
    if (end == HandshakeEnd::Stopped)
        return halted(Step::Stopped);
    *reply = r.bytes;
    // The bytes that did not come show as placeholders; the read is not
    // whole. (The version record's own check says what a short one means.)
    if (frame.at(0) != char(readop::versionRecord)) {
        if (r.bytes.size() < askedbytes(frame))
            m_outcome.shortreply();
        else
            m_outcome.addDone();
    }
    return Step::Done;
}

// `boardversioncheck`. False when the thread must end (a fault, a stop, or a
// short reply: the board is not to be written then).
bool Transfer::versioncheck(std::atomic<int>& checked)
{
    const QString& v = icewin::pversionup;
    checked = 1;
    QString h = m_job.iceversionwrite.value(0);
    if (h.isEmpty())
        h = objtexts::defaultVersionRecord;
    post({UiChange::setValue(v, versionctl::iceversionupprogress, 5),
        UiChange::setLines(v, versionctl::iceversionupread, {}),
        UiChange::setLines(v, versionctl::iceversionupreadeditbox, {}),
        UiChange::front(v, versionctl::iceversionupreadeditbox)});

    QByteArray reply;
    const Step step = read(versionpacket(), DownloadHandshakeForm::Read, false, &reply);
    if (step != Step::Done) {
        // Nothing was read: no check was made (the next download checks
        // again), the version window's bar stays where it is and the last
        // dump file stays as it was.
        checked = 0;
        return false;
    }
    QString row = QStringLiteral("00 ");
    for (int i = 0; i < 16; ++i)
        row += dumpentry(reply, i) + QLatin1Char(' ');
    post({UiChange::appendLines(v, versionctl::iceversionupreadeditbox, {row}),
        UiChange::setText(v, versionctl::iceversionuplabel, dumprowlabel(reply.size() < 16 ? 0 : 1)),
        UiChange::setValue(v, versionctl::iceversionupprogress, 30)});
    if (reply.size() < 16) {
        // No record: the line stays in view with its missing bytes, and
        // nothing is erased or written.
        checked = 0;
        m_outcome.refuse(objtexts::versionReplyShort(int(reply.size())));
        return false;
    }
    const QStringList rows{row};
    savefile(downloadtemppath(), rows);
    post({UiChange::setValue(v, versionctl::iceversionupprogress, kProgressMax),
        UiChange::setLines(v, versionctl::iceversionupread, rows), UiChange::front(v, versionctl::iceversionupread)});

    const QString boardversion = row.mid(3, 2) + row.mid(6, 2);
    if (boardversion == m_job.iceswversion)
        return true;
    if (m_job.iceswversion.size() != 4 || !korvan::isUpperHexText(m_job.iceswversion)) {
        m_ice.showiceerror(objtexts::versionKeyBad(m_job.iceswversion));
        return true;
    }
    // The board's own bytes 2 to 5, the chip's software version in 0 and 1;
    // the record is written again with the checksum of its new bytes.
    QString bytes = m_job.iceswversion;
    for (int b = 2; b <= 5; ++b)
        bytes += row.mid(3 + 3 * b, 2);
    if (h.size() < 22 || !parsehexrecordline(h) || !korvan::patchHexRecord(h, 9, bytes)) {
        m_ice.showiceerror(objtexts::versionTemplateBad(h));
        return true;
    }
    const std::optional<QByteArray> frame = hexlinerecordpacket(0x86, h);

    post(UiChange::setValue(v, versionctl::iceversionprogress, 5));
    if (erase(sectorerasepacket(Flash::Second, 6)) != Step::Done)
        return false;
    const int records = frame ? std::max(0, int(m_job.iceversionwrite.size()) - 1) : 0;
    const int address = parsehexrecordline(h) ? parsehexrecordline(h)->address : 0;
    for (int sent = 1; sent <= records; ++sent) {
        const Step s = record(*frame);
        if (s != Step::Done)
            return false;
        post({UiChange::setText(v, versionctl::iceversionlabel, recordLabel(address >> 8)),
            UiChange::setValue(v, versionctl::iceversionprogress, clampProgress(transferBar(sent, records)))});
    }
    post(UiChange::setValue(v, versionctl::iceversionprogress, kProgressMax));
    return true;
}

void Transfer::download8bit()
{
    for (const QString& line : m_job.lines)
        if (const std::optional<HexRecordLine> first = parsehexrecordline(line)) {
            m_at = first->address;
            break;
        }
    for (int k = 0; k + 1 < m_job.lines.size(); ++k)
        if (hexlinerecordpacket(0x00, m_job.lines.at(k)))
            ++m_barTotal;
    post(progress(objctl::objdownloadprogress, kBarStart));
    if (m_ctx.versions.versionchecked8bit.load() == 0 && !versioncheck(m_ctx.versions.versionchecked8bit))
        return;
    post(progress(objctl::objdownloadprogress, kBarStart));
    if (erase(sectorerasepacket(Flash::First, 0)) == Step::Failed)
        return;
    for (int k = 0; k + 1 < m_job.lines.size(); ++k) {
        const QString& line = m_job.lines.at(k);
        const std::optional<QByteArray> frame = hexlinerecordpacket(0x00, line);
        if (!frame)
            continue; // the command checked the lines; nothing unreadable is sent
        if (const std::optional<HexRecordLine> r = parsehexrecordline(line))
            m_at = r->address;
        const Step s = record(*frame);
        if (s == Step::Failed)
            return;
        if (s != Step::Done)
            break;
        post({UiChange::setText(m_window, objctl::objdownloadlabel, recordLabel(m_at >> 8)),
            taken(objctl::objdownloadprogress)});
    }
}

bool Transfer::wordphase(const QList<WordLine>& lines, quint8 command, bool highbytes, int addressadd)
{
    for (const WordLine& w : lines) {
        int h = w.addresshigh;
        if (m_job.chiptype == 7 && h >= 0x18)
            h -= 8;
        h += addressadd;
        QByteArray data;
        data.reserve(8);
        for (quint16 word : w.words)
            data.append(char(highbytes ? word >> 8 : word & 0xFF));
        m_at = w.address;
        const Step s = record(recordpacket(command, quint8(w.addresslow), quint8(h), data));
        if (s == Step::Failed)
            return false;
        if (s != Step::Done)
            break;
        post({UiChange::setText(m_window, objctl::objdownloadlabel, recordLabel(w.address >> 8)),
            taken(objctl::objdownloadprogress)});
    }
    return true;
}

void Transfer::downloadwords()
{
    QList<WordLine> lines;
    for (int k = 1; k < m_job.lines.size(); ++k) {
        if (const std::optional<WordLine> w = parsewordline(m_job.lines.at(k)))
            lines.append(*w);
    }
    m_at = lines.isEmpty() ? 0 : lines.first().address;
    // Three phases over every line: the bar follows all of them.
    m_barTotal = 3 * int(lines.size());
    if (m_job.thread == ObjThread::Download4bit) {
        post(progress(objctl::objdownloadprogress, kBarStart));
        if (m_ctx.versions.versionchecked4bit.load() == 0 && !versioncheck(m_ctx.versions.versionchecked4bit))
            return;
    }
    post(progress(objctl::objdownloadprogress, kBarStart));
    if (erase(sectorerasepacket(Flash::First, 0)) == Step::Failed)
        return;
    // Phase 1: the low bytes into the first flash. After a stop nothing
    // more is sent and the bar stays where the stop left it.
    if (!wordphase(lines, recordcommand(Flash::First, 0), false, 0) || halt())
        return;
    // Phase 2: the high bytes into the upper half of the first flash.
    if (!wordphase(lines, recordcommand(Flash::First, 0), true, 0x80) || halt())
        return;
    m_at = lines.isEmpty() ? 0 : lines.first().address;
    if (erase(sectorerasepacket(Flash::Second, 0)) == Step::Failed)
        return;
    // Phase 3: the high bytes again, into the second flash; how it ended
    // is in the outcome, and nothing follows it here.
    if (!wordphase(lines, recordcommand(Flash::Second, 0), true, 0))
        return;
}

void Transfer::upload8bit()
{
    m_barTotal = 16;
    post({progress(objctl::objuploadprogress, kBarStart), UiChange::setLines(m_window, objctl::objuploadread, {}),
        UiChange::setLines(m_window, objctl::objuploadreadbox, {}),
        UiChange::front(m_window, objctl::objuploadreadbox)});
    int rows = 0;
    for (int b = 0; b < 16; ++b) {
        QByteArray reply;
        const Step s = read(flashblockpacket(flashreadop(Flash::First, 0), b), DownloadHandshakeForm::Read, false, &reply);
        if (s != Step::Done)
            return;
        QString row = b == 0 ? QStringLiteral("00 ") : korvan::inttohex(b * 4096) + QLatin1Char(' ');
        QStringList block;
        for (int p = 0; p < 4096; ++p) {
            row += dumpentry(reply, p) + QLatin1Char(' ');
            if ((p + 1) % 16 == 0) {
                block.append(row);
                ++rows;
                row = korvan::inttohex(b * 4096 + p + 1) + QLatin1Char(' ');
            }
        }
        // A block's rows go to the list in one step.
        m_rows += block;
        post({UiChange::appendLines(m_window, objctl::objuploadreadbox, block),
            UiChange::setText(m_window, objctl::objuploadlabel, dumprowlabel(rows)),
            taken(objctl::objuploadprogress)});
    }
}

void Transfer::uploadwords()
{
    const QString& list = objctl::objuploadreadbox;
    const QString& edit = objctl::objuploadread;
    // Two passes of two blocks.
    m_barTotal = 4;
    post({progress(objctl::objuploadprogress, kBarStart), UiChange::setLines(m_window, edit, {}),
        UiChange::setLines(m_window, list, {}), UiChange::front(m_window, list)});
    const int blockpositions[2] = {4096, 2048};
    auto source = [this](int b, int p) { return b == 1 && m_job.chiptype == 46 ? 2048 + p : p; };

    // First pass: the low bytes from the first flash.
    int rows = 0;
    bool readany = false;
    for (int b = 0; b < 2; ++b) {
        QByteArray reply;
        const Step s = read(flashblockpacket(flashreadop(Flash::First, 0), b), DownloadHandshakeForm::Read, false, &reply);
        if (s == Step::Failed)
            return;
        if (s != Step::Done)
            break;
        readany = true;
        QString row = b == 0 ? QStringLiteral("000 ") : korvan::inttohex(0x1800) + QLatin1Char(' ');
        QStringList block;
        for (int p = 0; p < blockpositions[b]; ++p) {
            row += dumpentry(reply, source(b, p)) + QLatin1Char(' ');
            if ((p + 1) % 16 == 0) {
                block.append(row);
                ++rows;
                row = korvan::inttohex3(b == 0 ? p + 1 : b * 4096 + p + 0x801) + QLatin1Char(' ');
            }
        }
        m_rows += block;
        post({UiChange::appendLines(m_window, list, block),
            UiChange::setText(m_window, objctl::objuploadlabel, dumprowlabel(rows)),
            taken(objctl::objuploadprogress)});
    }
    // The first pass is shown whatever came.
    if (readany) {
        savedump(QDir(m_job.firstpassfolder.isEmpty() ? QDir::currentPath() : m_job.firstpassfolder)
                     .filePath(QStringLiteral("downloadtemp.dat")),
            m_rows);
    }
    if (m_outcome.end() == TransferEnd::Stopped) {
        post(UiChange::front(m_window, list));
        return;
    }

    // Second pass: the high bytes from the second flash, put before each low byte.
    rows = 0;
    post(UiChange::front(m_window, list));
    for (int b = 0; b < 2; ++b) {
        QByteArray reply;
        const Step s = read(flashblockpacket(flashreadop(Flash::Second, 0), b), DownloadHandshakeForm::Write, true, &reply);
        if (s != Step::Done)
            break;
        const int first = b == 0 ? 0 : 256;
        const int start = b == 0 ? 4 : 5;
        QString current = m_rows.value(first);
        int at = start;
        for (int p = 0; p < blockpositions[b]; ++p) {
            current.insert(qMin(at, int(current.size())), dumpentry(reply, source(b, p)));
            at += 5;
            if ((p + 1) % 16 == 0) {
                const int r = (p + 1) / 16 + first;
                if (r - 1 < m_rows.size())
                    m_rows[r - 1] = current;
                else
                    m_rows.append(current);
                current = m_rows.value(r);
                at = start;
                ++rows;
            }
        }
        post({UiChange::setText(m_window, objctl::objuploadlabel, dumprowlabel(rows)),
            UiChange::setLines(m_window, list, m_rows), taken(objctl::objuploadprogress)});
    }
}

void Transfer::savedump(const QString& path, const QStringList& rows)
{
    // The dump is saved whole and shown as saved: the text view holds
    // exactly the rows of the list, which goes behind it.
    if (!rows.isEmpty())
        savefile(path, rows);
    post({UiChange::setLines(m_window, objctl::objuploadread, rows), UiChange::front(m_window, objctl::objuploadread)});
}

void Transfer::savefile(const QString& path, const QStringList& rows)
{
    QString error;
    if (!korvan::writeTextLines(path, rows, &error))
        post(UiChange::saveFailed(error));
}


TransferWords objwords(ObjThread t)
{
    TransferWords w;
    const bool hex = t == ObjThread::RiscDownload || t == ObjThread::RiscUpload;
    w.writes = isdownload(t);
    w.command = QString::fromLatin1(hex ? "HEX " : "OBJ ") + (w.writes ? QStringLiteral("download") : QStringLiteral("upload"));
    w.unit = w.writes ? QStringLiteral("record") : QStringLiteral("block");
    return w;
}


void Transfer::endsteps()
{
    const ObjThread t = m_job.thread;
    TransferEndFunctions steps(
        [this, t] { post(fullbar(isdownload(t) ? objctl::objdownloadprogress : objctl::objuploadprogress)); },
        // The body's stages after a failed one were never started, and
        // "Assembler & Download" ends with the thread whatever its end.
        [] {},
        [this](const TransferMessage& m) { m_ice.showiceerror(m.text); },
        [this, t] {
            m_ice.link.closeiceport();
            post(endobjtransfercontrols(t, m_ice.flags.resetdone.load() == 1, m_ice.flags.assembleok.load() == 1));
            post(lcdallruncontrols(true));
            // The read-backs save and reload the dump. (The list and the
            // view share one place; bringing the view to the front leaves
            // both usable.)
            if (!isdownload(t))
                savedump(downloadtemppath(), m_rows);
            m_stop = 1;
            if (t == ObjThread::Download8bit || t == ObjThread::Download4bit)
                post(UiChange::showWindow(m_window, false));
            if (t == ObjThread::RiscDownload)
                post({UiChange::front(m_window, objctl::hexsheet), UiChange::showWindow(m_window, false)});
        });
    endtransfer(m_outcome, objwords(t), steps);
}

void Transfer::runthread()
{
    switch (m_job.thread) {
    case ObjThread::Download8bit:
        download8bit();
        break;
    case ObjThread::Download4bit:
    case ObjThread::RiscDownload:
        downloadwords();
        break;
    case ObjThread::Upload8bit:
        upload8bit();
        break;
    case ObjThread::Upload4bit:
    case ObjThread::RiscUpload:
        uploadwords();
        break;
    }
}

TransferEnd Transfer::run()
{
    // An operation starts on an empty error window: an old failure does
    // not stand over a transfer that goes through.
    m_ice.errors.clearIceErrors();
    // Nothing is sent when the LCD read did not end.
    if (lcdhandover())
        runthread();
    if (m_job.atend)
        m_job.atend();
    endsteps();
    return m_outcome.end();
}

} // namespace

TransferEnd runobjthread(ObjTransferContext& ctx, const ObjJob& job)
{
    Transfer t(ctx, job);
    return t.run();
}

} // namespace emudesk
