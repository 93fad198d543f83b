// Touch-pad configurations (".cfg") as the touch-pad tools read them: the
// tree's structure nodes, records and marked body, every key's value through
// the hex field readers, and the option data texts patched into an object.
#include "fuzzinput.h"
#include "padtuner/cfgtree.h"
#include "padtuner/hexfields.h"
#include "padtuner/objpatch.h"

namespace {

void readValues(const korvan::TreeNode* node, QStringList& object, int depth)
{
    if (!node || depth > 8)
        return;
    for (int i = 0; i < node->childCount(); ++i) {
        const korvan::TreeNode* key = node->child(i);
        bool has = false;
        const QString value = padtuner::keyValue(key, &has);
        padtuner::hextonibble(value);
        padtuner::hextoword12(value);
        padtuner::hextowordupper(value);
        padtuner::hextobyte(value);
        padtuner::chars(value, 10, 4);
        fuzz::take(padtuner::upperhexfield(value, 10, 2));
        padtuner::writefield(value, 10, int(value.size()) * 7, 2);
        padtuner::datawordcount(value);
        padtuner::dataline(value);
        fuzz::take(padtuner::patchdata(object, value, (i & 1) != 0));
        readValues(key, object, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korvan::Tree tree;
    // A text nested deeper than any tree file is refused whole: nothing to walk.
    if (!tree.fromBytes(fuzz::bytes(data, size)))
        return 0;
    padtuner::cfgRoot(tree);
    padtuner::seriesContainer(tree);
    padtuner::recordNode(tree);
    padtuner::recordValueNode(tree, 0);
    padtuner::recordValueNode(tree, 1);
    const padtuner::BodyPlace place = padtuner::findMarkedBody(tree);
    QString name;
    if (place.found) {
        fuzz::take(padtuner::isMarkedBody(place.bodynode));
        fuzz::take(padtuner::objFileNameOf(place.bodynode, &name));
    }
    // An object of word lines for the patches to land in.
    QStringList object{QString()};
    for (int l = 0; l < 80; ++l)
        object.append(QStringLiteral("@%1  0000  0000  0000  0000  0000  0000  0000  0000").arg(l * 8, 4, 16, QLatin1Char('0')));
    readValues(place.found ? place.bodynode : padtuner::cfgRoot(tree), object, 0);
    padtuner::transformPathOf(name + QStringLiteral(".cfg"));
    return 0;
}
