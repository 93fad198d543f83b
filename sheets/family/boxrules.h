#pragma once
// The rules that set a sheet's option check boxes from the option tree.
// Option n is the n-th child (from 1) of the chip node; choice j is the
// option's j-th child; a choice is marked when it has a child node. Only the
// option's own children are choices: a missing choice reads as unmarked, so
// no other option or chip can be read as a marked choice.
#include <QMap>
#include <QString>
#include <QStringList>

namespace korvan {
class TreeNode;
}

namespace sheets {

struct BoxBranch {
    int choice = 1;              // the choice tested (from 1)
    QStringList check;           // the boxes checked when it is the first marked one
};

struct BoxRule {
    enum Kind {
        // k boxes: choices 1..k-1 tested in order, the box of the first
        // marked one checked; none marked checks the last box. The others
        // of the group are cleared. A pair is the two-box case: boxes[0]
        // belongs to a marked first choice.
        FirstMarked,
        // All k boxes cleared; the choices walked in order, the first marked
        // choice j checks box j (none when j > k).
        FirstMarkedWalk,
        // All k boxes cleared; every marked choice j <= k checks box j.
        EachMarked,
        // Tests in order, each a choice and the boxes it checks; none marked
        // checks the otherwise boxes. Every other box named by the rule is
        // cleared.
        Branches,
        // k boxes: choices 1..k tested in order, the box of the first marked
        // one checked and the others cleared; none marked leaves every box
        // of the group as it was.
        FirstMarkedOrKeep,
    };

    int option = 1;              // option position, from 1
    Kind kind = FirstMarked;
    QStringList boxes;           // FirstMarked / walk / each: boxes in choice order
    QList<BoxBranch> branches;   // Branches
    QStringList otherwise;       // Branches
    // FirstMarkedWalk and EachMarked: how many of the boxes, from the first,
    // are cleared before the choices are walked, and how many a marked
    // choice can check; -1 is all of them.
    int clearedFirst = -1;
    int checkable = -1;

    static BoxRule pair(int option, const QString& firstChoiceBox, const QString& otherwiseBox);
    static BoxRule firstMarked(int option, const QStringList& boxes);
    static BoxRule firstMarkedWalk(int option, const QStringList& boxes);
    static BoxRule eachMarked(int option, const QStringList& boxes);
    static BoxRule branchRule(int option, const QList<BoxBranch>& branches, const QStringList& otherwise);
    static BoxRule firstMarkedOrKeep(int option, const QStringList& boxes);
    // EachMarked that clears only its first `cleared` boxes: the others keep
    // their state unless a marked choice checks them.
    static BoxRule eachMarkedClearing(int option, const QStringList& boxes, int cleared);
    // FirstMarkedWalk that clears all its boxes but checks one only when the
    // first marked choice is among the first `checkable`.
    static BoxRule firstMarkedWalkUpTo(int option, const QStringList& boxes, int checkable);

    // Every box the rule sets.
    QStringList allBoxes() const;
};

using BoxStates = QMap<QString, bool>;

// True when choice j (from 1) of the option exists and carries the marker.
[[nodiscard]] bool choiceMarked(const korvan::TreeNode* option, int choice);

// Applies one rule to an option node; the option must have at least one
// choice (the caller reports one that has none).
void applyBoxRule(const BoxRule& rule, const korvan::TreeNode* option, BoxStates& states);

struct [[nodiscard]] BoxPassResult {
    QList<int> optionsWithoutChoices;   // ruled options that have no choice: their boxes are left alone
};

// Applies every rule to the options of a chip node, in option order;
// options the chip node does not have, and options without choices, leave
// their boxes as they are.
BoxPassResult applyBoxRules(const QList<BoxRule>& rules, const korvan::TreeNode* chipNode, BoxStates& states);

} // namespace sheets
