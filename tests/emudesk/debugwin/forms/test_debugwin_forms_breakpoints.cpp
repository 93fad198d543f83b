// Breakpoints in a whole emudesk against the simulated board in this
// process: the pass-count window found by object names (typed counts, its
// messages, its rows written by the listing click, its send button), and a
// breakpoint set by a mouse click on a listing line that stops Go at that
// address. Time is ProgramClock.
#include "emudesk/debugwin/breakpoints.h"
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"
#include "emudesk/shell/forms/allwindows.h"

#include "support/manualclock.h"
#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::BoardModel;
using korvan::ScriptedPrompter;

namespace {

QStringList hexFrames(const BoardModel& board)
{
    QStringList out;
    for (const QByteArray& f : board.frames())
        out.append(BoardModel::hex(f));
    return out;
}

// One emudesk on a private installation (the demo chip kf02), COM1 wired to
// a board.
struct Desk {
    Desk() : boards(BoardMode::Normal), board(boards.shared(1))
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        desk->state.lcdrunoption = 1;
        prompter.clear();
        board->clearTranscript();
    }
    ~Desk()
    {
        desk->state.runcontrol->abandonruns();
        settle();
    }
    EmudeskState& state() const { return desk->state; }
    RunControl& rc() const { return *desk->state.runcontrol; }
    QAction* item(const char* name) const { return desk->pmainwin->item(QLatin1String(name)); }
    Tppasscount* window() const { return desk->ppasscount; }
    template <class T>
    T* control(const char* name) const
    {
        T* c = window()->findChild<T*>(QLatin1String(name));
        [&] { QVERIFY2(c, name); }();
        return c;
    }
    QListWidget* listing() const { return desk->pprogram->debuglistbox(); }
    // An assembled program whose listing holds the addresses 0 to 5 on
    // lines 0 to 5.
    void assembled()
    {
        QStringList lines;
        for (int a = 0; a < 6; ++a)
            lines.append(QStringLiteral("0000%1  000%1  8C01          NOP").arg(a));
        desk->pprogram->loadListing(lines, korvan::TextForm::Utf8);
        state().assembleok = 1;
        item("menureset")->setEnabled(true);
    }
    void settle() { emudesk::test::waitCommandsEnded(*desk); }
    // A mouse click on a listing line, its send and the click timer.
    void clickLine(int line)
    {
        QListWidget* l = listing();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(line)).center());
        settle();
        QVERIFY(korvan::test::waitUntil([this] { return desk->breakpoints->core().click.listclickbusy == 0; }));
    }

    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<BoardModel> board;
    std::unique_ptr<Emudesk> desk;
};

} // namespace

class PassCountWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controls()
    {
        Desk d;
        Tppasscount* w = d.window();
        QCOMPARE(w->windowTitle(), QStringLiteral("Pass count for each of the eight break point"));
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(d.control<QLabel>("breakpointaddresstext")->text(), QStringLiteral("Eight breakpoint address"));
        QCOMPARE(d.control<QLabel>("breakpointpasscounttext")->text(), QStringLiteral("Eight breakpoint  passcount"));
        QCOMPARE(d.control<QLabel>("StaticText1")->text(), QStringLiteral("(enter the input from 1 to 65535)"));
        QCOMPARE(d.control<QLabel>("StaticText2")->text(),
            QStringLiteral("Note: the RESET button will also send the 8 breakpoints and its passcount to HW ICE"));
        QCOMPARE(d.control<QPushButton>("passcountselectok")->text(),
            QStringLiteral("Send 8 breakpoints and its pass count to HW ICE"));
        const char* const addresses[] = {"oneaddress", "twoaddress", "threeaddress", "fouraddress", "fiveaddress",
            "sixaddress", "sevenaddress", "eightaddress"};
        const char* const counts[] = {"onepasscount", "twopasscount", "threepasscount", "fourpasscount",
            "fivepasscount", "sixpasscount", "sevenpasscount", "eighthpasscount"};
        for (int k = 0; k < 8; ++k) {
            QLineEdit* a = d.control<QLineEdit>(addresses[k]);
            QLineEdit* p = d.control<QLineEdit>(counts[k]);
            QCOMPARE(a->text(), QStringLiteral("0000"));
            QVERIFY(a->isReadOnly());
            QCOMPARE(a->maxLength(), 4);
            QCOMPARE(p->text(), QStringLiteral("0"));
            QCOMPARE(p->maxLength(), 5);
            QCOMPARE(a->geometry().y(), 24 + 32 * k);
        }
    }

    // Each key stores the count the send takes at once (the table keeps
    // the board's until a send); the messages come at the key that makes
    // the text bad or too large.
    void typing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("passcount");
        QTest::addColumn<QStringList>("captions");
        QTest::addRow("above 65535") << "70000" << 70000 << QStringList{"pass count  status "};
        QTest::addRow("not a digit") << "12a" << 0 << QStringList{"number from 0 to 9 "};
        QTest::addRow("leading zeros") << "007" << 7 << QStringList{};
        QTest::addRow("sixth digit cut") << "123456" << 12345 << QStringList{};
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(int, passcount);
        QFETCH(QStringList, captions);
        Desk d;
        QLineEdit* box = d.control<QLineEdit>("fourpasscount");
        box->clear();
        d.prompter.clear();
        Breakpoints& bp = d.desk->breakpoints->core();
        QCOMPARE(bp.wantedpasscount(3), 0);
        QTest::keyClicks(box, keys);
        QCOMPARE(bp.wantedpasscount(3), passcount);
        QCOMPARE(d.state().breakpointtable[3].passcount, 0);
        QStringList shown;
        for (const auto& r : d.prompter.records)
            shown << r.caption;
        QCOMPARE(shown, captions);
        // Deleting all text stores 0 without a message.
        d.prompter.clear();
        box->clear();
        QCOMPARE(bp.wantedpasscount(3), 0);
        QVERIFY(d.prompter.records.isEmpty());
    }

    // Before an assembly the send button only says so.
    void sendBeforeAssembly()
    {
        Desk d;
        d.control<QPushButton>("passcountselectok")->click();
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.records[0].caption, QStringLiteral("breakpoint message  "));
        QCOMPARE(d.prompter.records[0].text,
            QStringLiteral("please assembler ok,then send breakpoint and passcount to HW ICE"));
        d.settle();
        QVERIFY(d.board->transcript().isEmpty());
    }

    // A listing click shows its slot's row; a typed count goes out with the
    // send button's eight frames.
    void rowsAndSend()
    {
        Desk d;
        d.assembled();
        d.clickLine(4);
        d.clickLine(2);
        QCOMPARE(d.control<QLineEdit>("oneaddress")->text(), QStringLiteral("0004"));
        QCOMPARE(d.control<QLineEdit>("twoaddress")->text(), QStringLiteral("0002"));
        QCOMPARE(d.control<QLineEdit>("twopasscount")->text(), QStringLiteral("1"));
        QCOMPARE(d.state().breakpointtable[1].passcount, 1);
        QCOMPARE(hexFrames(*d.board), (QStringList{"08 04 00 00 00", "09 02 00 00 00"}));
        QVERIFY(d.listing()->item(4)->isSelected());
        QVERIFY(d.listing()->item(2)->isSelected());

        QLineEdit* count = d.control<QLineEdit>("twopasscount");
        count->clear();
        QTest::keyClicks(count, QStringLiteral("10"));
        d.board->clearTranscript();
        d.control<QPushButton>("passcountselectok")->click();
        d.settle();
        QStringList expected{"08 04 00 00 00", "09 02 00 00 09"};
        for (int slot = 2; slot < 8; ++slot)
            expected << QStringLiteral("%1 00 00 FF FF").arg(0x08 + slot, 2, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(hexFrames(*d.board), expected);
        QVERIFY(d.control<QPushButton>("passcountselectok")->isEnabled());

        // Clicking the line again removes the breakpoint: the row goes back.
        d.board->clearTranscript();
        d.clickLine(2);
        QCOMPARE(hexFrames(*d.board), QStringList{"09 00 00 FF FF"});
        QCOMPARE(d.control<QLineEdit>("twoaddress")->text(), QStringLiteral("0000"));
        QCOMPARE(d.control<QLineEdit>("twopasscount")->text(), QStringLiteral("0"));
        QVERIFY(!d.listing()->item(2)->isSelected());
    }
};

class ListingGoTest : public QObject {
    Q_OBJECT
private slots:
    // A breakpoint set by clicking listing line 3 is on the board; Go stops
    // there and the stop line is line 3.
    void clickedBreakpointStopsGo()
    {
        Desk d;
        d.assembled();
        d.item("menureset")->trigger();
        d.settle();
        QCOMPARE(d.state().resetdone.load(), 1);
        d.board->clearTranscript();

        d.clickLine(3);
        QCOMPARE(hexFrames(*d.board), QStringList{"08 03 00 00 00"});
        QCOMPARE(d.board->breakpoint(0).address, quint16(3));
        QCOMPARE(d.desk->pprogram->findChild<QLabel*>(QStringLiteral("breakpointonicevalue"))->text(),
            QStringLiteral("0003"));
        QVERIFY(d.item("menugo")->isEnabled());

        d.item("menugo")->trigger();
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->targetRunning(); }));
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->hitBreakpoint(0); }));
        d.settle();
        QVERIFY(korvan::test::waitUntil([&d] { return d.state().gobusy.load() == 0; }));
        QCoreApplication::processEvents();
        QCOMPARE(d.state().stopprogramcounter.load(), 3);
        QCOMPARE(d.state().stoplineindex, 3);
    }
};

KORVAN_TEST_MAIN(PassCountWindowTest, ListingGoTest)
#include "test_debugwin_forms_breakpoints.moc"
