// What a save of the touch-pad tools leaves behind and what it refuses, on a
// MemoryView over a private copy of the demo installation: the per-key rows
// stay hidden outside enhance mode, a hex field that does not read stops a
// save or an open with its line named and nothing written, two
// configurations never share one transform object, and a key past the
// eighth is saved like any other.
#include "padfixture.h"

#include "padtuner/cfgtree.h"
#include "padtuner/objpatch.h"
#include "padtuner/profile.h"

#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QFile>

using namespace padtuner;
using korvan::Prompter;
using padtuner::test::ToolFixture;

namespace {
const QString kSpiCfg = QStringLiteral("defaultk04spi.cfg");
const QString kMaxKey = QStringLiteral("maxkeynumber expectcount");

const BuildProfile& profileNamed(const QString& program)
{
    if (program == QLatin1String("padtuner"))
        return BuildProfile::kp01();
    if (program == QLatin1String("padtunerkp04iic"))
        return BuildProfile::kp04iic();
    return BuildProfile::kp04spi();
}

QString each8(const char* column, int k)
{
    return columnBoxName(QString::fromLatin1(column), k);
}

// The first value of a key of the selected body.
TreeNode* valueNode(PadState& st, const QString& section, const QString& key, int i = 0)
{
    for (int s = 0; s < st.bodynode->childCount(); ++s)
        if (st.bodynode->child(s)->text() == section)
            for (int k = 0; k < st.bodynode->child(s)->childCount(); ++k)
                if (st.bodynode->child(s)->child(k)->text() == key)
                    return st.bodynode->child(s)->child(k)->child(i);
    return nullptr;
}

struct Shown {
    // With userConfiguration the first show loads "user.cfg", a copy of the
    // build's default configuration named as the last one saved.
    explicit Shown(const BuildProfile& profile = BuildProfile::kp04spi(), bool userConfiguration = false) : f(profile)
    {
        if (userConfiguration) {
            const QString defaultName = profile.defaultCfgName;
            install.write(QStringLiteral("user.cfg"), install.read(defaultName));
            korvan::Tree tree;
            KORVAN_EXPECT(tree.load(install.path(defaultName)));
            recordValueNode(tree, 0)->setText(install.path(QStringLiteral("user.cfg")));
            KORVAN_EXPECT(tree.save(install.path(defaultName)));
        }
        f.tool.formShow();
    }
    korvan::test::TestInstall install;
    ToolFixture f;
    PadState& st() { return f.tool.st; }
    QStringList obj() const { return f.view.lines(kInsertObjEdit); }
    void saveAs(const QString& name)
    {
        f.prompter.answerFile(install.path(name));
        f.tool.saveasfilecfgClick();
    }
    QStringList file(const QString& name) const
    {
        QStringList lines;
        KORVAN_EXPECT(korvan::readTextLines(install.path(name), lines));
        return lines;
    }
};
} // namespace

class EnhanceRowsTest : public QObject {
    Q_OBJECT
private slots:
    void theKeyRowsShowOnlyInEnhanceMode_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("spi") << "padtunerkp04spi";
        QTest::newRow("kp01") << "padtuner";
    }

    void theKeyRowsShowOnlyInEnhanceMode()
    {
        QFETCH(QString, program);
        // The kp01 build saves a user's configuration (its default shows no
        // output type, which a save would refuse).
        Shown s(profileNamed(program), program == QLatin1String("padtuner"));
        QVERIFY(s.st().usercfgactive == 1 || program != QLatin1String("padtuner"));
        // A save in the default mode commits the max key number, which sets
        // the rows: they must stay hidden with their headings.
        s.saveAs(QStringLiteral("mine.cfg"));
        QCOMPARE(s.st().saveok, 1);
        QCOMPARE(s.st().enhancemode, 0);
        QVERIFY(!s.f.visible(QStringLiteral("debouncelabel")));
        for (int k = 0; k < kKeyRows; ++k)
            for (const char* column : {"pressondebounceboxeach8", "pressoffdebounceboxeach8", "pressonsenseboxeach8",
                     "pressoffsenseboxeach8", "directmodeoutputboxeach8", "keylabel"})
                QVERIFY2(!s.f.visible(each8(column, k)), qPrintable(each8(column, k)));

        // In enhance mode a save keeps the rows of the keys there are.
        s.f.tool.enhancemodebuttonClick();
        QCOMPARE(s.st().enhancemode, 1);
        s.f.tool.savefilecfgClick();
        QCOMPARE(s.st().saveok, 1);
        QVERIFY(s.f.visible(QStringLiteral("debouncelabel")));
        for (int k = 0; k <= qMin(s.st().maxkeynumbervalue, kKeyRows - 1); ++k) {
            QVERIFY(s.f.visible(each8("pressondebounceboxeach8", k)));
            QVERIFY(s.f.visible(each8("keylabel", k)));
        }
    }
};

class HexFieldTest : public QObject {
    Q_OBJECT
private slots:
    void aBadFieldRefusesTheSaveAndNamesItsLine_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        // The lines are those of the demo's defaultk04spi.cfg.
        QTest::newRow("lower-case data address")
            << kMaxKey << "data" << "@01b8  0207"
            << "line 23, \"@01b8  0207\": characters 2-5 (\"01b8\") are not 4 upper-case hex digits";
        QTest::newRow("lower-case word of a per-key line")
            << "press on off debounce" << "data" << "@0180  0303  03a3  0303  0303  0303  0303  0303  0303"
            << "line 32, \"@0180  0303  03a3  0303  0303  0303  0303  0303  0303\": characters 14-17 (\"03a3\") are "
               "not 4 upper-case hex digits";
        QTest::newRow("a data address cut short") << "output level" << "data" << "@01B"
                                                  << "line 89, \"@01B\": characters 2-5 should be 4 upper-case hex "
                                                     "digits, but the text is only 4 characters long";
        QTest::newRow("a mark with its count in lower case")
            << "press on off debounce" << "mark" << "0005     0a"
            << "line 30, \"0005     0a\": characters 10-11 (\"0a\") are not 2 upper-case hex digits";
        QTest::newRow("the key pointer") << kMaxKey << "pointer maxkeynumber" << "0x"
                                         << "line 25, \"0x\": characters 1-2 (\"0x\") are not 2 upper-case hex digits";
    }

    void aBadFieldRefusesTheSaveAndNamesItsLine()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        Shown s;
        TreeNode* value = valueNode(s.st(), section, key);
        QVERIFY(value);
        value->setText(text);
        const QStringList before = s.obj();
        const QByteArray defaultBytes = s.install.read(kSpiCfg);
        s.saveAs(QStringLiteral("mine.cfg"));
        QCOMPARE(s.st().saveok, 0);
        const korvan::ScriptedPrompter::Record& r = s.f.prompter.records.last();
        QCOMPARE(r.caption, QStringLiteral("configuration not correct"));
        QCOMPARE(r.icon, Prompter::Warning);
        QCOMPARE(r.text, s.install.path(kSpiCfg) + QStringLiteral("\n ") + problem
                + QStringLiteral(".\n nothing is saved.\n please confirm.\n"));
        // Nothing written, nothing patched, no dialog asked for a name.
        QCOMPARE(s.f.prompter.count(QStringLiteral("save")), 0);
        QVERIFY(!QFile::exists(s.install.path(QStringLiteral("mine.cfg"))));
        QVERIFY(!QFile::exists(s.install.path(QStringLiteral("mine.obj"))));
        QCOMPARE(s.install.read(kSpiCfg), defaultBytes);
        QCOMPARE(s.obj(), before);
        // Save in place refuses the same way.
        s.f.tool.savefilecfgClick();
        QCOMPARE(s.st().saveok, 0);
        QCOMPARE(s.f.prompter.count(QStringLiteral("save")), 0);
    }

    void aLowerCaseAddressPatchesNoLine()
    {
        // Read loosely, "01b8" would be address 0108 and overwrite its line.
        QStringList lines;
        for (int a = 0; a < 0x200; a += 8)
            lines << QStringLiteral("@%1  0000  0000  0000  0000  0000  0000  0000  0000")
                         .arg(QString::number(a, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        lines.prepend(QString());
        const QStringList before = lines;
        QVERIFY(!patchdata(lines, QStringLiteral("@01b8  0207"), false));
        QVERIFY(!patchdata(lines, QStringLiteral("@01b8  0207"), true));
        QCOMPARE(lines, before);
        QVERIFY(patchdata(lines, QStringLiteral("@01B8  0207"), false));
        QCOMPARE(lines.at(0x1B8 / 8 + 1), QStringLiteral("@01B8  0207  0000  0000  0000  0000  0000  0000  0000"));
    }

    void anOpenedConfigurationWithABadFieldIsRefused()
    {
        Shown s;
        QByteArray other = s.install.read(kSpiCfg);
        other.replace("@01BE  0000", "@01BE  00g0");
        s.install.write(QStringLiteral("other.cfg"), other);
        const QByteArray tree = s.st().selecttree.toBytes();
        s.f.prompter.answerButton(Prompter::No);
        s.f.prompter.answerFile(s.install.path(QStringLiteral("other.cfg")));
        s.f.tool.opencfgfileClick();
        QCOMPARE(s.f.prompter.records.last().text,
            s.install.path(QStringLiteral("other.cfg"))
                + QStringLiteral("\n line 140, \"@01BE  00g0\": characters 8-11 (\"00g0\") are not 4 upper-case hex "
                                 "digits.\n the configuration is not opened.\n please confirm.\n"));
        QCOMPARE(s.st().selecttree.toBytes(), tree);
        QCOMPARE(s.st().currentcfgpath, s.install.path(kSpiCfg));
    }

    void everyShippedConfigurationReads_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("file");
        QTest::newRow("spi") << "padtunerkp04spi" << "defaultk04spi.cfg";
        QTest::newRow("iic") << "padtunerkp04iic" << "defaultk04iic.cfg";
        QTest::newRow("kp01") << "padtuner" << "default.cfg";
        QTest::newRow("kp01 single") << "padtuner" << "defaultkp01.cfg";
        QTest::newRow("kp01 multi direct") << "padtuner" << "defaultkp01multidirect.cfg";
        QTest::newRow("kp01 multi serial") << "padtuner" << "defaultkp01multiserial.cfg";
    }

    void everyShippedConfigurationReads()
    {
        QFETCH(QString, program);
        QFETCH(QString, file);
        korvan::test::TestInstall install;
        ToolFixture f(profileNamed(program));
        korvan::Tree tree;
        QVERIFY(tree.load(install.path(file)));
        QCOMPARE(f.tool.hexfieldproblem(tree), QString());
    }
};

class TransformNameTest : public QObject {
    Q_OBJECT
private slots:
    void twoConfigurationsNeverShareATransformObject()
    {
        Shown s;
        MemoryControl* serial = s.f.view.made(QStringLiteral("serialmodebox"));
        QVERIFY(serial);
        serial->pick(1);
        s.f.tool.optionboxChange(QStringLiteral("serialmodebox"));
        s.saveAs(QStringLiteral("a.cf"));
        QCOMPARE(s.st().saveok, 1);
        QCOMPARE(s.st().transformobjpath, s.install.path(QStringLiteral("a.cf.cfg.obj")));
        const QStringList first = s.file(QStringLiteral("a.cf.cfg.obj"));
        QCOMPARE(first.at(56).mid(43, 4), QStringLiteral("0001"));

        serial->pick(0);
        s.f.tool.optionboxChange(QStringLiteral("serialmodebox"));
        s.saveAs(QStringLiteral("b.cf"));
        QCOMPARE(s.st().saveok, 1);
        QCOMPARE(s.st().transformobjpath, s.install.path(QStringLiteral("b.cf.cfg.obj")));
        QCOMPARE(s.file(QStringLiteral("b.cf.cfg.obj")).at(56).mid(43, 4), QStringLiteral("0000"));
        // The first configuration's object is as it was saved.
        QCOMPARE(s.file(QStringLiteral("a.cf.cfg.obj")), first);
        QVERIFY(!QFile::exists(s.install.path(QStringLiteral(".obj"))));

        // A configuration named the usual way keeps its usual object name.
        s.saveAs(QStringLiteral("c.cfg"));
        QCOMPARE(s.st().transformobjpath, s.install.path(QStringLiteral("c.obj")));
        QVERIFY(QFile::exists(s.install.path(QStringLiteral("c.obj"))));
    }
};

class KeyPointerTest : public QObject {
    Q_OBJECT
private slots:
    void aKeyPastTheEighthIsSaved()
    {
        Shown s;
        // The demo's second body has sixteen keys; key 10 is in the second
        // data line, shown in the boxes of row 1.
        s.f.prompter.answerButton(Prompter::No);
        s.f.tool.bodylistboxClick(1);
        QCOMPARE(s.st().maxkeynumbervalue, 15);
        s.f.tool.keylistboxMouseDown(9);
        QCOMPARE(s.st().keynumberpointer, 9);
        s.saveAs(QStringLiteral("sixteen.cfg"));
        QCOMPARE(s.st().saveok, 1);

        // Opened again, the pointer names key 10 itself.
        s.f.prompter.clear();
        s.f.prompter.answerButton(Prompter::No);
        s.f.prompter.answerFile(s.install.path(QStringLiteral("sixteen.cfg")));
        s.f.tool.opencfgfileClick();
        QCOMPARE(s.st().keypointer, 9);
        QCOMPARE(s.st().keynumberpointer, 9);
        s.f.prompter.clear();
        s.f.tool.savefilecfgClick();
        QVERIFY2(s.f.messages().isEmpty(), qPrintable(s.f.messages().join(QLatin1Char('|'))));
        QCOMPARE(s.st().saveok, 1);

        // A value picked for key 10 lands in its byte of the second line.
        MemoryControl* box = s.f.view.made(each8("pressondebounceboxeach8", 1));
        QVERIFY(box);
        box->pick(3);
        s.f.tool.optionboxChange(each8("pressondebounceboxeach8", 1));
        QCOMPARE(s.st().keypointer, 1);
        s.f.prompter.clear();
        s.f.tool.savefilecfgClick();
        QVERIFY2(s.f.messages().isEmpty(), qPrintable(s.f.messages().join(QLatin1Char('|'))));
        QCOMPARE(s.st().saveok, 1);
        // Item 3 is count 4 (item 0 is count 0): key 10's press byte in the
        // second line.
        const QString line = valueNode(s.st(), QStringLiteral("press on off debounce"), QStringLiteral("data"), 1)->text();
        QCOMPARE(line.mid(15, 2), QStringLiteral("04"));
        QCOMPARE(s.file(QStringLiteral("sixteen.obj")).contains(line), true);

        // A bad text in a box of that group is reported and stops the save.
        s.st().keypointer = 9;
        s.f.view.made(each8("pressoffdebounceboxeach8", 4))->setText(QStringLiteral("bad"));
        s.f.tool.savefilecfgClick();
        QCOMPARE(s.st().saveok, 0);
        QCOMPARE(s.f.messages(), QStringList{"there is text error on [press off debounce] "});
    }
};

KORVAN_TEST_MAIN(EnhanceRowsTest, HexFieldTest, TransformNameTest, KeyPointerTest)
#include "test_padtuner_savechecks.moc"
