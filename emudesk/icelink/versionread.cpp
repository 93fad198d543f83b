/*
 * Reads the 16-byte version record of the board on the serial line and shows it as one text line.
 * The click handler makes its checks on the UI thread, takes the line, locks the controls and
 * hands the read to a worker. There execute makes one exchange, sorts its result into a
 * TransferOutcome and lets endtransfer work with the end steps, which unlock the controls and save
 * the line. The two threads share versionuploadstop, which ends a read early, and m_running, which
 * keeps a second one from starting.
 */
#include "emudesk/icelink/versionread.h"

#include "emudesk/icelink/readbacksequence.h"
#include "link/icetexts.h"

#include "link/frames.h"
#include "link/handshake.h"
#include "link/transferend.h"
#include "emudesk/icelink/icecontrols.h"
#include "emudesk/icelink/objtransfer.h"
#include "emudesk/icelink/romtext.h"

#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/textfile.h"

using namespace korvan::link;

namespace emudesk {

namespace {

const QString kSheet = QStringLiteral("versionupsheet");
const QString kUploadItem = QStringLiteral("subuploadiceordownloadversion");
const QString kDownloadTemp = QStringLiteral("c:\\Program Files\\KORVAN ICE\\downloadtemp.dat");

} // namespace

UiChanges VersionRead::lockcontrols()
{
    UiChanges out;
    addcontrols(out, icewin::pmainwin,
        runcommand::reset + runcommand::go + runcommand::step + runcommand::tracego + runcommand::viewfocus
            + QStringList{QStringLiteral("menubreaksend"), QStringLiteral("buttonbreaksend"),
                QStringLiteral("assemblermenu"), QStringLiteral("menupasscount")},
        false);
    out << lcdrunstopcontrols(false);
    addcontrols(out, icewin::pversionup, {kUploadItem}, false);
    addcontrols(out, icewin::pobjandrom, {QStringLiteral("menugenerate8bit")}, false);
    addcontrols(out, icewin::ppasscount, {QStringLiteral("passcountselectok")}, false);
    return out;
}

// Enables by state: with assembleok 1 and resetdone 0, Reset and the breakpoint commands come back
// while Go, Step and View Focus stay shut. A command added to lockcontrols needs its counterpart
// here, or it stays disabled after the read.
UiChanges VersionRead::unlockcontrols(int assembleok, int resetdone, int chiptype)
{
    UiChanges out;
    if (assembleok == 1)
        addcontrols(out, icewin::pmainwin,
            runcommand::reset
                + QStringList{QStringLiteral("menubreaksend"), QStringLiteral("buttonbreaksend"),
                    QStringLiteral("menubreakclear")},
            true);
    if (resetdone == 1)
        addcontrols(out, icewin::pmainwin, runcommand::go + runcommand::step + runcommand::tracego + runcommand::viewfocus,
            true);
    // For chip type 40 the assembler menu, disabled by lockcontrols, is left disabled.
    if (chiptype != 40)
        addcontrols(out, icewin::pmainwin, {QStringLiteral("assemblermenu")}, true);
    out << lcdrunstopcontrols(true);
    addcontrols(out, icewin::pversionup, {kUploadItem}, true);
    addcontrols(out, icewin::pobjandrom, {QStringLiteral("menugenerate8bit")}, true);
    addcontrols(out, icewin::ppasscount, {QStringLiteral("passcountselectok")}, true);
    addcontrols(out, icewin::pmainwin, {QStringLiteral("menupasscount"), QStringLiteral("objdownloadbutton")}, true);
    out << listingcontrol(true);
    addcontrols(out, icewin::pdebugfind, {QStringLiteral("debugfindbutton"), QStringLiteral("debugfindbackbutton")}, true);
    addcontrols(out, icewin::pobjdownloadform, {QStringLiteral("menuobjdownload"), QStringLiteral("menuobjupload")}, true);
    return out;
}

// The order of the checks matters: nothing is locked until all have passed, so a refusal has no
// controls to restore. Only Busy and WrongMode set a new m_refusal; after LcdReading or LinkFailed
// it still holds its earlier text.
VersionRead::Start VersionRead::subuploadiceordownloadversionClick(const VersionUnlockFacts& facts)
{
    // Tested before the first post, so that a second click does not set the bar and label of the
    // running read back to zero.
    if (m_running.load())
        return Start::Running;
    IceView& view = m_rc.view();
    // A refusal would otherwise stand beside the last read's full bar and
    // length, as if the board had just answered.
    view.post({UiChange::setValue(icewin::pversionup, versionctl::iceversionupprogress, 0),
        UiChange::setText(icewin::pversionup, versionctl::iceversionuplabel, QStringLiteral("0H"))});
    const RunFlags& f = m_rc.flags();
    if (!(f.lcdrunstop.load() == 1 && f.lcdcontinuousstop.load() == 1))
        return Start::LcdReading;
    view.post(UiChange::front(icewin::pversionup, kSheet));
    QString busy;
    m_hold = m_rc.line().takefrom(versiontexts::uploadItem, m_rc.clock(), WaitBound::fixed(kLcdGiveWayMs),
        m_rc.shutdownflag(), &busy);
    if (!m_hold) {
        m_refusal = icetexts::lineBusy(versiontexts::uploadItem, busy);
        return Start::Busy;
    }
    IceLink& link = m_rc.link();
    link.ensureiceport();
    // From here to the start of the worker, each early return must give the line back itself,
    // because no worker exists yet to do it.
    if (link.takeLinkfailed()) {
        m_hold.giveback();
        return Start::LinkFailed;
    }
    m_refusal = link.probemode(PortLink::Switch::Download);
    if (!m_refusal.isEmpty()) {
        m_hold.giveback();
        return Start::WrongMode;
    }
    UiChanges changes{UiChange::setLines(icewin::pversionup, versionctl::iceversionupread, {})};
    changes << lcdruncontrols(false) << lockcontrols();
    view.post(changes);
    // Cleared before the worker starts: the last read left it at 1, and execute would take that
    // for a stop and send no frame.
    versionuploadstop = 0;
    m_running = 1;
    // The hold moves to the worker through a shared pointer, so copies of the lambda share one
    // hold. It is given back after execute returns, which keeps the line held during the end steps
    // too.
    auto hold = std::make_shared<LineHold>(std::move(m_hold));
    m_rc.startworker([this, facts, hold] {
        execute(facts);
        hold->giveback();
    });
    return Start::Started;
}

void VersionRead::execute(const VersionUnlockFacts& facts)
{
    IceContext ice = m_rc.context();
    const QString& v = icewin::pversionup;
    const StopFlag shutdown = m_rc.shutdownflag();
    const StopFlag stop = [this, shutdown] { return versionuploadstop.load() == 1 || shutdown(); };
    ice.errors.clearIceErrors();
    ice.view.post({UiChange::setValue(v, versionctl::iceversionupprogress, 5),
        UiChange::setLines(v, versionctl::iceversionupread, {}),
        UiChange::setLines(v, versionctl::iceversionupreadeditbox, {}),
        UiChange::front(v, versionctl::iceversionupreadeditbox)});

    TransferOutcome outcome;
    QStringList rows;
    if (stop()) {
        outcome.stop();
    } else {
        const ReadExchange r =
            downloadread(ice.link, versionpacket(), receivecap::versionRecord, DownloadHandshakeForm::Read, stop);
        // The order decides what is reported: a lost port or an oversized reply is told even when
        // a stop came as well, and bytes are looked at only after a stop and the time limit are
        // ruled out.
        if (r.handshake == HandshakeEnd::PortLost || r.reply.status == Reply::Status::PortLost) {
            outcome.lose();
        } else if (r.reply.status == Reply::Status::Oversized) {
            outcome.oversize(r.reply.queued, receivecap::versionRecord);
        } else if (r.handshake == HandshakeEnd::Stopped) {
            // What is queued after a Stop is no answer.
            outcome.stop();
        } else if (r.handshake == HandshakeEnd::Limit) {
            // Nor is what is queued when the board let the bound pass.
            outcome.silent(r.boundMs);
        } else {
            // A short reply is shown with "--" for the missing bytes, but it
            // is no version line: the ROM text must not carry made-up bytes.
            const int got = int(r.reply.bytes.size());
            // With 10 bytes the line is shown, the outcome is refused, rows stays empty and the
            // label counts 0. With 16 the line enters rows and the label is the hex of 1 followed
            // by "0H", so 10H, the record's length.
            const bool cutshort = got < 16;
            const QString line = versionline(r.reply.bytes);
            if (cutshort)
                outcome.refuse(versiontexts::shortReply(got));
            else
                rows << line;
            ice.view.post({UiChange::appendLines(v, versionctl::iceversionupreadeditbox, {line}),
                UiChange::setText(v, versionctl::iceversionuplabel,
                    korvan::inttohex(cutshort ? 0 : 1) + QStringLiteral("0H")),
                UiChange::setValue(v, versionctl::iceversionupprogress, 30)});
        }
    }

    TransferWords words;
    words.command = versiontexts::uploadItem;
    // The bar runs from 0 to 100.
    TransferEndFunctions steps([&ice] { ice.view.post(UiChange::setValue(icewin::pversionup, versionctl::iceversionupprogress, 100)); },
        // Nothing waits on the version read: the ROM build reads its line
        // when it runs.
        [] {},
        [&ice](const TransferMessage& m) { ice.showiceerror(m.text); },
        [&] {
            // Also after a failure, so that nothing stays locked and the
            // port is not left open.
            UiChanges end = lcdruncontrols(true);
            // The two flags are read now, at the end of the read, while chiptype is the value
            // handed over at the click.
            end << unlockcontrols(ice.flags.assembleok.load(), ice.flags.resetdone.load(), facts.chiptype);
            ice.view.post(end);
            // Only a record that was read goes to the dump file; after any
            // other end the last one stays as it was.
            QString error;
            if (!rows.isEmpty() && !korvan::writeTextLines(korvan::localPath(kDownloadTemp), rows, &error))
                ice.view.post(UiChange::saveFailed(error));
            // With no rows the result list is emptied and the edit box stays in front, so the "--"
            // line of a short reply remains visible.
            ice.view.post({UiChange::setLines(v, versionctl::iceversionupread, rows),
                UiChange::front(v, rows.isEmpty() ? versionctl::iceversionupreadeditbox : versionctl::iceversionupread),
                UiChange::run(UiCall::FocusListing)});
            // m_running must be cleared last. Were it 0 first, a new click could set
            // versionuploadstop to 0 and this store would then stop that new read.
            versionuploadstop = 1;
            m_running = 0;
        });
    endtransfer(outcome, words, steps);
}

} // namespace emudesk
