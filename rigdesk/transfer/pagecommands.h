#pragma once
// The download window's commands that work on its pages without talking
// to the board: Check Blank and Compare over what is already read back,
// the body file loads, the two-text switch buttons and the "Close" items,
// "ROM download to ICE board", "Load option file(*.opt) and put to
// system", the hidden view chord and the hidden "Mask Code" button.
// User-interface thread only.
#include "rigdesk/state/shellcontext.h"
#include "rigdesk/transfer/downloadview.h"
#include "rigdesk/transfer/dumplines.h"

namespace rigdesk {

class TransferController;

class PageCommands {
public:
    PageCommands(ShellContext& context, DownloadView& view, TransferController& controller);

    // Check Blank: by its menu item ("checkblankbody" ...); false when there
    // is no such item.
    [[nodiscard]] bool checkblank(const QString& item);
    // Compare: by its menu or popup item ("compare8bitbodycode",
    // "bodyupcomparepop" ...); false when there is no such item.
    [[nodiscard]] bool compare(const QString& item);
    // The compare after "Download otpexe,upload otpexe,and compare result".
    void otpexeallcompare();

    void bodycodeloadfileClick();
    void load4bitfileClick();
    // otpbutton, otpupbutton, maskhiddenbutton, maskhiddenupbutton.
    [[nodiscard]] bool switchClick(const QString& button);
    // otpexeclose, otpexeupclose, otpbodyupclose, otpinformationclose.
    [[nodiscard]] bool closeClick(const QString& item);
    void subotpconfigureClick();
    void viewforotptransferfileClick();
    void ROMdownloadtoICEBoardClick();
    void downloadloadoptionfileClick();
    // The key chord that shows the whole mask option read-back.
    void hiddenchord();
    // The hidden "Mask Code" button: RTS and one 15-byte test frame.
    void Button1Click();
    static QByteArray maskcodeframe();

private:
    enum class OtpCompareForm { Menu, AfterDownload };
    void otpcompare(OtpCompareForm form);
    // Reports a finding: the field selected through the side's find step,
    // then the error message. False when the compare found nothing.
    [[nodiscard]] bool report(const CompareFinding& finding, const QString& dialog, const QString& edit, const QString& text);
    void loadbody(bool fourBit);

    ShellContext& m_ctx;
    DownloadView& m_view;
    TransferController& m_controller;
};

} // namespace rigdesk
