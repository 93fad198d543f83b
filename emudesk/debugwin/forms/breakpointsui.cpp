/*
 * Binds the breakpoint core to the program window and the pass-count window in both directions.
 * Going in, listing clicks, listing loads, timer ticks and the pass-count window's requests are
 * forwarded to the core. Coming back, the core reaches the widgets only through the BreakpointView
 * overrides, which read and change the listing, timer, rows and message boxes directly. No copy of
 * the listing or its selection is kept here, so each answer reflects the widget at that moment.
 */
#include "emudesk/debugwin/forms/breakpointsui.h"

#include "shared/forms/commanddoors.h"

#include "emudesk/debugwin/forms/listingfindform.h"
#include "emudesk/debugwin/forms/tppasscount.h"
#include "emudesk/debugwin/forms/tpprogram.h"

#include "shared/prompter.h"

#include <QListWidget>
#include <QTimer>

namespace emudesk {

// m_core is declared after the three references, so they are already bound when the core receives
// *this as its view.
BreakpointsUi::BreakpointsUi(EmudeskState& state, RunControl& runcontrol, Tpprogram& program,
    Tppasscount& passcount, korvan::Prompter& prompter, QObject* parent)
    : QObject(parent), m_program(program), m_passcount(passcount), m_prompter(prompter),
      m_core(std::make_unique<Breakpoints>(state, runcontrol, *this))
{
    // The listing kind is read when the click arrives, not when the connection is made, so it
    // matches what is shown then.
    connect(&m_program, &Tpprogram::debuglistboxMouseDown, this,
        [this](int line) { m_core->debuglistboxMouseDown(line, m_program.shownKind()); });
    // Every load of the listing marks the table's breakpoints on it.
    connect(&m_program, &Tpprogram::listingLoaded, this, [this] { m_core->followlisting(); });
    korvan::commands::connectNoCommand(m_program.timergo(), &QTimer::timeout, this, [this] { m_core->timergoTimer(); },
        "the pace of a run: its stop line shown");
    m_passcount.storepasscount = [this](int slot, qint64 count) { m_core->storepasscount(slot, count); };
    m_passcount.focuslisting = [this] { m_program.debuglistbox()->setFocus(); };
    m_passcount.startbreaksendall = [this] { (void)m_core->startbreaksendall(); /* a refused send is told in the error window */ };
}

// The windows may be gone already (they go with the main window).
BreakpointsUi::~BreakpointsUi() = default;

int BreakpointsUi::listingCount() const
{
    return m_program.debuglistbox()->count();
}

ListingKind BreakpointsUi::listingKind() const
{
    return m_program.shownKind();
}

// A line outside the list has no item and reads as empty text, the same as a blank line.
QString BreakpointsUi::listingLine(int line) const
{
    const QListWidgetItem* item = m_program.debuglistbox()->item(line);
    return item ? item->text() : QString();
}

bool BreakpointsUi::lineSelected(int line) const
{
    const QListWidgetItem* item = m_program.debuglistbox()->item(line);
    return item && item->isSelected();
}

void BreakpointsUi::setLineSelected(int line, bool selected)
{
    if (QListWidgetItem* item = m_program.debuglistbox()->item(line))
        item->setSelected(selected);
}

void BreakpointsUi::deselectAllLines()
{
    m_program.debuglistbox()->clearSelection();
}

void BreakpointsUi::setListingEnabled(bool enabled)
{
    m_program.debuglistbox()->setEnabled(enabled);
}

void BreakpointsUi::setClickTimer(bool on)
{
    // Starting a timer that already runs begins its interval again, so repeated calls with true
    // push the next tick back.
    if (on)
        m_program.timergo()->start();
    else
        m_program.timergo()->stop();
}

void BreakpointsUi::setFindStartLine(int line)
{
    // A null find window is skipped, and the line is not remembered for it here.
    for (ListingFindForm* f : {m_program.debugfind(), m_program.debugerrorfind()})
        if (f)
            f->setStartLine(line);
}

void BreakpointsUi::setPassCountRow(int slot, const QString& address, const QString& passcount)
{
    m_passcount.setRow(slot, address, passcount);
}

void BreakpointsUi::message(const QString& caption, const QString& text)
{
    if (caption.isEmpty())
        m_prompter.showMessage(text);
    else
        m_prompter.messageBox(korvan::Prompter::NoIcon, caption, text, korvan::Prompter::Ok);
}

} // namespace emudesk
