// Every chip of the demo installation whose sample program the IDE opens
// (all but the three for which the programmer switches "ICE" off):
// a whole emudesk on a copy of the demo with that chip selected assembles
// the sample with the Assembler menu, and F1 with the simulated board in
// download mode puts the object on the board (the C chip sends its C
// project's HEX file from the HEX download window), and Reset then stops on
// the sample's first line; Reset, Step and Go/Stop each select the stop
// line's source line in the editor. The fixed-option and touch-pad chips assemble, and
// F1 and the tool button "OBJ Download" both tell that the programmer
// downloads them, sending nothing. A CAD file
// whose OTP start the chip cannot use is refused with a box that names the
// file and the start address the chip needs.
// Time is the program's clock of the tests (ProgramClock); controls are found by their object names.
#include "emudesk/asm4/assemblerkeys.h"
#include "emudesk/asm4/backend4.h"
#include "emudesk/asm4/codeoptiontexts.h"
#include "emudesk/asm4/optionfile.h"
#include "emudesk/debugwin/breakpoints.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/objdownloadui.h"
#include "emudesk/icelink/objtransfer.h"

#include "../chipfixture.h"
#include "deskrun.h"

#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/boardports.h"
#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::Space;
using korvan::ScriptedPrompter;
using korvan::TreeNode;

namespace {

QString key(const TreeNode* chip, const char* name)
{
    return korvan::keyValue(chip, QString::fromLatin1(name));
}

// A path of the selection tree inside the source tree's demo folder.
QString inDemo(const QString& windowsPath)
{
    const QString prefix = QStringLiteral("c:\\Program Files\\KORVAN ICE\\");
    if (!windowsPath.startsWith(prefix, Qt::CaseInsensitive))
        return QString();
    return QDir(korvan::test::demoFolder()).filePath(windowsPath.mid(prefix.size()).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// The chips whose IDE commands the start-up switches off: the fixed-option
// chips and the touch-pad chips.
bool ideSwitchedOff(const TreeNode* chip)
{
    const int type = key(chip, "confirmid").toInt();
    return type == 19 || type == 36 || type == 38 || type == 39 || type == 40
        || key(chip, "touchprogramon") == QLatin1String("true");
}

// One emudesk on a private copy of the demo with the chip of the type
// selected, COM1 wired to a board in normal mode.
struct Desk {
    explicit Desk(int type) : boards(BoardMode::Normal), board(boards.shared(1))
    {
        selected = emudesk::test::selectChip(inst, type);
        // As the programmer leaves it after a selection.
        QFile::remove(inst.path(QStringLiteral("icselectend.dat")));
        QFile::copy(inst.path(QStringLiteral("icselect.dat")), inst.path(QStringLiteral("icselectend.dat")));
        // The outside assembler, where the installation keeps it.
        inst.installTasm();
    }
    ~Desk()
    {
        if (desk) {
            desk->state.runcontrol->abandonruns();
            settle();
        }
        QDir::setCurrent(folder);
    }
    void start()
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        // What the start-up began on the board (the C project's) ends
        // before a command of the test needs the port.
        settle();
    }
    QAction* item(const char* name) const { return desk->pmainwin->item(QLatin1String(name)); }
    void settle() { emudesk::test::waitCommandsEnded(*desk); }
    bool assemble() { return emudesk::test::assembleByMenu(*desk, clock); }
    // F1 (or the tool button) with the switch on download.
    void download(const char* command = "objdownloadshortkey")
    {
        board->clearTranscript();
        board->setMode(BoardMode::Download);
        item(command)->trigger();
        settle();
        board->setMode(BoardMode::Normal);
    }
    QString boxes() const { return prompter.texts().join(QLatin1Char('|')); }
    QTextEdit* editor() const { return desk->pprogram->programedit(); }
    void clearSourceSelection() const { editor()->moveCursor(QTextCursor::Start); }
    // The editor selects the whole source line of the stop line the program
    // window marks: every assembler's listing line ends with the text of the
    // line it was assembled from.
    void verifyStopSourceSelected() const
    {
        const QListWidgetItem* stop = desk->pprogram->debuglistbox()->currentItem();
        QVERIFY(stop);
        const QTextCursor cursor = editor()->textCursor();
        const QString selected = cursor.selectedText();
        // What the program knew of the stop when it selected nothing: the
        // stop line it shows against the one it marked last, the source line
        // it took from the listing, and what it told.
        QVERIFY2(!selected.trimmed().isEmpty(),
            qPrintable(QStringLiteral("no source line for %1 (row %2, stop line %3, source line %4, program counter "
                                      "%5, caret %6-%7; boxes [%8]; errors [%9])")
                           .arg(stop->text())
                           .arg(desk->pprogram->debuglistbox()->currentRow())
                           .arg(desk->state.stoplineindex)
                           .arg(desk->state.asmsourceline)
                           .arg(desk->state.stopprogramcounter.load())
                           .arg(cursor.anchor())
                           .arg(cursor.position())
                           .arg(boxes(), desk->perrorice->lines().join(QLatin1Char('|')))));
        QCOMPARE(selected, editor()->document()->findBlock(cursor.selectionStart()).text());
        QVERIFY2(stop->text().simplified().endsWith(selected.simplified()),
            qPrintable(stop->text() + QStringLiteral(" selects ") + selected));
    }

    const QString folder = QDir::currentPath();
    korvan::test::TestInstall inst;
    bool selected = false;
    ScriptedPrompter prompter;
    // Each thread's waits count its own sleeps, and a sleep gives the other
    // threads real time: the Stop's wait for the LCD display to give the
    // line back is met by the display's thread, not passed while it waits
    // for the processor.
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<boardsim::BoardModel> board;
    std::unique_ptr<Emudesk> desk;
};

// Where the board's flash differs from the object: the first word or byte
// that is not there, or empty when the whole object is.
QString objectMissing(const boardsim::BoardModel& board, const QStringList& object)
{
    for (const QString& line : object) {
        if (line.startsWith(QLatin1Char('@'))) {
            // A word line: eight words from the address, the low bytes in
            // the first flash and the high bytes in the second.
            const int address = line.mid(1, 4).toInt(nullptr, 16);
            for (int k = 0; k < 8; ++k) {
                const int word = line.mid(7 + 6 * k, 4).toInt(nullptr, 16);
                if (quint8(board.peek(Space::Flash1, quint32(address + k), 1).at(0)) != (word & 0xFF)
                    || quint8(board.peek(Space::Flash2, quint32(address + k), 1).at(0)) != (word >> 8))
                    return QStringLiteral("word %1 of %2").arg(k).arg(line);
            }
        } else if (line.startsWith(QLatin1Char(':')) && line.mid(7, 2) == QLatin1String("00")) {
            const int count = line.mid(1, 2).toInt(nullptr, 16);
            const int address = line.mid(3, 4).toInt(nullptr, 16);
            if (board.peek(Space::Flash1, quint32(address), count) != QByteArray::fromHex(line.mid(9, 2 * count).toLatin1()))
                return line;
        }
    }
    return QString();
}

// The option file an assembly wrote against the one it replaced: it keeps
// every line it had; only the option lines the chip's code-option table
// holds a text for are the assembly's to write, and no line is blanked.
// Where the table holds no text for the chip (the touch-pad chips, whose
// option lines the touch-pad tool sets), the file keeps its bytes.
void verifyOptionLinesKept(const QByteArray& before, const QByteArray& after, const TreeNode* chip)
{
    const int type = key(chip, "confirmid").toInt();
    const asm4::AssemblyPath path = asm4::chooseAssemblyPath(key(chip, "bodytype").toInt(), key(chip, "cpu8bit"));
    const asm4::CodeOptionTable table = path == asm4::AssemblyPath::Outside ? asm4::CodeOptionTable::Outside
        : path == asm4::AssemblyPath::Risc8                                 ? asm4::CodeOptionTable::Risc8
                                                                            : asm4::CodeOptionTable::FourBit;
    bool texts = false;
    const asm4::CodeOptionLayout layout = asm4::codeOptionLayout(table);
    for (int slot = 1; slot <= layout.slotCount && !texts; ++slot)
        for (int p = 0; p < layout.positionsPerSlot && !texts; ++p)
            texts = !asm4::codeOptionText(table, type, slot, p).isEmpty();
    QVERIFY2(!before.isEmpty(), qPrintable(chip->text()));
    if (!texts) {
        QCOMPARE(after, before);
        return;
    }
    const QStringList was = korvan::splitLines(before);
    const QStringList now = korvan::splitLines(after);
    // (The outside assembler's chip rules of types 31, 32 and 55 and its
    // four-choice options drop lines of their own by design.)
    if (path != asm4::AssemblyPath::Outside)
        QVERIFY2(now.size() >= was.size(), qPrintable(chip->text() + QStringLiteral(": ") + now.join(QLatin1Char('|'))));
    QVERIFY2(now.count(QString()) <= was.count(QString()),
        qPrintable(chip->text() + QStringLiteral(": a line blanked: ") + now.join(QLatin1Char('|'))));
    QCOMPARE(now.value(0), was.value(0));
    QCOMPARE(now.value(2), was.value(2));
}

} // namespace

class DemoSamplesTest : public QObject {
    Q_OBJECT
private slots:
    void everySampleAssemblesAndDownloads_data()
    {
        QTest::addColumn<int>("type");
        korvan::Tree tree;
        QVERIFY(tree.load(QDir(korvan::test::demoFolder()).filePath(QStringLiteral("icselect.dat"))));
        int chips = 0;
        for (int g = 0; g < tree.first()->childCount(); ++g)
            for (int c = 0; c < tree.first()->child(g)->childCount(); ++c) {
                const TreeNode* chip = tree.first()->child(g)->child(c);
                if (!QFileInfo(inDemo(key(chip, "fileload"))).isFile())
                    continue;
                // The programmer opens no IDE for these chips (its "ICE" is
                // switched off for them).
                const int type = key(chip, "confirmid").toInt();
                if (type == 48 || type == 49 || type == 61)
                    continue;
                if (!korvan::test::inShard(chips++))
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1/%2 %3 (type %4)")
                                  .arg(g)
                                  .arg(c)
                                  .arg(chip->text(), key(chip, "confirmid"))))
                    << key(chip, "confirmid").toInt();
            }
        QVERIFY(chips > 90);
    }
    void everySampleAssemblesAndDownloads()
    {
        QFETCH(int, type);
        Desk d(type);
        QVERIFY(d.selected);
        d.start();
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.boxes()));
        korvan::Tree selection;
        QVERIFY(selection.load(d.inst.path(QStringLiteral("icselect.dat"))));
        const TreeNode* chip = emudesk::test::chipOfType(selection, type);

        QStringList object;
        if (key(chip, "clanguage button") == QLatin1String("true")) {
            // The C chip opens its C project, whose HEX file the HEX
            // download window sends ("download", board in download mode).
            QVERIFY(!d.item("assemblermenu")->isEnabled());
            d.board->clearTranscript();
            d.board->setMode(BoardMode::Download);
            d.desk->pchex->findChild<QAction*>(QStringLiteral("menuobjdownload"))->trigger();
            d.settle();
            d.board->setMode(BoardMode::Normal);
            object = items(d.desk->pchex->findChild<QListWidget*>(QStringLiteral("objdownloadwritebox")));
        } else {
            // The option file the assembly writes, as it was before.
            const QString optionFile = asm4::programOutputPath(
                korvan::localPath(key(chip, "filepath")), key(chip, "fileload"), QStringLiteral(".opt"));
            QByteArray optionBefore;
            QByteArray optionAfter;
            QVERIFY(korvan::readFileBytes(optionFile, optionBefore));
            QVERIFY2(d.assemble(), qPrintable(d.boxes()));
            QVERIFY(korvan::readFileBytes(optionFile, optionAfter));
            verifyOptionLinesKept(optionBefore, optionAfter, chip);
            if (QTest::currentTestFailed())
                return;
            // The table assembler's path says it found no error.
            for (const auto& box : d.prompter.records)
                QVERIFY2(box.text == asm4::kNoErrorText, qPrintable(d.boxes()));
            d.prompter.clear();
            object = items(d.desk->pobjdownloadform->objdownloadwritebox());
            // F1 and the tool button "OBJ Download" are one command.
            QCOMPARE(d.item("objdownloadshortkey")->isEnabled(), d.item("objdownloadbutton")->isEnabled());
            QVERIFY(d.item("objdownloadshortkey")->isEnabled());
            if (ideSwitchedOff(chip)) {
                // The fixed-option and touch-pad chips are downloaded by the
                // programmer: F1 and the button both say so and send nothing.
                QVERIFY(object.size() > 1);
                for (const char* command : {"objdownloadshortkey", "objdownloadbutton"}) {
                    d.download(command);
                    QCOMPARE(d.prompter.texts(), QStringList{objtexts::byProgrammer});
                    QVERIFY(d.board->frames().isEmpty());
                    d.prompter.clear();
                }
                // File > Exit stays the way out of the IDE.
                QVERIFY(d.desk->pmainwin->findChild<QMenu*>(QStringLiteral("menufile"))->isEnabled());
                QVERIFY(d.item("menuexit")->isEnabled());
                return;
            }
            d.download();
        }
        QVERIFY(object.size() > 1);
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.boxes()));
        QVERIFY(!d.board->frames().isEmpty());
        const QString missing = objectMissing(*d.board, object);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not on the board: ") + missing));
        if (key(chip, "clanguage button") == QLatin1String("true"))
            return;

        // Reset (F5) lands on the sample's first line: every core starts
        // where its sample begins (the table core at its reset vector).
        d.clearSourceSelection();
        d.item("menureset")->trigger();
        d.settle();
        QCOMPARE(d.desk->state.resetdone.load(), 1);
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.boxes()));
        // The IDE's first Reset notes only that it cleared the board's
        // breakpoint slots.
        QVERIFY2(d.desk->perrorice->lines() == QStringList{bptext::boardmet()},
            qPrintable(d.desk->perrorice->lines().join(QLatin1Char('|'))));
        const QListWidgetItem* stop = d.desk->pprogram->debuglistbox()->currentItem();
        QVERIFY(stop);
        QVERIFY2(stop->text().contains(QLatin1String("start"), Qt::CaseInsensitive), qPrintable(stop->text()));
        const int first = key(chip, "bodytype") == QLatin1String("1") && key(chip, "cpu8bit") != QLatin1String("true")
            ? 0xF000 : 0x0000;
        QCOMPARE(d.desk->state.stopprogramcounter.load(), first);
        // Every stop also selects the stop line's source line in the
        // editor, on every core (the table core's stops used to select none).
        d.verifyStopSourceSelected();

        // Step (F6): the next line, and its source line.
        d.clearSourceSelection();
        d.item("menustepinto")->trigger();
        d.settle();
        QVERIFY(d.desk->state.stopprogramcounter.load() != first);
        d.verifyStopSourceSelected();

        // Go (F7) and Stop (F8): the target stops inside its loop.
        d.clearSourceSelection();
        d.item("menugo")->trigger();
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->targetRunning() && d.item("menustop")->isEnabled(); }));
        d.item("menustop")->trigger();
        QVERIFY(korvan::test::waitUntil([&d] { return !d.board->targetRunning() && d.item("menugo")->isEnabled(); }));
        d.settle();
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.boxes()));
        d.verifyStopSourceSelected();
    }

    // A sample saved by an editor with a UTF-8 byte-order mark opens and
    // assembles on each of the three paths (the 4-bit assembler, the 8-bit
    // RISC assembler, the outside table assembler) with no error, into the
    // very object the sample without the mark gives.
    void aSourceWithAByteOrderMarkAssembles_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("4-bit kf02") << 8;
        QTest::newRow("8-bit RISC kw03") << 67;
        QTest::newRow("table assembler ki02") << 1;
    }
    void aSourceWithAByteOrderMarkAssembles()
    {
        QFETCH(int, type);
        // One shard runs it.
        if (!korvan::test::inShard(0))
            QSKIP("run by the first shard");
        QStringList objects[2];
        for (int marked = 0; marked < 2; ++marked) {
            Desk d(type);
            QVERIFY(d.selected);
            korvan::Tree selection;
            QVERIFY(selection.load(d.inst.path(QStringLiteral("icselect.dat"))));
            const QString sample = korvan::localPath(key(emudesk::test::chipOfType(selection, type), "fileload"));
            QByteArray bytes;
            QVERIFY(korvan::readFileBytes(sample, bytes));
            QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
            if (marked)
                QVERIFY(korvan::saveFileAtomic(sample, "\xEF\xBB\xBF" + bytes));
            d.start();
            QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.boxes()));
            QVERIFY(!d.editor()->toPlainText().startsWith(QChar(0xEF)));
            QVERIFY2(d.assemble(), qPrintable(d.boxes()));
            for (const auto& box : d.prompter.records)
                QVERIFY2(box.text == asm4::kNoErrorText, qPrintable(d.boxes()));
            objects[marked] = items(d.desk->pobjdownloadform->objdownloadwritebox());
            QVERIFY(objects[marked].size() > 1);
        }
        QCOMPARE(objects[1], objects[0]);
    }

    // The demo's "filepath" ends with its separator: Save and the
    // Assembler record the program, its object, option and ROM files with
    // one separator, and the selection tree's copy follows the tree as a
    // chip selection leaves them (the IDE's own check copy too).
    void savedAndAssembledPathsHoldOneSeparator()
    {
        if (!korvan::test::inShard(0))
            QSKIP("run by the first shard");
        Desk d(8);
        QVERIFY(d.selected);
        d.start();
        const QString folder = QStringLiteral("c:\\Program Files\\KORVAN ICE\\SAMPLES\\kf02\\");
        const auto keysOnDisk = [&d](const char* name) {
            korvan::Tree tree;
            KORVAN_EXPECT(tree.load(d.inst.path(QLatin1String(name))));
            const TreeNode* chip = korvan::findSelectedChip(tree).chipNode;
            QStringList out;
            for (const char* k : {"filepath", "fileload", "confirmletterbody", "confirmletteroption", "romname"})
                out << key(chip, k);
            return out;
        };
        QCOMPARE(keysOnDisk("icselect.dat").first(), folder);
        d.editor()->moveCursor(QTextCursor::End);
        d.editor()->insertPlainText(QStringLiteral("\n; saved"));
        d.item("menusave")->trigger();
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.boxes()));
        QCOMPARE(d.desk->state.programfilepath, folder + QStringLiteral("kf02.asm"));
        QVERIFY2(d.assemble(), qPrintable(d.boxes()));
        const QStringList expected{folder, folder + QStringLiteral("kf02.asm"), folder + QStringLiteral("kf02.obj"),
            folder + QStringLiteral("kf02.opt"), folder + QStringLiteral("kf02.rom")};
        QCOMPARE(keysOnDisk("icselect.dat"), expected);
        QCOMPARE(d.inst.read(QStringLiteral("icselectend.dat")), d.inst.read(QStringLiteral("icselect.dat")));
        QCOMPARE(d.inst.read(QStringLiteral("icselectcheck.dat")), d.inst.read(QStringLiteral("icselect.dat")));
        QVERIFY(!d.inst.read(QStringLiteral("icselect.dat")).contains("\\\\"));
    }

    // ki07 with the start of the ROM its CAD file had before: the OTP image
    // has no record 1152 to copy to 03F0. The box names the CAD file as a
    // local path and the start address the chip needs; nothing is sent.
    void otpStartTheChipCannotUseIsNamed()
    {
        Desk d(24);
        QVERIFY(d.selected);
        const QString cad = d.inst.path(QStringLiteral("IR/KI07/ki07cad.txt"));
        QStringList lines;
        QVERIFY(korvan::readTextLines(cad, lines));
        lines[2] = QStringLiteral("ROMSTART:F000");
        QVERIFY(korvan::writeTextLines(cad, lines));
        d.start();
        QVERIFY(d.assemble());
        d.prompter.clear();
        d.download();
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.last()->caption, QStringLiteral("error message"));
        QCOMPARE(d.prompter.last()->text,
            cad + QStringLiteral("\n The OTP start address F000H leaves no record to copy to 03F0H: this chip needs a "
                                 "start address below 93F0H.\n please confirm the cad information file.\n"));
        QVERIFY(d.board->frames().isEmpty());
    }
};

KORVAN_TEST_MAIN(DemoSamplesTest)
#include "test_shell_forms_demosamples.moc"
