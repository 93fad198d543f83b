// The ROM File window in a whole emudesk on a private installation (demo
// chip kf02, chip type 8, a 4-bit body): its layout, the first-use reset of
// "Obj and Opt to Generate Rom File", the customer option files of the IR and
// touch-pad chips, the generate item's empty-list messages, and builds saved
// through the dialog and automatically after an assembly.
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/romfileui.h"

#include "shared/forms/scriptedprompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "tools/boardsim/boardports.h"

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

const QStringList kOption = {"OPTION1 0 a", "OPTION2 1 b", "END"};
const QStringList kObject = {"", "@0000  0001  0002  0003  0004  0005  0006  0007  0008"};

struct Desk {
    Desk() : boards(boardsim::BoardMode::Download), board(boards.shared(1)) {}
    ~Desk()
    {
        if (desk && desk->state.runcontrol)
            korvan::test::waitUntil([this] { return desk->state.runcontrol->workers().running() == 0; }, 20000);
    }
    void start()
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        rom = desk->pobjandrom;
        prompter.clear();
    }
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
    korvan::TreeNode* chip() const { return desk->state.selectedchipnode; }

    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::ManualClock clock;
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
        const QString opt = QStringLiteral("IR/KI04B/ki04Bcustomer.opt");
        QDir(d.inst.home()).mkpath("IR/KI04B");
        QVERIFY(korvan::writeTextLines(d.inst.path(opt), {"C0", "C1", "C2", "END"}));
        d.desk->state.chiptype = 19;
        d.desk->pmainwin->item("menuobjandrom")->trigger();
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
    }

    void emptyLists()
    {
        const struct {
            QStringList option, object;
            QString message;
        } cases[] = {
            {{}, kObject, "Please assembler to have source.opt or load source.opt,otherwise it is empity now"},
            {kOption, {}, "Please assembler to have source.obj or load source.obj,otherwise it is empity now"},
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
        d.fillLists(kOption, kObject);
        d.edit(d.desk->pversionup, "iceversionupread")
            ->setPlainText("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 ");
        const QString before = korvan::keyValue(d.chip(), "romname");
        d.prompter.answerFile(QString());
        d.generate();
        QCOMPARE(d.prompter.count("save"), 1);
        QCOMPARE(d.rom->romsavedialogFileName, before);
        QCOMPARE(korvan::keyValue(d.chip(), "romname"), before);
        const QStringList built = items(d.rom->cadmapeditbox());
        QCOMPARE(built.mid(0, 5), (QStringList{"OPTION1 0 a", "OPTION2 1 b", "KORVAN_BYTE C4AC241716C544E2",
                                              "KORVAN_SUM 03AC", "KORVAN_TOTAL 03D0"}));
        QCOMPARE(built.mid(built.size() - 6),
            (QStringList{"CHECKSUM 0024", "BANK 0 END", "ROM END", "Board SW Version 0102", "Board HW Version 0304",
                "Board Xilinx Version 0506"}));
        QVERIFY(d.action(d.rom, "menugenerate8bit")->isEnabled());

        const QString target = d.inst.path("out.rom");
        d.prompter.answerFile(target);
        d.generate();
        QStringList saved;
        QVERIFY(korvan::readTextLines(target, saved));
        QCOMPARE(saved, built);
        QCOMPARE(korvan::keyValue(d.chip(), "romname"), target);
        korvan::Tree onDisk;
        QVERIFY(onDisk.load(d.inst.path("icselect.dat")));
        QCOMPARE(korvan::keyValue(korvan::findSelectedChip(onDisk).chipNode, "romname"), target);
    }

    // After an assembly (the back end's start): no dialog, the ROM text goes
    // beside the source; a missing mask file goes to the error window.
    void autoSaveAfterAssembly()
    {
        Desk d;
        d.start();
        d.fillLists(kOption, kObject);
        QFile::remove(d.inst.path("KFX/KF02/kf02mask.hex"));
        d.desk->state.asmfilepath = d.inst.path("prog.ASM");
        QVERIFY(korvan::writeTextLines(d.inst.path("prog.rom"), {"stale"}));
        d.desk->state.romafterassembly = 1;
        d.desk->romfileui->startbuild(true);
        QVERIFY(!d.desk->romfileui->building());
        QCOMPARE(d.prompter.count("save"), 0);
        QStringList saved;
        QVERIFY(korvan::readTextLines(d.inst.path("prog.rom"), saved));
        QCOMPARE(saved.at(2), QStringLiteral("KORVAN_BYTE NOT FOUND"));
        QCOMPARE(saved.at(4), QStringLiteral("KORVAN_TOTAL 0024"));
        QCOMPARE(saved.last(), QStringLiteral("Board Xilinx Version "));
        QCOMPARE(d.desk->state.romafterassembly, quint8(0));
        QVERIFY(korvan::test::waitUntil([&d] {
            return d.desk->perrorice->lines().join('\n').contains(QStringLiteral("kf02mask.hex\n file not found."));
        }));
        QVERIFY(d.action(d.rom, "menugenerate8bit")->isEnabled());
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

        QByteArray record;
        for (int i = 1; i <= 16; ++i)
            record.append(char(i));
        d.board->poke(boardsim::Space::Flash2, 6 * 0x10000, record);
        v->subuploadiceordownloadversion()->trigger();
        QVERIFY(korvan::test::waitUntil([&d, v] {
            return !d.desk->romfileui->versionread()->running() && v->subuploadiceordownloadversion()->isEnabled();
        }, 10000));
        QCoreApplication::processEvents();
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

        d.fillLists(kOption, kObject);
        d.prompter.answerFile(QString());
        d.generate();
        const QStringList built = items(d.rom->cadmapeditbox());
        QCOMPARE(built.mid(built.size() - 3),
            (QStringList{"Board SW Version 0102", "Board HW Version 0304", "Board Xilinx Version 0506"}));
    }

    // With the LCD window reading, then with the board in normal mode.
    void refusals()
    {
        Desk d;
        d.start();
        QAction* upload = d.desk->pversionup->subuploadiceordownloadversion();
        d.desk->state.lcdcontinuousstop = 0;
        upload->trigger();
        QCOMPARE(d.prompter.texts(),
            QStringList{"please close LCD real time display,let the RS232 channel is not busy "});
        d.desk->state.lcdcontinuousstop = 1;
        d.prompter.clear();
        d.board->setMode(boardsim::BoardMode::Normal);
        upload->trigger();
        QCOMPARE(d.prompter.texts(), QStringList{"Please switch to download mode,and repush the button again"});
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
        QCoreApplication::processEvents();
        QVERIFY(d.action(d.rom, "menugenerate8bit")->isEnabled());
        QVERIFY(v->iceversionupread()->toPlainText().isEmpty());
        QCOMPARE(v->findChild<QProgressBar*>("iceversionupprogress")->value(), 100);
    }
};

KORVAN_TEST_MAIN(RomFileWindowTest, VersionWindowTest)
#include "test_icelink_forms_romfile.moc"
