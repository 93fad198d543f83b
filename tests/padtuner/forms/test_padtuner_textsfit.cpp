// The touch-pad tools on the demo installation as a user sees them on a
// 1366 x 800 screen with this platform's fonts: the kp01 tool and the two
// kp04 builds, each of their windows shown in turn with every page in front,
// with no label, button, radio button, check box, group caption or heading
// cut and none past the screen.
#include "pathcaption.h"
#include "padtuner/forms/tpmain.h"
#include "padtuner/forms/tpwatch.h"

#include "support/scriptedprompter.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/windowfit.h"
#include "support/testinstall.h"
#include "support/windowwalk.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace padtuner;

class PadtunerTextsFitTest : public QObject {
    Q_OBJECT
private slots:
    // Both windows of the kp01 tool without a window manager: inside the
    // screen, clear of the bars of the programs' main windows (the main
    // window's own menu bar aside), and left by Esc; the main window asks
    // about its configuration first, as its close does.
    void everyWindowOpensClearOfTheBarsAndIsLeftByKey()
    {
        korvan::test::TestInstall install;
        korvan::ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp01(), prompter);
        w.show();
        korvan::test::settle();
        QWidget* watch = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<Tpwatch*>(t))
                watch = t;
        QVERIFY(watch);
        prompter.answerButton(korvan::Prompter::No);
        QVERIFY(korvan::test::allWhole(korvan::test::reachableAndLeft({watch, &w})));
        QCOMPARE(prompter.last()->caption, QStringLiteral("save *.cfg file with old CODE when close is chosed  "));
    }

    // Started by the programmer's STEP 1 with an IDE up (the programmer's
    // bar and the IDE's bars across the top, no window manager): the tool
    // opens with the keyboard, below both and whole inside the screen (it
    // ended below the screen's bottom).
    void theToolOpensBelowTheBarsWithTheKeyboard()
    {
        korvan::test::TestInstall install;
        korvan::test::StandInBars bars;
        QVERIFY(bars.up());
        korvan::test::settle();

        korvan::ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp01(), prompter);
        korvan::openWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        korvan::test::settle();
        const QString misplaced = bars.clearOfBars(&w);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    }

    void everyWindowShowsItsTextsWhole_data()
    {
        QTest::addColumn<QString>("build");
        QTest::newRow("kp01") << QStringLiteral("kp01");
        QTest::newRow("kp04 SPI") << QStringLiteral("kp04spi");
        QTest::newRow("kp04 IIC") << QStringLiteral("kp04iic");
    }
    void everyWindowShowsItsTextsWhole()
    {
        QFETCH(QString, build);
        korvan::test::TestInstall install;
        korvan::ScriptedPrompter prompter;
        const BuildProfile& profile = build == QLatin1String("kp01") ? BuildProfile::kp01()
            : build == QLatin1String("kp04spi")                       ? BuildProfile::kp04spi()
                                                                      : BuildProfile::kp04iic();
        Tpmain w(profile, prompter);
        w.show();
        korvan::test::settle();
        QList<QWidget*> windows;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!qobject_cast<QMenu*>(t) && (t->windowType() == Qt::Window || t->windowType() == Qt::Dialog)
                && (t == &w || w.isAncestorOf(t) || t->parentWidget() == &w))
                windows.append(t);
        QVERIFY(windows.contains(&w));
        const QStringList cut = korvan::test::lookAtAll(windows);
        QVERIFY(korvan::test::allWhole(cut));
    }

    // The enhanced view with the key-stuck release on: every control it
    // shows stands apart from the others, so each can be reached and each
    // label read whole; the key-stuck release time has a place of its own.
    // (kp01 enters the view once the user's configuration is saved, the
    // kp04 builds after their key chord.)
    void enhancedViewShowsEveryControlApart_data()
    {
        QTest::addColumn<QString>("build");
        QTest::newRow("kp01") << QStringLiteral("kp01");
        QTest::newRow("kp04 SPI") << QStringLiteral("kp04spi");
    }
    void enhancedViewShowsEveryControlApart()
    {
        QFETCH(QString, build);
        korvan::test::TestInstall install;
        korvan::ScriptedPrompter prompter;
        const bool kp01 = build == QLatin1String("kp01");
        Tpmain w(kp01 ? BuildProfile::kp01() : BuildProfile::kp04spi(), prompter);
        w.show();
        korvan::test::settle();
        if (kp01) {
            prompter.answerFile(install.path(QStringLiteral("mine.cfg")));
            w.findChild<QAction*>(QStringLiteral("saveasfilecfg"))->trigger();
        } else {
            auto* box = w.findChild<QComboBox*>(QStringLiteral("keysuppressionbox"));
            QTest::keyClick(box->lineEdit(), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
            w.watch()->hide();
        }
        w.findChild<QPushButton*>(QStringLiteral("enhancemodebutton"))->click();
        korvan::test::settle();
        auto* release = w.findChild<QComboBox*>(QStringLiteral("inputholdresetbox"));
        auto* time = w.findChild<QComboBox*>(QStringLiteral("inputholdresettimebox"));
        QCOMPARE(release->currentText(), QStringLiteral("enable"));
        QVERIFY(release->isVisibleTo(&w) && time->isVisibleTo(&w));
        QVERIFY(!release->geometry().intersects(time->geometry()));
        // A click on either box reaches it: it is the control on top there.
        for (QComboBox* box : {release, time}) {
            QWidget* top = w.childAt(box->mapTo(&w, box->rect().center()));
            QVERIFY2(top == box || box->isAncestorOf(top), qPrintable(box->objectName()));
        }
        QStringList covered;
        for (const char* panel : {"refpanel", "optionpanel"})
            covered += korvan::coveredTexts(w.findChild<QWidget*>(QString::fromLatin1(panel)));
        QVERIFY(korvan::test::allWhole(covered));
        QVERIFY(korvan::test::allWhole(korvan::test::lookAt(&w)));
    }

    // The object page shows whole word lines: the address and all eight
    // words, in the source object and in the transform object.
    void kp01ObjectPageShowsWholeWordLines()
    {
        korvan::test::TestInstall install;
        korvan::ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp01(), prompter);
        w.show();
        auto* pages = w.findChild<QTabWidget*>(QStringLiteral("displaypage"));
        pages->setCurrentWidget(w.findChild<QWidget*>(QStringLiteral("objsheet")));
        korvan::test::settle();
        for (const char* name : {"objedit", "insertobjedit"}) {
            auto* edit = w.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
            QVERIFY(edit->toPlainText().count(QLatin1Char('\n')) > 100);
            QVERIFY(korvan::test::allWhole(korvan::cutLines(edit)));
        }
    }

    // An installation folder with a long path (a long HOME, TMPDIR or
    // checkout folder): the configuration's label and the object panels
    // name their paths whole where they fit, else cut in the middle with the
    // whole path as their tip, and the window stays inside the screen.
    void aLongInstallationPathKeepsTheWindowInside()
    {
        korvan::test::TestInstall install;
        const QString deep = install.outsideFolder() + QLatin1Char('/') + QString(160, QLatin1Char('d'));
        QVERIFY(QDir().mkpath(deep));
        const QString home = deep + QStringLiteral("/home");
        QVERIFY(QFile::link(install.home(), home));
        const korvan::test::AtHome at(home);
        korvan::ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp01(), prompter);
        w.show();
        korvan::test::settle();
        auto* panel = w.findChild<QGroupBox*>(QStringLiteral("sourceobjpanel"));
        QVERIFY(panel);
        const QString path = panel->toolTip();
        QVERIFY2(path.startsWith(home + QLatin1Char('/')) && path.endsWith(QLatin1String(".obj")), qPrintable(path));
        QVERIFY(w.findChild<QPlainTextEdit*>(QStringLiteral("objedit"))->toPlainText().count(QLatin1Char('\n')) > 100);
        auto* pages = w.findChild<QTabWidget*>(QStringLiteral("displaypage"));
        pages->setCurrentWidget(w.findChild<QWidget*>(QStringLiteral("objsheet")));
        korvan::test::settle();
        // Too long for the room here: cut, not whole.
        QVERIFY2(panel->title() != path && padtuner::test::namesPath(panel, panel->title(), path), qPrintable(panel->title()));
        auto* file = w.findChild<QLabel*>(QStringLiteral("filetext"));
        const QString cfg = home + QStringLiteral("/default.cfg");
        QVERIFY2(file->text() != cfg && padtuner::test::namesPath(file, file->text(), cfg), qPrintable(file->text()));
        QVERIFY(korvan::test::allWhole(korvan::test::lookAt(&w)));
    }
};

KORVAN_WINDOW_TEST_MAIN(PadtunerTextsFitTest)
#include "test_padtuner_textsfit.moc"
