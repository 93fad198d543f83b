#include "shared/treekinds.h"

namespace korvan {

namespace {

// "1 node", "3 nodes".
QString counted(int n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// "it is empty" or "it holds N top-level nodes, <what> one"; empty for one root.
QString oneRoot(const Tree& tree, const char* what)
{
    if (tree.isEmpty())
        return QStringLiteral("it is empty");
    if (tree.topCount() != 1)
        return QStringLiteral("it holds %1, %2 one")
            .arg(counted(tree.topCount(), "top-level node", "top-level nodes"), QLatin1String(what));
    return QString();
}

QString quoted(const TreeNode* node)
{
    return QLatin1Char('"') + node->text() + QLatin1Char('"');
}

// A key of one value: one child, itself without children.
[[nodiscard]] bool holdsOneValue(const TreeNode* key)
{
    return key->childCount() == 1 && key->firstChild()->childCount() == 0;
}

// What is wrong with a body of a configuration's series; empty for a whole one.
QString bodyShape(const TreeNode* body)
{
    // The two keys found by position, the selection and the availability.
    if (body->childCount() < 2)
        return QStringLiteral("the body %1 holds %2, a body at least its selection and availability keys")
            .arg(quoted(body), counted(body->childCount(), "node", "nodes"));
    for (int i = 0; i < body->childCount(); ++i) {
        const TreeNode* node = body->child(i);
        if (node->childCount() == 0)
            return QStringLiteral("the node %1 of the body %2 holds no value").arg(quoted(node), quoted(body));
        // An option section: its keys each hold their value or items.
        const bool section = node->firstChild()->childCount() > 0;
        for (int k = 0; k < node->childCount(); ++k) {
            const TreeNode* key = node->child(k);
            if (section && key->childCount() == 0)
                return QStringLiteral("the key %1 of %2 in the body %3 holds no value")
                    .arg(quoted(key), quoted(node), quoted(body));
            for (int v = 0; v < key->childCount(); ++v)
                if (key->child(v)->childCount() > 0)
                    return QStringLiteral("the value %1 of the key %2 in the body %3 holds nodes of its own")
                        .arg(quoted(key->child(v)), quoted(key), quoted(body));
        }
    }
    return QString();
}

} // namespace

QString optionTreeShape(const Tree& tree)
{
    if (const QString why = oneRoot(tree, "an option tree"); !why.isEmpty())
        return why;
    const TreeNode* root = tree.first();
    for (int g = 0; g < root->childCount(); ++g)
        if (root->child(g)->childCount() > 0)
            return QString();
    return QStringLiteral("it holds no series with a chip");
}

QString selectionTreeShape(const Tree& tree)
{
    // A tree that holds no chip is told as one by its readers (noChipText).
    const TreeNode* root = tree.first();
    for (int g = 0; root && g < root->childCount(); ++g) {
        const TreeNode* series = root->child(g);
        for (int c = 0; c < series->childCount(); ++c) {
            const TreeNode* chip = series->child(c);
            if (chip->childCount() == 0)
                return QStringLiteral("the chip %1 of the series %2 holds no key").arg(quoted(chip), quoted(series));
            for (int k = 0; k < chip->childCount(); ++k) {
                const TreeNode* key = chip->child(k);
                if (key->childCount() != 1)
                    return QStringLiteral("the key %1 of the chip %2 holds %3, a key one")
                        .arg(quoted(key), quoted(chip), counted(key->childCount(), "value", "values"));
                if (key->firstChild()->childCount() > 0)
                    return QStringLiteral("the value %1 of the key %2 of the chip %3 holds nodes below it")
                        .arg(quoted(key->firstChild()), quoted(key), quoted(chip));
            }
        }
    }
    return QString();
}

QString touchpadConfigurationShape(const Tree& tree)
{
    if (const QString why = oneRoot(tree, "a touch-pad configuration"); !why.isEmpty())
        return why;
    const TreeNode* root = tree.first();
    if (root->childCount() == 1)
        return QStringLiteral("it holds no record of the last configuration after its series");
    if (root->childCount() != 2)
        return QStringLiteral("its root holds %1, a touch-pad configuration two (the series and the record)")
            .arg(counted(root->childCount(), "node", "nodes"));
    const TreeNode* record = root->child(1);
    if (record->childCount() < 2)
        return QStringLiteral("its record holds %1, a touch-pad configuration two (the last configuration and "
                              "the function number)")
            .arg(counted(record->childCount(), "key", "keys"));
    for (int k = 0; k < 2; ++k)
        if (!holdsOneValue(record->child(k)))
            return QStringLiteral("the key %1 of its record does not hold one value").arg(quoted(record->child(k)));
    // (Which numbers a chip has is the programmer's to judge: it tells a
    // number its checksums do not hold.)
    if (record->child(1)->firstChild()->text().isEmpty())
        return QStringLiteral("its touch-pad function number (the record's second value) is empty");
    const TreeNode* container = root->child(0);
    if (container->childCount() == 0)
        return QStringLiteral("it holds no series");
    for (int s = 0; s < container->childCount(); ++s) {
        const TreeNode* series = container->child(s);
        if (series->childCount() == 0)
            return QStringLiteral("the series %1 holds no body").arg(quoted(series));
        for (int b = 0; b < series->childCount(); ++b)
            if (const QString why = bodyShape(series->child(b)); !why.isEmpty())
                return why;
    }
    return QString();
}

} // namespace korvan
