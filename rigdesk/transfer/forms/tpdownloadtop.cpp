/*
 * Builds the download window from constant tables and acts as the name-addressed view of the
 * TransferController. Each control takes its object name from a table, and both the binding of
 * handlers and the controller's calls for text, captions, progress and menu states find their
 * control by that name. User commands go from an action or button to the controller or its
 * PageCommands; results come back through methods such as setLines() and setProgress(). Menus are
 * built before pages, pages before find dialogs, and the controller last. The main LCD and
 * supervisor windows are attached later and are then searched too.
 */
#include "rigdesk/transfer/forms/tpdownloadtop.h"

#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/state/shellcontext.h"
#include "rigdesk/transfer/forms/transferwindows.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/finddialog.h"
#include "shared/forms/textedits.h"
#include "shared/forms/textview.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QKeySequence>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace rigdesk {

namespace {

// A named entry used both for menu items and for push buttons. The name becomes the object name
// under which bindCommands() looks for the control, so a changed name here without the same change
// there leaves the control with no handler.
struct Item {
    const char* name;
    const char* caption;  // "-" for a separator
};

// One entry of the menu bar. With an empty items list it becomes a plain action on the bar that
// runs directly, as subotpconfigure does, instead of a menu that opens.
struct Menu {
    const char* name;
    const char* caption;
    std::vector<Item> items;
};

// One entry of a side's pop-up menu. When command names an existing menu action, that action
// itself is put into the pop-up and the entry's own name, caption and hidden flag are not used.
struct PopupItem {
    const char* name;
    const char* caption;
    // The state at build time: the Stop entries start invisible, the others visible.
    bool hidden;
    // The menu item whose command the item is (a door of it), if any.
    const char* command = nullptr;
};

// One of several text areas stacked in the same place, of which one is in front at a time.
struct Layer {
    const char* name;
    bool listBox;  // a working list box, otherwise a rich edit
    bool readOnly;
};

// Half of a page: a caption, a progress bar with its label and optional buttons, and below them
// the stacked layers.
struct Side {
    const char* panelCaption;
    // The order carries meaning: buildSide() puts index 0 in front and derives the caption panel's
    // name from it, so bodywriteedit gives bodywriteeditpanel. The list must not be empty.
    std::vector<Layer> layers;  // the first is in front
    const char* popupName;
    std::vector<PopupItem> popupItems;
    std::vector<Item> buttons;
    const char* progress;
    // The bar's range runs from 0 to this number, and setProgress() passes it on when it works out
    // the position. It differs by side: the circuit upload uses 120, both circuit ICE sides 200
    // and the rest 100.
    int progressMax;
    const char* label;
};

// A tab of the window, with the write side on the left of the splitter and the read side on its
// right.
struct Page {
    const char* name;
    const char* caption;
    Side write;
    Side read;
};

// The menu bar as data, built once on the first call. Item names must be unique within the window,
// pop-up items included, because menuItem() returns a single match for a name.
const std::vector<Menu>& menus()
{
    static const std::vector<Menu> m = {
        {"subbodycode", "Body  Code          ",
            {{"bodycodeloadfile", "Load 8 bit File (*.obj)"}, {"bodycodedownload", "Download 8 bit"}, {"", "-"},
                {"load4bitfile", "Load 4 bit File (*.obj)"}, {"download4bit", "Download 4 bit"}}},
        {"subdownload", "Download            ",
            {{"ROMdownloadtoICEBoard", "ROM download to ICE board"},
                {"downloadloadoptionfile", "Load option file(*.opt) and put to system"},
                {"downloadmask", "Mask Option Code"}, {"downloadcircuit", "Circuit Xilinx Code (for download board)"},
                {"", "-"}, {"downloadcircuit2", "Circuit Xilnx ICE Code (for  ICE board)"}, {"", "-"},
                {"downloadotpexe", "OTP EXE Code"},
                {"otpexedownupcompare", "Download otpexe,upload otpexe,and compare result"}}},
        {"subupload", "Upload       ",
            {{"uploadbodycode", "8 bit Body Code"}, {"uploadcpu4", "4 Bit Body Code"},
                {"uploadmask", "Mask Option Code"}, {"uploadcircuit", "Circuit Xilnx Code"}, {"", "-"},
                {"uploadcircuit2", "Circuit Xilinx ICE Code"}, {"", "-"}, {"uploadotpexe", "OTP EXE Code"},
                {"upload4bitforotp", "4 Bit Body Code for  OTP"}, {"uploadotpbodycode", "OTP Body Code"}}},
        {"subcompare", "Compare   ",
            {{"compare8bitbodycode", "8 bit Body Code"},
                {"compare4bitbodycode", "4 bit Body Code ( or 4bit Body Code for OTP)"},
                {"comparecircuitxilinxcode", "Circuit Xilinx Code"}, {"", "-"},
                {"comparecircuitxilinxicecode", "Circuit Xilinx ICE Code"}, {"", "-"},
                {"compareotpexecode", "OTP EXE Code"}, {"compareotpbodycode", "OTP Body Code"}}},
        {"subotpconfigure", "OTP Configure   ", {}},
        {"suberase", "Erase     ",
            {{"erasebody", "8 bit Body Code"}, {"erase4bit", "4 bit Body Code"}, {"erasemaskoption", "Mask Option"},
                {"erasexilinx1menu", "Circuit Xilinx Code"}, {"", "-"}, {"erasexilinx2", "Circuit Xilinx ICE Code"},
                {"", "-"}, {"eraseotp", "OTP EXE Code"}, {"", "-"}, {"eraseflash1", "Flash1"},
                {"eraseflash2", "Flash2"}}},
        {"subcheckblank", "Check Blank   ",
            {{"checkblankbody", "8 bit Body Code"}, {"checkblank4bit", "4 Bit Body Code"},
                {"checkblankmaskoption", "Mask Option"}, {"checkblankxilinx1", "Circuit Xilinx Code"}, {"", "-"},
                {"checkblankxilinx2", "Circuit Xilinx ICE Code"}, {"", "-"}, {"checkblankotp", "OTP EXE Code"}}},
    };
    return m;
}

// The tabs in the order they are shown. Names of layers, bars, labels and buttons are the
// addresses the view methods take, and the fourth field of a Compare entry must spell an item name
// from menus() exactly.
const std::vector<Page>& pages()
{
    static const std::vector<Page> p = {
        {"bodycodesheet", "8 bit Body Code",
            {"8Bit Body Download", {{"bodywriteedit", false, false}, {"bodywriteeditbox", true, false}}, "bodypop",
                {{"bodyfind", "Find", false}, {"bodystop", "Stop", true},
                    {"viewforotptransferfile", "View For OTP Transfer File ", false}},
                {}, "bodyprogress", 100, "bodylabel"},
            {"8Bit Body Upload", {{"bodyreadedit", false, false}, {"bodyreadeditbox", true, false}}, "bodyuppop",
                {{"bodyupfind", "Find", false}, {"bodyupcomparepop", "Compare", false, "compare8bitbodycode"},
                    {"bodyupstop", "Stop", true}},
                {}, "bodyupprogress", 100, "bodyuplabel"}},
        {"bit4cpusheet", "4 Bit Body Code",
            {"4 Bit Download", {{"bit4write", false, false}, {"bit4writebox", true, false}}, "bit4pop",
                {{"bit4findpop", "Find", false}, {"bit4stoppop", "Stop", true}}, {}, "cpu4progress", 100,
                "cpu4label"},
            {"4 Bit Upload", {{"bit4read", false, false}, {"bit4readeditbox", true, false}}, "bit4uppop",
                {{"bit4upfindpop", "Find", false}, {"bit4upcomparepop", "Compare", false, "compare4bitbodycode"},
                    {"bit4upstoppop", "Stop", true}},
                {}, "cpu4upprogress", 100, "cpu4uplabel"}},
        {"masksheet", "Mask Option",
            {"Mask Option Download", {{"maskwriteedit", false, false}, {"maskhiddenwrite", false, false}}, "maskpop",
                {{"maskfindpop", "Find", false}, {"maskstoppop", "Stop", true}},
                {{"maskhiddenbutton", "mask original"}}, "maskprogress", 100, "masklabel"},
            {"Mask Option Upload",
                {{"maskreadedit", false, false}, {"maskreadeditbox", true, false}, {"maskhiddenread", false, false}},
                "maskuppop", {{"maskupfind", "Find", false}, {"maskupstoppop", "Stop", true}},
                {{"maskhiddenupbutton", "mask original"}}, "maskupprogress", 100, "maskuplabel"}},
        {"circuitsheet", "Circuit",
            {"Circuit XILINX Download", {{"circuitwriteedit", false, true}, {"circuitwriteeditbox", true, false}},
                "circuitpop", {{"circuitfind", "Find", false}, {"circuitstop", "Stop", true}}, {}, "circuitprogress",
                100, "xilinxlabel"},
            {"Circuit XILINX Upload", {{"circuitreadedit", false, false}, {"circuitreadeditbox", true, false}},
                "circuituppop",
                {{"circuitupfind", "Find", false},
                    {"circuitupcomparepop", "Compare", false, "comparecircuitxilinxcode"},
                    {"circuitupstop", "Stop", true}},
                {}, "circuitupprogress", 120, "xilinxuplabel"}},
        {"circuit2sheet", "Circuit ICE",
            {"Circuit Xilinx ICE Download",
                {{"circuit2writeedit", false, true}, {"circuit2writeeditbox", true, false}}, "circuit2pop",
                {{"circuit2findpop", "Find", false}, {"circuit2stoppop", "Stop", true}}, {}, "circuit2progress", 200,
                "xilinx2label"},
            {"Circuit XILINX ICE Upload", {{"circuit2readedit", false, false}, {"circuit2readeditbox", true, false}},
                "circuit2uppop",
                {{"circuit2upfindpop", "Find", false},
                    {"circuit2upcomparepop", "Compare", false, "comparecircuitxilinxicecode"},
                    {"circuit2upstoppop", "Stop", true}},
                {}, "circuit2upprogress", 200, "xilinx2uplabel"}},
        {"otpexesheet", "OTP EXE",
            {"OTP EXE Download", {{"otpexewriteedit", false, false}, {"otpcommandwriteedit", false, false}},
                "otpexepop",
                {{"otpexefind", "Find", false}, {"otpexestop", "Stop", true}, {"otpexeclose", "Close", false}},
                {{"otpbutton", "OTP EXE"}}, "otpexeprogress", 100, "otpexelabel"},
            {"OTP EXE Upload",
                {{"otpcommandreadedit", false, false}, {"otpexereadedit", false, false},
                    {"otpexereadeditbox", true, false}},
                "otpexeuppop",
                {{"otpexeupfind", "Find", false}, {"otpexeupstop", "Stop", true}, {"otpexeupclose", "Close", false}},
                {{"otpupbutton", "OTP EXE"}}, "otpexeupprogress", 100, "otpexeuplabel"}},
        {"otpbodycodesheet", "OTP Body",
            {"OTP Body Information Upload", {{"otpinformationread", false, false}}, "otpinformationpop",
                {{"otpinformationfind", "Find", false}, {"otpinformationclose", "Close", false}}, {},
                "otpinformationprogress", 100, "otpinformationlabel"},
            {"OTP 8bit Body Upload", {{"otpbodyreadedit", false, false}, {"otpbodyreadeditbox", true, false}},
                "otpbodyuppop", {{"otpbodyupfind", "Find", false}, {"otpbodyupclose", "Close", false}}, {},
                "otpbodyupprogress", 100, "otpbodyuplabel"}},
    };
    return p;
}

// The find dialogs of the sides: dialog, the text view it searches, the
// popup item that opens it.
struct FindMember {
    const char* dialog;
    const char* edit;
    const char* item;
};

// Each row's item must be a pop-up entry of pages() and each edit a text area, not a list box: the
// search runs on a QTextEdit, and a name that resolves to anything else makes the find step do
// nothing.
const FindMember kFindMembers[] = {
    {"bodyfinddialog", "bodywriteedit", "bodyfind"},
    {"bodyupfinddialog", "bodyreadedit", "bodyupfind"},
    {"bit4finddialog", "bit4write", "bit4findpop"},
    {"bit4upfinddialog", "bit4read", "bit4upfindpop"},
    {"maskfinddialog", "maskwriteedit", "maskfindpop"},
    {"maskupfinddialog", "maskreadedit", "maskupfind"},
    {"circuitfinddialog", "circuitwriteedit", "circuitfind"},
    {"circuitupfinddialog", "circuitreadedit", "circuitupfind"},
    {"circuit2finddialog", "circuit2writeedit", "circuit2findpop"},
    {"circuit2upfinddialog", "circuit2readedit", "circuit2upfindpop"},
    {"otpexefinddialog", "otpexewriteedit", "otpexefind"},
    {"otpexeupfinddialog", "otpexereadedit", "otpexeupfind"},
    {"otpbodyupfinddialog", "otpbodyreadedit", "otpbodyupfind"},
    {"otpinformationfinddialog", "otpcommandreadedit", "otpinformationfind"},
};

// The side of a page; command finds the menu command a pop-up item is a
// door of.
QWidget* buildSide(const Side& side, QWidget* parent, const std::function<QAction*(const QString&)>& command)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QLabel(QString::fromLatin1(side.panelCaption), box);
    // The caption panel is named after the side's front text area
    // ("bit4writepanel", "bit4readpanel"), so its caption is set by name.
    panel->setObjectName(QString::fromLatin1(side.layers.front().name) + QStringLiteral("panel"));
    layout->addWidget(panel);
    auto* progressRow = new QHBoxLayout;
    auto* progress = new QProgressBar(box);
    progress->setObjectName(QString::fromLatin1(side.progress));
    // The bar keeps its own scale instead of a common 0 to 100, and setProgress() reads the
    // maximum back from the widget.
    progress->setRange(0, side.progressMax);
    progress->setValue(0);
    progressRow->addWidget(progress);
    auto* label = new QLabel(QStringLiteral("0H"), box);
    label->setObjectName(QString::fromLatin1(side.label));
    progressRow->addWidget(label);
    for (const Item& b : side.buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), box);
        button->setObjectName(QString::fromLatin1(b.name));
        progressRow->addWidget(button);
    }
    layout->addLayout(progressRow);

    auto* stackHolder = new QWidget(box);
    auto* stack = new QStackedLayout(stackHolder);
    // Created before the layers because the rich edits of the side share this one pop-up. List
    // boxes are not given it.
    QMenu* popup = korvan::commands::addPopup(box, QString::fromLatin1(side.popupName));
    for (const PopupItem& item : side.popupItems) {
        // "Compare" is the Compare menu's command, locked with it.
        if (QAction* a = item.command ? command(QString::fromLatin1(item.command)) : nullptr) {
            // Adding the same QAction rather than a copy means that one handler and one enabled
            // state serve both places: disabling the menu command greys this entry as well. If the
            // command is not found, the code below makes an ordinary item from the entry's own
            // name.
            korvan::commands::addPopupItem(popup, a);
            continue;
        }
        QAction* a =
            korvan::commands::addItem(popup, QString::fromLatin1(item.name), QString::fromLatin1(item.caption));
        a->setVisible(!item.hidden);
    }
    for (const Layer& layer : side.layers) {
        QWidget* w = nullptr;
        if (layer.listBox) {
            auto* list = new QListWidget(stackHolder);
            w = list;
        } else {
            auto* edit = new korvan::TextEdit(stackHolder);
            // Pasted text loses its formatting, so the document stays plain text that lines() can
            // read back line by line.
            edit->setAcceptRichText(false);
            // Without wrapping, a dump line stays on one row and its columns stay under each
            // other.
            edit->setLineWrapMode(QTextEdit::NoWrap);
            edit->setReadOnly(layer.readOnly);
            korvan::commands::addPopupOn(edit, popup);
            w = edit;
        }
        // Set for both kinds of widget, since listBox() and richEdit() tell them apart by type and
        // look for them by this name.
        w->setObjectName(QString::fromLatin1(layer.name));
        stack->addWidget(w);
    }
    // Shows the first layer until bringToFront() picks another.
    stack->setCurrentIndex(0);
    layout->addWidget(stackHolder, 1);
    return box;
}

} // namespace

// The order of the steps below matters. buildPages() looks up menu actions for the Compare
// entries, buildFindDialogs() looks up pop-up entries, and bindCommands() needs both the finished
// controls and the controller, whose pointer its handlers keep.
Tpdownloadtop::Tpdownloadtop(ShellContext& context, std::function<void()> bringOthersForward, QWidget* parent)
    : QMainWindow(parent), m_prompter(context.state.prompter), m_bringOthersForward(std::move(bringOthersForward))
{
    // The callback is called without a check in formpriorityresetClick(), so an empty one must not
    // be passed in.
    Q_ASSERT(m_bringOthersForward);
    setObjectName(QStringLiteral("pdownloadtop"));
    setWindowTitle(QStringLiteral("Download"));
    resize(753, 405 + 60);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* panel = new QWidget(central);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QHBoxLayout(panel);
    m_comportselection = new RadioGroup(QStringLiteral("communication port"), panel);
    m_comportselection->setObjectName(QStringLiteral("comportselection"));
    m_comportselection->setItems({QStringLiteral("COM1"), QStringLiteral("COM2")});
    // Selects COM1 while no click handler is set yet; bindCommands() installs it later, once there
    // is a controller to receive the choice.
    m_comportselection->setItemIndex(0);
    top->addWidget(m_comportselection);
    const Item buttons[] = {{"opencom", "Open Communication"}, {"closecom", "Close Communication"},
        {"stopdownup", "Stop Download or  Upload"}, {"testtogglebutton", "test toggle"}};
    for (const Item& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), panel);
        button->setObjectName(QString::fromLatin1(b.name));
        top->addWidget(button);
    }
    const char* unitWords[] = {"\xe6\x99\x82", "\xe5\x88\x86", "\xe7\xa7\x92"};  // hour, minute, second
    // Four numbers but three units: hours, minutes and seconds are each followed by their
    // character, and the hundredths in StaticText4 stand alone. stopwatchChanged() finds the
    // numbers by these names, which count from 1.
    for (int i = 0; i < 4; ++i) {
        auto* text = new QLabel(QStringLiteral("0"), panel);
        text->setObjectName(QStringLiteral("StaticText%1").arg(i + 1));
        top->addWidget(text);
        if (i < 3) {
            // These captions are decoded as UTF-8, unlike the Latin-1 table texts, because three
            // bytes make up each character.
            auto* unit = new QLabel(QString::fromUtf8(unitWords[i]), panel);
            unit->setObjectName(QStringLiteral("Label%1").arg(i + 1));
            top->addWidget(unit);
        }
    }
    const Item watch[] = {{"BitBtn1", "start"}, {"BitBtn2", "pause"}, {"BitBtn3", "reset"}, {"Button2", "set"}};
    for (const Item& b : watch) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), panel);
        button->setObjectName(QString::fromLatin1(b.name));
        top->addWidget(button);
    }
    auto* maskCode = new QPushButton(QStringLiteral("Mask Code"), panel);
    maskCode->setObjectName(QStringLiteral("Button1"));
    // Starts hidden but is still given its handler at the end of bindCommands(), so showing it is
    // enough to make it work.
    maskCode->setVisible(false);
    top->addWidget(maskCode);
    layout->addWidget(panel);

    m_pagedownload = new QTabWidget(central);
    m_pagedownload->setObjectName(QStringLiteral("pagedownload"));
    layout->addWidget(m_pagedownload, 1);
    setCentralWidget(central);

    QMenu* popup = korvan::commands::addPopup(this, QStringLiteral("pdownloadpopup"));
    QAction* priority =
        korvan::commands::addItem(popup, QStringLiteral("formpriorityreset"), QStringLiteral("Form Priority Toggle"));
    korvan::commands::onRun(priority, this, &Tpdownloadtop::formpriorityresetClick);
    korvan::commands::addPopupOn(this, popup);

    buildMenus();
    buildPages();
    buildFindDialogs();

    // Receives this window as its view, so the controls it addresses by name must exist by now.
    m_controller = std::make_unique<TransferController>(context, *this);
    bindCommands();

    // The hidden chord, a command with no door but its key: the window sees
    // it whichever control has the focus.
    QAction* chord = korvan::commands::addKeyCommand(this, QStringLiteral("hiddenviewchord"),
        QStringLiteral("hidden view"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    chord->setShortcutContext(Qt::WindowShortcut);
    korvan::commands::onRun(chord, this, [this] { m_controller->pages().hiddenchord(); });

    // The window's 10 ms timer runs from creation, shown or hidden.
    m_systemtimer = new QTimer(this);
    m_systemtimer->setObjectName(QStringLiteral("systemtimer"));
    m_systemtimer->setInterval(10);
    korvan::commands::connectNoCommand(m_systemtimer, &QTimer::timeout, this, [this] { m_controller->systemtimerTimer(); },
        "the window's clock: the steps of a transfer a command started, and the state files it polls");
    // Runs before the timer starts, so that no tick reaches the controller ahead of its own
    // set-up.
    m_controller->FormCreate();
    m_systemtimer->start();
}

// The timer has to stop first because its tick dereferences m_controller, which the next step
// destroys. The child widgets are deleted afterwards by the base class destructor, so they still
// exist while the controller shuts down.
Tpdownloadtop::~Tpdownloadtop()
{
    // The transfers end before the controls they report to go away.
    m_systemtimer->stop();
    m_controller.reset();
}

// Ties the named controls to their handlers. A name with no matching control here is passed over
// silently, which lets a command list contain entries this window does not have. Call it once,
// after the controller exists: it does not check for handlers already connected.
void Tpdownloadtop::bindCommands()
{
    // The handlers keep this raw pointer. It stays valid because the controller is created once in
    // the constructor and released in the destructor.
    TransferController* c = m_controller.get();
    for (const TransferCommand& command : transfercommands()) {
        if (QAction* a = menuItem(command.item)) {
            // Copied so that the lambda owns the name and does not depend on the loop's reference
            // when the command is run later.
            const QString item = command.item;
            korvan::commands::onRun(a, this, [c, item] { (void)c->command(item); /* a listed item; a refused transfer tells why */ });
        }
    }
    for (const auto& stop : transferstopitems()) {
        const QString& name = stop.first;
        if (QAction* a = menuItem(name)) {
            const QString item = name;
            korvan::commands::onRun(a, this, [c, item] { (void)c->stopitem(item); /* a listed item */ });
        }
    }
    // Pairs a button's object name with the controller method it runs, so a new button needs one
    // row here besides its place in the constructor.
    const std::pair<const char*, void (TransferController::*)()> buttons[] = {
        {"opencom", &TransferController::opencomClick},
        {"closecom", &TransferController::closecomClick},
        {"stopdownup", &TransferController::stopdownupClick},
        {"testtogglebutton", &TransferController::testtogglebuttonClick},
        {"BitBtn1", &TransferController::BitBtn1Click},
        {"BitBtn2", &TransferController::BitBtn2Click},
        {"BitBtn3", &TransferController::BitBtn3Click},
        {"Button2", &TransferController::Button2Click},
    };
    for (const auto& [name, slot] : buttons) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name))) {
            // A plain copy is needed because a C++17 lambda cannot capture a structured binding.
            auto handler = slot;
            korvan::commands::onRun(korvan::commands::addButtonCommand(b), this, [c, handler] { (c->*handler)(); });
        }
    }
    // A click by the user goes to comportselectionClick(), whereas setComPortIndex() reports its
    // change through comportChanged().
    m_comportselection->setClick([c](int row) { c->comportselectionClick(row); });

    // The page commands.
    PageCommands* pages = &c->pages();
    for (const char* name : {"checkblankbody", "checkblank4bit", "checkblankmaskoption", "checkblankxilinx1",
             "checkblankxilinx2", "checkblankotp"}) {
        const QString item = QString::fromLatin1(name);
        if (QAction* a = menuItem(item))
            korvan::commands::onRun(a, this, [pages, item] { (void)pages->checkblank(item); /* the page tells its own refusal */ });
    }
    // The pop-up items "Compare" are doors of these commands.
    for (const char* name : {"compare8bitbodycode", "compare4bitbodycode", "comparecircuitxilinxcode",
             "comparecircuitxilinxicecode", "compareotpexecode", "compareotpbodycode"}) {
        const QString item = QString::fromLatin1(name);
        if (QAction* a = menuItem(item))
            korvan::commands::onRun(a, this, [pages, item] { (void)pages->compare(item); /* the page tells its own refusal */ });
    }
    // These names are pop-up entries rather than menu bar items; menuItem() finds both, as it
    // searches for actions at any depth below the window.
    for (const char* name : {"otpexeclose", "otpexeupclose", "otpbodyupclose", "otpinformationclose"}) {
        const QString item = QString::fromLatin1(name);
        if (QAction* a = menuItem(item))
            korvan::commands::onRun(a, this, [pages, item] { (void)pages->closeClick(item); /* the page tells its own refusal */ });
    }
    // Push buttons beside the progress bars, made by buildSide() from the buttons lists of the
    // pages. The button's name is passed on so that one method can serve all four.
    for (const char* name : {"otpbutton", "otpupbutton", "maskhiddenbutton", "maskhiddenupbutton"}) {
        const QString button = QString::fromLatin1(name);
        if (auto* b = findChild<QPushButton*>(button))
            korvan::commands::onRun(korvan::commands::addButtonCommand(b), this, 
                [pages, button] { (void)pages->switchClick(button); /* the page tells its own refusal */ });
    }
    // Mixes items of different origin: subotpconfigure is an action directly on the menu bar,
    // viewforotptransferfile a pop-up entry, and the others are menu items. The same lookup serves
    // them all.
    const std::pair<const char*, void (PageCommands::*)()> pageItems[] = {
        {"bodycodeloadfile", &PageCommands::bodycodeloadfileClick},
        {"load4bitfile", &PageCommands::load4bitfileClick},
        {"subotpconfigure", &PageCommands::subotpconfigureClick},
        {"viewforotptransferfile", &PageCommands::viewforotptransferfileClick},
        {"ROMdownloadtoICEBoard", &PageCommands::ROMdownloadtoICEBoardClick},
        {"downloadloadoptionfile", &PageCommands::downloadloadoptionfileClick},
    };
    for (const auto& [name, slot] : pageItems) {
        if (QAction* a = menuItem(QString::fromLatin1(name))) {
            auto handler = slot;
            korvan::commands::onRun(a, this, [pages, handler] { (pages->*handler)(); });
        }
    }
    if (auto* b = findChild<QPushButton*>(QStringLiteral("Button1")))
        korvan::commands::onRun(korvan::commands::addButtonCommand(b), this, [pages] { pages->Button1Click(); });
}

// Creates the dialogs of kFindMembers and records, under the dialog's name, both the dialog and
// the text area it searches. It must follow buildPages(), which creates the pop-up entries that
// open them.
void Tpdownloadtop::buildFindDialogs()
{
    for (const FindMember& m : kFindMembers) {
        const QString name = QString::fromLatin1(m.dialog);
        // The second argument is false for bodyfinddialog alone and true for the other thirteen.
        auto* dialog = new korvan::FindDialog(this, name != QLatin1String("bodyfinddialog"));
        dialog->setObjectName(name);
        m_findDialogs.insert(name, dialog);
        m_findEdits.insert(name, QString::fromLatin1(m.edit));
        // The lambda keeps just the name and resolves dialog and text area when a search is asked
        // for. The request is read from the dialog at that moment, so it reflects what the user
        // has entered by then.
        connect(dialog, &korvan::FindDialog::find, this, [this, name] {
            korvan::FindDialog* d = m_findDialogs.value(name);
            if (QTextEdit* edit = richEdit(m_findEdits.value(name)))
                (void)korvan::runFindStep(edit, d->request(), d->pair, m_prompter); // a text not found is told
        });
        // The dialog is the context object of the handler, and it is also what the lambda
        // captures.
        if (QAction* item = menuItem(QString::fromLatin1(m.item)))
            korvan::commands::onRun(item, dialog, [dialog] { dialog->openWithKeyboard(); });
    }
}

// Null when no dialog has that name.
korvan::FindDialog* Tpdownloadtop::findDialog(const QString& name) const
{
    return m_findDialogs.value(name);
}

// Connects the supervisor window's transfer commands and its stop button to this window's
// controller. attachWindows() calls it when a supervisor arrives where there was none, after
// storing the pointer that this method reads.
void Tpdownloadtop::bindVersionWindow()
{
    if (!m_supervisor)
        return;
    TransferController* c = m_controller.get();
    for (const TransferCommand& command : versioncommands()) {
        if (auto* a = m_supervisor->findChild<QAction*>(command.item)) {
            const QString item = command.item;
            korvan::commands::onRun(a, this, [c, item] { (void)c->command(item); /* a listed item; a refused transfer tells why */ });
        }
    }
    if (auto* stop = m_supervisor->findChild<QPushButton*>(QStringLiteral("stopdownorupload")))
        korvan::commands::onRun(korvan::commands::addButtonCommand(stop), this, [c] { c->stopdownoruploadClick(); });
}

// Raises one layer of a side above the others. The stack is reached through the control's parent,
// so a name whose parent has no stacked layout, or a name not found, changes nothing. For example,
// bodywriteeditbox replaces bodywriteedit as the visible layer, while both keep their contents.
void Tpdownloadtop::bringToFront(const QString& control)
{
    QWidget* w = find<QWidget>(control);
    if (!w || !w->parentWidget())
        return;
    if (auto* stack = qobject_cast<QStackedLayout*>(w->parentWidget()->layout()))
        stack->setCurrentWidget(w);
}

// Reads the text of a button. Any other kind of control, or an unknown name, gives an empty
// string.
QString Tpdownloadtop::caption(const QString& control) const
{
    if (auto* b = find<QAbstractButton>(control))
        return b->text();
    return {};
}

// Changes buttons only. The caption panels above the text areas are QLabels, so their text goes
// through setLabel() instead.
void Tpdownloadtop::setCaption(const QString& control, const QString& text)
{
    if (auto* b = find<QAbstractButton>(control))
        b->setText(text);
}

// An unknown dialog counts as searching downwards.
bool Tpdownloadtop::findSearchDown(const QString& dialog) const
{
    const korvan::FindDialog* d = m_findDialogs.value(dialog);
    return d ? d->searchDown() : true;
}

// Runs a search without the user opening the dialog. The text is set first because request() is
// taken from the dialog afterwards, and the selection is collapsed to length 0 at the caret before
// the step runs. Nothing happens unless both the dialog and the text area are found.
void Tpdownloadtop::runFind(const QString& dialog, const QString& edit, int caret, const QString& text)
{
    korvan::FindDialog* d = m_findDialogs.value(dialog);
    QTextEdit* e = richEdit(edit);
    if (!d || !e)
        return;
    d->setFindText(text);
    korvan::setCrlfSelection(e, caret, 0);
    (void)korvan::runFindStep(e, d->request(), d->pair, m_prompter); // a text not found is told
}

// Stores the windows whose controls can also be addressed by name; either pointer may be null. Can
// be called again with other windows, and each call applies the current menu states to what is
// then attached.
void Tpdownloadtop::attachWindows(Tpmainlcd* lcd, Tpsupervisorforhw* supervisor)
{
    // Worked out before m_supervisor is overwritten, as it compares the old pointer with the new
    // one. Handlers are connected only on the change from no supervisor to one, so a repeated call
    // with the same window does not connect them twice.
    const bool bind = !m_supervisor && supervisor;
    m_lcd = lcd;
    m_supervisor = supervisor;
    // Cached results, misses included, refer to the earlier set of windows. Clearing them makes
    // the menusChanged() call below search again and reach the newly attached controls.
    m_menuTargets.clear();
    if (bind)
        bindVersionWindow();
    menusChanged();
}

// Selects the port from code: first the radio group, so the window shows the choice, then the
// controller.
void Tpdownloadtop::setComPortIndex(int index)
{
    m_comportselection->setItemIndex(index);
    m_controller->comportChanged(index);
}

// The controller decides whether the window may close. Ignoring the event leaves the window open,
// with its transfers and timer untouched.
void Tpdownloadtop::closeEvent(QCloseEvent* event)
{
    if (m_controller->FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// Toggles whether the window stays above the others. Turning it on raises the window if it is
// visible; turning it off hands over to the callback that brings the other windows forward.
void Tpdownloadtop::formpriorityresetClick()
{
    const bool onTop = !(windowFlags() & Qt::WindowStaysOnTopHint);
    // Read before the flag changes, because Qt hides a window when its flags are set. Without the
    // show() that depends on it, toggling would make the window vanish; a window that was hidden
    // already stays hidden.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (wasVisible)
        show();
    if (onTop) {
        if (isVisible())
            raise();
    } else {
        m_bringOthersForward();
    }
}

// Turns menus() into the menu bar. It creates names and captions alone; the handlers are connected
// later by bindCommands().
void Tpdownloadtop::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    for (const Menu& m : menus()) {
        const QString name = QString::fromLatin1(m.name);
        // Nothing to open, so the entry becomes an action that can be found and bound by name like
        // any item.
        if (m.items.empty()) {
            korvan::commands::addItem(menuBar(), name, QString::fromLatin1(m.caption));
            continue;
        }
        QMenu* menu = korvan::commands::addMenu(menuBar(), name, name, QString::fromLatin1(m.caption));
        for (const Item& item : m.items) {
            // Separators are recognised by their caption, and their empty name is never used.
            if (QLatin1String(item.caption) == QLatin1String("-")) {
                menu->addSeparator();
                continue;
            }
            korvan::commands::addItem(menu, QString::fromLatin1(item.name), QString::fromLatin1(item.caption));
        }
    }
}

// Adds one tab for each entry of pages(), in table order. It must run after buildMenus(), since a
// Compare entry whose command does not exist yet would become a separate item without a handler.
void Tpdownloadtop::buildPages()
{
    for (const Page& p : pages()) {
        auto* sheet = new QWidget(m_pagedownload);
        sheet->setObjectName(QString::fromLatin1(p.name));
        auto* layout = new QHBoxLayout(sheet);
        auto* splitter = new QSplitter(Qt::Horizontal, sheet);
        const auto command = [this](const QString& name) { return menuItem(name); };
        splitter->addWidget(buildSide(p.write, splitter, command));
        splitter->addWidget(buildSide(p.read, splitter, command));
        layout->addWidget(splitter);
        m_pagedownload->addTab(sheet, QString::fromLatin1(p.caption));
    }
}

// Looks for a control by name and type, first in this window, then in the supervisor, the LCD
// window and the store window, skipping those not set. The first match wins, so a name used in two
// windows reaches the one searched earlier. A control of another type with the same name does not
// match.
template <typename W>
W* Tpdownloadtop::find(const QString& name) const
{
    if (W* w = findChild<W*>(name))
        return w;
    if (m_supervisor)
        if (W* w = m_supervisor->findChild<W*>(name))
            return w;
    if (m_lcd)
        if (W* w = m_lcd->findChild<W*>(name))
            return w;
    if (m_store)
        if (W* w = m_store->findChild<W*>(name))
            return w;
    return nullptr;
}

// Searches the attached windows as well, and gives null for a list box, which lets callers try
// listBox() and then this.
QTextEdit* Tpdownloadtop::richEdit(const QString& name) const
{
    return find<QTextEdit>(name);
}

QListWidget* Tpdownloadtop::listBox(const QString& name) const
{
    return find<QListWidget>(name);
}

// Confined to this window, unlike find(). bindCommands() therefore cannot attach a handler to an
// action of the supervisor; bindVersionWindow() does that separately.
QAction* Tpdownloadtop::menuItem(const QString& name) const
{
    return findChild<QAction*>(name);
}

// Compares the tab pages by object name, not by caption. Pages of the supervisor give null, which
// showPage() uses to go on looking there.
QWidget* Tpdownloadtop::page(const QString& name) const
{
    for (int i = 0; i < m_pagedownload->count(); ++i)
        if (m_pagedownload->widget(i)->objectName() == name)
            return m_pagedownload->widget(i);
    return nullptr;
}

// Brings a tab to the front, trying this window's pages before the two of the supervisor. An
// unknown name leaves the current tabs as they are.
void Tpdownloadtop::showPage(const QString& name)
{
    if (QWidget* w = page(name)) {
        m_pagedownload->setCurrentWidget(w);
        return;
    }
    // The version window's pages.
    if (m_supervisor) {
        // Either sheet may be null, hence the check before its name is read.
        for (QWidget* w : {m_supervisor->icesupervisorsheet, m_supervisor->downloadboardsupervisorsheet})
            if (w && w->objectName() == name)
                m_supervisor->pagesupervisor->setCurrentWidget(w);
    }
}

// Hides or shows the tab without removing it, so the page keeps its index and contents and page()
// still finds it.
void Tpdownloadtop::setTabVisible(const QString& name, bool visible)
{
    if (QWidget* w = page(name))
        m_pagedownload->setTabVisible(m_pagedownload->indexOf(w), visible);
}

// Fills a text area and its working list box with the same lines. An empty name leaves that half
// out, for sides that have one of the two.
void Tpdownloadtop::setLines(const QString& editName, const QString& boxName, const QStringList& lines)
{
    if (!editName.isEmpty())
        setLines(editName, lines);
    if (!boxName.isEmpty())
        setLines(boxName, lines);
}

// Reads a control's contents as lines, whichever kind it is; an unknown name gives an empty list.
QStringList Tpdownloadtop::lines(const QString& control) const
{
    if (QListWidget* box = listBox(control)) {
        QStringList out;
        out.reserve(box->count());
        for (int i = 0; i < box->count(); ++i)
            out.append(box->item(i)->text());
        return out;
    }
    if (QTextEdit* edit = richEdit(control)) {
        const QString text = edit->toPlainText();
        // Splitting an empty text would yield one empty line, so an empty text area is reported as
        // no lines, just like an empty list box.
        if (text.isEmpty())
            return {};
        QStringList out = text.split(QLatin1Char('\n'));
        // A final line break ends the last line and does not start another: "A\nB\n" splits into
        // "A", "B" and "", and the empty piece is dropped to leave two lines. One piece at most is
        // removed, so a blank line before the final break is kept.
        if (out.last().isEmpty())
            out.removeLast();
        return out;
    }
    return {};
}

// Replaces the contents. A list box is cleared first because addItems() adds to what is there,
// whereas setPlainText() already discards the old text.
void Tpdownloadtop::setLines(const QString& control, const QStringList& lines)
{
    if (QListWidget* box = listBox(control)) {
        box->clear();
        box->addItems(lines);
    } else if (QTextEdit* edit = richEdit(control)) {
        edit->setPlainText(lines.join(QLatin1Char('\n')));
    }
}

// QTextEdit::append() starts a new paragraph by itself, so the line must be passed without a line
// break at its end.
void Tpdownloadtop::appendLine(const QString& control, const QString& line)
{
    if (QListWidget* box = listBox(control))
        box->addItem(line);
    else if (QTextEdit* edit = richEdit(control))
        edit->append(line);
}

void Tpdownloadtop::appendLines(const QString& control, const QStringList& lines)
{
    // Needed for the text area: joining no lines gives an empty string, and appending that would
    // add a blank line.
    if (lines.isEmpty())
        return;
    if (QListWidget* box = listBox(control))
        box->addItems(lines);
    else if (QTextEdit* edit = richEdit(control))
        edit->append(lines.join(QLatin1Char('\n')));
}

// Takes the raw value and lets progressposition() fit it to the bar, so callers need not know that
// one bar ends at 100 and another at 200.
void Tpdownloadtop::setProgress(const QString& bar, int value)
{
    if (auto* p = find<QProgressBar>(bar))
        p->setValue(progressposition(value, p->maximum()));
}

void Tpdownloadtop::setLabel(const QString& label, const QString& text)
{
    if (auto* l = find<QLabel>(label))
        l->setText(text);
}

// Applies the controller's enabled states to actions and buttons. Called when states change and
// when windows are attached. A name with no target fails both casts and is left alone.
void Tpdownloadtop::menusChanged()
{
    const QHash<QString, bool>& states = m_controller->menuStates();
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        QObject* target = menuTarget(it.key());
        if (auto* a = qobject_cast<QAction*>(target))
            a->setEnabled(it.value());
        else if (auto* b = qobject_cast<QAbstractButton*>(target))
            b->setEnabled(it.value());
    }
}

// Finds the control behind a state name and remembers it, because menusChanged() asks for each
// state in turn and a search walks the widget trees of up to four windows.
QObject* Tpdownloadtop::menuTarget(const QString& name) const
{
    // (A state no control of these windows has stays so until others are
    // attached.)
    MenuTarget& t = m_menuTargets[name];
    // Search when the name has not been looked up yet, or when a control once found has since gone
    // and left its pointer null. A name that was looked up without success is not searched again
    // until attachWindows() clears the cache.
    if (!t.looked || (t.found && !t.target)) {
        QObject* found = find<QAction>(name);
        // Actions take precedence over a button of the same name.
        if (!found)
            found = find<QAbstractButton>(name);
        // The second field is set even after a miss, and the third tells a miss apart from a
        // control that was found and later destroyed.
        t = {found, true, found != nullptr};
    }
    return t.target;
}

// Copies the stopwatch into StaticText1 to StaticText4, in the order of the values array. Numbers
// are not padded: 0 hours, 2 minutes, 5 seconds and 7 hundredths show as 0, 2, 5 and 7.
void Tpdownloadtop::stopwatchChanged()
{
    const DownloadTimerState& t = m_controller->timer();
    const int values[4] = {t.stopwatchhours, t.stopwatchminutes, t.stopwatchseconds, t.stopwatchhundredths};
    for (int i = 0; i < 4; ++i)
        if (auto* text = findChild<QLabel*>(QStringLiteral("StaticText%1").arg(i + 1)))
            text->setText(QString::number(values[i]));
}

// Selects the ICE sheet in the supervisor window; without a supervisor it does nothing.
void Tpdownloadtop::showVersionPage()
{
    if (m_supervisor)
        m_supervisor->pagesupervisor->setCurrentWidget(m_supervisor->icesupervisorsheet);
}

} // namespace rigdesk
