// Validation and commit before a save, save and save-as with the message to
// the programmer, open and the body change of the touch-pad tool, on a
// MemoryView over a private copy of the demo installation.
#include "padfixture.h"

#include "padtuner/cfgtree.h"
#include "padtuner/profile.h"

#include "shared/messagebus.h"
#include "shared/textfile.h"
#include "support/deafprogram.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QDir>
#include <QSignalSpy>

using namespace padtuner;
using korvan::Prompter;
using padtuner::test::ToolFixture;

namespace {
const QString kData = QStringLiteral("data");
// Besides being the configuration a fresh start uses, this is where recorded() looks up the
// records, even after the tool has moved on to another configuration.
const QString kCfg = QStringLiteral("defaultk04spi.cfg");

// A tool that is already started on its own installation. The constructor body runs after the
// members are built, and install stands before f, so the files are in place before the tool is
// made and shown. Destruction goes the other way round: the tool is gone before its installation.
// A test that must alter the installation before the start cannot use this type and builds the
// parts by hand.
struct Shown {
    Shown() { f.tool.formShow(); }
    korvan::test::TestInstall install;
    ToolFixture f;
    PadState& st() { return f.tool.st; }
    // The transform object as the tool holds it in its edit box, not the file on disk. source()
    // gives the text it is made from, so comparing the two shows whether anything has been
    // patched.
    QStringList obj() const { return f.view.lines(kInsertObjEdit); }
    QStringList source() const { return f.view.lines(kObjEdit); }
    // Searches the body in use by section text, then by key text, and returns the text of child i
    // below that key. The result of a failed search is a readable text instead of a null node, so
    // a comparison prints it. The index i is not checked against the number of children.
    QString value(const QString& section, const QString& key = kData, int i = 0) const
    {
        const TreeNode* body = f.tool.st.bodynode;
        for (int s = 0; s < body->childCount(); ++s)
            if (body->child(s)->text() == section)
                for (int k = 0; k < body->child(s)->childCount(); ++k)
                    if (body->child(s)->child(k)->text() == key)
                        return body->child(s)->child(k)->child(i)->text();
        return QStringLiteral("<none>");
    }
    void setText(const QString& box, const QString& text)
    {
        // made() gives null for a box the tool has not built. The check then leaves setText()
        // alone: the calling test is marked failed but goes on with its next statement.
        MemoryControl* c = f.view.made(box);
        QVERIFY2(c, qPrintable(box));
        c->setText(text);
    }
    // Loads the configuration from disk on each call, so the result is what was really written and
    // not what the tool holds in memory. In these tests key 0 is the path of the last
    // configuration and key 1 the function number.
    QString recorded(int key) const
    {
        korvan::Tree tree;
        if (!tree.load(install.path(kCfg)))
            return QStringLiteral("<%1 not read>").arg(kCfg);
        return recordValueNode(tree, key)->text();
    }
    int count(const QString& kind) const { return f.prompter.count(kind); }
};

QString each8(const char* column, int k)
{
    return columnBoxName(QString::fromLatin1(column), k);
}

// The programmer's side of the message: a bus peer under its caption.
struct Programmer {
    Programmer()
    {
        // A failed check here only leaves the constructor. The test continues and would then wait
        // for a message in vain.
        QVERIFY(bus.registerCaption(kProgrammerCaption));
    }
    korvan::MessageBus bus;
    // Declared after bus because members are built in this order and the spy needs a bus to
    // connect to. It is listening before the constructor body registers the caption, so no message
    // can slip past it.
    QSignalSpy spy{&bus, &korvan::MessageBus::messageReceived};
};
} // namespace

// Covers the step between the boxes and the data: texts are read from the controls, encoded into
// words and written both to the configuration tree and to the transform object. A text that is not
// accepted ends the pass with result 0, saveok 0 and one message.
class CommitTest : public QObject {
    Q_OBJECT
private slots:
    void everyShownOptionIsEncodedAgainInOrder()
    {
        Shown s;
        s.setText(QStringLiteral("outputtypebox"), QStringLiteral("SPI output"));
        s.setText(QStringLiteral("keysuppressionbox"), QStringLiteral("single key"));
        s.setText(QStringLiteral("refreshtimebox"), QStringLiteral("2.0sec"));
        s.setText(QStringLiteral("refreshtypebox"), QStringLiteral("auto refresh off"));
        QStringList garbled = s.obj();
        // A marker on a line that no option here is expected to patch. It can only go back to the
        // source's text if the whole object is rebuilt during the pass.
        garbled[10] = QStringLiteral("garbled");
        s.f.view.setLines(kInsertObjEdit, garbled);

        QCOMPARE(s.f.tool.commitoptions(), 1);
        QCOMPARE(s.st().saveok, 1);
        QVERIFY2(s.f.messages().isEmpty(), qPrintable(s.f.messages().join(QLatin1Char('|'))));
        // Output type and key type rebuilt the transform object from the
        // source first; every later step patched into the fresh text.
        QCOMPARE(s.obj().at(10), s.source().at(10));
        // The line starts at address 01B8 and holds eight words, so 01B9 is the second word. Its
        // 0010 is the refresh time word, the same value that the tree shows below as "@01B9
        // 0010".
        QCOMPARE(s.obj().at(56), QStringLiteral("@01B8  0207  0010  0010  00F0  0402  0000  0000  0000"));
        // The key type, second, decides the function number.
        QCOMPARE(s.st().functionnumbertext, QStringLiteral("1"));
        QCOMPARE(s.recorded(1), QStringLiteral("1"));
        // The refresh time written at step 6 is zeroed by refresh "off" at
        // step 7, which keeps the time.
        QCOMPARE(s.value(QStringLiteral("auto power refresh time")), QStringLiteral("@01B9  0010"));
        // 16 is the 0010 of the tree line above, read as hexadecimal: the state, the tree and the
        // object must agree on the word.
        QCOMPARE(s.st().refreshtimeword, 16);
    }

    // The bad text sits in the second step, between one step that has to run and one that must
    // not. That fixes both the order of the steps and the point where the pass ends.
    void aBadTextStopsThePass()
    {
        Shown s;
        s.setText(QStringLiteral("outputtypebox"), QStringLiteral("SPI output"));
        s.setText(QStringLiteral("keysuppressionbox"), QStringLiteral("double key"));
        // Belongs to the third step. The output level word checked at the end would show it if the
        // pass went on after the error.
        s.setText(QStringLiteral("outputlevelbox"), QStringLiteral("high active"));
        QCOMPARE(s.f.tool.commitoptions(), 0);
        QCOMPARE(s.st().saveok, 0);
        QCOMPARE(s.f.messages(), QStringList{"there is text error on [key type] "});
        QCOMPARE(s.f.prompter.records.first().caption, QStringLiteral("error"));
        QCOMPARE(s.f.prompter.records.first().icon, Prompter::Warning);
        QCOMPARE(s.f.prompter.records.first().buttons, Prompter::Ok);
        // Step 1 ran, step 3 did not.
        QCOMPARE(s.value(QStringLiteral("output level")), QStringLiteral("@01BA  0010"));
    }

    void onlyTheItemsOfTheCurrentLoadCount_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stale");     // the list keeps an entry of an earlier load
        QTest::addColumn<QString>("message");
        QTest::newRow("empty refresh time") << "refreshtimebox" << "" << false
                                            << "there is text error on [refresh time] ";
        // The bracket in the box name marks a box of one key, here key 0. The test uses it to
        // choose the commit function.
        QTest::newRow("empty press debounce") << "pressondebounceboxeach8[0]" << "" << false
                                              << "there is text error on [press on debounce] ";
        QTest::newRow("an entry left from an earlier load") << "multikeylimitbox" << "6" << true
                                                            << "there is text error on [key limit value] ";
        QTest::newRow("a count left from an earlier load") << "refreshtypebox" << "refresh once" << true
                                                           << "there is text error on [refresh type] ";
    }

    void onlyTheItemsOfTheCurrentLoadCount()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, stale);
        QFETCH(QString, message);
        Shown s;
        if (stale) {
            // Within the compared range, but no item of the box.
            s.st().keylimitlist << QStringLiteral("6");
            // Here both the list and the count are left over, so neither of them may be enough to
            // accept "refresh once". What the box offers now has to decide.
            s.st().refreshtypetexts << QStringLiteral("refresh once");
            s.st().refreshtypecount = 4;
        }
        s.setText(box, text);
        // Boxes of single keys are handled by commitkeyvalues(), boxes of the whole body by
        // commitoptions(). Both report a bad text in the same way.
        const int result = box.contains(QLatin1Char('[')) ? s.f.tool.commitkeyvalues() : s.f.tool.commitoptions();
        QCOMPARE(result, 0);
        QCOMPARE(s.f.messages(), QStringList{message});
    }

    void everyKeyOfABlockIsCheckedAndWritten()
    {
        Shown s;
        // The highest key index, counted from 0 and included: 3 means that the four keys 0 to 3
        // take part. The last four words of the expected line therefore keep their 0303.
        s.st().maxkeynumbervalue = 3;
        s.st().keypointer = 2;
        // The error is put on the first key on purpose. The later keys must still be written,
        // which a pass that stops at the first bad key would not do.
        s.setText(each8("pressondebounceboxeach8", 0), QStringLiteral("bad"));
        s.setText(each8("pressondebounceboxeach8", 1), QStringLiteral("20ms"));
        s.setText(each8("pressondebounceboxeach8", 2), QStringLiteral("20ms"));
        s.setText(each8("pressondebounceboxeach8", 3), QStringLiteral("0ms"));
        s.setText(each8("pressoffdebounceboxeach8", 2), QStringLiteral("20ms"));
        QCOMPARE(s.f.tool.commitkeyvalues(), 0);
        QCOMPARE(s.st().saveok, 0);
        QCOMPARE(s.f.messages(), QStringList{"there is text error on [press on debounce] "});
        // One word per key, with press on in the low byte. Key 0 was refused and keeps 0303, keys
        // 1 and 2 get 04 for 20ms, and key 3 gets 00 for 0ms. The high byte of key 2 is still 03,
        // although its press off box was set as well.
        QCOMPARE(s.value(QStringLiteral("press on off debounce")),
            QStringLiteral("@0180  0303  0304  0304  0300  0303  0303  0303  0303"));
        // The same line has to stand in the tree and in the transform object, since a save writes
        // the one to the configuration and the other to the object file.
        QCOMPARE(s.obj().at(49), s.value(QStringLiteral("press on off debounce")));
        // The pass visits several keys, but the key the user is working on must still be the
        // selected one afterwards.
        QCOMPARE(s.st().keypointer, 2);
    }

    void copyKeyToAllGivesEveryKeyThePresentKeysValues()
    {
        Shown s;
        s.st().keypointer = 3;
        // Only key 3 is changed, and only its press on value. The copy takes the whole word, so
        // the unchanged 08 of press off and the new 06 of press on give 0806 for the eight keys.
        s.setText(each8("pressonsenseboxeach8", 3), QStringLiteral("6"));
        s.f.tool.allkeysamebuttonClick();
        QCOMPARE(s.st().saveok, 1);
        QVERIFY(s.f.messages().isEmpty());
        QCOMPARE(s.value(QStringLiteral("press on off sensibility")),
            QStringLiteral("@0190  0806  0806  0806  0806  0806  0806  0806  0806"));
        QCOMPARE(s.obj().at(51), s.value(QStringLiteral("press on off sensibility")));
        // Both key pointers must end on the key that was copied from, although the copy runs over
        // the others.
        QCOMPARE(s.st().keypointer, 3);
        QCOMPARE(s.st().keynumberpointer, 3);
        // The boxes show the copied values.
        QCOMPARE(s.f.text(each8("pressonsenseboxeach8", 6)), QStringLiteral("6"));
    }

    void copyKeyToAllStopsAtABadText()
    {
        Shown s;
        s.st().keypointer = 1;
        // The three boxes stand for three steps in order: a good press on debounce, a bad press
        // off debounce and a good sensibility. This shows which of them took effect before the
        // stop.
        s.setText(each8("pressondebounceboxeach8", 1), QStringLiteral("20ms"));
        s.setText(each8("pressoffdebounceboxeach8", 1), QStringLiteral("bad"));
        s.setText(each8("pressonsenseboxeach8", 1), QStringLiteral("6"));
        const QString sense = s.value(QStringLiteral("press on off sensibility"));
        s.f.tool.allthesamebuttonClick();
        QCOMPARE(s.st().saveok, 0);
        QCOMPARE(s.f.messages(), QStringList{"there is text error on [press off debounce] "});
        // The press on debounce was copied before the error was met and is not taken back: 04
        // stands in the low byte of every key, while the press off byte keeps 03.
        QCOMPARE(s.value(QStringLiteral("press on off debounce")),
            QStringLiteral("@0180  0304  0304  0304  0304  0304  0304  0304  0304"));
        QCOMPARE(s.value(QStringLiteral("press on off sensibility")), sense);
    }
};

// Follows a save to its end: the name is checked against the protected ones, both files are
// written, the last configuration is recorded in the default configuration and the programmer gets
// its message. The refusals and failures check that the state still describes the configuration in
// use before.
class SaveTest : public QObject {
    Q_OBJECT
private slots:
    void aSaveWritesBothFilesRecordsAndTellsTheProgrammer()
    {
        Shown s;
        Programmer programmer;
        MemoryControl* serial = s.f.view.made(QStringLiteral("serialmodebox"));
        serial->pick(1);
        s.f.tool.optionboxChange(QStringLiteral("serialmodebox"));
        const QString mine = s.install.path(QStringLiteral("mine.cfg"));
        const QString mineObj = s.install.path(QStringLiteral("mine.obj"));
        // The answer is laid ready before the click, because the dialog is answered from inside
        // the handler.
        s.f.prompter.answerFile(mine);

        // The default configuration is protected: save asks for a name.
        s.f.tool.savefilecfgClick();
        QCOMPARE(s.count(QStringLiteral("save")), 1);
        // The dialog is the only record, so a save that works shows the user no message.
        QCOMPARE(s.f.prompter.records.size(), 1);
        QCOMPARE(s.st().saveok, 1);
        QCOMPARE(s.st().usercfgactive, 1);
        QCOMPARE(s.st().currentcfgpath, mine);
        QCOMPARE(s.st().transformobjpath, mineObj);
        QCOMPARE(s.f.view.control(QStringLiteral("filetext"))->caption(), mine);
        QCOMPARE(s.f.view.control(QStringLiteral("insertobjpanel"))->caption(), mineObj);
        // The file must be the tree in memory byte for byte. Saving is a plain writing out of the
        // tree, with nothing added on the way.
        QCOMPARE(s.install.read(QStringLiteral("mine.cfg")), s.st().selecttree.toBytes());
        QStringList written;
        QVERIFY(korvan::readTextLines(mineObj, written));
        QCOMPARE(written, s.obj());
        // After the five characters of the address and two spaces, a word begins every six
        // characters: 7, 13, 19 and so on. Position 43 is 7 + 6 * 6, the seventh word, which in a
        // line starting at 01B8 has the address 01BE, the serial mode.
        QCOMPARE(written.at(56).mid(43, 4), QStringLiteral("0001"));
        QCOMPARE(written.size(), s.source().size());
        // Looked up in the default configuration, not in mine.cfg. The default one is protected
        // against the user's saves but still takes the tool's own records.
        QCOMPARE(s.recorded(0), mine);
        QCOMPARE(s.recorded(1), QStringLiteral("2"));

        // The message comes over the bus and need not have arrived when the click handler returns,
        // so the test has to wait for it.
        QVERIFY(korvan::test::waitUntil([&] { return programmer.spy.size() == 1; }));
        const QList<QVariant> message = programmer.spy.first();
        // The signal's arguments are the caption the message was sent to, the message number and
        // its two values.
        QCOMPARE(message.at(0).toString(), kProgrammerCaption);
        QCOMPARE(message.at(1).value<quint32>(), quint32(0x8750));
        QCOMPARE(message.at(2).value<qint64>(), qint64(42));
        QCOMPARE(message.at(3).value<qint64>(), qint64(4321));

        // The user's configuration is saved in place, and told again.
        serial->pick(0);
        s.f.tool.optionboxChange(QStringLiteral("serialmodebox"));
        s.f.tool.savefilecfgClick();
        // Still the one dialog from before: mine.cfg is not protected, so the second save goes
        // straight to it.
        QCOMPARE(s.count(QStringLiteral("save")), 1);
        QCOMPARE(s.st().saveok, 1);
        QVERIFY(korvan::readTextLines(mineObj, written));
        QCOMPARE(written.at(56).mid(43, 4), QStringLiteral("0000"));
        QVERIFY(korvan::test::waitUntil([&] { return programmer.spy.size() == 2; }));
        QCOMPARE(programmer.spy.at(1).at(2).value<qint64>(), qint64(42));
    }

    // A programmer that runs but takes no message (stopped, hung) does not
    // hear of the save: the user is told so; the files are saved all the
    // same.
    void aProgrammerThatTakesNoMessageIsTold()
    {
        Shown s;
        // Takes the programmer's caption, so the tool finds a running program, but it does not
        // take the message. This is a different case from no programmer at all, which gets no such
        // notice in the other tests.
        korvan::test::DeafProgram programmer(kProgrammerCaption);
        QVERIFY(programmer.listening());
        const QString mine = s.install.path(QStringLiteral("mine.cfg"));
        s.f.prompter.answerFile(mine);
        s.f.tool.savefilecfgClick();
        // saveok speaks of the files and not of the message, so it stays 1.
        QCOMPARE(s.st().saveok, 1);
        QCOMPARE(s.install.read(QStringLiteral("mine.cfg")), s.st().selecttree.toBytes());
        QCOMPARE(s.f.prompter.texts().last(),
            mine + QStringLiteral("\n is saved, but the programmer runs without taking the tool's message: it still "
                                  "holds the touch-pad body it had.\n save again once the programmer answers.\n"));
        QCOMPARE(s.f.prompter.records.last().caption, kProgrammerCaption);
    }

    // Two places where a save can fail: at the configuration itself, and at the transform object
    // while the configuration's own path is free.
    void aFailedWriteIsReportedAndRecordsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("blocker");   // a folder in the way of the transform object
        QTest::newRow("configuration folder missing") << "gone/mine.cfg" << QString();
        QTest::newRow("transform object not writable") << "mine.cfg" << "mine.obj";
    }

    void aFailedWriteIsReportedAndRecordsNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, blocker);
        Shown s;
        Programmer programmer;
        if (!blocker.isEmpty())
            QVERIFY(QDir(s.install.home()).mkdir(blocker));
        // Kept to show that a failed save leaves no trace in the default configuration, where the
        // last configuration would be recorded.
        const QByteArray defaultBytes = s.install.read(kCfg);
        // Set to 1 first, so that the 0 after the click can only come from the failed save.
        s.st().saveok = 1;
        s.f.prompter.answerFile(s.install.path(name));
        s.f.tool.saveasfilecfgClick();
        QCOMPARE(s.st().saveok, 0);
        QCOMPARE(s.f.prompter.records.last().caption, QStringLiteral("file not saved"));
        QCOMPARE(s.f.prompter.records.last().icon, Prompter::Critical);
        QCOMPARE(s.install.read(kCfg), defaultBytes);
        // The paths and the user flag move to the new name only after both files are written. If
        // they moved earlier, the next save would go to a configuration that was not saved.
        QCOMPARE(s.st().currentcfgpath, s.install.path(kCfg));
        QCOMPARE(s.st().usercfgactive, 0);
        QCOMPARE(s.st().transformobjpath, s.install.path(QStringLiteral("defaultk04spi.obj")));

        // The next save that works is the only one the programmer hears of.
        s.f.prompter.answerFile(s.install.path(QStringLiteral("good.cfg")));
        s.f.tool.saveasfilecfgClick();
        QCOMPARE(s.st().saveok, 1);
        QVERIFY(korvan::test::waitUntil([&] { return programmer.spy.size() >= 1; }));
        // Messages arrive late, so a count taken at once would prove little. The pause gives a
        // message wrongly sent by the failed save time to show up.
        QTest::qWait(100);
        QCOMPARE(programmer.spy.size(), 1);
        QCOMPARE(s.recorded(0), s.install.path(QStringLiteral("good.cfg")));
    }

    // The default configuration cannot be written: one save writes its
    // records there several times (the function number of each option
    // that picks the object, then the last configuration), and the user
    // is told once.
    void aDefaultConfigurationThatCannotBeWrittenIsToldOnce()
    {
        Shown s;
        const QString defaultCfg = s.install.path(kCfg);
        // A folder with the same name takes the file's place. That makes writing fail without
        // relying on access rights, which differ between systems and users.
        QVERIFY(QFile::remove(defaultCfg));
        QVERIFY(QDir(s.install.home()).mkdir(kCfg)); // a folder in the way of the save
        s.f.prompter.answerFile(s.install.path(QStringLiteral("mine.cfg")));
        s.f.tool.saveasfilecfgClick();
        QCOMPARE(s.st().saveok, 0);
        // Counts the failure messages that name this path. The next check, one box in all, makes
        // sure that no other message was shown either.
        QCOMPARE(korvan::test::failedSaves(s.f.prompter, defaultCfg), 1);
        QCOMPARE(s.count(QStringLiteral("box")), 1);
        // The next command tells it again.
        s.f.prompter.answerFile(s.install.path(QStringLiteral("mine.cfg")));
        s.f.tool.saveasfilecfgClick();
        // The count runs over both commands, so 2 means one message for each. Holding back repeats
        // lasts for one command and not for the whole session.
        QCOMPARE(korvan::test::failedSaves(s.f.prompter, defaultCfg), 2);
    }

    void protectedNamesAreNotOverwritten()
    {
        Shown s;
        const QByteArray iic = s.install.read(QStringLiteral("defaultk04iic.cfg"));
        const QByteArray spi = s.install.read(kCfg);
        // Save-as to a listed name.
        s.f.prompter.answerFile(s.install.path(QStringLiteral("defaultk04iic.cfg")));
        // The refusal has to clear this, unlike the cancelled dialog further down, which leaves
        // saveok alone.
        s.st().saveok = 1;
        s.f.tool.saveasfilecfgClick();
        QCOMPARE(s.st().saveok, 0);
        QCOMPARE(s.f.prompter.records.last().kind, QStringLiteral("dialog"));
        QCOMPARE(s.f.prompter.records.last().text,
            QStringLiteral("the name default.cfg or defaultmulti.cfg \n in .exe path is inhibited,\n please save as again"));
        QCOMPARE(s.install.read(QStringLiteral("defaultk04iic.cfg")), iic);
        QVERIFY(!QFile::exists(s.install.path(QStringLiteral("defaultk04iic.obj"))));

        // Save of the protected default goes to save-as; cancelled there,
        // nothing is written and saveok stays as it was.
        s.st().saveok = 1;
        s.f.tool.savefilecfgClick();
        // Two dialogs so far: the save-as above and the one that save opened by itself. No answer
        // was laid ready for the second, and so it counts as cancelled.
        QCOMPARE(s.count(QStringLiteral("save")), 2);
        QCOMPARE(s.st().saveok, 1);
        QCOMPARE(s.install.read(kCfg), spi);
        QVERIFY(!QFile::exists(s.install.path(QStringLiteral("defaultk04spi.obj"))));

        // Without a protected-name list the default is still protected.
        s.st().overwritetree.clear();
        // With an empty list no path can match, yet the dialog opens again. The protection of the
        // default configuration must therefore not rest on the list alone.
        s.f.tool.savefilecfgClick();
        QCOMPARE(s.count(QStringLiteral("save")), 3);

        // A lost source object refuses both commands before any dialog.
        s.st().objmissing = 1;
        s.f.tool.savefilecfgClick();
        s.f.tool.saveasfilecfgClick();
        QCOMPARE(s.count(QStringLiteral("save")), 3);
        QCOMPARE(s.f.prompter.records.last().caption, QStringLiteral("can not save"));
        QCOMPARE(s.f.prompter.records.last().text, QStringLiteral("the *.obj used by system is lost"));
        // The refusal comes before the commit and touches no state, so saveok keeps the 1 from
        // before.
        QCOMPARE(s.st().saveok, 1);
    }

    void aStartWithoutTransformObjectCannotSave()
    {
        // The protected-name list is missing: the start makes no transform
        // object, and a save would write an empty body.
        korvan::test::TestInstall install;
        // Must happen before the tool is shown, because the list is read at the start. Shown would
        // start the tool too early.
        QVERIFY(QFile::remove(install.path(QStringLiteral("defaultnotoverwrite.dat"))));
        ToolFixture f;
        f.tool.formShow();
        // The flag for a lost source object is not set here. The refusals below therefore have to
        // come from the transform object that was not made.
        QCOMPARE(f.tool.st.objmissing, 0);
        // Drops what the start itself had to say, so that the list of texts below holds the two
        // refusals and nothing else.
        f.prompter.clear();
        // Without this answer a dialog would be cancelled and mine.cfg would be absent anyway.
        // With it, a save that wrongly goes ahead leaves a file to find.
        f.prompter.answerFile(install.path(QStringLiteral("mine.cfg")));
        f.tool.savefilecfgClick();
        f.tool.saveasfilecfgClick();
        QCOMPARE(f.prompter.count(QStringLiteral("save")), 0);
        QCOMPARE(f.prompter.texts(), (QStringList{"the *.obj used by system is lost", "the *.obj used by system is lost"}));
        QVERIFY(!QFile::exists(install.path(QStringLiteral("mine.cfg"))));
    }

    void aProtectedCheckComparesTheListedPaths_data()
    {
        QTest::addColumn<QString>("candidate");   // "%1": the installation folder
        QTest::addColumn<int>("protectedcfg");
        QTest::newRow("the spi default, local") << "%1/defaultk04spi.cfg" << 1;
        QTest::newRow("the iic default, local") << "%1/defaultk04iic.cfg" << 1;
        QTest::newRow("another name") << "%1/mine.cfg" << 0;
        // The same file name in a folder that is not the installation: the whole path is compared,
        // so this one may be overwritten.
        QTest::newRow("the default name in another folder") << "/tmp/defaultk04spi.cfg" << 0;
    }

    void aProtectedCheckComparesTheListedPaths()
    {
        QFETCH(QString, candidate);
        QFETCH(int, protectedcfg);
        Shown s;
        // The candidate path is the input of the check and protectedcfg its result, both in the
        // state. A row without "%1" passes through arg() unchanged, with a warning from Qt.
        s.st().candidatecfgpath = candidate.arg(s.install.home());
        s.f.tool.isprotectedcfgname();
        QCOMPARE(s.st().protectedcfg, protectedcfg);
    }
};

// Opening goes through a question, a possible save, the file dialog and a check of the chosen file
// before the old tree is given up. The first test follows the way to the end and looks at the
// rebuilt controls; the second stops it at different points and checks that nothing has changed.
class OpenTest : public QObject {
    Q_OBJECT
private slots:
    void openRebuildsTheControlsForTheNewConfiguration()
    {
        Shown s;
        QByteArray text = s.install.read(kCfg);
        // replace() does nothing when the text is not found, including its line ends and tabs. A
        // changed demo configuration would show up in the optionbuilt checks below.
        text.replace("select expectcount\r\n\t\t\t\t\t\ttrue", "select expectcount\r\n\t\t\t\t\t\tfalse");
        text.replace("select system power\r\n\t\t\t\t\t\tfalse", "select system power\r\n\t\t\t\t\t\ttrue");
        text.replace("@01BE  0000", "@01BE  0001");
        s.install.write(QStringLiteral("mine.cfg"), text);
        // Leaves a change that is not saved. The user answers No, so the transform object must
        // come out of the open without it.
        s.f.tool.encodeoption(1, QStringLiteral("test display"), kData, 13);

        s.f.prompter.answerButton(Prompter::No);
        s.f.prompter.answerFile(s.install.path(QStringLiteral("mine.cfg")));
        s.f.tool.opencfgfileClick();
        // A copy and not a reference, because the second open below adds further records to the
        // list.
        const korvan::ScriptedPrompter::Record question = s.f.prompter.records.first();
        QCOMPARE(question.caption, QStringLiteral("save old *.cfg file with old CODE when new is open  "));
        QCOMPARE(question.text,
            QStringLiteral("old configure file *.cfg can be saved,new.cfg will be open,all data is cleared if chosed\n"
    " Yes: the configuration is saved first, then you choose the file to open.\n"
    " No: you choose the file to open; what was not saved is lost.\n"
    " Cancel: nothing is opened.\n"));
        QCOMPARE(question.buttons, Prompter::Yes | Prompter::No | Prompter::Cancel);
        // The question and the file dialog, in this order. No save dialog may come between them
        // after the answer No.
        QCOMPARE(s.f.prompter.records.size(), 2);
        QCOMPARE(s.f.prompter.records.at(1).kind, QStringLiteral("open"));

        QCOMPARE(s.st().currentcfgpath, s.install.path(QStringLiteral("mine.cfg")));
        QCOMPARE(s.st().usercfgactive, 1);
        QCOMPARE(s.st().transformobjpath, s.install.path(QStringLiteral("mine.obj")));
        QCOMPARE(s.f.view.control(QStringLiteral("filetext"))->caption(), s.st().currentcfgpath);
        QCOMPARE(s.st().optionbuilt[5], QStringLiteral("false"));
        QCOMPARE(s.st().optionbuilt[8], QStringLiteral("true"));
        // The option is off in the new configuration, so its box and its label both have to go. A
        // box left over would be read again by a later commit.
        QVERIFY(!s.f.view.made(QStringLiteral("expectcountbox")));
        QVERIFY(!s.f.view.made(QStringLiteral("expectcountboxlabel")));
        QVERIFY(s.f.view.made(QStringLiteral("systempowerbox")));
        // The text belonging to the 0001 that was put in at 01BE, so the box was filled from the
        // new tree.
        QCOMPARE(s.f.text(QStringLiteral("serialmodebox")), QStringLiteral("SPI slave, data ready line"));
        QCOMPARE(s.f.view.made(QStringLiteral("serialmodebox"))->place.width, 98);
        QCOMPARE(s.f.view.made(QStringLiteral("systempowerboxlabel"))->caption(), QStringLiteral("sleep mode "));
        // The transform object is a fresh copy of the source object.
        QCOMPARE(s.obj(), s.source());
        QCOMPARE(s.f.view.activePage(), kCustomerSheet);
        QCOMPARE(s.st().enhancemode, 0);

        // Opening the default configuration itself is no user configuration.
        s.f.prompter.answerButton(Prompter::No);
        s.f.prompter.answerFile(s.install.path(kCfg));
        s.f.tool.opencfgfileClick();
        QCOMPARE(s.st().usercfgactive, 0);
        // The option is on again in the default configuration: boxes must come back as well as go
        // when configurations are changed.
        QVERIFY(s.f.view.made(QStringLiteral("expectcountbox")));
        QCOMPARE(s.f.view.made(QStringLiteral("serialmodebox"))->place.width, 98);
    }

    void openRefusals_data()
    {
        // Passed as int and turned back into a button in the test, since a plain int needs no
        // registration for a test column.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("file");        // the file chosen in the dialog
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QString>("message");     // the last record's text
        QTest::newRow("cancel at the question") << int(Prompter::Cancel) << QString() << 0 << QString();
        // The only row in which the bad key type text matters. Yes means save first, and when that
        // save fails the file dialog must not appear.
        QTest::newRow("yes with a save that fails") << int(Prompter::Yes) << QString() << 0
                                                   << "there is text error on [key type] ";
        QTest::newRow("no chip id") << int(Prompter::No) << "other.cfg" << 1
                                    << "\n this is not kp01 format.\n please confirm.\n";
        // "%1" stands for the installation folder, which is known only once the test has made its
        // own.
        QTest::newRow("missing file") << int(Prompter::No) << "gone.cfg" << 1
                                      << "%1/gone.cfg\n file not found.\n please confirm.\n";
    }

    void openRefusals()
    {
        QFETCH(int, answer);
        QFETCH(QString, file);
        QFETCH(int, dialogs);
        QFETCH(QString, message);
        Shown s;
        QByteArray other = s.install.read(kCfg);
        // The file is a good configuration except for the chip id, so the id is the one reason to
        // refuse it.
        other.replace("kp04id\r\n\t\t\t\t\t42", "kp04id\r\n\t\t\t\t\t41");
        s.install.write(QStringLiteral("other.cfg"), other);
        // A user's configuration is in use, so a save stays in place.
        s.st().currentcfgpath = s.install.path(QStringLiteral("mine.cfg"));
        s.setText(QStringLiteral("keysuppressionbox"), QStringLiteral("bad"));
        TreeNode* body = s.st().bodynode;
        const QByteArray tree = s.st().selecttree.toBytes();
        s.f.prompter.answerButton(Prompter::Button(answer));
        if (!file.isEmpty())
            s.f.prompter.answerFile(s.install.path(file));
        s.f.tool.opencfgfileClick();
        QCOMPARE(s.count(QStringLiteral("open")), dialogs);
        if (!message.isEmpty())
            QCOMPARE(s.f.prompter.records.last().text,
                message.contains(QLatin1String("%1")) ? message.arg(s.install.home()) : message);
        QCOMPARE(s.st().selecttree.toBytes(), tree);
        // Equal bytes alone would also fit a tree that was read in again. The same node shows that
        // pointers into the tree are still valid.
        QCOMPARE(s.st().bodynode, body);
        QCOMPARE(s.st().currentcfgpath, s.install.path(QStringLiteral("mine.cfg")));
        // The path was set without making a file, so a file here would mean that the failed save
        // wrote something.
        QVERIFY(!QFile::exists(s.install.path(QStringLiteral("mine.cfg"))));
    }
};

// A body change stays within the loaded configuration: the mark moves to another body of the same
// tree, and the controls and the transform object are built again. The failing cases check that
// the list selection goes back to the body still in use.
class BodyChangeTest : public QObject {
    Q_OBJECT
private slots:
    void anotherBodyAnsweredNoIsRebuiltFromTheTree()
    {
        Shown s;
        s.f.view.made(QStringLiteral("serialmodebox"))->pick(1);
        s.f.tool.optionboxChange(QStringLiteral("serialmodebox"));
        // Usable after the change because the tree is not loaded again, so the old body's nodes
        // live on.
        TreeNode* oldBody = s.st().bodynode;
        s.f.prompter.answerButton(Prompter::No);
        s.f.tool.bodylistboxClick(1);
        QCOMPARE(s.f.prompter.records.size(), 1);
        QCOMPARE(s.f.prompter.records.first().caption, QStringLiteral("save *.cfg file when body is changed  "));
        QCOMPARE(s.f.prompter.records.first().buttons, Prompter::Yes | Prompter::No);
        QCOMPARE(s.st().bodyindex, 1);
        QCOMPARE(s.st().selectedbodyindex, 1);
        QCOMPARE(s.st().bodynode->text(), QStringLiteral("KP04SPI 16 KEYS"));
        // The mark in the tree has to move together with bodyindex. With two marked bodies, the
        // configuration would not tell which one is in use.
        QVERIFY(!isMarkedBody(oldBody));
        QVERIFY(isMarkedBody(s.st().bodynode));
        QCOMPARE(s.f.view.control(QStringLiteral("customerpanel"))->caption(),
            QStringLiteral("KP04SPI       KP04SPI 16 KEYS"));
        QCOMPARE(s.f.text(QStringLiteral("maxkeynumberbox")), QStringLiteral("16"));
        QCOMPARE(s.f.view.memoryList(QStringLiteral("keylistbox"))->itemCount(), 16);
        QCOMPARE(s.st().bodychanging, 0);
        // The old body keeps its unsaved values in the tree in memory; the
        // transform object is a fresh copy of the source.
        QCOMPARE(oldBody->child(15)->text(), QStringLiteral("serial mode"));
        QCOMPARE(keyValue(oldBody->child(15)->child(2)), QStringLiteral("@01BE  0001"));
        QCOMPARE(s.obj(), s.source());
        // A change of body is not an open: the current configuration keeps its path.
        QCOMPARE(s.st().currentcfgpath, s.install.path(kCfg));
    }

    void theBodyInUseAndUnavailableBodiesChangeNothing()
    {
        // The demo's third body is not available.
        korvan::test::TestInstall install;
        ToolFixture f;
        f.tool.formShow();
        // Another page is brought to the front first, so the customer sheet seen after the click
        // is the work of the click. Choosing the body in use asks nothing but still shows its
        // page.
        f.view.setActivePage(kObjSheet);
        f.tool.bodylistboxClick(0);
        QVERIFY(f.prompter.records.isEmpty());
        QCOMPARE(f.view.activePage(), kCustomerSheet);
        f.tool.bodylistboxClick(2);
        QVERIFY(f.prompter.records.isEmpty());
        QCOMPARE(f.tool.st.bodyindex, 0);
        // The list must point to the body in use again after the refused click on entry 2.
        QCOMPARE(f.view.memoryList(QStringLiteral("bodylistbox"))->itemIndex(), 0);
    }

    void aFailedSaveKeepsTheBody()
    {
        Shown s;
        // Not a protected path, so Yes runs into the bad key type text directly and no save dialog
        // has to be answered.
        s.st().currentcfgpath = s.install.path(QStringLiteral("mine.cfg"));
        s.setText(QStringLiteral("keysuppressionbox"), QStringLiteral("bad"));
        s.f.prompter.answerButton(Prompter::Yes);
        s.f.tool.bodylistboxClick(1);
        QCOMPARE(s.f.messages().last(), QStringLiteral("there is text error on [key type] "));
        QCOMPARE(s.st().bodyindex, 0);
        QCOMPARE(s.st().bodynode->text(), QStringLiteral("KP04SPI 8 KEYS"));
        QVERIFY(isMarkedBody(s.st().bodynode));
        // The click was on entry 1. After the failed save the selection is set back, otherwise the
        // list would name a body that is not the one being edited.
        QCOMPARE(s.f.view.memoryList(QStringLiteral("bodylistbox"))->itemIndex(), 0);
    }
};

// A test class has to be named here to take part in the run. The moc file is included below
// because these Q_OBJECT classes are declared in a source file and not in a header.
KORVAN_TEST_MAIN(CommitTest, SaveTest, OpenTest, BodyChangeTest)
#include "test_padtuner_save.moc"
