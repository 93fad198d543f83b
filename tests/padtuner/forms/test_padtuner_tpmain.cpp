// The touch-pad tool's main window over the demo installation: the controls
// built from the option table, the close protocol with the programmer's
// window message, the keys, and the two kp04 programs.
#include "padtuner/forms/tpmain.h"
#include "padtuner/forms/tpwatch.h"

#include "shared/forms/scriptedprompter.h"
#include "shared/messagebus.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

using namespace padtuner;
using korvan::Prompter;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;
using korvan::test::waitUntil;

namespace {
const QString kQuestionCaption = QStringLiteral("save *.cfg file with old CODE when close is chosed  ");
const QString kQuestionText = QStringLiteral("configure file *.cfg can be saved,when system is closed");

bool post(qint64 wParam, qint64 lParam = 4321)
{
    return korvan::MessageBus::post(QStringLiteral("Touch pad"), 0x8750, wParam, lParam);
}
} // namespace

class TpmainTest : public QObject {
    Q_OBJECT
private slots:
    void controlsComeFromTheOptionTable()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp04spi(), prompter);
        w.show();
        QVERIFY(prompter.records.isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Touch pad"));
        QCOMPARE(w.size(), QSize(767, 687));

        auto* refresh = w.findChild<QComboBox*>(QStringLiteral("refreshtimebox"));
        QVERIFY(refresh);
        QVERIFY(refresh->isEditable());
        QCOMPARE(refresh->parentWidget()->objectName(), QStringLiteral("refpanel"));
        QCOMPARE(refresh->geometry(), QRect(193, 147, 78, 26));
        QCOMPARE(refresh->font().pointSize(), 12);
        QStringList items;
        for (int i = 0; i < refresh->count(); ++i)
            items << refresh->itemText(i);
        QCOMPARE(items, (QStringList{"0.0sec", "2.0sec", "2.5sec", "3.0sec"}));
        QCOMPARE(refresh->currentText(), QStringLiteral("3.0sec"));
        QCOMPARE(refresh->currentIndex(), 3);
        QVERIFY(refresh->isHidden());   // an enhanced-mode option

        auto* limit = w.findChild<QComboBox*>(QStringLiteral("multikeylimitbox"));
        QVERIFY(limit);
        QCOMPARE(limit->count(), 5);
        QCOMPARE(limit->itemText(0), QStringLiteral("disable"));
        QCOMPARE(limit->currentText(), QStringLiteral("disable"));

        auto* keytype = w.findChild<QComboBox*>(QStringLiteral("keysuppressionbox"));
        QVERIFY(keytype && !keytype->isHidden());
        QCOMPARE(keytype->geometry(), QRect(8, 200, 176, 26));
        QCOMPARE(keytype->currentText(), QStringLiteral("multi key"));
        auto* keytypeLabel = w.findChild<QLabel*>(QStringLiteral("keysuppressionboxlabel"));
        QVERIFY(keytypeLabel);
        QCOMPARE(keytypeLabel->text(), QStringLiteral("key type "));
        QCOMPARE(keytypeLabel->pos(), QPoint(8, 176));

        // The per-key columns: eight boxes each, the row in the Tag.
        auto* debounce = w.findChild<QComboBox*>(QStringLiteral("pressondebounceboxeach8[2]"));
        QVERIFY(debounce);
        QCOMPARE(debounce->parentWidget()->objectName(), QStringLiteral("optionpanel"));
        QCOMPARE(debounce->geometry(), QRect(228, 96 + 28 * 2, 70, 26));
        QCOMPARE(debounce->property("tag").toInt(), 2);
        QCOMPARE(debounce->count(), 4);
        QCOMPARE(debounce->itemText(1), QStringLiteral("10ms"));
        QCOMPARE(debounce->currentText(), QStringLiteral("15ms"));
        QVERIFY(debounce->isHidden());
        auto* comp = w.findChild<QComboBox*>(QStringLiteral("channelresistanceboxeach8[7]"));
        QVERIFY(comp && !comp->isHidden());
        QCOMPARE(comp->geometry(), QRect(536, 96 + 28 * 7, 70, 26));
        QCOMPARE(comp->currentText(), QStringLiteral("24"));
        auto* key4 = w.findChild<QLabel*>(QStringLiteral("keylabel[3]"));
        QVERIFY(key4);
        QCOMPARE(key4->text(), QStringLiteral("KEY4"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("debouncelabel"))->text(), QStringLiteral("debounce"));
        QVERIFY(!w.findChild<QComboBox*>(QStringLiteral("systempowerbox")));

        // Pages, panels and lists.
        auto* pages = w.findChild<QTabWidget*>(QStringLiteral("displaypage"));
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("customersheet"));
        QVERIFY(!pages->isTabVisible(pages->indexOf(w.findChild<QWidget*>(QStringLiteral("selectsheet")))));
        QCOMPARE(pages->tabText(1), QStringLiteral("obj  sheet   "));
        QStringList obj;
        QVERIFY(korvan::readTextLines(install.path(QStringLiteral("defaultkp04spi.obj")), obj));
        QCOMPARE(w.findChild<QPlainTextEdit*>(QStringLiteral("objedit"))->toPlainText(), obj.join(QLatin1Char('\n')));
        QCOMPARE(w.findChild<QPlainTextEdit*>(QStringLiteral("insertobjedit"))->toPlainText(),
            obj.join(QLatin1Char('\n')));
        QCOMPARE(w.findChild<QGroupBox*>(QStringLiteral("insertobjpanel"))->title(),
            install.path(QStringLiteral("defaultk04spi.obj")));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("filetext"))->text(), install.path(QStringLiteral("defaultk04spi.cfg")));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("customerpanel"))->text(),
            QStringLiteral("  IC:KP04SPI,  KEY TYPE: multi key"));
        auto* bodies = w.findChild<QListWidget*>(QStringLiteral("bodylistbox"));
        QCOMPARE(bodies->count(), 3);
        QCOMPARE(bodies->currentRow(), 0);
        QVERIFY(!w.findChild<QListWidget*>(QStringLiteral("serieslistbox"))->isEnabled());
        auto* keys = w.findChild<QListWidget*>(QStringLiteral("keylistbox"));
        QVERIFY(keys->isHidden());
        QCOMPARE(keys->count(), 8);
        QVERIFY(keys->item(0)->isSelected());
        auto* enhance = w.findChild<QPushButton*>(QStringLiteral("enhancemodebutton"));
        QVERIFY(enhance->isHidden());
        QCOMPARE(enhance->text(), QStringLiteral("enhance mode"));
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("allkeysamebutton"))->text(),
            QStringLiteral("all key same button,pointer=1"));
        const QList<QMenu*> menus = w.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        QStringList titles;
        for (QMenu* m : menus)
            titles << m->title();
        QVERIFY(titles.contains(QStringLiteral("File        ")));
        QVERIFY(titles.contains(QStringLiteral("Test purpose")));

        // Showing again builds nothing twice.
        const int boxes = w.findChildren<QComboBox*>().size();
        w.hide();
        w.show();
        QCOMPARE(w.findChildren<QComboBox*>().size(), boxes);
    }

    void theIicBuildDiffersInItsFilesAndOneCaption()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp04iic(), prompter);
        w.show();
        QVERIFY(prompter.records.isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Touch pad"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("sleepcountvalueboxlabel"))->text(),
            QStringLiteral("reference de-bounce time "));
        QCOMPARE(w.findChild<QGroupBox*>(QStringLiteral("sourceobjpanel"))->title(),
            install.path(QStringLiteral("defaultkp04iic.obj")));
        QCOMPARE(w.findChild<QListWidget*>(QStringLiteral("serieslistbox"))->item(0)->text(), QStringLiteral("KP04IIC"));
    }

    void theProgrammersMessageClosesAfterTheQuestion()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp04spi(), prompter);
        QSignalSpy closed(&w, &Tpmain::closed);
        w.show();
        QVERIFY(korvan::MessageBus::exists(QStringLiteral("Touch pad")));

        // Another lParam is not the programmer's message; wParam 42 is ignored.
        QVERIFY(post(53, 1));
        QVERIFY(post(42));
        QVERIFY(waitUntil([&] { return w.tool().st.closewparam == 42; }));
        QVERIFY(prompter.records.isEmpty());
        QVERIFY(w.isVisible());
        QCOMPARE(w.tool().st.closerequested, 0);

        // A chip type: Yes saves first. The default configuration is
        // protected, so the save goes to save-as; cancelled there, the save
        // has not succeeded and the window stays open.
        prompter.answerButton(Prompter::Yes);
        QVERIFY(post(53));
        QVERIFY(waitUntil([&] { return prompter.records.size() == 2; }));
        QCOMPARE(prompter.records.at(1).kind, QStringLiteral("save"));
        const ScriptedPrompter::Record question = prompter.records.first();
        QCOMPARE(question.caption, kQuestionCaption);
        QCOMPARE(question.text, kQuestionText);
        QCOMPARE(question.buttons, Prompter::Yes | Prompter::No);
        QCOMPARE(question.icon, Prompter::NoIcon);
        QVERIFY(w.isVisible());
        QCOMPARE(closed.size(), 0);

        // STEP 2's 1234 answered No closes the window.
        prompter.answerButton(Prompter::No);
        QVERIFY(post(1234));
        QVERIFY(waitUntil([&] { return closed.size() == 1; }));
        QCOMPARE(prompter.records.size(), 3);
        QCOMPARE(prompter.records.last().buttons, Prompter::Yes | Prompter::No);
        QVERIFY(!w.isVisible());
    }

    void theUsersCloseAsksWithCancel()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp04spi(), prompter);
        QSignalSpy closed(&w, &Tpmain::closed);
        w.show();
        prompter.answerButton(Prompter::Cancel);
        QVERIFY(!w.close());
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.records.first().buttons, Prompter::Yes | Prompter::No | Prompter::Cancel);
        QVERIFY(w.isVisible());
        // Yes with a save that has succeeded before closes.
        w.tool().st.saveok = 1;
        prompter.answerButton(Prompter::Yes);
        QVERIFY(w.close());
        QCOMPARE(closed.size(), 1);
    }

    void keysOpenTheWatchAndTheChordShowsTheEnhanceButton()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp04spi(), prompter);
        w.show();
        QVERIFY(!w.watch()->isVisible());
        auto* box = w.findChild<QComboBox*>(QStringLiteral("keysuppressionbox"));
        QTest::keyClick(box->lineEdit(), Qt::Key_A);
        QVERIFY(w.watch()->isVisible());
        QCOMPARE(w.watch()->windowTitle(), QStringLiteral("watch"));
        const QList<QTreeWidget*> trees = w.watch()->findChildren<QTreeWidget*>();
        QCOMPARE(trees.size(), 2);
        w.watch()->hide();

        auto* enhance = w.findChild<QPushButton*>(QStringLiteral("enhancemodebutton"));
        QVERIFY(enhance->isHidden());
        QTest::keyClick(box->lineEdit(), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(!enhance->isHidden());
        QVERIFY(enhance->isEnabled());
        QVERIFY(!w.watch()->isVisible());
    }

    void theProgramsAnswerOnTheBus_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("spi") << QStringLiteral("padtunerkp04spi");
        QTest::newRow("iic") << QStringLiteral("padtunerkp04iic");
    }

    void theProgramsAnswerOnTheBus()
    {
        QFETCH(QString, program);
        TestInstall install;
        QProcess tool;
        tool.setProgram(korvan::test::programFolder() + QLatin1Char('/') + program);
        tool.setWorkingDirectory(install.home());
        tool.start();
        QVERIFY2(tool.waitForStarted(5000), qPrintable(tool.errorString()));
        QVERIFY(waitUntil([] { return korvan::MessageBus::exists(QStringLiteral("Touch pad")); }, 10000));
        // wParam 42 leaves the tool running without a question.
        QVERIFY(post(42));
        QVERIFY(!tool.waitForFinished(300));
        QVERIFY(korvan::MessageBus::exists(QStringLiteral("Touch pad")));
        tool.kill();
        tool.waitForFinished(5000);
        QVERIFY(!korvan::MessageBus::exists(QStringLiteral("Touch pad")));
        // The program made no scratch file in its folder.
        QVERIFY(!QFile::exists(install.path(QStringLiteral("temp.obj"))));
    }
};

KORVAN_TEST_MAIN(TpmainTest)
#include "test_padtuner_tpmain.moc"
