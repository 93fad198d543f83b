// The Function Test and Test Panel windows against the simulated board:
// a single read's rows, label and saved file, the continuous read and its
// stop, the wrong-mode refusals, the close question, and the panel's
// cells before and after its first draw.
#include "emudesk/debugwin/forms/tpfunctiontest.h"
#include "support/recordingiceerrorsink.h"
#include "link/icetick.h"
#include "link/portlink.h"

#include "support/scriptedprompter.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "tools/boardsim/boardmodel.h"
#include "support/boardports.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace korvan::link;
using namespace emudesk;
using korvan::ScriptedPrompter;

namespace {

// Byte i holds 255 - i, so each value occurs once and a shifted or reordered block shows at once:
// byte 0x10 is 0xEF and byte 128 is 0x7F.
QByteArray pattern()
{
    QByteArray block;
    for (int i = 0; i < 256; ++i)
        block.append(char(255 - i));
    return block;
}

// Wires both windows to a simulated board, with the board's port, the prompter and the error sink
// all owned here. Member order matters: errors and clock come before link and ticks, which are
// built from them, and the windows come last so that they are destroyed before anything they were
// bound to.
struct Fixture {
    QTemporaryDir folder;
    // Taken by the member initialiser, so it is read before the constructor body changes the
    // current folder.
    QString oldFolder = QDir::currentPath();
    // Real time: the read thread's 3 ms pauses pace what it posts.
    korvan::Clock& clock = korvan::Clock::system();
    boardsim::InProcessBoards boards{boardsim::BoardMode::Normal};
    RecordingIceErrorSink errors;
    IceLink link{&errors, clock};
    IceTicks ticks{clock};
    ScriptedPrompter prompter;
    int lcdEnables = 0;
    int lcdDisables = 0;
    std::unique_ptr<Tptestpanel> panel = std::make_unique<Tptestpanel>();
    std::unique_ptr<Tpfunctiontest> test = std::make_unique<Tpfunctiontest>();

    Fixture()
    {
        // A run saves downloadtemp.dat, which a test reads back from this temporary folder, so the
        // folder has to be current before any read starts.
        QDir::setCurrent(folder.path());
        boards.board(1).poke(boardsim::Space::Data, 0, pattern());
        // The callbacks capture this fixture's address, so a Fixture must stay where it was built.
        // The two counters let a test tell whether a run switched the LCD display off and on
        // again.
        FunctionTestLinks links;
        links.link = [this]() -> PortLink* { return &link; };
        links.ticks = [this]() -> IceTicks* { return &ticks; };
        links.prompter = &prompter;
        links.enablelcdrun = [this] { ++lcdEnables; };
        links.disablelcdrun = [this] { ++lcdDisables; };
        links.showiceerror = [this](const QString& text) { errors.showIceError(text); };
        test->bind(links, panel.get());
    }
    ~Fixture()
    {
        // The Function Test goes first, while the panel, link and ticks it was given still exist.
        // The old folder is current again before the temporary one is removed, which happens after
        // this body when the members are destroyed.
        test.reset();
        QDir::setCurrent(oldFolder);
    }
    // A wrong name ends the whole program through qFatal. QVERIFY cannot be used here because it
    // returns without a value, and the callers use the pointer unchecked.
    template <typename T> T* find(QWidget* in, const char* name)
    {
        T* w = in->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void click(const char* name) { find<QPushButton>(test.get(), name)->click(); }
    // Splitting an empty text gives one empty line, not none, so an unfilled edit counts as 1. A
    // count of 16 also means that no line break follows the last row.
    QStringList editLines() { return find<QTextEdit>(test.get(), "functionreadedit")->toPlainText().split('\n'); }
    // Gives false when the read does not end in time, so callers wrap it in QVERIFY. The end of
    // reading does not promise that the rows are in the edit; tests that look at them wait for the
    // 16 lines separately.
    bool idle() { return korvan::test::waitUntil([this] { return !test->reading(); }); }
};

} // namespace

// Each test builds its own Fixture, so board faults, counters and window state do not carry over
// from one test or data row to the next.
class TestFunctionTestForms : public QObject {
    Q_OBJECT
private slots:
    void windowsAsCreated()
    {
        Fixture f;
        QCOMPARE(f.test->windowTitle(), QStringLiteral("Function Test "));
        QCOMPARE(f.panel->windowTitle(), QStringLiteral("Test Panel"));
        QCOMPARE(f.find<QLabel>(f.test.get(), "functionuplabel")->text(), QStringLiteral("0H"));
        QCOMPARE(f.find<QLabel>(f.test.get(), "Label1")->text(), QStringLiteral("Display speed"));
        auto* bar = f.find<QScrollBar>(f.test.get(), "displayscrollbar");
        QCOMPARE(bar->minimum(), 3);
        QCOMPARE(bar->maximum(), 15);
        QCOMPARE(bar->value(), 3);
        // The bar stands at 3 but the speed is still 0: the state takes the bar's value only when
        // it changes. Setting 7 is a change, whereas setting 3 again would emit nothing.
        QCOMPARE(f.test->state().displayspeed.load(), 0);
        bar->setValue(7);
        QCOMPARE(f.test->state().displayspeed.load(), 7);
        const QStringList menu{f.find<QAction>(f.test.get(), "subbegin")->text(),
                               f.find<QAction>(f.test.get(), "subcontinuously")->text(),
                               f.find<QAction>(f.test.get(), "subend")->text(),
                               f.find<QAction>(f.test.get(), "mainmenuview")->text()};
        QCOMPARE(menu, (QStringList{"Run Once", "Run Continuously", "Memory Run Stop", "View Function Test   "}));
        QCOMPARE(f.test->functiontimergo()->interval(), 10);
        QVERIFY(!f.test->functiontimergo()->isActive());
        QCOMPARE(f.panel->testtimer()->interval(), 20);
        // The panel itself is not shown here, so isVisible would be false for any child.
        // isVisibleTo asks whether the button would appear once the panel did.
        QVERIFY(!f.find<QPushButton>(f.panel.get(), "testpanelrun")->isVisibleTo(f.panel.get()));
    }

    void panelBeforeAndAfterFirstDraw()
    {
        Fixture f;
        QCOMPARE(f.panel->cellColour(0, 0), QColor(Qt::white));
        // Showing the Function Test shows the panel once for its first paint.
        f.test->show();
        QVERIFY(!f.panel->isVisible());
        for (int c : {0, 1, 20, 39})
            QCOMPARE(f.panel->cellColour(c, 10), QColor(Qt::black));
        // The button is hidden, but click() still works on a hidden button that is enabled. The
        // draw uses the starting bytes of 0x55 (01010101), highest bit leftmost: a 0 bit is white
        // and a 1 bit black, so even columns are white and odd ones black.
        f.find<QPushButton>(f.panel.get(), "testpanelrun")->click();
        QVERIFY(f.panel->testtimer()->isActive());
        for (int c : {0, 2, 38})
            QCOMPARE(f.panel->cellColour(c, 10), QColor(Qt::white));
        for (int c : {1, 3, 39})
            QCOMPARE(f.panel->cellColour(c, 10), QColor(Qt::black));
        // The grid lines are silver.
        QCOMPARE(f.panel->image().pixelColor(8, 100), QColor(192, 192, 192));
        // Stopped so that the running timer plays no part in the menu check that follows.
        f.panel->testtimer()->stop();
        f.find<QAction>(f.test.get(), "mainmenuview")->trigger();
        QVERIFY(f.panel->isVisible());
    }

    void runOnceListsTheBlock()
    {
        Fixture f;
        f.click("runoncebutton");
        QVERIFY(f.idle());
        QVERIFY(korvan::test::waitUntil([&f] { return f.editLines().size() == 16; }));
        const QStringList lines = f.editLines();
        // A row is the address of its first byte in hex, then 16 bytes, each entry followed by a
        // space. Row 1 starts at 0x10, whose byte is 255 - 16 = 0xEF; a full row is 3 + 16 * 3 =
        // 51 characters, the trailing space included.
        QVERIFY(lines[0].startsWith(QLatin1String("00 FF FE FD ")));
        QVERIFY(lines[1].startsWith(QLatin1String("10 EF ")));
        QVERIFY(lines[15].startsWith(QLatin1String("F0 0F ")));
        QCOMPARE(lines[15].size(), 3 + 16 * 3);
        // The label counts the bytes in hex: 256 is 100H.
        QCOMPARE(f.find<QLabel>(f.test.get(), "functionuplabel")->text(), QStringLiteral("100H"));
        QCOMPARE(f.find<QProgressBar>(f.test.get(), "functionupprogress")->value(), 100);
        QStringList saved;
        QVERIFY(korvan::readTextLines(f.folder.filePath(QStringLiteral("downloadtemp.dat")), saved));
        QCOMPARE(saved, lines);
        QVERIFY(!f.link.com1connected());
        // One disable and one enable: the LCD display is off only for the length of the read.
        QCOMPARE(f.lcdDisables, 1);
        QCOMPARE(f.lcdEnables, 1);
        QCOMPARE(f.test->state().oncestop.load(), 1);
        QVERIFY(!f.panel->testtimer()->isActive());
        // The panel took bytes 128 .. 227 (0x7F down to 0x1C).
        QCOMPARE(f.panel->model().bytes()[0], 0x7F);
        QCOMPARE(f.panel->model().bytes()[99], 0x1C);
    }

    void theEndOfAReadDrawsThePanel()
    {
        Fixture f;
        // The read ends long before the panel's timer would fire.
        f.panel->testtimer()->setInterval(3600 * 1000);
        f.click("runoncebutton");
        // The start draws the panel's bytes as they were: 0x55 each, so
        // column 2 of row 0 is white.
        QCOMPARE(f.panel->cellColour(2, 0), QColor(Qt::white));
        QVERIFY(f.idle());
        QVERIFY(korvan::test::waitUntil([&f] { return f.editLines().size() == 16; }));
        QVERIFY(!f.panel->testtimer()->isActive());
        // The block's byte 128 is 0x7F: column 0 white, columns 1 to 7 black.
        QCOMPARE(f.panel->cellColour(0, 0), QColor(Qt::white));
        // Column 2 was white from 0x55 and must now be black, so this passes only if a draw
        // followed the arrival of the new bytes.
        for (int c = 1; c < 8; ++c)
            QCOMPARE(f.panel->cellColour(c, 0), QColor(Qt::black));
        // The last byte (227, 0x1C = 00011100) fills columns 32 to 39 of row 19.
        const QList<QColor> last{Qt::white, Qt::white, Qt::white, Qt::black, Qt::black, Qt::black, Qt::white, Qt::white};
        for (int b = 0; b < 8; ++b)
            QCOMPARE(f.panel->cellColour(32 + b, 19), last.at(b));
    }

    void continuousUntilStop()
    {
        Fixture f;
        f.click("rungobutton");
        QVERIFY(f.test->functiontimergo()->isActive());
        // During the run the rows are looked for in the list box; the text edit is checked only
        // after the stop.
        QVERIFY(korvan::test::waitUntil([&f] {
            return f.find<QListWidget>(f.test.get(), "functionreadeditbox")->count() == 16;
        }));
        QVERIFY(f.test->reading());
        // A second start while it runs is refused: the port is taken.
        f.click("runoncebutton");
        // The same value a finished single read leaves, so the refused click has not left a single
        // read under way.
        QCOMPARE(f.test->state().oncestop.load(), 1);
        f.click("memoryendbutton");
        QVERIFY(f.idle());
        QVERIFY(korvan::test::waitUntil([&f] { return f.editLines().size() == 16; }));
        QVERIFY(!f.test->functiontimergo()->isActive());
        QVERIFY(!f.link.com1connected());
        // Only a lower bound: the test does not fix how often a continuous run switches the
        // display back on.
        QVERIFY(f.lcdEnables >= 1);
    }

    // "Run Once" and "Run Continuously" against every reply fault (eight
    // bytes short, one byte short, none at all): the read ends at the reply
    // it met, the continuous one too (one read frame), tells it once in the
    // error window in the command's words, and shows what came with the
    // rest as "XX".
    void readsEndAtTheirFirstFault_data()
    {
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<int>("missing"); // bytes short of 256; -1: no reply at all
        for (const bool continuous : {false, true})
            for (const int missing : {8, 1, -1})
                QTest::addRow("%s, %s", continuous ? "Run Continuously" : "Run Once",
                    missing < 0 ? "no reply" : missing == 1 ? "one byte short" : "eight bytes short")
                    << continuous << missing;
    }
    void readsEndAtTheirFirstFault()
    {
        QFETCH(bool, continuous);
        QFETCH(int, missing);
        Fixture f;
        boardsim::Faults faults;
        if (missing < 0)
            faults.noAnswer = true;
        else
            faults.shortReply = 256 - missing;
        // The fault counts the bytes that are sent, not those left out: 8 missing gives a reply of
        // 248 bytes, 1 missing gives 255. It is set before the click so that the very first read
        // meets it.
        f.boards.board(1).setFaults(faults);
        f.click(continuous ? "rungobutton" : "runoncebutton");
        QVERIFY(f.idle());
        // Lets events still queued at the end of the read run, so that a repeated message would be
        // counted below.
        QCoreApplication::processEvents();
        QCOMPARE(f.boards.board(1).frames().size(), 1);
        const QStringList told = f.errors.entries();
        QCOMPARE(told.size(), 1);
        const QString command = continuous ? QStringLiteral("Run Continuously") : QStringLiteral("Run Once");
        const QString head = missing < 0 ? command + QStringLiteral(": the board did not answer within")
                                     : command + QStringLiteral(": 1 read came short from the board");
        QVERIFY2(told.first().startsWith(head), qPrintable(told.first()));
        QListWidget* list = f.find<QListWidget>(f.test.get(), "functionreadeditbox");
        // With no reply there may be no rows to wait for, so the condition holds at once;
        // otherwise all 16 rows must come, even for a short block.
        QVERIFY(korvan::test::waitUntil([&] { return missing < 0 || list->count() == 16; }));
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        // Each missing byte shows as one XX, so 8 short gives 8. The -1 that stands for no reply
        // becomes 0, as no row may hold an XX then.
        QCOMPARE(rows.join(' ').count(QStringLiteral("XX")), std::max(missing, 0));
        QVERIFY(!f.link.com1connected());
        QVERIFY(f.test->state().idle());
    }

    void wrongModeRefuses_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        // The two texts differ only in the case of their first letter, so each button needs its
        // own row.
        QTest::newRow("once") << "runoncebutton" << "please switch to normal mode,and repush the button again";
        QTest::newRow("continuous") << "rungobutton" << "Please switch to normal mode,and repush the button again";
    }
    void wrongModeRefuses()
    {
        QFETCH(QString, button);
        Fixture f;
        boardsim::Faults faults;
        faults.wrongMode = true;
        f.boards.board(1).setFaults(faults);
        f.click(button.toLatin1().constData());
        // Checked without waiting: the refusal happens inside the click, before a read starts and
        // before the LCD display is touched.
        QVERIFY(!f.test->reading());
        QVERIFY(f.prompter.last());
        QTEST(f.prompter.last()->text, "text");
        QVERIFY(!f.link.com1connected());
        QCOMPARE(f.lcdDisables, 0);
        QVERIFY(f.test->state().idle());
    }

    void closeAsksFirst()
    {
        Fixture f;
        f.test->show();
        f.panel->show();
        // The answer is set beforehand because close() asks its question before it returns. No
        // must leave both windows open; Yes closes the test and takes the panel with it.
        f.prompter.answerButton(korvan::Prompter::No);
        QVERIFY(!f.test->close());
        QVERIFY(f.test->isVisible() && f.panel->isVisible());
        QCOMPARE(f.prompter.last()->caption, QStringLiteral("confirm for leaving Test "));
        QVERIFY(f.prompter.last()->text.contains(QStringLiteral("Yes: ")));
        f.prompter.answerButton(korvan::Prompter::Yes);
        QVERIFY(f.test->close());
        QVERIFY(!f.panel->isVisible());
        QVERIFY(f.test->state().idle());
    }
};

KORVAN_TEST_MAIN(TestFunctionTestForms)
#include "test_debugwin_forms_functiontest.moc"
