#pragma once
// The logic of the programmer's menu-bar main window: start-up and first
// show, the status file, the ICE, View Confirm and SW emulator starts, the
// help files, the leave question and the touch-pad message with the
// touch-pad body it brings in.
#include "rigdesk/state/shellcontext.h"
#include "shared/textfile.h"

#include <optional>

namespace rigdesk {

// What the user may do when no chip is selected.
inline const QString kSelectChipRemedy = QStringLiteral("please select a chip in Select IC.");

class RigdeskShell {
public:
    explicit RigdeskShell(ShellContext& context);

    // Before a programmer starts: when another one already runs on this
    // installation folder, it is asked to come to the front, the user is
    // told which one it is (and when it does not answer), and true comes
    // back (the start ends there). A
    // second programmer would reset the status file's ICE key under the
    // first and open a second IDE on the same chip, board and files.
    // The folder's claim is taken into claim, which the program holds while
    // it runs: a programmer that the message bus cannot show (its folder
    // unusable, its socket not made) still keeps a second one from starting.
    [[nodiscard]] static bool refuseSecondStart(korvan::Prompter& prompter, korvan::FolderLock& claim);
    // The programmer's lock file in the installation folder.
    static inline const QString kProgrammerLockName = QStringLiteral(".rigdesk.lock");

    struct Geometry {
        std::optional<int> width;
        std::optional<int> top;
        std::optional<int> left;
    };
    // Creation: keys 0 to 2 of the status file reset to "0", saved to the
    // status file and its end copy; the window geometry of keys 4 to 6.
    Geometry formCreate();
    // The one-time start-up of the first show: trees, lists, selected chip,
    // COM port, STEP buttons, OTP settings. Later calls do nothing.
    void formShow();
    [[nodiscard]] bool firstShowDone() const { return m_firstShowDone; }
    // The selected chip by the selection rule (the first chip reading
    // "true"), its series and its option node, with the selection window's
    // series and body rows; no chip leaves every node null. The first show
    // runs it, and every hand edit of the selection or option tree runs it
    // again, so no node the programmer keeps outlives an edit.
    void findselectedchip();
    // Closing: keys 4 to 6 := width, top, left; the status file saved.
    void formClose(int width, int top, int left);
    // The leave question; true when the program may close (every running
    // transfer is then asked to stop).
    [[nodiscard]] bool formCloseQuery();

    // "Select   IC": the chip selection window's page and, the first time,
    // its rows and caption. The window itself is shown by the form.
    void subselecticClick();

    // ICE: the IDE of this installation folder. One that runs (its process
    // lives: the one started here, registered on the message bus or not
    // yet, or one the bus knows) comes forward, with a box saying so when
    // the status file records it open, or the user is told that it does
    // not answer; none running, a new one is started, whatever the status
    // file's key says. The caption of the IDE it started, whose window is
    // still to come (empty when it started none).
    QString mainiceClick();
    // View Confirm: the chip's sheet program comes forward when it runs (as
    // the IDE above), else it is started; the caption of the sheet program
    // it started, whose window is still to come (empty when it started none).
    QString subconfirmselectionClick();
    void mainsimClick();

    // The private message as it arrives from the bus; only message 0x8750
    // with lParam 4321 is taken.
    [[nodiscard]] static bool isTouchPadSelectMessage(quint32 message, qint64 lParam);
    void ontouchpadselect();
    void Button1Click();
    // False when the command stops (body file missing).
    [[nodiscard]] bool loadtouchpadbody();
    void storeselectchecksum();

    // The default configuration of the touch-pad tool for a chip type;
    // empty for a chip type without a tool.
    static QString touchPadDefaultConfiguration(int chipType);
    // The checksum group of the touch-pad function number: the four letters
    // at (n - 1) * 5 of chipchecksumtext; nullopt when the number is not one
    // of the groups the text holds.
    [[nodiscard]] std::optional<QString> functionChecksumGroup() const;

    struct HelpFile {
        bool loaded = false;
        QString caption;  // "HELP " + the file's path
        QString text;     // rich text files as plain text
    };
    // A help file of the MANUAL folder; a missing file gives its warning.
    HelpFile helpFile(const QString& name);

private:
    [[nodiscard]] bool loadStatus();
    [[nodiscard]] bool saveStatus(bool withEndCopy);
    [[nodiscard]] bool readDefaultConfiguration(const QString& windowsPath);
    void applySelectedChipButtons();

    ShellContext& m_ctx;
    RigdeskState& m_state;
    bool m_firstShowDone = false;
    bool m_selectIcShown = false;
};

// Plain text of a rich text (RTF) document: control words dropped, \par and
// \line to line breaks, \'hh and \uN to characters, destinations skipped.
QString rtfToPlainText(const QByteArray& rtf);

} // namespace rigdesk
