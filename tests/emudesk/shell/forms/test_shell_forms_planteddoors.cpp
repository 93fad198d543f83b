// Doors are found by what they are, never by their captions: each kind of
// second way to Save made apart from the commands, planted into emudesk's
// own windows under a caption of its own, runs Save past its doors while
// Save is disabled. The one place every command runs through refuses that
// run (Save's handlers never run) and tells it; the door check names the
// plant without running Save once; emudesk's windows as built pass the
// check.
#include "deskrun.h"

#include "shared/forms/commanddoors.h"
#include "emudesk/icelink/icecontrols.h"
#include "shared/forms/linedoors.h"
#include "support/doorcheck.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace emudesk;

namespace {

// The doors of the board's line: each window's command, and whether a
// window's read that gives way (the LCD window's) shuts it too: the reads
// are shut by any holder, the commands that take the line from such a read
// only by a holder that does not give way.
struct LineRule {
    QString window;
    QString command;
    bool shutWhileItGivesWay;
};
QList<LineRule> lineRules()
{
    QList<LineRule> out;
    const auto rows = [&out](const char* window, std::initializer_list<const char*> commands, bool reads) {
        for (const char* c : commands)
            out.append({QString::fromLatin1(window), QString::fromLatin1(c), reads});
    };
    rows("preaddebug", {"subuploaddebugdata", "subuploadtracedata"}, true);
    rows("preadmemory", {"subuploadmemorydata"}, true);
    rows("pmainlcd", {"subbegin", "subcontinuously"}, true);
    rows("pfunctiontest", {"subbegin", "subcontinuously"}, true);
    rows("pmainwin", {"menureset", "menugo", "menustepinto", "menuruntostop", "menubreaksend", "menubreakclear",
                         "objdownloadshortkey", "tbtnassembleranddownload"},
        false);
    rows("pprogram", {"csinglestep"}, false);
    rows("pobjdownloadform", {"menuobjdownload", "menuobjupload"}, false);
    rows("pobjandrom", {"menugenerate8bit"}, false);
    rows("pversionup", {"subuploadiceordownloadversion"}, false);
    rows("ppasscount", {"passcountselectok"}, false);
    rows("pchex", {"menuobjdownload", "menuobjupload"}, false);
    return out;
}

// A control that takes a key in its own keyPressEvent: F2, or a chord
// with modifiers; or one that runs on F2 and passes the key on.
class KeyTaker : public QWidget {
public:
    KeyTaker(QWidget* parent, std::function<void()> run, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
        bool passOn = false)
        : QWidget(parent), m_run(std::move(run)), m_modifiers(modifiers), m_passOn(passOn)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F2 && event->modifiers() == m_modifiers) {
            m_run();
            if (!m_passOn)
                return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_run;
    Qt::KeyboardModifiers m_modifiers;
    bool m_passOn;
};

// A label that runs on a mouse release in its own handler.
class ReleaseLabel : public QLabel {
public:
    ReleaseLabel(const QString& text, QWidget* parent, std::function<void()> run)
        : QLabel(text, parent), m_run(std::move(run))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_run();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_run;
};

// An event filter that runs on one kind of event: F2 from its window, or a
// double click anywhere (over the whole application); with on, it lets the
// event go on; with only, only on that object.
class EventTaker : public QObject {
public:
    EventTaker(QObject* parent, QEvent::Type type, std::function<void()> run, bool on = false,
        const QObject* only = nullptr)
        : QObject(parent), m_type(type), m_run(std::move(run)), m_on(on), m_only(only)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != m_type || (m_only && watched != m_only))
            return false;
        if (m_type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() != Qt::Key_F2)
            return false;
        m_run();
        return m_type == QEvent::KeyPress && !m_on;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_run;
    bool m_on;
    QPointer<const QObject> m_only;
};

// A control that runs on a mouse event in its own handler.
class MouseTaker : public QWidget {
public:
    MouseTaker(QWidget* parent, QEvent::Type type, std::function<void()> run)
        : QWidget(parent), m_type(type), m_run(std::move(run))
    {
        resize(40, 20);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_type == QEvent::MouseButtonRelease)
            m_run();
        QWidget::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (m_type == QEvent::MouseButtonDblClick)
            m_run();
        QWidget::mouseDoubleClickEvent(event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_run;
};

void sendMouse(QWidget* w, QEvent::Type type)
{
    QMouseEvent e(type, QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The runs the doors refused while it lives, kept instead of failing the
// test.
class Refused {
public:
    Refused()
    {
        m_before = korvan::commands::setRefusedRunHook([this](const korvan::commands::RefusedRun& run) {
            m_names << (run.command ? run.command->objectName() : QString());
        });
    }
    ~Refused() { korvan::commands::setRefusedRunHook(m_before); }
    QStringList names() const { return m_names; }

private:
    korvan::commands::RefusedRunHook m_before;
    QStringList m_names;
};

} // namespace

class PlantedDoorsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_run.start();
        QVERIFY(!QTest::currentTestFailed());
    }

    void theProgramsWindowsPass()
    {
        const QStringList faults = korvan::test::doorBuildFaults(windows()) + korvan::test::doorStateFaults(windows());
        for (const QString& fault : faults)
            qInfo("%s", qPrintable(fault));
        QCOMPARE(faults.size(), 0);
    }

    // Each plant runs Save past its doors by a way of its own; with Save
    // shut the one place every command runs through refuses the run, and
    // the check names the plant: one line the row names, and every line it
    // reports about the plant (the row's mark).
    void eachPlantedDoorIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("mark");
        QTest::newRow("a second tool button")
            << "tool" << "pmainwin/plantedtool is a tool button with a command of its own" << "plantedtool";
        QTest::newRow("a push button")
            << "push" << "pmainwin/plantedpush runs a handler of its own on clicked(bool)" << "plantedpush";
        QTest::newRow("a key in keyPressEvent")
            << "keypress" << "pmainwin/plantedkeys takes the key F2 itself" << "F2";
        QTest::newRow("a key in an event filter") << "filter" << "pmainwin takes the key F2 itself" << "F2";
        QTest::newRow("a second action with a key")
            << "action" << "pmainwin/QAction \"Save\", key Ctrl+Shift+S is an action made apart from the commands"
            << "QAction \"Save\"";
        QTest::newRow("a tool button with an action of its own")
            << "default" << "pmainwin/plantedstore runs the action QAction \"Store\", made apart from the commands"
            << "plantedstore";
        QTest::newRow("a pop-up item")
            << "popup" << "pprogram/plantedpopupitem in debugfindpop is an action made apart from the commands"
            << "plantedpopupitem";
        QTest::newRow("a QShortcut") << "shortcut" << "pmainwin/plantedshortcut (F11) is a key of its own"
                                     << "plantedshortcut";
        QTest::newRow("a pop-up item made in its handler")
            << "menuhandler"
            << "pmainwin/plantedmenuowner runs a handler of its own on customContextMenuRequested(QPoint)"
            << "plantedmenuowner";
        QTest::newRow("a double click on a list's line")
            << "listdouble" << "pmainwin/plantedlist runs a handler of its own on itemDoubleClicked(QListWidgetItem*)"
            << "plantedlist";
        QTest::newRow("a double click in a control's handler")
            << "double" << "pmainwin/planteddouble: a double click ran the command menusave" << "menusave";
        QTest::newRow("a mouse release in a control's handler")
            << "release" << "pmainwin/plantedrelease: a click ran the command menusave" << "menusave";
        QTest::newRow("a key of the whole program on another window")
            << "appkey"
            << "plantedother/QAction \"Save\" (F11) is a key of the whole program on a window that is none of its "
               "windows"
            << "plantedother";
        QTest::newRow("an application event filter on a double click")
            << "appfilter" << "pmainwin: a double click ran the command menusave" << "menusave";
        QTest::newRow("a mouse release on a label")
            << "labelrelease" << "pmainwin/plantedlabel: a click ran the command menusave" << "menusave";
        QTest::newRow("a mouse release on a label in an event filter")
            << "labelfilter" << "pmainwin/plantedfilteredlabel: a click ran the command menusave" << "menusave";
        QTest::newRow("an application event filter on a key that lets it go on")
            << "appkeyon" << "pmainwin/pmainwin: the key F2 ran the command menusave" << "menusave";
        QTest::newRow("an application event filter on a double click on a control of Qt's")
            << "appdoubleon" << "pmainwin/planteddoubleedit: a double click ran the command menusave" << "menusave";
        QTest::newRow("a key with modifiers in keyPressEvent")
            << "keymodifiers" << "pmainwin/plantedmodifierkeys: the key Ctrl+Alt+Shift+F2 ran the command menusave"
            << "F2";
        QTest::newRow("a key with the Meta modifier in keyPressEvent")
            << "keymeta" << "pmainwin/plantedmetakeys: the key Meta+F2 ran the command menusave" << "F2";
        QTest::newRow("a key in keyPressEvent that goes on")
            << "keyon" << "pmainwin/plantedpassingkeys: the key F2 ran the command menusave" << "F2";
        QTest::newRow("a timer") << "timer" << "pmainwin/plantedtimer runs a handler of its own on timeout()"
                                 << "plantedtimer";
        QTest::newRow("a check box's stateChanged")
            << "check" << "pmainwin/plantedcheck runs a handler of its own on stateChanged(int)" << "plantedcheck";
        QTest::newRow("a list's activated")
            << "listactivated" << "pmainwin/plantedactivelist runs a handler of its own on activated(QModelIndex)"
            << "plantedactivelist";
        QTest::newRow("a combo box's activated")
            << "combo" << "pmainwin/plantedcombo runs a handler of its own on activated(int)" << "plantedcombo";
        QTest::newRow("a line edit's returnPressed")
            << "edit" << "pmainwin/plantededit runs a handler of its own on returnPressed()" << "plantededit";
    }
    void eachPlantedDoorIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, named);
        QFETCH(QString, mark);
        Tpmainwin* main = m_run.desk->pmainwin;
        auto* bar = main->findChild<QToolBar*>();
        QVERIFY(bar);
        QAction* command = m_run.item("menusave");
        // Save's handlers, as the one place lets them run.
        int ran = 0;
        QObject counter;
        korvan::commands::onRun(command, &counter, [&ran] { ++ran; });
        // Save run past its doors, as a handler of its own that reaches it
        // does.
        const auto save = [command] { emit command->triggered(false); };
        // The plant, and a way to use it.
        QList<QPointer<QObject>> plant;
        std::function<void()> use;
        if (kind == QLatin1String("tool")) {
            auto* b = new QToolButton(bar);
            b->setObjectName(QStringLiteral("plantedtool"));
            b->setText(QStringLiteral("Save the program"));
            bar->addWidget(b);
            connect(b, &QToolButton::clicked, save);
            plant << b;
            use = [b] { b->click(); };
        } else if (kind == QLatin1String("push")) {
            auto* b = new QPushButton(QStringLiteral("Save file"), main);
            b->setObjectName(QStringLiteral("plantedpush"));
            connect(b, &QPushButton::clicked, save);
            plant << b;
            use = [b] { b->click(); };
        } else if (kind == QLatin1String("keypress")) {
            auto* w = new KeyTaker(main, save);
            w->setObjectName(QStringLiteral("plantedkeys"));
            plant << w;
            use = [w] {
                QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &f2);
            };
        } else if (kind == QLatin1String("filter")) {
            auto* f = new EventTaker(main, QEvent::KeyPress, save);
            main->installEventFilter(f);
            plant << f;
            use = [main] {
                QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
                QCoreApplication::sendEvent(main, &f2);
            };
        } else if (kind == QLatin1String("action")) {
            auto* a = new QAction(QStringLiteral("&Save"), main);
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
            main->addAction(a);
            connect(a, &QAction::triggered, save);
            plant << a;
            use = [a] { a->trigger(); };
        } else if (kind == QLatin1String("default")) {
            auto* b = new QToolButton(bar);
            b->setObjectName(QStringLiteral("plantedstore"));
            auto* a = new QAction(QStringLiteral("Store"), b);
            b->setDefaultAction(a);
            bar->addWidget(b);
            connect(a, &QAction::triggered, save);
            plant << b;
            use = [b] { b->click(); };
        } else if (kind == QLatin1String("popup")) {
            auto* popup = m_run.desk->pprogram->findChild<QMenu*>(QStringLiteral("debugfindpop"));
            QVERIFY(popup);
            QAction* a = popup->addAction(QStringLiteral("Save file"));
            a->setObjectName(QStringLiteral("plantedpopupitem"));
            connect(a, &QAction::triggered, save);
            plant << a;
            use = [a] { a->trigger(); };
        } else if (kind == QLatin1String("shortcut")) {
            auto* key = new QShortcut(QKeySequence(Qt::Key_F11), main);
            key->setObjectName(QStringLiteral("plantedshortcut"));
            connect(key, &QShortcut::activated, save);
            plant << key;
            use = [key] { emit key->activated(); };
        } else if (kind == QLatin1String("menuhandler")) {
            auto* w = new QWidget(main);
            w->setObjectName(QStringLiteral("plantedmenuowner"));
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(w, &QWidget::customContextMenuRequested, w, [w, save] {
                auto* menu = new QMenu(w);
                connect(menu->addAction(QStringLiteral("Keep")), &QAction::triggered, save);
                menu->popup(w->mapToGlobal(QPoint()));
            });
            plant << w;
            use = [w] {
                emit w->customContextMenuRequested(QPoint());
                auto* menu = w->findChild<QMenu*>();
                menu->actions().constFirst()->trigger();
                menu->close();
            };
        } else if (kind == QLatin1String("listdouble") || kind == QLatin1String("listactivated")) {
            auto* list = new QListWidget(main);
            list->addItem(QStringLiteral("a line"));
            if (kind == QLatin1String("listdouble")) {
                list->setObjectName(QStringLiteral("plantedlist"));
                connect(list, &QListWidget::itemDoubleClicked, save);
                use = [list] { emit list->itemDoubleClicked(list->item(0)); };
            } else {
                list->setObjectName(QStringLiteral("plantedactivelist"));
                connect(list, &QAbstractItemView::activated, save);
                use = [list] { emit list->activated(list->model()->index(0, 0)); };
            }
            plant << list;
        } else if (kind == QLatin1String("double") || kind == QLatin1String("release")) {
            const bool twice = kind == QLatin1String("double");
            auto* w = new MouseTaker(main, twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonRelease, save);
            w->setObjectName(twice ? QStringLiteral("planteddouble") : QStringLiteral("plantedrelease"));
            w->show();
            plant << w;
            use = [w, twice] { sendMouse(w, twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonRelease); };
        } else if (kind == QLatin1String("appkey")) {
            auto* other = new QWidget;
            other->setObjectName(QStringLiteral("plantedother"));
            auto* a = new QAction(QStringLiteral("Save"), other);
            a->setShortcut(QKeySequence(Qt::Key_F11));
            a->setShortcutContext(Qt::ApplicationShortcut);
            other->addAction(a);
            connect(a, &QAction::triggered, save);
            plant << other;
            use = [a] { a->trigger(); };
        } else if (kind == QLatin1String("appfilter")) {
            auto* f = new EventTaker(qApp, QEvent::MouseButtonDblClick, save);
            qApp->installEventFilter(f);
            plant << f;
            use = [main] { sendMouse(main, QEvent::MouseButtonDblClick); };
        } else if (kind == QLatin1String("labelrelease")) {
            auto* w = new ReleaseLabel(QStringLiteral("keep"), main, save);
            w->setObjectName(QStringLiteral("plantedlabel"));
            w->show();
            plant << w;
            use = [w] { sendMouse(w, QEvent::MouseButtonRelease); };
        } else if (kind == QLatin1String("labelfilter")) {
            auto* w = new QLabel(QStringLiteral("keep"), main);
            w->setObjectName(QStringLiteral("plantedfilteredlabel"));
            w->show();
            auto* f = new EventTaker(w, QEvent::MouseButtonRelease, save, true);
            w->installEventFilter(f);
            plant << w;
            use = [w] { sendMouse(w, QEvent::MouseButtonRelease); };
        } else if (kind == QLatin1String("appkeyon")) {
            auto* f = new EventTaker(qApp, QEvent::KeyPress, save, true);
            qApp->installEventFilter(f);
            plant << f;
            use = [main] {
                QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
                QCoreApplication::sendEvent(main, &f2);
            };
        } else if (kind == QLatin1String("appdoubleon")) {
            auto* edit = new QPlainTextEdit(main);
            edit->setObjectName(QStringLiteral("planteddoubleedit"));
            edit->show();
            auto* f = new EventTaker(qApp, QEvent::MouseButtonDblClick, save, true, edit->viewport());
            qApp->installEventFilter(f);
            plant << f << edit;
            use = [edit] { sendMouse(edit->viewport(), QEvent::MouseButtonDblClick); };
        } else if (kind == QLatin1String("keymodifiers") || kind == QLatin1String("keymeta")
            || kind == QLatin1String("keyon")) {
            const Qt::KeyboardModifiers modifiers = kind == QLatin1String("keymodifiers")
                ? Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier
                : kind == QLatin1String("keymeta") ? Qt::KeyboardModifiers(Qt::MetaModifier)
                                                   : Qt::KeyboardModifiers(Qt::NoModifier);
            auto* w = new KeyTaker(main, save, modifiers, kind == QLatin1String("keyon"));
            w->setObjectName(kind == QLatin1String("keymodifiers") ? QStringLiteral("plantedmodifierkeys")
                    : kind == QLatin1String("keymeta")             ? QStringLiteral("plantedmetakeys")
                                                                   : QStringLiteral("plantedpassingkeys"));
            plant << w;
            use = [w, modifiers] {
                QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, modifiers);
                QCoreApplication::sendEvent(w, &f2);
            };
        } else if (kind == QLatin1String("timer")) {
            auto* t = new QTimer(main);
            t->setObjectName(QStringLiteral("plantedtimer"));
            connect(t, &QTimer::timeout, save);
            plant << t;
            use = [t] { QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection); };
        } else if (kind == QLatin1String("check")) {
            auto* box = new QCheckBox(QStringLiteral("keep"), main);
            box->setObjectName(QStringLiteral("plantedcheck"));
            connect(box, &QCheckBox::stateChanged, save);
            plant << box;
            use = [box] { box->setChecked(!box->isChecked()); };
        } else if (kind == QLatin1String("combo")) {
            auto* box = new QComboBox(main);
            box->setObjectName(QStringLiteral("plantedcombo"));
            box->addItems({QStringLiteral("one"), QStringLiteral("two")});
            connect(box, &QComboBox::activated, save);
            plant << box;
            use = [box] { emit box->activated(1); };
        } else {
            auto* edit = new QLineEdit(main);
            edit->setObjectName(QStringLiteral("plantededit"));
            connect(edit, &QLineEdit::returnPressed, save);
            plant << edit;
            use = [edit] { emit edit->returnPressed(); };
        }

        // Save shut: the plant runs it past its doors, and the one place
        // refuses the run.
        command->setEnabled(false);
        QStringList refused;
        {
            const Refused runs;
            use();
            refused = runs.names();
        }
        QCOMPARE(refused, QStringList{QStringLiteral("menusave")});
        QCOMPARE(ran, 0);

        // The check names the plant and runs no command itself.
        QStringList faults;
        {
            const Refused runs;
            faults = korvan::test::doorBuildFaults(windows());
            QCOMPARE(runs.names(), QStringList());
        }
        QCOMPARE(ran, 0);
        command->setEnabled(true);
        for (const QPointer<QObject>& o : plant)
            delete o.data();
        QVERIFY2(!faults.isEmpty(), qPrintable(kind + QStringLiteral(" slipped through")));
        QVERIFY2(faults.filter(named).size() == 1, qPrintable(faults.join(QLatin1Char('\n'))));
        for (const QString& fault : faults)
            QVERIFY2(fault.contains(mark), qPrintable(fault));
        // The program is as built again.
        const QStringList after = korvan::test::doorBuildFaults(windows());
        QVERIFY2(after.isEmpty(), qPrintable(after.join(QLatin1Char('\n'))));
    }

    // While a command holds the board's line, every command that would
    // start another exchange is shut at all of its doors; while the holder
    // is a window's read that gives way (the LCD window's), only the reads
    // are, and the commands that take the line from it stay as they were.
    // Each comes back to its own state when the line is free. The table
    // names every door of the line and its rule: the program's list of its
    // doors holds these and no other, and each is a command of the window.
    void theLineShutsEachDoorByItsRule_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("shutWhileItGivesWay");
        for (const auto& [window, command, reads] : lineRules())
            QTest::addRow("%s/%s", qPrintable(window), qPrintable(command)) << window << command << reads;
    }
    void theLineShutsEachDoorByItsRule()
    {
        QFETCH(QString, window);
        QFETCH(QString, command);
        QFETCH(bool, shutWhileItGivesWay);
        // The door is a command of its window.
        Emudesk& desk = *m_run.desk;
        QVERIFY2(desk.form(window), qPrintable(window));
        QVERIFY2(korvan::commands::commandOf(desk.control(desk.form(window), command)),
            qPrintable(window + QLatin1Char('/') + command + QStringLiteral(" is no command")));
        // The program's doors, each a command of its own here (open): the
        // one of the row as its rule says, with the line held each way.
        QObject owner;
        QHash<QString, QAction*> commands;
        korvan::LineDoors doors(emudesk::linedoors(), [&](const QString& w, const QString& c) {
            QAction*& a = commands[w + QLatin1Char('/') + c];
            if (!a)
                a = korvan::commands::addCommand(&owner, c, c);
            return a;
        });
        doors.setState(false, false);
        QAction* a = commands.value(window + QLatin1Char('/') + command);
        QVERIFY2(a, qPrintable(window + QLatin1Char('/') + command + QStringLiteral(" is no door of the line")));
        QVERIFY(a->isEnabled());
        doors.setState(true, true);
        QCOMPARE(a->isEnabled(), !shutWhileItGivesWay);
        doors.setState(true, false);
        QVERIFY(!a->isEnabled());
        doors.setState(false, false);
        QVERIFY(a->isEnabled());
        // No door beyond the table's.
        QStringList table;
        for (const auto& [w, c, reads] : lineRules())
            table << w + QLatin1Char('/') + c;
        QStringList listed = commands.keys();
        listed.sort();
        table.sort();
        QCOMPARE(listed, table);
    }

private:
    QList<QWidget*> windows() const { return m_run.desk->windows(); }

    test::DeskOnBoard m_run;
};

KORVAN_TEST_MAIN(PlantedDoorsTest)
#include "test_shell_forms_planteddoors.moc"
