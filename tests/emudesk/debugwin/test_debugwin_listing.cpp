// The listing model and its address fields, the stop-line display over
// listings of every kind (hand-made ones and the real assemblers' own), the
// source-line mapping with the 8-bit ORG offset, and the find forms' search.
#include "emudesk/asm4/assembler4.h"
#include "emudesk/asm8/risc8assembler.h"
#include "emudesk/debugwin/listing.h"
#include "emudesk/debugwin/listingfind.h"
#include "emudesk/debugwin/sourcelines.h"
#include "emudesk/debugwin/stopline.h"
#include "tools/tasm/tasmcore.h"

#include "support/manualclock.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace emudesk;

Q_DECLARE_METATYPE(emudesk::ListingKind)
Q_DECLARE_METATYPE(emudesk::ListingFieldUse)

namespace {

// Records what the stop display does to the window.
struct FakeStopView : StopLineView {
    QSet<int> selected;
    bool visible = true;
    QStringList editor;
    QStringList calls;     // in order: "select 3", "deselect 3", "colour red", "flash", "start 3", ...
    std::optional<SourceLineTarget> target;
    QStringList assemblerMessages;
    QStringList iceErrors;

    void setLineSelected(int line, bool on) override
    {
        if (on)
            selected.insert(line);
        else
            selected.remove(line);
        calls << (on ? QStringLiteral("select %1") : QStringLiteral("deselect %1")).arg(line);
    }
    void setListingColour(ListingColour c) override
    {
        calls << QStringLiteral("colour ")
                + (c == ListingColour::Red ? "red" : "white");
    }
    bool programVisible() const override { return visible; }
    void bringLineIntoView(int line) override { calls << QStringLiteral("view %1").arg(line); }
    void endFlashLater() override { calls << QStringLiteral("flash"); }
    void setFindStartLine(int line) override { calls << QStringLiteral("start %1").arg(line); }
    QStringList editorLines() const override { return editor; }
    void selectSourceLine(const SourceLineTarget& t) override
    {
        target = t;
        calls << QStringLiteral("source %1").arg(t.editorline);
    }
    void clearSourceSelection() override { calls << QStringLiteral("no source"); }
    void showAssemblerMessage(const QString& text) override { assemblerMessages << text; }
    void showIceError(const QString& text) override { iceErrors << text; }
};

struct StopRun {
    ListingModel listing;
    StopRecord record;
    int stoplineindex = -1;
    FakeStopView view;
    StopLineInput input;

    StopRun(const QStringList& lines, ListingKind kind)
    {
        listing.setLines(lines);
        input.assembleok = true;
        input.kind = kind;
    }
    StopLineResult stop(int pc)
    {
        view.calls.clear();
        view.target.reset();
        input.stopprogramcounter = pc;
        return showstopinlist(listing, input, record, stoplineindex, view);
    }
};

// Hand-made listings, one line per kind of line each listing holds.
const QStringList kTasmListing = {
    QStringLiteral("0001                ;demo"),
    QStringLiteral("0002   F000         .ORG $F000"),
    QStringLiteral("0003   F000  A2 FF  START LDX #$FF"),
    QStringLiteral("0004   F002  9A     TXS"),
    QStringLiteral("tasm: Number of errors = 0"),
};
const QStringList k4bitListing = {
    QStringLiteral("00001 .---- ---- -- ---- ---- ---- |.ORG $10"),
    QStringLiteral("00002 $0010    8 01 ---- $020 ---- |START: LDA $20"),
    QStringLiteral("00003 $0011    1 10 #$03 $012 ---- |ADD #$3,$12,M"),
    QStringLiteral("10004 $0012    C -- ---- $010 ---- |JMP START"),
    QStringLiteral("00005 .---- ---- -- ---- ---- ---- |.END"),
};
const QStringList k4bitEditor = {
    QStringLiteral(".ORG $10"), QStringLiteral("START: LDA $20"), QStringLiteral("ADD #$3,$12,M"),
    QStringLiteral("JMP START"), QStringLiteral(".END"),
};
// The 8-bit listing numbers the lines of a file that has two lines more at
// its top than the editor: the ORG line is listing line 0003 and editor
// line 1, so the offset is 1 - 3 + 1 = -1.
const QStringList k8bitListing = {
    QStringLiteral("KORVAN 8-bit RISC assembler"),
    QStringLiteral(""),
    QStringLiteral("0003  0000 ----  org 0"),
    QStringLiteral("0004  0000 0801  start: movlw 0x01"),
    QStringLiteral("0005  0001 00A0  movwf 0x20"),
    QStringLiteral("0006  0002 ----  loop:"),
    QStringLiteral("0007  0002 0AA0  incf 0x20,1"),
    QStringLiteral("0008   00000020 cnt equ 0x20"),
    QStringLiteral("0009  0003?1802  goto loop"),
    QStringLiteral(""),
};
const QStringList k8bitEditor = {
    QStringLiteral(";demo"), QStringLiteral("\torg 0"), QStringLiteral("start: movlw 0x01"),
    QStringLiteral("\tmovwf 0x20"), QStringLiteral("loop:"), QStringLiteral("\tincf 0x20,1"),
    QStringLiteral("cnt equ 0x20"), QStringLiteral("\tgoto loop"), QStringLiteral("\tend"),
};
const QStringList kCTextListing = {
    QStringLiteral("main.c header"),
    QStringLiteral("  0010 0801 movlw 1"),
    QStringLiteral("  00A3 0AA0 incf 0x20,1"),
};
const QStringList kCListListing = {
    QStringLiteral("12: a = 1;"),
    QStringLiteral("        00A3  ----  label"),
    QStringLiteral("        00A3  0801  movlw 1"),
};

QStringList readDemo(const QString& relative)
{
    QStringList lines;
    KORVAN_EXPECT(korvan::readTextLines(korvan::test::demoFolder() + QLatin1Char('/') + relative, lines));
    return lines;
}

} // namespace

class ListingFieldTest : public QObject {
    Q_OBJECT
private slots:
    void addressText_data()
    {
        QTest::addColumn<ListingKind>("kind");
        QTest::addColumn<ListingFieldUse>("use");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("address");
        const auto stop = ListingFieldUse::StopLine;
        const auto click = ListingFieldUse::Breakpoint;
        QTest::newRow("tasm instruction") << ListingKind::OutsideAssembler << stop << kTasmListing.at(2) << "F000";
        QTest::newRow("tasm comment") << ListingKind::OutsideAssembler << stop << kTasmListing.at(0) << "----";
        // The ".ORG" line carries the address of the first instruction but
        // holds no code: a stop there is shown on the instruction; a click
        // on it still names its address.
        QTest::newRow("tasm .ORG is no stop line") << ListingKind::OutsideAssembler << stop << kTasmListing.at(1) << "----";
        QTest::newRow("tasm .ORG clicked") << ListingKind::OutsideAssembler << click << kTasmListing.at(1) << "F000";
        QTest::newRow("tasm code one blank after the address")
            << ListingKind::OutsideAssembler << stop << QStringLiteral("0003   F000 A2 FF   START LDX #$FF") << "F000";
        QTest::newRow("tasm label alone") << ListingKind::OutsideAssembler << stop
                                          << QStringLiteral("0005   F004             AB") << "----";
        QTest::newRow("tasm short") << ListingKind::OutsideAssembler << stop << QStringLiteral("0002   F00")
                                    << "----";
        QTest::newRow("4-bit instruction") << ListingKind::FourBit << stop << k4bitListing.at(1) << "0010";
        QTest::newRow("4-bit directive") << ListingKind::FourBit << stop << k4bitListing.at(0) << "----";
        QTest::newRow("4-bit trimmed line keeps the field")
            << ListingKind::FourBit << stop << QStringLiteral("00002 $0010 START: LDA $20") << "0010";
        QTest::newRow("field A3 and blanks is no 00A3")
            << ListingKind::FourBit << stop << QStringLiteral("00002 $A3   ") << "----";
        QTest::newRow("8-bit instruction") << ListingKind::Risc8bit << stop << k8bitListing.at(3) << "0000";
        QTest::newRow("8-bit patched instruction") << ListingKind::Risc8bit << stop << k8bitListing.at(8) << "0003";
        QTest::newRow("8-bit directive, stop") << ListingKind::Risc8bit << stop << k8bitListing.at(2) << "----";
        QTest::newRow("8-bit directive, click") << ListingKind::Risc8bit << click << k8bitListing.at(2) << "0000";
        QTest::newRow("8-bit equ line") << ListingKind::Risc8bit << stop << k8bitListing.at(7) << "----";
        QTest::newRow("8-bit lower-case hex") << ListingKind::Risc8bit << stop
                                              << QStringLiteral("0003  00a3 0801  x") << "----";
        QTest::newRow("C text") << ListingKind::CText << stop << kCTextListing.at(2) << "00A3";
        QTest::newRow("C list, no code") << ListingKind::CList << stop << kCListListing.at(1) << "----";
        QTest::newRow("C list, no code, click") << ListingKind::CList << click << kCListListing.at(1) << "----";
        QTest::newRow("C list") << ListingKind::CList << click << kCListListing.at(2) << "00A3";
        QTest::newRow("no kind") << ListingKind::None << click << k4bitListing.at(1) << "----";
    }
    void addressText()
    {
        QFETCH(ListingKind, kind);
        QFETCH(ListingFieldUse, use);
        QFETCH(QString, line);
        QFETCH(QString, address);
        QCOMPARE(listingaddresstext(line, kind, use), address);
    }

    void kinds()
    {
        QCOMPARE(bodyListingKind("1", "false"), ListingKind::OutsideAssembler);
        QCOMPARE(bodyListingKind("2", "false"), ListingKind::FourBit);
        QCOMPARE(bodyListingKind("2", "true"), ListingKind::Risc8bit);
        QCOMPARE(bodyListingKind("1", "true"), ListingKind::None);
        QCOMPARE(bodyListingKind("3", "false"), ListingKind::None);
        QCOMPARE(bodyListingKind("2x", "true"), ListingKind::None);
        QCOMPARE(bodyListingKind("2", "TRUE"), ListingKind::None);
        QCOMPARE(shownListingKind(ListingKind::Risc8bit, false, "1"), ListingKind::Risc8bit);
        QCOMPARE(shownListingKind(ListingKind::Risc8bit, true, "1"), ListingKind::CText);
        QCOMPARE(shownListingKind(ListingKind::Risc8bit, true, "0"), ListingKind::CList);
        QCOMPARE(shownListingKind(ListingKind::Risc8bit, true, ""), ListingKind::None);
        QCOMPARE(shownListingKind(ListingKind::FourBit, true, "1"), ListingKind::FourBit);
    }

    // Lines are read whole: a 300-character line stays one line, CR LF and LF
    // both end a line and leave nothing behind.
    void modelReadsWholeLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TEMP.LST"));
        const QByteArray longLine = "0002  0000 0801  " + QByteArray(283, 'x');
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("0001  0000 ----  org 0\r\n" + longLine + "\r\n0003  0001 0000  nop\n\xE9last");
        f.close();
        ListingModel m;
        QVERIFY(m.loadFile(path));
        QCOMPARE(m.count(), 4);
        QCOMPARE(m.line(1), QString::fromLatin1(longLine));
        QCOMPARE(m.line(2), QStringLiteral("0003  0001 0000  nop"));
        QCOMPARE(m.line(3), QString::fromLatin1("\xE9last"));
        QCOMPARE(m.line(4), QString());

        QString error;
        QVERIFY(!m.loadFile(dir.filePath(QStringLiteral("none.lst")), &error));
        QVERIFY(error.contains(QStringLiteral("none.lst")));
        QCOMPARE(m.count(), 4);

        m.setLines({QStringLiteral("a\r"), QStringLiteral("b")});
        QCOMPARE(m.lines(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    }
};

class SourceLineTest : public QObject {
    Q_OBJECT
private slots:
    void orgLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("org");
        QTest::newRow("lower") << "\torg 0" << true;
        QTest::newRow("upper") << "\tORG $10" << true;
        QTest::newRow("mixed case") << "\tOrg 0" << false;
        QTest::newRow("after comment") << "\tnop ;org 0" << false;
        QTest::newRow("comment first") << ";org" << false;
        QTest::newRow("at the very end") << "xorg" << true;
        QTest::newRow("too short") << "or" << false;
    }
    void orgLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, org);
        QCOMPARE(isorgline(line), org);
    }

    void orgOffset()
    {
        // ORG at listing number 5 and editor index 7: offset 3; listing line
        // 10 then selects editor line 12.
        QStringList listing = {QStringLiteral("heading"), QStringLiteral("    ;org in a comment"),
            QStringLiteral("abcd  0000 ----  org 1"), QStringLiteral("0005  0000 ----  ORG 0"),
            QStringLiteral("0010  0000 0000  nop"), QStringLiteral("")};
        QStringList editor;
        for (int i = 0; i < 14; ++i)
            editor << QStringLiteral("\tnop");
        editor[7] = QStringLiteral("\torg 0");
        OrgOffset o = findorgoffset(listing, int(listing.size()), editor);
        QVERIFY(o.orgfound && o.editororgfound && o.usable());
        QCOMPARE(o.orglistingnumber, 5);
        QCOMPARE(o.orgeditorline, 7);
        QCOMPARE(o.orgoffset, 3);
        const auto t = selectsourcelinewithorg(editor, 10, o.orgoffset);
        QVERIFY(t);
        QCOMPARE(t->editorline, 12);
        QCOMPARE(t->caret, 11 * (4 + 2) + (6 + 2));

        // The listing's last line is not scanned; without an ORG line there
        // is no offset.
        o = findorgoffset({QStringLiteral("0001 org 0")}, 1, editor);
        QVERIFY(!o.orgfound && !o.usable());
        // An editor without an ORG line leaves the offset unknown.
        o = findorgoffset(listing, int(listing.size()), {QStringLiteral("nop"), QStringLiteral("nop")});
        QVERIFY(o.orgfound && !o.editororgfound && !o.usable());
        // A list window shorter than the listing box is read as far as it goes.
        o = findorgoffset(listing.mid(0, 3), 100, editor);
        QVERIFY(!o.orgfound);
    }

    void sourceTargets()
    {
        const QStringList editor = {QStringLiteral("abc"), QString(), QStringLiteral("de")};
        auto t = selectsourceline(editor, 3);
        QVERIFY(t);
        QCOMPARE(t->caret, 3 + 2 + 0 + 2);
        QCOMPARE(t->findtext, QStringLiteral("de"));
        QVERIFY(!selectsourceline(editor, 0));
        QVERIFY(!selectsourceline(editor, 4));
        QVERIFY(!selectsourcelinewithorg(editor, 1, -1));
        QCOMPARE(listingsourcenumber(QStringLiteral("10004 $0012"), 2), std::optional<int>(4));
        QCOMPARE(listingsourcenumber(QStringLiteral("0A12  0000"), 1), std::nullopt);
        QCOMPARE(listingsourcenumber(QStringLiteral("001"), 1), std::nullopt);
    }
};

class StopLineTest : public QObject {
    Q_OBJECT
private slots:
    // Each kind finds its line and moves the editor to its source line: every
    // assembler's listing (the 8-bit one with its ORG offset), the C files
    // not at all.
    void eachKind_data()
    {
        QTest::addColumn<ListingKind>("kind");
        QTest::addColumn<bool>("cmode");
        QTest::addColumn<QStringList>("listing");
        QTest::addColumn<QStringList>("editor");
        QTest::addColumn<int>("pc");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("editorline");   // -1: no move
        const QStringList tasmEditor = {";demo", "\t.ORG $F000", "START\tLDX\t#$FF", "\tTXS"};
        QTest::newRow("tasm") << ListingKind::OutsideAssembler << false << kTasmListing << tasmEditor << 0xF002
                              << 3 << 3;
        QTest::newRow("tasm skips the .ORG at F000") << ListingKind::OutsideAssembler << false << kTasmListing
                                                     << tasmEditor << 0xF000 << 2 << 2;
        QTest::newRow("4-bit") << ListingKind::FourBit << false << k4bitListing << k4bitEditor << 0x12 << 3 << 3;
        QTest::newRow("8-bit skips the directive at 0000")
            << ListingKind::Risc8bit << false << k8bitListing << k8bitEditor << 0 << 3 << 2;
        QTest::newRow("8-bit skips the label at 0002")
            << ListingKind::Risc8bit << false << k8bitListing << k8bitEditor << 2 << 6 << 5;
        QTest::newRow("8-bit patched line") << ListingKind::Risc8bit << false << k8bitListing << k8bitEditor << 3
                                            << 8 << 7;
        QTest::newRow("C text") << ListingKind::CText << true << kCTextListing << k8bitEditor << 0xA3 << 2 << -1;
        QTest::newRow("C list skips the line without code")
            << ListingKind::CList << true << kCListListing << k8bitEditor << 0xA3 << 2 << -1;
    }
    void eachKind()
    {
        QFETCH(ListingKind, kind);
        QFETCH(bool, cmode);
        QFETCH(QStringList, listing);
        QFETCH(QStringList, editor);
        QFETCH(int, pc);
        QFETCH(int, line);
        QFETCH(int, editorline);
        StopRun run(listing, kind);
        run.input.cmode = cmode;
        run.view.editor = editor;
        const StopLineResult r = run.stop(pc);
        QCOMPARE(r.line, line);
        QVERIFY(r.shown);
        QCOMPARE(run.stoplineindex, line);
        QVERIFY(run.view.calls.contains(QStringLiteral("start %1").arg(line)));
        QCOMPARE(run.view.target.has_value(), editorline >= 0);
        if (editorline >= 0) {
            QCOMPARE(run.view.target->editorline, editorline);
            QCOMPARE(run.view.target->findtext, editor.at(editorline));
        }
        QVERIFY(run.view.iceErrors.isEmpty());
        QVERIFY(run.view.assemblerMessages.isEmpty());
    }

    // The flash and the restore of the previous stop line, step by step.
    void restoreAndFlash()
    {
        StopRun run(k4bitListing, ListingKind::FourBit);
        run.view.editor = k4bitEditor;
        run.view.selected = {1};   // line 1 holds a breakpoint
        run.input.breakpointlines = {1};
        (void)run.stop(0x10); // the listing it leaves is checked
        // First stop: nothing to restore; the line flashes and ends
        // unselected.
        QCOMPARE(run.view.calls.mid(0, 6), QStringList({"view 1", "select 1", "colour red", "deselect 1", "flash",
                                                      "start 1"}));
        QVERIFY(run.view.selected.isEmpty());
        QCOMPARE(run.record.prevstopline, 1);

        // Second stop on line 2: line 1 is a breakpoint line again
        // (selected, on the listing's white).
        (void)run.stop(0x11); // the listing it leaves is checked
        QCOMPARE(run.view.calls.mid(0, 3), QStringList({"select 1", "colour white", "view 2"}));
        QCOMPARE(run.view.selected, QSet<int>({1}));
        QCOMPARE(run.record.prevstopline, 2);

        // Third stop on line 3: line 2 held no breakpoint and goes back to
        // plain.
        (void)run.stop(0x12); // the listing it leaves is checked
        QCOMPARE(run.view.calls.mid(0, 3), QStringList({"select 2", "colour white", "deselect 2"}));
        QCOMPARE(run.view.selected, QSet<int>({1}));

        // The same breakpoint line twice: it gets its breakpoint look back
        // before it flashes again.
        StopRun twice(k4bitListing, ListingKind::FourBit);
        twice.view.selected = {3};
        twice.input.breakpointlines = {3};
        (void)twice.stop(0x12); // the listing it leaves is checked
        (void)twice.stop(0x12); // the listing it leaves is checked
        QCOMPARE(twice.view.calls.mid(0, 6),
            QStringList({"select 3", "colour white", "view 3", "select 3", "colour red", "deselect 3"}));
    }

    // The previous stop line looks as the breakpoint table says now: a
    // breakpoint removed from it since the stop leaves it plain, one set on
    // it since the stop shows.
    void restoreFollowsTheTable()
    {
        StopRun removed(k4bitListing, ListingKind::FourBit);
        removed.view.selected = {1};
        removed.input.breakpointlines = {1};
        (void)removed.stop(0x10); // the listing it leaves is checked
        removed.input.breakpointlines.clear();
        (void)removed.stop(0x11); // the listing it leaves is checked
        QCOMPARE(removed.view.calls.mid(0, 3), QStringList({"select 1", "colour white", "deselect 1"}));
        QVERIFY(!removed.view.selected.contains(1));

        StopRun set(k4bitListing, ListingKind::FourBit);
        (void)set.stop(0x10); // the listing it leaves is checked
        set.view.selected.insert(1);
        set.input.breakpointlines = {1};
        (void)set.stop(0x11); // the listing it leaves is checked
        QCOMPARE(set.view.calls.mid(0, 3), QStringList({"select 1", "colour white", "view 2"}));
        QVERIFY(set.view.selected.contains(1));
    }

    // A stop whose program counter was not read gives the last stop line its
    // own look back (a breakpoint line stays selected, on white), selects no
    // source line, and marks no line; the next stop restores nothing.
    void unreadCounterMarksNothing()
    {
        for (const bool breakpoint : {true, false}) {
            StopRun run(k4bitListing, ListingKind::FourBit);
            run.view.editor = k4bitEditor;
            if (breakpoint) {
                run.view.selected = {1};
                run.input.breakpointlines = {1};
            }
            (void)run.stop(0x10); // the listing it leaves is checked
            const StopLineResult r = run.stop(-1);
            QCOMPARE(r.line, -1);
            QCOMPARE(run.view.calls, breakpoint ? QStringList({"select 1", "colour white", "no source"})
                                                : QStringList({"select 1", "colour white", "deselect 1", "no source"}));
            QCOMPARE(run.view.selected, breakpoint ? QSet<int>({1}) : QSet<int>());
            QCOMPARE(run.stoplineindex, -1);
            QVERIFY(run.view.iceErrors.isEmpty());
            (void)run.stop(0x11); // the listing it leaves is checked
            QCOMPARE(run.view.calls.first(), QStringLiteral("view 2"));
        }
    }

    // With the window hidden the line is found and the previous one
    // restored, but nothing flashes or moves.
    void hiddenWindow()
    {
        StopRun run(k4bitListing, ListingKind::FourBit);
        run.view.editor = k4bitEditor;
        (void)run.stop(0x10); // the listing it leaves is checked
        run.view.visible = false;
        const StopLineResult r = run.stop(0x12);
        QCOMPARE(r.line, 3);
        QVERIFY(!r.shown);
        QCOMPARE(run.view.calls, QStringList({"select 1", "colour white", "deselect 1"}));
        QCOMPARE(run.stoplineindex, 1);
        QCOMPARE(run.record.prevstopline, 3);
        QVERIFY(!r.asmsourceline);
    }

    // A stop at an address no line holds is told, also in C mode, and marks
    // nothing: the last stop's line gets its look back, the editor selects
    // no source line, and no line is the stop line. Without an assembly
    // nothing happens.
    void notInListing()
    {
        StopRun run(k4bitListing, ListingKind::FourBit);
        run.view.editor = k4bitEditor;
        (void)run.stop(0x10); // the listing it leaves is checked
        QCOMPARE(run.stoplineindex, 1);
        const StopLineResult r = run.stop(0xA3);
        QCOMPARE(r.line, -1);
        QCOMPARE(run.view.iceErrors,
            QStringList({QStringLiteral("Breakaddress  00A3  on ICE is not found for instruction run ")}));
        QCOMPARE(run.view.calls, QStringList({"select 1", "colour white", "deselect 1", "no source"}));
        QCOMPARE(run.stoplineindex, -1);
        QCOMPARE(run.record.prevstopaddress, QString());

        StopRun c(kCListListing, ListingKind::CList);
        c.input.cmode = true;
        (void)c.stop(0x0F); // the listing it leaves is checked
        QCOMPARE(c.view.iceErrors,
            QStringList({QStringLiteral("Breakaddress  000F  on ICE is not found for instruction run ")}));
        QCOMPARE(c.stoplineindex, -1);
        StopRun none(k4bitListing, ListingKind::FourBit);
        none.input.assembleok = false;
        QCOMPARE(none.stop(0x10).line, -1);
        QVERIFY(none.view.calls.isEmpty() && none.view.iceErrors.isEmpty());
    }

    // A source-line field that is not four decimal digits moves nothing; an
    // 8-bit listing without ORG line says so in the ok/error window.
    void sourceMoveRefused()
    {
        StopRun hex({QStringLiteral("00A12 $0010    8 01 ---- $020 ---- |LDA $20")}, ListingKind::FourBit);
        hex.view.editor = k4bitEditor;
        QCOMPARE(hex.stop(0x10).line, 0);
        QVERIFY(!hex.view.target);

        StopRun noorg({QStringLiteral("0001  0000 0000  nop"), QString()}, ListingKind::Risc8bit);
        noorg.view.editor = {QStringLiteral("nop"), QString()};
        const StopLineResult r = noorg.stop(0);
        QCOMPARE(r.line, 0);
        QVERIFY(r.org && !r.org->orgfound);
        QVERIFY(!noorg.view.target);
        QCOMPARE(noorg.view.assemblerMessages, QStringList({kNoOrgFound}));

        // A line number beyond the editor selects nothing.
        StopRun beyond(k4bitListing, ListingKind::FourBit);
        beyond.view.editor = k4bitEditor.mid(0, 2);
        QCOMPARE(beyond.stop(0x12).asmsourceline, std::optional<int>(4));
        QVERIFY(!beyond.view.target);
    }
};

// The real assemblers' listings of the demo programs: every instruction's
// address leads back to its own source line.
class AssemblerListingTest : public QObject {
    Q_OBJECT
private slots:
    void fourBitAssembler()
    {
        const QStringList source = readDemo(QStringLiteral("SAMPLES/kf02/kf02.asm"));
        QVERIFY(!source.isEmpty());
        asm4::Asm4Input in;
        in.marlo4bitlistbox = source;
        in.chiptype = 8;
        const asm4::Asm4Result r = asm4::assembleSource(in);
        QVERIFY(r.succeeded());
        checkEveryInstruction(r.listingLines, ListingKind::FourBit, source, {2, 3, 4, 5, 6});
    }

    void risc8Assembler()
    {
        const QStringList source = readDemo(QStringLiteral("SAMPLES/kw03/kw03.asm"));
        QVERIFY(!source.isEmpty());
        QTemporaryDir dir;
        QVERIFY(korvan::writeTextLines(dir.filePath(QStringLiteral("TEMP.ASM")), source));
        korvan::ManualClock clock;
        asm8::Risc8AssemblyRequest request;
        request.sourceFile = dir.filePath(QStringLiteral("TEMP.ASM"));
        request.baseFolder = dir.path();
        request.clock = &clock;
        asm8::Risc8Assembler assembler;
        const asm8::Risc8AssemblyResult r = assembler.assemble(request);
        QVERIFY(!r.errorsFound);
        QStringList listing;
        QVERIFY(korvan::readTextLines(r.listPath, listing));
        checkEveryInstruction(listing, ListingKind::Risc8bit, source, {2, 3, 4, 5});
    }

    void tableAssembler()
    {
        const QStringList source = readDemo(QStringLiteral("SAMPLES/ki02/ki02.asm"));
        QByteArray tableText;
        QVERIFY(korvan::readFileBytes(korvan::test::demoFolder() + QStringLiteral("/Tasm01.tab"), tableText));
        tasm::InstructionTable table;
        QString error;
        QVERIFY2(table.parse(QString::fromLatin1(tableText), &error), qPrintable(error));
        const tasm::Result r = tasm::assemble(source, table);
        QCOMPARE(r.errors, 0);
        // Its stops select their source lines as the other cores' do (they
        // used to select none).
        checkEveryInstruction(r.listing, ListingKind::OutsideAssembler, source, {2, 3, 4, 5, 6, 7});
    }

private:
    // For each source line (editor index) of an instruction: the listing
    // line numbered with it, and the stop at that line's address, which
    // must find that line and select the same source line.
    void checkEveryInstruction(const QStringList& listing, ListingKind kind, const QStringList& source,
        const QList<int>& instructionLines)
    {
        StopRun run(listing, kind);
        run.view.editor = source;
        for (int e : instructionLines) {
            int at = -1;
            QString address;
            for (int i = 0; i < listing.size() && at < 0; ++i) {
                address = listingaddresstext(listing.at(i), kind, ListingFieldUse::StopLine);
                if (listingsourcenumber(listing.at(i), sourcenumberfield(kind).column) == e + 1 && address != kNoListingAddress)
                    at = i;
            }
            QVERIFY2(at >= 0, qPrintable(source.at(e)));
            const StopLineResult r = run.stop(address.toInt(nullptr, 16));
            QCOMPARE(r.line, at);
            QVERIFY2(run.view.target, qPrintable(listing.at(at)));
            QCOMPARE(run.view.target->editorline, e);
            QCOMPARE(run.view.target->findtext, source.at(e));
        }
    }
};

class ListingFindTest : public QObject {
    Q_OBJECT
private slots:
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("found");
        // lines: 0 "error one", 1 "plain", 2 "Error two", 3 "error three"
        QTest::newRow("forward after start") << "error" << 0 << true << 3;
        QTest::newRow("forward wraps to 0") << "error" << 3 << true << 0;
        QTest::newRow("forward from the last line visits it last") << "three" << 3 << true << 3;
        QTest::newRow("case sensitive") << "Error" << 2 << true << 2;
        QTest::newRow("backward") << "error" << 3 << false << 0;
        QTest::newRow("backward wraps to the end") << "error" << 0 << false << 3;
        QTest::newRow("backward reaches the start line last") << "one" << 0 << false << 0;
        QTest::newRow("empty text: first line visited") << "" << 1 << true << 2;
        QTest::newRow("empty text backward") << "" << 1 << false << 0;
        QTest::newRow("missing") << "ERROR" << 0 << true << -1;
        QTest::newRow("start beyond the end, forward") << "error" << 9999 << true << 0;
        QTest::newRow("start beyond the end, backward") << "error" << 9999 << false << 3;
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(bool, forward);
        QFETCH(int, found);
        const QStringList lines = {"error one", "plain", "Error two", "error three"};
        QCOMPARE(findlistingline(lines, text, start, forward), found);
    }

    void startLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digits") << "0042" << 42 << true;
        QTest::newRow("empty") << "" << 0 << true;
        QTest::newRow("letter") << "12a" << 0 << false;
        QTest::newRow("blank") << " 1" << 0 << false;
        QTest::newRow("minus") << "-1" << 0 << false;
        QTest::newRow("huge") << "99999999999" << INT_MAX << true;
    }
    void startLine()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(bool, valid);
        const StartLineValue v = parsestartline(text);
        QCOMPARE(v.line, line);
        QCOMPARE(v.valid, valid);
    }
};

KORVAN_TEST_MAIN(ListingFieldTest, SourceLineTest, StopLineTest, AssemblerListingTest, ListingFindTest)
#include "test_debugwin_listing.moc"
