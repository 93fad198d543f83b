// The tree editing commands on trees in memory: what each leaves in the
// tree, and the cases where there is nothing to act on.
#include "shared/treeedit.h"

#include "support/testmain.h"

#include <QTest>

using korvan::Tree;
using korvan::TreeNode;
namespace treeedit = korvan::treeedit;

namespace {

// The tree in file form with LF and tabs, easier to compare.
QString shape(const Tree& tree)
{
    return QString::fromLatin1(tree.toBytes()).remove(QLatin1Char('\r'));
}

void makeTree(Tree& tree, const char* text)
{
    // The tests write their trees with LF; the file form parsed here has CR LF.
    QVERIFY(tree.fromBytes(QByteArray(text).replace("\n", "\r\n")));
}

} // namespace

// Each test builds a small tree with makeTree() or by hand, runs commands on nodes of it and
// compares the whole result through shape(), so a change in the wrong place shows as well.
class TreeEditTest : public QObject {
    Q_OBJECT
private slots:
    void addTreeMakesARootOnAnEmptyTreeElseAFirstChild()
    {
        Tree tree;
        QVERIFY(treeedit::addTree(tree, nullptr));
        QCOMPARE(shape(tree), QStringLiteral("unnamed node\n"));
        // Not empty and nothing selected: nothing is added.
        QVERIFY(!treeedit::addTree(tree, nullptr));
        tree.first()->addChild(QStringLiteral("old"));
        // With a node selected the new one goes in front of its children, so "old" moves from
        // index 0 to 1.
        treeedit::addTree(tree, tree.first());
        QCOMPARE(shape(tree), QStringLiteral("unnamed node\n\tunnamed node\n\told\n"));
    }

    void insertAddOptionAndDeleteWorkAroundTheSelectedNode()
    {
        Tree tree;
        makeTree(tree, "root\n\ta\n\tb\n\t\tb1\n");
        TreeNode* b = tree.first()->child(1);
        // The new node lands directly before b, and the pointer b stays good for the next commands
        // although its index grows from 1 to 2.
        treeedit::insertTree(b);
        QCOMPARE(shape(tree), QStringLiteral("root\n\ta\n\tinserted node\n\tb\n\t\tb1\n"));
        // The seven options also go directly before b, which puts them after "inserted node" and
        // in rising order.
        treeedit::addOption(b);
        QCOMPARE(shape(tree), QStringLiteral("root\n\ta\n\tinserted node\n\toption1\n\toption2\n\toption3\n"
                                             "\toption4\n\toption5\n\toption6\n\toption7\n\tb\n\t\tb1\n"));
        // b goes with its child b1, so the pointer must not be used after this; option7 is then
        // the last child.
        QVERIFY(treeedit::deleteTree(tree, b));
        QVERIFY(!tree.first()->lastChild()->text().startsWith(QLatin1Char('b')));
        QVERIFY(!treeedit::deleteTree(tree, nullptr));
        QVERIFY(!treeedit::insertTree(nullptr));
    }

    void addOnOffGivesEveryChoiceOnMarkedAndOff()
    {
        Tree tree;
        // "fast" already has a child, to show that the on and off nodes go in front of what a
        // choice holds.
        makeTree(tree, "OPTION1\n\tfast\n\t\tkeep\n\tslow\n\tnone\n");
        treeedit::addOnOff(tree.first());
        QCOMPARE(shape(tree), QStringLiteral("OPTION1\n"
                                             "\tfast\n\t\ton 1\n\t\t\ttrue\n\t\toff 0\n\t\tkeep\n"
                                             "\tslow\n\t\ton 1\n\t\t\ttrue\n\t\toff 0\n"
                                             "\tnone\n\t\ton 1\n\t\t\ttrue\n\t\toff 0\n"));
    }

    void sortIsByteOrderAndKeepsEqualTextsInOrder()
    {
        Tree tree;
        // By byte value B (0x42) comes before a (0x61). The two equal "a" nodes carry different
        // children, which shows that they keep their order and take their subtrees along.
        makeTree(tree, "p\n\tb\n\ta\n\t\tfirst\n\tc\n\ta\n\t\tsecond\n\tB\n");
        treeedit::sortTree(tree.first());
        QCOMPARE(shape(tree), QStringLiteral("p\n\tB\n\ta\n\t\tfirst\n\ta\n\t\tsecond\n\tb\n\tc\n"));
        treeedit::sortTree(nullptr);
        treeedit::sortTree(tree.first()->child(1)->firstChild()); // no children: nothing to do
    }

    void twoStepsOnFollowsTreeOrderAndEndsWithTheTree()
    {
        Tree tree;
        // Tree order is r, a, a1, b: two steps from r reach a1 and two from a reach b, while a1
        // and b have fewer than two nodes after them and give null.
        makeTree(tree, "r\n\ta\n\t\ta1\n\tb\n");
        QCOMPARE(treeedit::twoStepsOn(tree.first())->text(), QStringLiteral("a1"));
        QCOMPARE(treeedit::twoStepsOn(tree.first()->child(0))->text(), QStringLiteral("b"));
        QVERIFY(!treeedit::twoStepsOn(tree.first()->child(0)->child(0)));
        QVERIFY(!treeedit::twoStepsOn(tree.first()->child(1)));
        QVERIFY(!treeedit::twoStepsOn(nullptr));
    }

    void moveBeforeRefusesItsOwnSubtree()
    {
        Tree tree;
        makeTree(tree, "r\n\ta\n\t\ta1\n\tb\n");
        TreeNode* a = tree.first()->child(0);
        QVERIFY(!a->moveBefore(a));
        // Moving a node before its own descendant would make it its own ancestor.
        QVERIFY(!a->moveBefore(a->child(0)));
        QVERIFY(!a->moveBefore(nullptr));
        QCOMPARE(shape(tree), QStringLiteral("r\n\ta\n\t\ta1\n\tb\n"));
        TreeNode* b = tree.first()->child(1);
        // A move to another level updates the parent and the indexes on both sides: b becomes
        // child 0 of a, and a1 slides to 1.
        QVERIFY(b->moveBefore(a->child(0)));
        QCOMPARE(shape(tree), QStringLiteral("r\n\ta\n\t\tb\n\t\ta1\n"));
        QCOMPARE(b->parent(), a);
        QCOMPARE(b->index(), 0);
        QCOMPARE(a->child(1)->index(), 1);

        Tree other;
        makeTree(other, "x\n\ty\n");
        // A node can move into another tree with its whole subtree. The pointer a stays valid, but
        // the node now belongs to "other", which is what holds() tells below.
        QVERIFY(a->moveBefore(other.first()->child(0)));
        QCOMPARE(shape(other), QStringLiteral("x\n\ta\n\t\tb\n\t\ta1\n\ty\n"));
        QCOMPARE(shape(tree), QStringLiteral("r\n"));
        QVERIFY(treeedit::holds(other, a));
        QVERIFY(!treeedit::holds(tree, a));
    }
};

KORVAN_TEST_MAIN(TreeEditTest)
#include "test_treeedit.moc"
