/*
 * Switches the program to the chip picked in the select window and edits that chip's options and
 * clock. A series click sets the series nodes and a chip click looks the chip up beneath them;
 * bodylistboxClick then changes trees, state and view, saves them as one change and only
 * afterwards sets up the other windows. Option and clock clicks do the same on a smaller scale:
 * remember the view, change the trees in memory, save, and put the view back if that fails. The
 * buttons start the touch-pad tool and the download chains, handing over through RigdeskState
 * fields such as step2chain.
 */
#include "rigdesk/shell/chipselection.h"

#include "rigdesk/shell/programstarts.h"

#include "rigdesk/state/chipkeys.h"
#include "rigdesk/builders/maskoptionhook.h"

#include "shared/installfolder.h"
#include "shared/launcher.h"
#include "shared/messagebus.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QFileInfo>

namespace rigdesk {

using korvan::Prompter;
using korvan::TreeNode;

namespace {
const QString kTransferRunning = QStringLiteral(
    "The rs232 must be closed now no matter what download or upload is in progress,then new body can be selected");
const QString kPadtunerPath = QStringLiteral("c:\\Program Files\\Korvan ICE\\padtuner.exe");
const QString kHoscItem0 = QStringLiteral("16M/2*N when N=1 to 511 or 16M when N=0");
const QString kHoscItem1 = QStringLiteral("3.64M/2*N when N=1 to 511 or 3.64M when N=0");

[[nodiscard]] bool isOneOf(int t, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), t) != types.end();
}

[[nodiscard]] bool choiceMarked(const TreeNode* option, int choice)
{
    // A choice counts as marked when its node has a child, whatever that child's text. A null
    // option gives false.
    const TreeNode* c = option ? option->child(choice) : nullptr;
    return c && c->childCount() > 0;
}

// Asks a running touch-pad tool to close (its own save question applies).
// Without the tool nothing is posted; a tool that runs but does not take
// the message (stopped, hung) is told, for it still shows the configuration
// of the chip it was started for.
void askTouchPadToClose(Prompter& prompter, qint64 wParam)
{
    // Returns when no tool runs or when it took the message; the order matters, as post is tried
    // only after exists has found the tool. The box is left for a tool that runs and did not take
    // it.
    if (!korvan::MessageBus::exists(bus::kTouchPadCaption)
        || korvan::MessageBus::post(bus::kTouchPadCaption, bus::kTouchPadSelectMessage, wParam, bus::kTouchPadSelectLParam))
        return;
    prompter.messageBox(Prompter::Warning, bus::kTouchPadCaption,
        QStringLiteral("The touch-pad tool runs but does not take the programmer's message to close: it still "
                       "shows the configuration of the chip it was started for.\n close it there before you go on "
                       "with that chip's touch-pad options.\n"),
        Prompter::Ok);
}
} // namespace

ChipSelection::ChipSelection(ShellContext& context) : m_ctx(context), m_state(context.state) {}

void ChipSelection::formCreate()
{
    optiongrouparmed.fill(0);
    m_state.fastkeyrequest = 0;
    m_state.step2chain = 0;
    m_ctx.select.idwriterbuttonExists = false;
}

TreeNode* ChipSelection::optionNode(int option) const
{
    return m_state.selectedoptionnode ? m_state.selectedoptionnode->child(option) : nullptr;
}

void ChipSelection::pageicselectChange(SelectWindowView::Page page)
{
    m_ctx.select.page = page;
}

void ChipSelection::serieslistboxClick(int row)
{
    SelectWindowView& view = m_ctx.select;
    view.seriesRow = row;
    view.bodyItems.clear();
    view.bodyRow = -1;
    // The row counts into both trees, so the option tree and the selection tree must hold their
    // series in the same order. The names come from the option tree, while bodylistboxClick looks
    // for the chip in the selection tree.
    TreeNode* optionRoot = m_state.microtree.first();
    TreeNode* selectionRoot = m_state.selecttree.first();
    m_state.selectedoptionseriesnode = optionRoot ? optionRoot->child(row) : nullptr;
    m_state.selectedseriesnode = selectionRoot ? selectionRoot->child(row) : nullptr;
    if (TreeNode* series = m_state.selectedoptionseriesnode)
        for (int i = 0; i < series->childCount(); ++i)
            view.bodyItems.append(series->child(i)->text());
    m_ctx.windows.selectWindowChanged();
}

void ChipSelection::bodylistboxMouseDown(int row)
{
    m_state.pressedbodyindex = row;
}

void ChipSelection::bodylistboxChoose(int row)
{
    // The row goes through pressedbodyindex because bodylistboxClick takes no argument and reads
    // it from there, as after a mouse press.
    m_state.pressedbodyindex = row;
    bodylistboxClick();
}

// Works in four stages: guards that leave the selection alone, the change in memory, the save, and
// the other windows. A failed save puts back only what change, valuesWas and viewWas hold, so
// anything else that depends on the new chip belongs after it.
void ChipSelection::bodylistboxClick()
{
    RigdeskState& s = m_state;
    SelectWindowView& view = m_ctx.select;
    RigdeskWindows& windows = m_ctx.windows;

    (void)loadStatusTree(s); // a bad status file is told and not written
    if (s.anyTransferRunning()) {
        s.prompter.showMessage(kTransferRunning);
        windows.selectWindowChanged();
        return;
    }
    const int c = s.pressedbodyindex;
    TreeNode* chip = s.selectedseriesnode ? s.selectedseriesnode->child(c) : nullptr;
    if (!chip) {
        // The option tree names a chip the selection tree does not hold:
        // selecting it would leave no chip marked.
        s.prompter.messageBox(Prompter::Warning, korvan::prompts::kFileNotFoundCaption,
            korvan::shownPath(paths::kSelection) + QStringLiteral("\n has no chip at this place.\n please confirm.\n"), Prompter::Ok);
        view.bodyRow = c;
        windows.selectWindowChanged();
        return;
    }

    // The chip's keys read as numbers and its chip type, judged before any
    // is used: a chip whose keys cannot be taken is not selected.
    if (const QString fault = korvan::chipKeysFault(chip, paths::kSelection); !fault.isEmpty()) {
        s.prompter.messageBox(Prompter::Warning, korvan::kKeyFaultCaption,
            fault + QStringLiteral(" the chip is not selected.\n"), Prompter::Ok);
        // selectedchipindex counts within its own series. If chip 3 of another series is selected,
        // marking row 3 of the list on show would point at the wrong chip, so no row is marked.
        view.bodyRow = s.selectedseriesnode && s.selectedchipnode && s.selectedchipnode->parent() == s.selectedseriesnode.get()
            ? s.selectedchipindex
            : -1;
        windows.selectWindowChanged();
        return;
    }

    // What the IDE wrote into the file since, then the selection as one
    // change: the selection's marker, the clock keys its clock widgets write
    // back, the selection tree's copy and the chip's mask-option file they
    // give, all or none. One that cannot be saved leaves the files, the
    // trees in memory, the values read from them and the window on the chip
    // selected before, told in one box.
    reloadselectedfilekeys(s);
    const QString was = s.selectedChipName();
    MaskSourceChange change(s,
        QStringLiteral("The chip %1 is not selected: %2.")
            .arg(chip->text(), was.isEmpty() ? QStringLiteral("no chip stays selected")
                                             : QStringLiteral("%1 stays selected").arg(was)));
    // Both copies must be taken before the first assignment below, or a failed save would bring
    // back part of the new chip.
    const SelectionValues valuesWas = SelectionValues::of(s, *this);
    const SelectWindowView viewWas = view;

    view.step1Visible = false;
    view.step2Visible = false;
    // evaluateClockFlags only sets these flags, so they are cleared before the groups are built.
    // standclockvalue is reset because its key is read only where the chip has one.
    s.clockkeepflag = s.clockshowflag = s.clockdisableflag = 0;
    s.standclockvalue = QStringLiteral("false");

    // The marker is the value below a chip's first key. It is cleared for the chips of every
    // series, not just this one, and then set to "true" for the chosen chip, so that no other chip
    // stays marked. A chip without a value node gets one only when it is chosen.
    if (TreeNode* root = s.selecttree.first()) {
        for (int g = 0; g < root->childCount(); ++g) {
            TreeNode* group = root->child(g);
            for (int i = 0; i < group->childCount(); ++i) {
                TreeNode* flag = group->child(i)->firstChild();
                if (flag && flag->firstChild())
                    flag->firstChild()->setText(QStringLiteral("false"));
            }
        }
    }
    view.page = SelectWindowView::ItemOptionPage;
    view.bodyRow = c;

    s.selectedoptionnode = s.selectedoptionseriesnode ? s.selectedoptionseriesnode->child(c) : nullptr;
    s.selectedchipnode = chip;
    s.selectedseriesindex = s.selectedseriesnode->index();
    s.selectedchipindex = c;
    if (TreeNode* flag = chip->firstChild()) {
        if (flag->firstChild())
            flag->firstChild()->setText(QStringLiteral("true"));
        else
            flag->addChild(QStringLiteral("true"));
    }

    s.touchprogramonvalue = QStringLiteral("false");
    if (auto v = intKey(chip, QStringLiteral("bodytype")))
        s.bodytypevalue = *v;
    if (auto v = korvan::readKey(chip, QStringLiteral("xilinx2select")))
        s.xilinx2selectvalue = *v;
    s.clockselectvalue = korvan::keyValue(chip, QStringLiteral("clock select"), QStringLiteral("false"));
    if (auto v = korvan::readKey(chip, QStringLiteral("touchprogramon")))
        s.touchprogramonvalue = *v;
    if (auto v = korvan::readKey(chip, QStringLiteral("confirmid")))
        s.chiptype = *v;
    if (auto v = korvan::readKey(chip, QStringLiteral("standclock")))
        s.standclockvalue = *v;
    const int t = s.chipTypeValue();

    view.maskIceKeyEnabled = s.xilinx2selectvalue != QLatin1String("false");
    buildOptionGroups();
    if (t == 17 && korvan::chosenChoice(optionNode(0)) == 1 && view.groups.size() > 1)
        view.groups[1].enabled = false;
    // The clock group's row stands for a click on it: its keys are written
    // in memory here, and saved with the selection below.
    m_selectionClockWrite = false;
    // While this is set, clockWidgetsAtSelection writes the clock keys through applyClockSource
    // instead of the click handler, which would reload the files and save a change of its own in
    // the middle of this one. m_selectionClockWrite then tells save whether clock keys were
    // written.
    m_inSelection = true;
    clockWidgetsAtSelection(t);
    m_inSelection = false;

    if (!change.save(true, m_selectionClockWrite)) {
        valuesWas.restore(s, *this);
        view = viewWas;
        windows.selectWindowChanged();
        return;
    }

    windows.setRomToOptCaption(QStringLiteral("ROM To OPT And OBJ For  ") + chip->text());
    if (!s.conversionreselect)
        windows.clearRomToOptLists();
    windows.setotpmenus();
    if (s.bodytypevalue == 1)
        windows.set8bitbodymenus();
    else
        windows.set4bitbodymenus();
    // The bars told of the chip before; the new one has transferred nothing.
    windows.resetDownloadProgress();

    view.caption = QStringLiteral("Korvan IC Select ") + chip->text() + QStringLiteral("   the SW release date is 2025/04/25");
    // step2buttonClick starts the download chain only when this is not 0, so a new chip begins
    // without any message counted.
    s.touchpadmessagecount = 0;

    // Step 2 is shown greyed until step1buttonClick enables it; type 49 shows step 1 alone.
    if (t == 40 || s.touchprogramonvalue == QLatin1String("true")) {
        view.step1Visible = true;
        view.step2Visible = t != 49;
        view.step2Enabled = false;
    }
    // Asked only after the save, so a selection that failed does not close the tool of the chip
    // that stays.
    askTouchPadToClose(s.prompter, t);

    followselectedchip(m_ctx);

    if (windows.downloadWindowVisible())
        windows.maindownload();
    if (windows.uploadLcdVisible())
        windows.mainlcd();
    if (!s.conversionreselect) {
        windows.clearRomBuildLists(true);
        if (windows.objAndRomVisible())
            windows.objandopttorom();
    }

    if (auto v = intKey(chip, QStringLiteral("otplock")))
        s.otplockvalue = *v;
    if (auto v = intKey(chip, QStringLiteral("otpburn")))
        s.otpburnvalue = *v;
    s.otplockflag = s.otplockvalue != 0 ? 1 : 0;
    windows.showOtpSettings(s.otplockvalue, s.otpburnvalue);
    if (windows.supervisorVisible())
        windows.subsupervisor();

    windows.selectWindowChanged();
}

// Sets the menus and the ID writer's button from the chip already in the state, so the selected
// node and the chip type must be set before the call.
void followselectedchip(ShellContext& ctx)
{
    RigdeskState& s = ctx.state;
    const int t = s.chipTypeValue();
    SelectWindowView& view = ctx.select;
    MainMenuView& menu = ctx.menu;
    // A chip that names no confirmation program (the ID writer's) has no
    // sheet to view either.
    menu.subconfirmselectionEnabled = !isOneOf(t, {48, 49, 61})
        && !korvan::keyValue(s.selectedchipnode, QStringLiteral("confirmexe")).trimmed().isEmpty();
    menu.maindownloadEnabled = !s.idWriterChip();
    menu.mainlcdEnabled = !s.idWriterChip();
    menu.mainhelpEnabled = !s.idWriterChip();
    if (s.idWriterChip()) {
        view.maskKeysVisible = false;
        // Enabled only when the button is new: icselectbuttonClick greys it, and choosing another
        // ID writer chip keeps it grey. An ordinary chip removes it, so the next ID writer chip
        // starts with an enabled one.
        if (!view.idwriterbuttonExists) {
            view.idwriterbuttonExists = true;
            view.idwriterbuttonEnabled = true;
        }
    } else {
        view.maskKeysVisible = true;
        view.idwriterbuttonExists = false;
        ctx.windows.closeIdWriter();
    }
    menu.mainiceEnabled = !isOneOf(t, {48, 49, 61});
    ctx.windows.mainMenuChanged();
    ctx.windows.selectWindowChanged();
}

void ChipSelection::showStartUpChipOptions()
{
    RigdeskState& s = m_state;
    if (optiongroupsbuilt || !s.selectedoptionnode || !s.selectedchipnode)
        return;
    TreeNode* chip = s.selectedchipnode;
    s.clockkeepflag = s.clockshowflag = s.clockdisableflag = 0;
    s.clockselectvalue = korvan::keyValue(chip, QStringLiteral("clock select"), QStringLiteral("false"));
    s.standclockvalue = korvan::keyValue(chip, QStringLiteral("standclock"), QStringLiteral("false"));
    const int t = s.chipTypeValue();
    buildOptionGroups();
    // With false the widgets show the chip's clock and no key is written, so showing the options
    // changes no file.
    clockWidgetsAtSelection(t, false);
    m_ctx.windows.selectWindowChanged();
}

void ChipSelection::buildOptionGroups()
{
    RigdeskState& s = m_state;
    SelectWindowView& view = m_ctx.select;
    if (optiongroupsbuilt)
        optiongrouparmed.fill(0);
    else
        optiongroupsbuilt = 1;
    view.groups.clear();
    ++view.groupsGeneration;

    TreeNode* chip = s.selectedoptionnode;
    optioncount = chip ? chip->childCount() : 0;
    const int t = s.chipTypeValue();
    std::vector<int> counts;
    // optioncount keeps the full number, but no more than kMaxOptionGroups are counted for
    // placing, which bounds the index into optiongrouparmed. Each entry of places has to match the
    // option of the same index.
    for (int j = 0; j < std::min(optioncount, kMaxOptionGroups); ++j)
        counts.push_back(chip->child(j)->childCount());
    const std::vector<OptionGroupPlacement> places = placeOptionGroups(t, counts);
    const bool flow = isFlowLayoutType(t);
    for (int j = 0; j < int(places.size()); ++j) {
        const TreeNode* option = chip->child(j);
        OptionGroupView group;
        group.tag = j;
        group.caption = option->text();
        for (int k = 0; k < option->childCount(); ++k)
            group.items.append(option->child(k)->text());
        group.geometry = places[j].geometry;
        group.enabled = places[j].enabled;
        group.visible = places[j].visible;
        group.choice = korvan::chosenChoice(option);
        // Setting the initial choice raises no click here, so every group
        // takes the user's first click.
        optiongrouparmed[j] = 1;
        // Flow-layout types leave the clock flags at 0, so their HOSC group shows only through the
        // type list or the clock select value.
        if (!flow)
            evaluateClockFlags(t, j, group.choice);
        view.groups.push_back(group);
    }
    if (t == 17 && korvan::chosenChoice(optionNode(0)) == 1 && view.groups.size() > 1)
        view.groups[1].enabled = false;
}

// Called once per option, it only raises flags, so they add up over the groups and the caller
// clears them first. clockshowflag shows the HOSC group, clockkeepflag keeps it for types that
// would hide it, and clockdisableflag greys it on type 73. Type 34 with option 8 at choice 2
// raises clockshowflag; at choice 0 it raises none.
void ChipSelection::evaluateClockFlags(int t, int option, int choice)
{
    RigdeskState& s = m_state;
    const bool oneOrTwo = choice == 1 || choice == 2;
    if (isOneOf(t, {2, 11, 12, 19}) && option == 0 && choice == 2)
        s.clockkeepflag = 1;
    if (isOneOf(t, {34, 41, 47, 51, 60}) && option == 8 && oneOrTwo)
        s.clockshowflag = 1;
    if (isOneOf(t, {46, 50, 64}) && option == 0 && oneOrTwo)
        s.clockshowflag = 1;
    if (t == 71 && option == 0 && choice == 1)
        s.clockshowflag = 1;
    if (s.standclockvalue == QLatin1String("true") && option == 8 && oneOrTwo)
        s.clockshowflag = 1;
    if (t == 73 && option == 6 && (choice == 4 || choice == 5))
        s.clockdisableflag = 1;
}

void ChipSelection::clockWidgetsAtSelection(int t, bool writeBack)
{
    RigdeskState& s = m_state;
    ClockWidgetsView& clock = m_ctx.select.clock;
    // Types 2, 11, 12 and 19 are in this list but are hidden again at the end unless clockkeepflag
    // is set.
    const bool show = isOneOf(t, {2, 6, 8, 11, 12, 15, 19, 21, 22, 23, 24, 25, 26, 27})
        || s.clockselectvalue == QLatin1String("true") || s.clockshowflag;
    if (!show) {
        clock.hoscVisible = false;
    } else {
        clock.sourceCaption = t == 17 ? QStringLiteral("clock source OSCL") : QStringLiteral("clock source HOSC");
        clock.hoscVisible = true;
        clock.hoscEnabled = t != 51;
        if (auto v = intKey(s.selectedchipnode, QStringLiteral("clock source")))
            s.hoscsource = *v;
        if (auto v = intKey(s.selectedchipnode, QStringLiteral("clock number")))
            s.hoscnumber = *v;
        // The rows stand for N from 0 to 511. A number outside them, such as 600, selects no row
        // but is kept and still used for the frequency.
        clock.numberRow = (s.hoscnumber >= 0 && s.hoscnumber <= 511) ? s.hoscnumber : -1;
        showhoscfrequency();
        clock.sourceItems = QStringList{kHoscItem0, kHoscItem1};
        // The row set here stands for a click on the group: the clock keys
        // are written back and the mask option rebuilt as part of the
        // selection.
        if (s.hoscsource == 0 || s.hoscsource == 1) {
            clock.sourceRow = s.hoscsource;
            if (writeBack) {
                // Within a selection the keys are written in memory and
                // saved with it.
                if (m_inSelection)
                    applyClockSource(s.hoscsource);
                else
                    clocksourceradiogroupClick(s.hoscsource);
            }
        } else {
            clock.sourceRow = -1;
        }
        if (t == 73)
            clock.hoscEnabled = !s.clockdisableflag;
    }
    clock.loscVisible = false;
    if (t == 21) {
        if (auto v = intKey(s.selectedchipnode, QStringLiteral("lowclock number")))
            s.loscnumber = *v;
        clock.lowNumberRow = (s.loscnumber >= 0 && s.loscnumber <= 511) ? s.loscnumber : -1;
        showloscfrequency();
    }
    if (isOneOf(t, {2, 11, 12, 19}) && !s.clockkeepflag)
        clock.hoscVisible = false;
}

void ChipSelection::radiogrouparrayClick(int tag, int choice)
{
    RigdeskState& s = m_state;
    SelectWindowView& view = m_ctx.select;
    s.optionclicked = 0;
    if (tag < 0 || tag >= int(view.groups.size()))
        return;
    // The first click on a disarmed group only arms it; nothing is chosen or saved.
    if (!optiongrouparmed[tag]) {
        optiongrouparmed[tag] = 1;
        return;
    }
    const int t = s.chipTypeValue();
    const int j = tag, k = choice;
    view.groups[j].choice = k;
    TreeNode* option = optionNode(j);
    if (!option)
        return;

    // On type 17, choice 1 of group 0 forces group 1 to choice 1 and locks it. The inner call has
    // tag 1, so it does not come back here, and it runs to its end, with its own save, before the
    // change for group 0 is opened. Group 1 is locked only after that call.
    if (t == 17 && j == 0 && view.groups.size() > 1) {
        if (k == 0) {
            view.groups[1].enabled = true;
        } else if (k == 1) {
            // Setting group 1's choice stands for a click on it.
            view.groups[1].choice = 1;
            radiogrouparrayClick(1, 1);
            view.groups[1].enabled = false;
        }
    }

    // The sources as the files hold them, for a change that cannot be
    // saved.
    MaskSourceChange change(s, QStringLiteral("The option is not chosen: the files keep the choice they hold."));
    const ClockWidgetsView clockWas = view.clock;
    // Marked in the tree before the clock branches, since showhoscfrequency may read the marks of
    // option 0.
    korvan::markChoice(option, k);

    ClockWidgetsView& clock = view.clock;
    auto showHosc = [&] {
        clock.hoscVisible = true;
        showhoscfrequency();
    };
    // These branches follow a click as evaluateClockFlags follows a selection, with the same
    // types, options and choices. A type added to one belongs in the other too, or the widgets
    // would differ between selecting the chip and clicking its option.
    if (isOneOf(t, {2, 11, 12, 19}) && j == 0) {
        clock.hoscVisible = true;
        if (k < 2)
            clock.hoscVisible = false;
        else if (k == 2)
            showhoscfrequency();
    } else if ((isOneOf(t, {34, 41, 47, 60, 51}) && j == 8) || (isOneOf(t, {46, 50, 64}) && j == 0)
        || (j == 8 && s.standclockvalue == QLatin1String("true"))) {
        if (k == 0 || k == 3) {
            clock.hoscVisible = false;
        } else if (k == 1 || k == 2) {
            showHosc();
            clock.hoscEnabled = t != 51;
        }
    } else if (t == 71 && j == 0) {
        if (k == 0)
            clock.hoscVisible = false;
        else if (k == 1)
            showHosc();
    } else if (t == 73 && j == 6) {
        clock.hoscEnabled = !(k == 4 || k == 5);
    }

    if (t == 31)
        s.optionclicked = 1;
    // The option tree and the mask-option file it gives, as one change: one
    // that cannot be saved (told) is no change, and the group and the
    // clock widgets show what the files still hold.
    if (!change.save()) {
        view.groups[j].choice = korvan::chosenChoice(option);
        view.clock = clockWas;
    }
    m_ctx.windows.selectWindowChanged();
}

void ChipSelection::writeClockKeys(int t)
{
    RigdeskState& s = m_state;
    TreeNode* chip = s.selectedchipnode;
    if (!chip)
        return;
    // Only keys the chip already has are written, in the order they stand. On type 71 the source
    // fixes the number: source 1 gives 0 (3.64M) and source 0 gives 2, that is 16 / (2 * 2) = 4M.
    // The clock number key receives that new number only if it stands after clock source.
    for (int i = 0; i < chip->childCount(); ++i) {
        TreeNode* key = chip->child(i);
        auto setValue = [key](const QString& value) {
            if (TreeNode* v = key->firstChild())
                v->setText(value);
            else
                key->addChild(value);
        };
        if (key->text() == QLatin1String("clock source")) {
            setValue(QString::number(s.hoscsource));
            if (t == 71) {
                s.hoscnumber = s.hoscsource == 1 ? 0 : 2;
                m_ctx.select.clock.numberRow = s.hoscnumber;
                showhoscfrequency();
            }
        } else if (key->text() == QLatin1String("clock number")) {
            setValue(QString::number(s.hoscnumber));
        }
    }
}

void ChipSelection::clocksourceradiogroupClick(int row)
{
    RigdeskState& s = m_state;
    // Read again before the edit begins, so that what was written into the files since is not lost
    // when the edit is saved.
    reloadselectedfilekeys(s);
    ClockEdit edit(*this);
    applyClockSource(row);
    edit.save();
}

void ChipSelection::applyClockSource(int row)
{
    RigdeskState& s = m_state;
    s.hoscsource = row;
    m_ctx.select.clock.sourceRow = row;
    showhoscfrequency();
    writeClockKeys(s.chipTypeValue());
    m_selectionClockWrite = true;
}

// Takes the state and group values that bodylistboxClick overwrites. The nodes are kept by
// reference, not by content, so the texts in the trees are not held here. A value added to this
// copy needs its line in restore too.
ChipSelection::SelectionValues ChipSelection::SelectionValues::of(const RigdeskState& s, const ChipSelection& selection)
{
    SelectionValues v;
    v.chiptype = s.chiptype;
    v.seriesIndex = s.selectedseriesindex;
    v.chipIndex = s.selectedchipindex;
    v.chip = s.selectedchipnode.get();
    v.options = s.selectedoptionnode.get();
    v.touchprogramonvalue = s.touchprogramonvalue;
    v.standclockvalue = s.standclockvalue;
    v.xilinx2selectvalue = s.xilinx2selectvalue;
    v.clockselectvalue = s.clockselectvalue;
    v.bodytypevalue = s.bodytypevalue;
    v.clockkeepflag = s.clockkeepflag;
    v.clockshowflag = s.clockshowflag;
    v.clockdisableflag = s.clockdisableflag;
    v.flag455k = s.flag455k;
    v.flag364m = s.flag364m;
    v.armed = selection.optiongrouparmed;
    v.optioncount = selection.optioncount;
    v.groupsbuilt = selection.optiongroupsbuilt;
    return v;
}

void ChipSelection::SelectionValues::restore(RigdeskState& s, ChipSelection& selection) const
{
    s.chiptype = chiptype;
    s.selectedseriesindex = seriesIndex;
    s.selectedchipindex = chipIndex;
    s.selectedchipnode = chip.get();
    s.selectedoptionnode = options.get();
    s.touchprogramonvalue = touchprogramonvalue;
    s.standclockvalue = standclockvalue;
    s.xilinx2selectvalue = xilinx2selectvalue;
    s.clockselectvalue = clockselectvalue;
    s.bodytypevalue = bodytypevalue;
    s.clockkeepflag = clockkeepflag;
    s.clockshowflag = clockshowflag;
    s.clockdisableflag = clockdisableflag;
    s.flag455k = flag455k;
    s.flag364m = flag364m;
    selection.optiongrouparmed = armed;
    selection.optioncount = optioncount;
    selection.optiongroupsbuilt = groupsbuilt;
}

void ChipSelection::clocksourcecomboboxClick(int row)
{
    RigdeskState& s = m_state;
    reloadselectedfilekeys(s);
    ClockEdit edit(*this);
    s.hoscnumber = row;
    m_ctx.select.clock.numberRow = row;
    showhoscfrequency();
    (void)setExistingKey(s.selectedchipnode, QStringLiteral("clock number"), QString::number(s.hoscnumber)); // a key the chip lacks is not made up
    edit.save();
}

void ChipSelection::clocksourcelowcomboboxClick(int row)
{
    RigdeskState& s = m_state;
    reloadselectedfilekeys(s);
    ClockEdit edit(*this);
    // This row is the divisor itself: row 2 gives 2048 / 2 = 1024K, while row 0 stands for 4.096M.
    s.loscnumber = row;
    m_ctx.select.clock.lowNumberRow = row;
    showloscfrequency();
    (void)setExistingKey(s.selectedchipnode, QStringLiteral("lowclock number"), QString::number(s.loscnumber)); // a key the chip lacks is not made up
    edit.save();
}

// Holds one clock change from before the first edit to its save. It has to be built before a clock
// key or widget is changed, since it copies the clock widgets for the case that the save fails.
ChipSelection::ClockEdit::ClockEdit(ChipSelection& selection)
    : m_selection(selection),
      m_change(selection.m_state, QStringLiteral("The clock is not changed: the files keep the clock they hold.")),
      m_clockWas(selection.m_ctx.select.clock)
{
}

void ChipSelection::ClockEdit::save()
{
    // The clock keys and the mask-option file they give, as one change: one
    // that cannot be saved (told) is no change, and the clock widgets
    // show what the files still hold.
    if (!m_change.save())
        m_selection.m_ctx.select.clock = m_clockWas;
    m_selection.m_ctx.windows.selectWindowChanged();
}

QString ChipSelection::hoscFrequencyText(int source, int number)
{
    // N = 0 stands for the undivided clock and would divide by zero in the last line. N = 4 on
    // source 1 gives 3.64 / 8, shown as 0.455M; N = 3 on source 0 gives 16 / 6, shown as
    // 2.66666666666667M.
    const double base = source != 0 ? 3.64 : 16.0;
    if (number == 0)
        return source != 0 ? QStringLiteral("3.64M") : QStringLiteral("16M");
    return QString::number(base / (2.0 * number), 'g', 15) + QLatin1Char('M');
}

QString ChipSelection::loscFrequencyText(int number)
{
    if (number == 0)
        return QStringLiteral("4.096M");
    // An integer division, so the fraction is dropped: 2048 / 3 shows 682K. The 0 case above keeps
    // it from dividing by zero.
    return QString::number(2048 / number) + QLatin1Char('K');
}

void ChipSelection::showhoscfrequency()
{
    RigdeskState& s = m_state;
    ClockWidgetsView& clock = m_ctx.select.clock;
    // Both flags are cleared first, so source 0 leaves them at 0. On the 3.64M source flag455k is
    // raised at N = 4 (3.64M / 8 = 455K) and flag364m at N = 0.
    s.flag455k = 0;
    s.flag364m = 0;
    clock.resultText = hoscFrequencyText(s.hoscsource, s.hoscnumber);
    if (s.hoscsource == 0)
        return;
    if (s.hoscnumber == 4)
        s.flag455k = 1;
    if (s.hoscnumber == 0)
        s.flag364m = 1;
    const int t = s.chipTypeValue();
    if (t != 31 && t != 32)
        return;
    const TreeNode* option0 = optionNode(0);
    // The marked choice of option 0 decides which clock gets a warning: choice 0 with 455K, choice
    // 1 with 3.64M. The flag is cleared once the warning was given.
    if (choiceMarked(option0, 0) && s.flag455k) {
        m_ctx.windows.showWarning(QStringLiteral("Clock is 455k,but fcpu=fsys/2"));
        s.flag455k = 0;
    } else if (choiceMarked(option0, 1) && s.flag364m) {
        m_ctx.windows.showWarning(QStringLiteral("Clock is 3.64M,but fcpu=fsys"));
        s.flag364m = 0;
    }
}

void ChipSelection::showloscfrequency()
{
    m_ctx.select.clock.lowResultText = loscFrequencyText(m_state.loscnumber);
}

QString ChipSelection::touchPadTool(const QString& chiptype)
{
    if (chiptype == QLatin1String("40"))
        return QStringLiteral("c:\\Program Files\\Korvan ICE\\padtuner.exe");
    if (chiptype == QLatin1String("42"))
        return QStringLiteral("c:\\Program Files\\Korvan ICE\\padtunerkp04.exe");
    if (chiptype == QLatin1String("49"))
        return QStringLiteral("c:\\Program Files\\Korvan ICE\\padtunerkp04embedded.exe");
    if (chiptype == QLatin1String("53"))
        return QStringLiteral("c:\\Program Files\\Korvan ICE\\padtunerkp04spi.exe");
    if (chiptype == QLatin1String("54"))
        return QStringLiteral("c:\\Program Files\\Korvan ICE\\padtunerkp04iic.exe");
    // An empty result means the chip type has no tool here: step1buttonClick then reports a file
    // not found unless a tool already runs, and step2buttonClick names kPadtunerPath instead.
    return QString();
}

QString ChipSelection::step1buttonClick()
{
    RigdeskState& s = m_state;
    SelectWindowView& view = m_ctx.select;
    RigdeskWindows& windows = m_ctx.windows;
    const QString tool = touchPadTool(s.chiptype);
    // Enabled up front and taken back on both paths where the tool could not be started; a tool
    // that already runs leaves it enabled.
    view.step2Enabled = true;
    windows.selectWindowChanged();
    // A tool that runs (the one started here counts from its start on,
    // however long it takes to show) is not started again: it comes to the
    // front, as the IDE and the sheet programs do.
    if (const qint64 running = s.programs.running(bus::kTouchPadCaption)) {
        (void)bringForward(s, bus::kTouchPadCaption, QStringLiteral("The touch-pad tool"), running); // one that does not answer is told
        return QString();
    }
    if (!tool.isEmpty() && !korvan::Launcher::resolveProgram(tool).isEmpty()) {
        if (!startProgram(s, bus::kTouchPadCaption, tool)) {
            view.step2Enabled = false;
            windows.selectWindowChanged();
            return QString();
        }
        // maindownload is run with the window shown for the moment and hidden again after; a
        // window that is already open is left alone.
        if (!windows.downloadWindowVisible()) {
            windows.setDownloadWindowVisible(true);
            windows.maindownload();
            windows.setDownloadWindowVisible(false);
        }
        // The caption is returned only when this click started the tool; every other path returns
        // an empty string.
        return bus::kTouchPadCaption;
    }
    korvan::prompts::fileNotFound(s.prompter, kPadtunerPath);
    view.step2Enabled = false;
    windows.selectWindowChanged();
    return QString();
}

void ChipSelection::runOneKeyChain()
{
    RigdeskState& s = m_state;
    m_ctx.windows.maindownload();
    m_ctx.windows.downloadmask();
    // The refusal is used up here so that it does not block the next run; the thread starts only
    // when none is set.
    if (s.maskdownloadrefused)
        s.maskdownloadrefused = 0;
    else
        m_ctx.windows.startMaskOptionFastKeyThread();
}

void ChipSelection::step2buttonClick()
{
    RigdeskState& s = m_state;
    askTouchPadToClose(s.prompter, bus::kStep2WParam);
    // The tool is asked to close in either case. With no message counted, nothing is downloaded
    // and the box only reminds the user to save.
    if (s.touchpadmessagecount != 0) {
        m_ctx.select.step2Enabled = false;
        m_ctx.windows.selectWindowChanged();
        s.step2chain = 1;
        s.fastkeyrequest = 1;
        runOneKeyChain();
        return;
    }
    // The chip's own tool, where the program starts it from.
    QString tool = touchPadTool(s.chiptype);
    if (tool.isEmpty())
        tool = kPadtunerPath;
    const QString found = korvan::Launcher::resolveProgram(tool);
    s.prompter.messageBox(Prompter::Warning, QStringLiteral("remind of saving *.cfg in padtuner.exe "),
        QStringLiteral(" in ") + (found.isEmpty() ? korvan::shownPath(tool) : found) + QStringLiteral(",")
            + QStringLiteral("\n saving *.cfg must be done once before download \n please confirm.\n"),
        Prompter::Ok);
}

void ChipSelection::downloadmaskoptionkeyClick()
{
    // Stops after the mask download: fastkeyrequest is not set and no key thread is started here.
    m_ctx.windows.maindownload();
    m_ctx.windows.downloadmask();
}

void ChipSelection::downloadmaskoptionandicexilinxkeyClick()
{
    // step2chain 0 tells this run apart from the one step2buttonClick starts. Both fields are set
    // before the chain, which may start a thread.
    m_state.step2chain = 0;
    m_state.fastkeyrequest = 1;
    runOneKeyChain();
}

void ChipSelection::Button1Click()
{
    RigdeskState& s = m_state;
    m_ctx.select.step2Enabled = false;
    m_ctx.windows.selectWindowChanged();
    s.step2chain = 1;
    s.fastkeyrequest = 1;
    // Unlike runOneKeyChain, this goes without downloadmask and starts the test key thread.
    m_ctx.windows.maindownload();
    if (s.maskdownloadrefused)
        s.maskdownloadrefused = 0;
    else
        m_ctx.windows.startMaskOptionTestKeyThread();
}

void ChipSelection::icselectbuttonClick()
{
    m_ctx.windows.showIdWriter();
    // Stays off until followselectedchip makes the button anew, which takes the choice of a chip
    // without an ID writer in between.
    m_ctx.select.idwriterbuttonEnabled = false;
    m_ctx.windows.selectWindowChanged();
}

} // namespace rigdesk
