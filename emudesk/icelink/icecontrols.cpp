/*
 * Builds lists of enable and show changes for named window controls and hands them to the caller;
 * nothing is applied here and no state is kept. An action's lock list and unlock list come from
 * the same name sets and predicates, so both calls need the same action and C mode flag, or a
 * control may stay shut. Because the state before a lock is not recorded, an unlock enables its
 * controls whether or not they were enabled earlier. The smaller functions do the same for single
 * windows, and the last one gives a table of commands that use the serial line.
 */
#include "emudesk/icelink/icecontrols.h"

namespace emudesk {

namespace {

// Locked by every action and enabled again at its end whatever happened.
void alwaysControls(UiChanges& out, bool on)
{
    addcontrols(out, icewin::pmainwin,
        {QStringLiteral("menubreaksend"), QStringLiteral("buttonbreaksend"), QStringLiteral("menubreakclear"),
            QStringLiteral("menupasscount"), QStringLiteral("tbtnassembleranddownload")},
        on);
    addcontrols(out, icewin::pobjdownloadform, {QStringLiteral("menuobjdownload"), QStringLiteral("menuobjupload")}, on);
    addcontrols(out, icewin::pobjandrom,
        {QStringLiteral("menugenerate8bit"), QStringLiteral("menugenerateotp"),
            QStringLiteral("subuploadiceordownloadversion")},
        on);
    addcontrols(out, icewin::pversionup, {QStringLiteral("subuploadiceordownloadversion")}, on);
    addcontrols(out, icewin::ppasscount, {QStringLiteral("passcountselectok")}, on);
    addcontrols(out, icewin::pdebugfind, {QStringLiteral("debugfindbutton"), QStringLiteral("debugfindbackbutton")}, on);
}

// Reset and stop are left out: reset depends on the action, and the stop pair is in neither list,
// so a lock leaves it as it was.
QStringList runPairs()
{
    return runcommand::go + runcommand::step + runcommand::tracego + runcommand::viewfocus;
}

// Asked by both the lock and the unlock, so a Reset touches its own pair in neither.
[[nodiscard]] bool locksReset(IceAction action)
{
    return action != IceAction::Reset;
}

// Step is not among these: a step in C mode leaves the C single step button as it is.
[[nodiscard]] bool locksCStep(IceAction action)
{
    return action == IceAction::Go || action == IceAction::TraceGo;
}

const QString kAssembler = QStringLiteral("assemblermenu");
const QString kObjDownload = QStringLiteral("objdownloadbutton");

} // namespace

// Appends after what the list already holds, so one list can gather changes for several windows.
void addcontrols(UiChanges& out, const QString& window, const QStringList& names, bool on)
{
    for (const QString& n : names)
        out.append(UiChange::enable(window, n, on));
}

UiChanges mainwincontrols(const QStringList& names, bool on)
{
    UiChanges out;
    addcontrols(out, icewin::pmainwin, names, on);
    return out;
}

UiChanges lockicecommandcontrols(IceAction action, bool cmode)
{
    UiChanges out;
    addcontrols(out, icewin::pmainwin, runPairs(), false);
    if (locksReset(action))
        addcontrols(out, icewin::pmainwin, runcommand::reset, false);
    // Shut in both modes, although the unlock gives these two back only outside C mode.
    addcontrols(out, icewin::pmainwin, {kAssembler, kObjDownload}, false);
    alwaysControls(out, false);
    if (cmode && locksCStep(action))
        out.append(UiChange::enable(icewin::pprogram, kCStep, false));
    return out;
}

UiChanges unlockicecommandcontrols(IceAction action, bool cmode, bool answered)
{
    UiChanges out;
    alwaysControls(out, true);
    if (locksReset(action))
        addcontrols(out, icewin::pmainwin, runcommand::reset, true);
    // Only a Reset looks at answered. After an unanswered Reset the run pairs stay disabled until
    // a later unlock that includes them, such as that of an answered Reset.
    const bool runBack = action != IceAction::Reset || answered;
    if (runBack)
        addcontrols(out, icewin::pmainwin, runPairs(), true);
    if (cmode) {
        // An answered Reset shows and enables the button although its lock never disabled it. An
        // unanswered one falls to the next test, which is false for Reset, so the button is left
        // alone.
        if (action == IceAction::Reset && answered) {
            out.append(UiChange::show(icewin::pprogram, kCStep, true));
            out.append(UiChange::enable(icewin::pprogram, kCStep, true));
        } else if (locksCStep(action)) {
            out.append(UiChange::enable(icewin::pprogram, kCStep, true));
        }
    } else {
        out.append(UiChange::enable(icewin::pmainwin, kAssembler, true));
        out.append(UiChange::show(icewin::pmainwin, kObjDownload, true));
        out.append(UiChange::enable(icewin::pmainwin, kObjDownload, true));
    }
    return out;
}

UiChanges lcdruncontrols(bool on)
{
    UiChanges out;
    addcontrols(out, icewin::pmainlcd,
        {QStringLiteral("subbegin"), QStringLiteral("subcontinuously"), QStringLiteral("rungobutton"),
            QStringLiteral("runoncebutton")},
        on);
    return out;
}

UiChanges lcdrunstopcontrols(bool on)
{
    UiChanges out;
    addcontrols(out, icewin::pmainlcd, {QStringLiteral("lcdendbutton"), QStringLiteral("subend")}, on);
    return out;
}

// Both sets get the same value; to shut the run controls while the stop controls are open, call
// the two functions separately.
UiChanges lcdallruncontrols(bool on)
{
    return lcdruncontrols(on) + lcdrunstopcontrols(on);
}

UiChanges cmodulelists(bool on)
{
    UiChanges out;
    out.append(UiChange::enable(icewin::pcform(0), QStringLiteral("cform1box"), on));
    out.append(UiChange::enable(icewin::pcform(1), QStringLiteral("cform2box"), on));
    // Windows 0 and 1 have list names of their own, numbered from 1; windows 2 to 7 share one
    // name, so only the window tells them apart.
    for (int i = 2; i < 8; ++i)
        out.append(UiChange::enable(icewin::pcform(i), QStringLiteral("cformbox"), on));
    return out;
}

UiChange listingcontrol(bool on)
{
    return UiChange::enable(icewin::pprogram, QStringLiteral("debuglistbox"), on);
}

UiChanges debuguploadcontrols(bool on)
{
    UiChanges out;
    addcontrols(out, icewin::preaddebug,
        {QStringLiteral("subuploaddebugdata"), QStringLiteral("subuploadtracedata"),
            QStringLiteral("uploaddebugdatabutton"), QStringLiteral("uploadtracedatabutton")},
        on);
    return out;
}

UiChanges memoryuploadcontrols(bool on)
{
    UiChanges out;
    addcontrols(out, icewin::preadmemory, {QStringLiteral("subuploadmemorydata"), QStringLiteral("uploadmemorydatabutton")},
        on);
    return out;
}

QList<korvan::LineDoor> linedoors()
{
    QList<korvan::LineDoor> out;
    // The last field is shutforgivingway: true here, so a read stays shut even while the holder is
    // one that gives way.
    const auto reads = [&out](const QString& window, std::initializer_list<const char*> names) {
        for (const char* n : names)
            out.append({window, QLatin1String(n), true});
    };
    // False keeps these open while such a holder has the line. Names such as menuobjdownload recur
    // under two windows, so a door is known by window and name together.
    const auto takers = [&out](const QString& window, std::initializer_list<const char*> names) {
        for (const char* n : names)
            out.append({window, QLatin1String(n), false});
    };
    // The window reads: shut whenever the line is held.
    reads(icewin::preaddebug, {"subuploaddebugdata", "subuploadtracedata"});
    reads(icewin::preadmemory, {"subuploadmemorydata"});
    reads(icewin::pmainlcd, {"subbegin", "subcontinuously"});
    reads(QStringLiteral("pfunctiontest"), {"subbegin", "subcontinuously"});
    // The commands that take the line from an LCD window's read.
    takers(icewin::pmainwin,
        {"menureset", "menugo", "menustepinto", "menuruntostop", "menubreaksend", "menubreakclear",
            "objdownloadshortkey", "tbtnassembleranddownload"});
    takers(icewin::pprogram, {"csinglestep"});
    takers(icewin::pobjdownloadform, {"menuobjdownload", "menuobjupload"});
    takers(icewin::pobjandrom, {"menugenerate8bit"});
    takers(icewin::pversionup, {"subuploadiceordownloadversion"});
    takers(icewin::ppasscount, {"passcountselectok"});
    takers(QStringLiteral("pchex"), {"menuobjdownload", "menuobjupload"});
    return out;
}

} // namespace emudesk
