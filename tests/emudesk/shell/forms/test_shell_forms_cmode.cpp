// The C-language mode in a whole emudesk on the demo's C project (chip ka08,
// the project "blink" in SAMPLES\chex) against the simulated board in this
// process: the project load at start-up and its warnings for missing or
// inconsistent files, the module windows, the stop shown on its C line after
// Reset, Go and the C-line step, breakpoints set from C lines and from the
// listing, the C button, the C options, C program and C file windows, the
// reload of a changed HEX file and the HEX import. Time is ProgramClock
// (each thread's bound counts its own sleeps); controls are found by their
// object names.
#include "emudesk/debugwin/breakpoints.h"
#include "emudesk/debugwin/cproject.h"
#include "emudesk/debugwin/forms/breakpointsui.h"
#include "emudesk/debugwin/stopline.h"
#include "emudesk/shell/chipfixture.h"
#include "emudesk/shell/forms/deskrun.h"
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/cmodeui.h"

#include "support/damagedtrees.h"
#include "support/keyboard.h"
#include "support/manualclock.h"
#include "support/programclock.h"
#include "shared/forms/finddialog.h"
#include "support/scriptedprompter.h"
#include "shared/forms/textview.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/boardports.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

using namespace emudesk;
using boardsim::BoardMode;
using boardsim::BoardModel;
using boardsim::Faults;
using korvan::ScriptedPrompter;

namespace {

const QString kProject = QStringLiteral("c:\\Program Files\\KORVAN ICE\\SAMPLES\\chex\\");
const int kKa08 = 73;

QString windowsPath(const char* name)
{
    return kProject + QLatin1String(name);
}

QStringList hexFrames(const BoardModel& board)
{
    QStringList out;
    for (const QByteArray& f : board.frames())
        out.append(BoardModel::hex(f));
    return out;
}

QStringList emptySlots()
{
    QStringList out;
    for (int s = 0; s < 8; ++s)
        out << QStringLiteral("%1 00 00 FF FF").arg(8 + s, 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

struct CDesk {
    CDesk() : boards(BoardMode::Normal), board(boards.shared(1)) {}
    ~CDesk()
    {
        if (desk) {
            desk->state.runcontrol->abandonruns();
            settle();
        }
    }
    // Starts emudesk on ka08; edit may change its keys first.
    void start(const std::function<void(korvan::TreeNode*)>& edit = {})
    {
        QVERIFY(test::selectChip(inst, kKa08, edit));
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        QVERIFY(desk->pmainwin->startupDone());
        desk->pmainwin->systemtimer()->stop();
        settle();
    }
    // The C options window, opened by the program window's button.
    Tpcconfigure* openOptions() const
    {
        desk->pprogram->findChild<QPushButton*>(QStringLiteral("optionincbutton"))->click();
        return desk->pcconfigure;
    }
    QString file(const char* name) const { return inst.path(QStringLiteral("SAMPLES/chex/") + QLatin1String(name)); }
    QStringList lines(const char* name) const
    {
        QStringList l;
        KORVAN_EXPECT(korvan::readTextLines(file(name), l));
        return l;
    }
    EmudeskState& state() const { return desk->state; }
    QAction* item(const char* name) const { return desk->pmainwin->item(QLatin1String(name)); }
    CModuleWindow* cform(int k) const { return qobject_cast<CModuleWindow*>(desk->cform(k)); }
    QListWidget* listing() const { return desk->pprogram->debuglistbox(); }
    QStringList listLines(const QListWidget* l) const
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    int listingLineOf(const QString& address) const
    {
        return findstopline(ListingModel(listLines(listing())), ListingKind::CText, address);
    }
    QStringList okerror() const { return desk->passemblerokerror->lines(); }
    QStringList captions() const
    {
        QStringList out;
        for (const auto& r : prompter.records)
            out << r.caption;
        return out;
    }
    void settle() { emudesk::test::waitCommandsEnded(*desk); }
    void reset()
    {
        item("menureset")->trigger();
        settle();
        QCOMPARE(state().resetdone.load(), 1);
    }
    void go()
    {
        item("menugo")->trigger();
        QVERIFY(korvan::test::waitUntil([this] { return board->targetRunning() && item("menustop")->isEnabled(); }));
    }
    // A click on the check box of line `line` in module window k, then the
    // busy period's five timer ticks.
    void clickCheck(int k, int line)
    {
        QListWidget* l = cform(k)->linelist();
        QStyleOptionViewItem opt;
        opt.initFrom(l);
        opt.rect = l->visualItemRect(l->item(line));
        opt.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = l->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, l);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, box.center());
        settle();
        for (int i = 0; i < 5; ++i)
            desk->cmodeui->cformtimergoTimer(k);
        QVERIFY(l->isEnabled());
    }
    void clickListing(int line) { test::clickListingLine(*desk, line); }
    // The text selected in module window k's editor.
    QString selected(int k) const { return cform(k)->sourceedit()->textCursor().selectedText(); }
    // A key pressed where the keyboard is, and what it started run to its
    // end (not Go's, which runs until the target stops); false when no
    // window has the keyboard.
    bool pressKey(Qt::Key key)
    {
        if (!korvan::test::pressKey(key))
            return false;
        if (key != Qt::Key_F7)
            settle();
        return true;
    }
    // The board's frames equal to frame (hex text).
    int frames(const char* frame) const
    {
        int n = 0;
        for (const QString& f : hexFrames(*board))
            n += f == QLatin1String(frame);
        return n;
    }

    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<BoardModel> board;
    std::unique_ptr<Emudesk> desk;
};

} // namespace

class CModeStartupTest : public QObject {
    Q_OBJECT
private slots:
    // The demo's C chip opens its project: the listing, the HEX file, the C
    // program, the three module windows with their sources, the C options;
    // the search for main shows main.c; the empty breakpoints go to the board.
    void demoProjectOpens()
    {
        CDesk d;
        d.start();
        QCOMPARE(d.prompter.records.size(), 0);
        const EmudeskState& s = d.state();
        QCOMPARE(s.cprojectok, Byte(1));
        QCOMPARE(s.assembleok.load(), 1);
        QCOMPARE(s.clanguagemode, Byte(0));
        QCOMPARE(s.cmoduleslots.cmodulecount, 3);
        QVERIFY(d.desk->pprogram->cmode());

        QCOMPARE(d.listLines(d.listing()), d.lines("blink.txt"));
        // The compiler's module paths are shown as the local paths they
        // name (the lines keep them as the listing has them).
        const QListWidgetItem* header = d.listing()->item(2);
        QVERIFY(header->text().startsWith(QStringLiteral("---  c:\\Program Files\\KORVAN ICE\\")));
        const auto* delegate = qobject_cast<const QStyledItemDelegate*>(d.listing()->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->displayText(header->text(), QLocale()).left(5 + d.file("main.c").size()),
            QStringLiteral("---  ") + d.file("main.c"));
        QCOMPARE(d.listLines(d.desk->pcprogram->cprogrameditbox()), d.lines("blink.pro"));
        QCOMPARE(d.desk->pchex->hexdownloadwrite()->toPlainText(), d.lines("blink.hex").join('\n'));
        QCOMPARE(d.desk->pchex->windowTitle(), QStringLiteral("hex file  ") + d.file("blink.hex"));
        QCOMPARE(d.desk->pprogram->windowTitle(),
            QStringLiteral("hex file ") + d.file("blink.hex") + QStringLiteral(" in the hex download form"));

        const char* modules[] = {"main.c", "led.c", "delay.c"};
        for (int k = 0; k < 3; ++k) {
            CModuleWindow* w = d.cform(k);
            QCOMPARE(w->windowTitle(), d.file(modules[k]));
            const QStringList expanded = expandctabs(d.lines(modules[k]), 3);
            QCOMPARE(d.listLines(w->linelist()), expanded);
            QCOMPARE(w->sourceedit()->toPlainText(), expanded.join('\n'));
            QVERIFY(w->linelist()->item(0)->flags().testFlag(Qt::ItemIsUserCheckable));
        }
        QCOMPARE(d.listLines(d.desk->pcmodule->cfilenamebox()),
            QStringList({windowsPath("main.c"), windowsPath("led.c"), windowsPath("delay.c")}));
        QCOMPARE(d.desk->pcmodule->cfilenamebox()->selectedItems().size(), 3);
        // The modules reach their windows without a transfer file in the
        // installation folder.
        QVERIFY(!QFileInfo::exists(d.inst.path(QStringLiteral("ctemp.dat"))));

        // main( is in main.c: its window is shown, the caret on main's line.
        QVERIFY(d.cform(0)->isVisible());
        QVERIFY(!d.cform(1)->isVisible());
        QCOMPARE(d.cform(0)->sourceedit()->textCursor().block().text(), QStringLiteral("void main(void)"));

        Tpcconfigure* options = d.desk->pcconfigure;
        QCOMPARE(options->listfileoptionsIndex(), 1);
        QCOMPARE(options->ctabcombobox()->currentText(), QStringLiteral("3"));
        QVERIFY(options->txtdisplaywhenrunbutton()->isChecked());
        QVERIFY(options->prodisplaywhenrunbutton()->isChecked());
        QVERIFY(!options->standardcincludedbutton()->isChecked());
        QCOMPARE(options->startedit(0)->text(), QStringLiteral("0020"));
        QCOMPARE(options->endedit(0)->text(), QStringLiteral("0023"));
        QVERIFY(s.dataromranges[0].inuse && s.dataromranges[0].first == 0x20 && s.dataromranges[0].last == 0x23);
        QVERIFY(!s.dataromranges[1].inuse);

        QCOMPARE(hexFrames(*d.board), emptySlots());
        QVERIFY(!d.item("menugo")->isEnabled());
        QVERIFY(d.item("menureset")->isEnabled());
    }

    // Missing or inconsistent project files: each gives its warning (the
    // file's path and the case's caption) and loads what the rest allows.
    void missingFiles()
    {
        struct Case {
            const char* name;
            const char* remove;        // file of the project removed
            const char* caption;       // the warning box
            const char* tail;
            int cprojectok;
            int modules;               // modules loaded
            bool listing;              // the listing loaded
        };
        const Case cases[] = {
            {"hex", "blink.hex", "open hex file not found", "\n hex file not found.\n please confirm.\n", 0, 0, false},
            {"name tree", "blinknametree.dat", "open name tree file not found",
                "\n  name tree file not found.\n please confirm.\n", 0, 0, true},
            {"text listing", "blink.txt", "open file not found", "\n file not found.\n please confirm.\n", 1, 0,
                false},
            {"program", "blink.pro", "open assembler program file from c not found",
                "\n file not found.\n please confirm.\n", 1, 3, true},
            {"file-name tree", "blinkcfilenametree.dat", "open c file name tree not found",
                "\n file not found.\n please confirm.\n", 1, 0, true},
        };
        for (const Case& c : cases) {
            CDesk d;
            QVERIFY(QFile::remove(d.file(c.remove)));
            d.start();
            const QString path = d.file(c.remove);
            QVERIFY2(!d.prompter.records.isEmpty(), c.name);
            const auto& box = d.prompter.records.first();
            QCOMPARE(box.caption, QLatin1String(c.caption));
            QCOMPARE(box.text, path + QLatin1String(c.tail));
            QCOMPARE(box.icon, korvan::Prompter::Warning);
            QCOMPARE(int(d.state().cprojectok), c.cprojectok);
            QCOMPARE(d.state().cmoduleslots.cmodulecount, c.modules);
            QCOMPARE(d.listing()->count() > 0, c.listing);
            if (QLatin1String(c.remove) == QLatin1String("blink.hex")) {
                // Nothing else of the project is touched.
                QCOMPARE(d.prompter.records.size(), 1);
                QCOMPARE(d.desk->pcprogram->cprogrameditbox()->count(), 0);
            } else if (QLatin1String(c.remove) == QLatin1String("blinknametree.dat")) {
                // The standard-library names still load; the C program and the
                // modules do not.
                QCOMPARE(d.prompter.records.size(), 1);
                QVERIFY(!d.state().csourcestandardtree.isEmpty());
                QCOMPARE(d.desk->pcprogram->cprogrameditbox()->count(), 0);
            } else if (QLatin1String(c.remove) == QLatin1String("blink.txt")) {
                QCOMPARE(d.state().clistmissing, 1);
                // Nothing to collect: no module holds main(.
                QCOMPARE(d.okerror(), QStringList({ctext::mainNotFound}));
            } else if (QLatin1String(c.remove) == QLatin1String("blink.pro")) {
                QCOMPARE(d.state().cprogrammissing, Byte(1));
            } else {
                QCOMPARE(d.state().cfilenametreemissing, Byte(1));
                // "M" does nothing without the tree.
                d.desk->pprogram->findChild<QPushButton*>(QStringLiteral("moduleincbutton"))->click();
                QVERIFY(!d.desk->pcmodule->isVisible());
            }
        }
    }

    // The C project's trees (the name tree, the C file-name tree, the
    // standard library's names) damaged in every form a file may take, and
    // in every way their readers look at them (a second root, a node nested
    // two levels down, cut, emptied, UTF-16): the start-up tells the file in
    // one box as what it is (damaged, with what is wrong, never "not
    // found") and loads none of it, and nothing the program holds of it is
    // written over it, at the exit either.
    void damagedProjectTreesAreToldAndNeverWritten_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("form");        // a TreeForm; -1: the bytes of "damage"
        QTest::addColumn<QByteArray>("damage");
        using korvan::test::TreeForm;
        for (const char* file : {"SAMPLES/chex/blinknametree.dat", "SAMPLES/chex/blinkcfilenametree.dat",
                 "csourcefilenametree.dat"}) {
            const bool standard = QLatin1String(file) == QLatin1String("csourcefilenametree.dat");
            for (const korvan::test::TreeFormRow& row : korvan::test::treeForms()) {
                // What every reader takes, and (for the standard library's
                // names, a list read and never written) a shorter list.
                if (korvan::test::harmlessForm(row.form) || row.form == TreeForm::LinkToNowhere
                    || (standard && (row.form == TreeForm::CutInTheMiddle || row.form == TreeForm::LastLineCut)))
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(file), QLatin1String(row.name))))
                    << QString::fromLatin1(file) << int(row.form) << QByteArray();
            }
            QByteArray good;
            QVERIFY(korvan::readFileBytes(korvan::test::demoFolder() + QLatin1Char('/') + QLatin1String(file), good));
            QByteArray jump = good;
            jump.insert(good.indexOf("\r\n\t\t\t") + 2, "\t\t");
            QByteArray utf16("\xFF\xFE");
            for (char c : good)
                utf16 += QByteArray(1, c) + '\0';
            const std::pair<const char*, QByteArray> damages[] = {{"a second root", good + "root\r\n"},
                {"a node two levels down", jump}, {"UTF-16", utf16}, {"a line of 1 MB", good + QByteArray(1 << 20, 'x')}};
            for (const auto& [name, bytes] : damages)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(file), QLatin1String(name))))
                    << QString::fromLatin1(file) << -1 << bytes;
        }
    }
    void damagedProjectTreesAreToldAndNeverWritten()
    {
        QFETCH(QString, file);
        QFETCH(int, form);
        QFETCH(QByteArray, damage);
        using korvan::test::TreeForm;
        const korvan::TreeKind& kind = file.endsWith(QLatin1String("cfilenametree.dat")) ? korvan::treekinds::cFileNameTree
            : file.endsWith(QLatin1String("blinknametree.dat"))                         ? korvan::treekinds::cNameTree
                                                                                        : korvan::treekinds::cStandardTree;
        CDesk d;
        const QString path = d.inst.path(file);
        QByteArray good;
        QVERIFY(korvan::readFileBytes(path, good));
        std::unique_ptr<korvan::test::FifoInPlace> fifo;
        if (form >= 0)
            fifo = korvan::test::makeTreeForm(TreeForm(form), path, good, kind, d.inst.path(QStringLiteral("outside.dat")));
        else
            QVERIFY(korvan::saveFileAtomic(path, damage));
        const QByteArray before = korvan::test::treeFormState(path);
        d.start();
        const int cprojectok = d.state().cprojectok;
        const int treemissing = d.state().cfilenametreemissing;
        const int modules = d.state().cmoduleslots.cmodulecount;
        // The exit writes what the program wrote back of it.
        d.item("menuexit")->trigger();
        d.settle();
        QVERIFY(!fifo || !fifo->fired());
        QCOMPARE(korvan::test::treeFormState(path), before);

        QCOMPARE(d.prompter.records.size(), 1);
        const auto& box = d.prompter.records.first();
        const bool noFile = form >= 0 && korvan::test::noFileForm(TreeForm(form));
        QVERIFY2(box.text.startsWith(path + QStringLiteral("\n ")), qPrintable(box.text));
        QVERIFY2(!box.text.contains(QStringLiteral("not found")), qPrintable(box.text));
        if (noFile) {
            QCOMPARE(box.caption, QStringLiteral("open file not found"));
            QVERIFY2(box.text.startsWith(path + QStringLiteral("\n is a ")), qPrintable(box.text));
        } else {
            QCOMPARE(box.caption, QStringLiteral("file not read"));
            QVERIFY2(box.text.endsWith(QStringLiteral(": it is not %1.\n please confirm.\n").arg(QLatin1String(kind.what))),
                qPrintable(box.text));
        }
        // Nothing of it is taken: a name tree refused ends the project's
        // load, a file-name tree refused loads no module.
        if (&kind == &korvan::treekinds::cNameTree)
            QCOMPARE(cprojectok, 0);
        if (&kind == &korvan::treekinds::cFileNameTree) {
            QCOMPARE(treemissing, 1);
            QCOMPARE(modules, 0);
        }
    }

    // The project's HEX file with a data letter changed after the compiler
    // wrote it (its record's checksum no longer fits): the start-up and the
    // reload after an outside change refuse it with one box naming the file
    // and the line. The start loads no C project from it; the reload keeps
    // what the window showed.
    void damagedHexFileIsNotTaken()
    {
        const auto damage = [](const QString& path) {
            QStringList lines;
            QVERIFY(korvan::readTextLines(path, lines));
            QString& record = lines[0];
            record[9] = record.at(9) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
            QVERIFY(korvan::writeTextLines(path, lines));
        };
        {
            CDesk d;
            damage(d.file("blink.hex"));
            QStringList lines;
            QVERIFY(korvan::readTextLines(d.file("blink.hex"), lines));
            d.start();
            QCOMPARE(d.captions(), QStringList{QStringLiteral("hex file refused")});
            QVERIFY2(d.prompter.records.first().text.startsWith(
                         d.file("blink.hex") + QStringLiteral("\n Line 1 of the HEX file, \"") + lines.first()
                         + QStringLiteral("\", check sum wrong: ")),
                qPrintable(d.prompter.records.first().text));
            QVERIFY(d.prompter.records.first().text.endsWith(QStringLiteral("\n the file is not loaded.\n")));
            QCOMPARE(int(d.state().cprojectok), 0);
            QCOMPARE(d.state().cmoduleslots.cmodulecount, 0);
            QVERIFY(!d.desk->pchex->hexdownloadwrite()->toPlainText().contains(lines.first()));
        }
        CDesk d;
        d.start();
        QVERIFY(d.prompter.records.isEmpty());
        const QString shown = d.desk->pchex->hexdownloadwrite()->toPlainText();
        damage(d.file("blink.hex"));
        d.state().hooks.reloadhexfile();
        d.settle();
        QCOMPARE(d.captions(), QStringList{QStringLiteral("hex file refused")});
        QCOMPARE(d.desk->pchex->hexdownloadwrite()->toPlainText(), shown);
    }

    // The project's texts with an accented comment, in UTF-8 or in Latin-1:
    // the module window (its line box and its editor), the listing and the
    // C program window show it as the editor shows a source.
    void accentedTextsShowAsTheEditorShowsThem_data()
    {
        QTest::addColumn<QByteArray>("accented");
        QTest::newRow("UTF-8") << QByteArray("incr\xC3\xA9ment \xC3\xA0 chaque pas");
        QTest::newRow("Latin-1") << QByteArray("incr\xE9ment \xE0 chaque pas");
    }
    void accentedTextsShowAsTheEditorShowsThem()
    {
        QFETCH(QByteArray, accented);
        const QString shown = QStringLiteral("incrément à chaque pas");
        CDesk d;
        const auto put = [&d](const char* name, const QByteArray& from, const QByteArray& to) {
            QByteArray bytes;
            QVERIFY(korvan::readFileBytes(d.file(name), bytes));
            QVERIFY(bytes.contains(from));
            QVERIFY(korvan::saveFileAtomic(d.file(name), bytes.replace(from, to)));
        };
        const QByteArray comment = "the LED on port B steps on every pass";
        put("main.c", comment, accented);
        put("blink.txt", comment, accented);
        put("blink.pro", "the assembler program", accented);
        d.start();
        QVERIFY(d.cform(0)->linelist()->item(0)->text().contains(shown));
        QVERIFY(d.cform(0)->sourceedit()->document()->firstBlock().text().contains(shown));
        QVERIFY(d.listing()->item(3)->text().contains(shown));
        QVERIFY(d.desk->pcprogram->cprogrameditbox()->item(0)->text().contains(shown));
    }

    // A module file missing: its box once, the other two windows loaded; the
    // C file window lists all three and opens only the loaded ones; a stop in
    // the missing module names no window.
    void missingModule()
    {
        CDesk d;
        QVERIFY(QFile::remove(d.file("led.c")));
        d.start();
        QCOMPARE(d.captions(), QStringList({ctext::moduleCaption}));
        QCOMPARE(d.prompter.records.first().text, d.file("led.c") + ctext::fileTail);
        QCOMPARE(d.state().clanguagemode, Byte(0));
        QCOMPARE(d.state().cmoduleslots.cmodulecount, 3);
        QCOMPARE(d.cform(1)->linelist()->count(), 0);
        QCOMPARE(d.cform(2)->windowTitle(), d.file("delay.c"));
        d.cform(0)->hide();
        QPushButton* m = d.desk->pprogram->findChild<QPushButton*>(QStringLiteral("moduleincbutton"));
        m->click();
        QVERIFY(d.desk->pcmodule->isVisible());
        d.desk->pcmodule->pcmodulevisiblemenu()->trigger();
        QVERIFY(d.cform(0)->isVisible() && !d.cform(1)->isVisible() && d.cform(2)->isVisible());
        QVERIFY(!d.desk->pcmodule->isVisible());
        // "deselect all", then "open": nothing shown, the window hidden.
        d.cform(0)->hide();
        d.cform(2)->hide();
        m->click();
        d.desk->pcmodule->findChild<QPushButton*>(QStringLiteral("deselect"))->click();
        QVERIFY(d.desk->pcmodule->cfilenamebox()->selectedItems().isEmpty());
        d.desk->pcmodule->pcmodulevisiblemenu()->trigger();
        QVERIFY(!d.cform(0)->isVisible() && !d.cform(2)->isVisible() && !d.desk->pcmodule->isVisible());
        d.desk->pcmodule->findChild<QPushButton*>(QStringLiteral("selectall"))->click();
        QCOMPARE(d.desk->pcmodule->cfilenamebox()->selectedItems().size(), 3);

        d.reset();
        d.go();
        d.board->stopTarget(0x000A); // led_step
        d.settle();
        QCOMPARE(d.state().stopprogramcounter.load(), 0x000A);
        QCOMPARE(d.okerror(), QStringList({ctext::runningNotFound}));
    }

    // An inconsistent text listing: a module header one character short.
    void brokenHeader()
    {
        CDesk d;
        QStringList txt = d.lines("blink.txt");
        for (QString& line : txt)
            if (line.startsWith(QLatin1String("---  ")) && line.contains(QLatin1String("led.c")))
                line.chop(1);
        QVERIFY(korvan::writeTextLines(d.file("blink.txt"), txt));
        d.start();
        QCOMPARE(d.state().cmoduleslots.cmodulecount, 2);
        QCOMPARE(d.okerror(), QStringList({ctext::headerNotFound}));
        QCOMPARE(d.cform(1)->windowTitle(), d.file("delay.c"));
    }

    // With "option in c" 0 the list listing is shown and no module is
    // collected; no breakpoint clear goes out at start-up.
    void listFormat()
    {
        CDesk d;
        d.start([](korvan::TreeNode* chip) { korvan::writeKey(chip, QStringLiteral("option in c"), QStringLiteral("0")); });
        QCOMPARE(d.listLines(d.listing()), d.lines("blink.lst"));
        QCOMPARE(d.state().clanguagemode, Byte(1));
        QCOMPARE(d.state().cmoduleslots.cmodulecount, 0);
        QCOMPARE(d.desk->pcconfigure->listfileoptionsIndex(), 0);
        QVERIFY(d.board->frames().isEmpty());
        // The stop display takes the list listing's columns.
        d.reset();
        const QStringList lst = d.listLines(d.listing());
        int zero = -1;
        for (int i = 0; i < lst.size() && zero < 0; ++i)
            if (lst.at(i).mid(8, 4) == QLatin1String("0000"))
                zero = i;
        QVERIFY(zero > 0);
        QCOMPARE(d.state().stoplineindex, zero);
    }
};

class CModeRunTest : public QObject {
    Q_OBJECT
private slots:
    // Reset stops at 0, main's first line: the module window marks it and
    // selects its text, the C program window and the listing show it.
    void resetShowsMain()
    {
        CDesk d;
        d.start();
        d.reset();
        QCOMPARE(d.cform(0)->linelist()->currentRow(), 3);
        QCOMPARE(d.selected(0), QStringLiteral("void main(void)"));
        QCOMPARE(d.state().stoplineindex, d.listingLineOf(QStringLiteral("0000")));
        QListWidget* pro = d.desk->pcprogram->cprogrameditbox();
        QCOMPARE(pro->selectedItems().size(), 1);
        QCOMPARE(pro->selectedItems().first()->text().mid(9, 4), QStringLiteral("0000"));
        QVERIFY(d.desk->pprogram->csinglestep()->isVisible());
        QVERIFY(d.desk->pprogram->csinglestep()->isEnabled());
        // A click in the C program window ("P" shows it) keeps only the stop
        // line selected.
        d.desk->pprogram->findChild<QPushButton*>(QStringLiteral("programincbutton"))->click();
        QVERIFY(d.desk->pcprogram->isVisible());
        QTest::mouseClick(pro->viewport(), Qt::LeftButton, {}, pro->visualItemRect(pro->item(2)).center());
        QCoreApplication::processEvents();
        QCOMPARE(pro->selectedItems().size(), 1);
        QCOMPARE(pro->selectedItems().first()->text().mid(9, 4), QStringLiteral("0000"));
    }

    // The C-line step is shut while a run goes, Go's and Trace Go's: its
    // button and its key are off from the run's start to its stop, and open
    // again after it. A Stop the board does not take leaves the target
    // running with the line given back: the step stays shut (only Stop and
    // Reset open) until a Stop the board takes.
    void cLineStepShutWhileARunGoes_data()
    {
        QTest::addColumn<QString>("run");
        QTest::newRow("Go") << "menugo";
        QTest::newRow("Trace Go") << "menuruntostop";
    }
    void cLineStepShutWhileARunGoes()
    {
        QFETCH(QString, run);
        CDesk d;
        d.start();
        d.reset();
        QPushButton* step = d.desk->pprogram->csinglestep();
        QAction* key = d.desk->pprogram->csinglestepaction();
        QVERIFY(step->isEnabled() && key->isEnabled());
        d.item(qPrintable(run))->trigger();
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->targetRunning() && d.item("menustop")->isEnabled(); }));
        QVERIFY(!step->isEnabled());
        QVERIFY(!key->isEnabled());
        d.item("menustop")->trigger();
        d.settle();
        QVERIFY(!d.board->targetRunning());
        QVERIFY(step->isEnabled());
        QVERIFY(key->isEnabled());

        d.item(qPrintable(run))->trigger();
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->targetRunning() && d.item("menustop")->isEnabled(); }));
        Faults silent;
        silent.noAnswer = true;
        d.board->setFaults(silent);
        d.item("menustop")->trigger();
        d.settle();
        QVERIFY(d.board->targetRunning());
        QVERIFY(d.item("menustop")->isEnabled());
        QVERIFY(!step->isEnabled());
        QVERIFY(!key->isEnabled());
        d.board->setFaults({});
        d.item("menustop")->trigger();
        d.settle();
        QVERIFY(!d.board->targetRunning());
        QVERIFY(step->isEnabled());
        QVERIFY(key->isEnabled());
    }

    // A check on a C line sets the breakpoint at the address the listing
    // gives; Go stops there and the stop shows on that C line; a stop in
    // another module moves the marks; unchecking clears the breakpoint.
    void cLineBreakpoints()
    {
        CDesk d;
        d.start();
        d.reset();
        d.board->clearTranscript();

        d.clickCheck(0, 7); // main.c line 8: led_step();
        QCOMPARE(hexFrames(*d.board), QStringList({"08 02 00 00 00"}));
        QCOMPARE(d.board->breakpoint(0).address, quint16(0x0002));
        QVERIFY(d.cform(0)->lineChecked(7));
        const BreakpointSlot& slot = d.state().breakpointtable[0];
        QCOMPARE(slot.addresstext, QStringLiteral("0002"));
        QCOMPARE(slot.listingline, d.listingLineOf(QStringLiteral("0002")));
        QVERIFY(d.listing()->item(slot.listingline)->isSelected());
        QCOMPARE(d.desk->breakpoints->core().send.cbreakpointmark[0].marked, Byte(1));
        QCOMPARE(d.desk->ppasscount->findChild<QLineEdit*>(QStringLiteral("oneaddress"))->text(), QStringLiteral("0002"));

        d.clickCheck(1, 13); // led.c line 14: step++;
        QCOMPARE(d.board->breakpoint(1).address, quint16(0x000A));

        d.go();
        QVERIFY(d.board->hitBreakpoint(0));
        d.settle();
        QCOMPARE(d.cform(0)->linelist()->currentRow(), 7);
        QCOMPARE(d.selected(0).trimmed(), QStringLiteral("led_step();"));

        // Without "auto open" the stop marks led.c's window but leaves it
        // hidden.
        d.desk->pcmodule->cautovisiblebutton()->click();
        QCOMPARE(d.state().cautoopen, Byte(0));
        d.cform(1)->hide();
        d.go();
        QVERIFY(d.board->hitBreakpoint(1));
        d.settle();
        QCOMPARE(d.cform(1)->linelist()->currentRow(), 13);
        QCOMPARE(d.selected(1).trimmed(), QStringLiteral("step++;"));
        QVERIFY(!d.cform(1)->isVisible());
        // main.c lost its marks.
        QCOMPARE(d.cform(0)->linelist()->currentRow(), -1);
        QVERIFY(d.selected(0).isEmpty());

        // A C line without code: no mapping, nothing sent.
        d.board->clearTranscript();
        d.clickCheck(0, 6); // while (1) {
        QCOMPARE(d.prompter.last()->text, ctext::mappingNotFound);
        QVERIFY(!d.cform(0)->lineChecked(6));
        QVERIFY(d.board->frames().isEmpty());

        // Unchecking clears the breakpoint on the board and frees its slot.
        d.clickCheck(0, 7);
        QCOMPARE(hexFrames(*d.board), QStringList({"08 00 00 FF FF"}));
        QCOMPARE(d.state().breakpointtable[0].used, Byte(0));
        QVERIFY(!d.cform(0)->lineChecked(7));
        QVERIFY(!d.listing()->item(slot.listingline)->isSelected());
    }

    // A breakpoint set from the listing's first code line under a C line
    // checks that C line; the second code line marks nothing; the clear of
    // all breakpoints unchecks it again.
    void listingBreakpointMarksCLine()
    {
        CDesk d;
        d.start();
        d.reset();
        d.clickListing(d.listingLineOf(QStringLiteral("0003"))); // main.c line 9: delay(10);
        QVERIFY(d.cform(0)->lineChecked(8));
        QCOMPARE(d.desk->breakpoints->core().send.cbreakpointmark[0].line, 8);
        d.clickListing(d.listingLineOf(QStringLiteral("0004")));
        QCOMPARE(d.desk->breakpoints->core().send.cbreakpointmark[1].marked, Byte(0));
        QCOMPARE(d.state().breakpointcount, 2);

        d.item("menubreakclear")->trigger();
        d.settle();
        QVERIFY(!d.cform(0)->lineChecked(8));
        QCOMPARE(d.state().breakpointcount, 0);
    }

    // The C single step steps until the program counter is the first code of
    // a C line (the board's step moves it by one).
    void cLineStep()
    {
        CDesk d;
        d.start();
        d.reset();
        QPushButton* step = d.desk->pprogram->csinglestep();
        const auto cstep = [&] {
            d.board->clearTranscript();
            step->click();
            d.settle();
            int steps = 0;
            for (const QString& f : hexFrames(*d.board))
                steps += f == QLatin1String("28 55 55 01 00");
            return steps;
        };
        QCOMPARE(cstep(), 1);
        QCOMPARE(d.state().stopprogramcounter.load(), 1);
        QCOMPARE(d.cform(0)->linelist()->currentRow(), 5); // led_init();
        QCOMPARE(cstep(), 1);
        QCOMPARE(d.cform(0)->linelist()->currentRow(), 7); // led_step();
        QCOMPARE(cstep(), 1);
        QCOMPARE(d.cform(0)->linelist()->currentRow(), 8); // delay(10);: three words
        QCOMPARE(cstep(), 3);
        QCOMPARE(d.state().stopprogramcounter.load(), 6);
        QCOMPARE(d.cform(0)->linelist()->currentRow(), 9);
        QVERIFY(step->isEnabled());
        QVERIFY(d.item("menustepinto")->isEnabled());
    }
};

class CModeWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The C button: off loads the program file and gives the assembler and
    // file commands back; on loads the project again; the key and its file
    // follow.
    void cButton()
    {
        CDesk d;
        d.start();
        QPushButton* c = d.desk->pprogram->clanguagebutton();
        QVERIFY(c->isVisible());
        c->click();
        d.settle();
        QVERIFY(!d.desk->pprogram->cmode());
        QVERIFY(!d.desk->pprogram->csinglestep()->isVisible());
        QCOMPARE(d.state().assembleok.load(), 0);
        QVERIFY(!d.desk->pprogram->programedit()->toPlainText().isEmpty());
        QVERIFY(d.desk->pprogram->windowTitle().startsWith(QLatin1String("Program ")));
        QVERIFY(d.desk->pprogram->windowTitle().endsWith(QLatin1String("ka08.asm")));
        for (const char* on : {"menunew", "menuopen", "menusave", "assemblermenu"})
            QVERIFY2(d.item(on)->isEnabled(), on);
        for (const char* off : {"menugo", "menustepinto", "menureset", "menubreakclear"})
            QVERIFY2(!d.item(off)->isEnabled(), off);
        QVERIFY(d.item("objdownloadbutton")->isVisible());
        QCOMPARE(d.listing()->count(), 0);
        korvan::Tree tree;
        QVERIFY(tree.load(d.inst.path(QStringLiteral("icselect.dat"))));
        korvan::TreeNode* chip = test::chipOfType(tree, kKa08);
        QCOMPARE(korvan::keyValue(chip, QStringLiteral("clanguage button")), QStringLiteral("false"));
        QVERIFY(korvan::keyValue(chip, QStringLiteral("confirmletterbody")).endsWith(QLatin1String("ka08.obj")));

        d.board->clearTranscript();
        c->click();
        d.settle();
        QVERIFY(d.desk->pprogram->cmode());
        QCOMPARE(d.state().cmoduleslots.cmodulecount, 3);
        QCOMPARE(d.listLines(d.listing()), d.lines("blink.txt"));
        QVERIFY(d.desk->pprogram->programedit()->toPlainText().isEmpty());
        QVERIFY(!d.item("assemblermenu")->isEnabled() && !d.item("menunew")->isEnabled());
        QVERIFY(!d.item("menugo")->isEnabled());
        QVERIFY(d.item("menureset")->isEnabled());
        QCOMPARE(hexFrames(*d.board), emptySlots());
        QVERIFY(tree.load(d.inst.path(QStringLiteral("icselect.dat"))));
        chip = test::chipOfType(tree, kKa08);
        QCOMPARE(korvan::keyValue(chip, QStringLiteral("clanguage button")), QStringLiteral("true"));
        QCOMPARE(korvan::keyValue(chip, QStringLiteral("confirmletterbody")), windowsPath("blink.obj"));
        QCOMPARE(korvan::keyValue(chip, QStringLiteral("confirmletteroption")), windowsPath("blink.opt"));
    }

    // The Edit menu that a start in C mode took away comes back whole with
    // the C button: its entry and the menu itself, so its items can be used.
    void cButtonGivesEditMenuBack()
    {
        CDesk d;
        d.start();
        QMenu* edit = d.desk->pmainwin->menu(QStringLiteral("menuedit"));
        QVERIFY(!edit->menuAction()->isEnabled());
        d.desk->pprogram->clanguagebutton()->click();
        d.settle();
        QVERIFY(edit->menuAction()->isEnabled());
        QVERIFY(edit->isEnabled());
        d.desk->pprogram->clanguagebutton()->click();
        d.settle();
        QVERIFY(!edit->menuAction()->isEnabled());
        QVERIFY2(d.desk->missingControls.isEmpty(), qPrintable(d.desk->missingControls.join(QLatin1Char(' '))));
    }

    // The C options window: the listing format, the tab width, the display
    // choices and the data-ROM ranges, each written to its tree file at once.
    void optionsWindow()
    {
        CDesk d;
        d.start();
        Tpcconfigure* o = d.openOptions();
        QVERIFY(o->isVisible());

        o->listfileoption(0)->click();
        QCOMPARE(d.state().optioninctext, QStringLiteral("0"));
        QCOMPARE(d.listLines(d.listing()), d.lines("blink.lst"));
        korvan::Tree tree;
        QVERIFY(tree.load(d.inst.path(QStringLiteral("icselect.dat"))));
        QCOMPARE(korvan::keyValue(test::chipOfType(tree, kKa08), QStringLiteral("option in c")), QStringLiteral("0"));
        o->listfileoption(1)->click();
        QCOMPARE(d.listLines(d.listing()), d.lines("blink.txt"));

        d.board->clearTranscript();
        o->ctabcombobox()->setCurrentIndex(4);
        emit o->ctabcombobox()->activated(4);
        d.settle();
        QCOMPARE(d.state().ctabwidth, 5);
        QCOMPARE(d.cform(0)->linelist()->item(5)->text(), QStringLiteral("     led_init();"));
        QCOMPARE(d.cform(0)->sourceedit()->document()->findBlockByNumber(5).text(), QStringLiteral("   led_init();"));
        QCOMPARE(hexFrames(*d.board), emptySlots());
        korvan::Tree files;
        QVERIFY(files.load(d.file("blinkcfilenametree.dat")));
        QCOMPARE(csettingvaluenode(files, 0)->text(), QStringLiteral("5"));

        o->txtdisplaywhenrunbutton()->click();
        QCOMPARE(d.state().ctxtdisplay, Byte(0));
        QVERIFY(files.load(d.file("blinkcfilenametree.dat")));
        QCOMPARE(csettingvaluenode(files, 2)->text(), QStringLiteral("false"));

        d.prompter.clear();
        o->startedit(1)->setText(QStringLiteral("2000"));
        QCOMPARE(d.captions(), QStringList({ctext::rangeErrorCaption}));
        QCOMPARE(d.prompter.last()->text, ctext::rangeError);
        o->startedit(0)->setText(QStringLiteral("1fff"));
        korvan::Tree names;
        QVERIFY(names.load(d.file("blinknametree.dat")));
        DataRomRangeTexts texts;
        loaddataromranges(names, &texts);
        QCOMPARE(texts.start[0], QStringLiteral("1FFF"));
        QVERIFY(!texts.enabled[0]);
    }

    // A C project tree that cannot be written is told once for its file,
    // however often the options window saves it and whatever other tree
    // saves in between; once it saves again, a new failure is told anew.
    void projectTreeSaveFailureToldOncePerFile()
    {
        CDesk d;
        d.start();
        Tpcconfigure* o = d.openOptions();
        QVERIFY(o->isVisible());
        const QString names = d.file("blinknametree.dat");
        const QByteArray kept = d.inst.read(QStringLiteral("SAMPLES/chex/blinknametree.dat"));
        // A folder in the tree file's place: no save of it can work.
        const auto block = [&] { return QFile::remove(names) && QDir().mkdir(names); };
        const QStringList once = {QStringLiteral("file not saved")};

        QVERIFY(block());
        d.prompter.clear();
        o->startedit(0)->setText(QStringLiteral("1F00"));
        QCOMPARE(d.captions(), once);
        QVERIFY2(d.prompter.last()->text.contains(names), qPrintable(d.prompter.last()->text));
        o->startedit(0)->setText(QStringLiteral("1F10"));
        QCOMPARE(d.captions(), once);

        // The C file-name tree saves (the tab width): the failing name tree
        // is still not told again.
        o->ctabcombobox()->setCurrentIndex(3);
        emit o->ctabcombobox()->activated(3);
        d.settle();
        korvan::Tree files;
        QVERIFY(files.load(d.file("blinkcfilenametree.dat")));
        QCOMPARE(csettingvaluenode(files, 0)->text(), QStringLiteral("4"));
        o->startedit(0)->setText(QStringLiteral("1F20"));
        QCOMPARE(d.captions(), once);

        // Writable again: saved, and a later failure is told again.
        QVERIFY(QDir().rmdir(names));
        QVERIFY(korvan::saveFileAtomic(names, kept));
        o->startedit(0)->setText(QStringLiteral("1F30"));
        QCOMPARE(d.captions(), once);
        korvan::Tree tree;
        QVERIFY(tree.load(names));
        DataRomRangeTexts texts;
        loaddataromranges(tree, &texts);
        QCOMPARE(texts.start[0], QStringLiteral("1F30"));
        QVERIFY(block());
        o->startedit(0)->setText(QStringLiteral("1F40"));
        QCOMPARE(d.captions(), QStringList(once + once));
    }

    // The selection tree is a shared state file: every choice in the options
    // window saves the chip's key with it, and each choice that cannot be
    // saved is told, in one box of its own (its key not recorded).
    void selectionTreeSaveFailureToldEachTime()
    {
        CDesk d;
        d.start();
        Tpcconfigure* o = d.openOptions();
        const QString select = d.inst.path(QStringLiteral("icselect.dat"));
        QVERIFY(QFile::remove(select) && QDir().mkdir(select));
        d.prompter.clear();
        o->listfileoption(0)->click();
        o->listfileoption(1)->click();
        o->listfileoption(0)->click();
        QCOMPARE(d.captions(), QStringList(3, QStringLiteral("file not saved")));
        for (const auto& told : std::as_const(d.prompter.records)) {
            QVERIFY2(told.text.contains(select), qPrintable(told.text));
            QVERIFY2(told.text.endsWith(QStringLiteral("The chip's keys do not record the C option.")), qPrintable(told.text));
        }
    }

    // A module window's find, down and up, and its "copy".
    void moduleFind()
    {
        CDesk d;
        d.start();
        CModuleWindow* w = d.cform(1); // led.c
        korvan::FindDialog* dialog = w->finddialog();
        w->findChild<QAction*>(QStringLiteral("menufindcricheditfindpop"))->trigger();
        QVERIFY(dialog->isVisible());
        korvan::setCrlfSelection(w->sourceedit(), 0, 0);
        dialog->setFindText(QStringLiteral("step"));
        emit dialog->find();
        QCOMPARE(w->sourceedit()->textCursor().block().text(), QStringLiteral("static unsigned char step;"));
        emit dialog->find();
        QCOMPARE(w->sourceedit()->textCursor().block().text(), QStringLiteral("   step = 0;"));
        dialog->setSearchDown(false);
        emit dialog->find();
        QCOMPARE(w->sourceedit()->textCursor().block().text(), QStringLiteral("static unsigned char step;"));
        w->findChild<QAction*>(QStringLiteral("menucopycricheditfindpop"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("step"));
        dialog->setFindText(QStringLiteral("nowhere"));
        emit dialog->find();
        QCOMPARE(d.prompter.last()->text, QStringLiteral("not find nowhere word string!"));
    }

    // A changed HEX file reloaded while its text listing is older: the error
    // window says so and the breakpoints are cleared.
    void reloadChangedHex()
    {
        CDesk d;
        d.start();
        QFile hex(d.file("blink.hex"));
        QVERIFY(hex.open(QIODevice::ReadWrite));
        QVERIFY(hex.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        hex.close();
        d.state().hexfilestamp = korvan::fileStamp(d.file("blink.hex"));
        d.board->clearTranscript();
        d.state().hooks.reloadhexfile();
        d.settle();
        // The entry stays: it comes after the breakpoint clear's send, which
        // empties the error window when it starts.
        QVERIFY(korvan::test::waitUntil([&] {
            return d.desk->perrorice->errorreadedit()->toPlainText().contains(
                QLatin1String(" *.txt not updated.please update *.txt and then load *.hex again."));
        }));
        QCOMPARE(d.listLines(d.listing()), d.lines("blink.txt"));
        QCOMPARE(d.state().cmoduleslots.cmodulecount, 3);
        QCOMPARE(hexFrames(*d.board), emptySlots());
    }

    // A text listing stamped before 2001 has a shorter stamp than the HEX
    // file: it still counts as older.
    void reloadHexAfterOldTextListing()
    {
        CDesk d;
        d.start();
        QFile txt(d.file("blink.txt"));
        QVERIFY(txt.open(QIODevice::ReadWrite));
        QVERIFY(txt.setFileTime(QDateTime(QDate(1999, 6, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
        txt.close();
        d.desk->perrorice->clearIceErrors();
        d.state().hooks.reloadhexfile();
        d.settle();
        QVERIFY(korvan::test::waitUntil([&] {
            return d.desk->perrorice->errorreadedit()->toPlainText().contains(QLatin1String(" *.txt not updated."));
        }));
    }

    // The HEX import of a loaded project: the modules come again and window 1
    // shows; its transform takes the name tree's data range as data.
    void hexImport()
    {
        CDesk d;
        d.start();
        d.cform(0)->hide();
        // A HEX file newer than its text listing: the load says so.
        QFile hex(d.file("blink.hex"));
        QVERIFY(hex.open(QIODevice::ReadWrite));
        QVERIFY(hex.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        hex.close();
        d.prompter.answerFile(d.file("blink.hex"));
        d.desk->pchex->findChild<QAction*>(QStringLiteral("menuloadfile"))->trigger();
        d.settle();
        QCOMPARE(d.state().cmoduleslots.cmodulecount, 3);
        QVERIFY(d.cform(0)->isVisible());
        QCOMPARE(d.state().cprojectok, Byte(1));
        QVERIFY(korvan::test::waitUntil([&] {
            return d.desk->perrorice->errorreadedit()->toPlainText().contains(QLatin1String(" *.txt not updated."));
        }));
        d.prompter.clear();
        d.desk->pchex->findChild<QAction*>(QStringLiteral("menuobjdownload"))->trigger();
        d.settle();
        QVERIFY(d.desk->pchex->hexerroredit()->toPlainText().contains(QLatin1String("Warning number: 0")));
        QVERIFY(QFile::exists(d.file("blink.obj")));
    }

    // The project loaded at start-up goes to the board as it is: the HEX
    // download window's "download" transforms the kept HEX file (its path
    // kept in the installation folder's Windows form), builds the object
    // beside it and sends it; "upload" reads it back and "compare" finds
    // every word.
    void hexDownloadOfTheStartupProject()
    {
        CDesk d;
        d.start();
        d.board->setMode(BoardMode::Download);
        d.prompter.clear();
        QAction* download = d.desk->pchex->findChild<QAction*>(QStringLiteral("menuobjdownload"));
        download->trigger();
        d.settle();
        QVERIFY2(!d.captions().contains(QStringLiteral("open file not found")), qPrintable(d.prompter.texts().join('|')));
        QVERIFY(!d.prompter.texts().contains(QStringLiteral("the transform process has error")));
        QVERIFY(d.desk->pchex->hexerroredit()->toPlainText().endsWith(QStringLiteral("No error")));
        QVERIFY(QFile::exists(d.file("blink.ins")));
        const QStringList object = d.lines("blink.obj");
        QCOMPARE(object.size(), 513);
        QCOMPARE(d.listLines(d.desk->pchex->objdownloadwritebox()), object);
        QVERIFY(!hexFrames(*d.board).isEmpty());

        d.desk->pchex->findChild<QAction*>(QStringLiteral("menuobjupload"))->trigger();
        d.settle();
        QCOMPARE(d.desk->pchex->objuploadreadbox()->count(), 384);
        d.prompter.clear();
        d.desk->pchex->findChild<QAction*>(QStringLiteral("menucompare"))->trigger();
        QCOMPARE(d.prompter.texts(), QStringList{QStringLiteral("compare ok,no error found")});
    }

    // A HEX "load file" of another project: the kept list and text listing
    // paths follow it, so the listing choice and the reload load the new
    // project's listings (the reload compares the new text listing's age).
    void loadedHexProjectKeepsItsListings()
    {
        CDesk d;
        d.start();
        for (const char* ext : {".hex", ".pro"})
            QVERIFY(QFile::copy(d.file("blink") + QLatin1String(ext), d.file("other") + QLatin1String(ext)));
        QVERIFY(korvan::writeTextLines(d.file("other.lst"), {QStringLiteral("other list line")}));
        QVERIFY(korvan::writeTextLines(d.file("other.txt"), {QStringLiteral("other text line")}));
        // The new text listing is newer than its HEX file, the old one older.
        for (const auto& [name, time] : {std::pair{"other.txt", QDateTime::currentDateTime().addSecs(3600)},
                 std::pair{"blink.txt", QDateTime(QDate(1999, 6, 1), QTime(12, 0))}}) {
            QFile f(d.file(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
        }
        d.prompter.answerFile(d.file("other.hex"));
        d.desk->pchex->findChild<QAction*>(QStringLiteral("menuloadfile"))->trigger();
        d.settle();
        QCOMPARE(d.listLines(d.listing()), QStringList{QStringLiteral("other text line")});
        QCOMPARE(d.state().listfileinctext, d.file("other.lst"));
        QCOMPARE(d.state().textfileinctext, d.file("other.txt"));

        Tpcconfigure* o = d.desk->pcconfigure;
        o->listfileoption(0)->click();
        QCOMPARE(d.listLines(d.listing()), QStringList{QStringLiteral("other list line")});
        o->listfileoption(1)->click();
        QCOMPARE(d.listLines(d.listing()), QStringList{QStringLiteral("other text line")});

        d.desk->perrorice->clearIceErrors();
        d.state().hooks.reloadhexfile();
        d.settle();
        QCOMPARE(d.listLines(d.listing()), QStringList{QStringLiteral("other text line")});
        QVERIFY(!d.desk->perrorice->errorreadedit()->toPlainText().contains(QLatin1String("*.txt not updated")));
    }

    // Typing a width into the tab-width box, with Enter and then leaving
    // the box, chooses nothing: the width, the tree file, the module line
    // boxes and the breakpoints stay as they are.
    void typingATabWidthChangesNothing()
    {
        CDesk d;
        d.start();
        Tpcconfigure* o = d.desk->pcconfigure;
        o->show();
        const QByteArray tree = d.inst.read(QStringLiteral("SAMPLES/chex/blinkcfilenametree.dat"));
        const QStringList lines = d.listLines(d.cform(0)->linelist());
        d.board->clearTranscript();
        QComboBox* box = o->ctabcombobox();
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("5"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        d.cform(0)->linelist()->setFocus();
        d.settle();
        QCOMPARE(d.state().ctabwidth, 3);
        QCOMPARE(d.inst.read(QStringLiteral("SAMPLES/chex/blinkcfilenametree.dat")), tree);
        QCOMPARE(d.listLines(d.cform(0)->linelist()), lines);
        QVERIFY(hexFrames(*d.board).isEmpty());

        // An item chosen from the list still sets the width.
        box->setCurrentIndex(4);
        emit box->activated(4);
        d.settle();
        QCOMPARE(d.state().ctabwidth, 5);
    }
};


// The C mode by keyboard: the run keys and the C step's key from every
// window that can hold the keyboard, the module windows' read-only sources
// and their places clear of the program window's buttons.
class CModeKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    // Each stop gives the keyboard to the module window of its C line;
    // from there, and from every other window of the IDE, F5 to F8 reach the
    // board.
    void runKeysFromEveryWindow()
    {
        CDesk d;
        d.start();
        d.board->clearTranscript();
        QVERIFY(d.pressKey(Qt::Key_F5));
        QCOMPARE(d.state().resetdone.load(), 1);
        QVERIFY(QTest::qWaitForWindowActive(d.cform(0)));
        QCOMPARE(QApplication::activeWindow(), d.cform(0));

        d.board->clearTranscript();
        QVERIFY(d.pressKey(Qt::Key_F6));
        QCOMPARE(d.frames("28 55 55 01 00"), 1);
        QCOMPARE(d.state().stopprogramcounter.load(), 1);

        // Go and Stop from the module window.
        QVERIFY(QTest::qWaitForWindowActive(d.cform(0)));
        d.board->clearTranscript();
        QVERIFY(d.pressKey(Qt::Key_F7));
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->targetRunning() && d.item("menustop")->isEnabled(); }));
        QVERIFY(d.pressKey(Qt::Key_F8));
        QVERIFY(korvan::test::waitUntil([&d] { return !d.board->targetRunning() && d.item("menugo")->isEnabled(); }));
        d.settle();
        QCOMPARE(d.frames("A8 55 55 01 00"), 1);
        QCOMPARE(d.frames("58 55 55 01 00"), 1);

        // Step (F6) from each window that can hold the keyboard.
        Emudesk& e = *d.desk;
        const std::pair<const char*, QWidget*> windows[] = {{"c program", e.pcprogram}, {"c file", e.pcmodule},
            {"c option", e.pcconfigure}, {"led.c", e.pcform2}, {"program", e.pprogram}, {"register", e.pregister},
            {"memory", e.pmemory}, {"trace", e.ptrace}, {"user watch", e.puserwatch}, {"watch", e.pwatch},
            {"pass count", e.ppasscount}};
        for (const auto& [name, w] : windows) {
            d.desk->showAndRestore(w);
            QVERIFY2(QTest::qWaitForWindowActive(w->window()), name);
            d.board->clearTranscript();
            QVERIFY2(d.pressKey(Qt::Key_F6), name);
            QVERIFY2(d.frames("28 55 55 01 00") == 1, name);
        }
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.prompter.texts().join(QLatin1Char('|'))));
    }

    // The README's C steps by keyboard: Reset (F5), to main.c's line box
    // (Tab), down to led_step(); and Space for its breakpoint, Go (F7) into
    // it, then the C step (F9).
    void cProjectByKeyboard()
    {
        CDesk d;
        d.start();
        QVERIFY(d.pressKey(Qt::Key_F5));
        QCOMPARE(d.state().resetdone.load(), 1);
        QVERIFY(QTest::qWaitForWindowActive(d.cform(0)));
        QListWidget* lines = d.cform(0)->linelist();
        QCOMPARE(lines->currentRow(), 3); // void main(void)
        QVERIFY(d.pressKey(Qt::Key_Tab));
        QCOMPARE(QApplication::focusWidget(), lines);
        for (int i = 0; i < 4; ++i)
            QVERIFY(d.pressKey(Qt::Key_Down));
        QCOMPARE(lines->currentItem()->text().trimmed(), QStringLiteral("led_step();"));
        d.board->clearTranscript();
        QVERIFY(d.pressKey(Qt::Key_Space));
        QCOMPARE(hexFrames(*d.board), QStringList({"08 02 00 00 00"}));
        for (int i = 0; i < 5; ++i)
            d.desk->cmodeui->cformtimergoTimer(0);
        QVERIFY(d.cform(0)->lineChecked(7));
        QCOMPARE(d.board->breakpoint(0).address, quint16(0x0002));
        // The keyboard is back in the line box on that line, drawn as the
        // current one: the next Space is on it.
        QCOMPARE(QApplication::focusWidget(), lines);
        QCOMPARE(lines->currentRow(), 7);
        QVERIFY(lines->currentItem()->isSelected());

        QVERIFY(d.pressKey(Qt::Key_F7));
        QVERIFY(korvan::test::waitUntil([&d] { return d.board->targetRunning() && d.item("menustop")->isEnabled(); }));
        QVERIFY(d.board->hitBreakpoint(0));
        d.settle();
        QVERIFY(korvan::test::waitUntil([&d] { return d.item("menugo")->isEnabled(); }));
        d.settle();
        QCOMPARE(d.state().stopprogramcounter.load(), 0x0002);
        QCOMPARE(lines->currentRow(), 7);

        d.board->clearTranscript();
        QVERIFY(d.pressKey(Qt::Key_F9));
        QCOMPARE(d.frames("28 55 55 01 00"), 1);
        QCOMPARE(lines->currentRow(), 8); // delay(10);
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.prompter.texts().join(QLatin1Char('|'))));

        // Into a line box without a current line (Tab from the source): the
        // line the box makes current, the one Space would check, is drawn
        // as current.
        lines->setCurrentRow(-1);
        d.cform(0)->activateWindow();
        d.cform(0)->sourceedit()->setFocus();
        QVERIFY(d.pressKey(Qt::Key_Tab));
        QCOMPARE(QApplication::focusWidget(), lines);
        QVERIFY(lines->currentItem());
        QVERIFY(lines->currentItem()->isSelected());
    }

    // Keys typed into a module window's source change nothing: the shown
    // source stays the file's (tabs expanded), the stop line still selected.
    void moduleSourceIsReadOnly()
    {
        CDesk d;
        d.start();
        d.reset();
        CModuleWindow* w = d.cform(0);
        const QStringList source = d.lines("main.c");
        const QString file = expandctabs(source, 3).join(QLatin1Char('\n'));
        QCOMPARE(w->sourceedit()->toPlainText(), file);
        QCOMPARE(d.selected(0), QStringLiteral("void main(void)"));
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        w->activateWindow();
        w->sourceedit()->setFocus();
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Z, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Space})
            QTest::keyClick(w->sourceedit(), key);
        QTest::keyClicks(w->sourceedit(), QStringLiteral("step = 0;"));
        QTest::keyClick(w->sourceedit(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(w->sourceedit(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(w->sourceedit()->toPlainText(), file);
        QCOMPARE(d.lines("main.c"), source);

        // The stop line can still be copied.
        korvan::setCrlfSelection(w->sourceedit(), 0, 0);
        d.reset();
        QCOMPARE(d.selected(0), QStringLiteral("void main(void)"));
        QTest::keyClick(w->sourceedit(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("void main(void)"));
    }

    // The module windows open clear of the program window's buttons (and go
    // clear of them again when the buttons move), above the IDE's own
    // windows only, and the C single step has its key, told in its tool tip:
    // from the module window that has the keyboard F9 steps by C line, into
    // delay() and on.
    void cStepByKeyAndModuleWindowsClearOfTheButtons()
    {
        CDesk d;
        d.start();
        QPushButton* step = d.desk->pprogram->csinglestep();
        QVERIFY(step->toolTip().contains(QLatin1String("F9")));
        const auto buttonOnScreen = [&] { return QRect(step->mapToGlobal(QPoint(0, 0)), step->size()); };
        QVERIFY(d.cform(0)->isVisible());
        QVERIFY(!d.cform(0)->frameGeometry().intersects(d.desk->pprogram->buttonsOnScreen()));
        // Above the IDE's main window as its transient, not above every
        // other program's windows.
        QVERIFY(!(d.cform(0)->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(d.cform(0)->windowHandle()->transientParent(), d.desk->pmainwin->windowHandle());

        // The program window moved down under the module window: the
        // buttons stay in sight, the module window goes below them again.
        QWidget* programFrame = d.desk->frameOf(d.desk->pprogram);
        const QRect keep = d.desk->pprogram->buttonsOnScreen();
        const int down = d.cform(0)->frameGeometry().top() + 20 - keep.top();
        programFrame->move(programFrame->pos() + QPoint(0, down));
        QCoreApplication::processEvents();
        QCOMPARE(d.desk->pprogram->buttonsOnScreen().top(), keep.top() + down);
        QVERIFY(!d.cform(0)->frameGeometry().intersects(d.desk->pprogram->buttonsOnScreen()));
        programFrame->move(programFrame->pos() - QPoint(0, down));
        QCoreApplication::processEvents();

        QVERIFY(d.pressKey(Qt::Key_F5));
        QVERIFY(step->isVisible() && step->isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(d.cform(0)));
        d.board->clearTranscript();
        QVERIFY(d.pressKey(Qt::Key_F9));
        QCOMPARE(d.frames("28 55 55 01 00"), 1);
        QCOMPARE(d.cform(0)->linelist()->currentRow(), 5); // led_init();

        // On by C line until the stop falls into delay.c: its window opens
        // clear of the buttons too, with the keyboard, and F9 steps on.
        int presses = 0;
        while (!d.cform(2)->isVisible() && presses++ < 60)
            QVERIFY(d.pressKey(Qt::Key_F9));
        QVERIFY(d.cform(2)->isVisible());
        QVERIFY(!d.cform(2)->frameGeometry().intersects(buttonOnScreen()));
        QVERIFY(!d.cform(2)->frameGeometry().intersects(d.desk->pprogram->buttonsOnScreen()));
        QVERIFY(QTest::qWaitForWindowActive(d.cform(2)));
        const int pc = d.state().stopprogramcounter.load();
        d.board->clearTranscript();
        QVERIFY(d.pressKey(Qt::Key_F9));
        QVERIFY(d.frames("28 55 55 01 00") >= 1);
        QVERIFY(d.state().stopprogramcounter.load() != pc);
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.prompter.texts().join(QLatin1Char('|'))));

        // Outside C mode the key does nothing.
        d.desk->pprogram->clanguagebutton()->click();
        d.settle();
        d.board->clearTranscript();
        QVERIFY(d.pressKey(Qt::Key_F9));
        QVERIFY(d.board->frames().isEmpty());
    }
};

KORVAN_TEST_MAIN(CModeStartupTest, CModeRunTest, CModeWindowsTest, CModeKeyboardTest)
#include "test_shell_forms_cmode.moc"
