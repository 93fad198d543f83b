// emudesk's system timer, close and error and Configure windows, in-process:
// a started emudesk on a private installation, its timer moved by a
// ManualClock, questions answered by a ScriptedPrompter, the ICE port wired
// to simulated boards.
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/mainwinpolling.h"
#include "emudesk/shell/configureport.h"
#include "emudesk/shell/sourceedit.h"
#include "emudesk/shell/systemtimer.h"
#include "emudesk/state/windowplaces.h"
#include "shared/prompter.h"

#include "../chipfixture.h"

#include "support/recordingiceerrorsink.h"
#include "link/icetexts.h"
#include "support/peerport.h"
#include "link/portlink.h"
#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/statusfile.h"
#include "shared/textfile.h"
#include "support/damagedtrees.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "tools/boardsim/boardmodel.h"
#include "support/boardports.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextEdit>

#include <atomic>
#include <sys/stat.h>
#include <thread>

using namespace korvan::link;
using namespace emudesk;
using korvan::Prompter;
using korvan::ScriptedPrompter;

namespace {

const QString kSaveCaption = QStringLiteral("ICEkf02.exe Leaving and file saving confirm ");

struct Desk {
    korvan::test::TestInstall inst;
    boardsim::InProcessBoards boards;
    ScriptedPrompter prompter;
    korvan::ManualClock clock;
    std::unique_ptr<Emudesk> desk;

    // rigdesk marks the ICE window open when it starts the IDE.
    Desk()
    {
        setStatus(korvan::StatusFile::IceOpen, QStringLiteral("1"));
    }
    void start()
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        prompter.clear();
    }
    Tpmainwin* main() const { return desk->pmainwin; }
    QTextEdit* editor() const { return desk->pprogram->programedit(); }
    void trigger(const char* name) const { desk->pmainwin->item(QLatin1String(name))->trigger(); }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(SystemTimer::kIntervalMs);
            main()->systemtimerTimer();
        }
    }
    QString status(int key) const
    {
        korvan::StatusFile s;
        KORVAN_EXPECT(s.load(inst.path(QStringLiteral("systemstatus.dat"))));
        return s.value(key);
    }
    void setStatus(int key, const QString& value) const
    {
        korvan::StatusFile s;
        QVERIFY(s.load(inst.path(QStringLiteral("systemstatus.dat"))));
        QVERIFY(s.setValue(key, value));
        QVERIFY(s.save(inst.path(QStringLiteral("systemstatus.dat"))));
    }
    // rigdesk selects the chip of another type: the tree saved and copied.
    void selectElsewhere(int type) const
    {
        QVERIFY(test::selectChip(inst, type));
        QVERIFY(korvan::test::writeStateFile(inst.path(QStringLiteral("icselectend.dat")), inst.read(QStringLiteral("icselect.dat"))));
    }
    QStringList lines(const char* name) const { return korvan::splitLines(inst.read(QLatin1String(name))); }
    // The six values under window node i of "icwinposinc.dat".
    QStringList cWindowNodes(int i) const
    {
        korvan::Tree tree;
        KORVAN_EXPECT(tree.load(inst.path(QStringLiteral("icwinposinc.dat"))));
        QStringList out;
        const korvan::TreeNode* window = cWindowListNode(tree)->child(i);
        for (int k = 0; k < window->childCount(); ++k)
            out.append(window->child(k)->text());
        return out;
    }
    bool closedForRigdesk() const
    {
        return status(korvan::StatusFile::IceOpen) == QLatin1String("0")
            && inst.read(QStringLiteral("systemstatusend.dat")) == inst.read(QStringLiteral("systemstatus.dat"));
    }
};

QStringList numbers(std::initializer_list<int> values)
{
    QStringList out;
    for (int v : values)
        out.append(QString::number(v));
    return out;
}

} // namespace

class DeselectionTest : public QObject {
    Q_OBJECT
private slots:
    void closesTenTicksAfterANewSelection_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::newRow("not modified") << false << int(Prompter::NoButton);
        QTest::newRow("modified, No") << true << int(Prompter::No);
        QTest::newRow("modified, Yes saves") << true << int(Prompter::Yes);
    }
    void closesTenTicksAfterANewSelection()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        Desk d;
        d.start();
        QCOMPARE(d.desk->state.selectedgroupindex, 5);
        QCOMPARE(d.desk->state.selectedchipindex, 1);
        if (modified)
            d.editor()->append(QStringLiteral("; edited"));
        d.ticks(20);
        QVERIFY(d.main()->isVisible());

        d.selectElsewhere(9);
        d.ticks(9);
        QVERIFY(d.main()->isVisible());
        QVERIFY(d.prompter.records.isEmpty());
        korvan::Tree selection;
        QVERIFY(selection.load(d.inst.path(QStringLiteral("icselect.dat"))));
        const QString selected = test::chipOfType(selection, 9)->text();
        // The close is told in a box first (it went to stderr only), then
        // the unsaved program is asked for.
        if (answer != Prompter::NoButton) {
            d.prompter.answerButton(Prompter::Ok);
            d.prompter.answerButton(Prompter::Button(answer));
        }
        d.ticks(1);
        QVERIFY(!d.main()->isVisible());
        QVERIFY(!d.main()->systemtimer()->isActive());
        QCOMPARE(d.prompter.records.size(), modified ? 2 : 1);
        QCOMPARE(d.prompter.records.at(0).caption, QStringLiteral("chip deselected"));
        QCOMPARE(d.prompter.records.at(0).text,
            d.inst.path(QStringLiteral("icselectend.dat"))
                + QStringLiteral("\n no longer selects the chip emudesk was started for (kf02): the programmer "
                                 "selected %1.\n emudesk closes.\n")
                      .arg(selected));
        if (modified) {
            QCOMPARE(d.prompter.last()->text, korvan::prompts::saveOrNotText(false));
            QCOMPARE(d.prompter.last()->caption, kSaveCaption);
            // After a deselection the IDE cannot stay: no Cancel.
            QCOMPARE(d.prompter.last()->buttons, Prompter::Yes | Prompter::No);
        }
        const QByteArray onDisk = d.inst.read(QStringLiteral("SAMPLES/kf02/kf02.asm"));
        QCOMPARE(onDisk.contains("; edited"), answer == Prompter::Yes);
        QVERIFY(d.closedForRigdesk());
    }

    void reloadQuestionWhenTheEditorHasTheFocus()
    {
        Desk d;
        d.start();
        QApplication::setActiveWindow(d.main());
        d.editor()->setFocus();
        if (!d.editor()->hasFocus())
            QSKIP("this platform gives no keyboard focus");
        const QString local = d.inst.path(QStringLiteral("SAMPLES/kf02/kf02.asm"));
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("; from another editor\r\n");
        f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
        f.close();
        d.ticks(5);
        QCOMPARE(d.prompter.texts(),
            QStringList{emudesk::timertext::programFileChanged(local)});
        QCOMPARE(d.editor()->toPlainText(), QStringLiteral("; from another editor"));
        QVERIFY(!d.editor()->document()->isModified());
        d.ticks(20);
        QCOMPARE(d.prompter.records.size(), 1);
    }

    // One question about one outside change of the program file. Save
    // pressed while the watch is due (the watch's tick comes while Save's
    // box is open), or Save pressed while the watch's box is open (a menu
    // still open over it): one box, and what it answers is what both do.
    void oneQuestionForOneChange_data()
    {
        QTest::addColumn<QString>("first");   // the box that comes up: "save" or "watch"
        QTest::addColumn<int>("answer");
        QTest::newRow("Save asks, Yes") << "save" << int(Prompter::Yes);
        QTest::newRow("Save asks, No") << "save" << int(Prompter::No);
        QTest::newRow("the watch asks, Yes") << "watch" << int(Prompter::Yes);
        QTest::newRow("the watch asks, No") << "watch" << int(Prompter::No);
    }
    void oneQuestionForOneChange()
    {
        QFETCH(QString, first);
        QFETCH(int, answer);
        Desk d;
        d.start();
        QApplication::setActiveWindow(d.main());
        d.editor()->setFocus();
        if (!d.editor()->hasFocus())
            QSKIP("this platform gives no keyboard focus");
        const QString local = d.inst.path(QStringLiteral("SAMPLES/kf02/kf02.asm"));
        d.editor()->setPlainText(QStringLiteral("; edited in the IDE"));
        d.editor()->document()->setModified(true);
        d.editor()->setFocus();
        QVERIFY(d.editor()->document()->isModified());
        // Another editor changes the file.
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("; from another editor\r\n");
        f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
        f.close();

        const QString saveText = changedOnDiskText(local);
        const QString watchText = emudesk::timertext::programFileChanged(local);
        bool inside = false;
        d.prompter.whileAsking = [&](const ScriptedPrompter::Record&) {
            if (inside)
                return;
            inside = true;
            if (first == QLatin1String("save"))
                d.ticks(10);   // the watch's check is due while Save asks
            else
                d.trigger("menusave");   // Save pressed while the watch asks
            inside = false;
        };
        d.prompter.answerButton(Prompter::Button(answer));
        if (first == QLatin1String("save"))
            d.trigger("menusave");
        else
            d.ticks(5);
        d.prompter.whileAsking = nullptr;
        QCOMPARE(d.prompter.texts(), QStringList{first == QLatin1String("save") ? saveText : watchText});

        // What the one answer means, for both.
        const bool editorsText = (first == QLatin1String("save")) == (answer == Prompter::Yes);
        QCOMPARE(d.inst.read(QStringLiteral("SAMPLES/kf02/kf02.asm")),
            editorsText ? QByteArray("; edited in the IDE\r\n") : QByteArray("; from another editor\r\n"));
        const bool reloaded = first == QLatin1String("watch") && answer == Prompter::Yes;
        QCOMPARE(d.editor()->toPlainText(),
            reloaded ? QStringLiteral("; from another editor") : QStringLiteral("; edited in the IDE"));
        // The change is not asked about again, by either.
        d.editor()->setFocus();
        d.ticks(30);
        if (first == QLatin1String("save") && answer == Prompter::No) {
            // The file kept its outside text; a new Save asks anew.
            QCOMPARE(d.prompter.records.size(), 1);
        } else {
            d.trigger("menusave");
            d.ticks(30);
            QCOMPARE(d.prompter.records.size(), 1);
            QCOMPARE(d.inst.read(QStringLiteral("SAMPLES/kf02/kf02.asm")),
                reloaded ? QByteArray("; from another editor\r\n") : QByteArray("; edited in the IDE\r\n"));
        }
    }
};

class ExitTest : public QObject {
    Q_OBJECT
private slots:
    // A status file that was missing, empty or damaged when the IDE started
    // is told once, and the exit leaves it as it is: no stub, no parsed
    // bytes written back, the end copy untouched. The next start finds the
    // file as it was (no key "3" box about a stub), and so does rigdesk.
    void aStatusFileNotReadWholeIsLeftAsItIs_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // "<none>": no file
        QTest::newRow("missing") << QByteArray("<none>");
        QTest::newRow("empty") << QByteArray();
        QByteArray random(400, '\0');
        QRandomGenerator generator(71);
        for (char& c : random)
            c = char(generator.bounded(256));
        QTest::newRow("random") << random;
        QTest::newRow("a stub") << QByteArray("systemstatus\r\n\tkey0\r\n\t\t1\r\n");
    }
    void aStatusFileNotReadWholeIsLeftAsItIs()
    {
        QFETCH(QByteArray, bytes);
        Desk d;
        const QString status = d.inst.path(QStringLiteral("systemstatus.dat"));
        if (bytes == "<none>")
            QVERIFY(QFile::remove(status));
        else
            d.inst.write(QStringLiteral("systemstatus.dat"), bytes);
        const QByteArray endCopy = d.inst.read(QStringLiteral("systemstatusend.dat"));
        const auto statusBoxes = [&d, &status] {
            QStringList out;
            for (const auto& r : d.prompter.records)
                if (r.text.contains(status))
                    out << r.text;
            return out;
        };
        d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
        d.main()->show();
        const QStringList told = statusBoxes();
        QCOMPARE(told.size(), 1);
        d.ticks(100);
        d.trigger("menuexit");
        QVERIFY(!d.main()->isVisible());
        QCOMPARE(statusBoxes(), told);
        QCOMPARE(QFile::exists(status), bytes != "<none>");
        if (bytes != "<none>")
            QCOMPARE(d.inst.read(QStringLiteral("systemstatus.dat")), bytes);
        QCOMPARE(d.inst.read(QStringLiteral("systemstatusend.dat")), endCopy);

        // The next start tells the file as it is, once.
        d.desk.reset();
        d.prompter.clear();
        d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
        d.main()->show();
        QCOMPARE(statusBoxes(), told);
        for (const QString& text : told)
            QVERIFY2(!text.contains(QStringLiteral("key \"3\" is not a number: \"\"")), qPrintable(text));
    }

    // A position file that was missing at the start is not made at the exit
    // from nothing; one that was read goes back (exitWritesStatusAndPlaces).
    void placesNotReadAreNotWritten()
    {
        Desk d;
        QVERIFY(QFile::remove(d.inst.path(QStringLiteral("icwinpos.dat"))));
        QVERIFY(QFile::remove(d.inst.path(QStringLiteral("icwinposinc.dat"))));
        d.start();
        d.trigger("menuexit");
        QVERIFY(!d.main()->isVisible());
        QVERIFY(d.prompter.records.isEmpty());
        QVERIFY(!QFile::exists(d.inst.path(QStringLiteral("icwinpos.dat"))));
        QVERIFY(!QFile::exists(d.inst.path(QStringLiteral("icwinposinc.dat"))));
        QVERIFY(d.closedForRigdesk());
    }

    // What the saves of a killed run left in the folders the IDE writes to
    // goes at the next start; a user's file that looks alike stays.
    void leftoversOfAKilledRunGoAtTheStart()
    {
        Desk d;
        const QStringList leftovers = {QStringLiteral("icselect.dat.korvan-tmp-Ab12Cd"),
            QStringLiteral("tracenew.db.korvan-tmp-Tr12Ne"), QStringLiteral("tracenew.db.korvan-tmp-Tr12Ne-journal"),
            QStringLiteral("SAMPLES/kf02/kf02.asm.korvan-tmp-Kf02As")};
        const QStringList kept = {QStringLiteral("icselect.dat.backup"), QStringLiteral("SAMPLES/kf02/kf02.asm.Kf02As"),
            QStringLiteral("SAMPLES/kf02/kf02.asm.korvan-tmp-mine.txt"), QStringLiteral("SAMPLES/kf01/kf01.asm.korvan-tmp-Ot12Hr")};
        for (const QString& name : leftovers + kept) {
            QDir().mkpath(QFileInfo(d.inst.path(name)).path());
            d.inst.write(name, QByteArray(1000, 'x'));
            QFile f(d.inst.path(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        d.start();
        for (const QString& name : leftovers)
            QVERIFY2(!QFile::exists(d.inst.path(name)), qPrintable(name));
        for (const QString& name : kept)
            QVERIFY2(QFile::exists(d.inst.path(name)), qPrintable(name));
    }

    void exitWritesStatusAndPlaces()
    {
        Desk d;
        d.inst.write(QStringLiteral("icwinpos.dat"),
            "0\r\n5\r\n6\r\n700\r\n800\r\n"   // program maximised
            "2\r\n1\r\n2\r\n3\r\n4\r\n"       // register minimised
            "1\r\n0\r\n0\r\n100\r\n100\r\n"   // memory normal
            "1\r\n10\r\n10\r\n200\r\n200\r\n" // trace normal
            "1\r\n20\r\n20\r\n150\r\n150\r\n");
        d.start();
        Emudesk& e = *d.desk;
        QVERIFY(e.frameOf(e.pprogram)->isMaximized());
        QVERIFY(e.frameOf(e.pregister)->isMinimized());
        e.frameOf(e.pmemory)->setGeometry(30, 40, 300, 200);
        e.pcform1->move(11, 12);
        e.pcform1->resize(310, 220);
        e.pcform2->setWindowState(Qt::WindowMaximized);
        e.pcform5->move(99, 98);
        const QStringList pcform5Before = d.cWindowNodes(4);

        d.trigger("menuexit");
        QVERIFY(d.prompter.records.isEmpty());
        QVERIFY(!d.main()->isVisible());
        QVERIFY(d.closedForRigdesk());

        const QStringList lines = d.lines("icwinpos.dat");
        QCOMPARE(lines.size(), 25);
        // Maximised and minimised windows keep their geometry lines.
        QCOMPARE(lines.mid(0, 5), numbers({0, 5, 6, 700, 800}));
        QCOMPARE(lines.mid(5, 5), numbers({2, 1, 2, 3, 4}));
        // A normal window: state, top, left, height, width.
        QCOMPARE(lines.mid(10, 5), numbers({1, 40, 30, 200, 300}));
        const QRect trace = e.frameOf(e.ptrace)->geometry();
        QCOMPARE(lines.mid(15, 5), numbers({1, trace.y(), trace.x(), trace.height(), trace.width()}));
        QVERIFY(d.inst.read(QStringLiteral("icwinpos.dat")).endsWith("\r\n"));

        QCOMPARE(d.cWindowNodes(0), QStringList{QStringLiteral("true")} + numbers({1, 12, 11, 220, 310}));
        QCOMPARE(d.cWindowNodes(1).mid(0, 2), (QStringList{QStringLiteral("true"), QStringLiteral("0")}));
        // A window the file does not keep is written back unchanged.
        QCOMPARE(d.cWindowNodes(4), pcform5Before);

        // The next start puts them back.
        Desk again;
        again.inst.write(QStringLiteral("icwinpos.dat"), d.inst.read(QStringLiteral("icwinpos.dat")));
        again.inst.write(QStringLiteral("icwinposinc.dat"), d.inst.read(QStringLiteral("icwinposinc.dat")));
        again.start();
        Emudesk& a = *again.desk;
        QVERIFY(a.frameOf(a.pprogram)->isMaximized());
        QVERIFY(a.frameOf(a.pregister)->isMinimized());
        QCOMPARE(a.frameOf(a.pmemory)->geometry(), QRect(30, 40, 300, 200));
        QCOMPARE(a.pcform1->pos(), QPoint(11, 12));
        QCOMPARE(a.pcform1->size(), QSize(310, 220));
    }

    void cancelKeepsTheIdeButSavesThePlaces()
    {
        Desk d;
        d.start();
        Emudesk& e = *d.desk;
        d.editor()->append(QStringLiteral("; edited"));
        e.frameOf(e.pmemory)->setGeometry(31, 41, 301, 201);
        d.prompter.answerButton(Prompter::Cancel);
        d.trigger("menuexit");
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.last()->caption, kSaveCaption);
        QCOMPARE(d.prompter.last()->buttons, Prompter::Yes | Prompter::No | Prompter::Cancel);
        QVERIFY(d.main()->isVisible());
        QVERIFY(d.main()->systemtimer()->isActive());
        QCOMPARE(d.lines("icwinpos.dat").mid(10, 5), numbers({1, 41, 31, 201, 301}));
        QCOMPARE(d.status(korvan::StatusFile::IceOpen), QStringLiteral("1"));

        // A save that does not happen keeps it open too: Yes on an unnamed
        // program whose Save As is cancelled.
        d.trigger("menunew");
        d.prompter.clear();
        d.editor()->setPlainText(QStringLiteral("; new"));
        d.editor()->document()->setModified(true);
        d.prompter.answerButton(Prompter::Yes);
        d.trigger("menuexit");
        QCOMPARE(d.prompter.count(QStringLiteral("save")), 1);
        QVERIFY(d.main()->isVisible());
        QCOMPARE(d.status(korvan::StatusFile::IceOpen), QStringLiteral("1"));

        // No ends it.
        d.prompter.answerButton(Prompter::No);
        d.trigger("menuexit");
        QVERIFY(!d.main()->isVisible());
        QVERIFY(d.closedForRigdesk());
    }

    void failuresDoNotBlockTheExit()
    {
        Desk d;
        d.start();
        // The position file cannot be written; the status file is gone.
        QFile::remove(d.inst.path(QStringLiteral("icwinpos.dat")));
        QVERIFY(QDir().mkdir(d.inst.path(QStringLiteral("icwinpos.dat"))));
        QFile::remove(d.inst.path(QStringLiteral("systemstatus.dat")));
        const QByteArray endCopy = d.inst.read(QStringLiteral("systemstatusend.dat"));
        d.trigger("menuexit");
        QVERIFY(!d.main()->isVisible());
        QCOMPARE(d.prompter.records.size(), 2);
        QCOMPARE(d.prompter.records.at(0).caption, QStringLiteral("window positions not saved"));
        QCOMPARE(d.prompter.records.at(0).icon, Prompter::Critical);
        QCOMPARE(d.prompter.records.at(1).text,
            d.inst.path(QStringLiteral("systemstatus.dat")) + QStringLiteral("\n file not found.\n please confirm.\n"));
        // Nothing the IDE read before stands in for the file: it stays
        // missing, and the end copy keeps what it held.
        QVERIFY(!QFile::exists(d.inst.path(QStringLiteral("systemstatus.dat"))));
        QCOMPARE(d.inst.read(QStringLiteral("systemstatusend.dat")), endCopy);
    }

    void workersStopBeforeTheEnd()
    {
        Desk d;
        d.start();
        std::atomic<bool> stop{false}, running{true}, sawPlaces{false};
        const QString places = d.inst.path(QStringLiteral("icwinpos.dat"));
        const QByteArray before = d.inst.read(QStringLiteral("icwinpos.dat"));
        std::thread worker([&] {
            while (!stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Still the old places: the close writes them after the stop.
            QByteArray now;
            sawPlaces = korvan::readFileBytes(places, now) && now == before;
            running = false;
        });
        d.desk->state.workers.add(QStringLiteral("test worker"), [&] { return running.load(); }, [&] { stop = true; });
        d.desk->pmemory->parentWidget()->move(77, 66);

        // A cancelled close leaves the workers alone.
        d.editor()->append(QStringLiteral("; edited"));
        d.prompter.answerButton(Prompter::Cancel);
        d.trigger("menuexit");
        QVERIFY(!stop);
        d.editor()->document()->setModified(false);
        QFile::remove(places);
        d.inst.write(QStringLiteral("icwinpos.dat"), before);

        d.trigger("menuexit");
        QVERIFY(stop);
        QVERIFY(!running);
        QVERIFY(sawPlaces);
        QVERIFY(d.main()->polling().exitpath().unstoppedWorkers().isEmpty());
        QVERIFY(d.inst.read(QStringLiteral("icwinpos.dat")) != before);
        worker.join();
    }
};

namespace {
// What a window-place file is at its name, and how it looks afterwards.
struct PlaceFile {
    QString form;
    QString path;
    QString outside;   // where a link leads
    QByteArray good;   // a good file of its kind
    void make(const QByteArray& bytes) const
    {
        QFile::remove(path);
        if (form == QLatin1String("missing"))
            return;
        if (form == QLatin1String("a folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (form == QLatin1String("a named pipe")) {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (form == QLatin1String("huge")) {
            // 70 MB of a sparse file: refused by its size, never read.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(70LL * 1024 * 1024));
        } else if (form.startsWith(QLatin1String("a link"))) {
            if (!form.contains(QLatin1String("nowhere")))
                QVERIFY(korvan::saveFileAtomic(outside, good));
            QVERIFY(QFile::link(outside, path));
        } else {
            QVERIFY(korvan::saveFileAtomic(path, bytes));
        }
    }
    // What is at the name now: its kind, and a file's bytes (a link's
    // target's).
    QByteArray state() const
    {
        const QFileInfo info(path);
        if (info.isSymLink())
            return "link to " + QFile::encodeName(info.symLinkTarget()) + ": " + bytesAt(outside);
        if (!info.exists())
            return "missing";
        if (info.isDir())
            return "folder";
        if (!info.isFile())
            return "not a file";
        if (info.size() > 1024 * 1024)
            return "size " + QByteArray::number(info.size()) + " " + korvan::fileStamp(path).toLatin1();
        return bytesAt(path);
    }
    static QByteArray bytesAt(const QString& file)
    {
        QByteArray b;
        return korvan::readFileBytes(file, b) ? b : QByteArray("unread");
    }
};

// The places of the five MDI windows and the eight C module windows.
QList<QRect> places(const Emudesk& e)
{
    QList<QRect> out;
    for (int w = 0; w < kMdiWindowCount; ++w)
        out << e.frameOf(e.mdiForm(w))->geometry();
    for (int i = 0; i < kCWindowCount; ++i)
        out << e.cform(i)->geometry();
    return out;
}
} // namespace

class WindowPlaceFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Every form a window-place file may be found in: each file is told
    // once at the start, naming it and what is wrong, the windows take the
    // places they have without the file, and the exit leaves it as it was
    // (they were taken silently and written back: an empty file grew to 103
    // bytes, 70 MB of a file by 16). A link is read through, told once, and
    // never written through.
    void eachFormIsToldOnceAndLeftAsItIs_data()
    {
        // The row's name is the form.
        QTest::addColumn<QByteArray>("places");     // icwinpos.dat
        QTest::addColumn<QByteArray>("cplaces");    // icwinposinc.dat
        QTest::addColumn<QString>("why");           // of icwinpos.dat, after "<path>\n "
        QTest::addColumn<QString>("cwhy");          // of icwinposinc.dat
        QTest::addColumn<QString>("caption");
        const QString notFound = QStringLiteral("file not found");
        const QString notRead = QStringLiteral("file not read");
        const QString larger = QStringLiteral("larger than 65536 bytes: it is not a window-place file");
        QFile demo(korvan::test::demoFolder() + QStringLiteral("/icwinposinc.dat"));
        QVERIFY(demo.open(QIODevice::ReadOnly));
        const QByteArray cgood = demo.readAll();
        QByteArray random(300000, '\0');
        QRandomGenerator generator(79);
        for (char& c : random)
            c = char(generator.bounded(256));
        QByteArray badValue = "1\r\n0\r\n0\r\n420\r\n560\r\n1\r\n0\r\nabc\r\n420\r\n300\r\n";
        QByteArray badRange = "1\r\n0\r\n0\r\n0\r\n560\r\n";
        for (int i = 0; i < 3; ++i) {
            badValue += "1\r\n0\r\n0\r\n100\r\n100\r\n";
            badRange += "1\r\n0\r\n0\r\n100\r\n100\r\n";
        }
        badRange += "3\r\n0\r\n0\r\n100\r\n100\r\n";
        QByteArray cBadValue = cgood;
        cBadValue.replace("\t\t\t\t\t64\r\n", "\t\t\t\t\tsixty\r\n");
        QByteArray cBadRange = cgood;
        cBadRange.replace("\t\t\t\t\t300\r\n", "\t\t\t\t\t0\r\n");
        const QString notC = QStringLiteral(": it is not a window-place file");
        QTest::newRow("missing") << QByteArray() << QByteArray() << notFound << notFound << "open file not found";
        QTest::newRow("empty") << QByteArray() << QByteArray()
                               << "it holds 0 lines, a window-place file 25"
                               << "it holds no list of the C windows (the fourth node)" + notC << notRead;
        QTest::newRow("stub") << QByteArray("1\r\n") << QByteArray("cwindowposition\r\n\tcwindow\r\n")
                              << "it holds 1 line, a window-place file 25"
                              << "it holds no list of the C windows (the fourth node)" + notC << notRead;
        QTest::newRow("damaged") << badValue << cBadValue << "line 8 (\"abc\") is not a number"
                                 << "C window 2, value 3 (\"sixty\") is not a number" + notC << notRead;
        QTest::newRow("out of range") << badRange << cBadRange
                                      << "line 4, the height, is 0, out of its range 1 to 32767"
                                      << "C window 1, value 5, the height, is 0, out of its range 1 to 32767" + notC
                                      << notRead;
        // Text that is no window-place file: each file judged as the tree
        // files are, the line named.
        QFile demoPlaces(korvan::test::demoFolder() + QStringLiteral("/icwinpos.dat"));
        QVERIFY(demoPlaces.open(QIODevice::ReadOnly));
        const QByteArray pgood = demoPlaces.readAll();
        const auto formOf = [&](korvan::test::TreeForm form, const QByteArray& good, const korvan::TreeKind& kind) {
            return korvan::test::treeFormBytes(form, good, kind);
        };
        using korvan::test::TreeForm;
        const QString tabs = QStringLiteral("<09><09><09><09><09>");
        const QString junk = QStringLiteral("\u00C4rger \u00FC\u00E9\u00E0 \u00F6\u00E7\u00E6\u00F8");
        QTest::newRow("a NUL byte") << formOf(TreeForm::NulByte, pgood, kMdiPlacesKind)
                                    << formOf(TreeForm::NulByte, cgood, kCWindowPlacesKind)
                                    << "line 14, \"2<00>60\", holds a NUL byte" + notC
                                    << "line 31, \"" + tabs + "3<00>00\", holds a NUL byte" + notC << notRead;
        QTest::newRow("a line too long") << formOf(TreeForm::LongLine, pgood, kMdiPlacesKind)
                                         << formOf(TreeForm::LongLine, cgood, kCWindowPlacesKind)
                                         << "line 14 is longer than 1024 characters" + notC
                                         << "line 31 is longer than 1024 characters" + notC << notRead;
        QTest::newRow("a line of Latin-1 junk") << formOf(TreeForm::Latin1Junk, pgood, kMdiPlacesKind)
                                                << formOf(TreeForm::Latin1Junk, cgood, kCWindowPlacesKind)
                                                << "line 14, \"" + junk + "\", is no UTF-8 text" + notC
                                                << "line 31, \"" + tabs + junk + "\", is no UTF-8 text" + notC << notRead;
        QTest::newRow("random bytes") << random << random << larger << larger << notRead;
        QTest::newRow("huge") << QByteArray() << QByteArray() << larger << larger << notRead;
        QTest::newRow("a folder") << QByteArray() << QByteArray() << "is a folder, not a file"
                                  << "is a folder, not a file" << "open file not found";
        QTest::newRow("a named pipe") << QByteArray() << QByteArray() << "is a named pipe (FIFO), not a regular file"
                                      << "is a named pipe (FIFO), not a regular file" << "open file not found";
        QTest::newRow("a link to nowhere") << QByteArray() << QByteArray() << notFound << notFound << "open file not found";
        QTest::newRow("a link") << QByteArray() << cgood << QString() << QString() << "window positions not saved";
    }
    void eachFormIsToldOnceAndLeftAsItIs()
    {
        const QString form = QString::fromLatin1(QTest::currentDataTag());
        QFETCH(QByteArray, places);
        QFETCH(QByteArray, cplaces);
        QFETCH(QString, why);
        QFETCH(QString, cwhy);
        QFETCH(QString, caption);
        // Where the windows are without the files.
        QList<QRect> designed;
        {
            Desk bare;
            QVERIFY(QFile::remove(bare.inst.path(QStringLiteral("icwinpos.dat"))));
            QVERIFY(QFile::remove(bare.inst.path(QStringLiteral("icwinposinc.dat"))));
            bare.start();
            designed = ::places(*bare.desk);
        }
        Desk d;
        // A good pair, laid away from the designed places, for the link.
        const QByteArray good = "1\r\n0\r\n0\r\n400\r\n560\r\n1\r\n0\r\n600\r\n400\r\n400\r\n"
                                "1\r\n420\r\n0\r\n200\r\n300\r\n2\r\n0\r\n0\r\n200\r\n300\r\n"
                                "2\r\n0\r\n0\r\n200\r\n300\r\n";
        const PlaceFile files[2] = {
            {form, d.inst.path(QStringLiteral("icwinpos.dat")), d.inst.outsideFolder() + QStringLiteral("/places.dat"), good},
            {form, d.inst.path(QStringLiteral("icwinposinc.dat")), d.inst.outsideFolder() + QStringLiteral("/cplaces.dat"),
                cplaces}};
        files[0].make(places);
        files[1].make(cplaces);
        const QByteArray before[2] = {files[0].state(), files[1].state()};
        d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
        d.desk->pmainwin->show();
        QVERIFY(d.desk->pmainwin->startupDone());
        // One box for each file, naming it and what is wrong.
        QCOMPARE(d.prompter.records.size(), 2);
        for (int f = 0; f < 2; ++f) {
            const auto& r = d.prompter.records.at(f);
            QCOMPARE(r.caption, caption);
            const QString reason = f == 0 ? why : cwhy;
            if (form == QLatin1String("a link"))
                QCOMPARE(r.text, files[f].path + QStringLiteral(": ") + korvan::kThroughLink
                        + QStringLiteral(": the windows' places are not kept there at the exit."));
            else
                QCOMPARE(r.text, files[f].path + QStringLiteral("\n ") + reason + QStringLiteral(".\n please confirm.\n"));
        }
        // The windows where they are without the files; through a link, at
        // its places.
        const QList<QRect> now = ::places(*d.desk);
        if (form == QLatin1String("a link")) {
            QCOMPARE(now.at(MdiMemory).topLeft(), QPoint(0, 420));
            QCOMPARE(d.desk->pcform1->pos(), QPoint(20, 40));
        } else {
            QCOMPARE(now, designed);
        }
        // The windows move; the exit writes neither file, and tells nothing
        // more.
        d.desk->frameOf(d.desk->pmemory)->setGeometry(33, 44, 300, 200);
        d.desk->pcform1->move(55, 66);
        d.prompter.clear();
        d.trigger("menuexit");
        QVERIFY(!d.main()->isVisible());
        QCOMPARE(d.prompter.texts(), QStringList());
        QCOMPARE(files[0].state(), before[0]);
        QCOMPARE(files[1].state(), before[1]);
        QVERIFY(QDir(d.inst.home()).entryList({QStringLiteral("icwinpos*.korvan-tmp-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // An editor's harmless forms of both files (a byte-order mark, LF line
    // ends) are window-place files: the windows take the places they hold,
    // nothing is told, and the exit writes them back in the IDE's own form.
    void theHarmlessFormsAreWindowPlaceFiles_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("a byte-order mark") << int(korvan::test::TreeForm::ByteOrderMark);
        QTest::newRow("LF line ends") << int(korvan::test::TreeForm::LfLineEnds);
    }
    void theHarmlessFormsAreWindowPlaceFiles()
    {
        QFETCH(int, form);
        QList<QRect> demoPlaces;
        {
            Desk demo;
            demo.start();
            demoPlaces = ::places(*demo.desk);
        }
        Desk d;
        const QByteArray places = d.inst.read(QStringLiteral("icwinpos.dat"));
        const QByteArray cplaces = d.inst.read(QStringLiteral("icwinposinc.dat"));
        const auto f = korvan::test::TreeForm(form);
        d.inst.write(QStringLiteral("icwinpos.dat"), korvan::test::treeFormBytes(f, places, kMdiPlacesKind));
        d.inst.write(QStringLiteral("icwinposinc.dat"), korvan::test::treeFormBytes(f, cplaces, kCWindowPlacesKind));
        d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
        d.desk->pmainwin->show();
        QVERIFY(d.desk->pmainwin->startupDone());
        QCOMPARE(d.prompter.texts(), QStringList());
        QCOMPARE(::places(*d.desk), demoPlaces);
        d.trigger("menuexit");
        QVERIFY(!d.main()->isVisible());
        QCOMPARE(d.inst.read(QStringLiteral("icwinpos.dat")), places);
        QCOMPARE(d.inst.read(QStringLiteral("icwinposinc.dat")), cplaces);
    }

    // A list of fewer than eight C windows is a window-place file the
    // format allows (the restore walks the windows the list holds): the
    // windows it lists take their places and keep them at the exit, the
    // others keep their designed places, and nothing is told. (It was
    // refused with a box at every start, and never written again.)
    void aListOfFewerCWindowsKeepsThePlacesOfThoseItLists()
    {
        QList<QRect> designed;
        {
            Desk bare;
            QVERIFY(QFile::remove(bare.inst.path(QStringLiteral("icwinposinc.dat"))));
            bare.start();
            designed = ::places(*bare.desk);
        }
        QFile demo(korvan::test::demoFolder() + QStringLiteral("/icwinposinc.dat"));
        QVERIFY(demo.open(QIODevice::ReadOnly));
        const QByteArray cgood = demo.readAll();
        Desk d;
        const QString path = d.inst.path(QStringLiteral("icwinposinc.dat"));
        // Three windows, the last one's line without its line end.
        QByteArray three = cgood.left(cgood.indexOf("\t\t\t\tpcform4"));
        three.chop(2);
        QVERIFY(korvan::saveFileAtomic(path, three));
        korvan::Tree listed;
        QVERIFY(listed.fromBytes(three));
        QCOMPARE(cWindowListNode(listed)->childCount(), 3);
        d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
        d.desk->pmainwin->show();
        QVERIFY(d.desk->pmainwin->startupDone());
        QCOMPARE(d.prompter.texts(), QStringList());
        for (int i = 0; i < kCWindowCount; ++i) {
            const QRect now = d.desk->cform(i)->geometry();
            if (i < 3) {
                const WindowGeometry g = *cWindowPlace(listed, i).geometry;
                QCOMPARE(d.desk->cform(i)->pos(), QPoint(g.left, g.top));
            } else {
                QCOMPARE(now, designed.at(kMdiWindowCount + i));
            }
        }
        // Moved, the second one's place is kept; the list stays three.
        d.desk->cform(1)->move(77, 88);
        d.trigger("menuexit");
        QVERIFY(!d.main()->isVisible());
        QCOMPARE(d.prompter.texts(), QStringList());
        korvan::Tree saved;
        QVERIFY(saved.load(path));
        QCOMPARE(cWindowListNode(saved)->childCount(), 3);
        QCOMPARE(cWindowPlace(saved, 1).geometry->left, 77);
        QCOMPARE(cWindowPlace(saved, 1).geometry->top, 88);
        QCOMPARE(cWindowPlace(saved, 0).geometry, cWindowPlace(listed, 0).geometry);
        QCOMPARE(cWindowPlace(saved, 2).geometry, cWindowPlace(listed, 2).geometry);
    }
};

class ErrorWindowTest : public QObject {
    Q_OBJECT
private slots:
    void entriesFromSeveralThreadsWholeAndInOrder()
    {
        Desk d;
        d.start();
        Tperrorice* w = d.desk->perrorice;
        w->clearIceErrors();
        w->hide();
        constexpr int kThreads = 4;
        constexpr int kEntries = 60;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([w, t] {
                for (int i = 0; i < kEntries; ++i)
                    w->showiceerror(QStringLiteral("thread %1 entry %2\n  detail %1.%2").arg(t).arg(i));
            });
        // The UI thread reports in between.
        for (int i = 0; i < kEntries; ++i)
            w->showiceerror(QStringLiteral("ui entry %1\n  detail ui.%1").arg(i));
        for (std::thread& t : threads)
            t.join();
        const int expected = 2 * (kThreads + 1) * kEntries;
        QVERIFY(korvan::test::waitUntil([&] { return w->lines().size() == expected; }));
        QVERIFY(w->isVisible());

        const QStringList lines = w->lines();
        QList<int> next(kThreads + 1, 0);
        for (int k = 0; k < lines.size(); k += 2) {
            const QString first = lines.at(k);
            int source = 0;
            int index = 0;
            if (first.startsWith(QLatin1String("ui entry "))) {
                source = kThreads;
                index = first.mid(9).toInt();
                QCOMPARE(lines.at(k + 1), QStringLiteral("  detail ui.%1").arg(index));
            } else {
                const QStringList parts = first.split(QLatin1Char(' '));
                QCOMPARE(parts.size(), 4);
                source = parts.at(1).toInt();
                index = parts.at(3).toInt();
                QCOMPARE(lines.at(k + 1), QStringLiteral("  detail %1.%2").arg(source).arg(index));
            }
            // Each source's entries in the order it reported them.
            QCOMPARE(index, next[source]);
            ++next[source];
        }
    }

    void anOperationStartsWithAnEmptyWindow()
    {
        Desk d;
        d.start();
        Tperrorice* w = d.desk->perrorice;
        w->showIceError(QStringLiteral("old"));
        w->clearIceErrors();
        QVERIFY(w->lines().isEmpty());
        w->showiceerror(QStringLiteral("rs232 Connect Fail!\nand repush"));
        w->showiceerror(QStringLiteral("second"));
        QCOMPARE(w->lines(), (QStringList{QStringLiteral("rs232 Connect Fail!"), QStringLiteral("and repush"),
                                 QStringLiteral("second")}));
        QCOMPARE(w->errorreadedit()->toPlainText(), QStringLiteral("rs232 Connect Fail!\nand repush\nsecond"));
        // A report brings a minimised window back.
        w->showMinimized();
        std::thread([w] { w->showIceError(QStringLiteral("third")); }).join();
        QVERIFY(korvan::test::waitUntil([&] { return w->lines().size() == 4; }));
        QVERIFY(!w->isMinimized());
        QVERIFY(w->isVisible());
    }

    void theLinkReportsIntoIt()
    {
        Desk d;
        d.start();
        IceLink link(d.desk->perrorice, d.clock);
        d.boards.failNextOpen(1, SerialPort::OpenResult::NotOpened);
        std::thread([&] { link.ensureiceport(); }).join();
        QVERIFY(korvan::test::waitUntil([&] { return !d.desk->perrorice->lines().isEmpty(); }));
        QCOMPARE(d.desk->perrorice->errorreadedit()->toPlainText(), icetexts::connectFail);
    }
};

class ConfigureTest : public QObject {
    Q_OBJECT
private slots:
    void optionGroupsStoreTheirItem()
    {
        Desk d;
        d.start();
        Tpconfigure* c = d.desk->pconfigure;
        d.trigger("menuoptions");
        QVERIFY(c->isVisible());
        QCOMPARE(c->windowTitle(), QStringLiteral("Configure"));
        struct Group {
            QGroupBox* box;
            const char* caption;
            QStringList items;
            int EmudeskState::*setting;
        };
        const Group groups[] = {
            {c->filesaveoptions(), "File Save Options", {"TEXT FORMAT", "RTF(RICH TEXT FORMAT)"},
                &EmudeskState::filesaveoption},
            {c->traceoptions(), "Trace Options",
                {"BEFORE 1K AT BREAK POINT", "BEFORE 0.5K AT BREAK POINT", "AFTER 1K AT BREAK POINT"},
                &EmudeskState::traceoption},
            {c->lcddisplayoption(), "LCD display enable when RUN or  Trace command is  on", {"ENABLE", "DISABLE"},
                &EmudeskState::lcdrunoption},
        };
        for (const Group& g : groups) {
            QCOMPARE(g.box->title(), QLatin1String(g.caption));
            const QList<QRadioButton*> radios = g.box->findChildren<QRadioButton*>();
            QStringList texts;
            for (QRadioButton* r : radios)
                texts.append(r->text());
            QCOMPARE(texts, g.items);
            QCOMPARE(Tpconfigure::itemIndex(g.box), 0);
            QCOMPARE(d.desk->state.*g.setting, 0);
            for (int i = int(radios.size()) - 1; i >= 0; --i) {
                radios.at(i)->click();
                QCOMPARE(d.desk->state.*g.setting, i);
            }
        }
        QCOMPARE(c->opencom()->text(), QStringLiteral("Open Communication  for test"));
        QCOMPARE(c->closecom()->text(), QStringLiteral("Close Communication for test"));

        // The rich-text choice is what the next Save writes.
        c->filesaveoptions()->findChildren<QRadioButton*>().at(1)->click();
        d.trigger("menusave");
        QVERIFY(d.inst.read(QStringLiteral("SAMPLES/kf02/kf02.asm")).startsWith("{\\rtf1"));
        c->close();
        QVERIFY(!c->isVisible());
        QCOMPARE(d.desk->form(QStringLiteral("pconfigure")), c);
    }

    void portTestAgainstTheBoards()
    {
        Desk d;
        d.start();
        RecordingIceErrorSink errors;
        IceLink link(&errors, d.clock);
        d.desk->state.hooks.icelink = [&link]() -> PortLink* { return &link; };
        Tpconfigure* c = d.desk->pconfigure;
        auto messages = [&d] {
            QStringList out;
            for (const auto& r : d.prompter.records) {
                if (r.kind != QLatin1String("dialog"))
                    return QStringList{QStringLiteral("not a message dialog: ") + r.text};
                out.append(r.text);
            }
            d.prompter.clear();
            return out;
        };

        // Close before any open: nothing.
        c->closecom()->click();
        QCOMPARE(messages(), QStringList());

        // Key 3 "1" while an ICE command left COM2 open.
        link.setComport(2);
        link.ensureiceport();
        QVERIFY(d.boards.board(2).hostConnected());
        c->opencom()->click();
        QCOMPARE(messages(), QStringList{QStringLiteral("Disconnect COM2 ! Connect COM1 Success")});
        QVERIFY(d.boards.board(1).hostConnected());
        QVERIFY(!d.boards.board(2).hostConnected());
        QVERIFY(link.com1connected() && !link.com2connected());
        QCOMPARE(d.desk->state.icelink.comport, 1);

        c->opencom()->click();
        QCOMPARE(messages(), QStringList{QStringLiteral("COM1 already connected")});
        c->closecom()->click();
        QCOMPARE(messages(), QStringList{QStringLiteral("Disconnect COM1 !")});
        QVERIFY(!d.boards.board(1).hostConnected());
        c->closecom()->click();
        QCOMPARE(messages(), QStringList{QStringLiteral("COM1 originally is closed")});

        // COM2 cannot be opened: a message, no error window, the link not
        // marked failed.
        d.setStatus(korvan::StatusFile::ComPort, QStringLiteral("2"));
        d.boards.failNextOpen(2, SerialPort::OpenResult::NotConfigured);
        c->opencom()->click();
        QCOMPARE(messages(),
            QStringList{QStringLiteral("rs232 Connect Fail! or STOP rigdesk.exe's RS232 \nlike download form 's download "
                                       "or upload\nlike download LCD form's LCD run\nand repush the button again")});
        QVERIFY(errors.entries().isEmpty());
        QVERIFY(!link.linkfailed());
        c->closecom()->click();
        QCOMPARE(messages(), QStringList{QStringLiteral("COM2 originally is closed")});
        c->opencom()->click();
        QCOMPARE(messages(), QStringList{QStringLiteral("Connect COM2 Success")});
        QVERIFY(d.boards.board(2).hostConnected());

        // Any other number names COM2.
        d.setStatus(korvan::StatusFile::ComPort, QStringLiteral("7"));
        c->opencom()->click();
        QCOMPARE(messages(), QStringList{QStringLiteral("COM2 already connected")});
        QCOMPARE(d.desk->state.icelink.comport, 7);
        c->closecom()->click();
        QCOMPARE(messages(), QStringList{QStringLiteral("Disconnect COM2 !")});

        // The status file gone: a warning, then the port as last read.
        QFile::remove(d.inst.path(QStringLiteral("systemstatus.dat")));
        c->opencom()->click();
        QCOMPARE(d.prompter.records.size(), 2);
        QCOMPARE(d.prompter.records.at(0).caption, QStringLiteral("open file not found"));
        QCOMPARE(d.prompter.records.at(1).text, QStringLiteral("Connect COM2 Success"));
        QVERIFY(errors.entries().isEmpty());
    }

    void portThreeOpensTheThirdDevice()
    {
        Desk d;
        d.start();
        RecordingIceErrorSink errors;
        IceLink link(&errors, d.clock);
        d.desk->state.hooks.icelink = [&link]() -> PortLink* { return &link; };
        // COM3 is a board of its own; the ports asked for are recorded.
        const auto com3 = std::make_shared<boardsim::BoardModel>();
        QList<int> asked;
        ScopedPortFactory ports([&](int n) -> std::unique_ptr<SerialPort> {
            asked << n;
            return std::make_unique<PeerPort>(n == 3 ? com3 : d.boards.shared(n));
        });
        d.setStatus(korvan::StatusFile::ComPort, QStringLiteral("3"));
        d.desk->pconfigure->opencom()->click();
        QCOMPARE(asked, QList<int>{3});
        QVERIFY(com3->hostConnected());
        QVERIFY(!d.boards.board(1).hostConnected() && !d.boards.board(2).hostConnected());
        // The flags and texts are those of port 2.
        QCOMPARE(d.prompter.texts(), QStringList{QStringLiteral("Connect COM2 Success")});
        QVERIFY(link.com2connected() && !link.com1connected());
        d.prompter.clear();
        d.desk->pconfigure->closecom()->click();
        QCOMPARE(d.prompter.texts(), QStringList{QStringLiteral("Disconnect COM2 !")});
        QVERIFY(!com3->hostConnected());
    }

    void theIceActionsPortIsTheOneTested()
    {
        Desk d;
        d.start();
        d.desk->pconfigure->opencom()->click();
        QCOMPARE(d.prompter.texts(), QStringList{QStringLiteral("Connect COM1 Success")});
        QVERIFY(d.boards.board(1).hostConnected());
        // The next ICE command finds it open.
        QVERIFY(d.desk->state.runcontrol->link().com1connected());
        d.desk->state.runcontrol->link().closeiceport();
        QVERIFY(!d.boards.board(1).hostConnected());
        d.desk->pconfigure->closecom()->click();
        QCOMPARE(d.prompter.last()->text, QStringLiteral("COM1 originally is closed"));
    }
};

KORVAN_TEST_MAIN(DeselectionTest, ExitTest, WindowPlaceFilesTest, ErrorWindowTest, ConfigureTest)
#include "test_shell_forms_exit.moc"
