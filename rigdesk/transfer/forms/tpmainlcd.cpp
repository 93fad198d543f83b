/*
 * Lets the user start and stop reads of LCD or memory data and shows what arrives. The commands
 * copy the choices on screen into the upload object, which does the reading; its changed signal
 * leads back to one redraw that compares its model with the widgets. A short timer drives the
 * upload while a run lasts. The constructor builds controls that do nothing until the upload and
 * the partner windows are attached, and opening for a chip then sets the title, choices and memory
 * grid.
 */
#include "rigdesk/transfer/forms/tpmainlcd.h"

#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/transfer/forms/transferwindows.h"

#include "link/transferend.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/finddialog.h"
#include "shared/forms/textedits.h"
#include "shared/forms/textview.h"
#include "shared/prompter.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace rigdesk {

// The upload, the range form, the grid window and the graph are all still null here. The handlers
// connected below therefore test their pointer at the moment they run, and the window can be built
// before anything is attached.
Tpmainlcd::Tpmainlcd(std::function<void()> bringOthersForward, QWidget* parent)
    : QMainWindow(parent), m_bringOthersForward(std::move(bringOthersForward))
{
    // The priority toggle calls this function without testing it, so an empty one must not get
    // past construction.
    Q_ASSERT(m_bringOthersForward);
    setObjectName(QStringLiteral("pmainlcd"));
    setWindowTitle(QStringLiteral("Upload LCD/memory  for debug or demo"));
    resize(696, 480);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pageupload"));
    auto* sheet = new QWidget(m_pages);
    sheet->setObjectName(QStringLiteral("uploadlcdsheet"));
    m_pages->addTab(sheet, QStringLiteral("LCD/Memory  DATA"));
    auto* layout = new QVBoxLayout(sheet);
    lcddataselectgroup = new RadioGroup(QStringLiteral("dataselect"), sheet);
    lcddataselectgroup->setObjectName(QStringLiteral("lcddataselectgroup"));
    lcddataselectgroup->setItems({QStringLiteral("lcd data"), QStringLiteral("memory data with/without lcd data")});
    lcddataselectgroup->setItemIndex(0);
    layout->addWidget(lcddataselectgroup);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), sheet);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        return b;
    };
    QPushButton* rungo = button("rungobutton", "Run Continuously");
    QPushButton* runonce = button("runoncebutton", "Run Once");
    QPushButton* lcdend = button("lcdendbutton", "LCD Run Stop");
    m_speed = new QScrollBar(Qt::Horizontal, sheet);
    m_speed->setObjectName(QStringLiteral("displayscrollbar"));
    m_speed->setRange(3, 15);
    // Set before the handler is connected, and there is no upload yet to tell; attach hands over
    // the bar's value instead.
    m_speed->setValue(3);
    layout->addWidget(m_speed);
    m_progress = new QProgressBar(sheet);
    m_progress->setObjectName(QStringLiteral("lcdupprogress"));
    m_progress->setRange(0, LcdUpload::kProgressMax);
    layout->addWidget(m_progress);
    auto* texts = new QWidget(sheet);
    auto* stack = new QStackedLayout(texts);
    // The edit and the list share one place and one of them shows at a time; refresh picks it from
    // the model's front.
    stack->setStackingMode(QStackedLayout::StackOne);
    lcdreadedit = new korvan::TextEdit(texts);
    lcdreadedit->setObjectName(QStringLiteral("lcdreadedit"));
    lcdreadedit->setAcceptRichText(false);
    lcdreadedit->setLineWrapMode(QTextEdit::NoWrap);
    lcdreadedit->setContextMenuPolicy(Qt::CustomContextMenu);
    lcdreadeditbox = new QListWidget(texts);
    lcdreadeditbox->setObjectName(QStringLiteral("lcdreadeditbox"));
    stack->addWidget(lcdreadedit);
    stack->addWidget(lcdreadeditbox);
    layout->addWidget(texts, 1);
    setCentralWidget(m_pages);

    menuBar()->setObjectName(QStringLiteral("lcdmainmenu"));
    namespace commands = korvan::commands;
    QMenu* upload = commands::addMenu(menuBar(), QString(), QStringLiteral("mainmenuuploadlcd"),
        QStringLiteral("Upload   LCD/Memory      "));
    QAction* subcontinuously =
        commands::addItem(upload, QStringLiteral("subcontinuously"), QStringLiteral("Run Continuously"));
    QAction* subbegin = commands::addItem(upload, QStringLiteral("subbegin"), QStringLiteral("Run Once"));
    QAction* subend = commands::addItem(upload, QStringLiteral("subend"), QStringLiteral("LCD Run Stop"));
    QMenu* view = commands::addMenu(menuBar(), QString(), QStringLiteral("mainmenuview"),
        QStringLiteral("View LCD Graph   "));
    QAction* viewlcd = commands::addItem(view, QStringLiteral("viewlcddisplay"), QStringLiteral("LCD Graph"));
    m_memoryrange =
        commands::addItem(menuBar(), QStringLiteral("mainmemoryrangeselect"), QStringLiteral("Memory Range Select"));
    QAction* viewmemory = commands::addItem(menuBar(), QStringLiteral("mainviewmemory"), QStringLiteral("View Memory"));

    QMenu* popup = commands::addPopup(lcdreadedit, QStringLiteral("lcduppopup"));
    QAction* findpop = commands::addItem(popup, QStringLiteral("lcdupfindpop"), QStringLiteral("Find"));
    commands::addItem(popup, QStringLiteral("lcdupstoppop"), QStringLiteral("Stop"));
    commands::addPopupOn(lcdreadedit, popup);
    QMenu* formpopup = commands::addPopup(this, QStringLiteral("pmainlcdpopup"));
    QAction* priority =
        commands::addItem(formpopup, QStringLiteral("formpriorityresettomainlcd"), QStringLiteral("Form Priority Toggle"));
    commands::addPopupOn(this, formpopup);

    m_find = new korvan::FindDialog(this, false);
    m_find->setObjectName(QStringLiteral("lcdupfinddialog"));
    m_timergo = new QTimer(this);
    m_timergo->setObjectName(QStringLiteral("timergo"));
    // One tick every 10 ms, but the timer stays idle until afterStart starts it.
    m_timergo->setInterval(10);

    // The buttons are doors of the menu items' commands.
    korvan::commands::onRun(subcontinuously, this, &Tpmainlcd::subcontinuouslyClick);
    commands::bindButton(rungo, subcontinuously);
    korvan::commands::onRun(subbegin, this, &Tpmainlcd::subbeginClick);
    commands::bindButton(runonce, subbegin);
    korvan::commands::onRun(subend, this, &Tpmainlcd::subendClick);
    commands::bindButton(lcdend, subend);
    const auto showGraph = [this] {
        if (m_graph)
            korvan::openWindow(m_graph);
    };
    // The menu's own action runs the same command as its item, so opening the menu title also
    // brings up the graph.
    korvan::commands::onRun(view->menuAction(), this, showGraph);
    korvan::commands::onRun(viewlcd, this, showGraph);
    korvan::commands::onRun(m_memoryrange, this, [this] {
        if (m_range)
            korvan::openWindow(m_range);
    });
    korvan::commands::onRun(viewmemory, this, [this] {
        if (m_view)
            korvan::openWindow(m_view);
    });
    korvan::commands::onRun(findpop, this, &Tpmainlcd::lcdupfindpopClick);
    connect(m_find, &korvan::FindDialog::find, this, [this] {
        if (m_prompter)
            (void)korvan::runFindStep(lcdreadedit, m_find->request(), m_find->pair, *m_prompter); // a text not found is told
    });
    korvan::commands::onRun(priority, this, &Tpmainlcd::formpriorityresettomainlcdClick);
    commands::connectNoCommand(m_speed, &QScrollBar::valueChanged, this,
        [this](int v) {
            if (m_upload)
                m_upload->setLcddisplayspeed(v);
        },
        "the speed the bar is set to is the pace of the display");
    lcddataselectgroup->setClick([this](int id) {
        if (m_upload)
            m_upload->setDataselect(id);
    });
    commands::connectNoCommand(m_timergo, &QTimer::timeout, this,
        [this] {
            if (m_upload)
                m_upload->timergoTimer();
        },
        "the pace of the continuous read that its command started");
}

Tpmainlcd::~Tpmainlcd() = default;

// Makes the upload and wires it to this window. The prompter is kept by address and must outlive
// the window's use of it. Calling this again replaces the upload, and the old one's signal
// connection goes with it.
void Tpmainlcd::attach(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
    std::atomic<quint8>& continuousstop, korvan::Prompter& prompter)
{
    m_prompter = &prompter;
    m_upload = std::make_unique<LcdUpload>(link, flags, runstop, continuousstop, prompter);
    // Moves of the speed bar before this point had no upload to reach, so the current value is
    // passed on once here.
    m_upload->setLcddisplayspeed(m_speed->value());
    // The wrapper looks at the window's own function when it is called, not now. The program may
    // thus set or change the lock and unlock functions after attaching, and an empty one is
    // skipped.
    m_upload->locktransfermenus = [this] {
        if (locktransfermenus)
            locktransfermenus();
    };
    m_upload->unlocktransfermenus = [this] {
        if (unlocktransfermenus)
            unlocktransfermenus();
    };
    m_upload->graphrun = [this] {
        // The graph is put on screen before the program's graphrun is called, so the run starts
        // with its window already shown.
        if (m_graph)
            m_graph->show();
        if (graphrun)
            graphrun();
    };
    connect(m_upload.get(), &LcdUpload::changed, this, &Tpmainlcd::refresh);
    // The range form may be attached before or after the upload. This covers the form that came
    // first; attachForms covers the one that comes later.
    if (auto* range = m_range ? m_range->memoryselectgroup : nullptr)
        range->setClick([this](int id) {
            if (m_upload)
                m_upload->setRange(id);
        });
}

void Tpmainlcd::attachForms(Tpmemoryrangeselect* range, Tpviewmemory* view, QWidget* graph)
{
    m_range = range;
    m_view = view;
    m_graph = graph;
    if (m_range && m_upload)
        m_range->memoryselectgroup->setClick([this](int id) {
            if (m_upload)
                m_upload->setRange(id);
        });
}

// Prepares the window for one chip. Without an upload nothing happens, and the window is not even
// shown. The controls are set first, then copied to the upload, and the final refresh draws from
// the upload, so a setting left out of the copying could be undone by that redraw.
void Tpmainlcd::open(const Opening& chip)
{
    if (!m_upload)
        return;
    // The exact text "true" counts; "True", "1" or an empty string gives false.
    const bool cpu8bit = chip.cpu8bit == QLatin1String("true");
    m_upload->setChip({chip.chiptype, chip.bodytype, cpu8bit});
    korvan::openWindow(this);
    lcddataselectgroup->setItemIndex(0);
    lcddataselectgroup->setEnabled(true);
    m_memoryrange->setEnabled(false);
    // With "1" the group stays at item 0 and can be changed. With any other value, such as "0" or
    // an empty string, it is set to item 1, memory data, and locked there.
    if (chip.lcdexe == QLatin1String("1")) {
        setWindowTitle(QStringLiteral("Upload LCD/memory ") + chip.chipname);
    } else {
        setWindowTitle(QStringLiteral("Upload memory ") + chip.chipname);
        lcddataselectgroup->setItemIndex(1);
        lcddataselectgroup->setEnabled(false);
    }
    m_upload->setDataselect(lcddataselectgroup->itemIndex());
    // Refresh sets the group's enabled state from the model, so the lock chosen above has to be
    // handed over before the redraw below.
    m_upload->setGroupEnabled(lcddataselectgroup->isEnabled());
    m_upload->setRange(0);
    // A chip type without ranges of its own leaves the items as they are.
    const QStringList ranges = memoryranges(chip.chiptype);
    // The menu item was disabled above and comes back just for a chip type with ranges. Index 0
    // here matches the range 0 already given to the upload.
    if (m_range && !ranges.isEmpty()) {
        m_memoryrange->setEnabled(true);
        m_range->memoryselectgroup->setItems(ranges);
        m_range->memoryselectgroup->setItemIndex(0);
    }
    // The grid is made once, at the first opening with a view window attached, and reused for
    // later chips. The view is its parent and so owns it. The extra row and column hold the
    // headings, which puts the data cells at 1 and up.
    if (!m_grid && m_view) {
        m_grid = new QTableWidget(UploadShown::kGridRows + 1, UploadShown::kGridColumns + 1, m_view);
        m_grid->setObjectName(QStringLiteral("memoryviewgrid"));
        m_grid->setGeometry(25, 10, 660, 1060);
        QFont f = m_grid->font();
        f.setPointSize(8);
        m_grid->setFont(f);
        m_grid->horizontalHeader()->hide();
        m_grid->verticalHeader()->hide();
        m_grid->horizontalHeader()->setDefaultSectionSize(35);
        m_grid->verticalHeader()->setDefaultSectionSize(20);
        m_grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("RAM")));
        for (int r = 1; r <= UploadShown::kGridRows; ++r)
            m_grid->setItem(r, 0, new QTableWidgetItem(gridrowlabel(r)));
        for (int c = 1; c <= UploadShown::kGridColumns; ++c)
            m_grid->setItem(0, c, new QTableWidgetItem(gridcolumnlabel(c)));
        // Each data cell needs an item, even an empty one, because refresh skips cells that have
        // none and their text would never appear.
        for (int r = 1; r <= UploadShown::kGridRows; ++r)
            for (int c = 1; c <= UploadShown::kGridColumns; ++c)
                m_grid->setItem(r, c, new QTableWidgetItem);
    }
    // Clears the model's grid before the redraw, so that the cells do not keep what was read from
    // the chip opened before.
    m_upload->resetGrid();
    refresh();
}

// Starts a single read. The old text is cleared and the timer started just when the upload answers
// Started; after any other answer the earlier text stays. The redraw follows in both cases.
void Tpmainlcd::subbeginClick()
{
    if (!m_upload)
        return;
    syncChoices();
    if (m_upload->subbeginClick() == LcdUpload::Start::Started)
        afterStart();
    refresh();
}

void Tpmainlcd::subcontinuouslyClick()
{
    if (!m_upload)
        return;
    syncChoices();
    if (m_upload->subcontinuouslyClick() == LcdUpload::Start::Started)
        afterStart();
    refresh();
}

// Callers must have checked m_upload. An item index of -1, meaning no choice, is raised to 0, so
// the upload gets the first item instead of a negative index; an index of 2 passes unchanged.
void Tpmainlcd::syncChoices()
{
    // The read takes the choices as the groups show them.
    m_upload->setDataselect(qMax(0, lcddataselectgroup->itemIndex()));
    if (m_range)
        m_upload->setRange(qMax(0, m_range->memoryselectgroup->itemIndex()));
}

void Tpmainlcd::afterStart()
{
    lcdreadedit->clear();
    // Cleared together with the edit. If the old lines stayed here and the new read brought the
    // same lines, refresh would see no difference and leave the edit empty.
    m_shownedit.clear();
    // The refresh that follows in the caller stops the timer again if the upload does not want it.
    m_timergo->start();
}

// Passes the stop to the upload and leaves the timer alone; refresh stops it once the upload's
// timergo() is false.
void Tpmainlcd::subendClick()
{
    if (m_upload)
        m_upload->subendClick();
}

// Works from one snapshot of the model and writes texts where they differ, since it runs at every
// change and rewriting everything would disturb selection and scrolling.
void Tpmainlcd::refresh()
{
    if (!m_upload)
        return;
    const UploadShown s = m_upload->shown();
    if (s.page == QLatin1String("uploadlcdsheet"))
        m_pages->setCurrentIndex(0);
    if (s.list != m_shownlist) {
        // Only the items that differ are touched.
        for (int i = 0; i < s.list.size(); ++i) {
            // Rows in place are rewritten and further ones appended. Going from 5 rows to 3, the
            // first 3 are compared and the last 2 are removed below.
            if (i < lcdreadeditbox->count()) {
                if (lcdreadeditbox->item(i)->text() != s.list[i])
                    lcdreadeditbox->item(i)->setText(s.list[i]);
            } else {
                lcdreadeditbox->addItem(s.list[i]);
            }
        }
        while (lcdreadeditbox->count() > s.list.size())
            delete lcdreadeditbox->takeItem(lcdreadeditbox->count() - 1);
        m_shownlist = s.list;
    }
    // Compared with the lines last set, not with the edit's own text, which comes back with plain
    // line feeds. Setting the text again without need would also lose the cursor and scroll
    // position.
    if (s.edit != m_shownedit) {
        lcdreadedit->setPlainText(s.edit.join(QStringLiteral("\r\n")));
        m_shownedit = s.edit;
    }
    if (auto* stack = qobject_cast<QStackedLayout*>(lcdreadedit->parentWidget()->layout()))
        stack->setCurrentWidget(s.front == QLatin1String("lcdreadeditbox") ? static_cast<QWidget*>(lcdreadeditbox)
                                                                           : static_cast<QWidget*>(lcdreadedit));
    m_progress->setValue(korvan::link::barposition(s.progress, m_progress->maximum()));
    lcddataselectgroup->setEnabled(s.groupenabled);
    if (m_grid)
        for (int r = 0; r < UploadShown::kGridRows; ++r)
            for (int c = 0; c < UploadShown::kGridColumns; ++c) {
                // Model cells count from 0 and the table has headings in row and column 0, so
                // model cell (0, 0) lands in table cell (1, 1).
                QTableWidgetItem* item = m_grid->item(r + 1, c + 1);
                const QString& text = s.grid[std::size_t(r)][std::size_t(c)];
                if (item && item->text() != text)
                    item->setText(text);
            }
    if (!m_upload->timergo())
        m_timergo->stop();
}

void Tpmainlcd::lcdupfindpopClick()
{
    m_find->openWithKeyboard();
}

// Switches this window and the graph together between staying on top and normal. This window's
// present flag decides for both, so they end up alike even if the graph's flag differed before.
void Tpmainlcd::formpriorityresettomainlcdClick()
{
    const bool onTop = !(windowFlags() & Qt::WindowStaysOnTopHint);
    for (QWidget* w : {static_cast<QWidget*>(this), m_graph}) {
        if (!w)
            continue;
        // Changing a window flag hides the window in Qt, so its visibility is noted first and a
        // window that was showing is shown again. A hidden one stays hidden.
        const bool visible = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (visible)
            w->show();
    }
    if (onTop) {
        // The graph is raised first and this window last, so this window ends up in front of it.
        if (m_graph && m_graph->isVisible())
            m_graph->raise();
        if (isVisible())
            raise();
    } else {
        m_bringOthersForward();
    }
}

void Tpmainlcd::closeEvent(QCloseEvent* event)
{
    closeUploadWindow(event, m_prompter, uploadtexts::leaveLcdCaption, m_upload.get(), m_graph);
}

// Asks before closing. Without a prompter the close is accepted at once, and neither the reads nor
// the partner window are touched. The upload and the partner may each be null and are then
// skipped; the question mentions the partner just when there is one.
void closeUploadWindow(
    QCloseEvent* event, korvan::Prompter* prompter, const QString& caption, PacedUpload* upload, QWidget* partner)
{
    if (!prompter) {
        event->accept();
        return;
    }
    const QString question = QStringLiteral("Leave this window?\n Yes: its reads stop and it closes")
        + (partner ? QStringLiteral(", with the window that shows what it reads") : QString())
        + QStringLiteral(".\n No: it stays open.\n");
    const auto answer = prompter->messageBox(
        korvan::Prompter::Question, caption, question, korvan::Prompter::Yes | korvan::Prompter::No);
    // An answer other than Yes counts as No: the event is ignored and the reads go on.
    if (answer != korvan::Prompter::Yes) {
        event->ignore();
        return;
    }
    // The reads are stopped before the partner closes, so that the window showing their data does
    // not go away during a run.
    if (upload)
        upload->stopreads();
    if (partner)
        partner->close();
    event->accept();
}

} // namespace rigdesk
