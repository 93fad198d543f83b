// The download window's ROM commands in the running programmer, on a copy of
// the demo installation and the simulated download board: "ROM download to
// ICE board" takes a released ROM text apart in the hidden "Rom To OPT And
// OBJ" window, puts its body and options to the system and downloads
// exactly those (the mask options, then the chip's body); "Load option
// file(*.opt) and put to system" puts a chosen option file into the option
// tree.
#include "../../shell/shelltestsupport.h"
#include "../../shell/forms/formtestsupport.h"

#include "rigdesk/builders/forms/conversionwindows.h"
#include "rigdesk/builders/optiontoitem.h"
#include "rigdesk/shell/bodychecks.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "rigdesk/transfer/transfertexts.h"
#include "rigdesk/transfer/transferworker.h"

#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "support/boardports.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

using namespace rigdesk;
using boardsim::BoardModel;
using boardsim::Space;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

using rigtest::fileLines;
using rigtest::linesOf;

// The address and data of an Intel HEX data line.
struct HexRecord {
    int address = 0;
    QByteArray data;
    bool operator==(const HexRecord& o) const { return address == o.address && data == o.data; }
};

HexRecord hexRecord(const QString& line)
{
    const QByteArray b = QByteArray::fromHex(line.mid(1).toLatin1());
    return {(quint8(b.at(1)) << 8) | quint8(b.at(2)), b.mid(4, quint8(b.at(0)))};
}

// The data records of an Intel HEX text (all lines but the end record).
QList<HexRecord> hexRecords(const QStringList& lines)
{
    QList<HexRecord> out;
    for (const QString& line : lines)
        if (line != QLatin1String(":00000001FF"))
            out << hexRecord(line);
    return out;
}

// The record frames of one command the board took: address and data.
QList<HexRecord> recordFrames(const BoardModel& board, int command)
{
    QList<HexRecord> out;
    for (const QByteArray& f : board.frames())
        if (f.size() > 5 && quint8(f.at(0)) == command && f.size() == 5 + quint8(f.at(3)))
            out << HexRecord{quint8(f.at(1)) | (quint8(f.at(2)) << 8), f.mid(5)};
    return out;
}

// The option choices of a chip in the option tree on disk.
QList<int> choicesOnDisk(const TestInstall& install, const QPair<int, int>& place)
{
    korvan::Tree options;
    KORVAN_EXPECT(options.load(install.path(QStringLiteral("opticselect.dat"))));
    QList<int> out;
    const korvan::TreeNode* chip = korvan::chipAt(options, place.first, place.second);
    for (int i = 0; chip && i < chip->childCount(); ++i)
        out << korvan::chosenChoice(chip->child(i));
    return out;
}

// The texts of the message boxes shown (not of the file dialogs).
QStringList boxes(const ScriptedPrompter& prompter)
{
    QStringList out;
    for (const ScriptedPrompter::Record& r : prompter.records)
        if (r.kind == QLatin1String("box") || r.kind == QLatin1String("dialog"))
            out << r.text;
    return out;
}

struct Programmer {
    TestInstall install;
    QString chip;
    int type;
    QPair<int, int> place = rigtest::placeOf(install, chip, type);
    bool selected = rigtest::selectChipInFile(install, chip, type);
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    boardsim::InProcessBoards boards{boardsim::BoardMode::Download, boardsim::BoardKind::Download};
    RigdeskApp app{prompter, launcher};

    Programmer(const QString& name, int chipType) : chip(name), type(chipType)
    {
        app.pkvice->show();
        // The window's timer is ticked by the test.
        download().systemtimer()->stop();
        controller().timer().settleticks = 2;
    }
    Tpdownloadtop& download() { return *app.pdownloadtop; }
    TransferController& controller() { return app.pdownloadtop->controller(); }
    Tpromtooptandobj& romwindow() { return *app.promtooptandobj; }
    QString key(const char* name) const
    {
        korvan::Tree selection;
        KORVAN_EXPECT(selection.load(install.path(QStringLiteral("icselect.dat"))));
        return korvan::keyValue(korvan::chipAt(selection, place.first, place.second), QString::fromLatin1(name));
    }
    // A file the chip's keys name under its data folder.
    QString dataFile(const char* keyName) const
    {
        return korvan::localPath(key("emulatorpath") + QLatin1Char('\\') + key(keyName));
    }
    QString currentPage() { return download().pagedownload()->currentWidget()->objectName(); }
    // "ROM download to ICE board" with kf02's release ROM and its object.
    void romDownloadOfTheRelease()
    {
        app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        const QString samples = install.path(QStringLiteral("SAMPLES/kf02/"));
        prompter.answerFile(samples + QStringLiteral("kf02release.rom"));
        prompter.answerFile(samples + QStringLiteral("kf02release.obj"));
        download().menuItem(QStringLiteral("ROMdownloadtoICEBoard"))->trigger();
    }
    // Ticks the download window's timer until the queued chain is idle and
    // every transfer has ended.
    bool runChain()
    {
        const bool ended = korvan::test::waitUntil(
            [this] {
                controller().systemtimerTimer();
                return controller().flags().queuedchainstate.load() == -1 && !controller().workerRunning();
            },
            60000);
        // A worker posts its boxes and end steps before its thread ends:
        // delivered here, before the test looks at them.
        QCoreApplication::processEvents();
        return ended;
    }
};

} // namespace

class RomDownloadTest : public QObject {
    Q_OBJECT
private slots:
    void romDownloadPutsTheRomToTheSystemAndDownloadsIt_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("choices");  // the release's options
        // ki07: an 8-bit body; kf02: a 4-bit one. Both releases were built
        // by "OBJ And OPT To ROM" from options and code the demo's own
        // files do not have.
        QTest::newRow("ki07 8-bit") << "ki07" << 24 << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        QTest::newRow("kf02 4-bit") << "kf02" << 8
                                    << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    }
    void romDownloadPutsTheRomToTheSystemAndDownloadsIt()
    {
        QFETCH(QString, chip);
        QFETCH(int, type);
        QFETCH(QList<int>, choices);
        Programmer p(chip, type);
        QVERIFY(p.selected);
        const bool eightBit = p.key("bodytype") == QLatin1String("1");
        p.app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        QVERIFY(p.download().isVisible());
        QVERIFY(choicesOnDisk(p.install, p.place) != choices);
        const QStringList maskBefore = fileLines(p.dataFile("mask"));

        const QString samples = p.install.path(QStringLiteral("SAMPLES/") + chip + QLatin1Char('/'));
        const QString rom = samples + chip + QStringLiteral("release.rom");
        const QString obj = samples + chip + QStringLiteral("release.obj");
        p.prompter.clear();
        p.prompter.answerFile(rom);
        p.prompter.answerFile(obj);
        p.download().menuItem(QStringLiteral("ROMdownloadtoICEBoard"))->trigger();

        // The ROM window (hidden) holds the ROM text and what it split it
        // into: the option lines and the object, saved where the user said.
        Tpromtooptandobj& w = p.romwindow();
        QVERIFY(!w.isVisible());
        const QStringList romLines = fileLines(rom);
        QCOMPARE(linesOf(w.cadromeditbox), romLines);
        // The option lines, and the line the ROM text leaves out (its option
        // text's last) back from the chip's option CAD file.
        const QStringList optionCad = fileLines(p.dataFile("optioncad"));
        const int c = int(optionCad.size());
        QCOMPARE(linesOf(w.cadopteditbox), romLines.mid(0, c - 1) << optionCad.last());
        const QStringList object = fileLines(obj);
        QVERIFY(!object.isEmpty());
        QCOMPARE(linesOf(w.cadobjeditbox), object);
        // The object carries the ROM's code rows: 8-bit as records from the
        // ROM start, 4-bit as word lines.
        const int d = int(fileLines(p.dataFile("cadfile")).size());
        const QStringList rows = romLines.mid(c + d + 1, romLines.size() - (c + d - 2) - 9);
        if (eightBit) {
            QByteArray code;
            for (const QString& row : rows)
                code += QByteArray::fromHex(row.mid(6).toLatin1());
            QByteArray image;
            for (const HexRecord& r : hexRecords(object))
                image += r.data;
            QCOMPARE(image, code);
            // From the start of the chip's ROM (its CAD file's third line).
            QCOMPARE(hexRecords(object).first().address, fileLines(p.dataFile("cadfile")).value(2).mid(9).toInt(nullptr, 16));
            QCOMPARE(fileLines(p.install.path(QStringLiteral("temptransform.obj"))), object);
        } else {
            QStringList words;
            for (const QString& row : rows)
                words << QLatin1Char('@') + row;
            QCOMPARE(object, QStringList{QString()} + words);
        }

        // The body on the download window's page of the chip's body
        // download, its key set; the options in the option tree; the
        // mask-option file built from them on the "Mask Option" page.
        const QString bodyBox = QString::fromLatin1(eightBit ? "bodywriteeditbox" : "bit4writebox");
        const QStringList body = p.download().lines(bodyBox);
        // The chip selection that follows the options builds the 8-bit
        // OTP body image again from the new object: chip type 24 puts the
        // low record at 03F0 first.
        const int lowRecord = eightBit && type == 24 ? 1 : 0;
        if (lowRecord)
            QVERIFY(body.first().startsWith(QStringLiteral(":1003F000")));
        QCOMPARE(body.mid(lowRecord), object);
        QCOMPARE(p.download().windowTitle(), p.app.state.downloadcaption + obj);
        QCOMPARE(korvan::localPath(p.key(eightBit ? "bodyload" : "body4load")), obj);
        QCOMPARE(choicesOnDisk(p.install, p.place), choices);
        const QStringList mask = fileLines(p.dataFile("mask"));
        QVERIFY(mask != maskBefore);
        // The release's mask-option bytes are what the mask build gives for
        // its options.
        const QStringList korvanByte = romLines.filter(QRegularExpression(QStringLiteral("^KORVAN_BYTE ")));
        QCOMPARE(korvanByte.size(), 1);
        QCOMPARE(mask.value(1).mid(9, 16), korvanByte.first().mid(12));
        QCOMPARE(p.download().lines(QStringLiteral("maskwriteedit")), mask);
        QCOMPARE(p.controller().flags().queuedchainstate.load(), 0);

        // The chain: "Mask Option Code", then the body download. The board
        // took exactly the mask-option file's records and the object.
        p.boards.board(1).clearTranscript();
        QVERIFY(p.runChain());
        const BoardModel& board = p.boards.board(1);
        QCOMPARE(recordFrames(board, 0x06), hexRecords(mask.mid(0, mask.size() - 1)));
        if (eightBit) {
            QCOMPARE(recordFrames(board, 0x00), hexRecords(body));
            QCOMPARE(recordFrames(board, 0x00).mid(lowRecord), hexRecords(object));
            QByteArray image;
            for (const HexRecord& r : hexRecords(object))
                image += r.data;
            QCOMPARE(board.peek(Space::Flash1, quint32(hexRecords(object).first().address), int(image.size())), image);
        } else {
            QByteArray low, high;
            for (const QString& line : object.mid(1))
                for (int k = 0; k < 8; ++k) {
                    high += QByteArray::fromHex(line.mid(7 + 6 * k, 2).toLatin1());
                    low += QByteArray::fromHex(line.mid(9 + 6 * k, 2).toLatin1());
                }
            QCOMPARE(board.peek(Space::Flash1, 0, int(low.size())), low);
            QCOMPARE(board.peek(Space::Flash2, 0, int(high.size())), high);
        }
    }

    // A ROM text that is not laid out as the chip's ROM (the demo's ki07.rom
    // is a dump of its last 256 bytes for the confirmation sheet) is refused
    // with the line named: nothing is put to the system, nothing downloaded.
    void romOfAnotherLayoutStartsNothing()
    {
        Programmer p(QStringLiteral("ki07"), 24);
        QVERIFY(p.selected);
        p.app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        const QStringList body = p.download().lines(QStringLiteral("bodywriteeditbox"));
        const QList<int> choices = choicesOnDisk(p.install, p.place);
        const QString rom = p.install.path(QStringLiteral("SAMPLES/ki07/ki07.rom"));
        p.prompter.clear();
        p.prompter.answerFile(rom);
        p.download().menuItem(QStringLiteral("ROMdownloadtoICEBoard"))->trigger();
        QCOMPARE(linesOf(p.romwindow().cadromeditbox), fileLines(rom));
        QCOMPARE(p.prompter.last()->caption, QStringLiteral("ROM text error"));
        QVERIFY2(p.prompter.last()->text.contains(QStringLiteral("has no \"KORVAN_BYTE \" line")),
            qPrintable(p.prompter.last()->text));
        QCOMPARE(p.prompter.count(QStringLiteral("save")), 0);
        QCOMPARE(p.download().lines(QStringLiteral("bodywriteeditbox")), body);
        QCOMPARE(choicesOnDisk(p.install, p.place), choices);
        QCOMPARE(p.controller().flags().queuedchainstate.load(), -1);

        // An empty ROM file: the message, and no download either.
        const QString empty = p.install.path(QStringLiteral("SAMPLES/ki07/empty.rom"));
        QVERIFY(korvan::writeTextLines(empty, {}));
        p.prompter.answerFile(empty);
        p.download().menuItem(QStringLiteral("ROMdownloadtoICEBoard"))->trigger();
        // (The file that holds no line is named.)
        QCOMPARE(p.prompter.last()->text, QStringLiteral("Please load source.rom,otherwise it is empity now\n")
                + empty + QStringLiteral(" holds no line."));
        QCOMPARE(p.controller().flags().queuedchainstate.load(), -1);
        QCOMPARE(p.app.state.romfilepath, empty);
    }

    // ki02's option tree gives its only option without an item number
    // ("OPTION 1 CLOCK3.64M SELECT"), and so do its option file and the ROM
    // text "OBJ And OPT To ROM" builds from one: such an option file goes
    // into the option tree, and such a ROM goes to the board from "ROM
    // download to ICE board", its option and its body.
    void chipsOwnOptionTextsAreRead()
    {
        Programmer p(QStringLiteral("ki02"), 1);
        QVERIFY(p.selected);
        QCOMPARE(choicesOnDisk(p.install, p.place), QList<int>{0});
        const QString samples = p.install.path(QStringLiteral("SAMPLES/ki02/"));
        QStringList opt = fileLines(samples + QStringLiteral("ki02.opt"));
        QCOMPARE(opt.value(3), QStringLiteral("OPTION 1 CLOCK3.64M SELECT"));
        opt[3] = QStringLiteral("OPTION 0 CLOCK455K SELECT");
        const QString slow = samples + QStringLiteral("clock455k.opt");
        QVERIFY(korvan::writeTextLines(slow, opt));

        // "OBJ And OPT To ROM": the option file (the other clock), the
        // sample's object, the ROM text.
        p.app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
        QWidget* w = p.app.pobjandrom.get();
        auto item = [w](const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); };
        p.prompter.clear();
        p.prompter.answerFile(slow);
        item("menuoptionfile")->trigger();
        QCOMPARE(boxes(p.prompter).join(QLatin1Char('|')), QString());
        QCOMPARE(choicesOnDisk(p.install, p.place), QList<int>{1});
        p.prompter.answerFile(samples + QStringLiteral("ki02.obj"));
        item("menucodefile")->trigger();
        const QString rom = samples + QStringLiteral("clock455k.rom");
        p.prompter.answerFile(rom);
        item("menugenerate8bit")->trigger();
        QVERIFY(korvan::test::waitUntil([&] { return item("menugenerate8bit")->isEnabled(); }, 10000));
        QVERIFY(fileLines(rom).contains(QStringLiteral("OPTION 0 CLOCK455K SELECT")));
        QCOMPARE(boxes(p.prompter).join(QLatin1Char('|')), QString());

        // The sample's own option file back in the tree: 3.64M again.
        p.prompter.answerFile(samples + QStringLiteral("ki02.opt"));
        item("menuoptionfile")->trigger();
        QCOMPARE(choicesOnDisk(p.install, p.place), QList<int>{0});

        // The ROM to the board: its clock into the option tree, its body and
        // the mask options built from them downloaded.
        p.app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        const QString obj = samples + QStringLiteral("clock455k.obj");
        p.prompter.clear();
        p.prompter.answerFile(rom);
        p.prompter.answerFile(obj);
        p.download().menuItem(QStringLiteral("ROMdownloadtoICEBoard"))->trigger();
        QCOMPARE(boxes(p.prompter).join(QLatin1Char('|')), QString());
        QCOMPARE(choicesOnDisk(p.install, p.place), QList<int>{1});
        QCOMPARE(korvan::localPath(p.key("bodyload")), obj);
        QCOMPARE(p.controller().flags().queuedchainstate.load(), 0);
        p.boards.board(1).clearTranscript();
        QVERIFY(p.runChain());
        // (The board's version records are told in boxes of their own.)
        const QStringList mask = fileLines(p.dataFile("mask"));
        const BoardModel& board = p.boards.board(1);
        QCOMPARE(recordFrames(board, 0x06), hexRecords(mask.mid(0, mask.size() - 1)));
        QCOMPARE(recordFrames(board, 0x00), hexRecords(p.download().lines(QStringLiteral("bodywriteeditbox"))));
        const QList<HexRecord> object = hexRecords(fileLines(obj));
        QVERIFY(!object.isEmpty());
        QCOMPARE(board.peek(Space::Flash1, quint32(object.first().address), int(object.first().data.size())),
            object.first().data);
    }

    // A ROM text whose options the chip's option tree cannot take is refused
    // before anything is saved or changed: no object saved, no transfer
    // image written, the body page and the option tree as they were, and
    // nothing downloaded.
    void romWithUnreadableOptionsChangesNothing()
    {
        Programmer p(QStringLiteral("ki07"), 24);
        QVERIFY(p.selected);
        p.app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        const QStringList body = p.download().lines(QStringLiteral("bodywriteeditbox"));
        const QList<int> choices = choicesOnDisk(p.install, p.place);
        const QString samples = p.install.path(QStringLiteral("SAMPLES/ki07/"));
        QStringList lines = fileLines(samples + QStringLiteral("ki07release.rom"));
        int at = 0;
        while (at < lines.size() && !lines.at(at).startsWith(QLatin1String("OPTION2 ")))
            ++at;
        QVERIFY(at < lines.size());
        lines[at].replace(8, 1, QLatin1Char('x'));
        const QString rom = samples + QStringLiteral("unreadable.rom");
        QVERIFY(korvan::writeTextLines(rom, lines));
        const QString transform = p.install.path(QStringLiteral("temptransform.obj"));
        const QStringList transformWas = fileLines(transform);

        p.prompter.clear();
        p.prompter.answerFile(rom);
        p.prompter.answerFile(samples + QStringLiteral("unreadable.obj"));
        p.download().menuItem(QStringLiteral("ROMdownloadtoICEBoard"))->trigger();
        // The ROM text is refused, naming its line.
        QCOMPARE(p.prompter.last()->caption, QStringLiteral("ROM text error"));
        QVERIFY2(p.prompter.last()->text.contains(QStringLiteral("Line %1 of the ROM text, \"%2\"").arg(at + 1).arg(lines.at(at))),
            qPrintable(p.prompter.last()->text));
        QCOMPARE(p.prompter.count(QStringLiteral("save")), 0);
        QVERIFY(!QFileInfo::exists(samples + QStringLiteral("unreadable.obj")));
        QCOMPARE(fileLines(transform), transformWas);
        QCOMPARE(p.download().lines(QStringLiteral("bodywriteeditbox")), body);
        QCOMPARE(choicesOnDisk(p.install, p.place), choices);
        QCOMPARE(p.controller().flags().queuedchainstate.load(), -1);
    }

    // The board dies under the chain's mask option download: the lost port
    // is told in one box, and the chain's body download does not follow to
    // fail at the port with the text of a port that cannot be opened.
    void boardLostUnderTheChainIsToldInOneBox()
    {
        Programmer p(QStringLiteral("kf02"), 8);
        QVERIFY(p.selected);
        p.romDownloadOfTheRelease();
        QCOMPARE(p.controller().flags().queuedchainstate.load(), 0);

        // The board's version record was read by an earlier mask download;
        // this one sends its erase and its first record, and the board dies.
        p.controller().flags().versioncheck(VersionCheckClass::maskthread).store(1);
        boardsim::Faults faults;
        faults.dieAfter = 2;
        p.boards.board(1).setFaults(faults);
        p.boards.board(1).clearTranscript();
        p.prompter.clear();
        QVERIFY(p.runChain());
        QVERIFY(p.boards.board(1).dead());
        QCOMPARE(p.boards.board(1).frames().size(), 2);
        QCOMPARE(p.prompter.texts().size(), 1);
        QVERIFY2(p.prompter.last()->text.startsWith(QStringLiteral("Download Mask Option Code: the serial port was lost")),
            qPrintable(p.prompter.last()->text));
        QCOMPARE(p.prompter.last()->caption, QStringLiteral("rs232"));
        QCOMPARE(p.controller().worker(TransferThread::cpu4thread), nullptr);
        QVERIFY(p.download().menuItem(QStringLiteral("download4bit"))->isEnabled());
    }

    // A silent board under the chain's mask option download: one press of
    // "Stop Download or  Upload" ends the whole command. The body download
    // does not follow, nothing is told, and the next command runs at once.
    void oneStopEndsTheChain()
    {
        Programmer p(QStringLiteral("kf02"), 8);
        QVERIFY(p.selected);
        boardsim::Faults silent;
        silent.noAnswer = true;
        p.boards.board(1).setFaults(silent);
        p.romDownloadOfTheRelease();
        QVERIFY(korvan::test::waitUntil([&] {
            p.controller().systemtimerTimer();
            return !p.boards.board(1).frames().isEmpty();
        }));
        p.prompter.clear();
        p.download().findChild<QPushButton*>(QStringLiteral("stopdownup"))->click();
        QVERIFY(p.runChain());
        int ticks = 0;
        QVERIFY(korvan::test::waitUntil([&] {
            p.controller().systemtimerTimer();
            return ++ticks > 200;
        }));
        QCOMPARE(p.controller().worker(TransferThread::cpu4thread), nullptr);
        QCOMPARE(p.boards.board(1).frames().size(), 1);
        QCOMPARE(p.prompter.texts(), QStringList());
        QVERIFY(p.download().menuItem(QStringLiteral("download4bit"))->isEnabled());
        auto* bar = p.download().findChild<QProgressBar*>(QStringLiteral("maskprogress"));
        QVERIFY(bar->value() < bar->maximum());

        // The next command goes through without a second Stop (the board's
        // version record, whose messages are the check's own, taken as read).
        p.controller().flags().versioncheck(VersionCheckClass::cpu4thread).store(1);
        p.boards.board(1).setFaults({});
        p.boards.board(1).clearTranscript();
        p.download().menuItem(QStringLiteral("download4bit"))->trigger();
        QVERIFY(p.runChain());
        QCOMPARE(p.prompter.texts(), QStringList());
        QCOMPARE(p.download().findChild<QProgressBar*>(QStringLiteral("cpu4progress"))->value(), 100);
    }

    // The ROM download's dialogs open where the chip's files are: the Open
    // dialog in the chip's sample folder, the object's save dialog ("Save
    // As") on the ROM's name with ".obj"; the body file loads open there
    // too, and in the installation folder when the chip has no sample
    // folder.
    void dialogsOpenInTheChipsSampleFolder()
    {
        Programmer p(QStringLiteral("kf02"), 8);
        QVERIFY(p.selected);
        p.app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        const QString samples = QDir::cleanPath(p.install.path(QStringLiteral("SAMPLES/kf02")));
        const QString rom = samples + QStringLiteral("/kf02release.rom");
        const QString obj = samples + QStringLiteral("/kf02release.obj");
        p.prompter.clear();
        p.prompter.answerFile(rom);
        p.prompter.answerFile(obj);
        p.download().menuItem(QStringLiteral("ROMdownloadtoICEBoard"))->trigger();
        QCOMPARE(p.prompter.count(QStringLiteral("open")), 1);
        QCOMPARE(p.prompter.count(QStringLiteral("save")), 1);
        const auto& open = p.prompter.records.at(0);
        QCOMPARE(open.kind, QStringLiteral("open"));
        QCOMPARE(open.caption, QStringLiteral("Open"));
        QCOMPARE(open.text, samples + QStringLiteral("|ROM Files(*.rom);;All Files(*.*)"));
        const auto save = std::find_if(p.prompter.records.cbegin(), p.prompter.records.cend(),
            [](const ScriptedPrompter::Record& r) { return r.kind == QLatin1String("save"); });
        QCOMPARE(save->caption, QStringLiteral("Save As"));
        QCOMPARE(save->text, obj + QStringLiteral("|OBJ File(*.obj);;All Files(*.*)"));
        QCOMPARE(korvan::localPath(p.key("body4load")), obj);

        // "Load 4 bit File (*.obj)".
        QAction* load = p.download().menuItem(QStringLiteral("load4bitfile"));
        QVERIFY(load->isEnabled());
        p.prompter.clear();
        p.prompter.answerFile(QString());
        load->trigger();
        QCOMPARE(p.prompter.records.size(), 1);
        QCOMPARE(p.prompter.last()->kind, QStringLiteral("open"));
        QVERIFY(p.prompter.last()->text.startsWith(samples + QLatin1Char('|')));

        // No sample folder: the installation folder, never the current one.
        QVERIFY(QDir(samples).removeRecursively());
        p.prompter.clear();
        p.prompter.answerFile(QString());
        load->trigger();
        QVERIFY(p.prompter.last()->text.startsWith(QDir::cleanPath(p.install.home()) + QLatin1Char('|')));
    }

    // "Load 8 bit File (*.obj)" with a body whose extended address the
    // chip's 16-bit image cannot take: one box names the file, the line and
    // what it is; the body is not taken (the window holds none) and the
    // body download stays off, so the board gets none of its bytes.
    void bodyTheImageCannotPlaceIsToldNamingItsLine()
    {
        Programmer p(QStringLiteral("ki02"), 1);
        QVERIFY(p.selected);
        p.app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        const QString obj = p.install.path(QStringLiteral("SAMPLES/ki02/moved.obj"));
        QVERIFY(korvan::writeTextLines(obj,
            {":04F00000A1A2A3A482", ":020000040001F9", ":04F00000B1B2B3B442", ":00000001FF"}));
        p.prompter.clear();
        p.prompter.answerFile(obj);
        p.download().menuItem(QStringLiteral("bodycodeloadfile"))->trigger();
        QCOMPARE(boxes(p.prompter),
            QStringList{QStringLiteral("Object file ") + obj
                + QStringLiteral(", line 2 (\":020000040001F9\"): no record of the ROM text: an extended linear address "
                                 "record (04) moves the addresses that follow by 10000, which the ROM text cannot take: "
                                 "its addresses are 16 bits, no extended address but 0.")
                + bodytexts::kBodyNotLoaded});
        QVERIFY(!p.download().menuItem(QStringLiteral("bodycodedownload"))->isEnabled());
        QVERIFY(p.download().lines(QStringLiteral("bodywriteeditbox")).isEmpty());
        QVERIFY(!fileLines(p.install.path(QStringLiteral("downloadtemp.dat"))).join(QString()).contains(QStringLiteral("A1A2A3A4")));
    }

    // "Load option file(*.opt) and put to system": the ROM window's option
    // dialog, the file into its option list and the options into the tree
    // (the chip selection shows them); a cancelled dialog leaves the request
    // for the ROM window's own "Option File(*.opt)".
    void loadOptionFileAndPutToSystem()
    {
        Programmer p(QStringLiteral("kf02"), 8);
        QVERIFY(p.selected);
        p.app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        QStringList opt = fileLines(p.dataFile("optioncad"));
        opt[3] = QStringLiteral("OPTION1 0 RC on");
        const QString file = p.install.path(QStringLiteral("SAMPLES/kf02/choice.opt"));
        QVERIFY(korvan::writeTextLines(file, opt));
        QAction* item = p.download().menuItem(QStringLiteral("downloadloadoptionfile"));
        QCOMPARE(item->text(), QStringLiteral("Load option file(*.opt) and put to system"));

        p.prompter.clear();
        p.prompter.answerFile(file);
        item->trigger();
        QCOMPARE(p.prompter.records.first().kind, QStringLiteral("open"));
        QVERIFY(p.prompter.records.first().text.endsWith(QStringLiteral("OPT Files(*.opt);;All Files(*.*)")));
        QCOMPARE(linesOf(p.romwindow().cadopteditbox), opt);
        QCOMPARE(choicesOnDisk(p.install, p.place).value(0), 1);
        QCOMPARE(p.app.context.select.groups.at(0).choice, 1);
        QCOMPARE(p.romwindow().model.puttosystemrequest, quint8(0));

        // Cancelled: nothing changes; the request waits for the next load.
        opt[3] = QStringLiteral("OPTION1 1 RC on");
        QVERIFY(korvan::writeTextLines(file, opt));
        p.prompter.answerFile(QString());
        item->trigger();
        QCOMPARE(choicesOnDisk(p.install, p.place).value(0), 1);
        QCOMPARE(p.romwindow().model.puttosystemrequest, quint8(1));
        p.prompter.answerFile(file);
        p.romwindow().findChild<QAction*>(QStringLiteral("menuloadoptionfile"))->trigger();
        QCOMPARE(choicesOnDisk(p.install, p.place).value(0), 0);
        QCOMPARE(p.romwindow().model.puttosystemrequest, quint8(0));
    }
};

// A body of the download window in every form that says it is not whole,
// at every door that puts a body there: "Load 8 bit File (*.obj)" and "Load
// 4 bit File (*.obj)", the chip's body named by its key when "Download"
// prepares the window, and a list put there by another window (the
// download's own end judges it). Each damaged form is refused in one box
// naming the file and its line, and the download then sends nothing: the
// simulated board's own record of the frames it took is empty. The whole
// form at each door is sent, so the table would see a door that sends.
enum class BodyDoor { Load, Selection, List };

class BodyDoorsTest : public QObject {
    Q_OBJECT
private slots:
    void damagedBodiesSendNothing_data()
    {
        QTest::addColumn<bool>("eightBit");
        QTest::addColumn<int>("door");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("line");  // the line the box names (from 1); 0: the body is sent
        const QList<std::pair<QString, int>> forms8 = {{"whole", 0}, {"byte F040 changed, its checksum kept", 5},
            {"a checksum changed alone", 1}, {"no end record", 12}, {"cut after its sixth record", 6},
            {"cut inside a record", 12}};
        const QList<std::pair<QString, int>> forms4 = {{"whole", 0}, {"cut after its 100th row", 101},
            {"no empty first line", 1}, {"a row missing", 41}, {"cut inside a row", 257}};
        for (const BodyDoor door : {BodyDoor::Load, BodyDoor::Selection, BodyDoor::List}) {
            const char* doorName = door == BodyDoor::Load ? "load" : door == BodyDoor::Selection ? "chip's key" : "list";
            for (const auto& [form, line] : forms8)
                QTest::addRow("8 bit, %s, %s", doorName, qPrintable(form)) << true << int(door) << form << line;
            for (const auto& [form, line] : forms4) {
                // Rows that end early are whole rows: only the chip's ROM
                // size, which a load checks, tells them cut.
                if (door == BodyDoor::List && line == 101)
                    continue;
                QTest::addRow("4 bit, %s, %s", doorName, qPrintable(form)) << false << int(door) << form << line;
            }
        }
    }
    void damagedBodiesSendNothing()
    {
        QFETCH(bool, eightBit);
        QFETCH(int, door);
        QFETCH(QString, form);
        QFETCH(int, line);
        // ki02: an 8-bit body of twelve records from F000; kf02: a 4-bit one
        // of 256 rows.
        Programmer p(eightBit ? QStringLiteral("ki02") : QStringLiteral("kf02"), eightBit ? 1 : 8);
        QVERIFY(p.selected);
        const QString sample = p.install.path(eightBit ? QStringLiteral("SAMPLES/ki02/ki02.obj")
                                                       : QStringLiteral("SAMPLES/kf02/kf02.obj"));
        QStringList lines = fileLines(sample);
        QCOMPARE(lines.size(), eightBit ? 13 : 257);
        if (form == QLatin1String("byte F040 changed, its checksum kept"))
            lines[4].replace(9, 2, QStringLiteral("00"));
        else if (form == QLatin1String("a checksum changed alone"))
            lines[0].replace(lines[0].size() - 2, 2, QStringLiteral("F7"));
        else if (form == QLatin1String("no end record"))
            lines.removeLast();
        else if (form == QLatin1String("cut after its sixth record"))
            lines = lines.mid(0, 6);
        else if (form == QLatin1String("cut inside a record") || form == QLatin1String("cut inside a row"))
            lines = lines.mid(0, eightBit ? 12 : 257), lines.last().chop(9);
        else if (form == QLatin1String("cut after its 100th row"))
            lines = lines.mid(0, 101);
        else if (form == QLatin1String("no empty first line"))
            lines.removeFirst();
        else if (form == QLatin1String("a row missing"))
            lines.removeAt(40);
        const QString path = p.install.path(QStringLiteral("SAMPLES/body.obj"));
        QVERIFY(korvan::writeTextLines(path, lines));

        const char* keyName = eightBit ? "bodyload" : "body4load";
        if (door == int(BodyDoor::Selection))
            korvan::writeKey(p.app.state.selectedchipnode, QString::fromLatin1(keyName), path);
        p.app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        QVERIFY(p.download().isVisible());
        const QStringList told = boxes(p.prompter);
        p.prompter.clear();
        if (door == int(BodyDoor::Load)) {
            p.prompter.answerFile(path);
            p.download().menuItem(QLatin1String(eightBit ? "bodycodeloadfile" : "load4bitfile"))->trigger();
        } else if (door == int(BodyDoor::List)) {
            // Put by another window: the download's end judges it.
            p.download().setLines(QLatin1String(eightBit ? "bodywriteedit" : "bit4write"),
                QLatin1String(eightBit ? "bodywriteeditbox" : "bit4writebox"), lines);
        }
        const QStringList loadBoxes = door == int(BodyDoor::Selection) ? told : boxes(p.prompter);
        const QString item = QLatin1String(eightBit ? "bodycodedownload" : "download4bit");
        if (line == 0 || door == int(BodyDoor::List)) {
            QVERIFY2(loadBoxes.isEmpty(), qPrintable(loadBoxes.join('|')));
        } else {
            // One box names the file and the line; the window holds no body
            // and its download is off.
            QCOMPARE(loadBoxes.size(), 1);
            QVERIFY2(loadBoxes.first().startsWith(QStringLiteral("Object file ") + path + QStringLiteral(", line %1").arg(line))
                    || loadBoxes.first().startsWith(QStringLiteral("Object file ") + path + QStringLiteral("\n")),
                qPrintable(loadBoxes.first()));
            QVERIFY2(loadBoxes.first().endsWith(bodytexts::kBodyNotLoaded), qPrintable(loadBoxes.first()));
            QVERIFY(p.download().lines(QLatin1String(eightBit ? "bodywriteeditbox" : "bit4writebox")).isEmpty());
            QVERIFY(!p.download().menuItem(item)->isEnabled());
            QCOMPARE(p.download().windowTitle(), p.app.state.downloadcaption);
        }

        // The download, pressed all the same.
        p.prompter.clear();
        p.boards.board(1).clearTranscript();
        if (eightBit)
            p.controller().bodycodedownloadClick();
        else
            p.controller().download4bitClick();
        QVERIFY(korvan::test::waitUntil([&p] {
            p.controller().systemtimerTimer();
            return !p.controller().workerRunning();
        }));
        QCoreApplication::processEvents();
        const QList<QByteArray> frames = p.boards.board(1).frames();
        if (line == 0) {
            QVERIFY(frames.size() > (eightBit ? 12 : 3 * 256));
            // The byte F040 of ki02's body on the board as its file gives it.
            if (eightBit)
                QCOMPARE(p.boards.board(1).peek(Space::Flash1, 0xF040, 1), QByteArray::fromHex("8D"));
            return;
        }
        QVERIFY2(frames.isEmpty(), qPrintable(QString::number(frames.size())));
        const QStringList sendBoxes = boxes(p.prompter);
        QCOMPARE(sendBoxes.size(), 1);
        if (door == int(BodyDoor::List))
            QVERIFY2(sendBoxes.first().contains(QStringLiteral("makes it no whole body")), qPrintable(sendBoxes.first()));
    }
};

KORVAN_TEST_MAIN(RomDownloadTest, BodyDoorsTest)
#include "test_transfer_romdownload.moc"
