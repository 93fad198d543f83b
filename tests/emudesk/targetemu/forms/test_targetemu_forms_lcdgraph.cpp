// The LCD graph windows of the IDE and the programmer and the 72-key matrix
// window, headless: controls by object name, the file commands with their
// boxes, the first show, the run on an LCD RAM image and the key handlers.
#include "chip/lcdgraph/forms/lcdgraphwindow.h"
#include "emudesk/targetemu/forms/tkeypad.h"
#include "rigdesk/transfer/forms/tplcdgraph.h"

#include "support/scriptedprompter.h"
#include "shared/selectiontree.h"
#include "shared/treefile.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace emudesk;

namespace {

// Plays the program around the window: it owns the scripted prompter, the tree, the RAM image and
// a temporary folder, and counts how often the selection is saved. The callbacks that bind() hands
// out hold this object's address, so it must stay in place and outlive the window. The tests keep
// to this by declaring it before the window, which is then destroyed first.
struct Program {
    korvan::ScriptedPrompter prompter;
    korvan::Tree tree;
    // Points at a node inside tree, so it is valid only as long as the tree and is never deleted
    // here.
    korvan::TreeNode* chip = nullptr;
    LcdRamImage ram;
    // Decides the form that Save writes: 1 gives the two-plane file, 0 the one-plane file.
    int lcdexe = 1;
    int chiptype = 4;
    int saves = 0;
    QTemporaryDir dir;

    Program() { chip = tree.addTop(QStringLiteral("kf02")); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The callbacks read the members when they are called, not when they are bound. A test can
    // therefore change lcdexe or chiptype after this call and the window sees the new value, as
    // the second Save in saveLoadAndTheirBoxes needs.
    void bind(LcdGraphWindow& w)
    {
        LcdGraphBinding b;
        b.prompter = &prompter;
        b.ram = &ram;
        b.chipNode = [this] { return chip; };
        b.saveSelection = [this] { ++saves; };
        b.lcdexevalue = [this] { return lcdexe; };
        b.chiptype = [this] { return chiptype; };
        b.chipKeysRead = [this](int e, int c, bool has) {
            lcdexe = e;
            // Without a type in the chip's keys, the type set by the test stays in force.
            if (has)
                chiptype = c;
        };
        w.bind(b);
    }
};

// A failed QVERIFY2 returns only from this helper, so the calling test records the failure and
// still runs on to its next line.
void click(QWidget& w, const char* name)
{
    auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// Dots are 5 pixels apart and the grid starts at (4, 3); the added 2 hits the middle of the dot.
// Dot (3, 4) gives the point (21, 25).
QPoint dotPoint(int c, int r) { return QPoint(4 + 5 * c + 2, 3 + 5 * r + 2); }

} // namespace

// The slots build their own window, and a Program where they need one, so no map, mode or prompter
// record passes from one test to the next.
class TestLcdGraphWindow : public QObject {
    Q_OBJECT
private slots:
    void controls_data()
    {
        QTest::addColumn<bool>("programmer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("commonItems");
        QTest::addColumn<int>("commonx");
        QTest::newRow("ide") << false << "ICE  LCD" << 18 << 536;
        QTest::newRow("programmer") << true << "LCD Emulator V1.0" << 20 << 528;
    }
    // The window is neither bound nor shown here, so everything checked must already be in place
    // after construction.
    void controls()
    {
        QFETCH(bool, programmer);
        QFETCH(QString, caption);
        QFETCH(int, commonItems);
        QFETCH(int, commonx);
        std::unique_ptr<LcdGraphWindow> w;
        // Two classes share the name Tplcddisplay. The unqualified one is the IDE's, the one in
        // rigdesk the programmer's, and both are driven through their common base LcdGraphWindow.
        if (programmer)
            w = std::make_unique<rigdesk::Tplcddisplay>();
        else
            w = std::make_unique<Tplcddisplay>();
        QCOMPARE(w->objectName(), QStringLiteral("plcddisplay"));
        QCOMPARE(w->windowTitle(), caption);
        const std::pair<const char*, const char*> buttons[] = {{"Load", "Load Bmp"}, {"Ldlcd", "Load LCD"},
            {"Save", "Save LCD"}, {"Clear", "Clear"}, {"Draw", "Draw"}, {"Fill", "Fill"}, {"Block", "Block"},
            {"Probe", "Probe"}, {"Run", "Run"}, {"Stop", "Stop"}};
        for (auto [name, text] : buttons) {
            auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
            QVERIFY2(b, name);
            QCOMPARE(b->text(), QString::fromLatin1(text));
        }
        auto* common = w->findChild<QComboBox*>(QStringLiteral("Common"));
        auto* segment = w->findChild<QComboBox*>(QStringLiteral("Segment"));
        QVERIFY(common && segment);
        QCOMPARE(common->count(), commonItems);
        QCOMPARE(common->x(), commonx);
        QCOMPARE(segment->count(), 65);
        QCOMPARE(common->currentText(), QStringLiteral("0"));
        QCOMPARE(segment->currentText(), QStringLiteral("0"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Com"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Seg"));
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("Image1")));
        QCOMPARE(w->timer()->interval(), 20);
        // The interval is set at construction, but the timer must stay idle until a run starts.
        QVERIFY(!w->timer()->isActive());
    }
    // The steps build on each other in one window: paint a dot, save it, fail to load another
    // file, clear, then load the saved file. Reordering them breaks the later checks, since the
    // reload needs the file of the first Save.
    void saveLoadAndTheirBoxes()
    {
        Program p;
        Tplcddisplay w;
        p.bind(w);
        // The event goes to the Image1 child, because dotPoint counts from that widget's corner.
        // No tool or pair is chosen first, so this also shows that a new window draws with common
        // 0, segment 0.
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("Image1")), Qt::LeftButton, {}, dotPoint(3, 4));
        QCOMPARE(w.dotColour(3, 4), QColor(Qt::red));
        QVERIFY(w.core().assigned(LcdGraphCore::index(3, 4)));

        const QString file = p.path(QStringLiteral("panel.lcd"));
        // The reply has to be in place before the click, because the handler asks for the file
        // while click() is still running.
        p.prompter.answerFile(file);
        click(w, "Save");
        // One marker byte and two planes of 120 x 90 = 10800 bytes: 1 + 2 * 10800 = 21601.
        QCOMPARE(QFile(file).size(), qint64(21601));
        QCOMPARE(korvan::keyValue(p.chip, QStringLiteral("lcdfilename")), file);
        QCOMPARE(p.saves, 1);

        // A missing file: the warning, mode Draw, the map unchanged.
        const QString missing = p.path(QStringLiteral("none.lcd"));
        // Draw is the starting mode, so without this step the later check for Draw would pass even
        // if the failed load left the mode alone.
        w.core().lcdgraphstate = LcdMode::Fill;
        p.prompter.answerFile(missing);
        click(w, "Ldlcd");
        QVERIFY(p.prompter.last());
        QCOMPARE(p.prompter.last()->caption, QStringLiteral("open file not found"));
        QCOMPARE(p.prompter.last()->text, missing + QStringLiteral("\n file not found.\n please confirm.\n"));
        QCOMPARE(w.core().lcdgraphstate, LcdMode::Draw);

        // Clear, then load the saved map back.
        p.prompter.answerButton(korvan::Prompter::Yes);
        click(w, "Clear");
        QCOMPARE(p.prompter.last()->caption, QStringLiteral("Clear message "));
        QCOMPARE(p.prompter.last()->text,
            QStringLiteral("Clear the screen or not\n Yes: every dot of the map is cleared.\n No: the map stays as it is.\n"));
        QVERIFY(!w.core().assigned(LcdGraphCore::index(3, 4)));
        QCOMPARE(w.dotColour(3, 4), QColor(Qt::white));
        p.prompter.answerFile(file);
        click(w, "Ldlcd");
        QVERIFY(w.core().assigned(LcdGraphCore::index(3, 4)));
        QCOMPARE(w.dotColour(3, 4), QColor(Qt::red));
        // A map that loads leaves the window in Fill, whereas the missing file above left it in
        // Draw.
        QCOMPARE(w.core().lcdgraphstate, LcdMode::Fill);
        // The first Save counted one; the failed load, the clear and the good load together add
        // just one more.
        QCOMPARE(p.saves, 2);

        // Save with lcdexe 0 writes the one-plane form.
        p.lcdexe = 0;
        p.prompter.answerFile(p.path(QStringLiteral("one.lcd")));
        click(w, "Save");
        // The one-plane form has no marker byte, just one byte for each of the 120 * 90 dots.
        QCOMPARE(QFile(p.path(QStringLiteral("one.lcd"))).size(), qint64(10800));
    }
    // A row of 120 one-bit pixels takes 15 bytes, padded to 16 because BMP rows end on a multiple
    // of four. A whole file thus has 62 + 16 * 90 = 1502 bytes. The first row is complete and
    // refused for its width alone; the other two have a good header and too few bytes, 62 and
    // 1494.
    void bitmapOfWrongSizeIsRefused_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("text");   // "%1": the file's path
        QTest::newRow("121 wide") << 121 << 62 + 16 * 90 << "file type (B/W bmp) or size (120x90) error !!!";
        QTest::newRow("header only") << 120 << 62
                                     << "%1\n the bitmap ends after 62 of its 1502 bytes: its dots are missing.\n "
                                        "the map is kept.\n";
        QTest::newRow("last row cut") << 120 << 62 + 16 * 90 - 8
                                      << "%1\n the bitmap ends after 1494 of its 1502 bytes: its dots are "
                                         "missing.\n the map is kept.\n";
    }
    void bitmapOfWrongSizeIsRefused()
    {
        QFETCH(int, width);
        QFETCH(int, bytes);
        QFETCH(QString, text);
        Program p;
        Tplcddisplay w;
        p.bind(w);
        // A map with one dot assigned, which the refusal must keep.
        w.core().lcdcommonplane[LcdGraphCore::index(3, 4)] = 2;
        w.core().lcdsegmentplane[LcdGraphCore::index(3, 4)] = 5;
        w.core().lcdcodeplane[LcdGraphCore::index(3, 4)] = 0x25;
        const auto common = w.core().lcdcommonplane;
        const auto segment = w.core().lcdsegmentplane;
        const auto code = w.core().lcdcodeplane;
        // Only the low byte of width, height and bits per pixel is written further down. That is
        // enough because the header was zeroed first and the numbers fit in one byte, so the
        // little-endian fields read as 121 or 120, 90 and 1.
        QByteArray bmp(62 + 16 * 90, char(0xFF));
        bmp.replace(0, 62, QByteArray(62, '\0'));
        bmp[0] = 'B';
        bmp[1] = 'M';
        bmp[18] = char(width);
        bmp[22] = char(90);
        bmp[28] = 1;
        QFile f(p.path(QStringLiteral("cut.bmp")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bmp.left(bytes));
        // Closing flushes the buffered bytes, so the window finds the whole length on disk when it
        // opens the file.
        f.close();
        p.prompter.answerFile(f.fileName());
        click(w, "Load");
        QVERIFY(p.prompter.last());
        QCOMPARE(p.prompter.last()->caption, QStringLiteral("type error"));
        // Only the texts about a cut file hold a place marker, and QString::arg prints a warning
        // when there is none to replace.
        QCOMPARE(p.prompter.last()->text, text.contains(QLatin1String("%1")) ? text.arg(f.fileName()) : text);
        QCOMPARE(w.core().lcdgraphstate, LcdMode::Draw);
        QVERIFY(w.core().lcdcommonplane == common);
        QVERIFY(w.core().lcdsegmentplane == segment);
        QVERIFY(w.core().lcdcodeplane == code);
    }
    // The rows show where the two windows differ. With lcdexe 0 the IDE neither loads nor warns,
    // even when the file exists, while the programmer ignores lcdexe and loads whatever is there.
    void firstShow_data()
    {
        QTest::addColumn<bool>("programmer");
        QTest::addColumn<int>("lcdexe");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<QString>("warning"); // empty: none
        QTest::addColumn<bool>("loaded");
        QTest::newRow("ide missing") << false << 1 << false << "\n lcd file not found .\n " << false;
        QTest::newRow("ide no lcd") << false << 0 << true << "" << false;
        QTest::newRow("ide loads") << false << 1 << true << "" << true;
        QTest::newRow("programmer missing") << true << 1 << false
                                            << "\n lcd file not found or this body has no lcd data.\n please "
                                               "close LCD form or just for memory data display.\n"
                                            << false;
        QTest::newRow("programmer loads without lcdexe") << true << 0 << true << "" << true;
    }
    void firstShow()
    {
        QFETCH(bool, programmer);
        QFETCH(int, lcdexe);
        QFETCH(bool, fileThere);
        QFETCH(QString, warning);
        QFETCH(bool, loaded);
        Program p;
        p.lcdexe = lcdexe;
        const QString file = p.path(QStringLiteral("map.lcd"));
        korvan::writeKey(p.chip, QStringLiteral("lcdfilename"), file);
        korvan::writeKey(p.chip, QStringLiteral("lcdexe"), QString::number(lcdexe));
        // The value differs from the 4 that Program starts with. Finding 8 in chiptype after the
        // show proves that the IDE window read the key and reported it through chipKeysRead.
        korvan::writeKey(p.chip, QStringLiteral("confirmid"), QStringLiteral("8"));
        if (fileThere) {
            // A one-plane map: the first byte is not the 0xFF marker. Code 0x47 assigns dot 0, and
            // 0x80 leaves the others unassigned, so assigned(0) alone tells whether the file was
            // loaded.
            QByteArray one(10800, char(0x80));
            one[0] = char(0x47);
            // The file object lives only in this block, so it is closed and flushed before the
            // window is shown.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(one);
        }
        std::unique_ptr<LcdGraphWindow> w;
        if (programmer)
            w = std::make_unique<rigdesk::Tplcddisplay>();
        else
            w = std::make_unique<Tplcddisplay>();
        p.bind(*w);
        w->show();
        QVERIFY(w->lcdfirstshowdone);
        if (warning.isEmpty()) {
            QVERIFY(p.prompter.records.isEmpty());
        } else {
            QCOMPARE(p.prompter.records.size(), 1);
            QCOMPARE(p.prompter.last()->caption, QStringLiteral("open file not found"));
            QCOMPARE(p.prompter.last()->text, file + warning);
        }
        QCOMPARE(w->core().assigned(0), loaded);
        if (!programmer)
            QCOMPARE(p.chiptype, 8);
        // Later shows do nothing.
        w->hide();
        p.prompter.clear();
        w->show();
        QVERIFY(p.prompter.records.isEmpty());
    }
    // A map that is there but cannot be read is told with the read's
    // reason, never as a missing file: a loop of links (and, for a user
    // who is not the superuser, a file without read permission).
    void firstShowOfAMapThatCannotBeRead_data()
    {
        QTest::addColumn<bool>("programmer");
        QTest::addColumn<QString>("kind");
        QTest::newRow("ide loop of links") << false << "loop";
        QTest::newRow("programmer loop of links") << true << "loop";
        if (::geteuid() != 0)
            QTest::newRow("ide no read permission") << false << "unreadable";
    }
    void firstShowOfAMapThatCannotBeRead()
    {
        QFETCH(bool, programmer);
        QFETCH(QString, kind);
        Program p;
        p.lcdexe = 1;
        const QString file = p.path(QStringLiteral("map.lcd"));
        QString reason;
        if (kind == QLatin1String("loop")) {
            // A link that names itself exists in the folder, but opening it fails with ELOOP, for
            // the superuser too.
            QVERIFY(QFile::link(file, file));
            reason = QString::fromLocal8Bit(std::strerror(ELOOP));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(10800, char(0x80)));
            f.close();
            // The owner may write but not read, so opening the map fails with EACCES. The
            // temporary folder can still be removed, since that takes rights on the folder and not
            // on the file.
            QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
            reason = QString::fromLocal8Bit(std::strerror(EACCES));
        }
        korvan::writeKey(p.chip, QStringLiteral("lcdfilename"), file);
        korvan::writeKey(p.chip, QStringLiteral("lcdexe"), QStringLiteral("1"));
        std::unique_ptr<LcdGraphWindow> w;
        if (programmer)
            w = std::make_unique<rigdesk::Tplcddisplay>();
        else
            w = std::make_unique<Tplcddisplay>();
        p.bind(*w);
        w->show();
        QCOMPARE(p.prompter.records.size(), 1);
        QCOMPARE(p.prompter.last()->caption, QStringLiteral("file not read"));
        // Only the start of the text is fixed: path, then the system's reason. The reason comes
        // from strerror, as the expected one does, so the check holds in any language setting.
        QVERIFY2(p.prompter.last()->text.startsWith(file + QStringLiteral("\n ") + reason + QStringLiteral(".\n")),
            qPrintable(p.prompter.last()->text));
        QVERIFY(p.prompter.last()->text.contains(QStringLiteral("lcdfilename")));
        QVERIFY(!w->core().assigned(0));
    }
    // Each row sets one bit at one address and names the pair it should drive. For type 4 the
    // segment is the address less 19 and the bit number is the common, so 0x08 at 19 is common 3,
    // segment 0. Where black is false though the bit is set, the option's choice or the IDE's lack
    // of type 61 keeps the pair off.
    void runFollowsTheRam_data()
    {
        QTest::addColumn<bool>("programmer");
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("common");
        QTest::addColumn<int>("segment");
        QTest::addColumn<bool>("black");
        QTest::newRow("4 common 0 seg 0") << false << 4 << 1 << 0 << 19 << 0x01 << 0 << 0 << true;
        QTest::newRow("4 common 3 forced off") << false << 4 << 1 << 0 << 19 << 0x08 << 3 << 0 << false;
        QTest::newRow("61 common 3 forced off") << true << 61 << 1 << 0 << 20 << 0x08 << 3 << 1 << false;
        QTest::newRow("61 common 2 on") << true << 61 << 1 << 0 << 20 << 0x04 << 2 << 1 << true;
        QTest::newRow("48 seg 36 off") << true << 48 << 4 << 1 << 548 << 0x01 << 0 << 36 << false;
        QTest::newRow("48 seg 35 on") << true << 48 << 4 << 1 << 547 << 0x01 << 0 << 35 << true;
        QTest::newRow("61 not in the ide") << false << 61 << 1 << 0 << 20 << 0x04 << 2 << 1 << false;
    }
    void runFollowsTheRam()
    {
        QFETCH(bool, programmer);
        QFETCH(int, chiptype);
        QFETCH(int, option);
        QFETCH(int, choice);
        QFETCH(int, address);
        QFETCH(int, value);
        QFETCH(int, common);
        QFETCH(int, segment);
        QFETCH(bool, black);
        Program p;
        p.chiptype = chiptype;
        std::unique_ptr<LcdGraphWindow> w;
        if (programmer)
            w = std::make_unique<rigdesk::Tplcddisplay>();
        else
            w = std::make_unique<Tplcddisplay>();
        p.bind(*w);
        // The choice is set directly, since the chip node of this test has no option children to
        // read it from.
        w->optionFacts().set(chiptype, option, choice);
        w->core().lcdcommonplane[LcdGraphCore::index(5, 5)] = quint8(common);
        w->core().lcdsegmentplane[LcdGraphCore::index(5, 5)] = quint8(segment);
        w->startlcdgraph();
        QVERIFY(w->timer()->isActive());
        QCOMPARE(w->dotColour(5, 5), QColor(Qt::white));
        p.ram.set(address, value);
        // The tick is called by hand. No event loop runs in this test, so the started timer does
        // not fire by itself, and exactly one decode and repaint lies between the two colour
        // checks.
        w->Timer1Timer();
        QCOMPARE(w->dotColour(5, 5), black ? QColor(Qt::black) : QColor(Qt::white));
        // The editor does nothing while running.
        p.prompter.answerButton(korvan::Prompter::Yes);
        click(*w, "Clear");
        QVERIFY(p.prompter.records.isEmpty());
        click(*w, "Stop");
        QVERIFY(!w->timer()->isActive());
        QCOMPARE(w->core().lcdgraphstate, LcdMode::Draw);
        // Its edit colour: red when it carries the selection (common 0, segment 0), else black.
        QCOMPARE(w->dotColour(5, 5), (common == 0 && segment == 0) ? QColor(Qt::red) : QColor(Qt::black));
    }
    // The first show finds no map and warns once. The file is written only afterwards, so the dot
    // found at the end can come from nothing but the reload.
    void uploadStopsTheRunAndReloadsTheMap()
    {
        Program p;
        const QString file = p.path(QStringLiteral("map.lcd"));
        korvan::writeKey(p.chip, QStringLiteral("lcdfilename"), file);
        rigdesk::Tplcddisplay w;
        p.bind(w);
        w.show();
        QCOMPARE(p.prompter.records.size(), 1); // no map yet
        // Byte 0 becomes the two-plane marker and byte 1 the common of dot 0. That dot's segment
        // byte stays 0x80 and it still counts as assigned, so assignment is judged by the common
        // plane.
        QByteArray two(21601, char(0x80));
        two[0] = char(0xFF);
        two[1] = 0; // dot (0, 0): common 0
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(two);
        f.close();
        w.RunClick();
        QVERIFY(w.timer()->isActive());
        w.reloadForUpload();
        QVERIFY(!w.timer()->isActive());
        QCOMPARE(w.core().lcdgraphstate, LcdMode::Draw);
        QVERIFY(w.core().assigned(0));
        // Still the one warning from the first show: the reload itself opens no box.
        QCOMPARE(p.prompter.records.size(), 1);
    }
};

class TestKeyPadWindow : public QObject {
    Q_OBJECT
private slots:
    // One pad is used throughout, so the order matters: each block starts from the lock state,
    // held keys and port value that the block before it left.
    void keysAndLabels()
    {
        TKeyPad pad;
        QCOMPARE(pad.windowTitle(), QStringLiteral("72-Key Matrix"));
        // Label1 to Label8 show the PA rows from PA7 down, and Label26 to Label33 the PB columns
        // from PB7 down. PA4 is therefore Label4 and PB6 is Label27.
        auto label = [&pad](int n) { return pad.findChild<QLabel*>(QStringLiteral("Label%1").arg(n)); };
        auto button = [&pad](int n) { return pad.findChild<QPushButton*>(QStringLiteral("Button%1").arg(n)); };
        auto isLime = [](QLabel* l) { return l->palette().color(QPalette::Window) == QColor(0, 255, 0); };
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(label(n)->text(), QStringLiteral(" 1 "));
            QCOMPARE(label(n + 25)->text(), QStringLiteral(" Z "));
            QVERIFY(isLime(label(n)));
        }
        QCOMPARE(button(73)->text(), QStringLiteral("UnLock"));
        // The port value is already 0, yet the column labels above still show Z: a new port value
        // takes effect only with refreshkeymatrix().
        QCOMPARE(int(pad.keys().keypadpb.load()), 0);

        // Vss key of PA4, with the right button.
        QTest::mousePress(button(68), Qt::RightButton);
        QCOMPARE(label(4)->text(), QStringLiteral(" 0 "));
        QVERIFY(!isLime(label(4)));
        QTest::mouseRelease(button(68), Qt::RightButton);
        QCOMPARE(label(4)->text(), QStringLiteral(" 1 "));
        QCOMPARE(int(pad.keys().keypadpa.load()), 0xFF);

        // The space bar on a key presses nothing.
        QTest::keyClick(button(12), Qt::Key_Space);
        QCOMPARE(int(pad.keys().keymatrix[3]), 0xFF);

        // Latched Button12 (PA4 x PB6) and the repaint.
        button(73)->click();
        QCOMPARE(button(73)->text(), QStringLiteral("Lock"));
        // This is a press and a release. Only because the pad is latched does the key stay down
        // for the repaints that follow.
        QTest::mouseClick(button(12), Qt::LeftButton);
        pad.refreshkeymatrix(); // keypadpb 0: every column driven low
        QCOMPARE(label(4)->text(), QStringLiteral(" 0 "));
        QCOMPARE(label(27)->text(), QStringLiteral(" 0 "));
        // The columns are the port value rotated right by one bit, so 0x80 becomes 0x40. That
        // makes PB6 high-impedance, and the held Button12 no longer pulls PA4 low, while PB7 stays
        // driven.
        pad.keys().keypadpb = 0x80;
        pad.refreshkeymatrix();
        QCOMPARE(label(4)->text(), QStringLiteral(" 1 "));
        QCOMPARE(label(27)->text(), QStringLiteral(" Z ")); // PB6
        QCOMPARE(label(26)->text(), QStringLiteral(" 0 "));
        // Driving all columns low again puts PA4 back to 0 through the latched key. The 1 seen
        // after unlocking therefore comes from the key being released.
        pad.keys().keypadpb = 0;
        pad.refreshkeymatrix();
        button(73)->click();
        QCOMPARE(button(73)->text(), QStringLiteral("UnLock"));
        QCOMPARE(label(4)->text(), QStringLiteral(" 1 "));
        QCOMPARE(label(27)->text(), QStringLiteral(" 0 ")); // column labels stay
        QCOMPARE(int(pad.keys().keymatrix[3]), 0xFF);
    }
};

// The moc include below is needed because the Q_OBJECT classes are declared in this source file
// and not in a header.
KORVAN_TEST_MAIN(TestLcdGraphWindow, TestKeyPadWindow)
#include "test_targetemu_forms_lcdgraph.moc"
