// The LCD RAM read against the simulated board in this process: the read
// table by chip type (frame, reply length, list lines, image), short,
// missing and oversized replies, the mode and port checks, the continuous
// read and its pacing, and the sharing of the serial line with the other
// ICE actions. Time is the program's clock of the tests (ProgramClock):
// each thread's bound counts its own sleeps (a command's wait for the
// continuous read to give the line back is not shortened by the read's
// polls), and tick limits pass at a tenth of real time.
#include "lcdtestsupport.h"

#include "link/frames.h"
#include "emudesk/icelink/icecontrols.h"
#include "link/icetexts.h"
#include "emudesk/icelink/readbacksequence.h"
#include "emudesk/icelink/readbacktexts.h"
#include "emudesk/targetemu/lcdreader.h"
#include "shared/treefile.h"
#include "support/heldrunflags.h"
#include "support/programclock.h"
#include "support/recordingiceerrorsink.h"
#include "support/recordingiceview.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QtTest>

#include <mutex>

using namespace korvan::link;
using namespace emudesk;
using namespace emudesk::test;
using boardsim::BoardMode;
using boardsim::BoardModel;
using boardsim::Faults;
using boardsim::Space;

Q_DECLARE_METATYPE(emudesk::StopMember)

namespace {

// Records every change with the clock time it was posted at.
class TimedView : public RecordingIceView {
public:
    explicit TimedView(korvan::Clock& clock) : m_clock(clock) {}
    void post(const UiChanges& changes) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (int i = 0; i < changes.size(); ++i)
                m_times.append(m_clock.nowMs());
        }
        RecordingIceView::post(changes);
    }
    using IceView::post;
    // The time of the first change (from index `from`) that matches.
    qint64 timeOf(const std::function<bool(const UiChange&)>& match, int from = 0) const
    {
        const UiChanges all = changes();
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int i = from; i < all.size() && i < m_times.size(); ++i)
            if (match(all[i]))
                return m_times[i];
        return -1;
    }

private:
    korvan::Clock& m_clock;
    mutable std::mutex m_mutex;
    QList<qint64> m_times;
};

struct Rig {
    explicit Rig(BoardMode mode = BoardMode::Normal)
        : boards(mode), board(boards.shared(1)), view(clock), rc(clock, flags.view(), view, errors), reader(rc)
    {
        rc.setLcdReading(&reader);
        reader.setMessageSink([this](const QString& text) {
            std::lock_guard<std::mutex> lock(mutex);
            messages.append(text);
        });
    }
    ~Rig() { rc.shutdown(); }

    IceContext ctx() { return rc.context(); }
    // A read-back's LCD read: made under a command's hold of the line (taken
    // from a window's read, which gives way), given back after it, which
    // closes the port.
    ReadStartResult readOnce(const ChipFacts& chip, const StopFlag& stop = {})
    {
        const LineHold hold = rc.line().takefrom(QStringLiteral("Step"), clock, WaitBound::fixed(10000));
        if (!hold)
            return {};
        return reader.readlcd(chip, stop);
    }
    bool readWhole(const ChipFacts& chip)
    {
        const ReadStartResult r = readOnce(chip);
        return r.start == ReadStart::Started && r.outcome.whole();
    }
    QStringList messageTexts()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
    // The lines the window's list shows after the recorded changes.
    QStringList listed() const
    {
        QStringList out;
        for (const UiChange& c : view.changes())
            if (c.window == icewin::pmainlcd && c.control == lcdctl::lcdreadeditbox && c.kind == UiChange::Lines)
                out = c.lines;
        return out;
    }
    std::optional<bool> enabledOf(const QString& control) const
    {
        std::optional<bool> out;
        for (const UiChange& c : view.changes())
            if (c.window == icewin::pmainlcd && c.control == control && c.kind == UiChange::Enabled)
                out = c.flag;
        return out;
    }
    // The read has ended and the line is free, as the window shows it.
    void verifyIdle()
    {
        QVERIFY(!reader.lcdreading());
        QCOMPARE(flags.lcdrunstop.load(), 1);
        QCOMPARE(flags.lcdcontinuousstop.load(), 1);
        QVERIFY(!board->hostConnected());
        QVERIFY(!rc.ticks().timerOn());
        for (const QString& c : {lcdctl::subbegin, lcdctl::subcontinuously, lcdctl::rungobutton, lcdctl::runoncebutton})
            QCOMPARE(enabledOf(c), std::optional<bool>(true));
    }

    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<BoardModel> board;
    RecordingIceErrorSink errors;
    TimedView view;
    HeldRunFlags flags;
    RunControl rc;
    LcdReader reader;
    std::mutex mutex;
    QStringList messages;
};

ChipFacts chipOf(int type, int bodytype = 2)
{
    ChipFacts c;
    c.chiptype = type;
    c.lcdexevalue = 1;
    c.bodytype = bodytype;
    return c;
}

QString lcdFrameLine(const LcdReadEntry& e)
{
    return QStringLiteral("frame %1 read lcd length %2").arg(BoardModel::hex(lcdreadpacket(e))).arg(e.used);
}

} // namespace

class LcdReadTest : public QObject {
    Q_OBJECT
private slots:
    // Every row of the read table: the frame and the reply length the board
    // sees, the list lines (addresses and width), and the whole bytes in
    // the image at the chip's addresses.
    void readTable_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<int>("bodytype");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("used");
        QTest::addColumn<QStringList>("starts");
        const auto starts = [](int first, int lines) {
            QStringList s;
            for (int i = 0; i < lines; ++i)
                s.append(QString::number(first + 16 * i, 16).toUpper() + QLatin1Char(' '));
            return s;
        };
        QTest::addRow("type 3") << 3 << 2 << "60 70 00 20 00 31" << 16 << starts(0x70, 1);
        QTest::addRow("type 7, 8-bit body") << 7 << 1 << "60 70 00 20 00 31" << 16 << starts(0x70, 1);
        QTest::addRow("type 4") << 4 << 2 << "60 10 00 20 00 31" << 16 << starts(0x10, 1);
        QTest::addRow("type 5") << 5 << 1 << "60 20 00 30 00 31" << 32 << starts(0x20, 2);
        QTest::addRow("type 8") << 8 << 2 << "60 A0 00 30 00 31" << 32 << starts(0xA0, 2);
        for (int t : {18, 58, 69})
            QTest::addRow("type %d", t) << t << 2 << "60 A0 00 20 00 31" << 16 << starts(0xA0, 1);
        QTest::addRow("type 10") << 10 << 2 << "60 40 00 40 00 31" << 48 << starts(0x40, 3);
        QTest::addRow("type 13") << 13 << 2 << "60 40 00 30 00 31" << 32 << starts(0x40, 2);
        QTest::addRow("type 14") << 14 << 1 << "60 00 07 90 00 31" << 128 << starts(0x700, 8);
        for (int t : {16, 28})
            QTest::addRow("type %d", t) << t << 2 << "60 00 02 60 00 31" << 80 << starts(0x200, 5);
        QTest::addRow("type 21") << 21 << 2 << "60 00 02 30 00 31" << 32 << starts(0x200, 2);
        QTest::addRow("type 64") << 64 << 2 << "60 00 02 40 00 31" << 48 << starts(0x200, 3);
        for (int t : {25, 26})
            QTest::addRow("type %d", t) << t << 2 << "60 80 02 40 01 31" << 304 << starts(0x280, 19);
    }
    void readTable()
    {
        QFETCH(int, chiptype);
        QFETCH(int, bodytype);
        QFETCH(QString, frame);
        QFETCH(int, used);
        QFETCH(QStringList, starts);

        const LcdReadEntry* e = lcdreadentry(chiptype);
        QVERIFY(e);
        QCOMPARE(e->used, used);
        Rig r;
        const QByteArray bytes = pattern(used + 16, chiptype);
        r.board->poke(Space::Lcd, quint32(e->address), bytes);
        QVERIFY(r.readWhole(chipOf(chiptype, bodytype)));

        QCOMPARE(hexFrames(*r.board), QStringList{frame});
        QVERIFY(r.board->transcriptLines().contains(lcdFrameLine(*e)));
        QVERIFY(r.board->transcriptLines().contains(QStringLiteral("reply %1 bytes").arg(used)));

        const QStringList lines = r.reader.lcdlines();
        QCOMPARE(lines.size(), starts.size());
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(lines[i].startsWith(starts[i]), qPrintable(lines[i]));
        QCOMPARE(lines, expectedLines(*e, bytes.left(used), bodytype == 1));
        QCOMPARE(r.listed(), lines);

        // The image keeps whole bytes whatever the list shows, and nothing
        // past the bytes used.
        for (int i = 0; i < used; ++i)
            QCOMPARE(r.reader.lcdramimage().at(e->address + i), int(quint8(bytes[i])));
        QCOMPARE(r.reader.lcdramimage().at(e->address + used), 0);
        QCOMPARE(r.reader.lcdramimage().at(e->address - 1), 0);
        r.verifyIdle();
        QVERIFY(interleaving(r.board->transcript()).isEmpty());
    }

    // The list line of a 4-bit body shows low nibbles; the image the bytes.
    void nibbleLine()
    {
        Rig r;
        r.board->poke(Space::Lcd, 0x70, QByteArray::fromHex("5A13"));
        QVERIFY(r.readWhole(chipOf(3, 2)));
        QVERIFY(r.reader.lcdlines().value(0).startsWith(QStringLiteral("70 0A 03 ")));
        QCOMPARE(r.reader.lcdramimage().at(0x70), 0x5A);
        QCOMPARE(r.reader.lcdramimage().at(0x71), 0x13);
    }

    // The window's progress bar and page while a read runs.
    void windowChanges()
    {
        Rig r;
        QVERIFY(r.readWhole(chipOf(8)));
        const UiChanges all = r.view.changes();
        QVERIFY(all.contains(UiChange::front(icewin::pmainlcd, lcdctl::uploadlcdsheet)));
        QVERIFY(all.contains(UiChange::front(icewin::pmainlcd, lcdctl::lcdreadeditbox)));
        QVERIFY(all.contains(UiChange::setLines(icewin::pmainlcd, lcdctl::lcdreadedit, {})));
        QList<int> progress;
        for (const UiChange& c : all)
            if (c.control == lcdctl::lcdupprogress)
                progress.append(c.value);
        QCOMPARE(progress, QList<int>({5, 30, 100}));
        // The run controls go off before the frame and on at the end.
        const int off = all.indexOf(UiChange::enable(icewin::pmainlcd, lcdctl::subbegin, false));
        const int on = all.lastIndexOf(UiChange::enable(icewin::pmainlcd, lcdctl::subbegin, true));
        QVERIFY(off >= 0 && on > off);
    }

    // A chip type without an LCD read sends nothing and leaves everything.
    void noTableEntry()
    {
        Rig r;
        QVERIFY(!lcdreadentry(9));
        QVERIFY(!lcdreadentry(0));
        QVERIFY(!lcdreadentry(-1));
        QCOMPARE(r.reader.readlcd(chipOf(9), {}).start, ReadStart::NoRead);
        QCOMPARE(r.reader.readlcdonce(chipOf(9)), LcdStart::NoRead);
        QVERIFY(!r.reader.startlcdcontinuous(chipOf(9)));
        QVERIFY(r.board->transcript().isEmpty());
        QVERIFY(r.view.changes().isEmpty());
    }

    // A short reply: the bytes that came are fresh, the rest are not read
    // in the image and "--" in the list, never the bytes of the read before
    // nor 00; the read-back is told it came short.
    void shortReply()
    {
        Rig r;
        const LcdReadEntry* e = lcdreadentry(8);
        const QByteArray first = pattern(32, 1);
        r.board->poke(Space::Lcd, 0xA0, first);
        QVERIFY(r.readWhole(chipOf(8)));
        QCOMPARE(r.reader.lcdramimage().at(0xA0 + 20), int(quint8(first[20])));

        const QByteArray second = pattern(32, 99);
        r.board->poke(Space::Lcd, 0xA0, second);
        Faults f;
        f.shortReply = 5;
        r.board->setFaults(f);
        QCOMPARE(r.readOnce(chipOf(8)).outcome.end(), TransferEnd::Short);
        for (int i = 0; i < 32; ++i)
            QCOMPARE(r.reader.lcdramimage().at(0xA0 + i), i < 5 ? int(quint8(second[i])) : LcdRamImage::kNotRead);
        QCOMPARE(r.reader.lcdlines(), expectedLines(*e, second.left(5), false));
        QVERIFY(r.reader.lcdlines().value(1).startsWith(QStringLiteral("B0 -- ")));
        r.verifyIdle();
    }

    // Each row of the read table with its reply one byte short and one byte
    // long. Short: the read ends short (the read-back is told), the bytes
    // before the last are fresh and the last is not read in the image and
    // "--" in the list. Long (a byte beyond the reply, within what a reply
    // holds): the read is whole and the extra byte lands nowhere.
    void replyOneByteShortOrLong_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<int>("by");  // -1: one byte short; 1: one byte long
        for (const int type : {3, 4, 5, 8, 18, 10, 13, 14, 16, 21, 64, 25})
            for (const int by : {-1, 1})
                QTest::addRow("type %d, one byte %s", type, by < 0 ? "short" : "long") << type << by;
    }
    void replyOneByteShortOrLong()
    {
        QFETCH(int, chiptype);
        QFETCH(int, by);
        const LcdReadEntry* e = lcdreadentry(chiptype);
        QVERIFY(e);
        Rig r;
        const QByteArray bytes = pattern(e->used + 16, chiptype);
        r.board->poke(Space::Lcd, quint32(e->address), bytes);
        Faults f;
        if (by < 0)
            f.shortReply = e->used - 1;
        else
            f.oversizedReply = 1;
        r.board->setFaults(f);
        const ReadStartResult read = r.readOnce(chipOf(chiptype));
        QCOMPARE(read.start, ReadStart::Started);
        const int came = by < 0 ? e->used - 1 : e->used;
        if (by < 0)
            QCOMPARE(read.outcome.end(), TransferEnd::Short);
        else
            QVERIFY(read.outcome.whole());
        for (int i = 0; i < e->used; ++i)
            QCOMPARE(r.reader.lcdramimage().at(e->address + i), i < came ? int(quint8(bytes[i])) : LcdRamImage::kNotRead);
        QCOMPARE(r.reader.lcdramimage().at(e->address + e->used), 0);
        QCOMPARE(r.reader.lcdlines(), expectedLines(*e, bytes.left(came), false));
        r.verifyIdle();
    }

    // A board that never answers: the read ends by its own 100-tick bound
    // (one second), sends the DTR probe, lists nothing as read and tells the
    // read-back it was not answered; no text of its own.
    void noAnswerAlone()
    {
        Rig r;
        r.board->poke(Space::Lcd, 0xA0, pattern(32, 3));
        QVERIFY(r.readWhole(chipOf(8)));
        QCOMPARE(r.reader.lcdramimage().at(0xA0), int(quint8(pattern(32, 3)[0])));

        Faults f;
        f.noAnswer = true;
        r.board->setFaults(f);
        r.board->clearTranscript();
        const qint64 before = r.clock.nowMs();
        const ReadStartResult silent = r.readOnce(chipOf(8));
        QCOMPARE(silent.outcome.end(), TransferEnd::TimedOut);
        QCOMPARE(silent.outcome.boundMs(), 1000);
        const qint64 took = r.clock.nowMs() - before;
        QVERIFY2(took >= 1000 && took <= 1100, qPrintable(QString::number(took)));
        QCOMPARE(r.reader.lcdlines(), expectedLines(*lcdreadentry(8), {}, false));
        QCOMPARE(r.reader.lcdramimage().at(0xA0), LcdRamImage::kNotRead);
        // The probe after the limit, then the port closed.
        const QStringList t = r.board->transcriptLines();
        QCOMPARE(t.mid(t.size() - 3), QStringList({"DTR 1", "DTR 0", "host closes the line"}));
        QVERIFY(r.errors.entries().isEmpty());
        r.verifyIdle();
    }

    // A read-back whose LCD read is not answered ends there, within the
    // read's own bound, with one message in its command's words.
    void noAnswerAfterStop_data()
    {
        QTest::addColumn<StopMember>("member");
        QTest::addRow("go, breakpoint") << StopMember::GoBreak;
        QTest::addRow("go, stop") << StopMember::GoStop;
        QTest::addRow("reset") << StopMember::Reset;
    }
    void noAnswerAfterStop()
    {
        QFETCH(StopMember, member);
        Rig r;
        Faults f;
        f.mute = int(Space::Lcd);
        r.board->setFaults(f);
        IceContext ctx = r.ctx();
        {
            const LineHold hold = r.rc.line().take(membercommand(member));
            AfterStopReadBack readback(ctx, member, chipOf(8));
            readback.rest();
            QCOMPARE(readback.outcome().end(), TransferEnd::TimedOut);
        }
        QCOMPARE(r.errors.entries().size(), 1);
        QVERIFY2(r.errors.entries().value(0).startsWith(
                     membercommand(member) + QStringLiteral(": the board did not answer within 1.0 s after 1 of 4 reads")),
            qPrintable(r.errors.entries().value(0)));

        // From the LCD starter to the read's end steps: within the bound.
        const qint64 start = r.view.timeOf([](const UiChange& c) { return c.control == lcdctl::uploadlcdsheet; });
        // (its end gives the run controls back; its bar stays short of full)
        const UiChanges all = r.view.changes();
        int from = 0;
        while (from < all.size() && all[from].control != lcdctl::uploadlcdsheet)
            ++from;
        const qint64 end = r.view.timeOf([](const UiChange& c) {
            return c.kind == UiChange::Enabled && c.flag && c.window == icewin::pmainlcd && c.control == QLatin1String("subbegin");
        }, from);
        QVERIFY(start >= 0 && end >= start);
        QVERIFY2(end - start <= 1100, qPrintable(QString::number(end - start)));
        QCOMPARE(hexFrames(*r.board).last(), QStringLiteral("60 A0 00 30 00 31"));
        QVERIFY(!r.reader.lcdreading());
        QCOMPARE(r.flags.lcdrunstop.load(), 1);
        QVERIFY(!r.board->hostConnected());
    }

    // A stop during the handshake ends it at once; what has arrived is
    // stored and listed, and the read ends with both flags 1.
    void stopInHandshake()
    {
        Rig r;
        const QByteArray bytes = pattern(32, 5);
        r.board->poke(Space::Lcd, 0xA0, bytes);
        Faults f;
        f.stuckAnswer = true; // the reply comes, the answer line never falls
        r.board->setFaults(f);
        const qint64 before = r.clock.nowMs();
        const StopFlag stop = [&r, before] { return r.clock.nowMs() - before >= 200; };
        QCOMPARE(r.readOnce(chipOf(8), stop).outcome.end(), TransferEnd::Stopped);
        QVERIFY(r.clock.nowMs() - before < 400);
        QCOMPARE(r.reader.lcdlines(), expectedLines(*lcdreadentry(8), bytes, false));
        QCOMPARE(r.reader.lcdramimage().at(0xA0 + 31), int(quint8(bytes[31])));
        r.verifyIdle();
    }

    // More than the reply buffer holds: the input is purged, nothing of the
    // read is kept, the line is given back, and the waiting sequence is told
    // that the read did not complete.
    void oversizedReply()
    {
        Rig r;
        r.board->poke(Space::Lcd, 0xA0, pattern(32, 7));
        QVERIFY(r.readWhole(chipOf(8)));
        Faults f;
        f.oversizedReply = 65536;
        r.board->setFaults(f);
        QCOMPARE(r.readOnce(chipOf(8)).outcome.end(), TransferEnd::Oversized);
        QCOMPARE(r.reader.lcdramimage().at(0xA0), LcdRamImage::kNotRead);
        QVERIFY(r.reader.lcdlines().isEmpty());
        QVERIFY(r.listed().isEmpty());
        r.verifyIdle();
    }

    // The board on the wrong mode: the message (two spellings; a read-back's
    // read tells none, its read-back does), the port closed, nothing read,
    // the line free. A port that does not open: the link's own text,
    // nothing else.
    void startChecks()
    {
        {
            Rig r(BoardMode::Download);
            const ReadStartResult once = r.readOnce(chipOf(8));
            QCOMPARE(once.start, ReadStart::WrongMode);
            QCOMPARE(once.outcome.text(), icetexts::switchToNormalMode);
            {
                const LineHold hold = r.rc.line().take(QStringLiteral("Go"));
                QVERIFY(!r.reader.startlcdcontinuous(chipOf(8)));
            }
            QCOMPARE(r.reader.subbeginClick(chipOf(8)), LcdStart::WrongMode);
            QCOMPARE(r.reader.subcontinuouslyClick(chipOf(8)), LcdStart::WrongMode);
            QCOMPARE(r.messageTexts(), QStringList({icetexts::switchToNormalModeBox, icetexts::switchToNormalMode,
                                           icetexts::switchToNormalModeBox}));
            QVERIFY(r.board->frames().isEmpty());
            QVERIFY(!r.board->hostConnected());
            QVERIFY(!r.reader.lcdreading());
            QCOMPARE(r.flags.lcdrunstop.load(), 1);
            QCOMPARE(r.flags.lcdcontinuousstop.load(), 1);
        }
        {
            Rig r;
            r.boards.failNextOpen(1, SerialPort::OpenResult::NotOpened);
            QCOMPARE(r.readOnce(chipOf(8)).outcome.end(), TransferEnd::Refused);
            QCOMPARE(r.errors.entries(), QStringList{icetexts::connectFail});
            QVERIFY(r.board->transcript().isEmpty());
            QVERIFY(r.messageTexts().isEmpty());
            QVERIFY(!r.rc.link().linkfailed());
            QVERIFY(!r.reader.lcdreading());
        }
    }

    // The continuous read: pass after pass while the flags allow, the image
    // following the board, the list refreshed only at the passes the list
    // pacing allows; waitlcdidle stops it after its pass and gets the line.
    void continuous()
    {
        Rig r;
        r.board->poke(Space::Lcd, 0xA0, pattern(32, 11));
        // The display of a run, under the run's hold of the line.
        LineHold go = r.rc.line().take(QStringLiteral("Go"));
        QVERIFY(r.reader.startlcdcontinuous(chipOf(8)));
        QVERIFY(r.reader.lcdreading());
        QCOMPARE(r.flags.lcdcontinuousstop.load(), 0);
        QCOMPARE(r.flags.lcdrunstop.load(), 1);
        QVERIFY(korvan::test::waitUntil([&r] { return r.board->frames().size() >= 12; }));
        const QByteArray later = pattern(32, 77);
        r.board->poke(Space::Lcd, 0xA0, later);
        QVERIFY(korvan::test::waitUntil(
            [&r, &later] { return r.reader.lcdramimage().at(0xA0 + 9) == int(quint8(later[9])); }));
        QVERIFY(korvan::test::waitUntil([&r, &later] {
            return r.reader.lcdlines() == expectedLines(*lcdreadentry(8), later, false);
        }));

        // The test clock moves on with every sleep at once, so the IDE's
        // bound on the wait can pass while a busy machine still runs the
        // pass: asked again until the read has ended, bounded only against
        // a hang.
        IceContext ctx = r.ctx();
        QVERIFY(korvan::test::waitUntil([&ctx] { return waitlcdidle(ctx, 1); }));
        QVERIFY(r.reader.waitidle(korvan::test::kHangBoundMs));
        // The display closed no port: the run's giveback does.
        QVERIFY(r.board->hostConnected());
        go.giveback();
        r.verifyIdle();
        const int frames = r.board->frames().size();
        for (const QString& f : hexFrames(*r.board))
            QCOMPARE(f, QStringLiteral("60 A0 00 30 00 31"));
        QVERIFY(interleaving(r.board->transcript()).isEmpty());
        QCOMPARE(r.board->transcriptLines().last(), QStringLiteral("host closes the line"));

        // The list was refreshed at fewer passes than were made: one tick in
        // five finds the list pacing at 1, a pass starts every other tick.
        int listings = 0;
        for (const UiChange& c : r.view.changes())
            listings += c.control == lcdctl::lcdreadeditbox && c.kind == UiChange::Lines && !c.lines.isEmpty();
        QVERIFY(listings >= 2);
        QVERIFY2(listings < frames, qPrintable(QStringLiteral("%1 listings, %2 passes").arg(listings).arg(frames)));
    }

    // Two readers never share the port: a window command refuses while a
    // read runs or another ICE action holds the line; an ICE thread's read
    // takes the line from a running continuous read after its pass.
    void oneReaderAtATime()
    {
        Rig r;
        r.flags.resetbusy = 1;
        QCOMPARE(r.reader.subbeginClick(chipOf(8)), LcdStart::Busy);
        QCOMPARE(r.reader.subcontinuouslyClick(chipOf(8)), LcdStart::Busy);
        QVERIFY(r.board->transcript().isEmpty());
        r.flags.resetbusy = 0;

        QCOMPARE(r.reader.subcontinuouslyClick(chipOf(8)), LcdStart::Started);
        QVERIFY(korvan::test::waitUntil([&r] { return r.board->frames().size() >= 3; }));
        QCOMPARE(r.reader.subbeginClick(chipOf(8)), LcdStart::Busy);

        // No other command takes the line meanwhile but one that it gives
        // way to; the single read of a run thread after a stop takes it.
        QVERIFY(!r.rc.line().take(QStringLiteral("Upload Memory Data")));
        QVERIFY(r.rc.line().yields());
        r.board->poke(Space::Lcd, 0xA0, pattern(32, 42));
        QVERIFY(r.readWhole(chipOf(8)));
        QVERIFY(r.reader.waitidle(korvan::test::kHangBoundMs));
        r.verifyIdle();
        QCOMPARE(r.reader.lcdlines(), expectedLines(*lcdreadentry(8), pattern(32, 42), false));
        QVERIFY(interleaving(r.board->transcript()).isEmpty());
        // The continuous read closed the port before the single read opened it.
        const QStringList t = r.board->transcriptLines();
        QCOMPARE(t.count(QStringLiteral("host opens the line")), 2);
        QCOMPARE(t.last(), QStringLiteral("host closes the line"));
    }

    // The window's continuous read on a board that answers short: it ends at
    // that pass, told once in its words, the bytes that came fresh and the
    // rest not read (never 00), the line and the controls given back.
    void continuousEndsAtAShortReply()
    {
        Rig r;
        r.board->poke(Space::Lcd, 0xA0, pattern(32, 11));
        QCOMPARE(r.reader.subcontinuouslyClick(chipOf(8)), LcdStart::Started);
        QVERIFY(korvan::test::waitUntil([&r] { return r.board->frames().size() >= 3; }));
        const QByteArray later = pattern(32, 55);
        r.board->poke(Space::Lcd, 0xA0, later);
        Faults f;
        f.shortReply = 6;
        r.board->setFaults(f);
        QVERIFY(r.reader.waitidle(korvan::test::kHangBoundMs));
        r.verifyIdle();
        const QStringList told = r.errors.entries();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("Run and run forward if go command is on: ")), qPrintable(told.first()));
        QVERIFY2(told.first().contains(QStringLiteral("came short")), qPrintable(told.first()));
        for (int i = 0; i < 32; ++i)
            QCOMPARE(r.reader.lcdramimage().at(0xA0 + i), i < 6 ? int(quint8(later[i])) : LcdRamImage::kNotRead);
        // The list is the short pass's, whatever pass the pacing listed
        // last: what came, the rest as "--".
        QCOMPARE(r.reader.lcdlines(), expectedLines(*lcdreadentry(8), later.left(6), false));
        // It made no pass after the short one.
        const QList<QByteArray> frames = r.board->frames();
        QCOMPARE(r.board->transcriptLines().last(), QStringLiteral("host closes the line"));
        QVERIFY(frames.size() >= 4);
    }

    // "LCD Run Stop" while a read runs: the read ends its pass and gives
    // the port and the controls back itself; while idle it enables the run
    // controls at once, and never closes a port another command holds.
    void runStop()
    {
        Rig r;
        QCOMPARE(r.reader.subcontinuouslyClick(chipOf(8)), LcdStart::Started);
        QVERIFY(korvan::test::waitUntil([&r] { return r.board->frames().size() >= 2; }));
        r.reader.subendClick();
        QVERIFY(r.reader.waitidle(korvan::test::kHangBoundMs));
        r.verifyIdle();
        QVERIFY(interleaving(r.board->transcript()).isEmpty());

        r.view.clear();
        r.reader.subendClick();
        QCOMPARE(r.enabledOf(lcdctl::runoncebutton), std::optional<bool>(true));

        r.view.clear();
        {
            const LineHold upload = r.rc.line().take(QStringLiteral("Upload Memory Data"));
            r.rc.link().ensureiceport();
            r.reader.subendClick();
            QVERIFY(r.board->hostConnected());
            QCOMPARE(r.enabledOf(lcdctl::runoncebutton), std::nullopt);
        }
        QVERIFY(!r.board->hostConnected());
    }

    // The program closing: a continuous read ends with the run control's
    // shutdown.
    void shutdownEndsReading()
    {
        Rig r;
        QVERIFY(r.reader.startlcdcontinuous(chipOf(8)));
        QVERIFY(korvan::test::waitUntil([&r] { return r.board->frames().size() >= 2; }));
        r.rc.shutdown();
        QCOMPARE(r.rc.workers().running(), 0);
        QVERIFY(!r.reader.lcdreading());
        QVERIFY(!r.reader.startlcdcontinuous(chipOf(8)));
    }
};

class LcdMenuTest : public QObject {
    Q_OBJECT
private slots:
    // "ICE  LCD": the chip's keys into chiptype and lcdexevalue; the graph
    // only for a chip with an LCD; a missing key keeps the old value.
    void menu()
    {
        korvan::TreeNode chip(QStringLiteral("kf02"));
        auto key = [&chip](const char* name, const char* value) {
            korvan::TreeNode* k = chip.addChild(QLatin1String(name));
            k->addChild(QLatin1String(value));
        };
        key("confirmid", "8");
        key("lcdexe", "1");
        int chiptype = 0;
        int lcd = 0;
        IceLcdMenu m = menulcd(&chip, chiptype, lcd);
        QCOMPARE(chiptype, 8);
        QCOMPARE(lcd, 1);
        QVERIFY(m.showgraph);
        QCOMPARE(m.caption, QStringLiteral("ICE LCD kf02"));

        korvan::TreeNode other(QStringLiteral("kc3"));
        other.addChild(QStringLiteral("lcdexe"))->addChild(QStringLiteral("0"));
        m = menulcd(&other, chiptype, lcd);
        QCOMPARE(chiptype, 8);
        QCOMPARE(lcd, 0);
        QVERIFY(!m.showgraph);
        QVERIFY(m.caption.isEmpty());
    }
};

KORVAN_TEST_MAIN(LcdReadTest, LcdMenuTest)
#include "test_targetemu_lcdread.moc"
