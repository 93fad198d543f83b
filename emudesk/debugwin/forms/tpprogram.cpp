#include "emudesk/debugwin/forms/tpprogram.h"

#include "emudesk/debugwin/breakpoints.h"
#include "emudesk/debugwin/forms/listingfindform.h"
#include "emudesk/debugwin/listingfind.h"
#include "emudesk/state/emudeskstate.h"

#include "shared/clock.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/finddialog.h"
#include "shared/forms/shownpaths.h"
#include "shared/forms/textedits.h"
#include "shared/forms/textview.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace emudesk {

namespace {

const QString kLcdReading = QStringLiteral("please close LCD real time display to increase STEP speed");

QLabel* label(QWidget* parent, QLayout* layout, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QLatin1String(name));
    layout->addWidget(l);
    return l;
}

QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QLatin1String(name));
    layout->addWidget(b);
    return b;
}

// A button of the C-mode row, whose caption is one letter: as wide as its
// letter needs, not the width of a worded button, so that the row (up to
// Find, Find asm error, C, H, O, P, M and the C-line step) stays within the
// window's designed width and the window does not grow over its neighbour
// when the row fills.
QPushButton* letterButton(QWidget* parent, QLayout* layout, const char* name, const char* text)
{
    QPushButton* b = button(parent, layout, name, text);
    const QStyle* style = b->style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 2 * (frame + margin) + 16);
    return b;
}

QAction* menuItem(QMenu* menu, const char* name, const char* text)
{
    return korvan::commands::addItem(menu, QLatin1String(name), QString::fromLatin1(text));
}

QColor colourOf(ListingColour colour)
{
    switch (colour) {
    case ListingColour::Red: return QColor(Qt::red);
    case ListingColour::White: break;
    }
    return QColor(Qt::white);
}

void showRestored(QWidget* w)
{
    korvan::openWindow(w);
}

} // namespace

QString Tpprogram::embeddedopenobjdialogFilter()
{
    return QStringLiteral("OBJ Files(*.obj);;All Files(*.*)");
}

QKeySequence Tpprogram::userwatchchord()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W);
}

QKeySequence Tpprogram::csinglestepkey()
{
    return QKeySequence(Qt::Key_F9);
}

Tpprogram::Tpprogram(EmudeskState& state, korvan::Prompter& prompter, korvan::Clock& clock, QWidget* parent)
    : QWidget(parent), m_state(state), m_prompter(prompter), m_clock(clock)
{
    setObjectName(QStringLiteral("pprogram"));
    setWindowTitle(QStringLiteral("Program"));
    resize(1002, 779);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    setPalette(yellow);
    setAutoFillBackground(true);
    buildControls();
}

Tpprogram::~Tpprogram()
{
    // The listing box's model announces its reset while the base class
    // deletes the children, when this is no longer a Tpprogram: no slot of
    // this window may run then.
    m_debuglistbox->model()->disconnect(this);
}

void Tpprogram::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    outer->addLayout(header);
    label(this, header, "programcountertitle", "Program counter:");
    label(this, header, "programcounterstatictext", "0000");
    label(this, header, "breakpointonscreentitle", "Breakpoint on screen:");
    label(this, header, "breakpointonscreenvalue", "----");
    label(this, header, "breakpointonicetitle", "Breakpoint on ICE:");
    label(this, header, "breakpointonicevalue", "----");
    label(this, header, "passcounttitle", "Pass Count(decimal) :");
    label(this, header, "passcountvalue", "1");
    header->addStretch();

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    m_findformbutton = button(this, buttons, "findformbutton", "Find");
    m_finderrorformbutton = button(this, buttons, "finderrorformbutton", "Find error");
    m_finderrorformbutton->setVisible(false);
    m_findasmerrorbutton = button(this, buttons, "findasmerrorbutton", "Find asm error");
    m_embeddedbutton = button(this, buttons, "embeddedbutton", "embedded");
    m_clanguagebutton = letterButton(this, buttons, "clanguagebutton", "C");
    m_clanguagebutton->setVisible(false);
    m_hexcodeincbutton = letterButton(this, buttons, "hexcodeincbutton", "H");
    m_hexcodeincbutton->setVisible(false);
    QPushButton* optionincbutton = letterButton(this, buttons, "optionincbutton", "O");
    optionincbutton->setVisible(false);
    QPushButton* programincbutton = letterButton(this, buttons, "programincbutton", "P");
    programincbutton->setVisible(false);
    QPushButton* moduleincbutton = letterButton(this, buttons, "moduleincbutton", "M");
    moduleincbutton->setVisible(false);
    m_csinglestep = button(this, buttons, "csinglestep", "");
    m_csinglestep->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    m_csinglestep->setToolTip(
        QStringLiteral("C line step (%1)").arg(csinglestepkey().toString(QKeySequence::NativeText)));
    buttons->addStretch();
    // The C line step: one command, its button and its key, which acts from
    // whichever window has the keyboard while the button is there to press
    // (C mode, enabled).
    m_csinglestepaction = korvan::commands::addKeyCommand(this, QStringLiteral("csinglestepkey"),
        QStringLiteral("C line step"), csinglestepkey());
    m_csinglestepaction->setShortcutContext(Qt::ApplicationShortcut);
    korvan::commands::onRun(m_csinglestepaction, this, &Tpprogram::csinglestepClick);
    korvan::commands::bindButton(m_csinglestep, m_csinglestepaction, true);

    using korvan::commands::addButtonCommand;
    korvan::commands::onRun(addButtonCommand(m_embeddedbutton), this, &Tpprogram::embeddedbuttonClick);
    korvan::commands::onRun(addButtonCommand(m_clanguagebutton), this, &Tpprogram::clanguagebuttonClick);
    korvan::commands::onRun(addButtonCommand(m_hexcodeincbutton), this, &Tpprogram::hexcodeincbuttonClick);
    korvan::commands::onRun(addButtonCommand(optionincbutton), this, &Tpprogram::optionincbuttonClick);
    korvan::commands::onRun(addButtonCommand(programincbutton), this, &Tpprogram::programincbuttonClick);
    korvan::commands::onRun(addButtonCommand(moduleincbutton), this, &Tpprogram::moduleincbuttonClick);

    // The page control with its one page: the editor over the listing.
    m_pageprogram = new QTabWidget(this);
    m_pageprogram->setObjectName(QStringLiteral("pageprogram"));
    outer->addWidget(m_pageprogram, 1);
    m_programsheet = new QWidget;
    m_programsheet->setObjectName(QStringLiteral("programsheet"));
    m_pageprogram->addTab(m_programsheet, QStringLiteral("programsheet"));
    auto* sheetLayout = new QVBoxLayout(m_programsheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    auto* programpanel = new QWidget(m_programsheet);
    programpanel->setObjectName(QStringLiteral("programpanel"));
    sheetLayout->addWidget(programpanel);
    auto* panelLayout = new QVBoxLayout(programpanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_splitter = new QSplitter(Qt::Vertical, programpanel);
    m_splitter->setObjectName(QStringLiteral("Splitter2"));
    m_splitter->setHandleWidth(3);
    m_programedit = new korvan::TextEdit(m_splitter);
    m_programedit->setObjectName(QStringLiteral("programedit"));
    m_programedit->setAcceptRichText(false);
    m_programedit->setLineWrapMode(QTextEdit::NoWrap);
    m_programedit->setTabChangesFocus(false);
    // The window shown takes the keys in its editor.
    setFocusProxy(m_programedit);
    m_programedit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_programedit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont editorFont = fixed;
    editorFont.setPixelSize(16);
    m_programedit->setFont(editorFont);
    m_debuglistbox = new QListWidget(m_splitter);
    m_debuglistbox->setObjectName(QStringLiteral("debuglistbox"));
    m_debuglistbox->setSelectionMode(QAbstractItemView::MultiSelection);
    QFont listFont = fixed;
    listFont.setPixelSize(13);
    m_debuglistbox->setFont(listFont);
    m_debuglistbox->viewport()->setCursor(Qt::PointingHandCursor);
    // A C compiler's listing names its modules by the paths of the machine
    // it ran on: shown as the local paths they map to.
    korvan::showPathsLocal(m_debuglistbox);
    setListingColour(ListingColour::White);
    m_splitter->addWidget(m_programedit);
    m_splitter->addWidget(m_debuglistbox);
    m_splitter->setSizes({400, 290});
    panelLayout->addWidget(m_splitter);

    // The listing's pop-up menu has one item that does nothing.
    m_popupempty = korvan::commands::addPopup(this, QStringLiteral("popupempty"));
    menuItem(m_popupempty, "notinuse1", "not in use");
    korvan::commands::addPopupOn(m_debuglistbox, m_popupempty);

    // A second editor and listing on the page that nothing shows; the
    // listing carries the find pop-up.
    m_programxedit = new korvan::TextEdit(m_programsheet);
    m_programxedit->setObjectName(QStringLiteral("programxedit"));
    m_programxedit->setVisible(false);
    m_debugxlistbox = new QListWidget(m_programsheet);
    m_debugxlistbox->setObjectName(QStringLiteral("debugxlistbox"));
    m_debugxlistbox->setVisible(false);
    // The three find commands: items of the listing's pop-up, and the
    // buttons above the page are their doors.
    m_debugfindpop = korvan::commands::addPopup(this, QStringLiteral("debugfindpop"));
    QAction* find = menuItem(m_debugfindpop, "menufindindebugfindpop", "Find");
    korvan::commands::onRun(find, this, &Tpprogram::menufindindebugfindpopClick);
    korvan::commands::bindButton(m_findformbutton, find);
    QAction* finderror = menuItem(m_debugfindpop, "menufinderrorindebugfindpop", "Find error");
    finderror->setVisible(false);
    korvan::commands::onRun(finderror, this, &Tpprogram::menufinderrorindebugfindpopClick);
    korvan::commands::bindButton(m_finderrorformbutton, finderror);
    QAction* findasmerror = menuItem(m_debugfindpop, "menufindasmerrorindebugfindpop", "Find asm error");
    korvan::commands::onRun(findasmerror, this, &Tpprogram::findasmerrorbuttonClick);
    // Until an assembly has errors to find.
    findasmerror->setEnabled(false);
    korvan::commands::bindButton(m_findasmerrorbutton, findasmerror);
    korvan::commands::addPopupOn(m_debugxlistbox, m_debugfindpop);

    m_timergo = new QTimer(this);
    m_timergo->setObjectName(QStringLiteral("timergo"));
    m_timergo->setInterval(100);
    // A press on a listing line is the door of its command: a breakpoint
    // set or removed there.
    QAction* lineclick = korvan::commands::addLinesCommand(m_debuglistbox, korvan::commands::LineUse::Press);
    korvan::commands::onRun(lineclick, this, [this] { emit debuglistboxMouseDown(m_debuglistbox->currentRow()); });

    m_stopflashtimer = new QTimer(this);
    m_stopflashtimer->setObjectName(QStringLiteral("stopflashtimer"));
    m_stopflashtimer->setSingleShot(true);
    korvan::commands::connectNoCommand(m_stopflashtimer, &QTimer::timeout, this, &Tpprogram::stopflashtimerTimer,
        "the end of the stop line's flash");

    // The note that stands in an emptied listing's place; it goes with the
    // first line loaded.
    m_listingnote = new QLabel(m_debuglistbox->viewport());
    m_listingnote->setObjectName(QStringLiteral("listingnote"));
    m_listingnote->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_listingnote->setVisible(false);
    connect(m_debuglistbox->model(), &QAbstractItemModel::rowsInserted, m_listingnote, &QWidget::hide);

    // Whatever fills the listing box, listing() reads it afresh.
    QAbstractItemModel* model = m_debuglistbox->model();
    const auto dirty = [this] { m_listingdirty = true; };
    connect(model, &QAbstractItemModel::rowsInserted, this, dirty);
    connect(model, &QAbstractItemModel::rowsRemoved, this, dirty);
    connect(model, &QAbstractItemModel::rowsMoved, this, dirty);
    connect(model, &QAbstractItemModel::dataChanged, this, dirty);
    connect(model, &QAbstractItemModel::modelReset, this, dirty);
    connect(model, &QAbstractItemModel::layoutChanged, this, dirty);

    // A wheel turned over the editor or the listing focuses it.
    m_programedit->viewport()->installEventFilter(this);
    m_debuglistbox->viewport()->installEventFilter(this);
    // The user watch's key chord, while the editor has the keyboard: it
    // shows or hides that window's continuous-refresh button.
    QAction* userwatchkey = korvan::commands::addKeyCommand(m_programedit, QStringLiteral("userwatchchordkey"),
        QStringLiteral("User watch refresh button"), userwatchchord());
    userwatchkey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    korvan::commands::onRun(userwatchkey, this, [this] {
        if (links.toggleuserwatchbutton)
            links.toggleuserwatchbutton();
    });
    // Space on the current listing line is the keyboard's click: the line
    // toggles as under the mouse and the click's handler runs, so a
    // breakpoint is set or removed without the mouse.
    korvan::commands::addSpaceClick(m_debuglistbox, [this, lineclick] {
        QListWidgetItem* item = m_debuglistbox->currentItem();
        if (!item)
            return false;
        item->setSelected(!item->isSelected());
        lineclick->trigger();
        return true;
    });
}

QRect Tpprogram::buttonsOnScreen() const
{
    QRect row;
    if (!isVisible())
        return row;
    for (const QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisibleTo(this))
            row |= QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    // On to the window's right edge: the C single step shows at the row's
    // end only after a Reset.
    if (row.isValid())
        row.setRight(std::max(row.right(), mapToGlobal(QPoint(width() - 1, 0)).x()));
    return row;
}

void Tpprogram::setEditorHeight(int height)
{
    // Lay the window out for its current size first, so the splitter's room
    // is known; the listing takes what the editor leaves.
    if (layout())
        layout()->activate();
    if (m_programsheet->layout())
        m_programsheet->layout()->activate();
    const int total = std::max(0, m_splitter->height() - m_splitter->handleWidth());
    const int editor = std::clamp(height, 0, total);
    m_splitter->setSizes({editor, total - editor});
}

int Tpprogram::editorHeight() const
{
    return m_splitter->sizes().value(0);
}

void Tpprogram::setFindForms(ListingFindForm* debugfind, ListingFindForm* debugerrorfind)
{
    m_debugfind = debugfind;
    m_debugerrorfind = debugerrorfind;
}

bool Tpprogram::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        QWidget* control = nullptr;
        if (watched == m_programedit->viewport())
            control = m_programedit;
        else if (watched == m_debuglistbox->viewport())
            control = m_debuglistbox;
        if (control && !control->hasFocus())
            control->setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

// --- the listing -------------------------------------------------------------------

const ListingModel& Tpprogram::listing() const
{
    if (m_listingdirty) {
        QStringList lines;
        lines.reserve(m_debuglistbox->count());
        for (int i = 0; i < m_debuglistbox->count(); ++i)
            lines << m_debuglistbox->item(i)->text();
        m_listing.setLines(lines);
        m_listingdirty = false;
    }
    return m_listing;
}

void Tpprogram::loadListing(const QStringList& byteLines, korvan::TextForm::Encoding encoding)
{
    const ListingModel model(korvan::decodeLines(byteLines, encoding));
    m_debuglistbox->clear();
    m_debuglistbox->addItems(model.lines());
    forgetStopLine();
    emit listingLoaded();
}

void Tpprogram::clearListing(const QString& note)
{
    m_debuglistbox->clear();
    m_listingnote->setText(note);
    m_listingnote->adjustSize();
    m_listingnote->move(6, 4);
    m_listingnote->setVisible(!note.isEmpty());
    forgetStopLine();
    emit listingLoaded();
}

void Tpprogram::forgetStopLine()
{
    // The stop line shown was a line of the listing that went: no line of
    // the new one shows a stop, nor gets an old stop's look back.
    m_state.stoplineindex = -1;
    m_state.prevstopline = 0;
    m_state.prevstopaddress.clear();
}

QString Tpprogram::listingNote() const
{
    return m_listingnote->isVisibleTo(m_debuglistbox->viewport()) ? m_listingnote->text() : QString();
}

bool Tpprogram::loadListingFile(const QString& path, QString* error)
{
    ListingModel model;
    if (!model.loadFile(path, error))
        return false;
    loadListing(model.lines(), korvan::encodingOfLines(model.lines()));
    return true;
}

void Tpprogram::showListingLine(int line)
{
    QListWidgetItem* item = m_debuglistbox->item(line);
    if (!item)
        return;
    m_debuglistbox->setCurrentRow(line, QItemSelectionModel::NoUpdate);
    m_debuglistbox->scrollToItem(item);
}

QColor Tpprogram::listingColour() const
{
    return m_debuglistbox->palette().color(QPalette::Base);
}

ListingKind Tpprogram::bodyKind() const
{
    const korvan::TreeNode* chip = m_state.selectedchipnode;
    if (!chip)
        return ListingKind::None;
    return bodyListingKind(korvan::keyValue(chip, QStringLiteral("bodytype")),
        korvan::keyValue(chip, QStringLiteral("cpu8bit")));
}

ListingKind Tpprogram::shownKind() const
{
    return shownListingKind(bodyKind(), cmode(), m_state.optioninctext);
}

bool Tpprogram::cmode() const
{
    return m_hexcodeincbutton->isVisibleTo(this);
}

// --- the editor ----------------------------------------------------------------------

QStringList Tpprogram::programeditLines() const
{
    QStringList lines;
    const QTextDocument* doc = m_programedit->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

bool Tpprogram::selectsourceline(int asmsourceline)
{
    const auto target = emudesk::selectsourceline(programeditLines(), asmsourceline);
    selectTarget(target);
    return target.has_value();
}

bool Tpprogram::selectsourcelinewithorg(int asmsourceline, int orgoffset)
{
    const auto target = emudesk::selectsourcelinewithorg(programeditLines(), asmsourceline, orgoffset);
    selectTarget(target);
    return target.has_value();
}

void Tpprogram::selectTarget(const std::optional<SourceLineTarget>& target)
{
    if (target)
        selectSourceLine(*target);
}

void Tpprogram::selectSourceLine(const SourceLineTarget& target)
{
    korvan::setCrlfSelection(m_programedit, target.caret, 0);
    findtextinprogramedit(target.findtext);
}

void Tpprogram::clearSourceSelection()
{
    QTextCursor cursor = m_programedit->textCursor();
    cursor.clearSelection();
    m_programedit->setTextCursor(cursor);
}

void Tpprogram::findtextinprogramedit(const QString& text)
{
    korvan::FindDialog* dialog = links.programfinddialog;
    if (dialog) {
        dialog->setSearchDown(true);
        dialog->setFindText(text);
    }
    korvan::FindRequest request;
    request.text = text;
    request.down = true;
    request.matchCase = dialog && dialog->matchCase();
    korvan::FindPair& pair = dialog ? dialog->pair : m_findpair;
    const korvan::CrlfSelection sel = korvan::crlfSelection(m_programedit);
    const korvan::FindOutcome out =
        korvan::findinrichedit(korvan::crlfText(m_programedit->document()), sel.start, sel.length, request, pair);
    if (out.found) {
        korvan::setCrlfSelection(m_programedit, out.selStart, out.selLength);
        m_programedit->ensureCursorVisible();
        return;
    }
    m_prompter.messageBox(korvan::Prompter::NoIcon, findtext::kNothingCaption, korvan::notFoundMessage(text),
        korvan::Prompter::Ok);
}

// --- the stop line ---------------------------------------------------------------------

void Tpprogram::showstopinlist()
{
    // The run-control threads report a stop from their own thread; the
    // listing and the editor are written on the UI thread only.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this] { showstopinlist(); }, Qt::QueuedConnection);
        return;
    }
    StopLineInput input;
    input.assembleok = m_state.assembleok.load() == 1;
    input.stopprogramcounter = m_state.stopprogramcounter.load();
    input.cmode = cmode();
    input.kind = shownKind();
    // The previous stop line gets back the look of a line that holds a
    // breakpoint when its address is one of the board's.
    const QSet<QString> held = heldbreakpointaddresses(m_state);
    if (const int prev = m_state.prevstopline;
        held.contains(listingaddresstext(listing().line(prev), input.kind, ListingFieldUse::Breakpoint)))
        input.breakpointlines.insert(prev);
    StopRecord record;
    record.prevstopline = m_state.prevstopline;
    record.prevstopaddress = m_state.prevstopaddress;
    int stoplineindex = m_state.stoplineindex;

    const StopLineResult result = emudesk::showstopinlist(listing(), input, record, stoplineindex, *this);

    m_state.prevstopline = record.prevstopline;
    m_state.prevstopaddress = record.prevstopaddress;
    m_state.stoplineindex = stoplineindex;
    if (result.org) {
        m_state.asmerrorunmapped = 0;
        m_state.orgfound = result.org->orgfound ? 1 : 0;
        if (result.org->usable())
            m_state.orgoffset = result.org->orgoffset;
    }
    if (result.asmsourceline)
        m_state.asmsourceline = *result.asmsourceline;
}

void Tpprogram::setLineSelected(int line, bool selected)
{
    if (QListWidgetItem* item = m_debuglistbox->item(line))
        item->setSelected(selected);
}

void Tpprogram::setListingColour(ListingColour colour)
{
    QPalette p = m_debuglistbox->palette();
    p.setColor(QPalette::Base, colourOf(colour));
    m_debuglistbox->setPalette(p);
}

bool Tpprogram::programVisible() const
{
    return isVisible();
}

void Tpprogram::bringLineIntoView(int line)
{
    m_pageprogram->setCurrentWidget(m_programsheet);
    m_debuglistbox->setFocus();
    showListingLine(line);
}

void Tpprogram::endFlashLater()
{
    m_flashendsms = m_clock.nowMs() + kStopFlashMs;
    m_stopflashtimer->start(kStopFlashMs);
}

void Tpprogram::stopflashtimerTimer()
{
    const qint64 left = m_flashendsms - m_clock.nowMs();
    if (left > 0) {
        // The clock has not passed the end yet (a test's clock moves only
        // when the test moves it): look again later.
        m_stopflashtimer->start(int(std::min<qint64>(left, kStopFlashMs)));
        return;
    }
    m_stopflashtimer->stop();
    setListingColour(ListingColour::White);
}

void Tpprogram::setFindStartLine(int line)
{
    if (m_debugfind)
        m_debugfind->setStartLine(line);
}

void Tpprogram::showAssemblerMessage(const QString& text)
{
    if (m_state.hooks.showassemblermessage)
        m_state.hooks.showassemblermessage(text);
}

void Tpprogram::showIceError(const QString& text)
{
    if (links.showiceerror)
        links.showiceerror(text);
}

// --- commands --------------------------------------------------------------------------

void Tpprogram::menufindindebugfindpopClick()
{
    showRestored(m_debugfind);
}

void Tpprogram::menufinderrorindebugfindpopClick()
{
    showRestored(m_debugerrorfind);
}

void Tpprogram::findasmerrorbuttonClick()
{
    const ListingKind kind = bodyKind();
    switch (kind) {
    case ListingKind::OutsideAssembler:
        m_state.risc8bitmode = 0;
        runasmerrorsearch(AsmErrorSearch::Tasm);
        break;
    case ListingKind::FourBit:
        m_state.risc8bitmode = 0;
        runasmerrorsearch(AsmErrorSearch::FourBit);
        break;
    case ListingKind::Risc8bit:
        m_state.risc8bitmode = 1;
        runasmerrorsearch(AsmErrorSearch::Risc8bit);
        break;
    default:
        runasmerrorsearch(std::nullopt);
        break;
    }
}

void Tpprogram::gotoasmerror8bitrisc()
{
    m_state.asmerrorsearchline = -1;
    runasmerrorsearch(AsmErrorSearch::Risc8bitFirst);
}

void Tpprogram::gotoasmerror4bit()
{
    m_state.asmerrorsearchline = -1;
    runasmerrorsearch(AsmErrorSearch::FourBit);
}

void Tpprogram::gotoasmerrortasm()
{
    m_state.asmerrorsearchline = -1;
    runasmerrorsearch(AsmErrorSearch::Tasm);
}

void Tpprogram::runasmerrorsearch(std::optional<AsmErrorSearch> search)
{
    // The search enables the button again when it ends.
    korvan::commands::setEnabled(m_findasmerrorbutton, false);
    m_debuglistbox->setFocus();
    if (listing().count() < 2) {
        m_prompter.showMessage(findtext::kEmptyListing);
        korvan::commands::setEnabled(m_findasmerrorbutton, true);
        return;
    }
    if (!search)
        return;
    if (*search == AsmErrorSearch::Risc8bit)
        callHook(m_state.hooks.clearassemblermessages);
    if (m_state.hooks.findasmerror)
        m_state.hooks.findasmerror(*search);
}

void Tpprogram::clanguagebuttonClick()
{
    // Before the main window's start-up has ended the button does nothing.
    if (m_state.cbuttonready != 1)
        return;
    if (links.togglecmode)
        links.togglecmode();
}

void Tpprogram::hexcodeincbuttonClick()
{
    if (links.showAndRestore)
        links.showAndRestore(QStringLiteral("pchex"));
}

void Tpprogram::optionincbuttonClick()
{
    if (links.showAndRestore)
        links.showAndRestore(QStringLiteral("pcconfigure"));
}

void Tpprogram::programincbuttonClick()
{
    if (links.showAndRestore)
        links.showAndRestore(QStringLiteral("pcprogram"));
}

void Tpprogram::moduleincbuttonClick()
{
    if (m_state.cfilenametreemissing != 0)
        return;
    if (links.showAndRestore)
        links.showAndRestore(QStringLiteral("pcmodule"));
}

void Tpprogram::csinglestepClick()
{
    m_debuglistbox->setFocus();
    const bool lineboxes = cmode() && links.cmodulesinuse && links.cmodulesinuse();
    if (lineboxes && links.enableCModuleLineBoxes)
        links.enableCModuleLineBoxes(false);

    // A step still running ends first (at most about 5 seconds).
    m_clock.sleepMs(15);
    for (int polls = 0; polls < 250 && m_state.stepbusy.load() != 0; ++polls)
        m_clock.sleepMs(20);
    m_clock.sleepMs(20);

    const bool lcdidle = m_state.lcdrunstop.load() == 1 && m_state.lcdcontinuousstop.load() == 1;
    if (!lcdidle) {
        m_prompter.showMessage(kLcdReading);
        // Nothing is stepped: the C lines stay usable.
        if (lineboxes && links.enableCModuleLineBoxes)
            links.enableCModuleLineBoxes(true);
        return;
    }
    if (links.enableStep)
        links.enableStep(false);
    m_csinglestepaction->setEnabled(false);
    if (m_state.hooks.icecstep) {
        // The step enables Step and the button again when it ends.
        m_state.hooks.icecstep();
        return;
    }
    // No C-line step to run: give the controls back at once.
    if (links.enableStep)
        links.enableStep(true);
    m_csinglestepaction->setEnabled(true);
    if (lineboxes && links.enableCModuleLineBoxes)
        links.enableCModuleLineBoxes(true);
}

} // namespace emudesk
