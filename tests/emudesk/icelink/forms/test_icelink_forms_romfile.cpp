// The ROM File window in a whole emudesk on a private installation (demo
// chip kf02, chip type 8, a 4-bit body): its layout, the first-use reset of
// "Obj and Opt to Generate Rom File", the customer option files of the IR and
// touch-pad chips, the generate item's empty-list messages, and builds saved
// through the dialog and automatically after an assembly; the touch-pad
// chips' memory read before the build, a sub-body chip's start address, an
// object without its end record, and the options of a HEX import.
#include "emudesk/icelink/objtransfer.h"
#include "emudesk/icelink/romtext.h"
#include "chip/romtext/chipkinds.h"
#include "shared/installfolder.h"
#include "emudesk/icelink/versionread.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/romfileui.h"

#include "../../shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"

#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

using namespace emudesk;
using korvan::ScriptedPrompter;

namespace {

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// (The option text of a build is the chip's own option file: a ROM text is
// built only of an option text laid out as the chip's that chooses what its
// option tree chooses.)
const QStringList kObject = {"", "@0000  0001  0002  0003  0004  0005  0006  0007  0008"};

const QString kKi04bCustomer = QStringLiteral("IR/KI04B/ki04Bcustomer.opt");

struct Desk {
    Desk() : boards(boardsim::BoardMode::Download), board(boards.shared(1)) {}
    ~Desk()
    {
        if (desk)
            settle();
    }
    // The chip of the type becomes the selected one (before start).
    void select(int chiptype) { QVERIFY(test::selectChip(inst, chiptype)); }
    void start()
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        // What the start-up began on the board ends before the test presses
        // anything.
        settle();
        rom = desk->pobjandrom;
        prompter.clear();
    }
    // The commands' end, as the windows see it.
    void settle() { test::waitCommandsEnded(*desk); }
    QAction* action(QWidget* w, const char* name) const { return w->findChild<QAction*>(QLatin1String(name)); }
    QTextEdit* edit(QWidget* w, const char* name) const { return w->findChild<QTextEdit*>(QLatin1String(name)); }
    void fillLists(const QStringList& option, const QStringList& object)
    {
        desk->pwatchcadx->tempedit()->setPlainText(option.join('\n'));
        rom->cadsourceeditbox()->clear();
        rom->cadsourceeditbox()->addItems(object);
    }
    void generate()
    {
        action(rom, "menugenerate8bit")->trigger();
        QVERIFY(korvan::test::waitUntil([this] { return !desk->romfileui->building(); }, 10000));
    }
    // Type 19's ROM window opened on the maker's customer option file
    // holding C0..C2.
    void openForKi04b()
    {
        QDir(inst.home()).mkpath("IR/KI04B");
        QVERIFY(korvan::writeTextLines(inst.path(kKi04bCustomer), {"C0", "C1", "C2", "END"}));
        desk->state.chiptype = 19;
        desk->pmainwin->item("menuobjandrom")->trigger();
    }
    korvan::TreeNode* chip() const { return desk->state.selectedchipnode; }
    Tpobjdownloadform* form() const { return desk->pobjdownloadform; }
    // The selected chip's own option file (the maker's customer option file
    // for the chips whose option text is fixed).
    QStringList chipOption() const
    {
        const int type = korvan::keyValue(chip(), "confirmid").toInt();
        const QString path = korvan::downloadedByProgrammer(type, korvan::keyValue(chip(), "touchprogramon"))
            ? korvan::customerOptionFile(type)
            : korvan::keyValue(chip(), "confirmletteroption");
        QStringList lines;
        KORVAN_EXPECT(korvan::readTextLines(korvan::localPath(path), lines));
        return lines;
    }
    QStringList errors() const { return desk->perrorice->lines(); }
    // The Version window's read of the board's record 01..10.
    void readVersion()
    {
        QByteArray record;
        for (int i = 1; i <= 16; ++i)
            record.append(char(i));
        board->poke(boardsim::Space::Flash2, 6 * 0x10000, record);
        Tpversionup* v = desk->pversionup;
        v->subuploadiceordownloadversion()->trigger();
        QVERIFY(korvan::test::waitUntil([this, v] {
            return !desk->romfileui->versionread()->running() && v->subuploadiceordownloadversion()->isEnabled();
        }, 10000));
        settle();
    }
    // The three board version lines of a ROM text built now (not saved).
    QStringList builtVersionLines()
    {
        fillLists(chipOption(), kObject);
        prompter.answerFile(QString());
        generate();
        QStringList built;
        for (int i = 0; i < rom->cadmapeditbox()->count(); ++i)
            built.append(rom->cadmapeditbox()->item(i)->text());
        return built.mid(built.size() - 3);
    }

    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<boardsim::BoardModel> board;
    std::unique_ptr<Emudesk> desk;
    Tpobjandrom* rom = nullptr;
};

} // namespace

class RomFileWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The layout; the first call clears the error window and the Version
    // window's read-back texts, later calls leave them.
    void layoutAndFirstUse()
    {
        Desk d;
        d.start();
        Tpobjandrom* w = d.rom;
        QCOMPARE(w->windowTitle(), QStringLiteral("ROM File"));
        QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(d.action(w, "menugenerate8bit")->text(),
            QStringLiteral("Generate .Rom After Assembler (Reassembler if mask options change)  "));
        QCOMPARE(d.action(w, "menuoptionfile")->text(), QStringLiteral("Option File(*.opt)"));
        QCOMPARE(d.action(w, "menucodefile")->text(), QStringLiteral("Code File(*.obj)"));
        QVERIFY(!d.action(w, "menuoptionfile")->isEnabled());
        QVERIFY(!d.action(w, "menucodefile")->isEnabled());
        QCOMPARE(w->findChild<QLabel*>("Panel3")->text(), QStringLiteral("source.obj"));
        QCOMPARE(w->findChild<QLabel*>("Panel4")->text(), QStringLiteral("source.rom(or source.otp or source.opt)"));
        auto* pages = w->findChild<QTabWidget*>("pagegeneraterom");
        QCOMPARE(pages->count(), 1);
        QCOMPARE(pages->tabText(0), QStringLiteral("MAP"));

        auto* err = d.desk->perrorice->errorreadedit();
        QTextEdit* read = d.edit(d.desk->pversionup, "iceversionupread");
        err->setPlainText("old error");
        read->setPlainText("00 01 02");
        d.desk->pmainwin->item("menuobjandrom")->trigger();
        QVERIFY(d.rom->isVisible());
        QVERIFY(err->toPlainText().isEmpty());
        QVERIFY(read->toPlainText().isEmpty());
        QCOMPARE(d.desk->pversionup->iceversionwrite()->toPlainText(),
            QStringLiteral(":1000000000FF020102FFFFFFFFFFFFFFFFFFFFFFFF\n:00000001FF"));
        err->setPlainText("new error");
        read->setPlainText("00 01 02");
        d.desk->pmainwin->item("menuobjandrom")->trigger();
        QCOMPARE(err->toPlainText(), QStringLiteral("new error"));
        QCOMPARE(read->toPlainText(), QStringLiteral("00 01 02"));
        QVERIFY(d.prompter.records.isEmpty()); // kf02 is no IR or touch-pad chip
    }

    // An IR chip gets its customer option file; a touch-pad chip of type 41
    // has no customer file (empty path) but still gets its object file.
    void customerFiles()
    {
        Desk d;
        d.start();
        const QString opt = kKi04bCustomer;
        d.openForKi04b();
        QCOMPARE(items(d.rom->cadmapeditbox()), (QStringList{"C0", "C1", "C2"}));
        QCOMPARE(d.desk->pwatchcadx->tempedit()->toPlainText(), QStringLiteral("C0\nC1\nC2\nEND"));
        QVERIFY(!d.action(d.rom, "menuoptionfile")->isEnabled());

        QVERIFY(korvan::writeTextLines(d.inst.path("body.obj"), kObject));
        korvan::writeKey(d.chip(), "confirmletterbody", "c:\\Program Files\\KORVAN ICE\\body.obj");
        d.desk->state.chiptype = 41;
        d.desk->state.touchprogramontext = "true";
        d.desk->pmainwin->item("menuobjandrom")->trigger();
        QCOMPARE(d.prompter.count("box"), 1);
        QCOMPARE(d.prompter.records.at(0).caption, QStringLiteral("open file for confirm option not found"));
        QCOMPARE(d.prompter.records.at(0).text, QStringLiteral("\n file not found.\n please confirm.\n"));
        QCOMPARE(d.prompter.records.at(0).icon, korvan::Prompter::Warning);
        QCOMPARE(items(d.rom->cadmapeditbox()), (QStringList{"C0", "C1", "C2"})); // unchanged
        QCOMPARE(items(d.rom->cadsourceeditbox()), kObject);
        QCOMPARE(d.rom->findChild<QLabel*>("Panel3")->text(), d.inst.path(QStringLiteral("body.obj")));
        QVERIFY(!d.action(d.rom, "menucodefile")->isEnabled());

        d.prompter.clear();
        korvan::writeKey(d.chip(), "confirmletterbody", "c:\\Program Files\\KORVAN ICE\\none.obj");
        d.desk->pmainwin->item("menuobjandrom")->trigger();
        QCOMPARE(d.prompter.count("box"), 2);
        QCOMPARE(d.prompter.records.at(1).caption, QStringLiteral("open file for *.obj not found"));
        QCOMPARE(d.prompter.records.at(1).text,
            d.inst.path(QStringLiteral("none.obj")) + QStringLiteral("\n file not found.\n please confirm.\n"));

        // An object that is not whole (its empty first line gone) is read
        // as every object is: refused in one box naming the file and the
        // line, and the window keeps the object it held.
        d.prompter.clear();
        QVERIFY(korvan::writeTextLines(d.inst.path("cut.obj"), kObject.mid(1)));
        korvan::writeKey(d.chip(), "confirmletterbody", "c:\\Program Files\\KORVAN ICE\\cut.obj");
        d.desk->pmainwin->item("menuobjandrom")->trigger();
        QCOMPARE(d.prompter.count("box"), 2);
        QVERIFY2(d.prompter.records.at(1).text.startsWith(
                     QStringLiteral("Object file ") + d.inst.path(QStringLiteral("cut.obj")) + QStringLiteral(", line 1 (")),
            qPrintable(d.prompter.records.at(1).text));
        QCOMPARE(items(d.rom->cadsourceeditbox()), kObject);
    }

    // Generate takes an IR chip's customer option file as it is when it is
    // pressed, not as the window took it when it opened; without the file
    // nothing is built (one box) and the item is there again.
    void generateTakesTheCustomerFileAsItIsNow()
    {
        Desk d;
        d.start();
        const QString opt = kKi04bCustomer;
        d.openForKi04b();
        d.fillLists({"assembled", "END"}, kObject);
        QVERIFY(korvan::writeTextLines(d.inst.path(opt), {"D0", "D1", "END"}));
        d.prompter.answerFile(QString());
        d.generate();
        QCOMPARE(d.desk->pwatchcadx->tempedit()->toPlainText(), QStringLiteral("D0\nD1\nEND"));
        // (Not the chip's layout: refused, in the customer file's name.)
        QVERIFY2(d.errors().join('\n').contains(QStringLiteral("ki04Bcustomer.opt")), qPrintable(d.errors().join('\n')));

        d.prompter.clear();
        QVERIFY(QFile::remove(d.inst.path(opt)));
        d.action(d.rom, "menugenerate8bit")->trigger();
        QCOMPARE(d.prompter.count("box"), 1);
        QCOMPARE(d.prompter.records.at(0).caption, QStringLiteral("open file for confirm option not found"));
        QVERIFY(!d.desk->romfileui->building());
        QVERIFY(d.action(d.rom, "menugenerate8bit")->isEnabled());
        QCOMPARE(d.prompter.count("save"), 0);
    }

    // After a failed assembly the windows hold no program the source on
    // screen assembled to: the ROM File window's Generate and the OBJ
    // download say there is no object (the ROM text on the disk stays the
    // last good assembly's, no dialog asks where to save one) and the board
    // gets nothing. kf02 (4-bit), kw03 (8-bit RISC) and ki07 (the table
    // assembler), each after a good assembly with its window open.
    void aFailedAssemblyLeavesNoProgramToBuildOrSend_data()
    {
        QTest::addColumn<int>("chip");
        QTest::newRow("kf02") << 8;
        QTest::newRow("kw03") << 67;
        QTest::newRow("ki07") << 24;
    }
    void aFailedAssemblyLeavesNoProgramToBuildOrSend()
    {
        QFETCH(int, chip);
        Desk d;
        d.inst.installTasm();
        d.select(chip);
        d.start();
        QVERIFY(test::assembleByMenu(*d.desk, d.clock));
        d.settle();
        d.desk->pmainwin->item("menuobjandrom")->trigger();
        d.settle();
        QVERIFY(d.rom->cadsourceeditbox()->count() > 0);
        QVERIFY(d.form()->objdownloadwritebox()->count() > 0);
        const QString romPath = korvan::localPath(korvan::keyValue(d.chip(), "romname"));
        const auto bytes = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray romBefore = bytes(romPath);

        // An unknown instruction put into the source: "error found".
        QStringList source = d.desk->pprogram->programedit()->toPlainText().split('\n');
        source.insert(2, QStringLiteral("\tNOSUCHOP\t$12"));
        d.desk->pprogram->programedit()->setPlainText(source.join('\n'));
        QVERIFY(test::assemblyEnds(*d.desk, d.clock));
        d.settle();
        QCOMPARE(d.desk->state.assembleok.load(), 0);

        d.prompter.clear();
        d.generate();
        QCOMPARE(d.prompter.texts(), QStringList{romtexts::noObject});
        QCOMPARE(d.prompter.count("save"), 0);
        QCOMPARE(bytes(romPath), romBefore);

        d.prompter.clear();
        d.board->clearTranscript();
        d.form()->menuobjdownload()->trigger();
        d.settle();
        QCOMPARE(d.prompter.texts(), QStringList{objtexts::objEmpty});
        QVERIFY(d.board->frames().isEmpty());
    }

    void emptyLists()
    {
        const struct {
            QStringList option, object;
            QString message;
        } cases[] = {
            {{}, kObject, "Please assembler to have source.opt or load source.opt,otherwise it is empity now"},
            {{"OPTION1 0 a"}, {}, "Please assembler to have source.obj or load source.obj,otherwise it is empity now"},
        };
        Desk d;
        d.start();
        for (const auto& c : cases) {
            d.prompter.clear();
            d.fillLists(c.option, c.object);
            d.action(d.rom, "menugenerate8bit")->trigger();
            QCOMPARE(d.prompter.texts(), QStringList{c.message});
            QCOMPARE(d.prompter.records.at(0).kind, QStringLiteral("dialog"));
            QVERIFY(!d.desk->romfileui->building());
            QVERIFY(d.action(d.rom, "menugenerate8bit")->isEnabled());
        }
    }

    // Through the dialog: cancel writes nothing and keeps "romname"; a
    // chosen name is written and becomes "romname" in icselect.dat.
    void saveThroughDialog()
    {
        Desk d;
        d.start();
        d.fillLists(d.chipOption(), kObject);
        d.edit(d.desk->pversionup, "iceversionupread")
            ->setPlainText("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 ");
        const QString before = korvan::keyValue(d.chip(), "romname");
        d.prompter.answerFile(QString());
        d.generate();
        QCOMPARE(d.prompter.count("save"), 1);
        // Three filters, the dialog on the chip's "romname".
        QCOMPARE(d.prompter.last()->text, before + "|ROM Files(*.rom);;All Files(*.*);;OTP Files(*.otp)");
        QCOMPARE(d.rom->romsavedialogFileName, before);
        QCOMPARE(korvan::keyValue(d.chip(), "romname"), before);
        const QStringList built = items(d.rom->cadmapeditbox());
        const QStringList option = d.chipOption();
        const int n = int(option.size()) - 1;  // the option text but its last line
        QCOMPARE(built.mid(0, n), option.mid(0, n));
        // The bytes kf02's options give (every option on its first choice).
        QCOMPARE(built.mid(n, 3),
            (QStringList{"KORVAN_BYTE FAFFFFFFF0C5FFE2", "KORVAN_SUM 078D", "KORVAN_TOTAL 07B1"}));
        QCOMPARE(built.mid(built.size() - 6),
            (QStringList{"CHECKSUM 0024", "BANK 0 END", "ROM END", "Board SW Version 0102", "Board HW Version 0304",
                "Board Xilinx Version 0506"}));
        QVERIFY(d.action(d.rom, "menugenerate8bit")->isEnabled());
        // The build holds only its own item: the Version window's read is
        // there at its end.
        QVERIFY(d.desk->pversionup->subuploadiceordownloadversion()->isEnabled());

        const QString target = d.inst.path("out.rom");
        d.prompter.answerFile(target);
        d.generate();
        QStringList saved;
        QVERIFY(korvan::readTextLines(target, saved));
        QCOMPARE(saved, built);
        QCOMPARE(korvan::localPath(korvan::keyValue(d.chip(), "romname")), target);
        korvan::Tree onDisk;
        QVERIFY(onDisk.load(d.inst.path("icselect.dat")));
        QCOMPARE(korvan::localPath(korvan::keyValue(korvan::findSelectedChip(onDisk).chipNode, "romname")), target);

        // A "romname" without a folder: the dialog opens in the project's
        // folder (the loaded source's); a name typed without an extension is
        // saved with ".rom".
        korvan::writeKey(d.chip(), "romname", "bare.rom");
        const QString project = d.inst.path("SAMPLES/kf02");
        d.prompter.answerFile(project + "/typed");
        d.generate();
        QVERIFY(d.prompter.last()->text.startsWith(project + "/bare.rom|"));
        QVERIFY(korvan::readTextLines(project + "/typed.rom", saved));
        QCOMPARE(saved, built);
        QCOMPARE(korvan::localPath(korvan::keyValue(d.chip(), "romname")), project + "/typed.rom");

        // The dialog asked about "typed" only: the file that is there under
        // the extended name is replaced only after a Yes.
        QVERIFY(korvan::writeTextLines(project + "/typed.rom", {"mine"}));
        d.prompter.answerFile(project + "/typed");
        d.prompter.answerButton(korvan::Prompter::No);
        d.generate();
        QCOMPARE(d.prompter.last()->caption, QStringLiteral("Confirm Save As"));
        QCOMPARE(d.prompter.last()->text, project + "/typed.rom already exists.\nDo you want to replace it?");
        QVERIFY(korvan::readTextLines(project + "/typed.rom", saved));
        QCOMPARE(saved, QStringList{"mine"});
        d.prompter.answerFile(project + "/typed");
        d.prompter.answerButton(korvan::Prompter::Yes);
        d.generate();
        QVERIFY(korvan::readTextLines(project + "/typed.rom", saved));
        QCOMPARE(saved, built);
    }

    // After an assembly (the back end's start): no dialog, the ROM text goes
    // beside the source in place of the old one; a missing mask file goes
    // to the error window.
    void autoSaveAfterAssembly()
    {
        Desk d;
        d.start();
        d.fillLists(d.chipOption(), kObject);
        QFile::remove(d.inst.path("KFX/KF02/kf02mask.hex"));
        d.desk->state.asmfilepath = d.inst.path("prog.ASM");
        QVERIFY(korvan::writeTextLines(d.inst.path("prog.rom"), {"stale"}));
        d.desk->state.romafterassembly = 1;
        d.desk->state.hooks.startobjandrombuild();
        QVERIFY(korvan::test::waitUntil([&d] { return !d.desk->romfileui->building(); }, 10000));
        QCOMPARE(d.prompter.count("save"), 0);
        QStringList saved;
        QVERIFY(korvan::readTextLines(d.inst.path("prog.rom"), saved));
        const int n = int(d.chipOption().size()) - 1;  // the option text but its last line
        QCOMPARE(saved.at(n), QStringLiteral("KORVAN_BYTE NOT FOUND"));
        QCOMPARE(saved.at(n + 2), QStringLiteral("KORVAN_TOTAL 0024"));
        QCOMPARE(saved.last(), QStringLiteral("Board Xilinx Version "));
        QCOMPARE(d.desk->state.romafterassembly, quint8(0));
        QVERIFY(korvan::test::waitUntil([&d] {
            return d.desk->perrorice->lines().join('\n').contains(QStringLiteral("kf02mask.hex\n file not found."));
        }));
        QVERIFY(d.action(d.rom, "menugenerate8bit")->isEnabled());
        QVERIFY(d.desk->pversionup->subuploadiceordownloadversion()->isEnabled());
    }

    // A touch-pad chip (kp04, type 42) reads the target's data memory (two
    // blocks) before the build. With the board off the read times out: the
    // error window says so, the port is closed and the ROM text is still
    // built and saved.
    void touchPadMemoryReadBeforeTheBuild()
    {
        Desk d;
        d.select(42);
        d.board->setMode(boardsim::BoardMode::Normal);
        d.start();
        QByteArray data;
        for (int i = 0; i < 512; ++i)
            data.append(char(i * 7));
        d.board->poke(boardsim::Space::Data, 0, data);
        d.fillLists(d.chipOption(), kObject);
        d.desk->preadmemory->show();
        d.board->clearTranscript();
        d.prompter.answerFile(d.inst.path("kp04.rom"));
        d.generate();
        QCOMPARE(d.board->frames(), QList<QByteArray>{QByteArray::fromHex("500000100231")});
        const std::vector<int> memory = d.desk->state.runcontrol->images().memoryimage();
        QCOMPARE(memory.at(5), 35);
        QCOMPARE(memory.at(511), (511 * 7) & 0xFF);
        QVERIFY(!d.desk->preadmemory->isVisible());
        QVERIFY(!d.errors().join('\n').contains(romtexts::touchPowerOff));
        QStringList saved;
        QVERIFY(korvan::readTextLines(d.inst.path("kp04.rom"), saved));
        QCOMPARE(saved, items(d.rom->cadmapeditbox()));

        boardsim::Faults off;
        off.noAnswer = true;
        d.board->setFaults(off);
        QFile::remove(d.inst.path("kp04.rom"));
        d.prompter.answerFile(d.inst.path("kp04.rom"));
        d.generate();
        QVERIFY(korvan::test::waitUntil([&d] { return d.errors().contains(romtexts::touchPowerOff); }));
        QVERIFY(!d.board->hostConnected());
        QVERIFY(korvan::readTextLines(d.inst.path("kp04.rom"), saved));
        QCOMPARE(saved.at(0), d.chipOption().at(0));
        QVERIFY(d.action(d.rom, "menugenerate8bit")->isEnabled());
        // The board read of the build held the Version window's read, and
        // gives it back at the build's end.
        QVERIFY(d.desk->pversionup->subuploadiceordownloadversion()->isEnabled());
    }

    // ki03b (type 12) is a sub-body chip: its 8-bit ROM text starts at its
    // mother ROM (E000), not at a CAD file's start. An object whose end
    // record is missing builds nothing, and the error names its file.
    void subBodyAndEndRecord()
    {
        Desk d;
        d.select(12);
        d.start();
        QCOMPARE(korvan::keyValue(d.chip(), "motherrom"), QStringLiteral("E000"));
        // Without its CAD file the mother ROM alone places the rows.
        QVERIFY(QFile::remove(d.inst.path(QStringLiteral("IR/KI03B/ki03bcad.txt"))));
        const QStringList object = {":04E00800A1A2A3A48A", ":00000001FF"};
        d.fillLists(d.chipOption(), object);
        d.prompter.answerFile(d.inst.path("ki03b.rom"));
        d.generate();
        const QStringList built = items(d.rom->cadmapeditbox());
        // The option lines, the three mask lines, no CAD file: the rows.
        const int first = int(d.chipOption().size()) - 1 + 3;
        QCOMPARE(built.at(first), QStringLiteral("E000  00 00 00 00 00 00 00 00 A1 A2 A3 A4 00 00 00 00 "));
        QCOMPARE(built.at(first + 511).left(4), QStringLiteral("FFF0"));
        QCOMPARE(built.at(first + 512), QStringLiteral("CHECKSUM 028A"));
        QStringList saved;
        QVERIFY(korvan::readTextLines(d.inst.path("ki03b.rom"), saved));
        QCOMPARE(saved, built);

        d.prompter.clear();
        d.fillLists(d.chipOption(), object.mid(0, 1));
        d.generate();
        QCOMPARE(d.prompter.count("save"), 0);
        QCOMPARE(items(d.rom->cadmapeditbox()), built);
        QVERIFY2(korvan::test::waitUntil([&d] {
            return d.errors().join('\n').contains(
                QStringLiteral("ki03b.obj, line 1 (\":04E00800A1A2A3A48A\"): the last line is no end record"));
        }), qPrintable(d.errors().join('\n')));
    }

    // A ROM text built right after a HEX import carries the import's option
    // file, not the options of an earlier assembly.
    void hexImportOptionsGoIntoTheRomText()
    {
        Desk d;
        // The C chip: the HEX window transforms only what belongs to a loaded
        // C project.
        d.select(73);
        d.start();
        QCOMPARE(d.desk->state.cprojectok, emudesk::Byte(1));
        d.fillLists(d.chipOption(), kObject);
        const QString project = d.inst.path("proj");
        QDir().mkpath(project);
        QVERIFY(korvan::writeTextLines(project + "/main.hex", {":04000800A320052804", ":00000001FF"}));
        QVERIFY(korvan::writeTextLines(project + "/main.lst", {"listing line"}));
        d.prompter.answerFile(project + "/main.hex");
        d.action(d.desk->pchex, "menuloadfile")->trigger();
        // The load clears the breakpoints, on the board too: that send ends
        // before the download is pressed.
        d.settle();
        d.action(d.desk->pchex, "menuobjdownload")->trigger();
        d.settle();
        QStringList opt;
        QVERIFY(korvan::readTextLines(project + "/main.opt", opt));
        QVERIFY(opt.size() > 3);
        QCOMPARE(d.desk->pwatchcadx->tempedit()->toPlainText(), opt.join('\n'));

        d.prompter.answerFile(project + "/main.rom");
        d.generate();
        const QStringList built = items(d.rom->cadmapeditbox());
        QCOMPARE(built.mid(0, opt.size() - 1), opt.mid(0, opt.size() - 1));
        QVERIFY2(built.at(opt.size() - 1).startsWith(QLatin1String("KORVAN_BYTE ")), qPrintable(d.errors().join('\n')));
        QVERIFY(built.contains(QStringLiteral("0000  0000  0000  0000  0000  08A3  1805  0000  0000")));
    }
};

// The Version window against the simulated board (download mode).
class VersionWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The layout; a record 01..10 is read, shown, written to
    // downloadtemp.dat and goes into the next ROM text's board version lines.
    void readRecordIntoRom()
    {
        Desk d;
        d.start();
        Tpversionup* v = d.desk->pversionup;
        QCOMPARE(v->windowTitle(), QStringLiteral("Version"));
        QCOMPARE(v->subuploadiceordownloadversion()->text(), QStringLiteral("Upload ICE or Download Borad Version"));
        QCOMPARE(v->Button1()->text(),
            QStringLiteral("Stop version upload if ICE or download board power is not on when generate .ROM"));
        QCOMPARE(v->findChild<QTabWidget*>("pageversion")->tabText(0), QStringLiteral("Version for ICE or Download Borad"));
        QCOMPARE(v->findChild<QLabel*>("iceversionuplabel")->text(), QStringLiteral("0H"));
        QCOMPARE(v->findChild<QProgressBar*>("iceversionupprogress")->maximum(), 100);
        QVERIFY(v->iceversionwrite()->isReadOnly());

        d.readVersion();
        const QString line = QStringLiteral("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 ");
        QCOMPARE(v->iceversionupread()->toPlainText(), line);
        QCOMPARE(items(v->iceversionupreadeditbox()), QStringList{line});
        QCOMPARE(v->findChild<QLabel*>("iceversionuplabel")->text(), QStringLiteral("10H"));
        QCOMPARE(v->findChild<QProgressBar*>("iceversionupprogress")->value(), 100);
        QCOMPARE(v->findChild<QStackedWidget*>("versionupplace")->currentWidget(), v->iceversionupread());
        QStringList temp;
        QVERIFY(korvan::readTextLines(d.inst.path("downloadtemp.dat"), temp));
        QCOMPARE(temp, QStringList{line});
        QVERIFY(d.prompter.records.isEmpty());
        QCOMPARE(d.builtVersionLines(),
            (QStringList{"Board SW Version 0102", "Board HW Version 0304", "Board Xilinx Version 0506"}));
    }

    // A reply of 6 bytes: the list shows them with "--" for the rest, the
    // error window says what came back, and no version line is kept, so the
    // next ROM text carries no made-up versions.
    void shortReplyKeepsNoVersionLine()
    {
        Desk d;
        d.start();
        Tpversionup* v = d.desk->pversionup;
        v->iceversionupread()->setPlainText("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 ");
        d.inst.write("downloadtemp.dat", "old\r\n");
        boardsim::Faults f;
        f.shortReply = 6;
        d.board->setFaults(f);
        d.readVersion();
        QCOMPARE(items(v->iceversionupreadeditbox()),
            QStringList{QStringLiteral("00 01 02 03 04 05 06 ") + QStringLiteral("-- ").repeated(10)});
        QVERIFY(v->iceversionupread()->toPlainText().isEmpty());
        QCOMPARE(v->findChild<QStackedWidget*>("versionupplace")->currentWidget(), v->iceversionupreadeditbox());
        QCOMPARE(v->findChild<QLabel*>("iceversionuplabel")->text(), QStringLiteral("00H"));
        QVERIFY(korvan::test::waitUntil([&d] { return d.errors().join('\n').contains(versiontexts::shortReply(6)); }));
        QVERIFY(v->findChild<QProgressBar*>("iceversionupprogress")->value() < 100);
        // The last dump file stays as it was.
        QCOMPARE(d.inst.read("downloadtemp.dat"), QByteArray("old\r\n"));
        QCOMPARE(d.builtVersionLines(), (QStringList{"Board SW Version ", "Board HW Version ", "Board Xilinx Version "}));
    }

    // With the LCD window reading, then with the board in normal mode; each
    // refusal sets the last read's full bar and its length back to 0.
    void refusals()
    {
        Desk d;
        d.start();
        Tpversionup* v = d.desk->pversionup;
        auto* bar = v->findChild<QProgressBar*>("iceversionupprogress");
        auto* label = v->findChild<QLabel*>("iceversionuplabel");
        const auto readFull = [&] {
            d.board->setMode(boardsim::BoardMode::Download);
            d.readVersion();
            QCOMPARE(bar->value(), 100);
            QCOMPARE(label->text(), QStringLiteral("10H"));
            d.prompter.clear();
        };
        QAction* upload = v->subuploadiceordownloadversion();
        readFull();
        d.desk->state.lcdcontinuousstop = 0;
        upload->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(d.prompter.texts(),
            QStringList{"please close LCD real time display,let the RS232 channel is not busy "});
        QCOMPARE(bar->value(), 0);
        QCOMPARE(label->text(), QStringLiteral("0H"));
        d.desk->state.lcdcontinuousstop = 1;
        readFull();
        d.board->setMode(boardsim::BoardMode::Normal);
        upload->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(d.prompter.texts(), QStringList{"Please switch to download mode,and repush the button again"});
        QCOMPARE(bar->value(), 0);
        QCOMPARE(label->text(), QStringLiteral("0H"));
        QVERIFY(!d.desk->romfileui->versionread()->running());
        QVERIFY(upload->isEnabled());
    }

    // A board that never answers: Button1 ends the read and gives the items
    // back; nothing is shown.
    void stopSilentBoard()
    {
        Desk d;
        d.start();
        boardsim::Faults f;
        f.noAnswer = true;
        d.board->setFaults(f);
        Tpversionup* v = d.desk->pversionup;
        v->subuploadiceordownloadversion()->trigger();
        QVERIFY(d.desk->romfileui->versionread()->running());
        QVERIFY(korvan::test::waitUntil([v] { return !v->subuploadiceordownloadversion()->isEnabled(); }));
        QVERIFY(!d.action(d.rom, "menugenerate8bit")->isEnabled());
        v->Button1()->click();
        QVERIFY(korvan::test::waitUntil([&d, v] {
            return !d.desk->romfileui->versionread()->running() && v->subuploadiceordownloadversion()->isEnabled();
        }, 10000));
        d.settle();
        QVERIFY(d.action(d.rom, "menugenerate8bit")->isEnabled());
        QVERIFY(v->iceversionupread()->toPlainText().isEmpty());
        // A read that was stopped has no full bar.
        QCOMPARE(v->findChild<QProgressBar*>("iceversionupprogress")->value(), 5);
        QVERIFY(d.errors().isEmpty());
    }
};

KORVAN_TEST_MAIN(RomFileWindowTest, VersionWindowTest)
#include "test_icelink_forms_romfile.moc"
