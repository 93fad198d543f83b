// The touch-pad tool's first show over the demo installation's default
// configuration and object files, on a MemoryView.
#include "padfixture.h"

#include "padtuner/cfgtree.h"

#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QFile>

using namespace padtuner;
using padtuner::test::ToolFixture;

namespace {
// Drives the tool's formShow against demo installations and checks where the start ends up. A test
// first creates a TestInstall, then edits or removes files in it, and after that builds a
// ToolFixture and calls formShow, because the show reads those files. The result is read back from
// three places: the state in tool.st, the controls and lists of the in-memory view, and the
// message boxes recorded by the prompter. The data-driven tests vary the recorded configuration
// path and the file that is absent; the remaining ones vary the marked body, an offered option and
// the build profile.
const QString kCfg = QStringLiteral("defaultk04spi.cfg");

// Sets the record's last configuration value of the installation's default file.
void setLastConfiguration(korvan::test::TestInstall& install, const QString& value)
{
    // Loads the whole tree and saves it again with just value node 0 of the record changed, so the
    // bodies in the file stay as shipped. It has to run before formShow, which reads this value to
    // decide which configuration to open.
    korvan::Tree tree;
    QVERIFY(tree.load(install.path(kCfg)));
    recordValueNode(tree, 0)->setText(value);
    QVERIFY(tree.save(install.path(kCfg)));
}

// Builds the exact text of the file-not-found box, line breaks and leading blanks included, since
// the tests compare whole messages. The path passed in must be the one the tool itself resolved,
// not the text as recorded.
QString missingText(const QString& path)
{
    return path + QStringLiteral("\n file not found.\n please confirm.\n");
}
} // namespace

// Every test here makes its own TestInstall, so a file edited or removed for one data row is back
// for the next. Slots ending in _data supply the rows for the slot of the same name.
class FirstShowTest : public QObject {
    Q_OBJECT
private slots:
    void buildsTheMarkedBodyOfTheDefaultConfiguration()
    {
        korvan::test::TestInstall install;
        ToolFixture f;
        f.tool.formShow();
        QVERIFY2(f.messages().isEmpty(), qPrintable(f.messages().join(QLatin1Char('|'))));
        const PadState& st = f.tool.st;
        QCOMPARE(st.currentcfgpath, install.path(kCfg));
        QCOMPARE(st.defaultcfgpath, install.path(kCfg));
        QCOMPARE(st.usercfgactive, 0);
        QCOMPARE(st.objmissing, 0);
        QCOMPARE(f.view.memoryList(QStringLiteral("serieslistbox"))->items(), QStringList{"KP04SPI"});
        QCOMPARE(f.view.memoryList(QStringLiteral("bodylistbox"))->items(),
            (QStringList{"KP04SPI 8 KEYS", "KP04SPI 16 KEYS", "KP04SPI 24 KEYS"}));
        QCOMPARE(f.view.memoryList(QStringLiteral("bodylistbox"))->itemIndex(), 0);
        QCOMPARE(st.sourceobjname, install.path(QStringLiteral("defaultkp04spi.obj")));
        QStringList obj;
        QVERIFY(korvan::readTextLines(install.path(QStringLiteral("defaultkp04spi.obj")), obj));
        QCOMPARE(f.view.lines(kObjEdit), obj);
        QCOMPARE(f.view.lines(kInsertObjEdit), obj);
        QCOMPARE(f.view.control(QStringLiteral("sourceobjpanel"))->caption(), st.sourceobjname);
        // The transform path follows the configuration file and not the source object:
        // defaultk04spi.cfg gives defaultk04spi.obj, while the source is defaultkp04spi.obj. The
        // two names differ by a single letter, so take care when editing either.
        QCOMPARE(st.transformobjpath, install.path(QStringLiteral("defaultk04spi.obj")));
        QCOMPARE(f.view.control(QStringLiteral("insertobjpanel"))->caption(), st.transformobjpath);
        QCOMPARE(f.view.control(QStringLiteral("filetext"))->caption(), st.currentcfgpath);
        QCOMPARE(f.view.activePage(), kCustomerSheet);
        // No temporary object file appears anywhere.
        QVERIFY(!QFile::exists(QStringLiteral("temp.obj")));
        // The relative name in the check before this one is looked up in the working directory of
        // the test process, this one in the installation folder.
        QVERIFY(!QFile::exists(install.path(QStringLiteral("temp.obj"))));

        // Option 0 first, then the key labels, then the rest in build order.
        const QStringList made = f.view.madeNames();
        QCOMPARE(made.mid(0, 4),
            (QStringList{"maxkeynumberbox", "maxkeynumberboxlabel", "keyslabel", "keylabel[0]"}));
        QVERIFY(made.indexOf(QStringLiteral("pressoffsensebox")) < made.indexOf(QStringLiteral("pressonsensebox")));
        QVERIFY(made.indexOf(QStringLiteral("multikeylimitbox")) < made.indexOf(QStringLiteral("serialmodebox")));
        QVERIFY(!made.contains(QStringLiteral("systempowerbox")));
        // The built flags are texts with three states: "true", "false", and empty when the start
        // stopped before building, which startFailures checks. Here option 8 alone is "false", in
        // line with the systempowerbox that was not made.
        QCOMPARE(st.optionbuilt[8], QStringLiteral("false"));
        for (int n = 0; n < 20; ++n)
            if (n != 8)
                QCOMPARE(st.optionbuilt[n], QStringLiteral("true"));

        // What the default mode shows.
        const QStringList shown{"refreshtypebox", "keysuppressionbox", "inputholdresetbox", "sleepcountoffsetbox",
            "channelresistanceboxeach8[0]", "channelresistanceboxeach8[7]", "channelresistanceboxlabel",
            "refreshtypeboxlabel", "sleepcountoffsetboxlabel"};
        for (const QString& name : shown)
            QVERIFY2(f.visible(name), qPrintable(name));
        const QStringList hidden{"maxkeynumberbox", "keyslabel", "keylabel[0]", "expectcountbox", "refreshtimebox",
            "inputholdresettimebox", "sleepcountvaluebox", "testdisplaybox", "serialmodebox", "outputlevelbox",
            "outputtypebox", "multikeylimitbox", "multikeylimitboxlabel", "pressondebounceboxeach8[3]",
            "pressonsenseboxeach8[0]", "directmodeoutputboxeach8[0]", "debouncelabel", "sensibilitylabel",
            "pressondebouncebox", "channelresistancebox", "directmodeoutputboxlabel"};
        // A hidden control still exists and is filled. The refreshtimebox in this list, for
        // example, is asked further down for its items and its text "3.0sec", so hiding must not
        // be replaced by leaving the control out.
        for (const QString& name : hidden)
            QVERIFY2(!f.visible(name), qPrintable(name));
        QVERIFY(!f.view.control(QStringLiteral("enhancemodebutton"))->visible());
        QVERIFY(!f.view.control(QStringLiteral("enhancemodebutton"))->enabled());
        QCOMPARE(f.view.control(QStringLiteral("enhancemodebutton"))->caption(), QStringLiteral("enhance mode"));
        QVERIFY(!f.view.control(QStringLiteral("allkeysamebutton"))->visible());
        QCOMPARE(st.enhancemode, 0);

        // The lists and values of the shipped body.
        QCOMPARE(f.items(columnBoxName(QStringLiteral("pressoffdebounceboxeach8"), 5)),
            (QStringList{"0ms", "10ms", "15ms", "20ms"}));
        QCOMPARE(f.text(columnBoxName(QStringLiteral("pressoffdebounceboxeach8"), 5)), QStringLiteral("15ms"));
        QCOMPARE(f.items(QStringLiteral("refreshtimebox")),
            (QStringList{"0.0sec", "2.0sec", "2.5sec", "3.0sec"}));
        QCOMPARE(f.text(QStringLiteral("refreshtimebox")), QStringLiteral("3.0sec"));
        QCOMPARE(f.items(QStringLiteral("multikeylimitbox")), (QStringList{"disable", "2", "3", "4", "5"}));
        QCOMPARE(f.text(QStringLiteral("multikeylimitbox")), QStringLiteral("disable"));
        QCOMPARE(f.text(QStringLiteral("maxkeynumberbox")), QStringLiteral("8"));
        QCOMPARE(f.text(QStringLiteral("outputtypebox")), QStringLiteral("direct mode output"));
        QCOMPARE(f.text(QStringLiteral("inputholdresettimebox")), QStringLiteral("30sec"));
        QCOMPARE(f.text(QStringLiteral("channelresistanceboxeach8[2]")), QStringLiteral("24"));
        QCOMPARE(f.view.control(QStringLiteral("customerpanel"))->caption(),
            QStringLiteral("  IC:KP04SPI,  KEY TYPE: multi key"));
        QCOMPARE(f.view.control(QStringLiteral("allkeysamebutton"))->caption(),
            QStringLiteral("all key same button,pointer=1"));
        // The eight list entries agree with the "8" in maxkeynumberbox. Row 0 is selected while
        // the button caption says pointer=1, so the caption counts keys from one and the list from
        // zero.
        QCOMPARE(f.view.memoryList(QStringLiteral("keylistbox"))->itemCount(), 8);
        QVERIFY(f.view.memoryList(QStringLiteral("keylistbox"))->isSelected(0));

        // A second show builds nothing again.
        const int count = f.view.madeNames().size();
        // The number of made controls has to stay the same, because a second build would add its
        // names to the list once more.
        f.tool.formShow();
        QCOMPARE(f.view.madeNames().size(), count);
        QVERIFY(f.messages().isEmpty());
    }

    void lastConfigurationOfTheRecord_data()
    {
        QTest::addColumn<QString>("record");   // "%1" stands for the installation folder
        QTest::addColumn<bool>("userFile");    // a user configuration exists at that place
        QTest::addColumn<int>("usercfgactive");
        QTest::addColumn<bool>("warned");
        QTest::newRow("bare default name") << kCfg << false << 0 << false;
        QTest::newRow("empty") << QString() << false << 0 << false;
        // The form of the record decides, not the file it leads to: the bare name and the empty
        // text give usercfgactive 0, while the full path of the same default file gives 1.
        QTest::newRow("full path of the default") << QStringLiteral("%1/defaultk04spi.cfg") << false << 1 << false;
        QTest::newRow("user configuration") << QStringLiteral("%1/mine.cfg") << true << 1 << false;
        QTest::newRow("windows path of a user configuration")
            << QStringLiteral("C:\\Program Files\\KORVAN ICE\\mine.cfg") << true << 1 << false;
        QTest::newRow("missing user configuration") << QStringLiteral("%1/gone.cfg") << false << 0 << true;
    }

    void lastConfigurationOfTheRecord()
    {
        QFETCH(QString, record);
        QFETCH(bool, userFile);
        QFETCH(int, usercfgactive);
        QFETCH(bool, warned);
        korvan::test::TestInstall install;
        if (userFile) {
            // The user's configuration marks the second body.
            QByteArray text = install.read(kCfg);
            // The order of the two replacements matters. The first turns each existing "true" mark
            // into "TRUE", which the tool does not count as a mark; the second then marks the
            // 16-key body. Swapped, the new mark would match the first pattern and become "TRUE"
            // as well, leaving no body marked.
            text.replace("body select\r\n\t\t\t\t\ttrue", "body select\r\n\t\t\t\t\tTRUE");
            text.replace("KP04SPI 16 KEYS\r\n\t\t\t\tbody select\r\n\t\t\t\t\tfalse",
                "KP04SPI 16 KEYS\r\n\t\t\t\tbody select\r\n\t\t\t\t\ttrue");
            install.write(QStringLiteral("mine.cfg"), text);
        }
        // QString::arg is called for rows that hold the place marker, as Qt prints a warning when
        // there is nothing to replace.
        const QString value = record.contains(QLatin1String("%1")) ? record.arg(install.home()) : record;
        setLastConfiguration(install, value);
        ToolFixture f;
        f.tool.formShow();
        QCOMPARE(f.tool.st.usercfgactive, usercfgactive);
        const QString path = TouchpadTool::local(value);
        if (warned) {
            QCOMPARE(f.messages(), QStringList{missingText(path)});
            QCOMPARE(f.prompter.records.first().caption, QStringLiteral("open file not found"));
        } else {
            QVERIFY(f.messages().isEmpty());
        }
        // A record that cannot be opened falls back to the default file after the warning, so the
        // row "missing user configuration" expects the default path and usercfgactive 0. For the
        // Windows row, local() has to turn the drive path into the place where mine.cfg was
        // written.
        QCOMPARE(f.tool.st.currentcfgpath, usercfgactive ? path : install.path(kCfg));
        QCOMPARE(f.tool.st.bodyindex, userFile ? 1 : 0);
        // The default tree stays the default file's; the controls are built.
        QCOMPARE(recordValueNode(f.tool.st.defaulttree, 0)->text(), value);
        QVERIFY(f.view.made(QStringLiteral("keysuppressionbox")));
        QCOMPARE(f.tool.st.transformobjpath, transformPathOf(f.tool.st.currentcfgpath));
    }

    void startFailures_data()
    {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("page");
        // The page left active shows how far the start came: no page without the configuration,
        // the select sheet without the source object, and the object sheet without the
        // protected-name list.
        QTest::newRow("default configuration") << kCfg << QString();
        QTest::newRow("source object") << QStringLiteral("defaultkp04spi.obj") << kSelectSheet;
        QTest::newRow("protected-name list") << QStringLiteral("defaultnotoverwrite.dat") << kObjSheet;
    }

    void startFailures()
    {
        QFETCH(QString, remove);
        QFETCH(QString, page);
        korvan::test::TestInstall install;
        QVERIFY(QFile::remove(install.path(remove)));
        ToolFixture f;
        f.tool.formShow();
        QCOMPARE(f.messages(), QStringList{missingText(install.path(remove))});
        QCOMPARE(f.prompter.records.first().icon, korvan::Prompter::Warning);
        QVERIFY(f.view.madeNames().isEmpty());
        QCOMPARE(f.view.activePage(), page);
        QVERIFY(f.view.lines(kInsertObjEdit).isEmpty());
        // The missing flag is reserved for the source object. The absent configuration and the
        // absent .dat file are reported with the same kind of message but leave it at 0.
        QCOMPARE(f.tool.st.objmissing, remove.endsWith(QLatin1String(".obj")) ? 1 : 0);
        // Nothing was built, so nothing counts as built or not built.
        QCOMPARE(f.tool.st.optionbuilt[0], QString());
        if (remove == kCfg)
            QCOMPARE(f.view.memoryList(QStringLiteral("serieslistbox"))->itemCount(), 0);
    }

    void noMarkedBodyStopsTheStart()
    {
        korvan::test::TestInstall install;
        QByteArray text = install.read(kCfg);
        // QByteArray::replace changes each occurrence, so no body stays marked whichever one was
        // marked before.
        text.replace("body select\r\n\t\t\t\t\ttrue", "body select\r\n\t\t\t\t\tfalse");
        install.write(kCfg, text);
        ToolFixture f;
        f.tool.formShow();
        QCOMPARE(f.prompter.records.size(), 1);
        QCOMPARE(f.prompter.records.first().caption, QStringLiteral("no body selected"));
        QVERIFY(f.view.madeNames().isEmpty());
        // The series list already has its entry when the start stops, so the series are listed
        // before the search for a marked body.
        QCOMPARE(f.view.memoryList(QStringLiteral("serieslistbox"))->itemCount(), 1);
    }

    void sleepModeLiesAboveRefreshTypeWhenBothAreOffered()
    {
        korvan::test::TestInstall install;
        QByteArray text = install.read(kCfg);
        text.replace("select system power\r\n\t\t\t\t\t\tfalse", "select system power\r\n\t\t\t\t\t\ttrue");
        install.write(kCfg, text);
        ToolFixture f;
        f.tool.formShow();
        const QStringList made = f.view.madeNames();
        QVERIFY(made.contains(QStringLiteral("systempowerbox")));
        // Both boxes have the same left edge, so the order of making them counts: in Qt a sibling
        // widget made later lies over an earlier one.
        QVERIFY(made.indexOf(QStringLiteral("refreshtypebox")) < made.indexOf(QStringLiteral("systempowerbox")));
        QCOMPARE(f.view.made(QStringLiteral("systempowerbox"))->place.left,
            f.view.made(QStringLiteral("refreshtypebox"))->place.left);
        QCOMPARE(f.items(QStringLiteral("systempowerbox")), (QStringList{"normal", "sleep"}));
        QCOMPARE(f.text(QStringLiteral("systempowerbox")), QStringLiteral("normal"));
    }

    void theIicBuildUsesItsOwnFiles()
    {
        korvan::test::TestInstall install;
        ToolFixture f(BuildProfile::kp04iic());
        f.tool.formShow();
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.tool.st.currentcfgpath, install.path(QStringLiteral("defaultk04iic.cfg")));
        QCOMPARE(f.tool.st.sourceobjname, install.path(QStringLiteral("defaultkp04iic.obj")));
        QCOMPARE(f.view.made(QStringLiteral("sleepcountvalueboxlabel"))->caption(),
            QStringLiteral("reference de-bounce time "));
        QCOMPARE(f.view.memoryList(QStringLiteral("serieslistbox"))->items(), QStringList{"KP04IIC"});
        // The SPI build keeps its caption.
        ToolFixture spi;
        spi.tool.formShow();
        // The captions differ by one letter, "time " against "times ", and both end in a blank. A
        // fixture built without a profile gives the SPI build.
        QCOMPARE(spi.view.made(QStringLiteral("sleepcountvalueboxlabel"))->caption(),
            QStringLiteral("reference de-bounce times "));
    }
};

KORVAN_TEST_MAIN(FirstShowTest)
#include "test_padtuner_firstshow.moc"
