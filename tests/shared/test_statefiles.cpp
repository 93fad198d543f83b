// The shared state files: each program writes only the keys it changed,
// into the file as it is, under the installation's lock; a change of
// several files is whole or nothing. Two programs are two trees read from
// one file here, each saved by its own change; the files are read back by
// the tree reader on its own.
#include "shared/crashpoint.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/statefiles.h"
#include "shared/treekinds.h"
#include "support/oddfiles.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <QScopeGuard>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvan;
using korvan::test::TestInstall;

namespace {

const QByteArray kSelection = "KORVAN ICE\r\n"
                              "\tKF SERIES\r\n"
                              "\t\tkf02\r\n\t\t\tselect\r\n\t\t\t\ttrue\r\n\t\t\tfileload\r\n\t\t\t\ta.asm\r\n"
                              "\t\t\tclock number\r\n\t\t\t\t4\r\n\t\t\tromname\r\n\t\t\t\ta.rom\r\n"
                              "\t\tkq02\r\n\t\t\tselect\r\n\t\t\t\tfalse\r\n\t\t\tfileload\r\n\t\t\t\tb.asm\r\n";
const QByteArray kOptions = "KORVAN ICE\r\n"
                            "\tKF SERIES\r\n"
                            "\t\tkf02\r\n\t\t\tOPTION1\r\n\t\t\t\ton\r\n\t\t\t\t\ttrue\r\n\t\t\t\toff\r\n"
                            "\t\t\tOPTION2\r\n\t\t\t\ton\r\n\t\t\t\t\ttrue\r\n\t\t\t\toff\r\n"
                            "\t\tkq02\r\n\t\t\tOPTION1\r\n\t\t\t\ton\r\n\t\t\t\toff\r\n\t\t\t\t\ttrue\r\n";

const QByteArray kStatus = "systemstatus\r\n\ticeopen\r\n\t\t0\r\n\tr1\r\n\t\t0\r\n\tr2\r\n\t\t0\r\n\tcomport\r\n\t\t1\r\n"
                          "\twidth\r\n\t\t600\r\n\ttop\r\n\t\t10\r\n\tleft\r\n\t\t10\r\n";

// A program's tree of one of the files, read as the programs read it.
struct Held {
    SharedStateTree tree;
    SharedTreeFile file;
    explicit Held(const SharedTreeFile& f) : file(f) { KORVAN_EXPECT(tree.load(file.local, *file.kind, nullptr)); }
    TreeNode* chip(int c) const { return chipAt(tree, 0, c); }
    [[nodiscard]] bool save(const QString& copy = QString())
    {
        StateChange change;
        change.addTree(tree, file);
        if (!copy.isEmpty())
            change.addCopy(copy);
        return change.commit();
    }
};

// The file as a reader takes it now.
QString keyOnDisk(const QString& path, int chip, const char* key)
{
    Tree disk;
    KORVAN_EXPECT(disk.load(path, treekinds::selection, nullptr));
    return keyValue(chipAt(disk, 0, chip), QLatin1String(key), QStringLiteral("<none>"));
}

int markedOnDisk(const QString& path, int chip, int option)
{
    Tree disk;
    KORVAN_EXPECT(disk.load(path, treekinds::options, nullptr));
    return chosenChoice(chipAt(disk, 0, chip)->child(option));
}

// The disk is full from the n-th new file a save makes on.
int g_fullFrom = 0;
int g_made = 0;
std::unique_ptr<test::WriteLimit> g_full;
void fillAt(CrashPoint point, const QByteArray&)
{
    if (point == CrashPoint::SaveMade && ++g_made == g_fullFrom)
        g_full = std::make_unique<test::WriteLimit>(0);
}

} // namespace

class StateFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Two programs read the file; each changes keys of its own and saves,
    // the other one first: the file holds both changes, and the program
    // that saved last holds them too, its key references still good.
    void eachProgramWritesOnlyItsOwnKeys_data()
    {
        QTest::addColumn<QString>("mine");    // chip/key=value this program sets
        QTest::addColumn<QString>("other");   // the other program's
        QTest::addColumn<QString>("checks");  // chip/key=value the file then holds, ";" apart
        QTest::newRow("different keys of one chip")
            << "0/clock number=8" << "0/fileload=x.asm" << "0/clock number=8;0/fileload=x.asm;0/romname=a.rom";
        QTest::newRow("keys of two chips") << "1/fileload=y.asm" << "0/romname=z.rom"
                                           << "1/fileload=y.asm;0/romname=z.rom;0/clock number=4";
        QTest::newRow("one key, the later save's") << "0/fileload=mine.asm" << "0/fileload=other.asm"
                                                   << "0/fileload=mine.asm";
        QTest::newRow("a key this program adds") << "1/romname=b.rom" << "0/clock number=9"
                                                 << "1/romname=b.rom;0/clock number=9";
        QTest::newRow("a key the other adds") << "0/clock number=5" << "1/otpname=b.otp"
                                              << "0/clock number=5;1/otpname=b.otp";
        QTest::newRow("the selection moved by the other") << "0/fileload=c.asm" << "0/select=false;1/select=true"
                                                         << "0/fileload=c.asm;0/select=false;1/select=true";
    }
    void eachProgramWritesOnlyItsOwnKeys()
    {
        QFETCH(QString, mine);
        QFETCH(QString, other);
        QFETCH(QString, checks);
        TestInstall install(false);
        install.write(QStringLiteral("icselect.dat"), kSelection);
        Held me(sharedfiles::selection());
        Held them(sharedfiles::selection());
        const auto apply = [](Held& held, const QString& edits) {
            for (const QString& edit : edits.split(QLatin1Char(';'))) {
                const QString chip = edit.section(QLatin1Char('/'), 0, 0);
                const QString key = edit.section(QLatin1Char('/'), 1).section(QLatin1Char('='), 0, 0);
                writeKey(held.chip(chip.toInt()), key, edit.section(QLatin1Char('='), 1));
            }
        };
        NodeRef myClock = keyValueNode(me.chip(0), QStringLiteral("clock number"));
        apply(them, other);
        QVERIFY(them.save());
        apply(me, mine);
        QVERIFY(me.save(install.path(QStringLiteral("icselectend.dat"))));
        const QString path = install.path(QStringLiteral("icselect.dat"));
        for (const QString& check : checks.split(QLatin1Char(';'))) {
            const int chip = check.section(QLatin1Char('/'), 0, 0).toInt();
            const QString key = check.section(QLatin1Char('/'), 1).section(QLatin1Char('='), 0, 0);
            const QString value = check.section(QLatin1Char('='), 1);
            QCOMPARE(keyOnDisk(path, chip, qPrintable(key)), value);
            // This program holds what the file holds.
            QCOMPARE(keyValue(me.chip(chip), key), value);
        }
        QCOMPARE(install.read(QStringLiteral("icselectend.dat")), install.read(QStringLiteral("icselect.dat")));
        QVERIFY(myClock.get());
        // A save with nothing changed since writes nothing.
        const QByteArray now = install.read(QStringLiteral("icselect.dat"));
        QVERIFY(me.save());
        QCOMPARE(install.read(QStringLiteral("icselect.dat")), now);
    }

    // A key a command sets is this program's change whatever its copy held:
    // set back to the value this program read, after the other program
    // changed it, it is written (in each kind of shared file); and once
    // written it is set no more, so a save with nothing set leaves the
    // other program's next change of it in the file.
    void aKeyACommandSetIsWrittenWhateverTheCopyHeld_data()
    {
        QTest::addColumn<QString>("file");  // "selection", "options", "status"
        QTest::newRow("a selection key") << "selection";
        QTest::newRow("an option's choice") << "options";
        QTest::newRow("a status key") << "status";
    }
    void aKeyACommandSetIsWrittenWhateverTheCopyHeld()
    {
        QFETCH(QString, file);
        TestInstall install(false);
        install.write(QStringLiteral("icselect.dat"), kSelection);
        install.write(QStringLiteral("opticselect.dat"), kOptions);
        install.write(QStringLiteral("systemstatus.dat"), kStatus);
        const SharedTreeFile shared = file == QLatin1String("selection") ? sharedfiles::selection()
            : file == QLatin1String("options")                          ? sharedfiles::options()
                                                                        : sharedfiles::status();
        Held me(shared);
        Held them(shared);
        // What each side sets: value 0 is what both read, 1 the other's.
        const auto set = [&file](Held& held, int value) {
            if (file == QLatin1String("selection"))
                writeKey(held.chip(0), QStringLiteral("fileload"), value ? QStringLiteral("theirs.asm") : QStringLiteral("a.asm"));
            else if (file == QLatin1String("options"))
                markChoice(held.chip(0)->child(0), value ? 1 : 0);
            else
                held.tree.first()->child(4)->firstChild()->setText(value ? QStringLiteral("800") : QStringLiteral("600"));
        };
        const auto onDisk = [&] {
            Tree disk;
            KORVAN_EXPECT(disk.load(shared.local, *shared.kind, nullptr));
            if (file == QLatin1String("selection"))
                return keyValue(chipAt(disk, 0, 0), QStringLiteral("fileload")) == QLatin1String("theirs.asm") ? 1 : 0;
            if (file == QLatin1String("options"))
                return chosenChoice(chipAt(disk, 0, 0)->child(0));
            return disk.first()->child(4)->firstChild()->text() == QLatin1String("800") ? 1 : 0;
        };
        set(them, 1);
        QVERIFY(them.save());
        QCOMPARE(onDisk(), 1);
        // This program sets what it read (and still holds).
        set(me, 0);
        QVERIFY(me.save());
        QCOMPARE(onDisk(), 0);
        // Written, it is set no more: the other's next change stays.
        set(them, 1);
        QVERIFY(them.save());
        QVERIFY(me.save());
        QCOMPARE(onDisk(), 1);
    }

    // A key taken from the file another program wrote is remembered as
    // read: when the other program changes it again, this program's next
    // save (of another key) leaves the second change, whether the key was
    // taken by a look at the file or by an earlier save of this program.
    void aKeyTakenIsRememberedAsRead_data()
    {
        QTest::addColumn<bool>("bySave");
        QTest::addColumn<QString>("key");  // chip 0's key the other changes: one both hold, or one it adds
        for (const char* key : {"fileload", "otpname"}) {
            const QString k = QLatin1String(key);
            const QString what = k == QLatin1String("otpname") ? QStringLiteral("a key the other added")
                                                               : QStringLiteral("a key both hold");
            QTest::newRow(qPrintable(what + QStringLiteral(", taken by a look at the file"))) << false << k;
            QTest::newRow(qPrintable(what + QStringLiteral(", taken by a save of another key"))) << true << k;
        }
    }
    void aKeyTakenIsRememberedAsRead()
    {
        QFETCH(bool, bySave);
        QFETCH(QString, key);
        TestInstall install(false);
        install.write(QStringLiteral("icselect.dat"), kSelection);
        const QString path = install.path(QStringLiteral("icselect.dat"));
        Held me(sharedfiles::selection());
        Held them(sharedfiles::selection());
        writeKey(them.chip(0), key, QStringLiteral("first.asm"));
        QVERIFY(them.save());
        if (bySave) {
            writeKey(me.chip(1), QStringLiteral("fileload"), QStringLiteral("mine1.asm"));
            QVERIFY(me.save());
        } else {
            QVERIFY(takeFileChanges(me.tree, me.file));
        }
        QCOMPARE(keyValue(me.chip(0), key), QStringLiteral("first.asm"));
        writeKey(them.chip(0), key, QStringLiteral("second.asm"));
        QVERIFY(them.save());
        writeKey(me.chip(1), QStringLiteral("fileload"), QStringLiteral("mine2.asm"));
        QVERIFY(me.save());
        QCOMPARE(keyOnDisk(path, 0, qPrintable(key)), QStringLiteral("second.asm"));
        QCOMPARE(keyOnDisk(path, 1, "fileload"), QStringLiteral("mine2.asm"));
        QCOMPARE(keyValue(me.chip(0), key), QStringLiteral("second.asm"));
    }

    // A key another program added lands in this program's tree where the
    // file holds it, among the chip's keys in their order: the keys are
    // read by name, but the selection flag by its place (a chip's first
    // key), so this program's tree must hold every key where the file
    // does. Taken by a look at the file and by a save of this program.
    void aKeyAnotherProgramAddedLandsWhereTheFileHoldsIt_data()
    {
        QTest::addColumn<int>("at");  // the place among chip 0's keys the other inserts it
        QTest::addColumn<bool>("bySave");
        for (const bool bySave : {false, true}) {
            const char* how = bySave ? "a save" : "a look";
            QTest::newRow(qPrintable(QStringLiteral("after the flag, by %1").arg(QLatin1String(how)))) << 1 << bySave;
            QTest::newRow(qPrintable(QStringLiteral("between two keys, by %1").arg(QLatin1String(how)))) << 2 << bySave;
            QTest::newRow(qPrintable(QStringLiteral("after the last key, by %1").arg(QLatin1String(how)))) << 4 << bySave;
        }
    }
    void aKeyAnotherProgramAddedLandsWhereTheFileHoldsIt()
    {
        QFETCH(int, at);
        QFETCH(bool, bySave);
        TestInstall install(false);
        install.write(QStringLiteral("icselect.dat"), kSelection);
        Held me(sharedfiles::selection());
        Held them(sharedfiles::selection());
        them.chip(0)->insertChild(at, QStringLiteral("otpname"))->addChild(QStringLiteral("new.otp"));
        QVERIFY(them.save());
        if (bySave) {
            writeKey(me.chip(1), QStringLiteral("fileload"), QStringLiteral("mine.asm"));
            QVERIFY(me.save());
        } else {
            QVERIFY(takeFileChanges(me.tree, me.file));
        }
        QCOMPARE(me.tree.toBytes(), install.read(QStringLiteral("icselect.dat")));
        QCOMPARE(me.chip(0)->child(at)->text(), QStringLiteral("otpname"));
        QVERIFY(chipIsSelected(me.chip(0)));
        QCOMPARE(findSelectedChip(me.tree).chipNode, me.chip(0));
    }

    // A tree whose chips the user changed by hand (renamed one in the tree
    // store) cannot be merged by its keys: it is written whole. A command's
    // save does so only where that puts back nothing another program
    // changed since; else it is refused, naming the keys and the tree
    // store's Save Tree, and nothing is written. The tree store's own save
    // tells what the whole write puts back, and writes it.
    void aTreeWhoseChipsWereChangedByHandIsWrittenWhole_data()
    {
        QTest::addColumn<bool>("otherChanged");
        QTest::addColumn<bool>("store");
        QTest::newRow("nothing changed since, a command's save") << false << false;
        QTest::newRow("a key changed since, a command's save") << true << false;
        QTest::newRow("a key changed since, the tree store's save") << true << true;
    }
    void aTreeWhoseChipsWereChangedByHandIsWrittenWhole()
    {
        QFETCH(bool, otherChanged);
        QFETCH(bool, store);
        TestInstall install(false);
        install.write(QStringLiteral("icselect.dat"), kSelection);
        const QString path = install.path(QStringLiteral("icselect.dat"));
        Held me(sharedfiles::selection());
        Held them(sharedfiles::selection());
        if (otherChanged) {
            writeKey(them.chip(0), QStringLiteral("clock number"), QStringLiteral("9"));
            QVERIFY(them.save());
        }
        const QByteArray before = install.read(QStringLiteral("icselect.dat"));
        me.chip(1)->setText(QStringLiteral("kq02x"));
        StateChange change;
        change.addTree(me.tree, me.file, store ? StateChange::TreeSave::Store : StateChange::TreeSave::Merged);
        if (otherChanged && !store) {
            QVERIFY(!change.commit());
            QVERIFY2(change.message().contains(QStringLiteral("kf02: clock number 9"))
                    && change.message().contains(QStringLiteral("Save Tree")),
                qPrintable(change.message()));
            QCOMPARE(install.read(QStringLiteral("icselect.dat")), before);
            return;
        }
        QVERIFY(change.begin());
        QCOMPARE(change.undoneByWhole(), otherChanged ? QStringList{QStringLiteral("kf02: clock number 9")} : QStringList());
        QVERIFY(change.commit());
        QCOMPARE(install.read(QStringLiteral("icselect.dat")), me.tree.toBytes());
        QCOMPARE(keyOnDisk(path, 0, "clock number"), QStringLiteral("4"));
    }

    // The option tree's keys are a chip's options with their choices; the
    // status file's its seven numbered keys.
    void optionsAndStatusMergeByTheirKeys()
    {
        TestInstall install(false);
        install.write(QStringLiteral("opticselect.dat"), kOptions);
        Held me(sharedfiles::options());
        Held them(sharedfiles::options());
        markChoice(them.chip(0)->child(1), 1);
        QVERIFY(them.save());
        markChoice(me.chip(0)->child(0), 1);
        QVERIFY(me.save());
        QCOMPARE(markedOnDisk(install.path(QStringLiteral("opticselect.dat")), 0, 0), 1);
        QCOMPARE(markedOnDisk(install.path(QStringLiteral("opticselect.dat")), 0, 1), 1);

        install.write(QStringLiteral("systemstatus.dat"), kStatus);
        Held rig(sharedfiles::status());
        Held ide(sharedfiles::status());
        ide.tree.first()->child(0)->firstChild()->setText(QStringLiteral("1"));
        QVERIFY(ide.save());
        rig.tree.first()->child(4)->firstChild()->setText(QStringLiteral("800"));
        QVERIFY(rig.save());
        Tree status;
        QVERIFY(status.load(install.path(QStringLiteral("systemstatus.dat"))));
        QCOMPARE(status.first()->child(0)->firstChild()->text(), QStringLiteral("1"));
        QCOMPARE(status.first()->child(4)->firstChild()->text(), QStringLiteral("800"));
    }

    // What the file holds now cannot take this program's keys: nothing is
    // written, the message names the file and why, and this program's
    // change stays in memory for the caller to put back.
    void aFileThatCannotTakeTheKeysIsLeftAsItIs_data()
    {
        QTest::addColumn<QByteArray>("now");  // the file's bytes when the save comes
        QTest::addColumn<QString>("why");
        QTest::newRow("damaged") << QByteArray(kSelection).replace("kq02", QByteArray("kq\0" "02", 5))
                                 << "holds a NUL byte";
        QTest::newRow("cut inside a chip") << kSelection.left(kSelection.indexOf("\t\t\t\ta.rom"))
                                           << "holds 0 values, a key one";
        QTest::newRow("a chip added by another program")
            << QByteArray(kSelection).append("\t\tkw01\r\n\t\t\tselect\r\n\t\t\t\tfalse\r\n")
            << "another program changed its series or chips";
        QTest::newRow("gone") << QByteArray("<none>") << "file not found";
    }
    void aFileThatCannotTakeTheKeysIsLeftAsItIs()
    {
        QFETCH(QByteArray, now);
        QFETCH(QString, why);
        TestInstall install(false);
        install.write(QStringLiteral("icselect.dat"), kSelection);
        install.write(QStringLiteral("icselectend.dat"), kSelection);
        Held me(sharedfiles::selection());
        const QString path = install.path(QStringLiteral("icselect.dat"));
        if (now == "<none>")
            QVERIFY(QFile::remove(path));
        else
            install.write(QStringLiteral("icselect.dat"), now);
        writeKey(me.chip(0), QStringLiteral("clock number"), QStringLiteral("8"));
        StateChange change(QStringLiteral("The clock is not changed."));
        change.addTree(me.tree, me.file);
        change.addCopy(install.path(QStringLiteral("icselectend.dat")));
        QVERIFY(!change.commit());
        QVERIFY2(change.message().startsWith(path + QStringLiteral(": ")), qPrintable(change.message()));
        QVERIFY2(change.message().contains(why), qPrintable(change.message()));
        QVERIFY2(change.message().contains(install.path(QStringLiteral("icselectend.dat"))), qPrintable(change.message()));
        QVERIFY(change.message().endsWith(QStringLiteral("The clock is not changed.")));
        QCOMPARE(change.failedFile(), path);
        if (now != "<none>")
            QCOMPARE(install.read(QStringLiteral("icselect.dat")), now);
        QCOMPARE(install.read(QStringLiteral("icselectend.dat")), kSelection);
        QCOMPARE(keyValue(me.chip(0), QStringLiteral("clock number")), QStringLiteral("8"));
    }

    // A tree that was refused when it was read is written nowhere, and was
    // told by its reader: the change says nothing more.
    void aRefusedTreeIsNeverWrittenBack()
    {
        TestInstall install(false);
        const QByteArray cut = kSelection.left(kSelection.indexOf("\t\t\t\tb.asm"));
        install.write(QStringLiteral("icselect.dat"), cut);
        SharedStateTree tree;
        QVERIFY(!tree.load(install.path(QStringLiteral("icselect.dat")), treekinds::selection, nullptr));
        QVERIFY(tree.refusal().contains(QStringLiteral("the key \"fileload\" of the chip \"kq02\" holds 0 values")));
        tree.addTop(QStringLiteral("KORVAN ICE"));
        StateChange change;
        change.addTree(tree, sharedfiles::selection());
        QVERIFY(!change.commit());
        QVERIFY(change.toldByReader());
        QCOMPARE(install.read(QStringLiteral("icselect.dat")), cut);
    }

    // A change of three files (a file made with it, the tree, the tree's
    // copy) on a disk that fills at each of the new files in turn: none of
    // the files changes, and the one message names each of them and what
    // was not done; the keys the tree took from the file are put back.
    void aFullDiskAtAnyFileChangesNone()
    {
        for (int at = 1; at <= 3; ++at) {
            TestInstall install(false);
            install.write(QStringLiteral("icselect.dat"), kSelection);
            install.write(QStringLiteral("icselectend.dat"), kSelection);
            Held me(sharedfiles::selection());
            Held them(sharedfiles::selection());
            writeKey(them.chip(1), QStringLiteral("fileload"), QStringLiteral("theirs.asm"));
            QVERIFY(them.save(install.path(QStringLiteral("icselectend.dat"))));
            const QByteArray selection = install.read(QStringLiteral("icselect.dat"));
            const QByteArray copy = install.read(QStringLiteral("icselectend.dat"));

            writeKey(me.chip(0), QStringLiteral("body4load"), install.path(QStringLiteral("back.obj")));
            StateChange change(QStringLiteral("Generate And Put To System was not done."));
            change.addFile({install.path(QStringLiteral("back.obj")), "object\r\n"});
            change.addTree(me.tree, me.file);
            change.addCopy(install.path(QStringLiteral("icselectend.dat")));
            g_made = 0;
            g_fullFrom = at;
            setCrashHook(&fillAt);
            const bool saved = change.commit();
            setCrashHook(nullptr);
            g_full.reset();
            QVERIFY(!saved);
            QCOMPARE(install.read(QStringLiteral("icselect.dat")), selection);
            QCOMPARE(install.read(QStringLiteral("icselectend.dat")), copy);
            QVERIFY(!QFile::exists(install.path(QStringLiteral("back.obj"))));
            for (const char* name : {"back.obj", "icselect.dat", "icselectend.dat"})
                QVERIFY2(change.message().contains(install.path(QLatin1String(name))), qPrintable(change.message()));
            QVERIFY(change.message().endsWith(QStringLiteral("Generate And Put To System was not done.")));
            // The other program's key is not taken by a change that was
            // not saved; this program's own change is still there.
            QCOMPARE(keyValue(me.chip(1), QStringLiteral("fileload")), QStringLiteral("b.asm"));
            QCOMPARE(keyValue(me.chip(0), QStringLiteral("body4load")),
                QStringLiteral("c:\\Program Files\\KORVAN ICE\\back.obj"));
            // With room again the same change is saved whole.
            QVERIFY(change.commit());
            QCOMPARE(keyOnDisk(install.path(QStringLiteral("icselect.dat")), 1, "fileload"), QStringLiteral("theirs.asm"));
            QCOMPARE(install.read(QStringLiteral("back.obj")), QByteArray("object\r\n"));
        }
    }

    // The lock another program holds is waited for, then the change is
    // refused naming the lock file; nothing is written.
    void aLockHeldElsewhereRefusesTheChange()
    {
        TestInstall install(false);
        install.write(QStringLiteral("icselect.dat"), kSelection);
        Held me(sharedfiles::selection());
        // Another program of this user holds the lock (its file as the
        // programs make it).
        const int fd = ::open(QFile::encodeName(StateFilesLock::path()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        writeKey(me.chip(0), QStringLiteral("clock number"), QStringLiteral("8"));
        StateChange change;
        change.addTree(me.tree, me.file);
        QVERIFY(!change.commit());
        QVERIFY2(change.message().startsWith(StateFilesLock::path() + QStringLiteral(": another program")),
            qPrintable(change.message()));
        QCOMPARE(install.read(QStringLiteral("icselect.dat")), kSelection);
        ::close(fd);
        QVERIFY(change.commit());
        QCOMPARE(keyOnDisk(install.path(QStringLiteral("icselect.dat")), 0, "clock number"), QStringLiteral("8"));
    }

    // A lock file that is no lock of this user's programs is never taken
    // and never skipped: each change is refused, each time, naming the
    // lock file and what is at its name, and nothing is written; with the
    // name cleared the change saves. (A file of another user can be made
    // here only by root; one this user cannot open for writing, by any
    // user: root's own file with his override of file permissions
    // lowered.)
    void aLockFileNotThisUsersRefusesEveryChange_data()
    {
        QTest::addColumn<QString>("atName");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another user's file") << "other user" << "it belongs to another user (uid 65534)";
        QTest::newRow("a file this user cannot write") << "read-only"
                                                       << "it cannot be opened for writing (Permission denied)";
        QTest::newRow("a named pipe") << "fifo" << "a named pipe (FIFO), not a regular file";
        QTest::newRow("a folder") << "folder" << "a folder, not a file";
        QTest::newRow("a link") << "link" << "a symbolic link, which a lock is never taken through";
        QTest::newRow("a dangling link") << "dangling" << "a symbolic link, which a lock is never taken through";
    }
    void aLockFileNotThisUsersRefusesEveryChange()
    {
        QFETCH(QString, atName);
        QFETCH(QString, reason);
        if (atName == QLatin1String("other user") && ::geteuid() != 0)
            QSKIP("a file of another user can only be made by root");
        TestInstall install(false);
        install.write(QStringLiteral("icselect.dat"), kSelection);
        install.write(QStringLiteral("icselectend.dat"), kSelection);
        const QString lock = StateFilesLock::path();
        const QByteArray name = QFile::encodeName(lock);
        const QString victim = install.path(QStringLiteral("victim"));
        install.write(QStringLiteral("victim"), "kept");
        std::unique_ptr<test::FifoInPlace> fifo;
        if (atName == QLatin1String("other user")) {
            install.write(QFileInfo(lock).fileName(), QByteArray());
            QCOMPARE(::chmod(name.constData(), 0666), 0);
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        } else if (atName == QLatin1String("read-only")) {
            install.write(QFileInfo(lock).fileName(), QByteArray());
            QCOMPARE(::chmod(name.constData(), 0400), 0);
        } else if (atName == QLatin1String("fifo")) {
            fifo = std::make_unique<test::FifoInPlace>(lock);
        } else if (atName == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(lock));
        } else if (atName == QLatin1String("link")) {
            QVERIFY(QFile::link(victim, lock));
        } else {
            QVERIFY(QFile::link(install.path(QStringLiteral("gone")), lock));
        }
        const test::AsOrdinaryUser ordinary;
        Held me(sharedfiles::selection());
        writeKey(me.chip(0), QStringLiteral("clock number"), QStringLiteral("8"));
        for (int attempt = 0; attempt < 2; ++attempt) {
            StateChange change(QStringLiteral("The clock is not changed."));
            change.addTree(me.tree, me.file);
            change.addCopy(install.path(QStringLiteral("icselectend.dat")));
            QVERIFY(!change.commit());
            QVERIFY2(change.message().startsWith(lock + QStringLiteral(": ") + reason), qPrintable(change.message()));
            QVERIFY(change.message().endsWith(QStringLiteral("The clock is not changed.")));
            QCOMPARE(install.read(QStringLiteral("icselect.dat")), kSelection);
            QCOMPARE(install.read(QStringLiteral("icselectend.dat")), kSelection);
        }
        if (fifo)
            QVERIFY(!fifo->fired());
        QCOMPARE(install.read(QStringLiteral("victim")), QByteArray("kept"));
        // The name cleared (by the user), the lock is this user's again.
        if (atName == QLatin1String("folder"))
            QVERIFY(QDir().rmdir(lock));
        else
            QVERIFY(QFile::remove(lock));
        fifo.reset();
        StateChange change;
        change.addTree(me.tree, me.file);
        QVERIFY2(change.commit(), qPrintable(change.message()));
        QCOMPARE(keyOnDisk(install.path(QStringLiteral("icselect.dat")), 0, "clock number"), QStringLiteral("8"));
        struct stat st;
        QCOMPARE(::stat(name.constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(st.st_uid, ::geteuid());
    }

    // A lock file other users may open (as an older program left it) is
    // made anew, of this user alone: a hold another opener of the old one
    // keeps holds nothing of the new, and the change saves.
    void aLockFileOthersMayOpenIsMadeAnew()
    {
        TestInstall install(false);
        install.write(QStringLiteral("icselect.dat"), kSelection);
        const QByteArray name = QFile::encodeName(StateFilesLock::path());
        const int held = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(held >= 0);
        QCOMPARE(::fchmod(held, 0644), 0);
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        Held me(sharedfiles::selection());
        writeKey(me.chip(0), QStringLiteral("clock number"), QStringLiteral("8"));
        StateChange change;
        change.addTree(me.tree, me.file);
        QVERIFY2(change.commit(), qPrintable(change.message()));
        struct stat st;
        QCOMPARE(::stat(name.constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        ::close(held);
    }

    // Another local user who may read the installation folder and its
    // files (here: one who opened the folder) holds whatever he can: the
    // folder itself, every file he can open there. None of it is a lock of
    // this user's programs: a change saves at once, and both programs start
    // (their locks taken). (Only root can run a process as another user.)
    void anotherUserHoldsNothingOfTheInstallationsLocks()
    {
        if (::geteuid() != 0)
            QSKIP("only root can run a process as another user here; the locks' files are this user's alone "
                  "(mode 0600, checked by aLockFileNotThisUsersRefusesEveryChange)");
        TestInstall install(false);
        install.write(QStringLiteral("icselect.dat"), kSelection);
        // The programs' lock files as a run of them leaves them.
        {
            StateChange made;
            Held first(sharedfiles::selection());
            made.addTree(first.tree, first.file);
            QVERIFY(made.commit());
            for (const QString& lockName : {QStringLiteral(".emudesk.lock"), QStringLiteral(".rigdesk.lock")}) {
                FolderLock run;
                QCOMPARE(run.take(install.home(), lockName), FolderLock::Claim::Taken);
            }
        }
        const QByteArray home = QFile::encodeName(install.home());
        QCOMPARE(::chmod(home.constData(), 0755), 0);
        const auto restore = qScopeGuard([&home] { ::chmod(home.constData(), 0700); });
        const int folder = ::open(home.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folder >= 0);
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t other = ::fork();
        if (other == 0) {
            ::close(ready[0]);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            // What he holds: the folder, and every name he can open.
            QByteArray held;
            if (::flock(folder, LOCK_EX | LOCK_NB) == 0)
                held += "folder ";
            for (const char* file : {".korvan-state.lock", ".emudesk.lock", ".rigdesk.lock", "icselect.dat"}) {
                const int fd = ::openat(folder, file, O_RDONLY | O_CLOEXEC);
                if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                    held += QByteArray(file) + ' ';
            }
            held += '\n';
            if (::write(ready[1], held.constData(), size_t(held.size())) != held.size())
                ::_exit(3);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        ::close(folder);
        char said[256] = {};
        const ssize_t n = ::read(ready[0], said, sizeof said - 1);
        ::close(ready[0]);
        const auto end = qScopeGuard([other] { ::kill(other, SIGKILL), ::waitpid(other, nullptr, 0); });
        QVERIFY(n > 0);
        // He holds the folder and the one state file he could read, no lock.
        QCOMPARE(QByteArray(said), QByteArray("folder icselect.dat \n"));

        Held me(sharedfiles::selection());
        writeKey(me.chip(0), QStringLiteral("clock number"), QStringLiteral("9"));
        StateChange change;
        change.addTree(me.tree, me.file);
        QVERIFY2(change.commit(), qPrintable(change.message()));
        QCOMPARE(keyOnDisk(install.path(QStringLiteral("icselect.dat")), 0, "clock number"), QStringLiteral("9"));
        for (const QString& lockName : {QStringLiteral(".emudesk.lock"), QStringLiteral(".rigdesk.lock")}) {
            FolderLock start;
            QCOMPARE(start.take(install.home(), lockName), FolderLock::Claim::Taken);
            QCOMPARE(start.fileProblem(), QString());
        }
    }

    // A path inside the installation folder is written in the installation's
    // own form; others as they are.
    void pathKeysInTheInstallationsForm_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("relative");  // to the installation folder; "/..." an outside path as it is
        QTest::addColumn<QString>("written");
        QTest::newRow("object") << "body4load" << "SAMPLES/kf02/back.obj"
                                << "c:\\Program Files\\KORVAN ICE\\SAMPLES\\kf02\\back.obj";
        QTest::newRow("folder with its separator") << "filepath" << "SAMPLES/kf02/"
                                                   << "c:\\Program Files\\KORVAN ICE\\SAMPLES\\kf02\\";
        QTest::newRow("the folder itself") << "emulatorpath" << "" << "c:\\Program Files\\KORVAN ICE";
        QTest::newRow("outside") << "fileload" << "/elsewhere/x.asm" << "/elsewhere/x.asm";
        QTest::newRow("already its form") << "romname" << "c:\\Program Files\\KORVAN ICE\\a.rom"
                                          << "c:\\Program Files\\KORVAN ICE\\a.rom";
        QTest::newRow("no path key") << "clock number" << "SAMPLES/x" << "<home>/SAMPLES/x";
    }
    void pathKeysInTheInstallationsForm()
    {
        QFETCH(QString, key);
        QFETCH(QString, relative);
        QFETCH(QString, written);
        TestInstall install(false);
        const QString given = relative.startsWith(QLatin1Char('/')) || relative.startsWith(QLatin1String("c:"))
            ? relative
            : (relative.isEmpty() ? install.home() : install.path(relative));
        Tree tree;
        TreeNode* chip = tree.addTop(QStringLiteral("r"))->addChild(QStringLiteral("s"))->addChild(QStringLiteral("c"));
        writeKey(chip, key, given);
        QCOMPARE(keyValue(chip, key), QString(written).replace(QStringLiteral("<home>"), install.home()));
        // Read back in another folder, the path names that folder's file.
        if (written.startsWith(QLatin1String("c:")) && !relative.startsWith(QLatin1String("c:")))
            QCOMPARE(localPath(keyValue(chip, key)), QDir::cleanPath(given) + (relative.endsWith(QLatin1Char('/')) ? "/" : ""));
    }
};

KORVAN_TEST_MAIN(StateFilesTest)
#include "test_statefiles.moc"
