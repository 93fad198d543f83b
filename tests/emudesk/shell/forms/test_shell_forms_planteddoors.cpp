// Doors are found by what they are, never by their captions: each kind of
// second way to Save made apart from the commands, planted into emudesk's
// own windows under a caption of its own, stays open while Save is shut,
// and the door check names it (and only it); emudesk's windows as built
// pass the check.
#include "deskrun.h"

#include "shared/forms/commanddoors.h"
#include "support/doorcheck.h"
#include "support/testmain.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

using namespace emudesk;

namespace {

// A control that takes F2 in its own keyPressEvent.
class KeyTaker : public QWidget {
public:
    KeyTaker(QWidget* parent, std::function<void()> run) : QWidget(parent), m_run(std::move(run))
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F2) {
            m_run();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_run;
};

// An event filter that takes F2 from its window.
class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, std::function<void()> run) : QObject(parent), m_run(std::move(run)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            m_run();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_run;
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

    // Each plant runs Save's handler by a way of its own; with Save shut it
    // still runs, and the check names the plant in every line it reports.
    void eachPlantedDoorIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("named");
        QTest::newRow("a second tool button") << "tool" << "pmainwin/plantedtool is a tool button with a command of its own";
        QTest::newRow("a push button") << "push" << "pmainwin/plantedpush runs a handler of its own on clicked(bool)";
        QTest::newRow("a key in keyPressEvent") << "keypress" << "pmainwin/plantedkeys takes the key F2 itself";
        QTest::newRow("a key in an event filter") << "filter" << "pmainwin takes the key F2 itself";
        QTest::newRow("a second action with a key")
            << "action" << "pmainwin/QAction \"Save\", key Ctrl+Shift+S is an action made apart from the commands";
        QTest::newRow("a tool button with an action of its own")
            << "default" << "pmainwin/plantedstore runs the action QAction \"Store\", made apart from the commands";
        QTest::newRow("a pop-up item")
            << "popup" << "pprogram/plantedpopupitem in debugfindpop is an action made apart from the commands";
        QTest::newRow("a QShortcut") << "shortcut" << "pmainwin/plantedshortcut (F11) is a key of its own";
    }
    void eachPlantedDoorIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, named);
        Tpmainwin* main = m_run.desk->pmainwin;
        auto* bar = main->findChild<QToolBar*>();
        QVERIFY(bar);
        int ran = 0;
        const auto save = [&ran] { ++ran; };
        // The plant, and a way to use it.
        QPointer<QObject> plant;
        std::function<void()> use;
        if (kind == QLatin1String("tool")) {
            auto* b = new QToolButton(bar);
            b->setObjectName(QStringLiteral("plantedtool"));
            b->setText(QStringLiteral("Save the program"));
            bar->addWidget(b);
            connect(b, &QToolButton::clicked, save);
            plant = b;
            use = [b] { b->click(); };
        } else if (kind == QLatin1String("push")) {
            auto* b = new QPushButton(QStringLiteral("Save file"), main);
            b->setObjectName(QStringLiteral("plantedpush"));
            connect(b, &QPushButton::clicked, save);
            plant = b;
            use = [b] { b->click(); };
        } else if (kind == QLatin1String("keypress")) {
            auto* w = new KeyTaker(main, save);
            w->setObjectName(QStringLiteral("plantedkeys"));
            plant = w;
            use = [w] {
                QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &f2);
            };
        } else if (kind == QLatin1String("filter")) {
            auto* f = new KeyFilter(main, save);
            main->installEventFilter(f);
            plant = f;
            use = [main] {
                QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
                QCoreApplication::sendEvent(main, &f2);
            };
        } else if (kind == QLatin1String("action")) {
            auto* a = new QAction(QStringLiteral("&Save"), main);
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
            main->addAction(a);
            connect(a, &QAction::triggered, save);
            plant = a;
            use = [a] { a->trigger(); };
        } else if (kind == QLatin1String("default")) {
            auto* b = new QToolButton(bar);
            b->setObjectName(QStringLiteral("plantedstore"));
            auto* a = new QAction(QStringLiteral("Store"), b);
            b->setDefaultAction(a);
            bar->addWidget(b);
            connect(a, &QAction::triggered, save);
            plant = b;
            use = [b] { b->click(); };
        } else if (kind == QLatin1String("popup")) {
            auto* popup = m_run.desk->pprogram->findChild<QMenu*>(QStringLiteral("debugfindpop"));
            QVERIFY(popup);
            QAction* a = popup->addAction(QStringLiteral("Save file"));
            a->setObjectName(QStringLiteral("plantedpopupitem"));
            connect(a, &QAction::triggered, save);
            plant = a;
            use = [a] { a->trigger(); };
        } else {
            auto* key = new QShortcut(QKeySequence(Qt::Key_F11), main);
            key->setObjectName(QStringLiteral("plantedshortcut"));
            connect(key, &QShortcut::activated, save);
            plant = key;
            use = [key] { emit key->activated(); };
        }

        // Save shut: the plant still runs its handler.
        QAction* command = m_run.item("menusave");
        command->setEnabled(false);
        use();
        QCOMPARE(ran, 1);
        command->setEnabled(true);

        const QStringList faults = korvan::test::doorBuildFaults(windows());
        delete plant.data();
        QVERIFY2(!faults.isEmpty(), qPrintable(kind + QStringLiteral(" slipped through")));
        QVERIFY2(faults.filter(named).size() == 1, qPrintable(faults.join(QLatin1Char('\n'))));
        const QString name = named.section(QLatin1Char(' '), 0, 0);
        for (const QString& fault : faults)
            QVERIFY2(fault.startsWith(name + QLatin1Char(' ')), qPrintable(fault));
        // The program is as built again.
        QCOMPARE(korvan::test::doorBuildFaults(windows()), QStringList());
    }

private:
    QList<QWidget*> windows() const { return m_run.desk->windows(); }

    test::DeskOnBoard m_run;
};

KORVAN_TEST_MAIN(PlantedDoorsTest)
#include "test_shell_forms_planteddoors.moc"
