// Tree files (selection, option, status and window-position trees): the
// reader, the writer and the selected-chip search over what was read; the
// judges of every kind, and a tree a kind took written and read back the same.
#include "fuzzinput.h"
#include "shared/selectiontree.h"
#include "shared/treefile.h"
#include "shared/treekinds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    for (const korvan::TreeKind* kind : {&korvan::treekinds::selection, &korvan::treekinds::options,
             &korvan::treekinds::status, &korvan::treekinds::touchpadConfiguration, &korvan::treekinds::cNameTree,
             &korvan::treekinds::cFileNameTree, &korvan::treekinds::cStandardTree}) {
        korvan::Tree judged;
        if (!judged.read(input, *kind).isEmpty())
            continue;
        korvan::Tree back;
        if (!back.read(judged.toBytes(), *kind).isEmpty() || back.toBytes() != judged.toBytes())
            __builtin_trap();
    }
    korvan::Tree tree;
    // A text nested deeper than any tree file is refused whole: nothing to walk.
    if (!tree.fromBytes(input))
        return 0;
    const QByteArray again = tree.toBytes();
    korvan::Tree copy;
    // What the writer wrote, the reader reads.
    if (!copy.fromBytes(again))
        __builtin_trap();
    // The same tree read as selection and as options.
    const korvan::SelectedChip chip = korvan::findSelectedChip(tree, &copy);
    if (chip.valid())
        korvan::keyValue(chip.chipNode, QStringLiteral("confirmid"));
    return 0;
}
