#include "shared/selectiontree.h"
#include "shared/statefiles.h"
#include "shared/statusfile.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "shared/treekinds.h"
#include "shared/treesave.h"
#include "support/damagedtrees.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace korvan;

namespace {
// Two groups; "clock source" has an inner blank; "kx" repeats across groups.
const QByteArray kSelection =
    "chips\r\n"
    "\tGROUP A\r\n"
    "\t\tka\r\n"
    "\t\t\tselect\r\n\t\t\t\tTrue\r\n"
    "\t\t\tconfirmid\r\n\t\t\t\t3\r\n"
    "\t\tkx\r\n"
    "\t\t\tselect\r\n\t\t\t\tfalse\r\n"
    "\t\t\tclock source\r\n\t\t\t\t1\r\n"
    "\tGROUP B\r\n"
    "\t\tkx\r\n"
    "\t\t\tselect\r\n\t\t\t\ttrue\r\n"
    "\t\t\tconfirmid\r\n\t\t\t\t7\r\n"
    "\t\t\tconfirmid\r\n\t\t\t\t8\r\n"
    "\t\t\tembedded file\r\n\t\t\t\t\r\n"
    "\t\tky\r\n"
    "\t\t\tselect\r\n\t\t\t\ttrue\r\n";

const QByteArray kOptions =
    "options\r\n"
    "\tGROUP A\r\n"
    "\t\tka\r\n"
    "\t\tkx\r\n"
    "\tGROUP B\r\n"
    "\t\tkx\r\n"
    "\t\t\tOPTION1\r\n"
    "\t\t\t\tchoice a\r\n"
    "\t\t\t\tchoice b\r\n\t\t\t\t\ttrue\r\n"
    "\t\t\tOPTION2\r\n"
    "\t\t\t\tchoice c\r\n"
    "\t\t\t\tchoice d\r\n";
} // namespace

// The selection tree with ky, not kx, selected in group B.
QByteArray kySelected()
{
    return QByteArray(kSelection).replace("\t\tkx\r\n\t\t\tselect\r\n\t\t\t\ttrue", "\t\tkx\r\n\t\t\tselect\r\n\t\t\t\tfalse");
}

class TreeFileTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripIsByteExact()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("icselect.dat"));
        Tree t;
        QVERIFY(t.fromBytes(kSelection));
        QVERIFY(t.save(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), kSelection);
        Tree back;
        QVERIFY(back.load(path));
        QCOMPARE(back.toBytes(), kSelection);
        // Inner blanks and empty value texts survive.
        QCOMPARE(keyValue(chipAt(back, 0, 1), QStringLiteral("clock source")), QStringLiteral("1"));
        QCOMPARE(readKey(chipAt(back, 1, 0), QStringLiteral("embedded file")), std::optional<QString>(QString()));
    }

    void loadAcceptsLfBlanksAndMalformedDepths()
    {
        Tree t;
        // LF only, blank indentation, an empty line, and a line three levels
        // deeper than the one before it.
        QVERIFY(t.fromBytes("root\n\tgroup\n\n  chip\n\t\t\t\t\tdeep\n\tgroup2\n"));
        QCOMPARE(t.topCount(), 1);
        TreeNode* root = t.first();
        QCOMPARE(root->childCount(), 2);
        TreeNode* chip = root->child(0)->child(0);
        QCOMPARE(chip->text(), QStringLiteral("chip"));
        QCOMPARE(chip->childCount(), 1);
        QCOMPARE(chip->child(0)->text(), QStringLiteral("deep"));
        QCOMPARE(root->child(1)->text(), QStringLiteral("group2"));
        // Saved back in the canonical form.
        QCOMPARE(t.toBytes(), QByteArray("root\r\n\tgroup\r\n\t\tchip\r\n\t\t\tdeep\r\n\tgroup2\r\n"));
    }

    void nodeOperations()
    {
        Tree t;
        QVERIFY(t.fromBytes("r\r\n\ta\r\n\tb\r\n\t\tb1\r\n\tc\r\n"));
        TreeNode* r = t.first();
        QCOMPARE(r->child(0)->nextSibling()->text(), QStringLiteral("b"));
        QCOMPARE(r->child(2)->nextSibling(), nullptr);
        // Tree order walks parents before children.
        QStringList order;
        for (TreeNode* n = t.first(); n; n = n->next())
            order << n->text();
        QCOMPARE(order, QStringList({"r", "a", "b", "b1", "c"}));
        r->child(1)->insertBefore(QStringLiteral("x"));
        r->child(0)->addFirstChild(QStringLiteral("a0"));
        t.remove(r->child(2)->child(0));
        QCOMPARE(t.toBytes(), QByteArray("r\r\n\ta\r\n\t\ta0\r\n\tx\r\n\tb\r\n\tc\r\n"));
        QCOMPARE(r->child(3)->index(), 3);
    }

    void eightBitLinesOfAnOlderInstallationSaveBackByteForByte()
    {
        // Lines that are not UTF-8 (one character a byte, as older
        // installations wrote their folder and chip names), a UTF-8 line, a
        // byte-order mark and a broken sequence: loaded and saved unchanged,
        // also through a copy of the tree and after a key write elsewhere.
        const QByteArray old = "KORVAN ICE\r\n"
                               "\tS\xC9RIE \xB2\xE2\xCA\xD4\r\n"
                               "\t\tk\xE9\r\n"
                               "\t\t\tselect\r\n\t\t\t\ttrue\r\n"
                               "\t\t\tfileload\r\n\t\t\t\tc:\\\xC4rger\\m\xFC.asm\r\n"
                               "\t\t\tfilepath\r\n\t\t\t\t/home/\xE6\xB5\x8B\xE8\xAF\x95\r\n"
                               "\t\t\tnote\r\n\t\t\t\t\xEF\xBB\xBFmark\r\n"
                               "\t\t\tbroken\r\n\t\t\t\t\xE6\xB5 cut\r\n";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("icselect.dat"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
        f.close();
        Tree t;
        QVERIFY(t.load(path));
        QCOMPARE(t.toBytes(), old);
        TreeNode* chip = chipAt(t, 0, 0);
        QCOMPARE(chip->text(), QStringLiteral("k\u00E9"));
        QCOMPARE(keyValue(chip, QStringLiteral("filepath")), QStringLiteral("/home/\u6D4B\u8BD5"));
        writeKey(chip, QStringLiteral("embedded select"), QStringLiteral("true"));
        writeKey(chip, QStringLiteral("fileload"), keyValue(chip, QStringLiteral("fileload")));
        QVERIFY(t.save(path));
        Tree copy;
        copy.copyFrom(t);
        QCOMPARE(copy.toBytes(), old + "\t\t\tembedded select\r\n\t\t\t\ttrue\r\n");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), copy.toBytes());
    }

    void aPathSavedIntoATreeReadsBackEqual_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("beyond Latin-1") << QStringLiteral("/tmp/\u6D4B\u8BD5/demo.asm");
        QTest::newRow("Latin-1 letters") << QStringLiteral("/tmp/M\u00FCller/caf\u00E9.asm");
        QTest::newRow("both") << QStringLiteral("/tmp/\u00E9t\u00E9 \u6D4B\u8BD5/\u00C4.asm");
        QTest::newRow("Windows form") << QStringLiteral("c:\\Program Files\\KORVAN ICE\\\u6D4B\u8BD5\\a.asm");
    }
    void aPathSavedIntoATreeReadsBackEqual()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("icselect.dat"));
        Tree t;
        QVERIFY(t.fromBytes(kSelection));
        writeKey(chipAt(t, 1, 0), QStringLiteral("fileload"), path);
        QVERIFY(t.save(file));
        Tree back;
        QVERIFY(back.load(file));
        QCOMPARE(keyValue(chipAt(back, 1, 0), QStringLiteral("fileload")), path);
        // On Linux the file holds the bytes the file system names the file by.
        QByteArray bytes;
        QVERIFY(readFileBytes(file, bytes));
        QVERIFY(bytes.contains("\t\t\t\t" + QFile::encodeName(path) + "\r\n"));
        QCOMPARE(back.toBytes(), bytes);
    }

    void aReferenceReadsNullOnceItsNodeIsGone()
    {
        Tree t;
        QVERIFY(t.fromBytes(kSelection));
        NodeRef chip = chipAt(t, 1, 0);
        NodeRef key = chipAt(t, 1, 0)->child(1);
        NodeRef other = chipAt(t, 0, 0);
        QVERIFY(chip && key && other);
        // A node that moves is the same node.
        TreeNode* moved = chip;
        QVERIFY(moved->moveBefore(chipAt(t, 0, 0)));
        QCOMPARE(chip.get(), moved);
        // Deleted with its subtree.
        t.remove(chip);
        QVERIFY(!chip);
        QVERIFY(!key);
        QCOMPARE(chip.get(), nullptr);
        QVERIFY(other);
        // Its tree loaded anew, or the tree itself gone.
        QVERIFY(t.fromBytes(kSelection));
        QVERIFY(!other);
        other = chipAt(t, 0, 0);
        {
            Tree gone;
            QVERIFY(gone.fromBytes(kSelection));
            key = gone.first();
            QVERIFY(key);
        }
        QVERIFY(!key);
        QVERIFY(other);
        t.clear();
        QVERIFY(!other);
    }

    void missingFileLeavesTreeAsItWas()
    {
        Tree t;
        QVERIFY(t.fromBytes("keep\r\n"));
        QString error;
        QVERIFY(!t.load(QStringLiteral("/nonexistent/icselect.dat"), &error));
        QVERIFY(error.contains(QStringLiteral("/nonexistent/icselect.dat")));
        QCOMPARE(t.first()->text(), QStringLiteral("keep"));
    }

    // A text that nests deeper than any tree file is refused before a node
    // is made: every walk of such a tree (its copies, its windows, its end)
    // would go as deep. Nesting counts the levels the lines make, not their
    // blanks: deep indents under a shallow tree make only one level each.
    void aTreeNestedBeyondATreeFileIsRefused()
    {
        const auto nested = [](int levels) {
            QByteArray text;
            for (int i = 0; i < levels; ++i)
                text += QByteArray(i, '\t') + "n" + QByteArray::number(i) + "\r\n";
            return text;
        };
        Tree t;
        QVERIFY(t.fromBytes(nested(Tree::kMaxDepth + 1)));
        const TreeNode* deepest = t.first();
        while (deepest->firstChild())
            deepest = deepest->firstChild();
        QCOMPARE(deepest->depth(), Tree::kMaxDepth);
        QCOMPARE(deepest->text(), QStringLiteral("n%1").arg(Tree::kMaxDepth));

        QVERIFY(t.fromBytes("keep\r\n"));
        for (int levels : {Tree::kMaxDepth + 2, 5000}) {
            QVERIFY(!t.fromBytes(nested(levels)));
            QCOMPARE(t.nodeCount(), 1);
            QCOMPARE(t.first()->text(), QStringLiteral("keep"));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("icselect.dat"));
        // (1400 levels: the file stays within a tree file's bound, 1 MB.)
        QVERIFY(saveFileAtomic(path, nested(1400)));
        QString error;
        QVERIFY(!t.load(path, &error));
        QCOMPARE(error, path + QStringLiteral(": nested more than 64 levels deep: it is not a tree file"));
        QCOMPARE(t.first()->text(), QStringLiteral("keep"));

        // Lines indented far deeper than the line before each go one level.
        QByteArray wide = "root\r\n";
        for (int i = 0; i < 20; ++i)
            wide += QByteArray(1000, '\t') + "x\r\n";
        QVERIFY(t.fromBytes(wide));
        QCOMPARE(t.nodeCount(), 21);
        // One line of a megabyte is one node.
        QVERIFY(t.fromBytes(QByteArray(1 << 20, 'x')));
        QCOMPARE(t.nodeCount(), 1);
        QCOMPARE(t.first()->text().size(), 1 << 20);
    }

    void failedSaveLeavesOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("opticselect.dat"));
        Tree t;
        QVERIFY(t.fromBytes(kOptions));
        QVERIFY(t.save(path));
        // A write that fails as on a full disk: the save fails, the file stays whole.
        Tree other;
        QVERIFY(other.fromBytes("changed\r\n"));
        QString error;
        bool saved = true;
        {
            test::WriteLimit full(4);
            saved = other.save(path, &error);
        }
        QVERIFY(!saved);
        QVERIFY(error.contains(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), kOptions);
    }
};

class SelectionTreeTest : public QObject {
    Q_OBJECT
private slots:
    void selectedChipIsFirstExactTrue()
    {
        Tree sel, opt;
        QVERIFY(sel.fromBytes(kSelection));
        QVERIFY(opt.fromBytes(kOptions));
        const SelectedChip s = findSelectedChip(sel, &opt);
        // "True" in group A is not selected; of the two "true" chips in group B
        // the first wins; the repeated name "kx" does not matter.
        QVERIFY(s.valid());
        QCOMPARE(s.group, 1);
        QCOMPARE(s.chip, 0);
        QCOMPARE(s.chipNode, chipAt(sel, 1, 0));
        QCOMPARE(s.optionNode, chipAt(opt, 1, 0));
        // The later of two equal keys wins for readers.
        QCOMPARE(keyValue(s.chipNode, QStringLiteral("confirmid")), QStringLiteral("8"));
    }

    void noSelectedChipAndShortOptionTree()
    {
        Tree sel, opt;
        QVERIFY(sel.fromBytes("r\r\n\tg\r\n\t\tc\r\n\t\t\tselect\r\n\t\t\t\tfalse\r\n"));
        QVERIFY(!findSelectedChip(sel, &opt).valid());
        QVERIFY(sel.fromBytes("r\r\n\tg\r\n\t\tc\r\n\t\t\tselect\r\n\t\t\t\ttrue\r\n\t\tkeyless\r\n"));
        QVERIFY(opt.fromBytes("r\r\n"));
        const SelectedChip s = findSelectedChip(sel, &opt);
        QVERIFY(s.valid());
        QCOMPARE(s.optionNode, nullptr);
        // A chip without keys is never selected and has no values.
        QVERIFY(!chipIsSelected(chipAt(sel, 0, 1)));
        QCOMPARE(readKey(chipAt(sel, 0, 1), QStringLiteral("select")), std::nullopt);
        Tree empty;
        QVERIFY(!findSelectedChip(empty, nullptr).valid());
    }

    // Each key the programs read as a number holds its bounds, both ends
    // and one past each (a negative number among them), and "motherrom"
    // four hex digits, no fewer and no more: a value past a bound is
    // refused, naming the chip, the key and the value, before anything is
    // built from the chip. Blanks around a number are taken.
    void eachNumberKeyHoldsItsBounds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        struct Bound {
            const char* key;
            int min;
            int max;
        };
        const Bound bounds[] = {{"confirmid", 0, 93}, {"bodytype", 0, 99}, {"lcdexe", 0, 99}, {"instruction", 0, 99},
            {"otpexeload", 0, 99}, {"clock source", 0, 1}, {"clock number", 0, 511}, {"lowclock number", 0, 511},
            {"otplock", 0, 1}, {"otpburn", 0, 7}, {"option in c", 0, 1}, {"function number", 1, 3}};
        for (const Bound& b : bounds) {
            const auto row = [&b](int value, bool taken) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(b.key)).arg(value)))
                    << QString::fromLatin1(b.key) << QString::number(value) << taken;
            };
            row(b.min - 1, false);
            row(b.min, true);
            row(b.max, true);
            row(b.max + 1, false);
            if (b.min - 1 != -1)
                row(-1, false);
            QTest::newRow(qPrintable(QStringLiteral("%1 with blanks").arg(QLatin1String(b.key))))
                << QString::fromLatin1(b.key) << QStringLiteral(" %1 ").arg(b.max) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 not a number").arg(QLatin1String(b.key))))
                << QString::fromLatin1(b.key) << QStringLiteral("1x") << false;
        }
        for (const char* address : {"0000", "FFFF", "0aB9"})
            QTest::newRow(qPrintable(QStringLiteral("motherrom %1").arg(QLatin1String(address))))
                << "motherrom" << address << true;
        for (const char* address : {"FFF", "0", "", "10000", "0FFFF", "GGGG", "-FFF"})
            QTest::newRow(qPrintable(QStringLiteral("motherrom \"%1\"").arg(QLatin1String(address))))
                << "motherrom" << address << false;
    }
    void eachNumberKeyHoldsItsBounds()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, taken);
        Tree tree;
        TreeNode* chip = tree.addTop(QStringLiteral("r"))->addChild(QStringLiteral("g"))->addChild(QStringLiteral("kf02"));
        writeKey(chip, QStringLiteral("select"), QStringLiteral("true"));
        writeKey(chip, QStringLiteral("confirmid"), QStringLiteral("0")); // a selected chip must name its type
        writeKey(chip, key, value);
        const QString fault = chipKeysFault(chip, QStringLiteral("/x/icselect.dat"));
        if (taken) {
            QCOMPARE(fault, QString());
            return;
        }
        QVERIFY2(fault.contains(QStringLiteral("the chip kf02: key \"%1\" holds \"%2\", which is not ").arg(key, value)),
            qPrintable(fault));
    }

    // The option tree goes with the selection tree only when it holds as
    // many series and, in each, as many chips: options are taken by place,
    // so an option tree one chip short in its last series (or its first)
    // would give that series' last chips their neighbours' options. Such a
    // tree is named with the series and both counts.
    void anOptionTreeShortOfAChipIsNotTheSelectionsOwn_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("told");   // empty: they go together
        const QByteArray frame = "options\r\n\tGROUP A\r\n\t\tka\r\n\t\tkx\r\n\tGROUP B\r\n\t\tkx\r\n\t\tky\r\n";
        QTest::newRow("the same frame") << frame << QString();
        QTest::newRow("the last series one chip short")
            << QByteArray(frame).replace("\t\tky\r\n", "") << "its series 2 (\"GROUP B\") holds 1 chips";
        QTest::newRow("the first series one chip short")
            << QByteArray(frame).replace("\t\tka\r\n", "") << "its series 1 (\"GROUP A\") holds 1 chips";
        QTest::newRow("the last series one chip more")
            << QByteArray(frame).append("\t\tkz\r\n") << "its series 2 (\"GROUP B\") holds 3 chips";
        QTest::newRow("a series short") << QByteArray(frame).left(frame.indexOf("\tGROUP B")) << "it holds 1 series";
    }
    void anOptionTreeShortOfAChipIsNotTheSelectionsOwn()
    {
        QFETCH(QByteArray, options);
        QFETCH(QString, told);
        Tree sel;
        Tree opt;
        QVERIFY(sel.fromBytes(kSelection));
        QVERIFY(opt.fromBytes(options));
        const QString why = optionTreeDisagrees(opt, sel, QStringLiteral("/x/icselect.dat"));
        if (told.isEmpty())
            QCOMPARE(why, QString());
        else
            QVERIFY2(why.startsWith(told) && why.endsWith(QStringLiteral(": it is not the option tree of its selection tree")),
                qPrintable(why));
    }

    // A selection tree that selects no chip is told for what is wrong with
    // it: no chip at all (it is no selection tree), or none reading "true".
    void noChipIsToldWithWhatIsWrong_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<QString>("told");
        const QString notATree = QStringLiteral("\n holds no chip: it is not a selection tree.\n please confirm.\n");
        const QString noneTrue = QStringLiteral("\n no chip is selected.\n please select one.\n");
        QTest::newRow("empty file") << QByteArray() << notATree;
        QTest::newRow("one long line") << QByteArray(4096, 'x') << notATree;
        QTest::newRow("groups without chips") << QByteArray("r\r\n\tg1\r\n\tg2\r\n") << notATree;
        QTest::newRow("no chip reads true")
            << QByteArray("r\r\n\tg\r\n\t\tc\r\n\t\t\tselect\r\n\t\t\t\tTrue\r\n") << noneTrue;
        QTest::newRow("a chip without keys") << QByteArray("r\r\n\tg\r\n\t\tc\r\n") << noneTrue;
    }

    void noChipIsToldWithWhatIsWrong()
    {
        QFETCH(QByteArray, tree);
        QFETCH(QString, told);
        test::TestInstall install(false);
        Tree sel;
        QVERIFY(sel.fromBytes(tree));
        QVERIFY(!findSelectedChip(sel).valid());
        const QString path = QStringLiteral("c:\\Program Files\\Korvan ICE\\icselect.dat");
        QCOMPARE(noChipText(sel, path, QStringLiteral("please select one.")), install.path(QStringLiteral("icselect.dat")) + told);
    }

    // The selection tree and its copy after a chip selection cut short
    // between the two: the copy is made anew from the tree (the tree is
    // the selection), told once with both files and the chip kept; a pair
    // that agrees, a tree that selects no chip and a file that cannot be
    // read are left as they are, with nothing told.
    void aSelectionPairLeftApartIsMended_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<QByteArray>("copy");   // "-": no copy
        QTest::addColumn<QString>("told");      // "": nothing
        const QByteArray kx = kSelection;
        const QByteArray ky = kySelected();
        QByteArray none = ky;
        none.replace("\t\tky\r\n\t\t\tselect\r\n\t\t\t\ttrue", "\t\tky\r\n\t\t\tselect\r\n\t\t\t\tfalse");
        QByteArray renamed = kx;
        renamed.replace("\tGROUP B\r\n\t\tkx\r\n", "\tGROUP B\r\n\t\tkz\r\n");
        QByteArray keyChanged = kx;
        keyChanged.replace("\t\t\t\t8\r\n", "\t\t\t\t9\r\n");
        QTest::newRow("the same chip") << kx << kx << QString();
        QTest::newRow("the same chip, another key") << keyChanged << kx << QString();
        // Each mend tells the cause it found: only another chip in the copy
        // is what a selection cut short leaves.
        const QString cutShort = QStringLiteral(": a chip selection was cut short between the two files");
        QTest::newRow("another chip") << kx << ky << "selected ky" + cutShort;
        QTest::newRow("another chip, the other way") << ky << kx << "selected kx" + cutShort;
        QTest::newRow("the copy selects none") << kx << none << "selects no chip: none of its chips reads \"true\"";
        QTest::newRow("another chip at the same place") << kx << renamed << "selected kz" + cutShort;
        QTest::newRow("an empty copy") << kx << QByteArray() << "is empty";
        QTest::newRow("a copy of blank lines") << kx << QByteArray("\r\n\r\n") << "is empty";
        QTest::newRow("a copy of one line") << kx << QByteArray(4096, 'x') << "holds no chip: it is not a selection tree";
        QTest::newRow("a copy of a root and groups") << kx << QByteArray("ROOT\r\n\tGROUP A\r\n\tGROUP B\r\n")
                                                     << "holds no chip: it is not a selection tree";
        QTest::newRow("the tree selects none") << none << kx << QString();
        QTest::newRow("no copy") << kx << QByteArray("-") << QString();
        QByteArray deep;
        for (int i = 0; i < 70; ++i)
            deep += QByteArray(i, '\t') + "x\r\n";
        QTest::newRow("a copy nested too deep") << kx << deep << QString();
    }

    void aSelectionPairLeftApartIsMended()
    {
        QFETCH(QByteArray, tree);
        QFETCH(QByteArray, copy);
        QFETCH(QString, told);
        test::TestInstall install(false);
        install.write(QStringLiteral("icselect.dat"), tree);
        if (copy != "-")
            install.write(QStringLiteral("icselectend.dat"), copy);
        ScriptedPrompter prompter;
        const SelectionPair result = mendSelectionPair(prompter);
        if (told.isEmpty()) {
            QCOMPARE(result, SelectionPair::OneChip);
            QCOMPARE(prompter.records.size(), 0);
            QCOMPARE(QFile::exists(install.path(QStringLiteral("icselectend.dat"))), copy != "-");
            if (copy != "-")
                QCOMPARE(install.read(QStringLiteral("icselectend.dat")), copy);
            return;
        }
        QCOMPARE(result, SelectionPair::Mended);
        QCOMPARE(install.read(QStringLiteral("icselectend.dat")), tree);
        QCOMPARE(install.read(QStringLiteral("icselect.dat")), tree);
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.records.at(0).caption, kSelectionPairCaption);
        Tree keptTree;
        QVERIFY(keptTree.fromBytes(tree));
        const QString kept = findSelectedChip(keptTree).chipNode->text();
        QCOMPARE(prompter.records.at(0).text,
            QStringLiteral("%1 selects the chip %2, but its copy %3 %4.\n The selection of %1 is kept: %3 now "
                           "selects %2 too.\n")
                .arg(install.path(QStringLiteral("icselect.dat")), kept, install.path(QStringLiteral("icselectend.dat")),
                    told));
        // Mended once: the next start finds one chip and tells nothing.
        ScriptedPrompter again;
        QCOMPARE(mendSelectionPair(again), SelectionPair::OneChip);
        QCOMPARE(again.records.size(), 0);
    }

    // A copy that cannot be written is told, and the pair is left as it is.
    void aCopyThatCannotBeWrittenIsTold()
    {
        test::TestInstall install(false);
        const QByteArray ky = kySelected();
        install.write(QStringLiteral("icselect.dat"), kSelection);
        install.write(QStringLiteral("other.dat"), ky);
        QVERIFY(QFile::link(install.path(QStringLiteral("other.dat")), install.path(QStringLiteral("icselectend.dat"))));
        ScriptedPrompter prompter;
        QCOMPARE(mendSelectionPair(prompter), SelectionPair::NotMended);
        QCOMPARE(prompter.texts(),
            QStringList{install.path(QStringLiteral("icselectend.dat")) + QStringLiteral(": ") + kThroughLink
                + QStringLiteral("\n") + install.path(QStringLiteral("icselectend.dat"))
                + QStringLiteral(" is left as it was: the next start mends it.")});
        QCOMPARE(install.read(QStringLiteral("other.dat")), ky);
        QVERIFY(QFileInfo(install.path(QStringLiteral("icselectend.dat"))).isSymLink());
    }

    // The pair is looked at under the installation's lock: while another
    // program holds it (a selection of its own going on), the start leaves
    // a pair it finds apart as it is for the next start, and says so, and
    // one that agrees without a word; nothing is written without the lock.
    // The next start with the lock mends it.
    void aPairIsMendedOnlyUnderTheLock()
    {
        test::TestInstall install(false);
        const QByteArray ky = kySelected();
        install.write(QStringLiteral("icselect.dat"), kSelection);
        install.write(QStringLiteral("icselectend.dat"), kSelection);
        const int held = ::open(QFile::encodeName(StateFilesLock::path()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        ScriptedPrompter agrees;
        QCOMPARE(mendSelectionPair(agrees), SelectionPair::OneChip);
        QCOMPARE(agrees.records.size(), 0);

        install.write(QStringLiteral("icselectend.dat"), ky);
        ScriptedPrompter prompter;
        QCOMPARE(mendSelectionPair(prompter), SelectionPair::NotMended);
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.records.at(0).caption, kSelectionPairCaption);
        const QString text = prompter.records.at(0).text;
        QVERIFY2(text.startsWith(QStringLiteral("%1 selects the chip kx, but its copy %2 selected ky")
                                     .arg(install.path(QStringLiteral("icselect.dat")),
                                         install.path(QStringLiteral("icselectend.dat"))))
                && text.contains(QStringLiteral("They are not mended now: %1: another program").arg(StateFilesLock::path()))
                && text.endsWith(QStringLiteral("The next start mends them.\n")),
            qPrintable(text));
        QCOMPARE(install.read(QStringLiteral("icselectend.dat")), ky);
        ::close(held);
        ScriptedPrompter next;
        QCOMPARE(mendSelectionPair(next), SelectionPair::Mended);
        QCOMPARE(install.read(QStringLiteral("icselectend.dat")), kSelection);
    }

    void writeKeySetsEveryDuplicateAndAddsMissingKeys()
    {
        Tree sel;
        QVERIFY(sel.fromBytes(kSelection));
        TreeNode* chip = chipAt(sel, 1, 0);
        writeKey(chip, QStringLiteral("confirmid"), QStringLiteral("9"));
        writeKey(chip, QStringLiteral("filepath"), QStringLiteral("c:\\work\\"));
        QCOMPARE(keyValue(chip, QStringLiteral("confirmid")), QStringLiteral("9"));
        QCOMPARE(keyValue(chip, QStringLiteral("filepath")), QStringLiteral("c:\\work\\"));
        int confirmids = 0;
        for (int i = 0; i < chip->childCount(); ++i)
            if (chip->child(i)->text() == QLatin1String("confirmid")) {
                ++confirmids;
                QCOMPARE(chip->child(i)->firstChild()->text(), QStringLiteral("9"));
            }
        QCOMPARE(confirmids, 2);
        // Keys are compared exactly.
        QCOMPARE(readKey(chip, QStringLiteral("ConfirmID")), std::nullopt);
    }

    void markChoiceLeavesExactlyOneMarker()
    {
        Tree opt;
        QVERIFY(opt.fromBytes(kOptions));
        TreeNode* chip = chipAt(opt, 1, 0);
        TreeNode* option1 = chip->child(0);
        TreeNode* option2 = chip->child(1);
        QCOMPARE(chosenChoice(option1), 1);
        QCOMPARE(chosenChoice(option2), -1);   // no marker: no choice
        markChoice(option1, 0);
        QCOMPARE(chosenChoice(option1), 0);
        QCOMPARE(option1->child(0)->childCount(), 1);
        QCOMPARE(option1->child(0)->child(0)->text(), QStringLiteral("true"));
        QCOMPARE(option1->child(1)->childCount(), 0);
        // Any child counts as a marker for readers.
        option2->child(1)->addChild(QStringLiteral("x"));
        QCOMPARE(chosenChoice(option2), 1);
        markChoice(option2, 5);
        QCOMPARE(chosenChoice(option2), -1);
    }
};

class StatusFileTest : public QObject {
    Q_OBJECT
private slots:
    void keysByPosition()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("systemstatus.dat"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("status\r\n\ta\r\n\t\t1\r\n\tb\r\n\t\t1\r\n\tc\r\n\t\t1\r\n\td\r\n\t\t2\r\n"
                "\te\r\n\t\t300\r\n\tf\r\n\t\t10\r\n\tg\r\n\t\t20\r\n");
        f.close();
        StatusFile s;
        QVERIFY(s.load(path));
        QCOMPARE(s.comPort(), std::optional<int>(2));
        QCOMPARE(s.number(StatusFile::Width), std::optional<int>(300));
        for (int k = 0; k < 3; ++k)
            QVERIFY(s.setValue(k, QStringLiteral("0")));
        QVERIFY(s.save(path));
        StatusFile back;
        QVERIFY(back.load(path));
        QStringList values;
        for (int k = 0; k < StatusFile::KeyCount; ++k)
            values << back.value(k);
        QCOMPARE(values, QStringList({"0", "0", "0", "2", "300", "10", "20"}));
    }

    // Only a file read whole and judged a status tree is taken, or written
    // back: a missing, empty, stubbed or damaged one is refused with what
    // is wrong with it, keeps nothing of it, and a save leaves the file as
    // it is (the values read before stay for reading).
    void onlyAStatusTreeIsTakenAndWrittenBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // "<none>": no file
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        using F = StatusFile::Fault;
        QTest::newRow("missing") << QByteArray("<none>") << int(F::Unread) << "file not found";
        QTest::newRow("empty") << QByteArray() << int(F::NotStatusTree) << "it holds no tree: it is not a status file";
        QTest::newRow("stub") << QByteArray("systemstatus\r\n\tkey0\r\n\t\t0\r\n") << int(F::NotStatusTree)
                              << "it holds 1 keys, a status tree 7: it is not a status file";
        QTest::newRow("random") << QByteArray("\x8f\x01Zq\t\x02\xfe\n\x13\t\tw\x88\n\x7f") << int(F::Unread)
                                << QStringLiteral("line 1, \"\u008F<01>Zq<09><02>\u00FE\", holds the control character 01: "
                                                  "it is not a status file");
        QTest::newRow("three roots") << QByteArray("systemstatus\r\n\t\x88 junk\r\nmore\r\nthird\r\n") << int(F::NotStatusTree)
                                     << QStringLiteral("it holds 3 top-level nodes, a status tree one: it is not a status file");
        QTest::newRow("port no number") << statusBytes({"0", "0", "0", "COM2", "600", "10", "10"})
                                        << int(F::PortNotNumber) << "key \"3\" is not a number: \"COM2\"";
        QTest::newRow("port empty") << statusBytes({"0", "0", "0", "", "600", "10", "10"}) << int(F::PortNotNumber)
                                    << "key \"3\" is not a number: \"\"";
        QTest::newRow("eight keys") << statusBytes({"0", "0", "0", "1", "600", "10", "10", "9"})
                                    << int(F::NotStatusTree)
                                    << "it holds 8 keys, a status tree 7: it is not a status file";
        QTest::newRow("a key without its value")
            << QByteArray(statusBytes({"0", "0", "0", "1", "600", "10", "10"}).replace("\t\t10\r\n\tkey6", "\tkey6"))
            << int(F::NotStatusTree) << "key \"5\" does not hold one value: it is not a status file";
        // One value a key, at the first key and the last, and no more
        // below it.
        QTest::newRow("the first key with two values")
            << QByteArray(statusBytes({"0", "0", "0", "1", "600", "10", "10"}).replace("\tkey0\r\n\t\t0\r\n",
                   "\tkey0\r\n\t\t0\r\n\t\t1\r\n"))
            << int(F::NotStatusTree) << "key \"0\" does not hold one value: it is not a status file";
        QTest::newRow("the last key with two values")
            << QByteArray(statusBytes({"0", "0", "0", "1", "600", "10", "11"}).append("\t\t12\r\n"))
            << int(F::NotStatusTree) << "key \"6\" does not hold one value: it is not a status file";
        QTest::newRow("a value with a node below it")
            << QByteArray(statusBytes({"0", "0", "0", "1", "600", "10", "11"}).append("\t\t\t12\r\n"))
            << int(F::NotStatusTree) << "key \"6\" does not hold one value: it is not a status file";
    }
    void onlyAStatusTreeIsTakenAndWrittenBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.dat"));
        const QString path = dir.filePath(QStringLiteral("systemstatus.dat"));
        QVERIFY(saveFileAtomic(good, statusBytes({"1", "0", "0", "2", "600", "10", "20"})));
        if (bytes != "<none>")
            QVERIFY(saveFileAtomic(path, bytes));
        StatusFile s;
        QVERIFY(s.load(good));
        QString error;
        QByteArray read = "stale";
        QVERIFY(!s.load(path, &error, &read));
        QCOMPARE(int(s.fault()), fault);
        QCOMPARE(error, path + QStringLiteral(": ") + reason);
        QVERIFY(read.isEmpty());
        // What was read before is still there to read, but stands for no
        // file: it is written neither over this file nor back over its own.
        QCOMPARE(s.comPort(), std::optional<int>(2));
        QVERIFY(s.setValue(StatusFile::IceOpen, QStringLiteral("0")));
        QVERIFY(!s.save(path, &error));
        QVERIFY(error.startsWith(path + QStringLiteral(": not written: ")));
        QVERIFY(!s.save(good));
        QCOMPARE(QFile::exists(path), bytes != "<none>");
        if (bytes != "<none>")
            QCOMPARE(readBytes(path), bytes);
        QCOMPARE(readBytes(good), statusBytes({"1", "0", "0", "2", "600", "10", "20"}));
        // A tree never read has no key to set and is written nowhere.
        StatusFile fresh;
        QVERIFY(!fresh.setValue(StatusFile::IceOpen, QStringLiteral("0")));
        QVERIFY(fresh.tree().isEmpty());
        QVERIFY(!fresh.save(path));
    }

    // Key 3 is the port's number as written: "3" is COM3 (the IDE's port
    // test opens it), never a quiet COM1.
    void comPortAsWritten_data()
    {
        QTest::addColumn<QString>("key3");
        QTest::addColumn<int>("port");
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("blanks") << " 2 " << 2;
    }
    void comPortAsWritten()
    {
        QFETCH(QString, key3);
        QFETCH(int, port);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("systemstatus.dat"));
        QVERIFY(saveFileAtomic(path, statusBytes({"0", "0", "0", key3, "600", "x", "10"})));
        StatusFile s;
        QVERIFY(s.load(path));
        QCOMPARE(s.comPort(), std::optional<int>(port));
        // The geometry keys are read as numbers where they are ones.
        QCOMPARE(s.number(StatusFile::Width), std::optional<int>(600));
        QCOMPARE(s.number(StatusFile::Top), std::optional<int>());
    }

private:
    static QByteArray statusBytes(const QStringList& values)
    {
        QByteArray out = "systemstatus\r\n";
        for (int i = 0; i < values.size(); ++i)
            out += "\tkey" + QByteArray::number(i) + "\r\n\t\t" + values.at(i).toLatin1() + "\r\n";
        return out;
    }
    static QByteArray readBytes(const QString& path)
    {
        QByteArray b;
        KORVAN_EXPECT(readFileBytes(path, b));
        return b;
    }
};

// A state file is written back only from a copy read whole from it: a tree
// whose load failed, one made in memory, one read from another file, is
// written nowhere, whichever layer the program goes through, and the file
// keeps its bytes.
class WriteBackTest : public QObject {
    Q_OBJECT
private slots:
    void onlyATreeReadFromTheFileGoesBack()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("icselect.dat"));
        const QString b = dir.filePath(QStringLiteral("opticselect.dat"));
        const QString end = dir.filePath(QStringLiteral("icselectend.dat"));
        QVERIFY(saveFileAtomic(a, "chips\r\n\tGROUP\r\n"));
        QVERIFY(saveFileAtomic(b, "options\r\n"));
        ScriptedPrompter prompter;
        ToldTreeSaves saves;

        Tree tree;
        QVERIFY(tree.load(a));
        QCOMPARE(tree.readFrom(), Tree::fileKey(a));
        tree.first()->addChild(QStringLiteral("GROUP 2"));
        QVERIFY(saves.save(tree, a, prompter));
        QCOMPARE(readBytes(a), QByteArray("chips\r\n\tGROUP\r\n\tGROUP 2\r\n"));
        // Never over another file; a copy under another name is made of a
        // tree that was read.
        QString error;
        QVERIFY(!saves.save(tree, b, prompter));
        QVERIFY(!writeBack(tree, b, &error));
        QCOMPARE(error.left(b.size() + 15), b + QStringLiteral(": not written: "));
        QCOMPARE(readBytes(b), QByteArray("options\r\n"));
        QVERIFY(saves.saveCopy(tree, end, prompter));
        QCOMPARE(readBytes(end), readBytes(a));
        // A copy of the tree stands for the same file.
        Tree copy;
        copy.copyFrom(tree);
        QVERIFY(writeBack(copy, a, &error));

        // The file gone (or unreadable): the nodes stay, the file is left
        // as it is, no copy is made, and nothing is told.
        QVERIFY(QFile::remove(a));
        QVERIFY(!tree.load(a));
        QVERIFY(tree.readFrom().isEmpty());
        QCOMPARE(tree.first()->childCount(), 2);
        QVERIFY(!saves.save(tree, a, prompter));
        QVERIFY(!saves.saveCopy(tree, end, prompter));
        QVERIFY(!QFile::exists(a));
        // Made in memory, cleared or parsed from bytes: no file's copy.
        Tree made;
        made.addTop(QStringLiteral("systemstatus"))->addChild(QStringLiteral("key0"))->addChild(QStringLiteral("0"));
        QVERIFY(!saves.save(made, a, prompter));
        QVERIFY(!saves.saveCopy(made, end, prompter));
        copy.clear();
        QVERIFY(!writeBack(copy, a, &error));
        QVERIFY(copy.load(b));
        QVERIFY(copy.fromBytes("parsed\r\n"));
        QVERIFY(!writeBack(copy, b, &error));
        QVERIFY(!QFile::exists(a));
        QCOMPARE(readBytes(b), QByteArray("options\r\n"));
        QCOMPARE(readBytes(end), QByteArray("chips\r\n\tGROUP\r\n\tGROUP 2\r\n"));
        QCOMPARE(prompter.records.size(), 0);

        // A write that fails is told once for its file.
        QVERIFY(tree.load(b));
        QVERIFY(QFile::remove(b));
        QVERIFY(QDir().mkdir(b));
        QVERIFY(!saves.save(tree, b, prompter));
        QVERIFY(!saves.save(tree, b, prompter));
        QCOMPARE(prompter.count(QStringLiteral("box")), 1);
        QVERIFY(saves.told(b));
    }

    // The lines of "icwinpos.dat": the same rule.
    void linesGoBackOnlyOverTheFileTheyWereReadFrom()
    {
        QTemporaryDir dir;
        const QString places = dir.filePath(QStringLiteral("icwinpos.dat"));
        StateLines lines;
        QString error;
        constexpr TreeKind kPlaces{"a window-place file", 1024, 64, 64, true, nullptr, false};
        constexpr TreeKind kFive{"a window-place file", 5, 64, 64, true, nullptr, false};
        QVERIFY(!lines.load(places, kPlaces, &error));
        lines.lines = QStringList{QStringLiteral("1"), QStringLiteral("10")};
        QVERIFY(!lines.writeBack(places, &error));
        QVERIFY(error.startsWith(places + QStringLiteral(": not written: ")));
        QVERIFY(!QFile::exists(places));
        QVERIFY(saveFileAtomic(places, "0\r\n5\r\n"));
        QVERIFY(lines.load(places, kPlaces));
        QCOMPARE(lines.lines, QStringList({QStringLiteral("0"), QStringLiteral("5")}));
        // A file past the bound is refused without being read, and stands
        // for nothing.
        QVERIFY(!lines.load(places, kFive, &error));
        QCOMPARE(error, places + QStringLiteral(": larger than 5 bytes: it is not a window-place file"));
        QVERIFY(lines.readFrom().isEmpty());
        QVERIFY(lines.load(places, kPlaces));
        lines.lines[0] = QStringLiteral("2");
        QVERIFY(!lines.writeBack(dir.filePath(QStringLiteral("other.dat")), &error));
        QVERIFY(lines.writeBack(places, &error));
        QCOMPARE(readBytes(places), QByteArray("2\r\n5\r\n"));
    }

private:
    static QByteArray readBytes(const QString& path)
    {
        QByteArray b;
        KORVAN_EXPECT(readFileBytes(path, b));
        return b;
    }
};

namespace {
// Each line one level deeper (a leading blank more).
// A tree written one blank a level, as a tree file: a tab a level, CR LF.
QByteArray tabbed(const QByteArray& tree)
{
    QByteArray text;
    for (const QByteArray& line : tree.split('\n')) {
        qsizetype depth = 0;
        while (depth < line.size() && line.at(depth) == ' ')
            ++depth;
        if (!line.isEmpty())
            text += QByteArray(depth, '\t') + line.mid(depth) + "\r\n";
    }
    return text;
}

QByteArray indented(const QByteArray& text)
{
    QByteArray out;
    for (const QByteArray& line : text.split('\n'))
        if (!line.isEmpty())
            out += ' ' + line + '\n';
    return out;
}
} // namespace

// Every kind of tree file read as its one reader reads it, in every form a
// user may bring: the harmless forms give the good file's tree, a file that
// is no file of its kind is refused with what is wrong with it (a huge one
// before it is read, one of too many lines before it is parsed), and what
// was held before stays as it was.
class TreeKindsTest : public QObject {
    Q_OBJECT
private slots:
    void eachKindJudgesEachForm_data()
    {
        QTest::addColumn<QString>("file");  // a demo file of the kind
        QTest::addColumn<int>("form");
        for (const char* file : {"opticselect.dat", "defaultk04spi.cfg", "default.cfg", "icselect.dat",
                 "systemstatus.dat", "defaultnotoverwrite.dat", "csourcefilenametree.dat",
                 "SAMPLES/chex/blinknametree.dat", "SAMPLES/chex/blinkcfilenametree.dat"})
            for (const test::TreeFormRow& row : test::treeForms())
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(file), QLatin1String(row.name))))
                    << QString::fromLatin1(file) << int(row.form);
    }
    void eachKindJudgesEachForm()
    {
        QFETCH(QString, file);
        QFETCH(int, form);
        using test::TreeForm;
        const auto f = TreeForm(form);
        const bool status = file == QLatin1String("systemstatus.dat");
        const TreeKind& kind = file == QLatin1String("opticselect.dat") ? treekinds::options
            : file.endsWith(QLatin1String(".cfg"))                      ? treekinds::touchpadConfiguration
            : file == QLatin1String("icselect.dat")                     ? treekinds::selection
            : status                                                    ? treekinds::status
            : file == QLatin1String("defaultnotoverwrite.dat")          ? treekinds::protectedNames
            : file == QLatin1String("csourcefilenametree.dat")          ? treekinds::cStandardTree
            : file.endsWith(QLatin1String("cfilenametree.dat"))         ? treekinds::cFileNameTree
                                                                        : treekinds::cNameTree;
        // What each kind takes besides the harmless forms: a tree that is
        // whole to the kind's readers. (The selection tree's readers tell a
        // tree that selects no chip; the status tree's last value is any
        // text but key 3's.)
        const bool shaped = kind.shape != nullptr;
        bool taken = test::harmlessForm(f);
        if (!shaped && !status)
            taken = taken || f == TreeForm::CutInTheMiddle || f == TreeForm::LastLineCut || f == TreeForm::Latin1Junk
                || f == TreeForm::Empty;
        // (A selection tree cut at a chip is told by its readers beside its
        // option tree; one cut inside a chip, or a line of junk that gives a
        // key a second value, its shape refuses.)
        if (&kind == &treekinds::selection)
            taken = taken || f == TreeForm::CutInTheMiddle || f == TreeForm::LastLineCut || f == TreeForm::Empty;
        if (&kind == &treekinds::options)
            taken = taken || f == TreeForm::CutInTheMiddle || f == TreeForm::LastLineCut || f == TreeForm::Latin1Junk;
        // A list of standard-library files cut short, or its last flag cut,
        // is a shorter list. The C project's own trees are taken only whole.
        if (&kind == &treekinds::cStandardTree)
            taken = taken || f == TreeForm::CutInTheMiddle || f == TreeForm::LastLineCut;
        if (status)
            taken = taken || f == TreeForm::LastLineCut;

        QTemporaryDir dir;
        const QString path = dir.filePath(QFileInfo(file).fileName());
        QByteArray good;
        QVERIFY(readFileBytes(test::demoFolder() + QLatin1Char('/') + file, good));
        const auto fifo = test::makeTreeForm(f, path, good, kind, dir.filePath(QStringLiteral("outside.dat")));
        Tree goodTree;
        QVERIFY(goodTree.fromBytes(good));

        // What was read before (the demo file itself).
        const QString before = dir.filePath(QStringLiteral("before.dat"));
        QVERIFY(saveFileAtomic(before, good));
        Tree tree;
        StatusFile statusFile;
        QVERIFY(status ? statusFile.load(before) : tree.load(before, kind, nullptr));
        QString error;
        const bool loaded = status ? statusFile.load(path, &error) : tree.load(path, kind, &error);
        const Tree& held = status ? static_cast<const Tree&>(statusFile.tree()) : tree;
        QVERIFY(!fifo || !fifo->fired());
        if (taken) {
            QVERIFY2(loaded, qPrintable(error));
            if (test::harmlessForm(f))
                QCOMPARE(held.toBytes(), goodTree.toBytes());
            return;
        }
        QVERIFY(!loaded);
        QVERIFY2(error.startsWith(path + QStringLiteral(": ")), qPrintable(error));
        QCOMPARE(held.toBytes(), goodTree.toBytes());
        QVERIFY(held.readFrom().isEmpty());
        const QString what = QLatin1String(kind.what);
        switch (f) {
        case TreeForm::Folder:
            QVERIFY2(error.endsWith(QStringLiteral("a folder, not a file")), qPrintable(error));
            break;
        case TreeForm::NamedPipe:
            QVERIFY2(error.endsWith(QStringLiteral("a named pipe (FIFO), not a regular file")), qPrintable(error));
            break;
        case TreeForm::LinkToNowhere:
            QVERIFY2(error.endsWith(QStringLiteral("file not found")), qPrintable(error));
            break;
        case TreeForm::Huge:
            QCOMPARE(error, path + QStringLiteral(": larger than %1 bytes: it is not %2").arg(kind.maxBytes).arg(what));
            break;
        case TreeForm::TooManyLines:
            QCOMPARE(error, path + QStringLiteral(": more than %1 lines: it is not %2").arg(kind.maxLines).arg(what));
            break;
        case TreeForm::NulByte:
            QVERIFY2(error.contains(QStringLiteral("holds a NUL byte")), qPrintable(error));
            break;
        case TreeForm::LongLine:
            QVERIFY2(error.contains(QStringLiteral("is longer than %1 characters").arg(kind.maxLineLength))
                    || error.contains(QStringLiteral("larger than")),
                qPrintable(error));
            break;
        default:
            break;
        }
        if (!test::noFileForm(f))
            QVERIFY2(error.endsWith(QStringLiteral(": it is not ") + what), qPrintable(error));
    }

    // The shape each kind's readers need, and what is told of a tree
    // without it: an option tree holds a series with a chip under one root;
    // a touch-pad configuration its series of whole bodies and its record.
    void theShapeOfEachKind_data()
    {
        QTest::addColumn<bool>("configuration");
        QTest::addColumn<QByteArray>("tree");   // one blank a level
        QTest::addColumn<QString>("reason");    // empty: taken
        const QByteArray body = "  KP04SPI 8 KEYS\n   body select\n    true\n   body available\n    true\n"
                                "   objfilename\n    default.obj\n   count compensation\n    select\n     true\n"
                                "    data\n     @01A0  1800\n";
        const QByteArray record = " record\n  last configuration\n   default.cfg\n  function number\n   2\n";
        const auto with = [&](const QByteArray& b) { return "touch pad\n series\n  KP04SPI\n" + indented(b) + record; };
        const QByteArray whole = with(body);
        QTest::newRow("options: one series with a chip") << false << QByteArray("o\n s\n  c\n") << QString();
        QTest::newRow("options: a chip without options") << false << QByteArray("o\n s\n s2\n  c\n") << QString();
        QTest::newRow("options: empty") << false << QByteArray() << "it is empty";
        QTest::newRow("options: one line") << false << QByteArray("x\n") << "it holds no series with a chip";
        QTest::newRow("options: series without chips") << false << QByteArray("o\n s\n s2\n") << "it holds no series with a chip";
        QTest::newRow("options: two roots") << false << QByteArray("o\n s\n  c\np\n") << "it holds 2 top-level nodes, an option tree one";
        QTest::newRow("configuration: whole") << true << whole << QString();
        QTest::newRow("configuration: a second root") << true << whole + "junk\n" << "it holds 2 top-level nodes, a touch-pad configuration one";
        QTest::newRow("configuration: no record") << true << whole.left(whole.indexOf(" record")) << "it holds no record of the last configuration after its series";
        QTest::newRow("configuration: a third node") << true << whole + " junk\n" << "its root holds 3 nodes, a touch-pad configuration two (the series and the record)";
        QTest::newRow("configuration: no function number") << true << whole.left(whole.indexOf("  function number"))
            << "its record holds 1 key, a touch-pad configuration two (the last configuration and the function number)";
        QTest::newRow("configuration: its number empty") << true << whole.left(whole.size() - 2) + "\n"
            << "its touch-pad function number (the record's second value) is empty";
        QTest::newRow("configuration: two numbers") << true << whole + "   3\n" << "the key \"function number\" of its record does not hold one value";
        QTest::newRow("configuration: no series") << true << "touch pad\n series\n" + record << "it holds no series";
        QTest::newRow("configuration: a series without bodies") << true << "touch pad\n series\n  KP04SPI\n  KP04IIC\n" + record
            << "the series \"KP04SPI\" holds no body";
        QTest::newRow("configuration: a body without its keys") << true << "touch pad\n series\n  KP04SPI\n   BODY\n    body select\n     true\n" + record
            << "the body \"BODY\" holds 1 node, a body at least its selection and availability keys";
        QByteArray keyless = body;
        keyless.replace("    data\n     @01A0  1800\n", "    data\n");
        QTest::newRow("configuration: a key without its value") << true << with(keyless)
            << "the key \"data\" of \"count compensation\" in the body \"KP04SPI 8 KEYS\" holds no value";
        QByteArray valueless = body;
        valueless.replace("   objfilename\n    default.obj\n", "   objfilename\n");
        QTest::newRow("configuration: a node without its value") << true << with(valueless)
            << "the node \"objfilename\" of the body \"KP04SPI 8 KEYS\" holds no value";
        QByteArray deep = body;
        deep.replace("     @01A0  1800\n", "     @01A0  1800\n      below\n");
        QTest::newRow("configuration: a node below a value") << true << with(deep)
            << "the value \"@01A0  1800\" of the key \"data\" in the body \"KP04SPI 8 KEYS\" holds nodes of its own";
    }
    void theShapeOfEachKind()
    {
        QFETCH(bool, configuration);
        QFETCH(QByteArray, tree);
        QFETCH(QString, reason);
        const TreeKind& kind = configuration ? treekinds::touchpadConfiguration : treekinds::options;
        Tree t;
        const QString why = t.read(tabbed(tree), kind);
        QCOMPARE(why, reason.isEmpty() ? QString() : reason + QStringLiteral(": it is not ") + QLatin1String(kind.what));
    }

    // A C project's trees hold what the IDE takes from them by place, each
    // node one level below its parent: every key kind damaged (a second
    // root, emptied, cut, a list of other length, a value missing, empty or
    // holding nodes, an address that is no address, a node nested two
    // levels down) is refused with what is wrong.
    void theShapeOfACProjectsTrees_data()
    {
        QTest::addColumn<int>("kind");          // 0 name tree, 1 C file-name tree, 2 standard-library tree
        QTest::addColumn<QByteArray>("tree");   // one blank a level
        QTest::addColumn<QString>("reason");    // empty: taken
        const QByteArray range = "   r1\n    true\n    0020\n    0023\n   r2\n    false\n    0000\n    0000\n"
                                 "   r3\n    false\n    0000\n    0000\n";
        const QByteArray names = "nametree\n blink\n  data rom\n   ranges\n" + indented(range);
        QByteArray slotLines;
        for (int k = 1; k <= 8; ++k)
            slotLines += "    slot" + QByteArray::number(k) + "\n     false\n     none\n     true\n";
        const QByteArray settings = "   c tab in bp c window\n    value\n     3\n   ANSI c standard function library\n"
                                    "    value\n     false\n   *.txt display when run\n    value\n     true\n"
                                    "   *.pro display when run\n    value\n     true\n";
        const QByteArray files = "cfilenametree\n blink\n  c files\n   modules\n" + slotLines + settings;
        const QByteArray standard = "c standard library\n ansi c\n  library files\n   groups\n    stdio\n     printf.c\n"
                                    "      true\n     puts.c\n    math\n     mul8.c\n      true\n";
        QTest::newRow("name tree: whole") << 0 << names << QString();
        QTest::newRow("name tree: emptied") << 0 << QByteArray() << "it is empty";
        QTest::newRow("name tree: a second root") << 0 << names + "nametree\n" << "it holds 2 top-level nodes, a name tree one";
        QTest::newRow("name tree: cut before its ranges") << 0 << QByteArray("nametree\n blink\n  data rom\n")
            << "it holds 3 nodes, a name tree its list of data-ROM ranges as the fourth";
        QTest::newRow("name tree: cut in half") << 0 << names.left(names.indexOf("    0023"))
            << "its range list \"ranges\" holds 1 node, a name tree three data-ROM ranges";
        QTest::newRow("name tree: a fourth range") << 0 << names + "    r4\n     false\n     0000\n     0000\n"
            << "its range list \"ranges\" holds 4 nodes, a name tree three data-ROM ranges";
        QByteArray noEnd = names;
        noEnd.replace("     0023\n", "");
        QTest::newRow("name tree: a range without its end") << 0 << noEnd
            << "the range \"r1\" holds 2 values, a range its flag, its start and its end";
        QByteArray notHex = names;
        notHex.replace("     0020\n", "     00G0\n");
        QTest::newRow("name tree: an address that is not hex") << 0 << notHex
            << "the start address \"00G0\" of the range \"r1\" is not four hex digits";
        QByteArray emptyEnd = names;
        emptyEnd.replace("     0023\n", "     \n");
        QTest::newRow("name tree: an empty end address") << 0 << emptyEnd
            << "the end address \"\" of the range \"r1\" is not four hex digits";
        QByteArray below = names;
        below.replace("     true\n", "     true\n      x\n");
        QTest::newRow("name tree: a node below a value") << 0 << below
            << "the value \"true\" of \"r1\" holds nodes of its own";
        QByteArray jump = names;
        jump.replace("    r1\n", "      r1\n");
        QTest::newRow("name tree: a depth jump") << 0 << jump
            << "line 5, \"<09><09><09><09><09><09>r1\", is nested 3 levels below the line before it, where a node is "
               "one level below its parent";
        QTest::newRow("name tree: its first line nested") << 0 << " " + names
            << "line 1, \"<09>nametree\", is nested below nothing, where a tree's first node stands at the top";
        QTest::newRow("file-name tree: whole") << 1 << files << QString();
        QTest::newRow("file-name tree: emptied") << 1 << QByteArray() << "it is empty";
        QTest::newRow("file-name tree: a second root") << 1 << files + "x\n" << "it holds 2 top-level nodes, a C file-name tree one";
        QTest::newRow("file-name tree: seven slots") << 1 << files.left(files.indexOf("    slot8")) + settings
            << "its module list \"modules\" holds 7 nodes, a C file-name tree eight module slots";
        QTest::newRow("file-name tree: cut after its slots") << 1 << files.left(files.indexOf(settings))
            << "its module list is followed by 0 settings, a C file-name tree four (the tab width, the standard "
               "library, *.txt and *.pro display)";
        QTest::newRow("file-name tree: cut in half") << 1 << files.left(files.size() / 2)
            << "its module list \"modules\" holds 6 nodes, a C file-name tree eight module slots";
        QByteArray twoValues = files;
        twoValues.replace("    slot3\n     false\n     none\n", "    slot3\n     false\n");
        QTest::newRow("file-name tree: a slot of two values") << 1 << twoValues
            << "the slot \"slot3\" holds 2 values, a slot its open flag, its module file and its reload flag";
        QByteArray emptyFlag = files;
        emptyFlag.replace("    slot2\n     false\n", "    slot2\n     \n");
        QTest::newRow("file-name tree: an empty open flag") << 1 << emptyFlag << "the open flag of the slot \"slot2\" is empty";
        QByteArray ninth = files;
        ninth.replace("   c tab", "    slot9\n     false\n     none\n     true\n   c tab");
        QTest::newRow("file-name tree: a ninth slot") << 1 << ninth
            << "its module list \"modules\" holds 9 nodes, a C file-name tree eight module slots";
        QByteArray emptyReload = files;
        emptyReload.replace("    slot8\n     false\n     none\n     true\n", "    slot8\n     false\n     none\n     \n");
        QTest::newRow("file-name tree: an empty reload flag") << 1 << emptyReload
            << "the reload flag of the slot \"slot8\" is empty";
        QByteArray noValue = files;
        noValue.replace("    value\n     true\n   *.pro", "    value\n   *.pro");
        QTest::newRow("file-name tree: a setting without its value") << 1 << noValue
            << "the setting \"*.txt display when run\" holds no value";
        QByteArray slotJump = files;
        slotJump.replace("     none\n", "       none\n");
        QTest::newRow("file-name tree: a depth jump") << 1 << slotJump
            << "line 7, \"<09><09><09><09><09><09><09>none\", is nested 2 levels below the line before it, where a "
               "node is one level below its parent";
        QTest::newRow("standard tree: whole") << 2 << standard << QString();
        QTest::newRow("standard tree: a shorter list") << 2 << standard.left(standard.indexOf("    math")) << QString();
        QTest::newRow("standard tree: cut before its groups") << 2 << QByteArray("c standard library\n ansi c\n")
            << "it holds 2 nodes, a C standard-library tree its list of groups as the fourth";
        QTest::newRow("standard tree: a file of two flags") << 2 << standard + "      true\n"
            << "the file \"mul8.c\" of the group \"math\" holds 2 values, a file at most its flag";
        QTest::newRow("standard tree: a node below a flag") << 2 << standard + "       x\n"
            << "the value \"true\" of \"mul8.c\" holds nodes of its own";
    }
    void theShapeOfACProjectsTrees()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, tree);
        QFETCH(QString, reason);
        const TreeKind* kinds[] = {&treekinds::cNameTree, &treekinds::cFileNameTree, &treekinds::cStandardTree};
        Tree t;
        QCOMPARE(t.read(tabbed(tree), *kinds[kind]),
            reason.isEmpty() ? QString() : reason + QStringLiteral(": it is not ") + QLatin1String(kinds[kind]->what));
    }

    // The lines of a file are judged before its tree is built: the first
    // fault names its line with a short excerpt, control characters shown
    // by their codes; a line that is no UTF-8 is refused only where the
    // suite alone writes the kind.
    void theTextIsJudgedLineByLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8Only");
        QTest::addColumn<QString>("reason");   // empty: taken
        const QByteArray head = "root\r\n\tseries\r\n";
        QTest::newRow("a NUL byte") << head + QByteArray("\t\tab\0cd\r\n", 9) << false
                                    << "line 3, \"<09><09>ab<00>cd\", holds a NUL byte";
        QTest::newRow("a lone CR") << head + "\t\tab\rcd\r\n" << false
                                   << "line 3, \"<09><09>ab<0D>cd\", holds the control character 0D";
        QTest::newRow("DEL") << head + "\t\tab\x7F\r\n" << false << "line 3, \"<09><09>ab<7F>\", holds the control character 7F";
        QTest::newRow("an escape") << head + "\x1B[2J\r\n" << false << "line 3, \"<1B>[2J\", holds the control character 1B";
        QTest::newRow("a tab inside a text") << head + "\t\ta\tb\r\n" << false << QString();
        QTest::newRow("Latin-1, 8-bit kind") << head + "\t\tk\xE9\r\n" << false << QString();
        QTest::newRow("Latin-1, UTF-8 kind") << head + "\t\tk\xE9\r\n" << true << "line 3, \"<09><09>k\u00E9\", is no UTF-8 text";
        QTest::newRow("UTF-8, UTF-8 kind") << head + "\t\t\xE6\xB5\x8B\r\n" << true << QString();
        QTest::newRow("a byte-order mark, UTF-8 kind") << "\xEF\xBB\xBF" + head << true << QString();
        QTest::newRow("a line of the bound") << head + QByteArray(40, 'x') << false << QString();
        QTest::newRow("a line past the bound") << head + QByteArray(41, 'x') << false << "line 3 is longer than 40 characters";
        QTest::newRow("lines of the bound") << head + "a\r\nb\r\nc" << false << QString();
        QTest::newRow("lines past the bound") << head + "a\r\nb\r\nc\r\nd" << false << "more than 5 lines";
    }
    void theTextIsJudgedLineByLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8Only);
        QFETCH(QString, reason);
        const TreeKind kind{"a test tree", 1024, 5, 40, utf8Only, nullptr, false};
        Tree tree;
        QVERIFY(tree.fromBytes("kept\r\n"));
        const QString why = tree.read(bytes, kind);
        if (reason.isEmpty()) {
            QCOMPARE(why, QString());
            QCOMPARE(tree.first()->text(), QStringLiteral("root"));
            return;
        }
        QCOMPARE(why, reason + QStringLiteral(": it is not a test tree"));
        QCOMPARE(tree.toBytes(), QByteArray("kept\r\n"));
    }
};

KORVAN_TEST_MAIN(TreeFileTest, SelectionTreeTest, StatusFileTest, WriteBackTest, TreeKindsTest)
#include "test_treefile.moc"
