#include "shared/selectiontree.h"
#include "shared/statusfile.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QFile>
#include <QTemporaryDir>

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
        QVERIFY(saveFileAtomic(path, nested(5000)));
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
            s.setValue(k, QStringLiteral("0"));
        QVERIFY(s.save(path));
        StatusFile back;
        QVERIFY(back.load(path));
        QStringList values;
        for (int k = 0; k < StatusFile::KeyCount; ++k)
            values << back.value(k);
        QCOMPARE(values, QStringList({"0", "0", "0", "2", "300", "10", "20"}));
    }

    void badValuesHaveSafeDefaults()
    {
        StatusFile s;
        QVERIFY(s.tree().fromBytes("status\r\n\ta\r\n\t\t0\r\n\tb\r\n\t\t0\r\n\tc\r\n\t\t0\r\n\td\r\n\t\tx\r\n"));
        // No port at all: the programs keep the one they have.
        QCOMPARE(s.comPort(), std::optional<int>());
        QCOMPARE(s.number(StatusFile::Left), std::optional<int>());
        s.setValue(StatusFile::Left, QStringLiteral("5"));
        QCOMPARE(s.value(StatusFile::Left), QStringLiteral("5"));
        QCOMPARE(s.value(StatusFile::Width), QString());
    }

    // Key 3 is the port's number as written: "3" is COM3 (the IDE's port
    // test opens it), never a quiet COM1.
    void comPortAsWritten_data()
    {
        QTest::addColumn<QString>("key3");
        QTest::addColumn<int>("port"); // 0: no port
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("blanks") << " 2 " << 2;
        QTest::newRow("COM2") << "COM2" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void comPortAsWritten()
    {
        QFETCH(QString, key3);
        QFETCH(int, port);
        StatusFile s;
        s.setValue(StatusFile::ComPort, key3);
        QCOMPARE(s.comPort().value_or(0), port);
        QCOMPARE(s.comPort().has_value(), port != 0);
    }
};

KORVAN_TEST_MAIN(TreeFileTest, SelectionTreeTest, StatusFileTest)
#include "test_treefile.moc"
