#pragma once
// The ICE LCD window as the rest of emudesk sees it: its controls' names,
// its texts, and the main window's "ICE  LCD" command, which refreshes the
// chip type and the LCD flag from the selected chip and says whether the
// LCD graph is to be shown.
#include <QString>

namespace korvan {
class TreeNode;
}

namespace emudesk {

namespace lcdctl {
inline const QString lcdmainmenu = QStringLiteral("lcdmainmenu");
inline const QString mainmenuuploadlcd = QStringLiteral("mainmenuuploadlcd");
inline const QString subbegin = QStringLiteral("subbegin");
inline const QString subcontinuously = QStringLiteral("subcontinuously");
inline const QString subend = QStringLiteral("subend");
inline const QString mainmenuview = QStringLiteral("mainmenuview");
inline const QString viewlcddisplay = QStringLiteral("viewlcddisplay");
inline const QString pagelcd = QStringLiteral("pagelcd");
inline const QString uploadlcdsheet = QStringLiteral("uploadlcdsheet");
inline const QString lcdreadeditbox = QStringLiteral("lcdreadeditbox");
inline const QString lcdreadedit = QStringLiteral("lcdreadedit");
inline const QString lcdupprogress = QStringLiteral("lcdupprogress");
inline const QString lcddataselectgroup = QStringLiteral("lcddataselectgroup");
inline const QString displayscrollbar = QStringLiteral("displayscrollbar");
inline const QString rungobutton = QStringLiteral("rungobutton");
inline const QString lcdendbutton = QStringLiteral("lcdendbutton");
inline const QString runoncebutton = QStringLiteral("runoncebutton");
} // namespace lcdctl

namespace lcdtexts {
// The close question's caption (its text is empty).
inline const QString closeCaption = QStringLiteral("confirm for leaving LCD ");
inline const QString closeQuestion = QStringLiteral(
    "Leave the LCD upload?\n Yes: its reads stop; this window and the ICE LCD window close.\n No: the window stays "
    "open.\n");
// The window's caption before the selected chip's name.
inline const QString captionPrefix = QStringLiteral("ICE LCD ");
} // namespace lcdtexts

// What "ICE  LCD" leaves for the window to do.
struct IceLcdMenu {
    bool showgraph = false; // the chip has an LCD: caption the window, show the LCD graph
    QString caption;        // "ICE LCD " + the selected chip node's text
};

// `menulcdClick` on the state: the selected chip's "confirmid" into
// chiptype and "lcdexe" into lcdexevalue (a missing key leaves the value as
// it was; a value that is not a number gives chip type -1, LCD flag 0).
IceLcdMenu menulcd(const korvan::TreeNode* chip, int& chiptype, int& lcdexevalue);

} // namespace emudesk
