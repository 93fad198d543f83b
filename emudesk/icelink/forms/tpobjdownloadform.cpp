/*
 * Builds the window with the download and read-back sides and passes its menu, button and timer
 * events on to the ObjTransfer given to bind. Each side has a text view and a list: loadobject
 * fills both on the download side, while objdownloadlines and objuploadrows read the lists alone.
 * Searches work on the views, and a compare outcome comes back through a callback that marks the
 * entry in the read-back view. A timer started in the constructor drives the transfer's settle
 * state, so bind must have run before anything but the find commands has an effect.
 */
#include "emudesk/icelink/forms/tpobjdownloadform.h"

#include "emudesk/icelink/forms/objtransferview.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/finddialog.h"
#include "shared/forms/qtprompter.h"
#include "shared/forms/textview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace emudesk {

using objview::named;

Tpobjdownloadform::Tpobjdownloadform(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("pobjdownloadform"));
    setWindowTitle(QStringLiteral("OBJ Download"));
    resize(696, 480);

    namespace commands = korvan::commands;
    m_menuobjdownload = commands::addItem(menuBar(), objctl::menuobjdownload, QStringLiteral("OBJ download         "));
    m_menuobjupload = commands::addItem(menuBar(), objctl::menuobjupload, QStringLiteral("OBJ upload              "));
    m_menucompare = commands::addItem(menuBar(), objctl::menucompareobjdownloadandupload,
        QStringLiteral("Compare OBJ download and upload"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_sopbuttonforobjdownload = named(
        new QPushButton(QStringLiteral("Stop OBJ download and upload if ICE or Download board power is not on"), central),
        objctl::sopbuttonforobjdownload);
    layout->addWidget(m_sopbuttonforobjdownload);

    m_pageobjdownload = named(new QTabWidget(central), objctl::pageobjdownload);
    // Made without a parent because addTab hands the sheet to the tab widget, which then owns it.
    m_objdownloadsheet = named(new QWidget, objctl::objdownloadsheet);
    m_pageobjdownload->addTab(m_objdownloadsheet, QStringLiteral("OBJ for 8bit or 4bit"));
    layout->addWidget(m_pageobjdownload, 1);
    setCentralWidget(central);

    auto* sheetLayout = new QHBoxLayout(m_objdownloadsheet);
    auto* splitter = new QSplitter(m_objdownloadsheet);
    sheetLayout->addWidget(splitter);

    // Left: the object code to download; right: the read-back dump.
    const objview::Side write = objview::buildSide(splitter, QStringLiteral("OBJ Download"),
        {QStringLiteral("objdownloadtitle"), objctl::objdownloadprogress, objctl::objdownloadlabel,
            QStringLiteral("objdownloadplace"), objctl::objdownloadwritebox, objctl::objdownloadwrite});
    m_writeplace = write.place;
    m_objdownloadwritebox = write.box;
    m_objdownloadwrite = write.view;
    m_objdownloadprogress = write.progress;
    m_objdownloadlabel = write.label;
    m_objdownloadwrite->setReadOnly(true);
    // This start text goes into the view only. As objdownloadlines reads the list, the text is not
    // among the lines it returns.
    m_objdownloadwrite->setPlainText(
        QStringLiteral(":1000000000FF020102FFFFFFFFFFFFFFFFFFFFFFFF\n:00000001FF"));
    const objview::Side read = objview::buildSide(splitter, QStringLiteral("OBJ Upload"),
        {QStringLiteral("objuploadtitle"), objctl::objuploadprogress, objctl::objuploadlabel,
            QStringLiteral("objuploadplace"), objctl::objuploadreadbox, objctl::objuploadread});
    m_readplace = read.place;
    m_objuploadreadbox = read.box;
    m_objuploadread = read.view;
    m_objuploadprogress = read.progress;
    m_objuploadlabel = read.label;

    // Pop-up menus and find dialogs.
    const objview::SideFind writeFind = objview::buildSideFind(
        this, m_objdownloadwrite, objctl::bodypop, objctl::bodyfind, objctl::bodyfinddialog, false);
    m_bodypop = writeFind.pop;
    m_bodyfind = writeFind.find;
    m_bodyfinddialog = writeFind.dialog;
    // Added once buildSideFind has returned, since the menu it goes into is made there. Only the
    // download side's menu gets this item.
    m_viewotp = korvan::commands::addItem(m_bodypop, objctl::Viewforotptransferfile1,
        QStringLiteral("View for otp transfer file"));
    const objview::SideFind readFind = objview::buildSideFind(
        this, m_objuploadread, objctl::bodyuppop, objctl::bodyupfind, objctl::bodyupfinddialog, true);
    m_bodyuppop = readFind.pop;
    m_bodyupfind = readFind.find;
    m_bodyupfinddialog = readFind.dialog;

    // Ticks every 10 ms, about 100 times a second, from construction on, so it already runs before
    // bind and while no transfer is under way. The slot therefore has to check m_transfer on each
    // tick.
    m_timerfordownload = named(new QTimer(this), objctl::timerfordownload);
    m_timerfordownload->setInterval(10);
    m_timerfordownload->start();

    korvan::commands::onRun(m_menuobjdownload, this, &Tpobjdownloadform::menuobjdownloadClick);
    korvan::commands::onRun(m_menuobjupload, this, &Tpobjdownloadform::menuobjuploadClick);
    korvan::commands::onRun(m_menucompare, this, &Tpobjdownloadform::menucompareobjdownloadanduploadClick);
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_sopbuttonforobjdownload), this, 
        &Tpobjdownloadform::sopbuttonforobjdownloadClick);
    korvan::commands::connectNoCommand(m_timerfordownload, &QTimer::timeout, this,
        &Tpobjdownloadform::timerfordownloadTimer, "the steps of the transfer its command started");
    korvan::commands::onRun(m_viewotp, this, &Tpobjdownloadform::Viewforotptransferfile1Click);
    korvan::commands::onRun(m_bodyfind, this, &Tpobjdownloadform::bodyfindClick);
    korvan::commands::onRun(m_bodyupfind, this, &Tpobjdownloadform::bodyupfindClick);
    // The find items only open the dialogs; the search itself runs when a dialog emits find. Each
    // dialog is tied to its own side's view.
    connect(m_bodyfinddialog, &korvan::FindDialog::find, this, &Tpobjdownloadform::bodyfinddialogFind);
    connect(m_bodyupfinddialog, &korvan::FindDialog::find, this, &Tpobjdownloadform::bodyupfinddialogFind);
}

// Keeps plain pointers and takes no ownership, so all three objects must outlive their use here.
// The timer reads m_transfer on each tick, so a transfer that goes away first has to be unbound
// with a null. A null otpwindow is allowed and merely leaves that window unshown.
void Tpobjdownloadform::bind(ObjTransfer* transfer, korvan::Prompter* prompter, QWidget* otpwindow)
{
    m_transfer = transfer;
    m_prompter = prompter;
    m_otpwindow = otpwindow;
}

// Replaces the content of both controls with the same lines, so view and list agree afterwards. An
// empty list of lines empties both.
void Tpobjdownloadform::loadobject(const QStringList& lines)
{
    m_objdownloadwrite->setPlainText(lines.join(QLatin1Char('\n')));
    // addItems appends, whereas setPlainText replaces. Without this clear, loading 3 lines after
    // an earlier 5 would leave 8 rows in the list but 3 lines in the view.
    m_objdownloadwritebox->clear();
    m_objdownloadwritebox->addItems(lines);
}

// Reads the list and not the view, so text put into the view alone does not show up here.
QStringList Tpobjdownloadform::objdownloadlines() const
{
    return objview::itemsOf(m_objdownloadwritebox);
}

QStringList Tpobjdownloadform::objuploadrows() const
{
    return objview::itemsOf(m_objuploadreadbox);
}

void Tpobjdownloadform::showAndRestore(QWidget* w)
{
    objview::showAndRestore(w);
}

// The check comes first, so an unbound window is neither raised nor switched to another page.
// After that the window is shown and its sheet selected before the command starts, so that the
// user can see the transfer's controls.
void Tpobjdownloadform::menuobjdownloadClick()
{
    if (!m_transfer)
        return;
    showAndRestore(this);
    m_pageobjdownload->setCurrentWidget(m_objdownloadsheet);
    // The window stays on top: its refusals are shown in front of it.
    const korvan::BoxOwner owner(this);
    (void)m_transfer->menuobjdownloadClick(); // a refusal is told by the command
}

// Works like the download command but does not show or restore the window; it only selects the
// sheet. The BoxOwner lives until the call returns and so covers the boxes shown during it.
void Tpobjdownloadform::menuobjuploadClick()
{
    if (!m_transfer)
        return;
    m_pageobjdownload->setCurrentWidget(m_objdownloadsheet);
    const korvan::BoxOwner owner(this);
    (void)m_transfer->menuobjuploadClick(); // a refusal is told by the command
}

// The callback captures this window, so the window must still exist when the outcome is delivered.
void Tpobjdownloadform::menucompareobjdownloadanduploadClick()
{
    if (m_transfer)
        // The outcome is shown through selectentry.
        (void)m_transfer->menucompareobjdownloadanduploadClick([this](const CompareOutcome& o) { selectentry(o); });
}

// Marks the outcome in the read-back view, with the read-back side's find dialog and not the
// download side's.
void Tpobjdownloadform::selectentry(const CompareOutcome& o)
{
    objview::selectCompareEntry(m_objuploadread, m_bodyupfinddialog, o, m_prompter);
}

void Tpobjdownloadform::sopbuttonforobjdownloadClick()
{
    if (m_transfer)
        m_transfer->sopbuttonforobjdownloadClick();
}

// Advances the settle state by one update per tick. Nothing in this class stops the timer, so a
// long blocking call on the window's thread also holds these updates up.
void Tpobjdownloadform::timerfordownloadTimer()
{
    if (m_transfer)
        m_transfer->state().settle.update();
}

// Shows the window first and builds the file afterwards. The file is built even when no OTP window
// was bound, but nothing happens at all without a transfer.
void Tpobjdownloadform::Viewforotptransferfile1Click()
{
    if (!m_transfer)
        return;
    if (m_otpwindow)
        showAndRestore(m_otpwindow);
    (void)m_transfer->buildotptransferfile(); // the window shows the file built; a refusal is told
}

void Tpobjdownloadform::bodyfindClick()
{
    objview::showFindDialog(m_bodyfinddialog);
}

void Tpobjdownloadform::bodyupfindClick()
{
    objview::showFindDialog(m_bodyupfinddialog);
}

// Searches the object code view, not its list, and answers the dialog opened by bodyfindClick. It
// needs no transfer, only the prompter from bind, which is passed on unchecked.
void Tpobjdownloadform::bodyfinddialogFind()
{
    objview::runFind(m_objdownloadwrite, m_bodyfinddialog, m_prompter);
}

void Tpobjdownloadform::bodyupfinddialogFind()
{
    objview::runFind(m_objuploadread, m_bodyupfinddialog, m_prompter);
}

} // namespace emudesk
