/*
 * Builds the function test window's widgets inside a widget the caller supplies and hands back
 * pointers to those the caller works with. Menu items come first, because the buttons are later
 * bound to them. The panel and the tab page then go into one vertical layout. Nothing here reads
 * memory or starts a run: the window leaves this code idle, with its timer stopped.
 */
#include "chip/functiontest/forms/functiontestcontrols.h"

#include "shared/forms/commanddoors.h"
#include "shared/forms/textedits.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace emudesk {

// The window must not be null and must not have a layout yet, since Qt refuses a second one; so
// call this once per window. Qt parents own the widgets and the timer, so those pointers are valid
// only while the window lives.
FunctionTestControls buildFunctionTestControls(QWidget* window)
{
    FunctionTestControls c;
    window->setObjectName(QStringLiteral("pfunctiontest"));
    window->setWindowTitle(QStringLiteral("Function Test "));
    window->resize(696, 480);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("lcdmainmenu"));
    QMenu* upload = korvan::commands::addMenu(menubar, QStringLiteral("mainmenuuploadmemory"), QString(),
        QStringLiteral("Upload   Memory      "));
    const auto item = [upload](const char* name, const char* text) {
        return korvan::commands::addItem(upload, QLatin1String(name), QLatin1String(text));
    };
    c.subbegin = item("subbegin", "Run Once");
    c.subcontinuously = item("subcontinuously", "Run Continuously");
    c.subend = item("subend", "Memory Run Stop");
    // This one goes on the menu bar itself, not into the drop-down the three run items share.
    c.mainmenuview =
        korvan::commands::addItem(menubar, QStringLiteral("mainmenuview"), QStringLiteral("View Function Test   "));
    layout->setMenuBar(menubar);

    auto* panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("Panel1"));
    // With the height fixed, extra window height goes to the tabs below.
    panel->setFixedHeight(49);
    auto* row = new QHBoxLayout(panel);
    c.functionuplabel = new QLabel(QStringLiteral("0H"), panel);
    c.functionuplabel->setObjectName(QStringLiteral("functionuplabel"));
    auto* label1 = new QLabel(QStringLiteral("Display speed"), panel);
    label1->setObjectName(QStringLiteral("Label1"));
    c.functionupprogress = new QProgressBar(panel);
    c.functionupprogress->setObjectName(QStringLiteral("functionupprogress"));
    c.functionupprogress->setRange(0, 100);
    c.functionupprogress->setValue(0);
    c.displayscrollbar = new QScrollBar(Qt::Horizontal, panel);
    c.displayscrollbar->setObjectName(QStringLiteral("displayscrollbar"));
    c.displayscrollbar->setRange(3, 15);
    // Setting the range has already moved the bar from 0 up to 3, its minimum, so it starts at the
    // low end of 3 to 15.
    c.displayscrollbar->setValue(3);
    auto* offset = new QComboBox(panel);
    offset->setObjectName(QStringLiteral("offsetcombobox"));
    // No layout places this box, so unhidden it would appear with the panel at its top left
    // corner, over the other widgets.
    offset->setVisible(false);
    const auto button = [panel](const char* name, const char* text) {
        auto* b = new QPushButton(QLatin1String(text), panel);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    row->addWidget(c.functionuplabel);
    row->addWidget(c.functionupprogress);
    row->addWidget(label1);
    row->addWidget(c.displayscrollbar);
    c.runoncebutton = button("runoncebutton", "Run Once");
    c.rungobutton = button("rungobutton", "Run Continuously");
    c.memoryendbutton = button("memoryendbutton", "Memory Run Stop");
    for (QPushButton* b : {c.runoncebutton, c.rungobutton, c.memoryendbutton})
        row->addWidget(b);
    // The buttons are doors of the menu items' commands: one state each.
    korvan::commands::bindButton(c.runoncebutton, c.subbegin);
    korvan::commands::bindButton(c.rungobutton, c.subcontinuously);
    korvan::commands::bindButton(c.memoryendbutton, c.subend);
    layout->addWidget(panel);

    c.pagememory = new QTabWidget(window);
    c.pagememory->setObjectName(QStringLiteral("pagememory"));
    // Made without a parent; addTab below hands it to the tab widget.
    c.uploadmemorysheet = new QWidget;
    c.uploadmemorysheet->setObjectName(QStringLiteral("uploadmemorysheet"));
    auto* stack = new QStackedLayout(c.uploadmemorysheet);
    // Both views fill the same area and stay visible together, so stacking order decides which one
    // the user sees.
    stack->setStackingMode(QStackedLayout::StackAll);
    c.functionreadedit = new korvan::TextEdit(c.uploadmemorysheet);
    c.functionreadedit->setObjectName(QStringLiteral("functionreadedit"));
    c.functionreadedit->setAcceptRichText(false);
    c.functionreadedit->setLineWrapMode(QTextEdit::NoWrap);
    c.functionreadeditbox = new QListWidget(c.uploadmemorysheet);
    c.functionreadeditbox->setObjectName(QStringLiteral("functionreadeditbox"));
    stack->addWidget(c.functionreadedit);
    stack->addWidget(c.functionreadeditbox);
    // The text view covers the list until other code changes the order.
    c.functionreadedit->raise();
    c.pagememory->addTab(c.uploadmemorysheet, QStringLiteral("Memory  DATA"));
    layout->addWidget(c.pagememory);

    c.functiontimergo = new QTimer(window);
    c.functiontimergo->setObjectName(QStringLiteral("functiontimergo"));
    // Once started it repeats every 10 ms, at most about 100 ticks a second, until stopped.
    c.functiontimergo->setInterval(10);
    return c;
}

} // namespace emudesk
