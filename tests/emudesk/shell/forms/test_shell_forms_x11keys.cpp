// The IDE's windows and the keyboard on a real X display (its own Xvfb),
// without a window manager and, run again with KORVAN_TEST_WM=openbox, with
// one: the X server, asked as a user's keyboard is, says which window has
// the keyboard and which lies over which, and the keys go through it.
// - Every window a command opens (Find and Replace among them) has the
//   keyboard at once, and Esc pressed at the keyboard closes it and leaves
//   the keyboard in a window of the IDE.
// - A box a search in the Find window opens has the keyboard; Esc closes it
//   and the keyboard is back in the Find window, which the text typed
//   reached.
// - The windows that stay above the main window (the Find and Replace
//   windows, the C module windows) stay above it whatever raises it: a
//   window closed that hands the keyboard back, a box, a request to come
//   to the front (ICE on a running IDE).
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/replacedialog.h"
#include "emudesk/shell/forms/tpmainwin.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "deskrun.h"

#include "shared/forms/finddialog.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/qtprompter.h"
#include "shared/messagebus.h"
#include "support/programclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/windowwalk.h"
#include "support/xdisplay.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace emudesk;
using korvan::test::keyboardReaches;
using korvan::test::windowSystemDoes;
using korvan::test::xUser;
using korvan::test::xWindowOf;

namespace {

constexpr int kKa08 = 73;

struct Desk {
    explicit Desk(korvan::Prompter& prompter, int chiptype = 8) : boards(boardsim::BoardMode::Normal)
    {
        boards.shared(1);
        KORVAN_EXPECT(emudesk::test::selectChip(inst, chiptype));
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        KORVAN_EXPECT(desk->pmainwin->startupDone());
        desk->pmainwin->systemtimer()->stop();
        emudesk::test::waitCommandsEnded(*desk);
        // The main window framed where the window system put it: its bars,
        // which every window opens clear of, are where they stay (a window
        // manager's frame comes after the show; on a busy machine a window
        // opened before it came would be placed by bars that then move).
        KORVAN_EXPECT(korvan::test::placedOnScreen(desk->pmainwin));
    }
    QAction* item(const char* name) const { return desk->pmainwin->item(QLatin1String(name)); }
    korvan::FindDialog* find() const { return desk->pmainwin->programfinddialog(); }
    ReplaceDialog* replace() const { return desk->pmainwin->programreplacedialog(); }
    // The windows of the IDE, the Find and Replace windows with them.
    QList<QWidget*> windows() const
    {
        QList<QWidget*> out = desk->windows();
        out << find() << replace();
        return out;
    }
    korvan::test::TestInstall inst;
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::unique_ptr<Emudesk> desk;
};

// Whether window lies over the main window on the screen, as the server
// stacks them.
bool over(const QWidget* window, const QWidget* main)
{
    return xUser().stackingOf(xWindowOf(window)) > xUser().stackingOf(xWindowOf(main));
}

QString name(const QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("no window of the IDE");
}

// Counts the times a window takes the keyboard (the window system gives
// it: the program hears it as an activation).
class Activations : public QObject {
public:
    explicit Activations(QWidget* window) : m_window(window) { window->installEventFilter(this); }
    ~Activations() override { m_window->removeEventFilter(this); }
    Activations(const Activations&) = delete;
    Activations& operator=(const Activations&) = delete;
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_window && e->type() == QEvent::WindowActivate)
            ++count;
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

class X11KeysTest : public QObject {
    Q_OBJECT
private slots:
    void everyWindowOpensByItsKeyWithTheKeyboard()
    {
        korvan::ScriptedPrompter prompter;
        Desk d(prompter);
        QVERIFY(keyboardReaches([&d](QWidget* k) { return k == d.desk->pmainwin; }));
        QList<QAction*> commands;
        for (const char* command : {"menufind", "menureplace", "menulistfile", "menumessage", "Version1", "menuwatch",
                 "menudebugandtrace", "menumemorytemp", "menurisc8bittest", "menu8bitwatch", "menuoptions",
                 "Objdownloadform", "menupasscount", "menuobjandrom", "menulcd"})
            commands.append(d.item(command));
        QVERIFY(korvan::test::allWhole(korvan::test::openedByCommands(commands, [&d] { return d.windows(); })));
    }

    // The IDE started on a chip of the C mode (ka08), as ICE starts it: the
    // module window of main opens over it and is put on the screen anew as
    // the main window reaches it (so that a window manager takes its
    // owner), which without a window manager takes the keyboard off the
    // screen with it. Once the start is over, the keyboard is in the IDE or
    // that window.
    void theCModeStartLeavesTheKeyboardInTheIde()
    {
        korvan::ScriptedPrompter prompter;
        Desk d(prompter, kKa08);
        QWidget* main = d.desk->pmainwin;
        QWidget* module = d.desk->pcform1;
        QVERIFY(QTest::qWaitForWindowExposed(main, korvan::test::kWindowSystemBoundMs));
        QVERIFY(module->isVisible());
        // The start's last moves made and carried out by the server.
        korvan::test::settle();
        korvan::test::serverCaughtUp();
        const auto inIde = [main, module](QWidget* k) { return k == main || k == module; };
        QVERIFY2(inIde(keyboardReaches(inIde)), qPrintable(QStringLiteral("the keyboard is in ") + xUser().keyboardTitle()
                                                    + QStringLiteral(" (window %1)").arg(xUser().focus())));
    }

    // The pairs a command opens together lie side by side on the screen,
    // the keyboard in the one the command is named for: the other never
    // takes it on the way (a window manager gives it to a window that comes
    // on the screen, unless the program asks it not to), also when the
    // command runs again over the open pair.
    void aPairOpensSideBySide_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("Watch for check") << "menuwatch" << "pwatch" << "pwatchcadx";
        QTest::newRow("8bit watch") << "menu8bitwatch" << "p8bitwatch" << "phex";
    }
    void aPairOpensSideBySide()
    {
        QFETCH(QString, command);
        QFETCH(QString, first);
        QFETCH(QString, second);
        korvan::ScriptedPrompter prompter;
        Desk d(prompter);
        QWidget* a = d.desk->form(first);
        QWidget* b = d.desk->form(second);
        const Activations secondTook(b);
        d.item(command.toLatin1().constData())->trigger();
        QCOMPARE(name(keyboardReaches([a](QWidget* k) { return k == a; })), name(a));
        QVERIFY(korvan::test::placedOnScreen(a) && korvan::test::placedOnScreen(b));
        QVERIFY2(windowSystemDoes([a, b] { return !xUser().frameOf(xWindowOf(a)).intersects(xUser().frameOf(xWindowOf(b))); }),
            qPrintable(korvan::test::rectText(xUser().frameOf(xWindowOf(a))) + QStringLiteral(" and ")
                + korvan::test::rectText(xUser().frameOf(xWindowOf(b)))));
        korvan::openWindow(d.desk->pmainwin);
        QVERIFY(keyboardReaches([&d](QWidget* k) { return k == d.desk->pmainwin; }));
        d.item(command.toLatin1().constData())->trigger();
        QCOMPARE(name(keyboardReaches([a](QWidget* k) { return k == a; })), name(a));
        QCOMPARE(korvan::keyboardWindow(), a);
        QCOMPARE(secondTook.count, 0);
    }

    // Typed into the Find window, a text the program does not hold: the
    // box that says so has the keyboard, Esc closes it, and the keyboard is
    // back in the Find window, over the main window.
    void aBoxHandsTheKeyboardBackToTheFindWindow()
    {
        Desk d(korvan::QtPrompter::instance());
        QVERIFY(keyboardReaches([&d](QWidget* k) { return k == d.desk->pmainwin; }));
        d.item("menufind")->trigger();
        QCOMPARE(name(keyboardReaches([&d](QWidget* k) { return k == d.find(); })), name(d.find()));
        QVERIFY(xUser().type(QStringLiteral("zzqq")));
        QVERIFY(windowSystemDoes([&d] { return d.find()->findText() == QLatin1String("zzqq"); }));
        // The box's own event loop runs until Esc: the key is pressed from
        // inside it, once the box has the keyboard.
        QString boxText;
        QTimer user;
        QDeadlineTimer bound(korvan::test::kWindowSystemBoundMs);
        connect(&user, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(xUser().keyboardWindow());
            if (!box && !bound.hasExpired())
                return;
            user.stop();
            if (box)
                boxText = box->text();
            QVERIFY(xUser().press(korvan::test::keysym::Escape));
        });
        user.start(5);
        QVERIFY(xUser().press(korvan::test::keysym::Return));
        QVERIFY(windowSystemDoes([&] { return !user.isActive(); }));
        QCOMPARE(boxText, QStringLiteral("not find zzqq word string!"));
        QCOMPARE(name(keyboardReaches([&d](QWidget* k) { return k == d.find(); })), name(d.find()));
        QVERIFY(over(d.find(), d.desk->pmainwin));
    }

    // A box that opens as the dialog before it closes (the Trace window's
    // Find: the text asked for, typed, Return, and "not found"): the box
    // has the keyboard, lies inside the screen clear of the bars, Esc
    // closes it, and the keyboard is back in the Trace window.
    void aBoxRightAfterADialogHasTheKeyboard()
    {
        Desk d(korvan::QtPrompter::instance());
        QVERIFY(keyboardReaches([&d](QWidget* k) { return k == d.desk->pmainwin; }));
        d.item("menuwindowtrace")->trigger();
        // A window in the main window's area: the keys go to the main
        // window's X window, and in it to the Trace window's controls.
        QWidget* trace = d.desk->ptrace;
        const auto inTrace = [trace](QWidget* k) {
            return k == trace->window() && trace->isAncestorOf(QApplication::focusWidget());
        };
        QVERIFY(keyboardReaches(inTrace));
        // The dialog's and the box's own event loops run until Esc: the
        // user acts from inside them, as each has the keyboard.
        QStringList faults;
        QString boxText;
        bool typed = false;
        bool letGo = false;
        QTimer user;
        QDeadlineTimer bound(korvan::test::kWindowSystemBoundMs);
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget* keys = xUser().keyboardWindow();
            if (!typed && qobject_cast<QInputDialog*>(keys)) {
                typed = true;
                bound = QDeadlineTimer(korvan::test::kWindowSystemBoundMs);
                if (!xUser().type(QStringLiteral("zzqq")) || !xUser().hold(korvan::test::keysym::Return))
                    faults << QStringLiteral("the keys did not reach the dialog");
                return;
            }
            if (typed && !letGo && !qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                letGo = true;
                (void)xUser().letGo(korvan::test::keysym::Return); // to whichever window has the keys
            }
            auto* box = typed ? qobject_cast<QMessageBox*>(keys) : nullptr;
            if (!box && !bound.hasExpired())
                return;
            user.stop();
            if (box) {
                boxText = box->text();
                faults += korvan::test::placeFaults(box);
            } else {
                faults << QStringLiteral("the keyboard is in ") + name(keys) + (typed ? QString() : QStringLiteral(", no dialog came"));
            }
            if (!xUser().press(korvan::test::keysym::Escape))
                faults << QStringLiteral("Esc reached no window");
            // A box left open after Esc is closed here for the test to end.
            QTimer::singleShot(korvan::test::kWindowSystemBoundMs, trace, [] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
        });
        user.start(5);
        trace->findChild<QAction*>(QStringLiteral("tracefind"))->trigger();
        QVERIFY(windowSystemDoes([&] { return !user.isActive(); }));
        QVERIFY(korvan::test::allWhole(faults));
        QCOMPARE(boxText, QStringLiteral("not found"));
        QVERIFY(windowSystemDoes([] { return QApplication::activeModalWidget() == nullptr; }));
        QVERIFY(keyboardReaches(inTrace));
    }

    // The Find and Replace windows open (a program in the editor), or the
    // C module window of main (the C project), and the main window raised
    // in each way the program raises it: each stays over it.
    void windowsAboveTheIdeStayAboveIt_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("Find and Replace") << 8 << QStringList{"menufind", "menureplace"};
        QTest::newRow("C module window") << kKa08 << QStringList();
    }
    void windowsAboveTheIdeStayAboveIt()
    {
        QFETCH(int, chiptype);
        QFETCH(QStringList, commands);
        korvan::ScriptedPrompter prompter;
        Desk d(prompter, chiptype);
        QWidget* main = d.desk->pmainwin;
        QList<QWidget*> above;
        for (const QString& command : std::as_const(commands)) {
            const QList<QWidget*> before = korvan::test::shownWindows(d.windows());
            d.item(command.toLatin1().constData())->trigger();
            QWidget* opened = keyboardReaches([&before](QWidget* k) { return k && !before.contains(k); });
            QVERIFY2(opened && !before.contains(opened), qPrintable(command));
            above << opened;
        }
        if (chiptype == kKa08) {
            QVERIFY(d.desk->pcform1->isVisible());
            above << d.desk->pcform1;
        }
        const auto stayAbove = [&](const QString& how) {
            QStringList buried;
            for (QWidget* w : std::as_const(above))
                if (!windowSystemDoes([&] { return over(w, main); }))
                    buried << how + QStringLiteral(": ") + w->objectName() + QStringLiteral(" under the main window");
            return buried;
        };
        QStringList faults = stayAbove(QStringLiteral("opened"));

        // A window opened and closed: the keyboard goes back.
        d.item("menulistfile")->trigger();
        QVERIFY(keyboardReaches([&d](QWidget* k) { return k == d.desk->plistfile; }));
        QVERIFY(xUser().press(korvan::test::keysym::Escape));
        QVERIFY(windowSystemDoes([&d] { return !d.desk->plistfile->isVisible(); }));
        QVERIFY(keyboardReaches([&d](QWidget* k) { return k && k->isVisible() && d.windows().contains(k); }));
        faults += stayAbove(QStringLiteral("after a window closed"));

        // The main window given the keyboard (a box's hand-back opens the
        // window that had it again).
        korvan::openWindow(main);
        QVERIFY(keyboardReaches([main](QWidget* k) { return k == main; }));
        faults += stayAbove(QStringLiteral("after the keyboard went back to the main window"));

        // ICE on the running IDE: it is asked to come to the front (from
        // a window of its own that has the keyboard, so its coming shows).
        korvan::openWindow(above.constLast());
        QVERIFY(keyboardReaches([&above](QWidget* k) { return k == above.constLast(); }));
        QVERIFY(korvan::MessageBus::raise(korvan::MessageBus::ideCaption()));
        QVERIFY(keyboardReaches([main](QWidget* k) { return k == main; }));
        faults += stayAbove(QStringLiteral("brought to the front"));
        QVERIFY(korvan::test::allWhole(faults));
    }
};

KORVAN_X11_TEST_MAIN(X11KeysTest)
#include "test_shell_forms_x11keys.moc"
