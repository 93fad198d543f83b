// An option change is one change of two files: the option tree and the
// selected chip's mask-option file it gives. Through the programmer's own
// windows: a disk that fills at either file's write changes neither (told
// once, the options in memory and on the option group back on the files'
// choice, and so after a restart), on an option click and on a ROM text put
// to the system; a pair that a cut-short change left apart is mended at the
// next start from the option tree, told once.
#include "../../shell/forms/choosechip.h"

#include "rigdesk/builders/forms/conversionwindows.h"
#include "rigdesk/builders/maskoptionhook.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "shared/crashpoint.h"
#include "shared/hextext.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QAction>
#include <QtTest>

#include <memory>

using korvan::ScriptedPrompter;
using korvan::test::TestInstall;
using rigdesk::RigdeskApp;

namespace {

// The disk fills as the new file of a save whose target's name ends so is
// made: from there on every write of this process fails as on a full disk.
QByteArray g_fullAt;
std::unique_ptr<korvan::test::WriteLimit> g_full;

void fillDisk(korvan::CrashPoint point, const QByteArray& path)
{
    if (point == korvan::CrashPoint::SaveMade && !g_full && !g_fullAt.isEmpty() && path.endsWith(g_fullAt))
        g_full = std::make_unique<korvan::test::WriteLimit>(0);
}

class DiskFullAt {
public:
    explicit DiskFullAt(const QByteArray& name)
    {
        g_fullAt = name;
        korvan::setCrashHook(&fillDisk);
    }
    ~DiskFullAt()
    {
        korvan::setCrashHook(nullptr);
        g_full.reset();
        g_fullAt.clear();
    }
    DiskFullAt(const DiskFullAt&) = delete;
    DiskFullAt& operator=(const DiskFullAt&) = delete;
    [[nodiscard]] bool filled() const { return g_full && g_full->isSet(); }
};

const QString kMaskFile = QStringLiteral("KFX/KF02/kf02mask.hex");

// kf02's options as opticselect.dat holds them (the chosen choice of each).
QList<int> optionsOnDisk(const TestInstall& install)
{
    korvan::Tree options;
    KORVAN_EXPECT(options.load(install.path(QStringLiteral("opticselect.dat"))));
    QList<int> out;
    const korvan::TreeNode* chip = korvan::chipAt(options, 5, 1);
    for (int i = 0; i < chip->childCount(); ++i)
        out << korvan::chosenChoice(chip->child(i));
    return out;
}

QList<int> optionsInMemory(const RigdeskApp& app)
{
    QList<int> out;
    for (int i = 0; i < app.state.selectedoptionnode->childCount(); ++i)
        out << korvan::chosenChoice(app.state.selectedoptionnode->child(i));
    return out;
}

// The first option byte of kf02's mask-option file: its bit 1 is option 1's
// (set on the first choice, FA; clear on the second, F8).
QString firstMaskByte(const TestInstall& install)
{
    QStringList lines;
    KORVAN_EXPECT(korvan::readTextLines(install.path(kMaskFile), lines));
    return lines.value(1).mid(9, 2);
}

struct Programmer {
    TestInstall& install;
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    RigdeskApp app{prompter, launcher};
    explicit Programmer(TestInstall& i) : install(i)
    {
        app.pkvice->show();
        rigtest::chooseChip(app, install, QStringLiteral("kf02"), 8);
        prompter.records.clear();
    }
    rigdesk::RadioGroup* option1() const
    {
        return app.picselecttop->findChild<rigdesk::RadioGroup*>(QStringLiteral("optiongroup0"));
    }
    QAction* action(QWidget* w, const char* name) const { return w->findChild<QAction*>(QLatin1String(name)); }
    // The demo's kf02 release (option 1 on its second choice, option 14 on
    // its second) put to the system by "ROM To OPT And  OBJ".
    void putReleaseToSystem()
    {
        app.pkvice->findChild<QAction*>(QStringLiteral("romtooptandobj"))->trigger();
        QWidget* back = app.promtooptandobj.get();
        prompter.answerFile(install.path(QStringLiteral("SAMPLES/kf02/kf02release.rom")));
        action(back, "menuromfile")->trigger();
        prompter.answerFile(install.path(QStringLiteral("SAMPLES/kf02/back.obj")));
        action(back, "menugenerateandputtosystem")->trigger();
    }
};

} // namespace

class OptionPairTest : public QObject {
    Q_OBJECT
private slots:
    void fullDiskAtEitherWriteChangesNeither_data()
    {
        QTest::addColumn<QString>("change");   // "click" or "release"
        QTest::addColumn<QByteArray>("fullAt"); // the save at which the disk fills
        for (const char* change : {"click", "release"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, at the option tree").arg(QLatin1String(change))))
                << QString::fromLatin1(change) << QByteArray("/opticselect.dat");
            QTest::newRow(qPrintable(QStringLiteral("%1, at the mask-option file").arg(QLatin1String(change))))
                << QString::fromLatin1(change) << QByteArray("/kf02mask.hex");
        }
    }
    void fullDiskAtEitherWriteChangesNeither()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, fullAt);
        TestInstall install;
        const QByteArray tree = install.read(QStringLiteral("opticselect.dat"));
        const QByteArray mask = install.read(kMaskFile);
        const QList<int> options = optionsOnDisk(install);
        QCOMPARE(firstMaskByte(install), QStringLiteral("FA"));
        {
            Programmer p(install);
            bool filled = false;
            {
                DiskFullAt full(fullAt);
                if (change == QLatin1String("click"))
                    p.option1()->item(1)->click();
                else
                    p.putReleaseToSystem();
                filled = full.filled();
            }
            QVERIFY(filled);
            // Told once: the save that failed, naming its file.
            QStringList told;
            for (const auto& r : p.prompter.records)
                if (r.kind == QLatin1String("box") || r.kind == QLatin1String("dialog"))
                    told << r.caption + QStringLiteral(": ") + r.text;
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(QStringLiteral("file not saved: ")), qPrintable(told.first()));
            QVERIFY2(told.first().contains(QString::fromLatin1(fullAt.mid(1))), qPrintable(told.first()));
            // Neither file changed, and the options in memory and on the
            // option group are the files' again.
            QCOMPARE(install.read(QStringLiteral("opticselect.dat")), tree);
            QCOMPARE(install.read(kMaskFile), mask);
            QCOMPARE(optionsInMemory(p.app), options);
            QCOMPARE(p.app.context.select.groups.at(0).choice, 0);
            QVERIFY(p.option1()->item(0)->isChecked());
        }
        // A restart finds one choice in both files and has nothing to tell.
        Programmer again(install);
        QVERIFY(again.prompter.records.isEmpty());
        QCOMPARE(again.app.context.select.groups.at(0).choice, 0);
        QCOMPARE(install.read(QStringLiteral("opticselect.dat")), tree);
        QCOMPARE(install.read(kMaskFile), mask);

        // With room again the same change is saved whole: both files say
        // the second choice.
        if (change == QLatin1String("click"))
            again.option1()->item(1)->click();
        else
            again.putReleaseToSystem();
        QCOMPARE(optionsOnDisk(install).at(0), 1);
        QCOMPARE(firstMaskByte(install), QStringLiteral("F8"));
    }

    // The option tree says option 1's second choice, the mask-option file
    // still the first (a change cut short between the two files): the start
    // builds the file from the option tree and says so once, naming both
    // files and the record that differed; the next start says nothing.
    void aPairLeftApartIsMendedAtTheStart()
    {
        TestInstall install;
        korvan::Tree options;
        QVERIFY(options.load(install.path(QStringLiteral("opticselect.dat"))));
        korvan::markChoice(korvan::chipAt(options, 5, 1)->child(0), 1);
        QVERIFY(options.save(install.path(QStringLiteral("opticselect.dat"))));
        const QString was = korvan::splitLines(install.read(kMaskFile)).value(1);
        QVERIFY(was.startsWith(QStringLiteral(":08000100FA")));
        {
            ScriptedPrompter prompter;
            korvan::RecordingLauncher launcher;
            RigdeskApp app(prompter, launcher);
            app.pkvice->show();
            QCOMPARE(prompter.records.size(), 1);
            QCOMPARE(prompter.last()->caption, rigdesk::kMaskPairCaption);
            const QString text = prompter.last()->text;
            QVERIFY2(text.contains(install.path(QStringLiteral("opticselect.dat"))), qPrintable(text));
            QVERIFY2(text.contains(install.path(kMaskFile)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral(" line 2 held ") + was), qPrintable(text));
        }
        QCOMPARE(firstMaskByte(install), QStringLiteral("F8"));
        QCOMPARE(optionsOnDisk(install).at(0), 1);
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        QVERIFY(prompter.records.isEmpty());
    }
};

KORVAN_TEST_MAIN(OptionPairTest)
#include "test_builders_optionpair.moc"
