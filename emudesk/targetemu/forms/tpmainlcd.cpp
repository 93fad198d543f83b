/*
 * Builds the window's menus, buttons, speed bar, data choice and read area, and passes the user's
 * commands to an LcdReader. The constructor wires the controls while m_binding is still empty;
 * bind then supplies the reader, the prompter and the program's callbacks, so the handlers test
 * for the parts they use. Starting a read hands the reader fresh chip facts and the graph
 * callback. Progress and lines come back as changes the reader posts under control names, and its
 * messages through the sink set in bind.
 */
#include "emudesk/targetemu/forms/tpmainlcd.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/textedits.h"
#include "shared/prompter.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

namespace emudesk {

namespace {

template <typename T>
T* named(T* object, const QString& name)
{
    // The reader's posted changes name a control by the same lcdctl constants, so a control it
    // fills must carry that constant as its object name.
    object->setObjectName(name);
    return object;
}

} // namespace

Tpmainlcd::Tpmainlcd(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("pmainlcd"));

    menuBar()->setObjectName(lcdctl::lcdmainmenu);
    namespace commands = korvan::commands;
    QMenu* upload =
        commands::addMenu(menuBar(), lcdctl::mainmenuuploadlcd, QString(), QStringLiteral("ICE    LCD       "));
    m_subbegin = commands::addItem(upload, lcdctl::subbegin, QStringLiteral("Run Once"));
    m_subcontinuously =
        commands::addItem(upload, lcdctl::subcontinuously, QStringLiteral("Run and run forward if go command is on"));
    m_subend = commands::addItem(upload, lcdctl::subend, QStringLiteral("LCD Run Stop"));
    QMenu* view = commands::addMenu(menuBar(), lcdctl::mainmenuview, QString(), QStringLiteral("View LCD Graph "));
    m_viewlcddisplay = commands::addItem(view, lcdctl::viewlcddisplay, QStringLiteral("LCD Graph"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* buttons = new QHBoxLayout;
    m_rungobutton = named(new QPushButton(QStringLiteral("Run and run forward if go  or trace command is on"), central),
        lcdctl::rungobutton);
    m_lcdendbutton = named(new QPushButton(QStringLiteral("LCD Run Stop"), central), lcdctl::lcdendbutton);
    m_runoncebutton = named(new QPushButton(QStringLiteral("Run Once"), central), lcdctl::runoncebutton);
    buttons->addWidget(m_rungobutton);
    buttons->addWidget(m_lcdendbutton);
    buttons->addWidget(m_runoncebutton);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* speed = new QHBoxLayout;
    speed->addWidget(named(new QLabel(QStringLiteral("Display speed"), central), QStringLiteral("Label1")));
    m_displayscrollbar = named(new QScrollBar(Qt::Horizontal, central), lcdctl::displayscrollbar);
    // The value is set before valueChanged is connected below, so the handler does not run during
    // construction; bind hands the starting speed to the reader.
    m_displayscrollbar->setRange(3, 15);
    m_displayscrollbar->setValue(3);
    speed->addWidget(m_displayscrollbar, 1);
    layout->addLayout(speed);

    // What the read asks the board for; only "lcd data" is ever chosen here.
    m_lcddataselectgroup = named(new QGroupBox(QStringLiteral("dataselect"), central), lcdctl::lcddataselectgroup);
    auto* groupLayout = new QVBoxLayout(m_lcddataselectgroup);
    m_dataselect = new QButtonGroup(m_lcddataselectgroup);
    const QString items[] = {QStringLiteral("lcd data"), QStringLiteral("memory data with/without lcd data")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(items[i], m_lcddataselectgroup);
        // The id is the item's index, so checkedId() is the data selection itself, 0 or 1.
        m_dataselect->addButton(b, i);
        groupLayout->addWidget(b);
    }
    m_dataselect->button(0)->setChecked(true);
    m_lcddataselectgroup->setVisible(false);
    layout->addWidget(m_lcddataselectgroup);

    m_lcdupprogress = named(new QProgressBar(central), lcdctl::lcdupprogress);
    // A single read that gets its whole pass posts 5 at the start and 5 * 6 = 30 after the pass;
    // its finishing step posts kProgressMax, which must therefore be the top of the range.
    m_lcdupprogress->setRange(0, LcdReader::kProgressMax);
    m_lcdupprogress->setValue(0);
    layout->addWidget(m_lcdupprogress);

    m_pagelcd = named(new QTabWidget(central), lcdctl::pagelcd);
    // Created without a parent because addTab takes ownership of the page.
    m_uploadlcdsheet = named(new QWidget, lcdctl::uploadlcdsheet);
    m_pagelcd->addTab(m_uploadlcdsheet, QStringLiteral("LCD Data"));
    layout->addWidget(m_pagelcd, 1);

    // The list and the edit fill the same place; the read brings the list
    // to the front.
    auto* sheetLayout = new QVBoxLayout(m_uploadlcdsheet);
    m_lcdplace = named(new QStackedWidget(m_uploadlcdsheet), QStringLiteral("lcdreadpanel"));
    m_lcdreadeditbox = named(new QListWidget(m_lcdplace), lcdctl::lcdreadeditbox);
    QFont listFont = m_lcdreadeditbox->font();
    listFont.setPointSize(16);
    m_lcdreadeditbox->setFont(listFont);
    m_lcdreadedit = named(new korvan::TextEdit(m_lcdplace), lcdctl::lcdreadedit);
    m_lcdreadedit->setAcceptRichText(false);
    // Without wrapping, a long line stays on one row and is reached with the horizontal bar.
    m_lcdreadedit->setLineWrapMode(QTextEdit::NoWrap);
    m_lcdreadedit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_lcdreadedit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The first widget added to an empty stack becomes its current page, so the edit is in front
    // until the list is raised.
    m_lcdplace->addWidget(m_lcdreadedit);
    m_lcdplace->addWidget(m_lcdreadeditbox);
    sheetLayout->addWidget(m_lcdplace);
    setCentralWidget(central);

    // The buttons are doors of the menu items' commands.
    korvan::commands::onRun(m_subbegin, this, &Tpmainlcd::subbeginClick);
    korvan::commands::bindButton(m_runoncebutton, m_subbegin);
    korvan::commands::onRun(m_subcontinuously, this, &Tpmainlcd::subcontinuouslyClick);
    korvan::commands::bindButton(m_rungobutton, m_subcontinuously);
    korvan::commands::onRun(m_subend, this, &Tpmainlcd::subendClick);
    korvan::commands::bindButton(m_lcdendbutton, m_subend);
    korvan::commands::onRun(m_viewlcddisplay, this, &Tpmainlcd::viewlcddisplayClick);
    korvan::commands::connectNoCommand(m_displayscrollbar, &QScrollBar::valueChanged, this,
        &Tpmainlcd::displayscrollbarChange, "the speed the bar is set to is the pace of the display");
    // Each item is the door of a choice; the one checked (by a click or by
    // the program) is what the read asks for.
    for (QAbstractButton* item : m_dataselect->buttons()) {
        // Captured by value below, so each handler keeps its own item's id after the loop ends.
        const int id = m_dataselect->id(item);
        QAction* choice = korvan::commands::addCommand(item, lcdctl::lcddataselectgroup + QString::number(id), item->text());
        korvan::commands::bindButton(item, choice, true);
        // Moving the choice from 0 to 1 changes both items; the checked test lets just the newly
        // chosen id through to the reader.
        korvan::commands::onChange(choice, this, [this, id](bool checked) {
            if (checked && m_binding.reader)
                m_binding.reader->setLcddataselectindex(id);
        });
    }
}

void Tpmainlcd::bind(const LcdWindowBinding& binding)
{
    // Stored before the reader test, so a binding without a reader still serves the graph and
    // speed callbacks.
    m_binding = binding;
    if (!m_binding.reader)
        return;
    // Speed and selection may have been set while no reader was bound, so their present values are
    // handed over here; later changes go through the handlers.
    m_binding.reader->setLcddisplayspeed(m_displayscrollbar->value());
    m_binding.reader->setLcddataselectindex(lcddataselectindex());
    // The sink is kept in the reader and may be called after this window is gone; the QPointer
    // then reads null and the message is dropped.
    QPointer<Tpmainlcd> self(this);
    m_binding.reader->setMessageSink([self](const QString& text) {
        if (!self)
            return;
        // The text is captured by value because a queued call runs after the worker's string may
        // have ended. The prompter is looked up when the message is shown, so a later bind counts.
        auto show = [self, text] {
            if (self && self->m_binding.prompter)
                self->m_binding.prompter->messageDialog(korvan::Prompter::Warning, text, korvan::Prompter::Ok);
        };
        // A worker's message waits for the user-interface thread.
        if (QThread::currentThread() == self->thread())
            show();
        else
            QMetaObject::invokeMethod(self.data(), show, Qt::QueuedConnection);
    });
}

int Tpmainlcd::lcddataselectindex() const
{
    return m_dataselect->checkedId();
}

void Tpmainlcd::setLcddataselectindex(int index)
{
    // An index with no button, such as 2, gives null and leaves the present choice as it is.
    if (QAbstractButton* b = m_dataselect->button(index))
        b->setChecked(true);
}

ChipFacts Tpmainlcd::prepare() const
{
    // Without a prepare callback the reader gets default chip facts.
    return m_binding.prepare ? m_binding.prepare() : ChipFacts();
}

void Tpmainlcd::subbeginClick()
{
    // Both reader and prompter are required, since a refused start is told through the prompter's
    // dialog.
    if (!m_binding.bound())
        return;
    (void)m_binding.reader->subbeginClick(prepare(), m_binding.graphrun); // a refusal is told by the reader
}

void Tpmainlcd::subcontinuouslyClick()
{
    if (!m_binding.bound())
        return;
    (void)m_binding.reader->subcontinuouslyClick(prepare(), m_binding.graphrun); // a refusal is told by the reader
}

void Tpmainlcd::subendClick()
{
    // Stopping needs neither chip facts nor the prompter, so the reader alone is tested.
    if (m_binding.reader)
        m_binding.reader->subendClick();
}

void Tpmainlcd::viewlcddisplayClick()
{
    if (m_binding.showgraph)
        m_binding.showgraph();
}

void Tpmainlcd::displayscrollbarChange(int position)
{
    if (m_binding.reader)
        m_binding.reader->setLcddisplayspeed(position);
    if (m_binding.speedchanged)
        m_binding.speedchanged(position);
}

void Tpmainlcd::menulcdClick(const korvan::TreeNode* chip, int& chiptype, int& lcdexevalue)
{
    // Runs before the early return below, so the caller's two values are handled for a chip
    // without a graph too.
    const IceLcdMenu menu = menulcd(chip, chiptype, lcdexevalue);
    setLcddataselectindex(0);
    m_lcddataselectgroup->setEnabled(true);
    // Masking out just the minimised bit keeps the other state bits, such as maximised.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized); // it stays hidden
    // By now the selection is already back to 0; a chip without a graph leaves the old caption
    // standing and opens nothing.
    if (!menu.showgraph)
        return;
    setWindowTitle(menu.caption);
    if (m_binding.showgraph)
        m_binding.showgraph();
}

void Tpmainlcd::closeEvent(QCloseEvent* event)
{
    // With no prompter there is no way to ask, so the close is accepted at once.
    if (!m_binding.prompter) {
        event->accept();
        return;
    }
    const korvan::Prompter::Button answer = m_binding.prompter->messageBox(korvan::Prompter::Question,
        lcdtexts::closeCaption, lcdtexts::closeQuestion, korvan::Prompter::Yes | korvan::Prompter::No);
    // Any answer but Yes keeps the window open, and the reads and the graph are left alone.
    if (answer != korvan::Prompter::Yes) {
        event->ignore();
        return;
    }
    // Asked for only after the Yes; the call returns without waiting for a worker to finish its
    // pass.
    if (m_binding.reader)
        m_binding.reader->stopreads();
    if (m_binding.closegraph)
        m_binding.closegraph();
    event->accept();
}

} // namespace emudesk
