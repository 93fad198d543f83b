/*
 * Turns the marks in an option tree into check box states. The static builders fill plain rule
 * values, and applyBoxRules walks the chip node's options in order and hands each matching rule to
 * applyBoxRule, which picks boxes by the rule's kind. Marks are read through choiceMarked alone,
 * and results go into the caller's state map, where a box that no rule sets keeps its value. When
 * two rules set the same box, the one applied later wins.
 */
#include "sheets/family/boxrules.h"

#include "shared/treefile.h"

#include <algorithm>

namespace sheets {

BoxRule BoxRule::pair(int option, const QString& firstChoiceBox, const QString& otherwiseBox)
{
    return firstMarked(option, {firstChoiceBox, otherwiseBox});
}

// Leaves clearedFirst and checkable at -1, their value for "all boxes"; the walk and each builders
// start from this rule and change only what differs.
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

// With boxes A, B, C and cleared 2, A and B are cleared first; C keeps its state unless choice 3
// is marked.
BoxRule BoxRule::eachMarkedClearing(int option, const QStringList& boxes, int cleared)
{
    BoxRule r = eachMarked(option, boxes);
    r.clearedFirst = cleared;
    return r;
}

BoxRule BoxRule::firstMarkedWalkUpTo(int option, const QStringList& boxes, int checkable)
{
    BoxRule r = firstMarkedWalk(option, boxes);
    r.checkable = checkable;
    return r;
}

// A box may stand in several branches and in the otherwise list; it is named once here, in order
// of first appearance.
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
// Writes every box of the group, so a name in checked that is not in the group has no effect.
void checkOnly(const QStringList& group, const QStringList& checked, BoxStates& states)
{
    for (const QString& b : group)
        states[b] = checked.contains(b);
}
} // namespace

void applyBoxRule(const BoxRule& rule, const korvan::TreeNode* option, BoxStates& states)
{
    const int k = int(rule.boxes.size());
    // The walk kinds: the boxes cleared first, and the last choice that can check one.
    auto clearWalkBoxes = [&] {
        // The bound k keeps at(i) inside the list when a rule asks for more boxes than it has.
        const int cleared = rule.clearedFirst < 0 ? k : std::min(k, rule.clearedFirst);
        for (int i = 0; i < cleared; ++i)
            states[rule.boxes.at(i)] = false;
    };
    const int lastCheckable = rule.checkable < 0 ? k : std::min(k, rule.checkable);
    switch (rule.kind) {
    case BoxRule::FirstMarked: {
        if (k == 0)
            return;
        // The last choice needs no test: with three boxes, a marked choice 3 and no mark at all
        // both give box 3.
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
        clearWalkBoxes();
        // A null option counts as one without choices: the boxes are cleared and none is checked.
        const int n = option ? option->childCount() : 0;
        for (int j = 1; j <= n; ++j) {
            if (choiceMarked(option, j)) {
                if (j <= lastCheckable)
                    states[rule.boxes.at(j - 1)] = true;
                // The walk ends at the first marked choice even when it can check no box: with
                // checkable 2 and choices 3 and 4 marked, nothing is checked.
                break;
            }
        }
        return;
    }
    case BoxRule::EachMarked: {
        clearWalkBoxes();
        const int n = option ? option->childCount() : 0;
        for (int j = 1; j <= n && j <= lastCheckable; ++j)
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
        // The group is every box of all branches, so boxes left from a branch chosen earlier are
        // cleared too.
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
            // Skipped before applyBoxRule, because FirstMarked would read "no choices" as "none
            // marked" and check its last box.
            if (option->childCount() == 0) {
                ruled = true;
                continue;
            }
            applyBoxRule(r, option, states);
        }
        // Reported after the rule loop, so an option with several rules is listed once.
        if (ruled && option->childCount() == 0)
            result.optionsWithoutChoices.append(i);
    }
    return result;
}

} // namespace sheets
