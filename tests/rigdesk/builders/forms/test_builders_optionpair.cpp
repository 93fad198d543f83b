// A change of what a chip's mask-option bytes are built from is one change
// of its files: the option tree and the selection tree (its choices, its
// clock keys, its OTP lock) and the chip's mask-option file they give.
// Through the programmer's own windows, for every command that makes such a
// change (an option click, a ROM text put to the system, the clock widgets,
// the chip selection's clock write, the OTP lock toggle, and a hand edit in
// the tree store that a later save takes to its file): a disk that fills at
// either file's write changes neither (told once, the change in memory and
// on the widgets back on the files', and so after a restart), and with room
// again the change is saved whole; a pair that a cut-short change left apart
// is mended at the next start from the trees, told once.
#include "../../shell/forms/choosechip.h"

#include "rigdesk/builders/forms/conversionwindows.h"
#include "rigdesk/builders/maskoptionhook.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "shared/crashpoint.h"
#include "shared/forms/treeeditbinding.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "shared/statefiles.h"
#include "support/oddfiles.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QtTest>

#include <memory>

using korvan::ScriptedPrompter;
using korvan::test::TestInstall;
using rigdesk::RigdeskApp;

namespace {

// The disk fills as the new file of a save whose target's name ends so is
// made: that file's bytes find no room. It has room again when the next
// file's save starts (a command's later, unrelated saves are not what is
// looked at here).
QByteArray g_fullAt;
std::unique_ptr<korvan::test::WriteLimit> g_full;
bool g_filled = false;

void fillDisk(korvan::CrashPoint point, const QByteArray& path)
{
    if (point != korvan::CrashPoint::SaveMade || g_fullAt.isEmpty())
        return;
    if (!g_filled && path.endsWith(g_fullAt)) {
        g_full = std::make_unique<korvan::test::WriteLimit>(0);
        g_filled = g_full->isSet();
    } else if (g_full && !path.endsWith(g_fullAt)) {
        g_full.reset();
    }
}

class DiskFullAt {
public:
    explicit DiskFullAt(const QByteArray& name)
    {
        g_fullAt = name;
        g_filled = false;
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
    [[nodiscard]] bool filled() const { return g_filled; }
};

// What a pair of files says about one thing the mask-option bytes are
// built from, each file read on its own: the tree as its text says it, the
// mask-option file by the bits the chip's body gives it (kf02: line 2's
// first byte carries option 1, set on the first choice, in bit 1 and the OTP
// lock in bit 0; line 1 the clock number byte and the clock flag byte, bit 6
// the clock source 1; ki09: line 1's first byte the clock number).
enum class Thing { Option1, ClockSource, ClockNumber, OtpLock };

int keyNumber(const korvan::TreeNode* chip, const char* key)
{
    return korvan::keyValue(chip, QString::fromLatin1(key), QStringLiteral("-1")).toInt();
}

int inTrees(const korvan::TreeNode* chip, const korvan::TreeNode* options, Thing thing)
{
    switch (thing) {
    case Thing::Option1:
        return korvan::chosenChoice(options->child(0));
    case Thing::ClockSource:
        return keyNumber(chip, "clock source");
    case Thing::ClockNumber:
        return keyNumber(chip, "clock number");
    case Thing::OtpLock:
        return keyNumber(chip, "otplock");
    }
    return -1;
}

int maskByte(const QStringList& mask, int line, int byte)
{
    return korvan::hextobyte(mask.value(line).mid(9 + 2 * byte, 2));
}

int inMask(const QStringList& mask, Thing thing)
{
    switch (thing) {
    case Thing::Option1:
        return (maskByte(mask, 1, 0) & 0x02) ? 0 : 1;
    case Thing::ClockSource:
        return (maskByte(mask, 0, 1) & 0x40) ? 1 : 0;
    case Thing::ClockNumber:
        return maskByte(mask, 0, 0);
    case Thing::OtpLock:
        return maskByte(mask, 1, 0) & 0x01;
    }
    return -1;
}

struct Chip {
    QString name;
    int type = 0;
    QString mask;  // its mask-option file in the installation
};
const Chip kKf02{QStringLiteral("kf02"), 8, QStringLiteral("KFX/KF02/kf02mask.hex")};
const Chip kKi09{QStringLiteral("ki09"), 71, QStringLiteral("IR/KI09/ki09mask.hex")};

struct Pair {
    int tree = -1;
    int mask = -2;
};

Pair onDisk(const TestInstall& install, const Chip& chip, Thing thing)
{
    const auto place = rigtest::placeOf(install, chip.name, chip.type);
    korvan::Tree selection;
    korvan::Tree options;
    QStringList mask;
    KORVAN_EXPECT(selection.load(install.path(QStringLiteral("icselect.dat"))));
    KORVAN_EXPECT(options.load(install.path(QStringLiteral("opticselect.dat"))));
    KORVAN_EXPECT(korvan::readTextLines(install.path(chip.mask), mask));
    return {inTrees(korvan::chipAt(selection, place.first, place.second),
                korvan::chipAt(options, place.first, place.second), thing),
        inMask(mask, thing)};
}

struct Programmer {
    TestInstall& install;
    ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    RigdeskApp app{prompter, launcher};
    QStringList toldAtStart;
    explicit Programmer(TestInstall& i) : install(i)
    {
        app.pkvice->show();
        toldAtStart = prompter.boxes();
        prompter.records.clear();
    }
    void choose(const Chip& chip)
    {
        rigtest::chooseChip(app, install, chip.name, chip.type);
        prompter.records.clear();
    }
    template <typename T>
    T* in(QWidget* w, const char* name) const
    {
        return korvan::test::namedChild<T>(w, name);
    }
    rigdesk::RadioGroup* option1() const { return in<rigdesk::RadioGroup>(app.picselecttop.get(), "optiongroup0"); }
    rigdesk::RadioGroup* clockSource() const
    {
        return in<rigdesk::RadioGroup>(app.picselecttop.get(), "clocksourceradiogroup");
    }
    QComboBox* clockNumber() const { return in<QComboBox>(app.picselecttop.get(), "clocksourcecombobox"); }
    rigdesk::RadioGroup* otpLockShown() const
    {
        return in<rigdesk::RadioGroup>(app.potpconfigure.get(), "otplockselect");
    }
    void press(QWidget* w, const char* button) { in<QPushButton>(w, button)->click(); }
    void treeCommand(korvan::TreeEditBinding* binding, korvan::TreeNode* node, const char* command)
    {
        binding->selectNode(node);
        in<QAction>(binding->popup(), command)->trigger();
    }
    // The demo's kf02 release (option 1 on its second choice, option 14 on
    // its second) put to the system by "ROM To OPT And  OBJ".
    void putReleaseToSystem()
    {
        app.pkvice->findChild<QAction*>(QStringLiteral("romtooptandobj"))->trigger();
        QWidget* back = app.promtooptandobj.get();
        prompter.answerFile(install.path(QStringLiteral("SAMPLES/kf02/kf02release.rom")));
        in<QAction>(back, "menuromfile")->trigger();
        prompter.answerFile(install.path(QStringLiteral("SAMPLES/kf02/back.obj")));
        in<QAction>(back, "menugenerateandputtosystem")->trigger();
    }
    // The tree store, as "View Watch" shows it.
    void viewWatch() { app.pkvice->item(QStringLiteral("subviewwatch"))->trigger(); }
    // By hand in the tree store: kf02's clock number made 8 (in memory).
    void editClockNumberByHand()
    {
        viewWatch();
        korvan::TreeNode* value = korvan::keyValueNode(app.state.selectedchipnode, QStringLiteral("clock number"));
        KORVAN_EXPECT(value);
        app.pwatchtop->selectBinding->itemOf(value)->setText(0, QStringLiteral("8"));
    }
    // By hand in the tree store: kf02's option 1 marker moved from its first
    // choice to its second (in memory).
    void moveOption1MarkerByHand()
    {
        viewWatch();
        korvan::TreeEditBinding* tree = app.pwatchtop->microBinding;
        korvan::TreeNode* option = app.state.selectedoptionnode->child(0);
        treeCommand(tree, option->child(0)->firstChild(), "deletetree");
        treeCommand(tree, app.state.selectedoptionnode->child(0)->child(1), "addtree");
    }

    // The change of the row.
    void make(const QString& change)
    {
        if (change == QLatin1String("option click")) {
            option1()->item(1)->click();
        } else if (change == QLatin1String("release put to system")) {
            putReleaseToSystem();
        } else if (change == QLatin1String("clock source")) {
            clockSource()->item(1)->click();
        } else if (change == QLatin1String("clock number")) {
            clockNumber()->setCurrentIndex(8);
            emit clockNumber()->activated(8);
        } else if (change == QLatin1String("OTP lock")) {
            press(app.potpconfigure.get(), "otplockvaluetoggle");
        } else if (change == QLatin1String("chip selection")) {
            rigtest::chooseChip(app, install, kKi09.name, kKi09.type);
        } else if (change == QLatin1String("tree store key, OTP Body")) {
            editClockNumberByHand();
            press(app.potpconfigure.get(), "otpbodytoggle");
        } else if (change == QLatin1String("tree store key, option click")) {
            editClockNumberByHand();
            option1()->item(1)->click();
        } else if (change == QLatin1String("tree store option, OTP Body")) {
            moveOption1MarkerByHand();
            press(app.potpconfigure.get(), "otpbodytoggle");
        } else if (change == QLatin1String("tree store option, Save Tree")) {
            moveOption1MarkerByHand();
            prompter.answerFile(install.path(QStringLiteral("opticselect.dat")));
            in<QAction>(app.pwatchtop->microBinding->popup(), "savetree")->trigger();
        } else {
            QFAIL(qPrintable(QStringLiteral("no change ") + change));
        }
    }
    // What memory and the widget that shows it say (-1: nothing shows it).
    int inMemory(Thing thing) const
    {
        return inTrees(app.state.selectedchipnode, app.state.selectedoptionnode, thing);
    }
    int shown(Thing thing) const
    {
        switch (thing) {
        case Thing::Option1:
            return option1()->itemIndex();
        case Thing::ClockSource:
            return clockSource()->itemIndex();
        case Thing::ClockNumber:
            return clockNumber()->currentIndex();
        case Thing::OtpLock:
            return otpLockShown()->itemIndex();
        }
        return -2;
    }
};

// ki09 (chip type 71) with option 1 on its second choice, as a user makes
// it: its clock then counts, and selecting it writes the divider its clock
// source implies (2 for source 0) over the 4 its keys hold.
void ki09ClockCounts(TestInstall& install)
{
    Programmer p(install);
    p.choose(kKi09);
    p.option1()->item(1)->click();
    QVERIFY(p.prompter.records.isEmpty());
    p.choose(kKf02);
    const Pair pair = onDisk(install, kKi09, Thing::ClockNumber);
    QCOMPARE(pair.tree, 4);
    QCOMPARE(pair.mask, 4);
}

} // namespace

class OptionPairTest : public QObject {
    Q_OBJECT
private slots:
    void fullDiskAtEitherWriteChangesNeither_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("tree");   // the tree file the change is saved in
        QTest::addColumn<bool>("atTree");    // the disk fills at the tree's save, else at the mask-option file's
        QTest::addColumn<int>("thing");      // what the change changes
        QTest::addColumn<int>("was");
        QTest::addColumn<int>("becomes");
        // A hand edit in the tree store stays in memory when its save fails:
        // it was the user's, not a command's.
        QTest::addColumn<bool>("byHand");
        struct Row {
            const char* change;
            const char* tree;
            Thing thing;
            int was, becomes;
            bool byHand = false;
        };
        const Row rows[] = {
            {"option click", "opticselect.dat", Thing::Option1, 0, 1},
            {"release put to system", "opticselect.dat", Thing::Option1, 0, 1},
            {"clock source", "icselect.dat", Thing::ClockSource, 0, 1},
            {"clock number", "icselect.dat", Thing::ClockNumber, 4, 8},
            {"OTP lock", "icselect.dat", Thing::OtpLock, 0, 1},
            {"chip selection", "icselect.dat", Thing::ClockNumber, 4, 2},
            {"tree store key, OTP Body", "icselect.dat", Thing::ClockNumber, 4, 8, true},
            // The option tree's save takes the selection tree whose keys the
            // mask-option file is built from with it.
            {"tree store key, option click", "icselect.dat", Thing::ClockNumber, 4, 8, true},
            {"tree store option, Save Tree", "opticselect.dat", Thing::Option1, 0, 1, true},
            // The selection tree's save takes the option tree the mask-option
            // file is built from with it.
            {"tree store option, OTP Body", "opticselect.dat", Thing::Option1, 0, 1, true},
        };
        for (const Row& row : rows)
            for (const bool atTree : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1, at the %2").arg(QLatin1String(row.change),
                                  atTree ? QLatin1String(row.tree) : QLatin1String("mask-option file"))))
                    << QString::fromLatin1(row.change) << QString::fromLatin1(row.tree) << atTree << int(row.thing)
                    << row.was << row.becomes << row.byHand;
    }
    void fullDiskAtEitherWriteChangesNeither()
    {
        QFETCH(QString, change);
        QFETCH(QString, tree);
        QFETCH(bool, atTree);
        QFETCH(int, thing);
        QFETCH(int, was);
        QFETCH(int, becomes);
        QFETCH(bool, byHand);
        const Thing what = Thing(thing);
        TestInstall install;
        // The chip selection's clock write is ki09's (it writes the divider
        // its clock source implies); every other change is kf02's.
        const bool selection = change == QLatin1String("chip selection");
        const Chip& chip = selection ? kKi09 : kKf02;
        if (selection)
            ki09ClockCounts(install);
        const QString fullAt = atTree ? tree : korvan::fileNamePart(chip.mask);
        const QByteArray treeBytes = install.read(tree);
        const QByteArray maskBytes = install.read(chip.mask);
        QCOMPARE(onDisk(install, chip, what).tree, was);
        QCOMPARE(onDisk(install, chip, what).mask, was);
        {
            Programmer p(install);
            p.choose(kKf02);
            {
                DiskFullAt full(QByteArray("/") + fullAt.toLatin1());
                p.make(change);
                QVERIFY(full.filled());
            }
            // Told once: the save that failed, naming its file.
            const QStringList told = p.prompter.boxes();
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(QStringLiteral("file not saved: ")), qPrintable(told.first()));
            QVERIFY2(told.first().contains(QLatin1Char('/') + fullAt + QStringLiteral(": ")), qPrintable(told.first()));
            // Neither file took the change (the chip selection's marker,
            // its clock write and the selection's copy are one change too).
            QCOMPARE(install.read(tree), treeBytes);
            if (selection) {
                QCOMPARE(install.read(QStringLiteral("icselectend.dat")), install.read(QStringLiteral("icselect.dat")));
                QCOMPARE(p.app.state.selectedChipName(), kKf02.name);
            }
            QCOMPARE(install.read(chip.mask), maskBytes);
            QCOMPARE(onDisk(install, chip, what).tree, was);
            if (byHand) {
                // The hand edit is still there for the next save.
                QCOMPARE(p.inMemory(what), becomes);
            } else {
                // The change in memory and on its widget is the files' again.
                QCOMPARE(p.inMemory(what), was);
                QCOMPARE(p.shown(what), was);
            }
        }
        // A restart finds one thing said in both files and has nothing to
        // tell.
        const QByteArray treeLeft = install.read(tree);
        Programmer again(install);
        QCOMPARE(again.toldAtStart, QStringList());
        QCOMPARE(install.read(tree), treeLeft);
        QCOMPARE(install.read(chip.mask), maskBytes);

        // With room again the same change is saved whole: both files say it.
        again.choose(kKf02);
        again.make(change);
        QCOMPARE(again.prompter.boxes(), QStringList());
        const Pair now = onDisk(install, chip, what);
        QCOMPARE(now.tree, becomes);
        QCOMPARE(now.mask, becomes);
    }

    // The chip selection builds the chosen chip's mask-option file (its
    // clock widgets' row stands for a click) before it reads the chip's OTP
    // lock for the window: the file takes the lock of the chip built, never
    // the one chosen before. kf02 locked, then kw02 (unlocked, with clock
    // widgets) chosen, then kf02 again: each file's lock bit is its own key's,
    // and a restart has nothing to mend.
    void aSelectionBuildsWithTheChosenChipsLock()
    {
        TestInstall install;
        const Chip kw02{QStringLiteral("kw02"), 6, QStringLiteral("KW/KW02/kw02mask.hex")};
        {
            Programmer p(install);
            p.choose(kKf02);
            p.press(p.app.potpconfigure.get(), "otplockvaluetoggle");
            QCOMPARE(onDisk(install, kKf02, Thing::OtpLock).mask, 1);
            p.choose(kw02);
            QCOMPARE(p.otpLockShown()->itemIndex(), 0);
            p.choose(kKf02);
            QCOMPARE(p.otpLockShown()->itemIndex(), 1);
            QCOMPARE(p.prompter.boxes(), QStringList());
        }
        for (const Chip& chip : {kKf02, kw02}) {
            const Pair lock = onDisk(install, chip, Thing::OtpLock);
            QCOMPARE(lock.mask, lock.tree);
        }
        QCOMPARE(onDisk(install, kw02, Thing::OtpLock).tree, 0);
        Programmer again(install);
        QCOMPARE(again.toldAtStart, QStringList());
    }

    // A mask-option file whose records hold the bytes the trees give, one of
    // them with a checksum that does not fit its bytes (as a maker's file
    // may come), is no pair apart: the start tells nothing and leaves the
    // file byte for byte; the checksum of each record is no source of the
    // bytes. The next build (an option click) writes every record with the
    // checksum of its bytes, the record whose bytes it did not change too.
    void aRecordsChecksumAloneIsNoPairApart_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("line 1") << 0;
        QTest::newRow("line 2") << 1;
        QTest::newRow("the end record") << 2;
    }
    void aRecordsChecksumAloneIsNoPairApart()
    {
        QFETCH(int, line);
        TestInstall install;
        QStringList mask = korvan::splitLines(install.read(kKf02.mask));
        QString& record = mask[line];
        const int sum = korvan::hextobyte(record.right(2));
        record = record.left(record.size() - 2) + korvan::inttohex2((sum + 1) & 0xFF);
        install.write(kKf02.mask, korvan::joinLinesCrlf(mask));
        const QByteArray before = install.read(kKf02.mask);
        Programmer p(install);
        QCOMPARE(p.toldAtStart, QStringList());
        QCOMPARE(install.read(kKf02.mask), before);

        p.choose(kKf02);
        p.option1()->item(1)->click();
        QVERIFY2(p.prompter.records.isEmpty(), qPrintable(p.prompter.texts().join(QLatin1Char('|'))));
        const QStringList built = korvan::splitLines(install.read(kKf02.mask));
        QVERIFY(built.value(1) != mask.value(1)); // the option's record was built anew
        for (const QString& r : built) {
            if (r.trimmed().isEmpty())
                continue;
            // Intel HEX: the bytes after the colon, checksum included, sum
            // to 0 modulo 256.
            QVERIFY2(r.startsWith(QLatin1Char(':')) && r.size() % 2 == 1, qPrintable(r));
            int sum = 0;
            for (int i = 1; i < r.size(); i += 2)
                sum += korvan::hextobyte(r.mid(i, 2));
            QVERIFY2((sum & 0xFF) == 0, qPrintable(QStringLiteral("the record %1 does not sum to 0").arg(r)));
        }
    }

    // The option tree says option 1's second choice, the mask-option file
    // still the first (a change cut short between the two files): the start
    // builds the file from the option tree and says so once, naming both
    // files and the record that differed; the next start says nothing. The
    // same for the clock number and the OTP lock in the selection tree.
    void aPairLeftApartIsMendedAtTheStart_data()
    {
        QTest::addColumn<int>("thing");
        QTest::addColumn<int>("becomes");
        QTest::addColumn<int>("line");  // the record that differs
        QTest::newRow("option 1") << int(Thing::Option1) << 1 << 2;
        QTest::newRow("clock source") << int(Thing::ClockSource) << 1 << 1;
        QTest::newRow("clock number") << int(Thing::ClockNumber) << 8 << 1;
        QTest::newRow("OTP lock") << int(Thing::OtpLock) << 1 << 2;
    }
    void aPairLeftApartIsMendedAtTheStart()
    {
        QFETCH(int, thing);
        QFETCH(int, becomes);
        QFETCH(int, line);
        const Thing what = Thing(thing);
        TestInstall install;
        const auto place = rigtest::placeOf(install, kKf02.name, kKf02.type);
        if (what == Thing::Option1) {
            korvan::Tree options;
            QVERIFY(options.load(install.path(QStringLiteral("opticselect.dat"))));
            korvan::markChoice(korvan::chipAt(options, place.first, place.second)->child(0), becomes);
            QVERIFY(korvan::test::saveStateTree(options, install.path(QStringLiteral("opticselect.dat"))));
        } else {
            korvan::Tree selection;
            QVERIFY(selection.load(install.path(QStringLiteral("icselect.dat"))));
            const char* key = what == Thing::ClockSource ? "clock source"
                : what == Thing::ClockNumber             ? "clock number"
                                                         : "otplock";
            korvan::writeKey(korvan::chipAt(selection, place.first, place.second), QString::fromLatin1(key),
                QString::number(becomes));
            QVERIFY(korvan::test::saveStateTree(selection, install.path(QStringLiteral("icselect.dat"))));
        }
        const QString was = korvan::splitLines(install.read(kKf02.mask)).value(line - 1);
        QCOMPARE(onDisk(install, kKf02, what).mask, what == Thing::ClockNumber ? 4 : 0);
        {
            Programmer p(install);
            QCOMPARE(p.toldAtStart.size(), 1);
            QVERIFY2(p.toldAtStart.first().startsWith(rigdesk::kMaskPairCaption + QStringLiteral(": ")),
                qPrintable(p.toldAtStart.first()));
            const QString text = p.toldAtStart.first();
            QVERIFY2(text.contains(install.path(QStringLiteral("opticselect.dat"))), qPrintable(text));
            QVERIFY2(text.contains(install.path(QStringLiteral("icselect.dat"))), qPrintable(text));
            QVERIFY2(text.contains(install.path(kKf02.mask)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral(" line %1 held ").arg(line) + was), qPrintable(text));
        }
        const Pair mended = onDisk(install, kKf02, what);
        QCOMPARE(mended.tree, becomes);
        QCOMPARE(mended.mask, becomes);
        Programmer again(install);
        QCOMPARE(again.toldAtStart, QStringList());
    }

    // A pair left apart, found by a start that cannot have the
    // installation's lock (its lock file a named pipe): the start says the
    // two are apart and left for the next start, naming the lock, and
    // writes nothing; the next start with the lock mends them.
    void aPairIsMendedAtTheStartOnlyUnderTheLock()
    {
        TestInstall install;
        const auto place = rigtest::placeOf(install, kKf02.name, kKf02.type);
        korvan::Tree options;
        QVERIFY(options.load(install.path(QStringLiteral("opticselect.dat"))));
        korvan::markChoice(korvan::chipAt(options, place.first, place.second)->child(0), 1);
        QVERIFY(korvan::test::saveStateTree(options, install.path(QStringLiteral("opticselect.dat"))));
        const QByteArray mask = install.read(kKf02.mask);
        {
            const korvan::test::FifoInPlace fifo(korvan::StateFilesLock::path());
            Programmer p(install);
            QStringList apart;
            for (const QString& told : p.toldAtStart)
                if (told.startsWith(rigdesk::kMaskPairCaption + QStringLiteral(": ")))
                    apart << told;
            QCOMPARE(apart.size(), 1);
            QVERIFY2(apart.first().contains(QStringLiteral("They are not mended now: ") + korvan::StateFilesLock::path())
                    && apart.first().contains(install.path(kKf02.mask)),
                qPrintable(apart.first()));
            QCOMPARE(install.read(kKf02.mask), mask);
        }
        QVERIFY(QFile::remove(korvan::StateFilesLock::path()));
        {
            Programmer p(install);
            QVERIFY2(p.toldAtStart.size() == 1, qPrintable(p.toldAtStart.join(QStringLiteral(" | "))));
            QVERIFY(p.toldAtStart.first().startsWith(rigdesk::kMaskPairCaption + QStringLiteral(": ")));
        }
        QCOMPARE(onDisk(install, kKf02, Thing::Option1).mask, 1);
    }
};

KORVAN_TEST_MAIN(OptionPairTest)
#include "test_builders_optionpair.moc"
