// One command, one action: a window's menu items, tool buttons, pop-up items,
// bound buttons and keys share their command's state, whichever door the
// program writes to; a shut menu shuts its commands at every door; and the
// sweeps' check on the built windows finds a door with a state of its own.
#include "shared/forms/commanddoors.h"

#include "support/doorcheck.h"
#include "support/testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace commands = korvan::commands;

namespace {

// A main window with the menu "File" (Save, Open), a tool bar with Save's
// button and a command of its own, a pop-up with Save, and a push button
// bound to Open.
struct Window {
    QMainWindow w;
    QMenu* file = nullptr;
    QAction* save = nullptr;
    QAction* open = nullptr;
    QAction* build = nullptr;
    QToolButton* tool = nullptr;
    QPushButton* openButton = nullptr;
    QMenu* popup = nullptr;
    int saves = 0;
    int opens = 0;

    Window()
    {
        w.setObjectName(QStringLiteral("pmain"));
        file = commands::addMenu(w.menuBar(), QStringLiteral("menufile"), QStringLiteral("menufileaction"),
            QStringLiteral("File"));
        save = commands::addItem(file, QStringLiteral("menusave"), QStringLiteral("Save"));
        open = commands::addItem(file, QStringLiteral("menuopen"), QStringLiteral("Open"));
        auto* bar = new QToolBar(&w);
        w.addToolBar(bar);
        tool = commands::addToolButton(bar, save, QStringLiteral("toolsave"), QStringLiteral("Save the file"));
        build = commands::addToolCommand(bar, QStringLiteral("toolbuild"), QStringLiteral("Build & Send"));
        commands::shutWith(build, save);
        popup = commands::addPopup(&w, QStringLiteral("popup"));
        commands::addPopupItem(popup, save);
        openButton = new QPushButton(QStringLiteral("open it"), &w);
        openButton->setObjectName(QStringLiteral("openbutton"));
        commands::bindButton(openButton, open, true);
        commands::onRun(save, &w, [this] { ++saves; });
        commands::onRun(open, &w, [this] { ++opens; });
        w.show();
    }
};

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class CommandDoorsTest : public QObject {
    Q_OBJECT
private slots:
    // Whichever door is used and whichever door is written to, the command
    // has one state and one handler.
    void oneStateAtEveryDoor_data()
    {
        QTest::addColumn<QString>("written");
        QTest::newRow("the command") << "menusave";
        QTest::newRow("its tool button") << "toolsave";
        QTest::newRow("by name, through the helper") << "helper";
    }
    void oneStateAtEveryDoor()
    {
        QFETCH(QString, written);
        Window win;
        QCOMPARE(win.tool->defaultAction(), win.save);
        QCOMPARE(win.w.findChild<QToolButton*>(QStringLiteral("toolsave"))->toolTip(), QStringLiteral("Save the file"));
        QCOMPARE(win.save->text(), QStringLiteral("Save"));
        if (written == QLatin1String("menusave"))
            win.save->setEnabled(false);
        else if (written == QLatin1String("toolsave"))
            win.tool->setEnabled(false);
        else
            commands::setEnabled(win.w.findChild<QToolButton*>(QStringLiteral("toolsave")), false);
        settle();
        QVERIFY(!win.save->isEnabled());
        QVERIFY(!win.tool->isEnabled());
        QVERIFY(!commands::isEnabled(win.tool));
        // A disabled command runs from no door.
        win.save->trigger();
        win.tool->click();
        QCOMPARE(win.saves, 0);
        // "Build & Send" runs Save: shut with it.
        QVERIFY(!win.build->isEnabled());

        commands::setEnabled(win.tool, true);
        settle();
        QVERIFY(win.save->isEnabled() && win.tool->isEnabled() && win.build->isEnabled());
        win.tool->click();
        win.save->trigger();
        QCOMPARE(win.saves, 2);
    }

    // A shut menu disables its commands at their other doors too, and gives
    // each its own state back when it opens again.
    void aShutMenuShutsEveryDoor()
    {
        Window win;
        win.open->setEnabled(false);
        commands::setEnabled(win.file, false);
        QVERIFY(!win.save->isEnabled());
        QVERIFY(!win.tool->isEnabled());
        QVERIFY(!win.build->isEnabled());
        // Enabling the command while its menu is shut does not open it.
        win.save->setEnabled(true);
        QVERIFY(!win.save->isEnabled());
        QVERIFY(!win.tool->isEnabled());
        win.tool->click();
        QCOMPARE(win.saves, 0);

        commands::setEnabled(win.file, true);
        QVERIFY(win.save->isEnabled());
        QVERIFY(win.tool->isEnabled());
        QVERIFY(!win.open->isEnabled());
        QVERIFY(!win.openButton->isEnabled());
        // A hidden menu is shut as well.
        commands::setVisible(win.file, false);
        QVERIFY(!win.save->isEnabled());
        QVERIFY(!win.tool->isEnabled());
    }

    // A push button bound to a command: it follows the command, a click runs
    // it, and what is written to the button is written to the command.
    void aBoundButtonIsADoor()
    {
        Window win;
        QCOMPARE(commands::commandOf(win.openButton), win.open);
        win.openButton->click();
        QCOMPARE(win.opens, 1);
        win.open->setVisible(false);
        QVERIFY(win.openButton->isHidden());
        win.openButton->setVisible(true);
        settle();
        QVERIFY(win.open->isVisible());
        win.openButton->setEnabled(false);
        settle();
        QVERIFY(!win.open->isEnabled());
        win.open->trigger();
        QCOMPARE(win.opens, 1);
        // A disabled parent is no write to the command.
        win.open->setEnabled(true);
        settle();
        win.w.setEnabled(false);
        win.w.setEnabled(true);
        settle();
        QVERIFY(win.open->isEnabled());
        QVERIFY(win.openButton->isEnabled());
    }

    // The sweeps' check: the window built through the helper has no fault;
    // a menu item and a tool button built apart, a key of its own and a
    // menu shut over an open item are each named.
    void theCheckFindsDoorsOfTheirOwn()
    {
        Window win;
        QCOMPARE(korvan::test::doorBuildFaults({&win.w}), QStringList());
        QCOMPARE(korvan::test::doorStateFaults({&win.w}), QStringList());

        QMainWindow apart;
        apart.setObjectName(QStringLiteral("apart"));
        QMenu* file = apart.menuBar()->addMenu(QStringLiteral("File"));
        file->setObjectName(QStringLiteral("menufile"));
        file->addAction(QStringLiteral("Save"))->setObjectName(QStringLiteral("menusave"));
        auto* bar = new QToolBar(&apart);
        apart.addToolBar(bar);
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("toolsave"));
        button->setText(QStringLiteral("Save"));
        bar->addWidget(button);
        auto* key = new QShortcut(QKeySequence(Qt::Key_F2), &apart);
        key->setObjectName(QStringLiteral("savekey"));
        apart.show();
        const QStringList built = korvan::test::doorBuildFaults({&apart});
        QCOMPARE(built.size(), 4);
        QVERIFY2(built.filter(QStringLiteral("toolsave is a tool button with a command of its own")).size() == 1,
            qPrintable(built.join('\n')));
        QVERIFY(built.filter(QStringLiteral("toolsave shows the caption of the item menusave")).size() == 1);
        QVERIFY(built.filter(QStringLiteral("apart/menusave in menufile is an action made apart")).size() == 1);
        QVERIFY(built.filter(QStringLiteral("savekey (F2) is a key of its own")).size() == 1);

        file->menuAction()->setEnabled(false);
        const QStringList state = korvan::test::doorStateFaults({&apart});
        QCOMPARE(state, QStringList{QStringLiteral("apart/menusave is enabled in the shut menu menufile: its other "
                                                   "doors stay open")});
    }

    // A check box bound to a command: one checked state, and a click runs
    // the command with the state the click gave; a button the program
    // disabled before binding it disables its command.
    void aCheckBoxIsADoorWithItsState()
    {
        QWidget w;
        auto* box = new QCheckBox(QStringLiteral("auto open"), &w);
        box->setObjectName(QStringLiteral("autoopen"));
        QAction* command = commands::addButtonCommand(box);
        QCOMPARE(command->objectName(), QStringLiteral("autoopen"));
        QVERIFY(command->isCheckable() && !command->isChecked());
        QList<bool> clicks;
        int changes = 0;
        commands::onRun(command, &w, [&clicks](bool on) { clicks << on; });
        commands::onChange(command, &w, [&changes] { ++changes; });
        box->click();
        QCOMPARE(clicks, QList<bool>{true});
        QVERIFY(box->isChecked() && command->isChecked());
        // The program's own write: a change, no click.
        box->setChecked(false);
        QVERIFY(!command->isChecked());
        command->setChecked(true);
        QVERIFY(box->isChecked());
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(changes, 3);

        auto* off = new QPushButton(QStringLiteral("off"), &w);
        off->setEnabled(false);
        off->setVisible(false);
        QAction* shut = commands::addButtonCommand(off);
        int offs = 0;
        commands::onRun(shut, &w, [&offs] { ++offs; });
        w.show();
        settle();
        QVERIFY(!shut->isEnabled());
        QVERIFY(!off->isEnabled() && off->isHidden());
        off->setEnabled(true);
        settle();
        QVERIFY(shut->isEnabled());
        // A hidden button the program clicks runs its command.
        off->click();
        QCOMPARE(offs, 1);
    }

    // The keys that are no command: Space clicks a list's current line, a
    // move of the current line clicks the line reached, and every character
    // typed in a window that previews its keys runs its command once.
    // A program's write by name to a control that keeps a state of its own
    // (a list whose lines are doors, a line edit whose Return is one)
    // reaches the control and its command alike; a button follows its
    // command. A control shut directly (a busy period) and given back by
    // name is one state: usable again.
    void aWriteByNameReachesTheControlAndItsCommand()
    {
        QWidget w;
        auto* list = new QListWidget(&w);
        list->setObjectName(QStringLiteral("lines"));
        list->addItems({QStringLiteral("a"), QStringLiteral("b")});
        QAction* click = commands::addLinesCommand(list, commands::LineUse::Click);
        auto* edit = new QLineEdit(&w);
        QAction* enter = commands::addCommand(&w, QStringLiteral("enter"), QStringLiteral("enter"));
        commands::bindReturn(edit, enter);
        auto* button = new QPushButton(QStringLiteral("go"), &w);
        button->setObjectName(QStringLiteral("go"));
        QAction* go = commands::addButtonCommand(button);
        w.show();

        list->setEnabled(false);
        QVERIFY(!commands::isEnabled(list));
        commands::setEnabled(list, true);
        QVERIFY(list->isEnabled());
        QVERIFY(click->isEnabled());
        commands::setEnabled(list, false);
        QVERIFY(!list->isEnabled());
        QVERIFY(!click->isEnabled());

        commands::setEnabled(edit, false);
        QVERIFY(!edit->isEnabled());
        QVERIFY(!enter->isEnabled());
        commands::setEnabled(edit, true);
        QVERIFY(edit->isEnabled() && enter->isEnabled());

        commands::setEnabled(button, false);
        settle();
        QVERIFY(!go->isEnabled());
        QVERIFY(!button->isEnabled());
        go->setEnabled(true);
        settle();
        QVERIFY(button->isEnabled());
        QVERIFY(commands::isEnabled(button));
    }

    void listKeysAndTypingKeys()
    {
        QWidget w;
        auto* list = new QListWidget(&w);
        list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        list->setCurrentRow(0);
        int spaces = 0;
        int moves = 0;
        commands::addMoveClick(list, [&moves] { ++moves; });
        commands::addSpaceClick(list, [&spaces] { return ++spaces > 0; });
        auto* edit = new QLineEdit(&w);
        QAction* watch = commands::addCommand(&w, QStringLiteral("watch"), QStringLiteral("watch"));
        int watched = 0;
        commands::onRun(watch, &w, [&watched] { ++watched; });
        commands::addTypingKeys(&w, watch);
        w.show();

        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(list, &space);
        QVERIFY(space.isAccepted());
        QCOMPARE(spaces, 1);
        QCOMPARE(list->currentRow(), 0);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &down);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(moves, 1);
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &f5);
        QVERIFY(!f5.isAccepted());
        QCOMPARE(moves, 1);
        list->setCurrentRow(2);
        QCOMPARE(moves, 1);

        // Space was a character typed in the window too.
        QCOMPARE(watched, 1);
        watched = 0;
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(edit, &a);
        QCOMPARE(edit->text(), QStringLiteral("a"));
        QCOMPARE(watched, 1);
        // A character the control leaves goes on to the window: still once.
        QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QCoreApplication::sendEvent(&w, &b);
        QCOMPARE(watched, 2);
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
        QCoreApplication::sendEvent(edit, &ctrl);
        watch->setEnabled(false);
        QCoreApplication::sendEvent(edit, &a);
        QCOMPARE(watched, 2);
        const QStringList faults = korvan::test::doorBuildFaults({&w});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 30).join(QLatin1Char('\n'))));
    }

    // The check on the built windows runs nothing of the program's: it
    // clicks, double clicks and right clicks every control and presses every
    // key chord on each, and neither a command nor a handler of a control
    // (one that runs no command, a checkable command's change, a list's
    // Space and moves) runs; a timer's handler, the pace of a run, is no
    // control's. The controls are left as they were.
    void theCheckRunsNoHandler()
    {
        QWidget w;
        w.setObjectName(QStringLiteral("pwindow"));
        int ran = 0;
        const auto count = [&ran] { ++ran; };
        auto* list = new QListWidget(&w);
        list->setObjectName(QStringLiteral("list"));
        for (int i = 0; i < 40; ++i)
            list->addItem(QStringLiteral("line %1").arg(i));
        list->setCurrentRow(2);
        commands::connectNoCommand(list, &QListWidget::currentRowChanged, &w, count, "the line looked at");
        commands::addMoveClick(list, count);
        commands::addSpaceClick(list, [&ran] { return ++ran > 0; });
        QAction* pick = commands::addLinesCommand(list, commands::LineUse::Click, QStringLiteral("pick"));
        commands::onRun(pick, &w, count);
        auto* box = new QComboBox(&w);
        box->setObjectName(QStringLiteral("box"));
        box->addItems({QStringLiteral("one"), QStringLiteral("two")});
        commands::connectNoCommand(box, &QComboBox::currentIndexChanged, &w, count, "the item looked at");
        auto* edit = new QLineEdit(QStringLiteral("text"), &w);
        edit->setObjectName(QStringLiteral("edit"));
        commands::connectNoCommand(edit, &QLineEdit::textChanged, &w, count, "the text typed is kept");
        auto* check = new QCheckBox(QStringLiteral("keep"), &w);
        check->setObjectName(QStringLiteral("check"));
        QAction* keep = commands::addButtonCommand(check);
        commands::onChange(keep, &w, count);
        auto* tabs = new QTabWidget(&w);
        tabs->setObjectName(QStringLiteral("tabs"));
        for (const char* page : {"first", "second", "third"})
            tabs->addTab(new QWidget, QString::fromLatin1(page));
        commands::connectNoCommand(tabs, &QTabWidget::currentChanged, &w, count, "the page looked at");
        // Each at its own size, one below another: a click at a control's
        // middle meets a line, a tab, the box's mark.
        int top = 0;
        for (QWidget* c : {static_cast<QWidget*>(list), static_cast<QWidget*>(box), static_cast<QWidget*>(edit),
                 static_cast<QWidget*>(check), static_cast<QWidget*>(tabs)}) {
            c->setGeometry(QRect(QPoint(0, top), c->sizeHint()));
            top += c->height();
        }
        auto* pace = new QTimer(&w);
        int paced = 0;
        commands::connectNoCommand(pace, &QTimer::timeout, &w, [&paced] { ++paced; }, "the pace of a run");
        w.show();
        settle();

        // Each handler runs on its control's change (the counter is right),
        // and the timer's whenever it fires.
        list->setCurrentRow(0);
        QCOMPARE(ran, 1);
        box->setCurrentIndex(1);
        edit->setText(QStringLiteral("typed"));
        check->click();
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        QCOMPARE(ran, 6);
        ran = 0;
        const bool checked = check->isChecked();
        {
            const commands::Hold held;
            QMetaObject::invokeMethod(pace, "timeout", Qt::DirectConnection);
        }
        QCOMPARE(paced, 1);

        const QStringList faults = korvan::test::doorBuildFaults({&w});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 30).join(QLatin1Char('\n'))));
        QCOMPARE(ran, 0);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(edit->text(), QStringLiteral("typed"));
        QCOMPARE(check->isChecked(), checked);
        QCOMPARE(keep->isChecked(), checked);
        QCOMPARE(tabs->currentIndex(), 0);
    }
};

KORVAN_TEST_MAIN(CommandDoorsTest)
#include "test_commanddoors.moc"
