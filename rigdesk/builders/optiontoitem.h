#pragma once
// Option To Item Option: reads an option list (the "OPTION" lines of a ROM
// text or an option file) and moves the choice markers of the selected chip
// in the option tree to the choices the list's values name: each item's own
// line names its choice (chip/romtext/optionlines.h reads them, as every
// reader of option lines does), and a line that names no choice of its item
// refuses the whole list.
//
//     OptionToItemResult r = optiontoitemoption(lines, 8, optionNode, OptionListSource::RomToOpt);
//     if (!r.ok()) show r.error;   // nothing was changed
#include <QString>
#include <QStringList>

namespace korvan {
class TreeNode;
}

namespace rigdesk {

class ConversionHost;

// Which window's list is read: the ROM-to-OPT window's option list (its
// command re-runs the chip selection and the mask-option build), or the ROM
// build's holder list (whose caller re-runs them). Both read every line
// alike.
enum class OptionListSource { RomToOpt, RomBuild };

struct [[nodiscard]] OptionToItemResult {
    // Empty when the markers were moved; else a message naming the line, and
    // the option tree is unchanged.
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// Moves the markers of the items (children) of optionNode in memory. The
// whole list is read and checked before any marker moves.
OptionToItemResult optiontoitemoption(const QStringList& list, int chipType, korvan::TreeNode* optionNode,
    OptionListSource source);
// Only the reading: what optiontoitemoption would refuse, nothing changed.
OptionToItemResult checkOptionList(const QStringList& list, int chipType, korvan::TreeNode* optionNode,
    OptionListSource source);

// Whether the command would take the list now: the empty-list message, the
// transfer check and the reading, each refusal shown; nothing is changed. A
// command that saves or changes anything before the markers move asks first.
[[nodiscard]] bool optionListReady(ConversionHost& host, const QStringList& list, OptionListSource source);

// The whole command on the user interface thread: the empty-list message,
// the transfer check, the markers, "opticselect.dat" and the mask-option file
// it gives saved as one change; for the ROM-to-OPT window also the chip
// selection and mask-option build re-run with the lists kept. False when
// nothing was changed (a change that could not be saved is taken back).
[[nodiscard]] bool runOptionToItemOption(ConversionHost& host, const QStringList& list, OptionListSource source);

inline const QString kOptionListEmpty = QStringLiteral("Please generate source.opt,otherwise it is empity now");
inline const QString kOptionFileErrorCaption = QStringLiteral("option file error");
inline const QString kPortTransferRunning = QStringLiteral(
    "The rs232 must be closed now no matter what download or upload is in progress,then new mask option can be "
    "updated");

} // namespace rigdesk
