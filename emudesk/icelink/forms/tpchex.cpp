/*
 * Lays out the HEX download window and passes its commands on. One page shows the HEX text beside
 * its transform, the other the object to write beside the read-back, with a report pane below
 * both. Clicks go to handlers that forward to the HexDownload object given to bind, and do nothing
 * while there is none. The public methods work the other way: they fill the panes, or return their
 * lines to the caller. On the OBJ page each side has a list and a text view, and the line getters
 * read the lists, so a method that changes one must change the other too.
 */
#include "emudesk/icelink/forms/tpchex.h"

#include "emudesk/icelink/forms/objtransferview.h"

#include "emudesk/icelink/objtransfer.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/finddialog.h"
#include "shared/forms/textview.h"
#include "shared/prompter.h"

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
#include <QVBoxLayout>

namespace emudesk {

using objview::named;

namespace {

// The frame matches the captions that buildSide makes, so both pages look alike.
QLabel* panelCaption(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    return l;
}

// Empty text gives no lines, where a bare split would give one empty line. A closing newline still
// counts: "A", newline, "B", newline comes back as three entries, the last one empty.
QStringList textLines(const QTextEdit* e)
{
    const QString text = e->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Example text for both write views of a new window; beginload removes it from both.
const QString kSample = hexdownloadtexts::sampleRecord + QLatin1Char('\n') + hexdownloadtexts::sampleEnd;

} // namespace

// The order of the steps matters: the sides must exist before their find pop-ups are attached to
// the views, and the actions and dialogs before they are connected at the end.
Tpchex::Tpchex(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(objwin::pchex);
    setWindowTitle(QStringLiteral("HEX download"));
    resize(669, 579);

    namespace commands = korvan::commands;
    m_menuloadfile = commands::addItem(menuBar(), objctl::menuloadfile, QStringLiteral("load file      "));
    m_menuobjdownload = commands::addItem(menuBar(), objctl::menuobjdownload, QStringLiteral("download      "));
    m_menuobjupload = commands::addItem(menuBar(), objctl::menuobjupload, QStringLiteral("upload      "));
    m_menucompare = commands::addItem(menuBar(), hexctl::menucompare, QStringLiteral("compare      "));

    // A QMainWindow takes a single central widget, so this one carries the button, the pages and
    // the report pane.
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_sopbuttonforobjdownload = named(
        new QPushButton(QStringLiteral("Stop OBJ download or upload if ICE board power is not on"), central),
        objctl::sopbuttonforobjdownload);
    layout->addWidget(m_sopbuttonforobjdownload);

    m_pageobjdownload = named(new QTabWidget(central), objctl::pageobjdownload);
    // Both sheets are made without a parent; addTab below takes them over.
    m_hexsheet = named(new QWidget, objctl::hexsheet);
    m_objdownloadsheet = named(new QWidget, objctl::objdownloadsheet);
    m_pageobjdownload->addTab(m_hexsheet, QStringLiteral("HEX"));
    m_pageobjdownload->addTab(m_objdownloadsheet, QStringLiteral("OBJ"));
    // The stretch of 3 here against 1 for the report pane shares the height about three to one: of
    // 400 spare pixels the pages get some 300.
    layout->addWidget(m_pageobjdownload, 3);
    // Lies outside the tabs, so the report stays in view whichever page is open.
    m_hexerroredit = objview::textView(central, hexctl::hexerroredit, false);
    layout->addWidget(m_hexerroredit, 1);
    setCentralWidget(central);

    auto* hexLayout = new QHBoxLayout(m_hexsheet);
    auto* hexSplit = new QSplitter(m_hexsheet);
    hexLayout->addWidget(hexSplit);
    auto* hexLeft = new QWidget(hexSplit);
    auto* hexLeftLayout = new QVBoxLayout(hexLeft);
    hexLeftLayout->setContentsMargins(0, 0, 0, 0);
    hexLeftLayout->addWidget(panelCaption(hexLeft, QStringLiteral("HEX file")));
    m_hexdownloadwrite = objview::textView(hexLeft, hexctl::hexdownloadwrite, true);
    m_hexdownloadwrite->setPlainText(kSample);
    hexLeftLayout->addWidget(m_hexdownloadwrite, 1);
    auto* hexRight = new QWidget(hexSplit);
    auto* hexRightLayout = new QVBoxLayout(hexRight);
    hexRightLayout->setContentsMargins(0, 0, 0, 0);
    hexRightLayout->addWidget(panelCaption(hexRight, QStringLiteral("INS file=HEX transform file")));
    // Left editable, unlike the HEX text beside it: hextransformlines reads this pane, so changes
    // typed here are part of what it returns.
    m_hextransform = objview::textView(hexRight, hexctl::hextransform, false);
    hexRightLayout->addWidget(m_hextransform, 1);

    auto* objLayout = new QHBoxLayout(m_objdownloadsheet);
    auto* objSplit = new QSplitter(m_objdownloadsheet);
    objLayout->addWidget(objSplit);
    // The splitter is the parent of both sides and takes them in the order they are made, so the
    // download side comes before the upload side.
    const objview::Side write = objview::buildSide(objSplit, QStringLiteral("OBJ Download"),
        {QStringLiteral("objdownloadtitle"), objctl::objdownloadprogress, objctl::objdownloadlabel,
            QStringLiteral("objdownloadplace"), objctl::objdownloadwritebox, objctl::objdownloadwrite});
    m_objdownloadwrite = write.view;
    m_objdownloadwritebox = write.box;
    m_objdownloadprogress = write.progress;
    m_objdownloadlabel = write.label;
    // buildSide returns an editable view. It is locked here because objdownloadlines reads the
    // list, and text typed into the view would never reach it.
    m_objdownloadwrite->setReadOnly(true);
    m_objdownloadwrite->setPlainText(kSample);
    const objview::Side read = objview::buildSide(objSplit, QStringLiteral("OBJ Upload"),
        {QStringLiteral("objuploadtitle"), objctl::objuploadprogress, objctl::objuploadlabel,
            QStringLiteral("objuploadplace"), objctl::objuploadreadbox, objctl::objuploadread});
    m_objuploadread = read.view;
    m_objuploadreadbox = read.box;
    m_objuploadprogress = read.progress;
    m_objuploadlabel = read.label;
    m_pageobjdownload->setCurrentWidget(m_hexsheet);

    // The last argument tells the dialog which side it serves: false for the object to write, true
    // for the read-back.
    const objview::SideFind writeFind = objview::buildSideFind(
        this, m_objdownloadwrite, hexctl::chexdownpop, objctl::bodyfind, hexctl::chexdownfinddialog, false);
    m_chexdownpop = writeFind.pop;
    m_bodyfind = writeFind.find;
    m_chexdownfinddialog = writeFind.dialog;
    const objview::SideFind readFind = objview::buildSideFind(
        this, m_objuploadread, hexctl::chexuppop, objctl::bodyupfind, hexctl::chexupfinddialog, true);
    m_chexuppop = readFind.pop;
    m_bodyupfind = readFind.find;
    m_chexupfinddialog = readFind.dialog;

    korvan::commands::onRun(m_menuloadfile, this, &Tpchex::menuloadfileClick);
    korvan::commands::onRun(m_menuobjdownload, this, &Tpchex::menuobjdownloadClick);
    korvan::commands::onRun(m_menuobjupload, this, &Tpchex::menuobjuploadClick);
    korvan::commands::onRun(m_menucompare, this, &Tpchex::menucompareClick);
    // The button is wrapped in a command first, so it runs through onRun just as the menu items
    // do.
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_sopbuttonforobjdownload), this, 
        &Tpchex::sopbuttonforobjdownloadClick);
    korvan::commands::onRun(m_bodyfind, this, &Tpchex::bodyfindClick);
    korvan::commands::onRun(m_bodyupfind, this, &Tpchex::bodyupfindClick);
    // The pop-up items only open the dialogs; the search itself runs when a dialog emits find.
    connect(m_chexdownfinddialog, &korvan::FindDialog::find, this, &Tpchex::chexdownfinddialogFind);
    connect(m_chexupfinddialog, &korvan::FindDialog::find, this, &Tpchex::chexupfinddialogFind);
}

// Nothing here deletes the two objects, so they must stay alive while the window can still run a
// command. Binding null turns the forwarding handlers off again.
void Tpchex::bind(HexDownload* commands, korvan::Prompter* prompter)
{
    m_commands = commands;
    m_prompter = prompter;
}

void Tpchex::showAndRestore()
{
    objview::showAndRestore(this);
}

// True brings the OBJ page to the front, false the HEX page.
void Tpchex::showpage(bool objpage)
{
    m_pageobjdownload->setCurrentWidget(objpage ? m_objdownloadsheet : m_hexsheet);
}

// Empties everything derived from the previous file before the new text appears. Otherwise an old
// transform, object or read-back could be taken for the new file's. Until the panes are filled
// again, hextransformlines, objdownloadlines and objuploadrows return no lines.
void Tpchex::beginload(const QString& path, const QStringList& hexlines)
{
    showpage(false);
    m_hextransform->clear();
    m_hexerroredit->clear();
    m_objdownloadwrite->clear();
    // Clearing the view alone would not do: objdownloadlines would go on returning the old file's
    // lines from this list.
    m_objdownloadwritebox->clear();
    m_objuploadread->clear();
    m_objuploadreadbox->clear();
    m_objdownloadprogress->setValue(0);
    m_objuploadprogress->setValue(0);
    m_objdownloadlabel->setText(QStringLiteral("0H"));
    m_objuploadlabel->setText(QStringLiteral("0H"));
    setWindowTitle(QStringLiteral("hex file  ") + path);
    m_hexdownloadwrite->setPlainText(hexlines.join(QLatin1Char('\n')));
}

// Replaces both panes in full, and an empty list clears its pane. Lines read back through
// hextransformlines match what was set, with one exception: a list holding a single empty line
// comes back as no lines.
void Tpchex::settransform(const QStringList& transformed, const QStringList& report)
{
    m_hextransform->setPlainText(transformed.join(QLatin1Char('\n')));
    m_hexerroredit->setPlainText(report.join(QLatin1Char('\n')));
}

QStringList Tpchex::hextransformlines() const
{
    return textLines(m_hextransform);
}

// Writes the same lines to the list and the view: the view is what the user sees and searches, the
// list is what objdownloadlines returns.
void Tpchex::setobjectlines(const QStringList& lines)
{
    m_objdownloadwritebox->clear();
    m_objdownloadwritebox->addItems(lines);
    m_objdownloadwrite->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList Tpchex::objdownloadlines() const
{
    return objview::itemsOf(m_objdownloadwritebox);
}

// Reads the list, not the text view over it, so edits made in the view do not change the rows.
QStringList Tpchex::objuploadrows() const
{
    return objview::itemsOf(m_objuploadreadbox);
}

// Uses the upload side's own dialog, so the entry stays there as its find text. Without a prompter
// the cursor still moves and the text is set, but no search runs.
void Tpchex::selectdumpentry(const CompareOutcome& o)
{
    objview::selectCompareEntry(m_objuploadread, m_chexupfinddialog, o, m_prompter);
}

// Needs both bound objects: the prompter to ask for the path and the commands to load it. The
// panes are not touched here.
void Tpchex::menuloadfileClick()
{
    if (!m_commands || !m_prompter)
        return;
    const QString path =
        m_prompter->openFileName(QStringLiteral("Open"), QString(), QStringLiteral("HEX Files(*.hex);;All Files(*.*)"));
    m_commands->loadfile(path);
}

void Tpchex::menuobjdownloadClick()
{
    if (m_commands)
        (void)m_commands->menuobjdownloadClick(); // a refusal is told by the command
}

void Tpchex::menuobjuploadClick()
{
    if (m_commands)
        (void)m_commands->menuobjuploadClick(); // a refusal is told by the command
}

void Tpchex::menucompareClick()
{
    if (m_commands)
        (void)m_commands->menucompareClick(); // a refusal is told by the command
}

void Tpchex::sopbuttonforobjdownloadClick()
{
    if (m_commands)
        m_commands->sopbuttonforobjdownloadClick();
}

void Tpchex::bodyfindClick()
{
    objview::showFindDialog(m_chexdownfinddialog);
}

void Tpchex::bodyupfindClick()
{
    objview::showFindDialog(m_chexupfinddialog);
}

// Searches the text view only; the list lying behind it plays no part. The dialog's settings are
// read anew on each find.
void Tpchex::chexdownfinddialogFind()
{
    objview::runFind(m_objdownloadwrite, m_chexdownfinddialog, m_prompter);
}

void Tpchex::chexupfinddialogFind()
{
    objview::runFind(m_objuploadread, m_chexupfinddialog, m_prompter);
}

} // namespace emudesk
