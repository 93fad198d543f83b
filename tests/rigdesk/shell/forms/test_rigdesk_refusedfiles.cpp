// The programmer on state files it refuses when it reads them: nothing is
// built from them and nothing is written over them. An option tree that is
// missing, damaged or not its selection tree's builds no mask-option byte
// (the OTP lock, Download, OBJ And OPT To ROM each say so in one box); a
// selection tree cut short at a chip is named as itself; a chip whose chip
// type or number keys cannot be taken is not selected, told in one box that
// names the file, the chip and the key. The files are read back as bytes.
#include "choosechip.h"

#include "rigdesk/builders/forms/conversionwindows.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpkvice.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/treefile.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

const QString kKf02 = QStringLiteral("kf02");
// The files a build of kf02 could write, and the release files the test
// gives it.
const QStringList kWatched{QStringLiteral("icselect.dat"), QStringLiteral("icselectend.dat"),
    QStringLiteral("opticselect.dat"), QStringLiteral("KFX/KF02/kf02mask.hex"), QStringLiteral("SAMPLES/kf02/release.rom")};

// Every watched file's bytes ("<none>" for one that is not there).
QList<QByteArray> filesOf(const TestInstall& inst)
{
    QList<QByteArray> out;
    for (const QString& name : kWatched)
        out << (QFileInfo::exists(inst.path(name)) ? inst.read(name) : QByteArray("<none>"));
    return out;
}

struct Programmer {
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    rigdesk::RigdeskApp app{prompter, launcher};
    QStringList toldAtStart;
    Programmer()
    {
        app.pkvice->show();
        toldAtStart = prompter.boxes();
        prompter.records.clear();
    }
    QStringList take()
    {
        const QStringList out = prompter.boxes();
        prompter.records.clear();
        return out;
    }
};

} // namespace

class RefusedFilesTest : public QObject {
    Q_OBJECT
private slots:
    // The option tree refused at the start: told there once; then every
    // command that builds mask-option bytes refuses in one box that says
    // why, and no file changes.
    void aRefusedOptionTreeBuildsNoMaskByte_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a NUL byte") << "nul";
        QTest::newRow("not its selection tree's (a series short)") << "short";
    }
    void aRefusedOptionTreeBuildsNoMaskByte()
    {
        QFETCH(QString, damage);
        TestInstall inst;
        QVERIFY(rigtest::selectChipInFile(inst, kKf02, 8));
        const QString optionFile = inst.path(QStringLiteral("opticselect.dat"));
        if (damage == QLatin1String("missing")) {
            QVERIFY(QFile::remove(optionFile));
        } else if (damage == QLatin1String("nul")) {
            QByteArray bytes = inst.read(QStringLiteral("opticselect.dat"));
            bytes.insert(bytes.indexOf("OPTION1"), '\0');
            inst.write(QStringLiteral("opticselect.dat"), bytes);
        } else {
            korvan::Tree options;
            QVERIFY(options.load(optionFile));
            options.first()->removeChild(options.first()->childCount() - 1);
            QVERIFY(korvan::test::saveStateTree(options, optionFile));
        }
        QStringList release;
        QVERIFY(korvan::readTextLines(inst.path(QStringLiteral("KFX/KF02/kf02optioncad.txt")), release));
        QVERIFY(korvan::writeTextLines(inst.path(QStringLiteral("SAMPLES/kf02/release.opt")), release));
        const QList<QByteArray> before = filesOf(inst);

        Programmer rig;
        QCOMPARE(rig.toldAtStart.size(), 1);
        QVERIFY2(rig.toldAtStart.first().contains(optionFile), qPrintable(rig.toldAtStart.first()));
        QVERIFY(rig.app.state.selectedchipnode);

        const auto refusedOnce = [&](const char* what) {
            const QStringList told = rig.take();
            QVERIFY2(told.size() == 1, qPrintable(QString::fromLatin1(what) + QStringLiteral(": ") + told.join('|')));
            QVERIFY2(told.first().contains(QStringLiteral("No mask-option byte is built, and nothing is written"))
                    && told.first().contains(optionFile),
                qPrintable(told.first()));
            QCOMPARE(filesOf(inst), before);
        };
        // The OTP lock: the window shows the lock the files hold.
        const QString lock = rigtest::keyInFile(inst, QStringLiteral("icselect.dat"), kKf02, 8, QStringLiteral("otplock"));
        rig.app.potpconfigure->findChild<QPushButton*>(QStringLiteral("otplockvaluetoggle"))->click();
        refusedOnce("the OTP lock");
        QCOMPARE(QString::number(rig.app.state.otplockflag), lock);
        QCOMPARE(korvan::keyValue(rig.app.state.selectedchipnode, QStringLiteral("otplock")), lock);

        rig.app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        refusedOnce("Download");

        // OBJ And OPT To ROM: the option file is not put to the system, and
        // no ROM text is built.
        rig.app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
        QWidget* w = rig.app.pobjandrom.get();
        const auto action = [w](const char* name) { return w->findChild<QAction*>(QLatin1String(name)); };
        rig.prompter.answerFile(inst.path(QStringLiteral("SAMPLES/kf02/release.opt")));
        action("menuoptionfile")->trigger();
        refusedOnce("the option file");
        rig.prompter.answerFile(inst.path(QStringLiteral("SAMPLES/kf02/kf02.obj")));
        action("menucodefile")->trigger();
        rig.take();
        // The option list was not taken: Generate asks for it and builds
        // nothing.
        action("menugenerate8bit")->trigger();
        QVERIFY(korvan::test::waitUntil([&] { return action("menugenerate8bit")->isEnabled(); }, 20000));
        QCOMPARE(rig.take().size(), 1);
        QCOMPARE(filesOf(inst), before);

        // ROM To OPT And OBJ: a release ROM is not put to the system (its
        // option lines cannot be read against no options).
        rig.app.pkvice->findChild<QAction*>(QStringLiteral("romtooptandobj"))->trigger();
        QWidget* back = rig.app.promtooptandobj.get();
        rig.prompter.answerFile(inst.path(QStringLiteral("SAMPLES/kf02/kf02release.rom")));
        back->findChild<QAction*>(QStringLiteral("menuromfile"))->trigger();
        rig.take();
        rig.prompter.answerFile(inst.path(QStringLiteral("SAMPLES/kf02/back.obj")));
        back->findChild<QAction*>(QStringLiteral("menugenerateandputtosystem"))->trigger();
        refusedOnce("the put to the system");
        QVERIFY(!QFileInfo::exists(inst.path(QStringLiteral("SAMPLES/kf02/back.obj"))));
    }

    // A selection tree cut short at a chip (its option tree holds more) is
    // told as itself, never as an option tree that does not fit, and is
    // never written back: a command after it leaves it as it is.
    void aSelectionTreeCutAtAChipIsNamedAsItself()
    {
        TestInstall inst;
        QVERIFY(rigtest::selectChipInFile(inst, kKf02, 8));
        const QString selectionFile = inst.path(QStringLiteral("icselect.dat"));
        korvan::Tree cut;
        QVERIFY(cut.load(selectionFile));
        const auto place = rigtest::placeOf(inst, kKf02, 8);
        korvan::TreeNode* root = cut.first();
        while (root->childCount() > place.first + 1)
            root->removeChild(root->childCount() - 1);
        korvan::TreeNode* series = root->child(place.first);
        QVERIFY(series->childCount() > place.second + 1);
        while (series->childCount() > place.second + 1)
            series->removeChild(series->childCount() - 1);
        QVERIFY(korvan::test::saveStateTree(cut, selectionFile));
        const QList<QByteArray> before = filesOf(inst);

        Programmer rig;
        QCOMPARE(rig.toldAtStart.size(), 1);
        QVERIFY2(rig.toldAtStart.first().startsWith(korvan::prompts::kFileNotReadCaption + QStringLiteral(": ") + selectionFile)
                && rig.toldAtStart.first().contains(QStringLiteral("it is cut short"))
                && !rig.toldAtStart.first().contains(QStringLiteral("is not the option tree")),
            qPrintable(rig.toldAtStart.first()));
        QVERIFY(!rig.app.state.selectedchipnode);
        rig.app.potpconfigure->findChild<QPushButton*>(QStringLiteral("otplockvaluetoggle"))->click();
        rig.app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        QCOMPARE(filesOf(inst), before);
    }

    // The selected chip's chip type or number key holds what cannot be
    // taken: one box at the start names the file, the chip and the key, no
    // chip is selected, and Download then says no raw conversion text and
    // writes nothing. A value one level too deep refuses the whole tree.
    void aChipWhoseKeysCannotBeTakenIsNotSelected_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");   // "<deeper>": a node below the value
        QTest::addColumn<QString>("told");
        const QString chipType = QStringLiteral("which is not a chip type (a whole number from 0 to 93)");
        QTest::newRow("chip type not a number") << "confirmid" << "abc" << "\"confirmid\" holds \"abc\", " + chipType;
        QTest::newRow("chip type empty") << "confirmid" << "" << "\"confirmid\" holds \"\", " + chipType;
        QTest::newRow("chip type out of range") << "confirmid" << "99999" << "\"confirmid\" holds \"99999\", " + chipType;
        QTest::newRow("chip type one past the last") << "confirmid" << "94" << "\"confirmid\" holds \"94\", " + chipType;
        QTest::newRow("clock number not a number") << "clock number" << "4M"
                                                   << "\"clock number\" holds \"4M\", which is not a whole number";
        QTest::newRow("chip type one level too deep") << "confirmid" << "<deeper>" << "holds nodes below it";
        QTest::newRow("chip type missing") << "confirmid" << "<gone>"
                                           << "has no key \"confirmid\", its chip type (a whole number from 0 to 93)";
    }
    void aChipWhoseKeysCannotBeTakenIsNotSelected()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, told);
        TestInstall inst;
        QVERIFY(rigtest::selectChipInFile(inst, kKf02, 8));
        const QString selectionFile = inst.path(QStringLiteral("icselect.dat"));
        {
            korvan::Tree tree;
            QVERIFY(tree.load(selectionFile));
            korvan::TreeNode* chip = rigtest::findChip(tree, kKf02, 8);
            if (value == QLatin1String("<deeper>")) {
                korvan::keyValueNode(chip, key)->addChild(QStringLiteral("8"));
            } else if (value == QLatin1String("<gone>")) {
                for (int i = chip->childCount() - 1; i >= 0; --i)
                    if (chip->child(i)->text() == key)
                        chip->removeChild(i);
            } else
                korvan::writeKey(chip, key, value);
            QVERIFY(korvan::test::saveStateTree(tree, selectionFile));
            QVERIFY(korvan::test::saveStateTree(tree, inst.path(QStringLiteral("icselectend.dat"))));
        }
        const QList<QByteArray> before = filesOf(inst);

        Programmer rig;
        QCOMPARE(rig.toldAtStart.size(), 1);
        QVERIFY2(rig.toldAtStart.first().contains(selectionFile) && rig.toldAtStart.first().contains(told),
            qPrintable(rig.toldAtStart.first()));
        if (value != QLatin1String("<deeper>"))
            QVERIFY2(rig.toldAtStart.first().contains(QStringLiteral("the chip kf02")), qPrintable(rig.toldAtStart.first()));
        QVERIFY(!rig.app.state.selectedchipnode);

        rig.app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        for (const QString& box : rig.take())
            QVERIFY2(!box.contains(QStringLiteral("is not a valid integer value")), qPrintable(box));
        QCOMPARE(filesOf(inst), before);
    }

    // A chip clicked in Select IC whose chip type cannot be taken is not
    // selected: one box names the file, the chip and the key; the chip
    // selected before stays, in the window and in the files.
    void aChipWithAKeyThatCannotBeTakenIsNotChosen()
    {
        TestInstall inst;
        QVERIFY(rigtest::selectChipInFile(inst, kKf02, 8));
        const auto place = rigtest::placeOf(inst, QStringLiteral("kq02"), 9);
        QVERIFY(rigtest::setKeyInFile(inst, QStringLiteral("kq02"), 9, QStringLiteral("confirmid"), QStringLiteral("nine")));
        QVERIFY(QFile::remove(inst.path(QStringLiteral("icselectend.dat"))));
        QVERIFY(QFile::copy(inst.path(QStringLiteral("icselect.dat")), inst.path(QStringLiteral("icselectend.dat"))));
        const QList<QByteArray> before = filesOf(inst);

        Programmer rig;
        QCOMPARE(rig.toldAtStart, QStringList());
        rigtest::chooseChipAt(rig.app, place.first, place.second);
        const QStringList told = rig.take();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(korvan::kKeyFaultCaption + QStringLiteral(": ") + inst.path(QStringLiteral("icselect.dat")))
                && told.first().contains(QStringLiteral("the chip kq02: key \"confirmid\" holds \"nine\""))
                && told.first().contains(QStringLiteral("the chip is not selected")),
            qPrintable(told.first()));
        QCOMPARE(rig.app.state.selectedChipName(), kKf02);
        QCOMPARE(filesOf(inst), before);
    }
};

KORVAN_TEST_MAIN(RefusedFilesTest)
#include "test_rigdesk_refusedfiles.moc"
