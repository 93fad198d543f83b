#pragma once
// The demo installation's mask-option files as the chips' options give them.
// Every chip of the installation's selection tree has its mask-option file
// ("emulatorpath" + "\" + "mask") built from its options in the option tree
// and its keys by the one builder of the bytes (chip/maskoption), as the
// programmer's mask-option build builds it: a fresh installation starts
// with each file saying what its options say.
#include <QList>
#include <QString>

namespace demogen {

struct MaskFile {
    QString chip;   // the chip's name
    QString file;   // the mask-option file, local
    QString why;    // empty: the file is its options' build (or now written so)
};

// The chips of the installation in KORVAN_ICE_HOME whose file is not what
// their options give (or cannot be built: why says so). With write, each
// file that can be built is written as its build and left out of the list.
QList<MaskFile> demoMaskFiles(bool write);

} // namespace demogen
