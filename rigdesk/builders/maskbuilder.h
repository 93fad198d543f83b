#pragma once
// The mask-option builder: turns the option choices of the selected chip
// into its option bytes and writes them, as hex text, over the data
// characters of the first two records of the chip's mask-option file
// ("emulatorpath" + "\" + "mask"), saves the file and hands its lines back
// for the download window's "Mask Option" page. The bytes are built by the
// one builder of them (chip/maskoption/maskbytes.h); this run reads and
// saves the files and carries out what a body does besides its bytes.
//
// Typical call (every option click, clock edit, OTP lock toggle, Download
// and Upload LCD):
//
//     rigdesk::MaskBuildInput in;
//     in.chiptype = chiptype;                       // "confirmid" as decimal text
//     in.selectedchipnode = selectedchipnode;       // keys, in memory
//     in.options = ChipOptions(microtree, selectedoptionnode);   // items, in memory
//     in.otplockflag = otplockflag;
//     in.touchprogramonvalue = touchprogramonvalue;
//     const auto r = rigdesk::buildmaskoption(in, maskState, prompter);
//     if (r.shown) { maskwriteedit->setPlainText(r.text()); pagedownload->setCurrentWidget(masksheet); }
//     if (!r.warningLines.isEmpty()) { warningedit->clear(); add r.warningLines; show pwarningdownload; }
//     if (r.clockwidgets) { copy its set members onto the clock widgets; }
//
// A few chip types write the clock keys of the selected chip themselves
// (in memory, in selectedchipnode) and then ask for the selection tree to be
// saved through in.saveselecttree, before the mask-option file is saved.
#include "chip/maskoption/maskbytes.h"
#include "rigdesk/state/maskbuildstate.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace korvan {
class Prompter;
class TreeNode;
struct DataPath;
} // namespace korvan

namespace rigdesk {

struct MaskBuildInput {
    QString chiptype;                                    // the chip's "confirmid", decimal text
    // Its keys in the selection tree. Chip types 66, 73 and 78 may change
    // the values of its "clock source" and "clock number" keys.
    korvan::TreeNode* selectedchipnode = nullptr;
    // Its items in the option tree: a refused tree (none given, too) builds
    // nothing, told in one box.
    ChipOptions options;
    std::uint8_t otplockflag = 0;                        // 1 when "otplock" is not 0
    QString touchprogramonvalue;                         // its "touchprogramon" value
    // The selection tree (holding selectedchipnode) is to be saved: called
    // by the runs that wrote clock keys, after their line edits and before
    // the mask-option file is saved; false ends the run there. (The
    // programmer's build saves the tree with the file, through
    // saveTogether.) Unset: nothing is saved, and the result's
    // selecttreechanged tells the caller to save.
    std::function<bool()> saveselecttree;
    // Saves the mask-option file together with the caller's own files, all
    // or none: a change of the options or keys saves the trees and the file
    // they give as one. Called in place of the file's own save, with its
    // target and its bytes; true when all were saved, and a failure is told
    // by the callee. Unset: the file is saved alone.
    std::function<bool(const korvan::DataPath& target, const QByteArray& bytes)> saveTogether;
};

struct [[nodiscard]] MaskBuildResult {
    QString maskoptionpath;   // the path the run used (Windows form)
    // The option tree was refused: nothing was built, and the change the
    // build was run for is not to be saved either (told).
    bool optionsRefused = false;
    bool built = false;       // the lines were built and their save tried
    bool saved = false;       // the file was written
    // The file is there and the run refused it (it is no mask-option file,
    // lies outside the installation folder, would be written as one no
    // reader takes, ...; told), or ended before its save: the change the
    // build was run for is not to be saved either. A missing file refuses
    // nothing (the trees are saved alone).
    bool fileRefused = false;
    // The saved file was read back: put lines on the "Mask Option" page
    // and make that page the active one.
    bool shown = false;
    QStringList lines;
    // Not empty: clear the warning window's lines, add these and show it.
    QStringList warningLines;
    // Clock keys the run wrote into selectedchipnode, as (key, value) in the
    // order written; the selection tree needs saving when selecttreechanged.
    QList<QPair<QString, QString>> clockkeys;
    bool selecttreechanged = false;
    bool selecttreesaved = false;
    // Set: copy its members onto the clock widgets.
    std::optional<ClockWidgetsChange> clockwidgets;

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// One run of the builder. Messages (missing or malformed file, a file whose
// lines are not HEX records, a file that resolves to outside the
// installation folder, clock warning, a key that is not a number, a failed
// save) go through prompter; a refused file is not written.
MaskBuildResult buildmaskoption(const MaskBuildInput& input, MaskBuilderState& state, korvan::Prompter& prompter);

// The confirmation option file, named by "confirmletteroption": the
// project's option file, which an option file is copied over (by the mask
// build and the touch-pad body load). Only an option file is written there:
// a regular (or new) file named ".opt". A relative path is taken from the
// installation folder, and a path in that folder's form stays inside it;
// the copy itself (the file layer's, through dataPath) then writes it only
// inside the installation folder or the chip's project folders, never
// through a link. False, with why, when nothing may be written at local;
// the box for it names the file and why.
[[nodiscard]] bool confirmationTarget(const QString& key, QString& local, QString& why);
void reportConfirmationRefused(korvan::Prompter& p, const QString& local, const QString& why);

// The clock routine on its own: writes the clock number byte and the clock
// flag byte over characters 10 to 13 of line 0 of lines, the record written
// again with its checksum (and, for chip type 5 with a clock that is not the
// standard one, shows the timer warning). False when a clock key is not a
// decimal number (reported) or line 0 is missing or holds no such bytes.
// (The build itself writes the pair with the bytes, chip/maskoption.)
[[nodiscard]] bool warnclockchange(int chipType, const korvan::TreeNode* selectedchipnode, QStringList& lines,
    korvan::Prompter& prompter);

} // namespace rigdesk
