// The IDE's ROM text and the programmer's, for the same object and options,
// say the same thing. A whole emudesk on a copy of the demo assembles the
// chip's sample with random choices of the chip's options, while the chip's
// mask-option file on disk still holds the bytes of the demo's choices (no
// Download ran); its ROM text (saved beside the source after a 4-bit
// assembly, or built by the ROM File window's generate) is, line for line,
// the one rigdesk's "OBJ And OPT To ROM" then builds from the object and
// option files that assembly wrote, all but the board version lines (the
// IDE's carry what its Version window read, none here). Its mask bytes are
// those the programmer's mask-option build writes for the options, also when
// the programmer changed the clock keys or the OTP lock while the IDE ran:
// then the IDE's own saves of the selection tree keep the programmer's keys.
#include "emudesk/icelink/romtext.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/romfileui.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/builders/forms/conversionwindows.h"

#include "../chipfixture.h"
#include "deskrun.h"

#include "chip/romtext/chipkinds.h"
#include "chip/romtext/optionlines.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/boardports.h"
#include "support/programclock.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using korvan::ScriptedPrompter;
using korvan::TreeNode;

namespace {

QStringList fileLines(const QString& path)
{
    QStringList lines;
    KORVAN_EXPECT(korvan::readTextLines(path, lines));
    return lines;
}

QString romMaskBytes(const QStringList& rom)
{
    for (const QString& line : rom)
        if (line.startsWith(QLatin1String("KORVAN_BYTE ")))
            return line.mid(12);
    return QString();
}

// The programmer's "OBJ And OPT To ROM" of the files given (no option file:
// the one the window takes itself, a fixed-option chip's customer file), its
// generate saving to rigPath; prompter holds the boxes it showed.
void programmerBuilds(ScriptedPrompter& prompter, const QString& optionFile, const QString& objectFile,
    const QString& rigPath)
{
    korvan::RecordingLauncher launcher;
    rigdesk::RigdeskApp app(prompter, launcher);
    app.pkvice->show();
    prompter.records.clear();
    app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
    QWidget* w = app.pobjandrom.get();
    auto action = [w](const char* name) { return w->findChild<QAction*>(QLatin1String(name)); };
    if (!optionFile.isEmpty()) {
        prompter.answerFile(optionFile);
        action("menuoptionfile")->trigger();
    }
    prompter.answerFile(objectFile);
    action("menucodefile")->trigger();
    prompter.answerFile(rigPath);
    action("menugenerate8bit")->trigger();
    KORVAN_EXPECT(korvan::test::waitUntil([&] { return action("menugenerate8bit")->isEnabled(); }, 20000));
}

// The selected chip's keys as the installation's selection tree holds them.
QString keyOnDisk(const korvan::test::TestInstall& inst, const char* name)
{
    korvan::Tree tree;
    KORVAN_EXPECT(tree.load(inst.path(QStringLiteral("icselect.dat"))));
    return korvan::keyValue(korvan::findSelectedChip(tree).chipNode, QLatin1String(name));
}

} // namespace

class RomAgreesTest : public QObject {
    Q_OBJECT
private slots:
    void idesRomTextIsTheProgrammers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("afterAssembly");  // the 4-bit back end builds it; else the ROM File window
        QTest::addColumn<int>("seed");
        QTest::addColumn<bool>("keysChangedWhileRunning");  // by the programmer, after the IDE read them
        QTest::newRow("kf02, 4-bit, after the assembly") << 8 << true << 1 << false;
        QTest::newRow("kf02, other choices") << 8 << true << 2 << false;
        QTest::newRow("type 71, 4-bit, its upper ROM rule") << 71 << true << 3 << false;
        QTest::newRow("kw03, 8-bit RISC, ROM File window") << 67 << false << 4 << false;
        QTest::newRow("ki04-31, table assembler, ROM File window") << 31 << false << 5 << false;
        QTest::newRow("kf02, OTP lock changed while the IDE ran") << 8 << true << 6 << true;
        QTest::newRow("ki04-31, clock and OTP lock changed while the IDE ran") << 31 << false << 7 << true;
    }
    void idesRomTextIsTheProgrammers()
    {
        QFETCH(int, type);
        QFETCH(bool, afterAssembly);
        QFETCH(int, seed);
        QFETCH(bool, keysChangedWhileRunning);
        emudesk::test::DeskOnBoard d;
        const korvan::test::TestInstall& inst = d.inst;
        QVERIFY(emudesk::test::selectChip(inst, type));
        // The outside assembler where the installation keeps it.
        inst.installTasm();

        // Random choices in the option tree; the mask-option file is left as
        // the demo's choices give it.
        QList<int> choices;
        {
            korvan::Tree selection;
            korvan::Tree options;
            QVERIFY(selection.load(inst.path(QStringLiteral("icselect.dat"))));
            QVERIFY(options.load(inst.path(QStringLiteral("opticselect.dat"))));
            const TreeNode* chip = korvan::findSelectedChip(selection).chipNode;
            TreeNode* option = korvan::chipAt(options, chip->parent()->index(), chip->index());
            QRandomGenerator random{quint32(seed)};
            for (int i = 0; i < option->childCount(); ++i) {
                choices << int(random.bounded(option->child(i)->childCount()));
                korvan::markChoice(option->child(i), choices.last());
            }
            QVERIFY(korvan::test::saveStateTree(options, inst.path(QStringLiteral("opticselect.dat"))));
        }
        const QString maskFile = korvan::localPath(keyOnDisk(inst, "emulatorpath") + keyOnDisk(inst, "mask"));
        const QByteArray demoMask = inst.read(QDir(inst.home()).relativeFilePath(maskFile));

        // The IDE: the Assembler, and its ROM text.
        QStringList ide;
        {
            d.start(type);
            // As the programmer's clock widgets and OTP lock toggle save them
            // (the IDE's poll of the selection is stopped here): before the
            // assembly that builds the ROM text, or between an assembly and
            // the ROM File window's build.
            const auto programmerChangesKeys = [&inst] {
                korvan::Tree selection;
                QVERIFY(selection.load(inst.path(QStringLiteral("icselect.dat"))));
                TreeNode* chip = korvan::findSelectedChip(selection).chipNode;
                for (const auto& [key, value] : {std::pair{"otplock", "1"}, {"clock source", "1"}, {"clock number", "9"}})
                    if (TreeNode* node = korvan::keyValueNode(chip, QLatin1String(key)))
                        node->setText(QLatin1String(value));
                QVERIFY(korvan::test::saveStateTree(selection, inst.path(QStringLiteral("icselect.dat"))));
            };
            if (keysChangedWhileRunning && afterAssembly)
                programmerChangesKeys();
            QVERIFY(d.assemble());
            d.settle();
            QString path = emudesk::autoromname(korvan::localPath(keyOnDisk(inst, "fileload")));
            if (!afterAssembly) {
                if (keysChangedWhileRunning)
                    programmerChangesKeys();
                QFile::remove(path);
                d.prompter.answerFile(path);
                d.desk->pobjandrom->findChild<QAction*>(QStringLiteral("menugenerate8bit"))->trigger();
                QVERIFY(korvan::test::waitUntil([&d] { return !d.desk->romfileui->building(); }, 20000));
                d.settle();
            }
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
            ide = fileLines(path);
            // The IDE wrote nothing over the mask-option file.
            QCOMPARE(inst.read(QDir(inst.home()).relativeFilePath(maskFile)), demoMask);
            // A save of the program saves the selection tree: with the
            // programmer's keys, not those the IDE read at its start.
            d.item("menusave")->trigger();
            d.settle();
            if (keysChangedWhileRunning) {
                QCOMPARE(keyOnDisk(inst, "otplock"), QStringLiteral("1"));
                QCOMPARE(keyOnDisk(inst, "clock number"), QStringLiteral("9"));
            }
            d.desk->state.runcontrol->abandonruns();
            d.settle();
            d.desk.reset();
        }

        // The programmer, from the object and option files the assembly
        // wrote (their keys are the IDE's).
        ScriptedPrompter prompter;
        const QString rigPath = inst.path(QStringLiteral("programmer.rom"));
        programmerBuilds(prompter, korvan::localPath(keyOnDisk(inst, "confirmletteroption")),
            korvan::localPath(keyOnDisk(inst, "confirmletterbody")), rigPath);
        QCOMPARE(prompter.count(QStringLiteral("box")), 0);
        const QStringList rig = fileLines(rigPath);

        QCOMPARE(ide.size(), rig.size());
        QCOMPARE(ide.mid(0, ide.size() - 3), rig.mid(0, rig.size() - 3));
        QCOMPARE(ide.mid(ide.size() - 3),
            (QStringList{"Board SW Version ", "Board HW Version ", "Board Xilinx Version "}));
        // The mask bytes are the options' own: the file the programmer's
        // build now wrote for them (the option file put them to the system).
        QString built = fileLines(maskFile).value(1).mid(9, 16);
        if (type == 71 && choices.value(3) == 2)
            built.replace(0, 2, korvan::inttohex2(korvan::hextobyte(built.left(2)) & 0xF7));
        QCOMPARE(romMaskBytes(ide), built);
    }

    // The chips whose option text the maker fixed (their customer option
    // file): the ROM File window opened before an assembly and kept open
    // across it builds what one opened after the assembly builds, and what
    // the programmer's "OBJ And OPT To ROM" builds of the same object: the
    // customer file's option lines when the chip's options choose what it
    // says, the same refusal when they do not. The 4-bit ones' ROM text built
    // after the assembly follows the same rule.
    void fixedOptionChipsBuildFromTheCustomerFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("optionsAgree"); // the option tree chooses what the customer file says
        for (const int type : {19, 36, 38, 39})
            for (const bool agree : {true, false})
                QTest::addRow("type %d, options %s", type, agree ? "as the customer file" : "other")
                    << type << agree;
    }
    void fixedOptionChipsBuildFromTheCustomerFile()
    {
        QFETCH(int, type);
        QFETCH(bool, optionsAgree);
        emudesk::test::DeskOnBoard d;
        const korvan::test::TestInstall& inst = d.inst;
        QVERIFY(emudesk::test::selectChip(inst, type));
        inst.installTasm();
        const QStringList customer = fileLines(korvan::localPath(korvan::customerOptionFile(type)));
        QVERIFY(customer.size() > 2);
        // The option tree: the choices the customer file names, or one of
        // them changed.
        {
            korvan::Tree selection;
            korvan::Tree options;
            QVERIFY(selection.load(inst.path(QStringLiteral("icselect.dat"))));
            QVERIFY(options.load(inst.path(QStringLiteral("opticselect.dat"))));
            const TreeNode* chip = korvan::findSelectedChip(selection).chipNode;
            TreeNode* option = korvan::chipAt(options, chip->parent()->index(), chip->index());
            const rigdesk::OptionReading reading = rigdesk::readOptionChoices(customer, type, rigdesk::optionItems(option));
            QVERIFY2(reading.ok(), qPrintable(reading.why));
            QCOMPARE(reading.choices.size(), option->childCount());
            bool changed = optionsAgree;
            for (int i = 0; i < option->childCount(); ++i) {
                int choice = reading.choices.at(i);
                if (!changed && option->child(i)->childCount() > 1) {
                    choice = (choice + 1) % option->child(i)->childCount();
                    changed = true;
                }
                korvan::markChoice(option->child(i), choice);
            }
            QVERIFY(changed);
            QVERIFY(korvan::test::saveStateTree(options, inst.path(QStringLiteral("opticselect.dat"))));
        }
        const QString autorom = emudesk::autoromname(korvan::localPath(keyOnDisk(inst, "fileload")));
        QFile::remove(autorom);

        d.start(type);
        QAction* generate = d.desk->pobjandrom->findChild<QAction*>(QStringLiteral("menugenerate8bit"));
        // What a Generate of the window builds: the ROM text saved, or the
        // refusal in the error window.
        const auto build = [&d, generate](const QString& path) {
            d.desk->perrorice->clearIceErrors();
            d.prompter.answerFile(path);
            generate->trigger();
            KORVAN_EXPECT(korvan::test::waitUntil([&d] { return !d.desk->romfileui->building(); }, 20000));
            d.settle();
            QStringList lines;
            if (QFileInfo::exists(path))
                KORVAN_EXPECT(korvan::readTextLines(path, lines));
            return std::pair{lines, d.desk->perrorice->lines().join('\n')};
        };

        // The window opened before the assembly, and kept open across it.
        d.item("menuobjandrom")->trigger();
        QVERIFY(d.desk->pobjandrom->isVisible());
        QVERIFY(d.assemble());
        d.settle();
        const auto kept = build(inst.path(QStringLiteral("kept.rom")));
        // Opened after the assembly.
        d.item("menuobjandrom")->trigger();
        const auto after = build(inst.path(QStringLiteral("after.rom")));
        QCOMPARE(kept.first, after.first);
        QCOMPARE(kept.second, after.second);
        const int n = int(customer.size()) - 1;
        if (optionsAgree) {
            QCOMPARE(kept.first.mid(0, n), customer.mid(0, n));
            QCOMPARE(kept.second, QString());
        } else {
            QVERIFY(kept.first.isEmpty());
            QVERIFY2(kept.second.contains(QStringLiteral("customer option file, fixed by the maker")),
                qPrintable(kept.second));
        }
        // The 4-bit chips' ROM text built after the assembly: the same.
        if (keyOnDisk(inst, "bodytype") == QLatin1String("2")) {
            QCOMPARE(QFileInfo::exists(autorom), optionsAgree);
            if (optionsAgree)
                QCOMPARE(fileLines(autorom), kept.first);
        }
        d.desk->state.runcontrol->abandonruns();
        d.settle();
        d.desk.reset();

        // The programmer, of the object the assembly wrote.
        ScriptedPrompter prompter;
        const QString rigPath = inst.path(QStringLiteral("programmer.rom"));
        programmerBuilds(prompter, QString(), korvan::localPath(keyOnDisk(inst, "confirmletterbody")), rigPath);
        if (optionsAgree) {
            QCOMPARE(prompter.count(QStringLiteral("box")), 0);
            const QStringList rig = fileLines(rigPath);
            QCOMPARE(rig.mid(0, rig.size() - 3), kept.first.mid(0, kept.first.size() - 3));
        } else {
            QVERIFY(!QFileInfo::exists(rigPath));
            QCOMPARE(prompter.count(QStringLiteral("box")), 1);
            QVERIFY2(prompter.last()->text.startsWith(kept.second), qPrintable(prompter.last()->text));
        }
    }
};

KORVAN_TEST_MAIN(RomAgreesTest)
#include "test_shell_forms_romagrees.moc"
