// The Break Point menu of the main window and its tool button, wired to the
// breakpoint table, against the simulated board in this process: "BP clear
// on screen and HW ICE", "BP send to ICE", "BP status", "BP Pass Count", the
// hidden "BP Insert/Delete Initial", and the hooks the assembler back ends
// and "update asm breakpoint on screen" call.
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/shell/forms/deskrun.h"
#include "emudesk/shell/forms/allwindows.h"

#include "support/hiddenitem.h"
#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::BoardModel;
using korvan::ScriptedPrompter;

namespace {

struct Desk {
    Desk() : boards(BoardMode::Normal), board(boards.shared(1))
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        prompter.clear();
        board->clearTranscript();
    }
    ~Desk() { settle(); }
    EmudeskState& state() const { return desk->state; }
    QAction* item(const char* name) const { return desk->pmainwin->item(QLatin1String(name)); }
    // Items the program hides after start-up (nothing shows them again).
    void offer(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            QVERIFY(korvan::test::offerHidden(item(name)));
    }
    QListWidget* listing() const { return desk->pprogram->debuglistbox(); }
    QString label(const char* name) const
    {
        return desk->pprogram->findChild<QLabel*>(QLatin1String(name))->text();
    }
    void assembled()
    {
        QStringList lines;
        for (int a = 0; a < 6; ++a)
            lines.append(QStringLiteral("0000%1  001%1  8C01          NOP").arg(a));
        desk->pprogram->loadListing(lines, korvan::TextForm::Utf8);
        state().assembleok = 1;
        // What a good assembly's end gives the user.
        for (const char* name : {"menureset", "buttonreset", "menubreaksend", "buttonbreaksend", "menubreakclear",
                 "menubreakstatus", "menuinsert"})
            item(name)->setEnabled(true);
    }
    void settle() { emudesk::test::waitCommandsEnded(*desk); }
    // Sets breakpoints on listing lines through the core, as a click does.
    void setOn(std::initializer_list<int> lines)
    {
        Breakpoints& bp = desk->breakpoints->core();
        for (int line : lines) {
            listing()->item(line)->setSelected(true);
            bp.debuglistboxMouseDown(line, desk->pprogram->shownKind());
            settle();
            bp.timergoTimer();
        }
    }
    QStringList frames() const
    {
        QStringList out;
        for (const QByteArray& f : board->frames())
            out.append(BoardModel::hex(f));
        return out;
    }

    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<BoardModel> board;
    std::unique_ptr<Emudesk> desk;
};

} // namespace

class BreakPointMenuTest : public QObject {
    Q_OBJECT
private slots:
    // "BP clear on screen and HW ICE" after an assembly: the listing and the
    // rows cleared, eight empty slots sent, "Breakpoint on ICE:" "----".
    void clear()
    {
        Desk d;
        d.assembled();
        d.setOn({1, 4});
        QCOMPARE(d.label("breakpointonicevalue"), QStringLiteral("0014"));
        d.board->clearTranscript();
        d.item("menubreakclear")->setEnabled(true);
        d.item("menubreakclear")->trigger();
        d.settle();
        QStringList expected;
        for (int slot = 0; slot < 8; ++slot)
            expected << QStringLiteral("%1 00 00 FF FF").arg(0x08 + slot, 2, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(d.frames(), expected);
        QCOMPARE(d.label("breakpointonicevalue"), QStringLiteral("----"));
        QVERIFY(d.listing()->selectedItems().isEmpty());
        QCOMPARE(d.state().breakpointcount, 0);
        QCOMPARE(d.desk->ppasscount->address(1)->text(), QStringLiteral("0000"));
        QVERIFY(d.item("menubreakclear")->isEnabled());
    }

    // "BP status" shows what the ICE and the screen hold, in the program
    // window too.
    void status()
    {
        Desk d;
        d.assembled();
        d.setOn({2});
        d.offer({"menubreakstatus"});
        d.item("menubreakstatus")->trigger();
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.records[0].caption, QStringLiteral("breakpoint status "));
        QCOMPARE(d.prompter.records[0].text,
            QStringLiteral("Breakaddress on ICE is 0012\nBreakaddress on SCREEN is 0012"));
        QCOMPARE(d.label("breakpointonscreenvalue"), QStringLiteral("0012"));
        QCOMPARE(d.label("breakpointonicevalue"), QStringLiteral("0012"));
    }

    // "BP send to ICE" and its button (hidden after start-up) send the
    // pending slot again; before an assembly they do nothing.
    void send()
    {
        Desk d;
        // The end of every run enables the send, an assembly or not.
        d.offer({"menubreaksend"});  // its tool button is a door of the same command
        d.item("buttonbreaksend")->trigger();
        d.settle();
        QVERIFY(d.board->transcript().isEmpty());

        d.assembled();
        d.setOn({3});
        d.board->clearTranscript();
        d.item("buttonbreaksend")->trigger();
        d.settle();
        QCOMPARE(d.frames(), QStringList{"08 13 00 00 00"});
        // The send's end gives the command back (the items are hidden).
        d.item("menubreaksend")->trigger();
        d.settle();
        QCOMPARE(d.frames(), (QStringList{"08 13 00 00 00", "08 13 00 00 00"}));
    }

    // "BP Pass Count" shows the pass-count window.
    void passCount()
    {
        Desk d;
        QVERIFY(!d.desk->ppasscount->isVisible());
        d.item("menupasscount")->trigger();
        QVERIFY(d.desk->ppasscount->isVisible());
        QCOMPARE(d.state().passcountfirstuse, 1);
    }

    // The hidden "BP Insert/Delete Initial" arms "BP clear on screen and HW
    // ICE" once after an assembly.
    void insertInitial()
    {
        Desk d;
        d.state().breakclearenabledonce = 0;
        d.item("menubreakclear")->setEnabled(false);
        d.offer({"menuinsert"});
        d.item("menuinsert")->trigger();
        QVERIFY(!d.item("menubreakclear")->isEnabled());
        d.assembled();
        d.item("menubreakclear")->setEnabled(false);  // the item it arms, shut again
        d.item("menuinsert")->trigger();
        QVERIFY(d.item("menubreakclear")->isEnabled());
        QVERIFY(!d.item("menuinsert")->isEnabled());
        QCOMPARE(d.state().breakclearenabledonce, Byte(1));
    }

    // "update asm breakpoint on screen" marks the table's lines again; the
    // table assembler's step after an assembly empties the table only as
    // the board takes the clear frames of "BP clear on screen and HW ICE",
    // and says so once.
    void hooks()
    {
        Desk d;
        d.assembled();
        d.setOn({0, 5});
        d.listing()->clearSelection();
        d.item("menuupdatebreakpointonscreen")->trigger();
        QVERIFY(d.listing()->item(0)->isSelected());
        QVERIFY(d.listing()->item(5)->isSelected());
        QCOMPARE(d.listing()->selectedItems().size(), 2);

        d.board->clearTranscript();
        d.state().hooks.breakpointsafterassembly(AssembledBreakpoints::ClearOnBoard);
        d.settle();
        QCOMPARE(d.state().breakpointcount, 0);
        QVERIFY(d.listing()->selectedItems().isEmpty());
        QCOMPARE(d.frames().size(), 8);
        for (int s = 0; s < 8; ++s)
            QCOMPARE(d.board->breakpoint(s).address, quint16(0));
        QCOMPARE(d.desk->perrorice->lines(), QStringList{bptext::clearedafterassembly({"0010", "0015"}).split('\n')});
    }
};

KORVAN_TEST_MAIN(BreakPointMenuTest)
#include "test_shell_forms_breakpointmenu.moc"
