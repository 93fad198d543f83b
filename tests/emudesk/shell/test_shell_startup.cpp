// The start-up decisions of emudesk without windows: window places, the
// chip's keys, the ICE mode, the menu plans and the whole sequence against a
// recording view on a copy of the demo installation.
#include "emudesk/shell/embedded.h"
#include "emudesk/shell/sourceedit.h"
#include "emudesk/shell/startup.h"
#include "emudesk/state/chipkeys.h"
#include "emudesk/state/windowplaces.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/selectiontree.h"
#include "chipfixture.h"
#include "support/oddfiles.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace emudesk;
using korvan::ScriptedPrompter;
using korvan::Tree;
using korvan::TreeNode;

namespace {

// Records what the start-up asks of the windows.
class RecordingView : public StartupView {
public:
    QStringList calls;
    QString caption;
    QString programText;
    QString programSource;
    bool programTextSet = false;
    ControlChanges changes;
    QList<QPair<int, WindowPlace>> mdiPlaces;
    QList<QPair<int, WindowPlace>> cPlaces;

    void showThenHide(const QStringList& w) override { calls << QStringLiteral("showThenHide:") + w.join(QLatin1Char(',')); }
    void showMainWindow() override { calls << QStringLiteral("showMain"); }
    void maximiseMainWindow() override { calls << QStringLiteral("maximiseMain"); }
    void restoreCWindow(int i, const WindowPlace& p) override { cPlaces.append({i, p}); }
    void restoreMdiWindow(int w, const WindowPlace& p) override
    {
        calls << QStringLiteral("mdi%1").arg(w);
        mdiPlaces.append({w, p});
    }
    void spreadPiledMdiWindows() override { calls << QStringLiteral("spread"); }
    void fitProgramEditor() override { calls << QStringLiteral("fitEditor"); }
    void resizeWindow(const QString& w, int width, int height) override
    {
        calls << QStringLiteral("resize:%1:%2x%3").arg(w).arg(width).arg(height);
    }
    void setMainCaption(const QString& c) override
    {
        caption = c;
        calls << QStringLiteral("caption");
    }
    void setProgramText(const emudesk::EditorSource& source) override
    {
        programText = emudesk::programTextFromBytes(source.bytes);
        programSource = source.path;
        programTextSet = true;
        calls << QStringLiteral("programText");
    }
    void setTraceRamLayout() override { calls << QStringLiteral("traceRam"); }
    void refreshRegisterWindow() override { calls << QStringLiteral("refreshRegister"); }
    void loadCProject() override { calls << QStringLiteral("loadCProject"); }
    void apply(const ControlChanges& c) override { changes += c; }

    // The last change of one kind to one control.
    const ControlChange* last(const QString& window, const QString& control, ControlChange::Kind kind) const
    {
        for (int i = int(changes.size()) - 1; i >= 0; --i) {
            const ControlChange& c = changes.at(i);
            if (c.window == window && c.control == control && c.kind == kind)
                return &changes.at(i);
        }
        return nullptr;
    }
};

} // namespace

class WindowPlacesTest : public QObject {
    Q_OBJECT
private slots:
    void decimalValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "420" << true << 420;
        QTest::newRow("negative") << "-8" << true << -8;
        QTest::newRow("blanks") << " 12 " << true << 12;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("hex") << "$1F" << false << 0;
        QTest::newRow("letters") << "12a" << false << 0;
        QTest::newRow("overflow") << "99999999999" << false << 0;
    }
    void decimalValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto v = decimalValue(text);
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(*v, value);
    }

    void mdiPlaces()
    {
        const QStringList lines = {
            "1", "10", "20", "300", "400",        // program: normal
            "0", "5", "6", "70", "80",            // register: maximised, geometry first
            "2", "x", "y", "z", "w",              // memory: minimised, geometry unused
            "one", "1", "1", "1", "1",            // trace: state not a number
            "1", "0", "0", "0", "50",             // user watch: height 0
        };
        WindowPlace p = mdiWindowPlace(lines, MdiProgram);
        QVERIFY(p.valid && !p.maximise() && !p.minimise());
        QCOMPARE(*p.geometry, (WindowGeometry{10, 20, 300, 400}));
        p = mdiWindowPlace(lines, MdiRegister);
        QVERIFY(p.maximise());
        QCOMPARE(*p.geometry, (WindowGeometry{5, 6, 70, 80}));
        p = mdiWindowPlace(lines, MdiMemory);
        QVERIFY(p.minimise());
        QVERIFY(!p.geometry);
        QVERIFY(!mdiWindowPlace(lines, MdiTrace).valid);
        p = mdiWindowPlace(lines, MdiUserWatch);
        QVERIFY(p.valid);
        QVERIFY(!p.geometry);
        // A short file: the windows past its end are left alone.
        QVERIFY(!mdiWindowPlace(lines.mid(0, 7), MdiMemory).valid);
        QVERIFY(!mdiWindowPlace(QStringList{QString()}, MdiProgram).valid);
    }

    void cWindowPlaces()
    {
        Tree tree;
        QVERIFY(tree.fromBytes("cwin\r\n\ta\r\n\t\tb\r\n\t\t\tlist\r\n"
                       "\t\t\t\tw1\r\n\t\t\t\t\ttrue\r\n\t\t\t\t\t1\r\n\t\t\t\t\t40\r\n\t\t\t\t\t20\r\n\t\t\t\t\t300\r\n\t\t\t\t\t420\r\n"
                       "\t\t\t\tw2\r\n\t\t\t\t\tfalse\r\n\t\t\t\t\t2\r\n"
                       "\t\t\t\tw3\r\n\t\t\t\t\ttrue\r\n\t\t\t\t\t2\r\n"
                       "\t\t\t\tw4\r\n\t\t\t\t\ttrue\r\n\t\t\t\t\tzz\r\n"));
        QCOMPARE(cWindowListNode(tree)->text(), QStringLiteral("list"));
        WindowPlace p = cWindowPlace(tree, 0);
        QVERIFY(p.valid);
        QCOMPARE(*p.geometry, (WindowGeometry{40, 20, 300, 420}));
        QVERIFY(!cWindowPlace(tree, 1).valid);       // not in use
        QVERIFY(cWindowPlace(tree, 2).minimise());   // no geometry needed
        QVERIFY(!cWindowPlace(tree, 3).valid);       // state not a number
        QVERIFY(!cWindowPlace(tree, 4).valid);       // no such window
        // A tree without a fourth node.
        Tree shortTree;
        QVERIFY(shortTree.fromBytes("a\r\n\tb\r\n"));
        QVERIFY(!cWindowListNode(shortTree));
        QVERIFY(!cWindowPlace(shortTree, 0).valid);
    }

    // A window opening over a row of buttons goes down to just below it,
    // made shorter where the screen ends; one that covers nothing, or that
    // would be too short below the row, keeps its place.
    void placeClearOfButtons_data()
    {
        // The row of buttons covers y 110 to 139; the screen is 1366 wide.
        QTest::addColumn<QRect>("window");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("over the row") << QRect(20, 40, 420, 300) << 800 << QRect(20, 144, 420, 300);
        QTest::newRow("on its last pixel") << QRect(20, 139, 420, 300) << 800 << QRect(20, 144, 420, 300);
        QTest::newRow("below it already") << QRect(20, 140, 420, 300) << 800 << QRect(20, 140, 420, 300);
        QTest::newRow("beside it") << QRect(500, 40, 420, 300) << 800 << QRect(500, 40, 420, 300);
        QTest::newRow("cut by the screen's bottom") << QRect(20, 100, 420, 600) << 600 << QRect(20, 144, 420, 456);
        QTest::newRow("too short below it") << QRect(20, 100, 420, 600) << 200 << QRect(20, 100, 420, 600);
    }
    void placeClearOfButtons()
    {
        QFETCH(QRect, window);
        QFETCH(int, screenHeight);
        QFETCH(QRect, placed);
        const QRect row(0, 110, 500, 30);
        const QRect screen(0, 0, 1366, screenHeight);
        QCOMPARE(placeClearOf(window, row, screen), placed);
        // Nothing to keep in sight (the program window not shown).
        QCOMPARE(placeClearOf(window, QRect(), screen), window);
    }

    // A module window's opening as a window manager gives the geometries:
    // at the show nothing is framed yet; then the main window gets its title
    // bar (the buttons go down with it) and the module window gets its frame,
    // which the window manager either hangs below the place asked for or
    // puts around the window where it stands (its top edge going up). At
    // every step the module window ends clear of the buttons; once framed,
    // its own moves are the user's, while a move of the buttons still places
    // it again.
    void moduleWindowOpeningUnderAWindowManager_data()
    {
        QTest::addColumn<bool>("frameGrowsUp");
        QTest::newRow("frame hung below the place asked for") << false;
        QTest::newRow("frame put around the window") << true;
    }
    void moduleWindowOpeningUnderAWindowManager()
    {
        QFETCH(bool, frameGrowsUp);
        const QRect screen(0, 0, 1366, 800);
        const int title = 23; // the window manager's title bar (and a 1-pixel border)
        QRect keep(0, 110, 500, 30);
        // The module window as the window system reports it.
        QRect frame(20, 40, 420, 300);
        QRect client = frame;
        auto report = [&] { return ModuleWindowOpening::Report{frame, client, keep, screen}; };
        // A place the window is moved to: its frame's corner (the client
        // follows inside the frame it has).
        auto moveTo = [&](const std::optional<QRect>& placed) {
            QVERIFY(placed.has_value());
            const QPoint by = placed->topLeft() - frame.topLeft();
            frame = *placed;
            client = QRect(client.topLeft() + by, QSize(client.width(), placed->height() - (frame.height() - client.height())));
        };
        ModuleWindowOpening opening;

        // Shown over the buttons, not framed yet: below them.
        moveTo(opening.shown(report()));
        QCOMPARE(frame.top(), 144);
        QVERIFY(opening.opening());
        // Its own move comes back unframed: nothing more.
        QVERIFY(!opening.moved(report()));

        // The main window framed: the buttons go down by its title bar.
        keep.translate(0, title + 1);
        QVERIFY(frame.intersects(keep));
        moveTo(opening.buttonsMoved(report()));
        QCOMPARE(frame.top(), keep.bottom() + 1 + 4);

        // The module window framed.
        if (frameGrowsUp) {
            frame = QRect(client.left() - 1, client.top() - title - 1, client.width() + 2, client.height() + title + 2);
        } else {
            frame = QRect(frame.topLeft(), QSize(client.width() + 2, client.height() + title + 2));
            client = QRect(frame.left() + 1, frame.top() + title + 1, client.width(), client.height());
        }
        const std::optional<QRect> framed = opening.moved(report());
        QCOMPARE(framed.has_value(), frameGrowsUp);
        if (framed)
            moveTo(framed);
        QVERIFY(!frame.intersects(keep));
        // Framed, but not yet on the screen: the window manager may still
        // place it.
        QVERIFY(opening.opening());
        QVERIFY(!opening.mapped(report()));
        QVERIFY(!opening.opening());

        // The user drags it over the buttons: it stays where it is put.
        frame.moveTop(100);
        client.moveTop(100 + title + 1);
        QVERIFY(!opening.moved(report()));
        // The user moves the main window: the buttons are kept in sight.
        keep.translate(0, 60);
        moveTo(opening.buttonsMoved(report()));
        QCOMPARE(frame.top(), keep.bottom() + 1 + 4);
        QCOMPARE(client.top(), frame.top() + title + 1);
        // A window beside the buttons is left alone.
        frame.moveLeft(600);
        QVERIFY(!opening.buttonsMoved(report()));

        // Shown again later: a new opening. The reports before it is on the
        // screen still carry the frame of its last showing; the window
        // manager then puts it back over the buttons: it goes below them.
        frame.moveTo(20, 40);
        client.moveTo(21, 40 + title + 1);
        moveTo(opening.shown(report()));
        QVERIFY(!opening.moved(report()));
        QVERIFY(opening.opening());
        frame.moveTo(0, keep.top() - 10);
        client.moveTo(1, keep.top() - 10 + title + 1);
        moveTo(opening.moved(report()));
        QCOMPARE(frame.top(), keep.bottom() + 1 + 4);
        QVERIFY(!opening.mapped(report()));
        QVERIFY(!opening.opening());
    }

    // Without a window manager nothing is ever framed: the window is placed
    // at its show, and the program's own moves (and the buttons') place it
    // again.
    void moduleWindowOpeningWithoutAWindowManager()
    {
        const QRect screen(0, 0, 1366, 800);
        QRect keep(0, 110, 500, 30);
        QRect frame(20, 40, 420, 300);
        auto report = [&] { return ModuleWindowOpening::Report{frame, frame, keep, screen}; };
        ModuleWindowOpening opening;
        const std::optional<QRect> placed = opening.shown(report());
        QVERIFY(placed);
        QCOMPARE(placed->top(), 144);
        frame = *placed;
        QVERIFY(!opening.mapped(report()));
        QVERIFY(!opening.moved(report()));
        frame.moveTop(120);
        QCOMPARE(opening.moved(report()).value_or(QRect()).top(), 144);
        frame.moveTop(144);
        keep.translate(0, 100);
        QCOMPARE(opening.buttonsMoved(report()).value_or(QRect()).top(), 244);
    }
};

class ChipKeysTest : public QObject {
    Q_OBJECT
private:
    static void chipWith(Tree& tree, const QList<QPair<QString, QString>>& keys, EmudeskState& state)
    {
        TreeNode* chip = tree.addTop(QStringLiteral("root"))->addChild(QStringLiteral("g"))->addChild(QStringLiteral("kx"));
        chip->addChild(QStringLiteral("select"))->addChild(QStringLiteral("true"));
        for (const auto& [k, v] : keys)
            chip->addChild(k)->addChild(v);
        state.selectedchipnode = chip;
    }

private slots:
    void programPathRule_data()
    {
        QTest::addColumn<QStringList>("keys");   // name, value, name, value ...
        QTest::addColumn<QString>("path");
        QTest::newRow("folder first") << QStringList{"filepath", "D:\\work", "fileload", "E:\\old\\demo.asm"}
                                      << "D:\\work\\demo.asm";
        // A folder that ends with its separator gives no doubled one.
        QTest::newRow("folder with backslash") << QStringList{"filepath", "D:\\work\\", "fileload", "demo.asm"}
                                               << "D:\\work\\demo.asm";
        QTest::newRow("local folder with slash") << QStringList{"filepath", "/home/u/work/", "fileload", "demo.asm"}
                                                 << "/home/u/work/demo.asm";
        QTest::newRow("folder after file") << QStringList{"fileload", "D:\\work\\demo.asm", "filepath", "D:\\work"}
                                           << "\\demo.asm";
        QTest::newRow("local folder") << QStringList{"filepath", "/home/u/work", "fileload", "/x/demo.asm"}
                                      << "/home/u/work/demo.asm";
        QTest::newRow("no fileload") << QStringList{"filepath", "D:\\work"} << "";
        QTest::newRow("last fileload wins") << QStringList{"filepath", "D:\\a", "fileload", "one.asm", "fileload", "two.asm"}
                                            << "D:\\a\\two.asm";
    }
    void programPathRule()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, path);
        QList<QPair<QString, QString>> pairs;
        for (int i = 0; i + 1 < keys.size(); i += 2)
            pairs.append({keys.at(i), keys.at(i + 1)});
        Tree tree;
        EmudeskState state;
        chipWith(tree, pairs, state);
        QVERIFY(readChipKeys(state).isEmpty());
        QCOMPARE(state.programfilepath, path);
        QCOMPARE(state.asmfilepath, path);
    }

    // The folders a path that a key names may be written in: the chip's
    // "filepath" and the loaded program's folder always, the folder of
    // "hexcode file in c" (read for every chip) only in C mode.
    void projectFolders_data()
    {
        QTest::addColumn<QString>("cbutton");
        QTest::addColumn<QString>("target");  // below the test's folder
        QTest::addColumn<bool>("written");
        QTest::newRow("HEX folder, C mode") << "true" << "elsewhere/chex/blink.rom" << true;
        QTest::newRow("HEX folder, no C mode") << "false" << "elsewhere/chex/blink.rom" << false;
        QTest::newRow("HEX folder, no C key") << "" << "elsewhere/chex/blink.rom" << false;
        QTest::newRow("filepath, no C mode") << "false" << "projects/kx/blink.rom" << true;
        QTest::newRow("program folder, no C mode") << "false" << "sources/kx/blink.rom" << true;
        QTest::newRow("program folder, C mode") << "true" << "sources/kx/blink.rom" << true;
        QTest::newRow("elsewhere, C mode") << "true" << "other/blink.rom" << false;
    }
    void projectFolders()
    {
        QFETCH(QString, cbutton);
        QFETCH(QString, target);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char* folder : {"projects/kx", "sources/kx", "elsewhere/chex", "other"})
            QVERIFY(QDir(dir.path()).mkpath(QLatin1String(folder)));
        Tree tree;
        EmudeskState state;
        chipWith(tree,
            {{"filepath", dir.filePath(QStringLiteral("projects/kx"))},
                {"hexcode file in c", dir.filePath(QStringLiteral("elsewhere/chex/blink.hex"))},
                {"clanguage button", cbutton}},
            state);
        readChipKeys(state);
        state.programfilepath = dir.filePath(QStringLiteral("sources/kx/blink.asm"));
        QCOMPARE(state.hexcodefileinctext, dir.filePath(QStringLiteral("elsewhere/chex/blink.hex")));
        const QString why = korvan::dataPathRefusal(dataPath(state, QStringLiteral("fileload"), dir.filePath(target)));
        QVERIFY2(why.isEmpty() == written, qPrintable(why));
        if (!written)
            QVERIFY(why.contains(QStringLiteral("\"fileload\" names a place outside")));
    }

    void numbersThatAreNotNumbers()
    {
        Tree tree;
        EmudeskState state;
        chipWith(tree,
            {{"confirmid", "8x"}, {"lcdexe", ""}, {"bodytype", "two"}, {"cpu8bit", "false"},
                {"fsrseries", "true"}, {"clanguage button", "false"}},
            state);
        state.lcdexevalue = 1;
        const auto bad = readChipKeys(state);
        QCOMPARE(bad.size(), 3);
        QCOMPARE(bad.at(0), qMakePair(QStringLiteral("confirmid"), QStringLiteral("8x")));
        QCOMPARE(bad.at(1), qMakePair(QStringLiteral("lcdexe"), QString()));
        QCOMPARE(bad.at(2), qMakePair(QStringLiteral("bodytype"), QStringLiteral("two")));
        QCOMPARE(state.chiptype, -1);
        QCOMPARE(state.lcdexevalue, 0);
        QVERIFY(!state.startupkeys.bodytypevalid);
        QCOMPARE(state.fsrseriestext, QStringLiteral("true"));
        // A later valid key of the same name wins over a bad one.
        Tree tree2;
        EmudeskState state2;
        chipWith(tree2, {{"confirmid", "abc"}, {"confirmid", "40"}}, state2);
        QVERIFY(readChipKeys(state2).isEmpty());
        QCOMPARE(state2.chiptype, 40);
    }

    // The keys the mask-option bytes are built from, which the programmer may
    // have changed under a running IDE, are taken from "icselect.dat" before
    // the IDE saves or builds: the selected chip's own, never those of
    // another chip that stands at its place in the file now.
    void maskKeysComeOnlyFromTheSameChip_data()
    {
        QTest::addColumn<QString>("there");  // the chip at kf02's place in the file
        QTest::newRow("kf02 itself") << "kf02";
        QTest::newRow("another chip at kf02's place") << "kf03";
    }
    void maskKeysComeOnlyFromTheSameChip()
    {
        QFETCH(QString, there);
        korvan::test::TestInstall inst;
        EmudeskState state;
        ScriptedPrompter prompter;
        korvan::ManualClock clock;
        RecordingView view;
        Startup(state, prompter, clock, view).run();
        QCOMPARE(state.selectedchipnode->text(), QStringLiteral("kf02"));
        const QStringList names = {QStringLiteral("otplock"), QStringLiteral("clock source"), QStringLiteral("clock number")};
        const auto keysOf = [&names](const TreeNode* chip) {
            QStringList values;
            for (const QString& n : names)
                values << korvan::keyValue(chip, n, QStringLiteral("<none>"));
            return values;
        };
        const QStringList before = keysOf(state.selectedchipnode);
        QVERIFY(!before.contains(QStringLiteral("<none>")));

        Tree file;
        QVERIFY(file.load(selectTreePath()));
        TreeNode* chip = korvan::chipAt(file, state.selectedgroupindex, state.selectedchipindex);
        QVERIFY(chip);
        chip->setText(there);
        const QStringList changed = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("9")};
        for (int i = 0; i < names.size(); ++i)
            korvan::keyValueNode(chip, names.at(i))->setText(changed.at(i));
        QVERIFY(korvan::test::saveStateTree(file, selectTreePath()));

        takeSelectionFileChanges(state);
        QCOMPARE(keysOf(state.selectedchipnode), there == QLatin1String("kf02") ? changed : before);
        QCOMPARE(state.selectedchipnode->text(), QStringLiteral("kf02"));
    }

    void iceModes_data()
    {
        QTest::addColumn<QString>("bodytype");
        QTest::addColumn<QString>("cpu8bit");
        QTest::addColumn<int>("mode");
        QTest::newRow("table assembler") << "1" << "false" << int(IceMode::Body8Table);
        QTest::newRow("4-bit") << "2" << "false" << int(IceMode::Body4);
        QTest::newRow("8-bit RISC") << "2" << "true" << int(IceMode::Risc8);
        QTest::newRow("1 with true") << "1" << "true" << int(IceMode::Body8Table);
        QTest::newRow("other body") << "3" << "false" << int(IceMode::Body8Table);
        QTest::newRow("not a number") << "2x" << "false" << int(IceMode::Body8Table);
        QTest::newRow("True") << "2" << "True" << int(IceMode::Body8Table);
    }
    void iceModes()
    {
        QFETCH(QString, bodytype);
        QFETCH(QString, cpu8bit);
        QFETCH(int, mode);
        Tree tree;
        EmudeskState state;
        chipWith(tree, {{"bodytype", bodytype}, {"cpu8bit", cpu8bit}}, state);
        readChipKeys(state);
        chooseIceMode(state);
        QCOMPARE(int(iceMode(state)), mode);
        QCOMPARE(traceRamLayout(IceMode(mode)), mode != int(IceMode::Body8Table));
    }

    void menusByChip_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QString>("touch");
        QTest::addColumn<bool>("touchPad");
        for (int t : {19, 36, 38, 39, 40})
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(t))) << t << "false" << true;
        QTest::newRow("touchprogramon") << 42 << "true" << true;
        QTest::newRow("kf02") << 8 << "false" << false;
        QTest::newRow("True is not true") << 8 << "True" << false;
    }
    void menusByChip()
    {
        QFETCH(int, chiptype);
        QFETCH(QString, touch);
        QFETCH(bool, touchPad);
        const ControlChanges changes = menuChangesByChip(chiptype, touch);
        QStringList names;
        for (const ControlChange& c : changes) {
            QCOMPARE(c.kind, ControlChange::Enabled);
            QCOMPARE(c.flag, !touchPad);
            names << c.control;
        }
        QCOMPARE(names.contains(QStringLiteral("menuview")), !touchPad);
        // The File menu (its Exit the way out) is never switched off.
        QCOMPARE(names.contains(QStringLiteral("menufile")), !touchPad);
        for (const char* n : {"assemblermenu", "menuedit", "menubreakpoint", "menurun", "menuwindow", "menuconfigure"})
            QVERIFY(names.contains(QLatin1String(n)));
        // "OBJ download" follows the tool button, not the chip.
        QVERIFY(!names.contains(QStringLiteral("objdownloadshortkey")));
    }
};

class StartupSequenceTest : public QObject {
    Q_OBJECT
private slots:
    void demoChipStartsCleanly()
    {
        korvan::test::TestInstall inst;
        QVERIFY(inst.isValid());
        EmudeskState state;
        ScriptedPrompter prompter;
        korvan::ManualClock clock;
        RecordingView view;
        Startup(state, prompter, clock, view).run();

        QCOMPARE(prompter.texts(), QStringList());
        QCOMPARE(state.chiptype, 8);
        QCOMPARE(state.selectedgroupindex, 5);
        QCOMPARE(state.selectedchipindex, 1);
        QCOMPARE(state.selectedoptionnode->text(), QStringLiteral("kf02"));
        const QString path = QStringLiteral("c:\\Program Files\\KORVAN ICE\\SAMPLES\\kf02\\kf02.asm");
        QCOMPARE(state.programfilepath, path);
        QCOMPARE(state.maincaption, QStringLiteral("Korvan ICE kf02 V2.0 "));
        QCOMPARE(view.caption, state.maincaption + QLatin1Char('[') + inst.path(QStringLiteral("SAMPLES/kf02/kf02.asm")) + QLatin1Char(']'));
        QCOMPARE(state.programfileloaded, Byte(1));
        QVERIFY(!state.programfilestamp.isEmpty());
        QVERIFY(view.programText.startsWith(QStringLiteral(";kf02 demo program")));
        QVERIFY(!view.programText.contains(QLatin1Char('\r')));
        QCOMPARE(state.icelink.comport, 1);
        QCOMPARE(state.winposedit.lines.size(), kWinPosLines);
        QCOMPARE(int(iceMode(state)), int(IceMode::Body4));
        QCOMPARE(state.flag83fftext, QStringLiteral("false"));
        QCOMPARE(state.touchprogramontext, QStringLiteral("false"));
        QCOMPARE(state.cbuttonready, Byte(1));
        QCOMPARE(clock.nowMs(), qint64(18));

        // The order of the steps that touch windows.
        const QStringList expected = {
            QStringLiteral("showThenHide:passemblerokerror,pversionup,perrorice,pwatch,pwatchcadx"),
            QStringLiteral("showMain"), QStringLiteral("maximiseMain"), QStringLiteral("mdi0"), QStringLiteral("mdi1"),
            QStringLiteral("mdi2"), QStringLiteral("mdi3"), QStringLiteral("mdi4"), QStringLiteral("fitEditor"),
            QStringLiteral("resize:perrorice:750x200"), QStringLiteral("caption"), QStringLiteral("programText"),
            QStringLiteral("caption"), QStringLiteral("traceRam"), QStringLiteral("refreshRegister"),
            // The places again, and the spreading, on the windows as they
            // show after the start.
            QStringLiteral("mdi0"), QStringLiteral("mdi1"), QStringLiteral("mdi2"), QStringLiteral("mdi3"),
            QStringLiteral("mdi4"), QStringLiteral("fitEditor"), QStringLiteral("spread"), QStringLiteral("fitEditor")};
        QCOMPARE(view.calls, expected);
        // Four C windows are kept by the demo file.
        QCOMPARE(view.cPlaces.size(), 4);
        QCOMPARE(*view.cPlaces.at(3).second.geometry, (WindowGeometry{40 + 72, 20 + 72, 300, 420}));

        const ControlChange* v = view.last(win::pversionup, QStringLiteral("iceversionwrite"), ControlChange::Lines);
        QVERIFY(v);
        QCOMPARE(v->lines, defaultVersionRecord());
        QVERIFY(view.last(win::pmainwin, QStringLiteral("menulcd"), ControlChange::Enabled) == nullptr);
        QCOMPARE(view.last(win::pmainwin, QStringLiteral("menufile"), ControlChange::Enabled)->flag, true);
        QCOMPARE(view.last(win::pprogram, QStringLiteral("embeddedbutton"), ControlChange::Visible)->flag, false);
        QCOMPARE(view.last(win::pmainwin, QStringLiteral("buttonbreaksend"), ControlChange::Visible)->flag, false);
    }

    void missingFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tail");
        const QString notFound = QStringLiteral("\n file not found.\n please confirm.\n");
        QTest::newRow("option tree") << "opticselect.dat" << notFound;
        QTest::newRow("status tree") << "systemstatus.dat" << notFound;
        QTest::newRow("window places") << "icwinpos.dat" << notFound;
        QTest::newRow("C window places") << "icwinposinc.dat" << notFound;
        QTest::newRow("selection tree") << "icselect.dat" << notFound;
        QTest::newRow("program") << "SAMPLES/kf02/kf02.asm" << "\n loaded file not found.\n please confirm.\n";
    }
    void missingFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, tail);
        korvan::test::TestInstall inst;
        QVERIFY(QFile::remove(inst.path(file)));
        EmudeskState state;
        ScriptedPrompter prompter;
        korvan::ManualClock clock;
        RecordingView view;
        Startup(state, prompter, clock, view).run();

        // Without the selection tree no chip is read and no program file is
        // named: the one box says what is wrong.
        QCOMPARE(prompter.count(QStringLiteral("box")), 1);
        const auto& r = prompter.records.first();
        QCOMPARE(r.caption, QStringLiteral("open file not found"));
        QCOMPARE(r.icon, korvan::Prompter::Warning);
        QCOMPARE(r.buttons, korvan::Prompter::Buttons(korvan::Prompter::Ok));
        if (file.startsWith(QLatin1String("SAMPLES")))
            QCOMPARE(r.text, inst.path(QStringLiteral("SAMPLES/kf02/kf02.asm")) + tail);
        else
            QCOMPARE(r.text, inst.path(file) + tail);
        QCOMPARE(state.cbuttonready, Byte(1));

        if (file == QLatin1String("icwinpos.dat")) {
            QCOMPARE(state.winposedit.lines, QStringList{QString()});
            QVERIFY(view.mdiPlaces.isEmpty());
        }
        if (file == QLatin1String("icwinposinc.dat"))
            QVERIFY(view.cPlaces.isEmpty());
        if (file == QLatin1String("icselect.dat")) {
            QVERIFY(!state.selectedchipnode);
            QCOMPARE(state.maincaption, QStringLiteral("Korvan ICE  V2.0 "));
            QCOMPARE(state.chiptype, -1);
            QVERIFY(!view.programTextSet);
        }
        if (file.startsWith(QLatin1String("SAMPLES"))) {
            QVERIFY(state.programfilepath.isEmpty());
            QCOMPARE(state.programfileloaded, Byte(0));
            QVERIFY(!view.programTextSet);
        }
    }

    void badValuesAreReportedAndMadeSafe()
    {
        korvan::test::TestInstall inst;
        QVERIFY(emudesk::test::selectChip(inst, 8, [](TreeNode* chip) {
            korvan::writeKey(chip, QStringLiteral("confirmid"), QStringLiteral("eight"));
            korvan::writeKey(chip, QStringLiteral("lcdexe"), QStringLiteral("yes"));
        }));
        inst.write(QStringLiteral("systemstatus.dat"),
            "systemstatus\r\n\ticeopen\r\n\t\t0\r\n\tr1\r\n\t\t0\r\n\tr2\r\n\t\t0\r\n\tcomport\r\n\t\tCOM2\r\n");
        EmudeskState state;
        state.icelink.comport = 1;
        ScriptedPrompter prompter;
        korvan::ManualClock clock;
        RecordingView view;
        Startup(state, prompter, clock, view).run();

        // The chip's keys are judged as the tree is read: one box names the
        // file, the chip and the first key that cannot be taken, and no key
        // of the chip is used.
        QCOMPARE(prompter.count(QStringLiteral("box")), 2);
        for (const auto& r : prompter.records)
            QCOMPARE(r.caption, startuptext::kKeyValueCaption);
        QCOMPARE(prompter.records.at(0).text,
            startuptext::notANumber(inst.path(QStringLiteral("systemstatus.dat")), QStringLiteral("3"), QStringLiteral("COM2")));
        QCOMPARE(prompter.records.at(1).text,
            inst.path(QStringLiteral("icselect.dat"))
                + QStringLiteral("\n the chip kf02: key \"confirmid\" holds \"eight\", which is not a chip type (a whole "
                                 "number from 0 to 93).\n the IDE runs without a chip.\n please correct the key or select a "
                                 "chip in rigdesk.\n"));
        QVERIFY(!state.selectedchipnode);
        QCOMPARE(state.icelink.comport, 1);
        QCOMPARE(state.chiptype, -1);
        QCOMPARE(state.lcdexevalue, 0);
        QCOMPARE(view.last(win::pmainwin, QStringLiteral("menulcd"), ControlChange::Enabled)->flag, false);
    }

    // A chip without its chip type key is told at the start as one whose
    // chip type is wrong: one box, and the IDE runs without a chip.
    void aChipWithoutItsChipTypeIsToldLikeAWrongOne()
    {
        korvan::test::TestInstall inst;
        QVERIFY(emudesk::test::selectChip(inst, 8, [](TreeNode* chip) {
            for (int i = chip->childCount() - 1; i >= 0; --i)
                if (chip->child(i)->text() == QLatin1String("confirmid"))
                    chip->removeChild(i);
        }));
        EmudeskState state;
        ScriptedPrompter prompter;
        korvan::ManualClock clock;
        RecordingView view;
        Startup(state, prompter, clock, view).run();
        QCOMPARE(prompter.texts(),
            QStringList{inst.path(QStringLiteral("icselect.dat"))
                + QStringLiteral("\n the chip kf02 has no key \"confirmid\", its chip type (a whole number from 0 to "
                                 "93).\n the IDE runs without a chip.\n please correct the key or select a chip in "
                                 "rigdesk.\n")});
        QVERIFY(!state.selectedchipnode);
        QCOMPARE(state.chiptype, -1);
    }

    // A selection tree that selects no chip is told once, with the file and
    // what is wrong with it; no chip type is made up (none of the per-chip
    // tables matches) and no program file is looked for.
    void noChipSelected_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<int>("kind");
        QFile demo(korvan::test::demoFolder() + QStringLiteral("/icselect.dat"));
        QVERIFY(demo.open(QIODevice::ReadOnly));
        const QByteArray demoTree = demo.readAll();
        for (const korvan::test::OddTree& odd : korvan::test::oddSelectionTrees(demoTree))
            QTest::newRow(odd.name) << odd.bytes << int(odd.kind);
        QByteArray capitalTrue = demoTree;
        capitalTrue.replace("\t\t\t\ttrue\r\n", "\t\t\t\tTrue\r\n");
        QTest::newRow("a chip reads True") << capitalTrue << int(korvan::test::OddTree::NoChipTrue);
    }

    void noChipSelected()
    {
        QFETCH(QByteArray, tree);
        QFETCH(int, kind);
        korvan::test::TestInstall inst;
        inst.write(QStringLiteral("icselect.dat"), tree);
        EmudeskState state;
        ScriptedPrompter prompter;
        korvan::ManualClock clock;
        RecordingView view;
        Startup(state, prompter, clock, view).run();
        QCOMPARE(prompter.records.size(), 1);
        const QString path = inst.path(QStringLiteral("icselect.dat"));
        const QString text = prompter.records.at(0).text;
        const QString holdsNoChip = path + QStringLiteral("\n holds no chip: it is not a selection tree.\n please confirm.\n");
        const QString noneTrue = startuptext::noChipSelected(path);
        switch (kind) {
        case korvan::test::OddTree::HoldsNoChip:
            QCOMPARE(text, holdsNoChip);
            break;
        case korvan::test::OddTree::NoChipTrue:
            QCOMPARE(text, noneTrue);
            break;
        case korvan::test::OddTree::TooDeep:
            QCOMPARE(prompter.records.at(0).caption, QStringLiteral("file not read"));
            QCOMPARE(text, path + QStringLiteral("\n nested more than 64 levels deep: it is not a tree file.\n please confirm.\n"));
            break;
        case korvan::test::OddTree::NotText:
            QCOMPARE(prompter.records.at(0).caption, QStringLiteral("file not read"));
            QVERIFY2(text.startsWith(path + QStringLiteral("\n line "))
                    && text.endsWith(QStringLiteral(": it is not a selection tree.\n please confirm.\n")),
                qPrintable(text));
            break;
        }
        if (kind == korvan::test::OddTree::HoldsNoChip || kind == korvan::test::OddTree::NoChipTrue)
            QCOMPARE(prompter.records.at(0).caption, startuptext::kNoChipCaption);
        QCOMPARE(state.selectedgroupindex, -1);
        QCOMPARE(state.selectedchipindex, -1);
        QVERIFY(!state.selectedchipnode);
        QCOMPARE(state.chiptype, -1);
        QCOMPARE(state.maincaption, QStringLiteral("Korvan ICE  V2.0 "));
        QVERIFY(state.programfilepath.isEmpty());
        QVERIFY(!view.programTextSet);
        QCOMPARE(state.cbuttonready, Byte(1));
    }

    // A state file that is a named pipe: the start-up goes on at once (it
    // waited in the open for ever), and the box names the file and what it
    // is, as for a missing file.
    void aNamedPipeInAStateFilesPlace_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* f : {"opticselect.dat", "systemstatus.dat", "icwinpos.dat", "icwinposinc.dat", "icselect.dat"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }

    void aNamedPipeInAStateFilesPlace()
    {
        QFETCH(QString, file);
        korvan::test::TestInstall inst;
        korvan::test::FifoInPlace fifo(inst.path(file));
        QVERIFY(fifo.made());
        EmudeskState state;
        ScriptedPrompter prompter;
        korvan::ManualClock clock;
        RecordingView view;
        Startup(state, prompter, clock, view).run();
        QVERIFY(!fifo.fired());
        QCOMPARE(prompter.texts(),
            QStringList{inst.path(file) + QStringLiteral("\n is a named pipe (FIFO), not a regular file.\n please confirm.\n")});
        QCOMPARE(prompter.records.at(0).caption, QStringLiteral("open file not found"));
        QCOMPARE(state.cbuttonready, Byte(1));
    }

    void cModeAndEmbedded()
    {
        // The C-mode demo chip: its program path is kept, the editor emptied
        // and the C project loaded.
        {
            korvan::test::TestInstall inst;
            QVERIFY(emudesk::test::selectChip(inst, 73));
            EmudeskState state;
            ScriptedPrompter prompter;
            korvan::ManualClock clock;
            RecordingView view;
            Startup(state, prompter, clock, view).run();
            QCOMPARE(prompter.texts(), QStringList());
            QVERIFY(view.calls.contains(QStringLiteral("loadCProject")));
            QCOMPARE(view.programText, QString());
            QVERIFY(state.programfilepath.endsWith(QStringLiteral("ka08.asm")));
            QCOMPARE(int(iceMode(state)), int(IceMode::Risc8));
            QCOMPARE(view.last(win::pprogram, QStringLiteral("clanguagebutton"), ControlChange::Visible)->flag, true);
        }
        // The embedded demo chip.
        {
            korvan::test::TestInstall inst;
            QVERIFY(emudesk::test::selectChip(inst, 49));
            EmudeskState state;
            ScriptedPrompter prompter;
            korvan::ManualClock clock;
            RecordingView view;
            Startup(state, prompter, clock, view).run();
            QCOMPARE(prompter.texts(), QStringList());
            QCOMPARE(state.embeddedobjloaded, Byte(1));
            QCOMPARE(state.embeddedsourcelines.size(), 2);
            QVERIFY(state.embeddedsourcelines.at(1).startsWith(QStringLiteral("@1F00  8C01")));
            QCOMPARE(view.last(win::pembeddedselect, QString(), ControlChange::Text)->text,
                QStringLiteral("embedded select  ") + inst.path(QStringLiteral("SAMPLES/kp04embedded/embedded.obj")));
            QVERIFY(!view.calls.contains(QStringLiteral("loadCProject")));
        }
    }
};

KORVAN_TEST_MAIN(WindowPlacesTest, ChipKeysTest, StartupSequenceTest)
#include "test_shell_startup.moc"
