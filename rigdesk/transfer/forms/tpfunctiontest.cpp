/*
 * Ties the function-test window's controls to a FunctionUpload, which does the reading, and shows
 * what it reports. The constructor builds the controls and wires the commands, but the upload
 * exists only after attach(), so the handlers that use it test for it first. Clicks and timer
 * ticks go down to the upload; its changed signal comes back to refresh(), which copies one
 * snapshot of its state into the controls. m_shownlist and m_shownedit remember what is on screen,
 * so unchanged text is not loaded again.
 */
#include "rigdesk/transfer/forms/tpfunctiontest.h"

#include "rigdesk/transfer/forms/tpmainlcd.h"

#include "link/transferend.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/commanddoors.h"
#include "shared/prompter.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace rigdesk {

Tpfunctiontest::Tpfunctiontest(QWidget* parent) : QWidget(parent, Qt::Window)
{
    m_c = emudesk::buildFunctionTestControls(this);
    // The run buttons are doors of these commands.
    korvan::commands::onRun(m_c.subbegin, this, &Tpfunctiontest::subbeginClick);
    korvan::commands::onRun(m_c.subcontinuously, this, &Tpfunctiontest::subcontinuouslyClick);
    korvan::commands::onRun(m_c.subend, this, &Tpfunctiontest::subendClick);
    korvan::commands::onRun(m_c.mainmenuview, this, &Tpfunctiontest::mainmenuviewClick);
    korvan::commands::connectNoCommand(m_c.displayscrollbar, &QScrollBar::valueChanged, this,
        [this](int v) {
            if (m_upload)
                m_upload->setFunctiondisplayspeed(v);
        },
        "the speed the bar is set to is the pace of the display");
    korvan::commands::connectNoCommand(m_c.functiontimergo, &QTimer::timeout, this,
        [this] {
            if (m_upload)
                m_upload->functiontimergoTimer();
        },
        "the pace of the continuous read that Continuously started");
}

Tpfunctiontest::~Tpfunctiontest() = default;

// The prompter is kept by address for closeEvent(), so it must outlive this window. The panel may
// be null: the upload then gets no panel model and none of the panel hooks.
void Tpfunctiontest::attach(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
    std::atomic<quint8>& continuousstop, korvan::Prompter& prompter, Tptestpanel* panel)
{
    m_prompter = &prompter;
    m_panel = panel;
    m_upload = std::make_unique<FunctionUpload>(link, flags, runstop, continuousstop, prompter);
    // The hook reads the window's public function when it is called, not now, so the program may
    // set it after attach(). One left unset is skipped, as calling an empty std::function throws.
    m_upload->locktransfermenus = [this] {
        if (locktransfermenus)
            locktransfermenus();
    };
    m_upload->unlocktransfermenus = [this] {
        if (unlocktransfermenus)
            unlocktransfermenus();
    };
    if (m_panel) {
        m_upload->panel = &m_panel->model();
        m_upload->testpanelrun = [this] { m_panel->testpanelrunClick(); };
        // The panel's last picture shows the last bytes read.
        m_upload->testtimeroff = [this] {
            m_panel->drawtestpanel();
            m_panel->testtimer()->stop();
        };
    }
    connect(m_upload.get(), &FunctionUpload::changed, this, &Tpfunctiontest::refresh);
    // The run commands start on the board's port: shut while a read runs
    // or another command holds the port.
    connect(link.linechanges(), &LineChanges::changed, this, &Tpfunctiontest::refresh);
    refresh();
}

void Tpfunctiontest::subbeginClick()
{
    if (m_upload)
        afterStart(m_upload->subbeginClick());
}

void Tpfunctiontest::subcontinuouslyClick()
{
    if (m_upload)
        afterStart(m_upload->subcontinuouslyClick());
}

// Both run commands end here. Any result other than Started leaves the earlier text and the timer
// alone.
void Tpfunctiontest::afterStart(FunctionUpload::Start start)
{
    if (start == FunctionUpload::Start::Started) {
        m_c.functionreadedit->clear();
        // Must be emptied together with the view. Otherwise a new read giving the same lines as
        // the last would compare equal in refresh() and the view would stay blank.
        m_shownedit.clear();
        // The refresh() that follows stops the timer again at once if the upload's timergo() is
        // false.
        m_c.functiontimergo->start();
    }
    refresh();
}

void Tpfunctiontest::subendClick()
{
    if (m_upload)
        m_upload->subendClick();
}

void Tpfunctiontest::mainmenuviewClick()
{
    if (!m_panel)
        return;
    korvan::openWindow(m_panel);
}

void Tpfunctiontest::refresh()
{
    if (!m_upload)
        return;
    const FunctionShown s = m_upload->shown();
    if (s.page == QLatin1String("Memory  DATA"))
        m_c.pagememory->setCurrentWidget(m_c.uploadmemorysheet);
    // Refilling only on a difference keeps the user's selection in the list while other parts of
    // the state change.
    if (s.list != m_shownlist) {
        m_c.functionreadeditbox->clear();
        m_c.functionreadeditbox->addItems(s.list);
        m_shownlist = s.list;
    }
    if (s.edit != m_shownedit) {
        m_c.functionreadedit->setPlainText(s.edit.join(QLatin1Char('\n')));
        m_shownedit = s.edit;
    }
    if (s.front == QLatin1String("functionreadeditbox"))
        m_c.functionreadeditbox->raise();
    else if (s.front == QLatin1String("functionreadedit"))
        m_c.functionreadedit->raise();
    // An empty label means no new text: the last one stays.
    if (!s.label.isEmpty())
        m_c.functionuplabel->setText(s.label);
    m_c.functionupprogress->setValue(korvan::link::barposition(s.progress, m_c.functionupprogress->maximum()));
    if (!m_upload->timergo())
        m_c.functiontimergo->stop();
    // One answer governs both run commands. The end command is not touched here, so it stays
    // usable while a read runs.
    const bool free = m_upload->canstart();
    korvan::commands::setEnabled(m_c.subbegin, free);
    korvan::commands::setEnabled(m_c.subcontinuously, free);
}

void Tpfunctiontest::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_panel)
        m_panel->showAndHide();
}

void Tpfunctiontest::closeEvent(QCloseEvent* event)
{
    // The event itself is handed on, so whether the window closes is settled in
    // closeUploadWindow().
    closeUploadWindow(event, m_prompter, functiontexts::leaveTestCaption, m_upload.get(), m_panel);
}

} // namespace rigdesk
