#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/oddfiles.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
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
            saveFileAtomic(path, big);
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
                QSaveFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                for (qsizetype at = 0; at < now.size(); at += 4096)
                    f.write(now.mid(at, 4096));
                saved = commitSaveFile(f, &error);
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

KORVAN_TEST_MAIN(TextFileTest, InstallFolderTest)
#include "test_textfile.moc"
