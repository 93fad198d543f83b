// The rules of the C project's texts and trees: module headers and the
// module collect, tab expansion, the stop's C line and module, the C-line
// mapping of a breakpoint, the range edits of the C options window, the
// module editors' find, and the demo's C project read by these rules.
#include "emudesk/debugwin/cproject.h"
#include "emudesk/debugwin/stopline.h"
#include "emudesk/icelink/hextransform.h"

#include "shared/hextext.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QtTest>

using namespace emudesk;

namespace {

QString header(const QString& name, int blanks = 2, int length = 98)
{
    QString h = QStringLiteral("---  ") + name + QString(blanks, QLatin1Char(' '));
    return h + QString(std::max(0, length - int(h.size())), QLatin1Char('-'));
}

QString cline(int n, const QString& text)
{
    return (QString::number(n) + QLatin1Char(':')).leftJustified(14) + text;
}

QString code(int address, int word)
{
    return QStringLiteral("  %1  %2  op").arg(address, 4, 16, QLatin1Char('0')).arg(word, 4, 16, QLatin1Char('0')).toUpper();
}

// A C file-name tree with eight free slots and the four settings.
void filenametree(korvan::Tree& tree, const QString& tab = QStringLiteral("3"))
{
    tree.clear();
    korvan::TreeNode* list = tree.addTop(QStringLiteral("t"))->addChild(QStringLiteral("p"))->addChild(
        QStringLiteral("c"));
    korvan::TreeNode* modules = list->addChild(QStringLiteral("modules"));
    for (int k = 0; k < 8; ++k) {
        korvan::TreeNode* slot = modules->addChild(QStringLiteral("slot"));
        slot->addChild(QStringLiteral("false"));
        slot->addChild(QStringLiteral("none"));
        slot->addChild(QStringLiteral("true"));
    }
    for (const QString& v : {tab, QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("false")})
        list->addChild(QStringLiteral("setting"))->addChild(QStringLiteral("value"))->addChild(v);
}

// The standard-library tree: one group whose "printf.c" is a library file
// and whose "mine.c" is not.
void standardtree(korvan::Tree& tree)
{
    tree.clear();
    korvan::TreeNode* group =
        tree.addTop(QStringLiteral("s"))->addChild(QStringLiteral("a"))->addChild(QStringLiteral("b"))->addChild(
            QStringLiteral("groups"))->addChild(QStringLiteral("stdio"));
    group->addChild(QStringLiteral("printf.c"))->addChild(QStringLiteral("true"));
    group->addChild(QStringLiteral("mine.c"))->addChild(QStringLiteral("false"));
}

QStringList slotnames(const korvan::Tree& tree)
{
    QStringList out;
    const korvan::TreeNode* list = cmodulelistnode(tree);
    for (int k = 0; k < list->childCount(); ++k)
        if (list->child(k)->child(0)->text() == QLatin1String("true"))
            out << list->child(k)->child(1)->text();
    return out;
}

} // namespace

class CProjectTest : public QObject {
    Q_OBJECT
private slots:
    void headerNames()
    {
        QCOMPARE(cmoduleheadername(header(QStringLiteral("c:\\p\\main.c"))), std::optional<QString>("c:\\p\\main.c"));
        QCOMPARE(cmoduleheadername(header(QStringLiteral("my file.c"))), std::optional<QString>("my file.c"));
        // 97 or 99 characters, or another start: no header.
        QVERIFY(!cmoduleheadername(header(QStringLiteral("a.c"), 2, 97)));
        QVERIFY(!cmoduleheadername(header(QStringLiteral("a.c"), 2, 99)));
        QVERIFY(!cmoduleheadername(QStringLiteral("--   a.c  ") + QString(88, QLatin1Char('-'))));
        // Three blanks before the hyphens leave no valid tail: 92 characters.
        const QString three = header(QStringLiteral("a.c"), 3);
        QCOMPARE(cmoduleheadername(three), std::optional<QString>(three.mid(5, 92)));
        // A name that fills the line up to a single blank at 98.
        const QString full = QStringLiteral("---  ") + QString(92, QLatin1Char('x')) + QLatin1Char(' ');
        QCOMPARE(cmoduleheadername(full), std::optional<QString>(QString(92, QLatin1Char('x'))));
    }

    void collect()
    {
        korvan::Tree tree, standard;
        filenametree(tree);
        standardtree(standard);
        const QStringList listing = {QStringLiteral("1: on the first line is no module start"),
            header(QStringLiteral("c:\\p\\main.c")), cline(1, QStringLiteral("int main(void)")),
            cline(12, QStringLiteral("a line 12 is no start")), header(QStringLiteral("c:\\p\\start.as")),
            cline(1, QString()), header(QStringLiteral("c:\\lib\\printf.c")), cline(1, QString()),
            header(QStringLiteral("c:\\p\\mine.c")), cline(1, QString()), QStringLiteral("no header"),
            cline(1, QStringLiteral("a module without its header"))};
        QCOMPARE(collectcmodules(listing, tree, standard, false), QStringList({ctext::headerNotFound}));
        QCOMPARE(slotnames(tree), QStringList({"c:\\p\\main.c", "c:\\p\\mine.c"}));
        // With the standard library included the library file gets its slot;
        // the open flags are rebuilt, the other slots freed.
        collectcmodules(listing, tree, standard, true);
        QCOMPARE(slotnames(tree), QStringList({"c:\\p\\main.c", "c:\\lib\\printf.c", "c:\\p\\mine.c"}));

        // Nine modules: eight slots in listing order, the message, the rest
        // not looked at (its bad header gives no message).
        QStringList nine;
        for (int m = 1; m <= 9; ++m)
            nine << header(QStringLiteral("m%1.c").arg(m)) << cline(1, QString());
        nine << QStringLiteral("bad") << cline(1, QString());
        QCOMPARE(collectcmodules(nine, tree, standard, false), QStringList({ctext::eightWindows}));
        QCOMPARE(slotnames(tree).size(), 8);
        QCOMPARE(slotnames(tree).last(), QStringLiteral("m8.c"));
    }

    void settingsAndTabs()
    {
        korvan::Tree tree;
        filenametree(tree, QStringLiteral("5"));
        const CSettings s = loadcsettings(tree);
        QCOMPARE(s.ctabwidth, 5);
        QVERIFY(!s.cstandardincluded && s.ctxtdisplay && !s.cprodisplay);
        filenametree(tree, QStringLiteral("five"));
        QCOMPARE(loadcsettings(tree).ctabwidth, 3);
        QCOMPARE(expandctabs({QStringLiteral("a\tb"), QStringLiteral("\t\tx"), QStringLiteral("ab\tc")}, 3),
            QStringList({"a   b", "      x", "ab   c"}));
    }

    void stopLine()
    {
        const QStringList listing = {QStringLiteral("title"), header(QStringLiteral("a.c")),
            cline(1, QStringLiteral("void f(void)")), code(0x10, 0x0183), cline(2, QString()),
            cline(3, QStringLiteral("x = 1;")), code(0x11, 0x3001), code(0x12, 0x00A0),
            QStringLiteral("  0013  0008  X:Y")};
        QCOMPARE(findstopline(ListingModel(listing), ListingKind::CText, QStringLiteral("0012")), 7);
        QCOMPARE(findstopline(ListingModel(listing), ListingKind::CText, QStringLiteral("0099")), -1);
        // The C line above a program line, two lines up.
        QCOMPARE(findclinenumber(listing, 7).cstopcline, 3);
        QVERIFY(findclinenumber(listing, 7).message.isEmpty());
        QCOMPARE(findcmoduleheader(listing, 7), std::optional<QString>("a.c"));
        QCOMPARE(findclinenumber(listing, 1).message, ctext::fourSpaceNotFound);
        // Without a header above the module's first line.
        QVERIFY(!findcmoduleheader(QStringList({cline(1, QString()), code(0, 0)}), 1));
        // A C line without a number before its colon.
        QStringList nocolon = listing;
        nocolon[5] = QStringLiteral("x             y");
        QCOMPARE(findclinenumber(nocolon, 7).message, ctext::colonNotFound);
    }

    void mapping()
    {
        const QStringList listing = {header(QStringLiteral("a.c")), cline(1, QString()), cline(12, QStringLiteral("y;")),
            code(0x20, 0x0183), header(QStringLiteral("b.c")), cline(1, QString()), cline(13, QString()),
            QStringLiteral("  00ab  0000  lower case"), cline(14, QString())};
        const CLineMapping m = mapcline(listing, QStringLiteral("a.c"), 12);
        QVERIFY(m.found);
        QCOMPARE(m.address, QStringLiteral("0020"));
        QCOMPARE(m.listline, 3);
        // The key search runs past the module's own section.
        QCOMPARE(mapcline(listing, QStringLiteral("a.c"), 14).listline, -1);
        QVERIFY(!mapcline(listing, QStringLiteral("a.c"), 13).found); // lower-case address
        QVERIFY(!mapcline(listing, QStringLiteral("c.c"), 1).found);  // no header
        QVERIFY(!mapcline(listing, QStringLiteral("b.c"), 14).found); // nothing after the entry
        QCOMPARE(findcprogramline({QStringLiteral("       1  ; x"), QStringLiteral("       2 01A3  3055  movlw")},
                     QStringLiteral("01A3")),
            1);
    }

    void rangeEdits()
    {
        korvan::Tree tree;
        korvan::TreeNode* ranges = tree.addTop(QStringLiteral("n"))->addChild(QStringLiteral("p"))->addChild(
            QStringLiteral("d"))->addChild(QStringLiteral("ranges"));
        for (int r = 0; r < 3; ++r) {
            korvan::TreeNode* range = ranges->addChild(QStringLiteral("range"));
            range->addChild(QStringLiteral("false"));
            range->addChild(QStringLiteral("0000"));
            range->addChild(QStringLiteral("0000"));
        }
        const auto node = [&](int r, int i) { return ranges->child(r)->child(i)->text(); };
        // 1fff as start with end 0000: reversed, so not enabled.
        QCOMPARE(rangeeditvalue(QStringLiteral("1fff")), std::optional<int>(0x1FFF));
        QVERIFY(writerangeedit(tree, 0, true, QStringLiteral("1fff"), 0x1FFF));
        QCOMPARE(node(0, 1), QStringLiteral("1FFF"));
        QCOMPARE(node(0, 0), QStringLiteral("false"));
        QVERIFY(!rangeeditvalue(QStringLiteral("2000")));
        QVERIFY(!rangeeditvalue(QStringLiteral("g1")));
        QVERIFY(!rangeeditvalue(QStringLiteral("12345")));
        QCOMPARE(rangeeditvalue(QString()), std::optional<int>(0));
        // Emptying a start whose end is 0000, then 0100.
        QVERIFY(writerangeedit(tree, 2, true, QString(), 0));
        QCOMPARE(node(2, 1), QStringLiteral("0000"));
        QCOMPARE(node(2, 0), QStringLiteral("false"));
        QVERIFY(writerangeedit(tree, 2, false, QStringLiteral("100"), 0x100));
        QCOMPARE(node(2, 2), QStringLiteral("0100"));
        QCOMPARE(node(2, 0), QStringLiteral("true"));
        // Start equal to end, not 0.
        QVERIFY(writerangeedit(tree, 1, true, QStringLiteral("20"), 0x20));
        QVERIFY(writerangeedit(tree, 1, false, QStringLiteral("20"), 0x20));
        QCOMPARE(node(1, 0), QStringLiteral("true"));
        DataRomRangeTexts texts;
        const DataRomRanges read = loaddataromranges(tree, &texts);
        QVERIFY(read[1].inuse && read[1].first == 0x20 && read[1].last == 0x20);
        QCOMPARE(texts.start[0], QStringLiteral("1FFF"));
        QVERIFY(!read[0].inuse);
    }

    void findInEditor()
    {
        const QString text = QStringLiteral("ab ab ab xx ab");
        // Up from the fourth occurrence: the third.
        QCOMPARE(cfindtext(text, 12, 2, QStringLiteral("ab"), true, false), 6);
        QCOMPARE(cfindtext(text, 0, 0, QStringLiteral("ab"), true, false), -1);
        QCOMPARE(cfindtext(text, 0, 2, QStringLiteral("AB"), false, true), 3);
        QCOMPARE(cfindtext(text, 0, 2, QStringLiteral("AB"), true, true), -1);
    }

    // The demo's C project: the HEX file holds the words its text listing
    // shows at their addresses; the listing's modules exist; the name tree's
    // data range keeps the constant table out of the instruction transform.
    void demoProject()
    {
        const QString folder = korvan::test::demoFolder() + QStringLiteral("/SAMPLES/chex/");
        QStringList hex, txt;
        QVERIFY(korvan::readTextLines(folder + QStringLiteral("blink.hex"), hex));
        QVERIFY(korvan::readTextLines(folder + QStringLiteral("blink.txt"), txt));
        QMap<int, int> hexwords, listed;
        for (const QString& rec : hex) {
            const QByteArray b = QByteArray::fromHex(rec.mid(1).toLatin1());
            if (b.at(3) != 0)
                continue;
            const int base = ((quint8(b.at(1)) << 8) | quint8(b.at(2))) / 2;
            for (int i = 0; i < quint8(b.at(0)) / 2; ++i)
                hexwords[base + i] = quint8(b.at(4 + 2 * i)) | (quint8(b.at(5 + 2 * i)) << 8);
        }
        QStringList modules;
        for (int i = 0; i < txt.size(); ++i) {
            const QString& line = txt.at(i);
            if (const auto name = cmoduleheadername(line)) {
                QVERIFY(txt.value(i + 1).startsWith(QLatin1String("1:")));
                modules << *name;
            } else if (korvan::isUpperHexText(line.mid(2, 4)) && line.mid(2, 4).size() == 4) {
                QVERIFY2(!iscsourceline(line), qPrintable(line));
                listed[line.mid(2, 4).toInt(nullptr, 16)] = line.mid(8, 4).toInt(nullptr, 16);
            }
        }
        QCOMPARE(hexwords, listed);
        QCOMPARE(modules.size(), 3);
        for (const QString& m : modules)
            QVERIFY2(QFileInfo::exists(folder + m.section(QLatin1Char('\\'), -1)), qPrintable(m));

        korvan::Tree names;
        QVERIFY(names.load(folder + QStringLiteral("blinknametree.dat")));
        const DataRomRanges ranges = loaddataromranges(names);
        QVERIFY(ranges[0].inuse && ranges[0].first == 0x20 && ranges[0].last == 0x23);
        HexTransformer with(ranges), without;
        with.transform(hex);
        without.transform(hex);
        QVERIFY(with.ok());
        QCOMPARE(with.warnings(), 0);
        QVERIFY(without.warnings() > 0);
    }
};

KORVAN_TEST_MAIN(CProjectTest)
#include "test_debugwin_cproject.moc"
