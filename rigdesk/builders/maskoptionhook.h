#pragma once
// The mask-option build that every option choice, clock edit and OTP lock
// toggle runs: it regenerates the selected chip's mask option bytes from the
// trees in memory. The build itself lives with the mask-option generation;
// this is the one place the shell calls it, and its file is saved only with
// the trees it was built from (rigdesk/state/masksources.h).
#include "rigdesk/state/chipkeys.h"
#include "rigdesk/state/masksources.h"
#include "rigdesk/state/rigdeskstate.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace rigdesk {

// A change of what the selected chip's mask-option bytes are built from,
// made in memory between the making of this object and save(): a key of
// the chip (its clock keys, its OTP lock), a choice of its options, or
// nothing (a build of its own, which may write clock keys itself).
//
//     MaskSourceChange change(state, "The option is not chosen.");  // the sources as they are
//     ... write the key or the choice in memory ...
//     if (!change.save())                    // told; memory put back
//         show the widgets from state again;
class MaskSourceChange {
public:
    // whatNotDone: what the one box of a failed save says was not done.
    explicit MaskSourceChange(RigdeskState& state, const QString& whatNotDone = QString());
    MaskSourceChange(const MaskSourceChange&) = delete;
    MaskSourceChange& operator=(const MaskSourceChange&) = delete;

    // The mask-option build run on the trees in memory once they took what
    // the IDE wrote into the files since, and its file saved with the keys
    // and choices the programmer changed (the clock keys the build may
    // write too), all or none. withSelectionCopy: the selection tree's copy
    // is saved with them (a chip selection). False when nothing was saved:
    // the failure told in one box (or the build's refusal of the options or
    // of the mask-option file told by it: then nothing is saved), and both
    // trees, the clock and OTP values and the builder's state put back as
    // this object found them, so the widgets show what the files hold.
    // build false: no build runs (nothing changed that its side effects
    // follow); the mask-option file is saved with the trees when they give
    // it other bytes than it holds.
    [[nodiscard]] bool save(bool withSelectionCopy = false, bool build = true);
    // A file saved with the change, before the trees (an object file a
    // command made with it).
    void addFile(const korvan::FileBytes& file) { m_files.append(file); }

private:
    void restore();

    RigdeskState& m_state;
    QString m_whatNotDone;
    korvan::Tree m_selection;  // the trees as this object found them
    korvan::Tree m_options;
    int m_hoscsource = 0;
    int m_hoscnumber = 0;
    int m_loscnumber = 0;
    int m_otplockvalue = 0;
    quint8 m_otplockflag = 0;
    MaskBuilderState m_builder;
    QList<korvan::FileBytes> m_files;
};

// A build with no change of the caller's (Download, Upload LCD): its file
// saved with the clock keys it may write, as one change.
void buildmaskoption(RigdeskState& state);

// An option change (an option list put to the system) saved as one change:
// the option tree and the mask-option file it gives, both or neither, a
// failure told in one box. False when neither was saved: the caller puts the
// options in memory back as they were. (Without a mask-option file to
// build, the option tree is saved alone.)
[[nodiscard]] bool saveOptionChange(RigdeskState& state, const QString& whatNotDone = QString());

// At the programmer's start: the selected chip's mask-option file as its
// options and keys give it. A file that says otherwise (an option change cut
// short between the two files by a kill) is built anew from the option tree
// and the user told once, in a box naming both files.
void mendMaskOption(RigdeskState& state);
inline const QString kMaskPairCaption = QStringLiteral("mask option");

} // namespace rigdesk
