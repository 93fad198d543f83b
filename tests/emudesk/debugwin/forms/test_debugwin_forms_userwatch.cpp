// The User Watch and Watch select windows driven through their controls:
// the names listed from the program text, the filter, ">>" and "<<" with
// the grid that follows, the red mark of a changed value, the hidden
// continuous-refresh button and its key chord.
#include "emudesk/debugwin/forms/tpuserwatch.h"

#include "support/testmain.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace emudesk;

namespace {

// Drives the two user watch windows without the rest of the program: the program text, data memory
// and registers are plain members that a test sets before it clicks. The links read them at the
// moment of the call, so a later change shows at the next select or refresh. Names go from the
// program text to the parameter list, from there to the watch list, and then become grid rows. The
// links capture this, and the atomic member keeps a Fixture from being copied or moved. The data
// is declared before the windows, so it outlives them on destruction.
struct Fixture {
    QStringList program;
    std::vector<int> memory = std::vector<int>(2048, 0);
    std::vector<int> registers = std::vector<int>(1024, 0);
    std::atomic<int> refreshFlag{0};
    std::unique_ptr<Tpuserwatch> watch = std::make_unique<Tpuserwatch>();
    std::unique_ptr<Tpuserwatchselect> select = std::make_unique<Tpuserwatchselect>();

    Fixture()
    {
        UserWatchLinks links;
        links.programLines = [this] { return program; };
        // The index is unchecked: a watched data address has to stay below 2048, and a register
        // address below 1024.
        links.memoryimage = [this](int a) { return memory[std::size_t(a)]; };
        links.registerimage = [this](int a) { return registers[std::size_t(a)]; };
        watch->bind(links);
        watch->setSelectWindow(select.get());
        watch->setRefreshFlag(&refreshFlag);
    }
    // Matches both class and object name, at any depth below the window. A miss ends the whole run
    // through qFatal, so callers use the result without a null check.
    template <typename T> T* find(QWidget* in, const char* name)
    {
        T* w = in->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QListWidget* parameters() { return find<QListWidget>(select.get(), "parameterlist"); }
    QListWidget* watchlist() { return find<QListWidget>(select.get(), "watchlist"); }
    QTableWidget* grid() { return find<QTableWidget>(watch.get(), "userwatchgrid"); }
    // Rows count from 1 here, columns from 0. A cell without an item reads as empty text, the same
    // as a blank one.
    QString cell(int gridRow, int column)
    {
        QTableWidgetItem* item = grid()->item(gridRow - 1, column);
        return item ? item->text() : QString();
    }
    void clickSelect() { find<QPushButton>(watch.get(), "btnwatchselect")->click(); }
    void clickAdd() { find<QPushButton>(select.get(), "btnuserwatchselectadd")->click(); }
    void clickDel() { find<QPushButton>(select.get(), "btnuserwatchselectdel")->click(); }
    QStringList texts(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    // Walks the rows from the top, so the result is in list order whatever order the items were
    // selected in.
    QStringList selected(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                out.append(list->item(i)->text());
        return out;
    }
};

} // namespace

// Each slot builds its own Fixture, so no watch list or refresh state carries over from one test
// to the next.
class TestUserWatchForms : public QObject {
    Q_OBJECT
private slots:
    void windowsAsCreated()
    {
        Fixture f;
        QCOMPARE(f.watch->windowTitle(), QStringLiteral("User Watch"));
        QCOMPARE(f.select->windowTitle(), QStringLiteral("Watch select"));
        QCOMPARE(f.select->size(), QSize(660, 480));
        QStringList headers;
        for (int c = 0; c < f.grid()->columnCount(); ++c)
            headers << f.grid()->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"Name", "Address", "Dec", "Hex", "Bin"}));
        QCOMPARE(f.grid()->rowCount(), 1); // the empty row under the header
        QCOMPARE(f.grid()->columnWidth(0), 172);
        QPushButton* run = f.find<QPushButton>(f.watch.get(), "runContinuouslybtn");
        // The window is not shown yet, so isVisible() would be false for any child; isVisibleTo()
        // tells whether the button itself is hidden.
        QVERIFY(!run->isVisibleTo(f.watch.get()));
        QCOMPARE(run->text(), QStringLiteral("runContinuously"));
        // The results are dropped on purpose: find() aborts if the control is absent, which is the
        // check.
        f.find<QLineEdit>(f.select.get(), "parameterseachedit");
        f.find<QWidget>(f.watch.get(), "Panel1");
        // Both lists follow the window's height.
        f.select->show();
        // Resized after show(), because a visible widget gets its resize event at once while a
        // hidden one gets it only when shown.
        f.select->resize(700, 400);
        QCOMPARE(f.parameters()->height(), 280);
        QCOMPARE(f.watchlist()->height(), 280);
    }

    void selectFilterAddAndDelete()
    {
        Fixture f;
        // Four of the six lines yield a name. The comment line and the one with a label before .EQ
        // are passed over, and "flag" is listed in capitals despite the stray blanks.
        f.program = {"; values", ".EQ RAM1,$2A", "  .eq  flag , $ 3F", "lab .EQ LABELLED,$30", ".EQ RAM2,$10",
                     ".EQ XRAM,$200"};
        f.clickSelect();
        QVERIFY(f.select->isVisible());
        QCOMPARE(f.texts(f.parameters()), (QStringList{"RAM1", "FLAG", "RAM2", "XRAM"}));

        auto* filter = f.find<QLineEdit>(f.select.get(), "parameterseachedit");
        filter->setText(QStringLiteral("RA"));
        // XRAM contains "RA" but is not selected: the filter matches from the start of the name,
        // and by case, as "ra" shows next.
        QCOMPARE(f.selected(f.parameters()), (QStringList{"RAM1", "RAM2"}));
        filter->setText(QStringLiteral("ra"));
        QVERIFY(f.selected(f.parameters()).isEmpty());

        // $2A is 42 and is read from the data memory; $10 (16) and $200 (512) are read from the
        // registers. Only the low four bits are shown, so 0x5C appears as 12, C and 1100.
        f.memory[42] = 0x5C;
        f.registers[16] = 0x03;
        f.registers[512] = 0x0A;
        // "ra" left nothing selected, so the filter is set again to select RAM1 and RAM2 for the
        // add.
        filter->setText(QStringLiteral("RA"));
        f.clickAdd();
        f.parameters()->clearSelection();
        // Item 3 is selected before item 0, yet RAM1 is added ahead of XRAM: adding follows list
        // order. RAM1 goes in a second time, as duplicates are kept.
        f.parameters()->item(3)->setSelected(true);
        f.parameters()->item(0)->setSelected(true);
        f.clickAdd();
        QCOMPARE(f.texts(f.watchlist()), (QStringList{"RAM1", "RAM2", "RAM1", "XRAM"}));
        // Four watched names plus the empty last row.
        QCOMPARE(f.grid()->rowCount(), 5);
        const QStringList row1{f.cell(1, 0), f.cell(1, 1), f.cell(1, 2), f.cell(1, 3), f.cell(1, 4)};
        QCOMPARE(row1, (QStringList{"RAM1", "$2A", "12", "C", "1100"}));
        QCOMPARE(f.cell(2, 3), QStringLiteral("3"));
        QCOMPARE(f.cell(4, 3), QStringLiteral("A"));
        QVERIFY(f.cell(5, 0).isEmpty());

        // "<<" on rows 2 and 4.
        f.watchlist()->clearSelection();
        f.watchlist()->item(1)->setSelected(true);
        // Two rows that are not adjacent: once the first is gone, the second has moved up by one,
        // so a delete using stale indexes would take the wrong entry.
        f.watchlist()->item(3)->setSelected(true);
        f.clickDel();
        QCOMPARE(f.texts(f.watchlist()), (QStringList{"RAM1", "RAM1"}));
        QCOMPARE(f.grid()->rowCount(), 3);
        QCOMPARE(f.cell(2, 0), QStringLiteral("RAM1"));
        QCOMPARE(f.cell(2, 3), QStringLiteral("C"));
        // Row 3 held a RAM1 before the delete and is now the empty last row, so its old texts must
        // be gone.
        QVERIFY(f.cell(3, 0).isEmpty() && f.cell(3, 3).isEmpty());

        // A new "select" rebuilds the parameters and keeps the watch list.
        f.program = {".EQ OTHER,$21"};
        f.clickSelect();
        QCOMPARE(f.texts(f.parameters()), QStringList{"OTHER"});
        QCOMPARE(f.watchlist()->count(), 2);
    }

    void changedValueIsRed()
    {
        Fixture f;
        f.program = {".EQ V,$2A"};
        f.clickSelect();
        f.parameters()->item(0)->setSelected(true);
        // Set before the add, so that 3 is the first value shown and counts as no change.
        f.memory[42] = 3;
        f.clickAdd();
        // Looks the item up on every call, so no item pointer is held across a refresh.
        auto colour = [&f] { return f.grid()->item(0, 3)->foreground().color(); };
        QCOMPARE(colour(), QColor(Qt::black));
        f.memory[42] = 4;
        f.watch->refreshuserwatch();
        QCOMPARE(f.cell(1, 3), QStringLiteral("4"));
        QCOMPARE(colour(), QColor(Qt::red));
        QCOMPARE(f.grid()->item(0, 2)->foreground().color(), QColor(Qt::red));
        // The value is still 4, so the mark goes: red means changed since the previous refresh,
        // not since the add.
        f.watch->refreshuserwatch();
        QCOMPARE(colour(), QColor(Qt::black));
    }

    void chordShowsButtonAndItSwitches()
    {
        Fixture f;
        f.watch->show();
        f.watch->activateWindow();
        f.grid()->setFocus();
        // Activation arrives through the event loop, so the test has to wait for it before relying
        // on keyboard focus.
        QTRY_COMPARE(QApplication::activeWindow(), f.watch.get());
        QPushButton* run = f.find<QPushButton>(f.watch.get(), "runContinuouslybtn");
        QTest::keyClick(f.grid(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(run->isVisibleTo(f.watch.get()));
        run->click();
        QCOMPARE(run->text(), QStringLiteral("stopContinuously"));
        QCOMPARE(f.refreshFlag.load(), 1);
        // The chord on the panel (its button has the keyboard) hides the
        // button again; its caption follows the refresh state.
        run->setFocus();
        QTest::keyClick(run, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        // Hiding the button does not end the refresh, which is why the caption still offers to
        // stop it.
        QVERIFY(!run->isVisibleTo(f.watch.get()));
        QCOMPARE(run->text(), QStringLiteral("stopContinuously"));
        // A run command stops the refresh.
        f.watch->stopuserwatchrefresh();
        QCOMPARE(run->text(), QStringLiteral("runContinuously"));
        QCOMPARE(f.refreshFlag.load(), 0);
        // Other keys do nothing to the button.
        QTest::keyClick(f.grid(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!run->isVisibleTo(f.watch.get()));
    }
};

KORVAN_TEST_MAIN(TestUserWatchForms)
#include "test_debugwin_forms_userwatch.moc"
