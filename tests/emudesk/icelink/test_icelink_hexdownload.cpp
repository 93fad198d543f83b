// The HEX download window's commands: the load of a compiler's files, the
// download (transform, object and option files, thread start on the
// simulated board), the read-back start and the compare.
#include "emudesk/icelink/hexdownload.h"
#include "emudesk/icelink/hexobjects.h"
#include "emudesk/icelink/objdownload.h"
#include "boardwords.h"
#include "support/heldrunflags.h"
#include "support/programclock.h"
#include "support/recordingiceerrorsink.h"
#include "support/recordingiceview.h"
#include "support/scriptedprompter.h"
#include "shared/hextext.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testinstall.h"
#include "support/outsidehex.h"
#include "support/testmain.h"
#include "tools/boardsim/boardmodel.h"
#include "support/boardports.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTimeZone>
#include <QtTest>

using namespace emudesk;
using emudesk::test::HeldRunFlags;
using boardsim::BoardMode;
using korvan::ScriptedPrompter;

namespace {

// Stands in for the windows around the HEX commands. It keeps what a command hands over in plain
// fields and gives it back when a later step asks: the path from beginload() returns through
// hexcodefile(), the lines from settransform() through hextransformlines(), and those from
// setobjectlines() through objdownloadlines(). Tests set the inputs and check the outputs on the
// same fields.
class FakeHost : public HexDownloadHost {
public:
    QString hexcodefile() override { return hexpath; }
    int optionnumber() override { return option; }
    bool cprojectok() override { return cproject; }
    // A reference, so the commands change f itself and a test sees the flags as they were left.
    HexImportFlags& flags() override { return f; }
    std::optional<QString> chipkey(const QString& key) override
    {
        // A key that is absent gives no value, which is not the same as a key holding an empty
        // text.
        if (!keys.contains(key))
            return std::nullopt;
        return keys.value(key);
    }
    // The project's folder is the HEX file's.
    QStringList projectfolders() override { return {QFileInfo(hexpath).absolutePath()}; }
    // Merges into the keys already there and leaves the others alone. The counter goes up once for
    // a call and not once for a key, so a test can tell whether the keys were saved together.
    void setchipkeys(const QList<QPair<QString, QString>>& k) override
    {
        for (const auto& p : k)
            keys[p.first] = p.second;
        ++saves;
    }
    void beginload(const QString& path, const QStringList& lines) override
    {
        hexpath = path;
        hexlines = lines;
    }
    void loadlisting(const QString& path, const QStringList& lines) override
    {
        listingpath = path;
        listing = lines;
    }
    void loadcprogram(const QStringList& lines) override { cprogram = lines; }
    // Reports success whatever the path, so a missing tree file is noticed in the tests by the
    // load's own check and not through this answer.
    bool loadcfilenametree(const QString& path, bool modules) override
    {
        treepath = path;
        modulewindows = modules;
        return true;
    }
    void showiceerror(const QString& text) override { iceerrors << text; }
    void breakclear() override { ++breakclears; }
    void showwindow() override { ++shown; }
    void showpage(bool obj) override { objpage = obj; }
    void settransform(const QStringList& t, const QStringList& r) override
    {
        transformed = t;
        report = r;
    }
    QStringList hextransformlines() override { return transformed; }
    void setobjectlines(const QStringList& lines) override { objectlines = lines; }
    QStringList objdownloadlines() override { return objectlines; }
    QStringList objuploadrows() override { return dump; }
    // Clears the error and hands out the node the rig built. The node stays in the rig's tree;
    // nothing is passed on to the caller.
    const korvan::TreeNode* reloadoptionnode(QString& error) override
    {
        error.clear();
        return optionnode;
    }
    void setoptionlines(const QStringList& lines) override { optionlines = lines; }
    DataRomRanges dataromranges() override { return {}; }
    // The optional stays empty until an entry is selected, so a test can also check that the call
    // was made.
    void selectdumpentry(const CompareOutcome& o) override { selected = o; }

    QString hexpath;
    int option = 0;
    bool cproject = true;
    HexImportFlags f;
    QHash<QString, QString> keys;
    int saves = 0;
    QStringList hexlines, listing, cprogram, iceerrors, transformed, report, objectlines, dump, optionlines;
    QString listingpath, treepath;
    bool modulewindows = false;
    int breakclears = 0;
    int shown = 0;
    bool objpage = false;
    const korvan::TreeNode* optionnode = nullptr;
    std::optional<CompareOutcome> selected;
};

// The least host an ObjTransfer can be built with: its boxes are empty and no chip key has a
// value. The words sent in the download test therefore come from FakeHost's object lines and not
// from here.
class NoObjHost : public ObjTransferHost {
public:
    ChipFacts prepare() override { return {}; }
    std::optional<QString> chipkey(const QString&) override { return std::nullopt; }
    QStringList objdownloadwritebox() override { return {}; }
    QStringList objuploadreadbox() override { return {}; }
    QStringList otpdownloadwritebox() override { return {}; }
    QStringList iceversionwrite() override { return {}; }
    QStringList& otptemplistbox() override { return temp; }
    int assembleanddownload() override { return 0; }
    void setassembleanddownload(int) override {}
    void runonui(std::function<void()> fn) override { fn(); }
    QString currentfolder() override { return QDir::tempPath(); }
    QStringList temp;
};

// A project folder with a compiler's files, the simulated board and the
// commands over a FakeHost.
struct Rig {
    // The transfer is built on rc, and the HEX commands get its address, so a download started
    // through hex runs on the rig's own board and threads.
    explicit Rig(BoardMode mode = BoardMode::Download)
        : boards(mode), rc(clock, flags.view(), view, errors), transfer(rc, VersionFlags{c8, c4}, objhost, prompter),
          hex(host, prompter, &transfer)
    {
        project = inst.path(QStringLiteral("proj"));
        QDir().mkpath(project);
        QDir().mkpath(inst.path(QStringLiteral("EMU")));
        host.keys = {{QStringLiteral("confirmid"), QStringLiteral("73")},
            {QStringLiteral("emulatorpath"), inst.path(QStringLiteral("EMU"))},
            {QStringLiteral("optioncad"), QStringLiteral("opt.txt")}};
        // The option template: three head lines, two old option lines and a tail. In the main.opt
        // the tests expect, the head and tail are kept and old1 and old2 are replaced by one line
        // for each option node below.
        write(inst.path(QStringLiteral("EMU/opt.txt")), {"head0", "head1", "head2", "old1", "old2", "tail"});
        chip = optiontree.addTop(QStringLiteral("chip"));
        for (int i = 0; i < 2; ++i) {
            korvan::TreeNode* o = chip->addChild(QStringLiteral("option"));
            o->addChild(QStringLiteral("a"));
            o->addChild(QStringLiteral("b"));
        }
        // Only the first option gets a "true" under its first child. That is the difference behind
        // the expected lines "OPTION1 1 ..." and "OPTION2 0 ...".
        chip->child(0)->child(0)->addChild(QStringLiteral("true"));
        host.optionnode = chip;
    }
    // Ends the threads while the transfer and the hosts they work with still exist.
    ~Rig() { rc.shutdown(); }

    // A failed QVERIFY leaves only this helper: the test is marked as failed, but its next lines
    // still run.
    static void write(const QString& path, const QStringList& lines) { QVERIFY(korvan::writeTextLines(path, lines)); }
    QString file(const QString& name) const { return project + QLatin1Char('/') + name; }
    // QVERIFY does not fit here, since it leaves by a plain return and this method has to give a
    // value.
    QStringList read(const QString& name) const
    {
        QStringList lines;
        KORVAN_EXPECT(korvan::readTextLines(file(name), lines));
        return lines;
    }
    // The texts told to the user, in order. Comparing the whole list also shows that nothing else
    // was told.
    QStringList texts() const
    {
        QStringList out;
        for (const auto& r : prompter.records)
            out << r.text;
        return out;
    }

    // A private installation folder without the demo trees: the commands
    // here read only the project's files.
    korvan::test::TestInstall inst{false};
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    RecordingIceErrorSink errors;
    RecordingIceView view;
    // The run starts with assembleok already 1, as no test here assembles anything first.
    HeldRunFlags flags{HeldRunFlags::Start{.assembleok = 1}};
    RunControl rc;
    std::atomic<int> c8{0}, c4{0};
    NoObjHost objhost;
    ScriptedPrompter prompter;
    ObjTransfer transfer;
    FakeHost host;
    HexDownload hex;
    korvan::Tree optiontree;
    // Points into optiontree and is valid only as long as the tree is.
    korvan::TreeNode* chip = nullptr;
    QString project;
};

// One data record and the end record. The record holds four bytes at byte address 0008, low byte
// first: A3 20 is the word 20A3 and 05 28 the word 2805. Its bytes add up to FC, so the checksum
// is 04; a change to the data needs a new checksum.
const QStringList kHex = {QStringLiteral(":04000800A320052804"), QStringLiteral(":00000001FF")};

} // namespace

// Covers loadfile(): which files are looked for beside the HEX file, what is kept in the chip's
// keys, and how a missing or outdated file is told.
class HexLoadTest : public QObject {
    Q_OBJECT
private slots:
    // With option left at 0 the listing is the .lst file. All the files that this load reads are
    // there, so nothing may be told and C mode comes on.
    void loadWithListing()
    {
        Rig r;
        r.write(r.file("main.hex"), kHex);
        r.write(r.file("main.lst"), {"listing"});
        r.write(r.file("main.pro"), {"program"});
        r.write(r.file("names.dat"), {"tree"});
        r.host.keys[QStringLiteral("cfilenametree")] = r.file("names.dat");
        r.hex.loadfile(r.file("main.hex"));

        QVERIFY2(r.prompter.records.isEmpty(), qPrintable(r.texts().join('|')));
        QCOMPARE(r.host.hexlines, kHex);
        QCOMPARE(r.host.f.hexfileloaded, 1);
        QVERIFY(!r.host.f.hexfilestamp.isEmpty());
        QCOMPARE(r.host.keys.value("hexcode file in c"), r.file("main.hex"));
        QCOMPARE(r.host.keys.value("list file in c"), r.file("main.lst"));
        // No main.txt, main.obj or main.opt was written: these names are derived from the HEX
        // file's name and kept although the files do not exist.
        QCOMPARE(r.host.keys.value("text file in c"), r.file("main.txt"));
        QCOMPARE(r.host.keys.value("confirmletterbody"), r.file("main.obj"));
        QCOMPARE(r.host.keys.value("confirmletteroption"), r.file("main.opt"));
        QCOMPARE(r.host.keys.value("program file in c"), r.file("main.pro"));
        // The names above must arrive in a single save.
        QCOMPARE(r.host.saves, 1);
        QCOMPARE(r.host.listingpath, r.file("main.lst"));
        QCOMPARE(r.host.listing, QStringList{"listing"});
        QCOMPARE(r.host.cprogram, QStringList{"program"});
        QCOMPARE(r.host.treepath, r.file("names.dat"));
        QVERIFY(!r.host.modulewindows);
        QCOMPARE(r.host.f.clanguagemode, 1);
        QCOMPARE(r.host.f.clistmissing, 0);
        QVERIFY(r.host.iceerrors.isEmpty());
        QCOMPARE(r.host.breakclears, 1);
    }

    // With option 1 the listing is the .txt file. Here it is older than the HEX file, and the
    // program file and the name tree are missing; the load tells each of these and still goes
    // through to its end.
    void loadWithMissingFiles()
    {
        Rig r;
        r.host.option = 1;
        r.write(r.file("main.txt"), {"text listing"});
        // The file is set back an hour because both files are written within moments of each
        // other. setFileTime() needs an open file, and ReadWrite opens it without emptying it.
        QFile t(r.file("main.txt"));
        QVERIFY(t.open(QIODevice::ReadWrite));
        QVERIFY(t.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        t.close();
        r.write(r.file("main.hex"), kHex);
        r.host.keys[QStringLiteral("cfilenametree")] = r.file("gone.dat");
        r.hex.loadfile(r.file("main.hex"));

        // An outdated listing is still loaded; the message only asks for a newer one.
        QCOMPARE(r.host.listing, QStringList{"text listing"});
        QCOMPARE(r.host.iceerrors,
            QStringList{" *.txt not updated.please update *.txt and then load *.hex again.\n"});
        // The two missing files are told one by one, the program file before the name tree.
        QCOMPARE(r.prompter.records.size(), 2);
        QCOMPARE(r.prompter.records[0].caption, QStringLiteral("open assembler program file from c not found"));
        QCOMPARE(r.prompter.records[0].text, r.file("main.pro") + "\n file not found.\n please confirm.\n");
        QCOMPARE(r.prompter.records[0].icon, korvan::Prompter::Warning);
        QCOMPARE(r.prompter.records[1].caption, QStringLiteral("open c file name tree not found"));
        QCOMPARE(r.host.f.cprogrammissing, 1);
        QCOMPARE(r.host.f.cfilenametreemissing, 1);
        // The HEX file itself loaded, but C mode stays off without the program file and the name
        // tree.
        QCOMPARE(r.host.f.clanguagemode, 0);
        QCOMPARE(r.host.breakclears, 1);

        // The listing itself missing: warned, emptied, the load goes on.
        QFile::remove(r.file("main.txt"));
        // Emptied so that record 0 is the first message of the second load. The program file and
        // the tree are still missing, so further messages may follow it.
        r.prompter.records.clear();
        r.hex.loadfile(r.file("main.hex"));
        QCOMPARE(r.prompter.records[0].caption, QStringLiteral("open file not found"));
        QCOMPARE(r.prompter.records[0].text, r.file("main.txt") + "\n file not found.\n please confirm.\n");
        QCOMPARE(r.host.f.clistmissing, 1);
        QVERIFY(r.host.listing.isEmpty());
        QCOMPARE(r.host.breakclears, 2);
    }

    // A HEX file named in capitals beside the outputs its compiler wrote in
    // lower case (BLINK.HEX, blink.txt, blink.pro, blink.lst): each is the
    // file on the disk, found, read and kept in the chip's keys as the disk
    // names it; a file that is not there keeps the HEX file's case.
    void aNameInAnotherCaseIsTheFileOnTheDisk()
    {
        Rig r;
        // Both listings are present with different contents, so the lines loaded show that option
        // 1 took the .txt file.
        r.host.option = 1;
        r.write(r.file("BLINK.HEX"), kHex);
        r.write(r.file("blink.txt"), {"text listing"});
        r.write(r.file("blink.lst"), {"listing"});
        r.write(r.file("blink.pro"), {"program"});
        r.host.keys[QStringLiteral("cfilenametree")] = r.file("names.dat");
        r.write(r.file("names.dat"), {"tree"});
        r.hex.loadfile(r.file("BLINK.HEX"));
        QVERIFY2(r.prompter.records.isEmpty(), qPrintable(r.texts().join('|')));
        QCOMPARE(r.host.listing, QStringList{"text listing"});
        QCOMPARE(r.host.listingpath, r.file("blink.txt"));
        QCOMPARE(r.host.cprogram, QStringList{"program"});
        QCOMPARE(r.host.f.clistmissing, 0);
        QCOMPARE(r.host.f.cprogrammissing, 0);
        // QCOMPARE tells upper from lower case, so a name merely built from BLINK.HEX would fail
        // here even on a file system that ignores case.
        QCOMPARE(r.host.keys.value("text file in c"), r.file("blink.txt"));
        QCOMPARE(r.host.keys.value("list file in c"), r.file("blink.lst"));
        QCOMPARE(r.host.keys.value("program file in c"), r.file("blink.pro"));
        QCOMPARE(r.host.keys.value("confirmletterbody"), r.file("BLINK.obj"));
    }

    // The stamps are compared as numbers: a text output dated before 2001
    // has a shorter stamp than the HEX file's and is still seen as old.
    void txtStampsComparedAsNumbers()
    {
        Rig r;
        r.host.option = 1;
        r.write(r.file("main.txt"), {"text listing"});
        r.write(r.file("main.hex"), kHex);
        // Sets a file's modification time; the file is closed when f goes out of scope. A failed
        // check leaves only the lambda, not the test.
        const auto date = [](const QString& path, const QDateTime& when) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        };
        // Counted in seconds since 1970 this date is 928238400, nine digits, against ten digits
        // today. Compared as text, the leading 9 would sort after today's 1 and the old file would
        // pass for the newer one; in milliseconds it is the same.
        const QDateTime old(QDate(1999, 6, 1), QTime(12, 0), QTimeZone::utc());
        date(r.file("main.txt"), old);
        r.hex.loadfile(r.file("main.hex"));
        QCOMPARE(r.host.iceerrors, QStringList{" *.txt not updated.please update *.txt and then load *.hex again.\n"});
        // The host only appends messages, so the first load's message must go before the second is
        // judged.
        r.host.iceerrors.clear();
        // The opposite case: a new text output beside an old HEX file must bring no message, where
        // a comparison as text would give one.
        date(r.file("main.txt"), QDateTime::currentDateTimeUtc());
        date(r.file("main.hex"), old);
        r.hex.loadfile(r.file("main.hex"));
        QVERIFY(r.host.iceerrors.isEmpty());
    }

    void loadOfMissingOrCancelled()
    {
        Rig r;
        // Set to 1 beforehand, so that the 0 checked below can only come from the load of the
        // missing file.
        r.host.f.hexfileloaded = 1;
        // An empty path is what a cancelled file choice gives: it ends without a message.
        r.hex.loadfile(QString());
        QVERIFY(r.prompter.records.isEmpty());
        r.hex.loadfile(r.file("none.hex"));
        QCOMPARE(r.host.f.hexfileloaded, 0);
        QCOMPARE(r.prompter.records.size(), 1);
        QCOMPARE(r.prompter.records[0].caption, QStringLiteral("open file not found"));
        QVERIFY(r.host.keys.value("hexcode file in c").isEmpty());
        // Neither call gets as far as clearing the breakpoints, so a failed load leaves them as
        // they were.
        QCOMPARE(r.host.breakclears, 0);
    }
};

// Covers menuobjdownloadClick() from the transform to the board. The tests follow its order: a
// refusal or a transform error leaves no object file, a board in the wrong mode is noticed only
// after the files are built, and in download mode the thread starts.
class HexDownloadTest : public QObject {
    Q_OBJECT
private slots:
    // Two messages are expected: the reason first, then the general one about the transform. No
    // file may be written and no frame may reach the board.
    void refusedWithoutProject()
    {
        Rig r;
        r.host.cproject = false;
        r.host.hexpath = r.file("main.hex");
        QCOMPARE(r.hex.menuobjdownloadClick(), HexDownload::Start::NotRun);
        QCOMPARE(r.texts(), (QStringList{"Please load hex file,or the related system file is not found",
                                "the transform process has error"}));
        QVERIFY(!QFile::exists(r.file("main.obj")));
        QVERIFY(!QFile::exists(r.file("main.opt")));
        QVERIFY(r.boards.board().frames().isEmpty());
    }

    void transformErrorStops()
    {
        Rig r;
        // The checksum is right (02 + 01 + 05 + 28 is 30, which gives D0), so the address is the
        // only thing wrong with this record.
        r.write(r.file("main.hex"), {":020001000528D0", ":00000001FF"}); // a record at an odd address
        r.host.hexpath = r.file("main.hex");
        QCOMPARE(r.hex.menuobjdownloadClick(), HexDownload::Start::NotRun);
        QCOMPARE(r.texts(), QStringList{"the transform process has error"});
        QCOMPARE(r.host.report.last(), QStringLiteral("errors exists"));
        // The report is written to main.tra even when the transform fails, while main.obj is not
        // made.
        QCOMPARE(r.read("main.tra").last(), QStringLiteral("errors exists"));
        QVERIFY(!QFile::exists(r.file("main.obj")));
    }

    // A board in normal mode refuses the download, but by then the transform, the object file and
    // the option file are done. That makes this the test of the files' contents, with no thread
    // running.
    void normalModeBuildsBothFiles()
    {
        Rig r(BoardMode::Normal);
        r.write(r.file("main.hex"), kHex);
        r.host.hexpath = r.file("main.hex");
        QCOMPARE(r.hex.menuobjdownloadClick(), HexDownload::Start::WrongMode);
        QCOMPARE(r.texts(), QStringList{"Please switch to download mode,and repush the button again"});
        const QStringList obj = r.read("main.obj");
        QCOMPARE(obj.size(), 513);
        // call 0xA3 and goto 5 carry the board's opcodes 0x08 and 0x18.
        QCOMPARE(obj.at(1), QStringLiteral("@0000  0000  0000  0000  0000  08A3  1805  0000  0000"));
        // The new bytes add up to D4, so the checksum changes from 04 to 2C.
        QCOMPARE(r.host.transformed.first(), QStringLiteral(":04000800A30805182C"));
        QCOMPARE(r.read("main.ins").first(), QStringLiteral(":04000800A30805182C"));
        // The transformed records carry the checksums of their new bytes.
        const QString outside = korvan::test::outsideReaderDisagrees(r.file(QStringLiteral("main.ins")));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QCOMPARE(r.host.objectlines, obj);
        QCOMPARE(r.read("main.opt"),
            (QStringList{"head0", "head1", "head2", "OPTION1 1 watch dog enable", "OPTION2 0 BOR disable", "tail"}));
        // The window gets the same lines as the file.
        QCOMPARE(r.host.optionlines, r.read("main.opt"));
        QVERIFY(r.boards.board().frames().isEmpty());
        // Nothing is locked: the command only set the window's bar and
        // label back before it was refused, and gave the line back.
        UiChanges shown;
        // The calls about the line being held come from taking and returning it, so they are left
        // out before the exact comparison.
        for (const UiChange& c : r.view.changes())
            if (!(c.kind == UiChange::Call && c.call == UiCall::LineHeld))
                shown.append(c);
        QCOMPARE(shown,
            (UiChanges{UiChange::setValue(objwin::pchex, objctl::objdownloadprogress, 0),
                UiChange::setText(objwin::pchex, objctl::objdownloadlabel, QStringLiteral("0H"))}));
        // A refused command must not keep the line, or it would stay taken with no thread to give
        // it back.
        QVERIFY(!r.rc.line().held());
    }

    void downloadSendsTheWords()
    {
        Rig r;
        r.write(r.file("main.hex"), kHex);
        r.host.hexpath = r.file("main.hex");
        QCOMPARE(r.hex.menuobjdownloadClick(), HexDownload::Start::Started);
        // The command returns while its thread is still sending. The board, the flags and the view
        // may be read only after this wait.
        QVERIFY(r.rc.workers().waitidle(korvan::test::kHangBoundMs));
        QVERIFY(r.prompter.records.isEmpty());
        QCOMPARE(r.transfer.state().hexdownloadstop.load(), 1);
        // The board holds the HEX file's words: its record at byte address 8
        // (20A3, 2805) as the transform shapes them, at words 4 and 5; the
        // rest of the object's 4096 words 0000.
        const QStringList sent = objtest::boardWordRows(r.boards.board(), 0x1000);
        QCOMPARE(sent, objtest::wordRows(0x1000, {{4, 0x08A3}, {5, 0x1805}}));
        QCOMPARE(sent, r.host.objectlines.mid(1));
        // Locked before the thread, enabled by its end steps.
        bool locked = false;
        // The view records changes and not just the last state, so the disabling is still found
        // after the end steps have enabled the control again.
        for (const UiChange& c : r.view.changes())
            locked = locked || (c.kind == UiChange::Enabled && c.window == objwin::pchex
                                   && c.control == objctl::menuloadfile && !c.flag);
        QVERIFY(locked);
        QVERIFY(QFile::exists(r.file("main.opt")));
    }
};

// Covers the compare of the object lines with the rows read back from the board. It needs both
// sides filled, and it is tested without a board transfer by setting the two lists on the host.
class HexCompareTest : public QObject {
    Q_OBJECT
private slots:
    void refusals()
    {
        Rig r;
        (void)r.hex.menucompareClick(); // the texts told are checked
        // One row is enough to pass the check for an empty upload, so the second call stops at the
        // empty object lines.
        r.host.dump = {QStringLiteral("000 ")};
        (void)r.hex.menucompareClick(); // the texts told are checked
        QCOMPARE(r.texts(), (QStringList{"Please upload obj code,otherwise it is empity now",
                                "Please download,otherwise the OBJ Download is empity now "}));
    }

    void findsTheDifferingWord()
    {
        Rig r;
        r.host.objectlines = hexobjectlines({});
        // A read-back full of zeros, to match an object made from no records: 256 rows of 16
        // words, the addresses running from 000 to FF0. A row is four characters of address and
        // blank, then five for each word.
        for (int row = 0; row < 256; ++row)
            r.host.dump << korvan::inttohex3(row * 16) + QStringLiteral(" ")
                    + QStringLiteral("0000 ").repeated(16);
        QCOMPARE(r.hex.menucompareClick().status, CompareOutcome::Same);
        QCOMPARE(r.prompter.records.last().text, QStringLiteral("compare ok,no error found"));
        QCOMPARE(r.prompter.records.last().caption, QStringLiteral("ok message"));

        // Changes one word of row 1: four characters of address and two words of five put it at
        // character 14, which is word address 012.
        r.host.dump[1].replace(4 + 5 * 2, 4, QStringLiteral("1234"));
        const CompareOutcome o = r.hex.menucompareClick();
        QCOMPARE(o.status, CompareOutcome::Different);
        // Checked before the value is used; QVERIFY leaves the test here if no entry was selected.
        QVERIFY(r.host.selected);
        QCOMPARE(r.host.selected->offset, 101);
        QCOMPARE(r.host.selected->selectionstart(true), 97);
        QCOMPARE(r.host.selected->entry, QStringLiteral("1234"));
        QCOMPARE(r.prompter.records.last().text, QStringLiteral("compare error"));
        QCOMPARE(r.prompter.records.last().caption, QStringLiteral("error message"));
    }

    void stopButtonSetsBothRequests()
    {
        Rig r;
        // Both flags are cleared first, so that the 1 found afterwards comes from the button. The
        // same button has to stop a download as well as a read-back, as it does not ask which of
        // them is running.
        r.transfer.state().hexdownloadstop = 0;
        r.transfer.state().hexuploadstop = 0;
        r.hex.sopbuttonforobjdownloadClick();
        QCOMPARE(r.transfer.state().hexdownloadstop.load(), 1);
        QCOMPARE(r.transfer.state().hexuploadstop.load(), 1);
    }
};

// A new test class has to be named here to be run. The moc output is included below because these
// Q_OBJECT classes are defined in a source file and not in a header.
KORVAN_TEST_MAIN(HexLoadTest, HexDownloadTest, HexCompareTest)
#include "test_icelink_hexdownload.moc"
