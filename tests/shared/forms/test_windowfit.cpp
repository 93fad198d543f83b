// Windows laid out in pixels for a narrower font: the fitting makes every
// text whole without letting controls run into each other, keeps columns
// and rows aligned, follows texts changed later and keeps windows on the
// screen; the check finds what is still cut.
#include "shared/forms/keptwindow.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/qtprompter.h"
#include "shared/forms/windowfit.h"
#include "shared/messagebus.h"
#include "shared/forms/windowlayout.h"
#include "support/cuttexts.h"

#include "support/testinstall.h"
#include "support/testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QGroupBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using korvan::cutTexts;
using korvan::fitWindow;

namespace {

const char kEndsAfterItsWindow[] = "KORVAN_TEST_ENDS_AFTER_ITS_WINDOW";

QPushButton* button(QWidget* parent, const QString& text, const QRect& r)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(text);
    b->setGeometry(r);
    return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    return l;
}

// A captioned group of radio buttons, one column, placed in pixels.
QGroupBox* radioGroup(QWidget* parent, const QString& name, const QString& caption, const QStringList& items,
    const QRect& r)
{
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    auto* layout = new QVBoxLayout(g);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    for (const QString& item : items)
        layout->addWidget(new QRadioButton(item, g));
    g->setGeometry(r);
    return g;
}

// No two controls overlap by more than `designed` pixels (the overlap the
// program gave them).
bool noOverlap(const QList<QWidget*>& widgets, int designed = 0)
{
    for (int i = 0; i < widgets.size(); ++i)
        for (int j = i + 1; j < widgets.size(); ++j) {
            const QRect both = widgets[i]->geometry() & widgets[j]->geometry();
            if (!both.isEmpty() && both.width() > designed && both.height() > designed)
                return false;
        }
    return true;
}

// Child windows whose frames overlap, or reach past the area.
QStringList overlapping(QMdiArea* mdi)
{
    QStringList out;
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            shown << sub;
    for (int i = 0; i < shown.size(); ++i) {
        if (!mdi->viewport()->rect().contains(shown[i]->geometry()))
            out << shown[i]->objectName() + QStringLiteral(" past the area");
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                out << shown[i]->objectName() + QStringLiteral(" over ") + shown[j]->objectName();
    }
    return out;
}

// Child windows whose title strip (above the form) a window stacked above
// them covers: a click there lands in another window, or outside the area.
QStringList coveredTitles(QMdiArea* mdi)
{
    QStringList out;
    QWidget* viewport = mdi->viewport();
    for (QObject* o : viewport->children()) {
        auto* sub = qobject_cast<QMdiSubWindow*>(o);
        if (!sub || !sub->isVisible() || sub->isMinimized())
            continue;
        const int y = sub->y() + sub->widget()->y() / 2;
        for (int x = sub->x() + 2; x < sub->x() + sub->width() - 2; x += 2) {
            QWidget* at = viewport->rect().contains(x, y) ? viewport->childAt(x, y) : nullptr;
            if (!at || (at != sub && !sub->isAncestorOf(at))) {
                out << sub->objectName();
                break;
            }
        }
    }
    return out;
}

// A program's main window as the programs have them: a menu bar and a tool
// bar above its area, at r (its frame's place and size).
void makeMainWindow(QMainWindow& w, const QString& name, const QRect& r)
{
    w.setObjectName(name);
    w.menuBar()->addMenu(QStringLiteral("File"));
    w.addToolBar(QStringLiteral("tools"))->addAction(QStringLiteral("Reset"));
    w.setCentralWidget(new QWidget);
    w.setGeometry(r);
}

void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Closes the modal box that comes up, as its OK does.
void answerTheBox()
{
    QTimer::singleShot(10, qApp, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
        else
            answerTheBox();
    });
}

} // namespace

class WindowFitTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsSideBySideGrowAndMoveAlong()
    {
        // A tool row of touching buttons sized for a narrow font, with a
        // picture below it and a label at the row's end.
        QWidget w;
        w.resize(500, 300);
        const QStringList texts = {"Load Bmp", "Load LCD", "Save LCD", "Clear", "Probe", "Stop"};
        QList<QWidget*> row;
        int x = 0;
        for (const QString& t : texts) {
            const int width = t.size() > 5 ? 57 : 41;
            row.append(button(&w, t, QRect(x, 0, width, 23)));
            x += width - 1;
        }
        QLabel* tail = label(&w, "Com", "Com", QRect(x + 4, 4, 30, 16));
        QLabel* picture = label(&w, "picture", QString(), QRect(0, 25, 480, 240));
        QVERIFY(!cutTexts(&w).isEmpty());

        fitWindow(&w);
        QCOMPARE(cutTexts(&w), QStringList());
        QVERIFY(noOverlap(row, 1));
        for (int i = 1; i < row.size(); ++i)
            QVERIFY(row[i]->x() > row[i - 1]->x());
        QVERIFY(tail->x() >= row.last()->geometry().right());
        // The picture below neither moved nor grew; the window holds the row.
        QCOMPARE(picture->geometry(), QRect(0, 25, 480, 240));
        QVERIFY(w.width() >= tail->geometry().right());
        // A second fit changes nothing.
        const QRect before = row.last()->geometry();
        fitWindow(&w);
        QCOMPARE(row.last()->geometry(), before);
    }

    void titleColumnGrowsAsOneAndValuesStayAligned()
    {
        QWidget panel;
        panel.resize(240, 120);
        const QStringList titles = {"Program Counter:", "Stack:", "Stack1 status:"};
        QList<QLabel*> values, comments;
        for (int i = 0; i < titles.size(); ++i) {
            label(&panel, QStringLiteral("t%1").arg(i), titles[i], QRect(8, 8 + 20 * i, 80, 18));
            values.append(label(&panel, QStringLiteral("v%1").arg(i), QStringLiteral("0000"), QRect(88, 8 + 20 * i, 30, 18)));
            comments.append(label(&panel, QStringLiteral("c%1").arg(i), QStringLiteral("(EZC)"), QRect(118, 8 + 20 * i, 60, 18)));
        }
        fitWindow(&panel);
        QCOMPARE(cutTexts(&panel), QStringList());
        for (int i = 1; i < titles.size(); ++i) {
            QCOMPARE(values[i]->x(), values[0]->x());
            QCOMPARE(comments[i]->x(), comments[0]->x());
        }
        QVERIFY(values[0]->x() > 88);
        QVERIFY(comments[0]->x() >= values[0]->geometry().right());
    }

    void radioGroupsGrowAndTheRowsBelowMoveDown()
    {
        // Option groups in a grid of 124-pixel columns, 80 pixels apart.
        QWidget page;
        page.resize(400, 200);
        QFont small = page.font();
        small.setPointSize(6);
        QList<QWidget*> groups;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                QGroupBox* g = radioGroup(&page, QStringLiteral("g%1%2").arg(r).arg(c),
                    QStringLiteral("OPTION%1 LVR(2.0V~3.5V) select").arg(r * 3 + c),
                    {"OPTION4 1 LVR(2.0V~3.5V) enable", "disable", "two", "three"}, QRect(129 * c + 10, 80 * r + 10, 124, 70));
                g->setFont(small);
                groups.append(g);
            }
        QVERIFY(!cutTexts(&page).isEmpty());
        fitWindow(&page);
        // The radio buttons stand where the groups' layouts put them on show.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QStringList cut = cutTexts(&page);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QVERIFY(noOverlap(groups));
        // Columns and rows stay aligned.
        for (int c = 0; c < 3; ++c)
            QCOMPARE(groups[3 + c]->x(), groups[c]->x());
        for (int c = 1; c < 3; ++c)
            QCOMPARE(groups[3 + c]->y(), groups[3]->y());
        QVERIFY(page.width() >= groups.last()->geometry().right());
        QVERIFY(page.height() >= groups.last()->geometry().bottom());
    }

    void comboValuesShowWhole()
    {
        QWidget w;
        w.resize(300, 60);
        auto* box = new QComboBox(&w);
        box->setObjectName(QStringLiteral("refreshtypebox"));
        box->addItems({QStringLiteral("normal refresh"), QStringLiteral("auto refresh in sleep mode")});
        box->setGeometry(10, 10, 90, 24);
        QLabel* next = label(&w, "next", "enable", QRect(104, 14, 50, 16));
        box->setCurrentIndex(1);
        QCOMPARE(cutTexts(&w).size(), 1);
        fitWindow(&w);
        QCOMPARE(cutTexts(&w), QStringList());
        QVERIFY(next->x() >= box->geometry().right());
    }

    void mdiChildrenMoveAlongAndTheirPanelsShowWhole()
    {
        korvan::installWindowFitting();
        // Two child windows side by side; the left one's panel of labels
        // sits in a scrolling view too narrow for it.
        QMainWindow main;
        auto* mdi = new QMdiArea(&main);
        main.setCentralWidget(mdi);
        main.setGeometry(10, 10, 600, 400);
        auto* left = new QWidget;
        left->setObjectName(QStringLiteral("left"));
        auto* layout = new QVBoxLayout(left);
        auto* scroll = new QScrollArea(left);
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("panel"));
        label(panel, "title", "Program Counter:", QRect(8, 8, 112, 18));
        label(panel, "value", "0000", QRect(120, 8, 52, 18));
        panel->resize(180, 40);
        scroll->setWidget(panel);
        layout->addWidget(scroll);
        QMdiSubWindow* a = mdi->addSubWindow(left);
        a->setGeometry(0, 0, 150, 200);
        QMdiSubWindow* b = mdi->addSubWindow(new QLabel(QStringLiteral("right")));
        b->setGeometry(150, 0, 150, 200);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE_WITH_TIMEOUT(cutTexts(&main), QStringList(), korvan::test::kHangBoundMs);
        QVERIFY(a->width() > 150);
        QVERIFY(b->x() >= a->geometry().right());
        QVERIFY(mdi->viewport()->rect().contains(b->geometry()));
    }

    // A child window its user closed keeps its place until it is back: the
    // windows laid out with it (one below that grew with it, one beside it
    // that moved along) stay as they were, and it comes back where it was.
    void aClosedChildWindowKeepsItsPlace()
    {
        korvan::installWindowFitting();
        QMainWindow main;
        auto* mdi = new QMdiArea(&main);
        main.setCentralWidget(mdi);
        main.setGeometry(10, 10, 700, 400);
        auto* top = new QWidget;
        label(top, "wide", "a text much longer than its window", QRect(8, 8, 100, 18));
        QMdiSubWindow* a = korvan::addKeptSubWindow(mdi, top);
        a->setGeometry(0, 0, 150, 150);
        QMdiSubWindow* b = korvan::addKeptSubWindow(mdi, new QLabel(QStringLiteral("below")));
        b->setGeometry(0, 150, 150, 150);
        QMdiSubWindow* c = korvan::addKeptSubWindow(mdi, new QLabel(QStringLiteral("beside")));
        c->setGeometry(150, 0, 150, 300);
        for (QMdiSubWindow* sub : {a, b, c})
            sub->show();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE_WITH_TIMEOUT(cutTexts(&main), QStringList(), korvan::test::kHangBoundMs);
        QVERIFY(c->x() > 150);
        const QRect was = a->geometry();
        const QRect below = b->geometry();
        const QRect beside = c->geometry();

        a->close();
        QVERIFY(a->isHidden());
        korvan::fitWindow(&main);
        QCoreApplication::processEvents();
        QCOMPARE(b->geometry(), below);
        QCOMPARE(c->geometry(), beside);

        a->show();
        korvan::fitWindow(&main);
        QCoreApplication::processEvents();
        QCOMPARE(a->geometry(), was);
        QCOMPARE(c->geometry(), beside);
        QCOMPARE(cutTexts(&main), QStringList());
    }

    // The Windows menu's layouts in an area of a given size, for windows
    // that cannot be made smaller than their least size: Tile lays them side
    // by side in as few lines as hold them, none over another; where no
    // tiling holds them it cascades them. A window its user closed keeps
    // its place; Cascade keeps the stacking order.
    void layoutsGiveEveryWindowItsRoom_data()
    {
        QTest::addColumn<QSize>("least");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("tiles");
        QTest::newRow("one line across") << QSize(80, 80) << int(Qt::Horizontal) << true;
        QTest::newRow("two lines across") << QSize(100, 200) << int(Qt::Horizontal) << true;
        QTest::newRow("two lines down") << QSize(250, 100) << int(Qt::Vertical) << true;
        QTest::newRow("too large to tile") << QSize(500, 350) << int(Qt::Horizontal) << false;
    }
    void layoutsGiveEveryWindowItsRoom()
    {
        QFETCH(QSize, least);
        QFETCH(int, orientation);
        QFETCH(bool, tiles);
        korvan::installWindowFitting();
        QMainWindow main;
        auto* mdi = new QMdiArea(&main);
        main.setCentralWidget(mdi);
        main.setGeometry(10, 10, 700, 500);
        QList<QMdiSubWindow*> subs;
        for (int i = 0; i < 5; ++i) {
            auto* form = new QWidget;
            form->setMinimumSize(least);
            QMdiSubWindow* sub = korvan::addKeptSubWindow(mdi, form);
            sub->setObjectName(QStringLiteral("window%1").arg(i));
            sub->setGeometry(20 * i, 20 * i, 150, 150);
            sub->show();
            subs << sub;
        }
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QMdiSubWindow* closed = subs.takeLast();
        closed->close();
        const QRect closedAt = closed->geometry();
        mdi->setActiveSubWindow(subs.at(1));

        korvan::tileSubWindows(mdi, Qt::Orientation(orientation));
        korvan::fitWindow(&main);
        QCoreApplication::processEvents();
        for (QMdiSubWindow* sub : subs) {
            QVERIFY(sub->width() >= least.width() && sub->height() >= least.height());
            QVERIFY(mdi->viewport()->rect().intersects(sub->geometry()));
        }
        if (tiles)
            QCOMPARE(overlapping(mdi), QStringList());
        QCOMPARE(coveredTitles(mdi), QStringList());
        const bool oneLine = subs.first()->width() == mdi->viewport()->width()
            || subs.first()->height() == mdi->viewport()->height();
        QCOMPARE(oneLine, least == QSize(80, 80));

        korvan::cascadeSubWindows(mdi);
        korvan::fitWindow(&main);
        QCoreApplication::processEvents();
        QCOMPARE(coveredTitles(mdi), QStringList());
        QCOMPARE(mdi->subWindowList(QMdiArea::StackingOrder).constLast(), subs.at(1));
        QCOMPARE(closed->geometry(), closedAt);
        QVERIFY(closed->isHidden());
    }

    void headingsWiden()
    {
        QTableWidget grid(3, 3);
        grid.setHorizontalHeaderLabels({"NUMBER", "NAME", "M ADDRESS"});
        grid.setColumnWidth(0, 34);
        grid.setColumnWidth(2, 43);
        grid.resize(300, 200);
        QCOMPARE(cutTexts(&grid).size(), 2);
        fitWindow(&grid);
        QCOMPARE(cutTexts(&grid), QStringList());
        // A heading given later is widened too.
        grid.show();
        grid.model()->setHeaderData(1, Qt::Horizontal, QStringLiteral("A MUCH LONGER HEADING"));
        QTRY_COMPARE_WITH_TIMEOUT(cutTexts(&grid), QStringList(), korvan::test::kHangBoundMs);
    }

    void textsChangedLaterAreFittedAgain()
    {
        korvan::installWindowFitting();
        QWidget w;
        w.resize(300, 100);
        QLabel* title = label(&w, "title", "PC:", QRect(8, 8, 40, 18));
        QLabel* value = label(&w, "value", "0", QRect(48, 8, 40, 18));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(value->x(), 48);
        title->setText(QStringLiteral("Program Counter:"));
        QTRY_COMPARE_WITH_TIMEOUT(cutTexts(&w), QStringList(), korvan::test::kHangBoundMs);
        QVERIFY(value->x() >= title->geometry().right());
        // The program moves a control afterwards: its move is kept, the
        // fitting's own shift is not added twice.
        const int x = value->x();
        value->move(value->x(), 40);
        title->setText(QStringLiteral("Program Counter: "));
        QTRY_COMPARE_WITH_TIMEOUT(cutTexts(&w), QStringList(), korvan::test::kHangBoundMs);
        QCOMPARE(value->y(), 40);
        QVERIFY(value->x() <= x + 8);
        // A control shown later is fitted when it shows.
        QLabel* late = label(&w, "late", "a text much longer than its box", QRect(8, 70, 30, 18));
        late->show();
        QTRY_COMPARE_WITH_TIMEOUT(cutTexts(&w), QStringList(), korvan::test::kHangBoundMs);
    }

    void windowsOpenInsideTheScreen()
    {
        korvan::installWindowFitting();
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget w;
        w.setGeometry(avail.right() - 100, avail.bottom() - 50, 696, 480);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY_WITH_TIMEOUT(avail.contains(w.frameGeometry()), korvan::test::kHangBoundMs);
        QCOMPARE(w.size(), QSize(696, 480));
        // A window larger than the screen is made smaller.
        QWidget big;
        big.setGeometry(0, 0, avail.width() + 200, avail.height() + 200);
        big.show();
        QVERIFY(QTest::qWaitForWindowExposed(&big));
        QTRY_VERIFY_WITH_TIMEOUT(avail.contains(big.frameGeometry()), korvan::test::kHangBoundMs);
    }

    // A window manager frames and places a window after its show, by its own
    // rules (here: with its bottom edge below the screen's): until the
    // window is on the screen in its frame (or, with no frame, until its
    // first place after reaching the screen), every place the window system
    // reports is brought back inside the screen, at the window's size. After
    // that a move is the user's and stays.
    void windowsPlacedAfterTheirShowStayInsideTheScreen()
    {
        korvan::installWindowFitting();
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        // Not framed yet (the offscreen platform frames a window at once;
        // a window without a frame stands for one the window manager has
        // not framed).
        QWidget w(nullptr, Qt::Window | Qt::FramelessWindowHint);
        w.resize(745, 168);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.move(avail.left() + 20, avail.bottom() - 60);
        QTRY_VERIFY_WITH_TIMEOUT(avail.contains(w.frameGeometry()), korvan::test::kHangBoundMs);
        QCOMPARE(w.size(), QSize(745, 168));
        QCOMPARE(w.x(), avail.left() + 20);
        // That was its last place from the window system: a later move is
        // the user's or the program's and stays.
        const QPoint asked(avail.left() + 30, avail.bottom() - 60);
        w.move(asked);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(w.pos(), asked);

        QWidget framed;
        framed.resize(745, 168);
        framed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&framed));
        QTRY_VERIFY_WITH_TIMEOUT(framed.frameGeometry() != framed.geometry(), korvan::test::kHangBoundMs);
        framed.move(avail.left() + 20, avail.bottom() - 60);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(framed.pos(), QPoint(avail.left() + 20, avail.bottom() - 60));
    }

    // Every window opens inside the screen and clear of the bars of the
    // main windows, also of one that came up after the window's last show;
    // a main window opens clear of the others' bars and then keeps its
    // place, whatever main window comes over it (the programmer's bar moved
    // down under a maximised IDE's tool bar, and stayed there); one whose
    // place is its own (the programmer's saved bar) keeps it from the start.
    void windowsOpenClearOfTheBarsAndMainWindowsKeepTheirPlace()
    {
        korvan::installWindowFitting();
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        QMainWindow ide;
        makeMainWindow(ide, QStringLiteral("ide"), QRect(avail.left(), avail.top(), avail.width(), 150));
        korvan::setMainWindow(&ide, nullptr);
        ide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ide));
        const QRect ideBars = korvan::barsOf(&ide);
        QVERIFY(ideBars.isValid());

        QWidget plain;
        plain.setObjectName(QStringLiteral("plain"));
        plain.setGeometry(avail.left() + 20, avail.top() + 10, 300, 150);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QTRY_VERIFY_WITH_TIMEOUT(!plain.frameGeometry().intersects(ideBars), korvan::test::kHangBoundMs);
        QVERIFY(avail.contains(plain.frameGeometry()));

        QMainWindow tool;
        makeMainWindow(tool, QStringLiteral("tool"), QRect(avail.left() + 350, avail.top() + 10, 300, 200));
        korvan::setMainWindow(&tool, nullptr);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        QTRY_VERIFY_WITH_TIMEOUT(!tool.frameGeometry().intersects(ideBars), korvan::test::kHangBoundMs);
        settle();
        const QRect toolAt = tool.frameGeometry();

        // Another main window over the whole screen (opened below the first
        // one's bars), its bars over the tool.
        QMainWindow big;
        makeMainWindow(big, QStringLiteral("big"), avail);
        korvan::setMainWindow(&big, nullptr);
        big.show();
        QVERIFY(QTest::qWaitForWindowExposed(&big));
        const QRect bigBars = korvan::barsOf(&big);
        QVERIFY(bigBars.intersects(toolAt));
        for (QWidget* w : {static_cast<QWidget*>(&tool), static_cast<QWidget*>(&plain)}) {
            w->hide();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        settle();
        QCOMPARE(tool.frameGeometry(), toolAt);
        QVERIFY(!plain.frameGeometry().intersects(bigBars));
        QVERIFY(!plain.frameGeometry().intersects(korvan::barsOf(&tool)));
        QVERIFY(avail.contains(plain.frameGeometry()));

        // A main window whose place is its own, put over the bars.
        QMainWindow bar;
        bar.setObjectName(QStringLiteral("bar"));
        bar.menuBar()->addMenu(QStringLiteral("Select"));
        korvan::setMainWindow(&bar, nullptr, korvan::MainPlace::Kept);
        const QRect put(avail.left() + 10, avail.top() + 30, 400, 40);
        bar.setGeometry(put);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        settle();
        QCOMPARE(bar.geometry().topLeft(), put.topLeft());
        QVERIFY(bar.frameGeometry().intersects(ideBars));
    }

    // A window that covers the screen below the other main windows' bars
    // (the IDE under the programmer's bar): its frame from below the bars
    // to the screen's bottom, across the screen; maximised where there are
    // none. Maximised for want of bars (a program that has them answered
    // too late), it covers the room below them once they are told, unless
    // the user made it normal and maximised it since.
    void aWindowFillsTheRoomBelowTheBars()
    {
        korvan::installWindowFitting();
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        QMainWindow bar;
        bar.setObjectName(QStringLiteral("bar"));
        bar.menuBar()->addMenu(QStringLiteral("Select"));
        korvan::setMainWindow(&bar, nullptr, korvan::MainPlace::Kept);
        bar.setGeometry(avail.left() + 10, avail.top() + 10, 400, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QRect bars = korvan::barsOf(&bar);

        QMainWindow ide;
        makeMainWindow(ide, QStringLiteral("ide"), QRect(100, 100, 500, 300));
        korvan::setMainWindow(&ide, nullptr);
        korvan::fillRoomBelowBars(&ide);
        QVERIFY(QTest::qWaitForWindowExposed(&ide));
        settle();
        QVERIFY(!ide.isMaximized());
        QCOMPARE(ide.frameGeometry(), QRect(QPoint(avail.left(), bars.bottom() + 1), avail.bottomRight()));
        ide.hide();

        bar.hide();
        korvan::fillRoomBelowBars(&ide);
        QVERIFY(QTest::qWaitForWindowExposed(&ide));
        QVERIFY(ide.isMaximized());
        const QRect room(QPoint(avail.left(), bars.bottom() + 1), avail.bottomRight());
        korvan::keepWindowsClearOfBars(bars);
        settle();
        QVERIFY(!ide.isMaximized());
        QCOMPARE(ide.frameGeometry(), room);

        ide.hide();
        korvan::fillRoomBelowBars(&ide);
        QVERIFY(QTest::qWaitForWindowExposed(&ide));
        QVERIFY(ide.isMaximized());
        ide.showNormal();
        settle();
        ide.showMaximized();
        settle();
        korvan::keepWindowsClearOfBars(bars);
        settle();
        QVERIFY(ide.isMaximized());
    }

    // The keyboard goes to each window opened, and when one closes, back to
    // the window that had it before (not to the main window), then to the
    // main window; a minimised window opened again comes back with it.
    void theKeyboardGoesToEachWindowOpenedAndBack()
    {
        korvan::installWindowFitting();
        QMainWindow main;
        makeMainWindow(main, QStringLiteral("main"), QRect(0, 0, 400, 100));
        korvan::setMainWindow(&main, nullptr);
        korvan::openWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QWidget first, second;
        for (QWidget* w : {&first, &second}) {
            auto* layout = new QVBoxLayout(w);
            layout->addWidget(new QLineEdit(w));
            w->resize(300, 150);
        }
        korvan::openWindow(&first);
        QVERIFY(QTest::qWaitForWindowActive(&first));
        korvan::openWindow(&second);
        QVERIFY(QTest::qWaitForWindowActive(&second));
        second.close();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &first, korvan::test::kHangBoundMs);
        first.close();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &main, korvan::test::kHangBoundMs);

        korvan::openWindow(&first);
        QVERIFY(QTest::qWaitForWindowActive(&first));
        first.showMinimized();
        settle();
        korvan::openWindow(&first);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &first, korvan::test::kHangBoundMs);
        QVERIFY(!first.isMinimized());
    }

    // A control shut while it has the keyboard loses it to the next one;
    // open again, it gets it back, unless the keyboard moved on meanwhile
    // (then it stays where it was moved).
    void aControlShutAndOpenAgainGetsTheKeyboardBack()
    {
        korvan::installWindowFitting();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QLineEdit* edits[3];
        for (QLineEdit*& e : edits)
            layout->addWidget(e = new QLineEdit(&window));
        korvan::openWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (const bool movedOn : {false, true}) {
            edits[0]->setFocus();
            QCOMPARE(QApplication::focusWidget(), edits[0]);
            edits[0]->setEnabled(false);
            QCOMPARE(QApplication::focusWidget(), edits[1]);
            if (movedOn)
                edits[2]->setFocus(Qt::TabFocusReason);
            edits[0]->setEnabled(true);
            QCOMPARE(QApplication::focusWidget(), movedOn ? edits[2] : edits[0]);
        }
    }

    // A program that ends right after its last window closed, with no event
    // loop to run its hand-over (a second start refused after its box), hands
    // the keyboard to a program that runs as it ends (none had it, and Alt
    // reached no program).
    void aProgramEndingAfterItsLastWindowHandsTheKeyboardOn()
    {
        korvan::MessageBus bus;
        bool took = false;
        QVERIFY(bus.publishBars([] { return QRect(0, 0, 600, 20); }, [&took] { return took = true; }));
        QProcess ends;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kEndsAfterItsWindow), QStringLiteral("1"));
        ends.setProcessEnvironment(env);
        ends.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(ends.waitForStarted(korvan::test::kHangBoundMs));
        QVERIFY(korvan::test::waitUntil([&] { return took; }));
        QVERIFY(korvan::test::waitUntil([&] { return ends.state() == QProcess::NotRunning; }));
        QCOMPARE(ends.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ends.exitCode(), 0);
    }

    // A box that comes right after a window opens (the window not yet
    // given the keyboard by the window system) hands the keyboard, when it
    // closes, to that window, not to the window that had it before.
    void aBoxHandsTheKeyboardToTheWindowOpenedBeforeIt()
    {
        korvan::installWindowFitting();
        QMainWindow main;
        makeMainWindow(main, QStringLiteral("main"), QRect(0, 0, 400, 100));
        korvan::setMainWindow(&main, nullptr);
        korvan::openWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QWidget opened;
        opened.resize(300, 150);
        korvan::openWindow(&opened);
        answerTheBox();
        QCOMPARE(korvan::QtPrompter::instance().messageBox(korvan::Prompter::Warning, QStringLiteral("open file not found"),
                     QStringLiteral("a file"), korvan::Prompter::Ok),
            korvan::Prompter::Ok);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &opened, korvan::test::kHangBoundMs);
    }

    void longestLineShowsWhole()
    {
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* edit = new QTextEdit(&w);
        edit->setLineWrapMode(QTextEdit::NoWrap);
        layout->addWidget(edit);
        w.resize(200, 150);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString line = QStringLiteral("a line of seventy characters, which the narrow window cuts in half");
        edit->setPlainText(QStringLiteral("short\n") + line);
        korvan::fitLongestLine(edit);
        QTRY_VERIFY_WITH_TIMEOUT(
            edit->viewport()->width() >= edit->fontMetrics().horizontalAdvance(line), korvan::test::kHangBoundMs);
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry()));
    }

    // A list kept whole: its window widens when shown and again when a
    // longer line comes while it is shown, and never past the screen.
    void listKeepsItsLinesWhole()
    {
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* list = new QListWidget(&w);
        layout->addWidget(list);
        korvan::keepLinesWhole(list);
        korvan::keepLinesWhole(list);   // once is enough
        w.resize(160, 150);
        const QString line = QStringLiteral("/home/user/projects/blink/main.c");
        list->addItem(line);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY_WITH_TIMEOUT(list->viewport()->width() >= list->sizeHintForColumn(0), korvan::test::kHangBoundMs);
        const int before = w.width();
        list->addItem(line + QStringLiteral("/and/a/longer/path/than/the/first/one.c"));
        QTRY_VERIFY_WITH_TIMEOUT(w.width() > before, korvan::test::kHangBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(list->viewport()->width() >= list->sizeHintForColumn(0), korvan::test::kHangBoundMs);
        list->addItem(QString(400, QLatin1Char('x')));
        QTest::qWait(20);
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry()));
    }
};

// Run with KORVAN_TEST_ENDS_AFTER_ITS_WINDOW set, this program opens one
// window, closes it once it has the keyboard and ends at once, with no event
// loop after it.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kEndsAfterItsWindow)) {
        QApplication app(argc, argv);
        korvan::installWindowFitting();
        QWidget only;
        only.resize(300, 150);
        korvan::openWindow(&only);
        const QDeadlineTimer bound(korvan::test::kHangBoundMs);
        while (QApplication::activeWindow() != &only && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (QApplication::activeWindow() != &only)
            return 3;
        only.hide();
        return 0;
    }
    return korvan::test::runTests<WindowFitTest>(argc, argv);
}
#include "test_windowfit.moc"
