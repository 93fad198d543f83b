#pragma once
// `icecommandcontrols`: the controls an ICE action disables once its mode
// probe has passed and enables again at its end, so that the serial line
// belongs to one action at a time; and the smaller lock sets of the read
// windows and the LCD window.
#include "emudesk/icelink/uichange.h"
#include "shared/linedoor.h"

namespace emudesk {

enum class IceAction { Reset, Go, TraceGo, Step };

// The run-command pairs (menu item and tool button) of the main window.
namespace runcommand {
inline const QStringList go = {QStringLiteral("menugo"), QStringLiteral("buttongo")};
inline const QStringList step = {QStringLiteral("menustepinto"), QStringLiteral("buttonstepinto")};
inline const QStringList tracego = {QStringLiteral("menuruntostop"), QStringLiteral("buttonruntostop")};
inline const QStringList viewfocus = {QStringLiteral("menuviewfocus"), QStringLiteral("buttonviewfocus")};
inline const QStringList reset = {QStringLiteral("menureset"), QStringLiteral("buttonreset")};
inline const QStringList stop = {QStringLiteral("menustop"), QStringLiteral("buttonstop")};
} // namespace runcommand

// Appends the enabling or disabling of the named controls of a window.
void addcontrols(UiChanges& out, const QString& window, const QStringList& names, bool on);
// Enables or disables the named controls of the main window.
UiChanges mainwincontrols(const QStringList& names, bool on);

// The lock of an action (cmode: the program window shows its C buttons).
UiChanges lockicecommandcontrols(IceAction action, bool cmode);
// The unlock at the end of the action. answered: for Reset, the ICE gave the
// stop signal (icenoresponse 0); Go, Step, Trace Go and View Focus (and in C
// mode the C single step, shown) come back only then. "Assembler" and the
// OBJ download button come back only outside C mode.
UiChanges unlockicecommandcontrols(IceAction action, bool cmode, bool answered = true);

// `disablelcdrun` / `enablelcdrun`: the LCD window's "Run Once" and "Run and
// run forward if go command is on" items and its two run buttons.
UiChanges lcdruncontrols(bool on);
// The LCD window's "LCD Run Stop" button and item.
UiChanges lcdrunstopcontrols(bool on);
// Both: what a run or a step gives the LCD window back at its end.
UiChanges lcdallruncontrols(bool on);
// The program window's C single step button (shown in C mode).
inline const QString kCStep = QStringLiteral("csinglestep");
// The line lists of the eight C module windows.
UiChanges cmodulelists(bool on);
// The program window's listing.
UiChange listingcontrol(bool on);

// `lockdebugupload` / `unlockdebugupload`: the upload items and buttons of
// the Read Debug and Trace window.
UiChanges debuguploadcontrols(bool on);
// `disablememoryupload` / `enablememoryupload`: "Upload Memory Data".
UiChanges memoryuploadcontrols(bool on);

// A command that starts a read or a transfer on the line, by its window and
// name. While a command holds the line, every one of these is shut at all
// of its doors, except that a command that takes the line from a holder
// that gives way (an LCD window's read) stays open while such a holder has
// it (shutforgivingway false).
QList<korvan::LineDoor> linedoors();

} // namespace emudesk
