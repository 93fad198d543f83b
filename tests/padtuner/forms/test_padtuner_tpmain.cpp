// The touch-pad tool's main window over the demo installation: the controls
// built from the option table, the close protocol with the programmer's
// window message, the keys, the option events, the File menu with the
// message to the programmer, and the two kp04 programs; end to end with the
// built programmer.
#include "pathcaption.h"
#include "padtuner/forms/tpmain.h"
#include "padtuner/forms/tpwatch.h"

#include "padtuner/cfgtree.h"

#include "support/mouse.h"
#include "support/scriptedprompter.h"
#include "shared/installfolder.h"
#include "shared/messagebus.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "support/modalprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QListWidget>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <sys/stat.h>

using namespace padtuner;
using korvan::Prompter;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;
using korvan::test::waitUntil;

namespace {
const QString kQuestionCaption = QStringLiteral("save *.cfg file with old CODE when close is chosed  ");
// Asked with Yes and No only: no word on Cancel.
const QString kQuestionText = QStringLiteral(
    "configure file *.cfg can be saved,when system is closed\n Yes: the configuration is saved, then the tool "
    "closes.\n No: the tool closes; what was not saved is lost.\n");

bool post(qint64 wParam, qint64 lParam = 4321)
{
    return korvan::MessageBus::post(QStringLiteral("Touch pad"), 0x8750, wParam, lParam);
}

QString dataValue(Tpmain& w, const QString& section)
{
    const korvan::TreeNode* body = w.tool().st.bodynode;
    for (int s = 0; s < body->childCount(); ++s)
        if (body->child(s)->text() == section)
            for (int k = 0; k < body->child(s)->childCount(); ++k)
                if (body->child(s)->child(k)->text() == QLatin1String("data"))
                    return body->child(s)->child(k)->child(0)->text();
    return QString();
}

QStringList transformLines(Tpmain& w)
{
    return w.findChild<QPlainTextEdit*>(QStringLiteral("insertobjedit"))->toPlainText().split(QLatin1Char('\n'));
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
        // As designed, and wider where the object page needs it.
        QCOMPARE(w.height(), 687);
        QVERIFY(w.width() >= 767);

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
        // Clear of the heading "direct mode output " of the column before.
        QCOMPARE(comp->geometry(), QRect(572, 96 + 28 * 7, 70, 26));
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
        const auto* insert = w.findChild<QGroupBox*>(QStringLiteral("insertobjpanel"));
        QVERIFY(padtuner::test::namesPath(insert, insert->title(), install.path(QStringLiteral("defaultk04spi.obj"))));
        const auto* file = w.findChild<QLabel*>(QStringLiteral("filetext"));
        QVERIFY(padtuner::test::namesPath(file, file->text(), install.path(QStringLiteral("defaultk04spi.cfg"))));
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

    // A bus folder that is not private: the tool starts without the bus and
    // says so once, naming the folder and KORVAN_BUS_DIR.
    void aBusFolderOthersCanReachIsToldOnce()
    {
        TestInstall install;
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0755);
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp04spi(), prompter);
        const QStringList told = prompter.texts().filter(QStringLiteral("KORVAN_BUS_DIR"));
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().startsWith(install.busFolder() + QStringLiteral(": not a private folder")));
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0700);
        QVERIFY(!korvan::MessageBus::exists(w.windowTitle()));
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
        const auto* source = w.findChild<QGroupBox*>(QStringLiteral("sourceobjpanel"));
        QVERIFY(padtuner::test::namesPath(source, source->title(), install.path(QStringLiteral("defaultkp04iic.obj"))));
        QCOMPARE(w.findChild<QListWidget*>(QStringLiteral("serieslistbox"))->item(0)->text(), QStringLiteral("KP04IIC"));
    }

    // The programmer's busy cursor after STEP 1 lasts until the tool's
    // caption is on the bus: it comes once the first show's work is done
    // (here the missing protected-name list's box), not as the window is
    // made.
    void theCaptionReachesTheBusOnceTheFirstShowIsDone()
    {
        TestInstall install;
        QFile::remove(install.path(QStringLiteral("defaultnotoverwrite.dat")));
        ScriptedPrompter prompter;
        QList<bool> onBusWhileShowing;
        prompter.whileAsking = [&](const ScriptedPrompter::Record&) {
            onBusWhileShowing << korvan::MessageBus::exists(QStringLiteral("Touch pad"));
        };
        Tpmain w(BuildProfile::kp04spi(), prompter);
        QVERIFY(!korvan::MessageBus::exists(QStringLiteral("Touch pad")));
        w.show();
        QCOMPARE(onBusWhileShowing, QList<bool>{false});
        QVERIFY(korvan::MessageBus::exists(QStringLiteral("Touch pad")));
    }

    // The programmer's STEP 1 asks a running tool to come forward: a
    // minimised tool comes back and takes the keyboard from the window that
    // had it.
    void aRequestToComeForwardRaisesTheTool()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp01(), prompter);
        w.show();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.showMinimized();
        QVERIFY(korvan::MessageBus::raise(QStringLiteral("Touch pad")));
        QVERIFY(waitUntil([&w] { return !w.isMinimized() && w.isActiveWindow(); }));
        QVERIFY(w.isVisible());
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

    void theProgrammerGoneWhileTheQuestionShowsLeavesTheToolRunning()
    {
        // The programmer posts and goes; the tool's question is a modal box
        // in whose event loop the programmer's connection is freed and a
        // second message comes in. Answered Cancel, the tool stays.
        TestInstall install;
        korvan::test::ModalPrompter prompter;
        Tpmain w(BuildProfile::kp04spi(), prompter);
        w.show();
        // The box stays open a while: long enough for the programmer's
        // connection to end and be freed in the box's event loop.
        bool postedAgain = false;
        QElapsedTimer open;
        prompter.boxOpenUntil = [&] {
            if (!postedAgain) {
                postedAgain = true;
                open.start();
                post(53);
            }
            return open.elapsed() > 200;
        };
        // The close question of a message carries Yes and No only: "No"
        // would close, so the script answers Yes and cancels the save.
        prompter.answerButton(Prompter::Yes);
        prompter.answerButton(Prompter::Yes);
        QVERIFY(post(53));
        QVERIFY(waitUntil([&] { return prompter.count(QStringLiteral("box")) == 2 && prompter.boxesOpen == 0; }));
        QCOMPARE(prompter.mostBoxesOpen, 1);
        QVERIFY(w.isVisible());
        QVERIFY(korvan::MessageBus::exists(QStringLiteral("Touch pad")));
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
        // The keyboard in the option box, as the user clicks into it.
        w.activateWindow();
        box->lineEdit()->setFocus();
        QTRY_COMPARE(QApplication::activeWindow(), &w);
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

    void aPickedItemIsWrittenAtOnce()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp04spi(), prompter);
        w.show();
        // The user picks an item: the option is encoded and patched.
        auto* serial = w.findChild<QComboBox*>(QStringLiteral("serialmodebox"));
        QVERIFY(serial);
        serial->setCurrentIndex(1);
        QCOMPARE(dataValue(w, QStringLiteral("serial mode")), QStringLiteral("@01BE  0001"));
        QCOMPARE(transformLines(w).at(56).mid(43, 4), QStringLiteral("0001"));
        // A typed text is left for the save to check.
        auto* test = w.findChild<QComboBox*>(QStringLiteral("testdisplaybox"));
        test->setEditText(QStringLiteral("enab"));
        QCOMPARE(dataValue(w, QStringLiteral("test display")), QStringLiteral("@01BD  0000"));

        // A per-key box: the pointer moves to its row and the key is written.
        auto* debounce = w.findChild<QComboBox*>(QStringLiteral("pressondebounceboxeach8[2]"));
        debounce->setCurrentIndex(3);
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("allkeysamebutton"))->text(),
            QStringLiteral("all key same button,pointer=3"));
        QCOMPARE(dataValue(w, QStringLiteral("press on off debounce")).mid(21, 2), QStringLiteral("04"));

        // Entering a per-key box moves the pointer.
        QApplication::setActiveWindow(&w);
        auto* sense = w.findChild<QComboBox*>(QStringLiteral("pressoffsenseboxeach8[5]"));
        sense->show();
        sense->setFocus();
        QVERIFY(waitUntil([&] {
            return w.findChild<QPushButton*>(QStringLiteral("allkeysamebutton"))->text()
                == QLatin1String("all key same button,pointer=6");
        }));
        QCOMPARE(w.tool().st.keypointer, 5);
        sense->hide();
        debounce->show();
        debounce->setFocus();
        QVERIFY(waitUntil([&] { return w.tool().st.keypointer == 2; }));
        debounce->hide();

        // The enhance mode button shows the per-key columns; the all keys
        // button copies the present key to every key.
        w.tool().formKeyChord();
        auto* enhance = w.findChild<QPushButton*>(QStringLiteral("enhancemodebutton"));
        enhance->click();
        QCOMPARE(enhance->text(), QStringLiteral("default mode"));
        QVERIFY(!debounce->isHidden());
        w.findChild<QPushButton*>(QStringLiteral("allkeysamebutton"))->click();
        QCOMPARE(w.tool().st.saveok, 1);
        QCOMPARE(dataValue(w, QStringLiteral("press on off debounce")),
            QStringLiteral("@0180  0304  0304  0304  0304  0304  0304  0304  0304"));
        QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("pressondebounceboxeach8[6]"))->currentText(),
            QStringLiteral("20ms"));
        QVERIFY(prompter.records.isEmpty());
    }

    void theFileMenuSavesAndOpens()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::MessageBus programmer;
        QVERIFY(programmer.registerCaption(QStringLiteral("Korvan ICE  V1.02")));
        QSignalSpy told(&programmer, &korvan::MessageBus::messageReceived);
        Tpmain w(BuildProfile::kp04spi(), prompter);
        w.show();

        // "save as file(*.cfg)": the configuration, the transform object,
        // the record and the message to the programmer.
        const QString mine = install.path(QStringLiteral("mine.cfg"));
        prompter.answerFile(install.path(QStringLiteral("mine")));
        w.findChild<QAction*>(QStringLiteral("saveasfilecfg"))->trigger();
        QCOMPARE(w.tool().st.saveok, 1);
        QVERIFY(QFile::exists(mine));
        QVERIFY(QFile::exists(install.path(QStringLiteral("mine.obj"))));
        const auto* file = w.findChild<QLabel*>(QStringLiteral("filetext"));
        QVERIFY(padtuner::test::namesPath(file, file->text(), mine));
        const auto* insert = w.findChild<QGroupBox*>(QStringLiteral("insertobjpanel"));
        QVERIFY(padtuner::test::namesPath(insert, insert->title(), install.path(QStringLiteral("mine.obj"))));
        QVERIFY(waitUntil([&] { return told.size() == 1; }));
        QCOMPARE(told.first().at(1).value<quint32>(), quint32(0x8750));
        QCOMPARE(told.first().at(2).value<qint64>(), qint64(42));
        QCOMPARE(told.first().at(3).value<qint64>(), qint64(4321));
        // "save file(*.cfg)" saves in place now.
        w.findChild<QAction*>(QStringLiteral("savefilecfg"))->trigger();
        QVERIFY(waitUntil([&] { return told.size() == 2; }));
        QCOMPARE(prompter.count(QStringLiteral("save")), 1);

        // "open file(*.cfg)" rebuilds the controls; the new ones answer too.
        QByteArray text = install.read(QStringLiteral("mine.cfg"));
        text.replace("select system power\r\n\t\t\t\t\t\tfalse", "select system power\r\n\t\t\t\t\t\ttrue");
        text.replace("select expectcount\r\n\t\t\t\t\t\ttrue", "select expectcount\r\n\t\t\t\t\t\tfalse");
        install.write(QStringLiteral("other.cfg"), text);
        prompter.answerButton(Prompter::No);
        prompter.answerFile(install.path(QStringLiteral("other.cfg")));
        w.findChild<QAction*>(QStringLiteral("opencfgfile"))->trigger();
        QCOMPARE(w.tool().st.currentcfgpath, install.path(QStringLiteral("other.cfg")));
        QVERIFY(!w.findChild<QComboBox*>(QStringLiteral("expectcountbox")));
        QVERIFY(!w.findChild<QLabel*>(QStringLiteral("expectcountboxlabel")));
        auto* power = w.findChild<QComboBox*>(QStringLiteral("systempowerbox"));
        QVERIFY(power);
        QCOMPARE(power->geometry(), QRect(193, 33, 78, 26));
        power->setCurrentIndex(1);
        QCOMPARE(dataValue(w, QStringLiteral("auto power refresh time")), QStringLiteral("@01B9  1801"));

        // The body list: another body, answered No, is rebuilt from memory.
        prompter.answerButton(Prompter::No);
        auto* bodies = w.findChild<QListWidget*>(QStringLiteral("bodylistbox"));
        QVERIFY(korvan::test::useLine(bodies, 1));
        QCOMPARE(w.tool().st.bodynode->text(), QStringLiteral("KP04SPI 16 KEYS"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("customerpanel"))->text(),
            QStringLiteral("KP04SPI       KP04SPI 16 KEYS"));
        QCOMPARE(w.findChild<QListWidget*>(QStringLiteral("keylistbox"))->count(), 16);
    }

    void theProgrammerRereadsTheDefaultConfigurationAfterASave()
    {
        TestInstall install;
        const QString rigdesk = korvan::test::programFolder() + QStringLiteral("/rigdesk");
        QVERIFY2(QFileInfo::exists(rigdesk), qPrintable(rigdesk));

        // The installation selects the kp04spi chip, whose chip folder holds
        // the mask option and option files the programmer patches and copies.
        korvan::Tree selection;
        QVERIFY(selection.load(install.path(QStringLiteral("icselect.dat"))));
        const korvan::SelectedChip selected = korvan::findSelectedChip(selection);
        QVERIFY(selected.valid());
        selected.chipNode->firstChild()->firstChild()->setText(QStringLiteral("false"));
        korvan::TreeNode* chip = chipOfType(selection, QStringLiteral("53"));
        QVERIFY(chip);
        chip->firstChild()->firstChild()->setText(QStringLiteral("true"));
        QCOMPARE(korvan::keyValue(chip, QStringLiteral("touchprogramon")), QStringLiteral("true"));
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

        QProcess programmer;
        programmer.setProgram(rigdesk);
        programmer.setWorkingDirectory(install.home());
        programmer.start();
        QVERIFY2(programmer.waitForStarted(korvan::test::kHangBoundMs), qPrintable(programmer.errorString()));
        const bool listening =
            waitUntil([] { return korvan::MessageBus::exists(QStringLiteral("Korvan ICE  V1.02")); }, 5000);
        if (!listening) {
            programmer.kill();
            programmer.waitForFinished(korvan::test::kHangBoundMs);
            QFAIL("the built rigdesk did not register \"Korvan ICE  V1.02\" on the message bus");
        }

        ScriptedPrompter prompter;
        Tpmain w(BuildProfile::kp04spi(), prompter);
        w.show();
        prompter.answerFile(install.path(QStringLiteral("mine.cfg")));
        w.findChild<QAction*>(QStringLiteral("savefilecfg"))->trigger();
        QCOMPARE(w.tool().st.saveok, 1);
        QCOMPARE(w.tool().st.functionnumbertext, QStringLiteral("2"));

        // The programmer took the saved configuration's object file as the
        // chip's body and the function number from the record.
        const QString mineObj = install.path(QStringLiteral("mine.obj"));
        QString body, function;
        const bool reread = waitUntil(
            [&] {
                korvan::Tree now;
                if (!now.load(install.path(QStringLiteral("icselect.dat"))))
                    return false;
                const korvan::TreeNode* c = chipOfType(now, QStringLiteral("53"));
                body = korvan::localPath(korvan::keyValue(c, QStringLiteral("confirmletterbody")));
                function = korvan::keyValue(c, QStringLiteral("function number"));
                return body == mineObj && function == QLatin1String("2");
            },
            10000);
        programmer.kill();
        programmer.waitForFinished(korvan::test::kHangBoundMs);
        QVERIFY2(reread, qPrintable(body + QLatin1Char(' ') + function));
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
        QVERIFY2(tool.waitForStarted(korvan::test::kHangBoundMs), qPrintable(tool.errorString()));
        QVERIFY(waitUntil([] { return korvan::MessageBus::exists(QStringLiteral("Touch pad")); }, 10000));
        // wParam 42 leaves the tool running without a question.
        QVERIFY(post(42));
        QVERIFY(!tool.waitForFinished(300));
        QVERIFY(korvan::MessageBus::exists(QStringLiteral("Touch pad")));
        tool.kill();
        tool.waitForFinished(korvan::test::kHangBoundMs);
        QVERIFY(!korvan::MessageBus::exists(QStringLiteral("Touch pad")));
        // The program made no scratch file in its folder.
        QVERIFY(!QFile::exists(install.path(QStringLiteral("temp.obj"))));
    }
};

KORVAN_TEST_MAIN(TpmainTest)
#include "test_padtuner_tpmain.moc"
