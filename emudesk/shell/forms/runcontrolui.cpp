/*
 * Turns the run commands into requests to the run control and plays its answers back into the
 * windows. attach() makes the run control; until then the command handlers do nothing. A handler
 * gathers its request from the widgets and the state, and the changes come back through post() and
 * the error window calls. Those go through onUiThread(), which holds work from other threads in a
 * mutex-guarded list until the UI thread takes it. apply() then writes each change to its control
 * or leaves it to runCall(), which copies the target's images over before it refreshes the windows
 * built from them.
 */
#include "emudesk/shell/forms/runcontrolui.h"

#include "emudesk/shell/forms/controlwrites.h"

#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/debugwin/stopline.h"

#include "shared/forms/linedoors.h"
#include "emudesk/icelink/icecontrols.h"
#include "emudesk/shell/forms/allwindows.h"

#include "shared/forms/commanddoors.h"
#include "emudesk/shell/runbinding.h"

#include "shared/clock.h"
#include "shared/prompter.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>

#include <algorithm>

namespace emudesk {

RunControlUi::RunControlUi(Emudesk& desk) : QObject(nullptr), m_desk(desk) {}

RunControlUi::~RunControlUi()
{
    // The run control posts to this object: it goes first.
    m_desk.state.runcontrol.reset();
}

void RunControlUi::attach()
{
    // The commands that would start another read are shut while a command
    // holds the line.
    m_doors = new korvan::LineDoors(
        linedoors(),
        [this](const QString& window, const QString& name) -> QAction* {
            return korvan::commands::commandOf(m_desk.control(m_desk.form(window), name));
        },
        this);
    // This object is passed twice because it fills two roles for the run control. It must exist
    // before the commands below are bound, and its destruction comes first in the destructor.
    m_desk.state.runcontrol = std::make_unique<RunControl>(m_desk.clock, runFlags(m_desk.state), *this, *this);
    RunControl* rc = m_desk.state.runcontrol.get();

    // The menu item and the tool button of a run command are one action:
    // one handler, once.
    const auto bindPair = [this](const QStringList& names, void (RunControlUi::*handler)()) {
        // Two names may lead to the same action. Bound twice, one press would run the handler
        // twice, so the second name is skipped, as is a name the main window has no action for.
        QSet<QAction*> bound;
        for (const QString& name : names) {
            QAction* a = m_desk.pmainwin->item(name);
            if (a && !bound.contains(a)) {
                bound.insert(a);
                korvan::commands::onRun(a, this, handler);
            }
        }
    };
    bindPair(runcommand::reset, &RunControlUi::menuresetClick);
    bindPair(runcommand::go, &RunControlUi::menugoClick);
    bindPair(runcommand::stop, &RunControlUi::menustopClick);
    bindPair(runcommand::tracego, &RunControlUi::menuruntostopClick);
    bindPair(runcommand::step, &RunControlUi::menustepintoClick);
    bindPair(runcommand::viewfocus, &RunControlUi::menuviewfocusClick);
    m_desk.state.hooks.icecstep = [this] { icecstep(); };
    // The close leaves a running Go or Trace Go loop without another frame.
    Emudesk* desk = &m_desk;
    // Both functions look the run control up again at each call instead of keeping rc, so they
    // still work after the destructor has reset it: the first then says nothing is running and the
    // second does nothing.
    m_desk.state.workers.add(
        QStringLiteral("Go and Trace Go"),
        [desk] { return desk->state.runcontrol && desk->state.runcontrol->runthreadrunning(); },
        [desk] {
            if (RunControl* r = desk->state.runcontrol.get())
                r->abandonruns();
        });

    IceBinding binding;
    binding.runcontrol = rc;
    binding.prompter = &m_desk.prompter;
    // The two read windows prepare their commands by the same way as the run commands, so they too
    // get the port and chip as they are at that moment.
    binding.prepare = [this] { return prepareCommand(); };
    m_desk.preaddebug->bind(binding);
    m_desk.preadmemory->bind(binding);
}

// --- the view --------------------------------------------------------------------

void RunControlUi::onUiThread(std::function<void()> fn)
{
    // On the UI thread fn has run by the time this returns; from any other thread it is only put
    // in the list, and the caller goes on without waiting.
    if (QThread::currentThread() == thread()) {
        // What a worker handed over before comes first.
        takeHandedOver();
        fn();
        return;
    }
    QMutexLocker lock(&m_handMutex);
    m_handedOver.push_back(std::move(fn));
    // One queued call serves all that gathers before it runs. If a worker hands over three
    // functions while the UI thread is busy, the first schedules the call, the other two return
    // here, and the one call runs all three in order.
    if (m_handScheduled)
        return;
    m_handScheduled = true;
    QMetaObject::invokeMethod(this, &RunControlUi::takeHandedOver, Qt::QueuedConnection);
}

void RunControlUi::takeHandedOver()
{
    // The list is swapped out under the lock and run after it is released. A function that itself
    // calls onUiThread() takes the same mutex, which would deadlock if it were still held, and
    // workers need not wait for the window updates. The flag is cleared under the same lock, so a
    // later hand-over schedules a new call. A call that finds the list already emptied does
    // nothing.
    std::vector<std::function<void()>> taken;
    {
        QMutexLocker lock(&m_handMutex);
        taken.swap(m_handedOver);
        m_handScheduled = false;
    }
    for (const std::function<void()>& fn : taken)
        fn();
}

void RunControlUi::post(const UiChanges& changes)
{
    // The changes are captured by value, since the caller's list may be gone when the UI thread
    // gets to them.
    onUiThread([this, changes] { apply(changes); });
}

void RunControlUi::clearIceErrors()
{
    // In order with the other changes: both are taken on the UI thread in
    // the order they were posted.
    onUiThread([this] { m_desk.perrorice->clearIceErrors(); });
}

void RunControlUi::showIceError(const QString& text)
{
    onUiThread([this, text] { m_desk.perrorice->showIceError(text); });
}

void RunControlUi::showIceNote(const QString& text)
{
    onUiThread([this, text] { m_desk.perrorice->showIceNote(text); });
}

QObject* RunControlUi::find(const UiChange& change) const
{
    QWidget* form = m_desk.form(change.window);
    if (!form)
        return nullptr;
    // An empty control name means the window itself; apply() relies on this when it compares the
    // object found with the form.
    return change.control.isEmpty() ? form : m_desk.control(form, change.control);
}

void RunControlUi::apply(const UiChanges& changes)
{
    // Changes are taken strictly in list order, calls included, so a call sees the controls as the
    // changes before it left them.
    for (const UiChange& c : changes) {
        if (c.kind == UiChange::Call) {
            runCall(c);
            continue;
        }
        QObject* o = find(c);
        if (!o)
            continue; // a control of a window built later
        QWidget* form = m_desk.form(c.window);
        auto* widget = qobject_cast<QWidget*>(o);
        switch (c.kind) {
        case UiChange::Enabled:
            // A command the line shuts keeps the write for when it is free.
            if (QAction* command = korvan::commands::commandOf(o); command && m_doors && m_doors->keep(command, c.flag))
                break;
            controlwrites::setEnabled(o, c.flag);
            break;
        // A window is shown or hidden by its frame, a control by itself.
        case UiChange::Visible:
            if (o == form)
                m_desk.frameOf(form)->setVisible(c.flag);
            else
                controlwrites::setVisible(o, c.flag);
            break;
        case UiChange::Text:
            if (o == form)
                form->setWindowTitle(c.text);
            else
                controlwrites::setText(o, c.text);
            break;
        case UiChange::Lines:
            controlwrites::setLines(o, c.lines);
            break;
        // An empty list must not reach the text edits: joined it gives an empty string, and
        // appending that would still add a blank paragraph.
        case UiChange::AppendLines:
            if (auto* l = qobject_cast<QListWidget*>(o)) {
                l->addItems(c.lines);
            } else if (c.lines.isEmpty()) {
                // Nothing to add.
            } else if (auto* t = qobject_cast<QTextEdit*>(o)) {
                // All the lines in one step: one paragraph each, as appended
                // one by one.
                t->append(c.lines.join(QLatin1Char('\n')));
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
                p->appendPlainText(c.lines.join(QLatin1Char('\n')));
            }
            break;
        case UiChange::Value:
            if (auto* bar = qobject_cast<QProgressBar*>(o))
                bar->setValue(c.value);
            break;
        case UiChange::Front:
            if (widget) {
                // A page of a tab widget sits in the tab widget's inner stack, so the tab widget
                // is the grandparent. A page of a plain stack is made current there, and a widget
                // with neither is raised among its siblings.
                auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
                auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
                if (tabs)
                    tabs->setCurrentWidget(widget);
                else if (stack)
                    stack->setCurrentWidget(widget);
                else
                    widget->raise();
            }
            break;
        // Calls were handled before the switch; the case is here to name every kind.
        case UiChange::Call:
            break;
        }
    }
}

void RunControlUi::runCall(const UiChange& c)
{
    EmudeskState& s = m_desk.state;
    switch (c.call) {
    case UiCall::StopUserWatchRefresh:
        callHook(s.hooks.stopuserwatchrefresh);
        break;
    case UiCall::BoardSlotsCleared:
        if (m_desk.breakpoints)
            m_desk.breakpoints->core().boardslotscleared(c.value);
        break;
    // The images are brought over first, so the last refresh shows what was read before the
    // failure; only then is the refreshing stopped.
    case UiCall::WatchReadFailed:
        syncTargetImages();
        callHook(s.hooks.refreshuserwatch);
        callHook(s.hooks.stopuserwatchrefresh);
        break;
    case UiCall::FocusListing:
        m_desk.pprogram->debuglistbox()->setFocus();
        break;
    case UiCall::ShowThenHide:
        m_desk.showThenHide({c.window});
        break;
    case UiCall::ClearCStopMarks:
        callHook(s.hooks.clearcstopmarks);
        break;
    case UiCall::LcdGraphRun:
        callHook(s.hooks.lcdgraphrun);
        break;
    case UiCall::StartLcdGraph:
        callHook(s.hooks.startlcdgraph);
        break;
    case UiCall::RefreshDebugWindows:
        syncTargetImages();
        callHook(s.hooks.refreshmemorywindow);
        m_desk.refreshRegisterWindow();
        callHook(s.hooks.refreshuserwatch);
        break;
    case UiCall::RefreshMemoryWindow:
        syncTargetImages();
        callHook(s.hooks.refreshmemorywindow);
        break;
    case UiCall::FillTraceTable: {
        QWidget* grid = m_desk.ptrace->tracegrid();
        // isVisibleTo gives the grid's own setting even while the trace window is closed.
        // isVisible would be false then, and the grid would stay hidden when the window is next
        // opened. Hiding it during the fill spares a repaint for each change.
        const bool shown = grid->isVisibleTo(m_desk.ptrace);
        grid->setVisible(false);
        callHook(s.hooks.filltracetable);
        grid->setVisible(shown);
        break;
    }
    case UiCall::ShowStopLine:
        showstopline();
        break;
    case UiCall::ShowStopLineAfterStep:
        // The pending mark is cleared only after the line is shown, so whoever waits on it finds
        // the views up to date.
        showstopline();
        s.steprefreshpending = 0;
        break;
    case UiCall::ProgramWindowToTop: {
        // One maximised window among these four is enough to leave the order of the windows alone.
        bool maximised = false;
        for (QWidget* w : {static_cast<QWidget*>(m_desk.pprogram), static_cast<QWidget*>(m_desk.pregister),
                 static_cast<QWidget*>(m_desk.pmemory), static_cast<QWidget*>(m_desk.ptrace)})
            maximised = maximised || m_desk.frameOf(w)->isMaximized();
        if (!maximised)
            m_desk.showForm(m_desk.pprogram);
        break;
    }
    case UiCall::ArmBreakClear:
        // Done once. While assembleok is not 1 the mark stays 0, so a later call can still do it.
        if (s.breakclearenabledonce == 0 && s.assembleok.load() == 1) {
            if (QAction* a = m_desk.pmainwin->item(QStringLiteral("menuinsert")))
                a->setEnabled(false);
            if (QAction* a = m_desk.pmainwin->item(QStringLiteral("menubreakclear")))
                a->setEnabled(true);
            s.breakclearenabledonce = 1;
        }
        break;
    case UiCall::SaveFailed:
        korvan::prompts::saveFailed(m_desk.prompter, c.text);
        break;
    case UiCall::LineHeld:
        // Free gives false and false, which opens the commands; GivesWay gives true and true; any
        // other state gives true and false, shut without giving way.
        if (m_doors)
            m_doors->setState(LineState(c.value) != LineState::Free, LineState(c.value) == LineState::GivesWay);
        break;
    }
}

void RunControlUi::syncTargetImages()
{
    // The windows are built from the program's images, which the UI thread
    // owns; the reads left theirs in the run control's.
    const RunControl* rc = m_desk.state.runcontrol.get();
    if (!rc)
        return;
    const ReadBackImages& from = rc->images();
    TargetImages& to = m_desk.targetimages;
    // This block is copied whole, so the destination must be at least as long as the source; the
    // two copies below stop at the shorter side.
    const auto debug = from.debugstateblock();
    std::copy(debug.begin(), debug.end(), to.debugstateblock.begin());
    const std::vector<int> regs = from.registerimage();
    // With 16 values read and room for 32, the first 16 are replaced and the rest keep what they
    // held.
    std::copy_n(regs.begin(), std::min(regs.size(), to.registerimage.size()), to.registerimage.begin());
    const std::vector<int> memory = from.memoryimage();
    std::copy_n(memory.begin(), std::min(memory.size(), to.memoryimage.size()), to.memoryimage.begin());
}

// Chooses the views that take part in showing a stop. stoplineshows() decides for an ordinary
// stop; a stop without a place also goes to the views that may still carry an older mark.
void RunControlUi::showstopline()
{
    const EmudeskState& s = m_desk.state;
    StopLineFacts facts;
    facts.cmode = cmode();
    facts.clistfound = s.clistmissing == 0;
    facts.cprogramfound = s.cprogrammissing == 0;
    facts.prodisplay = s.cprodisplay == 1;
    facts.txtdisplay = s.ctxtdisplay == 1;
    facts.cmodulesloaded = s.hooks.cmodulesloaded && s.hooks.cmodulesloaded();
    facts.optioninc = s.optioninctext == QLatin1String("1");
    const StopLineShows shows = stoplineshows(facts);
    // A stop with no place (a program counter the read-back did not bring,
    // or one no listing line holds) marks no line in any view: each view
    // clears what an earlier stop marked there, and the listing's display
    // tells an unlisted one.
    const int pc = s.stopprogramcounter.load();
    // The negative test comes first, so no address text is made for a missing counter. With pc at
    // -1 the search is skipped; with an address the listing lacks, findstopline returns a negative
    // number. Either way noplace is true and the listing's hook runs whatever shows.inlist says.
    const bool noplace = pc < 0
        || findstopline(m_desk.pprogram->listing(), m_desk.pprogram->shownKind(), stopaddresstext(pc)) < 0;
    if (shows.incprogram || (noplace && facts.cmode))
        callHook(s.hooks.showstopincprogram);
    if (shows.inlist || noplace)
        callHook(s.hooks.showstopinlist);
    if (shows.incmodule || (noplace && facts.cmodulesloaded))
        callHook(s.hooks.showstopincmodule);
}

// --- commands ----------------------------------------------------------------------

bool RunControlUi::cmode() const
{
    // C mode is read from the button's own setting relative to the program window, so the answer
    // holds while that window is closed.
    return m_desk.pprogram->hexcodeincbutton()->isVisibleTo(m_desk.pprogram);
}

// Every request passes through here, so a port changed in the settings is in force from the next
// command on. The chip facts are read even without a run control.
ChipFacts RunControlUi::prepareCommand()
{
    if (m_desk.state.runcontrol)
        m_desk.state.runcontrol->link().setComport(m_desk.state.icelink.comport);
    return readChipFacts(m_desk.state);
}

ResetRequest RunControlUi::resetRequest()
{
    ResetRequest r;
    r.chip = prepareCommand();
    r.traceoption = m_desk.state.traceoption;
    r.cmode = cmode();
    // Loaded modules count only in C mode, and the hook is tested first because calling an empty
    // std::function throws.
    r.cmodulesloaded = r.cmode && m_desk.state.hooks.cmodulesloaded && m_desk.state.hooks.cmodulesloaded();
    // Slots whose content is not known are emptied before the target runs.
    r.clearbreakslots = m_desk.breakpoints ? m_desk.breakpoints->core().slotstoclear() : 0;
    return r;
}

RunRequest RunControlUi::runRequest()
{
    RunRequest r;
    r.chip = prepareCommand();
    r.traceoption = m_desk.state.traceoption;
    r.lcdrunoption = m_desk.state.lcdrunoption;
    r.cmode = cmode();
    r.cmodulesloaded = r.cmode && m_desk.state.hooks.cmodulesloaded && m_desk.state.hooks.cmodulesloaded();
    // The run may ask for a box from a worker, where no widget may be touched. The texts are
    // copied and the box is opened on the UI thread; a worker does not wait for the answer.
    r.messagebox = [this](const QString& caption, const QString& text) {
        onUiThread([this, caption, text] {
            m_desk.prompter.messageBox(korvan::Prompter::NoIcon, caption, text, korvan::Prompter::Ok);
        });
    };
    return r;
}

void RunControlUi::menuresetClick()
{
    if (m_desk.state.runcontrol)
        (void)m_desk.state.runcontrol->menuresetClick(resetRequest()); // a refusal is told by the command
}

void RunControlUi::menugoClick()
{
    if (m_desk.state.runcontrol)
        (void)m_desk.state.runcontrol->menugoClick(runRequest()); // a refusal is told by the command
}

void RunControlUi::menustopClick()
{
    if (m_desk.state.runcontrol)
        (void)m_desk.state.runcontrol->menustopClick(); // a refusal is told by the command
}

void RunControlUi::menuruntostopClick()
{
    if (m_desk.state.runcontrol)
        (void)m_desk.state.runcontrol->menuruntostopClick(runRequest()); // a refusal is told by the command
}

void RunControlUi::menustepintoClick()
{
    if (!m_desk.state.runcontrol)
        return;
    // The one outcome told here: the step was turned away because the LCD is being read, and the
    // user is asked to close its display.
    if (m_desk.state.runcontrol->menustepintoClick(runRequest()) == StepStart::LcdReading)
        m_desk.prompter.showMessage(runtexts::closeLcdDisplay);
}

void RunControlUi::menuviewfocusClick()
{
    if (m_desk.state.runcontrol)
        (void)m_desk.state.runcontrol->menuviewfocusClick(); // a refusal is told by the command
}

void RunControlUi::icecstep()
{
    if (!m_desk.state.runcontrol)
        return;
    CStepFacts facts;
    facts.listing = m_desk.pprogram->listing().lines();
    // The listing is the C list (or text) file as it was loaded.
    facts.clistlines = facts.listing;
    facts.clistmissing = m_desk.state.clistmissing != 0;
    // The address of the live counter is handed over, not its present value, so a read through it
    // during the step gives the stop of that moment. The state must therefore outlive the step.
    facts.stopprogramcounter = &m_desk.state.stopprogramcounter;
    m_desk.state.runcontrol->icecstep(runRequest(), facts);
}

} // namespace emudesk
