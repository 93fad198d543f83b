// The kp01 build of the touch-pad tool on a MemoryView over a private copy
// of the demo installation: the controls of its option table, its value
// lists, decoders and encoders, the switching among its three source object
// files, the version caption, the enhance mode, save and save-as with the
// message to the programmer, open, and the close protocol.
#include "padfixture.h"

#include "padtuner/cfgtree.h"
#include "padtuner/profile.h"

#include "shared/messagebus.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QSignalSpy>

#include <memory>

using namespace padtuner;
using korvan::Prompter;
using padtuner::test::ToolFixture;

namespace {
// Exercises the kp01 build from first show to close on copies of the demo installation. The Kp01
// helper prepares default.cfg, shows the tool and gives the tests short ways to read the body's
// tree, the boxes and the object lines. A change travels from a box through a pick or a commit
// into the body's data text, and from there into the transform object; the output type and the key
// suppression also choose the source object that is patched. Tests that do not write to the
// installation can share one, while the file tests create their own for every run.
const QString kData = QStringLiteral("data");
const QString kPower = QStringLiteral("auto power refresh time");
const QString kMaxKey = QStringLiteral("maxkeynumber expectcount");
const QString kDefault = QStringLiteral("default.cfg");
// The open tests compare this text with the whole question, so wording, line breaks and leading
// blanks count.
const QString kOpenQuestion = QStringLiteral(
    "old configure file *.cfg can be saved,new.cfg will be open,all data is cleared if chosed\n"
    " Yes: the configuration is saved first, then you choose the file to open.\n"
    " No: you choose the file to open; what was not saved is lost.\n"
    " Cancel: nothing is opened.\n");
const QString kInhibited =
    QStringLiteral("the name default.cfg or defaultmulti.cfg \n in .exe path is inhibited,\n please save as again");

// The object line that holds an address.
int lineOf(int address)
{
    return address / 8 + 1;
}

// Sets up one shown tool with its installation. The members are initialised in the order they are
// declared, so own has to stand before install, which may refer to *own, and f after both. On
// destruction the tool goes first and the installation last.
struct Kp01 {
    // With a user configuration the record of default.cfg names mine.cfg,
    // a copy of default.cfg, so the first show loads it. A shared
    // installation serves the tests that write no file of it.
    explicit Kp01(bool userConfiguration = false, korvan::test::TestInstall* shared = nullptr)
        : own(shared ? nullptr : std::make_unique<korvan::test::TestInstall>()), install(shared ? *shared : *own)
    {
        // These files must be ready before formShow. The copy mine.cfg is written anew for each
        // use, so it starts from the present default.cfg even on a shared installation.
        if (userConfiguration) {
            install.write(QStringLiteral("mine.cfg"), install.read(kDefault));
            setRecord(0, install.path(QStringLiteral("mine.cfg")));
        } else if (shared) {
            // An earlier test on the same shared installation may have left the record pointing to
            // mine.cfg. Setting it back keeps the result independent of the order in which tests
            // run. A fresh installation needs no such step.
            setRecord(0, kDefault);
        }
        f.tool.formShow();
    }
    void setRecord(int key, const QString& value)
    {
        // Changes the file on disk and not the tree of a running tool, so it takes effect for a
        // tool shown afterwards. The key is the index of the value within the record; 0 is the
        // last configuration.
        korvan::Tree tree;
        QVERIFY(tree.load(install.path(kDefault)));
        recordValueNode(tree, key)->setText(value);
        QVERIFY(tree.save(install.path(kDefault)));
    }
    QString recorded(int key) const
    {
        // Reads default.cfg from disk again on each call, so the answer is what the tool has
        // actually written and not what its state holds.
        korvan::Tree tree;
        KORVAN_EXPECT(tree.load(install.path(kDefault)));
        return recordValueNode(tree, key)->text();
    }
    PadState& st() { return f.tool.st; }
    // The texts of the message boxes and dialogs shown (not the file choices).
    QStringList said() const
    {
        // Skips the "open" and "save" records, so a test can demand that no message appeared
        // although a file dialog was answered.
        QStringList out;
        for (const korvan::ScriptedPrompter::Record& r : f.prompter.records)
            if (r.kind == QLatin1String("box") || r.kind == QLatin1String("dialog"))
                out << r.text;
        return out;
    }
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
    void setValue(const QString& section, const QString& key, const QString& text)
    {
        // Writes straight into the tree, with no box and no object line following. Tests use it to
        // prepare data before a pick, which then has to keep the part it does not own.
        TreeNode* body = f.tool.st.bodynode;
        for (int i = 0; i < body->childCount(); ++i)
            if (body->child(i)->text() == section)
                for (int k = 0; k < body->child(i)->childCount(); ++k)
                    if (body->child(i)->child(k)->text() == key)
                        body->child(i)->child(k)->firstChild()->setText(text);
    }
    QString objfilename() const
    {
        QString name;
        KORVAN_EXPECT(objFileNameOf(f.tool.st.bodynode, &name));
        return name;
    }
    void setText(const QString& box, const QString& text)
    {
        // Sets the text without telling the tool, like a value typed but not yet committed.
        // Nothing is encoded until a commit or a save reads the boxes; use pick when the change
        // itself should have effects.
        MemoryControl* c = f.view.made(box);
        QVERIFY2(c, qPrintable(box));
        c->setText(text);
    }
    // The user picks item i of a box.
    void pick(const QString& box, int i)
    {
        // Selects the item and then calls optionboxChange, as the real control would. That call is
        // what writes the data, patches the object and may switch the source object. The index
        // counts from zero, so item 3 of maxkeynumberbox means four keys.
        MemoryControl* c = f.view.made(box);
        QVERIFY2(c, qPrintable(box));
        c->pick(i);
        f.tool.optionboxChange(box);
    }
    // The transform object, which receives the patches. The list returned by source() is the
    // object as loaded; the two are equal right after loading and drift apart with the first
    // effective change.
    QStringList obj() const { return f.view.lines(kInsertObjEdit); }
    QStringList source() const { return f.view.lines(kObjEdit); }
    QStringList file(const QString& name) const
    {
        QStringList lines;
        KORVAN_EXPECT(korvan::readTextLines(install.path(name), lines));
        return lines;
    }
    bool enabled(const QString& name) const
    {
        // Also gives false for a box that was not made, so a negative check says nothing about
        // whether the box exists.
        MemoryControl* c = f.view.made(name);
        return c && c->enabled();
    }
    QString caption(const QString& designControl) { return f.view.control(designControl)->caption(); }

    std::unique_ptr<korvan::test::TestInstall> own;
    korvan::test::TestInstall& install;
    ToolFixture f{BuildProfile::kp01()};
};

// The programmer's side of the message: a bus peer under its caption.
struct Programmer {
    // The members are complete before this body runs, so the spy is already listening when the
    // caption is registered. The spy takes the address of bus and must therefore stay declared
    // after it.
    Programmer() { QVERIFY(bus.registerCaption(kProgrammerCaption)); }
    korvan::MessageBus bus;
    QSignalSpy spy{&bus, &korvan::MessageBus::messageReceived};
};

QString each8(const char* column, int k)
{
    // Joins a column name and a zero-based row into the name of one control, as in
    // "pressondebounceboxeach8[3]", the form some tests write out in full.
    return columnBoxName(QString::fromLatin1(column), k);
}

QStringList numbers(int from, int to)
{
    // Both ends are included: numbers(1, 8) gives eight texts and numbers(0, 3) gives four. An
    // upper end below the lower one gives an empty list.
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QString::number(n);
    return out;
}
} // namespace

// The installation is shared by the tests that leave its objects as shipped. Tests that delete
// default.cfg or alter an object create their own, as such a change would reach the tests that
// follow.
class Kp01ShowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<korvan::test::TestInstall> m_install;

private slots:
    void initTestCase() { m_install = std::make_unique<korvan::test::TestInstall>(); }
    void cleanupTestCase() { m_install.reset(); }

    void firstShowBuildsTheKp01OptionTable()
    {
        // With a shared installation and no user configuration, the constructor resets the record
        // first, so this really is the default case.
        Kp01 s(false, m_install.get());
        QVERIFY2(s.f.messages().isEmpty(), qPrintable(s.f.messages().join(QLatin1Char('|'))));
        QCOMPARE(s.st().currentcfgpath, s.install.path(kDefault));
        QCOMPARE(s.st().usercfgactive, 0);
        // Nineteen options are numbered 0 to 18. The kp04 build shown in the other tests goes up
        // to 19, which is why code that loops over options must take its limit from the profile.
        QCOMPARE(s.st().optionshown.size(), 19);
        QCOMPARE(s.st().sourceobjname, s.install.path(QStringLiteral("defaultkp01.obj")));
        QCOMPARE(s.source(), s.file(QStringLiteral("defaultkp01.obj")));
        QCOMPARE(s.obj(), s.source());
        QCOMPARE(s.st().transformobjpath, s.install.path(QStringLiteral("default.obj")));
        QCOMPARE(s.caption(QStringLiteral("versiondatetext")), QStringLiteral("Version: 08/06/02"));

        // Option 0, the key labels, then 1, 3, 2, 4 ... 15, 17; no key limit.
        const QStringList made = s.f.view.madeNames();
        // The first four names show that the key labels are made directly after option 0 and
        // before the other options.
        QCOMPARE(made.mid(0, 4), (QStringList{"maxkeynumberbox", "maxkeynumberboxlabel", "keyslabel", "keylabel[0]"}));
        QVERIFY(made.indexOf(QStringLiteral("serialmodebox")) < made.indexOf(QStringLiteral("keysuppressionbox")));
        QVERIFY(made.indexOf(QStringLiteral("keysuppressionbox")) < made.indexOf(QStringLiteral("outputtypebox")));
        QVERIFY(made.indexOf(QStringLiteral("sleepcountoffsetbox")) < made.indexOf(QStringLiteral("testdisplaybox")));
        QVERIFY(!made.contains(QStringLiteral("multikeylimitbox")));
        QVERIFY(!made.contains(QStringLiteral("systempowerbox")));

        // Places, widths and captions of the kp01 table.
        const auto place = [&](const QString& name) { return s.f.view.made(name)->place; };
        QCOMPARE(QRect(place("sleepcountvaluebox").left, place("sleepcountvaluebox").top,
                     place("sleepcountvaluebox").width, place("sleepcountvaluebox").height),
            QRect(553, 88, 78, 26));
        QCOMPARE(place("sleepcountvalueboxlabel").caption, QStringLiteral("sleep count compensation "));
        QCOMPARE(place("sleepcountoffsetboxlabel").caption, QStringLiteral("wake up noise limit "));
        QCOMPARE(place("sleepcountoffsetbox").top, 147);
        QCOMPARE(place("keysuppressionbox").width, 78);
        QCOMPARE(place("keysuppressionboxlabel").caption, QStringLiteral("key suppression "));
        QCOMPARE(place("outputlevelbox").width, 148);
        QCOMPARE(place("serialmodebox").width, 78);
        QCOMPARE(place("pressondebounceboxlabel").caption, QStringLiteral("active"));
        QCOMPARE(place("pressonsenseboxlabel").caption, QStringLiteral("active"));
        QCOMPARE(place("pressoffsenseboxlabel").caption, QStringLiteral("release"));
        // Rows lie 28 apart from a top of 96, so row 3 is at 96 + 84 = 180. The tag repeats the
        // row number.
        QCOMPARE(place("pressondebounceboxeach8[3]").top, 96 + 28 * 3);
        QCOMPARE(place("pressondebounceboxeach8[3]").tag, 3);
        QCOMPARE(place("outputtypebox").fontSize, 12);
        // Created visible, but the single boxes of the per-key options.
        QVERIFY(place("maxkeynumberbox").visible);
        // These boxes are created visible and hidden afterwards by the default mode, as the checks
        // on visible() further down show for the same names.
        QVERIFY(place("testdisplaybox").visible);
        QVERIFY(place("outputtypeboxlabel").visible);
        QVERIFY(!place("pressondebouncebox").visible);
        QVERIFY(!place("directmodeoutputbox").visible);

        // The default mode with the default configuration.
        for (const char* name : {"refreshtypebox", "keysuppressionbox", "inputholdresetbox", "outputtypebox",
                 "outputtypeboxlabel", "channelresistanceboxeach8[0]", "channelresistanceboxlabel"})
            QVERIFY2(s.f.visible(QString::fromLatin1(name)), name);
        for (const char* name : {"maxkeynumberbox", "keyslabel", "keylabel[0]", "expectcountbox", "refreshtimebox",
                 "inputholdresettimebox", "sleepcountvaluebox", "sleepcountoffsetbox", "sleepcountoffsetboxlabel",
                 "testdisplaybox", "serialmodebox", "outputlevelbox", "outputlevelboxlabel",
                 "pressondebounceboxeach8[0]", "directmodeoutputboxeach8[0]", "debouncelabel",
                 "directmodeoutputboxlabel", "pressonsenseboxlabel"})
            QVERIFY2(!s.f.visible(QString::fromLatin1(name)), name);
        Control* enhance = s.f.view.control(QStringLiteral("enhancemodebutton"));
        QVERIFY(enhance->visible());
        // With the default configuration the button can be seen but not used. A user configuration
        // enables it, which aUserConfigurationShowsItsOutputType checks.
        QVERIFY(!enhance->enabled());
        QCOMPARE(enhance->caption(), QStringLiteral("enhance mode"));
        QVERIFY(!s.f.view.control(QStringLiteral("allkeysamebutton"))->visible());

        // Lists and values of the shipped body.
        QCOMPARE(s.f.items(each8("pressondebounceboxeach8", 4)),
            (QStringList{"10ms", "15ms", "20ms", "25ms", "30ms"}));
        QCOMPARE(s.f.text(each8("pressoffdebounceboxeach8", 4)), QStringLiteral("15ms"));
        QCOMPARE(s.f.items(QStringLiteral("refreshtimebox")), (QStringList{"0.0sec", "3.0sec", "3.5sec", "4.0sec"}));
        QCOMPARE(s.f.text(QStringLiteral("refreshtimebox")), QStringLiteral("3.0sec"));
        QCOMPARE(s.f.items(QStringLiteral("sleepcountvaluebox")), (QStringList{"0", "16", "17", "18"}));
        QCOMPARE(s.f.text(QStringLiteral("sleepcountvaluebox")), QStringLiteral("16"));
        QCOMPARE(s.f.text(QStringLiteral("sleepcountoffsetbox")), QStringLiteral("2"));
        QCOMPARE(s.f.text(QStringLiteral("maxkeynumberbox")), QStringLiteral("8"));
        QCOMPARE(s.f.text(QStringLiteral("expectcountbox")), QStringLiteral("5"));
        QCOMPARE(s.f.view.memoryList(QStringLiteral("keylistbox"))->items(), (QStringList{"key1 function",
            "key2 function", "key3 function", "key4 function", "key5 function", "key6 function", "key7 function",
            "key8 function"}));
        QCOMPARE(s.f.text(QStringLiteral("keysuppressionbox")), QStringLiteral("enable"));
        QCOMPARE(s.caption(QStringLiteral("customerpanel")), QStringLiteral("  IC:KP01,  KEY SUPPRESSION: enable"));
        // The default configuration shows the output type its data holds
        // (0), so a save as opened passes the output type check.
        QCOMPARE(s.f.items(QStringLiteral("outputtypebox")), (QStringList{"direct output", "serial output"}));
        QCOMPARE(s.f.text(QStringLiteral("outputtypebox")), QStringLiteral("direct output"));
        QCOMPARE(s.f.text(QStringLiteral("channelresistanceboxeach8[1]")), QStringLiteral("24"));
    }

    void aMissingDefaultConfigurationBuildsNothing()
    {
        // Uses its own installation because the file removed here is needed by every other test of
        // the class.
        korvan::test::TestInstall install;
        QVERIFY(QFile::remove(install.path(kDefault)));
        ToolFixture f(BuildProfile::kp01());
        f.tool.formShow();
        QCOMPARE(f.messages(), QStringList{install.path(kDefault) + QStringLiteral("\n file not found.\n please confirm.\n")});
        QCOMPARE(f.prompter.records.first().caption, QStringLiteral("open file not found"));
        QVERIFY(f.view.madeNames().isEmpty());
        QVERIFY(f.view.memoryList(QStringLiteral("serieslistbox"))->items().isEmpty());
        QVERIFY(f.view.memoryList(QStringLiteral("bodylistbox"))->items().isEmpty());
        QVERIFY(f.view.lines(kObjEdit).isEmpty());
        // The version is shown although no object was loaded, so this text is the fallback and not
        // a decoded value.
        QCOMPARE(f.view.control(QStringLiteral("versiondatetext"))->caption(), QStringLiteral("Version: 08/06/02"));
    }

    void aUserConfigurationShowsItsOutputType()
    {
        Kp01 s(true, m_install.get());
        QVERIFY(s.f.messages().isEmpty());
        QCOMPARE(s.st().usercfgactive, 1);
        QCOMPARE(s.st().currentcfgpath, s.install.path(QStringLiteral("mine.cfg")));
        QCOMPARE(s.f.text(QStringLiteral("outputtypebox")), QStringLiteral("direct output"));
        // The output type drives two boxes that exclude each other: with direct output the level
        // box is visible and the serial mode box hidden, and serial output turns this round.
        QCOMPARE(s.st().directoutput, 1);
        QVERIFY(s.f.visible(QStringLiteral("outputlevelbox")));
        QVERIFY(s.f.visible(QStringLiteral("outputlevelboxlabel")));
        QVERIFY(!s.f.visible(QStringLiteral("serialmodebox")));
        QVERIFY(s.enabled(QStringLiteral("keysuppressionbox")));
        Control* enhance = s.f.view.control(QStringLiteral("enhancemodebutton"));
        QVERIFY(enhance->visible());
        QVERIFY(enhance->enabled());
    }

    void theVersionCaptionComesFromTheObject_data()
    {
        QTest::addColumn<QString>("word");   // the word of address 0x3E7; empty: the line is cut short
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("caption");
        // The first hex digit becomes a two-digit decimal number, the second likewise, and the
        // last two digits are copied. C11A gives 12, 01 and 1A; F0F0 gives 15, 00 and F0.
        QTest::newRow("8602") << "8602" << 129 << "Version: 08/06/02";
        QTest::newRow("C11A") << "C11A" << 129 << "Version: 12/01/1A";
        QTest::newRow("F0F0") << "F0F0" << 129 << "Version: 15/00/F0";
        QTest::newRow("object too short") << "C11A" << 125 << "Version: 08/06/02";
        QTest::newRow("line too short") << "" << 129 << "Version: 08/06/02";
    }

    void theVersionCaptionComesFromTheObject()
    {
        QFETCH(QString, word);
        QFETCH(int, lines);
        QFETCH(QString, caption);
        korvan::test::TestInstall install;
        QStringList obj;
        QVERIFY(korvan::readTextLines(install.path(QStringLiteral("defaultkp01.obj")), obj));
        obj[125] = word.isEmpty() ? obj.at(125).left(50) : obj.at(125).left(49) + word;
        QVERIFY(korvan::writeTextLines(install.path(QStringLiteral("defaultkp01.obj")), obj.mid(0, lines)));
        ToolFixture f(BuildProfile::kp01());
        f.tool.formShow();
        QCOMPARE(f.view.control(QStringLiteral("versiondatetext"))->caption(), caption);
    }

    void valueListsOfTheKp01Marks_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QStringList>("items");
        // The first number is the step and the second the highest count, and the list starts at
        // count 2: 2, 3 and 4 times 5 ms give 10, 15 and 20 ms. With count 1 no item is left.
        QTest::newRow("debounce step 5 count 4") << 1 << QStringLiteral("0005     04")
                                                 << QStringList{"10ms", "15ms", "20ms"};
        QTest::newRow("debounce count 1") << 1 << QStringLiteral("0005     01") << QStringList{};
        // Here step 5 stands for 0.5 sec and the list runs from count 6: 6, 7 and 8 give 3.0, 3.5
        // and 4.0 sec. Zero is put in front, so a count of 5 still leaves "0.0sec".
        QTest::newRow("refresh step 5 count 8") << 6 << QStringLiteral("0005     08")
                                                << QStringList{"0.0sec", "3.0sec", "3.5sec", "4.0sec"};
        QTest::newRow("refresh count 5") << 6 << QStringLiteral("0005     05") << QStringList{"0.0sec"};
        // The mark is hexadecimal. 12 is 18, and the values run from 16 to 18 after a leading 0;
        // 0F is 15, below the first value, so only the 0 remains.
        QTest::newRow("sleep count compensation 12") << 14 << QStringLiteral("12")
                                                     << QStringList{"0", "16", "17", "18"};
        QTest::newRow("sleep count compensation 0F") << 14 << QStringLiteral("0F") << QStringList{"0"};
        QTest::newRow("count compensation 12") << 4 << QStringLiteral("12") << QStringList{"0", "16", "17", "18"};
        // The key number is stored one less than shown, so mark 07 offers 1 to 8. The expect count
        // is stored as it is, so mark 03 offers 0 to 3.
        QTest::newRow("max key number 07") << 0 << QStringLiteral("07") << numbers(1, 8);
        QTest::newRow("expect count 03") << 5 << QStringLiteral("03") << numbers(0, 3);
    }

    void valueListsOfTheKp01Marks()
    {
        QFETCH(int, option);
        QFETCH(QString, mark);
        QFETCH(QStringList, items);
        ToolFixture f(BuildProfile::kp01());
        f.build({option});
        // A list from another mark is built first, to show that the second call replaces the items
        // and does not append to them.
        f.tool.buildvaluelist(option, QStringLiteral("0010     10"));
        f.tool.buildvaluelist(option, mark);
        const QList<ComboControl*> boxes = f.tool.optionBoxes(option);
        // Option 1 has a press and a release column, each with eight key boxes and a single box: 2
        // * 9 = 18. The boxes of one option must all receive the same list.
        QCOMPARE(boxes.size(), option == 1 ? 18 : option == 4 ? 9 : 1);
        for (ComboControl* b : boxes)
            QCOMPARE(b->items(), items);
        // The profile entry holds a pointer to the member of the state that keeps this option's
        // list, so the stored list is checked together with the boxes.
        QCOMPARE(f.tool.st.*(f.tool.profile().valueList(option)->list), items);
    }

    void noKeyLimitIsReadOrBuilt()
    {
        // A body that offers the kp04 key limit builds no box for it.
        ToolFixture f(BuildProfile::kp01());
        // The body selects the key limit and gives it valid-looking data, so an empty result comes
        // from the profile and not from an unselected option.
        QVERIFY(f.loadBodies(QStringLiteral("   B\n    body select\n     true\n    body available\n     true\n"
                                            "    output level\n     select key limit\n      true\n"
                                            "     mark key limit\n      05\n     data\n      @038A  0301\n")));
        f.tool.readselectflags();
        QCOMPARE(f.tool.st.optionshown.size(), 19);
        for (int n = 0; n < 19; ++n)
            QVERIFY(f.tool.st.optionshown[n] != QLatin1String("true"));
        // Goes through the profile's own build order. With no option flagged "true", buildoption
        // must make nothing for any of them.
        for (int n : *f.tool.profile().buildOrder)
            f.tool.buildoption(n);
        QVERIFY(f.view.madeNames().isEmpty());
        QVERIFY(!f.tool.profile().optionControls(19));
        QVERIFY(!f.tool.profile().validator(QStringLiteral("checkkeylimit")));
    }

    void decodersReadTheKp01Characters_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("keys");      // maxkeynumberbox
        QTest::addColumn<QString>("expect");    // expectcountbox
        QTest::addColumn<int>("listed");        // keylistbox items
        QTest::addColumn<QStringList>("messages");
        // One word holds both values. In 0507 the high byte 05 is the expect count 5 and the low
        // byte 07 means 8 keys; in 0A03 they are 10 and 4.
        QTest::newRow("0507") << "@0388  0507" << "8" << "5" << 8 << QStringList{};
        QTest::newRow("0A03") << "@0388  0A03" << "4" << "10" << 4 << QStringList{};
        // The low byte 08 lies above mark 07, so the box stays empty, the key list has no items
        // and one message appears. The other half is still decoded to 5.
        QTest::newRow("max key number above its mark")
            << "@0388  0508" << "" << "5" << 0
            << QStringList{"the default.cfg set the max key number larger than the max key number mark "};
        // The high byte 10 is 16 and exceeds mark 0F, which is 15. The eight keys from the low
        // byte are not affected.
        QTest::newRow("expect count above its mark")
            << "@0388  1007" << "8" << "" << 8
            << QStringList{"the default.cfg set the expect count larger than the expect count mark "};
    }

    void decodersReadTheKp01Characters()
    {
        QFETCH(QString, data);
        QFETCH(QString, keys);
        QFETCH(QString, expect);
        QFETCH(int, listed);
        QFETCH(QStringList, messages);
        ToolFixture f(BuildProfile::kp01());
        QVERIFY(f.loadBodies(QStringLiteral("   B\n    body select\n     true\n    body available\n     true\n"
                                            "    maxkeynumber expectcount\n     select\n      true\n"
                                            "     select expectcount\n      true\n     mark maxkeynumber\n      07\n"
                                            "     mark expectcount\n      0F\n     data\n      ")
            + data + QLatin1Char('\n')));
        // The select flags have to be read before building, because buildoption depends on them.
        // Options 0 and 5 decode different halves of the same word, and each reports only its own
        // error.
        f.tool.readselectflags();
        f.tool.buildoption(0);
        f.tool.buildoption(5);
        QCOMPARE(f.text(QStringLiteral("maxkeynumberbox")), keys);
        QCOMPARE(f.text(QStringLiteral("expectcountbox")), expect);
        QCOMPARE(f.view.memoryList(QStringLiteral("keylistbox"))->itemCount(), listed);
        QCOMPARE(f.messages(), messages);
    }
};

// Picks and commits change the tree and the object lines in memory, so the installation can be
// shared. What the Kp01 constructor writes to it is set again for each test.
class Kp01EncodeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<korvan::test::TestInstall> m_install;

private slots:
    void initTestCase() { m_install = std::make_unique<korvan::test::TestInstall>(); }
    void cleanupTestCase() { m_install.reset(); }

    void pickedItemsWriteTheKp01Fields_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("address");   // of the data's first word
        // Each word belongs to one key, with the release count in the high byte and the press
        // count in the low byte, in steps of 5 ms. 10 ms gives 02 and turns the first word from
        // 0303 into 0302.
        QTest::newRow("press debounce 10ms key 0")
            << "pressondebounceboxeach8[0]" << 0 << "press on off debounce"
            << "@0370  0302  0303  0303  0303  0303  0303  0303  0303" << 0x370;
        // 30 ms is 6 steps, stored in the high byte of the third word: 0603. The press half of
        // that key stays 03.
        QTest::newRow("release debounce 30ms key 2")
            << "pressoffdebounceboxeach8[2]" << 4 << "press on off debounce"
            << "@0370  0303  0303  0603  0303  0303  0303  0303  0303" << 0x370;
        // The high byte counts eighths of a second: 4.0 sec is 32, hex 20, where the former 18 was
        // 24, or 3.0 sec. The low byte 10 belongs to the key suppression and must survive.
        QTest::newRow("refresh time 4.0sec") << "refreshtimebox" << 3 << kPower << "@0389  2010" << 0x389;
        QTest::newRow("sleep count compensation 18") << "sleepcountvaluebox" << 3 << "sleep count compensation"
                                                     << "@038D  1202" << 0x38D;
        // Two boxes share this word. Compensation 0 clears the high byte and keeps the 02 of the
        // wake up noise limit; a noise limit of 9 gives 1009 and keeps the compensation of 16.
        QTest::newRow("sleep count compensation 0") << "sleepcountvaluebox" << 0 << "sleep count compensation"
                                                    << "@038D  0002" << 0x38D;
        // Item 3 stands for four keys and is stored as 03, one less than shown. The expect count
        // 05 in the high byte is left alone.
        QTest::newRow("four keys") << "maxkeynumberbox" << 3 << kMaxKey << "@0388  0503" << 0x388;
        QTest::newRow("expect count 12") << "expectcountbox" << 12 << kMaxKey << "@0388  0C07" << 0x388;
        QTest::newRow("output level high") << "outputlevelbox" << 1 << "output level" << "@038A  0001" << 0x38A;
        QTest::newRow("wake up noise limit 9") << "sleepcountoffsetbox" << 9 << "sleep count compensation"
                                               << "@038D  1009" << 0x38D;
        QTest::newRow("serial mode") << "serialmodebox" << 1 << "serial mode" << "@038F  0001" << 0x38F;
        QTest::newRow("test display") << "testdisplaybox" << 1 << "test display" << "@038E  0001" << 0x38E;
    }

    void pickedItemsWriteTheKp01Fields()
    {
        QFETCH(QString, box);
        QFETCH(int, item);
        QFETCH(QString, section);
        QFETCH(QString, data);
        QFETCH(int, address);
        Kp01 s(false, m_install.get());
        s.pick(box, item);
        QCOMPARE(s.value(section), data);
        // Patched into the transform object: a whole line, or the one word.
        if (data.size() > 11)
            QCOMPARE(s.obj().at(lineOf(address)), data);
        else
            QCOMPARE(s.obj().at(lineOf(address)).mid(7 + 6 * (address % 8), 4), data.mid(7, 4));
        QVERIFY(s.f.messages().isEmpty());
    }

    void aZeroRefreshTimeIsWrittenWithoutAWarning()
    {
        Kp01 s(false, m_install.get());
        // Sleep mode on in the data: the kp01 build still warns of nothing.
        s.setValue(kPower, kData, QStringLiteral("@0389  1811"));
        s.pick(QStringLiteral("refreshtimebox"), 0);
        // Only the refresh half becomes 00; the low byte 11 with its other settings is kept.
        QCOMPARE(s.value(kPower), QStringLiteral("@0389  0011"));
        QCOMPARE(s.st().refreshtimeword, 0);
        QVERIFY(s.f.messages().isEmpty());
    }

    void outputTypeAndKeySuppressionChooseTheSourceObject()
    {
        // The user configuration is needed here, since the default one leaves the serial mode and
        // output level boxes hidden.
        Kp01 s(true, m_install.get());
        const QString home = s.install.home() + QLatin1Char('/');
        QCOMPARE(s.objfilename(), QStringLiteral("defaultkp01.obj"));

        // Serial output while the key suppression is on: the multi-key serial
        // object, the key suppression forced off and its box disabled.
        s.pick(QStringLiteral("outputtypebox"), 1);
        // The switch reloads the source object and with it everything read from it: the lines, the
        // version caption and the name stored in the configuration. They have to change together,
        // or a save would pair the settings with the wrong object.
        QCOMPARE(s.st().sourceobjpath, home + QStringLiteral("defaultkp01multiserial.obj"));
        QCOMPARE(s.source(), s.file(QStringLiteral("defaultkp01multiserial.obj")));
        QCOMPARE(s.caption(QStringLiteral("versiondatetext")), QStringLiteral("Version: 12/01/1A"));
        QCOMPARE(s.value(QStringLiteral("output type")), QStringLiteral("@038B  0001"));
        // Forcing the key suppression off changes the shared word from 1810 to 1800, so the
        // refresh time in the high byte survives.
        QCOMPARE(s.value(kPower), QStringLiteral("@0389  1800"));
        QCOMPARE(s.f.text(QStringLiteral("keysuppressionbox")), QStringLiteral("disable"));
        QVERIFY(!s.enabled(QStringLiteral("keysuppressionbox")));
        QCOMPARE(s.st().keytypereset, 0);
        QCOMPARE(s.st().multikey, 1);
        QCOMPARE(s.st().directoutput, 0);
        QVERIFY(s.f.visible(QStringLiteral("serialmodebox")));
        QVERIFY(!s.f.visible(QStringLiteral("outputlevelbox")));
        QCOMPARE(s.objfilename(), QStringLiteral("defaultkp01multiserial.obj"));
        QCOMPARE(s.caption(QStringLiteral("customerpanel")), QStringLiteral("  IC:KP01,  KEY SUPPRESSION: disable"));
        // The output type digit itself is not patched: the object chosen carries it.
        QCOMPARE(s.obj().at(lineOf(0x38B)).mid(7 + 6 * 3, 4), QStringLiteral("0001"));

        // Direct output again: the multi-key direct object, the box enabled.
        s.pick(QStringLiteral("outputtypebox"), 0);
        // Going back to direct output does not turn the key suppression on again. It stays off and
        // therefore leads to the multi-key direct object, though its box can be used once more.
        QCOMPARE(s.st().sourceobjpath, home + QStringLiteral("defaultkp01multidirect.obj"));
        QCOMPARE(s.caption(QStringLiteral("versiondatetext")), QStringLiteral("Version: 09/10/09"));
        QVERIFY(s.enabled(QStringLiteral("keysuppressionbox")));
        QVERIFY(!s.f.visible(QStringLiteral("serialmodebox")));
        QVERIFY(s.f.visible(QStringLiteral("outputlevelbox")));
        QCOMPARE(s.objfilename(), QStringLiteral("defaultkp01multidirect.obj"));

        // Key suppression on: the single-key object.
        s.pick(QStringLiteral("keysuppressionbox"), 1);
        // With direct output and the suppression on, the word returns to 1810 and the first object
        // is used again, which closes the circle of the three objects.
        QCOMPARE(s.st().sourceobjpath, home + QStringLiteral("defaultkp01.obj"));
        QCOMPARE(s.value(kPower), QStringLiteral("@0389  1810"));
        QCOMPARE(s.obj().at(lineOf(0x389)).mid(7 + 6, 4), QStringLiteral("1810"));
        QCOMPARE(s.caption(QStringLiteral("customerpanel")), QStringLiteral("  IC:KP01,  KEY SUPPRESSION: enable"));
        QCOMPARE(s.objfilename(), QStringLiteral("defaultkp01.obj"));

        // No function number: the record keeps its text.
        QVERIFY(s.st().functionnumbertext.isEmpty());
        QCOMPARE(s.recorded(1), QStringLiteral("1"));
        QVERIFY(s.f.messages().isEmpty());
    }

    void theCommitChoosesTheSourceObject_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("suppression");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("power");
        QTest::newRow("direct, off") << "direct output" << "disable" << "defaultkp01multidirect.obj" << "@0389  1800";
        QTest::newRow("direct, on") << "direct output" << "enable" << "defaultkp01.obj" << "@0389  1810";
        // Serial output wins over an "enable" typed into the suppression box: the commit accepts
        // the text without a message but stores 00 in the low byte. Both serial rows therefore
        // expect the same object and the same word.
        QTest::newRow("serial, on forced off") << "serial output" << "enable" << "defaultkp01multiserial.obj"
                                               << "@0389  1800";
        QTest::newRow("serial, off") << "serial output" << "disable" << "defaultkp01multiserial.obj"
                                     << "@0389  1800";
    }

    void theCommitChoosesTheSourceObject()
    {
        QFETCH(QString, output);
        QFETCH(QString, suppression);
        QFETCH(QString, object);
        QFETCH(QString, power);
        Kp01 s(true, m_install.get());
        // The texts are set without a change event, so the boxes may hold a pair that picking
        // would not allow. The commit must settle it by itself.
        s.setText(QStringLiteral("outputtypebox"), output);
        s.setText(QStringLiteral("keysuppressionbox"), suppression);
        // A return of 1 means that the texts passed their checks; saveok is set along with it and
        // is what save, open and close rely on later.
        QCOMPARE(s.f.tool.commitoptions(), 1);
        QCOMPARE(s.st().saveok, 1);
        QVERIFY2(s.f.messages().isEmpty(), qPrintable(s.f.messages().join(QLatin1Char('|'))));
        QCOMPARE(s.st().sourceobjpath, s.install.path(object));
        QCOMPARE(s.objfilename(), object);
        QCOMPARE(s.value(kPower), power);
        QCOMPARE(s.enabled(QStringLiteral("keysuppressionbox")), output == QLatin1String("direct output"));
        QCOMPARE(s.st().keytypereset, 0);
    }

    void aBadKeySuppressionTextStopsTheCommit()
    {
        Kp01 s(true, m_install.get());
        s.setText(QStringLiteral("keysuppressionbox"), QStringLiteral("maybe"));
        s.setText(QStringLiteral("outputlevelbox"), QStringLiteral("high active"));
        QCOMPARE(s.f.tool.commitoptions(), 0);
        QCOMPARE(s.f.messages(), QStringList{"there is text error on [key suppression] "});
        QCOMPARE(s.f.prompter.records.first().caption, QStringLiteral("error"));
        // The output level was changed to a valid text too, but its data still reads 0000: after
        // the error the commit does not write this option.
        QCOMPARE(s.value(QStringLiteral("output level")), QStringLiteral("@038A  0000"));
    }

    void aDebounceValueBelowTheListStopsTheSave()
    {
        // Counts 0 and 1 show texts that no kp01 item has.
        Kp01 s(true, m_install.get());
        QCOMPARE(s.f.text(each8("pressondebounceboxeach8", 0)), QStringLiteral("15ms"));
        // The kp01 list starts at 10 ms, so 5 ms is refused even though it is a whole step. The
        // key pass returns 0 and names the column in its message.
        s.setText(each8("pressondebounceboxeach8", 0), QStringLiteral("5ms"));
        QCOMPARE(s.f.tool.commitkeyvalues(), 0);
        QCOMPARE(s.f.messages(), QStringList{"there is text error on [press on debounce] "});
    }

    void keyPassesLeaveSaveok()
    {
        Kp01 s(true, m_install.get());
        // Sets saveok to the value opposite to the result expected from the pass, so that a pass
        // writing the flag would be noticed. Only the option commit may decide it.
        s.st().saveok = 0;
        QCOMPARE(s.f.tool.copykeytoall(), 1);
        QCOMPARE(s.st().saveok, 0);
        s.setText(each8("pressoffdebounceboxeach8", 0), QStringLiteral("bad"));
        s.st().saveok = 1;
        QCOMPARE(s.f.tool.commitkeyvalues(), 0);
        QCOMPARE(s.st().saveok, 1);
        s.f.tool.keylistboxMouseDown(3);
        QCOMPARE(s.st().saveok, 1);
        // The bad text in row 0 keeps the selection there. Choosing row 3 first has to commit the
        // current key, and as that fails the pointer does not move.
        QCOMPARE(s.st().keynumberpointer, 0);
    }

    void theEnhanceModeShowsTheKp01Set()
    {
        Kp01 s(true, m_install.get());
        const QStringList extras{"maxkeynumberbox", "maxkeynumberboxlabel", "keyslabel", "expectcountbox",
            "refreshtimeboxlabel", "inputholdresettimebox", "sleepcountvaluebox", "sleepcountoffsetbox",
            "sleepcountoffsetboxlabel", "testdisplaybox", "testdisplayboxlabel", "debouncelabel",
            "sensibilitylabel", "pressonsenseboxlabel", "directmodeoutputboxlabel"};
        // The same click switches both ways, and the caption names the mode the next click leads
        // to: "default mode" while the enhanced set is shown.
        s.f.tool.enhancemodebuttonClick();
        QCOMPARE(s.caption(QStringLiteral("enhancemodebutton")), QStringLiteral("default mode"));
        QVERIFY(s.f.view.control(QStringLiteral("allkeysamebutton"))->visible());
        for (const QString& name : extras)
            QVERIFY2(s.f.visible(name), qPrintable(name));
        for (int k = 0; k < 8; ++k) {
            QVERIFY(s.f.visible(each8("pressonsenseboxeach8", k)));
            QVERIFY(s.f.visible(each8("directmodeoutputboxeach8", k)));
            QVERIFY(s.f.visible(each8("keylabel", k)));
        }

        // Serial output hides the direct mode output column; four keys hide
        // the rows past the fourth.
        s.pick(QStringLiteral("outputtypebox"), 1);
        // Two conditions control this column: direct output and the row being within the key
        // number. The steps that follow change one at a time, so each condition is seen alone.
        QVERIFY(!s.f.visible(each8("directmodeoutputboxeach8", 0)));
        QVERIFY(!s.f.visible(QStringLiteral("directmodeoutputboxlabel")));
        s.pick(QStringLiteral("maxkeynumberbox"), 3);
        QVERIFY(s.f.visible(each8("pressondebounceboxeach8", 3)));
        // Item 3 means four keys, so rows 0 to 3 stay and row 4 is the first hidden one.
        QVERIFY(!s.f.visible(each8("pressondebounceboxeach8", 4)));
        QVERIFY(!s.f.visible(each8("keylabel", 7)));
        // Direct output again shows the column of the four keys only.
        s.pick(QStringLiteral("outputtypebox"), 0);
        QVERIFY(s.f.visible(each8("directmodeoutputboxeach8", 3)));
        QVERIFY(!s.f.visible(each8("directmodeoutputboxeach8", 4)));
        QVERIFY(s.f.visible(QStringLiteral("directmodeoutputboxlabel")));

        s.f.tool.enhancemodebuttonClick();
        QCOMPARE(s.caption(QStringLiteral("enhancemodebutton")), QStringLiteral("enhance mode"));
        for (const QString& name : extras)
            QVERIFY2(!s.f.visible(name), qPrintable(name));
        for (int k = 0; k < 8; ++k)
            QVERIFY(!s.f.visible(each8("directmodeoutputboxeach8", k)));
        // These two belong to the normal set of a user configuration and must outlast the return
        // to it.
        QVERIFY(s.f.visible(QStringLiteral("keysuppressionbox")));
        QVERIFY(s.f.visible(QStringLiteral("outputlevelbox")));
    }
};

// The tests here save, open or delete files, so each has its own installation and starts from the
// shipped state.
class Kp01FileTest : public QObject {
    Q_OBJECT
private slots:
    void saveWritesTheFilesAndTellsTheProgrammer()
    {
        Kp01 s;
        Programmer programmer;
        // The default configuration is protected: save goes to save-as.
        s.f.prompter.answerFile(s.install.path(QStringLiteral("mine")));
        s.setText(QStringLiteral("outputtypebox"), QStringLiteral("serial output"));
        s.setText(QStringLiteral("serialmodebox"), QStringLiteral("clock, data and ready"));
        s.setText(QStringLiteral("testdisplaybox"), QStringLiteral("enable"));
        s.setText(QStringLiteral("sleepcountvaluebox"), QStringLiteral("18"));
        s.setText(QStringLiteral("expectcountbox"), QStringLiteral("9"));
        s.setText(each8("pressondebounceboxeach8", 5), QStringLiteral("30ms"));
        s.f.tool.savefilecfgClick();
        QCOMPARE(s.f.prompter.count(QStringLiteral("save")), 1);
        QCOMPARE(s.st().saveok, 1);
        QVERIFY2(s.said().isEmpty(), qPrintable(s.said().join(QLatin1Char('|'))));
        const QString mine = s.install.path(QStringLiteral("mine.cfg"));
        QCOMPARE(s.st().currentcfgpath, mine);
        QCOMPARE(s.st().usercfgactive, 1);
        QCOMPARE(s.st().transformobjpath, s.install.path(QStringLiteral("mine.obj")));

        // The transform object: the source object chosen by the commit, with
        // the field of every shown option.
        const QStringList written = s.file(QStringLiteral("mine.obj"));
        const QStringList source = s.file(QStringLiteral("defaultkp01multiserial.obj"));
        QCOMPARE(written.size(), source.size());
        // Traced word by word: 0907 is expect count 9 and eight keys; 1800 is 3.0 sec with the
        // suppression forced off; 0001 at 0x38B is the serial output that came with the object;
        // 1202 is compensation 18 and noise limit 2; the last two words are the test display and
        // the serial mode.
        QCOMPARE(written.at(lineOf(0x388)), QStringLiteral("@0388  0907  1800  0000  0001  00F0  1202  0001  0001"));
        // 30 ms is 6 steps, so the low byte of key 5 becomes 06.
        QCOMPARE(written.at(lineOf(0x370)), QStringLiteral("@0370  0303  0303  0303  0303  0303  0306  0303  0303"));
        // Apart from the two option lines the object has to equal the chosen source, line for
        // line.
        for (int i = 0; i < written.size(); ++i)
            if (i != lineOf(0x388) && i != lineOf(0x370))
                QCOMPARE(written.at(i), source.at(i));
        // The configuration names that object, and the record the saved path.
        korvan::Tree saved;
        // Loads the saved file afresh, so the check covers what was written and not the tree in
        // memory.
        QVERIFY(saved.load(mine));
        QString objname;
        QVERIFY(objFileNameOf(findMarkedBody(saved).bodynode, &objname));
        QCOMPARE(objname, QStringLiteral("defaultkp01multiserial.obj"));
        QCOMPARE(s.recorded(0), mine);
        QCOMPARE(s.recorded(1), QStringLiteral("1"));

        // The message: 0x8750, wParam 1234, lParam 4321.
        QVERIFY(korvan::test::waitUntil([&] { return programmer.spy.size() == 1; }));
        QCOMPARE(programmer.spy.first().at(1).value<quint32>(), quint32(0x8750));
        QCOMPARE(programmer.spy.first().at(2).value<qint64>(), qint64(1234));
        QCOMPARE(programmer.spy.first().at(3).value<qint64>(), qint64(4321));

        // Save in place now, and again the message.
        s.f.tool.savefilecfgClick();
        // The count of save dialogs stays at 1: the current file is now mine.cfg, which is not
        // protected, so it is written in place.
        QCOMPARE(s.f.prompter.count(QStringLiteral("save")), 1);
        QVERIFY(korvan::test::waitUntil([&] { return programmer.spy.size() == 2; }));
        QCOMPARE(programmer.spy.last().at(2).value<qint64>(), qint64(1234));
        QCOMPARE(s.recorded(1), QStringLiteral("1"));
    }

    void eachSourceObjectIsSavedPatchedByteForByte_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("suppression");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("options");   // the object line of 0x388 as saved
        QTest::newRow("direct, on") << "direct output" << "enable" << "defaultkp01.obj"
                                    << "@0388  0907  1810  0000  0000  00F0  1202  0000  0000";
        QTest::newRow("direct, off") << "direct output" << "disable" << "defaultkp01multidirect.obj"
                                     << "@0388  0907  1800  0000  0000  00F0  1202  0000  0000";
        // The suppression is given as "enable" on purpose. The expected word 1800 shows that
        // serial output overrides it in the saved object too.
        QTest::newRow("serial") << "serial output" << "enable" << "defaultkp01multiserial.obj"
                                << "@0388  0907  1800  0000  0001  00F0  1202  0000  0000";
    }

    void eachSourceObjectIsSavedPatchedByteForByte()
    {
        QFETCH(QString, output);
        QFETCH(QString, suppression);
        QFETCH(QString, object);
        QFETCH(QString, options);
        Kp01 s(true);
        s.setText(QStringLiteral("outputtypebox"), output);
        s.setText(QStringLiteral("keysuppressionbox"), suppression);
        s.setText(QStringLiteral("sleepcountvaluebox"), QStringLiteral("18"));
        s.setText(QStringLiteral("expectcountbox"), QStringLiteral("9"));
        s.setText(each8("pressondebounceboxeach8", 5), QStringLiteral("30ms"));
        s.f.tool.savefilecfgClick();
        QVERIFY2(s.said().isEmpty(), qPrintable(s.said().join(QLatin1Char('|'))));
        QCOMPARE(s.st().saveok, 1);
        QCOMPARE(s.f.prompter.count(QStringLiteral("save")), 0);

        // The shipped object, its bytes untouched but for the two option lines.
        QByteArray expected = s.install.read(object);
        const QStringList source = s.file(object);
        const auto patch = [&](int address, const QString& line) {
            const QByteArray before = source.at(lineOf(address)).toLatin1() + "\r\n";
            // The old line must occur exactly once. With two equal lines the replacement would
            // alter both and the expected bytes would no longer describe a single patch.
            QCOMPARE(expected.count(before), qsizetype(1));
            expected.replace(before, line.toLatin1() + "\r\n");
        };
        patch(0x388, options);
        patch(0x370, QStringLiteral("@0370  0303  0303  0303  0303  0303  0306  0303  0303"));
        QCOMPARE(s.install.read(QStringLiteral("mine.obj")), expected);
        korvan::Tree saved;
        QVERIFY(saved.load(s.install.path(QStringLiteral("mine.cfg"))));
        QString objname;
        QVERIFY(objFileNameOf(findMarkedBody(saved).bodynode, &objname));
        QCOMPARE(objname, object);
    }

    void protectedConfigurationsAreNeverWritten_data()
    {
        QTest::addColumn<QString>("chosen");   // "%1" stands for the installation folder
        // The rows reach shipped names as local paths, as Windows paths with either drive letter,
        // and in capitals. The check must therefore work on the resolved name and ignore its case.
        QTest::newRow("default.cfg") << "%1/default.cfg";
        QTest::newRow("shipped multi serial") << "%1/defaultkp01multiserial.cfg";
        QTest::newRow("shipped, windows form") << "c:\\Program Files\\KORVAN ICE\\defaultkp01multiserial.cfg";
        QTest::newRow("shipped, capital drive letter") << "C:\\Program Files\\KORVAN ICE\\defaultkp01.cfg";
        QTest::newRow("shipped multi direct, other case") << "%1/DEFAULTKP01MULTIDIRECT.CFG";
    }

    void protectedConfigurationsAreNeverWritten()
    {
        QFETCH(QString, chosen);
        Kp01 s;
        Programmer programmer;
        const QString path = chosen.contains(QLatin1String("%1")) ? chosen.arg(s.install.home()) : chosen;
        const QByteArray before = s.install.read(QStringLiteral("defaultkp01multiserial.cfg"));
        const QByteArray defaultBefore = s.install.read(kDefault);
        // Starts at 1 so that the refusal can be seen clearing it. A cancelled dialog is different
        // and leaves the flag alone, as the next test shows.
        s.st().saveok = 1;
        s.f.prompter.answerFile(path);
        s.f.tool.saveasfilecfgClick();
        QCOMPARE(s.st().saveok, 0);
        QCOMPARE(s.said(), QStringList{kInhibited});
        QCOMPARE(s.f.prompter.records.last().kind, QStringLiteral("dialog"));
        QCOMPARE(s.install.read(QStringLiteral("defaultkp01multiserial.cfg")), before);
        QCOMPARE(s.install.read(kDefault), defaultBefore);
        QCOMPARE(s.st().currentcfgpath, s.install.path(kDefault));
        // That nothing was sent can be judged only after the event loop has had time to deliver a
        // message, hence the short wait before the count.
        QTest::qWait(50);
        QCOMPARE(programmer.spy.size(), 0);
    }

    void anOpenedShippedConfigurationIsSavedAs()
    {
        Kp01 s;
        s.f.prompter.answerButton(Prompter::No);
        s.f.prompter.answerFile(s.install.path(QStringLiteral("defaultkp01.cfg")));
        s.f.tool.opencfgfileClick();
        // A shipped configuration may be opened and becomes the current one; the protection acts
        // on writing.
        QCOMPARE(s.st().currentcfgpath, s.install.path(QStringLiteral("defaultkp01.cfg")));
        // Save asks for another name; cancelled, nothing is written and
        // saveok keeps its value.
        s.st().saveok = 1;
        s.f.tool.savefilecfgClick();
        QCOMPARE(s.f.prompter.count(QStringLiteral("save")), 1);
        QCOMPARE(s.st().saveok, 1);
        // Opening a file does not touch the record. It still holds the bare default name because
        // no save took place.
        QCOMPARE(s.recorded(0), kDefault);
    }

    void aLostSourceObjectRefusesSave()
    {
        Kp01 s(true);
        // The object is removed after the first show, which needs a different one, and before the
        // pick that tries to load it.
        QVERIFY(QFile::remove(s.install.path(QStringLiteral("defaultkp01multiserial.obj"))));
        s.pick(QStringLiteral("outputtypebox"), 1);
        QCOMPARE(s.st().objmissing, 1);
        QCOMPARE(s.said().first(),
            s.install.path(QStringLiteral("defaultkp01multiserial.obj")) + QStringLiteral("\n file not found.\n please confirm.\n"));
        // The version caption keeps the one of the object last loaded.
        QCOMPARE(s.caption(QStringLiteral("versiondatetext")), QStringLiteral("Version: 08/06/02"));
        // Clears the messages of the failed switch, so the list checked next holds just the two
        // refusals.
        s.f.prompter.clear();
        const QByteArray before = s.install.read(QStringLiteral("mine.cfg"));
        s.f.tool.savefilecfgClick();
        s.f.tool.saveasfilecfgClick();
        QCOMPARE(s.said(), (QStringList{"the *.obj used by system is lost", "the *.obj used by system is lost"}));
        QCOMPARE(s.f.prompter.records.first().caption, QStringLiteral("can not save"));
        // Both commands refuse before they ask for a name, and mine.cfg keeps its bytes.
        QCOMPARE(s.f.prompter.count(QStringLiteral("save")), 0);
        QCOMPARE(s.install.read(QStringLiteral("mine.cfg")), before);
    }

    void openShowsThePickedConfiguration()
    {
        Kp01 s;
        // No earlier save, answered No: the dialog; a file without any chip
        // id is taken as it is.
        s.f.prompter.answerButton(Prompter::No);
        s.f.prompter.answerFile(s.install.path(QStringLiteral("defaultkp01multiserial.cfg")));
        s.f.tool.opencfgfileClick();
        QCOMPARE(s.f.prompter.records.first().caption, QStringLiteral("save old *.cfg file with old CODE when new is open  "));
        QCOMPARE(s.f.prompter.records.first().buttons, Prompter::Yes | Prompter::No | Prompter::Cancel);
        QCOMPARE(s.f.prompter.count(QStringLiteral("open")), 1);
        QCOMPARE(s.st().currentcfgpath, s.install.path(QStringLiteral("defaultkp01multiserial.cfg")));
        // A shipped configuration other than default.cfg counts as a user configuration for the
        // display, so the enhance button is enabled although the file cannot be overwritten.
        QCOMPARE(s.st().usercfgactive, 1);
        QCOMPARE(s.st().sourceobjname, s.install.path(QStringLiteral("defaultkp01multiserial.obj")));
        QCOMPARE(s.source(), s.file(QStringLiteral("defaultkp01multiserial.obj")));
        QCOMPARE(s.obj(), s.source());
        QCOMPARE(s.caption(QStringLiteral("versiondatetext")), QStringLiteral("Version: 12/01/1A"));
        QCOMPARE(s.caption(QStringLiteral("filetext")), s.st().currentcfgpath);
        QCOMPARE(s.f.text(QStringLiteral("outputtypebox")), QStringLiteral("serial output"));
        // The file already stores the suppression as off, and with serial output its box is
        // disabled, the same state a pick of serial output leads to.
        QCOMPARE(s.f.text(QStringLiteral("keysuppressionbox")), QStringLiteral("disable"));
        QVERIFY(!s.enabled(QStringLiteral("keysuppressionbox")));
        QVERIFY(s.f.visible(QStringLiteral("serialmodebox")));
        QVERIFY(!s.f.visible(QStringLiteral("outputlevelbox")));
        QVERIFY(s.f.view.control(QStringLiteral("enhancemodebutton"))->enabled());
        QCOMPARE(s.st().saveok, 0);
        QCOMPARE(s.f.prompter.count(QStringLiteral("box")), 1);
    }

    void theRebuildCaptionsOutputLevelWithABlank()
    {
        // A user configuration without the output level: opening the default
        // configuration builds it, its label with a trailing blank.
        korvan::test::TestInstall install;
        QByteArray text = install.read(kDefault);
        // The pattern spells out the line ends and tabs of the file and must match them exactly.
        // If it did not, the option would stay selected and the box would already be made at the
        // first show.
        text.replace("output level\r\n\t\t\t\t\tselect\r\n\t\t\t\t\t\ttrue",
            "output level\r\n\t\t\t\t\tselect\r\n\t\t\t\t\t\tfalse");
        install.write(QStringLiteral("mine.cfg"), text);
        korvan::Tree tree;
        QVERIFY(tree.load(install.path(kDefault)));
        recordValueNode(tree, 0)->setText(install.path(QStringLiteral("mine.cfg")));
        QVERIFY(tree.save(install.path(kDefault)));
        ToolFixture f(BuildProfile::kp01());
        f.tool.formShow();
        // Confirms that the first show made no such box, so the label checked later was made by
        // the rebuild.
        QVERIFY(!f.view.made(QStringLiteral("outputlevelbox")));
        f.prompter.answerButton(Prompter::No);
        f.prompter.answerFile(install.path(kDefault));
        f.tool.opencfgfileClick();
        QCOMPARE(f.tool.st.usercfgactive, 0);
        QCOMPARE(f.view.made(QStringLiteral("outputlevelboxlabel"))->caption(), QStringLiteral("output level active "));
        QCOMPARE(f.view.made(QStringLiteral("outputlevelbox"))->place.width, 148);
        // The box exists but is hidden, because the default configuration is shown in its default
        // mode.
        QVERIFY(!f.visible(QStringLiteral("outputlevelbox")));
        QVERIFY(!f.view.control(QStringLiteral("enhancemodebutton"))->enabled());
    }

    void openAfterASuccessfulSaveRebuildsWithoutTheDialog_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("file");   // the dialog's answer; empty: cancelled
        QTest::addColumn<int>("dialogs");
        // After a save, even Cancel leads to a reload: no dialog appears, yet the current file is
        // loaded again. With No the dialog appears once, and cancelling it has the same effect.
        QTest::newRow("Cancel") << int(Prompter::Cancel) << QString() << 0;
        QTest::newRow("No, dialog cancelled") << int(Prompter::No) << QString() << 1;
    }

    void openAfterASuccessfulSaveRebuildsWithoutTheDialog()
    {
        QFETCH(int, answer);
        QFETCH(QString, file);
        QFETCH(int, dialogs);
        Kp01 s(true);
        s.f.tool.savefilecfgClick();
        // This flag is what makes the difference from openWithoutASaveOrAFileRebuildsNothing,
        // where Cancel with saveok at 0 leaves the typed text in place.
        QCOMPARE(s.st().saveok, 1);
        // A typed text, left unsaved, is replaced by the rebuild's load.
        s.setText(QStringLiteral("refreshtimebox"), QStringLiteral("typed"));
        s.f.prompter.answerButton(Prompter::Button(answer));
        s.f.prompter.answerFile(file);
        s.f.tool.opencfgfileClick();
        QCOMPARE(s.f.prompter.count(QStringLiteral("open")), dialogs);
        // "typed" is not a value of the list, so its replacement by 3.0sec proves that the boxes
        // were filled from the file again.
        QCOMPARE(s.f.text(QStringLiteral("refreshtimebox")), QStringLiteral("3.0sec"));
        QCOMPARE(s.st().currentcfgpath, s.install.path(QStringLiteral("mine.cfg")));
    }

    void openWithoutASaveOrAFileRebuildsNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Cancel") << int(Prompter::Cancel) << QString() << QStringList{kOpenQuestion};
        QTest::newRow("missing file") << int(Prompter::No) << QStringLiteral("%1/gone.cfg")
                                      << QStringList{kOpenQuestion, "%1/gone.cfg\n file not found.\n please confirm.\n"};
    }

    void openWithoutASaveOrAFileRebuildsNothing()
    {
        QFETCH(int, answer);
        QFETCH(QString, file);
        QFETCH(QStringList, messages);
        Kp01 s;
        s.setText(QStringLiteral("refreshtimebox"), QStringLiteral("typed"));
        s.f.prompter.answerButton(Prompter::Button(answer));
        s.f.prompter.answerFile(file.isEmpty() ? file : file.arg(s.install.home()));
        // A missing file ends the command even after a successful save.
        s.st().saveok = file.isEmpty() ? 0 : 1;
        s.f.tool.opencfgfileClick();
        QStringList expected;
        for (const QString& m : messages)
            expected << (m.contains(QLatin1String("%1")) ? m.arg(s.install.home()) : m);
        // Order counts in this list: first the question, then the message about the file.
        QCOMPARE(s.said(), expected);
        // The typed text survives, so the boxes were not reloaded, and the current path is
        // unchanged.
        QCOMPARE(s.f.text(QStringLiteral("refreshtimebox")), QStringLiteral("typed"));
        QCOMPARE(s.st().currentcfgpath, s.install.path(kDefault));
    }
};

class Kp01CloseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<korvan::test::TestInstall> m_install;

private slots:
    void initTestCase() { m_install = std::make_unique<korvan::test::TestInstall>(); }
    void cleanupTestCase() { m_install.reset(); }

    void everyCloseMessageClosesTheWindow_data()
    {
        QTest::addColumn<qint64>("wParam");
        QTest::newRow("42") << qint64(42);
        QTest::newRow("chip type 40") << qint64(40);
        QTest::newRow("STEP 2") << qint64(1234);
    }

    void everyCloseMessageClosesTheWindow()
    {
        QFETCH(qint64, wParam);
        Kp01 s(false, m_install.get());
        // A close request needs both the message number 0x8750 and lParam 4321. Each of these two
        // calls breaks one half and must be reported as not handled.
        QVERIFY(!s.f.tool.dispatch(0x8750, wParam, 1));
        QVERIFY(!s.f.tool.dispatch(0x8751, wParam, 4321));
        QCOMPARE(s.f.view.closeRequests, 0);
        // wParam plays no part in the decision; the rows include 1234, the value the tool itself
        // sends after a save.
        QVERIFY(s.f.tool.dispatch(0x8750, wParam, 4321));
        QCOMPARE(s.f.view.closeRequests, 1);
        QCOMPARE(s.st().closerequested, 0);
    }

    void theCloseQuestionHasThreeButtons()
    {
        Kp01 s(false, m_install.get());
        // formCloseQuery returns whether the window may close, so Cancel must give false.
        s.f.prompter.answerButton(Prompter::Cancel);
        QVERIFY(!s.f.tool.formCloseQuery());
        const korvan::ScriptedPrompter::Record question = s.f.prompter.records.first();
        QCOMPARE(question.caption, QStringLiteral("save *.cfg file with old CODE when close is chosed  "));
        QCOMPARE(question.text, QStringLiteral("configure file *.cfg can be saved,when system is closed\n Yes: the configuration is saved, "
                                              "then the tool closes.\n No: the tool closes; what was not saved is lost.\n"
                                              " Cancel: the tool stays open.\n"));
        QCOMPARE(question.buttons, Prompter::Yes | Prompter::No | Prompter::Cancel);
        QCOMPARE(question.icon, Prompter::NoIcon);
        // Yes: the default configuration goes to save-as; cancelled there,
        // saveok decides.
        s.f.prompter.answerButton(Prompter::Yes);
        // Yes closes only if saveok is 1 afterwards. A cancelled save-as does not change the flag,
        // so the first Yes keeps the tool open and the second, with the flag set by hand, lets it
        // close. No closes without a save.
        QVERIFY(!s.f.tool.formCloseQuery());
        QCOMPARE(s.f.prompter.count(QStringLiteral("save")), 1);
        s.st().saveok = 1;
        s.f.prompter.answerButton(Prompter::Yes);
        QVERIFY(s.f.tool.formCloseQuery());
        s.f.prompter.answerButton(Prompter::No);
        QVERIFY(s.f.tool.formCloseQuery());
    }

    void noKeyOpensTheWatchOrTheEnhanceButton()
    {
        Kp01 s(false, m_install.get());
        // In this build the key chord must change nothing, while the menu command still opens the
        // watch.
        s.f.tool.formKeyChord();
        QCOMPARE(s.f.view.watchShown, 0);
        QVERIFY(!s.f.view.control(QStringLiteral("enhancemodebutton"))->enabled());
        s.f.tool.subviewwatchClick();
        QCOMPARE(s.f.view.watchShown, 1);
    }
};

KORVAN_TEST_MAIN(Kp01ShowTest, Kp01EncodeTest, Kp01FileTest, Kp01CloseTest)
#include "test_padtuner_kp01.moc"
