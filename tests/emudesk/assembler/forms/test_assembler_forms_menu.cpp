// The Assembler command on a started emudesk, for the demo's 4-bit chip
// kf02, its table-assembler chip ki02 (the outside assembler runs as a
// process) and its 8-bit RISC chip kw03: the files written, the keys saved,
// the messages, the menus, and the error locator's selection in programedit.
#include "emudesk/asm4/assembler4.h"
#include "emudesk/asm4/codeoptiontexts.h"
#include "emudesk/asm4/backend4.h"
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/assembler/clockdelay.h"
#include "emudesk/assembler/forms/asmerrorlocator.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/romfileui.h"

#include "../../shell/chipfixture.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <map>

using namespace emudesk;
using korvan::ScriptedPrompter;

namespace {

const QString kErrorFound = QStringLiteral("error found\nplease modify program to assembler again\n");
const QString kNoError = QStringLiteral("no error found \nfor program to assembler.\n");

// Starts the real outside assembler and records how.
class WatchedProcess : public asm4::AsmProcess {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString folder;
    };
    explicit WatchedProcess(QList<Start>* starts) : m_starts(starts) {}
    bool start(const QString& program, const QStringList& arguments, const QString& folder, QString* error) override
    {
        m_starts->append({program, arguments, folder});
        return m_real.start(program, arguments, folder, error);
    }
    bool finished() override { return m_real.finished(); }
    void stop() override { m_real.stop(); }

private:
    QList<Start>* m_starts;
    asm4::QtAsmProcess m_real;
};

// A program that never ends.
class HangingProcess : public asm4::AsmProcess {
public:
    explicit HangingProcess(int* stops) : m_stops(stops) {}
    bool start(const QString&, const QStringList&, const QString&, QString*) override { return true; }
    bool finished() override { return m_stopped; }
    void stop() override
    {
        m_stopped = true;
        ++*m_stops;
    }

private:
    int* m_stops;
    bool m_stopped = false;
};

struct Bench {
    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::ManualClock clock;
    std::unique_ptr<Emudesk> desk;
    QString chip;
    QString oldFolder = QDir::currentPath();
    QList<WatchedProcess::Start> starts;

    // chip: the sample folder's name; edit may change the chip's keys.
    Bench(int chiptype, const QString& chipName, const std::function<void(korvan::TreeNode*)>& edit = {})
        : chip(chipName)
    {
        // The outside assembler as run.sh installs it.
        inst.installTasm();
        // Keys the back ends must write.
        test::selectChip(inst, chiptype, [&edit](korvan::TreeNode* node) {
            korvan::writeKey(node, QStringLiteral("confirmletterbody"), QStringLiteral("old body"));
            korvan::writeKey(node, QStringLiteral("confirmletteroption"), QStringLiteral("old option"));
            if (edit)
                edit(node);
        });
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        prompter.clear();
        menu().setProcessFactory([this] { return std::make_unique<WatchedProcess>(&starts); });
    }
    ~Bench() { QDir::setCurrent(oldFolder); }

    AssemblerMenu& menu() const { return *desk->assembler; }
    EmudeskState& state() const { return desk->state; }
    QTextEdit* editor() const { return desk->pprogram->programedit(); }
    void setSource(const QStringList& lines) const { editor()->setPlainText(lines.join(QLatin1Char('\n'))); }
    // Runs a command of the main window and lets the back end finish; the
    // clock moves on stepMs for every look of the back end's timers.
    bool run(const char* item = "assemblermenu", int stepMs = 20)
    {
        desk->pmainwin->item(QLatin1String(item))->trigger();
        return finish(stepMs);
    }
    // Also waits for the ROM text build that follows an error-free 4-bit
    // assembly (it gives the Assembler and download commands back).
    bool finish(int stepMs = 20)
    {
        const auto busy = [this] { return menu().busy() || desk->romfileui->building(); };
        for (int i = 0; i < 4000 && busy(); ++i) {
            clock.advance(stepMs);
            QTest::qWait(2 * asm8::ClockDelay::kLookMs);
        }
        return !busy();
    }
    QString project(const QString& name) const
    {
        return inst.path(QStringLiteral("SAMPLES/") + chip + QLatin1Char('/') + name);
    }
    QString treePath(const QString& name) const
    {
        return QStringLiteral("c:\\Program Files\\KORVAN ICE\\SAMPLES\\") + chip + QLatin1Char('\\') + name;
    }
    QStringList lines(const QString& path) const
    {
        QStringList l;
        KORVAN_EXPECT(korvan::readTextLines(path, l));
        return l;
    }
    QByteArray bytes(const QString& path) const
    {
        QByteArray b;
        KORVAN_EXPECT(korvan::readFileBytes(path, b));
        return b;
    }
    QString diskKey(const char* key) const
    {
        korvan::Tree tree;
        KORVAN_EXPECT(tree.load(inst.path(QStringLiteral("icselect.dat"))));
        return korvan::keyValue(korvan::findSelectedChip(tree).chipNode, QLatin1String(key));
    }
    bool enabled(const char* name) const { return desk->pmainwin->item(QLatin1String(name))->isEnabled(); }
    bool findButtonEnabled() const
    {
        return desk->pprogram->findChild<QPushButton*>(QStringLiteral("findasmerrorbutton"))->isEnabled();
    }
    QStringList listing() const
    {
        QStringList out;
        for (int i = 0; i < desk->pprogram->debuglistbox()->count(); ++i)
            out << desk->pprogram->debuglistbox()->item(i)->text();
        return out;
    }
    QStringList listWindow() const { return desk->plistfile->listfileedit()->toPlainText().split(QLatin1Char('\n')); }
    // The editor line where the selection starts, and the selected text.
    int selectedLine() const
    {
        return editor()->document()->findBlock(editor()->textCursor().selectionStart()).blockNumber();
    }
    QString selectedText() const { return editor()->textCursor().selectedText(); }
    QStringList dialogs() const
    {
        QStringList out;
        for (const auto& r : prompter.records)
            if (r.kind == QLatin1String("dialog"))
                out << r.text;
        return out;
    }
    QStringList boxes() const
    {
        QStringList out;
        for (const auto& r : prompter.records)
            if (r.kind == QLatin1String("box"))
                out << r.caption + QLatin1Char('|') + r.text;
        return out;
    }
    QStringList okErrorLines() const { return desk->passemblerokerror->lines(); }
};

// The controls the command disables are all back after it.
void verifyCommandsBack(const Bench& b)
{
    for (const char* name : {"assemblermenu", "objdownloadbutton", "tbtnassembleranddownload", "menuobjandrom"})
        QVERIFY2(b.enabled(name), name);
}

} // namespace

class FourBitPathTest : public QObject {
    Q_OBJECT
private slots:
    void buildWritesItsFilesAndKeys()
    {
        Bench b(8, QStringLiteral("kf02"));
        QVERIFY(b.run());
        QCOMPARE(b.boxes(), QStringList());
        QCOMPARE(b.dialogs(), QStringList());
        QCOMPARE(b.menu().lastPath(), asm4::AssemblyPath::FourBit);

        // Work files: TEMP.ASM only while assembling, TEMPfalse.ASM until the back end.
        QVERIFY(!QFile::exists(b.project(QStringLiteral("TEMP.ASM"))));
        QVERIFY(!QFile::exists(b.project(QStringLiteral("TEMPfalse.ASM"))));
        QVERIFY(QFile::exists(b.project(QStringLiteral("a.dat"))));
        const QStringList obj = b.lines(b.project(QStringLiteral("TEMP.OBJ")));
        QCOMPARE(obj.size(), 1 + 2048 / 8);
        QCOMPARE(obj.at(0), QString());
        QCOMPARE(obj.at(1), QStringLiteral("@0000  8C01  8410  8C11  8C01  C003  C000  C000  C000"));
        QCOMPARE(b.bytes(b.project(QStringLiteral("kf02.obj"))), b.bytes(b.project(QStringLiteral("TEMP.OBJ"))));
        QCOMPARE(b.bytes(b.project(QStringLiteral("kf02.list"))), b.bytes(b.project(QStringLiteral("TEMP.LIST"))));
        // The back end's full image in "cad4bitfile.rom" (1025 lines) has been
        // replaced by the ROM build's copy of the object.
        QCOMPARE(b.lines(b.inst.path(QStringLiteral("cad4bitfile.rom"))), obj);

        // The option file: template head, 17 option texts, template tail.
        const QStringList opt = b.lines(b.project(QStringLiteral("kf02.opt")));
        QCOMPARE(opt.size(), 3 + 17 + 1);
        QCOMPARE(opt.at(1), QStringLiteral("; customer:"));
        // The demo tree marks every first choice: position 1 of a two-choice option.
        QCOMPARE(opt.at(3), asm4::codeOptionText(asm4::CodeOptionTable::FourBit, 8, 1, 1));
        QCOMPARE(opt.at(16), asm4::codeOptionText(asm4::CodeOptionTable::FourBit, 8, 14, 0));
        QCOMPARE(opt.last(), QStringLiteral("OPTION END"));

        QCOMPARE(b.diskKey("confirmletterbody"), b.treePath(QStringLiteral("kf02.obj")));
        QCOMPARE(b.diskKey("confirmletteroption"), b.treePath(QStringLiteral("kf02.opt")));

        QCOMPARE(b.state().assembleok.load(), 1);
        QCOMPARE(b.state().asmerrorlisting, Byte(0));
        QCOMPARE(b.state().bodytype1mode.load(), 0);
        QCOMPARE(b.state().list4bitfile, b.project(QStringLiteral("TEMP.LIST")));
        // The listing, trimmed, without the code table.
        QVERIFY(b.listing().contains(QStringLiteral("00004 $0001 \tLDA\t$010")));
        QVERIFY(!b.listing().join(QString()).contains(QLatin1String("ROM code table")));
        QVERIFY(b.listWindow().contains(QString::fromLatin1(asm4::kTotalErrorLine)));
        QCOMPARE(b.desk->pobjandrom->cadsourceeditbox()->count(), obj.size());
        QCOMPARE(b.desk->pwatchcadx->tempedit()->toPlainText(), opt.join(QLatin1Char('\n')));
        QCOMPARE(b.state().optionlinecount, int(opt.size()));

        // The ROM text was built and saved beside the source without a
        // dialog: the option lines, the mask lines, the CAD lines, the object's
        // code rows; its end gave the commands back.
        QCOMPARE(b.prompter.count(QStringLiteral("save")), 0);
        const QStringList romText = b.lines(b.project(QStringLiteral("kf02.rom")));
        QCOMPARE(romText.mid(0, opt.size() - 1), opt.mid(0, opt.size() - 1));
        QVERIFY(romText.at(opt.size() - 1).startsWith(QLatin1String("KORVAN_BYTE ")));
        const int firstRow = int(opt.size()) + 1 + 6;
        QCOMPARE(romText.at(firstRow), obj.at(1).mid(1));
        QCOMPARE(romText.at(firstRow + 255), obj.at(256).mid(1));
        QVERIFY(romText.at(firstRow + 256).startsWith(QLatin1String("CHECKSUM ")));
        QCOMPARE(romText.mid(romText.size() - 5, 2), (QStringList{"BANK 0 END", "ROM END"}));
        QCOMPARE(b.desk->pobjandrom->cadmapeditbox()->count(), romText.size());
        QCOMPARE(korvan::localPath(b.diskKey("romname")), b.project(QStringLiteral("kf02.rom")));
        QCOMPARE(b.state().romafterassembly, Byte(0));
        verifyCommandsBack(b);
        QVERIFY(b.enabled("menureset"));
        QVERIFY(b.enabled("buttonreset"));
        QVERIFY(b.enabled("menubreakclear"));
        QVERIFY(!b.enabled("menugo"));
        QVERIFY(!b.findButtonEnabled());
        QCOMPARE(b.state().resetdone.load(), 0);
        QCOMPARE(QDir::currentPath(), QDir(b.project(QString())).absolutePath());
        QCOMPARE(b.desk->pdirsettingmain->shownDirectory(), QDir::currentPath());
    }

    void handsOverToTheRomBuild()
    {
        Bench b(8, QStringLiteral("kf02"));
        // A failed assembly has no object to build from: no build, and the
        // commands come back at once.
        const QString source = b.editor()->toPlainText();
        b.setSource({".ORG $000", "JMP NOWHERE", ".END"});
        QVERIFY(b.run());
        QVERIFY(!QFile::exists(b.project(QStringLiteral("kf02.rom"))));
        verifyCommandsBack(b);
        QVERIFY(b.desk->pobjandrom->findChild<QAction*>(QStringLiteral("menugenerate8bit"))->isEnabled());
        b.editor()->setPlainText(source);

        int builds = 0;
        bool generateEnabled = true;
        b.state().hooks.startobjandrombuild = [&] {
            ++builds;
            QCOMPARE(b.state().romafterassembly, Byte(1));
            QCOMPARE(b.state().romtootp, Byte(0));
            generateEnabled = b.desk->pobjandrom->findChild<QAction*>(QStringLiteral("menugenerate8bit"))->isEnabled();
        };
        QVERIFY(b.run());
        QCOMPARE(builds, 1);
        QVERIFY(!generateEnabled);
        // The build enables the commands at its end, not the back end.
        QVERIFY(!b.enabled("assemblermenu"));
        QVERIFY(!b.enabled("objdownloadbutton"));
    }

    void assemblerAndDownloadState()
    {
        Bench b(8, QStringLiteral("kf02"));
        // State 2 is the system timer's cue for the download: hold the timer.
        b.desk->pmainwin->systemtimer()->stop();
        QVERIFY(b.run("tbtnassembleranddownload"));
        QCOMPARE(b.state().assembleanddownload, 2);
        b.state().assembleanddownload = 0;
        b.setSource({".ORG $000", "JMP NOWHERE", ".END"});
        QVERIFY(b.run("tbtnassembleranddownload"));
        QCOMPARE(b.state().assembleanddownload, 0);
    }

    void errorSelectsItsSourceLine()
    {
        Bench b(8, QStringLiteral("kf02"));
        const QByteArray oldObj = b.bytes(b.project(QStringLiteral("kf02.obj")));
        b.setSource({";kf02 with an error", "\t.ORG\t$000", "START:\tNOP", "\tLDA\t$010", "LOOP:\tNOP",
                     "\tJMP\tNOWHERE", "\t.END"});
        QVERIFY(b.run());
        QCOMPARE(b.dialogs(), QStringList{kErrorFound});
        QCOMPARE(b.selectedLine(), 5);
        QCOMPARE(b.selectedText(), QStringLiteral("\tJMP\tNOWHERE"));
        QCOMPARE(b.state().asmsourceline, 6);
        QVERIFY(b.listing().at(b.state().asmerrorsearchline).contains(QLatin1String("error")));
        QVERIFY(b.findButtonEnabled());
        QCOMPARE(b.state().asmerrorlisting, Byte(1));
        QCOMPARE(b.state().assembleok.load(), 0);
        QVERIFY(!b.enabled("menureset"));
        // No object; the list copy and the option file all the same.
        QVERIFY(!QFile::exists(b.project(QStringLiteral("TEMP.OBJ"))));
        QCOMPARE(b.bytes(b.project(QStringLiteral("kf02.obj"))), oldObj);
        QCOMPARE(b.diskKey("confirmletterbody"), QStringLiteral("old body"));
        QCOMPARE(b.diskKey("confirmletteroption"), b.treePath(QStringLiteral("kf02.opt")));
        QVERIFY(QFile::exists(b.project(QStringLiteral("kf02.list"))));
        verifyCommandsBack(b);

        // "Find asm error" again: the line has a second error line (its
        // name is not defined, so no value either), which leads to it too;
        // then the search says there is no further one (the totals line
        // "****** pass2 total   2 errors" is none), and the next one finds
        // the first again.
        b.prompter.clear();
        b.editor()->moveCursor(QTextCursor::Start);
        b.desk->pprogram->findasmerrorbutton()->click();
        QCOMPARE(b.selectedLine(), 5);
        QVERIFY(b.listing().at(b.state().asmerrorsearchline).contains(QLatin1String("value duplicated")));
        b.editor()->moveCursor(QTextCursor::Start);
        b.desk->pprogram->findasmerrorbutton()->click();
        QCOMPARE(b.boxes(), QStringList{asm8::kFindNothingCaption + QLatin1Char('|') + asm8::kNoFurtherErrorText});
        QCOMPARE(b.selectedLine(), 0);
        QVERIFY(b.findButtonEnabled());
        b.desk->pprogram->findasmerrorbutton()->click();
        QCOMPARE(b.selectedLine(), 5);
        QVERIFY(b.listing().at(b.state().asmerrorsearchline).contains(QLatin1String("register or label miss")));
        QVERIFY(b.findButtonEnabled());
    }
};

class OutsidePathTest : public QObject {
    Q_OBJECT
private slots:
    void buildWritesItsFilesAndKeys()
    {
        Bench b(1, QStringLiteral("ki02"));
        QList<AssembledBreakpoints> rules;
        b.state().hooks.breakpointsafterassembly = [&rules](AssembledBreakpoints rule) { rules << rule; };
        const QStringList source = b.editor()->toPlainText().split(QLatin1Char('\n'));
        QVERIFY(b.run());
        QCOMPARE(b.boxes(), QStringList());
        QCOMPARE(b.dialogs(), QStringList{kNoError});
        QCOMPARE(b.starts.size(), 1);
        QCOMPARE(b.starts.first().program, b.project(QStringLiteral("TASM.EXE")));
        QCOMPARE(b.starts.first().arguments, QStringList({"-01", "TEMP.ASM"}));
        QCOMPARE(b.starts.first().folder, QDir(b.project(QString())).absolutePath());
        for (const char* name : {"TASM.EXE", "Tasm01.tab", "Tasm02.tab"})
            QVERIFY2(QFile::exists(b.project(QLatin1String(name))), name);
        QCOMPARE(b.lines(b.project(QStringLiteral("TEMP.ASM"))), source);

        const QStringList lst = b.lines(b.project(QStringLiteral("TEMP.LST")));
        QCOMPARE(lst.last(), QStringLiteral("tasm: Number of errors = 0"));
        const QStringList obj = b.lines(b.project(QStringLiteral("TEMP.OBJ")));
        QCOMPARE(obj.last(), QStringLiteral(":00000001FF"));
        QCOMPARE(b.bytes(b.project(QStringLiteral("ki02.obj"))), b.bytes(b.project(QStringLiteral("TEMP.OBJ"))));
        QCOMPARE(b.bytes(b.project(QStringLiteral("ki02.lst"))), b.bytes(b.project(QStringLiteral("TEMP.LST"))));
        // ROM.dat from the CAD file's start F000 to FFFF, 16 bytes a row.
        const QStringList map = b.lines(b.project(QStringLiteral("ROM.dat")));
        QCOMPARE(map.size(), 256);
        QCOMPARE(map.first(), QStringLiteral("F000  18 FF A2 10 00 22 80 67 80 83 07 F0 00 00 00 00 "));
        // The reset vector at FFFC: the program's start F000.
        QCOMPARE(map.last(), QStringLiteral("FFF0  ") + QStringLiteral("00 ").repeated(12) + QStringLiteral("00 F0 00 00 "));

        const QStringList opt = b.lines(b.project(QStringLiteral("ki02.opt")));
        QCOMPARE(opt, QStringList({"; KI02 code option", "; customer:", "; code:",
                                   asm4::codeOptionText(asm4::CodeOptionTable::Outside, 1, 1, 1), "OPTION END"}));
        QCOMPARE(b.diskKey("confirmletterbody"), b.treePath(QStringLiteral("ki02.obj")));
        QCOMPARE(b.diskKey("confirmletteroption"), b.treePath(QStringLiteral("ki02.opt")));
        // The object is the outside assembler's HEX text in both windows.
        QCOMPARE(b.desk->pobjandrom->cadsourceeditbox()->count(), obj.size());
        QCOMPARE(b.listing(), lst);

        QCOMPARE(b.state().assembleok.load(), 1);
        QCOMPARE(b.state().bodytype1mode.load(), 1);
        QCOMPARE(b.state().risc8bitmode.load(), 0);
        QCOMPARE(rules, QList<AssembledBreakpoints>{AssembledBreakpoints::ClearOnBoard});
        QVERIFY(b.enabled("menureset"));
        QVERIFY(b.enabled("buttonreset"));
        verifyCommandsBack(b);
    }

    void tableByInstruction_data()
    {
        QTest::addColumn<QString>("instruction");   // empty: no key
        QTest::addColumn<QString>("table");
        QTest::newRow("1") << "1" << "-01";
        QTest::newRow("2") << "2" << "-02";
        QTest::newRow("7") << "7" << "-02";
        QTest::newRow("missing") << "" << "-02";
    }
    void tableByInstruction()
    {
        QFETCH(QString, instruction);
        QFETCH(QString, table);
        Bench b(1, QStringLiteral("ki02"), [&instruction](korvan::TreeNode* chip) {
            if (instruction.isEmpty())
                test::removeKey(chip, QStringLiteral("instruction"));
            else
                korvan::writeKey(chip, QStringLiteral("instruction"), instruction);
        });
        QVERIFY(b.run());
        QCOMPARE(b.starts.size(), 1);
        QCOMPARE(b.starts.first().arguments.first(), table);
        // Table 02 is a superset of table 01: the demo program assembles with both.
        QCOMPARE(b.state().assembleok.load(), 1);
    }

    void errorSelectsItsSourceLine()
    {
        Bench b(1, QStringLiteral("ki02"));
        // The demo ships a ki02 object for the sheets: a failed assembly
        // must not write one.
        QVERIFY(QFile::remove(b.project(QStringLiteral("ki02.obj"))) || !QFile::exists(b.project(QStringLiteral("ki02.obj"))));
        b.setSource({";ki02 with an error", "\t.ORG\t$F000", "START\tLDX\t#$FF", "\tTXS", "\tLDA\tNOWHERE",
                     "LOOP\tJMP\tLOOP", "\t.END"});
        QVERIFY(b.run());
        QCOMPARE(b.dialogs(), QStringList{kErrorFound});
        QCOMPARE(b.boxes(), QStringList());
        QCOMPARE(b.selectedLine(), 4);
        QCOMPARE(b.selectedText(), QStringLiteral("\tLDA\tNOWHERE"));
        QVERIFY(b.listing().at(b.state().asmerrorsearchline).startsWith(QLatin1String("tasm: Line 0005")));
        QVERIFY(b.findButtonEnabled());
        QCOMPARE(b.state().asmerrorlisting, Byte(1));
        QCOMPARE(b.state().assembleok.load(), 0);
        QVERIFY(!QFile::exists(b.project(QStringLiteral("ROM.dat"))));
        QVERIFY(!QFile::exists(b.project(QStringLiteral("ki02.obj"))));
        QVERIFY(QFile::exists(b.project(QStringLiteral("ki02.lst"))));
        QVERIFY(QFile::exists(b.project(QStringLiteral("ki02.opt"))));
        QCOMPARE(b.diskKey("confirmletterbody"), QStringLiteral("old body"));
        QCOMPARE(b.diskKey("confirmletteroption"), b.treePath(QStringLiteral("ki02.opt")));
        verifyCommandsBack(b);

        // "Find asm error" from behind the error line: the totals line
        // "tasm: Number of errors = 1" is no error line (it used to lead to
        // the .END line above it).
        b.prompter.clear();
        b.state().asmerrorsearchline = b.state().asmerrorsearchline + 1;
        b.desk->pprogram->findasmerrorbutton()->click();
        QCOMPARE(b.boxes(), QStringList{asm8::kFindNothingCaption + QLatin1Char('|') + asm8::kNoFurtherErrorText});
        QCOMPARE(b.selectedLine(), 4);
    }

    void codeBelowTheRomStart()
    {
        Bench b(1, QStringLiteral("ki02"));
        QVERIFY(QFile::remove(b.project(QStringLiteral("ki02.obj"))) || !QFile::exists(b.project(QStringLiteral("ki02.obj"))));
        b.setSource({"\t.ORG\t$E000", "\tNOP", "\t.END"});
        QVERIFY(b.run());
        QCOMPARE(b.boxes(), QStringList{asm4::kErrorMessageCaption + QLatin1Char('|') + asm4::kOutOfRomText});
        QCOMPARE(b.dialogs(), QStringList());
        QCOMPARE(b.state().assembleok.load(), 0);
        QVERIFY(!QFile::exists(b.project(QStringLiteral("ROM.dat"))));
        QVERIFY(!QFile::exists(b.project(QStringLiteral("ki02.obj"))));
        QVERIFY(!b.enabled("menureset"));
        QCOMPARE(b.state().asmerrorlisting, Byte(0));
        verifyCommandsBack(b);
    }

    void missingChipFilesEndTheCommand_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("shown");
        // The boxes show the local path of the file.
        QTest::newRow("CAD information file") << "IR/KI02/ki02cad.txt" << "IR/KI02/ki02cad.txt";
        QTest::newRow("option CAD file") << "IR/KI02/ki02optioncad.txt" << "IR/KI02/ki02optioncad.txt";
        // The installation's own assembler: it is copied from there.
        QTest::newRow("assembler") << "TASM.EXE" << "TASM.EXE";
        QTest::newRow("assembler table") << "Tasm02.tab" << "Tasm02.tab";
    }
    void missingChipFilesEndTheCommand()
    {
        QFETCH(QString, missing);
        QFETCH(QString, shown);
        Bench b(1, QStringLiteral("ki02"));
        QVERIFY(QFile::remove(b.inst.path(missing)));
        b.inst.write(QStringLiteral("SAMPLES/ki02/TEMP.LST"), "old listing\r\n");
        b.state().assembleanddownload = 1;
        QVERIFY(b.run());
        QCOMPARE(b.boxes(), QStringList{QStringLiteral("open file not found|") + b.inst.path(shown)
                                        + QStringLiteral("\n file not found.\n please confirm.\n")});
        QCOMPARE(b.starts.size(), 0);
        QCOMPARE(b.inst.read(QStringLiteral("SAMPLES/ki02/TEMP.LST")), QByteArray("old listing\r\n"));
        QCOMPARE(b.state().assembleanddownload, 0);
        verifyCommandsBack(b);
    }

    // A TASM.EXE already in the project folder (an older copy, or anyone's)
    // never runs in place of the installation's: when the copy cannot be
    // made the command names the file and runs nothing.
    void failedCopyRunsNothing_data()
    {
        QTest::addColumn<bool>("missing"); // the installation has no TASM.EXE; else the copy is cut short
        QTest::newRow("installation without TASM.EXE") << true;
        QTest::newRow("copy cut short") << false;
    }
    void failedCopyRunsNothing()
    {
        QFETCH(bool, missing);
        Bench b(1, QStringLiteral("ki02"));
        const QString own = b.project(QStringLiteral("TASM.EXE"));
        QVERIFY(QFile::copy(b.inst.path(QStringLiteral("TASM.EXE")), own));
        QVERIFY(QFile::setPermissions(own, QFile::permissions(b.inst.path(QStringLiteral("TASM.EXE")))));
        const QByteArray before = b.bytes(own);
        if (missing) {
            QVERIFY(QFile::remove(b.inst.path(QStringLiteral("TASM.EXE"))));
            QVERIFY(b.run());
            QCOMPARE(b.boxes(), QStringList{QStringLiteral("open file not found|") + b.inst.path(QStringLiteral("TASM.EXE"))
                                            + QStringLiteral("\n file not found.\n please confirm.\n")});
        } else {
            // The files the command writes before the copy are small; the
            // assembler is not.
            korvan::test::WriteLimit limit(64 * 1024);
            QVERIFY(limit.isSet());
            QVERIFY(b.run());
            QCOMPARE(b.boxes().size(), 1);
            const QString box = b.boxes().first();
            QVERIFY2(box.startsWith(asm4::kErrorMessageCaption + QLatin1Char('|') + b.inst.path(QStringLiteral("TASM.EXE"))
                         + QStringLiteral("\n could not be copied to ") + own + QStringLiteral(":\n ")),
                qPrintable(box));
            QVERIFY(box.endsWith(QStringLiteral("\n the outside assembler was not run.\n")));
        }
        QCOMPARE(b.starts.size(), 0);
        QCOMPARE(b.bytes(own), before);
        QVERIFY(!QFile::exists(b.project(QStringLiteral("TEMP.LST"))));
        QCOMPARE(b.state().assembleok.load(), 0);
        verifyCommandsBack(b);
    }

    void assemblerThatNeverEnds()
    {
        Bench b(1, QStringLiteral("ki02"));
        int stops = 0;
        b.menu().setProcessFactory([&stops] { return std::make_unique<HangingProcess>(&stops); });
        QVERIFY(b.run("assemblermenu", 500));
        QCOMPARE(stops, 1);
        QCOMPARE(b.boxes().size(), 1);
        QVERIFY(b.boxes().first().startsWith(asm4::kErrorMessageCaption + QStringLiteral("|TASM.EXE did not end")));
        QCOMPARE(b.state().assembleok.load(), 0);
        verifyCommandsBack(b);
    }
};

class Risc8PathTest : public QObject {
    Q_OBJECT
private slots:
    void buildWritesItsFiles()
    {
        Bench b(67, QStringLiteral("kw03"));
        // What the first command on an 8-bit chip empties.
        b.desk->plistfile->listfileedit()->setPlainText(QStringLiteral("old"));
        b.desk->pobjdownloadform->findChild<QTextEdit*>(QStringLiteral("objuploadread"))->setPlainText(QStringLiteral("old"));
        b.desk->pversionup->iceversionwrite()->setPlainText(QStringLiteral("old record"));
        QVERIFY(b.run());
        QCOMPARE(b.boxes(), QStringList());
        QCOMPARE(b.menu().lastPath(), asm4::AssemblyPath::Risc8);
        QCOMPARE(b.okErrorLines(), QStringList({"no error found ", "for program to assembler."}));
        QVERIFY(b.desk->passemblerokerror->isVisible());
        QCOMPARE(b.desk->pobjdownloadform->findChild<QTextEdit*>(QStringLiteral("objuploadread"))->toPlainText(),
                 QString());
        QCOMPARE(b.desk->pversionup->iceversionwrite()->toPlainText(),
                 QStringLiteral(":1000000000FF020102FFFFFFFFFFFFFFFFFFFFFFFF\n:00000001FF"));

        for (const char* name : {"TEMP.ASM", "TEMP.lst", "TEMP.dos", "TEMP.hex"})
            QVERIFY2(QFile::exists(b.project(QLatin1String(name))), name);
        const QStringList hex = b.lines(b.project(QStringLiteral("TEMP.hex")));
        QCOMPARE(b.desk->phex->lines(), hex);
        // The object rows: 2048 words from the CAD file, the program's words at 0.
        const QStringList obj = b.lines(b.project(QStringLiteral("TEMP.OBJ")));
        QCOMPARE(obj.size(), 1 + 256);
        const QString first = hex.first();
        QCOMPARE(first.mid(1, 6), QStringLiteral("040000"));
        QCOMPARE(obj.at(1), QStringLiteral("@0000  ") + first.mid(9, 4) + QStringLiteral("  ") + first.mid(13, 4)
                                + QStringLiteral("  ") + first.mid(17, 4) + QStringLiteral("  ") + first.mid(21, 4)
                                + QStringLiteral("  0000").repeated(4));
        QCOMPARE(b.bytes(b.project(QStringLiteral("kw03.obj"))), b.bytes(b.project(QStringLiteral("TEMP.OBJ"))));
        QCOMPARE(b.bytes(b.project(QStringLiteral("kw03.list"))), b.bytes(b.project(QStringLiteral("TEMP.lst"))));
        const QStringList opt = b.lines(b.project(QStringLiteral("kw03.opt")));
        QCOMPARE(opt.size(), 3 + 5 + 1);
        QCOMPARE(opt.at(3), asm4::codeOptionText(asm4::CodeOptionTable::Risc8, 67, 1, 1));
        QCOMPARE(b.desk->p8bitwatch->templistbox()->count(), opt.size());
        // The 8-bit back end leaves the selection tree alone.
        QCOMPARE(b.diskKey("confirmletterbody"), QStringLiteral("old body"));
        QCOMPARE(b.diskKey("confirmletteroption"), QStringLiteral("old option"));
        // The listing without its symbol table; the List file window whole.
        QVERIFY(!b.listing().join(QString()).contains(QLatin1String("Symbol Table:")));
        QVERIFY(b.listWindow().join(QString()).contains(QLatin1String("Symbol Table:")));
        QCOMPARE(b.state().list8bitfile, b.project(QStringLiteral("TEMP.lst")));

        QCOMPARE(b.state().assembleok.load(), 1);
        QCOMPARE(b.state().risc8bitmode.load(), 1);
        QVERIFY(b.enabled("menureset"));
        verifyCommandsBack(b);

        // A later command empties nothing of the first command's list.
        b.desk->pobjdownloadform->findChild<QTextEdit*>(QStringLiteral("objuploadread"))->setPlainText(QStringLiteral("kept"));
        QVERIFY(b.run());
        QCOMPARE(b.desk->pobjdownloadform->findChild<QTextEdit*>(QStringLiteral("objuploadread"))->toPlainText(),
                 QStringLiteral("kept"));
    }

    void errorSelectsItsSourceLine()
    {
        Bench b(67, QStringLiteral("kw03"));
        b.setSource({";kw03 with an error", "\torg\t0", "start:\tmovlw\t0x01", "\tmovwf\t0x20", "loop:\tincf\t0x20,",
                     "\tgoto\tloop", "\tend"});
        QVERIFY(b.run());
        QCOMPARE(b.okErrorLines(), QStringList({"error found", "please modify program to assembler again"}));
        QCOMPARE(b.selectedLine(), 4);
        QCOMPARE(b.selectedText(), QStringLiteral("loop:\tincf\t0x20,"));
        QCOMPARE(b.state().orgfound, Byte(1));
        QCOMPARE(b.state().orgoffset, 0);
        // The first error line stays selected in the listing.
        QVERIFY(b.desk->pprogram->debuglistbox()->item(b.state().asmerrorsearchline)->isSelected());
        QVERIFY(b.listing().at(b.state().asmerrorsearchline).startsWith(QLatin1String("Error")));
        QVERIFY(b.findButtonEnabled());
        QCOMPARE(b.state().asmerrorlisting, Byte(1));
        QCOMPARE(b.state().assembleok.load(), 0);
        QVERIFY(!b.desk->pdos->lines().isEmpty());
        QCOMPARE(b.desk->phex->lines(), QStringList());
        QVERIFY(!QFile::exists(b.project(QStringLiteral("TEMP.OBJ"))));
        QVERIFY(QFile::exists(b.project(QStringLiteral("kw03.list"))));
        QVERIFY(QFile::exists(b.project(QStringLiteral("kw03.opt"))));
        QVERIFY(!b.enabled("menureset"));
        verifyCommandsBack(b);

        // "Find asm error": the message window is emptied; the one error
        // line was the last, which the window says; the next search finds it
        // again.
        b.editor()->moveCursor(QTextCursor::Start);
        b.desk->pprogram->findasmerrorbutton()->click();
        QCOMPARE(b.okErrorLines(), QStringList{asm8::kNoFurtherErrorText});
        b.desk->pprogram->findasmerrorbutton()->click();
        QCOMPARE(b.okErrorLines(), QStringList());
        QCOMPARE(b.selectedLine(), 4);
        QVERIFY(!b.desk->pprogram->debuglistbox()->item(b.state().asmerrorsearchline)->isSelected());
    }

    void hexFileThatCannotBeWritten()
    {
        Bench b(67, QStringLiteral("kw03"));
        QVERIFY(b.run());
        const QStringList oldHex = b.lines(b.project(QStringLiteral("TEMP.hex")));
        // The listing off and many data words: of the files the command
        // writes, only the HEX file is larger than the limit.
        QStringList source{"\topt\tnolist", "\torg\t0"};
        for (int i = 0; i < 40; ++i)
            source << QStringLiteral("\tdata\t1,2,3,4,5,6,7,8");
        source << QStringLiteral("\tend");
        b.setSource(source);
        {
            korvan::test::WriteLimit full(1500);
            QVERIFY(b.run());
        }
        const QString hexPath = b.project(QStringLiteral("TEMP.hex"));
        QCOMPARE(b.lines(hexPath), oldHex);
        const QStringList ok = b.okErrorLines();
        QCOMPARE(ok.mid(0, 2), QStringList({"error found", "please modify program to assembler again"}));
        QVERIFY2(ok.size() >= 3, qPrintable(ok.join(QLatin1Char('|'))));
        QVERIFY2(ok.at(2).startsWith(QStringLiteral("Can't write ") + hexPath + QStringLiteral(": ")), qPrintable(ok.at(2)));
        QVERIFY2(!ok.at(2).endsWith(QStringLiteral("Unknown error")), qPrintable(ok.at(2)));
        QCOMPARE(b.desk->pdos->lines().last(), ok.at(2));
        QCOMPARE(b.desk->phex->lines(), QStringList());
        QCOMPARE(b.state().assembleok.load(), 0);
        verifyCommandsBack(b);
    }

    void codePastTheChipsRom()
    {
        Bench b(67, QStringLiteral("kw03"));
        b.setSource({"\torg\t0x900", "\tnop", "\tend"});
        QVERIFY(b.run());
        QCOMPARE(b.boxes(), QStringList{asm4::kErrorMessageCaption + QLatin1Char('|') + asm4::kOutOfRomText});
        QCOMPARE(b.okErrorLines(), QStringList({"error found", "please modify program to assembler again"}));
        QCOMPARE(b.state().assembleok.load(), 0);
        QVERIFY(!QFile::exists(b.project(QStringLiteral("TEMP.OBJ"))));
        QVERIFY(!b.findButtonEnabled());
        verifyCommandsBack(b);
    }
};

// "Find asm error" on each path: a listing with two errors, and a comment
// that names the path's error word. The assembly selects the first error's
// source line; the button goes to the second; then it says there is no
// further one and moves nothing; then it starts again at the first. Neither
// the comment nor the listing's totals line is ever visited.
class FindAsmErrorTest : public QObject {
    Q_OBJECT
private slots:
    void visitsErrorLinesOnly_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QList<int>>("errors");   // editor lines
        QTest::addColumn<bool>("okErrorWindow");  // told there, else in a box
        QTest::newRow("4-bit")
            << 8 << "kf02"
            << QStringList{";kf02: an error named in a comment", "\t.ORG\t$000", "START:\tNOP", "\tBAR\t$999",
                           "\tLDA\t$010", "LOOP:\tNOP", "\tBAR\t$998", "\tJMP\tLOOP", "\t.END"}
            << QList<int>{3, 6} << false;
        QTest::newRow("8-bit RISC")
            << 67 << "kw03"
            << QStringList{";kw03", "\torg\t0", "start:\tmovlw\t0x01", "; Error: named in a comment",
                           "loop:\tincf\t0x20,", "\tmovwf\t0x20", "\tincf\t0x21,", "\tgoto\tloop", "\tend"}
            << QList<int>{4, 6} << true;
        QTest::newRow("table assembler")
            << 1 << "ki02"
            << QStringList{";ki02: tasm named in a comment", "\t.ORG\t$F000", "START\tLDX\t#$FF",
                           "\tLDA\tNOWHERE", "\tTXS", "\tLDA\tELSEWHERE", "LOOP\tJMP\tLOOP", "\t.END"}
            << QList<int>{3, 5} << false;
    }
    void visitsErrorLinesOnly()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, chip);
        QFETCH(QStringList, source);
        QFETCH(QList<int>, errors);
        QFETCH(bool, okErrorWindow);
        Bench b(chiptype, chip);
        b.setSource(source);
        QVERIFY(b.run());
        QCOMPARE(b.state().asmerrorlisting, Byte(1));
        auto press = [&b] {
            b.prompter.clear();
            b.desk->pprogram->findasmerrorbutton()->click();
            QVERIFY(b.findButtonEnabled());
        };
        auto told = [&b, okErrorWindow]() -> QStringList {
            if (okErrorWindow)
                return b.okErrorLines();
            QStringList out;
            for (const QString& box : b.boxes())
                out << box.section(QLatin1Char('|'), 1);
            return out;
        };
        QCOMPARE(b.selectedLine(), errors.at(0));
        QCOMPARE(b.selectedText(), source.at(errors.at(0)));
        press();
        QCOMPARE(b.selectedLine(), errors.at(1));
        QCOMPARE(b.selectedText(), source.at(errors.at(1)));
        QVERIFY2(told().isEmpty(), qPrintable(told().join(QLatin1Char('|'))));
        const int last = b.state().asmerrorsearchline;
        QVERIFY(asm8::isAsmErrorLine(
            okErrorWindow ? asm8::ErrorPath::Risc8bit : chiptype == 1 ? asm8::ErrorPath::Tasm : asm8::ErrorPath::FourBit,
            b.listing().at(last)));
        press();
        QCOMPARE(told(), QStringList{asm8::kNoFurtherErrorText});
        QCOMPARE(b.selectedLine(), errors.at(1));
        press();
        QCOMPARE(b.selectedLine(), errors.at(0));
        QVERIFY2(told().isEmpty(), qPrintable(told().join(QLatin1Char('|'))));
    }
};

// "Find asm error" on an 8-bit program whose second error has no line in
// the listing (an undefined label, reported after the last line, named on
// a line the listing was switched off for): the search
// reaches it and marks it in the listing (the one line selected there, the
// editor showing no earlier error's line), the message window saying what
// the assembler's listing gives, and clear of the program window's
// buttons; it says so after the last error, and starts again at the first.
class ErrorWithoutSourceLineTest : public QObject {
    Q_OBJECT
private slots:
    void isReachedMarkedAndPassed()
    {
        Bench b(67, QStringLiteral("kw03"));
        const QStringList source{";kw03", "\torg\t0", "start:\tmovlw\t0x01", "loop:\tincf\t0x20,",
            "\topt\tnolist", "\tgoto\tnowhere", "\tend"};
        b.setSource(source);
        QVERIFY(b.run());
        QListWidget* listing = b.desk->pprogram->debuglistbox();
        const auto selectedRows = [listing] {
            QList<int> rows;
            for (int i = 0; i < listing->count(); ++i)
                if (listing->item(i)->isSelected())
                    rows.append(i);
            return rows;
        };
        const int syntax = int(b.listing().indexOf(QStringLiteral("Error: Expression syntax error")));
        const int label = int(b.listing().indexOf(QStringLiteral("Error: Undefined label 'nowhere'")));
        QVERIFY(syntax >= 0 && label > syntax);
        // After the last source line: no listing line after it names one.
        QVERIFY(!asm8::numberedLineRisc8(b.listing(), label));
        QCOMPARE(b.selectedLine(), 3);
        QCOMPARE(b.selectedText(), source.at(3));
        QCOMPARE(selectedRows(), QList<int>{syntax});

        auto press = [&b] {
            b.desk->pprogram->findasmerrorbutton()->click();
            QVERIFY(b.findButtonEnabled());
        };
        for (int round = 0; round < 2; ++round) {
            press();
            QCOMPARE(b.state().asmerrorsearchline, label);
            QCOMPARE(selectedRows(), QList<int>{label});
            QCOMPARE(b.selectedText(), QString());
            // Its lines as lines: no escape written out as text.
            QCOMPARE(b.okErrorLines(),
                (QStringList{QStringLiteral("not find error word line in program file"),
                    QStringLiteral(" or the error word line is above the showing Error line"),
                    QStringLiteral(" or in the included or macro file")}));
            // Clear of the buttons that lead on.
            QWidget* message = b.desk->passemblerokerror;
            QVERIFY(message->isVisible());
            QVERIFY(!message->frameGeometry().intersects(b.desk->pprogram->buttonsOnScreen()));
            press();
            QCOMPARE(b.okErrorLines(), QStringList{asm8::kNoFurtherErrorText});
            press();
            QCOMPARE(b.state().asmerrorsearchline, syntax);
            QCOMPARE(b.selectedLine(), 3);
            QCOMPARE(b.selectedText(), source.at(3));
            QCOMPARE(selectedRows(), QList<int>());
            QCOMPARE(b.okErrorLines(), QStringList());
        }
    }
};

// "Find asm error" on every kind of error of the 4-bit and the 8-bit
// assembler, each in a program that holds it: run from the line above the
// error's line in the listing, the search reaches it and selects the whole
// source line the error is about in the editor, whichever side of that
// line's listing line the assembler put the error (an error found once the
// line was listed comes after it), and for an error about another line
// than the one read when it was found (a block whose end is missing, a
// label named and never defined, a name defined twice) that line.
class ErrorKindsTest : public QObject {
    Q_OBJECT
    std::map<int, std::unique_ptr<Bench>> m_benches;

    Bench& bench(int chiptype)
    {
        std::unique_ptr<Bench>& b = m_benches[chiptype];
        if (!b)
            b = std::make_unique<Bench>(chiptype, chiptype == kKf02 ? QStringLiteral("kf02") : QStringLiteral("kw03"));
        return *b;
    }

    static constexpr int kKf02 = 8;
    static constexpr int kKw03 = 67;

    static void row(const char* name, int chiptype, const QString& message, const QStringList& source, int line)
    {
        QTest::newRow(name) << chiptype << message << source << line;
    }

private slots:
    void selectsTheLineEachErrorIsAbout_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("message");    // a part of the error line
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<int>("line");           // the editor line it is about

        // The 4-bit assembler: pass 1 lists each error before its line.
        const auto four = [](const char* name, const char* message, const QString& statement) {
            row(name, kKf02, QString::fromLatin1(message), {"\t.ORG\t$000", "START:\tNOP", statement, "\tNOP", "\t.END"}, 2);
        };
        four("4: line length over 256", "line length over 256 chars", QStringLiteral("\tNOP\t;") + QString(260, QLatin1Char('x')));
        row("4: .ORG overlaps", kKf02, QStringLiteral(".ORG  address overlaped"),
            {"\t.ORG\t$010", "START:\tNOP", "\t.ORG\t$008", "\tNOP", "\t.END"}, 2);
        four("4: .ORG out of range", ".ORG  address over range", QStringLiteral("\t.ORG\t$2000"));
        four("4: .ORG syntax", ".ORG   syntax error", QStringLiteral("\t.ORG\t10"));
        four("4: .DW without $", ".DW  $ sign missed", QStringLiteral("\t.DW\t12"));
        four("4: .DW alone", ".DW   syntax error", QStringLiteral("\t.DW"));
        four("4: .EQ one operand", ".EQ  operand  missed", QStringLiteral("\t.EQ\tX"));
        four("4: .EQ long operand", ".EQ  operand   >40 chars", QStringLiteral("\t.EQ\t") + QString(41, QLatin1Char('A')) + QStringLiteral(" 1"));
        four("4: .EQ name with $", ".EQ  1st operand with '$'", QStringLiteral("\t.EQ\t$X 5"));
        four("4: .EQ value not a number", ".EQ  2nd operand not digit", QStringLiteral("\t.EQ\tX 5G"));
        four("4: label without colon", "Label  : missed", QStringLiteral("LATER\tLDA\t$20"));
        four("4: unknown mnemonic", "pass1 error  unused instruction    ", QStringLiteral("\tFOO\t$10"));
        four("4: ALU without destination", "address or destination missed", QStringLiteral("\tADD\t$12"));
        four("4: address out of range", "pass1 error address over range", QStringLiteral("\tLDA\t$400"));
        four("4: labelled address out of range", "pass1 error  address over range", QStringLiteral("L:\tLDA\t$400"));
        four("4: constant form address out of range", "pass1 error address over range", QStringLiteral("\tSUB\t#$3,$40,A"));
        four("4: two mnemonics", "double instructions", QStringLiteral("\tLDA\tJMP $10"));
        four("4: address oversize", "address oversize", QStringLiteral("L:\tLDA\t$0020"));
        four("4: constant oversize", "1st  operand oversize", QStringLiteral("\tTST\t#$12,$10"));
        four("4: ALU constant oversize", "1st operand oversize", QStringLiteral("\tADD\t#$12,$1,A"));
        // (A lone "#", the constant syntax error, joins the field after it:
        // no source line makes it.)
        four("4: constant given as address", "1st  operand syntax error $-->#", QStringLiteral("\tCMP\t$5,$10"));
        four("4: destination syntax", "2nd  operand syntax error", QStringLiteral("\tADD\t$12,X"));
        four("4: four fields", "pass1 error  syntax error", QStringLiteral("\tJMP\t$10,$20,$30"));
        four("4: five fields", "unused instruction or Syntax error", QStringLiteral("L:\tLDA\t$1,$2,A"));
        four("4: variable defined again", ".EQ  Var redefined", QStringLiteral("\t.EQ\tSTART 5"));
        // The end of the list: about the last line, where .END is missed.
        row("4: .END missed", kKf02, QStringLiteral(".END missed"), {"\t.ORG\t$000", "START:\tNOP", "\tNOP"}, 2);
        {
            QStringList names{"\t.ORG\t$000"};
            for (int i = 0; i < 1025; ++i)
                names << QStringLiteral("\t.EQ\tN%1 1").arg(i);
            row("4: too many names", kKf02, QStringLiteral("lable & Variable total > 1024"), names, 1025);
        }
        // Pass 2: names looked up; the address range errors come after
        // their line, the names defined twice after the last line.
        const QStringList pass2{"\t.ORG\t$000", "\t.EQ\tC5 #5", "START:\tNOP", "\tCMP\tNC,$10", "\tLDA\tNOWHERE",
            "\tADD\tC5,BIG,A", "\tLDA\tBIG", "TWICE:", "TWICE:", "\tJMP\tTWICE", "\t.ORG\t$500", "BIG:\tNOP", "\t.END"};
        row("4: constant not defined", kKf02, QStringLiteral("value not defined 4 const miss"), pass2, 3);
        row("4: address not defined", kKf02, QStringLiteral("value not defined 5 register or label miss"), pass2, 4);
        row("4: no name found", kKf02, QStringLiteral("value duplicated"), pass2, 3);
        row("4: address above $40", kKf02, QStringLiteral("address>$40 "), pass2, 5);
        row("4: address above $400", kKf02, QStringLiteral("address>$400"), pass2, 6);
        row("4: label found twice", kKf02, QStringLiteral("label duplicated"), pass2, 9);
        row("4: label defined twice", kKf02, QStringLiteral("label defined 2 times"), pass2, 8);

        // The 8-bit assembler: an error found as a line is read is listed
        // before it, one found once the line was listed after it.
        const auto eight = [](const char* name, const char* message, const QStringList& statements, int at = 0) {
            QStringList source{";kw03", "\torg\t0", "start:\tmovlw\t0x01"};
            source += statements;
            source << "\tnop" << "\tend";
            row(name, kKw03, QString::fromLatin1(message), source, 3 + at);
        };
        // After the line.
        eight("8: extraneous characters after an instruction", "Extraneous characters after a valid source line",
            {"\tgoto\tstart extra"});
        eight("8: three operands", "Extraneous characters after a valid source line", {"\tmovwf\t0x22,9,9"});
        eight("8: a destination too many", "Extraneous characters after a valid source line", {"\tclrf\t0x20,5"});
        eight("8: extraneous characters after a constant", "Extraneous characters after a valid source line",
            {"k\tequ\t5 6"});
        // Before the line.
        eight("8: extraneous characters after CBLOCK's start", "Extraneous characters after a valid source line",
            {"\tcblock\t0x20 5", "\ta", "\tendc"});
        eight("8: extraneous characters after IF", "Extraneous characters after a valid source line",
            {"\tif\t1 2", "\tnop", "\tendif"});
        eight("8: expression syntax", "Expression syntax error", {"\tmovlw\t)"});
        eight("8: undefined symbol", "Undefined symbol 'nothing'", {"k\tequ\tnothing"});
        eight("8: division by zero", "Division by zero", {"\tmovlw\t1/0"});
        eight("8: ')' expected", "')' expected", {"\tmovlw\t(1"});
        eight("8: '(' expected", "'(' expected", {"\tmovlw\tdefined x"});
        eight("8: symbol expected", "Symbol expected", {"\tmovlw\tdefined(1)"});
        eight("8: quoted string expected", "Quoted string expected", {"\tmovlw\tstreq(1,2)"});
        eight("8: ',' expected", "',' expected", {"\tmovlw\tstreq(\"a\" \"b\")"});
        eight("8: bit number out of range", "bit number out of range", {"\tmovlw\t[40]"});
        eight("8: invalid token", "Invalid token", {"\tmovlw\t1 ` 2"});
        eight("8: invalid digit", "Invalid digit in a number", {"\tmovlw\tb'102'"});
        eight("8: string not terminated", "String not terminated", {"\tmovlw\t\"a"});
        eight("8: single character expected", "single character expected", {"\tmovlw\t\"ab\""});
        eight("8: local symbol outside LOCAL", "Local symbol outside a LOCAL block", {"=x\tnop"});
        eight("8: local symbol in an expression outside LOCAL", "Local symbol outside a LOCAL block", {"\tmovlw\t=x"});
        eight("8: label defined twice", "Multiply defined symbol 'start'", {"start:\tnop"});
        eight("8: constant defined twice", "Multiply defined symbol 'k'", {"k\tequ\t1", "k\tequ\t2"}, 1);
        eight("8: label named as a macro", "Multiply defined symbol 'start'", {"start\tmacro", "\tendm"});
        eight("8: SET/EQU without a label", "SET/EQU without a label", {"\tequ\t5"});
        eight("8: SET/EQU syntax", "SET/EQU syntax error", {"lab:\tequ\t5"});
        eight("8: ORG out of range", "ORG value out of range", {"\torg\t0x5000"});
        eight("8: ORG mode conflict", "ORG mode conflict", {"\tds\t1"});
        eight("8: code overlapping", "Overlapping code at 0x0", {"\torg\t0", "\tnop"}, 1);
        eight("8: GOTO out of range", "GOTO/CALL address out of range", {"\tgoto\t0x5000"});
        eight("8: symbol type conflict", "Symbol type conflict (start)", {"\tcblock\t0x20", "\tstart, b", "\tendc"}, 1);
        eight("8: identifier expected", "identifier expected", {"\tcblock\t0x20", "\ta, 5", "\tendc"}, 1);
        eight("8: label with CBLOCK", "Label not allowed with CBLOCK", {"lab\tcblock\t0x20", "\ta", "\tendc"});
        eight("8: label with IF", "Label not allowed with IF", {"lab\tif\t1", "\tendif"});
        eight("8: label with ELSE", "Label not allowed with ELSE", {"\tif\t1", "lab\telse", "\tendif"}, 1);
        eight("8: label with ENDIF", "Label not allowed with ENDIF", {"\tif\t1", "lab\tendif"}, 1);
        eight("8: label with ELSE ending a skip", "Label not allowed with ELSE", {"\tif\t0", "\tnop", "lab\telse", "\tendif"}, 2);
        eight("8: ELSE without IF", "ELSE without IF", {"\telse"});
        eight("8: ENDIF without IF", "ENDIF without IF", {"\tendif"});
        eight("8: two ELSEs", "Multiple ELSE statements with one IF", {"\tif\t1", "\telse", "\tnop", "\telse", "\tendif"}, 3);
        eight("8: ENDLOCAL without LOCAL", "ENDLOCAL without LOCAL", {"\tendlocal"});
        eight("8: MACRO without a name", "MACRO without a macro name", {"\tmacro"});
        eight("8: ENDM outside a macro", "ENDM not allowed outside a macro", {"\tendm"});
        eight("8: EXITM outside a macro", "EXITM not allowed outside a macro", {"\texitm"});
        eight("8: label with ENDM", "Label not allowed with ENDM", {"m\tmacro", "lab\tendm"}, 1);
        eight("8: macro defined twice", "Multiple definition of macro 'm'", {"m\tmacro", "\tendm", "m\tmacro", "\tendm"}, 2);
        eight("8: macro name in an expression", "Invalid usage of macro name 'm'", {"m\tmacro", "\tendm", "\tmovlw\tm"}, 2);
        eight("8: macro name as a literal's high byte", "Invalid symbol type", {"m\tmacro", "\tendm", "\tmovlw\thibyte(m)"}, 2);
        eight("8: include without a name", "Missing file name after INCLUDE", {"\tinclude\t5"});
        eight("8: include file missing", "Can't open include file 'missing.inc'", {"\tinclude\t\"missing.inc\""});
        eight("8: DEVICE without a type", "DEVICE requires a device type", {"\tdevice\t5"});
        eight("8: OPT syntax", "OPT syntax error", {"\topt\tbad"});
        eight("8: PICID twice", "Multiple ID definitions", {"\tpicid\t1", "\tpicid\t2"}, 1);
        eight("8: PICID too long", "ID too long (max 4 bytes)", {"\tpicid\t1,2,3,4,5"});
        eight("8: PICID out of range", "ID value out of range", {"\tpicid\t0x4000"});
        eight("8: EEPROM data without EEPROM", "does not have data EEPROM", {"\tedata\t1"});
        eight("8: CONFIG without __do_config", "__do_config not defined, cannot set configuration bits", {"\tconfig\tA=B"});
        eight("8: line too long for the macro buffer", "Line buffer overflow",
            {"m\tmacro", "\tnop ; \\1 \\1", "\tendm", QStringLiteral("\tm\t") + QString(200, QLatin1Char('1'))}, 3);
        // About another line than the one read when it was found: the line
        // that named a label never defined, the line that opened a block
        // whose end is missing.
        eight("8: undefined label", "Undefined label 'nowhere'", {"\tgoto\tnowhere"});
        eight("8: LOCAL not ended", "LOCAL not terminated with ENDLOCAL", {"\tlocal", "\tnop"});
        eight("8: IF not ended", "conditional assembly not terminated by ENDIF", {"\tif\t1", "\tnop"});
        row("8: IF skipped to the end", kKw03, QStringLiteral("Conditional not terminated"),
            {";kw03", "\torg\t0", "start:\tmovlw\t0x01", "\tif\t0", "\tnop"}, 3);
        row("8: CBLOCK not ended", kKw03, QStringLiteral("Unexpected EOF inside a CBLOCK"),
            {";kw03", "\torg\t0", "start:\tmovlw\t0x01", "\tcblock\t0x20", "\ta"}, 3);
        row("8: MACRO not ended", kKw03, QStringLiteral("Macro definition not terminated"),
            {";kw03", "\torg\t0", "start:\tmovlw\t0x01", "m\tmacro", "\tnop"}, 3);
        eight("8: macro defined in a macro", "Nested macro definitions not allowed", {"m\tmacro", "n\tmacro", "\tendm"}, 1);
        // An error in a macro's expansion: the line that called it.
        eight("8: endless macro", "fatalOut of memory", {"m\tmacro", "\tm", "\tendm", "\tm"}, 3);
        // Fatal errors end the pass on their line.
        eight("8: code past the ROM", "fatalCode address out of range", {"\torg\t0xFFF", "\tnop", "\tnop"}, 2);
        eight("8: register file full", "fatalRegister file address out of range", {"\torg\t0x20", "\tds\t512", "\tds\t1"}, 2);
        eight("8: device file missing", "fatalCan't open '_8bitzz.i'", {"\tdevice\tzz"});
        eight("8: SET_TYPE bad", "fatalInvalid set_type parameters", {"\tset_type\t\"X\", \"13-bit\""});
        eight("8: program size bad", "fatalInvalid __progmem_size",
            {"__progmem_size\tequ\t-1", "\tset_type\t\"X\", \"12bit\""}, 1);
        eight("8: EEPROM size bad", "fatalInvalid __data_eeprom_size",
            {"__data_eeprom_size\tequ\t-1", "\tset_type\t\"X\", \"14-bit\""}, 1);
        // The CONFIG statement and what its expansions find: its line.
        eight("8: CONFIG syntax", "CONFIG syntax error", {"__do_config\tmacro", "\tendm", "\tconfig\t5=B"}, 2);
        eight("8: CONFIG '=' expected", "'=' expected", {"__do_config\tmacro", "\tendm", "\tconfig\tA B"}, 2);
        eight("8: CONFIG without __config", "Internal CONFIG error: __config not defined (or wrong type)",
            {"__do_config\tmacro", "\tendm", "\tconfig\tA=B"}, 2);
        {
            QString pairs;
            for (int i = 0; i < 31; ++i)
                pairs += (i ? QStringLiteral(", K") : QStringLiteral("K")) + QString::number(i) + QStringLiteral("=V");
            eight("8: CONFIG pairs", "Too many config keyword=value pairs",
                {"__do_config\tmacro", "\tendm", "__config\tset\t0", "\tconfig\t" + pairs}, 3);
        }
        // EEPROM data of a device that has it.
        const QStringList eeprom{"__data_eeprom_size\tequ\t64", "\tset_type\t\"K8E64\", \"14-bit\""};
        eight("8: EEPROM byte out of range", "Data EEPROM byte out of range", eeprom + QStringList{"\torg\t0", "\tedata\t256"}, 3);
        eight("8: EEPROM data overlapping", "Overlapping EEPROM data at 0x0",
            eeprom + QStringList{"\torg\t0", "\tedata\t1", "\torg\t0", "\tedata\t2"}, 5);
        eight("8: EEPROM past its end", "fatalData EEPROM address out of range", eeprom + QStringList{"\torg\t64", "\tedata\t1"}, 3);
        eight("8: ID on a 16-bit core", "ID locations not supported on K16", {"\tset_type\t\"K16\", \"16bit\"", "\tpicid\t1"}, 1);
        // The twentieth error ends the pass at the next statement.
        {
            QStringList bad;
            for (int i = 0; i < 20; ++i)
                bad << QStringLiteral("\tmovlw\tnothing+1");
            bad << "\tnop";
            eight("8: too many errors", "fataltoo many errors, aborting", bad, 20);
        }
        // Errors before any ORG: the ORG further down gives the lines.
        row("8: ORG value not set", kKw03, QStringLiteral("ORG value not set"),
            {";kw03", "\tnop", "\torg\t0x10", "\tnop", "\tend"}, 1);
        row("8: label before ORG", kKw03, QStringLiteral("ORG value not set"),
            {";kw03", "lab:", "\torg\t0x10", "\tnop", "\tend"}, 1);
        row("8: $ before ORG", kKw03, QStringLiteral("ORG value not set"),
            {";kw03", "k\tequ\t$", "\torg\t0x10", "\tnop", "\tend"}, 1);
    }

    void selectsTheLineEachErrorIsAbout()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, message);
        QFETCH(QStringList, source);
        QFETCH(int, line);
        Bench& b = bench(chiptype);
        b.setSource(source);
        QVERIFY(b.run());
        const asm8::ErrorPath path = chiptype == kKf02 ? asm8::ErrorPath::FourBit : asm8::ErrorPath::Risc8bit;
        const QStringList listing = b.listing();
        int hit = -1;
        for (int i = 0; i < listing.size() && hit < 0; ++i)
            if (asm8::isAsmErrorLine(path, listing.at(i)) && listing.at(i).contains(message))
                hit = i;
        QVERIFY2(hit >= 0, qPrintable(listing.join(QLatin1Char('\n'))));
        b.state().asmerrorsearchline = hit - 1;
        b.editor()->moveCursor(QTextCursor::Start);
        b.desk->pprogram->findasmerrorbutton()->click();
        QCOMPARE(b.state().asmerrorsearchline, hit);
        QCOMPARE(b.selectedLine(), line);
        QCOMPARE(b.selectedText(), source.at(line));
    }

    void cleanupTestCase() { m_benches.clear(); }
};

class AssemblerCommandTest : public QObject {
    Q_OBJECT
private slots:
    void noPathForTheKeys()
    {
        Bench b(8, QStringLiteral("kf02"), [](korvan::TreeNode* chip) {
            korvan::writeKey(chip, QStringLiteral("bodytype"), QStringLiteral("3"));
        });
        b.state().assembleanddownload = 1;
        QVERIFY(b.run());
        QCOMPARE(b.boxes().size(), 1);
        QVERIFY(b.boxes().first().startsWith(asm4::kErrorMessageCaption));
        QCOMPARE(b.state().assembleanddownload, 0);
        QVERIFY(!QFile::exists(b.project(QStringLiteral("TEMP.LIST"))));
        verifyCommandsBack(b);
    }

    void keyThatIsNotANumber()
    {
        // (A key the file holds so at the start is told there, and the chip
        // is not taken: this one came after, as another program's change.)
        Bench b(1, QStringLiteral("ki02"));
        korvan::writeKey(b.state().selectedchipnode, QStringLiteral("instruction"), QStringLiteral("one"));
        QVERIFY(b.run());
        QCOMPARE(b.boxes().size(), 1);
        QVERIFY(b.boxes().first().startsWith(QStringLiteral("key value error|")));
        QVERIFY(b.boxes().first().contains(QLatin1String("\"instruction\" is not a number: \"one\"")));
        QCOMPARE(b.starts.size(), 0);
        verifyCommandsBack(b);
    }

    void projectFolderThatDoesNotExist()
    {
        // The program is loaded and named; then its chip's "filepath" names
        // a folder that is not there.
        Bench b(8, QStringLiteral("kf02"));
        korvan::writeKey(b.state().selectedchipnode, QStringLiteral("filepath"),
            QStringLiteral("c:\\Program Files\\KORVAN ICE\\NOWHERE\\"));
        QVERIFY(b.run());
        QCOMPARE(b.dialogs(), QStringList{QStringLiteral("Setting  ") + b.inst.path(QStringLiteral("NOWHERE/"))
                                              + QStringLiteral("    fail  ")});
        // The work file cannot be saved there: reported, and nothing stays disabled.
        QCOMPARE(b.boxes().size(), 1);
        QVERIFY(!b.menu().busy());
        verifyCommandsBack(b);
    }

    // An unnamed program (File > New) writes no file of another program:
    // the Assembler asks for its name first (Save As). Cancelled, nothing
    // is assembled or written; named, its outputs go under its new name,
    // and the files of the program the chip's keys named keep their bytes.
    void unnamedProgramIsNamedFirst_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("chip");
        QTest::newRow("kf02, 4-bit") << 8 << "kf02";
        QTest::newRow("ki02, table assembler") << 1 << "ki02";
        QTest::newRow("kw03, 8-bit RISC") << 67 << "kw03";
    }
    void unnamedProgramIsNamedFirst()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, chip);
        Bench b(chiptype, chip);
        QVERIFY(b.run());
        // The chip's program, assembled: its outputs as they are now.
        QMap<QString, QByteArray> own;
        for (const QString& name : QDir(b.project(QString())).entryList(QDir::Files))
            if (name.startsWith(chip + QLatin1Char('.')))
                own.insert(name, b.bytes(b.project(name)));
        QVERIFY(own.contains(chip + QStringLiteral(".obj")));
        const QByteArray tree = b.inst.read(QStringLiteral("icselect.dat"));

        b.desk->pmainwin->item(QStringLiteral("menunew"))->trigger();
        b.prompter.clear();
        const qsizetype started = b.starts.size();
        b.prompter.answerFile(QString());  // the name is not given
        QVERIFY(b.run());
        QCOMPARE(b.prompter.count(QStringLiteral("save")), 1);
        QVERIFY(b.boxes().isEmpty());
        QCOMPARE(b.starts.size(), started);
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            QVERIFY2(b.bytes(b.project(it.key())) == it.value(), qPrintable(it.key()));
        QCOMPARE(b.inst.read(QStringLiteral("icselect.dat")), tree);
        QVERIFY(b.state().programfilepath.isEmpty());
        verifyCommandsBack(b);

        // Named: the outputs under the new name, the chip's files untouched.
        b.prompter.answerFile(b.project(QStringLiteral("fresh.asm")));
        QVERIFY(b.run());
        QCOMPARE(b.state().programfilepath, b.project(QStringLiteral("fresh.asm")));
        QVERIFY(QFile::exists(b.project(QStringLiteral("fresh.opt"))));
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            QVERIFY2(b.bytes(b.project(it.key())) == it.value(), qPrintable(it.key()));
        QCOMPARE(b.diskKey("confirmletteroption"), b.treePath(QStringLiteral("fresh.opt")));
    }

    void missingOptionTree()
    {
        Bench b(8, QStringLiteral("kf02"));
        QVERIFY(QFile::remove(b.inst.path(QStringLiteral("opticselect.dat"))));
        QVERIFY(b.run());
        // Reported, and the tree in memory serves.
        QCOMPARE(b.boxes(), QStringList{QStringLiteral("open file not found|") + b.inst.path(QStringLiteral("opticselect.dat"))
                                        + QStringLiteral("\n file not found.\n please confirm.\n")});
        QCOMPARE(b.state().assembleok.load(), 1);
        QVERIFY(b.state().selectedoptionnode);
    }
};

// A project folder whose file names are symbolic links to files elsewhere:
// the command never writes through them. The file outside stays byte for
// byte, the link stays a link, and a message names it.
class ProjectLinksTest : public QObject {
    Q_OBJECT
private slots:
    void nothingIsWrittenThroughALink_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("name");
        for (const char* name : {"TASM.EXE", "Tasm01.tab", "TEMP.ASM", "ki02.lst", "ki02.obj", "ki02.opt", "ROM.dat"})
            QTest::addRow("ki02 %s", name) << 1 << "ki02" << name;
        for (const char* name : {"TEMP.LIST", "a.dat", "TEMP.OBJ", "kf02.list", "kf02.obj", "kf02.opt"})
            QTest::addRow("kf02 %s", name) << 8 << "kf02" << name;
        for (const char* name : {"TEMP.lst", "TEMP.hex", "TEMP.OBJ", "kw03.list", "kw03.obj", "kw03.opt"})
            QTest::addRow("kw03 %s", name) << 67 << "kw03" << name;
    }
    void nothingIsWrittenThroughALink()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, chip);
        QFETCH(QString, name);
        Bench b(chiptype, chip);
        const QString outside = QFileInfo(b.inst.home()).absolutePath() + QStringLiteral("/outside.sh");
        const QByteArray kept("#!/bin/sh\necho not the assembler\n");
        QVERIFY(korvan::saveFileAtomic(outside, kept));
        const QString link = b.project(name);
        QFile::remove(link);
        QVERIFY(QFile::link(outside, link));
        QVERIFY(b.run());
        QCOMPARE(b.bytes(outside), kept);
        QVERIFY(QFileInfo(link).isSymLink());
        QStringList said = b.prompter.texts() + b.okErrorLines() + b.desk->pdos->lines();
        bool named = false;
        for (const QString& text : std::as_const(said))
            named = named || (text.contains(link) && text.contains(korvan::kThroughLink));
        QVERIFY2(named, qPrintable(said.join(QStringLiteral("\n----\n"))));
        verifyCommandsBack(b);
        if (name.endsWith(QLatin1String(".obj"))) {
            // The object windows hold what was assembled, as after a run
            // with no link, never the text of the file the link names.
            Bench plain(chiptype, chip);
            QVERIFY(plain.run());
            QVERIFY(objectShown(plain).size() > 1);
            QCOMPARE(objectShown(b), objectShown(plain));
        }
    }

private:
    static QStringList objectShown(const Bench& b)
    {
        QStringList lines;
        const QListWidget* box = b.desk->pobjdownloadform->objdownloadwritebox();
        for (int i = 0; i < box->count(); ++i)
            lines << box->item(i)->text();
        return lines;
    }
};

// Programs of every shape of name in one project folder, on each path: the
// outputs are named after the program by its real extension (the part
// after the last dot), never by a count of characters, and the chip's keys
// point at them; a second program in the folder gets outputs of its own,
// and the first one's stay as they were.
class ProgramNamesTest : public QObject {
    Q_OBJECT
private slots:
    void outputsByTheRealExtension_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("second");   // the second program of the folder
        QTest::addColumn<QString>("from");     // what the second program changes in the sample ...
        QTest::addColumn<QString>("to");       // ... so that its object differs
        const struct {
            int type;
            const char* chip;
            const char* from;
            const char* to;
        } paths[] = {{8, "kf02", "LDA\t$010", "LDA\t$012"}, {1, "ki02", "#$FF", "#$7F"}, {67, "kw03", "0x01", "0x02"}};
        const struct {
            const char* row;
            const char* program;
            const char* stem;
            const char* second;
        } names[] = {{"no extension", "noext", "noext", "main"},
                     {"a short extension", "m.s", "m", "main"},
                     {"a long extension", "prog.source", "prog", "main"},
                     {"two dots", "a.b.c", "a.b", "main"},
                     {"the listing's own extension", "main.lst", "main", "menu"}};
        for (const auto& path : paths)
            for (const auto& name : names)
                QTest::addRow("%s, %s", path.chip, name.row)
                    << path.type << path.chip << name.program << name.stem << name.second << path.from << path.to;
    }
    void outputsByTheRealExtension()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, chip);
        QFETCH(QString, program);
        QFETCH(QString, stem);
        QFETCH(QString, second);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The two programs, written beside the chip's sample; the chip's
        // keys name the first.
        QString folder;
        QByteArray sample;
        Bench b(chiptype, chip, [&](korvan::TreeNode* node) {
            folder = korvan::localPath(korvan::keyValue(node, QStringLiteral("filepath")));
            KORVAN_EXPECT(korvan::readFileBytes(korvan::localPath(korvan::keyValue(node, QStringLiteral("fileload"))), sample));
            KORVAN_EXPECT(korvan::saveFileAtomic(folder + QLatin1Char('/') + program, sample));
            QByteArray other = sample;
            other.replace(from.toLatin1(), to.toLatin1());
            KORVAN_EXPECT(other != sample);
            KORVAN_EXPECT(korvan::saveFileAtomic(folder + QLatin1Char('/') + second, other));
            korvan::writeKey(node, QStringLiteral("fileload"), QStringLiteral("c:\\Program Files\\KORVAN ICE\\SAMPLES\\")
                                                                 + chip + QLatin1Char('\\') + program);
        });
        QCOMPARE(b.state().programfilepath, b.treePath(program));
        const QSet<QString> before = files(b);
        const bool outside = chiptype == 1;
        const bool fourBit = chiptype == 8;
        const QString listCopy = outside ? QStringLiteral(".lst") : QStringLiteral(".list");
        // The listing copy of a program named with the listing's own
        // extension is named after its whole name, not over the program.
        const auto listingOf = [&](const QString& name, const QString& itsStem) {
            return name == itsStem + listCopy ? name + listCopy : itsStem + listCopy;
        };
        const QString listing = outside ? QStringLiteral("TEMP.LST") : fourBit ? QStringLiteral("TEMP.LIST") : QStringLiteral("TEMP.lst");

        QVERIFY(b.run());
        QVERIFY2(b.boxes().isEmpty(), qPrintable(b.boxes().join(QLatin1Char('|'))));
        QCOMPARE(b.state().assembleok.load(), 1);
        QCOMPARE(b.bytes(b.project(stem + QStringLiteral(".obj"))), b.bytes(b.project(QStringLiteral("TEMP.OBJ"))));
        QCOMPARE(b.bytes(b.project(listingOf(program, stem))), b.bytes(b.project(listing)));
        QVERIFY(QFile::exists(b.project(stem + QStringLiteral(".opt"))));
        if (chiptype != 67) {
            // The chip's keys name the outputs (the 8-bit path records none).
            QCOMPARE(korvan::localPath(b.diskKey("confirmletterbody")), b.project(stem + QStringLiteral(".obj")));
            QCOMPARE(korvan::localPath(b.diskKey("confirmletteroption")), b.project(stem + QStringLiteral(".opt")));
        }
        if (fourBit)   // the ROM text the 4-bit build saves beside the program
            QVERIFY(QFile::exists(b.project(stem + QStringLiteral(".rom"))));
        QCOMPARE(b.bytes(b.project(program)), sample);
        QMap<QString, QByteArray> first;
        for (const QString& name : files(b) - before)
            if (!isWorkFile(name))
                first.insert(name, b.bytes(b.project(name)));

        // The second program of the folder, opened and assembled.
        b.prompter.answerFile(b.project(second));
        b.desk->pmainwin->item(QStringLiteral("menuopen"))->trigger();
        QCOMPARE(b.state().programfilepath, b.project(second));
        QVERIFY(b.run());
        QVERIFY2(b.boxes().isEmpty(), qPrintable(b.boxes().join(QLatin1Char('|'))));
        QCOMPARE(b.state().assembleok.load(), 1);
        QCOMPARE(b.bytes(b.project(second + QStringLiteral(".obj"))), b.bytes(b.project(QStringLiteral("TEMP.OBJ"))));
        QVERIFY(b.bytes(b.project(second + QStringLiteral(".obj"))) != first.value(stem + QStringLiteral(".obj")));
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            QVERIFY2(b.bytes(b.project(it.key())) == it.value(), qPrintable(it.key() + QStringLiteral(" changed")));

        // What the two assemblies made beside the work files: the outputs of
        // the two programs, named after each, and nothing else (no "n.obj",
        // no hidden ".obj").
        QSet<QString> expected;
        for (const auto& [name, itsStem] : {std::pair{program, stem}, std::pair{second, second}}) {
            expected << itsStem + QStringLiteral(".obj") << itsStem + QStringLiteral(".opt") << listingOf(name, itsStem);
            if (fourBit)
                expected << itsStem + QStringLiteral(".rom");
        }
        QSet<QString> made;
        for (const QString& name : files(b) - before)
            if (!isWorkFile(name))
                made << name;
        QCOMPARE(made, expected);
        verifyCommandsBack(b);
    }

private:
    static QSet<QString> files(const Bench& b)
    {
        const QStringList names = QDir(b.project(QString())).entryList(QDir::Files | QDir::Hidden);
        return QSet<QString>(names.cbegin(), names.cend());
    }
    // The paths' work files, named the same for every program.
    static bool isWorkFile(const QString& name)
    {
        return name.startsWith(QLatin1String("TEMP"), Qt::CaseInsensitive)
            || QStringList{"a.dat", "ROM.dat", "GO.DOC", "TASM.EXE", "Tasm01.tab", "Tasm02.tab"}.contains(name);
    }
};

// A source with characters beyond ASCII, UTF-8 (with a byte-order mark)
// or Latin-1: every path assembles the bytes the file holds (the mark no
// part of the program), and its listing carries them as they are.
class SourceBytesTest : public QObject {
    Q_OBJECT
private slots:
    void theAssemblersReadTheFilesBytes_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QList<QByteArray>>("comment");   // lines
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QStringList>("shown");           // as the editor shows them
        const struct {
            int type;
            const char* chip;
            const char* listing;
        } paths[] = {{8, "kf02", "TEMP.LIST"}, {1, "ki02", "TEMP.LST"}, {67, "kw03", "TEMP.lst"}};
        const QStringList degrees{QStringLiteral(";25°C, 10µs")};
        for (const auto& path : paths) {
            QTest::addRow("%s, UTF-8 after a mark", path.chip) << path.type << path.chip << path.listing
                << QList<QByteArray>{";25\xC2\xB0" "C, 10\xC2\xB5s"} << true << degrees;
            QTest::addRow("%s, UTF-8", path.chip) << path.type << path.chip << path.listing
                << QList<QByteArray>{";25\xC2\xB0" "C, 10\xC2\xB5s"} << false << degrees;
            QTest::addRow("%s, Latin-1", path.chip) << path.type << path.chip << path.listing
                << QList<QByteArray>{";25\xB0" "C, 10\xB5s"} << false << degrees;
            // A Latin-1 file one of whose lines alone would read as UTF-8:
            // the editor shows it as Latin-1, as the whole file reads.
            QTest::addRow("%s, Latin-1 with a line of UTF-8 form", path.chip) << path.type << path.chip << path.listing
                << QList<QByteArray>{";25\xB0" "C", ";\xC3\xA9t\xC3\xA9"} << false
                << QStringList{QStringLiteral(";25°C"), QStringLiteral(";Ã©tÃ©")};
        }
    }
    void theAssemblersReadTheFilesBytes()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, chip);
        QFETCH(QString, listing);
        QFETCH(QList<QByteArray>, comment);
        QFETCH(bool, mark);
        QFETCH(QStringList, shown);
        QByteArray program;
        Bench b(chiptype, chip, [&](korvan::TreeNode* node) {
            const QString file = korvan::localPath(korvan::keyValue(node, QStringLiteral("fileload")));
            QByteArray sample;
            KORVAN_EXPECT(korvan::readFileBytes(file, sample));
            program = korvan::joinLinesCrlf(korvan::splitLines(sample));
            QByteArray lines;
            for (const QByteArray& c : std::as_const(comment))
                lines += c + "\r\n";
            program.insert(program.indexOf('\n') + 1, lines);
            KORVAN_EXPECT(korvan::saveFileAtomic(file, mark ? "\xEF\xBB\xBF" + program : program));
        });
        for (const QString& line : std::as_const(shown))
            QVERIFY2(b.editor()->toPlainText().contains(line), qPrintable(line));
        QVERIFY(b.run());
        QVERIFY2(b.boxes().isEmpty(), qPrintable(b.boxes().join(QLatin1Char('|'))));
        QCOMPARE(b.state().assembleok.load(), 1);
        if (chiptype != 8)   // the 4-bit path removes its copy
            QCOMPARE(b.bytes(b.project(QStringLiteral("TEMP.ASM"))), program);
        const QByteArray listed = b.bytes(b.project(listing));
        for (const QByteArray& c : std::as_const(comment))
            QVERIFY2(listed.contains(c + "\r\n") || listed.contains(c + "\n"), listed.left(400).constData());
        // The program window's listing and the List File window show the
        // comment as the editor does.
        const auto showsAll = [&shown](const QStringList& lines) {
            return std::all_of(shown.cbegin(), shown.cend(), [&lines](const QString& s) {
                return std::any_of(lines.cbegin(), lines.cend(), [&s](const QString& l) { return l.endsWith(s); });
            });
        };
        QVERIFY2(showsAll(b.listing()), qPrintable(b.listing().join(QLatin1Char('\n'))));
        QVERIFY2(showsAll(b.listWindow()), qPrintable(b.listWindow().join(QLatin1Char('\n'))));
    }
};

KORVAN_TEST_MAIN(FourBitPathTest, OutsidePathTest, Risc8PathTest, FindAsmErrorTest, ErrorWithoutSourceLineTest,
    ErrorKindsTest, AssemblerCommandTest, ProjectLinksTest, ProgramNamesTest, SourceBytesTest)
#include "test_assembler_forms_menu.moc"
