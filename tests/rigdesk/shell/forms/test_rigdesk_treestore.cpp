// Hand edits in the programmer's tree store window ("View Watch") of the
// selected chip and of its option node, each followed by the commands that
// work on the selection: the selection is found again by its rule, and a
// chip that is gone gives the "chip not selected" warning.
#include "../shelltestsupport.h"

#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/transferwindows.h"

#include "support/scriptedprompter.h"
#include "shared/forms/treeeditbinding.h"
#include "support/recordinglauncher.h"
#include "shared/prompter.h"
#include "shared/treeedit.h"
#include "support/testmain.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

using namespace rigdesk;
using korvan::Prompter;
using korvan::ScriptedPrompter;
using korvan::TreeEditBinding;
using korvan::TreeNode;
using korvan::test::TestInstall;

namespace {

// The warning names the selection tree as the local file it is.
QString noChipWarning(const TestInstall& install)
{
    // Caption, a bar, then the text: the same shape Programmer::run gives each recorded box, so
    // the two compare as whole strings.
    return korvan::prompts::kNoChipCaption + QLatin1Char('|') + install.home()
        + QStringLiteral("/icselect.dat\n no chip is selected.\n please select a chip in Select IC.\n");
}

// A running programmer on a test install, with scripted boxes and a recording launcher. The app is
// built from prompter and launcher and declared last, so it is destroyed before them and before
// the install.
struct Programmer {
    TestInstall install;
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    std::unique_ptr<RigdeskApp> app;

    // The app is created in the body, when install, prompter and launcher already exist.
    // Triggering "subviewwatch" opens the tree window whose two bindings the helpers below use.
    Programmer()
    {
        app = std::make_unique<RigdeskApp>(prompter, launcher);
        app->pkvice->show();
        app->pkvice->item(QStringLiteral("subviewwatch"))->trigger();
    }
    RigdeskState& state() const { return app->state; }
    TreeEditBinding* selectTree() const { return app->pwatchtop->selectBinding; }
    TreeEditBinding* optionTree() const { return app->pwatchtop->microBinding; }
    // A command of a tree's popup on the node, as the user picks it.
    void popup(TreeEditBinding* tree, TreeNode* node, const char* command) const
    {
        // The popup commands take no node, so the node is selected first. The command must be the
        // object name of an action in that popup: the result of findChild is used unchecked.
        tree->selectNode(node);
        tree->popup()->findChild<QAction*>(QLatin1String(command))->trigger();
    }
    // Edit Tree, then the text typed in place.
    void edit(TreeEditBinding* tree, TreeNode* node, const QString& text) const
    {
        popup(tree, node, "edittree");
        // The text is set on the widget item, not on the TreeNode, so the change reaches the tree
        // through the binding as typed text does.
        tree->itemOf(node)->setText(0, text);
    }
    // The boxes each command shows.
    QStringList run(const char* command)
    {
        // Boxes of earlier commands are dropped first, so the list returned belongs to this
        // command alone. An empty list means that it showed no box.
        prompter.clear();
        app->pkvice->item(QLatin1String(command))->trigger();
        QStringList texts;
        for (const ScriptedPrompter::Record& r : prompter.records)
            texts << r.caption + QLatin1Char('|') + r.text;
        return texts;
    }
};

// Chips lie at depth 2, below a root and a series. The walk returns the first one with that name,
// or null when there is none.
TreeNode* chipNamed(const korvan::Tree& tree, const QString& name)
{
    for (TreeNode* n = tree.first(); n; n = n->next())
        if (n->depth() == 2 && n->text() == name)
            return n;
    return nullptr;
}

} // namespace

class TreeStoreEditTest : public QObject {
    Q_OBJECT
private slots:
    void theSelectedChipGoneGivesTheWarning_data()
    {
        // The string picks the branch in the test. "move" has no comparison of its own and falls
        // to the last else, so a misspelt key would run the move case.
        QTest::addColumn<QString>("edit");
        QTest::newRow("Delete Tree") << "delete";
        QTest::newRow("Edit Tree of the flag") << "flag";
        QTest::newRow("Load Tree without a selection") << "load";
        QTest::newRow("Move To Tree into the option tree") << "move";
    }
    void theSelectedChipGoneGivesTheWarning()
    {
        QFETCH(QString, edit);
        Programmer p;
        TreeNode* chip = p.state().selectedchipnode;
        QVERIFY(chip);
        QCOMPARE(chip->text(), QStringLiteral("kf02"));
        if (edit == QLatin1String("delete")) {
            p.popup(p.selectTree(), chip, "deletetree");
        } else if (edit == QLatin1String("flag")) {
            // The node two levels below the chip holds its flag's value. With "false" there the
            // chip stays in the tree, but the rule no longer finds it.
            p.edit(p.selectTree(), chip->firstChild()->firstChild(), QStringLiteral("false"));
        } else if (edit == QLatin1String("load")) {
            // A copy of the selection file is read, its one flag turned off, and saved under
            // another name. "icselect.dat" itself keeps "true", which the check at the end of the
            // load case relies on.
            korvan::Tree none;
            QVERIFY(none.load(p.install.path(QStringLiteral("icselect.dat"))));
            chipNamed(none, QStringLiteral("kf02"))->firstChild()->firstChild()->setText(QStringLiteral("false"));
            QVERIFY(none.save(p.install.path(QStringLiteral("none.dat"))));
            // The answer is queued before the command, because Load Tree asks for its file while
            // it is being triggered.
            p.prompter.answerFile(p.install.path(QStringLiteral("none.dat")));
            p.popup(p.selectTree(), chip, "loadtree");
        } else {
            p.popup(p.selectTree(), chip, "movefromtree");
            p.popup(p.optionTree(), p.state().microtree.first()->firstChild(), "movetotree");
            QVERIFY(!korvan::treeedit::holds(p.state().selecttree, chip));
        }
        // The nodes and the index have to be cleared together: a command that looked at one left
        // behind would still work on the chip that is gone.
        QVERIFY(!p.state().selectedchipnode);
        QVERIFY(!p.state().selectedoptionnode);
        QVERIFY(!p.state().selectedseriesnode);
        QCOMPARE(p.state().selectedchipindex, -1);
        const QString warning = noChipWarning(p.install);
        // Comparing with a list of one entry also fails when a command shows a second box after
        // the warning.
        for (const char* command : {"maindownload", "mainlcd", "objandopttorom"})
            QCOMPARE(p.run(command), QStringList{warning});
        QVERIFY(!p.app->pdownloadtop->isVisible());

        // Selecting a chip again in the selection window makes them work.
        p.app->pkvice->item(QStringLiteral("subselectic"))->trigger();
        const auto place = rigtest::placeOf(p.install, QStringLiteral("kf02"), 8);
        if (edit == QLatin1String("delete") || edit == QLatin1String("move"))
            return;  // the chip is no longer in the window's lists
        p.app->selection.serieslistboxClick(place.first);
        // The click takes no argument, so the mouse press has to come first to say which row is
        // meant.
        p.app->selection.bodylistboxMouseDown(place.second);
        p.prompter.records.clear();
        p.app->selection.bodylistboxClick();
        if (edit == QLatin1String("load")) {
            // The tree in memory is another file's now: a selection in it is
            // not written over "icselect.dat", and so is no selection (one
            // box says why); the files keep theirs.
            QCOMPARE(p.prompter.records.size(), 1);
            QVERIFY2(p.prompter.records.first().text.startsWith(p.install.path(QStringLiteral("icselect.dat"))
                         + QStringLiteral(": not written: what the program holds was read from ")
                         + p.install.path(QStringLiteral("none.dat"))),
                qPrintable(p.prompter.records.first().text));
            QVERIFY(!p.state().selectedchipnode);
            QCOMPARE(rigtest::keyInFile(p.install, "icselect.dat", "kf02", 8, "select"), QStringLiteral("true"));
            return;
        }
        QCOMPARE(p.state().selectedChipName(), QStringLiteral("kf02"));
        QCOMPARE(p.run("maindownload"), QStringList());
        QVERIFY(p.app->pdownloadtop->isVisible());
    }

    void theSelectionIsFoundAgainAfterAnEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("Delete Tree of a chip before it") << "delete before";
        QTest::newRow("Move To Tree of the chip") << "move chip";
        QTest::newRow("Delete Tree of its option node") << "delete option";
        QTest::newRow("Move To Tree of its option node") << "move option";
        QTest::newRow("Load Tree of the same file") << "load";
        QTest::newRow("Edit Tree of its name") << "rename";
    }
    void theSelectionIsFoundAgainAfterAnEdit()
    {
        QFETCH(QString, edit);
        Programmer p;
        RigdeskState& s = p.state();
        TreeNode* chip = s.selectedchipnode;
        const int group = s.selectedseriesindex;
        const int place = s.selectedchipindex;
        // The chip must not be the first of its series: "delete before" deletes child 0, which
        // would otherwise be the selected chip itself.
        QVERIFY(place > 0);
        QString name = QStringLiteral("kf02");
        if (edit == QLatin1String("delete before")) {
            p.popup(p.selectTree(), chip->parent()->child(0), "deletetree");
        } else if (edit == QLatin1String("move chip")) {
            // Before the first chip of the first series.
            p.popup(p.selectTree(), chip, "movefromtree");
            p.popup(p.selectTree(), s.selecttree.first()->firstChild()->firstChild(), "movetotree");
        } else if (edit == QLatin1String("delete option")) {
            // The option node is found by its place, not by a flag, so after this the selection
            // has to follow whatever the rule finds at that place.
            p.popup(p.optionTree(), s.selectedoptionnode, "deletetree");
        } else if (edit == QLatin1String("move option")) {
            p.popup(p.optionTree(), s.selectedoptionnode, "movefromtree");
            p.popup(p.optionTree(), s.microtree.first()->firstChild()->firstChild(), "movetotree");
        } else if (edit == QLatin1String("load")) {
            p.prompter.answerFile(p.install.path(QStringLiteral("icselect.dat")));
            p.popup(p.selectTree(), chip, "loadtree");
        } else {
            name = QStringLiteral("kf02 renamed");
            p.edit(p.selectTree(), chip, name);
        }
        // The rule of the selection: the first chip reading "true", and the
        // option tree's chip at its place.
        const korvan::SelectedChip rule = korvan::findSelectedChip(s.selecttree, &s.microtree);
        // Checked before the rest, since rule.chipNode is dereferenced below.
        QVERIFY(rule.valid());
        QCOMPARE(s.selectedchipnode.get(), rule.chipNode);
        QCOMPARE(s.selectedoptionnode.get(), rule.optionNode);
        QCOMPARE(s.selectedseriesindex, rule.group);
        QCOMPARE(s.selectedchipindex, rule.chip);
        QCOMPARE(s.selectedseriesnode.get(), rule.chipNode->parent());
        QCOMPARE(s.selectedChipName(), name);
        // One chip fewer stands in front: a chip at place 3 would now be at 2.
        if (edit == QLatin1String("delete before"))
            QCOMPARE(s.selectedchipindex, place - 1);
        if (edit == QLatin1String("move chip"))
            QCOMPARE(qMakePair(s.selectedseriesindex, s.selectedchipindex), qMakePair(0, 0));
        // A new node may happen to get the old address, so an equal pointer is accepted only if
        // the loaded tree really holds it.
        if (edit == QLatin1String("load"))
            QVERIFY(s.selectedchipnode.get() != chip || korvan::treeedit::holds(s.selecttree, chip));
        // Matches both "delete option" and "move option": edits in the option tree must not shift
        // the place in the selection tree.
        if (edit.endsWith(QLatin1String("option")))
            QCOMPARE(qMakePair(s.selectedseriesindex, s.selectedchipindex), qMakePair(group, place));

        // The commands run on the chip found.
        QCOMPARE(p.run("maindownload"), QStringList());
        QVERIFY(p.app->pdownloadtop->windowTitle().startsWith(QStringLiteral("Korvan Download ") + name));
        const QStringList lcd = p.run("mainlcd");
        QVERIFY2(lcd.isEmpty(), qPrintable(lcd.join(QLatin1Char('\n'))));
        QVERIFY(p.app->pmainlcd->windowTitle().endsWith(name));
        // This command may show other boxes here, so only the missing chip warning is ruled out.
        const QStringList rom = p.run("objandopttorom");
        QVERIFY2(!rom.join(QString()).contains(QStringLiteral("no chip")), qPrintable(rom.join(QLatin1Char('\n'))));
    }

    void aRememberedChipThatWasDeletedIsNotMoved()
    {
        Programmer p;
        RigdeskState& s = p.state();
        TreeNode* chip = s.selectedchipnode;
        // This only remembers the chip, which stays in its series until "movetotree". Deleting the
        // series then takes the remembered chip along.
        p.popup(p.selectTree(), chip, "movefromtree");
        p.popup(p.selectTree(), chip->parent(), "deletetree");
        QVERIFY(!TreeEditBinding::rememberedNode());
        // Taken after the deletion, so the comparison shows that "movetotree" with nothing
        // remembered changes nothing.
        const QByteArray before = s.selecttree.toBytes();
        p.popup(p.selectTree(), s.selecttree.first()->firstChild(), "movetotree");
        QCOMPARE(s.selecttree.toBytes(), before);
        QVERIFY(!s.selectedchipnode);
        QCOMPARE(p.run("maindownload"), QStringList{noChipWarning(p.install)});
    }
};

KORVAN_TEST_MAIN(TreeStoreEditTest)
#include "test_rigdesk_treestore.moc"
