// The program window in a started emudesk: the stop line shown in listings
// of each assembly path (mark, flash, restore, source move, the error text),
// the two find forms, "Find asm error" dispatched to the error locator of the
// chip's path, and the C-mode buttons and the C single step.
#include "emudesk/shell/forms/allwindows.h"

#include "emudesk/debugwin/listingfind.h"
#include "emudesk/debugwin/sourcelines.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"

#include "support/programclock.h"
#include "shared/forms/finddialog.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <thread>

using namespace emudesk;
using korvan::ScriptedPrompter;

Q_DECLARE_METATYPE(emudesk::AsmErrorSearch)

namespace {

// Chip types of the demo trees, one per assembly path.
constexpr int kTasmChip = 1;    // "bodytype" 1, "cpu8bit" "false"
constexpr int k4bitChip = 29;   // "bodytype" 2, "cpu8bit" "false"
constexpr int k8bitChip = 67;   // "bodytype" 2, "cpu8bit" "true"

const QStringList kTasmListing = {
    QStringLiteral("0001                ;demo"),
    QStringLiteral("0002   F000         .ORG $F000"),
    QStringLiteral("0003   F000  A2 FF  START LDX #$FF"),
    QStringLiteral("0004   F002  9A     TXS"),
    QStringLiteral("tasm: Number of errors = 0"),
};
const QStringList k4bitListing = {
    QStringLiteral("00001 .---- ---- -- ---- ---- ---- |.ORG $10"),
    QStringLiteral("00002 $0010    8 01 ---- $020 ---- |START: LDA $20"),
    QStringLiteral("00003 $0011    1 10 #$03 $012 ---- |ADD #$3,$12,M"),
    QStringLiteral("10004 $0012    C -- ---- $010 ---- |JMP START"),
    QStringLiteral("00005 .---- ---- -- ---- ---- ---- |.END"),
};
const QString k4bitEditor = QStringLiteral(".ORG $10\nSTART: LDA $20\nADD #$3,$12,M\nJMP START\n.END");
// The listing numbers two lines more than the editor holds above its ORG.
const QStringList k8bitListing = {
    QStringLiteral("KORVAN 8-bit RISC assembler"),
    QStringLiteral(""),
    QStringLiteral("0003  0000 ----  org 0"),
    QStringLiteral("0004  0000 0801  start: movlw 0x01"),
    QStringLiteral("0005  0001 00A0  movwf 0x20"),
    QStringLiteral("0006  0002 ----  loop:"),
    QStringLiteral("0007  0002 0AA0  incf 0x20,1"),
    QStringLiteral("0008  0003?1802  goto loop"),
    QStringLiteral(""),
};
const QString k8bitEditor =
    QStringLiteral(";demo\n\torg 0\nstart: movlw 0x01\n\tmovwf 0x20\nloop:\n\tincf 0x20,1\n\tgoto loop\n\tend");

struct Desk {
    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::test::ProgramClock clock;
    std::unique_ptr<Emudesk> desk;
    QList<AsmErrorSearch> searches;
    QStringList okerrorlines;

    explicit Desk(int chiptype = k4bitChip)
    {
        test::selectChip(inst, chiptype);
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        prompter.clear();
        // Stand-ins for the error locator and the ok/error window.
        desk->state.hooks.findasmerror = [this](AsmErrorSearch s) { searches << s; };
        desk->state.hooks.showassemblermessage = [this](const QString& t) { okerrorlines << t; };
        desk->state.hooks.clearassemblermessages = [this] { okerrorlines << QStringLiteral("<clear>"); };
    }
    Tpprogram* program() const { return desk->pprogram; }
    QListWidget* listing() const { return desk->pprogram->debuglistbox(); }
    QTextEdit* editor() const { return desk->pprogram->programedit(); }
    QLineEdit* startEdit() const { return desk->pdebugfind->startaddress(); }
    void assembled(const QStringList& lines, const QString& source)
    {
        program()->loadListing(lines, korvan::TextForm::Utf8);
        editor()->setPlainText(source);
        desk->state.assembleok = 1;
    }
    void stopAt(int pc)
    {
        desk->state.stopprogramcounter = pc;
        program()->showstopinlist();
    }
    QList<int> selectedLines() const
    {
        QList<int> out;
        for (int i = 0; i < listing()->count(); ++i)
            if (listing()->item(i)->isSelected())
                out << i;
        return out;
    }
    QString editorSelection() const { return editor()->textCursor().selectedText(); }
    int editorLine() const { return editor()->textCursor().block().blockNumber(); }
    QString errorWindow() const { return desk->perrorice->errorreadedit()->toPlainText(); }
    void hideProgram() const { desk->frameOf(program())->hide(); }
};

} // namespace

class ProgramStopLineTest : public QObject {
    Q_OBJECT
private slots:
    void controls()
    {
        Desk d;
        Tpprogram* p = d.program();
        // The chip's demo program was loaded at start-up.
        QCOMPARE(p->windowTitle(), QStringLiteral("Program "));
        // Start-up found every control it sets.
        QVERIFY2(d.desk->missingControls.isEmpty(), qPrintable(d.desk->missingControls.join(QLatin1Char(' '))));
        QVERIFY(p->findChild<QTabWidget*>(QStringLiteral("pageprogram")));
        QCOMPARE(p->pageprogram()->tabText(0), QStringLiteral("programsheet"));
        QVERIFY(p->findChild<QWidget*>(QStringLiteral("programpanel")));
        QVERIFY(!p->findChild<QTextEdit*>(QStringLiteral("programxedit"))->isVisibleTo(p));
        QVERIFY(!p->findChild<QListWidget*>(QStringLiteral("debugxlistbox"))->isVisibleTo(p));
        QVERIFY(!p->findasmerrorbutton()->isEnabled());
        auto* pop = p->findChild<QMenu*>(QStringLiteral("debugfindpop"));
        QVERIFY(pop);
        QVERIFY(!pop->findChild<QAction*>(QStringLiteral("menufinderrorindebugfindpop"))->isVisible());
        QVERIFY(p->findChild<QMenu*>(QStringLiteral("popupempty"))->findChild<QAction*>(QStringLiteral("notinuse1")));
        QCOMPARE(p->listingColour(), QColor(Qt::white));
        QCOMPARE(d.desk->pdebugfind->windowTitle(), QStringLiteral("Find in the right side of Program Sheet"));
        QCOMPARE(d.desk->pdebugerrorfind->textedit()->text(), QStringLiteral("error"));
        QCOMPARE(d.desk->pdebugfind->textedit()->text(), QStringLiteral("0"));
        QCOMPARE(d.startEdit()->text(), QStringLiteral("0"));
    }

    // A stop marks its listing line, makes it the find form's start line and
    // the stop line index, and moves the editor to its source line (the
    // 8-bit listing with its ORG offset; none for the table assembler).
    void stopInEachListing_data()
    {
        QTest::addColumn<int>("chip");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("pc");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("editorLine");   // -1: the editor stays
        QTest::newRow("table assembler") << kTasmChip << kTasmListing << QStringLiteral("x") << 0xF002 << 3 << -1;
        QTest::newRow("4-bit") << k4bitChip << k4bitListing << k4bitEditor << 0x11 << 2 << 2;
        QTest::newRow("8-bit directive skipped") << k8bitChip << k8bitListing << k8bitEditor << 0x0000 << 3 << 2;
        QTest::newRow("8-bit label skipped") << k8bitChip << k8bitListing << k8bitEditor << 0x0002 << 6 << 5;
    }
    void stopInEachListing()
    {
        QFETCH(int, chip);
        QFETCH(QStringList, lines);
        QFETCH(QString, source);
        QFETCH(int, pc);
        QFETCH(int, line);
        QFETCH(int, editorLine);
        Desk d(chip);
        d.assembled(lines, source);
        d.stopAt(pc);
        QCOMPARE(d.listing()->currentRow(), line);
        QVERIFY(d.selectedLines().isEmpty());
        QCOMPARE(d.startEdit()->text(), QString::number(line));
        QCOMPARE(d.desk->pdebugfind->findstartline(), line);
        QCOMPARE(d.desk->state.stoplineindex, line);
        QCOMPARE(d.program()->pageprogram()->currentWidget(), d.program()->programsheet());
        if (editorLine < 0) {
            QVERIFY(d.editorSelection().isEmpty());
        } else {
            QCOMPARE(d.editorLine(), editorLine);
            QCOMPARE(d.editorSelection(), source.split(QLatin1Char('\n')).at(editorLine));
            QCOMPARE(d.desk->state.asmsourceline, lines.at(line).mid(chip == k4bitChip ? 1 : 0, 4).toInt());
        }
        QVERIFY(d.errorWindow().isEmpty());
        QVERIFY(d.prompter.records.isEmpty());
        if (chip == k8bitChip) {
            QCOMPARE(d.desk->state.orgoffset, -1);
            QCOMPARE(int(d.desk->state.orgfound), 1);
        }
    }

    // The flash: red at once, white when the clock has moved 38 ms on; the
    // timer never sleeps.
    void flashEndsByTheClock()
    {
        Desk d;
        d.assembled(k4bitListing, k4bitEditor);
        d.stopAt(0x10);
        QCOMPARE(d.program()->listingColour(), QColor(Qt::red));
        QVERIFY(d.program()->stopflashtimer()->isActive());
        d.clock.advance(37);
        d.program()->stopflashtimerTimer();
        QCOMPARE(d.program()->listingColour(), QColor(Qt::red));
        QVERIFY(d.program()->stopflashtimer()->isActive());
        d.clock.advance(1);
        QVERIFY(korvan::test::waitUntil([&] { return d.program()->listingColour() == QColor(Qt::white); }, 2000));
        QVERIFY(!d.program()->stopflashtimer()->isActive());
    }

    // The previous stop line gets its look back: a breakpoint line selected
    // again, a plain line unselected, on the listing's own white (no line
    // loses its look to a coloured listing).
    void previousLineRestored()
    {
        Desk d;
        d.assembled(k4bitListing, k4bitEditor);
        d.listing()->item(1)->setSelected(true);   // a breakpoint on line 1
        d.desk->state.breakpointtable[0].used = 1;
        d.desk->state.breakpointtable[0].address = 0x10;
        d.desk->state.breakpointtable[0].addresstext = QStringLiteral("0010");
        d.desk->state.breakpointtable[0].listingline = 1;
        d.stopAt(0x10);
        // The stop line shows as the stop line, not as a breakpoint line.
        QCOMPARE(d.selectedLines(), QList<int>());
        // The window hidden, the next stop only restores.
        d.hideProgram();
        d.stopAt(0x11);
        QCOMPARE(d.selectedLines(), QList<int>({1}));
        QCOMPARE(d.program()->listingColour(), QColor(Qt::white));
        QCOMPARE(d.desk->state.stoplineindex, 1);
        QCOMPARE(d.startEdit()->text(), QStringLiteral("1"));
        QCOMPARE(d.desk->state.prevstopline, 2);
        // Line 2 held no breakpoint: after the next stop it stays plain.
        d.desk->showForm(d.program());
        d.stopAt(0x12);
        QCOMPARE(d.selectedLines(), QList<int>({1}));
        QCOMPARE(d.listing()->currentRow(), 3);
    }

    void addressNotInListing()
    {
        Desk d;
        d.assembled(k4bitListing, k4bitEditor);
        d.editor()->moveCursor(QTextCursor::End);
        d.stopAt(0xA3);
        QCOMPARE(d.errorWindow(), QStringLiteral("Breakaddress  00A3  on ICE is not found for instruction run "));
        QVERIFY(d.desk->frameOf(d.desk->perrorice)->isVisible());
        QCOMPARE(d.desk->state.stoplineindex, -1);
        QCOMPARE(d.program()->listingColour(), QColor(Qt::white));
        QCOMPARE(d.editorLine(), 4);

        // Nothing at all before an assembly.
        Desk none;
        none.assembled(k4bitListing, k4bitEditor);
        none.desk->state.assembleok = 0;
        none.stopAt(0xA3);
        QVERIFY(none.errorWindow().isEmpty());
    }

    // An 8-bit listing without ORG line selects no source line and says so
    // in the ok/error window.
    void eightBitWithoutOrg()
    {
        Desk d(k8bitChip);
        d.assembled({QStringLiteral("0001  0000 0000  nop"), QString()}, QStringLiteral("\tnop\n"));
        d.stopAt(0);
        QCOMPARE(d.listing()->currentRow(), 0);
        QCOMPARE(d.okerrorlines, QStringList({kNoOrgFound}));
        QVERIFY(d.editorSelection().isEmpty());
        QCOMPARE(int(d.desk->state.orgfound), 0);
    }

    // A stop reported on a run-control thread is shown on the UI thread.
    void stopFromAnotherThread()
    {
        Desk d;
        d.assembled(k4bitListing, k4bitEditor);
        d.desk->state.stopprogramcounter = 0x12;
        std::thread worker([&] { d.program()->showstopinlist(); });
        worker.join();
        QCOMPARE(d.desk->state.stoplineindex, -1);
        QVERIFY(korvan::test::waitUntil([&] { return d.desk->state.stoplineindex == 3; }, 2000));
        QCOMPARE(d.editorSelection(), QStringLiteral("JMP START"));
    }

    // Lines are kept whole however the listing box is filled.
    void listingFollowsTheWidget()
    {
        Desk d;
        const QString longLine = QStringLiteral("00002 $0010    8 01 ---- $020 ---- |LDA $20 ;") + QString(300, 'x');
        d.listing()->addItems({QStringLiteral("00001 .---- |.ORG $10"), longLine});
        QCOMPARE(d.program()->listing().count(), 2);
        QCOMPARE(d.program()->listing().line(1), longLine);
        d.listing()->item(1)->setText(QStringLiteral("00002 $0010 |LDA $20"));
        QCOMPARE(d.program()->listing().line(1), QStringLiteral("00002 $0010 |LDA $20"));
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("TEMP.LIST")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("00001 .---- |.ORG $10\r\n00002 $0010 |LDA $20\r\n");
        f.close();
        QVERIFY(d.program()->loadListingFile(f.fileName()));
        QCOMPARE(d.listing()->count(), 2);
        QCOMPARE(d.listing()->item(1)->text(), QStringLiteral("00002 $0010 |LDA $20"));
    }
};

class ProgramFindFormTest : public QObject {
    Q_OBJECT
private slots:
    void findButtonShowsTheForm()
    {
        Desk d;
        d.desk->pdebugfind->showMinimized();
        d.program()->findChild<QPushButton*>(QStringLiteral("findformbutton"))->click();
        QVERIFY(d.desk->pdebugfind->isVisible());
        QVERIFY(!d.desk->pdebugfind->isMinimized());
        d.program()->menufinderrorindebugfindpopClick();
        QVERIFY(d.desk->pdebugerrorfind->isVisible());
    }

    // Forward and backward, wrapping at the ends, case-sensitive; the found
    // line becomes the start line and keeps its breakpoint look.
    void searchWrapsAround()
    {
        Desk d;
        d.assembled({QStringLiteral("error one"), QStringLiteral("plain"), QStringLiteral("Error two"),
                        QStringLiteral("error three")},
            QString());
        d.listing()->item(3)->setSelected(true);
        ListingFindForm* f = d.desk->pdebugfind;
        f->textedit()->setText(QStringLiteral("error"));
        const auto search = [&](QPushButton* b) {
            b->click();
            QVERIFY(korvan::test::waitUntil([&] { return f->searchesRunning() == 0; }, 3000));
        };
        search(f->findbutton());
        QCOMPARE(f->findstartline(), 3);
        QCOMPARE(f->startaddress()->text(), QStringLiteral("3"));
        QCOMPARE(d.listing()->currentRow(), 3);
        QCOMPARE(d.selectedLines(), QList<int>({3}));
        QCOMPARE(f->findforward(), 1);
        search(f->findbutton());   // from the last line on to line 0
        QCOMPARE(f->findstartline(), 0);
        search(f->findbackbutton());   // back from 0 wraps to the end
        QCOMPARE(f->findstartline(), 3);
        QCOMPARE(f->findforward(), 0);
        f->textedit()->setText(QStringLiteral("Error"));
        search(f->findbackbutton());
        QCOMPARE(f->findstartline(), 2);
        QVERIFY(d.prompter.records.isEmpty());

        f->textedit()->setText(QStringLiteral("ERROR"));
        search(f->findbutton());
        QCOMPARE(f->findstartline(), 2);
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.last()->caption, QStringLiteral("find nothing "));
        QCOMPARE(d.prompter.last()->text, QStringLiteral("not find ERROR word string!"));
    }

    void errorFormSearchesForError()
    {
        Desk d;
        d.assembled({QStringLiteral("00001 x"), QStringLiteral("  1   ****** pass2 error label duplicated"),
                        QStringLiteral("00003 y")},
            QString());
        ListingFindForm* f = d.desk->pdebugerrorfind;
        f->findbutton()->click();
        QVERIFY(korvan::test::waitUntil([&] { return f->searchesRunning() == 0; }, 3000));
        QCOMPARE(f->findstartline(), 1);
        QCOMPARE(f->startaddress()->text(), QStringLiteral("1"));
    }

    void emptyListingAndBadStartLine()
    {
        Desk d;
        d.assembled({QStringLiteral("one line")}, QString());
        ListingFindForm* f = d.desk->pdebugfind;
        f->findbutton()->click();
        QCOMPARE(f->searchesRunning(), 0);
        QCOMPARE(d.prompter.texts(), QStringList({findtext::kEmptyListing}));

        d.prompter.clear();
        f->startaddress()->setText(QStringLiteral("12"));
        QCOMPARE(f->findstartline(), 12);
        QTest::keyClicks(f->startaddress(), QStringLiteral("x"));
        QCOMPARE(f->findstartline(), 0);
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.last()->caption, findtext::kNotDigitCaption);
        QCOMPARE(d.prompter.last()->text, findtext::kNotDigit);
        // At most four letters are typed; the program may set more.
        f->startaddress()->setText(QString());
        QTest::keyClicks(f->startaddress(), QStringLiteral("123456"));
        QCOMPARE(f->startaddress()->text(), QStringLiteral("1234"));
        f->setStartLine(12345);
        QCOMPARE(f->findstartline(), 12345);
    }
};

class ProgramCommandTest : public QObject {
    Q_OBJECT
private slots:
    // "Find asm error" goes to the error locator of the chip's path.
    void findAsmErrorByPath_data()
    {
        QTest::addColumn<int>("chip");
        QTest::addColumn<AsmErrorSearch>("search");
        QTest::addColumn<int>("risc8");
        QTest::addColumn<QStringList>("okerror");
        QTest::newRow("table assembler") << kTasmChip << AsmErrorSearch::Tasm << 0 << QStringList();
        QTest::newRow("4-bit") << k4bitChip << AsmErrorSearch::FourBit << 0 << QStringList();
        QTest::newRow("8-bit") << k8bitChip << AsmErrorSearch::Risc8bit << 1 << QStringList({"<clear>"});
    }
    void findAsmErrorByPath()
    {
        QFETCH(int, chip);
        QFETCH(AsmErrorSearch, search);
        QFETCH(int, risc8);
        QFETCH(QStringList, okerror);
        Desk d(chip);
        d.assembled({QStringLiteral("a"), QStringLiteral("b")}, QString());
        d.desk->state.risc8bitmode = 1 - risc8;
        QPushButton* button = d.program()->findasmerrorbutton();
        button->setEnabled(true);
        button->click();
        QCOMPARE(d.searches, QList<AsmErrorSearch>({search}));
        QCOMPARE(d.desk->state.risc8bitmode.load(), risc8);
        QCOMPARE(d.okerrorlines, okerror);
        // The locator enables the button again when it has searched.
        QVERIFY(!button->isEnabled());
    }

    void findAsmErrorOnShortListing()
    {
        Desk d;
        d.assembled({QStringLiteral("only")}, QString());
        QPushButton* button = d.program()->findasmerrorbutton();
        button->setEnabled(true);
        button->click();
        QVERIFY(d.searches.isEmpty());
        QVERIFY(button->isEnabled());
        QCOMPARE(d.prompter.texts(), QStringList({findtext::kEmptyListing}));
    }

    // The back ends' first searches, each bound to its path whatever the chip.
    void gotoAsmError()
    {
        Desk d(kTasmChip);
        d.assembled({QStringLiteral("a"), QStringLiteral("b")}, QString());
        d.program()->gotoasmerror8bitrisc();
        d.program()->gotoasmerror4bit();
        d.program()->gotoasmerrortasm();
        QCOMPARE(d.searches,
            QList<AsmErrorSearch>({AsmErrorSearch::Risc8bitFirst, AsmErrorSearch::FourBit, AsmErrorSearch::Tasm}));
        // The first 8-bit search keeps the ok/error window's lines.
        QVERIFY(d.okerrorlines.isEmpty());
    }

    void cButtonWaitsForStartUp()
    {
        Desk d;
        int toggles = 0;
        d.program()->links.togglecmode = [&] { ++toggles; };
        d.desk->state.cbuttonready = 0;
        d.program()->clanguagebuttonClick();
        QCOMPARE(toggles, 0);
        d.desk->state.cbuttonready = 1;
        d.program()->clanguagebuttonClick();
        QCOMPARE(toggles, 1);
    }

    void cModeButtonsShowTheirWindows()
    {
        Desk d;
        d.program()->hexcodeincbuttonClick();
        QVERIFY(d.desk->frameOf(d.desk->pchex)->isVisible());
        d.desk->state.cfilenametreemissing = 1;
        d.program()->moduleincbuttonClick();
        QVERIFY(!d.desk->frameOf(d.desk->pcmodule)->isVisible());
        d.desk->state.cfilenametreemissing = 0;
        d.program()->moduleincbuttonClick();
        QVERIFY(d.desk->frameOf(d.desk->pcmodule)->isVisible());
    }

    void cSingleStep()
    {
        Desk d;
        QAction* step = d.desk->pmainwin->item(QStringLiteral("menustepinto"));
        step->setEnabled(true);
        int steps = 0;
        d.desk->state.hooks.icecstep = [&] { ++steps; };
        // The LCD window is reading: nothing is stepped.
        d.desk->state.lcdrunstop = 0;
        d.program()->csinglestepClick();
        QCOMPARE(steps, 0);
        QCOMPARE(d.prompter.texts(),
            QStringList({QStringLiteral("please close LCD real time display to increase STEP speed")}));
        QVERIFY(step->isEnabled());
        // Idle: Step and the button are locked while the C-line step runs.
        d.desk->state.lcdrunstop = 1;
        const qint64 before = d.clock.nowMs();
        d.desk->state.stepbusy = 1;
        d.program()->csinglestepClick();
        QCOMPARE(steps, 1);
        QVERIFY(!step->isEnabled());
        QVERIFY(!d.program()->csinglestep()->isEnabled());
        // A running step is waited for 250 polls of 20 ms at most.
        QCOMPARE(d.clock.nowMs() - before, 15 + 250 * 20 + 20);
    }

    // A wheel turned over the listing focuses it; the chord in the editor
    // shows the user watch's continuous-refresh button.
    void wheelAndChord()
    {
        Desk d;
        d.desk->pmainwin->activateWindow();
        QApplication::setActiveWindow(d.desk->pmainwin);
        d.editor()->setFocus();
        QWheelEvent wheel(QPointF(5, 5), d.listing()->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(d.listing()->viewport(), &wheel);
        QCOMPARE(QApplication::focusWidget(), d.listing());

        QPushButton* refresh = d.desk->puserwatch->runContinuouslybtn();
        const bool shown = refresh->isVisibleTo(d.desk->puserwatch);
        // The chord where the editor has the keyboard.
        d.editor()->setFocus();
        QTest::keyClick(d.editor(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(refresh->isVisibleTo(d.desk->puserwatch), !shown);
    }
};

// A Reset against the simulated board ends with the stop line shown.
class ProgramAfterResetTest : public QObject {
    Q_OBJECT
private slots:
    void resetShowsTheStopLine()
    {
        korvan::test::TestInstall inst;
        QVERIFY(test::selectChip(inst, 15));   // ka05: a 4-bit body
        ScriptedPrompter prompter;
        korvan::test::ProgramClock clock;
        boardsim::InProcessBoards boards(boardsim::BoardMode::Normal);
        Emudesk desk(prompter, clock);
        desk.state.hooks.showstopinlist = [&desk] { desk.pprogram->showstopinlist(); };
        desk.pmainwin->show();
        QVERIFY(desk.pmainwin->startupDone());
        desk.pprogram->loadListing(k4bitListing.mid(0, 1)
            + QStringList({QStringLiteral("00002 $0000    8 01 ---- $020 ---- |START: LDA $20")})
            + k4bitListing.mid(2), korvan::TextForm::Utf8);
        desk.pprogram->programedit()->setPlainText(k4bitEditor);
        desk.state.assembleok = 1;
        desk.pmainwin->item(QStringLiteral("menureset"))->setEnabled(true);
        desk.pmainwin->item(QStringLiteral("menureset"))->trigger();
        emudesk::test::waitCommandsEnded(desk);
        QVERIFY(korvan::test::waitUntil([&] { return desk.state.stoplineindex == 1; }, 3000));
        QCOMPARE(desk.state.stopprogramcounter.load(), 0);
        QCOMPARE(desk.pprogram->debuglistbox()->currentRow(), 1);
        QCOMPARE(desk.pprogram->programedit()->textCursor().selectedText(), QStringLiteral("START: LDA $20"));
        QCOMPARE(desk.pdebugfind->findstartline(), 1);
        QVERIFY(!desk.perrorice->errorreadedit()->toPlainText().contains(QStringLiteral("Breakaddress")));
    }
};

KORVAN_TEST_MAIN(ProgramStopLineTest, ProgramFindFormTest, ProgramCommandTest, ProgramAfterResetTest)
#include "test_debugwin_forms_program.moc"
