// The programmer's test windows in the running program against the
// simulated board: the ID writer station opened from the chip selection
// with its RAM test window and error window, its one-command download, the
// function test with its panel, and the LCD graph fed by "Upload LCD ".
#include "rigdesk/shell/forms/listbox.h"
#include "rigdesk/shell/forms/choosechip.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/transferwindows.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "rigdesk/transfer/transfertexts.h"
#include "rigdesk/transfer/pacedupload.h"
#include "support/hiddenitem.h"
#include "support/boardports.h"
#include "support/cuttexts.h"
#include "support/shortpause.h"
#include "support/peerport.h"

#include "chip/lcdgraph/lcddecoders.h"
#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "support/recordinglauncher.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "link/waitbound.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <atomic>
#include <thread>

#include <sys/stat.h>

using namespace rigdesk;
using korvan::test::waitUntil;

namespace {

using rigtest::clickRow;

struct App {
    explicit App(boardsim::BoardMode mode, boardsim::BoardKind kind = boardsim::BoardKind::Download)
        : boards(mode, kind)
    {
        app.pkvice->show();
    }
    korvan::test::TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    boardsim::InProcessBoards boards;
    RigdeskApp app{prompter, launcher};
    korvan::ManualClock clock;

    boardsim::BoardModel& board() { return boards.board(); }
    void choose(const QString& name, int type) { rigtest::chooseChip(app, install, name, type); }
    // The station, opened by the chip selection window's run-time button.
    Tpkq01idwriter& openStation()
    {
        choose(QStringLiteral("kq01-45 id writer"), 45);
        QPushButton* button = app.picselecttop->idwriterbutton;
        if (!button)
            qFatal("no ID writer button");
        button->click();
        app.pkq01idwriter->writer()->setClock(clock);
        return *app.pkq01idwriter;
    }
    // Events, with the station's clock moving on.
    bool until(const std::function<bool()>& done, int timeoutMs = 8000)
    {
        return waitUntil(
            [&] {
                clock.advance(50);
                return done();
            },
            timeoutMs);
    }
    template <typename W> W* control(QWidget* window, const char* name)
    {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
};

// The board's end of the line, with the host's close held until the test
// lets it go: a RAM thread's end steps stop there, after the last change the
// thread announced and before it gives its busy flag back.
class HeldClose : public korvan::link::LinePeer {
public:
    explicit HeldClose(std::shared_ptr<boardsim::BoardModel> board) : m_board(std::move(board)) {}
    bool connectHost() override { return m_board->connectHost(); }
    void disconnectHost() override
    {
        if (m_hold.load()) {
            m_reached = true;
            while (!m_release.load())
                korvan::test::letOthersRun();
        }
        m_board->disconnectHost();
    }
    void hostBytes(const QByteArray& bytes) override { m_board->hostBytes(bytes); }
    void hostDtr(bool high) override { m_board->hostDtr(high); }
    void hostRts(bool high) override { m_board->hostRts(high); }
    quint32 currentLines() override { return m_board->currentLines(); }
    std::vector<Event> takeEvents() override { return m_board->takeEvents(); }

    void hold() { m_hold = true; }
    bool reached() const { return m_reached.load(); }
    void release()
    {
        m_hold = false;
        m_release = true;
    }

private:
    std::shared_ptr<boardsim::BoardModel> m_board;
    std::atomic<bool> m_hold{false};
    std::atomic<bool> m_reached{false};
    std::atomic<bool> m_release{false};
};

QByteArray counting(int length, int seed)
{
    QByteArray data;
    for (int i = 0; i < length; ++i)
        data.append(char((i * 11 + seed) & 0xFF));
    return data;
}

} // namespace

class TestWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // A RAM image the chip's keys name but the installation lacks: the
    // warning names its local path, one separator between folder and file.
    void missingRamImageIsNamedByItsLocalPath()
    {
        App a(boardsim::BoardMode::Otp);
        QVERIFY(QFile::remove(a.install.path(QStringLiteral("PIR/KQ01-45/kq01ramid.hex"))));
        a.openStation();
        QVERIFY(a.prompter.texts().contains(
            a.install.path(QStringLiteral("PIR/KQ01-45/kq01ramid.hex")) + QStringLiteral("\n ram write file not found.\n please confirm.\n")));
    }

    // A chip without RAM images (kf02 names none): the RAM test window says
    // which key the chip lacks, not a path made of its folder alone.
    void ramTestOfAChipWithoutImagesNamesTheKey()
    {
        App a(boardsim::BoardMode::Otp);
        a.choose(QStringLiteral("kf02"), 8);
        a.prompter.clear();
        a.app.preadwritememory->show();
        QCOMPARE(a.prompter.texts(),
            QStringList{QStringLiteral("The chip kf02 has no RAM image: its key ramwritedatawithoutclear names no file.\n "
                                       "please confirm.\n")});
        QCOMPARE(a.prompter.last()->caption, QStringLiteral("ram write file not found"));
        // Told once for the chip.
        a.app.preadwritememory->hide();
        a.app.preadwritememory->show();
        QCOMPARE(a.prompter.records.size(), 1);
    }

    // View Confirm of a chip that has no confirmation program (the ID
    // writer's kq01-45): the item is greyed out, as for the chips without a
    // sheet; called all the same, it says so rather than naming ".exe".
    void viewConfirmOfAChipWithoutASheet()
    {
        App a(boardsim::BoardMode::Otp);
        a.choose(QStringLiteral("kq01-45 id writer"), 45);
        QVERIFY(!a.app.pkvice->item(QStringLiteral("subconfirmselection"))->isEnabled());
        a.prompter.clear();
        QCOMPARE(a.app.shell.subconfirmselectionClick(), QString());
        QCOMPARE(a.prompter.texts(),
            QStringList{QStringLiteral("The chip kq01-45 id writer has no confirmation program (its key confirmexe is "
                                       "empty).")});
        QVERIFY(a.launcher.starts.isEmpty());
        a.choose(QStringLiteral("kf02"), 8);
        QVERIFY(a.app.pkvice->item(QStringLiteral("subconfirmselection"))->isEnabled());
    }

    // The station from the chip selection: the RAM test window's first
    // show loads the images and the station's files; ENTER writes and
    // polls; STOP ends; the close gives the button back.
    void stationFromChipSelection()
    {
        App a(boardsim::BoardMode::Otp);
        Tpkq01idwriter& station = a.openStation();
        QVERIFY(station.isVisible());
        QVERIFY(!a.app.picselecttop->idwriterbutton->isEnabled());
        QVERIFY(a.app.preadwritememory->firstshowdone());
        QVERIFY(!a.app.preadwritememory->isVisible());

        // The station and the download window show the body's local path.
        const QString body = a.install.path(QStringLiteral("SAMPLES/kq01-45/kq01.obj"));
        QCOMPARE(a.control<QLabel>(&station, "filenametextinpiridwriter")->text(), body);
        QVERIFY2(a.app.pdownloadtop->windowTitle().endsWith(body), qPrintable(a.app.pdownloadtop->windowTitle()));
        QStringList obj;
        QVERIFY(korvan::readTextLines(body, obj));
        QCOMPARE(a.app.pdownloadtop->lines(QStringLiteral("bit4writebox")), obj);
        QVERIFY(a.control<QLabel>(&station, "checksuminpiridwriter")->text().startsWith(QStringLiteral("checksum: ")));
        QTextEdit* idimage = a.app.preadwritememory->memorywriteedits[0];
        QVERIFY(waitUntil([&] { return idimage->toPlainText().split(QLatin1Char('\n')).size() == 6; }));
        const QStringList image = idimage->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(image.value(3).mid(9, 2), korvan::inttohex2(a.app.pkq01idwriter->writer()->checksumlow));
        QVERIFY(a.app.preadwritememory->memorywriteedits[2]->toPlainText().startsWith(QStringLiteral(":0300A300")));

        station.firstid1codeedit->clear();
        QTest::keyClicks(station.firstid1codeedit, QStringLiteral("0123456789abcdef"));
        station.enable1checkbox->click();
        station.enterbutton->click();
        QVERIFY(!station.enterbutton->isEnabled());
        QVERIFY(!station.firstid1codeedit->isEnabled());
        QVERIFY(a.until([&] { return station.idoktext->text() == QLatin1String(" pass"); }));
        QCOMPARE(station.firstid1codeedit->text(), QStringLiteral("0123456789ABCDEF"));
        QCOMPARE(a.control<QLabel>(&station, "presentid1codetext")->text(), QStringLiteral("0123 4567 89AB CDEF"));
        QCOMPARE(a.board().peek(boardsim::Space::Ram, 0x88, 4), QByteArray::fromHex("CD894501"));
        QVERIFY(!a.app.pdownloadtop->controller().menuEnabled(QStringLiteral("downloadmask")));
        station.kq01idwriterstopbutton->click();
        // The station tells " not connected" when its thread ends, and
        // gives ENTER back once the thread has let the port go too.
        QVERIFY(a.until([&] {
            return station.idoktext->text() == QLatin1String(" not connected") && station.enterbutton->isEnabled();
        }));
        QVERIFY(a.app.pdownloadtop->controller().menuEnabled(QStringLiteral("downloadmask")));

        station.close();
        QVERIFY(a.app.picselecttop->idwriterbutton->isEnabled());
    }

    // A show by itself writes nothing: the station's files are loaded (its
    // options made the chip's, the trees saved) by the command that opens
    // it, not by the window appearing.
    void stationShownWithoutItsCommandWritesNothing()
    {
        App a(boardsim::BoardMode::Otp);
        a.choose(QStringLiteral("kq01-45 id writer"), 45);
        const QStringList kept = {QStringLiteral("icselect.dat"), QStringLiteral("icselectend.dat"),
            QStringLiteral("opticselect.dat")};
        // Written at all (the same bytes again are a write too): the file
        // layer writes a whole new file and renames it over the old one.
        const auto stamp = [&a](const QString& name) {
            struct stat st {};
            if (::stat(QFile::encodeName(a.install.path(name)).constData(), &st) != 0)
                return QByteArray();
            return QByteArray::number(qulonglong(st.st_ino)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec))
                + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
        };
        QList<QByteArray> before;
        for (const QString& f : kept)
            before << stamp(f);
        a.app.pkq01idwriter->show();
        QCoreApplication::processEvents();
        for (int i = 0; i < kept.size(); ++i)
            QVERIFY2(stamp(kept.at(i)) == before.at(i), qPrintable(kept.at(i)));
        a.app.pkq01idwriter->hide();

        Tpkq01idwriter& station = a.openStation();
        const QString body = a.install.path(QStringLiteral("SAMPLES/kq01-45/kq01.obj"));
        QCOMPARE(a.control<QLabel>(&station, "filenametextinpiridwriter")->text(), body);
        QCOMPARE(a.install.read(QStringLiteral("icselectend.dat")), a.install.read(QStringLiteral("icselect.dat")));
    }

    // The RAM test window from the station's menu: a write and the read,
    // each by its button; a flipped byte reaches the error window.
    void ramWindowAndErrorWindow()
    {
        App a(boardsim::BoardMode::Otp);
        Tpkq01idwriter& station = a.openStation();
        a.control<QAction>(&station, "menureadwritememory")->trigger();
        Tpreadwritememory& ram = *a.app.preadwritememory;
        QVERIFY(ram.isVisible());

        a.control<QPushButton>(&ram, "writememory3button")->click();
        QVERIFY(a.until([&] { return !ram.ramtest()->busy() && a.control<QPushButton>(&ram, "readmemorybutton")->isEnabled(); }));
        QCOMPARE(a.board().frames(), QList<QByteArray>{QByteArray::fromHex("10A3000300000000")});
        QCOMPARE(a.control<QLabel>(&ram, "writememorylabel3")->text(), QStringLiteral("0000H"));

        QByteArray data = counting(256, 1);
        a.board().poke(boardsim::Space::Ram, 0, data);
        a.control<QPushButton>(&ram, "readmemorybutton")->click();
        QVERIFY(a.until([&] { return ram.memoryreadedit->toPlainText().split(QLatin1Char('\n')).size() == 16; }));
        const QStringList lines = ram.memoryreadedit->toPlainText().split(QLatin1Char('\n'));
        QVERIFY(lines.first().startsWith(QStringLiteral("00 ") + korvan::inttohex2(quint8(data[0]))));
        QVERIFY(lines.last().startsWith(QStringLiteral("F0 ")));
        QVERIFY(a.until([&] { return a.control<QLabel>(&ram, "readmemoryuplabel")->text() == QLatin1String("100H"); }));
        // Beside the image, the dump shows its rows whole: all sixteen bytes
        // of each, the last one (its ID byte at 8C) too.
        QCOMPARE(korvan::cutLines(ram.memoryreadedit), QStringList());
        QCOMPARE(korvan::cutLines(ram.memorywriteedits[0]), QStringList());
        // (Once the layout has taken the labels' new texts.)
        QVERIFY2(a.until([&] { return korvan::cutTexts(&ram).isEmpty(); }),
            qPrintable(korvan::cutTexts(&ram).join(QLatin1Char('\n'))));

        // The station's poll reads the checksum back flipped.
        boardsim::Faults f;
        f.flipRam = 0xB7;
        a.board().setFaults(f);
        station.enterbutton->click();
        QVERIFY(a.until([&] { return a.app.pramerror->isVisible(); }));
        QVERIFY(a.until([&] { return station.enterbutton->isEnabled(); }));
        QCOMPARE(a.app.pramerror->errorreadedit->toPlainText(),
            QStringLiteral("check sum from download and upload is different,please check the board"));
    }

    // The window redraws from every change the RAM thread announces. The
    // thread is held in its end steps right after its last change (the bar
    // to its maximum) was drawn, with its busy flag still up: when it goes
    // on, the buttons must come back without any further click.
    void ramButtonsComeBackAfterTheLastChange()
    {
        App a(boardsim::BoardMode::Otp);
        Tpkq01idwriter& station = a.openStation();
        a.control<QAction>(&station, "menureadwritememory")->trigger();
        Tpreadwritememory& ram = *a.app.preadwritememory;
        const auto peer = std::make_shared<HeldClose>(a.boards.shared(1));
        korvan::link::ScopedPortFactory wired([peer](int) { return std::make_unique<emudesk::PeerPort>(peer); });
        QPushButton* write = a.control<QPushButton>(&ram, "writememory3button");
        QPushButton* read = a.control<QPushButton>(&ram, "readmemorybutton");
        peer->hold();
        write->click();
        QVERIFY(waitUntil([&] { return peer->reached(); }));
        // Everything announced before the hold is drawn: the bar is full,
        // the thread still counts as busy.
        QCoreApplication::processEvents();
        QCOMPARE(a.control<QProgressBar>(&ram, "writememoryprogress3")->value(), 100);
        QVERIFY(!read->isEnabled());
        peer->release();
        QVERIFY(waitUntil([&] { return ram.ramtest()->idle(); }));
        QVERIFY(!ram.ramtest()->busy());
        QCoreApplication::processEvents();
        QVERIFY(read->isEnabled());
        QVERIFY(write->isEnabled());
    }

    // The station closed right after ENTER: its run ends (no further
    // writes or polls) and the download menus come back.
    void closingTheStationEndsItsRun()
    {
        App a(boardsim::BoardMode::Otp);
        Tpkq01idwriter& station = a.openStation();
        IdWriter& writer = *a.app.pkq01idwriter->writer();
        TransferController& controller = a.app.pdownloadtop->controller();
        station.enterbutton->click();
        QVERIFY(writer.running());
        QVERIFY(!controller.menuEnabled(QStringLiteral("downloadmask")));
        station.close();
        QVERIFY(a.until([&] { return !writer.running() && !a.app.preadwritememory->ramtest()->busy(); }));
        QVERIFY(controller.menuEnabled(QStringLiteral("downloadmask")));
        QVERIFY(a.app.picselecttop->idwriterbutton->isEnabled());
        const int frames = int(a.board().frames().size());
        QVERIFY(frames <= 1); // at most the status record that was under way
        // The station's timer has nothing left to do.
        for (int i = 0; i < 20; ++i) {
            a.clock.advance(IdWriter::kPauseMs);
            QCoreApplication::processEvents();
        }
        QCOMPARE(int(a.board().frames().size()), frames);
        QVERIFY(station.enterbutton->isEnabled());
    }

    // The RAM test window shown first with kf02 selected (whose keys name
    // no image files) does not hold the station to kf02: with kq01-45
    // selected the station loads that chip's images, and ENTER writes the
    // ID image and polls.
    void stationRunsAfterTheRamTestWasShownForAnotherChip()
    {
        App a(boardsim::BoardMode::Otp);
        QCOMPARE(a.app.state.selectedChipName(), QStringLiteral("kf02"));
        a.app.preadwritememory->show();
        QVERIFY(a.prompter.last()
            && a.prompter.last()->text == ramtexts::noImageKey(QStringLiteral("kf02"), QStringLiteral("ramwritedatawithoutclear")));

        Tpkq01idwriter& station = a.openStation();
        QCOMPARE(a.app.preadwritememory->memorywriteedits[0]->toPlainText().split(QLatin1Char('\n')).value(2),
            QStringLiteral(":0100A000015E"));
        station.enterbutton->click();
        QVERIFY(a.until([&] { return station.idoktext->text() == QLatin1String(" pass"); }));
        for (const QString& text : a.prompter.texts())
            QVERIFY2(!text.contains(QStringLiteral("must start with five records")), qPrintable(text));
        // The status image, then the ID image's records: ID 1 and ID 2 low
        // bytes at 68, high bytes at 88, the lock byte at A0.
        const QList<QByteArray> frames = a.board().frames();
        QVERIFY(frames.contains(QByteArray::fromHex("10A3000300000000")));
        QVERIFY(frames.contains(QByteArray::fromHex("1068000800") + QByteArray::fromHex("0000000000000000")));
        QVERIFY(frames.contains(QByteArray::fromHex("10A000010001")));
        QCOMPARE(a.board().peek(boardsim::Space::Ram, 0x88, 8), QByteArray::fromHex("0000008000000080"));
        station.kq01idwriterstopbutton->click();
        QVERIFY(a.until([&] { return station.enterbutton->isEnabled(); }));
    }

    // Selecting a chip without the ID writer closes the station (ending its
    // run) and the RAM test window: neither writes kq01-45's images for the
    // new chip. Shown again, the RAM test holds the new chip's images (none
    // here, so its writes send nothing); back on kq01-45 the station loads
    // its own again.
    void chipChangeAwayFromTheIdWriter()
    {
        App a(boardsim::BoardMode::Otp);
        Tpkq01idwriter& station = a.openStation();
        IdWriter& writer = *a.app.pkq01idwriter->writer();
        a.control<QAction>(&station, "menureadwritememory")->trigger();
        Tpreadwritememory& ram = *a.app.preadwritememory;
        QVERIFY(ram.isVisible());
        station.enterbutton->click();
        QVERIFY(a.until([&] { return station.idoktext->text() == QLatin1String(" pass"); }));

        a.choose(QStringLiteral("kf02"), 8);
        QCOMPARE(a.app.state.selectedChipName(), QStringLiteral("kf02"));
        QVERIFY(!station.isVisible());
        QVERIFY(!ram.isVisible());
        QVERIFY(a.until([&] { return !writer.running() && !ram.ramtest()->busy(); }));
        const int frames = int(a.board().frames().size());
        for (int i = 0; i < 10; ++i) {
            a.clock.advance(IdWriter::kPauseMs);
            QCoreApplication::processEvents();
        }
        QCOMPARE(int(a.board().frames().size()), frames);

        const int boxes = a.prompter.count(QStringLiteral("box"));
        ram.show();
        QCOMPARE(a.prompter.count(QStringLiteral("box")), boxes + 1);
        QCOMPARE(a.prompter.last()->text,
            ramtexts::noImageKey(QStringLiteral("kf02"), QStringLiteral("ramwritedatawithoutclear")));
        for (QTextEdit* image : ram.memorywriteedits)
            QCOMPARE(image->toPlainText(), QStringLiteral("\n"));
        for (const char* name : {"writememorybutton", "writememory2button", "writememory3button"}) {
            QPushButton* button = a.control<QPushButton>(&ram, name);
            QVERIFY(a.until([&] { return !ram.ramtest()->busy() && button->isEnabled(); }));
            button->click();
            QVERIFY(a.until([&] { return !ram.ramtest()->busy(); }));
        }
        QCOMPARE(int(a.board().frames().size()), frames);
        QVERIFY(a.until([&] {
            return a.app.pramerror->errorreadedit->toPlainText().contains(QStringLiteral("is not a record"));
        }));
        ram.hide();

        a.openStation();
        QCOMPARE(ram.memorywriteedits[2]->toPlainText().left(9), QStringLiteral(":0300A300"));
        QVERIFY(station.isVisible());
    }

    // The board dies under a RAM write started by its button: the error
    // window comes up saying the port was lost, the bar stays where the
    // write stopped, and the buttons come back. The next read that goes
    // through leaves no old loss in the error window.
    void ramWriteLosesTheBoard()
    {
        App a(boardsim::BoardMode::Otp);
        Tpkq01idwriter& station = a.openStation();
        a.control<QAction>(&station, "menureadwritememory")->trigger();
        Tpreadwritememory& ram = *a.app.preadwritememory;
        boardsim::Faults f;
        f.dieAfter = 1;
        a.board().setFaults(f);
        a.control<QPushButton>(&ram, "writememorybutton")->click();
        QVERIFY(a.until([&] { return a.app.pramerror->isVisible(); }));
        QVERIFY(a.until([&] { return a.control<QPushButton>(&ram, "writememorybutton")->isEnabled(); }));
        QVERIFY(a.app.pramerror->errorreadedit->toPlainText().startsWith(
            QStringLiteral("write memory: the serial port was lost")));
        QCOMPARE(a.control<QProgressBar>(&ram, "writememoryprogress")->value(), 5);
        QCOMPARE(a.control<QLabel>(&ram, "writememorylabel")->text(), QStringLiteral("0H"));

        a.board().setFaults({});
        a.control<QPushButton>(&ram, "readmemorybutton")->click();
        QVERIFY(a.until([&] { return !ram.ramtest()->busy() && ram.ramtest()->idle(); }));
        QVERIFY(a.until([&] { return a.control<QProgressBar>(&ram, "readmemoryprogress")->value() == 100; }));
        QCOMPARE(a.app.pramerror->errorreadedit->toPlainText(), QString());
    }

    // The two reads of the running board, "Run Continuously" of "Upload
    // LCD " and the function test's "Run Once": a board that dies under
    // them is reported in the error window, and their bars stay.
    void uploadsLoseTheBoard()
    {
        App a(boardsim::BoardMode::Normal, boardsim::BoardKind::Ice);
        a.choose(QStringLiteral("kf02"), 8);
        a.app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
        boardsim::Faults f;
        f.dieAfter = 3;
        a.board().setFaults(f);
        a.control<QPushButton>(a.app.pmainlcd.get(), "rungobutton")->click();
        QVERIFY(a.until([&] { return a.board().dead() && !a.app.pmainlcd->upload()->running(); }));
        QVERIFY(a.until([&] { return a.app.pramerror->isVisible(); }));
        QVERIFY(a.app.pramerror->errorreadedit->toPlainText().startsWith(
            QStringLiteral("Upload LCD Run Continuously: the serial port was lost")));
        QProgressBar* lcdbar = a.control<QProgressBar>(a.app.pmainlcd.get(), "lcdupprogress");
        QVERIFY(lcdbar->value() < lcdbar->maximum());
        QCOMPARE(a.board().frames().size(), 3);
        QVERIFY(a.app.pdownloadtop->controller().menuEnabled(QStringLiteral("downloadmask")));

        a.app.pramerror->hide();
        a.board().setFaults(boardsim::Faults());
        f.dieAfter = 1;
        a.board().setFaults(f);
        QVERIFY(korvan::test::offerHidden(a.app.pkvice->item(QStringLiteral("subtest"))));
        a.app.pkvice->item(QStringLiteral("subtest"))->trigger();
        Tpfunctiontest& test = *a.app.pfunctiontest;
        test.upload()->dumpfile = a.install.path(QStringLiteral("downloadtemp.dat"));
        test.controls().runoncebutton->click();
        QVERIFY(a.until([&] { return a.board().dead() && !test.upload()->running(); }));
        QVERIFY(a.until([&] { return a.app.pramerror->isVisible(); }));
        // The function test's read started on an empty error window: the
        // LCD read's loss does not stand beside its own.
        const QStringList errors = a.app.pramerror->errorreadedit->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(errors.count(QStringLiteral(" please check the port and the board, and repush the button again")), 1);
        QVERIFY(!errors.join(QLatin1Char('\n')).contains(QStringLiteral("Upload LCD Run Continuously")));
        QVERIFY(errors.contains(QStringLiteral("Memory DATA Run Once: the serial port was lost after 0 of 1 pass; the "
                                               "transfer has ended.")));
        QCOMPARE(test.controls().functionupprogress->value(), 5);
    }

    // Both reads of the running board, "Upload LCD " and the function test,
    // by "Run Once" and "Run Continuously", against every reply fault (eight
    // bytes short, one byte short, none at all): each ends at the reply it
    // met, a continuous one too (one read frame, never a second), tells it
    // once in the error window in the command's words, shows what came and
    // the rest as not read, and gives its run commands back.
    void readsEndAtTheirFirstFault_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("lcd");      // "Upload LCD "; else the function test
        QTest::addColumn<int>("expected");  // the bytes a pass asks for
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<int>("missing");   // bytes short of expected; -1: no reply at all
        const struct {
            const char* chip;
            int type;
            bool lcd;
            int expected;
        } reads[] = {{"kf02", 8, true, 32}, {"km01", 4, true, 16}, {"kf02", 8, false, 256}};
        for (const auto& r : reads)
            for (const bool continuous : {false, true})
                for (const int missing : {8, 1, -1})
                    QTest::addRow("%s %s, %s, %s", r.chip, r.lcd ? "Upload LCD" : "function test",
                        continuous ? "Run Continuously" : "Run Once",
                        missing < 0 ? "no reply" : missing == 1 ? "one byte short" : "eight bytes short")
                        << QString::fromLatin1(r.chip) << r.type << r.lcd << r.expected << continuous << missing;
    }
    void readsEndAtTheirFirstFault()
    {
        QFETCH(QString, chip);
        QFETCH(int, type);
        QFETCH(bool, lcd);
        QFETCH(int, expected);
        QFETCH(bool, continuous);
        QFETCH(int, missing);
        App a(boardsim::BoardMode::Normal, boardsim::BoardKind::Ice);
        a.choose(chip, type);
        QWidget* window = nullptr;
        PacedUpload* upload = nullptr;
        QListWidget* list = nullptr;
        QString command;
        if (lcd) {
            a.app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
            window = a.app.pmainlcd.get();
            upload = a.app.pmainlcd->upload();
            list = a.app.pmainlcd->lcdreadeditbox;
            command = QStringLiteral("Upload LCD");
        } else {
            QVERIFY(korvan::test::offerHidden(a.app.pkvice->item(QStringLiteral("subtest"))));
            a.app.pkvice->item(QStringLiteral("subtest"))->trigger();
            window = a.app.pfunctiontest.get();
            a.app.pfunctiontest->upload()->dumpfile = a.install.path(QStringLiteral("downloadtemp.dat"));
            upload = a.app.pfunctiontest->upload();
            list = a.app.pfunctiontest->controls().functionreadeditbox;
            command = QStringLiteral("Memory DATA");
        }
        command += continuous ? QStringLiteral(" Run Continuously") : QStringLiteral(" Run Once");
        boardsim::Faults f;
        if (missing < 0)
            f.noAnswer = true;
        else
            f.shortReply = expected - missing;
        a.board().setFaults(f);
        a.board().clearTranscript();
        a.control<QPushButton>(window, continuous ? "rungobutton" : "runoncebutton")->click();
        QVERIFY(a.until([&] { return !upload->running() && upload->canstart(); }));
        QVERIFY(a.until([&] { return a.app.pramerror->isVisible(); }));
        QCoreApplication::processEvents();

        // One read frame: the read ended at the reply it met.
        QCOMPARE(a.board().frames().size(), 1);
        // Told once, in the command's words.
        const QString told = a.app.pramerror->errorreadedit->toPlainText();
        QCOMPARE(told.count(QStringLiteral(" please check the board")), 1);
        const QString of = continuous ? QStringLiteral("1 pass") : QStringLiteral("1 of 1 pass");
        const QString head = missing < 0
            ? command + QStringLiteral(": the board did not answer within 1.0 s")
            : command + QStringLiteral(": ") + of + QStringLiteral(" came short from the board");
        QVERIFY2(told.startsWith(head), qPrintable(told));
        QVERIFY2(a.prompter.texts().isEmpty(), qPrintable(a.prompter.texts().join(QLatin1Char('|'))));
        // What came is shown, the rest as not read; nothing where no reply
        // came.
        const QString rows = [list] {
            QStringList out;
            for (int i = 0; i < list->count(); ++i)
                out << list->item(i)->text();
            return out.join(QLatin1Char('\n'));
        }();
        if (missing < 0)
            QVERIFY2(!rows.contains(QStringLiteral("XX")), qPrintable(rows));
        else
            QCOMPARE(rows.count(QStringLiteral("XX")), missing);
        // The window's run commands are back, the board's port free.
        QVERIFY(a.control<QPushButton>(window, "runoncebutton")->isEnabled());
        QVERIFY(a.control<QPushButton>(window, "rungobutton")->isEnabled());
        QVERIFY(!a.board().hostConnected());
    }

    // The LCD window's continuous read holds the board's port: the RAM
    // test's transfer buttons, the function test's run commands and the
    // download window's transfers are shut meanwhile, and a press that gets
    // through all the same (the RAM test's read) is told and sends nothing.
    // Once the read is stopped every door comes back, and the RAM test's
    // read goes through on the same port.
    void aRunningReadShutsTheOtherWindows()
    {
        App a(boardsim::BoardMode::Normal, boardsim::BoardKind::Ice);
        a.choose(QStringLiteral("kf02"), 8);
        a.app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
        QVERIFY(korvan::test::offerHidden(a.app.pkvice->item(QStringLiteral("subtest"))));
        a.app.pkvice->item(QStringLiteral("subtest"))->trigger();
        Tpreadwritememory& ram = *a.app.preadwritememory;
        ram.show();
        Tpfunctiontest& test = *a.app.pfunctiontest;
        QPushButton* read = a.control<QPushButton>(&ram, "readmemorybutton");
        QPushButton* write = a.control<QPushButton>(&ram, "writememory2button");
        QVERIFY(a.until([&] { return read->isEnabled() && test.controls().runoncebutton->isEnabled(); }));
        a.prompter.clear();

        a.control<QPushButton>(a.app.pmainlcd.get(), "rungobutton")->click();
        QVERIFY(a.until([&] { return a.board().frames().size() >= 2; }));
        QVERIFY(a.until([&] { return !read->isEnabled(); }));
        QVERIFY(!write->isEnabled());
        QVERIFY(!test.controls().runoncebutton->isEnabled());
        QVERIFY(!test.controls().rungobutton->isEnabled());
        QVERIFY(!a.app.pdownloadtop->controller().menuEnabled(QStringLiteral("download4bit")));
        QVERIFY(!a.control<QPushButton>(a.app.pmainlcd.get(), "runoncebutton")->isEnabled());
        // Pressed all the same: told, and nothing of it on the line.
        ram.ramtest()->readmemorybuttonClick();
        QCOMPARE(a.prompter.texts(),
            QStringList{transfertexts::portInUse(QStringLiteral("read memory"), QStringLiteral("Upload LCD Run Continuously"))});
        for (const QByteArray& frame : a.board().frames())
            QCOMPARE(frame.left(1), QByteArray::fromHex("60"));
        QVERIFY(a.app.pmainlcd->upload()->running());

        a.control<QPushButton>(a.app.pmainlcd.get(), "lcdendbutton")->click();
        QVERIFY(a.until([&] {
            return !a.app.pmainlcd->upload()->running() && read->isEnabled() && test.controls().runoncebutton->isEnabled();
        }));
        QVERIFY(a.app.pdownloadtop->controller().menuEnabled(QStringLiteral("download4bit")));
        QVERIFY(a.app.pramerror->errorreadedit->toPlainText().isEmpty());

        a.board().setMode(boardsim::BoardMode::Otp);
        const QByteArray data = counting(256, 3);
        a.board().poke(boardsim::Space::Ram, 0, data);
        read->click();
        QVERIFY(a.until([&] { return a.control<QLabel>(&ram, "readmemoryuplabel")->text() == QLatin1String("100H"); }));
        QVERIFY(a.until([&] { return read->isEnabled(); }));
        QVERIFY(ram.memoryreadedit->toPlainText().startsWith(QStringLiteral("00 ") + korvan::inttohex2(quint8(data[0]))));
        QCOMPARE(a.app.pramerror->errorreadedit->toPlainText(), QString());
    }

    // The board falls silent while the station polls: the run ends by
    // itself within its bound, the error window says so once in the
    // station's words, and ENTER comes back.
    void stationTellsASilentBoard()
    {
        App a(boardsim::BoardMode::Otp);
        Tpkq01idwriter& station = a.openStation();
        station.enterbutton->click();
        QVERIFY(a.until([&] { return station.idoktext->text() == QLatin1String(" pass"); }));
        boardsim::Faults f;
        f.noAnswer = true;
        a.board().setFaults(f);
        QVERIFY(a.until([&] { return station.enterbutton->isEnabled(); }));
        QCOMPARE(station.idoktext->text(), QStringLiteral(" not connected"));
        QVERIFY(a.app.pramerror->isVisible());
        QCOMPARE(a.app.pramerror->errorreadedit->toPlainText(),
            ramtexts::stationSilent(ramtexts::pressEnterAgain,
                korvan::link::WaitBound::reply(QByteArray::fromHex("500000100131")).ms()));
        QVERIFY(a.app.pdownloadtop->controller().menuEnabled(QStringLiteral("downloadmask")));
        QVERIFY(!a.app.pdownloadtop->controller().link().line().held());
    }

    // The station's one-command download: ENTER and Clear wait for the
    // one-key sequence, whatever ends it.
    void downloadItemHoldsEnterAndClear()
    {
        App a(boardsim::BoardMode::Download);
        Tpkq01idwriter& station = a.openStation();
        a.control<QAction>(&station, "downloadobjmaskoptionandotpexe")->trigger();
        QVERIFY(!station.enterbutton->isEnabled());
        QVERIFY(!station.clearbutton->isEnabled());
        QVERIFY(a.app.pdownloadtop->controller().sequence().running());
        QVERIFY(a.until([&] { return !a.board().frames().isEmpty(); }));
        a.app.pdownloadtop->controller().stopdownupClick();
        QVERIFY(a.until([&] { return station.enterbutton->isEnabled(); }));
        QVERIFY(station.clearbutton->isEnabled());
        QVERIFY(!a.app.pdownloadtop->controller().sequence().running());
    }

    // The function test from the "Test " item: the board's bytes in the
    // list, the rich edit and the panel.
    void functionTestShowsTheBoardsBytes()
    {
        App a(boardsim::BoardMode::Normal, boardsim::BoardKind::Ice);
        QVERIFY(korvan::test::offerHidden(a.app.pkvice->item(QStringLiteral("subtest"))));
        a.app.pkvice->item(QStringLiteral("subtest"))->trigger();
        Tpfunctiontest& test = *a.app.pfunctiontest;
        QVERIFY(test.isVisible());
        // The dump goes to the current folder; here the test's own.
        test.upload()->dumpfile = a.install.path(QStringLiteral("downloadtemp.dat"));
        QByteArray data = counting(256, 7);
        data[128] = char(0xA0); // panel cells 0, 2 of row 0 black, 1 white
        a.board().poke(boardsim::Space::Data, 0, data);
        test.controls().runoncebutton->click();
        QVERIFY(a.until([&] { return !test.upload()->running() && test.controls().functionreadeditbox->count() == 16; }));
        QVERIFY(a.until([&] { return test.controls().functionuplabel->text() == QLatin1String("100H"); }));
        QString first = QStringLiteral("00 ");
        for (int i = 0; i < 16; ++i)
            first += korvan::inttohex2(quint8(data[i])) + QLatin1Char(' ');
        QCOMPARE(test.controls().functionreadeditbox->item(0)->text(), first);
        // The end steps show the dump file in the rich edit.
        QVERIFY(a.until([&] { return test.controls().functionreadedit->toPlainText().startsWith(first); }));
        Tptestpanel& panel = *a.app.ptestpanel;
        // The end steps stop the panel's timer after its last picture.
        QVERIFY(a.until([&] { return !panel.testtimer()->isActive(); }));
        QCOMPARE(panel.cellColour(0, 0), QColor(Qt::black));
        QCOMPARE(panel.cellColour(1, 0), QColor(Qt::white));
        QCOMPARE(panel.cellColour(2, 0), QColor(Qt::black));
        a.control<QAction>(&test, "mainmenuview")->trigger();
        QVERIFY(panel.isVisible());
    }

    // "Upload LCD " and "Run Once": the graph runs on the bytes the upload
    // read, decoded with the facts of the chip's mask-option build.
    void lcdGraphFollowsTheUpload()
    {
        App a(boardsim::BoardMode::Normal, boardsim::BoardKind::Ice);
        a.choose(QStringLiteral("kf02"), 8);
        a.app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
        Tplcddisplay& graph = *a.app.plcddisplay;
        QVERIFY(graph.lcdfirstshowdone);
        a.board().poke(boardsim::Space::Lcd, 0xA0, QByteArray(32, char(0xFF)));
        a.control<QPushButton>(a.app.pmainlcd.get(), "runoncebutton")->click();
        QVERIFY(graph.isVisible());
        QVERIFY(graph.timer()->isActive());
        QVERIFY(a.until([&] { return !a.app.pmainlcd->upload()->running(); }));
        QCOMPARE(a.app.pmainlcd->upload()->lcdramimage().at(0xBF), 0xFF);

        // The dots the decoders turn on with this RAM, by the chip's map.
        emudesk::LcdOnBits bits;
        QVERIFY(emudesk::decodeLcdRam(8, a.app.pmainlcd->upload()->lcdramimage(), a.app.state.maskbuilder.lcdfacts, bits,
            emudesk::LcdDecoderTable::Programmer));
        const emudesk::LcdGraphCore& core = graph.core();
        int on = -1;
        int off = -1;
        for (int i = 0; i < emudesk::kLcdDots && (on < 0 || off < 0); ++i) {
            if (!core.assigned(i))
                continue;
            (bits.pair(core.dotCommon(i), core.dotSegment(i)) ? on : off) = i;
        }
        QVERIFY(on >= 0);
        const int column = on % emudesk::kLcdColumns;
        const int row = on / emudesk::kLcdColumns;
        QVERIFY(a.until([&] { return graph.dotColour(column, row) == QColor(Qt::black); }));
        if (off >= 0)
            QCOMPARE(graph.dotColour(off % emudesk::kLcdColumns, off / emudesk::kLcdColumns), QColor(Qt::white));
    }
};

KORVAN_TEST_MAIN(TestWindowsTest)
#include "test_transfer_testwindows.moc"
