#pragma once
#include "rigdesk/state/maskbuildstate.h"
// What the shell's logic shows: the states of the controls of the main
// window's menu and of the chip selection window, held here so that the logic
// runs and is tested without windows; the forms copy them onto the controls.
// RigdeskWindows is what the logic asks of the programmer's other windows;
// the program implements every call (a test double implements them too).
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace rigdesk {

// What a body file's load came to: Refused, not whole (or missing), told,
// and the download window left without a body; Taken, in the window (its
// check against the program ROM may still have turned the download off).
enum class [[nodiscard]] BodyTake { Refused, Taken };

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
    virtual void mainMenuChanged() = 0;
    virtual void selectWindowChanged() = 0;

    // Commands of the main window that other parts of the programmer carry.
    virtual void maindownload() = 0;    // "Download"
    virtual void mainlcd() = 0;         // "Upload LCD "
    virtual void objandopttorom() = 0;  // "OBJ And OPT To ROM"
    virtual void subsupervisor() = 0;   // "Supervisor for ICE version or Download Borad version"

    // Download window.
    [[nodiscard]] virtual bool downloadWindowVisible() const = 0;
    virtual void setDownloadWindowVisible(bool visible) = 0;
    virtual void setDownloadCaption(const QString& caption) = 0;
    virtual void setComPortIndex(int index) = 0;
    // The mask option file into maskwriteedit, page "Mask Option" active.
    virtual void showMaskWrite(const QStringList& lines) = 0;
    virtual void setotpmenus() = 0;
    virtual void set8bitbodymenus() = 0;
    virtual void set4bitbodymenus() = 0;
    // Another chip was selected: every bar of the download window back to
    // 0 and every address label to "0H", its read-backs and the upload
    // windows emptied.
    virtual void resetDownloadProgress() = 0;
    virtual void downloadmask() = 0;  // "Mask Option Code"
    virtual void startMaskOptionFastKeyThread() = 0;
    virtual void startMaskOptionTestKeyThread() = 0;

    // A body file into the download window, as every door of the window
    // takes one (BodyChecks::takebody): read whole by the one object reader
    // and checked against the program ROM (the OTP body image of an 8-bit
    // body, the size of a 4-bit one); a file that is not whole is refused,
    // told, and leaves the window without a body.
    [[nodiscard]] virtual BodyTake takebody(const QString& path, bool fourBit) = 0;
    // A body whose lines another window made or read (the ROM conversion's
    // "OBJ to Body Code", the touch-pad tool's object) into the download
    // window: judged as a body file's lines are, refused alike (`shown`
    // names it), taken without the ROM checks.
    [[nodiscard]] virtual BodyTake putbody(const QString& shown, const QStringList& lines, bool fourBit) = 0;
    // The "Rom To OPT And OBJ" window's part of the download window's ROM
    // commands (the window itself stays hidden). loadRomForDownload: its ROM
    // dialog, the chosen file into its ROM list, its option and object lists
    // emptied; the path, empty when cancelled or missing (reported).
    // putRomToSystem: its "Generate OPT And OBJ   ", "OBJ to Body Code" and
    // "Option To Item Option"; true only when the ROM's own body and options
    // are now the system's. loadOptionFileToSystem: its "Option File(*.opt)"
    // with a put to the system requested.
    virtual QString loadRomForDownload() = 0;
    [[nodiscard]] virtual bool putRomToSystem() = 0;
    virtual void loadOptionFileToSystem() = 0;

    // Other windows.
    [[nodiscard]] virtual bool uploadLcdVisible() const = 0;
    [[nodiscard]] virtual bool objAndRomVisible() const = 0;
    [[nodiscard]] virtual bool supervisorVisible() const = 0;
    // The "Rom To OPT And OBJ" window after a selection.
    virtual void setRomToOptCaption(const QString& caption) = 0;
    virtual void clearRomToOptLists() = 0;
    // The ROM build's lists: tempedit, romtexteditbox, maskchecksumbox,
    // addmaskchecksumbox and cadopteditbox of pwatchcadx, cadsourceeditbox
    // (and with withMap cadmapeditbox) of pobjandrom.
    virtual void clearRomBuildLists(bool withMap) = 0;
    // The OTP configure window shows otplockvalue and the bits of otpburnvalue.
    virtual void showOtpSettings(int otplockvalue, int otpburnvalue) = 0;
    // The OTP information file's lines on the download window's "OTP EXE" page.
    virtual void showOtpInformation(const QStringList& lines) = 0;
    // The warning window: its lines cleared, one line added, shown.
    virtual void showWarning(const QString& line) = 0;
    virtual void showIdWriter() = 0;
    // The one-key sequence the ID writer started has ended: its ENTER and
    // Clear are enabled again.
    virtual void enableIdWriterButtons() = 0;
    // A chip without the ID writer was selected: the ID writer station and
    // the RAM test window close (their images are the old chip's), and a RAM
    // transfer under way ends after its frame.
    virtual void closeIdWriter() = 0;
    virtual void showOtpConfigure() = 0;       // "OTP Configure   "
    virtual void showOtpTransferView() = 0;    // "View For OTP Transfer File "
    // A mask-option build that chose the clock moves the clock widgets.
    virtual void setClockWidgets(const ClockWidgetsChange& change) = 0;
};

} // namespace rigdesk
