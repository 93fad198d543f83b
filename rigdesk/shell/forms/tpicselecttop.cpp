/*
 * Keeps the chip selection window in step with a view structure held by the application. User
 * actions go from the widgets to the ChipSelection in m_app, and sync() brings results back by
 * copying m_app.context.select onto the widgets. The constructor builds the widgets, wires the
 * commands, runs formCreate and then syncs once. The option groups and the ID writer button are
 * made and deleted later, as the view asks. Two guards prevent feedback: m_syncing silences page
 * changes made by sync(), and the remembered rows leave the lists where the user moved.
 */
#include "rigdesk/shell/forms/tpicselecttop.h"

#include "rigdesk/shell/forms/listbox.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/transferwindows.h"

#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace rigdesk {

namespace {
QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Places a label at a fixed rectangle in its parent's coordinates, hidden until sync() finds it
// wanted.
QLabel* label(const QString& name, const QString& text, QWidget* parent, const QRect& geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setVisible(false);
    return l;
}

// Scrolls the page to a control of it that the keys (Tab, a page's keys,
// the program) give the keyboard to, never to one a mouse press gives it to.
class FocusInView : public QObject {
public:
    // The scroll area owns the filter, so the filter never outlives the area it points to. Qt
    // drops a deleted filter from the application by itself.
    explicit FocusInView(QScrollArea* scroll) : QObject(scroll), m_scroll(scroll) {}
    // Installed on the application, this sees the events of all its objects, so it first drops
    // everything but focus arriving at a widget. It returns false on each path: it only watches,
    // and the event goes on to its receiver.
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
            return false;
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            return false;
        // A widget outside the scrolled pages, such as a key in the row above them or a control of
        // another window, is left alone, because isAncestorOf is false for it.
        auto* now = static_cast<QWidget*>(watched);
        if (m_scroll->widget() && m_scroll->widget()->isAncestorOf(now))
            m_scroll->ensureWidgetVisible(now);
        return false;
    }

private:
    QScrollArea* m_scroll;
};

// True when the rows changed.
[[nodiscard]] bool setItemsIfChanged(ListBox* list, const QStringList& items)
{
    QStringList current;
    for (int i = 0; i < list->count(); ++i)
        current.append(list->item(i)->text());
    if (current == items)
        return false;
    // clear() and addItems() can move the current row, which would be reported like a move by the
    // user. The old current row is lost here, so the caller has to set it again when the result is
    // true.
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(items);
    return true;
}

// Row and divider are the same number: row 0 reads N=0 and row 511, the last, reads N=511. The
// handlers pass currentIndex() on with no lookup, so an entry added at the front would shift every
// divider by one.
QComboBox* dividerBox(const QString& name, QWidget* parent, const QRect& geometry)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (int n = 0; n < 512; ++n)
        box->addItem(QStringLiteral("N=") + QString::number(n));
    // The first entry added to an empty box becomes the current one, so the index is set back to
    // -1, which shows nothing as chosen.
    box->setCurrentIndex(-1);
    box->setGeometry(geometry);
    box->setVisible(false);
    return box;
}
} // namespace

// The window and its handlers keep references to the app and its selection, so the app has to
// outlive the window. Widgets are built first, then wired, and the state is read last.
Tpicselecttop::Tpicselecttop(RigdeskApp& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("picselecttop"));
    setWindowTitle(QStringLiteral("Korvan IC Select "));
    setWindowFlag(Qt::Window);
    resize(1000, 640);
    auto* layout = new QVBoxLayout(this);

    // The row of keys above the pages keeps its height whichever keys the
    // chip shows, none included (the ID writer's chip): the pages never
    // move under the user's pointer.
    auto* keysRow = new QWidget(this);
    keysRow->setObjectName(QStringLiteral("keysrow"));
    auto* keys = new QHBoxLayout(keysRow);
    keys->setContentsMargins(0, 0, 0, 0);
    downloadmaskoptionkey = button(QStringLiteral("downloadmaskoptionkey"), QStringLiteral("Download Mask Option"), this);
    downloadmaskoptionandicexilinxkey = button(QStringLiteral("downloadmaskoptionandicexilinxkey"),
        QStringLiteral("Download Mask Option  and  ICE XILINX"), this);
    step1button = button(QStringLiteral("step1button"), QStringLiteral("STEP 1: open parameter select table"), this);
    step2button =
        button(QStringLiteral("step2button"), QStringLiteral("STEP 2: download *.obj ,mask option and otpexe "), this);
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Button1"), this);
    Button1->setVisible(false);
    int keyHeight = 0;
    // The tallest key sets the height of the row, hidden keys included: with hints of 24, 24, 30,
    // 24 and 24 the row is fixed at 30.
    for (QPushButton* b : {downloadmaskoptionkey, downloadmaskoptionandicexilinxkey, step1button, step2button, Button1}) {
        keys->addWidget(b);
        keyHeight = std::max(keyHeight, b->sizeHint().height());
    }
    keys->addStretch(1);
    keysRow->setFixedHeight(keyHeight);
    layout->addWidget(keysRow);

    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("icselectscroll"));
    // Made without a parent, because setWidget below hands it to the scroll area, which then owns
    // it.
    pageicselect = new QTabWidget;
    pageicselect->setObjectName(QStringLiteral("pageicselect"));
    pageicselect->setMinimumSize(1100, 600);
    icitemsheet = new QWidget(pageicselect);
    icitemsheet->setObjectName(QStringLiteral("icitemsheet"));
    auto* itemLayout = new QVBoxLayout(icitemsheet);
    Panel1 = new QLabel(QStringLiteral("                                                                              "
                                       "Series   and   Body"),
        icitemsheet);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    itemLayout->addWidget(Panel1);
    auto* lists = new QHBoxLayout;
    // A series row only shows its bodies: moving to it is a click. A body
    // row chosen writes the selection: the keys move, Space or Enter
    // chooses.
    serieslistbox = new ListBox(ListBox::Keys::MoveClicks, QStringLiteral("serieslistbox"), icitemsheet);
    QFont seriesFont = serieslistbox->font();
    seriesFont.setPixelSize(24);
    serieslistbox->setFont(seriesFont);
    serieslistbox->setFixedWidth(360);
    bodylistbox = new ListBox(ListBox::Keys::ChooseByKeys, QStringLiteral("bodylistbox"), icitemsheet);
    lists->addWidget(serieslistbox);
    lists->addWidget(bodylistbox, 1);
    itemLayout->addLayout(lists, 1);
    pageicselect->addTab(icitemsheet, QStringLiteral("IC Item"));

    itemoptionsheet = new QWidget(pageicselect);
    itemoptionsheet->setObjectName(QStringLiteral("itemoptionsheet"));
    // This sheet has no layout: its controls stand at fixed places, so its size must be given. The
    // lowest clock label starts at y = 770 and is 24 high, ending at 794, inside the 820. A
    // control placed lower needs a larger number here and below.
    itemoptionsheet->setMinimumSize(1100, 820);
    pageicselect->addTab(itemoptionsheet, QStringLiteral("Item Option"));
    // The pages are larger than the window, at least 1100 by 860 against 1000 by 640, so the
    // scroll area shows its bars at the starting size. The height is 40 more than the option sheet
    // asks for, which leaves room for the tabs.
    pageicselect->setMinimumSize(1100, 860);
    scroll->setWidget(pageicselect);
    layout->addWidget(scroll, 1);

    // The clock widgets stand below the option groups and start hidden.
    clocksourceradiogroup = new RadioGroup(QStringLiteral("clock source HOSC"), itemoptionsheet);
    clocksourceradiogroup->setObjectName(QStringLiteral("clocksourceradiogroup"));
    clocksourceradiogroup->setGeometry(10, 660, 330, 70);
    clocksourceradiogroup->setVisible(false);
    clocksourcelabel = label(QStringLiteral("clocksourcelabel"), QStringLiteral("clock source HOSC="), itemoptionsheet,
        QRect(350, 665, 130, 24));
    clocksourcecombobox = dividerBox(QStringLiteral("clocksourcecombobox"), itemoptionsheet, QRect(480, 662, 90, 26));
    resultlabel = label(QStringLiteral("resultlabel"), QString(), itemoptionsheet, QRect(580, 665, 200, 24));
    clocksourcelownote = label(QStringLiteral("clocksourcelownote"),
        QStringLiteral("clock source LOSC=2.048M/N when N=1 to 511 or 4.096M when N=0"), itemoptionsheet,
        QRect(10, 740, 420, 24));
    clocksourcelowlabel = label(QStringLiteral("clocksourcelowlabel"), QStringLiteral("clock source LOSC="),
        itemoptionsheet, QRect(350, 770, 130, 24));
    clocksourcelowcombobox =
        dividerBox(QStringLiteral("clocksourcelowcombobox"), itemoptionsheet, QRect(480, 767, 90, 26));
    lowresultlabel = label(QStringLiteral("lowresultlabel"), QString(), itemoptionsheet, QRect(580, 770, 200, 24));

    picselectpopup = korvan::commands::addPopup(this, QStringLiteral("picselectpopup"));
    QAction* priority = korvan::commands::addItem(picselectpopup, QStringLiteral("formpriorityresettoicselect"),
        QStringLiteral("Form Priority Toggle"));
    korvan::commands::addPopupOn(this, picselectpopup);
    korvan::commands::onRun(priority, this, &Tpicselecttop::formpriorityresettoicselectClick);

    ChipSelection& selection = m_app.selection;
    // A page the user brings forward (tab click or keys); the pages sync()
    // brings forward come from the view already.
    korvan::commands::connectNoCommand(pageicselect, &QTabWidget::currentChanged, this,
        [this, &selection](int index) {
            // m_syncing is true while sync() itself switches the page, so only other switches go
            // on to the selection. An index below 0 means that no page is in front.
            if (m_syncing || index < 0)
                return;
            selection.pageicselectChange(pageicselect->widget(index) == itemoptionsheet
                    ? SelectWindowView::ItemOptionPage
                    : SelectWindowView::IcItemPage);
        },
        "the page the user brings forward is the page the window shows");
    // A click on a row chooses it (for the series a keyboard move too, for
    // the bodies Space or Enter: ListBox): the body chosen is the row
    // clicked.
    using korvan::commands::LineUse;
    korvan::commands::onRun(korvan::commands::addLinesCommand(serieslistbox, LineUse::Click), this,
        [this, &selection] { selection.serieslistboxClick(serieslistbox->currentRow()); });
    korvan::commands::onRun(korvan::commands::addLinesCommand(bodylistbox, LineUse::Click), this, [this, &selection] {
        // The choice goes first, because afterChoice() decides by the page that is in front once
        // the choice is done.
        selection.bodylistboxChoose(bodylistbox->currentRow());
        afterChoice();
    });
    // The page scrolls to the control the keys take the keyboard to: no key
    // goes to a control the user cannot see. A mouse press scrolls nothing:
    // the row under the pointer at the press is the row the release chooses.
    qApp->installEventFilter(new FocusInView(scroll));
    using korvan::commands::addButtonCommand;
    // This key runs through runStartCommand, which receives the step as a function and can use its
    // result; the other keys call the selection directly.
    korvan::commands::onRun(addButtonCommand(step1button), this, 
        [this, &selection] { m_app.runStartCommand([&selection] { return selection.step1buttonClick(); }); });
    korvan::commands::onRun(addButtonCommand(step2button), this, [&selection] { selection.step2buttonClick(); });
    korvan::commands::onRun(addButtonCommand(Button1), this, [&selection] { selection.Button1Click(); });
    korvan::commands::onRun(addButtonCommand(downloadmaskoptionkey), this, 
        [&selection] { selection.downloadmaskoptionkeyClick(); });
    korvan::commands::onRun(addButtonCommand(downloadmaskoptionandicexilinxkey), this, 
        [&selection] { selection.downloadmaskoptionandicexilinxkeyClick(); });
    clocksourceradiogroup->setClick([&selection](int row) { selection.clocksourceradiogroupClick(row); });
    // The dividers are chosen in their boxes: each box is the door of its
    // command, which records the divider chosen.
    korvan::commands::onRun(korvan::commands::addChoiceCommand(clocksourcecombobox), this,
        [this, &selection] { selection.clocksourcecomboboxClick(clocksourcecombobox->currentIndex()); });
    korvan::commands::onRun(korvan::commands::addChoiceCommand(clocksourcelowcombobox), this,
        [this, &selection] { selection.clocksourcelowcomboboxClick(clocksourcelowcombobox->currentIndex()); });

    // formCreate comes before sync(), so that what it sets in the view is already on the widgets
    // when the constructor ends.
    selection.formCreate();
    sync();
}

// Gives null for an index outside the present groups, so callers must check. The pointer is good
// only until the next rebuild, which deletes all the groups.
RadioGroup* Tpicselecttop::optionGroup(int j) const
{
    return j >= 0 && j < int(m_optiongroups.size()) ? m_optiongroups[j] : nullptr;
}

// Deletes all the groups and makes a new set from the view. Only what stays fixed for a generation
// is set here; sync() follows at once with the enabled and visible states and the choice. Until
// then the new groups are not on screen, since Qt does not show a child added to a visible parent
// by itself.
void Tpicselecttop::rebuildOptionGroups()
{
    for (RadioGroup* g : m_optiongroups)
        delete g;
    m_optiongroups.clear();
    const SelectWindowView& view = m_app.context.select;
    for (const OptionGroupView& want : view.groups) {
        auto* group = new RadioGroup(want.caption, itemoptionsheet);
        group->setObjectName(QStringLiteral("optiongroup%1").arg(want.tag));
        QFont f = group->font();
        f.setPointSize(6);
        group->setFont(f);
        group->setItems(want.items);
        group->setGeometry(want.geometry);
        group->setProperty("tag", want.tag);
        // The handler keeps a copy of the tag, because want refers into the view, whose groups may
        // be replaced while this widget still lives. The tag, not the place in the vector, tells
        // the selection which group was clicked.
        const int tag = want.tag;
        group->setClick([this, tag](int choice) { m_app.selection.radiogrouparrayClick(tag, choice); });
        m_optiongroups.push_back(group);
    }
    // Recording the generation is what stops sync() from rebuilding the groups on every call.
    m_groupsGeneration = view.groupsGeneration;
}

void Tpicselecttop::sync()
{
    const SelectWindowView& view = m_app.context.select;
    // On leaving, the rollback restores the earlier value and not plain false, so a sync() started
    // inside another does not lift the guard of the outer one.
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    // An empty caption means that the present title stays.
    if (!view.caption.isEmpty())
        setWindowTitle(view.caption);
    // A row is set only when the window's step changed it (or the rows
    // changed): the keyboard stays on the row the user moved to.
    if (setItemsIfChanged(serieslistbox, view.seriesItems) || view.seriesRow != m_shownSeriesRow)
        serieslistbox->setRow(view.seriesRow);
    // In the condition above, setItemsIfChanged must stay the left operand. It refills the list as
    // a side effect, and placed after the row test it would be skipped whenever the row had
    // changed.
    m_shownSeriesRow = view.seriesRow;
    if (setItemsIfChanged(bodylistbox, view.bodyItems) || view.bodyRow != m_shownBodyRow)
        bodylistbox->setRow(view.bodyRow);
    // The comparison is with the row last taken from the view, not with the list's own row. If the
    // view says 2 and the user has moved the keys to 4, the next sync leaves 4 alone; once the
    // view says 5, the list goes to 5.
    m_shownBodyRow = view.bodyRow;
    pageicselect->setCurrentWidget(view.page == SelectWindowView::ItemOptionPage ? itemoptionsheet : icitemsheet);

    step1button->setVisible(view.step1Visible);
    step2button->setVisible(view.step2Visible);
    step2button->setEnabled(view.step2Enabled);
    downloadmaskoptionkey->setVisible(view.maskKeysVisible);
    downloadmaskoptionkey->setEnabled(view.maskKeyEnabled);
    downloadmaskoptionandicexilinxkey->setVisible(view.maskKeysVisible);
    downloadmaskoptionandicexilinxkey->setEnabled(view.maskIceKeyEnabled);

    // The ID writer button lives only while the view asks for it. The pointer records the state:
    // null lets the first branch make the button, non-null lets the second delete it, and a sync
    // with no change takes neither.
    if (view.idwriterbuttonExists && !idwriterbutton) {
        idwriterbutton = button(QStringLiteral("idwriterbutton"), QStringLiteral("KQ01 ID WRITER WINDOW OPEN BUTTON"),
            itemoptionsheet);
        idwriterbutton->setGeometry(283, 150, 260, 36);
        QFont f = idwriterbutton->font();
        f.setPointSize(6);
        idwriterbutton->setFont(f);
        korvan::commands::onRun(korvan::commands::addButtonCommand(idwriterbutton), this, 
            [this] { m_app.selection.icselectbuttonClick(); });
        // A child added to a parent that is already visible stays hidden until it is shown.
        idwriterbutton->show();
    } else if (!view.idwriterbuttonExists && idwriterbutton) {
        delete idwriterbutton;
        idwriterbutton = nullptr;
    }
    if (idwriterbutton) {
        idwriterbutton->setEnabled(view.idwriterbuttonEnabled);
        idwriterbutton->raise();
    }

    if (m_groupsGeneration != view.groupsGeneration)
        rebuildOptionGroups();
    // Widgets and view entries are matched by position. Stopping at the shorter of the two keeps
    // both indexes in range should the lengths differ.
    for (std::size_t j = 0; j < m_optiongroups.size() && j < view.groups.size(); ++j) {
        RadioGroup* group = m_optiongroups[j];
        const OptionGroupView& want = view.groups[j];
        group->setEnabled(want.enabled);
        group->setVisible(want.visible);
        if (group->itemIndex() != want.choice)
            group->setItemIndex(want.choice);
    }

    const ClockWidgetsView& clock = view.clock;
    clocksourceradiogroup->setTitle(clock.sourceCaption);
    if (clocksourceradiogroup->items() != clock.sourceItems)
        clocksourceradiogroup->setItems(clock.sourceItems);
    // The row is set after the items, because it counts within the new ones.
    if (clocksourceradiogroup->itemIndex() != clock.sourceRow)
        clocksourceradiogroup->setItemIndex(clock.sourceRow);
    clocksourcecombobox->setCurrentIndex(clock.numberRow);
    resultlabel->setText(clock.resultText);
    // The casts give the braces one element type; a list of different widget classes would not
    // compile in a range for.
    for (QWidget* w : {static_cast<QWidget*>(clocksourceradiogroup), static_cast<QWidget*>(clocksourcecombobox),
             static_cast<QWidget*>(clocksourcelabel), static_cast<QWidget*>(resultlabel)})
        w->setVisible(clock.hoscVisible);
    clocksourceradiogroup->setEnabled(clock.hoscEnabled);
    clocksourcecombobox->setEnabled(clock.hoscEnabled);
    clocksourcelowcombobox->setCurrentIndex(clock.lowNumberRow);
    lowresultlabel->setText(clock.lowResultText);
    for (QWidget* w : {static_cast<QWidget*>(clocksourcelowcombobox), static_cast<QWidget*>(clocksourcelownote),
             static_cast<QWidget*>(clocksourcelowlabel), static_cast<QWidget*>(lowresultlabel)})
        w->setVisible(clock.loscVisible);
}

// Runs after a body is chosen. Scrolling back first puts the tab bar in view before it takes the
// keyboard. If the list page is still in front, the focus stays where it was.
void Tpicselecttop::afterChoice()
{
    resetScroll();
    // The choice brought the options forward and hid the list that had the
    // keyboard: the keyboard goes to the page's tab, in view, from where
    // Left goes back to the lists and Tab on to the options.
    if (pageicselect->currentWidget() == itemoptionsheet)
        pageicselect->tabBar()->setFocus(Qt::OtherFocusReason);
}

// Does nothing while the option page is in front. The focus reason given is not the mouse one, so
// FocusInView also scrolls the series list into view.
void Tpicselecttop::showLists()
{
    // The keyboard starts in the series list, unless it is in a list already.
    if (pageicselect->currentWidget() == icitemsheet && !serieslistbox->hasFocus() && !bodylistbox->hasFocus())
        serieslistbox->setFocus(Qt::OtherFocusReason);
}

void Tpicselecttop::resetScroll()
{
    scroll->verticalScrollBar()->setValue(0);
    scroll->horizontalScrollBar()->setValue(0);
}

// Flips whether this window stays above the others. When that is switched on, only this window is
// brought forward; when it is switched off, the open windows among the six listed below are
// brought forward instead.
void Tpicselecttop::formpriorityresettoicselectClick()
{
    const bool onTop = !(windowFlags() & Qt::WindowStaysOnTopHint);
    // Changing a window flag hides the window in Qt, so its visibility is read beforehand and
    // show() is called afterwards. Without that an open window would vanish on the toggle, and
    // without the test a closed one would open.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (wasVisible)
        show();
    if (onTop) {
        if (isVisible())
            RigdeskApp::showWindow(this);
        return;
    }
    // All six windows must exist by the time this runs, as their pointers are used directly. Those
    // that are closed stay closed.
    for (QWidget* w : {static_cast<QWidget*>(m_app.potpconfigure.get()), static_cast<QWidget*>(m_app.plcddisplay.get()),
             static_cast<QWidget*>(m_app.pmainlcd.get()), static_cast<QWidget*>(m_app.pdownloadtop.get()),
             static_cast<QWidget*>(m_app.plistfile.get()), static_cast<QWidget*>(m_app.pkvice.get())})
        if (w->isVisible())
            RigdeskApp::showWindow(w);
}

} // namespace rigdesk
