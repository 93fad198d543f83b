// The tree editing popup on a tree widget: its items, the commands through
// the menu, the widget kept in step with the tree, Move From/To across two
// stores, and Load/Save through the file dialogs.
#include "support/scriptedprompter.h"
#include "shared/forms/treeeditbinding.h"
#include "shared/textfile.h"

#include "support/testmain.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using korvan::ScriptedPrompter;
using korvan::Tree;
using korvan::TreeEditBinding;
using korvan::TreeNode;

namespace {

// The tree's saved bytes without their carriage returns, so that the expected shapes can be
// written with plain \n and one tab per level of depth.
QString shape(const Tree& tree)
{
    return QString::fromLatin1(tree.toBytes()).remove(QLatin1Char('\r'));
}

// Fills the tree from text written with \n, which becomes the CR LF of the file form: "R\n\tr1\n"
// is read as "R\r\n\tr1\r\n". It returns void because QVERIFY does; a failure leaves this helper
// but not the test that called it.
void makeTree(Tree& tree, const char* text)
{
    QVERIFY(tree.fromBytes(QByteArray(text).replace("\n", "\r\n")));
}

// Triggers a menu command by its object name, not its caption, since the captions differ between
// the two popups. The trigger is synchronous: the command has finished when this returns. An
// unknown name fails the test here instead of dereferencing null.
void run(TreeEditBinding& b, const char* name)
{
    QAction* action = b.popup()->findChild<QAction*>(QLatin1String(name));
    QVERIFY2(action, name);
    action->trigger();
}

// The texts in menu order. A separator would give an empty string, so the comparisons also fix
// that there is none between the commands.
QStringList captions(const TreeEditBinding& b)
{
    QStringList out;
    for (QAction* a : b.popup()->actions())
        out << a->text();
    return out;
}

// Every item text of the widget in tree order, indented by depth.
QStringList shown(QTreeWidget* w)
{
    QStringList out;
    // A std::function rather than auto, because the lambda has to call itself. An item at depth 1
    // comes out as "\tl2", the notation shape() uses.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        out << QString(depth, QLatin1Char('\t')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < w->topLevelItemCount(); ++i)
        walk(w->topLevelItem(i), 0);
    return out;
}

} // namespace

// Each test has its own trees, widgets and prompter, with the bindings declared after them so that
// they are destroyed first. The node remembered by Move From is static and shared by all bindings.
class TreeEditBindingTest : public QObject {
    Q_OBJECT
private slots:
    void popupsCarryTheirCaptions()
    {
        ScriptedPrompter prompter;
        Tree a, b;
        QTreeWidget wa, wb;
        TreeEditBinding select(&wa, a, prompter, "selecttreepopup", TreeEditBinding::Captions::SelectTree);
        TreeEditBinding option(&wb, b, prompter, "treepopup", TreeEditBinding::Captions::OptionTree);
        QCOMPARE(select.popup()->objectName(), QStringLiteral("selecttreepopup"));
        // The ten captions both popups share. The last four are compared per popup, because the
        // texts differ in the case of "label" and in the two spaces of "Add  ONOFF".
        const QStringList common = {"Load Tree", "Add Tree", "Delete Tree", "Insert Tree", "Move From Tree",
            "Move To Tree", "Edit Tree", "Expand Tree", "Collapse Tree", "Save Tree"};
        QCOMPARE(captions(select), common + QStringList({"Tree Label", "Sort Tree", "Add Option", "Add ONOFF"}));
        QCOMPARE(captions(option), common + QStringList({"Tree label", "Sort Tree", "Add Option", "Add  ONOFF"}));
    }

    void commandsChangeTheTreeAndTheWidgetFollows()
    {
        ScriptedPrompter prompter;
        Tree tree;
        QTreeWidget w;
        TreeEditBinding b(&w, tree, prompter, "selecttreepopup", TreeEditBinding::Captions::SelectTree);
        // On an empty tree Add Tree needs no selection and makes the first top-level node; once
        // the tree has nodes it does need one, as checked further down.
        run(b, "addtree");
        QCOMPARE(shown(&w), QStringList{"unnamed node"});
        b.selectNode(tree.first());
        // Both new nodes become children of the first one, which holds only if the selection stays
        // on it between the two commands.
        run(b, "addtree");
        run(b, "addtree");
        b.selectNode(tree.first()->child(1));
        // Insert Tree puts its node before the selected one: child 1 is pushed to index 2, and the
        // selection goes with it.
        run(b, "inserttree");
        QCOMPARE(shape(tree), QStringLiteral("unnamed node\n\tunnamed node\n\tinserted node\n\tunnamed node\n"));
        QCOMPARE(shown(&w).size(), 4);
        // The selection stays on its node.
        QCOMPARE(b.selectedNode(), tree.first()->child(2));

        // Edit Tree: the text typed in place reaches the node.
        b.itemOf(tree.first()->child(1))->setText(0, QStringLiteral("renamed"));
        QCOMPARE(tree.first()->child(1)->text(), QStringLiteral("renamed"));

        // Expanded nodes stay expanded over a command.
        run(b, "expandtree");
        b.selectNode(tree.first());
        // Sorts the children of the selected node: "renamed" moves ahead of the two "unnamed
        // node".
        run(b, "sorttree");
        QCOMPARE(shape(tree), QStringLiteral("unnamed node\n\trenamed\n\tunnamed node\n\tunnamed node\n"));
        QVERIFY(b.itemOf(tree.first())->isExpanded());
        run(b, "collapsetree");
        QVERIFY(!b.itemOf(tree.first())->isExpanded());

        // Without a selection the commands that need one do nothing.
        w.setCurrentItem(nullptr);
        const QString before = shape(tree);
        for (const char* name : {"deletetree", "inserttree", "sorttree", "addoption", "addonoff", "addtree"})
            run(b, name);
        QCOMPARE(shape(tree), before);

        // A starting text no command produces, so the empty label expected at the end proves that
        // the handler was called with an empty text.
        QString label = QStringLiteral("not called");
        b.onTreeLabel = [&](const QString& text) { label = text; };
        b.selectNode(tree.first());
        run(b, "readtreename");
        // The node's text and "in while" are joined without a space.
        QCOMPARE(label, QStringLiteral("unnamed nodein while"));
        b.selectNode(tree.first()->lastChild());
        run(b, "readtreename");
        QCOMPARE(label, QString());
    }

    void moveFromOneStoreToAnotherAndNotAfterADelete()
    {
        ScriptedPrompter prompter;
        Tree left, right;
        makeTree(left, "L\n\tl1\n\t\tl1a\n\tl2\n");
        makeTree(right, "R\n\tr1\n");
        QTreeWidget wl, wr;
        TreeEditBinding bl(&wl, left, prompter, "selecttreepopup", TreeEditBinding::Captions::SelectTree);
        TreeEditBinding br(&wr, right, prompter, "treepopup", TreeEditBinding::Captions::OptionTree);

        bl.selectNode(left.first()->child(0));
        run(bl, "movefromtree");
        // Not into its own subtree.
        bl.selectNode(left.first()->child(0)->child(0));
        // The target l1a lies inside the remembered l1. The refused move leaves l1 remembered, so
        // the move into the other store below needs no second Move From.
        run(bl, "movetotree");
        QCOMPARE(shape(left), QStringLiteral("L\n\tl1\n\t\tl1a\n\tl2\n"));

        br.selectNode(right.first()->child(0));
        // l1 arrives with its child l1a and is placed before the selected r1. The command runs on
        // the right binding, yet the left widget has to lose its items too.
        run(br, "movetotree");
        QCOMPARE(shape(left), QStringLiteral("L\n\tl2\n"));
        QCOMPARE(shape(right), QStringLiteral("R\n\tl1\n\t\tl1a\n\tr1\n"));
        QCOMPARE(shown(&wl), (QStringList{"L", "\tl2"}));
        QCOMPARE(shown(&wr).size(), 4);

        // Remembered, then deleted: Move To does nothing.
        br.selectNode(right.first()->child(0));
        run(br, "movefromtree");
        // The selection is still on the remembered node. Deleting it has to clear the static
        // pointer, or the next Move To would use a freed node.
        run(br, "deletetree");
        QVERIFY(!TreeEditBinding::rememberedNode());
        bl.selectNode(left.first()->child(0));
        run(bl, "movetotree");
        QCOMPARE(shape(left), QStringLiteral("L\n\tl2\n"));
    }

    void loadAndSaveGoThroughTheDialogs()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Tree tree;
        makeTree(tree, "old\n");
        QTreeWidget w;
        // The last argument names the commands that have a handler in this program, by object
        // name.
        TreeEditBinding b(&w, tree, prompter, "selecttreepopup", TreeEditBinding::Captions::SelectTree,
            {QStringLiteral("loadtree"), QStringLiteral("savetree")});
        const QString file = dir.filePath(QStringLiteral("t.dat"));
        QVERIFY(korvan::writeTextLines(file, {QStringLiteral("top"), QStringLiteral("\tchild")}));

        // The answer has to be set before the command, which asks for the file while it is
        // triggered. A file that can't be read leaves the old tree in place.
        prompter.answerFile(dir.filePath(QStringLiteral("missing.dat")));
        run(b, "loadtree");
        QCOMPARE(shape(tree), QStringLiteral("old\n"));
        prompter.answerFile(file);
        run(b, "loadtree");
        // Loading replaces the tree: "old" is gone, not followed by the new nodes.
        QCOMPARE(shape(tree), QStringLiteral("top\n\tchild\n"));
        QCOMPARE(shown(&w), (QStringList{"top", "\tchild"}));

        const QString saved = dir.filePath(QStringLiteral("saved.dat"));
        prompter.answerFile(saved);
        run(b, "savetree");
        QByteArray bytes;
        QVERIFY(korvan::readFileBytes(saved, bytes));
        // The file form: one tab per level, and CR LF after every line, the last one included.
        QCOMPARE(bytes, QByteArray("top\r\n\tchild\r\n"));

        // Items without a handler do nothing.
        b.selectNode(tree.first());
        // Both actions are still in the menu, as run() finds them. With a node selected, the
        // missing handler is what stops them.
        run(b, "addoption");
        run(b, "deletetree");
        QCOMPARE(shape(tree), QStringLiteral("top\n\tchild\n"));
    }
};

KORVAN_TEST_MAIN(TreeEditBindingTest)
#include "test_treeeditbinding.moc"
