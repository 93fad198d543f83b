#include "emudesk/debugwin/forms/tpfunctiontest.h"

#include "link/icetick.h"
#include "link/portlink.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace emudesk {

namespace {
const QColor kSilver(192, 192, 192);
constexpr int kImageWidth = 609;
constexpr int kImageHeight = 457;
} // namespace

// ---- Test Panel -----------------------------------------------------------------

Tptestpanel::Tptestpanel(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_image(kImageWidth, kImageHeight, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("ptestpanel"));
    setWindowTitle(QStringLiteral("Test Panel"));
    resize(696, 480);
    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(0, 0, kImageWidth, kImageHeight);
    auto* run = new QPushButton(QStringLiteral("run"), this);
    run->setObjectName(QStringLiteral("testpanelrun"));
    run->setVisible(false);
    connect(run, &QPushButton::clicked, this, &Tptestpanel::testpanelrunClick);
    m_testtimer = new QTimer(this);
    m_testtimer->setObjectName(QStringLiteral("testtimer"));
    m_testtimer->setInterval(20);
    connect(m_testtimer, &QTimer::timeout, this, &Tptestpanel::drawtestpanel);

    // The grid in silver over white cells.
    m_image.fill(Qt::white);
    {
        QPainter p(&m_image);
        p.setPen(kSilver);
        const int o = TestPanelModel::kOrigin;
        const int c = TestPanelModel::kCell;
        for (int i = 0; i <= TestPanelModel::kRows; ++i)
            p.drawLine(o, o + c * i, o + c * TestPanelModel::kColumns, o + c * i);
        for (int i = 0; i <= TestPanelModel::kColumns; ++i)
            p.drawLine(o + c * i, o, o + c * i, o + c * TestPanelModel::kRows);
    }
    m_image1->setPixmap(QPixmap::fromImage(m_image));
}

void Tptestpanel::paintCell(int column, int row, const QColor& colour)
{
    QPainter p(&m_image);
    p.setPen(kSilver);
    p.setBrush(colour);
    const int x = TestPanelModel::kOrigin + TestPanelModel::kCell * column;
    const int y = TestPanelModel::kOrigin + TestPanelModel::kCell * row;
    const QPoint corners[4] = {{x, y}, {x + 8, y}, {x + 8, y + 8}, {x, y + 8}};
    p.drawPolygon(corners, 4);
}

QColor Tptestpanel::cellColour(int column, int row) const
{
    // The centre of the cell, inside its silver border.
    return m_image.pixelColor(TestPanelModel::kOrigin + TestPanelModel::kCell * column + 4,
                              TestPanelModel::kOrigin + TestPanelModel::kCell * row + 4);
}

void Tptestpanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_model.testpanelpainted != 0)
        return;
    for (int c = 0; c < TestPanelModel::kColumns; ++c)
        for (int r = 0; r < TestPanelModel::kRows; ++r)
            if (m_model.cell(c, r) == 1)
                paintCell(c, r, Qt::black);
    m_model.testpanelpainted = 1;
    m_image1->setPixmap(QPixmap::fromImage(m_image));
}

void Tptestpanel::testpanelrunClick()
{
    m_testtimer->start();
    drawtestpanel();
}

void Tptestpanel::drawtestpanel()
{
    m_model.drawtestpanel();
    for (int c = 0; c < TestPanelModel::kColumns; ++c)
        for (int r = 0; r < TestPanelModel::kRows; ++r)
            paintCell(c, r, m_model.cell(c, r) == 1 ? QColor(Qt::black) : QColor(Qt::white));
    m_image1->setPixmap(QPixmap::fromImage(m_image));
}

// ---- Function Test ---------------------------------------------------------------

Tpfunctiontest::Tpfunctiontest(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("pfunctiontest"));
    setWindowTitle(QStringLiteral("Function Test "));
    resize(696, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* menubar = new QMenuBar(this);
    menubar->setObjectName(QStringLiteral("lcdmainmenu"));
    QMenu* upload = menubar->addMenu(QStringLiteral("Upload   Memory      "));
    upload->setObjectName(QStringLiteral("mainmenuuploadmemory"));
    auto item = [this](QMenu* menu, const char* name, const char* text, void (Tpfunctiontest::*slot)()) {
        QAction* a = menu->addAction(QLatin1String(text));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item(upload, "subbegin", "Run Once", &Tpfunctiontest::subbeginClick);
    item(upload, "subcontinuously", "Run Continuously", &Tpfunctiontest::subcontinuouslyClick);
    item(upload, "subend", "Memory Run Stop", &Tpfunctiontest::subendClick);
    QAction* view = menubar->addAction(QStringLiteral("View Function Test   "));
    view->setObjectName(QStringLiteral("mainmenuview"));
    connect(view, &QAction::triggered, this, &Tpfunctiontest::mainmenuviewClick);
    layout->setMenuBar(menubar);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(49);
    auto* row = new QHBoxLayout(panel);
    m_functionuplabel = new QLabel(QStringLiteral("0H"), panel);
    m_functionuplabel->setObjectName(QStringLiteral("functionuplabel"));
    auto* label1 = new QLabel(QStringLiteral("Display speed"), panel);
    label1->setObjectName(QStringLiteral("Label1"));
    m_progress = new QProgressBar(panel);
    m_progress->setObjectName(QStringLiteral("functionupprogress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_displayscrollbar = new QScrollBar(Qt::Horizontal, panel);
    m_displayscrollbar->setObjectName(QStringLiteral("displayscrollbar"));
    m_displayscrollbar->setRange(3, 15);
    m_displayscrollbar->setValue(3);
    connect(m_displayscrollbar, &QScrollBar::valueChanged, this, [this](int v) { m_state.displayspeed = v; });
    auto* offset = new QComboBox(panel);
    offset->setObjectName(QStringLiteral("offsetcombobox"));
    offset->setVisible(false);
    auto button = [this, panel, row](const char* name, const char* text, void (Tpfunctiontest::*slot)()) {
        auto* b = new QPushButton(QLatin1String(text), panel);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
    };
    row->addWidget(m_functionuplabel);
    row->addWidget(m_progress);
    row->addWidget(label1);
    row->addWidget(m_displayscrollbar);
    button("runoncebutton", "Run Once", &Tpfunctiontest::subbeginClick);
    button("rungobutton", "Run Continuously", &Tpfunctiontest::subcontinuouslyClick);
    button("memoryendbutton", "Memory Run Stop", &Tpfunctiontest::subendClick);
    layout->addWidget(panel);

    m_pagememory = new QTabWidget(this);
    m_pagememory->setObjectName(QStringLiteral("pagememory"));
    m_uploadmemorysheet = new QWidget;
    m_uploadmemorysheet->setObjectName(QStringLiteral("uploadmemorysheet"));
    auto* stack = new QStackedLayout(m_uploadmemorysheet);
    stack->setStackingMode(QStackedLayout::StackAll);
    m_functionreadedit = new QTextEdit(m_uploadmemorysheet);
    m_functionreadedit->setObjectName(QStringLiteral("functionreadedit"));
    m_functionreadedit->setAcceptRichText(false);
    m_functionreadedit->setLineWrapMode(QTextEdit::NoWrap);
    m_functionreadeditbox = new QListWidget(m_uploadmemorysheet);
    m_functionreadeditbox->setObjectName(QStringLiteral("functionreadeditbox"));
    stack->addWidget(m_functionreadedit);
    stack->addWidget(m_functionreadeditbox);
    m_functionreadedit->raise();
    m_pagememory->addTab(m_uploadmemorysheet, QStringLiteral("Memory  DATA"));
    layout->addWidget(m_pagememory);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("functiontimergo"));
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, [this] { m_state.tick(); });
}

Tpfunctiontest::~Tpfunctiontest()
{
    m_state.oncestop = 1;
    m_state.continuousstop = 1;
    m_terminate = true;
    joinThread();
}

void Tpfunctiontest::bind(const FunctionTestLinks& links, Tptestpanel* panel)
{
    m_links = links;
    m_panel = panel;
}

void Tpfunctiontest::joinThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool Tpfunctiontest::startchecks(const QString& wrongModeText)
{
    // One read at a time: the port belongs to the running one.
    if (m_running.load())
        return false;
    PortLink* link = m_links.link ? m_links.link() : nullptr;
    if (!link)
        return false;
    link->ensureport();
    if (link->takeLinkfailed())
        return false;
    link->pulsedtr();
    if (!link->inNormalMode()) {
        if (m_links.prompter)
            m_links.prompter->showMessage(wrongModeText);
        link->closeport();
        return false;
    }
    if (m_panel)
        m_panel->testpanelrunClick();
    if (m_links.disablelcdrun)
        m_links.disablelcdrun();
    m_functionreadedit->clear();
    return true;
}

void Tpfunctiontest::subbeginClick()
{
    m_pagememory->setCurrentWidget(m_uploadmemorysheet);
    if (!startchecks(QStringLiteral("please switch to normal mode,and repush the button again")))
        return;
    m_state.oncestop = 0;
    m_state.displaycounter = 1;
    startthread();
}

void Tpfunctiontest::subcontinuouslyClick()
{
    if (!startchecks(QStringLiteral("Please switch to normal mode,and repush the button again")))
        return;
    m_state.continuousstop = 0;
    m_state.displaycounter = 1;
    m_timer->start();
    startthread();
}

void Tpfunctiontest::subendClick()
{
    m_state.oncestop = 1;
    m_state.continuousstop = 1;
    if (PortLink* link = m_links.link ? m_links.link() : nullptr)
        link->closeport();
    if (m_links.enablelcdrun)
        m_links.enablelcdrun();
}

void Tpfunctiontest::startthread()
{
    joinThread();
    PortLink* link = m_links.link();
    IceTicks* ticks = m_links.ticks ? m_links.ticks() : nullptr;
    if (!ticks) {
        m_state.oncestop = 1;
        m_state.continuousstop = 1;
        return;
    }
    // The thread hands every change to this window's thread.
    QPointer<Tpfunctiontest> self(this);
    auto post = [self](std::function<void(Tpfunctiontest*)> f) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, f] {
            if (self)
                f(self.data());
        }, Qt::QueuedConnection);
    };
    FunctionReadView view;
    view.progress = [post](int v) { post([v](Tpfunctiontest* w) { w->m_progress->setValue(v); }); };
    view.clearRows = [post] {
        post([](Tpfunctiontest* w) {
            w->m_functionreadedit->clear();
            w->m_functionreadeditbox->clear();
            w->m_functionreadeditbox->raise();
        });
    };
    view.addRow = [post](const QString& row) {
        post([row](Tpfunctiontest* w) { w->m_functionreadeditbox->addItem(row); });
    };
    view.label = [post](const QString& text) { post([text](Tpfunctiontest* w) { w->m_functionuplabel->setText(text); }); };
    view.finished = [post](const QStringList& rows) { post([rows](Tpfunctiontest* w) { w->finishRead(rows); }); };
    m_running = true;
    m_terminate = false;
    m_thread = std::thread([this, link, ticks, view] {
        functionupread(*link, *ticks, m_state, m_panel ? m_panel->model() : m_ownpanel, view,
                       [this] { return m_terminate.load(); });
        m_running = false;
    });
}

void Tpfunctiontest::finishRead(const QStringList& rows)
{
    if (m_links.enablelcdrun)
        m_links.enablelcdrun();
    // The rows are kept in "downloadtemp.dat" and shown from it.
    const QString path = QDir::current().filePath(QStringLiteral("downloadtemp.dat"));
    QStringList saved = rows;
    QString error;
    if (korvan::writeTextLines(path, rows, &error))
        korvan::readTextLines(path, saved);
    else if (m_links.prompter)
        korvan::prompts::saveFailed(*m_links.prompter, error);
    m_functionreadedit->setPlainText(saved.join(QLatin1Char('\n')));
    m_functionreadedit->raise();
    m_timer->stop();
    if (m_panel)
        m_panel->testtimer()->stop();
}

void Tpfunctiontest::mainmenuviewClick()
{
    if (!m_panel)
        return;
    m_panel->setWindowState(m_panel->windowState() & ~Qt::WindowMinimized);
    m_panel->show();
    m_panel->raise();
}

void Tpfunctiontest::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_panel && !m_panel->isVisible()) {
        m_panel->show();
        m_panel->hide();
    }
}

void Tpfunctiontest::closeEvent(QCloseEvent* event)
{
    const auto answer = m_links.prompter
        ? m_links.prompter->messageBox(korvan::Prompter::Question, QStringLiteral("confirm for leaving Test "), QString(),
                                       korvan::Prompter::Yes | korvan::Prompter::No)
        : korvan::Prompter::Yes;
    if (answer != korvan::Prompter::Yes) {
        event->ignore();
        return;
    }
    m_state.oncestop = 1;
    m_state.continuousstop = 1;
    m_terminate = true;
    joinThread();
    if (m_panel)
        m_panel->close();
    event->accept();
}

} // namespace emudesk
