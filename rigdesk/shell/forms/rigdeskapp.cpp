/*
 * Creates the programmer's windows, joins them to one shared state and carries out what the
 * shell's logic asks of them. The constructor makes the windows, hands them the pointers and
 * callbacks they need from each other, and ends by testing the hooks. From then on calls arrive
 * through the RigdeskWindows overrides, which mostly pass them to a window, its controller or its
 * model. The LCD upload, function test, RAM test and ID writer all work through the download
 * window's controller, so they share its port link and its menu locks.
 */
#include "rigdesk/shell/forms/rigdeskapp.h"

#include "rigdesk/shell/forms/conversionwindows.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/shell/forms/transfersetup.h"
#include "rigdesk/shell/programstarts.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/transferwindows.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "rigdesk/transfer/portdoors.h"
#include "rigdesk/transfer/versionrecord.h"

#include "shared/clock.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/keptwindow.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/linedoors.h"
#include "shared/forms/treeeditbinding.h"
#include "shared/hookcheck.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"

#include <QAction>
#include <QListWidget>
#include <QTextEdit>

namespace rigdesk {

// Members are initialised in the order the header declares them: state comes before context, and
// context before the shell and selection that refer to it. The context receives this object while
// every window pointer is still null, so most overrides must not be called until the windows
// exist.
RigdeskApp::RigdeskApp(korvan::Prompter& prompter, korvan::Launcher& launcher, korvan::Clock& clock, QObject* parent)
    : QObject(parent), state(prompter, launcher), context(state, *this), shell(context), selection(context),
      windowwait(clock)
{
    // The host comes first because promtooptandobj and pobjandrom take a reference to it further
    // down. Its callbacks use pdownloadtop and transfersetup, which do not exist yet; this works
    // because they read the members when called, so the host must not run them before the
    // constructor is through.
    conversionhost = std::make_unique<ShellConversionHost>(
        state, [this] { selection.bodylistboxClick(); },
        [this](const QString& caption, const QStringList& lines, bool eightBit) {
            // The caption is the window's own followed by the body's file.
            const QString shown =
                caption.startsWith(state.downloadcaption) ? caption.mid(state.downloadcaption.size()) : caption;
            // If downloadcaption were "Load " and the caption "Load a.obj", the body is put under
            // "a.obj" and the title becomes "Load a.obj"; when it is not taken, the title goes
            // back to "Load ". The flag is turned round because putbody asks whether the body is 4
            // bit.
            const bool taken = putbody(shown, lines, !eightBit) == BodyTake::Taken; // a refused body is told
            pdownloadtop->setWindowTitle(taken ? caption : state.downloadcaption);
        },
        [this](const QString& objectShown) { return transfersetup->checks.checkobjromsize(objectShown); });
    pkvice = std::make_unique<Tpkvice>(*this);
    // "Form Priority Toggle" of the download and the LCD upload windows
    // back to the normal style: the program's other windows come forward.
    pdownloadtop = std::make_unique<Tpdownloadtop>(context, [this] {
        // The pointers are read when the callback runs, so windows made after this line are
        // included. Each raise puts its window above the ones before, so pkvice, the last, ends on
        // top.
        raiseVisible({potpconfigure.get(), plcddisplay.get(), pmainlcd.get(), picselecttop.get(), plistfile.get(),
            pkvice.get()});
    });
    pwatchtop = std::make_unique<Tpwatchtop>(state);
    picselecttop = std::make_unique<Tpicselecttop>(*this);
    pdirsetting = std::make_unique<Tpdirsetting>(state);
    // The counterpart of the callback above: here pdownloadtop comes forward with the others, and
    // pkvice is again last and so on top.
    pmainlcd = std::make_unique<Tpmainlcd>([this] {
        raiseVisible({potpconfigure.get(), pdownloadtop.get(), picselecttop.get(), plistfile.get(), pkvice.get()});
    });
    plcddisplay = std::make_unique<Tplcddisplay>();
    ptestpanel = std::make_unique<Tptestpanel>();
    pfunctiontest = std::make_unique<Tpfunctiontest>();
    plistfile = std::make_unique<Tplistfile>(prompter);
    potpconfigure = std::make_unique<Tpotpconfigure>(state, *this);
    pbody8bitforotp = std::make_unique<Tpbody8bitforotp>();
    pmemoryrangeselect = std::make_unique<Tpmemoryrangeselect>();
    ptransformfortest = std::make_unique<Tptransformfortest>(prompter);
    promtooptandobj = std::make_unique<Tpromtooptandobj>(*conversionhost);
    psupervisorforhw = std::make_unique<Tpsupervisorforhw>();
    pwarningdownload = std::make_unique<Tpwarningdownload>();
    pviewmemory = std::make_unique<Tpviewmemory>();
    pkq01idwriter = std::make_unique<Tpkq01idwriter>();
    preadwritememory = std::make_unique<Tpreadwritememory>();
    pramerror = std::make_unique<Tpramerror>();
    pobjandrom = std::make_unique<Tpobjandrom>(*conversionhost);
    // Takes the model of pobjandrom, so it has to be made after that window.
    pwatchcadx = std::make_unique<Tpwatchcadx>(pobjandrom->model);
    p8bitcheckinobjandopt = std::make_unique<Tp8bitcheckinobjandopt>();
    // The program keeps every window until it ends and reaches each through
    // its pointer: a close only hides it.
    for (QWidget* w : windows()) {
        korvan::keepOnClose(w);
        // Every window but the bar is left by Esc, with or without a window
        // manager.
        if (w != pkvice.get())
            korvan::commands::addCloseKey(w);
    }

    // The chip selection window's creation leaves the ICE-board circuit
    // download, the OTP body upload and the ICE circuit upload off until a
    // chip turns them on.
    for (const char* name : {"downloadcircuit2", "uploadotpbodycode", "uploadcircuit2"})
        pdownloadtop->controller().setMenuEnabled(QString::fromLatin1(name), false);
    // The windows are handed on as plain pointers here and below; this object stays their owner
    // through its unique_ptr members.
    pdownloadtop->attachWindows(pmainlcd.get(), psupervisorforhw.get());
    pdownloadtop->attachStore(pwatchtop.get());
    // A hand edit of the selection or option tree in the tree store: the
    // selected chip and its option node are looked up again, so no node the
    // programmer keeps outlives the edit.
    for (korvan::TreeEditBinding* b : {pwatchtop->selectBinding, pwatchtop->microBinding})
        connect(b, &korvan::TreeEditBinding::treeEdited, this, [this] {
            // The order matters: the lookup renews the state, the series row is then copied from
            // the state into the view data, and only after that is the selection window synced
            // from it.
            shell.findselectedchip();
            context.select.seriesRow = state.selectedseriesindex;
            selectWindowChanged();
        });
    // The link and the flags are those of the download window's controller, while the single and
    // the continuous run each get a stop flag of their own, found by its TransferThread value.
    pmainlcd->attach(pdownloadtop->controller().link(), pdownloadtop->controller().flags(),
        state.threadstopflags[std::size_t(TransferThread::lcdupthreadonce)],
        state.threadstopflags[std::size_t(TransferThread::lcdupthreadcontinuous)], prompter);
    pmainlcd->attachForms(pmemoryrangeselect.get(), pviewmemory.get(), plcddisplay.get());
    // The menus belong to the download window's controller; these two hooks are how the LCD upload
    // window shuts and reopens them around its work.
    pmainlcd->locktransfermenus = [this] { pdownloadtop->controller().locktransfermenus(); };
    pmainlcd->unlocktransfermenus = [this] { pdownloadtop->controller().unlocktransfermenus(); };
    // One LCD RAM image: the upload reads into it, the graph draws it; the
    // upload's run commands load the graph's map and start its run.
    plcddisplay->bindProgram(state, prompter, pmainlcd->upload()->lcdramimage());
    pmainlcd->graphrun = [this] {
        plcddisplay->FormShow();
        plcddisplay->RunClick();
    };
    wiretestwindows(prompter);
    pobjandrom->view8bitcheck = [this] { showWindow(p8bitcheckinobjandopt.get()); };
    transfersetup = std::make_unique<TransferSetup>(*this);

    // A program started that ended before its window came is told.
    connect(&windowwait, &korvan::WindowWait::ended, this, [this](const QString& caption, bool shown) {
        if (!shown)
            tellEndedUnseen(state, caption);
    });
    // The signals are connected before the caption is registered below, so a message that comes in
    // as soon as the caption is known finds its handler.
    connect(&bus, &korvan::MessageBus::messageReceived, this, &RigdeskApp::onBusMessage);
    // The caption that comes with the request is ignored: whichever it is, the main window is
    // shown.
    connect(&bus, &korvan::MessageBus::raiseRequested, this, [this](const QString&) { showWindow(pkvice.get()); });
    (void)bus.registerCaption(bus::kMainCaption, prompter); // told in the prompter
    // The bar every window of the suite keeps clear of.
    // (Its place is the one it saved, whatever windows others open.)
    korvan::setMainWindow(pkvice.get(), &bus, korvan::MainPlace::Kept);

    // Has to stay behind wiretestwindows and the assignments above, since the hooks they set are
    // among those tested.
    checkHooks();
}

// The list is kept by hand: a new hook is tested only once it is added here. It also names hooks
// that this class does not assign itself, such as lcdupload.showiceerror's neighbour graphrun and
// graph.chipNode, so the attach and bind calls have to come before it.
void RigdeskApp::checkHooks()
{
    RamTest& ram = *preadwritememory->ramtest();
    IdWriter& writer = *pkq01idwriter->writer();
    LcdUpload& lcdupload = *pmainlcd->upload();
    FunctionUpload& functionupload = *pfunctiontest->upload();
    const emudesk::LcdGraphBinding& graph = plcddisplay->binding();
    korvan::requireHooks("rigdesk",
        {KORVAN_HOOK(pmainlcd->locktransfermenus), KORVAN_HOOK(pmainlcd->unlocktransfermenus),
            KORVAN_HOOK(pmainlcd->graphrun), KORVAN_HOOK(pfunctiontest->locktransfermenus),
            KORVAN_HOOK(pfunctiontest->unlocktransfermenus), KORVAN_HOOK(ram.locktransfermenus),
            KORVAN_HOOK(ram.unlocktransfermenus), KORVAN_HOOK(preadwritememory->chipnode),
            KORVAN_HOOK(preadwritememory->idwriterinitialload), KORVAN_HOOK(writer.loadoptionlist),
            KORVAN_HOOK(writer.optiontoitemoption), KORVAN_HOOK(pobjandrom->view8bitcheck),
            KORVAN_HOOK(lcdupload.locktransfermenus), KORVAN_HOOK(lcdupload.unlocktransfermenus),
            KORVAN_HOOK(lcdupload.graphrun), KORVAN_HOOK(lcdupload.showiceerror),
            KORVAN_HOOK(functionupload.locktransfermenus), KORVAN_HOOK(functionupload.unlocktransfermenus),
            KORVAN_HOOK(functionupload.testpanelrun), KORVAN_HOOK(functionupload.testtimeroff),
            KORVAN_HOOK(functionupload.showiceerror), KORVAN_HOOK(graph.chipNode), KORVAN_HOOK(graph.saveSelection),
            KORVAN_HOOK(graph.lcdexevalue), KORVAN_HOOK(graph.chiptype),
            KORVAN_HOOK(pwatchtop->selectBinding->onTreeLabel), KORVAN_HOOK(pwatchtop->microBinding->onTreeLabel),
            KORVAN_HOOK(pwatchtop->selectBinding->saveTo), KORVAN_HOOK(pwatchtop->microBinding->saveTo),
            KORVAN_HOOK(promtooptandobj->model.changed)});
}

// The body of a destructor runs before the members are destroyed, so the captions leave the bus
// while the windows still exist.
RigdeskApp::~RigdeskApp()
{
    bus.unregisterAll();
}

// A new window must be added here as well as to the members. Otherwise it is not kept on close,
// gets no Esc key, stays on screen in endProgram and is not found when the port's doors look up
// their commands.
QList<QWidget*> RigdeskApp::windows() const
{
    return {pkvice.get(), pdownloadtop.get(), pwatchtop.get(), picselecttop.get(), pdirsetting.get(),
        pmainlcd.get(), plcddisplay.get(), ptestpanel.get(), pfunctiontest.get(), plistfile.get(),
        potpconfigure.get(), pbody8bitforotp.get(), pmemoryrangeselect.get(), ptransformfortest.get(),
        promtooptandobj.get(), psupervisorforhw.get(), pwarningdownload.get(), pviewmemory.get(),
        pkq01idwriter.get(), preadwritememory.get(), pramerror.get(), pobjandrom.get(), pwatchcadx.get(),
        p8bitcheckinobjandopt.get()};
}

// Null entries are skipped and hidden windows stay hidden, so callers can list windows without
// asking which are open.
void RigdeskApp::raiseVisible(std::initializer_list<QWidget*> windows)
{
    for (QWidget* w : windows)
        if (w && w->isVisible())
            w->raise();
}

void RigdeskApp::showWindow(QWidget* window)
{
    korvan::openWindow(window);
}

void RigdeskApp::runStartCommand(const std::function<QString()>& command)
{
    if (windowwait.waiting())
        return;
    const QString caption = command();
    // The command has already run at this point. An empty caption starts no wait, so the next
    // click runs its command at once.
    if (!caption.isEmpty())
        windowwait.start(caption, state.programs.started(caption));
}

// The windows are hidden, not deleted; they go when this object does. What follows the end is left
// to whoever is connected to programEnded.
void RigdeskApp::endProgram()
{
    for (QWidget* w : windows())
        if (w != pkvice.get())
            w->hide();
    emit programEnded();
}

void RigdeskApp::onBusMessage(const QString& caption, quint32 message, qint64 wParam, qint64 lParam)
{
    // Both tests must pass: a message for another caption, or one that is not a touch pad
    // selection, is dropped without a word.
    if (caption != bus::kMainCaption || !RigdeskShell::isTouchPadSelectMessage(message, lParam))
        return;
    shell.ontouchpadselect();
}

// The menu's state is kept in context.menu and the window only follows it, so a caller changes the
// context first and then calls this.
void RigdeskApp::mainMenuChanged()
{
    pkvice->syncMenu(context.menu);
}

void RigdeskApp::selectWindowChanged()
{
    // The null test covers a call made during construction, since the context that leads here is
    // handed out before picselecttop is made.
    if (picselecttop)
        picselecttop->sync();
}

bool RigdeskApp::downloadWindowVisible() const
{
    return pdownloadtop->isVisible();
}

void RigdeskApp::setDownloadWindowVisible(bool visible)
{
    if (visible)
        showWindow(pdownloadtop.get());
    else
        pdownloadtop->hide();
}

void RigdeskApp::setDownloadCaption(const QString& caption)
{
    pdownloadtop->setWindowTitle(caption);
}

void RigdeskApp::setComPortIndex(int index)
{
    pdownloadtop->setComPortIndex(index);
}

void RigdeskApp::setotpmenus()
{
    pdownloadtop->controller().setotpmenus();
}

void RigdeskApp::set8bitbodymenus()
{
    pdownloadtop->controller().set8bitbodymenus();
}

void RigdeskApp::set4bitbodymenus()
{
    pdownloadtop->controller().set4bitbodymenus();
}

// Clears more than the progress: the read-back lists and what both upload windows have read are
// dropped too, so a call in the middle of work loses those reads.
void RigdeskApp::resetDownloadProgress()
{
    pdownloadtop->controller().resetallprogress();
    // Nor does a read-back list of the download window stay to be compared.
    pdownloadtop->controller().forgetreadbacks();
    // The upload windows show nothing of the last chip's reads either.
    pmainlcd->upload()->forget();
    pfunctiontest->upload()->forget();
}

void RigdeskApp::downloadmask()
{
    pdownloadtop->controller().downloadmaskClick();
}

void RigdeskApp::startMaskOptionFastKeyThread()
{
    pdownloadtop->controller().startMaskOptionFastKeyThread();
}

void RigdeskApp::startMaskOptionTestKeyThread()
{
    pdownloadtop->controller().startMaskOptionTestKeyThread();
}

void RigdeskApp::subsupervisor()
{
    // "Supervisor for ICE version or Download Borad version": the version
    // window with the chip's expected versions.
    TransferController& c = pdownloadtop->controller();
    showWindow(psupervisorforhw.get());
    c.setMenuEnabled(QStringLiteral("subdownloaddownloadboardversion"), true);
    psupervisorforhw->setWindowTitle(QStringLiteral("supervisor for ") + state.selectedChipName()
        + QStringLiteral("  to download its ICE version or its Download Borad version"));
    const VersionKeys keys = readversionkeys(state.selectedchipnode);
    psupervisorforhw->showVersions(
        keys.xilinxversion, keys.xilinx2version, keys.icehwversion, keys.downhwversion, keys.iceswversion);
    // With transferwindowsshown at 0 the menus are locked, the value becomes 1 and the unlock
    // below follows; while it is 1 only the unlock runs. The value is kept in the shared state,
    // not in this window.
    if (state.transferwindowsshown == 0) {
        c.locktransfermenus();
        state.transferwindowsshown = 1;
    }
    c.unlocktransfermenus();
}

// This method and the two after it work directly on the model of promtooptandobj; none of them
// opens that window.
QString RigdeskApp::loadRomForDownload()
{
    return promtooptandobj->model.loadRomForDownload();
}

bool RigdeskApp::putRomToSystem()
{
    return promtooptandobj->model.putRomToSystem();
}

void RigdeskApp::loadOptionFileToSystem()
{
    promtooptandobj->model.loadOptionFileToSystem();
}

void RigdeskApp::showOtpConfigure()
{
    showWindow(potpconfigure.get());
}

void RigdeskApp::showOtpTransferView()
{
    showWindow(pbody8bitforotp.get());
}

void RigdeskApp::showOtpInformation(const QStringList& lines)
{
    // The lines go in before the page is turned to, so the page comes up with the new text.
    // showMaskWrite keeps the same order.
    pdownloadtop->setLines(QStringLiteral("otpcommandwriteedit"), QString(), lines);
    pdownloadtop->showPage(QStringLiteral("otpexesheet"));
}

void RigdeskApp::showMaskWrite(const QStringList& lines)
{
    pdownloadtop->setLines(QStringLiteral("maskwriteedit"), QString(), lines);
    pdownloadtop->showPage(QStringLiteral("masksheet"));
}

void RigdeskApp::setClockWidgets(const ClockWidgetsChange& change)
{
    // The build has written and saved the keys already: show the new state
    // without running the radio group's handler (which would build again).
    ClockWidgetsView& clock = context.select.clock;
    // A negative row means "leave as it is". A change with sourceRow 2, numberRow -1, no text and
    // no enabled value sets only clock.sourceRow to 2 before the window is synced.
    if (change.sourceRow >= 0)
        clock.sourceRow = change.sourceRow;
    if (change.numberRow >= 0)
        clock.numberRow = change.numberRow;
    // An empty text also means no change, so the shown result cannot be blanked through this
    // method.
    if (!change.resultText.isEmpty())
        clock.resultText = change.resultText;
    // Tests whether a value was given, not whether it is true: a given false gets through and sets
    // hoscEnabled to false.
    if (change.enabled)
        clock.hoscEnabled = *change.enabled;
    selectWindowChanged();
}

bool RigdeskApp::uploadLcdVisible() const
{
    return pmainlcd->isVisible();
}

bool RigdeskApp::objAndRomVisible() const
{
    return pobjandrom->isVisible();
}

bool RigdeskApp::supervisorVisible() const
{
    return psupervisorforhw->isVisible();
}

void RigdeskApp::setRomToOptCaption(const QString& caption)
{
    promtooptandobj->setWindowTitle(caption);
}

void RigdeskApp::clearRomToOptLists()
{
    promtooptandobj->model.cadopteditbox.clear();
    promtooptandobj->model.cadobjeditbox.clear();
    // One sync after both clears brings the window in line with its model.
    promtooptandobj->sync();
}

void RigdeskApp::clearRomBuildLists(bool withMap)
{
    pobjandrom->model.clearLists(withMap);
}

bool RigdeskApp::chipSelected()
{
    // The node alone decides. It is looked up again after a hand edit of the trees, so a chip that
    // was selected earlier can fail here later.
    if (state.selectedchipnode)
        return true;
    korvan::prompts::noChipSelected(state.prompter, paths::kSelection, kSelectChipRemedy);
    return false;
}

void RigdeskApp::maindownload()
{
    if (chipSelected())
        transfersetup->maindownloadClick();
}

void RigdeskApp::mainlcd()
{
    if (chipSelected())
        transfersetup->mainlcdClick();
}

// A body named by its path and, in putbody, one handed over as lines both go to the same checks
// object of transfersetup. That object is made late in the constructor, so neither method may be
// called before then.
BodyTake RigdeskApp::takebody(const QString& path, bool fourBit)
{
    return transfersetup->checks.takebody(path, fourBit);
}

BodyTake RigdeskApp::putbody(const QString& shown, const QStringList& lines, bool fourBit)
{
    return transfersetup->checks.putbody(shown, lines, fourBit);
}

void RigdeskApp::objandopttorom()
{
    if (!chipSelected())
        return;
    // The window opens before the command runs, so objAndRomVisible is already true while the
    // command works.
    showWindow(pobjandrom.get());
    pobjandrom->model.objandopttoromClick();
}

void RigdeskApp::showOtpSettings(int otplockvalue, int otpburnvalue)
{
    potpconfigure->showSettings(otplockvalue, otpburnvalue);
}

void RigdeskApp::showWarning(const QString& line)
{
    pwarningdownload->showWarning(line);
}

void RigdeskApp::wiretestwindows(korvan::Prompter& prompter)
{
    TransferController& c = pdownloadtop->controller();
    // The function test and the RAM test get the same two callbacks, so whichever runs shuts the
    // one set of menus of the download window.
    const auto lock = [this] { pdownloadtop->controller().locktransfermenus(); };
    const auto unlock = [this] { pdownloadtop->controller().unlocktransfermenus(); };

    // The function test and its panel.
    pfunctiontest->attach(c.link(), c.flags(), state.threadstopflags[std::size_t(TransferThread::functiontestonce)],
        state.threadstopflags[std::size_t(TransferThread::functiontestcontinuous)], prompter, ptestpanel.get());
    pfunctiontest->locktransfermenus = lock;
    pfunctiontest->unlocktransfermenus = unlock;

    // The RAM test (its waits count on the port's own clock).
    preadwritememory->attach(c.link(), c.flags(), prompter, pramerror.get());
    RamTest& ram = *preadwritememory->ramtest();
    ram.locktransfermenus = lock;
    ram.unlocktransfermenus = unlock;
    // The programmer's error window is the RAM test's: the two memory reads
    // of the running board say there why they ended early.
    RamTest* errors = &ram;
    // The callbacks outlive this method, so they keep a copy of the pointer to the RAM test. A
    // further paced upload that should report its errors there has to be added to this list.
    for (PacedUpload* upload : std::initializer_list<PacedUpload*>{pmainlcd->upload(), pfunctiontest->upload()}) {
        upload->showiceerror = [errors](const QString& text) { errors->reporterror(text); };
        upload->clearerrors = [errors] { errors->clearerrors(); };
    }
    // Asks the state at each call instead of keeping the node: a chip chosen later, or looked up
    // again after a tree edit, is then the one that is used.
    preadwritememory->chipnode = [this] { return static_cast<const korvan::TreeNode*>(state.selectedchipnode); };
    // The ID writer is attached only further down, so writer() is asked for when the hook runs and
    // not here.
    preadwritememory->idwriterinitialload = [this](const QString& body, const QString& option) {
        pkq01idwriter->writer()->initialload(body, option);
    };

    // The ID writer station, whose RAM traffic is the RAM test's.
    pkq01idwriter->attach(context, c, *pdownloadtop, ram, preadwritememory.get());
    IdWriter* writer = pkq01idwriter->writer();
    // Both hooks borrow the model of promtooptandobj, the same one that serves the shell's ROM and
    // option file loads.
    writer->loadoptionlist = [this](const QString& path) { return promtooptandobj->model.loadOptionList(path); };
    writer->optiontoitemoption = [this] { promtooptandobj->model.menuoptiontoitemoptionClick(); };

    // Every command that would use the port is shut while another holds it.
    auto* doors = new korvan::LineDoors(
        portdoors(),
        [this](const QString& window, const QString& name) -> QAction* {
            // Object names are the key here: the names in portdoors() must match those the windows
            // and their commands carry. The first window with the right name decides, and an
            // unknown window name gives null.
            for (QWidget* w : windows())
                if (w && w->objectName() == window)
                    return korvan::commands::commandOf(w->findChild<QObject*>(name));
            return nullptr;
        },
        this);
    korvan::link::LineHolder* line = &c.link().line();
    // The queued call runs later in the thread of doors and reads the line's state then, not as it
    // was when the change was signalled. If the line is taken and released before the event loop
    // gets to it, both calls find it free and the doors end up open.
    connect(c.link().linechanges(), &LineChanges::changed, doors,
        [doors, line] { doors->setState(line->held(), line->yields()); }, Qt::QueuedConnection);
}

void RigdeskApp::showIdWriter()
{
    pkq01idwriter->open();
}

void RigdeskApp::enableIdWriterButtons()
{
    pkq01idwriter->writer()->sequenceended();
}

void RigdeskApp::closeIdWriter()
{
    // The station's close ends its run and stops the RAM transfers.
    if (pkq01idwriter->isVisible())
        pkq01idwriter->close();
    // Runs whether or not the station was open, so RAM transfers are stopped and their window is
    // hidden in either case.
    preadwritememory->ramtest()->memorystopbuttonClick();
    preadwritememory->hide();
}

} // namespace rigdesk
