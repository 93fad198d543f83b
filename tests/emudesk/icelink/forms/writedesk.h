#pragma once
// The emudesk of the breakpoint tables (the write table, the listing after
// every load): one emudesk on a private installation, COM1 wired to the
// simulated board in this process, on one of four kinds of chip (kf02: the
// 4-bit listing; kw03: the 8-bit RISC listing; ki07: the table
// assembler's listing; ka08: C mode), and the check of every breakpoint view
// against the board's own slots.
#include "emudesk/debugwin/breakpoints.h"
#include "emudesk/debugwin/forms/cwindows.h"
#include "emudesk/debugwin/forms/tppasscount.h"
#include "emudesk/shell/forms/cmodeui.h"
#include "link/frames.h"
#include "tabledesk.h"

#include "support/testinstall.h"

#include <QLineEdit>
#include <QTest>

namespace emudesk::test {

inline constexpr int kKw03 = 67;
inline constexpr int kKi07 = 24;

inline const char* chipname(int type)
{
    switch (type) {
    case kKf02: return "kf02";
    case kKw03: return "kw03";
    case kKi07: return "ki07";
    case kKa08: return "ka08";
    }
    return "";
}

// The pass word a pass-count text travels as.
inline int password(const QString& text)
{
    return korvan::link::passcountword(text.toLongLong());
}

inline int password(int passcount)
{
    return korvan::link::passcountword(passcount);
}

// The C lines of ka08's demo project that hold code, by address: main.c
// (window 0) line 8 "led_step();" and line 9 "delay(10);", led.c (window 1)
// line 14 "step++;".
struct CLine {
    int window;
    int line;
    quint16 address;
};
inline const CLine kCLines[] = {{0, 7, 0x0002}, {1, 13, 0x000A}, {0, 8, 0x0003}};

struct WriteDesk : TableDesk {
    // kw03 and ki07: the chip's demo sample assembled by the Assembler
    // menu, and a Reset the board answered.
    void startassembled(int chiptype)
    {
        inst.installTasm();
        launch(chiptype);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(assembleByMenu(*desk, clock));
        // Nothing was downloaded: the board may stop where no line is
        // (told), which leaves no stop line.
        item("menureset")->trigger();
        settle();
        QCOMPARE(state().resetdone.load(), 1);
        desk->perrorice->clearIceErrors();
        stopline = state().stoplineindex;
    }
    void start(int chiptype)
    {
        if (chiptype == kKf02 || chiptype == kKa08)
            startat(chiptype, false);
        else
            startassembled(chiptype);
        board->clearTranscript();
        prompter.clear();
    }

    // Listing lines that can take a breakpoint (an address other than 0000,
    // each address once), the stop line left out.
    QList<int> breakpointlines() const
    {
        QList<int> out;
        QSet<QString> seen;
        for (int i = 0; i < listing()->count(); ++i) {
            const QString a =
                listingaddresstext(listing()->item(i)->text(), desk->pprogram->shownKind(), ListingFieldUse::Breakpoint);
            if (i == stopline || a == QLatin1String("0000") || a == kNoListingAddress || seen.contains(a))
                continue;
            seen.insert(a);
            out.append(i);
        }
        return out;
    }
    QString addressof(int line) const
    {
        return listingaddresstext(listing()->item(line)->text(), desk->pprogram->shownKind(), ListingFieldUse::Breakpoint);
    }
    CModuleWindow* cform(int k) const { return qobject_cast<CModuleWindow*>(desk->cform(k)); }

    // The doors: a mouse click on a listing line; Space on a C line (the
    // keyboard's click on its check box) and the busy period's ticks.
    void clickline(int line) { clickListingLine(*desk, line); }
    void spaceonline(int k, int line)
    {
        CModuleWindow* w = cform(k);
        w->show();
        w->linelist()->setFocus();
        w->linelist()->setCurrentRow(line);
        QTest::keyClick(w->linelist(), Qt::Key_Space);
        settle();
        for (int i = 0; i < state().cformbusylimit; ++i)
            desk->cmodeui->cformtimergoTimer(k);
    }
    QLineEdit* passcountedit(int slot) const
    {
        static const char* const names[8] = {"onepasscount", "twopasscount", "threepasscount", "fourpasscount",
            "fivepasscount", "sixpasscount", "sevenpasscount", "eighthpasscount"};
        return desk->ppasscount->findChild<QLineEdit*>(QLatin1String(names[slot]));
    }
    QLineEdit* addressedit(int slot) const
    {
        static const char* const names[8] = {"oneaddress", "twoaddress", "threeaddress", "fouraddress",
            "fiveaddress", "sixaddress", "sevenaddress", "eightaddress"};
        return desk->ppasscount->findChild<QLineEdit*>(QLatin1String(names[slot]));
    }

    // Every view against the board's own slots. lineless: addresses of the
    // board's breakpoints that no line of the listing holds (told so).
    void checkviews(const char* when, const QStringList& lineless = {})
    {
        const QString at = QString::fromLatin1(when);
        QSet<QString> onboard;
        for (int s = 0; s < 8; ++s) {
            const boardsim::Breakpoint b = board->breakpoint(s);
            const BreakpointSlot& slot = state().breakpointtable[std::size_t(s)];
            const bool set = b.address != 0;
            const QString where = at + QStringLiteral(", slot %1").arg(s);
            QVERIFY2((slot.used == 1) == set, qPrintable(where));
            QCOMPARE(slot.used == 1 ? slot.address : 0, int(b.address));
            // The pass-count row: the board's address and pass count.
            QCOMPARE(addressedit(s)->text(), set ? boardsim::hex4(b.address) : QStringLiteral("0000"));
            if (set) {
                onboard.insert(boardsim::hex4(b.address));
                QCOMPARE(password(slot.passcount), int(b.password));
                QVERIFY2(password(passcountedit(s)->text()) == int(b.password),
                    qPrintable(where + QLatin1Char(' ') + passcountedit(s)->text()));
            } else {
                QCOMPARE(passcountedit(s)->text(), QStringLiteral("0"));
            }
        }
        // The listing: a line selected exactly where its address is one of
        // the board's breakpoints, on every line that holds it (the stop
        // line shows the stop).
        for (int i = 0; i < listing()->count(); ++i) {
            if (i == state().stoplineindex)
                continue;
            const QString a = addressof(i);
            QVERIFY2(listing()->item(i)->isSelected() == onboard.contains(a),
                qPrintable(at + QStringLiteral(": line %1 (%2) %3").arg(i).arg(a, listing()->item(i)->isSelected()
                        ? QStringLiteral("selected") : QStringLiteral("not selected"))));
        }
        // Each breakpoint of the board shows on a line where it stops the
        // target (or the stop line shows the stop there).
        for (const QString& a : onboard) {
            const int line = listingline(a.toInt(nullptr, 16));
            if (lineless.contains(a)) {
                QVERIFY2(line < 0, qPrintable(at + QStringLiteral(": ") + a));
                continue;
            }
            QVERIFY2(line >= 0 && (line == state().stoplineindex || listing()->item(line)->isSelected()),
                qPrintable(at + QStringLiteral(": ") + a));
        }
        // The C lines: checked exactly where a breakpoint of the board is.
        if (cmode) {
            for (int k = 0; k < 8; ++k) {
                CModuleWindow* w = cform(k);
                for (int line = 0; w && line < w->linelist()->count(); ++line) {
                    bool expected = false;
                    for (const CLine& c : kCLines)
                        expected = expected || (c.window == k && c.line == line && onboard.contains(boardsim::hex4(c.address)));
                    QVERIFY2(w->lineChecked(line) == expected,
                        qPrintable(at + QStringLiteral(": C window %1 line %2").arg(k).arg(line + 1)));
                }
            }
        }
    }
};


} // namespace emudesk::test
