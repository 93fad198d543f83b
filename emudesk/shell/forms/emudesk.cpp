#include "emudesk/shell/forms/emudesk.h"

#include "emudesk/shell/forms/controlwrites.h"
#include "emudesk/shell/sourceedit.h"

#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/assembler/forms/asmerrorlocator.h"
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/debugwin/stopline.h"
#include "emudesk/icelink/forms/objtransferview.h"
#include "emudesk/shell/forms/cmodeui.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/lcdwiring.h"
#include "emudesk/shell/forms/modulewindowplaces.h"
#include "emudesk/shell/forms/objdownloadui.h"
#include "emudesk/shell/forms/hexdownloadui.h"
#include "emudesk/shell/forms/romfileui.h"
#include "emudesk/shell/forms/runcontrolui.h"
#include "emudesk/shell/forms/functiontestwiring.h"
#include "emudesk/shell/forms/userwatchwiring.h"
#include "emudesk/shell/startup.h"
#include "emudesk/state/windowplaces.h"

#include "shared/usertext.h"
#include "shared/clock.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/keptwindow.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/treeeditbinding.h"
#include "shared/forms/windowfit.h"
#include "shared/forms/windowlayout.h"
#include "shared/hookcheck.h"
#include "shared/hextext.h"
#include "shared/prompter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

using namespace korvan::link;

namespace emudesk {

Emudesk::Emudesk(korvan::Prompter& prompterIn, korvan::Clock& clockIn, QObject* parent)
    : QObject(parent), prompter(prompterIn), clock(clockIn)
{
    createWindows();
    // Every window of its own (not one in the main window's area) is left
    // by Esc, with or without a window manager.
    for (QWidget* w : std::as_const(m_windows))
        if (w != pmainwin && w->isWindow())
            korvan::commands::addCloseKey(w);
    // The windows the View menu opens as a pair ("Watch for check", "8bit
    // watch") close as one.
    korvan::closeTogether(pwatch, pwatchcadx);
    korvan::closeTogether(p8bitwatch, phex);
    moduleplaces = std::make_unique<ModuleWindowPlaces>(pmainwin, pprogram, frameOf(pprogram),
        QList<QWidget*>{pcform1, pcform2, pcform3, pcform4, pcform5, pcform6, pcform7, pcform8, passemblerokerror});
    wireRegisterWindow();
    wireMemoryAndTraceWindows();
    runcontrolui = std::make_unique<RunControlUi>(*this);
    runcontrolui->attach();
    wireLcdWindow(*this);
    wireProgramWindow();
    wireRunControlToShell();
    objdownloadui = std::make_unique<ObjDownloadUi>(*this);
    objdownloadui->attach();
    hexdownloadui = std::make_unique<HexDownloadUi>(*this);
    hexdownloadui->attach();
    romfileui = std::make_unique<RomFileUi>(*this);
    romfileui->attach();
    wireAssembler();
    wireBreakpoints();
    cmodeui = std::make_unique<CModeUi>(*this);
    cmodeui->attach();
    wireUserWatch(*this);
    wireFunctionTest(*this);
    korvan::commands::connectNoCommand(pmainwin, &QWidget::windowTitleChanged, this, &Emudesk::updateCaptionOnBus,
        "the caption the bus shows follows the window's title");
    connect(&bus, &korvan::MessageBus::raiseRequested, this, [this] { showForm(pmainwin); });
    // The IDE of this installation folder, findable from before its window
    // shows (and the start-up's boxes with it): the programmer's ICE command
    // then brings it forward rather than start a second IDE on the same
    // chip, board port and source, and knows that an IDE recorded open in
    // the status file still runs.
    (void)bus.registerCaption(korvan::MessageBus::ideCaption(), prompter); // told in the prompter
    // The menu and tool bars every window of the suite keeps clear of.
    korvan::setMainWindow(pmainwin, &bus);
    checkHooks();
}

void Emudesk::checkHooks()
{
    const ShellHooks& hooks = state.hooks;
    const ProgramWindowLinks& program = pprogram->links;
    const LcdWindowBinding& lcd = pmainlcd->binding();
    const LcdGraphBinding& graph = plcddisplay->binding();
    const FunctionTestLinks& functiontest = pfunctiontest->links();
    const UserWatchLinks& userwatch = puserwatch->links();
    const RegisterWindow& registers = pregister->window();
    Breakpoints& bp = breakpoints->core();
    const std::function<void(const QString&)> lcdreaderMessageSink = lcdreader ? lcdreader->messageSink() : nullptr;
    korvan::requireHooks("emudesk",
        {KORVAN_HOOK(hooks.refreshregisterwindow), KORVAN_HOOK(hooks.loadcprojectatstartup),
            KORVAN_HOOK(hooks.assemblermenuClick), KORVAN_HOOK(hooks.menuobjdownloadClick),
            KORVAN_HOOK(hooks.stopuserwatchrefresh), KORVAN_HOOK(hooks.showbreakpointsonscreen),
            KORVAN_HOOK(hooks.findasmerror), KORVAN_HOOK(hooks.showassemblermessage),
            KORVAN_HOOK(hooks.clearassemblermessages), KORVAN_HOOK(hooks.icecstep),
            KORVAN_HOOK(hooks.refreshmemorywindow), KORVAN_HOOK(hooks.refreshuserwatch),
            KORVAN_HOOK(hooks.filltracetable), KORVAN_HOOK(hooks.showstopinlist),
            KORVAN_HOOK(hooks.showstopincprogram), KORVAN_HOOK(hooks.showstopincmodule),
            KORVAN_HOOK(hooks.lcdgraphrun), KORVAN_HOOK(hooks.startlcdgraph), KORVAN_HOOK(hooks.clearcstopmarks),
            KORVAN_HOOK(hooks.cmodulesloaded), KORVAN_HOOK(hooks.icelink), KORVAN_HOOK(hooks.reloadhexfile),
            KORVAN_HOOK(hooks.userwatchrefresh), KORVAN_HOOK(hooks.startobjandrombuild),
            KORVAN_HOOK(hooks.breakpointsafterassembly), KORVAN_HOOK(hooks.followselectioncopy),
            KORVAN_HOOK(program.showAndRestore),
            KORVAN_HOOK(program.showiceerror), KORVAN_HOOK(program.enableStep),
            KORVAN_HOOK(program.enableCModuleLineBoxes), KORVAN_HOOK(program.cmodulesinuse),
            KORVAN_HOOK(program.togglecmode), KORVAN_HOOK(program.toggleuserwatchbutton),
            KORVAN_HOOK(pwatch->memoryLines), KORVAN_HOOK(pwatch->lcdLines), KORVAN_HOOK(pwatch->showDebugList),
            KORVAN_HOOK(pwatch->selectBinding()->onTreeLabel), KORVAN_HOOK(ppasscount->storepasscount),
            KORVAN_HOOK(ppasscount->focuslisting), KORVAN_HOOK(ppasscount->startbreaksendall),
            KORVAN_HOOK(bp.mapbreakpointtocline), KORVAN_HOOK(bp.showcmarks), KORVAN_HOOK(lcd.prepare),
            KORVAN_HOOK(lcd.graphrun), KORVAN_HOOK(lcd.showgraph), KORVAN_HOOK(lcd.closegraph),
            KORVAN_HOOK(lcd.speedchanged), KORVAN_HOOK(lcdreaderMessageSink), KORVAN_HOOK(graph.chipNode),
            KORVAN_HOOK(graph.saveSelection), KORVAN_HOOK(graph.lcdexevalue), KORVAN_HOOK(graph.chiptype),
            KORVAN_HOOK(graph.chipKeysRead), KORVAN_HOOK(graph.loadOptions), KORVAN_HOOK(graph.optionNode),
            KORVAN_HOOK(functiontest.link), KORVAN_HOOK(functiontest.ticks), KORVAN_HOOK(functiontest.enablelcdrun),
            KORVAN_HOOK(functiontest.disablelcdrun), KORVAN_HOOK(userwatch.programLines),
            KORVAN_HOOK(userwatch.memoryimage), KORVAN_HOOK(userwatch.registerimage),
            KORVAN_HOOK(preaddebug->binding().prepare), KORVAN_HOOK(preadmemory->binding().prepare),
            KORVAN_HOOK(registers.refreshSource()), KORVAN_HOOK(registers.stopProgramCounterSink()),
            KORVAN_HOOK(ptrace->modeSource())});
}

Emudesk::~Emudesk()
{
    // The ICE workers end before the windows go.
    if (state.runcontrol)
        state.runcontrol->shutdown();
    romfileui.reset();
    bus.unregisterAll();
    moduleplaces.reset();
    delete pmainwin;
}

void Emudesk::registerForm(QWidget* form)
{
    // The program keeps every window until it ends: a close only hides it.
    korvan::keepOnClose(form);
    m_windows.append(form);
    m_byName.insert(form->objectName(), form);
    if (form != pmainwin)
        form->installEventFilter(this);
}

bool Emudesk::eventFilter(QObject* watched, QEvent* event)
{
    // As a desktop hands the keyboard to the window that owns the one that
    // closed (the OBJ Download window at the end of its transfer, a window
    // the user closed): without a window manager the keyboard would go
    // nowhere, and the next F5 or F6 with it.
    if (event->type() == QEvent::Hide) {
        auto* w = static_cast<QWidget*>(watched);
        const bool hadKeyboard =
            w->isActiveWindow() || (w->windowHandle() && QGuiApplication::focusWindow() == w->windowHandle());
        if (w->isWindow() && hadKeyboard) {
            QTimer::singleShot(0, this, [this] {
                // Asked of the window system itself: Qt may still count the
                // main window active through the hidden window it owns.
                const QWindow* focus = QGuiApplication::focusWindow();
                if ((!focus || !focus->isVisible()) && pmainwin->isVisible() && pmainwin->windowHandle())
                    pmainwin->windowHandle()->requestActivate();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void Emudesk::addMdiChild(QWidget* form)
{
    // Every window here is reached through its pointer until the program
    // ends (the View items, each stop's read-back): a close of its
    // sub-window hides it, and the next show brings it back as it was.
    QMdiSubWindow* sub = korvan::addKeptSubWindow(pmainwin->mdiArea(), form);
    sub->setObjectName(form->objectName() + QStringLiteral("frame"));
    sub->show();
}

void Emudesk::createWindows()
{
    // The main window first; its creation sets the shared start values
    // before any other window exists.
    pmainwin = new Tpmainwin(*this);
    registerForm(pmainwin);
    pmainwin->FormCreate();
    QWidget* owner = pmainwin;

    auto make = [this](auto* form) {
        registerForm(form);
        return form;
    };
    ptrace = make(new Tptrace(prompter));
    addMdiChild(ptrace);
    pmemory = make(new Tpmemory(prompter));
    addMdiChild(pmemory);
    pprogram = make(new Tpprogram(state, prompter, clock));
    addMdiChild(pprogram);
    pconfigure = make(new Tpconfigure(state, prompter, owner));
    KeyPad = make(new TKeyPad(owner));
    pregister = make(new Tpregister(prompter));
    addMdiChild(pregister);
    pwatch = make(new Tpwatch(state, prompter, owner));
    pdirsettingmain = make(new Tpdirsettingmain(owner));
    plistfile = make(new Tplistfile(prompter, owner));
    pwatchcadx = make(new Tpwatchcadx(prompter, owner));
    pobjandrom = make(new Tpobjandrom(owner));
    pmainlcd = make(new Tpmainlcd(owner));
    plcddisplay = make(new Tplcddisplay(owner));
    preaddebug = make(new Tpreaddebug(owner));
    preadmemory = make(new Tpreadmemory(owner));
    pfunctiontest = make(new Tpfunctiontest(owner));
    ptestpanel = make(new Tptestpanel(owner));
    // The error window comes up with its first message, not at the start:
    // an empty window would only stand behind the main window.
    perrorice = make(new Tperrorice(owner));
    pversionup = make(new Tpversionup(owner));
    ppasscount = make(new Tppasscount(state, prompter, owner));
    pobjdownloadform = make(new Tpobjdownloadform(owner));
    pdebugfind = make(new Tpdebugfind(*pprogram, prompter, owner));
    pdebugerrorfind = make(new Tpdebugerrorfind(*pprogram, prompter, owner));
    pemudesk8bitforotp = make(new Tpemudesk8bitforotp(owner));
    pembeddedselect = make(new Tpembeddedselect(*this, owner));
    prisc8bit = make(new Tprisc8bit(owner));
    pdos = make(new Tpdos(owner));
    plist = make(new Tplist(owner));
    phex = make(new Tphex(owner));
    p8bitwatch = make(new Tp8bitwatch(owner));
    passemblerokerror = make(new Tpassemblerokerror(owner));
    pchex = make(new Tpchex(owner));
    pcconfigure = make(new Tpcconfigure(owner));
    pcprogram = make(new Tpcprogram(owner));
    pcmodule = make(new Tpcmodule(owner));
    pcform1 = make(new Tpcform1(owner));
    pcformn1 = make(new Tpcformn1(owner));
    pcform2 = make(new Tpcform2(owner));
    pcform3 = make(new Tpcform3(owner));
    pcform4 = make(new Tpcform4(owner));
    pcform5 = make(new Tpcform5(owner));
    pcform6 = make(new Tpcform6(owner));
    pcform7 = make(new Tpcform7(owner));
    pcform8 = make(new Tpcform8(owner));
    puserwatch = make(new Tpuserwatch);
    addMdiChild(puserwatch);
    puserwatchselect = make(new Tpuserwatchselect(owner));

    // The tree store's buttons reach the read-back lists and the listing.
    pwatch->memoryLines = [this] { return objview::itemsOf(preadmemory->memoryreadeditbox()); };
    pwatch->lcdLines = [this] { return objview::itemsOf(pmainlcd->lcdreadeditbox()); };
    pwatch->showDebugList = [this](const QStringList& lines) {
        pprogram->loadListing(lines, korvan::encodingOfLines(lines));
        showForm(pprogram);
    };
    // A hand edit of the selection tree (or a move out of it into the
    // holder's tree): the selected chip and its option node are looked up
    // again, so no node the IDE keeps outlives the edit.
    connect(pwatch->selectBinding(), &korvan::TreeEditBinding::treeEdited, this, [this] { findselectedchip(state); });

    // The program window's "embedded" button shows the embedded select window.
    connect(pprogram, &Tpprogram::embeddedbuttonClick, this, [this] { showForm(pembeddedselect); });
}

QWidget* Emudesk::frameOf(QWidget* form) const
{
    if (!form)
        return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

QWidget* Emudesk::cform(int i) const
{
    const std::array<QWidget*, 8> forms = {pcform1, pcform2, pcform3, pcform4, pcform5, pcform6, pcform7, pcform8};
    return i >= 0 && i < 8 ? forms[std::size_t(i)] : nullptr;
}

QWidget* Emudesk::mdiForm(int mdiWindow) const
{
    switch (mdiWindow) {
    case MdiProgram: return pprogram;
    case MdiRegister: return pregister;
    case MdiMemory: return pmemory;
    case MdiTrace: return ptrace;
    case MdiUserWatch: return puserwatch;
    default: return nullptr;
    }
}

void Emudesk::showForm(QWidget* form)
{
    QWidget* frame = frameOf(form);
    if (!frame)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
        // The keys in the main window go to the window shown: its control
        // that had them last, else its first that takes them (the program
        // window's editor), not the first the area's activation finds. A
        // window of its own that has them keeps them.
        QWidget* focus = pmainwin->focusWidget();
        QWidget* target = form->isAncestorOf(focus) || focus == form ? nullptr : keyTarget(form);
        sub->show();
        sub->raise();
        pmainwin->mdiArea()->setActiveSubWindow(sub);
        if (target)
            target->setFocus(Qt::OtherFocusReason);
        return;
    }
    korvan::openWindow(frame);
}

void Emudesk::keysToProgramAfterStart()
{
    QWidget* keys = korvan::keyboardWindow();
    if ((keys && keys != pmainwin) || pmainwin->mdiArea()->activeSubWindow() != frameOf(pprogram))
        return;
    pprogram->programedit()->setFocus(Qt::OtherFocusReason);
}

QWidget* Emudesk::keyTarget(QWidget* form)
{
    if (QWidget* last = form->focusWidget(); last && last->isVisible() && last->isEnabled())
        return last;
    if (form->focusProxy())
        return form->focusProxy();
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}


void Emudesk::showAndRestore(QWidget* form)
{
    QWidget* frame = frameOf(form);
    if (frame && frame->isMinimized())
        frame->showNormal();
    showForm(form);
}

QObject* Emudesk::control(QWidget* form, const QString& name) const
{
    if (!form)
        return nullptr;
    const QList<QObject*> found = form->findChildren<QObject*>(name);
    for (QObject* o : found) {
        // The window that owns the object: the nearest registered window.
        for (QObject* p = o->parent(); p; p = p->parent()) {
            auto* w = qobject_cast<QWidget*>(p);
            if (w && m_byName.value(w->objectName()) == w) {
                if (w == form)
                    return o;
                break;
            }
        }
    }
    return nullptr;
}

void Emudesk::apply(const ControlChanges& changes)
{
    for (const ControlChange& c : changes) {
        QWidget* f = form(c.window);
        QObject* o = c.control.isEmpty() ? f : control(f, c.control);
        if (!o) {
            missingControls.append(c.window + QLatin1Char('.') + c.control);
            continue;
        }
        auto* action = qobject_cast<QAction*>(o);
        switch (c.kind) {
        case ControlChange::Enabled:
            controlwrites::setEnabled(o, c.flag);
            break;
        case ControlChange::Visible:
            if (o == f)
                frameOf(f)->setVisible(c.flag);
            else
                controlwrites::setVisible(o, c.flag);
            break;
        case ControlChange::Checked:
            if (auto* b = qobject_cast<QAbstractButton*>(o))
                b->setChecked(c.flag);
            else if (action)
                action->setChecked(c.flag);
            break;
        case ControlChange::Text:
            if (o == f)
                f->setWindowTitle(c.text);
            else
                controlwrites::setText(o, c.text);
            break;
        case ControlChange::Lines:
            controlwrites::setLines(o, c.lines);
            break;
        }
    }
}

// --- start-up view -------------------------------------------------------------

void Emudesk::showThenHide(const QStringList& names)
{
    // The windows go through their first show without reaching the screen:
    // nothing flashes, and the keyboard stays where it was.
    for (const QString& name : names)
        korvan::showThenHideOffScreen(frameOf(form(name)));
}

void Emudesk::showMainWindow()
{
    pmainwin->show();
}

void Emudesk::maximiseMainWindow()
{
    // The main window covers the screen (with or without a window manager,
    // so its child windows have the room they are laid out for), below the
    // bars of the programs that run, the programmer's bar that started it
    // among them: they stay in reach.
    korvan::fillRoomBelowBars(pmainwin);
    // In front of any window shown before it (the others come up when they
    // have something to show), and with the keyboard, as a desktop gives it
    // to the window of a program just started: in the program window's
    // editor, in front of the other child windows before their places come
    // back (a window a later step opens, a C module window, takes it on).
    korvan::openWindow(pmainwin);
    showForm(pprogram);
}

void Emudesk::restoreCWindow(int i, const WindowPlace& place)
{
    QWidget* w = cform(i);
    if (!w || !place.valid)
        return;
    // The C windows are hidden: their state waits for their next show.
    if (place.maximise()) {
        w->setWindowState(Qt::WindowMaximized);
    } else if (place.minimise()) {
        w->setWindowState(Qt::WindowMinimized);
    } else if (place.geometry) {
        w->setWindowState(Qt::WindowNoState);
        w->move(place.geometry->left, place.geometry->top);
        w->resize(place.geometry->width, place.geometry->height);
    }
}

void Emudesk::restoreMdiWindow(int mdiWindow, const WindowPlace& place)
{
    QWidget* frame = frameOf(mdiForm(mdiWindow));
    if (!frame || !place.valid)
        return;
    if (place.minimise()) {
        frame->showMinimized();
        return;
    }
    // The place saved is the window's own, as a layout command's is: the
    // fitting keeps it and grows the window only where its texts need more
    // room (grown from its designed size, a tiled window came to lie over
    // its neighbour's title bar, and the start took the tiling for a pile).
    if (place.geometry)
        korvan::placeAsLaidOut(frame,
            QRect(place.geometry->left, place.geometry->top, place.geometry->width, place.geometry->height));
    if (place.maximise())
        frame->showMaximized();
}

void Emudesk::spreadPiledMdiWindows()
{
    korvan::spreadPiledSubWindows(pmainwin->mdiArea());
}

void Emudesk::fitProgramEditor()
{
    pprogram->setEditorHeight(frameOf(pprogram)->height() / 2 + 5);
}

void Emudesk::resizeWindow(const QString& window, int width, int height)
{
    if (QWidget* w = frameOf(form(window)))
        w->resize(width, height);
}

void Emudesk::setMainCaption(const QString& caption)
{
    pmainwin->setWindowTitle(caption);
}

void Emudesk::setProgramText(const EditorSource& source)
{
    // Every text the program editor is given comes through here, with the
    // file it came from: what a Save may write over.
    state.editorsource = source;
    pprogram->programedit()->setPlainText(programTextFromBytes(source.bytes));
    pprogram->programedit()->document()->setModified(false);
}

void Emudesk::setTraceRamLayout()
{
    ptrace->setFieldVisible(QStringLiteral("NMIB"), false);
    ptrace->setFieldLabel(QStringLiteral("RWB"), QStringLiteral("RAM ADDRESS"));
    ptrace->setFieldLabel(QStringLiteral("IRQB"), QStringLiteral("RAM DATA"));
}

void Emudesk::refreshRegisterWindow()
{
    pregister->registergrid()->setEnabled(false);
    callHook(state.hooks.refreshregisterwindow);
    pregister->registergrid()->setEnabled(true);
}

void Emudesk::wireRegisterWindow()
{
    // The refresh reads the chip's mode and the images on the thread that
    // asks for it; the register window writes its rows on its own thread.
    pregister->setRefreshSource([this] {
        RegisterRefreshInput input;
        input.modes.chiptype = state.chiptype;
        input.modes.bodytype1mode = state.bodytype1mode == 1;
        input.modes.risc8bitmode = state.risc8bitmode != 0;
        input.modes.fsrseriestext = state.fsrseriestext;
        input.images = targetimages;
        return input;
    });
    pregister->setStopProgramCounterSink([this](int pc) {
        if (auto* text = pprogram->findChild<QLabel*>(QStringLiteral("programcounterstatictext")))
            text->setText(stopaddresstext(pc));
    });
    state.hooks.refreshregisterwindow = [this] { state.stopprogramcounter = pregister->refreshregisterwindow(); };
}

void Emudesk::wireMemoryAndTraceWindows()
{
    // refreshmemorywindow: the memory grid hidden around the fill; the
    // copies the chip makes inside the image stay there for the register
    // window and the user watch, which are refreshed after it.
    state.hooks.refreshmemorywindow = [this] {
        pmemory->memorygrid()->setVisible(false);
        pmemory->refreshmemorywindow(targetimages.memoryimage, state.chiptype);
        pmemory->memorygrid()->setVisible(true);
    };
    ptrace->setModeSource([this] {
        if (state.bodytype1mode == 1)
            return TraceMode::Body8bit;
        return state.risc8bitmode != 0 ? TraceMode::Risc8bit : TraceMode::FourBit;
    });
    // filltracetable: from the trace buffer and the debug block that the
    // trace run's reads left in the run control.
    state.hooks.filltracetable = [this] {
        if (!state.runcontrol)
            return;
        const ReadBackImages& images = state.runcontrol->images();
        std::vector<int> tracebuffer = images.tracebuffer();
        ptrace->filltracetable(tracebuffer, images.debugstateblock(), state.traceoption);
    };
}

void Emudesk::wireAssembler()
{
    prisc8bit->bind(&prompter, &clock, pdos, phex);
    AssemblerWindows w;
    w.pmainwin = pmainwin;
    w.pprogram = pprogram;
    w.plistfile = plistfile;
    w.pwatchcadx = pwatchcadx;
    w.pobjandrom = pobjandrom;
    w.pobjdownloadform = pobjdownloadform;
    w.pconfigure = pconfigure;
    w.perrorice = perrorice;
    w.pversionup = pversionup;
    w.p8bitwatch = p8bitwatch;
    w.prisc8bit = prisc8bit;
    w.pdos = pdos;
    w.phex = phex;
    w.passemblerokerror = passemblerokerror;
    assembler = std::make_unique<AssemblerMenu>(
        state, prompter, clock, w, [this](const QString& folder) { pdirsettingmain->showDirectory(folder); },
        [this] {
            pmainwin->menusaveasClick();
            return !state.programfilepath.isEmpty();
        });
    state.hooks.assemblermenuClick = [this] { assembler->assemblermenuClick(); };
    // "Find asm error" and the program window's goto routines search through
    // the assembler's error locator.
    state.hooks.findasmerror = [this](AsmErrorSearch search) { assembler->locator().run(search); };
    state.hooks.showassemblermessage = [this](const QString& text) {
        showForm(passemblerokerror);
        passemblerokerror->showassemblermessage(text);
    };
    state.hooks.clearassemblermessages = [this] { passemblerokerror->clearLines(); };
}

void Emudesk::wireRunControlToShell()
{
    // The Configure window's port test opens and closes the ICE actions' own
    // port.
    state.hooks.icelink = [this]() -> PortLink* { return state.runcontrol ? &state.runcontrol->link() : nullptr; };
    // The close asks the ICE reads to stop (their stop flags) and waits for
    // the workers; the reset threads end on their own within their limits.
    state.workers.add(
        QStringLiteral("ICE workers"),
        [this] { return state.runcontrol && state.runcontrol->workers().running() > 0; },
        [this] {
            if (RunControl* rc = state.runcontrol.get()) {
                rc->readback().debugreadstop = 1;
                rc->readback().tracereadstop = 1;
                rc->readback().memoryreadstop = 1;
            }
        });
}

void Emudesk::loadCProject()
{
    callHook(state.hooks.loadcprojectatstartup);
}

void Emudesk::updateCaptionOnBus(const QString& caption)
{
    // Other programs find emudesk by its caption (and the programmer by the
    // IDE's name, which stays).
    if (!m_busCaption.isEmpty())
        bus.unregisterCaption(m_busCaption);
    m_busCaption.clear();
    if (!caption.isEmpty() && bus.registerCaption(caption, prompter))
        m_busCaption = caption;
}

} // namespace emudesk
