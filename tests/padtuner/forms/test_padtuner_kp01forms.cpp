// The kp01 build's main window over the demo installation: its place, its
// controls and version caption, no key preview, its watch window, the close
// protocol over the message bus, an output type picked in its box; the built
// program "padtuner" on the bus; end to end with the built programmer on
// chip type 40.
#include "pathcaption.h"
#include "padtuner/forms/tpmain.h"
#include "padtuner/forms/tpwatch.h"

#include "padtuner/cfgtree.h"

#include "support/scriptedprompter.h"
#include "shared/installfolder.h"
#include "shared/messagebus.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace padtuner;
using korvan::Prompter;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;
using korvan::test::waitUntil;

namespace {
bool post(qint64 wParam, qint64 lParam = 4321)
{
    return korvan::MessageBus::post(QStringLiteral("Touch pad"), 0x8750, wParam, lParam);
}

QStringList textLines(QPlainTextEdit* edit)
{
    return edit->toPlainText().split(QLatin1Char('\n'));
}

// The chip of the given type in a selection tree.
korvan::TreeNode* chipOfType(const korvan::Tree& tree, const QString& type)
{
    korvan::TreeNode* root = tree.first();
    for (int g = 0; root && g < root->childCount(); ++g)
        for (int c = 0; c < root->child(g)->childCount(); ++c)
            if (korvan::keyValue(root->child(g)->child(c), QStringLiteral("confirmid")) == type)
                return root->child(g)->child(c);
    return nullptr;
}
} // namespace

class Kp01WindowTest : public QObject {
    Q_OBJECT
private slots:
    void theWindowOfTheKp01Build()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp01(), prompter);
        w.show();
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
        QCOMPARE(w.windowTitle(), QStringLiteral("Touch pad"));
        // Its place and height as designed; at least as wide (the object
        // page widens it to show whole word lines).
        QCOMPARE(w.geometry().topLeft(), QPoint(220, 16));
        QCOMPARE(w.height(), 687);
        QVERIFY(w.width() >= 767);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("versiondatetext"))->text(), QStringLiteral("Version: 08/06/02"));
        const auto* file = w.findChild<QLabel*>(QStringLiteral("filetext"));
        QVERIFY(padtuner::test::namesPath(file, file->text(), install.path(QStringLiteral("default.cfg"))));

        auto* sleep = w.findChild<QComboBox*>(QStringLiteral("sleepcountvaluebox"));
        QVERIFY(sleep);
        QCOMPARE(sleep->parentWidget()->objectName(), QStringLiteral("refpanel"));
        QCOMPARE(sleep->geometry(), QRect(553, 88, 78, 26));
        QCOMPARE(sleep->currentText(), QStringLiteral("16"));
        QVERIFY(sleep->isHidden());
        auto* suppression = w.findChild<QComboBox*>(QStringLiteral("keysuppressionbox"));
        QCOMPARE(suppression->geometry(), QRect(8, 200, 78, 26));
        QCOMPARE(suppression->currentText(), QStringLiteral("enable"));
        QVERIFY(!suppression->isHidden());
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("keysuppressionboxlabel"))->text(), QStringLiteral("key suppression "));
        auto* output = w.findChild<QComboBox*>(QStringLiteral("outputtypebox"));
        QVERIFY(!output->isHidden());
        QCOMPARE(output->count(), 2);
        // The default configuration shows the item its data holds.
        QCOMPARE(output->currentText(), QStringLiteral("direct output"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("pressondebounceboxlabel"))->text(), QStringLiteral("active"));
        QVERIFY(!w.findChild<QComboBox*>(QStringLiteral("multikeylimitbox")));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("customerpanel"))->text(),
            QStringLiteral("  IC:KP01,  KEY SUPPRESSION: enable"));
        auto* enhance = w.findChild<QPushButton*>(QStringLiteral("enhancemodebutton"));
        QVERIFY(!enhance->isHidden());
        QVERIFY(!enhance->isEnabled());
        QCOMPARE(enhance->text(), QStringLiteral("enhance mode"));

        // No key preview: typing opens no watch window, the chord shows nothing.
        QTest::keyClick(suppression->lineEdit(), Qt::Key_A);
        QTest::keyClick(suppression->lineEdit(), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(!w.watch()->isVisible());
        QVERIFY(!enhance->isEnabled());
        // "view watch" shows it, in its own place.
        w.findChild<QAction*>(QStringLiteral("subviewwatch"))->trigger();
        QVERIFY(w.watch()->isVisible());
        QCOMPARE(w.watch()->geometry(), QRect(205, 199, 696, 439));
        QCOMPARE(w.watch()->findChild<QTreeWidget*>(QStringLiteral("defaulttree"))->geometry(), QRect(104, 96, 257, 273));
        QCOMPARE(w.watch()->findChild<QTreeWidget*>(QStringLiteral("selecttree"))->geometry(), QRect(392, 128, 257, 273));
        w.watch()->hide();
    }

    void theDefaultConfigurationSavesAsOpened()
    {
        // Opened and saved at once: every box holds one of its items, so the
        // save's checks pass and the configuration and its object are written.
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp01(), prompter);
        w.show();
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
        prompter.answerFile(install.path(QStringLiteral("mine.cfg")));
        w.findChild<QAction*>(QStringLiteral("saveasfilecfg"))->trigger();
        QVERIFY2(prompter.count(QStringLiteral("box")) == 0, qPrintable(prompter.texts().join(QLatin1Char('|'))));
        QCOMPARE(w.tool().st.saveok, 1);
        QVERIFY(QFile::exists(install.path(QStringLiteral("mine.cfg"))));
        QVERIFY(QFile::exists(install.path(QStringLiteral("mine.obj"))));
        // Direct output with key suppression on: the plain object.
        const auto* source = w.findChild<QGroupBox*>(QStringLiteral("sourceobjpanel"));
        QVERIFY(padtuner::test::namesPath(source, source->title(), install.path(QStringLiteral("defaultkp01.obj"))));
    }

    // A save of the default configuration under a name of the user's: the
    // dialog starts on the file in use; the default view stays as it was
    // (the commit turns the refresh and the hold reset on, whose time boxes
    // belong to the enhanced view); the user's configuration is in use, so
    // the enhance mode button works.
    void aSaveKeepsTheDefaultView()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp01(), prompter);
        w.show();
        auto* enhance = w.findChild<QPushButton*>(QStringLiteral("enhancemodebutton"));
        QVERIFY(!enhance->isEnabled());
        const QStringList timeControls = {QStringLiteral("refreshtimebox"), QStringLiteral("refreshtimeboxlabel"),
            QStringLiteral("inputholdresettimebox"), QStringLiteral("inputholdresettimeboxlabel")};
        const auto shown = [&w](const QStringList& names) {
            QStringList out;
            for (const QString& n : names)
                if (QWidget* c = w.findChild<QWidget*>(n); c && !c->isHidden())
                    out << n;
            return out;
        };
        QCOMPARE(shown(timeControls), QStringList());

        prompter.answerFile(install.path(QStringLiteral("mine.cfg")));
        w.findChild<QAction*>(QStringLiteral("saveasfilecfg"))->trigger();
        QCOMPARE(w.tool().st.saveok, 1);
        QCOMPARE(prompter.records.last().kind, QStringLiteral("save"));
        QVERIFY2(prompter.records.last().text.startsWith(install.path(QStringLiteral("default.cfg")) + QLatin1Char('|')),
            qPrintable(prompter.records.last().text));
        QCOMPARE(shown(timeControls), QStringList());
        QVERIFY(enhance->isEnabled());

        // Save as again: the dialog starts on the saved configuration.
        w.findChild<QAction*>(QStringLiteral("saveasfilecfg"))->trigger();
        QVERIFY(prompter.records.last().text.startsWith(install.path(QStringLiteral("mine.cfg")) + QLatin1Char('|')));

        // The enhanced view shows them, and a save there keeps them.
        enhance->click();
        QCOMPARE(shown(timeControls), timeControls);
        w.findChild<QAction*>(QStringLiteral("savefilecfg"))->trigger();
        QCOMPARE(w.tool().st.saveok, 1);
        QCOMPARE(shown(timeControls), timeControls);
    }

    void anOutputTypePickedSwitchesTheObject()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp01(), prompter);
        w.show();
        auto* output = w.findChild<QComboBox*>(QStringLiteral("outputtypebox"));
        output->setCurrentIndex(1);
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
        QStringList serial;
        QVERIFY(korvan::readTextLines(install.path(QStringLiteral("defaultkp01multiserial.obj")), serial));
        QCOMPARE(textLines(w.findChild<QPlainTextEdit*>(QStringLiteral("objedit"))), serial);
        QCOMPARE(textLines(w.findChild<QPlainTextEdit*>(QStringLiteral("insertobjedit"))), serial);
        const auto* source = w.findChild<QGroupBox*>(QStringLiteral("sourceobjpanel"));
        QVERIFY(padtuner::test::namesPath(source, source->title(), install.path(QStringLiteral("defaultkp01multiserial.obj"))));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("versiondatetext"))->text(), QStringLiteral("Version: 12/01/1A"));
        auto* suppression = w.findChild<QComboBox*>(QStringLiteral("keysuppressionbox"));
        QVERIFY(!suppression->isEnabled());
        QCOMPARE(suppression->currentText(), QStringLiteral("disable"));
        QVERIFY(!w.findChild<QComboBox*>(QStringLiteral("serialmodebox"))->isHidden());
        QVERIFY(w.findChild<QComboBox*>(QStringLiteral("outputlevelbox"))->isHidden());
        // Picking the output type enables the enhance mode button.
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("enhancemodebutton"))->isEnabled());
    }

    void everyCloseMessageAsksWithCancel()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp01(), prompter);
        QSignalSpy closed(&w, &Tpmain::closed);
        w.show();
        QVERIFY(korvan::MessageBus::exists(QStringLiteral("Touch pad")));

        // Another lParam is no close message; wParam 42 is one like any other.
        prompter.answerButton(Prompter::Cancel);
        QVERIFY(post(42, 1));
        QVERIFY(post(42));
        QVERIFY(waitUntil([&] { return prompter.records.size() == 1; }));
        const ScriptedPrompter::Record question = prompter.records.first();
        QCOMPARE(question.caption, QStringLiteral("save *.cfg file with old CODE when close is chosed  "));
        QCOMPARE(question.text, QStringLiteral("configure file *.cfg can be saved,when system is closed\n Yes: the configuration is saved, "
                                              "then the tool closes.\n No: the tool closes; what was not saved is lost.\n"
                                              " Cancel: the tool stays open.\n"));
        QCOMPARE(question.buttons, Prompter::Yes | Prompter::No | Prompter::Cancel);
        QVERIFY(w.isVisible());
        QCOMPARE(closed.size(), 0);

        // The chip type of a new selection, answered Yes: the default
        // configuration goes to save-as, cancelled there; the window stays.
        prompter.answerButton(Prompter::Yes);
        QVERIFY(post(40));
        QVERIFY(waitUntil([&] { return prompter.records.size() == 3; }));
        QCOMPARE(prompter.records.at(2).kind, QStringLiteral("save"));
        QVERIFY(w.isVisible());

        // STEP 2's 1234 answered No closes.
        prompter.answerButton(Prompter::No);
        QVERIFY(post(1234));
        QVERIFY(waitUntil([&] { return closed.size() == 1; }));
        QCOMPARE(prompter.records.last().buttons, Prompter::Yes | Prompter::No | Prompter::Cancel);
        QVERIFY(!w.isVisible());
    }

    void theProgramRegistersTouchPad()
    {
        TestInstall install;
        QProcess tool;
        tool.setProgram(korvan::test::programFolder() + QStringLiteral("/padtuner"));
        tool.setWorkingDirectory(install.home());
        tool.start();
        QVERIFY2(tool.waitForStarted(korvan::test::kHangBoundMs), qPrintable(tool.errorString()));
        QVERIFY(waitUntil([] { return korvan::MessageBus::exists(QStringLiteral("Touch pad")); }, 10000));
        // The close message brings up the save question, which waits.
        QVERIFY(post(1234));
        QVERIFY(!tool.waitForFinished(300));
        tool.kill();
        tool.waitForFinished(korvan::test::kHangBoundMs);
        QVERIFY(!korvan::MessageBus::exists(QStringLiteral("Touch pad")));
        QVERIFY(!QFile::exists(install.path(QStringLiteral("temp.obj"))));
    }

    void theProgrammerRereadsDefaultCfgAfterASave()
    {
        TestInstall install;
        const QString rigdesk = korvan::test::programFolder() + QStringLiteral("/rigdesk");
        QVERIFY2(QFileInfo::exists(rigdesk), qPrintable(rigdesk));

        // The installation selects kp01 (chip type 40), whose chip folder
        // holds the mask option and option files the programmer patches and
        // copies.
        korvan::Tree selection;
        QVERIFY(selection.load(install.path(QStringLiteral("icselect.dat"))));
        const korvan::SelectedChip selected = korvan::findSelectedChip(selection);
        QVERIFY(selected.valid());
        selected.chipNode->firstChild()->firstChild()->setText(QStringLiteral("false"));
        korvan::TreeNode* chip = chipOfType(selection, QStringLiteral("40"));
        QVERIFY(chip);
        chip->firstChild()->firstChild()->setText(QStringLiteral("true"));
        QCOMPARE(korvan::keyValue(chip, QStringLiteral("function number")), QStringLiteral("1"));
        // Saved as a selection saves it: the tree and its copy name one chip.
        QVERIFY(korvan::test::saveStateTree(selection, install.path(QStringLiteral("icselect.dat"))));
        QVERIFY(korvan::test::saveStateTree(selection, install.path(QStringLiteral("icselectend.dat"))));
        const QString chipFolder = korvan::localPath(korvan::keyValue(chip, QStringLiteral("emulatorpath")));
        QVERIFY(QDir().mkpath(chipFolder));
        // A mask option file: Intel HEX records, the touch-pad checksum's
        // place in the second.
        QVERIFY(korvan::writeTextLines(chipFolder + QLatin1Char('/') + korvan::keyValue(chip, QStringLiteral("mask")),
            {QStringLiteral(":020000000400FA"), QStringLiteral(":1000010000000000000000000000000000000000EF"),
                QStringLiteral(":00000001FF")}));
        QVERIFY(korvan::writeTextLines(chipFolder + QLatin1Char('/') + korvan::keyValue(chip, QStringLiteral("optioncad")),
            {QStringLiteral("option")}));
        // The function number the tool never writes: the programmer takes
        // whatever default.cfg holds.
        korvan::Tree cfg;
        QVERIFY(cfg.load(install.path(QStringLiteral("default.cfg"))));
        recordValueNode(cfg, 1)->setText(QStringLiteral("2"));
        QVERIFY(cfg.save(install.path(QStringLiteral("default.cfg"))));

        QProcess programmer;
        programmer.setProgram(rigdesk);
        programmer.setWorkingDirectory(install.home());
        programmer.start();
        QVERIFY2(programmer.waitForStarted(korvan::test::kHangBoundMs), qPrintable(programmer.errorString()));
        const bool listening =
            waitUntil([] { return korvan::MessageBus::exists(QStringLiteral("Korvan ICE  V1.02")); }, 10000);
        if (!listening) {
            programmer.kill();
            programmer.waitForFinished(korvan::test::kHangBoundMs);
            QFAIL("the built rigdesk did not register \"Korvan ICE  V1.02\" on the message bus");
        }

        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp01(), prompter);
        w.show();
        // The default configuration shows no output type: one is picked. It
        // is protected: the save goes to save-as.
        w.findChild<QComboBox*>(QStringLiteral("outputtypebox"))->setCurrentIndex(1);
        prompter.answerFile(install.path(QStringLiteral("mine.cfg")));
        w.findChild<QAction*>(QStringLiteral("savefilecfg"))->trigger();
        QVERIFY2(prompter.count(QStringLiteral("box")) == 0, qPrintable(prompter.texts().join(QLatin1Char('|'))));
        QCOMPARE(w.tool().st.saveok, 1);
        QCOMPARE(prompter.count(QStringLiteral("save")), 1);

        // The programmer took the saved configuration's object file as the
        // chip's body and the function number from default.cfg's record.
        const QString mineObj = install.path(QStringLiteral("mine.obj"));
        QString body, function;
        const bool reread = waitUntil(
            [&] {
                korvan::Tree now;
                if (!now.load(install.path(QStringLiteral("icselect.dat"))))
                    return false;
                const korvan::TreeNode* c = chipOfType(now, QStringLiteral("40"));
                body = korvan::localPath(korvan::keyValue(c, QStringLiteral("confirmletterbody")));
                function = korvan::keyValue(c, QStringLiteral("function number"));
                return body == mineObj && function == QLatin1String("2");
            },
            10000);
        programmer.kill();
        programmer.waitForFinished(korvan::test::kHangBoundMs);
        QVERIFY2(reread, qPrintable(body + QLatin1Char(' ') + function));
        korvan::Tree after;
        QVERIFY(after.load(install.path(QStringLiteral("default.cfg"))));
        QCOMPARE(recordValueNode(after, 0)->text(), install.path(QStringLiteral("mine.cfg")));
        QCOMPARE(recordValueNode(after, 1)->text(), QStringLiteral("2"));
    }
};

KORVAN_TEST_MAIN(Kp01WindowTest)
#include "test_padtuner_kp01forms.moc"
