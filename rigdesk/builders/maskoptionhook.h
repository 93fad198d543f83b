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
//     MaskSourceChange change(state);        // the sources as the files hold them
//     ... write the key or the choice in memory ...
//     if (!change.save())                    // told once; memory put back
//         show the widgets from state again;
class MaskSourceChange {
public:
    // alreadyChanged: trees the caller changed before making this object
    // (saved whatever this object sees; the caller puts its own change back).
    explicit MaskSourceChange(RigdeskState& state, MaskTrees alreadyChanged = {});
    MaskSourceChange(const MaskSourceChange&) = delete;
    MaskSourceChange& operator=(const MaskSourceChange&) = delete;

    // The mask-option build run on the trees in memory, and its file saved
    // with the trees that changed (the selection tree too when the build
    // wrote clock keys into it), all or none. False when nothing was saved:
    // the failure told once, and the selected chip's keys and choices, the
    // clock and OTP values and the builder's state put back as this object
    // found them, so the widgets show what the files hold.
    [[nodiscard]] bool save();

private:
    void restore();

    RigdeskState& m_state;
    MaskTrees m_named;
    korvan::NodeRef m_chip;
    korvan::NodeRef m_options;
    QList<QPair<QString, std::optional<QString>>> m_keys;  // the chip's keys: name, value
    OptionMarks m_marks;
    int m_hoscsource = 0;
    int m_hoscnumber = 0;
    int m_loscnumber = 0;
    int m_otplockvalue = 0;
    quint8 m_otplockflag = 0;
    MaskBuilderState m_builder;
};

// A build with no change of the caller's (Download, Upload LCD): its file
// saved with the clock keys it may write, as one change.
void buildmaskoption(RigdeskState& state);

// An option change (an option list put to the system) saved as one change:
// the option tree and the mask-option file it gives, both or neither, a
// failure told once. False when neither was saved: the caller puts the
// options in memory back as they were. (Without a mask-option file to
// build, the option tree is saved alone.)
[[nodiscard]] bool saveOptionChange(RigdeskState& state);

// At the programmer's start: the selected chip's mask-option file as its
// options and keys give it. A file that says otherwise (an option change cut
// short between the two files by a kill) is built anew from the option tree
// and the user told once, in a box naming both files.
void mendMaskOption(RigdeskState& state);
inline const QString kMaskPairCaption = QStringLiteral("mask option");

} // namespace rigdesk
