/*
 * Finds nodes of the configuration tree by fixed child positions and reads their values. Each
 * lookup answers a missing node with nullptr, false or an empty result, so the lookups can be
 * chained on an incomplete tree.
 */
#include "padtuner/cfgtree.h"

#include "shared/touchpadfiles.h"

namespace padtuner {

TreeNode* cfgRoot(const Tree& tree)
{
    return tree.first();
}

TreeNode* seriesContainer(const Tree& tree)
{
    TreeNode* root = cfgRoot(tree);
    return root ? root->child(0) : nullptr;
}

TreeNode* recordNode(const Tree& tree)
{
    TreeNode* root = cfgRoot(tree);
    return root ? root->child(1) : nullptr;
}

// A key with an empty value and a key with no value both give empty text; only has tells them
// apart.
QString keyValue(const TreeNode* key, bool* has)
{
    const TreeNode* v = key ? key->firstChild() : nullptr;
    if (has)
        *has = v != nullptr;
    return v ? v->text() : QString();
}

TreeNode* recordValueNode(const Tree& tree, int key)
{
    TreeNode* record = recordNode(tree);
    TreeNode* k = record ? record->child(key) : nullptr;
    return k ? k->firstChild() : nullptr;
}

bool isMarkedBody(const TreeNode* body)
{
    const TreeNode* flag = body ? body->firstChild() : nullptr;
    const TreeNode* value = flag ? flag->firstChild() : nullptr;
    return value && value->text() == QLatin1String("true");
}

// Goes series by series and body by body and stops at the first mark, so later marked bodies have
// no effect. With none marked both indexes stay 0, which is also a valid place: test found first.
BodyPlace findMarkedBody(const Tree& tree)
{
    BodyPlace place;
    TreeNode* container = seriesContainer(tree);
    if (!container)
        return place;
    for (int s = 0; s < container->childCount(); ++s) {
        TreeNode* series = container->child(s);
        for (int b = 0; b < series->childCount(); ++b) {
            if (isMarkedBody(series->child(b))) {
                place.found = true;
                place.seriesindex = s;
                place.bodyindex = b;
                place.seriesnode = series;
                place.bodynode = series->child(b);
                return place;
            }
        }
    }
    return place;
}

bool objFileNameOf(const TreeNode* body, QString* name)
{
    bool found = false;
    if (!body)
        return false;
    for (int i = 0; i < body->childCount(); ++i) {
        const TreeNode* c = body->child(i);
        bool has = false;
        const QString v = keyValue(c, &has);
        // The loop goes on after a match, so the last one wins; without a match name is left
        // untouched.
        if (c->text() == QLatin1String("objfilename") && has) {
            *name = v;
            found = true;
        }
    }
    return found;
}

QString transformPathOf(const QString& cfgpath)
{
    return korvan::touchpadCompanionPath(cfgpath, QStringLiteral(".obj"));
}

} // namespace padtuner
