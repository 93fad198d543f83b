#pragma once
// What the ROM conversions need of the rest of the programmer: the dialogs,
// the selected chip in both trees, saving the trees, the transfer state, the
// chip selection they re-run and the download window they fill. The shell
// implements it over its state; tests implement it over their own trees.
#include "chip/maskoption/maskbytes.h"
#include "shared/textfile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvan {
class Prompter;
class TreeNode;
} // namespace korvan

namespace rigdesk {

class ConversionHost {
public:
    virtual ~ConversionHost() = default;

    virtual korvan::Prompter& prompter() = 0;
    // The selected chip's key node in the selection tree and its node in the
    // option tree (either may be null when nothing is selected).
    virtual korvan::TreeNode* selectedchipnode() = 0;
    virtual korvan::TreeNode* selectedoptionnode() = 0;
    // The selected chip's options as a build of mask-option bytes takes
    // them: refused when the option tree was.
    virtual ChipOptions chipOptions() = 0;
    // The selected chip's "confirmid" as the shell holds it.
    virtual QString chiptype() const = 0;
    virtual void setChiptype(const QString& chiptype) = 0;
    virtual QString touchprogramonvalue() const = 0;
    // True while any of the port transfer threads runs (downloads and
    // uploads of circuits, bodies, OTP programs and mask options).
    [[nodiscard]] virtual bool portTransferRunning() const = 0;
    // Takes into memory the keys another program (the IDE) changed in the
    // selection tree's file since.
    virtual void reloadselectedfilekeys() = 0;
    // The keys the programmer changed in the selection tree saved into its
    // file as it is, with files (written before it; an object file a
    // command made) and the mask-option file the trees give, all or none;
    // false when nothing was saved (told, in one box naming the files and
    // saying whatNotDone).
    [[nodiscard]] virtual bool saveSelectionTree(
        const QString& whatNotDone = QString(), const QList<korvan::FileBytes>& files = {}) = 0;
    // The option tree and the selection tree (the choices and keys the
    // programmer changed), files and the selected chip's mask-option file
    // the mask-option build then makes, as one change, all or none; false
    // when nothing was saved (told, in one box naming the files and saying
    // whatNotDone).
    [[nodiscard]] virtual bool saveOptionChange(
        const QString& whatNotDone = QString(), const QList<korvan::FileBytes>& files = {}) = 0;
    // Runs the chip selection of the chosen chip with the conversion lists
    // kept, then the mask-option build.
    virtual void reselectKeepingLists() = 0;
    // The download window: caption set, the object lines on the page whose
    // download sends them ("8 bit Body Code" for an 8-bit body, else the
    // 4-bit body page), that page made the active one.
    virtual void putBodyCode(const QString& caption, const QStringList& lines, bool eightBit) = 0;
    // The download window's caption prefix (with the chip's name).
    virtual QString downloadCaption() const = 0;
    // `checkobjromsize`: the ROM window's object list (read from the file
    // objectShown) checked against the chip's program ROM (a failed check
    // disables its generate command and is told in one box naming the
    // file); true when the object fits the ROM.
    [[nodiscard]] virtual bool checkobjromsize(const QString& objectShown) = 0;
};

} // namespace rigdesk
