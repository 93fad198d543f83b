#pragma once
#include "rigdesk/state/maskbuildstate.h"
// What the shell's logic shows: the states of the controls of the main
// window's menu and of the chip selection window, held here so that the logic
// runs and is tested without windows; the forms copy them onto the controls.
// RigdeskWindows is what the logic asks of the programmer's other windows;
// every call has a do-nothing default, so a test can leave out what it does
// not look at.
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace rigdesk {

struct MainMenuView {
    bool mainiceEnabled = true;              // "ICE"
    bool subconfirmselectionEnabled = true;  // "View Confirm and use POP-UP to print "
    bool maindownloadEnabled = true;         // "Download"
    bool mainlcdEnabled = true;              // "Upload LCD "
    bool subsupervisorforiceordownloadEnabled = true;  // "Supervisor for ICE version or Download Borad version"
    bool mainhelpEnabled = true;             // "Help"
};

// One run-time option radio group of the "Item Option" page.
struct OptionGroupView {
    int tag = 0;             // the option number
    QString caption;         // the option's text
    QStringList items;       // the choice texts
    QRect geometry;          // left, top, width, height on the page
    bool enabled = true;
    bool visible = true;
    int choice = -1;         // the chosen row, -1 for none
};

struct ClockWidgetsView {
    // clocksourceradiogroup, clocksourcecombobox, clocksourcelabel, resultlabel
    bool hoscVisible = false;
    bool hoscEnabled = true;  // the radio group and the combo box
    QString sourceCaption = QStringLiteral("clock source HOSC");
    QStringList sourceItems;
    int sourceRow = -1;
    int numberRow = -1;
    QString resultText;
    // clocksourcelowcombobox, clocksourcelownote, clocksourcelowlabel, lowresultlabel
    bool loscVisible = false;
    int lowNumberRow = -1;
    QString lowResultText;
};

struct SelectWindowView {
    enum Page { IcItemPage, ItemOptionPage };

    QStringList seriesItems;
    int seriesRow = -1;
    QStringList bodyItems;
    int bodyRow = -1;
    QString caption;  // empty until the first selection or Select IC sets it
    Page page = IcItemPage;
    bool step1Visible = false;
    bool step2Visible = false;
    bool step2Enabled = false;
    bool maskKeysVisible = true;     // downloadmaskoptionkey, downloadmaskoptionandicexilinxkey
    bool maskIceKeyEnabled = true;   // downloadmaskoptionandicexilinxkey
    bool maskKeyEnabled = true;      // downloadmaskoptionkey
    bool idwriterbuttonExists = false;
    bool idwriterbuttonEnabled = true;

    std::vector<OptionGroupView> groups;
    int groupsGeneration = 0;  // changes whenever the groups are rebuilt
    ClockWidgetsView clock;
};

class RigdeskWindows {
public:
    virtual ~RigdeskWindows() = default;

    // The views above changed; the forms copy them onto their controls.
    virtual void mainMenuChanged() {}
    virtual void selectWindowChanged() {}

    // Commands of the main window that other parts of the programmer carry.
    virtual void maindownload() {}    // "Download"
    virtual void mainlcd() {}         // "Upload LCD "
    virtual void objandopttorom() {}  // "OBJ And OPT To ROM"
    virtual void subsupervisor() {}   // "Supervisor for ICE version or Download Borad version"

    // Download window.
    virtual bool downloadWindowVisible() const { return false; }
    virtual void setDownloadWindowVisible(bool) {}
    virtual void setDownloadCaption(const QString&) {}
    virtual void setComPortIndex(int) {}
    // The 4-bit body into bit4write / bit4writebox, page "4 Bit Body Code" active.
    virtual void showBit4Body(const QStringList&) {}
    // The mask option file into maskwriteedit, page "Mask Option" active.
    virtual void showMaskWrite(const QStringList&) {}
    virtual void setotpmenus() {}
    virtual void set8bitbodymenus() {}
    virtual void set4bitbodymenus() {}
    virtual void downloadmask() {}  // "Mask Option Code"
    virtual void startMaskOptionFastKeyThread() {}
    virtual void startMaskOptionTestKeyThread() {}

    // The body-code checks after a body file is loaded into the download
    // window: the OTP body image of an 8-bit body, the size of a 4-bit one.
    virtual void buildotpbodyimage() {}
    virtual void check4bitobjsize() {}
    // The "Rom To OPT And OBJ" window: a ROM file's lines into its ROM list
    // (its ROM page in front), and its conversion commands.
    virtual void showRomFile(const QStringList&) {}
    virtual void romGenerateOptAndObj() {}    // "Generate OPT And OBJ   "
    virtual void romObjToBodyCode() {}        // "OBJ to Body Code"
    virtual void romOptionToItemOption() {}   // "Option To Item Option"
    virtual void romLoadOptionFile() {}       // "Option File(*.opt)"

    // Other windows.
    virtual bool uploadLcdVisible() const { return false; }
    virtual bool objAndRomVisible() const { return false; }
    virtual bool supervisorVisible() const { return false; }
    // The "Rom To OPT And OBJ" window after a selection.
    virtual void setRomToOptCaption(const QString&) {}
    virtual void clearRomToOptLists() {}
    // The ROM build's lists: tempedit, romtexteditbox, maskchecksumbox,
    // addmaskchecksumbox and cadopteditbox of pwatchcadx, cadsourceeditbox
    // (and with withMap cadmapeditbox) of pobjandrom.
    virtual void clearRomBuildLists(bool /*withMap*/) {}
    // The OTP configure window shows otplockvalue and the bits of otpburnvalue.
    virtual void showOtpSettings(int /*otplockvalue*/, int /*otpburnvalue*/) {}
    // The OTP information file's lines on the download window's "OTP EXE" page.
    virtual void showOtpInformation(const QStringList& /*lines*/) {}
    // The warning window: its lines cleared, one line added, shown.
    virtual void showWarning(const QString&) {}
    virtual void showIdWriter() {}
    // The one-key sequence the ID writer started has ended: its ENTER and
    // Clear are enabled again.
    virtual void enableIdWriterButtons() {}
    virtual void showOtpConfigure() {}       // "OTP Configure   "
    virtual void showOtpTransferView() {}    // "View For OTP Transfer File "
    // A mask-option build that chose the clock moves the clock widgets.
    virtual void setClockWidgets(const ClockWidgetsChange&) {}
};

} // namespace rigdesk
