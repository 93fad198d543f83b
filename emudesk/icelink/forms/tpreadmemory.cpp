/*
 * Builds the window for reading memory and turns its clicks into calls through the binding that
 * bind() stores. The constructor makes one command for upload, one for stop and one for save, and
 * a button press and its menu item end in the same slot. The upload and stop slots pass the
 * request to the binding's run control and return without touching the list. The save slot works
 * the other way: it takes the lines that are in the list at that moment and writes them to a file
 * the user picks. Until bind() has run, the slots find their guards false and do nothing.
 */
#include "emudesk/icelink/forms/tpreadmemory.h"

#include "emudesk/icelink/forms/objtransferview.h"

#include "link/icetexts.h"

#include "shared/forms/commanddoors.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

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

// Qt::Window keeps this a window of its own even when a parent is given. The stay-on-top flag set
// here is the state that savememorybuttonClick() returns to.
Tpreadmemory::Tpreadmemory(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("preadmemory"));
    setWindowTitle(QStringLiteral("Read Memory"));
    resize(696, 480);

    QMenu* upload = korvan::commands::addMenu(menuBar(), QStringLiteral("uploaddatamenu"), QString(),
        QStringLiteral("Upload Data     "));
    m_subuploadmemorydata = korvan::commands::addItem(upload, QStringLiteral("subuploadmemorydata"),
        QStringLiteral("Upload Memory Data"));
    m_subuploadmemorydatastop = korvan::commands::addItem(upload, QStringLiteral("subuploadmemorydatastop"),
        QStringLiteral("Upload Memory Data Stop"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* buttons = new QHBoxLayout;
    m_uploadmemorydatabutton =
        named(new QPushButton(QStringLiteral("Upload Memory Data"), central), "uploadmemorydatabutton");
    m_uploadmemorystopbutton =
        named(new QPushButton(QStringLiteral("Upload Memory Stop"), central), "uploadmemorystopbutton");
    m_savememorybutton = named(new QPushButton(QStringLiteral("save memory to file"), central), "savememorybutton");
    buttons->addWidget(m_uploadmemorydatabutton);
    buttons->addWidget(m_uploadmemorystopbutton);
    buttons->addWidget(m_savememorybutton);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_pagememory = named(new QTabWidget(central), "pagememory");
    // The sheet is made without a parent because addTab() takes it over; its layout can be filled
    // after that.
    auto* sheet = named(new QWidget, "uploadmemorysheet");
    m_pagememory->addTab(sheet, QStringLiteral("Memory "));
    layout->addWidget(m_pagememory);

    auto* sheetLayout = new QVBoxLayout(sheet);
    auto* top = named(new QWidget(sheet), "readmemorytoppanel");
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_readmemoryprogress = objview::progressBar(top, QStringLiteral("readmemoryprogress"));
    m_readmemoryuplabel = named(new QLabel(QStringLiteral("0H"), top), "readmemoryuplabel");
    // Stretch 1 gives the spare width to the progress bar, while the label keeps the width its
    // text needs.
    topLayout->addWidget(m_readmemoryprogress, 1);
    topLayout->addWidget(m_readmemoryuplabel);
    sheetLayout->addWidget(top);

    // The list and the edit fill the same place.
    const objview::ReadPane memory = objview::buildReadPane(
        sheet, QStringLiteral("memoryreadpanel"), QStringLiteral("memoryreadeditbox"), QStringLiteral("memoryreadedit"));
    m_memoryplace = memory.place;
    m_memoryreadeditbox = memory.box;
    m_memoryreadedit = memory.view;
    sheetLayout->addWidget(m_memoryplace, 1);
    setCentralWidget(central);

    // Each button is a door of its menu item's command.
    korvan::commands::onRun(m_subuploadmemorydata, this, &Tpreadmemory::subuploadmemorydataClick);
    korvan::commands::bindButton(m_uploadmemorydatabutton, m_subuploadmemorydata);
    korvan::commands::onRun(m_subuploadmemorydatastop, this, &Tpreadmemory::subuploadmemorydatastopClick);
    korvan::commands::bindButton(m_uploadmemorystopbutton, m_subuploadmemorydatastop);
    // Saving has no menu item, so its command is made from the button itself, where the other two
    // buttons are bound to commands that exist already.
    QAction* save = korvan::commands::addButtonCommand(m_savememorybutton);
    korvan::commands::onRun(save, this, &Tpreadmemory::savememorybuttonClick);
    objview::shutWhileHidden(this, {upload->menuAction(), save});
}

bool Tpreadmemory::stayOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void Tpreadmemory::setStayOnTop(bool on)
{
    // The early return matters because a needless flag change would hide the window and show it
    // again.
    if (stayOnTop() == on)
        return;
    // Changing a window's flags hides it: show it again where it was.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        show();
}

void Tpreadmemory::subuploadmemorydataClick()
{
    if (!m_binding.bound())
        return;
    // A binding without a prepare function gives default chip facts. Of the facts only chiptype is
    // passed on, and of the run control's answers only WrongMode brings a message here.
    const ChipFacts chip = m_binding.prepare ? m_binding.prepare() : ChipFacts();
    if (m_binding.runcontrol->subuploadmemorydataClick(chip.chiptype) == RunControl::Upload::WrongMode)
        m_binding.prompter->showMessage(icetexts::switchToNormalModeBox);
}

void Tpreadmemory::subuploadmemorydatastopClick()
{
    if (m_binding.bound())
        m_binding.runcontrol->subuploadmemorydatastopClick();
}

void Tpreadmemory::savememorybuttonClick()
{
    // Only the prompter is needed to save, so this asks for less than the upload and stop slots,
    // which want the whole binding.
    if (!m_binding.prompter)
        return;
    // The dialog must come up in front of this window.
    setStayOnTop(false);
    const korvan::ChosenPath path = korvan::prompts::saveFileNameWithExtension(
        *m_binding.prompter, QString(), QString(), ramsavedialogFilter(), ramsavedialogDefaultExt());
    // An empty path means there is nothing to write. The flag is put back after this block, so a
    // dialog left without a choice and a failed write both end with the window on top again.
    if (!path.isEmpty()) {
        QString error;
        if (!korvan::writeTextLines(path, objview::itemsOf(m_memoryreadeditbox), &error))
            korvan::prompts::saveFailed(*m_binding.prompter, error);
    }
    setStayOnTop(true);
}

} // namespace emudesk
