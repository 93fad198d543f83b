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
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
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

        install.write(QStringLiteral("systemstatus.dat"),
            "systemstatus\r\n\ticeopen\r\n\t\t0\r\n\tr1\r\n\t\t0\r\n\tr2\r\n\t\t0\r\n\tcomport\r\n\t\t1\r\n"
            "\twidth\r\n\t\t600\r\n\ttop\r\n\t\t10\r\n\tleft\r\n\t\t10\r\n");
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
        const int fd = ::open(QFile::encodeName(StateFilesLock::path()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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
