/*
 * Checks a window command's input on the UI thread, then runs the transfer in a worker. A command
 * takes the line into m_hold, opens the port, probes the mode switch and locks the controls;
 * start() moves the hold into the worker, which gives it back after runobjthread. A command that
 * stops between takeline() and start() must give the line back itself, and release the controls
 * once the lock is posted. The job carries its own lists and chip facts, since the host is for the
 * UI thread only.
 */
#include "emudesk/icelink/objdownload.h"

#include "emudesk/icelink/objlines.h"
#include "emudesk/icelink/otptransfer.h"
#include "emudesk/icelink/readbacksequence.h"
#include "link/icetexts.h"
#include "chip/romtext/chipkinds.h"
#include "chip/romtext/objectlines.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QFileInfo>

using namespace korvan::link;

namespace emudesk {

ObjTransfer::ObjTransfer(RunControl& runcontrol, VersionFlags versions, ObjTransferHost& host, korvan::Prompter& prompter)
    : m_rc(runcontrol), m_versions(versions), m_host(host), m_prompter(prompter), m_state(runcontrol.clock())
{
    m_state.settle.formcreate();
}

void ObjTransfer::start(ObjJob job)
{
    // A finished transfer leaves its stop request at 1, which would make the next one skip its
    // frames. It is cleared before the worker exists, so a stop pressed right after the start is
    // not lost.
    m_state.stoprequest(job.thread) = 0;
    auto hold = std::make_shared<LineHold>(std::move(m_hold));
    m_rc.startworker([this, job, hold] {
        ObjTransferContext ctx{m_rc.context(), m_state, m_versions, m_rc.shutdownflag()};
        const TransferEnd end = runobjthread(ctx, job);
        hold->giveback();
        // Stored before the count rises: a reader that sees m_ended go from 0 to 1 finds this
        // thread's end in m_lastend.
        m_lastend = int(end);
        ++m_ended;
    });
}

bool ObjTransfer::takeline(const QString& command)
{
    QString busy;
    // The wait for an LCD read to give way is bounded by kLcdGiveWayMs, because the UI thread
    // stands still here.
    m_hold = m_rc.line().takefrom(command, m_rc.clock(), WaitBound::fixed(kLcdGiveWayMs), m_rc.shutdownflag(), &busy);
    if (!m_hold)
        m_prompter.showMessage(icetexts::lineBusy(command, busy));
    return bool(m_hold);
}

ObjTransfer::Start ObjTransfer::opentransfer(const QString& command)
{
    if (!takeline(command))
        return Start::Busy;
    IceLink& link = m_rc.link();
    link.ensureiceport();
    // The link has already reported the failure, so no message is shown. The controls are not
    // locked yet: the line is all there is to give back.
    if (link.takeLinkfailed()) {
        givebackline();
        return Start::LinkFailed;
    }
    const QString refusal = link.probemode(PortLink::Switch::Download);
    if (!refusal.isEmpty()) {
        givebackline();
        m_prompter.showMessage(refusal);
        return Start::WrongMode;
    }
    m_rc.view().post(lockobjtransfer());
    return Start::Started;
}

void ObjTransfer::resetside(const QString& w, bool download)
{
    // A refusal would otherwise stand beside the last transfer's full bar
    // and address, as if the board held what the window now shows.
    m_rc.view().post(download ? UiChanges{UiChange::setValue(w, objctl::objdownloadprogress, 0),
                                    UiChange::setText(w, objctl::objdownloadlabel, QStringLiteral("0H"))}
                              : UiChanges{UiChange::setValue(w, objctl::objuploadprogress, 0),
                                    UiChange::setText(w, objctl::objuploadlabel, QStringLiteral("0H"))});
}

// Checks that need no board come before opentransfer, so a refused object leaves line, port and
// controls alone. The OTP build runs after it and has to undo the lock when it fails.
ObjTransfer::Start ObjTransfer::menuobjdownloadClick()
{
    resetside(icewin::pobjdownloadform, true);
    const ChipFacts chip = m_host.prepare();
    // Every way to the download comes here (F1, the tool button, this
    // window's item, "Assembler & Download"): each says why it sends nothing.
    if (korvan::downloadedByProgrammer(chip.chiptype, m_host.chipkey(QStringLiteral("touchprogramon")).value_or(QString()))) {
        m_prompter.messageBox(korvan::Prompter::Information, objtexts::byProgrammerCaption, objtexts::byProgrammer,
            korvan::Prompter::Ok);
        return Start::Refused;
    }
    // Read once, so that the word-line check and the choice of thread below go by the same body
    // type even if the flag changes in between.
    const bool bodytype1 = m_rc.flags().bodytype1mode.load() == 1;
    const QStringList object = m_host.objdownloadwritebox();
    if (object.isEmpty()) {
        m_prompter.showMessage(objtexts::objEmpty);
        return Start::Empty;
    }
    if (!bodytype1) {
        // Every word line is sent as eight words: a line that is not one
        // would put wrong words into the board.
        for (int k = 1; k < object.size(); ++k) {
            // Index 0 is passed over because downloadwords starts at 1 too. That thread drops a
            // line it cannot parse without a message, so the user has to be told here.
            if (!parsewordline(object.at(k))) {
                m_prompter.messageBox(korvan::Prompter::Warning, objtexts::refusalCaption,
                    objtexts::badWordLine(k, object.at(k)), korvan::Prompter::Ok);
                return Start::Refused;
            }
        }
    }
    const Start opened = opentransfer(QStringLiteral("OBJ download"));
    if (opened != Start::Started)
        return opened;

    ObjJob job;
    job.chiptype = chip.chiptype;
    job.iceversionwrite = m_host.iceversionwrite();
    job.iceswversion = m_host.chipkey(QStringLiteral("iceswversion")).value_or(QString());
    if (bodytype1) {
        const std::optional<QStringList> otp = buildotptransferfile();
        if (!otp) {
            // Nothing was sent: give back what the lock took.
            givebackline();
            m_rc.view().post(endobjtransfercontrols(ObjThread::Download8bit, m_rc.flags().resetdone.load() == 1,
                m_rc.flags().assembleok.load() == 1));
            return Start::Refused;
        }
        job.thread = ObjThread::Download8bit;
        job.lines = *otp;
    } else {
        job.thread = ObjThread::Download4bit;
        job.lines = object;
        // A value of 2 becomes 3 while the transfer runs, and atend takes 3 back to 0; a value of
        // 0 stays 0 throughout.
        if (m_host.assembleanddownload() == 2)
            m_host.setassembleanddownload(3);
        // Transfer::run calls this in the worker after the thread body, however that ended, so the
        // host is reached through runonui. Both lambdas hold a bare this pointer: the ObjTransfer
        // must outlive the worker and the posted function.
        job.atend = [this] {
            m_host.runonui([this] {
                if (m_host.assembleanddownload() == 3)
                    m_host.setassembleanddownload(0);
            });
        };
    }
    start(job);
    return Start::Started;
}

ObjTransfer::Start ObjTransfer::menuobjuploadClick()
{
    resetside(icewin::pobjdownloadform, false);
    const ChipFacts chip = m_host.prepare();
    const Start opened = opentransfer(QStringLiteral("OBJ upload"));
    if (opened != Start::Started)
        return opened;
    ObjJob job;
    job.chiptype = chip.chiptype;
    if (m_rc.flags().bodytype1mode.load() == 1) {
        m_rc.view().post({UiChange::setLines(icewin::pobjdownloadform, objctl::objuploadread, {}),
            UiChange::setLines(icewin::pobjdownloadform, objctl::objuploadreadbox, {})});
        job.thread = ObjThread::Upload8bit;
    } else {
        job.thread = ObjThread::Upload4bit;
        // Taken now, as the worker may not ask the host. uploadwords saves its first pass there,
        // or in the process's current path when this is empty.
        job.firstpassfolder = m_host.currentfolder();
    }
    start(job);
    return Start::Started;
}

// Raises flags and waits for nothing: the running thread tests its own flag before a frame and
// during its waits, then goes through its end steps. hexdownloadstop and hexuploadstop are not
// touched, so a transfer of the HEX window goes on.
void ObjTransfer::sopbuttonforobjdownloadClick()
{
    m_state.objdownloadstop = 1;
    m_state.obj4bitdownloadstop = 1;
    m_state.objuploadstop = 1;
    m_state.obj4bituploadstop = 1;
}

std::optional<QStringList> ObjTransfer::buildotptransferfile()
{
    const ChipFacts chip = m_host.prepare();
    const QString emulatorpath = m_host.chipkey(QStringLiteral("emulatorpath")).value_or(QString());
    const QString cadfile = m_host.chipkey(QStringLiteral("cadfile")).value_or(QString());
    const bool subbody = m_host.chipkey(QStringLiteral("subbody")).value_or(QStringLiteral("false")) == QLatin1String("true");
    const QString motherrom = m_host.chipkey(QStringLiteral("motherrom")).value_or(QString());

    const QString cadpath = emulatorpath + QStringLiteral("//") + cadfile;
    const QString local = korvan::localPath(cadpath);
    QStringList cadlines;
    // An empty cadfile is ruled out first, since the path would then name the folder. Reading into
    // cadlines keeps a failed read from changing the main window's list.
    if (!cadfile.isEmpty() && QFileInfo(local).isFile() && korvan::readTextLines(local, cadlines))
        m_host.otptemplistbox() = cadlines;
    else
        m_prompter.messageBox(korvan::Prompter::Warning, objtexts::cadNotFoundCaption, objtexts::cadNotFound(cadpath),
            korvan::Prompter::Ok);

    auto refuse = [this](const QString& text) {
        m_prompter.messageBox(korvan::Prompter::Warning, objtexts::refusalCaption, text, korvan::Prompter::Ok);
        return std::nullopt;
    };
    const std::optional<int> base = otptransferbase(m_host.otptemplistbox(), subbody, motherrom);
    if (!base)
        return refuse(objtexts::noOtpBase(cadpath, subbody, motherrom));

    const objtexts::OtpBaseSource source{cadpath, subbody, motherrom};
    const QStringList object = m_host.objdownloadwritebox();
    // Taken only whole, as every object of the suite is: a record whose
    // checksum is not that of its bytes would put a wrong byte into the
    // board, an object without its end may have lost its last records.
    if (!object.isEmpty()) {
        // Empty lines are cut from the end only, so whole.line still indexes object; value() gives
        // an empty text if the index lies past the last line.
        if (const rigdesk::ObjectLines whole = rigdesk::readObjectLines(withoutTrailingEmptyLines(object), true);
            !whole.ok())
            return refuse(objtexts::notWholeObject(whole.line, object.value(whole.line), whole.why));
    }
    const OtpTransferImage image = buildotptransferimage(chip.chiptype, *base, object);
    IceView& view = m_rc.view();
    // Posted before the status is looked at, so the window shows the background even when the
    // build is then refused; a finished image replaces it further down.
    if (!image.background.isEmpty())
        view.post(UiChange::setLines(objwin::pemudesk8bitforotp, otpctl::body8bitotplistbox, image.background));
    switch (image.status) {
    case OtpTransferImage::Built:
        break;
    case OtpTransferImage::BaseOutOfArea:
        return refuse(objtexts::otpBaseOutOfArea(source, *base));
    case OtpTransferImage::BaseNotAligned:
        return refuse(objtexts::otpBaseNotAligned(source, *base));
    case OtpTransferImage::NoObject:
        m_prompter.showMessage(objtexts::otpObjEmpty);
        return std::nullopt;
    case OtpTransferImage::BadObjectLine:
        return refuse(objtexts::badObjectLine(image.line, object.value(image.line)));
    case OtpTransferImage::RecordRefused:
        return refuse(objtexts::refusedObjectRecord(image.line, object.value(image.line), image.why));
    case OtpTransferImage::ObjectOutside:
        return refuse(objtexts::objectOutsideOtp(image.line, image.first, image.last, *base));
    case OtpTransferImage::NoRecord1152:
        return refuse(objtexts::noRecord1152(source, *base));
    }

    view.post(UiChange::setLines(objwin::pemudesk8bitforotp, otpctl::body8bitotplistbox, image.lines));
    QString error;
    // Saved and read back, so that the window's list, the returned lines and the frames made from
    // them all come from the file's text. A failed write or read ends the build with nothing to
    // send.
    if (!korvan::writeTextLines(otptemppath(), image.lines, &error)) {
        korvan::prompts::saveFailed(m_prompter, error);
        return std::nullopt;
    }
    // The download sends the file as it was saved.
    QStringList loaded;
    if (!korvan::readTextLines(otptemppath(), loaded, &error)) {
        korvan::prompts::saveFailed(m_prompter, error);
        return std::nullopt;
    }
    view.post(UiChange::setLines(objwin::pemudesk8bitforotp, otpctl::otpdownloadwritebox, loaded));
    return loaded;
}

CompareOutcome ObjTransfer::menucompareobjdownloadanduploadClick(
    const std::function<void(const CompareOutcome&)>& selectentry)
{
    const bool bodytype1 = m_rc.flags().bodytype1mode.load() == 1;
    const QStringList dump = m_host.objuploadreadbox();
    // The 8-bit body is sent the OTP transfer lines, not the object itself, so its read-back is
    // judged against those.
    const QStringList download = bodytype1 ? m_host.otpdownloadwritebox() : m_host.objdownloadwritebox();
    const CompareOutcome o = compareobjdownloadandupload(bodytype1, download, dump);
    switch (o.status) {
    case CompareOutcome::UploadEmpty:
        m_prompter.showMessage(objtexts::uploadEmpty);
        break;
    case CompareOutcome::DownloadEmpty:
        m_prompter.showMessage(objtexts::compareDownloadEmpty);
        break;
    case CompareOutcome::Different:
        // The default selectentry is empty and would throw if called, hence the second test.
        if (o.located && selectentry)
            selectentry(o);
        m_prompter.messageBox(korvan::Prompter::NoIcon, objtexts::compareErrorCaption, objtexts::compareError,
            korvan::Prompter::Ok);
        break;
    case CompareOutcome::Same:
        m_prompter.messageBox(korvan::Prompter::NoIcon, objtexts::compareOkCaption, objtexts::compareOk,
            korvan::Prompter::Ok);
        break;
    }
    return o;
}

} // namespace emudesk
