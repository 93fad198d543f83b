// The doors of the programmer's board port, in the running program: while a
// command holds the port, every command that would use it is shut at all of
// its doors (menu items, bound buttons), and each comes back to its own
// state when the port is free. The list of those commands is the program's
// one list (portdoors()); the second table presses every enabled command of
// every window while the port is held, so a command that uses the port but
// is missing from the list is caught: it would ask for the port and be
// told that another command holds it, or reach the board.
#include "rigdesk/shell/forms/choosechip.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/idwriter.h"
#include "rigdesk/transfer/portdoors.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "support/boardports.h"
#include "support/commandsweep.h"
#include "support/recordinglauncher.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include "shared/forms/commanddoors.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>

using namespace rigdesk;

namespace {

const QString kHolder = QStringLiteral("a test transfer");

// Every command of every window that uses the board's port, by its window
// and its control's name: the download window's transfers and its other
// board commands, the version window's, the upload windows' reads, the RAM
// test's, the ID writer station's, the chip selection window's one-key
// buttons.
QList<korvan::LineDoor> portCommands()
{
    QList<korvan::LineDoor> out;
    const auto doors = [&out](const char* window, std::initializer_list<const char*> names) {
        for (const char* n : names)
            out.append({QLatin1String(window), QLatin1String(n), true});
    };
    doors("pdownloadtop",
        {"downloadcircuit", "uploadcircuit", "bodycodedownload", "uploadbodycode", "download4bit", "uploadcpu4",
            "upload4bitforotp", "downloadcircuit2", "uploadcircuit2", "downloadmask", "uploadmask", "downloadotpexe",
            "uploadotpexe", "otpexedownupcompare", "uploadotpbodycode", "eraseflash1", "eraseflash2", "erasebody",
            "erase4bit", "erasemaskoption", "erasexilinx1menu", "erasexilinx2", "eraseotp", "opencom", "closecom",
            "ROMdownloadtoICEBoard", "downloadloadoptionfile", "Button1"});
    doors("psupervisorforhw", {"subdownloadiceversion", "subdownloaddownloadboardversion", "subuploadiceversion",
                                  "subuploaddownloadboardversion"});
    doors("pmainlcd", {"subbegin", "subcontinuously"});
    doors("pfunctiontest", {"subbegin", "subcontinuously"});
    doors("preadwritememory", {"writememorybutton", "writememory2button", "writememory3button", "readmemorybutton"});
    doors("pkq01idwriter", {"enterbutton", "clearbutton", "downloadobjmaskoptionandotpexe"});
    doors("picselecttop", {"downloadmaskoptionkey", "downloadmaskoptionandicexilinxkey", "step2button", "Button1"});
    return out;
}

QString named(const korvan::LineDoor& d)
{
    return d.window + QLatin1Char('/') + d.command;
}

struct App {
    App() : prompter(pdfs.path()), boards(boardsim::BoardMode::Download, boardsim::BoardKind::Download)
    {
        app.pkvice->show();
    }
    korvan::test::TestInstall install;
    QTemporaryDir pdfs;
    korvan::test::SweepPrompter prompter;
    korvan::RecordingLauncher launcher;
    boardsim::InProcessBoards boards;
    RigdeskApp app{prompter, launcher};

    korvan::link::LineHolder& line() { return app.pdownloadtop->controller().link().line(); }
    QWidget* window(const QString& name) const
    {
        for (QWidget* w : app.windows())
            if (w->objectName() == name)
                return w;
        return nullptr;
    }
    QAction* door(const korvan::LineDoor& d) const
    {
        QWidget* w = window(d.window);
        return w ? korvan::commands::commandOf(w->findChild<QObject*>(d.command)) : nullptr;
    }
    // The buttons of a window bound to command.
    QList<QAbstractButton*> buttons(const korvan::LineDoor& d, QAction* command) const
    {
        QList<QAbstractButton*> out;
        for (QAbstractButton* b : window(d.window)->findChildren<QAbstractButton*>())
            if (korvan::commands::commandOf(b) == command)
                out.append(b);
        return out;
    }
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

class PortDoorTable : public QObject {
    Q_OBJECT
private slots:
    // Every listed command exists, and is shut at all of its doors while
    // another command holds the port; each comes back to its own state.
    void doorsShutWhileHeld_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("type");
        QTest::addRow("kq01 ID writer") << QStringLiteral("kq01-45 id writer") << 45;
        QTest::addRow("ka08") << QStringLiteral("ka08") << 73;
    }
    void doorsShutWhileHeld()
    {
        QFETCH(QString, chip);
        QFETCH(int, type);
        App a;
        rigtest::chooseChip(a.app, a.install, chip, type);
        a.app.maindownload();
        a.settle();
        // The program's list holds every command that uses the port, and
        // no other.
        QStringList listed;
        for (const korvan::LineDoor& d : portdoors())
            listed << named(d);
        QStringList table;
        for (const korvan::LineDoor& d : portCommands())
            table << named(d);
        listed.sort();
        table.sort();
        QCOMPARE(listed, table);
        QHash<QAction*, bool> own;
        for (const korvan::LineDoor& d : portCommands()) {
            QAction* command = a.door(d);
            QVERIFY2(command, qPrintable(named(d)));
            own.insert(command, command->isEnabled());
        }
        QVERIFY(own.values().contains(true));

        korvan::link::LineHold hold = a.line().take(kHolder);
        QVERIFY(hold);
        a.settle();
        for (const korvan::LineDoor& d : portCommands()) {
            QAction* command = a.door(d);
            QVERIFY2(!command->isEnabled(), qPrintable(named(d)));
            for (QAbstractButton* b : a.buttons(d, command))
                QVERIFY2(!b->isEnabled(), qPrintable(d.window + QLatin1Char('/') + b->objectName()));
        }
        hold.giveback();
        a.settle();
        for (const korvan::LineDoor& d : portCommands())
            QVERIFY2(a.door(d)->isEnabled() == own.value(a.door(d)), qPrintable(named(d)));
    }

    // Every enabled command of every window, pressed while another command
    // holds the port, leaves the port alone: none asks for it (it would be
    // told that the port is busy), none reaches the board. A command that
    // uses the port and is missing from portdoors() fails here.
    void noOpenCommandUsesThePort()
    {
        App a;
        rigtest::chooseChip(a.app, a.install, QStringLiteral("kq01-45 id writer"), 45);
        a.app.maindownload();
        a.app.mainlcd();
        // Every window shown, so that each command is open as a user finds it
        // (a hidden window's commands may be shut).
        for (QWidget* w : a.app.windows())
            w->show();
        a.settle();
        korvan::link::LineHold hold = a.line().take(kHolder);
        a.settle();
        a.prompter.clear();
        a.boards.board().clearTranscript();
        int pressed = 0;
        QSet<QString> windowsPressed;
        for (QWidget* w : a.app.windows()) {
            for (QAction* command : w->findChildren<QAction*>()) {
                if (!korvan::commands::isCommand(command) || command->menu() || !command->isEnabled())
                    continue;
                // Leaving the program, or a window, is no use of the port.
                const QString name = command->objectName().toLower();
                if (name.contains(QLatin1String("exit")) || name.contains(QLatin1String("close")))
                    continue;
                command->trigger();
                a.settle();
                ++pressed;
                windowsPressed.insert(w->objectName());
                for (const QString& t : a.prompter.texts())
                    QVERIFY2(!t.contains(kHolder),
                        qPrintable(w->objectName() + QLatin1Char('/') + command->objectName() + QStringLiteral(": ") + t));
                QVERIFY2(a.boards.board().transcript().isEmpty(),
                    qPrintable(w->objectName() + QLatin1Char('/') + command->objectName()));
                QCOMPARE(a.line().holder(), kHolder);
            }
        }
        QVERIFY(pressed > 20);
        // The windows whose commands use the port had commands to press.
        for (const char* window : {"pdownloadtop", "psupervisorforhw", "pmainlcd", "preadwritememory", "pkq01idwriter"})
            QVERIFY2(windowsPressed.contains(QLatin1String(window)), window);
        hold.giveback();
    }
};

KORVAN_TEST_MAIN(PortDoorTable)
#include "test_transfer_portdoors.moc"
