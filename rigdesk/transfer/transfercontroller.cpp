/*
 * Drives the transfer windows: it turns a menu item into a running worker thread and brings the
 * worker's results back to the view. Tables describe each command, and starttransfer takes a row
 * through its checks, builds the worker, hands it the port's turn and starts it. Workers report
 * through queued signals, so the view is changed on the controller's thread, and onEndSteps
 * unlocks the menus once no other worker runs. Stopping is a request: a flag per transfer kind is
 * set, and the worker ends by itself. The system timer moves queued chains and one-key sequences
 * forward.
 */
#include "rigdesk/transfer/transfercontroller.h"

#include "rigdesk/state/chipkeys.h"
#include "rigdesk/transfer/bodythreads.h"
#include "rigdesk/transfer/circuitthreads.h"
#include "rigdesk/transfer/erasethreads.h"
#include "rigdesk/transfer/maskthread.h"
#include "rigdesk/transfer/otpthreads.h"
#include "rigdesk/transfer/readbackplans.h"
#include "rigdesk/transfer/readbackthreads.h"
#include "rigdesk/transfer/versionthreads.h"
#include "rigdesk/transfer/transfertexts.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

namespace rigdesk {

using korvan::Prompter;
using T = TransferThread;

namespace {

// Passed through korvan::localPath before each use, so this text is not itself the path that is
// opened.
const QString kDownloadTemp = QStringLiteral("c:\\Program Files\\KORVAN ICE\\downloadtemp.dat");
// What an address label shows before a transfer has written it.
using korvan::link::kStartLabel;

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out.append(QString::fromLatin1(n));
    return out;
}

// Builds one table row. The aggregate below is filled by position, and its order differs from the
// parameters: otpSheet comes before the cleared controls there. A field added to TransferCommand
// has to be fitted into both places.
TransferCommand row(const char* item, const char* caption, T thread, bool lower, bool settle, const char* page,
    std::initializer_list<const char*> clears = {}, int otpSheet = 0, const char* writeList = "")
{
    TransferCommand c{QString::fromLatin1(item), QString::fromLatin1(caption), thread, lower, settle,
        QString::fromLatin1(page), otpSheet, names(clears), QString::fromLatin1(writeList)};
    return c;
}

} // namespace

// One row per command of the transfer window. The lower flag makes command() start the thread at
// low priority, and settle arms the settle delay before the start. An empty page does double duty:
// no page is brought forward, and transferwords takes the command for an erase. The Stop button
// and the close query walk this table, so a row added here is stopped by both unless it is
// excluded there.
const std::vector<TransferCommand>& transfercommands()
{
    static const std::vector<TransferCommand> rows = {
        row("downloadcircuit", "Circuit Xilinx Code (for download board)", T::serialcircuit, false, true,
            "circuitsheet"),
        row("uploadcircuit", "Circuit Xilnx Code", T::serialcircuitup, true, false, "circuitsheet", {"circuitreadedit"}),
        row("bodycodedownload", "Download 8 bit", T::bodythread, false, true, "bodycodesheet", {}, 0,
            "bodywriteeditbox"),
        row("uploadbodycode", "8 bit Body Code", T::bodyupthread, true, false, "bodycodesheet",
            {"bodyreadedit", "bodyreadeditbox"}),
        row("download4bit", "Download 4 bit", T::cpu4thread, false, true, "bit4cpusheet", {}, 0, "bit4writebox"),
        row("uploadcpu4", "4 Bit Body Code", T::cpu4upthread, true, false, "bit4cpusheet", {"bit4read", "bit4readeditbox"}),
        row("upload4bitforotp", "4 Bit Body Code for  OTP", T::cpu4upforotpthread, true, false, "bit4cpusheet",
            {"bit4read", "bit4readeditbox"}),
        row("downloadcircuit2", "Circuit Xilnx ICE Code (for  ICE board)", T::serial2circuit, false, true,
            "circuit2sheet"),
        row("uploadcircuit2", "Circuit Xilinx ICE Code", T::serial2circuitup, true, false, "circuit2sheet",
            {"circuit2readedit"}),
        row("downloadmask", "Mask Option Code", T::maskthread, false, true, "masksheet"),
        row("uploadmask", "Mask Option Code", T::maskupthread, true, false, "masksheet", {"maskreadedit"}),
        row("downloadotpexe", "OTP EXE Code", T::otpexethread, false, false, "otpexesheet", {}, 1),
        row("uploadotpexe", "OTP EXE Code", T::otpexeupthread, true, false, "otpexesheet", {"otpexereadedit"}, 1),
        row("otpexedownupcompare", "Download otpexe,upload otpexe,and compare result", T::otpexeallthread, false, false,
            "otpexesheet", {"otpexereadedit"}, 1),
        row("uploadotpbodycode", "OTP Body Code", T::otpbodyupthread, true, false, "otpbodycodesheet",
            {"otpbodyreadedit", "otpbodyreadeditbox"}, 2),
        row("eraseflash1", "Flash1", T::eraseflash1thread, true, true, ""),
        row("eraseflash2", "Flash2", T::eraseflash2thread, true, true, ""),
        row("erasebody", "8 bit Body Code", T::erasebodythread, true, true, ""),
        row("erase4bit", "4 bit Body Code", T::erase4bitthread, true, true, ""),
        row("erasemaskoption", "Mask Option", T::erasemaskthread, true, true, ""),
        row("erasexilinx1menu", "Circuit Xilinx Code", T::erasexilinx1, true, true, ""),
        row("erasexilinx2", "Circuit Xilinx ICE Code", T::erasexilinx2thread, true, true, ""),
        row("eraseotp", "OTP EXE Code", T::eraseotpthread, true, true, ""),
    };
    return rows;
}

// Kept apart from transfercommands() so that the loops which stop the transfer window's threads
// leave these alone; stopdownoruploadClick stops them instead. The lookups search both tables.
const std::vector<TransferCommand>& versioncommands()
{
    static const std::vector<TransferCommand> rows = {
        row("subdownloadiceversion", "Download ICE version ", T::iceversiondownload, false, true,
            "icesupervisorsheet"),
        row("subdownloaddownloadboardversion", "Download Download Borad version  ", T::boardversiondownload, false,
            true, "downloadboardsupervisorsheet"),
        row("subuploadiceversion", "Upload ICE or Download Borad version", T::iceversionupload, true, false,
            "icesupervisorsheet", {"iceversionupread"}),
        row("subuploaddownloadboardversion", "Upload Download Board Version", T::boardversionupload, true, false,
            "downloadboardsupervisorsheet", {"downloadboardversionupread"}),
    };
    return rows;
}

// The pointer returned goes into a static table that is not changed after it is built, so it stays
// valid and callers need not copy the row. Null means that neither table has the item.
const TransferCommand* transfercommand(const QString& item)
{
    for (const auto* table : {&transfercommands(), &versioncommands()})
        for (const TransferCommand& c : *table)
            if (c.item == item)
                return &c;
    return nullptr;
}

// The same search by thread kind, used where no menu item is at hand, as in startchained. It
// returns the first match, so a kind should appear in one row only.
const TransferCommand* transfercommand(TransferThread thread)
{
    for (const auto* table : {&transfercommands(), &versioncommands()})
        for (const TransferCommand& c : *table)
            if (c.thread == thread)
                return &c;
    return nullptr;
}

// Pairs the single stop items with the kind whose flag they set. The erase commands, the OTP body
// read-back, the 4-bit read-back for OTP and the combined OTP run have no entry, so stopitem
// answers false for them.
const std::vector<std::pair<QString, TransferThread>>& transferstopitems()
{
    static const std::vector<std::pair<QString, TransferThread>> items = {
        {QStringLiteral("circuitstop"), T::serialcircuit},
        {QStringLiteral("circuitupstop"), T::serialcircuitup},
        {QStringLiteral("bodystop"), T::bodythread},
        {QStringLiteral("bodyupstop"), T::bodyupthread},
        {QStringLiteral("bit4stoppop"), T::cpu4thread},
        {QStringLiteral("bit4upstoppop"), T::cpu4upthread},
        {QStringLiteral("circuit2stoppop"), T::serial2circuit},
        {QStringLiteral("circuit2upstoppop"), T::serial2circuitup},
        {QStringLiteral("maskstoppop"), T::maskthread},
        {QStringLiteral("maskupstoppop"), T::maskupthread},
        {QStringLiteral("otpexestop"), T::otpexethread},
        {QStringLiteral("otpexeupstop"), T::otpexeupthread},
    };
    return items;
}

// Works out how messages name a command and whether it writes or erases. The table captions are
// menu texts, some of which lack the verb that the menu above them supplies. For example, the
// caption "Mask Option Code" becomes "Upload Mask Option Code" for maskupthread and "Download Mask
// Option Code" for maskthread.
korvan::link::TransferWords transferwords(TransferThread thread)
{
    korvan::link::TransferWords w;
    const TransferCommand* c = transfercommand(thread);
    // Trimmed because some captions carry trailing spaces, which would otherwise end up inside a
    // message.
    const QString caption = c ? c->caption.trimmed() : QString();
    switch (thread) {
    case T::serialcircuitup:
    case T::bodyupthread:
    case T::cpu4upthread:
    case T::cpu4upforotpthread:
    case T::serial2circuitup:
    case T::maskupthread:
    case T::otpexeupthread:
    case T::otpbodyupthread:
        w.command = QStringLiteral("Upload ") + caption;
        break;
    case T::iceversionupload:
    case T::boardversionupload:
        w.command = caption;
        break;
    default:
        // The erase commands bring no page forward.
        if (c && c->page.isEmpty()) {
            w.command = QStringLiteral("Erase ") + caption;
            w.erases = true;
            break;
        }
        // The downloads: "Download 8 bit" and the version downloads name
        // themselves; the others are items of the Download menu.
        w.command = caption.startsWith(QLatin1String("Download")) ? caption : QStringLiteral("Download ") + caption;
        // Reached for the version downloads and the combined OTP run as well; their captions
        // already begin with "Download", so the verb is not put in twice.
        w.writes = true;
        w.unit = QStringLiteral("record");
        break;
    }
    return w;
}

// Gives the bar and label pairs a transfer kind fills. The combined OTP run and the OTP body
// read-back have two pairs each. The erase commands fall to the default and get an empty list,
// which makes resetprogress do nothing for them.
QList<ProgressSide> progresssides(TransferThread thread)
{
    const auto side = [](const char* bar, const char* label) {
        return ProgressSide{QString::fromLatin1(bar), QString::fromLatin1(label)};
    };
    switch (thread) {
    case T::serialcircuit:
        return {side("circuitprogress", "xilinxlabel")};
    case T::serialcircuitup:
        return {side("circuitupprogress", "xilinxuplabel")};
    case T::bodythread:
        return {side("bodyprogress", "bodylabel")};
    case T::bodyupthread:
        return {side("bodyupprogress", "bodyuplabel")};
    case T::cpu4thread:
        return {side("cpu4progress", "cpu4label")};
    case T::cpu4upthread:
    case T::cpu4upforotpthread:
        return {side("cpu4upprogress", "cpu4uplabel")};
    case T::serial2circuit:
        return {side("circuit2progress", "xilinx2label")};
    case T::serial2circuitup:
        return {side("circuit2upprogress", "xilinx2uplabel")};
    case T::maskthread:
        return {side("maskprogress", "masklabel")};
    case T::maskupthread:
        return {side("maskupprogress", "maskuplabel")};
    case T::otpexethread:
        return {side("otpexeprogress", "otpexelabel")};
    case T::otpexeupthread:
        return {side("otpexeupprogress", "otpexeuplabel")};
    case T::otpexeallthread:
        return {side("otpexeprogress", "otpexelabel"), side("otpexeupprogress", "otpexeuplabel")};
    case T::otpbodyupthread:
        return {side("otpinformationprogress", "otpinformationlabel"), side("otpbodyupprogress", "otpbodyuplabel")};
    // The version window's.
    case T::iceversiondownload:
        return {side("iceversionprogress", "iceversionlabel")};
    case T::boardversiondownload:
        return {side("downloadboardversionprogress", "downloadboardversionlabel")};
    case T::iceversionupload:
        return {side("iceversionupprogress", "iceversionuplabel")};
    case T::boardversionupload:
        return {side("downloadboardversionupprogress", "downloadboardversionuplabel")};
    default:
        return {};
    }
}

// The sides that resetallprogress sets back. The list is built once from one kind per pair: the
// combined OTP run stands for the separate OTP download and upload, and the 4-bit upload covers
// its variant for OTP. The version window's bars are left out.
const QList<ProgressSide>& downloadprogresssides()
{
    static const QList<ProgressSide> sides = [] {
        QList<ProgressSide> out;
        for (T t : {T::bodythread, T::bodyupthread, T::cpu4thread, T::cpu4upthread, T::maskthread, T::maskupthread,
                 T::serialcircuit, T::serialcircuitup, T::serial2circuit, T::serial2circuitup, T::otpexeallthread,
                 T::otpbodyupthread})
            out += progresssides(t);
        return out;
    }();
    return sides;
}

// The items locktransfermenus turns off. It reaches beyond the download window, since buttons of
// other windows use the same port.
const QStringList& transfermenuitems()
{
    static const QStringList items = names({"bodycodedownload", "download4bit", "downloadmask", "downloadcircuit",
        "downloadcircuit2", "downloadotpexe", "otpexedownupcompare", "uploadbodycode", "uploadcpu4", "uploadmask",
        "uploadcircuit", "uploadcircuit2", "uploadotpexe", "uploadotpbodycode", "compare8bitbodycode",
        "compare4bitbodycode", "comparecircuitxilinxcode", "comparecircuitxilinxicecode", "compareotpexecode",
        "compareotpbodycode", "subotpconfigure", "eraseflash1", "eraseflash2", "erasebody", "erasexilinx1menu",
        "erasemaskoption", "eraseotp", "erasexilinx2", "erase4bit",
        // buttons of the download window
        "closecom", "testtogglebutton",
        // the LCD and memory upload window
        "subbegin", "subcontinuously", "rungobutton", "runoncebutton",
        // the version window
        "subdownloadiceversion", "subdownloaddownloadboardversion", "subuploadiceversion",
        "subuploaddownloadboardversion"});
    return items;
}

// The items the test toggle turns on and off together. The erase items are also in
// transfermenuitems(), so a running transfer locks them even in test mode.
const QStringList& transfertestmenuitems()
{
    static const QStringList items = names({"eraseflash1", "eraseflash2", "erasebody", "erasexilinx1menu",
        "erasemaskoption", "eraseotp", "erasexilinx2", "erase4bit", "checkblankbody", "checkblank4bit",
        "checkblankmaskoption", "checkblankxilinx1", "checkblankxilinx2", "checkblankotp", "BitBtn1", "BitBtn2",
        "BitBtn3", "Button2", "suberase", "subcheckblank"});
    return items;
}

TransferController::TransferController(ShellContext& context, DownloadView& view, korvan::Clock& clock, QObject* parent)
    : QObject(parent),
      m_ctx(context),
      m_view(view),
      m_link(context.state.prompter, clock),
      m_sequence(context, view, *this),
      m_pages(context, view, *this)
{
}

TransferController::~TransferController()
{
    // Every wait of every thread ends on this; the threads then run their
    // end steps (which only close the port) and return.
    m_flags.shuttingdown.store(true);
    // There is no time limit here. The wait has to come before m_workers is destroyed, because
    // destroying a QThread that is still running ends the program. The flag above must be set
    // first, so that a worker in the middle of a wait is released.
    for (auto& w : m_workers)
        w->wait();
}

// For a single item: the view is told at once, unlike with applyMenus.
void TransferController::setMenuEnabled(const QString& name, bool enabled)
{
    m_menus.insert(name, enabled);
    m_view.menusChanged();
}

// Changes the states without telling the view, so that a caller can make several calls and
// announce them once. A caller that forgets menusChanged() leaves the view showing the old states.
void TransferController::applyMenus(const QStringList& list, bool enabled)
{
    for (const QString& name : list)
        m_menus.insert(name, enabled);
}

// Reads a number from the selected chip's node. A key without a usable value gives 0, so the tests
// for 1 in this class treat it as switched off.
int TransferController::keyValue(const QString& key) const
{
    return intKey(m_ctx.state.selectedchipnode, key).value_or(0);
}

// ---- window -----------------------------------------------------------------

void TransferController::FormCreate()
{
    // Puts the window in its starting state: stopwatch cleared, test mode off and the old
    // read-back lists emptied. The two OTP tabs are hidden here and come back through
    // showotpexesheet and showotpbodysheet. The test flag is set before the test menus are turned
    // off, so that the next toggle turns them on.
    m_timer = DownloadTimerState{};
    m_view.stopwatchChanged();
    downloadtestmode = 0;
    disabletestmenus();
    m_view.setTabVisible(QStringLiteral("otpbodycodesheet"), false);
    m_view.setTabVisible(QStringLiteral("otpexesheet"), false);
    for (const char* name : {"bodyreadedit", "bodyreadeditbox", "circuitreadedit", "bit4read", "bit4readeditbox"})
        m_view.clearLines(QString::fromLatin1(name));
    m_flags.boardtickcounter.store(0);
    m_flags.maskheartbeat.store(0);
    m_flags.masktickson.store(0);
    m_flags.onekeyabort.store(0);
    maskfullview = 0;
}

bool TransferController::FormCloseQuery()
{
    // An answer other than Yes keeps the window open and stops nothing. Yes sets the stop requests
    // and returns without waiting for the threads. Setting the flag of a kind that is not running
    // does no harm, as starttransfer clears it before the next run.
    const Prompter::Button answer =
        m_ctx.state.prompter.messageBox(Prompter::Question, transfertexts::leaveDownloadCaption,
            transfertexts::leaveDownloadQuestion, Prompter::Yes | Prompter::No);
    if (answer != Prompter::Yes)
        return false;
    // These three keep running: the window only hides.
    for (const TransferCommand& c : transfercommands()) {
        if (c.thread == T::otpbodyupthread || c.thread == T::cpu4upforotpthread || c.thread == T::otpexeallthread)
            continue;
        m_ctx.state.threadstopflags[std::size_t(c.thread)].store(1);
    }
    return true;
}

// ---- top panel --------------------------------------------------------------

void TransferController::opencomClick()
{
    m_link.opencomClick();
}

void TransferController::closecomClick()
{
    m_link.closecomClick();
}

void TransferController::comportChanged(int index)
{
    // The list index counts from 0 and ports count from 1, so index 2 selects port 3.
    m_link.setComport(index + 1);
}

void TransferController::comportselectionClick(int index)
{
    // The port is switched first, so the choice holds for this session even when the status file
    // cannot be loaded or saved.
    comportChanged(index);
    RigdeskState& s = m_ctx.state;
    // Only a status file read now and judged good is written back; one
    // that is not was told and is left as it is.
    if (!loadStatusTree(s))
        return;
    // A tree read and judged good holds the key.
    if (s.statustree.setValue(korvan::StatusFile::ComPort, QString::number(index + 1)))
        (void)saveStatusTree(s); // a failed save is told
}

// Ends the chains, then sets the stop requests, and cleans up directly only when no worker is left
// to do it. The chains must go first, or the timer could start the next transfer of a sequence
// after this one was stopped.
void TransferController::stopdownupClick()
{
    // One Stop ends the whole command: nothing of a queued chain or a
    // one-key sequence follows the transfer it stops.
    m_flags.endchains();
    // Every transfer of the window but the 4-bit read-back for OTP, which
    // runs on to its end.
    for (const TransferCommand& c : transfercommands())
        if (c.thread != T::cpu4upforotpthread)
            m_ctx.state.threadstopflags[std::size_t(c.thread)].store(1);
    // A running transfer sees its stop request and closes the port and
    // unlocks the menus in its own end steps; the port is never closed
    // under it, nor under a transfer of another window (which holds the
    // port's turn: neither the close nor the unlock touch it then).
    if (workerRunning())
        return;
    // With no worker running there are no end steps to come, so the port is closed and the menus
    // are freed here. The close comes first, and unlocktransfermenus still checks whether the line
    // is held.
    m_link.closeboardport();
    unlocktransfermenus();
}

void TransferController::testtogglebuttonClick()
{
    // The mode flips before the menus are set, so downloadtestmode and the test items agree once
    // this returns.
    downloadtestmode = downloadtestmode == 0 ? 1 : 0;
    if (downloadtestmode == 1)
        enabletestmenus();
    else
        disabletestmenus();
}

// ---- timer ------------------------------------------------------------------

void TransferController::systemtimerTimer()
{
    // Each tick takes at most one command from the queued chain and starts it through the same
    // click handler a user would reach. The handler goes through the usual checks, so a refused
    // start ends the chain there.
    switch (advancequeuedchain(m_flags.queuedchainstate)) {
    case ChainCommand::MaskOptionCode:
        downloadmaskClick();
        break;
    case ChainCommand::DownloadBody:
        // The chip's own body download: the 8-bit body's, else the 4-bit one.
        if (keyValue(QStringLiteral("bodytype")) == 1)
            bodycodedownloadClick();
        else
            download4bitClick();
        break;
    case ChainCommand::None:
        break;
    }
    // The watch, the one-key sequence, the stopwatch and the settle delay are moved on at every
    // tick, whether or not the chain had a command. They therefore depend on this timer running
    // while a transfer does.
    advancemaskwatch(m_flags);
    m_sequence.tick();
    if (advancestopwatch(m_timer))
        m_view.stopwatchChanged();
    advancesettledelay(m_timer, m_flags);
}

void TransferController::BitBtn1Click()
{
    stopwatchstart(m_timer);
}

void TransferController::BitBtn2Click()
{
    stopwatchpause(m_timer);
}

void TransferController::BitBtn3Click()
{
    stopwatchreset(m_timer);
    m_view.stopwatchChanged();
}

void TransferController::Button2Click()
{
    // The delay is worked out after the stopwatch state has been set, so it follows the new
    // setting. starttransfer works it out again for each transfer that settles.
    stopwatchset(m_timer);
    m_flags.settledelayms = settledelayms(m_timer);
}

// ---- menu sets --------------------------------------------------------------

void TransferController::locktransfermenus()
{
    // Called by starttransfer once the port and the mode switch have passed, so a refused start
    // does not lock anything. unlocktransfermenus undoes it from the worker's end steps.
    applyMenus(transfermenuitems(), false);
    m_view.menusChanged();
    // The main menu is touched only while the count of shown transfer windows is exactly 1; the
    // selection window below is locked in any case.
    if (m_ctx.state.transferwindowsshown == 1) {
        MainMenuView& menu = m_ctx.menu;
        menu.maindownloadEnabled = false;
        menu.mainlcdEnabled = false;
        menu.subsupervisorforiceordownloadEnabled = false;
        m_ctx.windows.mainMenuChanged();
    }
    SelectWindowView& select = m_ctx.select;
    select.maskKeyEnabled = false;
    select.maskIceKeyEnabled = false;
    select.step2Enabled = false;
    m_ctx.windows.selectWindowChanged();
}

// Works the menu states out afresh from the selected chip instead of restoring those from before
// the lock. The order inside matters: groups are switched on first and single items are switched
// off after that, and the last write to an item wins.
void TransferController::unlocktransfermenus()
{
    // While a command holds the board's port the menus stay locked: its own
    // end gives them back (a window opened, a Stop pressed or another
    // window's end meanwhile never frees them under it).
    if (m_link.line().held())
        return;
    RigdeskState& s = m_ctx.state;
    // A body type of 1 means an 8-bit body; other values, a missing key included, get the 4-bit
    // menus.
    if (keyValue(QStringLiteral("bodytype")) == 1)
        set8bitbodymenus();
    else
        set4bitbodymenus();
    setotpmenus();
    applyMenus(names({"closecom", "downloadcircuit", "uploadcircuit", "downloadcircuit2", "uploadcircuit2",
                   "downloadmask", "uploadmask"}),
        true);
    MainMenuView& menu = m_ctx.menu;
    menu.maindownloadEnabled = !s.idWriterChip();
    applyMenus(names({"subbegin", "subcontinuously", "rungobutton", "runoncebutton"}), true);
    applyMenus(names({"comparecircuitxilinxcode", "comparecircuitxilinxicecode", "testtogglebutton"}), true);
    // Must follow the two calls above that switch the circuit items on, or these would be enabled
    // for a chip without that circuit. The test is for the text "false", so an empty value leaves
    // the items on.
    if (s.xilinxselectvalue == QLatin1String("false"))
        applyMenus(names({"downloadcircuit", "uploadcircuit", "comparecircuitxilinxcode"}), false);
    SelectWindowView& select = m_ctx.select;
    select.maskIceKeyEnabled = true;
    // The same for the ICE circuit, which also takes back the ICE key of the selection window set
    // just before.
    if (s.xilinx2selectvalue == QLatin1String("false")) {
        applyMenus(names({"downloadcircuit2", "uploadcircuit2", "comparecircuitxilinxicecode"}), false);
        select.maskIceKeyEnabled = false;
    }
    applyMenus(names({"subdownloadiceversion", "subdownloaddownloadboardversion", "subuploadiceversion",
                   "subuploaddownloadboardversion"}),
        true);
    menu.mainlcdEnabled = !s.idWriterChip();
    menu.subsupervisorforiceordownloadEnabled = true;
    select.maskKeyEnabled = true;
    select.step2Enabled = true;
    // The views are told last, when the states are complete. The body and OTP helpers above have
    // already announced states in between.
    m_view.menusChanged();
    m_ctx.windows.mainMenuChanged();
    m_ctx.windows.selectWindowChanged();
}

// Offers the 8-bit items and turns off their 4-bit counterparts. A rejected body code blocks only
// the download: loading another file, reading back and comparing stay possible.
void TransferController::set8bitbodymenus()
{
    const bool rejected = m_ctx.state.bodycoderejected != 0;
    m_menus.insert(QStringLiteral("bodycodedownload"), !rejected);
    m_menus.insert(QStringLiteral("download4bit"), false);
    applyMenus(names({"bodycodeloadfile", "uploadbodycode", "compare8bitbodycode"}), true);
    applyMenus(names({"load4bitfile", "uploadcpu4", "compare4bitbodycode"}), false);
    m_view.menusChanged();
}

// The mirror image of set8bitbodymenus. Both write the same items, so calling either one fully
// replaces the effect of the other.
void TransferController::set4bitbodymenus()
{
    const bool rejected = m_ctx.state.bodycoderejected != 0;
    m_menus.insert(QStringLiteral("bodycodedownload"), false);
    m_menus.insert(QStringLiteral("download4bit"), !rejected);
    applyMenus(names({"bodycodeloadfile", "uploadbodycode", "compare8bitbodycode"}), false);
    applyMenus(names({"load4bitfile", "uploadcpu4", "compare4bitbodycode"}), true);
    m_view.menusChanged();
}

// Turns all the OTP items off and then switches on what the chip allows, so nothing is left over
// from the chip selected before. With otpexeload 1 and bodytype 1 the result is every item but
// upload4bitforotp; with otpexeload 0 they all stay off.
void TransferController::setotpmenus()
{
    const int otpexeload = keyValue(QStringLiteral("otpexeload"));
    const int bodytype = keyValue(QStringLiteral("bodytype"));
    applyMenus(names({"downloadotpexe", "uploadotpexe", "uploadotpbodycode", "compareotpexecode",
                   "compareotpbodycode", "subotpconfigure", "upload4bitforotp", "otpexedownupcompare"}),
        false);
    m_view.menusChanged();
    if (otpexeload == 1) {
        if (bodytype == 1)
            enableotpmenus8bit();
        else
            enableotpmenus();
    }
}

void TransferController::enableotpmenus()
{
    applyMenus(names({"downloadotpexe", "uploadotpexe", "uploadotpbodycode", "compareotpexecode",
                   "compareotpbodycode", "subotpconfigure", "upload4bitforotp", "otpexedownupcompare"}),
        true);
    m_view.menusChanged();
}

// Leaves upload4bitforotp out, as it reads a 4-bit body. It does not turn that item off itself but
// relies on setotpmenus having done so just before.
void TransferController::enableotpmenus8bit()
{
    applyMenus(names({"downloadotpexe", "uploadotpexe", "uploadotpbodycode", "compareotpexecode",
                   "compareotpbodycode", "subotpconfigure", "otpexedownupcompare"}),
        true);
    m_view.menusChanged();
}

// Brings back the tab FormCreate hid, for chips with an OTP program only. starttransfer calls this
// before showPage, so that the page it brings forward is already visible. For other chips the tab
// keeps its present state.
void TransferController::showotpexesheet()
{
    if (keyValue(QStringLiteral("otpexeload")) == 1)
        m_view.setTabVisible(QStringLiteral("otpexesheet"), true);
}

void TransferController::showotpbodysheet()
{
    if (keyValue(QStringLiteral("otpexeload")) == 1)
        m_view.setTabVisible(QStringLiteral("otpbodycodesheet"), true);
}

void TransferController::enabletestmenus()
{
    applyMenus(transfertestmenuitems(), true);
    m_view.menusChanged();
}

void TransferController::disabletestmenus()
{
    applyMenus(transfertestmenuitems(), false);
    m_view.menusChanged();
}

// ---- transfer commands ------------------------------------------------------

void TransferController::resetsides(const QList<ProgressSide>& sides)
{
    // Sets each bar to 0 and each label to its starting text. An empty list is fine and changes
    // nothing.
    for (const ProgressSide& side : sides) {
        m_view.setProgress(side.bar, 0);
        m_view.setLabel(side.label, kStartLabel);
    }
}

void TransferController::resetprogress(TransferThread kind)
{
    resetsides(progresssides(kind));
}

void TransferController::resetallprogress()
{
    resetsides(downloadprogresssides());
}

void TransferController::forgetreadbacks()
{
    for (const QString& control : readbackcontrols())
        m_view.clearLines(control);
}

// Entry point for a menu click, by item name. The result says whether the item is known, not
// whether the transfer started: a refused start still gives true. Rows marked lower run at low
// priority, so "uploadmask" does and "downloadmask" runs at normal priority.
bool TransferController::command(const QString& item)
{
    const TransferCommand* c = transfercommand(item);
    if (!c)
        return false;
    // A refused start has told why; the command itself was found.
    (void)starttransfer(*c, StartOptions{false, c->lower ? QThread::LowPriority : QThread::NormalPriority});
    return true;
}

// Only places the stop request and returns at once; the port and the menus are left to the
// worker's end steps. Unlike stopdownupClick it does not end a queued chain.
bool TransferController::stopitem(const QString& item)
{
    for (const auto& [name, thread] : transferstopitems()) {
        if (name == item) {
            m_ctx.state.threadstopflags[std::size_t(thread)].store(1);
            return true;
        }
    }
    return false;
}

// The version window's Stop. It sets the flags of all four version kinds, since it does not look
// up which of them is running.
void TransferController::stopdownoruploadClick()
{
    for (T kind : {T::iceversiondownload, T::iceversionupload, T::boardversiondownload, T::boardversionupload})
        m_ctx.state.threadstopflags[std::size_t(kind)].store(1);
}

// The common exit for a start that cannot go on. It returns false in every case, so that
// starttransfer can clean up and report failure in one statement.
bool TransferController::refuse(const TransferCommand& c)
{
    // A refused transfer ends its command: no chain or sequence goes on
    // past it (a later mask download would otherwise resume a chain that
    // was refused long ago).
    m_flags.endchains();
    if (c.thread == T::maskthread) {
        // The one-key buttons of the chip selection window learn that the
        // sequence cannot go on.
        m_ctx.state.maskdownloadrefused = 1;
        m_ctx.state.fastkeyrequest = 0;
    }
    return false;
}

QStringList TransferController::maskidlines() const
{
    return m_ctx.state.maskidedit;
}

// Builds the worker for a command from the lists in the view and the state of the chip, without
// opening or sending anything. There are three outcomes: a worker; null with planned false and the
// error filled in, when a list cannot be turned into frames; or null with planned true, when the
// kind has no worker here.
std::unique_ptr<TransferWorker> TransferController::makeworker(const TransferCommand& c, PlanError& error, bool& planned)
{
    RigdeskState& s = m_ctx.state;
    // The stop flag handed over is the one with this kind's index, the same one the Stop commands
    // set.
    const WorkerContext context{m_link, m_flags, s.threadstopflags[std::size_t(c.thread)]};
    const VersionKeys keys = readversionkeys(s.selectedchipnode);
    planned = true;
    // Reads the controls here, on the controller's thread, so that the worker is given finished
    // data and need not ask the view.
    const auto lines = [this](const char* control) { return m_view.lines(QString::fromLatin1(control)); };
    switch (c.thread) {
    // A case that breaks out of the switch has failed to plan and reaches the lines at the end
    // that set planned to false. A new case has to return its worker, or it will be reported as a
    // bad record.
    case T::bodythread:
        if (auto plan = planbody(lines("bodywriteeditbox"), &error))
            return std::make_unique<BodyThread>(context, BodyThread::Input{*plan, keys});
        break;
    case T::cpu4thread:
        if (auto plan = plancpu4(lines("bit4writebox"), s.chiptype, &error))
            return std::make_unique<Cpu4Thread>(context, Cpu4Thread::Input{*plan, keys, s.chiptype});
        break;
    case T::maskthread: {
        MaskPlanInput in;
        in.maskwriteedit = lines("maskwriteedit");
        in.maskhiddenwrite = lines("maskhiddenwrite");
        in.maskidedit = maskidlines();
        in.chiptype = s.chiptype;
        in.maskhiddenon = korvan::keyValue(s.selectedchipnode, QStringLiteral("maskhiddenon"));
        in.touchprogramon = s.touchprogramonvalue;
        // The fast-key request is turned into a plain bool at this point, so clearing it later
        // does not change a worker already built.
        if (auto plan = planmask(in, &error))
            return std::make_unique<MaskThread>(
                context, MaskThread::Input{*plan, keys, s.chiptype, s.fastkeyrequest != 0});
        break;
    }
    case T::serialcircuit:
    case T::serial2circuit: {
        const bool ice = c.thread == T::serial2circuit;
        // The "iceboardbox" list goes into the plan of both circuit commands; only the second list
        // depends on the board.
        if (auto plan = plancircuit(ice, lines("iceboardbox"),
                ice ? lines("circuit2writeeditbox") : lines("circuitwriteeditbox"), s.doublecpuvalue, &error)) {
            CircuitThread::Input in;
            in.iceBoard = ice;
            in.doublecpu = s.doublecpuvalue == QLatin1String("true");
            in.plan = *plan;
            in.keys = keys;
            return std::make_unique<CircuitThread>(context, std::move(in));
        }
        break;
    }
    case T::otpexethread:
    case T::otpexeallthread: {
        const QStringList program = lines("otpexewriteedit");
        const QStringList information = lines("otpcommandwriteedit");
        // The bound passed is the line count less 2: 8 for a list of ten lines, and negative for a
        // list of fewer than two. The size is cast to int before the subtraction to match the
        // parameter.
        auto programFrames = hexrecordframes(
            0x87, program, 0, int(program.size()) - 2, QStringLiteral("otpexewriteedit"), &error);
        if (!programFrames)
            break;
        // Both lists have to be framed before the worker is made, so an error in the second one
        // also keeps the first from being sent.
        auto informationFrames = hexrecordframes(
            0x01, information, 0, int(information.size()) - 2, QStringLiteral("otpcommandwriteedit"), &error);
        if (!informationFrames)
            break;
        OtpExeThread::Input in;
        in.all = c.thread == T::otpexeallthread;
        in.program = *programFrames;
        in.information = *informationFrames;
        in.chiptype = s.chiptype;
        auto worker = std::make_unique<OtpExeThread>(context, std::move(in));
        // Queued, so the flag is written on the controller's thread, where onEndSteps reads it.
        // Events from one thread to one receiver keep their order, so a compareDue sent before the
        // end steps is seen there in time.
        connect(worker.get(), &OtpExeThread::compareDue, this, [this] { m_otpCompareDue = true; },
            Qt::QueuedConnection);
        return worker;
    }
    case T::serialcircuitup:
    case T::bodyupthread:
    case T::otpexeupthread:
    case T::cpu4upthread:
    case T::cpu4upforotpthread:
    case T::serial2circuitup:
    case T::maskupthread:
    case T::otpbodyupthread: {
        ReadbackOptions o;
        if (c.thread == T::maskupthread) {
            // The mask read-back takes the chip's type from its keys.
            if (const auto confirmid = korvan::readKey(s.selectedchipnode, QStringLiteral("confirmid")))
                s.chiptype = *confirmid;
            o.maskhiddenon = korvan::keyValue(s.selectedchipnode, QStringLiteral("maskhiddenon"));
        }
        o.chiptype = s.chiptype;
        o.doublecpuvalue = s.doublecpuvalue;
        o.maskfullview = maskfullview;
        return std::make_unique<ReadbackThread>(c.thread, context, readbackplan(c.thread, o));
    }
    case T::eraseflash1thread:
    case T::eraseflash2thread:
    case T::erasebodythread:
    case T::erase4bitthread:
    case T::erasemaskthread:
    case T::erasexilinx1:
    case T::erasexilinx2thread:
    case T::eraseotpthread:
        return std::make_unique<EraseThread>(c.thread, context);
    case T::iceversiondownload:
    case T::boardversiondownload: {
        const bool ice = c.thread == T::iceversiondownload;
        const QString list = ice ? QStringLiteral("iceversionwrite") : QStringLiteral("downloadboardversionwrite");
        if (auto records = planversionrecord(m_view.lines(list), list, &error))
            return std::make_unique<VersionWriteThread>(ice, context, *records);
        break;
    }
    case T::iceversionupload:
    case T::boardversionupload:
        return std::make_unique<VersionReadThread>(c.thread == T::iceversionupload, context);
    default:
        // planned is still true here, so starttransfer refuses the command without showing a
        // record error.
        return nullptr;
    }
    planned = false;
    return nullptr;
}

// The one way into a transfer, for clicks and chained starts alike. The steps run from harmless to
// binding: page and bars, frames, the port's turn, the port, the mode switch, and only then the
// menu lock, the cleared views and the thread. Each failure leaves through refuse(), so no worker
// runs and no menu is locked. The result true means the thread was started, not that the transfer
// succeeded.
bool TransferController::starttransfer(const TransferCommand& c, const StartOptions& o)
{
    RigdeskState& s = m_ctx.state;
    Prompter& prompter = s.prompter;
    const bool mask = c.thread == T::maskthread;
    // A mask download the user starts begins with a clean record of aborts and refusals. A chained
    // one keeps them, because they belong to the sequence it is part of.
    if (mask && !o.chained) {
        m_flags.onekeyabort.store(0);
        s.maskdownloadrefused = 0;
    }
    // 1. The page.
    if (!o.chained) {
        if (c.otpSheet == 1)
            showotpexesheet();
        else if (c.otpSheet == 2)
            showotpbodysheet();
        if (!c.page.isEmpty())
            m_view.showPage(c.page);
    }
    // Whatever this command comes to, the bars no longer tell of an
    // earlier transfer (a refused one would otherwise show the last
    // transfer's full bar as its own).
    resetprogress(c.thread);
    // 2. An empty write list.
    if (!o.chained && !c.writeList.isEmpty() && m_view.lines(c.writeList).isEmpty()) {
        // The rows that name a write list are the two body downloads, so one test is enough to
        // choose between the texts.
        prompter.showMessage(c.writeList == QLatin1String("bit4writebox") ? transfertexts::emptyBody4
                                                                          : transfertexts::emptyBody);
        return refuse(c);
    }
    // The frames are built before anything is opened: a list that cannot
    // be sent whole is not sent at all.
    PlanError error;
    // Separates the two ways of getting no worker: false is told with the list, line, text and
    // reason of the bad record, while a null worker with true is refused silently.
    bool planned = true;
    std::unique_ptr<TransferWorker> worker = makeworker(c, error, planned);
    if (!planned) {
        prompter.messageBox(Prompter::Warning, transfertexts::recordErrorCaption,
            transfertexts::recordError(error.list, error.line, error.text, error.why), Prompter::Ok);
        return refuse(c);
    }
    if (!worker)
        return refuse(c);
    // One command at a time on the port: another that holds it goes on,
    // and this one is told and starts nothing.
    const QString command = transferwords(c.thread).command;
    // The turn is taken before the port is opened or pulsed, so a transfer that already holds it
    // is not disturbed. When it is refused, the message names both commands and the unused worker
    // is dropped without having been started.
    korvan::link::LineHold turn = m_link.line().take(command);
    if (!turn) {
        prompter.showMessage(transfertexts::portInUse(command, m_link.line().holder()));
        return refuse(c);
    }
    // 3. The port.
    m_link.ensureboardport();
    // Asked right after ensureboardport, so that the answer belongs to this attempt to open the
    // port.
    if (m_link.takeboardlinkfailed())
        return refuse(c);
    // 4. The mode switch.
    (void)m_link.pulsedtr(); // a port that went is met by the exchange that follows, which tells it
    // The DSR line being set is read as the board not being in download mode. The status is read
    // after the DTR pulse, so it is the state following the mode switch.
    if (m_link.modemstatus() & korvan::link::ModemDsr) {
        prompter.showMessage(transfertexts::switchToDownloadMode);
        // The ICE-board circuit command leaves the port open; a one-key
        // sequence closes it.
        if (c.thread != T::serial2circuit || o.chained)
            turn.giveback();
        else
            turn.giveback(korvan::link::PortOnGiveback::AsItIs);
        return refuse(c);
    }
    // 5. and 6.
    locktransfermenus();
    // Cleared only now that the start can no longer be refused, so a refused upload leaves the
    // previous read-back on view. The stop flag is cleared next, because a Stop also sets the
    // flags of kinds that are idle; left at 1, it would ask the new transfer to stop at once.
    for (const QString& control : c.clears)
        m_view.clearLines(control);
    // 7. to 11.
    s.threadstopflags[std::size_t(c.thread)].store(0);
    // The counters go back to zero before the thread starts, so that the watch run by the timer
    // does not begin with values from the last mask download.
    if (mask) {
        m_flags.maskheartbeat.store(0);
        m_flags.masktickson.store(1);
        m_flags.boardtickcounter.store(0);
    }
    // The delay is stored before it is armed, so that the settle never starts with the length left
    // by an earlier transfer.
    if (c.settle) {
        m_flags.settledelayms = settledelayms(m_timer);
        m_flags.armsettle();
    }
    // A compare still marked as due from an earlier run would otherwise be carried out at the end
    // of this one.
    if (c.thread == T::otpexeallthread)
        m_otpCompareDue = false;
    // The worker takes over the port's turn, so the port stays held after this method returns.
    // This has to come before adoptworker, which starts the thread.
    worker->setturn(std::move(turn));
    adoptworker(c.thread, std::move(worker), o.priority);
    return true;
}

// Starts a transfer as part of a sequence. Chained means that no page is brought forward and the
// empty-list message is skipped; the frames, the port and the mode switch are checked as usual.
// False stands for an unknown kind as well as for a refused start.
bool TransferController::startchained(TransferThread kind, bool higher)
{
    const TransferCommand* c = transfercommand(kind);
    if (!c)
        return false;
    StartOptions o;
    o.chained = true;
    o.priority = higher ? QThread::HighPriority : QThread::NormalPriority;
    return starttransfer(*c, o);
}

void TransferController::startMaskOptionFastKeyThread()
{
    m_sequence.start(OneKeySequence::Kind::FastKey);
}

void TransferController::startMaskOptionTestKeyThread()
{
    m_sequence.start(OneKeySequence::Kind::TestKey);
}

// Needs both conditions. starttransfer sets the flag to 0, so a transfer just started counts as
// busy, and a flag set by Stop is not enough while the thread is still on its way out. A kind
// whose flag is 0 counts as busy even if it has no worker.
bool TransferController::transferidle(TransferThread kind) const
{
    if (m_ctx.state.threadstopflags[std::size_t(kind)].load() == 0)
        return false;
    const TransferWorker* w = worker(kind);
    return !w || w->isFinished();
}

// Takes ownership of the worker, connects its signals and starts it, in that order: a signal sent
// before its connection exists would be lost. The connections are queued because the worker emits
// from its own thread while the view belongs to this one.
void TransferController::adoptworker(TransferThread kind, std::unique_ptr<TransferWorker> worker, QThread::Priority priority)
{
    // Thread objects that have ended are let go; the class's last one stays.
    std::erase_if(m_workers, [this](const std::unique_ptr<TransferWorker>& w) {
        // The last worker of a kind is kept because m_current points to it, and worker() would
        // otherwise return a dangling pointer. After two mask downloads, the first worker is still
        // held when the second is adopted; the next adoption of any kind lets it go once it has
        // finished.
        return w->isFinished() && m_current[w->kind()] != w.get();
    });
    TransferWorker* w = worker.get();
    connect(w, &TransferWorker::progressChanged, this, [this](const QString& bar, int value) {
        m_view.setProgress(bar, value);
    }, Qt::QueuedConnection);
    connect(w, &TransferWorker::labelChanged, this, [this](const QString& label, const QString& text) {
        m_view.setLabel(label, text);
    }, Qt::QueuedConnection);
    connect(w, &TransferWorker::messageRaised, this, &TransferController::onMessage, Qt::QueuedConnection);
    connect(w, &TransferWorker::versionReadStarted, this, &TransferController::onVersionReadStarted,
        Qt::QueuedConnection);
    connect(w, &TransferWorker::versionLineRead, this, &TransferController::onVersionLineRead, Qt::QueuedConnection);
    connect(w, &TransferWorker::linesCleared, this, [this](const QString& control) { m_view.clearLines(control); },
        Qt::QueuedConnection);
    connect(w, &TransferWorker::linesAppended, this, [this](const QString& control, const QStringList& lines) {
        m_view.appendLines(control, lines);
    }, Qt::QueuedConnection);
    connect(w, &TransferWorker::linesReplaced, this, [this](const QString& control, int first, const QStringList& lines) {
        QStringList all = m_view.lines(control);
        for (int i = 0; i < lines.size() && first + i < all.size(); ++i)
            all[first + i] = lines.at(i);
        m_view.setLines(control, all);
    }, Qt::QueuedConnection);
    connect(w, &TransferWorker::layerFront, this, [this](const QString& control) { m_view.bringToFront(control); },
        Qt::QueuedConnection);
    connect(w, &TransferWorker::dumpToView, this, &TransferController::onDumpToView, Qt::QueuedConnection);
    connect(w, &TransferWorker::endStepsRun, this, &TransferController::onEndSteps, Qt::QueuedConnection);
    // Moving the unique_ptr does not move the worker, so w stays valid for the two lines below.
    // m_current is set before the start, so worker() finds the new thread as soon as it runs.
    m_workers.push_back(std::move(worker));
    m_current[kind] = w;
    w->start(priority);
}

// Runs on the controller's thread after a worker's own end steps. It frees the menus if no other
// worker is running, and then does what has to follow particular transfers.
void TransferController::onEndSteps(int kind)
{
    const auto thread = TransferThread(kind);
    // A transfer a one-key sequence or the queued chain started meanwhile
    // keeps the menus locked; its own end unlocks them.
    const QObject* ending = sender();
    // The sender is left out of the check because this slot is queued: the ending thread may have
    // sent its signal and still be returning, and counting it would leave the menus locked.
    bool otherRunning = false;
    for (const auto& w : m_workers)
        if (w.get() != ending && w->isRunning())
            otherRunning = true;
    if (!otherRunning)
        unlocktransfermenus();
    // The request lasts for one mask download, so the next one is not taken for part of a fast-key
    // run.
    if (thread == T::maskthread)
        m_ctx.state.fastkeyrequest = 0;
    // m_otpCompareDue is set by the worker's compareDue signal, so a run that ended without it
    // skips the compare. The flag is cleared before the compare runs, so it cannot be carried out
    // twice.
    if (thread == T::otpexeallthread && m_otpCompareDue) {
        // The compare runs with the port closed and the menus free.
        m_otpCompareDue = false;
        m_pages.otpexeallcompare();
    }
}

// Moves a working list into its visible view by way of a text file. A first pass and a finished
// read-back use different files, so showing the first pass does not overwrite the final dump.
void TransferController::onDumpToView(const QString& list, const QString& view, bool firstPass)
{
    const QStringList lines = m_view.lines(list);
    QString file;
    if (firstPass) {
        // Without a folder of its own the first pass goes to the process's current directory,
        // which is looked up at each call.
        const QString folder = firstpassfolder.isEmpty() ? QDir::currentPath() : firstpassfolder;
        file = QDir(folder).filePath(QStringLiteral("downloadtemp.dat"));
    } else {
        file = korvan::localPath(kDownloadTemp);
    }
    // The view shows the file as it was written back; should the write
    // fail, the list itself.
    QStringList shown = lines;
    QString error;
    QStringList back;
    // A failed write is told, while a failed read back is not; in both cases the view shows the
    // list itself, so the data just read is not lost from the screen.
    if (!korvan::writeTextLines(file, lines, &error))
        korvan::prompts::saveFailed(m_ctx.state.prompter, error);
    else if (korvan::readTextLines(file, back))
        shown = back;
    m_view.setLines(view, shown);
    m_view.bringToFront(view);
}

void TransferController::onVersionReadStarted()
{
    // Puts the version page in its starting state before the record arrives. onVersionLineRead
    // appends to the list cleared here and counts its lines, so a line left over from an earlier
    // check would make its label wrong.
    m_view.showVersionPage();
    // The read of a download's version check starts its side afresh too.
    m_view.setLabel(QStringLiteral("iceversionuplabel"), kStartLabel);
    m_view.setProgress(QStringLiteral("iceversionupprogress"), 5);
    m_view.clearLines(QStringLiteral("iceversionupread"));
    m_view.clearLines(QStringLiteral("iceversionupreadeditbox"));
}

void TransferController::onVersionLineRead(const QString& line, bool whole)
{
    const QString box = QStringLiteral("iceversionupreadeditbox");
    m_view.appendLine(box, line);
    const QStringList lines = m_view.lines(box);
    // One line stands for 16 bytes, so writing a 0 after the line count in hex gives the byte
    // count: 2 lines read as 20H.
    m_view.setLabel(QStringLiteral("iceversionuplabel"), korvan::inttohex(int(lines.size())) + QStringLiteral("0H"));
    m_view.setProgress(QStringLiteral("iceversionupprogress"), 30);
    // Only a whole record fills the bar and goes to the dump file; a short
    // one stays in view with its missing bytes.
    if (!whole) {
        // The short record stays in the working list, which is brought forward because the
        // finished view was cleared and gets nothing.
        m_view.bringToFront(box);
        return;
    }
    m_view.setProgress(QStringLiteral("iceversionupprogress"), TransferWorker::kMaximum);
    // The read-back reaches its rich edit through the dump file.
    const QString temp = korvan::localPath(kDownloadTemp);
    // Starts out as the list itself and is replaced only when the file was both written and read
    // back, as in onDumpToView.
    QStringList shown = lines;
    QString error;
    QStringList back;
    if (!korvan::writeTextLines(temp, lines, &error))
        korvan::prompts::saveFailed(m_ctx.state.prompter, error);
    else if (korvan::readTextLines(temp, back))
        shown = back;
    m_view.setLines(QStringLiteral("iceversionupread"), shown);
}

void TransferController::onMessage(const QString& caption, const QString& text)
{
    // Shown on the controller's thread. The signal is queued, so emitting it does not hold the
    // worker until the user answers.
    m_ctx.state.prompter.messageBox(Prompter::NoIcon, caption, text, Prompter::Ok);
}

// True while a thread of this controller runs, including one that has been asked to stop and has
// not ended yet. It says nothing of other windows that may hold the port.
bool TransferController::workerRunning() const
{
    for (const auto& w : m_workers)
        if (w->isRunning())
            return true;
    return false;
}

// Gives the latest worker of a kind, which may have finished long ago, or null if the kind has not
// been started. The controller keeps ownership, and a later adoptworker call can delete the
// object, so the pointer is not to be stored.
TransferWorker* TransferController::worker(TransferThread kind) const
{
    const auto it = m_current.find(kind);
    return it == m_current.end() ? nullptr : it->second;
}

bool TransferController::waitForWorkers(int timeoutMs)
{
    // One deadline serves all the workers, not each in turn: with 1000 ms, a first worker that
    // takes 700 leaves 300 for the rest. False means that at least one was still running when the
    // time was up. On true the threads have ended, but their queued signals, onEndSteps among
    // them, are still handled by the event loop afterwards.
    QDeadlineTimer deadline(timeoutMs);
    for (auto& w : m_workers)
        if (!w->wait(deadline))
            return false;
    return true;
}

} // namespace rigdesk
