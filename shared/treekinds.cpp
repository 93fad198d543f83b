#include "shared/treekinds.h"

#include "shared/hextext.h"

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

// The fourth node in tree order (parents before children), where a C
// project's readers find their list; nullptr when the tree holds fewer.
const TreeNode* fourthNode(const Tree& tree)
{
    const TreeNode* node = tree.first();
    for (int i = 1; node && i < 4; ++i)
        node = node->next();
    return node;
}

// "the value "x" of "range1" holds nodes of its own", or empty when every
// child of node is a value without children.
QString leavesOnly(const TreeNode* node)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->childCount() > 0)
            return QStringLiteral("the value %1 of %2 holds nodes of its own").arg(quoted(node->child(i)), quoted(node));
    return QString();
}

// The fourth node of a C project's tree of one root (kind: "a name tree"),
// the list its readers take by place (list: "its list of data-ROM
// ranges"); nullptr, why set, when the tree holds no such node.
const TreeNode* fourthList(const Tree& tree, const char* kind, const char* list, QString& why)
{
    why = oneRoot(tree, kind);
    if (!why.isEmpty())
        return nullptr;
    const TreeNode* node = fourthNode(tree);
    if (!node)
        why = QStringLiteral("it holds %1, %2 %3 as the fourth")
                  .arg(counted(tree.nodeCount(), "node", "nodes"), QLatin1String(kind), QLatin1String(list));
    return node;
}

// What is wrong with an entry of a list that holds three values, none with
// nodes of its own ("the range", "a range its flag, its start and its
// end"); empty for one.
QString threeValues(const TreeNode* entry, const char* name, const char* holds)
{
    if (entry->childCount() != 3)
        return QStringLiteral("%1 %2 holds %3, %4")
            .arg(QLatin1String(name), quoted(entry), counted(entry->childCount(), "value", "values"), QLatin1String(holds));
    return leavesOnly(entry);
}

[[nodiscard]] bool fourHexDigits(const QString& text)
{
    return text.size() == 4 && checkedHexValue(text, 0, 4) >= 0;
}

} // namespace

QString cNameTreeShape(const Tree& tree)
{
    QString why;
    const TreeNode* ranges = fourthList(tree, "a name tree", "its list of data-ROM ranges", why);
    if (!ranges)
        return why;
    if (ranges->childCount() != 3)
        return QStringLiteral("its range list %1 holds %2, a name tree three data-ROM ranges")
            .arg(quoted(ranges), counted(ranges->childCount(), "node", "nodes"));
    for (int r = 0; r < 3; ++r) {
        const TreeNode* range = ranges->child(r);
        if (const QString fault = threeValues(range, "the range", "a range its flag, its start and its end");
            !fault.isEmpty())
            return fault;
        for (int v = 1; v < 3; ++v)
            if (!fourHexDigits(range->child(v)->text()))
                return QStringLiteral("the %1 address %2 of the range %3 is not four hex digits")
                    .arg(QLatin1String(v == 1 ? "start" : "end"), quoted(range->child(v)), quoted(range));
    }
    return QString();
}

QString cFileNameTreeShape(const Tree& tree)
{
    QString why;
    const TreeNode* modules = fourthList(tree, "a C file-name tree", "its module list", why);
    if (!modules)
        return why;
    if (modules->childCount() != 8)
        return QStringLiteral("its module list %1 holds %2, a C file-name tree eight module slots")
            .arg(quoted(modules), counted(modules->childCount(), "node", "nodes"));
    for (int k = 0; k < 8; ++k) {
        const TreeNode* slot = modules->child(k);
        if (const QString fault = threeValues(slot, "the slot", "a slot its open flag, its module file and its reload flag");
            !fault.isEmpty())
            return fault;
        for (int v : {0, 2})
            if (slot->child(v)->text().isEmpty())
                return QStringLiteral("the %1 flag of the slot %2 is empty")
                    .arg(QLatin1String(v == 0 ? "open" : "reload"), quoted(slot));
    }
    const TreeNode* setting = modules;
    for (int i = 0; i < 4; ++i) {
        setting = setting->nextSibling();
        if (!setting)
            return QStringLiteral("its module list is followed by %1, a C file-name tree four (the tab width, the "
                                  "standard library, *.txt and *.pro display)")
                .arg(counted(i, "setting", "settings"));
        const TreeNode* holder = setting->firstChild();
        const TreeNode* value = holder ? holder->firstChild() : nullptr;
        if (!value || value->text().isEmpty())
            return QStringLiteral("the setting %1 holds no value").arg(quoted(setting));
        if (const QString why = leavesOnly(holder); !why.isEmpty())
            return why;
    }
    return QString();
}

QString cStandardTreeShape(const Tree& tree)
{
    QString why;
    const TreeNode* groups = fourthList(tree, "a C standard-library tree", "its list of groups", why);
    if (!groups)
        return why;
    for (int g = 0; g < groups->childCount(); ++g) {
        const TreeNode* group = groups->child(g);
        for (int f = 0; f < group->childCount(); ++f) {
            const TreeNode* file = group->child(f);
            if (file->childCount() > 1)
                return QStringLiteral("the file %1 of the group %2 holds %3, a file at most its flag")
                    .arg(quoted(file), quoted(group), counted(file->childCount(), "value", "values"));
            if (const QString why = leavesOnly(file); !why.isEmpty())
                return why;
        }
    }
    return QString();
}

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
