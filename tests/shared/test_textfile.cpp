#include "shared/forms/printjob.h"
#include "shared/crashpoint.h"
#include "shared/installfolder.h"
#include "shared/launcher.h"
#include "shared/prompter.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/oddfiles.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <cstddef>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvan;

class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    void linesAreBytesWithCrlfOrLf()
    {
        const QByteArray bytes("a\r\nb\n\xe9\xff\r\n\r\nlast");
        const QStringList lines = splitLines(bytes);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(2).toLatin1(), QByteArray("\xe9\xff"));
        QCOMPARE(lines.at(3), QString());
        QCOMPARE(lines.at(4), QStringLiteral("last"));
        QCOMPARE(joinLinesCrlf(lines), QByteArray("a\r\nb\r\n\xe9\xff\r\n\r\nlast\r\n"));
        QCOMPARE(splitLines(QByteArray("x\r\n")).size(), 1);
    }

    void lineReaderSplitsAsSplitLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The reader takes 64 KB a block: lines and line ends that straddle
        // a block's end, and the forms of the last line.
        const QByteArray block(64 * 1024 - 1, 'x');
        QTest::newRow("short") << QByteArray("a\r\nb\n\xe9\xff\r\n\r\nlast");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line end") << QByteArray("\n");
        QTest::newRow("CR at a block's end, LF after it") << block + "\r\nnext\r\n";
        QTest::newRow("LF at a block's end") << block + "\nnext";
        QTest::newRow("line over three blocks") << QByteArray(200000, 'y') + "\r\n" + block + "\r";
        QTest::newRow("CR without LF kept") << QByteArray("a\rb\r\n\r\r\nend\r");
        QByteArray many;
        for (int i = 0; i < 30000; ++i)
            many += QByteArray::number(i) + (i % 3 ? "\r\n" : "\n");
        QTest::newRow("many lines") << many;
    }

    void lineReaderSplitsAsSplitLines()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TEMPfalse.ASM"));
        QVERIFY(saveFileAtomic(path, text));
        QStringList lines;
        QVERIFY(readTextLines(path, lines));
        QCOMPARE(lines, splitLines(text));
        QString error;
        QVERIFY(!readTextLines(dir.filePath(QStringLiteral("missing.asm")), lines, &error));
        QVERIFY(error.contains(QStringLiteral("missing.asm")));
    }

    void pathsInEightBitText()
    {
        // A line that holds a path beyond one byte a character is written
        // with the path's file-system bytes, not with question marks; lines
        // read one character a byte keep their bytes.
        const QString path = QStringLiteral("/tmp/\u6D4B\u8BD5/demo.asm");
        const QByteArray written = joinLinesCrlf({QStringLiteral("file ") + path, QStringLiteral("\u00E9")});
        QCOMPARE(written, "file " + QFile::encodeName(path) + "\r\n\xE9\r\n");
        QCOMPARE(pathFromBytes(pathBytes(path)), path);
        QCOMPARE(pathFromBytes(QByteArray("caf\xE9")), QStringLiteral("caf\u00E9"));
        bool oneCharacterAByte = false;
        QCOMPARE(fromEightBit("/tmp/\xE6\xB5\x8B\xE8\xAF\x95", &oneCharacterAByte), QStringLiteral("/tmp/\u6D4B\u8BD5"));
        QVERIFY(!oneCharacterAByte);
        // A byte-order mark and a cut sequence stay bytes.
        QCOMPARE(fromEightBit("\xEF\xBB\xBFx", &oneCharacterAByte), QString::fromLatin1("\xEF\xBB\xBFx"));
        QVERIFY(oneCharacterAByte);
        QCOMPARE(fromEightBit("\xE6\xB5", &oneCharacterAByte), QString::fromLatin1("\xE6\xB5"));
        QVERIFY(oneCharacterAByte);
    }

    void interruptedSaveNeverLeavesAPartialFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("icselect.dat"));
        const QByteArray old("old tree\r\n");
        QVERIFY(saveFileAtomic(path, old));
        // A child process starts a long save and is killed in the middle of it.
        const pid_t child = ::fork();
        if (child == 0) {
            QByteArray big(256 * 1024 * 1024, 'x');
            QVERIFY(saveFileAtomic(path, big));
            ::_exit(0);
        }
        QVERIFY(child > 0);
        QThread::msleep(30);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        // Either the old file or the whole new one, never a part.
        QVERIFY(now == old || now.size() == 256 * 1024 * 1024);
    }

    void writeThatFailsKeepsOldFileAndIsReported_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("viaSaveFile");
        // Small files sit whole in the device's buffer until the commit; a
        // large one fails while it is written. A limit inside the file cuts
        // it, a limit of nothing refuses its first byte.
        QTest::newRow("small, no byte fits") << 100 << 0 << false;
        QTest::newRow("small, cut") << 100 << 40 << false;
        QTest::newRow("16 KB, cut") << 16384 << 5000 << false;
        QTest::newRow("large, cut") << 1000000 << 300000 << false;
        QTest::newRow("open save file, small") << 100 << 40 << true;
        QTest::newRow("open save file, large") << 1000000 << 300000 << true;
    }

    void writeThatFailsKeepsOldFileAndIsReported()
    {
        QFETCH(int, size);
        QFETCH(int, limit);
        QFETCH(bool, viaSaveFile);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("systemstatus.dat"));
        const QByteArray old("old status\r\n");
        QVERIFY(saveFileAtomic(path, old));
        const QByteArray now(size, 'n');
        QString error;
        bool saved = true;
        {
            test::WriteLimit full{rlim_t(limit)};
            QVERIFY(full.isSet());
            if (viaSaveFile) {
                // A writer that hands its text over in pieces and leaves the
                // check to the commit.
                SaveFile f(path);
                QVERIFY(f.create(&error));
                for (qsizetype at = 0; at < now.size(); at += 4096)
                    f.write(now.mid(at, 4096));
                saved = f.commit(&error);
            } else {
                saved = saveFileAtomic(path, now, &error);
            }
        }
        QVERIFY(!saved);
        QVERIFY2(error.startsWith(path + QStringLiteral(": ")), qPrintable(error));
        QVERIFY2(error.size() > path.size() + 2, qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        // No temporary file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("systemstatus.dat")});
        // With room again the same save goes through.
        QVERIFY(saveFileAtomic(path, now, &error));
        QCOMPARE(QFileInfo(path).size(), qint64(size));
    }

    void saveIntoMissingFolderFails()
    {
        QString error;
        QVERIFY(!saveFileAtomic(QStringLiteral("/nonexistent-folder/x.dat"), "x", &error));
        QVERIFY(error.contains(QStringLiteral("/nonexistent-folder/x.dat")));
    }

    // A name that is there but leads nowhere is told with the system's
    // reason, not as a missing file; a missing file stays "not found".
    void aLoopOfLinksIsNotAMissingFile()
    {
        test::TestInstall install(false);
        const QString a = install.path(QStringLiteral("icselect.dat"));
        const QString b = install.path(QStringLiteral("loop.dat"));
        QVERIFY(QFile::link(b, a));
        QVERIFY(QFile::link(a, b));
        const QString loop = QString::fromLocal8Bit(std::strerror(ELOOP));
        QByteArray bytes;
        QString error;
        QVERIFY(!readFileBytes(a, bytes, &error));
        QCOMPARE(error, a + QStringLiteral(": ") + loop);
        QVERIFY(!copyFileOverwrite(a, install.path(QStringLiteral("copy.dat")), &error));
        QCOMPARE(error, a + QStringLiteral(": ") + loop);
        QCOMPARE(unreachableReason(a), loop);
        QCOMPARE(prompts::fileNotFoundText(QStringLiteral("c:\\Program Files\\KORVAN ICE\\icselect.dat")),
            a + QStringLiteral("\n ") + loop + QStringLiteral(".\n please confirm.\n"));
        const QString none = install.path(QStringLiteral("none.dat"));
        QVERIFY(!readFileBytes(none, bytes, &error));
        QCOMPARE(error, none + QStringLiteral(": file not found"));
        QCOMPARE(unreachableReason(none), QString());
        QCOMPARE(prompts::fileNotFoundText(none), none + QStringLiteral("\n file not found.\n please confirm.\n"));
    }

    // Only a regular file is read, at once: a named pipe in a file's place
    // would hold the reader in its open until a writer came (a program
    // started on it hung for ever), a device would never end. Each is told
    // for what it is.
    void whatIsNoRegularFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "fifo" << "a named pipe (FIFO), not a regular file";
        QTest::newRow("character device") << "/dev/null" << "a character device, not a regular file";
        QTest::newRow("folder") << "folder" << "a folder, not a file";
    }

    void whatIsNoRegularFileIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        test::TestInstall install(false);
        const QString name = install.path(QStringLiteral("icselect.dat"));
        std::unique_ptr<test::FifoInPlace> fifo;
        if (kind == QLatin1String("fifo")) {
            fifo = std::make_unique<test::FifoInPlace>(name);
            QVERIFY(fifo->made());
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(name));
        } else {
            QVERIFY(QFile::link(kind, name));
        }
        QByteArray bytes;
        QStringList lines;
        Tree tree;
        tree.addTop(QStringLiteral("kept"));
        QString error;
        QVERIFY(!readFileBytes(name, bytes, &error));
        QCOMPARE(error, name + QStringLiteral(": ") + reason);
        error.clear();
        QVERIFY(!readTextLines(name, lines, &error));
        QCOMPARE(error, name + QStringLiteral(": ") + reason);
        error.clear();
        QVERIFY(!tree.load(name, &error));
        QCOMPARE(error, name + QStringLiteral(": ") + reason);
        QCOMPARE(tree.first()->text(), QStringLiteral("kept"));
        QVERIFY(!copyFileOverwrite(name, install.path(QStringLiteral("icselectcheck.dat")), &error));
        QVERIFY(!QFile::exists(install.path(QStringLiteral("icselectcheck.dat"))));
        QCOMPARE(notRegularReason(name), reason);
        const QString text = name + QStringLiteral("\n is ") + reason + QStringLiteral(".\n please confirm.\n");
        QCOMPARE(prompts::fileNotFoundText(QStringLiteral("c:\\Program Files\\KORVAN ICE\\icselect.dat")), text);
        // The box of a refused load names the file and what it is.
        ScriptedPrompter prompter;
        prompts::fileNotRead(prompter, QStringLiteral("c:\\Program Files\\Korvan ICE\\icselect.dat"), error);
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.last()->caption, QStringLiteral("open file not found"));
        QCOMPARE(prompter.last()->text, text);
        if (fifo)
            QVERIFY(!fifo->fired());
        // A regular file, and a link to one, is read as before.
        QVERIFY(saveFileAtomic(install.path(QStringLiteral("real.dat")), "root\r\n"));
        QVERIFY(QFile::link(install.path(QStringLiteral("real.dat")), install.path(QStringLiteral("link.dat"))));
        QVERIFY(readFileBytes(install.path(QStringLiteral("link.dat")), bytes));
        QCOMPARE(bytes, QByteArray("root\r\n"));
        QCOMPARE(notRegularReason(install.path(QStringLiteral("link.dat"))), QString());
        QCOMPARE(notRegularReason(install.path(QStringLiteral("none.dat"))), QString());
    }

    void copyAndStamp()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("icselect.dat"));
        const QString b = dir.filePath(QStringLiteral("icselectend.dat"));
        QVERIFY(saveFileAtomic(a, "one\r\n"));
        QVERIFY(copyFileOverwrite(a, b));
        // The copy made an hour ago: a copy made now shows a new stamp
        // whatever the clock's grain.
        {
            QFile old(b);
            QVERIFY(old.open(QIODevice::ReadWrite));
            QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        const QString stamp = fileStamp(b);
        QVERIFY(!stamp.isEmpty());
        QVERIFY(saveFileAtomic(a, "two\r\n"));
        QVERIFY(copyFileOverwrite(a, b));
        QFile f(b);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("two\r\n"));
        QVERIFY(fileStamp(b) != stamp);
        QCOMPARE(fileStamp(dir.filePath(QStringLiteral("none"))), QString());
        QVERIFY(!copyFileOverwrite(dir.filePath(QStringLiteral("none")), b));
    }
};

class InstallFolderTest : public QObject {
    Q_OBJECT
private slots:
    void mapsBothSpellingsAndCase()
    {
        test::TestInstall install(false);
        QDir().mkpath(install.path(QStringLiteral("TOUCH PAD/KP01")));
        const QString home = install.home();
        QCOMPARE(korvanHome(), home);
        QCOMPARE(localPath(QStringLiteral("c:\\Program Files\\KORVAN ICE\\icselect.dat")), home + "/icselect.dat");
        QCOMPARE(localPath(QStringLiteral("c:\\Program Files\\Korvan ICE\\icselect.dat")), home + "/icselect.dat");
        QCOMPARE(localPath(QStringLiteral("C:/PROGRAM FILES/korvan ice//icselect.dat")), home + "/icselect.dat");
        // A doubled backslash collapses; a component in another case is found.
        QCOMPARE(localPath(QStringLiteral("c:\\Program Files\\KORVAN ICE\\\\touch pad\\kp01\\default.cfg")),
            home + "/TOUCH PAD/KP01/default.cfg");
        QCOMPARE(localPath(QStringLiteral("c:\\Program Files\\KORVAN ICE\\TOUCH PAD\\")), home + "/TOUCH PAD/");
        QCOMPARE(installPath(QStringLiteral("systemstatus.dat")), home + "/systemstatus.dat");
        // Local paths stay as they are; a similar prefix is not the folder.
        QCOMPARE(localPath(home + "/x.asm"), home + "/x.asm");
        QVERIFY(!isInstallFolderPath(QStringLiteral("c:\\Program Files\\KORVAN ICE2\\x")));
    }

    void nameParts()
    {
        const QString p = QStringLiteral("c:\\work/sub\\demo.v1.asm");
        QCOMPARE(fileNamePart(p), QStringLiteral("demo.v1.asm"));
        QCOMPARE(folderPart(p), QStringLiteral("c:\\work/sub\\"));
        QCOMPARE(baseNamePart(p), QStringLiteral("demo.v1"));
        QCOMPARE(extensionPart(p), QStringLiteral(".asm"));
        QCOMPARE(extensionPart(QStringLiteral("c:\\a.b\\noext")), QString());
        QCOMPARE(pathComponents(p), QStringList({"c:", "work", "sub", "demo.v1.asm"}));
        // Files made beside a HEX or ROM file drop its extension, whatever its
        // length; a name without one is kept whole (never cut into the folder
        // above).
        QCOMPARE(withoutExtension(QStringLiteral("/p/chex/blink.hex")), QStringLiteral("/p/chex/blink"));
        QCOMPARE(withoutExtension(QStringLiteral("/p/chex/blink.ihex")), QStringLiteral("/p/chex/blink"));
        QCOMPARE(withoutExtension(QStringLiteral("/p/chex/blink.h")), QStringLiteral("/p/chex/blink"));
        QCOMPARE(withoutExtension(QStringLiteral("/p/chex/ab")), QStringLiteral("/p/chex/ab"));
        QCOMPARE(withoutExtension(QStringLiteral("c:\\p.v2\\ab")), QStringLiteral("c:\\p.v2\\ab"));
        QCOMPARE(withoutExtension(QStringLiteral("/p/.hex")), QStringLiteral("/p/.hex"));
    }

    // The installation-folder paths inside a text (a C compiler's listing
    // line) shown as local paths; the rest of the text as it is.
    void pathsInATextShownLocal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");  // "HOME" stands for the installation folder
        QTest::newRow("listing header") << "---  c:\\Program Files\\KORVAN ICE\\SAMPLES\\chex\\main.c  ------"
                                        << "---  HOME/SAMPLES/chex/main.c  ------";
        QTest::newRow("to the end, any case, slashes") << ";  module C:/program files/Korvan Ice\\TOUCH PAD\\a.c"
                                                       << ";  module HOME/TOUCH PAD/a.c";
        QTest::newRow("two paths, a tab and a quote") << "\"c:\\Program Files\\KORVAN ICE\\a.c\"\tc:\\Program Files\\KORVAN ICE\\b.c x"
                                                      << "\"HOME/a.c\"\tHOME/b.c x";
        QTest::newRow("no path") << "0003   F000  18 FF   START LDX #$FF" << "0003   F000  18 FF   START LDX #$FF";
        QTest::newRow("another folder") << "c:\\Program Files\\KORVAN ICE2\\x.c" << "c:\\Program Files\\KORVAN ICE2\\x.c";
    }
    void pathsInATextShownLocal()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        test::TestInstall install(false);
        QDir().mkpath(install.path(QStringLiteral("TOUCH PAD")));
        QCOMPARE(shownPathsIn(text), shown.replace(QStringLiteral("HOME"), install.home()));
    }
};

// The one writer and the one reader: no write through a link but at a path
// the user chose, a path a data file names only inside its folders, and only
// regular files read, a bounded one only up to its bound.
namespace {
// What a save does at its crash points, seen from inside the saving
// process: the start-up sweep of leftovers run there, as another program's
// start runs it meanwhile, on the new file made a day old (a save that
// stalled); or the new file taken away.
struct AtCrashPoints {
    static inline QString folder;
    static inline bool takeNewFile = false;
    static inline QStringList swept;     // what a sweep removed
    static inline QStringList seenAt;    // the points passed
    static void hook(CrashPoint point, const QByteArray& path)
    {
        if (point == CrashPoint::BusBound || !QFile::decodeName(path).startsWith(folder))
            return;
        seenAt << QString::number(int(point));
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            if (!isSaveLeftoverName(name))
                continue;
            const QByteArray temp = QFile::encodeName(folder + QLatin1Char('/') + name);
            if (takeNewFile && point == CrashPoint::SaveWritten) {
                ::unlink(temp.constData());
                continue;
            }
            const struct timespec when[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
            ::utimensat(AT_FDCWD, temp.constData(), when, AT_SYMLINK_NOFOLLOW);
        }
        swept << removeSaveLeftovers({folder});
    }
    AtCrashPoints(const QString& where, bool take)
    {
        folder = where;
        takeNewFile = take;
        swept.clear();
        seenAt.clear();
        setCrashHook(&AtCrashPoints::hook);
    }
    ~AtCrashPoints() { setCrashHook(nullptr); }
};
} // namespace

class FileLayerTest : public QObject {
    Q_OBJECT
private:
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

private slots:
    // Every writer refuses a link at the name: the file it points at keeps
    // its bytes, the link stays a link, the message names the link, and no
    // temporary file is left.
    void aLinkAtTheNameIsRefusedByEveryWriter_data()
    {
        QTest::addColumn<QString>("writer");
        for (const char* w : {"saveFileAtomic", "writeTextLines", "copyFileOverwrite", "Tree::save", "SaveFile",
                 "dangling link"})
            QTest::newRow(w) << w;
    }
    void aLinkAtTheNameIsRefusedByEveryWriter()
    {
        QFETCH(QString, writer);
        QTemporaryDir project;
        QTemporaryDir outside;
        const QString victim = outside.filePath(QStringLiteral("victim.txt"));
        const QByteArray kept("the user's own file\n");
        QVERIFY(saveFileAtomic(victim, kept));
        const QString name = project.filePath(QStringLiteral("kf02.rom"));
        const QString target = writer == QLatin1String("dangling link") ? outside.filePath(QStringLiteral("new.txt")) : victim;
        QVERIFY(QFile::link(target, name));
        const QString from = project.filePath(QStringLiteral("from.dat"));
        QVERIFY(saveFileAtomic(from, "copy\r\n"));
        QString error;
        bool saved = true;
        if (writer == QLatin1String("saveFileAtomic") || writer == QLatin1String("dangling link")) {
            saved = saveFileAtomic(name, "rom text\r\n", &error);
        } else if (writer == QLatin1String("writeTextLines")) {
            saved = writeTextLines(name, {QStringLiteral("rom text")}, &error);
        } else if (writer == QLatin1String("copyFileOverwrite")) {
            saved = copyFileOverwrite(from, name, &error);
        } else if (writer == QLatin1String("Tree::save")) {
            Tree tree;
            tree.addTop(QStringLiteral("root"));
            saved = tree.save(name, &error);
        } else {
            SaveFile f(name);
            saved = f.create(&error);
        }
        QVERIFY(!saved);
        QCOMPARE(error, name + QStringLiteral(": ") + kThroughLink);
        QCOMPARE(error, linkRefusal(name));
        QCOMPARE(bytesOf(victim), kept);
        QVERIFY(!QFile::exists(outside.filePath(QStringLiteral("new.txt"))));
        QVERIFY(QFileInfo(name).isSymLink());
        QCOMPARE(QDir(project.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
            QStringList({QStringLiteral("from.dat"), QStringLiteral("kf02.rom")}));
    }

    // The state files the programs share are written by their change alone:
    // every other writer of the file layer (a save, lines, a copy, a tree's
    // save, a save a piece at a time, files saved together, a scratch file
    // put in place, a removal, a path the user chose, one that leads there
    // through a link, the name in another case) is refused with the door's
    // reason, and the file keeps its bytes. The same names in another folder
    // are files like any other.
    void aSharedStateFileIsWrittenOnlyByItsChange_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("name");
        for (const char* name : {"icselect.dat", "icselectend.dat", "opticselect.dat", "systemstatus.dat", "ICSelect.DAT"})
            for (const char* w : {"saveFileAtomic", "writeTextLines", "copyFileOverwrite", "Tree::save", "SaveFile",
                     "saveFilesTogether", "ScratchFile", "removeFile", "chosen path", "chosen link"})
                QTest::newRow(qPrintable(QStringLiteral("%1 of %2").arg(QLatin1String(w), QLatin1String(name))))
                    << QString::fromLatin1(w) << QString::fromLatin1(name);
    }
    void aSharedStateFileIsWrittenOnlyByItsChange()
    {
        QFETCH(QString, writer);
        QFETCH(QString, name);
        test::TestInstall install(false);
        const QByteArray kept("ROOT\r\n\tA\r\n");
        install.write(name, kept);
        const QString path = install.path(name);
        const QString from = install.path(QStringLiteral("from.dat"));
        QVERIFY(saveFileAtomic(from, "copy\r\n"));
        const auto write = [&](const QString& at, QString& error) {
            if (writer == QLatin1String("saveFileAtomic"))
                return saveFileAtomic(at, "new\r\n", &error);
            if (writer == QLatin1String("writeTextLines"))
                return writeTextLines(at, {QStringLiteral("new")}, &error);
            if (writer == QLatin1String("copyFileOverwrite"))
                return copyFileOverwrite(from, at, &error);
            if (writer == QLatin1String("Tree::save")) {
                Tree tree;
                tree.addTop(QStringLiteral("new"));
                return tree.save(at, &error);
            }
            if (writer == QLatin1String("SaveFile")) {
                SaveFile f(at);
                return f.create(&error) && f.write("new\r\n") == 5 && f.commit(&error);
            }
            if (writer == QLatin1String("saveFilesTogether"))
                return saveFilesTogether({{from, "other\r\n"}, {at, "new\r\n"}}, &error);
            if (writer == QLatin1String("ScratchFile")) {
                ScratchFile f(at);
                return f.create(&error) && f.placeNew(&error);
            }
            if (writer == QLatin1String("removeFile"))
                return removeFile(at, &error);
            ScriptedPrompter prompter;
            QString chosen = at;
            if (writer == QLatin1String("chosen link")) {
                chosen = install.outsideFolder() + QStringLiteral("/link.dat");
                KORVAN_EXPECT(QFile::link(at, chosen));
            }
            prompter.answerFile(chosen);
            return saveFileAtomic(prompter.chooseSaveFile(QStringLiteral("Save As"), QString(), QString()), "new\r\n", &error);
        };
        QVERIFY(isSharedStateFile(path));
        QString error;
        QVERIFY(!write(path, error));
        QVERIFY2(error.endsWith(QStringLiteral(": ") + kStateFileDoor), qPrintable(error));
        QCOMPARE(install.read(name), kept);
        QCOMPARE(install.read(QStringLiteral("from.dat")), QByteArray("copy\r\n"));
        QCOMPARE(QDir(install.home()).entryList({QStringLiteral("*korvan-tmp*")}, QDir::Files | QDir::Hidden), QStringList());
        // Elsewhere the name is no shared state file.
        const QString elsewhere = install.outsideFolder() + QLatin1Char('/') + name;
        QVERIFY(saveFileAtomic(elsewhere, kept));
        QVERIFY(!isSharedStateFile(elsewhere));
        if (writer == QLatin1String("ScratchFile"))
            QVERIFY(QFile::remove(elsewhere)); // a scratch file takes only a name where no file is
        if (writer != QLatin1String("chosen link"))
            QVERIFY2(write(elsewhere, error), qPrintable(error));
    }

    // A link put at the name after the save looked (while it writes) is
    // replaced by the saved file: nothing is written where it points.
    void aLinkMadeWhileSavingIsReplacedNotFollowed()
    {
        QTemporaryDir project;
        QTemporaryDir outside;
        const QString victim = outside.filePath(QStringLiteral("victim.txt"));
        QVERIFY(saveFileAtomic(victim, "kept\n"));
        const QString name = project.filePath(QStringLiteral("TEMP.LIST"));
        SaveFile f(name);
        QString error;
        QVERIFY(f.create(&error));
        f.write("listing\r\n");
        QVERIFY(QFile::link(victim, name));
        QVERIFY2(f.commit(&error), qPrintable(error));
        QVERIFY(!QFileInfo(name).isSymLink());
        QCOMPARE(bytesOf(name), QByteArray("listing\r\n"));
        QCOMPARE(bytesOf(victim), QByteArray("kept\n"));
    }

    // Only a path the user picked in a save dialog is written where its link
    // points: the link stays, the file it leads to gets the bytes.
    void aPathTheUserChoseFollowsItsLink()
    {
        QTemporaryDir project;
        QTemporaryDir outside;
        const QString real = outside.filePath(QStringLiteral("real.asm"));
        QVERIFY(saveFileAtomic(real, "old\r\n"));
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
        const QString name = project.filePath(QStringLiteral("prog.asm"));
        QVERIFY(QFile::link(real, name));
        ScriptedPrompter prompter;
        prompter.answerFile(name);
        const ChosenPath chosen = prompter.chooseSaveFile(QStringLiteral("Save As"), project.path(), QString());
        QCOMPARE(chosen.path(), name);
        QString error;
        QVERIFY2(saveFileAtomic(chosen, "new\r\n", &error), qPrintable(error));
        QVERIFY(QFileInfo(name).isSymLink());
        QCOMPARE(bytesOf(real), QByteArray("new\r\n"));
        QCOMPARE(QFile::permissions(real) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        // A chosen name typed without its extension gets it, and a file there
        // is replaced only after a Yes.
        prompter.answerFile(project.filePath(QStringLiteral("prog")));
        prompter.answerButton(Prompter::No);
        QVERIFY(prompter.chooseSaveFile(QString(), project.path(), QString(), QStringLiteral("asm")).isEmpty());
        prompter.answerFile(project.filePath(QStringLiteral("other")));
        QCOMPARE(prompter.chooseSaveFile(QString(), project.path(), QString(), QStringLiteral("asm")).path(),
            project.filePath(QStringLiteral("other.asm")));
        // The file a print dialog chose follows its link the same way.
        const QString pdf = project.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("printed.pdf")), pdf));
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(printWhole(printer, prompter, [](QPrinter& p) {
            QPainter painter;
            if (!painter.begin(&p))
                return false;
            painter.drawText(QPointF(20, 20), QStringLiteral("sheet"));
            return painter.end();
        }));
        QVERIFY(bytesOf(outside.filePath(QStringLiteral("printed.pdf"))).startsWith("%PDF"));
        QVERIFY(QFileInfo(pdf).isSymLink());
        QCOMPARE(printer.outputFileName(), pdf);
    }

    // A save keeps the permissions of the file it replaces; a copy takes its
    // source's (a copied program stays runnable); no save writes over what
    // is no regular file.
    void permissionsAndWhatIsNoFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("icselect.dat"));
        QVERIFY(saveFileAtomic(path, "one\r\n"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(saveFileAtomic(path, "two\r\n"));
        QCOMPARE(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        const QString tool = dir.filePath(QStringLiteral("TASM.EXE"));
        QVERIFY(saveFileAtomic(tool, "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString copy = dir.filePath(QStringLiteral("copy.exe"));
        QVERIFY(saveFileAtomic(copy, "old\n"));
        QVERIFY(copyFileOverwrite(tool, copy));
        QVERIFY(QFileInfo(copy).isExecutable());
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("folder.dat"))));
        QString error;
        QVERIFY(!saveFileAtomic(dir.filePath(QStringLiteral("folder.dat")), "x", &error));
        QCOMPARE(error, dir.filePath(QStringLiteral("folder.dat")) + QStringLiteral(": a folder, not a file"));
        test::FifoInPlace fifo(dir.filePath(QStringLiteral("pipe.dat")));
        QVERIFY(fifo.made());
        QVERIFY(!writeTextLines(dir.filePath(QStringLiteral("pipe.dat")), {QStringLiteral("x")}, &error));
        QVERIFY(error.endsWith(QStringLiteral("a named pipe (FIFO), not a regular file")));
        QVERIFY(!fifo.fired());
    }

    // A scratch file for a writer that opens by name is put only where no
    // file is yet: never over a file or a link that is there.
    void aScratchFileIsPlacedOnlyWhereNoFileIs()
    {
        QTemporaryDir dir;
        QTemporaryDir outside;
        const QString victim = outside.filePath(QStringLiteral("victim.DB"));
        QVERIFY(saveFileAtomic(victim, "kept"));
        const QString table = dir.filePath(QStringLiteral("sfr.DB"));
        QString error;
        {
            ScratchFile scratch(table);
            QVERIFY(scratch.create(&error));
            scratch.device().write("rows");
            QVERIFY2(scratch.placeNew(&error), qPrintable(error));
        }
        QCOMPARE(bytesOf(table), QByteArray("rows"));
        const QString linked = dir.filePath(QStringLiteral("linked.DB"));
        QVERIFY(QFile::link(victim, linked));
        {
            ScratchFile scratch(linked);
            QVERIFY(scratch.create(&error));
            scratch.device().write("rows");
            QVERIFY(!scratch.placeNew(&error));
        }
        QCOMPARE(bytesOf(victim), QByteArray("kept"));
        QCOMPARE(databaseRefusal(linked), linked + QStringLiteral(": ") + kThroughLink);
        QCOMPARE(databaseRefusal(table), QString());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
            QStringList({QStringLiteral("linked.DB"), QStringLiteral("sfr.DB")}));
    }

    // A save killed half-way leaves its temporary file beside the target.
    // The sweep a program runs at its start removes exactly those: names of
    // the writers' own pattern, that no save holds, written a while ago.
    // A user's file that merely looks alike, a link, a folder, a fresh file
    // and the file of a save under way stay, and so does every file below.
    void leftoversOfKilledSavesAndNothingElseAreRemoved()
    {
        QTemporaryDir dir;
        QTemporaryDir outside;
        const auto at = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
        const QString path = at("icselect.dat");
        QVERIFY(saveFileAtomic(path, "old tree\r\n"));
        // What the file layer itself leaves: a child process killed in the
        // middle of a long save.
        const pid_t child = ::fork();
        if (child == 0) {
            QByteArray big(128 * 1024 * 1024, 'x');
            // Killed before it ends: no result to look at.
            (void)saveFileAtomic(path, big);
            ::_exit(0);
        }
        QVERIFY(child > 0);
        QStringList names;
        for (int i = 0; i < 2000 && names.size() < 2; ++i) {
            QThread::msleep(5);
            names = QDir(dir.path()).entryList(QDir::Files);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        names = QDir(dir.path()).entryList(QDir::Files);
        names.removeAll(QStringLiteral("icselect.dat"));
        QCOMPARE(names.size(), 1);
        const QString killed = names.first();
        QVERIFY2(killed.startsWith(QStringLiteral("icselect.dat") + QLatin1String(kSaveTempTag)), qPrintable(killed));
        QVERIFY(isSaveLeftoverName(killed));

        // A save under way: a listing written a piece at a time.
        SaveFile busy(at("kf02.list"));
        QString error;
        QVERIFY(busy.create(&error));
        QVERIFY(busy.write("first half\r\n") > 0);
        QStringList now = QDir(dir.path()).entryList(QDir::Files);
        now.removeAll(QStringLiteral("icselect.dat"));
        now.removeAll(killed);
        QCOMPARE(now.size(), 1);
        const QString busyTemp = now.first();
        QVERIFY(isSaveLeftoverName(busyTemp));
        // The database's scratch file and its journal, left by a killed
        // first start.
        const QStringList dead = {QStringLiteral("tracenew.db.korvan-tmp-Qq12Ww"),
            QStringLiteral("tracenew.db.korvan-tmp-Qq12Ww-journal"), QStringLiteral("kf02.asm.korvan-tmp-0aZ9bY")};
        // What a user may have that looks alike.
        const QStringList user = {QStringLiteral("kf02.asm.backup"), QStringLiteral("kf02.asm.Ab12Cd"),
            QStringLiteral("kf02.asm.korvan-tmp-Ab12C"), QStringLiteral("kf02.asm.korvan-tmp-Ab12Cde"),
            QStringLiteral("kf02.asm.korvan-tmp-Ab 2Cd"), QStringLiteral("kf02.asm.korvan-tmp-Ab12C\u00e9"),
            QStringLiteral(".korvan-tmp-Ab12Cd"), QStringLiteral("kf02.asm.korvan-tmp-Ab12Cd.txt"),
            QStringLiteral("kf02.asm.korvan-tmp-Ab12Cd-journal.old")};
        for (const QString& name : dead + user)
            QVERIFY(saveFileAtomic(dir.filePath(name), "bytes"));
        // A link and a folder of the pattern, and a leftover in a folder
        // below: none is taken.
        QVERIFY(saveFileAtomic(outside.filePath(QStringLiteral("victim")), "kept"));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("victim")), at("memorya.db.korvan-tmp-Ln12Ks")));
        QVERIFY(QDir().mkdir(at("a.dat.korvan-tmp-Fo12Ld")));
        QVERIFY(QDir().mkdir(at("sub")));
        QVERIFY(saveFileAtomic(at("sub/a.dat.korvan-tmp-Su12Bb"), "below"));
        // Everything written an hour ago but one fresh leftover.
        const auto age = [](const QString& file, qint64 seconds) {
            const struct timespec when[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
            return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), when, AT_SYMLINK_NOFOLLOW) == 0;
        };
        for (const QString& name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            QVERIFY2(age(dir.filePath(name), 3600), qPrintable(name));
        QVERIFY(age(at("sub/a.dat.korvan-tmp-Su12Bb"), 3600));
        QVERIFY(saveFileAtomic(at("icwinpos.dat.korvan-tmp-Nw12Nw"), "fresh"));
        QVERIFY(age(at("icwinpos.dat.korvan-tmp-Nw12Nw"), kSaveLeftoverAgeSeconds - 5));

        QStringList removed = removeSaveLeftovers({dir.path(), dir.path() + QStringLiteral("/"), QString(),
            outside.filePath(QStringLiteral("missing"))});
        removed.sort();
        QStringList expected;
        for (const QString& name : dead + QStringList{killed})
            expected << QDir::cleanPath(dir.filePath(name));
        expected.sort();
        QCOMPARE(removed, expected);
        for (const QString& name : user + QStringList{QStringLiteral("icselect.dat"), busyTemp,
                 QStringLiteral("icwinpos.dat.korvan-tmp-Nw12Nw"), QStringLiteral("sub/a.dat.korvan-tmp-Su12Bb")})
            QVERIFY2(QFileInfo::exists(dir.filePath(name)), qPrintable(name));
        QVERIFY(QFileInfo(at("memorya.db.korvan-tmp-Ln12Ks")).isSymLink());
        QCOMPARE(bytesOf(outside.filePath(QStringLiteral("victim"))), QByteArray("kept"));
        QVERIFY(QFileInfo(at("a.dat.korvan-tmp-Fo12Ld")).isDir());
        QCOMPARE(bytesOf(path), QByteArray("old tree\r\n"));
        // The save under way ends as if nothing had happened.
        QVERIFY(busy.write("second half\r\n") > 0);
        QVERIFY2(busy.commit(&error), qPrintable(error));
        QCOMPARE(bytesOf(at("kf02.list")), QByteArray("first half\r\nsecond half\r\n"));
        QVERIFY(!QFileInfo::exists(dir.filePath(busyTemp)));
    }

    // Every kind of save holds its new file (its lock) until the file has
    // its name: another program's start-up sweep of leftovers, run while
    // the save stalls a day after its bytes are written or just after the
    // rename, takes nothing, and the save ends whole. (The lock ended
    // before the rename: a stalled save lost its file to the sweep and
    // failed.) A new file taken all the same is told as such.
    void aSaveHoldsItsNewFileUntilItHasItsName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("taken");
        for (const char* kind : {"whole", "in pieces", "scratch, a new file", "scratch, the user's choice"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, stalled").arg(QLatin1String(kind)))) << kind << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, new file taken").arg(QLatin1String(kind)))) << kind << true;
        }
    }
    void aSaveHoldsItsNewFileUntilItHasItsName()
    {
        QFETCH(QString, kind);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("kf02.asm"));
        const bool scratch = kind.startsWith(QLatin1String("scratch"));
        if (!scratch || kind.contains(QLatin1String("choice")))
            QVERIFY(saveFileAtomic(target, "old\r\n"));
        const QByteArray before = scratch && !kind.contains(QLatin1String("choice")) ? QByteArray() : QByteArray("old\r\n");
        ScriptedPrompter prompter;
        prompter.answerFile(target);
        if (QFileInfo::exists(target))
            prompter.answerButton(Prompter::Yes);   // replace the file there
        const ChosenPath chosen = prompter.chooseSaveFile(QStringLiteral("Save As"), dir.path(), QString());
        QCOMPARE(chosen.path(), target);
        QString error;
        bool saved = false;
        {
            const AtCrashPoints points(dir.path(), taken);
            if (kind == QLatin1String("whole")) {
                saved = saveFileAtomic(target, "new\r\n", &error);
            } else if (kind == QLatin1String("in pieces")) {
                SaveFile file(target);
                saved = file.create(&error) && file.write("new\r\n") == 5 && file.commit(&error);
            } else {
                const bool choice = kind.contains(QLatin1String("choice"));
                const auto file = choice ? std::make_unique<ScratchFile>(chosen) : std::make_unique<ScratchFile>(target);
                saved = file->create(&error) && file->device().write("new\r\n") == 5
                    && (choice ? file->place(&error) : file->placeNew(&error));
            }
            QCOMPARE(AtCrashPoints::seenAt.size(), taken ? 2 : 3);
            QVERIFY2(AtCrashPoints::swept.isEmpty(), qPrintable(AtCrashPoints::swept.join(QLatin1Char(' '))));
        }
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QStringLiteral("kf02.asm")}.mid(0, QFileInfo::exists(target) ? 1 : 0));
        if (!taken) {
            QVERIFY2(saved, qPrintable(error));
            QCOMPARE(bytesOf(target), QByteArray("new\r\n"));
            return;
        }
        QVERIFY(!saved);
        QVERIFY2(error.startsWith(target + QStringLiteral(": its new file kf02.asm.korvan-tmp-"))
                && error.endsWith(QStringLiteral(" was gone before it could take the name (another program removed "
                                                 "it, or its folder was moved): nothing was saved, and the file is as "
                                                 "it was")),
            qPrintable(error));
        if (before.isEmpty())
            QVERIFY(!QFileInfo::exists(target));
        else
            QCOMPARE(bytesOf(target), before);
    }

    // A remove leaves nothing at the name and never reaches through it: a
    // link goes itself, what it leads to stays; a folder is refused.
    void removeLeavesNothingAtTheName()
    {
        QTemporaryDir dir;
        QTemporaryDir outside;
        const QString victim = outside.filePath(QStringLiteral("victim.txt"));
        QVERIFY(saveFileAtomic(victim, "kept"));
        const QString file = dir.filePath(QStringLiteral("temp.asm"));
        const QString link = dir.filePath(QStringLiteral("temp.lst"));
        const QString folder = dir.filePath(QStringLiteral("temp.obj"));
        QVERIFY(saveFileAtomic(file, "x"));
        QVERIFY(QFile::link(victim, link));
        QVERIFY(QDir().mkdir(folder));
        QString error;
        QVERIFY(removeFile(file, &error));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(removeFile(file, &error));
        QVERIFY(removeFile(dir.filePath(QStringLiteral("none/deeper.txt")), &error));
        QVERIFY(removeFile(link, &error));
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(bytesOf(victim), QByteArray("kept"));
        QVERIFY(!removeFile(folder, &error));
        QCOMPARE(error, folder + QStringLiteral(": not removed: a folder, not a file"));
        QVERIFY(QFileInfo(folder).isDir());
    }

    // A program's lock on a folder is held by one claim at a time, another
    // process's or this one's, until its holder lets it go; a folder that is
    // not there cannot be told about. Its files are this user's alone.
    void aFolderIsHeldByOneClaim()
    {
        QTemporaryDir dir;
        const QString name = QStringLiteral(".rigdesk.lock");
        std::optional<FolderLock> first;
        first.emplace();
        QCOMPARE(first->take(dir.path(), name), FolderLock::Claim::Taken);
        QCOMPARE(first->take(dir.path(), name), FolderLock::Claim::Taken);
        FolderLock second;
        QCOMPARE(second.take(dir.path(), name), FolderLock::Claim::HeldElsewhere);
        // Another process.
        const pid_t child = ::fork();
        if (child == 0) {
            FolderLock other;
            ::_exit(other.take(dir.path(), name) == FolderLock::Claim::HeldElsewhere ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Both lock files: of this user, and no other user's to open.
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(dir.filePath(name)).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        const QStringList own = QDir(privateLockFolder()).entryList({QStringLiteral("*") + name}, QDir::Files | QDir::Hidden);
        QVERIFY2(!own.isEmpty(), qPrintable(privateLockFolder()));
        QCOMPARE(QFileInfo(privateLockFolder()).permissions() & 0x0077, QFileDevice::Permissions());
        first.reset();
        QCOMPARE(second.take(dir.path(), name), FolderLock::Claim::Taken);
        FolderLock missing;
        QCOMPARE(missing.take(dir.filePath(QStringLiteral("none")), name), FolderLock::Claim::CannotTell);
    }

    // A program's lock in a folder (the IDE's in its installation folder):
    // one holder at a time, in this process or another, until it lets go;
    // apart from another program's lock on the same folder. Where the lock
    // file cannot be made (a read-only folder) or what is at its name is no
    // lock file of this user (a link, a dangling link, a folder, a named
    // pipe, another user's file, each left as it is), the claim is still
    // taken, by the user's private lock, and says why its file is not
    // there: a second claim, also through another path to the folder, is
    // still refused.
    void aProgramsLockInAFolder_data()
    {
        QTest::addColumn<QString>("atName");   // "", "link", "dangling", "folder", "fifo", "read-only", "other user"
        QTest::addColumn<QString>("problem");  // what fileProblem() ends with; empty: none
        QTest::newRow("nothing there yet") << "" << "";
        QTest::newRow("a link") << "link" << "a symbolic link, which a lock is never taken through";
        QTest::newRow("a dangling link") << "dangling" << "a symbolic link, which a lock is never taken through";
        QTest::newRow("a folder") << "folder" << "a folder, not a file";
        QTest::newRow("a named pipe") << "fifo" << "a named pipe (FIFO), not a regular file";
        QTest::newRow("a read-only folder") << "read-only" << "Permission denied";
        QTest::newRow("another user's file")
            << "other user"
            << "it belongs to another user (uid 65534), whose programs could hold it: only this user's lock is taken "
               "(remove the file, and it is made anew)";
    }
    void aProgramsLockInAFolder()
    {
        QFETCH(QString, atName);
        QFETCH(QString, problem);
        if (atName == QLatin1String("other user") && ::geteuid() != 0)
            QSKIP("a file of another user can only be made by root");
        QTemporaryDir dir;
        const QString name = QStringLiteral(".emudesk.lock");
        const QString path = dir.filePath(name);
        const QString victim = dir.filePath(QStringLiteral("victim.txt"));
        QVERIFY(saveFileAtomic(victim, "kept"));
        std::unique_ptr<test::FifoInPlace> fifo;
        if (atName == QLatin1String("link"))
            QVERIFY(QFile::link(victim, path));
        else if (atName == QLatin1String("dangling"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
        else if (atName == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (atName == QLatin1String("fifo"))
            fifo = std::make_unique<test::FifoInPlace>(path);
        else if (atName == QLatin1String("other user"))
            QVERIFY(saveFileAtomic(path, QByteArray()) && ::chmod(QFile::encodeName(path).constData(), 0666) == 0
                && ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        const QByteArray folderName = QFile::encodeName(dir.path());
        if (atName == QLatin1String("read-only"))
            QCOMPARE(::chmod(folderName.constData(), 0555), 0);
        const auto writable = qScopeGuard([&folderName] { ::chmod(folderName.constData(), 0700); });
        const test::AsOrdinaryUser ordinary;

        std::optional<FolderLock> first;
        first.emplace();
        QCOMPARE(first->take(dir.path(), name), FolderLock::Claim::Taken);
        QCOMPARE(first->take(dir.path(), name), FolderLock::Claim::Taken);
        if (problem.isEmpty()) {
            QVERIFY(first->fileProblem().isEmpty());
            QVERIFY(QFileInfo(path).isFile());
            QCOMPARE(QFileInfo(path).size(), 0);
        } else {
            QCOMPARE(first->fileProblem(), path + QStringLiteral(": ") + problem);
            if (fifo)
                QVERIFY(!fifo->fired());
            QCOMPARE(bytesOf(victim), QByteArray("kept"));
            QCOMPARE(QFileInfo(path).isSymLink(), atName == QLatin1String("link") || atName == QLatin1String("dangling"));
            QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), atName != QLatin1String("read-only"));
        }
        FolderLock second;
        QCOMPARE(second.take(dir.path(), name), FolderLock::Claim::HeldElsewhere);
        // The same folder through a link to it.
        QTemporaryDir other;
        const QString viaLink = other.filePath(QStringLiteral("the same folder"));
        QVERIFY(QFile::link(dir.path(), viaLink));
        FolderLock third;
        QCOMPARE(third.take(viaLink, name), FolderLock::Claim::HeldElsewhere);
        // Another program's lock is another one (where its file can be made).
        if (atName != QLatin1String("read-only")) {
            FolderLock programmer;
            QCOMPARE(programmer.take(dir.path(), QStringLiteral(".rigdesk.lock")), FolderLock::Claim::Taken);
        }
        const pid_t child = ::fork();
        if (child == 0) {
            FolderLock another;
            ::_exit(another.take(dir.path(), name) == FolderLock::Claim::HeldElsewhere ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        first.reset();
        QCOMPARE(second.take(dir.path(), name), FolderLock::Claim::Taken);
        QCOMPARE(second.fileProblem().isEmpty(), problem.isEmpty());
    }

    // The user's private folder of locks is his alone: one made in its place
    // by another user, or one other users may open, is no place for his
    // locks (any lock in it could be held by another). The lock file in the
    // installation folder then holds the folder as ever: the start goes on
    // without a word, and a second one is still refused. Where no lock file
    // can be made there either (a read-only folder), the claim cannot be
    // taken, and says why of both.
    void aPrivateFolderNotThisUsersAlone_data()
    {
        QTest::addColumn<bool>("otherUser");   // else this user's, open to others
        QTest::newRow("a folder of another user") << true;
        QTest::newRow("a folder others may open") << false;
    }
    void aPrivateFolderNotThisUsersAlone()
    {
        QFETCH(bool, otherUser);
        if (otherUser && ::geteuid() != 0)
            QSKIP("only root can make a folder of another user here (the other row makes one others may open)");
        test::TestInstall install(false);
        const QString home = QFileInfo(install.home()).absoluteFilePath();
        const QString lockName = QStringLiteral(".emudesk.lock");
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QVERIFY(!runtime.isEmpty());
        const QString locks = runtime + QStringLiteral("/korvan-ice-locks");
        QDir(locks).removeRecursively();
        QVERIFY(QDir().mkdir(locks));
        const QByteArray lockFolder = QFile::encodeName(locks);
        QCOMPARE(::chmod(lockFolder.constData(), otherUser ? 0700 : 0777), 0);
        if (otherUser)
            QCOMPARE(::chown(lockFolder.constData(), 65534, 65534), 0);
        const auto mine = qScopeGuard([&locks] { QDir(locks).removeRecursively(); });
        QString why;
        QCOMPARE(privateLockFolder(&why), QString());
        QVERIFY2(why.startsWith(locks + QStringLiteral(": not a private folder of this user")), qPrintable(why));

        // The start goes on: nothing runs, nothing is told.
        ScriptedPrompter prompter;
        std::optional<FolderLock> first;
        first.emplace();
        QVERIFY(!refuseSecondStart(prompter, *first,
            {QStringLiteral("no program of this caption"), QStringLiteral("The ICE window"), QStringLiteral("ICE window"),
             lockName}));
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
        QVERIFY(first->fileProblem().isEmpty());
        // A second start of this user is still refused, by the lock file.
        FolderLock second;
        QCOMPARE(second.take(home, lockName), FolderLock::Claim::HeldElsewhere);
        first.reset();
        // Nothing was made in the folder another may open.
        QCOMPARE(QDir(locks).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

        // Without a lock file the folder cannot be held either way.
        QVERIFY(QFile::remove(home + QLatin1Char('/') + lockName));
        const QByteArray folderName = QFile::encodeName(home);
        QCOMPARE(::chmod(folderName.constData(), 0555), 0);
        const auto writable = qScopeGuard([&folderName] { ::chmod(folderName.constData(), 0700); });
        const test::AsOrdinaryUser ordinary;
        FolderLock readOnly;
        QCOMPARE(readOnly.take(home, lockName), FolderLock::Claim::CannotTell);
        QVERIFY2(readOnly.why().contains(QStringLiteral("Permission denied"))
                && readOnly.why().contains(locks + QStringLiteral(": not a private folder of this user")),
            qPrintable(readOnly.why()));
    }

    // A folder that is not there cannot be locked either way: why says so.
    void aMissingFolderCannotBeLocked()
    {
        QTemporaryDir dir;
        const QString none = dir.filePath(QStringLiteral("none"));
        FolderLock missing;
        QCOMPARE(missing.take(none, QStringLiteral(".emudesk.lock")), FolderLock::Claim::CannotTell);
        QVERIFY2(missing.why().contains(QStringLiteral("No such file or directory")), qPrintable(missing.why()));
        QVERIFY(!QFileInfo::exists(none));
    }

    // A path from a data file is written only inside the installation folder
    // or a project folder, judged once its folder's links and ".." are
    // resolved; any other place is refused with a message naming the key and
    // the path, and nothing there is touched.
    void dataPathsStayInTheirFolders_data()
    {
        QTest::addColumn<QString>("path");     // {home}, {project}, {out}
        QTest::addColumn<bool>("written");
        QTest::newRow("installation, Windows form") << R"(c:\Program Files\KORVAN ICE\SAMPLES\x.dat)" << true;
        QTest::newRow("installation, local") << "{home}/x.dat" << true;
        QTest::newRow("project folder") << "{project}/blinkcfilenametree.dat" << true;
        QTest::newRow("project subfolder") << "{project}/sub/x.dat" << true;
        QTest::newRow("outside") << "{out}/notes.txt" << false;
        QTest::newRow("leaving by ..") << R"(c:\Program Files\KORVAN ICE\..\out\notes.txt)" << false;
        QTest::newRow("a folder link leading out") << "{home}/SAMPLES/away/notes.txt" << false;
        QTest::newRow("a name that is ..") << "{home}/SAMPLES/.." << false;
    }
    void dataPathsStayInTheirFolders()
    {
        QFETCH(QString, path);
        QFETCH(bool, written);
        test::TestInstall install(false);
        const QString home = install.home();
        const QString out = QFileInfo(home).absolutePath() + QStringLiteral("/out");
        const QString project = QFileInfo(home).absolutePath() + QStringLiteral("/project");
        QVERIFY(QDir().mkpath(home + QStringLiteral("/SAMPLES")));
        QVERIFY(QDir().mkpath(project + QStringLiteral("/sub")));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(QFile::link(out, home + QStringLiteral("/SAMPLES/away")));
        const QByteArray kept("the user's notes\n");
        QVERIFY(saveFileAtomic(out + QStringLiteral("/notes.txt"), kept));
        path.replace(QStringLiteral("{home}"), home).replace(QStringLiteral("{project}"), project)
            .replace(QStringLiteral("{out}"), out);
        const DataPath target{QStringLiteral("cfilenametree"), path, {project, QString()}};
        QString error;
        QCOMPARE(saveFileAtomic(target, "tree\r\n", &error), written);
        QCOMPARE(dataPathRefusal(target).isEmpty(), written);
        if (written) {
            QCOMPARE(bytesOf(localPath(path)), QByteArray("tree\r\n"));
            return;
        }
        QCOMPARE(error, shownPath(path) + QStringLiteral(": not written: the key \"cfilenametree\" names a place outside the "
                                                         "installation folder ")
                + home + QStringLiteral(" and the project folder ") + project);
        QCOMPARE(bytesOf(out + QStringLiteral("/notes.txt")), kept);
        QVERIFY(!writeTextLines(target, {QStringLiteral("x")}, &error));
        QVERIFY(!copyFileOverwrite(out + QStringLiteral("/notes.txt"), target, &error));
        Tree tree;
        tree.addTop(QStringLiteral("x"));
        QVERIFY(!tree.save(target, &error));
        QCOMPARE(bytesOf(out + QStringLiteral("/notes.txt")), kept);
    }

    // What cannot be a tree file or a dot map is not read whole: a device is
    // refused at once, a tree file beyond its bound is refused, a dot map is
    // read only up to its size.
    void boundedReads()
    {
        QTemporaryDir dir;
        QByteArray bytes;
        QString error;
        QVERIFY(!readFileHead(QStringLiteral("/dev/zero"), 100, bytes, &error));
        QCOMPARE(error, QStringLiteral("/dev/zero: a character device, not a regular file"));
        const QString big = dir.filePath(QStringLiteral("big.dat"));
        QVERIFY(saveFileAtomic(big, QByteArray(5000, 'x')));
        QVERIFY(readFileHead(big, 100, bytes, &error));
        QCOMPARE(bytes, QByteArray(100, 'x'));
        QVERIFY(readFileTail(big, 10, bytes, &error));
        QCOMPARE(bytes, QByteArray(10, 'x'));
        QVERIFY(!readBoundedFile(big, 4999, QStringLiteral("a tree file"), bytes, &error));
        QCOMPARE(error, big + QStringLiteral(": larger than 4999 bytes: it is not a tree file"));
        QVERIFY(readBoundedFile(big, 5000, QStringLiteral("a tree file"), bytes, &error));
        QCOMPARE(bytes.size(), 5000);
        // A sparse file far beyond a tree's bound is refused without reading it.
        const QString huge = dir.filePath(QStringLiteral("icselect.dat"));
        {
            QFile f(huge);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(Tree::kMaxBytes + 1));
        }
        Tree tree;
        tree.addTop(QStringLiteral("kept"));
        QVERIFY(!tree.load(huge, &error));
        QVERIFY2(error.endsWith(QStringLiteral("it is not a tree file")), qPrintable(error));
        QCOMPARE(tree.first()->text(), QStringLiteral("kept"));
    }
};

KORVAN_TEST_MAIN(TextFileTest, InstallFolderTest, FileLayerTest)
#include "test_textfile.moc"
