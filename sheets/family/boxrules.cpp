#include "sheets/family/boxrules.h"

#include "shared/treefile.h"

namespace sheets {

BoxRule BoxRule::pair(int option, const QString& firstChoiceBox, const QString& otherwiseBox)
{
    return firstMarked(option, {firstChoiceBox, otherwiseBox});
}

BoxRule BoxRule::firstMarked(int option, const QStringList& boxes)
{
    BoxRule r;
    r.option = option;
    r.kind = FirstMarked;
    r.boxes = boxes;
    return r;
}

BoxRule BoxRule::firstMarkedWalk(int option, const QStringList& boxes)
{
    BoxRule r = firstMarked(option, boxes);
    r.kind = FirstMarkedWalk;
    return r;
}

BoxRule BoxRule::eachMarked(int option, const QStringList& boxes)
{
    BoxRule r = firstMarked(option, boxes);
    r.kind = EachMarked;
    return r;
}

BoxRule BoxRule::branchRule(int option, const QList<BoxBranch>& branches, const QStringList& otherwise)
{
    BoxRule r;
    r.option = option;
    r.kind = Branches;
    r.branches = branches;
    r.otherwise = otherwise;
    return r;
}

BoxRule BoxRule::firstMarkedOrKeep(int option, const QStringList& boxes)
{
    BoxRule r = firstMarked(option, boxes);
    r.kind = FirstMarkedOrKeep;
    return r;
}

QStringList BoxRule::allBoxes() const
{
    if (kind != Branches)
        return boxes;
    QStringList all;
    auto add = [&all](const QStringList& names) {
        for (const QString& n : names)
            if (!all.contains(n))
                all.append(n);
    };
    for (const BoxBranch& b : branches)
        add(b.check);
    add(otherwise);
    return all;
}

bool choiceMarked(const korvan::TreeNode* option, int choice)
{
    if (!option || choice < 1)
        return false;
    const korvan::TreeNode* c = option->child(choice - 1);
    return c && c->childCount() > 0;
}

namespace {
void checkOnly(const QStringList& group, const QStringList& checked, BoxStates& states)
{
    for (const QString& b : group)
        states[b] = checked.contains(b);
}
} // namespace

void applyBoxRule(const BoxRule& rule, const korvan::TreeNode* option, BoxStates& states)
{
    const int k = int(rule.boxes.size());
    switch (rule.kind) {
    case BoxRule::FirstMarked: {
        if (k == 0)
            return;
        QString pick = rule.boxes.last();
        for (int j = 1; j < k; ++j) {
            if (choiceMarked(option, j)) {
                pick = rule.boxes.at(j - 1);
                break;
            }
        }
        checkOnly(rule.boxes, {pick}, states);
        return;
    }
    case BoxRule::FirstMarkedWalk: {
        checkOnly(rule.boxes, {}, states);
        const int n = option ? option->childCount() : 0;
        for (int j = 1; j <= n; ++j) {
            if (choiceMarked(option, j)) {
                if (j <= k)
                    states[rule.boxes.at(j - 1)] = true;
                break;
            }
        }
        return;
    }
    case BoxRule::EachMarked: {
        checkOnly(rule.boxes, {}, states);
        const int n = option ? option->childCount() : 0;
        for (int j = 1; j <= n && j <= k; ++j)
            if (choiceMarked(option, j))
                states[rule.boxes.at(j - 1)] = true;
        return;
    }
    case BoxRule::FirstMarkedOrKeep: {
        for (int j = 1; j <= k; ++j) {
            if (choiceMarked(option, j)) {
                checkOnly(rule.boxes, {rule.boxes.at(j - 1)}, states);
                return;
            }
        }
        return;
    }
    case BoxRule::Branches: {
        QStringList pick = rule.otherwise;
        for (const BoxBranch& b : rule.branches) {
            if (choiceMarked(option, b.choice)) {
                pick = b.check;
                break;
            }
        }
        checkOnly(rule.allBoxes(), pick, states);
        return;
    }
    }
}

BoxPassResult applyBoxRules(const QList<BoxRule>& rules, const korvan::TreeNode* chipNode, BoxStates& states)
{
    BoxPassResult result;
    if (!chipNode)
        return result;
    const int count = chipNode->childCount();
    for (int i = 1; i <= count; ++i) {
        const korvan::TreeNode* option = chipNode->child(i - 1);
        bool ruled = false;
        for (const BoxRule& r : rules) {
            if (r.option != i)
                continue;
            if (option->childCount() == 0) {
                ruled = true;
                continue;
            }
            applyBoxRule(r, option, states);
        }
        if (ruled && option->childCount() == 0)
            result.optionsWithoutChoices.append(i);
    }
    return result;
}

} // namespace sheets
