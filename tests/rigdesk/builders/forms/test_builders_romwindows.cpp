// The conversion windows inside the programmer: the main window's commands
// show them, the option file goes into the option tree with the chip
// selection re-run and the lists kept, a loaded object is checked against
// the chip's program ROM, the ROM text is built on its thread and saved, and
// a ROM text is put to the system (download window's body page, option tree
// on disk).
#include "../../shell/shelltestsupport.h"
#include "../../shell/forms/choosechip.h"
#include "../../shell/forms/formtestsupport.h"
#include "../romconvtestsupport.h"

#include "rigdesk/builders/forms/conversionwindows.h"
#include "rigdesk/builders/optiontoitem.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "emudesk/asm4/optionfile.h"
#include "rigdesk/shell/bodychecks.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "support/hiddenitem.h"
#include "support/scriptedprompter.h"
#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "support/recordinglauncher.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/usertext.h"
#include "support/testinstall.h"
#include "support/outsidehex.h"
#include "support/testmain.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>

using namespace rigdesk;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

using rigtest::fileLines;
using rigtest::linesOf;

QAction* action(QWidget* window, const char* name)
{
    return window->findChild<QAction*>(QString::fromLatin1(name));
}

// kf02's option 1 ("RC on") chosen by its second choice on disk.
int kf02Option1OnDisk(const TestInstall& install)
{
    korvan::Tree options;
    KORVAN_EXPECT(options.load(install.path(QStringLiteral("opticselect.dat"))));
    return korvan::chosenChoice(korvan::chipAt(options, 5, 1)->child(0));
}

// The chosen choice of every option item of the chip at (group, chip) in
// the option tree on disk (-1: none; -2: more than one).
QList<int> optionMarkersOnDisk(const TestInstall& install, int group, int chip)
{
    korvan::Tree options;
    KORVAN_EXPECT(options.load(install.path(QStringLiteral("opticselect.dat"))));
    const korvan::TreeNode* node = korvan::chipAt(options, group, chip);
    QList<int> out;
    for (int i = 0; node && i < node->childCount(); ++i) {
        int chosen = -1;
        for (int k = 0; k < node->child(i)->childCount(); ++k)
            if (node->child(i)->child(k)->childCount() > 0)
                chosen = chosen == -1 ? k : -2;
        out << chosen;
    }
    return out;
}

QByteArray bytesOf(const QString& path)
{
    QByteArray bytes;
    KORVAN_EXPECT(korvan::readFileBytes(path, bytes));
    return bytes;
}

struct Programmer {
    TestInstall install;
    // The chip selected in the installation before the program starts.
    bool selected;
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    RigdeskApp app{prompter, launcher};
    QString samples = install.path(QStringLiteral("SAMPLES/kf02/"));
    explicit Programmer(const QString& chip = QStringLiteral("kf02"), int type = 8)
        : selected(rigtest::selectChipInFile(install, chip, type))
    {
        app.pkvice->show();
        // An option file of kf02 with option 1 set to its second choice.
        QStringList opt = fileLines(install.path(QStringLiteral("KFX/KF02/kf02optioncad.txt")));
        opt[3] = QStringLiteral("OPTION1 0 RC on");
        KORVAN_EXPECT(korvan::writeTextLines(samples + QStringLiteral("release.opt"), opt));
    }
    // "load Code File(*.obj)" of the file at path, which is refused: the one
    // box's text (its caption "object file error"); the object list and
    // the generate command as they were.
    QString refusedCodeFile(const QString& path)
    {
        Tpobjandrom* w = app.pobjandrom.get();
        const QStringList shown = linesOf(w->cadsourceeditbox);
        prompter.records.clear();
        prompter.answerFile(path);
        action(w, "menucodefile")->trigger();
        KORVAN_EXPECT(prompter.count(QStringLiteral("box")) == 1);
        KORVAN_EXPECT(prompter.last()->caption == QStringLiteral("object file error"));
        KORVAN_EXPECT(linesOf(w->cadsourceeditbox) == shown);
        KORVAN_EXPECT(!action(w, "menugenerate8bit")->isEnabled());
        return prompter.last()->text;
    }
};

} // namespace

class RomWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void objAndOptToRomBuildsOnItsThread()
    {
        Programmer p;
        RigdeskApp& app = p.app;
        app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
        Tpobjandrom* w = app.pobjandrom.get();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("objandopttorom"));
        for (const char* name : {"menufile", "menuoptionfile", "menucodefile", "menugenerate8bit"})
            QVERIFY2(action(w, name)->isEnabled(), name);
        QVERIFY(!action(w, "menuview8bitcheck")->isVisible());

        p.prompter.answerFile(p.samples + QStringLiteral("release.opt"));
        action(w, "menuoptionfile")->trigger();
        QCOMPARE(kf02Option1OnDisk(p.install), 1);
        // The chip selection ran again (its option group shows the choice)
        // and kept the window's lists.
        QCOMPARE(app.context.select.groups.at(0).choice, 1);
        QCOMPARE(linesOf(w->cadmapeditbox).size(), 20);
        QCOMPARE(app.pwatchcadx->cadopteditbox->count(), 21);
        QCOMPARE(korvan::localPath(korvan::keyValue(app.state.selectedchipnode, QStringLiteral("confirmletteroption"))),
            p.samples + QStringLiteral("release.opt"));

        const QString obj = p.samples + QStringLiteral("kf02.obj");
        p.prompter.answerFile(obj);
        action(w, "menucodefile")->trigger();
        QCOMPARE(linesOf(w->cadsourceeditbox), fileLines(obj));

        p.prompter.answerFile(p.samples + QStringLiteral("release.rom"));
        action(w, "menugenerate8bit")->trigger();
        QVERIFY(!action(w, "menugenerate8bit")->isEnabled());
        QVERIFY(korvan::test::waitUntil([&] { return action(w, "menugenerate8bit")->isEnabled(); }, 10000));
        const QStringList rom = fileLines(p.samples + QStringLiteral("release.rom"));
        QCOMPARE(rom.size(), 20 + 3 + 5 + 256 + 6);
        QCOMPARE(linesOf(w->cadmapeditbox), rom);
        QCOMPARE(rom.at(3), QStringLiteral("OPTION1 0 RC on"));
        korvan::Tree selection;
        QVERIFY(selection.load(p.install.path(QStringLiteral("icselect.dat"))));
        QCOMPARE(korvan::localPath(korvan::keyValue(korvan::chipAt(selection, 5, 1), QStringLiteral("romname"))),
            p.samples + QStringLiteral("release.rom"));
    }

    // "load Code File(*.obj)" checks the object against the chip's program
    // ROM: a 4-bit object needs one line per 8 words of the ROM (kf02: 2048
    // words, 257 lines with the empty first one), an 8-bit object must lie
    // from the ROM start on (ki02: F000; its image goes to the 8-bit check
    // list). A failed check disables the generate command.
    void codeFileIsCheckedAgainstTheRom()
    {
        struct Case {
            QString chip;
            int type;
            QStringList object;
            QString message;    // empty: accepted; else the file (%1), the line and what it holds, then the refusal
            QString imageFirst; // 8-bit: the check image's first line
        };
        const QStringList kf02 = fileLines(korvan::test::demoFolder() + QStringLiteral("/SAMPLES/kf02/kf02.obj"));
        const QString f000 = korvan::HexRecord(0xF000, QByteArray::fromHex("A1A2A3A4") + QByteArray(20, '\0')).text();
        const Case cases[] = {
            {"kf02", 8, kf02, QString(), QString()},
            {"kf02", 8, kf02.mid(0, 25),
                QStringLiteral("%1\n holds 25 lines; the chip's program ROM takes 257 (the empty first line and one a "
                               "row of eight words): the lines from 26 on are missing.\n")
                    + bodytexts::kLineCountOne,
                QString()},
            {"ki02", 1, {":04F00000A1A2A3A482", ":00000001FF"}, QString(), f000},
            // A record below the ROM start is reported and left out; the
            // others are still laid over.
            {"ki02", 1, {":02E000001122EB", ":04F00000A1A2A3A482", ":00000001FF"},
                QStringLiteral("%1, line 1 (\":02E000001122EB\"): its address lies below the program ROM's start "
                               "F000.\n")
                    + bodytexts::kRomRejected,
                f000},
        };
        for (const Case& c : cases) {
            Programmer p(c.chip, c.type);
            QVERIFY(p.selected);
            Tpobjandrom* w = p.app.pobjandrom.get();
            p.app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
            const QString path = p.install.path(QStringLiteral("code.obj"));
            QVERIFY(korvan::writeTextLines(path, c.object));
            p.prompter.answerFile(path);
            action(w, "menucodefile")->trigger();
            QCOMPARE(linesOf(w->cadsourceeditbox), c.object);
            QStringList messages;
            for (const auto& r : p.prompter.records)
                if (r.kind != QLatin1String("open"))
                    messages << r.text;
            const QString what = c.chip + QLatin1Char(' ') + QString::number(c.object.size());
            if (c.message.isEmpty()) {
                QVERIFY2(messages.isEmpty(), qPrintable(what + ": " + messages.join('|')));
                QVERIFY2(action(w, "menugenerate8bit")->isEnabled(), qPrintable(what));
            } else {
                QCOMPARE(messages, QStringList{c.message.arg(path)});
                QVERIFY2(!action(w, "menugenerate8bit")->isEnabled(), qPrintable(what));
            }
            const QListWidget* image = p.app.p8bitcheckinobjandopt->body8bitotplistbox;
            if (c.imageFirst.isEmpty()) {
                QCOMPARE(image->count(), 0);
            } else {
                QCOMPARE(image->item(0)->text(), c.imageFirst);
                QCOMPARE(image->item(image->count() - 1)->text(), QStringLiteral(":00000001FF"));
            }
        }
    }

    // An 8-bit object whose extended address moves its records past the
    // ROM text's 16-bit addresses is refused as it is loaded, naming the
    // file, the line and what the record does; nothing of it is taken.
    void eightBitCodeFileWithAnExtendedAddressIsRefusedAtTheLoad()
    {
        Programmer p(QStringLiteral("ki02"), 1);
        QVERIFY(p.selected);
        p.app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
        const QString path = p.install.path(QStringLiteral("moved.obj"));
        QVERIFY(korvan::writeTextLines(path, {":04F00000A1A2A3A482", ":020000040001F9", ":04F00000B1B2B3B442", ":00000001FF"}));
        QCOMPARE(p.refusedCodeFile(path),
            QStringLiteral("Object file %1, line 2 (\":020000040001F9\"): no record of the ROM text: an extended linear "
                           "address record (04) moves the addresses that follow by 10000, which the ROM text cannot "
                           "take: its addresses are 16 bits, no extended address but 0.\nThe object file is not loaded.")
                .arg(path));
    }

    // A word-line object is judged whole as it is loaded: a row out of
    // order (its address changed, every row still whole), missing or there
    // twice is refused with a box naming the file, the line and the address
    // it holds, before anything is taken: the object list, the chip's
    // object key (in memory and in icselect.dat) stay as they were.
    void codeFileWithRowsOutOfOrderIsRefusedAtTheLoad_data()
    {
        QTest::addColumn<int>("row");      // the object line at fault (from 0)
        QTest::addColumn<QString>("how");  // "moved", "missing", "twice"
        QTest::addColumn<QString>("why");
        QTest::newRow("fourth row at 7777") << 4 << "moved"
                                           << "holds address 7777, which does not follow 0010";
        QTest::newRow("fourth row missing") << 4 << "missing"
                                           << "holds address 0020, which does not follow 0010";
        QTest::newRow("third row twice") << 4 << "twice" << "holds address 0010, which does not follow 0010";
        QTest::newRow("last row moved to 0000") << 256 << "first"
                                                << "holds address 0000, which does not follow 07F0";
    }
    void codeFileWithRowsOutOfOrderIsRefusedAtTheLoad()
    {
        QFETCH(int, row);
        QFETCH(QString, how);
        QFETCH(QString, why);
        Programmer p;
        QVERIFY(p.selected);
        p.app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
        QStringList object = fileLines(korvan::test::demoFolder() + QStringLiteral("/SAMPLES/kf02/kf02.obj"));
        QCOMPARE(object.size(), 257);
        if (how == QLatin1String("moved"))
            object[row].replace(1, 4, QStringLiteral("7777"));
        else if (how == QLatin1String("missing"))
            object.removeAt(row);
        else if (how == QLatin1String("twice"))
            object[row] = object[row - 1];
        else
            object[row].replace(1, 4, QStringLiteral("0000"));
        const QString path = p.install.path(QStringLiteral("damaged.obj"));
        QVERIFY(korvan::writeTextLines(path, object));
        const QByteArray selection = p.install.read(QStringLiteral("icselect.dat"));
        const QString key = korvan::keyValue(p.app.state.selectedchipnode, QStringLiteral("confirmletterbody"));
        QCOMPARE(p.refusedCodeFile(path),
            QStringLiteral("Object file %1, line %2 (\"%3\"): %4 (a row is missing, extra or out of order).\nThe "
                           "object file is not loaded.")
                .arg(path)
                .arg(row + 1)
                .arg(korvan::lineExcerpt(object.at(row)), why));
        QCOMPARE(korvan::keyValue(p.app.state.selectedchipnode, QStringLiteral("confirmletterbody")), key);
        QCOMPARE(p.install.read(QStringLiteral("icselect.dat")), selection);
    }

    // An 8-bit object whose record checksum does not match its bytes (as
    // the objects an earlier "ROM To OPT And  OBJ" saved, with 00 in every
    // record) is refused at its load, with a box naming the file and the
    // line: it becomes neither the chip's object nor the next ROM's code.
    void eightBitObjectWithAWrongChecksumIsNotLoaded()
    {
        Programmer p(QStringLiteral("ki02"), 1);
        QVERIFY(p.selected);
        Tpobjandrom* w = p.app.pobjandrom.get();
        p.app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
        const QString before = korvan::keyValue(p.app.state.selectedchipnode, QStringLiteral("confirmletterbody"));
        const QString path = p.install.path(QStringLiteral("old.obj"));
        QVERIFY(korvan::writeTextLines(path, {":04F00000A1A2A3A482", ":04F00400B1B2B3B400", ":00000001FF"}));
        p.prompter.answerFile(path);
        action(w, "menucodefile")->trigger();
        QCOMPARE(p.prompter.last()->caption, kObjectFileErrorCaption);
        const QString text = p.prompter.last()->text;
        QVERIFY2(text.startsWith(QStringLiteral("Object file ") + path + QStringLiteral(", line 2 (")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("check sum wrong: 00 where its bytes give 3E")), qPrintable(text));
        QVERIFY(linesOf(w->cadsourceeditbox).isEmpty());
        QVERIFY(!action(w, "menugenerate8bit")->isEnabled());
        QCOMPARE(korvan::keyValue(p.app.state.selectedchipnode, QStringLiteral("confirmletterbody")), before);
    }

    // Every demo chip's own files through "OBJ And OPT To ROM": the option
    // and object files its keys name (confirmletteroption, confirmletterbody)
    // loaded by "Manual File Input", or put in place by the command itself
    // for the chips of fixed options, make its ROM text without a box. What
    // is written: the option lines, the mask-option bytes, the CAD
    // information, every code line of the object (4-bit) or its bytes in the
    // dump rows (8-bit), the checksums and the closing lines. Most demo
    // objects used to be 24-row fixtures that the size check refused.
    //
    // Then "ROM To OPT And  OBJ" takes that ROM text back ("Generate And
    // Put To System"), without a box: the option list is the option text
    // that went in (the line the ROM text leaves out, its last, back from
    // the chip's option CAD file) and leaves the option tree as the chip's
    // own options set it; a word-line object comes back byte for byte; an
    // 8-bit object comes back as the chip's OTP image from its ROM start to
    // FFFF, which an outside reader (objcopy) reads as the ROM text's code
    // rows, the object's bytes at their addresses and 00 where it has none.
    // The mask-option file the put to the system builds again (the option
    // bytes rewritten in its records) is read by objcopy as the suite reads
    // it.
    void everyDemoChipsOwnFilesMakeItsRom_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("place");
        korvan::Tree selection;
        QVERIFY(selection.load(korvan::test::demoFolder() + QStringLiteral("/icselect.dat")));
        int row = 0;
        for (int g = 0; g < selection.first()->childCount(); ++g)
            for (int c = 0; c < selection.first()->child(g)->childCount(); ++c) {
                const korvan::TreeNode* chip = selection.first()->child(g)->child(c);
                if (!korvan::test::inShard(row++))
                    continue;
                const QString type = korvan::keyValue(chip, QStringLiteral("confirmid"));
                QTest::newRow(qPrintable(QStringLiteral("%1/%2 %3 (type %4)").arg(g).arg(c).arg(chip->text(), type)))
                    << chip->text() << type.toInt() << g << c;
            }
        QVERIFY(row > 90);
    }
    void everyDemoChipsOwnFilesMakeItsRom()
    {
        QFETCH(QString, chip);
        QFETCH(int, type);
        QFETCH(int, group);
        QFETCH(int, place);
        Programmer p(chip, type);
        QVERIFY(p.selected);
        const korvan::TreeNode* node = p.app.state.selectedchipnode;
        auto key = [node](const char* name) { return korvan::keyValue(node, QLatin1String(name)); };
        const bool touch = key("touchprogramon") == QLatin1String("true");
        const bool fixedOptions = touch || type == 19 || type == 36 || type == 38 || type == 39 || type == 40;
        const bool fixedBody = touch || type == 40 || type == 42;
        const bool table = key("bodytype") == QLatin1String("1");
        const QStringList cad = fileLines(korvan::localPath(key("emulatorpath") + key("cadfile")));
        QVERIFY(cad.size() > 3);
        auto boxes = [&p] { return romtest::boxes(p.prompter); };

        p.app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
        Tpobjandrom* w = p.app.pobjandrom.get();
        QCOMPARE(action(w, "menuoptionfile")->isEnabled(), !fixedOptions);
        QCOMPARE(action(w, "menucodefile")->isEnabled(), !fixedBody);
        const QString option = korvan::localPath(key("confirmletteroption"));
        const QString body = korvan::localPath(key("confirmletterbody"));
        if (!fixedOptions) {
            p.prompter.answerFile(option);
            action(w, "menuoptionfile")->trigger();
        }
        if (!fixedBody) {
            p.prompter.answerFile(body);
            action(w, "menucodefile")->trigger();
        }
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        QVERIFY(action(w, "menugenerate8bit")->isEnabled());
        const QStringList object = linesOf(w->cadsourceeditbox);
        QCOMPARE(object, fileLines(body));
        const QStringList options = p.app.pobjandrom->model.tempedit;
        if (!fixedOptions)
            QCOMPARE(options, fileLines(option));

        const QString made = p.install.path(QStringLiteral("made.rom"));
        p.prompter.answerFile(made);
        action(w, "menugenerate8bit")->trigger();
        QVERIFY(korvan::test::waitUntil([&] { return action(w, "menugenerate8bit")->isEnabled(); }, 10000));
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        const QStringList rom = fileLines(made);
        QCOMPARE(linesOf(w->cadmapeditbox), rom);

        // The option text but its last line ("OPTION END"); the touch-pad
        // chips' function number and checksum lines are patched.
        const int n = int(options.size());
        QVERIFY(rom.size() > n + 2);
        const int patched = type == 40 ? 9 : (type == 42 || touch) ? 16 : n;
        QCOMPARE(rom.mid(0, std::min(patched, n - 1)), options.mid(0, std::min(patched, n - 1)));
        QVERIFY2(rom.at(n - 1).startsWith(QLatin1String("KORVAN_BYTE ")) && rom.at(n - 1).size() == 12 + 16,
            qPrintable(rom.at(n - 1)));
        QVERIFY(rom.at(n).startsWith(QLatin1String("KORVAN_SUM ")));
        QVERIFY(rom.at(n + 1).startsWith(QLatin1String("KORVAN_TOTAL ")));
        QCOMPARE(rom.mid(n + 2, cad.size() - 1), cad.mid(0, cad.size() - 1));

        // The code, built here from the object as the ROM text holds it.
        QStringList code;
        int sum = 0;
        if (table) {
            // A sub-body chip's dump starts at its mother ROM, as its object
            // check puts it.
            const QString baseText = key("subbody") == QLatin1String("true") ? key("motherrom") : cad.at(2).mid(9);
            const int base = korvan::hextoword(baseText.left(4));
            for (int a = base; a <= 0xFFFF; a += 16)
                code << (a == base ? baseText : korvan::inttohex4(a)) + QStringLiteral("  ")
                        + QStringLiteral("00 ").repeated(16);
            for (const QString& record : object.mid(0, object.size() - 1)) {
                const int count = korvan::hextobyte(record.mid(1, 2));
                const int address = korvan::hextoword(record.mid(3, 4));
                for (int k = 0; k < count; ++k) {
                    const int a = address + k - base;
                    QVERIFY2(a >= 0, qPrintable(record));
                    code[a / 16].replace(6 + 3 * (a % 16), 2, record.mid(9 + 2 * k, 2));
                }
            }
            for (const QString& row : std::as_const(code))
                for (int k = 0; k < 16; ++k)
                    sum += korvan::hextobyte(row.mid(6 + 3 * k, 2));
        } else {
            for (int i = 1; i < object.size(); ++i) {
                QString line = object.at(i).mid(1);
                if (i >= 513)
                    line.replace(0, 4, korvan::inttohex4(korvan::hextoword(line.left(4)) - 0x800));
                for (int k = 0; k < 8; ++k)
                    sum += korvan::hextoword(line.mid(6 + 6 * k, 4));
                code << line;
            }
        }
        sum &= 0xFFFF;
        const int at = n + 1 + int(cad.size());
        QCOMPARE(rom.mid(at, code.size()), code);
        QStringList tail{QStringLiteral("CHECKSUM ") + korvan::inttohex4(sum)};
        if (!table && (type == 10 || type == 13 || type == 46))
            tail << QStringLiteral("BANK 1 END");
        tail << QStringLiteral("BANK 0 END") << QStringLiteral("ROM END") << QStringLiteral("Board SW Version 0000")
             << QStringLiteral("Board HW Version 0000") << QStringLiteral("Board Xilinx Version 0000");
        QCOMPARE(rom.mid(at + code.size()), tail);
        // The total: the code and the mask-option sum.
        const int mask = korvan::hextoword(rom.at(n).mid(11, 4));
        QCOMPARE(rom.at(n + 1), QStringLiteral("KORVAN_TOTAL ") + korvan::inttohex4((sum + mask) & 0xFFFF));
        QCOMPARE(korvan::localPath(key("romname")), made);

        // Back: the ROM text to option and object files, put to the system.
        const QList<int> markers = optionMarkersOnDisk(p.install, group, place);
        const QString maskFile = korvan::localPath(key("emulatorpath") + QLatin1Char('\\') + key("mask"));
        p.prompter.records.clear();
        p.app.pkvice->findChild<QAction*>(QStringLiteral("romtooptandobj"))->trigger();
        Tpromtooptandobj* back = p.app.promtooptandobj.get();
        p.prompter.answerFile(made);
        action(back, "menuromfile")->trigger();
        const QString backObject = p.install.path(QStringLiteral("back.obj"));
        p.prompter.answerFile(backObject);
        action(back, "menugenerateandputtosystem")->trigger();
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        QCOMPARE(linesOf(back->cadopteditbox), options);
        QCOMPARE(optionMarkersOnDisk(p.install, group, place), markers);
        QCOMPARE(linesOf(back->cadobjeditbox), fileLines(backObject));
        if (!table) {
            QCOMPARE(bytesOf(backObject), bytesOf(body));
        } else {
            // The ROM text's code rows are the truth the image is read against.
            QByteArray rows;
            for (const QString& row : rom.mid(at, code.size()))
                for (int k = 0; k < 16; ++k)
                    rows.append(char(korvan::hextobyte(row.mid(6 + 3 * k, 2))));
            QByteArray image;
            QString error;
            QVERIFY2(korvan::test::objcopyBinary(backObject, image, error), qPrintable(error));
            QCOMPARE(image, rows);
            const QString disagreement = korvan::test::outsideReaderDisagrees(backObject);
            QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
            QCOMPARE(bytesOf(korvan::localPath(kTempTransformPath)), bytesOf(backObject));
        }
        // The mask-option file, built again from the options put back (the
        // demo's option bytes become those of the chip's options).
        const QString maskDisagreement = korvan::test::outsideReaderDisagrees(maskFile);
        QVERIFY2(maskDisagreement.isEmpty(), qPrintable(maskDisagreement));
    }

    void romToOptAndObjPutsTheReleaseToTheSystem()
    {
        Programmer p;
        RigdeskApp& app = p.app;
        // A release built from the option file with option 1 on choice 2
        // (the option tree choosing it, as the option file's load makes
        // it), then option 1 moved back in the chip selection window.
        rigtest::chooseChip(app, p.install, QStringLiteral("kf02"), 8);
        RadioGroup* option1 = app.picselecttop->findChild<RadioGroup*>(QStringLiteral("optiongroup0"));
        QVERIFY(option1);
        option1->item(1)->click();
        app.pobjandrom->model.tempedit = fileLines(p.samples + QStringLiteral("release.opt"));
        app.pobjandrom->model.cadsourceeditbox = fileLines(p.samples + QStringLiteral("kf02.obj"));
        p.prompter.answerFile(p.samples + QStringLiteral("release.rom"));
        QSignalSpy built(&app.pobjandrom->model, &ObjAndRom::buildFinished);
        app.pobjandrom->model.menugenerate8bitClick();
        QVERIFY(korvan::test::waitUntil([&] { return built.count() == 1; }, 10000));
        QVERIFY2(app.pobjandrom->model.lastResult().ok(), qPrintable(app.pobjandrom->model.lastResult().error));
        option1->item(0)->click();
        QCOMPARE(kf02Option1OnDisk(p.install), 0);

        app.pkvice->findChild<QAction*>(QStringLiteral("romtooptandobj"))->trigger();
        Tpromtooptandobj* w = app.promtooptandobj.get();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("ROM To OPT And OBJ For  kf02"));
        p.prompter.answerFile(p.samples + QStringLiteral("release.rom"));
        action(w, "menuromfile")->trigger();
        QCOMPARE(w->pagerom->currentWidget(), w->romsheet);
        QCOMPARE(linesOf(w->cadromeditbox), fileLines(p.samples + QStringLiteral("release.rom")));

        app.state.downloadcaption = QStringLiteral("Korvan Download kf02");
        p.prompter.answerFile(p.samples + QStringLiteral("release.obj"));
        action(w, "menugenerateandputtosystem")->trigger();
        QCOMPARE(w->pagerom->currentWidget(), w->mapsheet);
        QCOMPARE(linesOf(w->cadobjeditbox), fileLines(p.samples + QStringLiteral("kf02.obj")));
        QCOMPARE(fileLines(p.samples + QStringLiteral("release.obj")), fileLines(p.samples + QStringLiteral("kf02.obj")));
        // The object on the download window's 4-bit body page, where its
        // download takes it from; the mask-option build that follows the
        // options leaves its own page in front.
        Tpdownloadtop* d = app.pdownloadtop.get();
        QCOMPARE(d->windowTitle(), QStringLiteral("Korvan Download kf02") + p.samples + QStringLiteral("release.obj"));
        QCOMPARE(d->findChild<QTabWidget*>(QStringLiteral("pagedownload"))->currentWidget()->objectName(),
            QStringLiteral("masksheet"));
        QCOMPARE(linesOf(d->findChild<QListWidget*>(QStringLiteral("bit4writebox"))),
            fileLines(p.samples + QStringLiteral("kf02.obj")));
        // The options in the tree and in the chip selection; the lists kept.
        QCOMPARE(kf02Option1OnDisk(p.install), 1);
        QCOMPARE(app.context.select.groups.at(0).choice, 1);
        QCOMPARE(w->cadopteditbox->count(), 21);

        // OBJ to Body Code on its own makes the body page the active one.
        p.prompter.answerFile(QString());
        action(w, "menuobjtobodycode")->trigger();
        QCOMPARE(d->findChild<QTabWidget*>(QStringLiteral("pagedownload"))->currentWidget()->objectName(),
            QStringLiteral("bit4cpusheet"));
        korvan::Tree selection;
        QVERIFY(selection.load(p.install.path(QStringLiteral("icselect.dat"))));
        QCOMPARE(korvan::localPath(korvan::keyValue(korvan::chipAt(selection, 5, 1), QStringLiteral("body4load"))),
            p.samples + QStringLiteral("release.obj"));
    }

    // An option moved in the chip selection window, Download, the option
    // file of the chip's options (as the IDE's Assembler writes it), "OBJ
    // And OPT To ROM", "ROM To OPT And  OBJ" and "OBJ And OPT To ROM" again,
    // through the programmer's own windows: the ROM text carries the mask
    // bytes Download built, the option comes back to the option tree and
    // the chip selection window, and the second ROM text is the first. One
    // row per path: word lines, the table assembler's ki04 family (whose
    // multi programming and transistor lines used to be lost), the 8-bit
    // RISC core, and kd05's sleep channels (value 0001 its first choice).
    void movedOptionRoundTripsThroughTheWindows_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("moves");  // option, choice, option, choice ...
        QTest::newRow("kf02, word lines") << "kf02" << 8 << QList<int>{13, 3, 0, 1};
        // (Its multi programming group is not the user's to move: the
        // option file sets it.)
        QTest::newRow("ki04-31, table assembler") << "ki04-31" << 31 << QList<int>{8, 1, 0, 1};
        QTest::newRow("kw03, 8-bit RISC") << "kw03" << 67 << QList<int>{4, 5};
        QTest::newRow("kd05, sleep channels") << "kd05" << 46 << QList<int>{12, 0, 9, 1, 13, 1};
    }
    void movedOptionRoundTripsThroughTheWindows()
    {
        QFETCH(QString, chip);
        QFETCH(int, type);
        QFETCH(QList<int>, moves);
        Programmer p(chip, type);
        QVERIFY(p.selected);
        RigdeskApp& app = p.app;
        const korvan::TreeNode* node = app.state.selectedchipnode;
        auto key = [node](const char* name) { return korvan::keyValue(node, QLatin1String(name)); };
        const QString folder = korvan::localPath(key("filepath")) + QLatin1Char('/');
        // The chip chosen in the chip selection window, where its options
        // are moved.
        rigtest::chooseChip(app, p.install, chip, type);
        QList<int> expected = optionMarkersOnDisk(p.install, app.state.selectedseriesindex, app.state.selectedchipindex);
        for (int i = 0; i + 1 < moves.size(); i += 2) {
            RadioGroup* group = app.picselecttop->findChild<RadioGroup*>(QStringLiteral("optiongroup%1").arg(moves.at(i)));
            QVERIFY(group);
            group->item(moves.at(i + 1))->click();
            expected[moves.at(i)] = moves.at(i + 1);
        }
        QCOMPARE(optionMarkersOnDisk(p.install, app.state.selectedseriesindex, app.state.selectedchipindex), expected);
        app.pkvice->findChild<QAction*>(QStringLiteral("maindownload"))->trigger();
        const QString maskFile = korvan::localPath(key("emulatorpath") + QLatin1Char('\\') + key("mask"));
        const QString mask = fileLines(maskFile).value(1).mid(9, 16);

        const QStringList optionTemplate = fileLines(korvan::localPath(key("emulatorpath") + key("optioncad")));
        const auto table = key("bodytype") == QLatin1String("1") ? emudesk::asm4::CodeOptionTable::Outside
                           : key("cpu8bit") == QLatin1String("true") ? emudesk::asm4::CodeOptionTable::Risc8
                                                                     : emudesk::asm4::CodeOptionTable::FourBit;
        QVERIFY(korvan::writeTextLines(folder + QStringLiteral("moved.opt"),
            emudesk::asm4::optionFileLines(optionTemplate, app.state.selectedoptionnode, type, table)));
        auto boxes = [&p] { return romtest::boxes(p.prompter); };
        auto buildRom = [&](const QString& opt, const QString& obj, const QString& rom) {
            app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
            Tpobjandrom* w = app.pobjandrom.get();
            p.prompter.answerFile(opt);
            action(w, "menuoptionfile")->trigger();
            p.prompter.answerFile(obj);
            action(w, "menucodefile")->trigger();
            p.prompter.answerFile(rom);
            action(w, "menugenerate8bit")->trigger();
            return korvan::test::waitUntil([&] { return action(w, "menugenerate8bit")->isEnabled(); });
        };
        QVERIFY(buildRom(folder + QStringLiteral("moved.opt"), korvan::localPath(key("confirmletterbody")),
            folder + QStringLiteral("moved.rom")));
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        const QStringList rom = fileLines(folder + QStringLiteral("moved.rom"));
        QVERIFY2(rom.contains(QStringLiteral("KORVAN_BYTE ") + mask), qPrintable(mask));

        app.pkvice->findChild<QAction*>(QStringLiteral("romtooptandobj"))->trigger();
        Tpromtooptandobj* back = app.promtooptandobj.get();
        p.prompter.answerFile(folder + QStringLiteral("moved.rom"));
        action(back, "menuromfile")->trigger();
        p.prompter.answerFile(folder + QStringLiteral("back.obj"));
        action(back, "menugenerateandputtosystem")->trigger();
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        QCOMPARE(optionMarkersOnDisk(p.install, app.state.selectedseriesindex, app.state.selectedchipindex), expected);
        for (int i = 0; i + 1 < moves.size(); i += 2)
            QCOMPARE(app.context.select.groups.at(moves.at(i)).choice, moves.at(i + 1));
        QCOMPARE(fileLines(maskFile).value(1).mid(9, 16), mask);

        p.prompter.answerFile(folder + QStringLiteral("back.opt"));
        action(back, "menusaveasopt")->trigger();
        QVERIFY(buildRom(folder + QStringLiteral("back.opt"), folder + QStringLiteral("back.obj"),
            folder + QStringLiteral("again.rom")));
        QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
        QCOMPARE(bytesOf(folder + QStringLiteral("again.rom")), bytesOf(folder + QStringLiteral("moved.rom")));
    }

    // kp01's option text is its maker's customer option file: with its LVR
    // option moved in the chip selection window, "OBJ And OPT To ROM"
    // builds nothing (the ROM text would say "enable" over mask bytes that
    // say "disable") and says which option differs; with the option back,
    // the ROM text is built.
    void fixedOptionTextThatDiffersBuildsNothing()
    {
        Programmer p(QStringLiteral("kp01"), 40);
        QVERIFY(p.selected);
        RigdeskApp& app = p.app;
        rigtest::chooseChip(app, p.install, QStringLiteral("kp01"), 40);
        RadioGroup* lvr = app.picselecttop->findChild<RadioGroup*>(QStringLiteral("optiongroup0"));
        QVERIFY(lvr);
        lvr->item(1)->click();
        app.pkvice->findChild<QAction*>(QStringLiteral("maindownload"))->trigger();
        app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
        Tpobjandrom* w = app.pobjandrom.get();
        QVERIFY(!action(w, "menuoptionfile")->isEnabled());
        const QString rom = p.install.path(QStringLiteral("SAMPLES/kp01/fixed.rom"));
        p.prompter.records.clear();
        action(w, "menugenerate8bit")->trigger();
        QVERIFY(korvan::test::waitUntil([&] { return action(w, "menugenerate8bit")->isEnabled(); }));
        QCOMPARE(p.prompter.count(QStringLiteral("box")), 1);
        QCOMPARE(p.prompter.count(QStringLiteral("save")), 0);
        QCOMPARE(p.prompter.last()->caption, QStringLiteral("ROM build error"));
        const QString text = p.prompter.last()->text;
        QVERIFY2(text.contains(QStringLiteral("kp01customer.opt")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("line 7 of the option text, \"OPTION4 1 LVR(2.0V~3.5V) enable\": it "
                                              "names choice 1 of option 1, the option tree has choice 2, \"OPTION4 0 "
                                              "LVR(2.0V~3.5V) disable\"")),
            qPrintable(text));
        QVERIFY(!QFileInfo::exists(rom));

        lvr->item(0)->click();
        p.prompter.records.clear();
        p.prompter.answerFile(rom);
        action(w, "menugenerate8bit")->trigger();
        QVERIFY(korvan::test::waitUntil([&] { return action(w, "menugenerate8bit")->isEnabled(); }));
        QCOMPARE(p.prompter.count(QStringLiteral("box")), 0);
        QVERIFY(QFileInfo::exists(rom));
    }

    // An option file whose values the option tree cannot take is refused
    // before it becomes anything: the chip's option file, the window's
    // option text (the next ROM's) and the option tree stay as they were.
    void unreadableOptionFileChangesNothing()
    {
        Programmer p;
        RigdeskApp& app = p.app;
        app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
        Tpobjandrom* w = app.pobjandrom.get();
        QStringList opt = fileLines(p.install.path(QStringLiteral("KFX/KF02/kf02optioncad.txt")));
        opt[3] = QStringLiteral("OPTION1 x RC on");
        const QString bad = p.samples + QStringLiteral("unreadable.opt");
        QVERIFY(korvan::writeTextLines(bad, opt));
        const QString key = korvan::keyValue(app.state.selectedchipnode, QStringLiteral("confirmletteroption"));
        const QStringList shown = linesOf(w->cadmapeditbox);
        const QByteArray selection = p.install.read(QStringLiteral("icselect.dat"));

        p.prompter.answerFile(bad);
        action(w, "menuoptionfile")->trigger();
        QCOMPARE(p.prompter.last()->caption, kOptionFileErrorCaption);
        QVERIFY2(p.prompter.last()->text.contains(QStringLiteral("Line 4")), qPrintable(p.prompter.last()->text));
        QCOMPARE(korvan::keyValue(app.state.selectedchipnode, QStringLiteral("confirmletteroption")), key);
        QCOMPARE(p.install.read(QStringLiteral("icselect.dat")), selection);
        QCOMPARE(linesOf(w->cadmapeditbox), shown);
        QCOMPARE(kf02Option1OnDisk(p.install), 0);
    }

    // A ROM text whose rows are not whole is refused with a box that names
    // the file and the line, and nothing is taken from it: "Generate And Put
    // To System" saves no object (its save dialog never comes up), puts no
    // body into the download window, writes no object image, and leaves
    // the option tree, the selection tree, the mask-option file and the
    // window's option and object lists as they were. A file that is no text
    // of lines (a line of megabytes, a NUL byte, text after a DOS end mark)
    // is refused as it is loaded: it reaches no list, and its box quotes a
    // short excerpt. The harmless forms (lower-case hex digits, blanks after
    // lines, LF line ends, a byte-order mark, a DOS end mark after the last
    // line) are taken, and what is saved of them is the suite's own form:
    // the object of the clean text, byte for byte. The damages are made to
    // the demo's release ROM texts, which the suite wrote.
    void damagedRomTextsAreRefusedWithNothingSaved_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::newRow("kf02, word rows") << "kf02" << 8;
        QTest::newRow("ki07, byte rows") << "ki07" << 24;
    }
    void damagedRomTextsAreRefusedWithNothingSaved()
    {
        QFETCH(QString, chip);
        QFETCH(int, type);
        Programmer p(chip, type);
        QVERIFY(p.selected);
        const korvan::TreeNode* node = p.app.state.selectedchipnode;
        auto key = [node](const char* name) { return korvan::keyValue(node, QLatin1String(name)); };
        const QString folder = p.install.path(QStringLiteral("SAMPLES/") + chip + QLatin1Char('/'));
        const QStringList good = fileLines(folder + chip + QStringLiteral("release.rom"));
        const QStringList cad = fileLines(korvan::localPath(key("emulatorpath") + key("cadfile")));
        int b = 0;
        while (b < good.size() && !good.at(b).startsWith(QLatin1String("KORVAN_BYTE ")))
            ++b;
        const int first = b + 3 + int(cad.size()) - 1;  // the first code row
        int sum = first;
        while (sum < good.size() && !good.at(sum).startsWith(QLatin1String("CHECKSUM ")))
            ++sum;
        QVERIFY(sum < good.size() && sum > first + 10);

        // The ROM text as it is goes through: the damages below are what is
        // refused.
        struct Damage {
            QString what;
            std::function<void(QStringList&)> make;
            int line;  // the line the box names, from 1
            QString says;
            bool atLoad = false;  // refused as the file is loaded
        };
        auto letter = [](QStringList& r, int row, int at, QChar c) { r[row][at] = c; };
        const QList<Damage> damages = {
            {"a letter that is not hex in a code row", [&](QStringList& r) { letter(r, first + 5, 7, QLatin1Char('G')); },
                first + 6, "is not a code row"},
            {"a code row missing", [&](QStringList& r) { r.removeAt(first + 5); }, first + 6, ""},
            {"a code row twice", [&](QStringList& r) { r.insert(first + 5, r.at(first + 5)); }, first + 7, ""},
            {"two code rows swapped", [&](QStringList& r) { r.swapItemsAt(first + 5, first + 6); }, first + 6, ""},
            {"the last code row missing", [&](QStringList& r) { r.removeAt(sum - 1); }, sum, ""},
            {"a code byte changed", [&](QStringList& r) { letter(r, first + 5, 7, r.at(first + 5).at(7) == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1')); },
                sum + 1, "does not match the code rows"},
            {"the total changed", [&](QStringList& r) { letter(r, b + 2, 13, r.at(b + 2).at(13) == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1')); },
                b + 3, "is not the code sum"},
            {"cut short among the code rows", [&](QStringList& r) { r = r.mid(0, first + 20); }, -1, "it is cut short"},
            {"cut short in the closing lines", [&](QStringList& r) { r = r.mid(0, r.size() - 2); }, -1,
                "it is cut short"},
            {"a line after the last", [&](QStringList& r) { r << QStringLiteral("ROM END"); }, int(good.size()) + 1,
                "stands after the ROM text's last line"},
            {"an option line taken out", [&](QStringList& r) { r.removeAt(4); }, 5,
                "stands where the chip's option template has"},
            {"an option value the option has no choice for", [&](QStringList& r) { r[3] = QStringLiteral("OPTION1 7") + r[3].mid(r[3].indexOf(QLatin1Char(' '), 8)); },
                4, "names no choice of option 1"},
            {"a line of megabytes", [&](QStringList& r) { r.insert(first + 5, QStringLiteral("9").repeated(4 * 1024 * 1024)); },
                first + 6, "is longer than 1024 characters", true},
            {"a NUL byte in an option line", [&](QStringList& r) { r[3].insert(9, QChar(0)); }, 4, "holds a NUL byte",
                true},
            {"text after a DOS end mark", [&](QStringList& r) { r.insert(first + 5, QStringLiteral("\x1A")); }, first + 6,
                "holds a DOS end mark (1A)", true},
        };

        p.app.pkvice->findChild<QAction*>(QStringLiteral("romtooptandobj"))->trigger();
        Tpromtooptandobj* w = p.app.promtooptandobj.get();
        Tpdownloadtop* d = p.app.pdownloadtop.get();
        const QString maskFile = korvan::localPath(key("emulatorpath") + QLatin1Char('\\') + key("mask"));
        const QString image = korvan::localPath(kTempTransformPath);
        const QString damaged = folder + QStringLiteral("damaged.rom");
        for (const Damage& damage : damages) {
            QStringList rom = good;
            damage.make(rom);
            QVERIFY(korvan::writeTextLines(damaged, rom));
            const QByteArray options = p.install.read(QStringLiteral("opticselect.dat"));
            const QByteArray selection = p.install.read(QStringLiteral("icselect.dat"));
            const QByteArray mask = bytesOf(maskFile);
            const QStringList body8 = d->lines(QStringLiteral("bodywriteeditbox"));
            const QStringList body4 = d->lines(QStringLiteral("bit4writebox"));
            w->model.cadromeditbox.clear();
            w->sync();
            p.prompter.records.clear();
            p.prompter.answerFile(damaged);
            action(w, "menuromfile")->trigger();
            // (No answer for the object's save dialog: it must not come up.)
            if (!damage.atLoad)
                action(w, "menugenerateandputtosystem")->trigger();

            const QString what = damage.what + QStringLiteral(": ");
            QVERIFY2(p.prompter.count(QStringLiteral("box")) == 1, qPrintable(what + p.prompter.texts().join(QLatin1Char('|')).left(2000)));
            const korvan::ScriptedPrompter::Record* box = p.prompter.last();
            QCOMPARE(box->caption, kRomTextErrorCaption);
            QVERIFY2(box->text.startsWith(damaged + QLatin1Char('\n')), qPrintable(what + box->text.left(500)));
            if (damage.line > 0)
                QVERIFY2(box->text.contains(QStringLiteral("Line %1 of the ROM text, ").arg(damage.line)),
                    qPrintable(what + box->text.left(500)));
            QVERIFY2(box->text.contains(damage.says), qPrintable(what + box->text.left(500)));
            // A box that fits a screen: a short excerpt of the line at most
            // after the file's name (as long as the test's folder makes it).
            const QString told = box->text.mid(damaged.size() + 1);
            QVERIFY2(told.size() < 500 && told.count(QLatin1Char('\n')) < 7, qPrintable(what + box->text.left(500)));
            QCOMPARE(p.prompter.count(QStringLiteral("save")), 0);
            QVERIFY2(!QFileInfo::exists(folder + QStringLiteral("damaged.obj")), qPrintable(what));
            QVERIFY2(!QFileInfo::exists(image), qPrintable(what));
            QCOMPARE(p.install.read(QStringLiteral("opticselect.dat")), options);
            QCOMPARE(p.install.read(QStringLiteral("icselect.dat")), selection);
            QCOMPARE(bytesOf(maskFile), mask);
            QCOMPARE(d->lines(QStringLiteral("bodywriteeditbox")), body8);
            QCOMPARE(d->lines(QStringLiteral("bit4writebox")), body4);
            QVERIFY(w->model.cadopteditbox.isEmpty());
            QVERIFY(w->model.cadobjeditbox.isEmpty());
            // No list holds a line longer than a ROM text's lines.
            for (const QListWidget* list : w->findChildren<QListWidget*>())
                for (int i = 0; i < list->count(); ++i)
                    QVERIFY2(list->item(i)->text().size() <= 1024, qPrintable(what + list->objectName()));
        }

        // The same text whole is taken; so are its harmless forms, and what
        // is saved of each is the same object.
        auto take = [&](const QByteArray& bytes, const QString& name) {
            QVERIFY(korvan::saveFileAtomic(damaged, bytes));
            p.prompter.records.clear();
            p.prompter.answerFile(damaged);
            action(w, "menuromfile")->trigger();
            p.prompter.answerFile(folder + name);
            action(w, "menugenerateandputtosystem")->trigger();
            QVERIFY2(p.prompter.count(QStringLiteral("box")) == 0, qPrintable(name + p.prompter.texts().join(QLatin1Char('|'))));
            QVERIFY(QFileInfo::exists(folder + name));
        };
        const QByteArray clean = korvan::joinLinesCrlf(good);
        take(clean, QStringLiteral("clean.obj"));
        const QByteArray object = bytesOf(folder + QStringLiteral("clean.obj"));
        const QByteArray tree = p.install.read(QStringLiteral("opticselect.dat"));
        QStringList lower = good;
        QStringList blanks = good;
        for (int i = b; i < good.size(); ++i) {
            if (i == b || (i >= first && i <= sum))
                lower[i] = good.at(i).mid(0, 12) + good.at(i).mid(12).toLower();
            blanks[i] = good.at(i) + QStringLiteral("  ");
        }
        const struct {
            const char* name;
            QByteArray bytes;
        } forms[] = {
            {"lower case", korvan::joinLinesCrlf(lower)},
            {"blanks after lines", korvan::joinLinesCrlf(blanks)},
            {"LF line ends", clean.split('\r').join()},
            {"byte-order mark", QByteArray("\xEF\xBB\xBF") + clean},
            {"DOS end mark", clean + QByteArray("\x1A")},
        };
        for (const auto& f : forms) {
            const QString name = QString::fromLatin1(f.name).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".obj");
            take(f.bytes, name);
            QVERIFY2(bytesOf(folder + name) == object, f.name);
            QCOMPARE(p.install.read(QStringLiteral("opticselect.dat")), tree);
        }
    }

    void transferRunningRefusesTheOptions()
    {
        Programmer p;
        Tpromtooptandobj* w = p.app.promtooptandobj.get();
        w->model.cadopteditbox = fileLines(p.samples + QStringLiteral("release.opt"));
        p.app.state.threadstopflags[std::size_t(TransferThread::maskthread)] = 0;
        action(w, "menuoptiontoitemoption")->trigger();
        QCOMPARE(p.prompter.last()->text, kPortTransferRunning);
        QCOMPARE(kf02Option1OnDisk(p.install), 0);
        // An erase does not count.
        p.app.state.threadstopflags[std::size_t(TransferThread::maskthread)] = 1;
        p.app.state.threadstopflags[std::size_t(TransferThread::erasemaskthread)] = 0;
        QVERIFY(p.app.conversionhost->portTransferRunning() == false);
    }

    void transformForTestShowsTheRomText()
    {
        Programmer p;
        QAction* transform = p.app.pkvice->findChild<QAction*>(QStringLiteral("subtransformfortest"));
        QVERIFY(korvan::test::offerHidden(transform));
        transform->trigger();
        Tptransformfortest* w = p.app.ptransformfortest.get();
        QVERIFY(w->isVisible());
        const QString opt = p.samples + QStringLiteral("release.opt");
        p.prompter.answerFile(opt);
        action(w, "menuromfileinput")->trigger();
        QCOMPARE(linesOf(w->transforminputbox), fileLines(opt));
        QCOMPARE(w->transformlistbox, fileLines(opt));
    }
};

KORVAN_TEST_MAIN(RomWindowsTest)
#include "test_builders_romwindows.moc"
