// The OBJ Download window in a whole emudesk against the simulated board in
// this process (switched to download mode): F1 and the OBJ Download tool
// button reach the window's download command, a body of each kind goes to
// the board and back and is compared, the compare selects a changed entry in
// the read-back view, and the stop button gives the controls back. Time is a
// ManualClock; controls are found by their object names.
#include "emudesk/assembler/forms/assemblermenu.h"
#include "emudesk/shell/forms/deskrun.h"
#include "icedesk.h"
#include "emudesk/assembler/clockdelay.h"
#include "emudesk/icelink/objlines.h"
#include "emudesk/icelink/objtransfer.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/objdownloadui.h"
#include "emudesk/shell/forms/romfileui.h"
#include "emudesk/shell/forms/runcontrolui.h"

#include "../objbodies.h"
#include "shared/forms/finddialog.h"
#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/hextext.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"
#include "support/boardports.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::BoardModel;
using boardsim::Faults;
using boardsim::Space;
using korvan::ScriptedPrompter;

namespace {

using test::items;

// One emudesk on a private installation (the demo chip kf02: chip type 8,
// a 4-bit body), COM1 wired to a board in download mode.
struct Desk : test::IceDesk {
    Desk() : IceDesk(BoardMode::Download) {}

    void start()
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        board->clearTranscript();
        form = desk->pobjdownloadform;
    }
    // The kf02 sample, assembled, on the window's download side.
    QStringList loadsample()
    {
        QString why;
        const QStringList object = objtest::asm4Body(&why);
        if (object.isEmpty())
            qWarning("%s", qPrintable(why));
        else
            form->loadobject(object);
        return object;
    }

    Tpobjdownloadform* form = nullptr;
};

} // namespace

class ObjDownloadWindowTest : public QObject {
    Q_OBJECT
private slots:
    void layout()
    {
        Desk d;
        d.start();
        Tpobjdownloadform* f = d.form;
        QCOMPARE(f->windowTitle(), QStringLiteral("OBJ Download"));
        QVERIFY(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!f->isVisible());
        QCOMPARE(f->menuobjdownload()->text(), QStringLiteral("OBJ download         "));
        QCOMPARE(f->menuobjupload()->text(), QStringLiteral("OBJ upload              "));
        QCOMPARE(f->menucompareobjdownloadandupload()->text(), QStringLiteral("Compare OBJ download and upload"));
        QCOMPARE(f->sopbuttonforobjdownload()->text(),
            QStringLiteral("Stop OBJ download and upload if ICE or Download board power is not on"));
        QCOMPARE(f->pageobjdownload()->tabText(0), QStringLiteral("OBJ for 8bit or 4bit"));
        QCOMPARE(f->objdownloadwrite()->toPlainText(),
            QStringLiteral(":1000000000FF020102FFFFFFFFFFFFFFFFFFFFFFFF\n:00000001FF"));
        QVERIFY(f->objdownloadwrite()->isReadOnly());
        QCOMPARE(f->objdownloadwritebox()->count(), 0);
        QCOMPARE(f->objdownloadlabel()->text(), QStringLiteral("0H"));
        QCOMPARE(f->objuploadlabel()->text(), QStringLiteral("0H"));
        QCOMPARE(f->objdownloadprogress()->maximum(), 100);
        QCOMPARE(f->timerfordownload()->interval(), 10);
        QVERIFY(f->timerfordownload()->isActive());
        QCOMPARE(f->bodyfind()->text(), QStringLiteral("Find"));
        QCOMPARE(f->Viewforotptransferfile1()->text(), QStringLiteral("View for otp transfer file"));
        QCOMPARE(f->bodyupfind()->text(), QStringLiteral("Find"));
        QVERIFY(f->bodyfinddialog()->searchDown());
        for (const char* name : {"pageobjdownload", "objdownloadsheet", "objdownloadwrite", "objdownloadwritebox",
                 "objdownloadprogress", "objdownloadlabel", "objuploadread", "objuploadreadbox", "objuploadprogress",
                 "objuploadlabel", "sopbuttonforobjdownload", "menuobjdownload", "menuobjupload",
                 "menucompareobjdownloadandupload", "timerfordownload", "bodypop", "bodyfind",
                 "Viewforotptransferfile1", "bodyuppop", "bodyupfind", "bodyfinddialog", "bodyupfinddialog"})
            QVERIFY2(d.desk->control(f, QLatin1String(name)), name);

        Tpemudesk8bitforotp* otp = d.desk->pemudesk8bitforotp;
        QCOMPARE(otp->windowTitle(), QStringLiteral("pemudesk8bitforotp"));
        QVERIFY(!otp->isVisible());
        auto* place = qobject_cast<QStackedWidget*>(otp->otpdownloadwritebox()->parentWidget());
        QVERIFY(place);
        QCOMPARE(place->currentWidget(), otp->otpdownloadwritebox());
        QCOMPARE(otp->body8bitotplistbox()->selectionMode(), QAbstractItemView::MultiSelection);
    }

    // F1 and the OBJ Download tool button reach the window's download
    // command: it shows the window and refuses an empty download side.
    void f1ReachesTheWindow()
    {
        for (const char* command : {"objdownloadshortkey", "objdownloadbutton"}) {
            Desk d;
            d.start();
            d.item(command)->trigger();
            d.settle();
            QVERIFY(d.form->isVisible());
            QCOMPARE(d.form->pageobjdownload()->currentWidget(), d.form->objdownloadsheet());
            QCOMPARE(d.prompter.texts(), QStringList{objtexts::objEmpty});
            QVERIFY(d.board->transcriptLines().isEmpty());
        }
    }

    // A 4-bit body from the tool button, as "Assembler & Download" leaves it:
    // written, the window hidden again, the state machine at 0; read back,
    // compared ok; a changed word is selected in the read-back view.
    void wordBody()
    {
        Desk d;
        d.start();
        const QStringList object = d.loadsample();
        QVERIFY(!object.isEmpty());
        QCOMPARE(d.form->objdownloadwritebox()->count(), object.size());
        QCOMPARE(d.state().bodytype1mode.load(), 0);
        d.state().assembleanddownload = 2;

        d.item("objdownloadbutton")->trigger();
        QVERIFY(d.form->isVisible());
        QCOMPARE(d.state().assembleanddownload, 3);
        QVERIFY(!d.form->menuobjdownload()->isEnabled());
        QVERIFY(!d.item("assemblermenu")->isEnabled());
        d.settle();
        QCOMPARE(d.state().assembleanddownload, 0);
        QVERIFY(!d.form->isVisible());
        QVERIFY(d.form->menuobjdownload()->isEnabled());
        QCOMPARE(d.form->objdownloadprogress()->value(), 100);
        QCOMPARE(d.form->objdownloadlabel()->text(), QStringLiteral("1F00H"));
        const std::vector<int> words = objtest::wordsOf(object);
        const QByteArray f1 = d.board->peek(Space::Flash1, 0, 0x10000);
        const QByteArray f2 = d.board->peek(Space::Flash2, 0, 0x10000);
        for (int a = 0; a < 0x2000; ++a) {
            QCOMPARE(quint8(f1[a]), quint8(words[std::size_t(a)] & 0xFF));
            QCOMPARE(quint8(f2[a]), quint8(words[std::size_t(a)] >> 8));
        }
        // The version check of the first word-line download showed the
        // board's record in the Version window.
        QVERIFY(d.desk->pversionup->findChild<QTextEdit*>(QStringLiteral("iceversionupread"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("00 ")));

        d.form->menuobjupload()->trigger();
        d.settle();
        const QStringList dump = items(d.form->objuploadreadbox());
        QCOMPARE(dump.size(), 384);
        QCOMPARE(d.form->objuploadread()->toPlainText(), dump.join(QLatin1Char('\n')));
        auto* place = qobject_cast<QStackedWidget*>(d.form->objuploadread()->parentWidget());
        QCOMPARE(place->currentWidget(), d.form->objuploadread());
        QCOMPARE(d.form->objuploadlabel()->text(), QStringLiteral("1800H"));
        QCOMPARE(d.form->objuploadprogress()->value(), 100);

        d.prompter.clear();
        d.form->menucompareobjdownloadandupload()->trigger();
        QCOMPARE(d.prompter.texts(), QStringList{QStringLiteral("compare ok,no error found")});

        const quint8 low = quint8(f1[0x123] ^ 0x21);
        d.board->poke(Space::Flash1, 0x123, QByteArray(1, char(low)));
        d.form->menuobjupload()->trigger();
        d.settle();
        d.prompter.clear();
        d.form->menucompareobjdownloadandupload()->trigger();
        QCOMPARE(d.prompter.texts(), QStringList{QStringLiteral("compare error")});
        QCOMPARE(d.prompter.last()->caption, QStringLiteral("error message"));
        const QString entry = korvan::inttohex2(words[0x123] >> 8) + korvan::inttohex2(low);
        QCOMPARE(d.form->objuploadread()->textCursor().selectedText(), entry);
        QCOMPARE(d.form->bodyupfinddialog()->findText(), entry);
        // The selected entry is the one of word 0x123: row 0x12, entry 3.
        QCOMPARE(d.form->objuploadread()->textCursor().selectionStart(), 0x12 * 85 + 4 + 5 * 3);
    }

    // The read-back's dump file cannot be written: the rows are shown all
    // the same and the error box names the file.
    void uploadDumpThatCannotBeSaved()
    {
        Desk d;
        d.start();
        {
            korvan::test::WriteLimit full(0);
            d.form->menuobjupload()->trigger();
            d.settle();
        }
        QVERIFY(d.form->objuploadreadbox()->count() > 0);
        QCOMPARE(korvan::test::failedSaves(d.prompter, d.inst.path(QStringLiteral("downloadtemp.dat"))), 1);
    }

    // "Assembler & Download" end to end: the real Assembler command on the
    // demo's 4-bit chip, the system timer's step that starts the download,
    // and the board's flash holding the object file the back end wrote.
    void assemblerAndDownload()
    {
        Desk d;
        const QString oldFolder = QDir::currentPath();
        d.start();
        d.desk->pmainwin->systemtimer()->stop();
        d.item("tbtnassembleranddownload")->trigger();
        for (int i = 0; i < 4000 && d.desk->assembler->busy(); ++i) {
            d.clock.advance(20);
            QTest::qWait(2 * asm8::ClockDelay::kLookMs);
        }
        QVERIFY(!d.desk->assembler->busy());
        QCOMPARE(d.state().assembleanddownload, 2);
        // The ROM text build that follows the assembly holds the download
        // until it ends.
        QVERIFY(korvan::test::waitUntil([&d] { return !d.desk->romfileui->building(); }, 10000));
        for (int i = 0; i < 30 && d.state().assembleanddownload == 2; ++i) {
            d.clock.advance(100);
            d.desk->pmainwin->systemtimerTimer();
        }
        QCOMPARE(d.state().assembleanddownload, 3);
        d.settle();
        QCOMPARE(d.state().assembleanddownload, 0);
        QDir::setCurrent(oldFolder);

        QStringList object;
        QVERIFY(korvan::readTextLines(d.inst.path(QStringLiteral("SAMPLES/kf02/kf02.obj")), object));
        const std::vector<int> words = objtest::wordsOf(object);
        const QByteArray f1 = d.board->peek(Space::Flash1, 0, 0x2000);
        const QByteArray f2 = d.board->peek(Space::Flash2, 0, 0x2000);
        for (int a = 0; a < 0x2000; ++a) {
            QCOMPARE(quint8(f1[a]), quint8(words[std::size_t(a)] & 0xFF));
            QCOMPARE(quint8(f2[a]), quint8(words[std::size_t(a)] >> 8));
        }
    }

    // The table-assembler body: the OTP transfer file built and shown, the
    // version record rewritten for the chip's software version, the body
    // written, read back and compared ok.
    void eightBitBody()
    {
        Desk d;
        d.start();
        d.state().bodytype1mode = 1;
        QDir(d.inst.home()).mkpath(QStringLiteral("KFX/KF02"));
        d.inst.write(QStringLiteral("KFX/KF02/kf02cad.txt"), "kf02\r\ncad\r\nOTPSTART=C000\r\n");
        QString why;
        const QStringList object = objtest::tasmBody(&why);
        QVERIFY2(!object.isEmpty(), qPrintable(why));
        d.form->loadobject(object);

        d.form->Viewforotptransferfile1()->trigger();
        QVERIFY(d.desk->pemudesk8bitforotp->isVisible());
        QCOMPARE(d.desk->pemudesk8bitforotp->otpdownloadwritebox()->count(), 684);
        QCOMPARE(d.desk->pemudesk8bitforotp->body8bitotplistbox()->count(), 684);
        QVERIFY(d.board->transcriptLines().isEmpty());

        d.form->menuobjdownload()->trigger();
        d.settle();
        QCOMPARE(d.prompter.texts(), QStringList());
        QStringList file;
        QVERIFY(korvan::readTextLines(d.inst.path(QStringLiteral("otptemp.dat")), file));
        QCOMPARE(items(d.desk->pemudesk8bitforotp->otpdownloadwritebox()), file);
        // kf02's iceswversion 0001 differs from the board's 00FF.
        QCOMPARE(d.board->peek(Space::Flash2, 6 * 0x10000, 6), QByteArray::fromHex("0001040102FF"));
        for (const QString& line : object) {
            const int count = line.mid(1, 2).toInt(nullptr, 16);
            const int address = line.mid(3, 4).toInt(nullptr, 16);
            QCOMPARE(d.board->peek(Space::Flash1, quint32(address), count), QByteArray::fromHex(line.mid(9, 2 * count).toLatin1()));
        }
        QCOMPARE(d.form->objdownloadlabel()->text(), QStringLiteral("FF00H"));
        QVERIFY(!d.form->isVisible());

        d.form->menuobjupload()->trigger();
        d.settle();
        QCOMPARE(d.form->objuploadreadbox()->count(), 4096);
        d.prompter.clear();
        d.form->menucompareobjdownloadandupload()->trigger();
        QCOMPARE(d.prompter.texts(), QStringList{QStringLiteral("compare ok,no error found")});
    }

    // The stop button while the board does not answer: the transfer ends
    // and every locked control comes back.
    void stopButton()
    {
        Desk d;
        d.start();
        d.form->loadobject({QString(), QStringLiteral("@0000  1234  5678  9ABC  DEF0  0000  1111  2222  3333")});
        Faults f;
        f.noAnswer = true;
        d.board->setFaults(f);
        // Time stands still: the Stop comes before the wait's bound.
        d.clock.setFrozen(true);
        d.form->menuobjdownload()->trigger();
        QVERIFY(korvan::test::waitUntil([&] { return !d.form->menuobjdownload()->isEnabled(); }));
        QVERIFY(korvan::test::waitUntil([&] { return d.board->frames().size() == 1; }));
        QCOMPARE(d.rc().workers().running(), 1);
        d.form->sopbuttonforobjdownload()->click();
        d.settle();
        d.clock.setFrozen(false);
        QVERIFY(d.form->menuobjdownload()->isEnabled());
        QVERIFY(d.form->menuobjupload()->isEnabled());
        QVERIFY(d.item("objdownloadbutton")->isEnabled());
        QVERIFY(d.item("assemblermenu")->isEnabled());
        QCOMPARE(d.board->frames().size(), 1);
        QVERIFY(!d.board->hostConnected());
    }

    // The board dies in the second phase of a word-line download (F1, the
    // kf02 sample): the error window says, in the download's own words and
    // nothing else, where the download was cut short, and the bar, full
    // once for the first phase, ends below its maximum. The next download
    // that goes through fills it and clears the old error.
    void boardLostInTheSecondPhase()
    {
        Desk d;
        d.start();
        const QStringList object = d.loadsample();
        QVERIFY(!object.isEmpty());
        d.item("objdownloadshortkey")->trigger();
        d.settle();
        QCOMPARE(d.form->objdownloadprogress()->value(), 100);

        // The version record was checked by the first download: this one
        // sends the erase, the low bytes, and dies at the 20th high byte.
        const int lines = int(object.size()) - 1;
        Faults f;
        f.dieAfter = 1 + lines + 20;
        d.board->clearTranscript();
        d.board->setFaults(f);
        d.item("objdownloadshortkey")->trigger();
        d.settle();
        QVERIFY(d.board->dead());
        QCOMPARE(int(d.board->frames().size()), f.dieAfter);
        const std::optional<WordLine> cut = parsewordline(object.value(20));
        QVERIFY(cut);
        QCOMPARE(d.desk->perrorice->lines(),
            (QStringList{QStringLiteral("OBJ download: the serial port was lost (at address %1H); the transfer has ended.")
                             .arg(korvan::inttohex4(cut->address)),
                QStringLiteral(" what the board holds now is not whole: send it again."),
                QStringLiteral(" please check the port and the board, and repush the button again")}));
        const int bar = d.form->objdownloadprogress()->value();
        QVERIFY2(bar < 100, qPrintable(QString::number(bar)));
        QVERIFY(d.form->menuobjdownload()->isEnabled());

        d.board->setFaults({});
        d.item("objdownloadshortkey")->trigger();
        d.settle();
        QCOMPARE(d.form->objdownloadprogress()->value(), 100);
        QCOMPARE(d.desk->perrorice->lines(), QStringList());
    }
};

KORVAN_TEST_MAIN(ObjDownloadWindowTest)
#include "test_icelink_forms_objdownload.moc"
