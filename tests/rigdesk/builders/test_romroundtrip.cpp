// The table that proves a ROM text is its chip's own, whole, and says one
// thing. For every demo chip, every option moved to each of its choices (the
// others on their first): the programmer's Download builds the mask-option
// bytes from the option tree; the option file is the one the IDE's
// Assembler writes from that tree (the maker's customer file for the chips
// whose options are fixed); "OBJ And OPT To ROM" builds the ROM text, "ROM
// To OPT And  OBJ" puts it to the system, "OBJ And OPT To ROM" builds it
// again from what came back. The ROM text's mask bytes are the ones Download
// built from the user's choices, the option tree comes back as the user set
// it, and the second ROM text is the first byte for byte. A fixed option text
// that says otherwise than the option tree builds nothing. And so with random
// choices of every option, with no Download before: the mask-option file on
// disk is then not what the choices give, and the ROM text's bytes are still
// the choices' own.
//
// And every chip's ROM text offered to another chip of each body kind is
// refused with nothing changed on disk.
//
// The windows' logic runs headless here (the forms add nothing to these
// paths; RomWindowsTest runs them through the program's own windows).
#include "rigdesk/builders/maskbuilder.h"
#include "rigdesk/builders/objandrom.h"
#include "rigdesk/builders/romtooptandobj.h"
#include "romconvtestsupport.h"

#include "chip/romtext/chipkinds.h"
#include "emudesk/asm4/optionfile.h"
#include "shared/hextext.h"
#include "shared/selectiontree.h"
#include "support/testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

using namespace rigdesk;
using romtest::boxes;
using romtest::FakeHost;
using romtest::markers;
using romtest::readBytes;
using romtest::readLines;

namespace {

// The programmer's shell as the ROM windows see it, with the mask-option
// build that its Download and its re-run chip selection make.
//
// The trees stay in memory (the windows' logic reads them there): their
// files are not written, which the table would otherwise do some ten
// thousand times; the programmer's own saves are RomWindowsTest's.
class Programmer : public FakeHost {
public:
    Programmer(korvan::test::TestInstall& install, romtest::Place place) : FakeHost(install, place) {}
    bool saveSelectionTree(const QString&, const QList<korvan::FileBytes>& files) override
    {
        ++selectionSaves;
        if (!files.isEmpty() && !korvan::saveFilesTogether(files, nullptr))
            return false;
        return true;
    }
    bool saveOptionChange(const QString&, const QList<korvan::FileBytes>& files) override
    {
        ++optionSaves;
        if (!files.isEmpty() && !korvan::saveFilesTogether(files, nullptr))
            return false;
        return true;
    }

    // Download: the mask-option file built from the chip's options.
    void download()
    {
        MaskBuildInput in;
        in.chiptype = type;
        in.selectedchipnode = chip;
        in.options = ChipOptions(options, optionChip);
        in.otplockflag = korvan::keyValue(chip, QStringLiteral("otplock")) == QLatin1String("0") ? 0 : 1;
        in.touchprogramonvalue = touch;
        in.saveselecttree = [this] { return saveSelectionTree({}, {}); };
        (void)buildmaskoption(in, state, prompts); // what it tells goes to the prompter, which the test reads
    }
    void reselectKeepingLists() override
    {
        FakeHost::reselectKeepingLists();
        if (downloadOnReselect)
            download();
    }
    MaskBuilderState state;
    // Whether the chip selection that follows an option file's load builds
    // the mask-option file (as the programmer's does), or leaves it as it
    // lies: a ROM text must not take its bytes from there either way.
    bool downloadOnReselect = true;
};

// Runs the ROM window's generate and waits for its thread.
bool build(ObjAndRom& rom)
{
    QSignalSpy finished(&rom, &ObjAndRom::buildFinished);
    rom.menugenerate8bitClick();
    return korvan::test::waitUntil([&] { return finished.count() > 0; }, 30000);
}

QString key(const korvan::TreeNode* chip, const char* name)
{
    return korvan::keyValue(chip, QLatin1String(name));
}

// The eight option bytes of the mask-option file (line 1, characters 10-25).
QString maskBytes(const Programmer& host)
{
    return readLines(host.dataPath(QStringLiteral("mask"))).value(1).mid(9, 16);
}

// The code-option table of the chip's assembler.
emudesk::asm4::CodeOptionTable optionTable(const korvan::TreeNode* chip)
{
    if (key(chip, "bodytype") == QLatin1String("1"))
        return emudesk::asm4::CodeOptionTable::Outside;
    return key(chip, "cpu8bit") == QLatin1String("true") ? emudesk::asm4::CodeOptionTable::Risc8
                                                          : emudesk::asm4::CodeOptionTable::FourBit;
}

struct DemoChip {
    QString name;
    int type = 0;
    romtest::Place place;
    QString body;      // "4-bit", "8-bit table", "8-bit RISC"
    QString cadTitle;  // its CAD information file's first line
    int options = 0;
};

QList<DemoChip> demoChips()
{
    korvan::Tree selection;
    KORVAN_EXPECT(selection.load(korvan::test::demoFolder() + QStringLiteral("/icselect.dat")));
    korvan::Tree options;
    KORVAN_EXPECT(options.load(korvan::test::demoFolder() + QStringLiteral("/opticselect.dat")));
    QList<DemoChip> out;
    for (int g = 0; g < selection.first()->childCount(); ++g)
        for (int c = 0; c < selection.first()->child(g)->childCount(); ++c) {
            const korvan::TreeNode* chip = selection.first()->child(g)->child(c);
            DemoChip d;
            d.name = chip->text();
            d.type = key(chip, "confirmid").toInt();
            d.place = {g, c};
            d.body = key(chip, "bodytype") == QLatin1String("1") ? QStringLiteral("8-bit table")
                     : key(chip, "cpu8bit") == QLatin1String("true") ? QStringLiteral("8-bit RISC")
                                                                     : QStringLiteral("4-bit");
            const QString folder = key(chip, "emulatorpath").section(QStringLiteral("KORVAN ICE\\"), 1);
            d.cadTitle = readLines(korvan::test::demoFolder() + QLatin1Char('/')
                                   + QString(folder + key(chip, "cadfile")).replace(QLatin1Char('\\'), QLatin1Char('/')))
                             .value(0);
            d.options = korvan::chipAt(options, g, c)->childCount();
            out << d;
        }
    return out;
}

// The option text of the chip's options as the IDE's Assembler writes it.
QStringList assemblerOptionText(const Programmer& host)
{
    return emudesk::asm4::optionFileLines(readLines(host.dataPath(QStringLiteral("optioncad"))), host.optionChip,
        host.type.toInt(), optionTable(host.chip));
}

// The ROM text's "KORVAN_BYTE " value.
QString romMaskBytes(const QStringList& rom)
{
    for (const QString& line : rom)
        if (line.startsWith(QLatin1String("KORVAN_BYTE ")))
            return line.mid(12);
    return QString();
}

// The hash of every file a refused ROM text could touch: the trees, the
// programs' object image and scratch copy, the files beside the ROM text
// (where its object would be saved), the chip's data folder (its
// mask-option file among them) and its project folder.
QMap<QString, QByteArray> fileHashes(const QString& home, const QStringList& folders)
{
    QMap<QString, QByteArray> out;
    auto add = [&out, &home](const QString& path) {
        if (QFileInfo(path).isFile())
            out.insert(QDir(home).relativeFilePath(path),
                QCryptographicHash::hash(readBytes(path), QCryptographicHash::Sha256));
    };
    for (const char* name : {"icselect.dat", "icselectend.dat", "opticselect.dat", "temptransform.obj", "cad4bitfile.rom"})
        add(home + QLatin1Char('/') + QLatin1String(name));
    for (const QString& folder : folders)
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            add(folder + QLatin1Char('/') + name);
    return out;
}

} // namespace

class RomRoundTripTest : public QObject {
    Q_OBJECT
    // One copy of the demo installation for every row: a row writes only
    // its own chip's mask-option file and files of its own names.
    std::unique_ptr<korvan::test::TestInstall> m_install;

    // A row for each demo chip of this shard, by its place in the selection
    // tree.
    static void demoChipRows()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("place");
        int row = 0;
        for (const DemoChip& d : demoChips()) {
            if (!korvan::test::inShard(row++))
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1 (type %2)").arg(d.name).arg(d.type)))
                << d.place.group << d.place.chip;
        }
    }

private slots:
    void initTestCase() { m_install = std::make_unique<korvan::test::TestInstall>(); }
    void cleanupTestCase() { m_install.reset(); }

    void everyChoiceOfEveryChipRoundTrips_data() { demoChipRows(); }
    void everyChoiceOfEveryChipRoundTrips()
    {
        QFETCH(int, group);
        QFETCH(int, place);
        korvan::test::TestInstall& install = *m_install;
        Programmer host(install, {group, place});
        const int type = host.type.toInt();
        host.touch = key(host.chip, "touchprogramon");
        const bool fixed = korvan::downloadedByProgrammer(type, host.touch);
        const bool touchBody = korvan::touchPadOptionChip(type, host.touch);
        const QString samples = install.path(QStringLiteral("SAMPLES/row/"));
        QVERIFY(QDir().mkpath(samples));
        const QString object = host.keyPath(QStringLiteral("confirmletterbody"));
        const QStringList optionTemplate = readLines(host.dataPath(QStringLiteral("optioncad")));

        // The option of each row on each choice (the first row: every
        // option on its first choice).
        QList<QPair<int, int>> rows{{-1, 0}};
        for (int k = 0; k < host.optionChip->childCount(); ++k)
            for (int c = 1; c < host.optionChip->child(k)->childCount(); ++c)
                rows << qMakePair(k, c);
        int built = 0;
        for (const auto& [k, c] : rows) {
            const QString what = QStringLiteral("option %1 on choice %2: ").arg(k + 1).arg(c + 1);
            host.prompts.records.clear();
            QList<int> expected;
            for (int i = 0; i < host.optionChip->childCount(); ++i) {
                korvan::markChoice(host.optionChip->child(i), i == k ? c : 0);
                expected << (i == k ? c : 0);
            }
            QVERIFY(host.saveOptionChange({}, {}));
            host.download();
            const QString mask = maskBytes(host);

            // The option text: the Assembler's option file of these choices,
            // or the chip's fixed customer option file.
            ObjAndRom first(host);
            if (fixed) {
                first.objandopttoromClick();
            } else {
                const QStringList opt =
                    emudesk::asm4::optionFileLines(optionTemplate, host.optionChip, type, optionTable(host.chip));
                // Every line of the template is there, in its order.
                QCOMPARE(opt.size(), optionTemplate.size());
                QVERIFY(korvan::writeTextLines(samples + QStringLiteral("row.opt"), opt));
                host.prompts.answerFile(samples + QStringLiteral("row.opt"));
                first.menuoptionfileClick();
            }
            if (!touchBody) {
                host.prompts.answerFile(object);
                first.menucodefileClick();
            }
            QVERIFY2(boxes(host.prompts).isEmpty(), qPrintable(what + boxes(host.prompts).join(QLatin1Char('\n'))));
            QCOMPARE(markers(host.optionChip), expected);

            const QString firstRom = samples + QStringLiteral("first.rom");
            QFile::remove(firstRom);
            const bool refused = fixed && c != 0;
            if (!refused)
                host.prompts.answerFile(firstRom);
            QVERIFY(build(first));
            if (refused) {
                // The maker's option text chooses the first choice of every
                // option: a ROM text of it would contradict the mask bytes.
                QVERIFY2(!first.lastResult().ok(), qPrintable(what + QStringLiteral("built")));
                QCOMPARE(host.prompts.count(QStringLiteral("box")), 1);
                QCOMPARE(host.prompts.last()->caption, QStringLiteral("ROM build error"));
                QVERIFY2(host.prompts.last()->text.contains(QStringLiteral("the option tree has choice %1, \"%2\"")
                                                                .arg(c + 1)
                                                                .arg(host.optionChip->child(k)->child(c)->text())),
                    qPrintable(what + host.prompts.last()->text));
                QVERIFY(!QFileInfo::exists(firstRom));
                continue;
            }
            QVERIFY2(first.lastResult().ok(), qPrintable(what + first.lastResult().error));
            QVERIFY2(boxes(host.prompts).isEmpty(), qPrintable(what + boxes(host.prompts).join(QLatin1Char('\n'))));
            const QStringList rom = readLines(firstRom);
            // The ROM text's mask bytes are those of the user's choices. (Chip
            // type 71 with its option 4 on the third choice alone clears bit
            // 3 of the first byte in the ROM text's copy.)
            QString romMask = mask;
            if (type == 71 && expected.value(3) == 2)
                romMask.replace(0, 2, korvan::inttohex2(korvan::hextobyte(mask.left(2)) & 0xF7));
            QVERIFY2(rom.contains(QStringLiteral("KORVAN_BYTE ") + romMask), qPrintable(what + romMask));

            // Back: put to the system, the object saved beside it.
            host.prompts.records.clear();
            RomToOptAndObj back(host);
            host.prompts.answerFile(firstRom);
            back.menuromfileClick();
            host.prompts.answerFile(samples + QStringLiteral("back.obj"));
            QVERIFY2(back.putRomToSystem(), qPrintable(what + boxes(host.prompts).join(QLatin1Char('\n'))));
            QCOMPARE(markers(host.optionChip), expected);
            QCOMPARE(maskBytes(host), mask);

            // And the ROM text again from what came back.
            ObjAndRom again(host);
            if (fixed) {
                again.objandopttoromClick();
            } else {
                host.prompts.answerFile(samples + QStringLiteral("back.opt"));
                back.menusaveasoptClick();
                host.prompts.answerFile(samples + QStringLiteral("back.opt"));
                again.menuoptionfileClick();
            }
            if (!touchBody) {
                host.prompts.answerFile(samples + QStringLiteral("back.obj"));
                again.menucodefileClick();
            }
            const QString secondRom = samples + QStringLiteral("second.rom");
            host.prompts.answerFile(secondRom);
            QVERIFY(build(again));
            QVERIFY2(again.lastResult().ok(), qPrintable(what + again.lastResult().error));
            QVERIFY2(boxes(host.prompts).isEmpty(), qPrintable(what + boxes(host.prompts).join(QLatin1Char('\n'))));
            QCOMPARE(markers(host.optionChip), expected);
            QVERIFY2(readBytes(secondRom) == readBytes(firstRom), qPrintable(what + QStringLiteral("second ROM text differs")));
            ++built;
        }
        QVERIFY(built > 0);
        // The chip's mask-option file as its first choices build it, for
        // the rows after this one.
        for (int i = 0; i < host.optionChip->childCount(); ++i)
            korvan::markChoice(host.optionChip->child(i), 0);
        host.download();
    }

    // Random choices of every option of every demo chip (six draws a chip),
    // the fixed-option chips' included (their customer option file then holds the choices),
    // with no Download before and no build of the mask-option file when the
    // option file is loaded: the file on disk holds the bytes of other
    // choices. "OBJ And OPT To ROM" builds the ROM text, whose mask bytes are
    // the ones the mask-option build then gives for the same options; "ROM
    // To OPT And  OBJ" puts it to the system, and "OBJ And OPT To ROM" again
    // gives the same ROM text byte for byte.
    void randomChoicesRoundTripWithoutADownload_data() { demoChipRows(); }
    void randomChoicesRoundTripWithoutADownload()
    {
        QFETCH(int, group);
        QFETCH(int, place);
        korvan::test::TestInstall& install = *m_install;
        Programmer host(install, {group, place});
        host.downloadOnReselect = false;
        const int type = host.type.toInt();
        host.touch = key(host.chip, "touchprogramon");
        const bool fixed = korvan::downloadedByProgrammer(type, host.touch);
        const bool touchBody = korvan::touchPadOptionChip(type, host.touch);
        const QString samples = install.path(QStringLiteral("SAMPLES/random/"));
        QVERIFY(QDir().mkpath(samples));
        const QString object = host.keyPath(QStringLiteral("confirmletterbody"));
        const QString customer = korvan::localPath(korvan::customerOptionFile(type));
        const QStringList customerLines = fixed ? readLines(customer) : QStringList();
        // The chip's files as the demo ships them again, for the rows after
        // this one, however this one ends.
        const auto restore = qScopeGuard([&] {
            if (fixed)
                (void)korvan::writeTextLines(customer, customerLines); // a failed write shows in the rows after this one
            for (int i = 0; i < host.optionChip->childCount(); ++i)
                korvan::markChoice(host.optionChip->child(i), 0);
            host.download();
        });
        // (A chip without options has one choice of them: the bytes its body
        // starts with.)
        const int trials = host.optionChip->childCount() > 0 ? 6 : 1;
        for (int trial = 0; trial < trials; ++trial) {
            QRandomGenerator random(quint32(type * 1000 + trial));
            QList<int> choices;
            for (int i = 0; i < host.optionChip->childCount(); ++i) {
                choices << int(random.bounded(host.optionChip->child(i)->childCount()));
                korvan::markChoice(host.optionChip->child(i), choices.last());
            }
            // The option text: the IDE Assembler's option file of these
            // choices; for the fixed-option chips their customer option file
            // with each option's line the chosen choice's text (the option
            // tree's choices are the file's lines), whose choices, as far as
            // its lines can tell them, the option tree then holds.
            QStringList text = assemblerOptionText(host);
            if (fixed) {
                text = customerLines;
                const int at = firstOptionLine(text, type, int(choices.size()));
                for (int i = 0; i < choices.size(); ++i)
                    text[at + i] = host.optionChip->child(i)->child(choices.at(i))->text();
            }
            const OptionReading reading = readOptionChoices(text, type, optionItems(host.optionChip));
            QVERIFY2(reading.ok(), qPrintable(reading.why));
            if (fixed) {
                choices = reading.choices;
                for (int i = 0; i < choices.size(); ++i)
                    korvan::markChoice(host.optionChip->child(i), choices.at(i));
            }
            QCOMPARE(reading.choices, choices);
            const QString what = QStringLiteral("trial %1, choices %2: ").arg(trial).arg(
                [&] { QStringList c; for (int x : choices) c << QString::number(x); return c.join(QLatin1Char(',')); }());
            host.prompts.records.clear();

            ObjAndRom first(host);
            if (fixed) {
                QVERIFY(korvan::writeTextLines(customer, text));
                first.objandopttoromClick();
            } else {
                QVERIFY(korvan::writeTextLines(samples + QStringLiteral("random.opt"), text));
                host.prompts.answerFile(samples + QStringLiteral("random.opt"));
                first.menuoptionfileClick();
            }
            if (!touchBody) {
                host.prompts.answerFile(object);
                first.menucodefileClick();
            }
            QVERIFY2(boxes(host.prompts).isEmpty(), qPrintable(what + boxes(host.prompts).join(QLatin1Char('\n'))));
            QCOMPARE(markers(host.optionChip), choices);
            const QString firstRom = samples + QStringLiteral("first.rom");
            host.prompts.answerFile(firstRom);
            QVERIFY(build(first));
            QVERIFY2(first.lastResult().ok(), qPrintable(what + first.lastResult().error));
            const QStringList rom = readLines(firstRom);

            // The mask-option build of the same options.
            host.download();
            QString mask = maskBytes(host);
            if (type == 71 && choices.value(3) == 2)
                mask.replace(0, 2, korvan::inttohex2(korvan::hextobyte(mask.left(2)) & 0xF7));
            QVERIFY2(romMaskBytes(rom) == mask, qPrintable(what + romMaskBytes(rom) + QStringLiteral(" != ") + mask));

            // Back to the system, another choice of every option first.
            for (int i = 0; i < host.optionChip->childCount(); ++i)
                korvan::markChoice(host.optionChip->child(i), (choices.at(i) + 1) % host.optionChip->child(i)->childCount());
            RomToOptAndObj back(host);
            host.prompts.answerFile(firstRom);
            back.menuromfileClick();
            host.prompts.answerFile(samples + QStringLiteral("back.obj"));
            QVERIFY2(back.putRomToSystem(), qPrintable(what + boxes(host.prompts).join(QLatin1Char('\n'))));
            QCOMPARE(markers(host.optionChip), choices);

            ObjAndRom again(host);
            if (fixed) {
                again.objandopttoromClick();
            } else {
                host.prompts.answerFile(samples + QStringLiteral("back.opt"));
                back.menusaveasoptClick();
                host.prompts.answerFile(samples + QStringLiteral("back.opt"));
                again.menuoptionfileClick();
            }
            if (!touchBody) {
                host.prompts.answerFile(samples + QStringLiteral("back.obj"));
                again.menucodefileClick();
            }
            const QString secondRom = samples + QStringLiteral("second.rom");
            host.prompts.answerFile(secondRom);
            QVERIFY(build(again));
            QVERIFY2(again.lastResult().ok(), qPrintable(what + again.lastResult().error));
            QVERIFY2(boxes(host.prompts).isEmpty(), qPrintable(what + boxes(host.prompts).join(QLatin1Char('\n'))));
            QVERIFY2(readBytes(secondRom) == readBytes(firstRom), qPrintable(what + QStringLiteral("second ROM text differs")));
        }
    }

    // Every chip's own ROM text offered to another chip of each body kind
    // (one as like it as the demo has: the same CAD title, else as many
    // options): one box names the file, the line and both chips, and no
    // file of the installation changes.
    void anotherChipsRomTextIsRefused_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("place");
        QTest::addColumn<QList<int>>("targets");  // group, place, group, place ...
        const QList<DemoChip> chips = demoChips();
        int row = 0;
        for (const DemoChip& d : chips) {
            if (!korvan::test::inShard(row++))
                continue;
            QList<int> targets;
            QStringList names;
            for (const QString& body : {QStringLiteral("4-bit"), QStringLiteral("8-bit table"), QStringLiteral("8-bit RISC")}) {
                const DemoChip* best = nullptr;
                auto score = [&d](const DemoChip& o) {
                    return (o.cadTitle == d.cadTitle ? 4 : 0) + (o.options == d.options ? 2 : 0) + (o.type > d.type ? 1 : 0);
                };
                for (const DemoChip& o : chips)
                    if (o.body == body && o.name != d.name && (!best || score(o) > score(*best)))
                        best = &o;
                targets << best->place.group << best->place.chip;
                names << best->name;
            }
            QTest::newRow(qPrintable(QStringLiteral("%1 to %2").arg(d.name, names.join(QStringLiteral(", ")))))
                << d.place.group << d.place.chip << targets;
        }
    }
    void anotherChipsRomTextIsRefused()
    {
        QFETCH(int, group);
        QFETCH(int, place);
        QFETCH(QList<int>, targets);
        korvan::test::TestInstall& install = *m_install;
        Programmer host(install, {group, place});
        host.touch = key(host.chip, "touchprogramon");
        const QString madeFor = host.chip->text();
        const QString cadTitle = readLines(host.dataPath(QStringLiteral("cadfile"))).value(0);

        // The chip's own ROM text, from its own files.
        ObjAndRom own(host);
        own.objandopttoromClick();
        if (own.menuoptionfileEnabled) {
            host.prompts.answerFile(host.keyPath(QStringLiteral("confirmletteroption")));
            own.menuoptionfileClick();
        }
        if (own.menucodefileEnabled) {
            host.prompts.answerFile(host.keyPath(QStringLiteral("confirmletterbody")));
            own.menucodefileClick();
        }
        const QString rom = install.path(QStringLiteral("offered.rom"));
        host.prompts.answerFile(rom);
        QVERIFY(build(own));
        QVERIFY2(own.lastResult().ok(), qPrintable(own.lastResult().error));

        for (int i = 0; i + 1 < targets.size(); i += 2) {
            host.choose({targets.at(i), targets.at(i + 1)});
            host.touch = key(host.chip, "touchprogramon");
            const QString target = host.chip->text();
            const QStringList folders = {install.home(),
                QFileInfo(host.dataPath(QStringLiteral("mask"))).path(),
                QFileInfo(host.keyPath(QStringLiteral("fileload"))).path()};
            const QMap<QString, QByteArray> before = fileHashes(install.home(), folders);
            const QList<int> options = markers(host.optionChip);
            host.prompts.records.clear();
            RomToOptAndObj back(host);
            host.prompts.answerFile(rom);
            back.menuromfileClick();
            // (No answer for the object's save dialog: it must not come up.)
            QVERIFY2(!back.putRomToSystem(), qPrintable(target));
            QCOMPARE(host.prompts.count(QStringLiteral("box")), 1);
            QCOMPARE(host.prompts.count(QStringLiteral("save")), 0);
            const QString text = host.prompts.last()->text;
            QCOMPARE(host.prompts.last()->caption, kRomTextErrorCaption);
            QVERIFY2(text.startsWith(rom + QStringLiteral("\nLine ")), qPrintable(text));
            // Both chips named: the selected one, and the one the ROM text's
            // CAD information names (when they differ).
            QVERIFY2(text.contains(target), qPrintable(text));
            if (!cadTitle.startsWith(host.chip->text().toUpper() + QLatin1Char(' ')))
                QVERIFY2(text.contains(cadTitle.section(QLatin1Char(' '), 0, 0)), qPrintable(madeFor + ": " + text));
            QCOMPARE(fileHashes(install.home(), folders), before);
            QCOMPARE(markers(host.optionChip), options);
            QVERIFY(host.bodyLines.isEmpty());
        }
    }
};

KORVAN_TEST_MAIN(RomRoundTripTest)
#include "test_romroundtrip.moc"
