#pragma once
// The logic of the chip selection window: the series and body lists, the
// chip selection that writes the selection trees, the option radio groups
// and their choices, the clock widgets, the STEP buttons and the one-key
// mask-option commands.
#include "rigdesk/builders/maskoptionhook.h"
#include "rigdesk/shell/optionlayout.h"
#include "rigdesk/state/shellcontext.h"

#include <array>

namespace rigdesk {

// The main window's menus, the mask-option keys and the ID writer's button
// as the selected chip asks: at its selection, and for the chip found at
// start-up.
void followselectedchip(ShellContext& ctx);

class ChipSelection {
public:
    explicit ChipSelection(ShellContext& context);

    // Window creation: the option groups' armed flags and the one-key chain
    // state cleared.
    void formCreate();

    // The user's own click on a page tab: that page stays in front until a
    // step of the window (a chip selection, "Select   IC") changes it.
    void pageicselectChange(SelectWindowView::Page page);
    void serieslistboxClick(int row);
    void bodylistboxMouseDown(int row);
    // The chip selection of the chip of the last mouse press.
    void bodylistboxClick();
    // The chip selection of the row the keyboard chose (Space or Enter on
    // it): the keys that only moved through the list chose nothing.
    void bodylistboxChoose(int row);
    // Until the user selects a chip, the "Item Option" page shows the
    // options of the chip selected at start-up; nothing is written.
    void showStartUpChipOptions();

    // STEP 1; the caption of the touch-pad tool it started, whose window is
    // still to come (empty when it started none).
    QString step1buttonClick();
    void step2buttonClick();
    void downloadmaskoptionkeyClick();
    void downloadmaskoptionandicexilinxkeyClick();
    // The hidden test button "Button1": the 4-bit body chain without a
    // mask option download.
    void Button1Click();
    void icselectbuttonClick();

    // A user's choice k in option group tag.
    void radiogrouparrayClick(int tag, int choice);
    void clocksourceradiogroupClick(int row);
    void clocksourcecomboboxClick(int row);
    void clocksourcelowcomboboxClick(int row);

    void showhoscfrequency();
    void showloscfrequency();
    static QString hoscFrequencyText(int source, int number);
    static QString loscFrequencyText(int number);

    // The touch-pad tool of a chip type, as the Windows path it is started by.
    static QString touchPadTool(const QString& chiptype);

    // The option groups.
    std::array<quint8, kMaxOptionGroups> optiongrouparmed{};
    int optioncount = 0;
    quint8 optiongroupsbuilt = 0;

private:
    void buildOptionGroups();
    void evaluateClockFlags(int t, int option, int choice);
    void clockWidgetsAtSelection(int t, bool writeBack = true);
    void writeClockKeys(int t);
    // The clock source row chosen: its keys written in memory, the widgets
    // following it.
    void applyClockSource(int row);

    // What a chip selection changes beside the trees and the window, kept
    // to be put back when it cannot be saved.
    struct SelectionValues {
        QString chiptype;
        int seriesIndex = -1;
        int chipIndex = -1;
        korvan::NodeRef chip;
        korvan::NodeRef options;
        QString touchprogramonvalue, standclockvalue, xilinx2selectvalue, clockselectvalue;
        int bodytypevalue = 0;
        quint8 clockkeepflag = 0, clockshowflag = 0, clockdisableflag = 0, flag455k = 0, flag364m = 0;
        std::array<quint8, kMaxOptionGroups> armed{};
        int optioncount = 0;
        quint8 groupsbuilt = 0;
        static SelectionValues of(const RigdeskState& s, const ChipSelection& selection);
        void restore(RigdeskState& s, ChipSelection& selection) const;
    };
    // Within a chip selection, the clock keys are written in memory only
    // (and saved with the selection), and whether they were.
    bool m_inSelection = false;
    bool m_selectionClockWrite = false;
    void runOneKeyChain();

    // One edit of the clock widgets: made from the files' values, saved
    // with the mask-option file it gives; one that cannot be saved puts the
    // keys, the values and the widgets back.
    class ClockEdit {
    public:
        explicit ClockEdit(ChipSelection& selection);
        void save();

    private:
        ChipSelection& m_selection;
        MaskSourceChange m_change;
        ClockWidgetsView m_clockWas;
    };
    korvan::TreeNode* optionNode(int option) const;

    ShellContext& m_ctx;
    RigdeskState& m_state;
};

} // namespace rigdesk
