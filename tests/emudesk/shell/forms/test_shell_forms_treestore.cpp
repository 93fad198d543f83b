// Hand edits of the selected chip in the IDE's tree store window ("Watch
// for check"), each followed by the commands that work on the selection:
// Open, Save and the Assembler. The selection is found again by its rule;
// a chip that is gone leaves the file commands without keys to record and
// gives the assembler's "chip not selected" warning.
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/assembler/clockdelay.h"
#include "emudesk/shell/forms/allwindows.h"

#include "../chipfixture.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/forms/treeeditbinding.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/treeedit.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTextEdit>
#include <QTreeWidget>

using namespace emudesk;
using korvan::ScriptedPrompter;
using korvan::TreeEditBinding;
using korvan::TreeNode;

namespace {

// Members are destroyed in reverse order, so desk, declared last, goes first, while the install
// folder, prompter and clock it was built with still exist.
struct Ide {
    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::ManualClock clock;
    std::unique_ptr<Emudesk> desk;

    // The desk is made in the body, once the members above it stand. The tree store window is
    // opened through its menu item, as a user would, and the records of the start are dropped so
    // that later ones belong to the edits.
    Ide()
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        trigger("menuwatch");
        prompter.clear();
    }
    EmudeskState& state() const { return desk->state; }
    TreeEditBinding* selectTree() const { return desk->pwatch->selectBinding(); }
    void trigger(const char* name) const { desk->pmainwin->item(QLatin1String(name))->trigger(); }
    // The node is made the current one first, because the popup's command takes no node of its
    // own. command must be the object name of an action below the popup.
    void popup(TreeNode* node, const char* command) const
    {
        selectTree()->selectNode(node);
        selectTree()->popup()->findChild<QAction*>(QLatin1String(command))->trigger();
    }
    // The boxes of a command (and the assembler's back end run to its end).
    QStringList run(const char* command)
    {
        // Callers queue a file answer before they call run, so this clear must leave queued
        // answers alone and drop only the records.
        prompter.clear();
        trigger(command);
        // A command that leaves the assembler idle skips the loop. Otherwise each round moves the
        // manual clock by 20 and lets real events run, at most 4000 rounds (80000 on the manual
        // clock), so a hanging assembler can't hang the test.
        for (int i = 0; i < 4000 && desk->assembler->busy(); ++i) {
            clock.advance(20);
            QTest::qWait(2 * asm8::ClockDelay::kLookMs);
        }
        QStringList texts;
        // Only message boxes count: a file dialog answered on the way is left out, so an empty
        // list means the command ran without a box.
        for (const ScriptedPrompter::Record& r : prompter.records)
            if (r.kind == QLatin1String("box"))
                texts << r.caption + QLatin1Char('|') + r.text;
        return texts;
    }
    // Reads the file into a fresh tree, so the value is what was saved and not what the IDE holds
    // in memory.
    QString diskKey(const char* key) const
    {
        korvan::Tree tree;
        KORVAN_EXPECT(tree.load(inst.path(QStringLiteral("icselect.dat"))));
        return korvan::keyValue(korvan::findSelectedChip(tree).chipNode, QLatin1String(key));
    }
    // Gives each test its own copy of the sample, so that Save changes the copy and the sample
    // stays whole.
    QString program(const QString& name) const
    {
        QDir().mkpath(inst.path(QStringLiteral("work")));
        inst.write(QStringLiteral("work/") + name, inst.read(QStringLiteral("SAMPLES/kf02/kf02.asm")));
        return inst.path(QStringLiteral("work/") + name);
    }
};

} // namespace

class TreeStoreEditTest : public QObject {
    Q_OBJECT
private slots:
    // The test runs once per row, each time with a new Ide. "load" has no branch of its own name:
    // it is the final else.
    void theSelectedChipGone_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("Delete Tree") << "delete";
        QTest::newRow("Edit Tree of the flag") << "flag";
        QTest::newRow("Load Tree without a selection") << "load";
    }
    void theSelectedChipGone()
    {
        QFETCH(QString, edit);
        Ide ide;
        TreeNode* chip = ide.state().selectedchipnode;
        QVERIFY(chip);
        if (edit == QLatin1String("delete")) {
            ide.popup(chip, "deletetree");
        } else if (edit == QLatin1String("flag")) {
            TreeNode* flag = chip->firstChild()->firstChild();
            ide.popup(flag, "edittree");
            // The text is set on the widget's item, not on the node, so the change has to travel
            // through the binding as a typed one does.
            ide.selectTree()->itemOf(flag)->setText(0, QStringLiteral("false"));
        } else {
            korvan::Tree none;
            // The flag is changed in a copy, so the live tree keeps its selection until Load Tree
            // brings the file in.
            none.copyFrom(ide.state().selecttree);
            korvan::findSelectedChip(none).chipNode->firstChild()->firstChild()->setText(QStringLiteral("false"));
            QVERIFY(none.save(ide.inst.path(QStringLiteral("none.dat"))));
            ide.prompter.answerFile(ide.inst.path(QStringLiteral("none.dat")));
            ide.popup(chip, "loadtree");
        }
        // The two nodes and the two indexes must be reset together. No selection is -1, since 0 is
        // a valid place.
        QVERIFY(!ide.state().selectedchipnode);
        QVERIFY(!ide.state().selectedoptionnode);
        QCOMPARE(ide.state().selectedgroupindex, -1);
        QCOMPARE(ide.state().selectedchipindex, -1);

        // Open and Save work on the file; no chip holds keys to record, and
        // the selection tree on disk stays as it was.
        const QByteArray tree = ide.inst.read(QStringLiteral("icselect.dat"));
        const QString path = ide.program(QStringLiteral("gone.asm"));
        ide.prompter.answerFile(path);
        QCOMPARE(ide.run("menuopen"), QStringList());
        QCOMPARE(ide.state().programfilepath, path);
        ide.desk->pprogram->programedit()->append(QStringLiteral("; more"));
        QCOMPARE(ide.run("menusave"), QStringList());
        // The appended text has no line end of its own; Save supplies the CRLF.
        QVERIFY(ide.inst.read(QStringLiteral("work/gone.asm")).endsWith("; more\r\n"));
        QCOMPARE(ide.inst.read(QStringLiteral("icselect.dat")), tree);

        // The assembler needs the chip.
        QCOMPARE(ide.run("assemblermenu"),
            QStringList{korvan::prompts::kNoChipCaption + QLatin1Char('|')
                + korvan::prompts::noChipSelectedText(korvan::installPath(QStringLiteral("icselect.dat")),
                    QStringLiteral("please select a chip in rigdesk."))});
    }

    void theSelectionIsFoundAgain_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("Move To Tree of the chip") << "move";
        QTest::newRow("Delete Tree of a chip before it") << "delete before";
        QTest::newRow("Load Tree of the same file") << "load";
    }
    void theSelectionIsFoundAgain()
    {
        QFETCH(QString, edit);
        Ide ide;
        EmudeskState& s = ide.state();
        TreeNode* chip = s.selectedchipnode;
        if (edit == QLatin1String("move")) {
            ide.popup(chip, "movefromtree");
            // The chip lands in front of the target, the first chip of the first group, and so
            // gets group 0, chip 0.
            ide.popup(s.selecttree.first()->firstChild()->firstChild(), "movetotree");
            QCOMPARE(qMakePair(s.selectedgroupindex, s.selectedchipindex), qMakePair(0, 0));
        } else if (edit == QLatin1String("delete before")) {
            // s refers to the live state, so the old place is copied before the edit. The selected
            // chip must not be the first of its group, or the delete would take the chip itself:
            // from place 2 it moves to 1.
            const int place = s.selectedchipindex;
            ide.popup(chip->parent()->firstChild(), "deletetree");
            QCOMPARE(s.selectedchipindex, place - 1);
        } else {
            ide.prompter.answerFile(ide.inst.path(QStringLiteral("icselect.dat")));
            ide.popup(chip, "loadtree");
        }
        // The rule is run afresh on the live trees and gives the expected values. Nodes are
        // compared by address, so a pointer left on a replaced node fails even if its text is the
        // same.
        const korvan::SelectedChip rule = korvan::findSelectedChip(s.selecttree, &s.microtree);
        QVERIFY(rule.valid());
        QCOMPARE(s.selectedchipnode.get(), rule.chipNode);
        QCOMPARE(s.selectedoptionnode.get(), rule.optionNode);
        QCOMPARE(s.selectedgroupindex, rule.group);
        QCOMPARE(s.selectedchipindex, rule.chip);

        // Open records its keys into the chip found, and the tree on disk
        // is the edited one.
        const QString path = ide.program(QStringLiteral("found.asm"));
        ide.prompter.answerFile(path);
        QCOMPARE(ide.run("menuopen"), QStringList());
        QCOMPARE(korvan::localPath(korvan::keyValue(s.selectedchipnode, QStringLiteral("fileload"))), path);
        QCOMPARE(korvan::localPath(ide.diskKey("fileload")), path);
        QCOMPARE(ide.run("menusave"), QStringList());
        const QStringList assembler = ide.run("assemblermenu");
        // Other boxes of the assembler are allowed here; only the missing chip is ruled out.
        QVERIFY2(!assembler.join(QString()).contains(QStringLiteral("no chip")), qPrintable(assembler.join('\n')));
        // The two trees are matched by position: the option node sits in microtree at the same
        // group and chip index as the chip in selecttree.
        QCOMPARE(s.selectedoptionnode.get(), korvan::chipAt(s.microtree, s.selectedgroupindex, s.selectedchipindex));
    }
};

KORVAN_TEST_MAIN(TreeStoreEditTest)
#include "test_shell_forms_treestore.moc"
