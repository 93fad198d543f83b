// The HEX download window in a whole emudesk against the simulated board in
// this process (download mode): its layout, the load of a compiler's files
// through the open dialog, the download that builds the object and option
// files and sends the words (every record type and address form to where
// its file puts it, by objcopy's reading of the file), and the compare that
// selects the differing entry. Controls are found by their object names.
#include "emudesk/icelink/objtransfer.h"
#include "../boardwords.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"
#include "emudesk/shell/forms/allwindows.h"
#include "shared/forms/finddialog.h"
#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "support/outsidehex.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"
#include "support/boardports.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace emudesk;
using boardsim::BoardMode;
using korvan::ScriptedPrompter;

namespace {

struct Desk {
    Desk() : boards(BoardMode::Download) {}
    ~Desk()
    {
        if (desk)
            settle();
    }
    // chiptype: the chip selected first (the demo's selection when -1).
    void start(int chiptype = -1)
    {
        if (chiptype >= 0)
            QVERIFY(emudesk::test::selectChip(inst, chiptype));
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        // What the start-up began on the board (the version read, the C
        // project's) ends before the test presses anything.
        settle();
        hex = desk->pchex;
        project = inst.path(QStringLiteral("proj"));
        QDir().mkpath(project);
    }
    // The commands' end, as the windows see it.
    void settle() { emudesk::test::waitCommandsEnded(*desk); }
    template <typename T = QObject>
    T* find(const char* name) const
    {
        return hex->findChild<T*>(QLatin1String(name));
    }
    void trigger(const char* name) const { find<QAction>(name)->trigger(); }
    QString file(const QString& name) const { return project + QLatin1Char('/') + name; }
    QStringList captions() const
    {
        QStringList out;
        for (const auto& r : prompter.records)
            out << (r.caption.isEmpty() ? r.text : r.caption);
        return out;
    }

    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::unique_ptr<Emudesk> desk;
    Tpchex* hex = nullptr;
    QString project;
};

const QStringList kHex = {QStringLiteral(":04000800A320052804"), QStringLiteral(":00000001FF")};

// A whole record of the type at the address holding the bytes of the hex
// letters.
QString rec(int address, int type, const char* bytes)
{
    return korvan::HexRecord(address, QByteArray::fromHex(bytes), type).text();
}

} // namespace

class HexDownloadWindowTest : public QObject {
    Q_OBJECT
private slots:
    void layout()
    {
        Desk d;
        d.start();
        QCOMPARE(d.hex->objectName(), QStringLiteral("pchex"));
        QCOMPARE(d.hex->windowTitle(), QStringLiteral("HEX download"));
        QCOMPARE(d.hex->size(), QSize(669, 579));
        QVERIFY(d.hex->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const std::pair<const char*, const char*> menus[] = {{"menuloadfile", "load file      "},
            {"menuobjdownload", "download      "}, {"menuobjupload", "upload      "}, {"menucompare", "compare      "}};
        for (const auto& [name, text] : menus)
            QCOMPARE(d.find<QAction>(name)->text(), QLatin1String(text));
        QCOMPARE(d.find<QPushButton>("sopbuttonforobjdownload")->text(),
            QStringLiteral("Stop OBJ download or upload if ICE board power is not on"));
        auto* pages = d.find<QTabWidget>("pageobjdownload");
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("hexsheet"));
        QCOMPARE(pages->tabText(0), QStringLiteral("HEX"));
        QCOMPARE(pages->tabText(1), QStringLiteral("OBJ"));
        const QString sample = QStringLiteral(":1000000000FF020102FFFFFFFFFFFFFFFFFFFFFFFF\n:00000001FF");
        QCOMPARE(d.find<QTextEdit>("hexdownloadwrite")->toPlainText(), sample);
        QCOMPARE(d.find<QTextEdit>("objdownloadwrite")->toPlainText(), sample);
        for (const char* name : {"hextransform", "hexerroredit", "objuploadread", "objdownloadwritebox",
                 "objuploadreadbox", "objdownloadprogress", "objuploadprogress", "chexdownpop", "chexuppop",
                 "bodyfind", "bodyupfind", "chexdownfinddialog", "chexupfinddialog"})
            QVERIFY2(d.find(name), name);
        QCOMPARE(d.find<QLabel>("objdownloadlabel")->text(), QStringLiteral("0H"));
    }

    void loadThenDownload()
    {
        Desk d;
        // The C chip: its project loads at start-up, so the download may
        // transform what the window loads.
        d.start(73);
        QCOMPARE(d.desk->state.cprojectok, emudesk::Byte(1));
        d.prompter.records.clear();
        QVERIFY(korvan::writeTextLines(d.file("main.hex"), kHex));
        QVERIFY(korvan::writeTextLines(d.file("main.lst"), {"listing line"}));
        QVERIFY(korvan::writeTextLines(d.file("main.txt"), {"text line"}));
        d.prompter.answerFile(d.file("main.hex"));
        d.trigger("menuloadfile");
        // The load clears the breakpoints, on the board too: that send ends
        // before the next press.
        d.settle();

        QCOMPARE(d.find<QTextEdit>("hexdownloadwrite")->toPlainText(), kHex.join('\n'));
        QCOMPARE(d.hex->windowTitle(), QStringLiteral("hex file  ") + d.file("main.hex"));
        QCOMPARE(d.desk->state.hexfileloaded, 1);
        QCOMPARE(d.desk->state.assembleok.load(), 1);
        QCOMPARE(d.desk->state.hexcodefileinctext, d.file("main.hex"));
        QVERIFY(!d.desk->pmainwin->item(QStringLiteral("menugo"))->isEnabled());
        QVERIFY(d.desk->pmainwin->item(QStringLiteral("menureset"))->isEnabled());
        // The keys name the new files, in memory and in "icselect.dat".
        QCOMPARE(korvan::localPath(korvan::keyValue(d.desk->state.selectedchipnode, QStringLiteral("confirmletterbody"))),
            d.file("main.obj"));
        QVERIFY(d.inst.read(QStringLiteral("icselect.dat")).contains(korvan::installFormPath(d.file("main.opt")).toLatin1()));
        // No ".pro" beside the HEX file.
        QVERIFY(d.captions().contains(QStringLiteral("open assembler program file from c not found")));

        d.prompter.records.clear();
        d.trigger("menuobjdownload");
        d.settle();
        QStringList obj;
        QVERIFY(korvan::readTextLines(d.file("main.obj"), obj));
        QCOMPARE(obj.size(), 513);
        QCOMPARE(obj.at(1), QStringLiteral("@0000  0000  0000  0000  0000  08A3  1805  0000  0000"));
        QCOMPARE(d.find<QTextEdit>("hextransform")->toPlainText(), QStringLiteral(":04000800A30805182C\n:00000001FF"));
        QVERIFY(d.find<QTextEdit>("hexerroredit")->toPlainText().endsWith(QStringLiteral("No error")));
        QCOMPARE(d.find<QListWidget>("objdownloadwritebox")->count(), 513);
        // The board holds the HEX file's words as the transform shaped them.
        QCOMPARE(objtest::boardWordRows(d.boards.board(), 0x1000), obj.mid(1));
        QVERIFY(QFile::exists(d.file("main.ins")));
        QVERIFY(QFile::exists(d.file("main.tra")));
        // The end steps give the window's commands back.
        QVERIFY(d.find<QAction>("menuloadfile")->isEnabled());
        QVERIFY(!d.captions().contains(QStringLiteral("the transform process has error")));
    }

    // A HEX file whose own checksums or letters say a byte is wrong, or that
    // is no whole HEX file, is refused by the load and by the download with
    // one box naming the file and the line: the load changes nothing, the
    // download writes nothing beside the file and sends nothing (the board
    // saw no frame, its flash is as it was). Nor is a record of the
    // transform window that was changed by hand sent.
    void damagedHexFilesAreNeverSent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fault");  // the start of what the box says after the path
        const QByteArray end(":00000001FF\r\n");
        QTest::newRow("one wrong checksum") << ":04000800A320052805\r\n" + end
                                            << "Line 1 of the HEX file, \":04000800A320052805\", check sum wrong: 05 where its bytes give 04.";
        QTest::newRow("a changed data digit") << ":04000800A320062804\r\n" + end
                                              << "Line 1 of the HEX file, \":04000800A320062804\", check sum wrong";
        QTest::newRow("a junk line") << "compiled without errors\r\n:04000800A320052804\r\n" + end
                                     << "Line 1 of the HEX file, \"compiled without errors\", not a HEX record.";
        QTest::newRow("a record cut short") << ":04000800A3200528\r\n" + end
                                            << "Line 1 of the HEX file, \":04000800A3200528\", length does not match";
        QTest::newRow("a byte past its count") << ":04000800A32005280404\r\n" + end
                                               << "Line 1 of the HEX file, \":04000800A32005280404\", length does not match";
        QTest::newRow("no end record") << QByteArray(":04000800A320052804\r\n")
                                       << "The HEX file ends after line 1: no end record";
        QTest::newRow("a NUL byte") << QByteArray(":04000800A3\0\r\n", 14) + end
                                    << "Line 1 of the HEX file, \":04000800A3<00>\", holds a NUL byte";
    }
    void damagedHexFilesAreNeverSent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fault);
        Desk d;
        d.start(73);
        QVERIFY(korvan::writeTextLines(d.file("main.hex"), kHex));
        QVERIFY(korvan::writeTextLines(d.file("main.lst"), {"listing line"}));
        QVERIFY(korvan::writeTextLines(d.file("main.txt"), {"text line"}));
        d.prompter.answerFile(d.file("main.hex"));
        d.trigger("menuloadfile");
        d.settle();
        QCOMPARE(d.desk->state.hexcodefileinctext, d.file("main.hex"));
        const QStringList flash = objtest::boardWordRows(d.boards.board(), 0x1000);
        const QByteArray tree = d.inst.read(QStringLiteral("icselect.dat"));
        const QStringList projectBefore = QDir(d.project).entryList(QDir::Files);
        auto* shown = d.find<QTextEdit>("hexdownloadwrite");
        const QString shownBefore = shown->toPlainText();

        // The same file, damaged, named in the load.
        QVERIFY(korvan::saveFileAtomic(d.file("bad.hex"), bytes));
        d.prompter.records.clear();
        d.boards.board().clearTranscript();
        d.prompter.answerFile(d.file("bad.hex"));
        d.trigger("menuloadfile");
        d.settle();
        QCOMPARE(d.prompter.records.size(), 2); // the dialog, the box
        QCOMPARE(d.prompter.records.at(1).caption, QStringLiteral("hex file refused"));
        QVERIFY2(d.prompter.records.at(1).text.startsWith(d.file("bad.hex") + QStringLiteral("\n ") + fault),
            qPrintable(d.prompter.records.at(1).text));
        QVERIFY(d.prompter.records.at(1).text.endsWith(QStringLiteral("\n the file is not loaded.\n")));
        QCOMPARE(d.desk->state.hexcodefileinctext, d.file("main.hex"));
        QCOMPARE(shown->toPlainText(), shownBefore);
        QCOMPARE(d.inst.read(QStringLiteral("icselect.dat")), tree);
        QVERIFY(d.boards.board().frames().isEmpty());

        // The project's own file written again, damaged: the download.
        QVERIFY(korvan::saveFileAtomic(d.file("main.hex"), bytes));
        QFile::remove(d.file("bad.hex"));
        d.prompter.records.clear();
        d.trigger("menuobjdownload");
        d.settle();
        QCOMPARE(d.prompter.records.size(), 1);
        QCOMPARE(d.prompter.records.at(0).caption, QStringLiteral("hex file refused"));
        QCOMPARE(d.prompter.records.at(0).text.left(d.file("main.hex").size() + 2 + fault.size()),
            d.file("main.hex") + QStringLiteral("\n ") + fault);
        QVERIFY(d.prompter.records.at(0).text.endsWith(QStringLiteral("\n nothing was sent to the board.\n")));
        QVERIFY2(d.boards.board().frames().isEmpty(), qPrintable(d.boards.board().transcriptLines().join('|')));
        QCOMPARE(objtest::boardWordRows(d.boards.board(), 0x1000), flash);
        QCOMPARE(QDir(d.project).entryList(QDir::Files), projectBefore);
        QVERIFY(d.find<QAction>("menuobjdownload")->isEnabled());
    }

    // Every record type and address form of a C compiler's HEX file,
    // loaded and downloaded through the window's own commands to the
    // simulated board: the board's program memory holds, at every word
    // address, the word objcopy reads out of the file there (0 mismatches),
    // or the load refuses the file naming the line, and the board sees
    // nothing. (The words are ones the transform leaves as they are, so the
    // file's bytes are the board's.)
    void everyRecordTypeAndAddressFormLandsWhereItsFileSays_data()
    {
        QTest::addColumn<QStringList>("records");  // the end record follows
        QTest::addColumn<int>("refusedLine");      // from 1; 0: downloaded
        QTest::addColumn<QString>("why");
        const QString program = rec(0x0000, 0, "A300A400A500A600");
        const QString moved = rec(0x0010, 0, "B100B200");
        QTest::newRow("data records") << QStringList{program, moved} << 0 << "";
        QTest::newRow("extended linear address 0")
            << QStringList{rec(0, 4, "0000"), program, rec(0x1FF0, 0, "C100C200")} << 0 << "";
        QTest::newRow("extended segment address 100") << QStringList{program, rec(0, 2, "0100"), moved} << 0 << "";
        QTest::newRow("extended segment address 100, then 0")
            << QStringList{program, rec(0, 2, "0100"), moved, rec(0, 2, "0000"), rec(0x0020, 0, "C100")} << 0 << "";
        QTest::newRow("start addresses")
            << QStringList{rec(0, 3, "00000010"), program, rec(0, 5, "00000010")} << 0 << "";
        QTest::newRow("the configuration word") << QStringList{program, QStringLiteral(":02400E00723FFF")} << 0 << "";
        QTest::newRow("extended segment address into the configuration words")
            << QStringList{program, rec(0, 2, "0400"), rec(0x000E, 0, "723F")} << 0 << "";
        QTest::newRow("extended linear address 1")
            << QStringList{program, QStringLiteral(":020000040001F9"), QStringLiteral(":02000000AABB99"),
                   QStringLiteral(":020000040000FA")}
            << 3 << "holds bytes at 10000 to 10001, where the ICE board has none (its byte addresses are 0000 to 1FFF "
               "and 4000 to FFFF)";
        QTest::newRow("extended segment address past FFFF")
            << QStringList{program, rec(0, 2, "1000"), rec(0x0000, 0, "A300")} << 3
            << "holds bytes at 10000 to 10001, where the ICE board has none (its byte addresses are 0000 to 1FFF "
               "and 4000 to FFFF)";
        QTest::newRow("words the board does not hold")
            << QStringList{program, rec(0x2000, 0, "A300")} << 2 << "holds bytes at 2000 to 2001, where";
        QTest::newRow("extended linear address after a segment address")
            << QStringList{program, rec(0, 2, "0100"), rec(0, 4, "0000")} << 3
            << "an extended linear address record (04) follows an extended segment address record (02) (line 2)";
        QTest::newRow("record type 06") << QStringList{program, QStringLiteral(":00000006FA")} << 2
                                        << "its record type 06 is none of Intel HEX's six (00 to 05)";
        QTest::newRow("extended address of three bytes")
            << QStringList{program, QStringLiteral(":03000004000100F8")} << 2
            << "an extended linear address record (04) holds 2 data bytes, this one 3";
    }
    void everyRecordTypeAndAddressFormLandsWhereItsFileSays()
    {
        QFETCH(QStringList, records);
        QFETCH(int, refusedLine);
        QFETCH(QString, why);
        Desk d;
        d.start(73);
        const QString hexpath = d.file("main.hex");
        QVERIFY(korvan::writeTextLines(hexpath, records + QStringList{kHex.last()}));
        QVERIFY(korvan::writeTextLines(d.file("main.lst"), {"listing line"}));
        QVERIFY(korvan::writeTextLines(d.file("main.txt"), {"text line"}));
        const QStringList flash = objtest::boardWordRows(d.boards.board(), 0x1000);
        d.prompter.records.clear();
        d.boards.board().clearTranscript();
        d.prompter.answerFile(hexpath);
        d.trigger("menuloadfile");
        d.settle();
        if (refusedLine > 0) {
            QCOMPARE(d.prompter.records.size(), 2); // the dialog, the box
            QCOMPARE(d.prompter.records.at(1).caption, QStringLiteral("hex file refused"));
            const QString text = d.prompter.records.at(1).text;
            const QString line = records.at(refusedLine - 1);
            QVERIFY2(text.startsWith(hexpath + QStringLiteral("\n Line %1 of the HEX file, \"%2\", ").arg(refusedLine).arg(line) + why),
                qPrintable(text));
            QVERIFY(d.desk->state.hexcodefileinctext != hexpath);
            QVERIFY(d.boards.board().frames().isEmpty());
            QCOMPARE(objtest::boardWordRows(d.boards.board(), 0x1000), flash);
            return;
        }
        QCOMPARE(d.desk->state.hexcodefileinctext, hexpath);
        d.prompter.records.clear();
        d.trigger("menuobjdownload");
        d.settle();
        QVERIFY2(!d.captions().contains(QStringLiteral("hex file refused"))
                && !d.captions().contains(QStringLiteral("the transform process has error")),
            qPrintable(d.captions().join('|')));
        // objcopy's image of the file from address 0 (every file here has a
        // record there).
        QByteArray image;
        QString error;
        QVERIFY2(korvan::test::objcopyBinary(hexpath, image, error), qPrintable(error));
        QMap<int, int> words;
        for (int a = 0; a < 0x1000 && 2 * a + 1 < image.size(); ++a)
            if (const int w = quint8(image.at(2 * a + 1)) << 8 | quint8(image.at(2 * a)))
                words.insert(a, w);
        QCOMPARE(objtest::boardWordRows(d.boards.board(), 0x1000), objtest::wordRows(0x1000, words));
        // The transformed records the download wrote (".ins") keep every
        // record where the file put it: objcopy reads them as the suite does.
        const QString ins = korvan::test::outsideReaderDisagrees(d.file("main.ins"));
        QVERIFY2(ins.isEmpty(), qPrintable(ins));
    }

    void aRecordChangedInTheTransformWindowIsNotSent()
    {
        Desk d;
        d.start(73);
        QVERIFY(korvan::writeTextLines(d.file("main.hex"), kHex));
        QVERIFY(korvan::writeTextLines(d.file("main.lst"), {"listing line"}));
        QVERIFY(korvan::writeTextLines(d.file("main.txt"), {"text line"}));
        d.prompter.answerFile(d.file("main.hex"));
        d.trigger("menuloadfile");
        d.settle();
        d.trigger("menuobjdownload");
        d.settle();
        const QStringList flash = objtest::boardWordRows(d.boards.board(), 0x1000);
        QCOMPARE(flash, objtest::wordRows(0x1000, {{4, 0x08A3}, {5, 0x1805}}));
        // The project's files went away (its C file-name tree among them):
        // the download builds from the transform window as it stands, in
        // which a data letter was changed by hand.
        d.desk->state.cprojectok = 0;
        d.find<QTextEdit>("hextransform")->setPlainText(QStringLiteral(":04000800A30905182C\n:00000001FF"));
        d.prompter.records.clear();
        d.boards.board().clearTranscript();
        d.trigger("menuobjdownload");
        d.settle();
        QCOMPARE(d.captions(), (QStringList{QStringLiteral("Please load hex file,or the related system file is not found"),
                                   QStringLiteral("hex file refused")}));
        QCOMPARE(d.prompter.records.at(1).text,
            QStringLiteral("The lines of \"INS file=HEX transform file\" are no whole HEX file:\n Line 1 of the "
                           "transformed records, \":04000800A30905182C\", check sum wrong: 2C where its bytes give "
                           "2B.\n nothing was sent to the board.\n"));
        QVERIFY(d.boards.board().frames().isEmpty());
        QCOMPARE(objtest::boardWordRows(d.boards.board(), 0x1000), flash);
    }

    // Files that cannot be saved: the selection tree when the load records
    // the new files' keys, the object file the download builds. Each is
    // reported with its name; the download still goes from memory.
    void filesThatCannotBeSaved()
    {
        Desk d;
        // The C chip, whose project load lets the download transform.
        d.start(73);
        QCOMPARE(d.desk->state.cprojectok, emudesk::Byte(1));
        d.prompter.records.clear();
        QVERIFY(korvan::writeTextLines(d.file("main.hex"), kHex));
        QVERIFY(korvan::writeTextLines(d.file("main.lst"), {"listing line"}));
        QVERIFY(korvan::writeTextLines(d.file("main.txt"), {"text line"}));
        const QByteArray tree = d.inst.read(QStringLiteral("icselect.dat"));
        {
            korvan::test::WriteLimit full(0);
            d.prompter.answerFile(d.file("main.hex"));
            d.trigger("menuloadfile");
            d.settle();
        }
        QCOMPARE(korvan::test::failedSaves(d.prompter, d.inst.path(QStringLiteral("icselect.dat"))), 1);
        QCOMPARE(d.inst.read(QStringLiteral("icselect.dat")), tree);
        QCOMPARE(d.desk->state.hexfileloaded, 1);

        d.prompter.records.clear();
        {
            // Room for the small report, not for the object's 513 lines.
            korvan::test::WriteLimit full(4000);
            d.trigger("menuobjdownload");
            d.settle();
        }
        QCOMPARE(korvan::test::failedSaves(d.prompter, d.file("main.obj")), 1);
        QVERIFY(!QFile::exists(d.file("main.obj")));
        QCOMPARE(d.find<QListWidget>("objdownloadwritebox")->count(), 513);
        // The download went from the lines in memory: the board holds the
        // HEX file's words all the same.
        QCOMPARE(objtest::boardWordRows(d.boards.board(), 0x1000),
                 objtest::wordRows(0x1000, {{4, 0x08A3}, {5, 0x1805}}));
    }

    void compareSelectsTheEntry()
    {
        Desk d;
        d.start();
        QStringList rows;
        for (int row = 0; row < 256; ++row)
            rows << korvan::inttohex3(row * 16) + QStringLiteral(" ") + QStringLiteral("0000 ").repeated(16);
        rows[1].replace(4 + 5 * 2, 4, QStringLiteral("1234"));
        d.find<QListWidget>("objuploadreadbox")->addItems(rows);
        d.find<QTextEdit>("objuploadread")->setPlainText(rows.join('\n'));
        QStringList lines{QString()};
        for (int k = 0; k < 512; ++k)
            lines << QStringLiteral("@") + korvan::inttohex4(k * 8) + QStringLiteral("  0000").repeated(8);
        d.hex->setobjectlines(lines);
        d.trigger("menucompare");
        QCOMPARE(d.prompter.records.last().text, QStringLiteral("compare error"));
        QCOMPARE(d.hex->chexupfinddialog()->findText(), QStringLiteral("1234"));
        QCOMPARE(d.find<QTextEdit>("objuploadread")->textCursor().selectedText(), QStringLiteral("1234"));
    }
};

KORVAN_TEST_MAIN(HexDownloadWindowTest)
#include "test_icelink_forms_hexdownload.moc"
