/*
 * Builds the window for reading back debug and trace data and turns its three commands into calls
 * on the bound RunControl. Each command exists as a menu item and as a button tied to that item,
 * so both end in the same slot. The slots do nothing until a binding is set. The two upload
 * commands first run the binding's optional prepare step, and the debug upload also builds its
 * settings from the chip facts and the run flags. Only the debug upload reports a refusal in a
 * message box.
 */
#include "emudesk/icelink/forms/tpreaddebug.h"

#include "emudesk/icelink/forms/objtransferview.h"

#include "link/icetexts.h"
#include "emudesk/icelink/readbacktexts.h"

#include "shared/forms/commanddoors.h"
#include "shared/prompter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace korvan::link;

namespace emudesk {

using objview::named;

Tpreaddebug::Tpreaddebug(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("preaddebug"));
    setWindowTitle(QStringLiteral("Read Debug and Trace"));
    resize(696, 475);

    QMenu* upload = korvan::commands::addMenu(menuBar(), QStringLiteral("uploaddatamenu"), QString(),
        QStringLiteral("Upload Data     "));
    m_subuploaddebugdata =
        korvan::commands::addItem(upload, QStringLiteral("subuploaddebugdata"), QStringLiteral("Upload Debug Data"));
    m_subuploadtracedata =
        korvan::commands::addItem(upload, QStringLiteral("subuploadtracedata"), QStringLiteral("Upload Trace Data"));
    m_subuploaddatastop =
        korvan::commands::addItem(upload, QStringLiteral("subuploaddatastop"), QStringLiteral("Upload Data Stop"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* buttons = new QHBoxLayout;
    m_uploaddebugdatabutton = named(new QPushButton(QStringLiteral("Upload Debug Data"), central), "uploaddebugdatabutton");
    m_uploaddatastopbutton = named(new QPushButton(QStringLiteral("Upload Data Stop"), central), "uploaddatastopbutton");
    m_uploadtracedatabutton = named(new QPushButton(QStringLiteral("Upload Trace Data"), central), "uploadtracedatabutton");
    buttons->addWidget(m_uploaddebugdatabutton);
    buttons->addWidget(m_uploaddatastopbutton);
    buttons->addWidget(m_uploadtracedatabutton);
    // The stretch takes up the spare width, which keeps the three buttons together at the left.
    buttons->addStretch();
    layout->addLayout(buttons);

    m_pagedebugtrace = named(new QTabWidget(central), "pagedebugtrace");
    // Made without a parent, as addTab gives the sheet to the tab widget; the panels below can
    // then be built inside it.
    auto* sheet = named(new QWidget, "uploaddebugtracesheet");
    m_pagedebugtrace->addTab(sheet, QStringLiteral("Debug and Trace "));
    layout->addWidget(m_pagedebugtrace);

    auto* sheetLayout = new QVBoxLayout(sheet);
    auto* top = named(new QWidget(sheet), "readdebugtoppanel");
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_readdebuguplabel = named(new QLabel(QStringLiteral("0H"), top), "readdebuguplabel");
    m_readdebugprogress = objview::progressBar(top, QStringLiteral("readdebugprogress"));
    topLayout->addWidget(m_readdebuguplabel);
    // The stretch factor of 1 gives the progress bar the width that the label leaves over.
    topLayout->addWidget(m_readdebugprogress, 1);
    sheetLayout->addWidget(top);

    // Each list lies over its edit, in the same place.
    auto* panes = new QHBoxLayout;
    const objview::ReadPane debug = objview::buildReadPane(
        sheet, QStringLiteral("debugreadpanel"), QStringLiteral("debugreadeditbox"), QStringLiteral("debugreadedit"));
    m_debugplace = debug.place;
    m_debugreadeditbox = debug.box;
    m_debugreadedit = debug.view;
    const objview::ReadPane trace = objview::buildReadPane(
        sheet, QStringLiteral("tracereadpanel"), QStringLiteral("tracereadeditbox"), QStringLiteral("tracereadedit"));
    m_traceplace = trace.place;
    m_tracereadeditbox = trace.box;
    m_tracereadedit = trace.view;
    panes->addWidget(m_debugplace);
    panes->addWidget(m_traceplace);
    // The factor of 1 lets the two panes take the extra height when the window grows, while the
    // label and progress row keeps its own.
    sheetLayout->addLayout(panes, 1);
    setCentralWidget(central);

    // Each button is a door of its menu item's command.
    korvan::commands::onRun(m_subuploaddebugdata, this, &Tpreaddebug::subuploaddebugdataClick);
    korvan::commands::bindButton(m_uploaddebugdatabutton, m_subuploaddebugdata);
    korvan::commands::onRun(m_subuploadtracedata, this, &Tpreaddebug::subuploadtracedataClick);
    korvan::commands::bindButton(m_uploadtracedatabutton, m_subuploadtracedata);
    korvan::commands::onRun(m_subuploaddatastop, this, &Tpreaddebug::subuploaddatastopClick);
    korvan::commands::bindButton(m_uploaddatastopbutton, m_subuploaddatastop);
    objview::shutWhileHidden(this, {upload->menuAction()});
}

// Collects the settings on each click, so a chip or mode changed since the last read is taken into
// account. The order matters: prepare runs before the flags are loaded, so any change it makes to
// them is still seen.
void Tpreaddebug::subuploaddebugdataClick()
{
    if (!m_binding.bound())
        return;
    // prepare may be unset even in a bound binding; calling it unchecked would then fail. Default
    // ChipFacts stand in for its result in that case.
    const ChipFacts chip = m_binding.prepare ? m_binding.prepare() : ChipFacts();
    const RunFlags& flags = m_binding.runcontrol->flags();
    DebugReadSettings settings;
    // A mode counts as on only when its flag is exactly 1. A flag of 0 gives false, and so would a
    // 2.
    settings.bodytype1mode = flags.bodytype1mode.load() == 1;
    settings.risc8bitmode = flags.risc8bitmode.load() == 1;
    settings.fsrseriesfalse = chip.fsrseriesfalse;
    // Two outcomes are told to the user: a wrong mode, and no stop signal. Every other outcome
    // falls to the default and shows nothing here, so a new refusal value would stay silent until
    // it gets its own case.
    switch (m_binding.runcontrol->subuploaddebugdataClick(settings)) {
    case RunControl::Upload::WrongMode:
        m_binding.prompter->showMessage(icetexts::switchToNormalModeBox);
        break;
    case RunControl::Upload::NoStopSignal:
        m_binding.prompter->showMessage(readbacktexts::debugNoResponseBox);
        break;
    default:
        break;
    }
}

// Takes no settings and shows no message box, unlike the debug upload. The prepare step still has
// to come before the read is started.
void Tpreaddebug::subuploadtracedataClick()
{
    if (!m_binding.bound())
        return;
    if (m_binding.prepare)
        (void)m_binding.prepare(); // the trace read needs what it prepares, not the chip's facts
    m_binding.runcontrol->subuploadtracedataClick();
}

// Skips prepare and goes straight to the run control, so stopping does not wait for that step.
void Tpreaddebug::subuploaddatastopClick()
{
    if (m_binding.bound())
        m_binding.runcontrol->subuploaddatastopClick();
}

} // namespace emudesk
