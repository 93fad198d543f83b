// The "Upload LCD " window in the running programmer against the simulated
// ICE board: the opener's caption, choice group and ranges, a read started
// by its button, and the "View memory" grid.
#include "rigdesk/shell/forms/listbox.h"
#include "rigdesk/shell/forms/choosechip.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/tplcdgraph.h"
#include "rigdesk/transfer/forms/tpfunctiontest.h"
#include "rigdesk/transfer/forms/transferwindows.h"
#include "rigdesk/transfer/functionupload.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "support/boardports.h"

#include "support/scriptedprompter.h"
#include "shared/hextext.h"
#include "support/recordinglauncher.h"
#include "shared/selectiontree.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QAction>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

using namespace rigdesk;
using korvan::test::waitUntil;

namespace {

using rigtest::clickRow;

struct App {
    App() : boards(boardsim::BoardMode::Normal, boardsim::BoardKind::Ice) { app.pkvice->show(); }
    korvan::test::TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    boardsim::InProcessBoards boards;
    RigdeskApp app{prompter, launcher};

    void choose(const QString& name, int type) { rigtest::chooseChip(app, install, name, type); }
    Tpmainlcd& lcd() { return *app.pmainlcd; }
    template <typename W> W* control(const char* name)
    {
        W* w = app.pmainlcd->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
};

QByteArray pattern(int length, int seed)
{
    QByteArray data;
    for (int i = 0; i < length; ++i)
        data.append(char((i * 13 + seed) & 0xFF));
    return data;
}

} // namespace

class UploadLcdWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Type 14 (LCD chip): the caption, the ranges, memory range 200-3FF read
    // by the button, listed from 200 and shown in the grid.
    void memoryRangeReadFillsListAndGrid()
    {
        App a;
        a.choose(QStringLiteral("kx03"), 14);
        a.app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
        QVERIFY(a.lcd().isVisible());
        QCOMPARE(a.lcd().windowTitle(), QStringLiteral("Upload LCD/memory kx03"));
        QVERIFY(a.lcd().lcddataselectgroup->isEnabled());
        QCOMPARE(a.lcd().lcddataselectgroup->itemIndex(), 0);
        QVERIFY(a.control<QAction>("mainmemoryrangeselect")->isEnabled());
        RadioGroup* range = a.app.pmemoryrangeselect->memoryselectgroup;
        QCOMPARE(range->items(), (QStringList{"00 to FF(default)", "200 to 3FF", "400 to 4FF"}));
        QTableWidget* grid = a.lcd().viewmemorygrid();
        QVERIFY(grid);
        QCOMPARE(grid->parentWidget(), static_cast<QWidget*>(a.app.pviewmemory.get()));
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("RAM"));
        QCOMPARE(grid->item(48, 0)->text(), QStringLiteral("2F0"));
        QCOMPARE(grid->item(0, 16)->text(), QStringLiteral("0F"));
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("FF"));

        const QByteArray data = pattern(512, 5);
        a.boards.board().poke(boardsim::Space::Data, 0x200, data);
        a.lcd().lcddataselectgroup->item(1)->click();
        range->item(1)->click();
        a.control<QPushButton>("runoncebutton")->click();
        QVERIFY(!a.control<QPushButton>("runoncebutton")->isEnabled());
        QVERIFY(waitUntil([&] { return !a.lcd().upload()->running() && a.control<QPushButton>("runoncebutton")->isEnabled(); }));
        // The window shows the list and the text the read wrote on its next tick.
        QVERIFY2(waitUntil([&] { return a.lcd().lcdreadeditbox->count() == 32 && !a.lcd().lcdreadedit->toPlainText().isEmpty(); }), qPrintable(QString::number(a.lcd().lcdreadeditbox->count()) + QLatin1Char(' ') + a.boards.board().transcriptLines().join(QLatin1Char('\n'))));

        QCOMPARE(a.boards.board().frames().last(), QByteArray::fromHex("500002200231"));
        QVERIFY(a.lcd().lcdreadeditbox->item(0)->text().startsWith(QStringLiteral("200 ")));
        QVERIFY(a.lcd().lcdreadeditbox->item(31)->text().startsWith(QStringLiteral("3F0 ")));
        QVERIFY(a.lcd().lcdreadedit->toPlainText().startsWith(QStringLiteral("200 ")));
        QCOMPARE(grid->item(1, 1)->text(), korvan::inttohex2(quint8(data[0])));
        QCOMPARE(grid->item(32, 16)->text(), korvan::inttohex2(quint8(data[511])));
        QCOMPARE(grid->item(33, 1)->text(), QStringLiteral("FF"));
        QVERIFY(a.lcd().lcddataselectgroup->isEnabled());
        QCOMPARE(a.lcd().upload()->lcdramimage().at(0x3FF), int(quint8(data[511])));
    }

    // The one-line LCD chips (km01: type 4; kz01: type 7) read their 16 LCD
    // bytes through "Upload LCD ": the board's bytes listed, the bar full,
    // no message.
    void oneLineLcdChipsReadTheirBytes_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("address");
        QTest::newRow("km01") << "km01" << 4 << 0x10;
        QTest::newRow("kz01") << "kz01" << 7 << 0x70;
    }
    void oneLineLcdChipsReadTheirBytes()
    {
        QFETCH(QString, chip);
        QFETCH(int, type);
        QFETCH(int, address);
        App a;
        a.choose(chip, type);
        a.app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
        QVERIFY(a.lcd().isVisible());
        const QByteArray data = pattern(16, type);
        a.boards.board().poke(boardsim::Space::Lcd, quint32(address), data);
        a.lcd().lcddataselectgroup->item(0)->click();
        a.control<QPushButton>("runoncebutton")->click();
        QVERIFY(waitUntil([&] { return !a.lcd().upload()->running() && a.control<QPushButton>("runoncebutton")->isEnabled(); }));
        QVERIFY(waitUntil([&] { return a.lcd().lcdreadeditbox->count() == 1; }));
        QString line = korvan::inttohex(address) + QLatin1Char(' ');
        for (char b : data)
            line += korvan::inttohex2(quint8(b)) + QLatin1Char(' ');
        QCOMPARE(a.lcd().lcdreadeditbox->item(0)->text(), line);
        QCOMPARE(a.control<QProgressBar>("lcdupprogress")->value(), a.control<QProgressBar>("lcdupprogress")->maximum());
        QVERIFY2(a.prompter.texts().isEmpty(), qPrintable(a.prompter.texts().join(QLatin1Char('|'))));
        for (int i = 0; i < 16; ++i)
            QCOMPARE(a.lcd().upload()->lcdramimage().at(address + i), int(quint8(data[i])));
    }

    // Another chip chosen while the window is open: it shows nothing of the
    // last chip's read (no lines, no text, its bar at 0), under the new
    // chip's caption.
    void anotherChipEmptiesTheWindow()
    {
        App a;
        a.choose(QStringLiteral("kx03"), 14);
        a.app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
        a.boards.board().poke(boardsim::Space::Lcd, 0xA0, pattern(32, 3));
        a.control<QPushButton>("runoncebutton")->click();
        QVERIFY(waitUntil([&] { return !a.lcd().upload()->running() && a.lcd().lcdreadeditbox->count() > 0; }));
        QVERIFY(waitUntil([&] { return a.control<QProgressBar>("lcdupprogress")->value() > 0; }));

        a.choose(QStringLiteral("kq02"), 9);
        QVERIFY(waitUntil([&] { return a.lcd().windowTitle() == QLatin1String("Upload memory kq02"); }));
        QVERIFY(waitUntil([&] { return a.lcd().lcdreadeditbox->count() == 0; }));
        QVERIFY(a.lcd().lcdreadedit->toPlainText().isEmpty());
        QCOMPARE(a.control<QProgressBar>("lcdupprogress")->value(), 0);
        QVERIFY(a.app.pfunctiontest->upload()->shown().list.isEmpty());
    }

    // Type 9 (no LCD): memory data chosen and the group disabled; the read
    // fills all 48 grid rows and leaves the group disabled.
    void memoryOnlyChipFillsWholeGrid()
    {
        App a;
        a.choose(QStringLiteral("kq02"), 9);
        a.app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
        QCOMPARE(a.lcd().windowTitle(), QStringLiteral("Upload memory kq02"));
        QCOMPARE(a.lcd().lcddataselectgroup->itemIndex(), 1);
        QVERIFY(!a.lcd().lcddataselectgroup->isEnabled());
        QVERIFY(!a.control<QAction>("mainmemoryrangeselect")->isEnabled());

        const QByteArray data = pattern(768, 9);
        a.boards.board().poke(boardsim::Space::Data, 0, data);
        a.control<QAction>("subbegin")->trigger();
        QVERIFY(waitUntil([&] { return !a.lcd().upload()->running() && a.lcd().lcdreadeditbox->count() == 48; }));
        QTableWidget* grid = a.lcd().viewmemorygrid();
        const int bodytype = a.app.state.selectedchipnode
            ? korvan::keyValue(a.app.state.selectedchipnode, QStringLiteral("bodytype")).toInt() : 0;
        const bool cpu8bit = a.app.state.lcdcpu8bitvalue == QLatin1String("true");
        for (int r = 1; r <= 48; ++r)
            QCOMPARE(grid->item(r, 3)->text(), uploadgridcell(quint8(data[(r - 1) * 16 + 2]), bodytype, cpu8bit));
        QVERIFY(waitUntil([&] { return !a.lcd().lcddataselectgroup->isEnabled(); }));
    }

    // The read's dump file cannot be written: the read still shows its
    // rows, and the user is told which file was not saved.
    void dumpThatCannotBeSaved()
    {
        App a;
        a.choose(QStringLiteral("kq02"), 9);
        a.app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
        a.boards.board().poke(boardsim::Space::Data, 0, pattern(768, 3));
        {
            korvan::test::WriteLimit full(0);
            a.control<QAction>("subbegin")->trigger();
            QVERIFY(waitUntil([&] { return !a.lcd().upload()->running() && a.lcd().lcdreadeditbox->count() == 48; }));
            // The window's own "lcd file not found" box came before: the
            // wait is for the report of the save.
            QVERIFY(waitUntil([&] {
                return korvan::test::failedSaves(a.prompter, a.install.path(QStringLiteral("downloadtemp.dat"))) > 0;
            }));
        }
        QCOMPARE(korvan::test::failedSaves(a.prompter, a.install.path(QStringLiteral("downloadtemp.dat"))), 1);
    }

    // The LCD graph keeps the map's path in the selection tree; a failed
    // save of the tree is reported with its file.
    void graphSelectionThatCannotBeSaved()
    {
        App a;
        a.choose(QStringLiteral("kx03"), 14);
        Tplcddisplay& graph = *a.app.plcddisplay;
        auto* save = graph.findChild<QPushButton*>(QStringLiteral("Save"));
        auto* load = graph.findChild<QPushButton*>(QStringLiteral("Ldlcd"));
        QVERIFY(save && load);
        const QString map = a.install.path(QStringLiteral("panel.lcd"));
        a.prompter.answerFile(map);
        save->click();
        QVERIFY(QFile::exists(map));
        a.prompter.clear();
        // Another map: the key changes (the same map would change nothing,
        // and nothing would be written).
        const QString other = a.install.path(QStringLiteral("panel2.lcd"));
        QVERIFY(QFile::copy(map, other));
        {
            korvan::test::WriteLimit full(0);
            a.prompter.answerFile(other);
            load->click();
        }
        QCOMPARE(korvan::test::failedSaves(a.prompter, a.install.path(QStringLiteral("icselect.dat"))), 1);
    }

    // The close question: No keeps the window, Yes stops the reads.
    void closeQuestion()
    {
        App a;
        a.app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
        a.prompter.answerButton(korvan::Prompter::No);
        a.lcd().close();
        QVERIFY(a.lcd().isVisible());
        QCOMPARE(a.prompter.last()->caption, QStringLiteral("confirm for leaving LCD "));
        QVERIFY(a.prompter.last()->text.startsWith(QStringLiteral("Leave this window?\n Yes: ")));
        a.prompter.answerButton(korvan::Prompter::Yes);
        a.lcd().close();
        QVERIFY(!a.lcd().isVisible());
    }

    // "Form Priority Toggle" of the upload window and of the download
    // window: the first makes the window stay on top, the second gives it
    // the normal style back and brings the program's other shown windows
    // forward, in the order of each window's list.
    void formPriorityToggleBringsTheOthersForward()
    {
        App a;
        RigdeskApp& app = a.app;
        const auto W = [](const auto& window) { return static_cast<QWidget*>(window.get()); };
        struct Case {
            QWidget* window;
            const char* item;
            QList<QWidget*> others;  // in the order they come forward
        };
        const Case cases[] = {
            {app.pmainlcd.get(), "formpriorityresettomainlcd",
                {W(app.potpconfigure), W(app.pdownloadtop), W(app.picselecttop), W(app.plistfile), W(app.pkvice)}},
            {app.pdownloadtop.get(), "formpriorityreset",
                {W(app.potpconfigure), W(app.plcddisplay), W(app.pmainlcd), W(app.picselecttop), W(app.plistfile),
                    W(app.pkvice)}},
        };
        for (const Case& c : cases) {
            QList<QWidget*> shown = c.others;
            shown << c.window;
            for (QWidget* w : shown)
                w->show();
            // A window raised sends itself a z-order change.
            QList<QWidget*> raised;
            struct Spy : QObject {
                QList<QWidget*>* raised;
                bool eventFilter(QObject* o, QEvent* e) override
                {
                    if (e->type() == QEvent::ZOrderChange)
                        raised->append(static_cast<QWidget*>(o));
                    return false;
                }
            } spy;
            spy.raised = &raised;
            for (QWidget* w : c.others)
                w->installEventFilter(&spy);
            QAction* toggle = c.window->findChild<QAction*>(QString::fromLatin1(c.item));
            QVERIFY(toggle);
            toggle->trigger();
            QVERIFY(c.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            raised.clear();
            toggle->trigger();
            QVERIFY(!c.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            QCOMPARE(raised, c.others);
            for (QWidget* w : c.others)
                w->removeEventFilter(&spy);
            for (QWidget* w : shown)
                w->hide();
        }
    }
};

KORVAN_TEST_MAIN(UploadLcdWindowTest)
#include "test_transfer_lcduploadform.moc"
