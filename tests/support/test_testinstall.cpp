// Each test's installation folder is a private, writable copy of the demo
// installation: every file there with its bytes and permissions, none of
// them the demo's own file (no link a write could pass through), and a write
// to the copy leaves the demo and another copy as they were.
#include "support/testinstall.h"
#include "support/testmain.h"

#include "shared/messagebus.h"
#include "shared/process.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct FileStat {
    bool ok = false;
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t links = 0;
    mode_t mode = 0;
};

FileStat statOf(const QString& path)
{
    struct stat st;
    FileStat f;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return f;
    f = {true, st.st_dev, st.st_ino, st.st_nlink, mode_t(st.st_mode & 07777)};
    return f;
}

// Run with it set, this program makes an installation, says where, and
// aborts: nothing of its own removes that copy.
constexpr char kDyingRun[] = "KORVAN_TEST_DYING_RUN";

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestInstallTest : public QObject {
    Q_OBJECT
private slots:
    void eachCopyIsWholeAndItsOwn()
    {
        const QString demo = korvan::test::demoFolder();
        korvan::test::TestInstall install;
        QVERIFY(install.isValid());
        korvan::test::OtherInstall other;
        QVERIFY(other.isValid());
        int files = 0;
        int folders = 0;
        QDirIterator it(demo, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString rel = QDir(demo).relativeFilePath(path);
            for (const QString& copy : {install.path(rel), other.path(rel)}) {
                const FileStat a = statOf(path);
                const FileStat b = statOf(copy);
                QVERIFY2(b.ok, qPrintable(copy + " is missing"));
                QVERIFY2(a.mode == b.mode || it.fileInfo().isDir(), qPrintable(rel + ": other permissions"));
                if (it.fileInfo().isDir())
                    continue;
                QVERIFY2(a.device != b.device || a.inode != b.inode, qPrintable(rel + " is the demo's own file"));
                QCOMPARE(b.links, nlink_t(1));
                QVERIFY2(bytesOf(path) == bytesOf(copy), qPrintable(rel + ": other bytes"));
            }
            ++(it.fileInfo().isDir() ? folders : files);
        }
        QVERIFY(files > 100);
        QVERIFY(folders > 0);
        // Nothing beyond the demo's files.
        int copied = 0;
        QDirIterator mine(install.home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (mine.hasNext()) {
            mine.next();
            ++copied;
        }
        QCOMPARE(copied, files);
        // A write to one copy reaches neither the demo nor the other copy.
        const QString name = QStringLiteral("icselect.dat");
        const QByteArray before = bytesOf(demo + QLatin1Char('/') + name);
        QVERIFY(!before.isEmpty());
        install.write(name, QByteArrayLiteral("written by the test"));
        QCOMPARE(install.read(name), QByteArrayLiteral("written by the test"));
        QCOMPARE(bytesOf(demo + QLatin1Char('/') + name), before);
        QCOMPARE(bytesOf(other.path(name)), before);
    }

    // Whatever a test or a program it starts writes unasked lands in the
    // test's run folder: the user's home and configuration, the runtime
    // folder, the temporary folder and the message bus's folder are folders
    // of the run, private to the user, in this process and in a program it
    // starts; the bus's own default (no KORVAN_BUS_DIR) lies there too.
    void everyFolderIsTheRunsOwn()
    {
        const QString root = korvan::test::scratchRoot() + QLatin1Char('/');
        const auto inRun = [&root](const QString& path) { return QDir::cleanPath(path).startsWith(root); };
        QStringList names;
        for (const auto& [name, folder] : korvan::test::runFolderPlaces()) {
            names << QString::fromLatin1(name);
            QVERIFY2(inRun(qEnvironmentVariable(name.constData())), name.constData());
            QCOMPARE(statOf(folder).mode, mode_t(0700));
        }
        QCOMPARE(names, QStringList({QStringLiteral("HOME"), QStringLiteral("XDG_RUNTIME_DIR"),
                            QStringLiteral("TMPDIR"), QStringLiteral("KORVAN_BUS_DIR")}));
        for (const auto location : {QStandardPaths::HomeLocation, QStandardPaths::GenericConfigLocation,
                 QStandardPaths::GenericCacheLocation, QStandardPaths::GenericDataLocation,
                 QStandardPaths::RuntimeLocation, QStandardPaths::TempLocation})
            QVERIFY2(inRun(QStandardPaths::writableLocation(location)),
                qPrintable(QStandardPaths::writableLocation(location)));
        QVERIFY(inRun(QDir::tempPath()));
        QVERIFY(inRun(korvan::MessageBus::busFolder()));
        {
            const QByteArray bus = qgetenv("KORVAN_BUS_DIR");
            qunsetenv("KORVAN_BUS_DIR");
            const QString fallback = korvan::MessageBus::busFolder();
            qputenv("KORVAN_BUS_DIR", bus);
            QVERIFY2(inRun(fallback), qPrintable(fallback));
        }
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$HOME\" \"$XDG_RUNTIME_DIR\" \"$TMPDIR\" "
                                                  "\"$KORVAN_BUS_DIR\" \"${XDG_CONFIG_HOME-unset}\"")});
        QVERIFY(shell.waitForFinished(korvan::test::kHangBoundMs));
        const QStringList seen = QString::fromLocal8Bit(shell.readAllStandardOutput()).split(QLatin1Char('\n'));
        QCOMPARE(seen.size(), 6);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(inRun(seen.at(i)), qPrintable(seen.at(i)));
        QCOMPARE(seen.at(4), QStringLiteral("unset"));
    }

    // A test process that dies (a hook probe's abort, a kill) leaves its
    // copies in RAM; the runs after it remove them, and only those of
    // processes that are gone: a live one's, one being made and what is no
    // run's folder stay.
    void whatADeadRunLeftIsRemoved()
    {
        korvan::test::TestInstall mine;
        QVERIFY(mine.isValid());
        QProcess dying;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDyingRun), QStringLiteral("1"));
        dying.setProcessEnvironment(env);
        dying.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(dying.waitForFinished(korvan::test::kHangBoundMs));
        QCOMPARE(dying.exitStatus(), QProcess::CrashExit);
        const QString left = QString::fromLocal8Bit(dying.readAllStandardOutput()).trimmed();
        QVERIFY2(QFileInfo(left + QStringLiteral("/icselect.dat")).isFile(), qPrintable(left));
        // The programs a test starts keep their run folders below its TMPDIR.
        QVERIFY2(left.startsWith(QDir::tempPath() + QLatin1Char('/')), qPrintable(left));
        korvan::test::removeDeadRunFolders(QDir::tempPath());
        QVERIFY2(!QFileInfo::exists(left), qPrintable(left));
        QVERIFY(QFileInfo(mine.path(QStringLiteral("icselect.dat"))).isFile());

        // The cases, in a folder of their own.
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const auto make = [&](const QString& name, const QByteArray* started) {
            const QString folder = base.path() + QLatin1Char('/') + name;
            QDir().mkpath(folder + QStringLiteral("/korvan-test-x"));
            if (started) {
                QFile f(folder + QStringLiteral("/.started"));
                KORVAN_EXPECT(f.open(QIODevice::WriteOnly) && f.write(*started) == started->size());
            }
            return folder;
        };
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        QVERIFY(child > 0);
        QCOMPARE(::waitpid(child, nullptr, 0), child);
        const korvan::ProcessId self = korvan::ProcessId::self();
        QProcess live;
        live.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
        QVERIFY(live.waitForStarted(korvan::test::kHangBoundMs));
        const korvan::ProcessId other = korvan::ProcessId::of(live.processId());
        QVERIFY(other.started > 0);
        const QByteArray selfStart = QByteArray::number(self.started);
        const QByteArray otherEarlier = QByteArray::number(other.started - 1);
        const QString dead = make(QStringLiteral("korvan-run-%1").arg(child), &selfStart);
        const QString alive = make(QStringLiteral("korvan-run-%1").arg(self.pid), &selfStart);
        const QString reused = make(QStringLiteral("korvan-run-%1").arg(other.pid), &otherEarlier);
        const QString beingMade = make(QStringLiteral("korvan-run-%1").arg(::getppid()), nullptr);
        const QString noRun = make(QStringLiteral("korvan-run-x"), nullptr);
        const QString notOurs = make(QStringLiteral("korvan-test-abcdef"), nullptr);
        korvan::test::removeDeadRunFolders(base.path());
        live.kill();
        live.waitForFinished(korvan::test::kHangBoundMs);
        QVERIFY(!QFileInfo::exists(dead));
        QVERIFY(!QFileInfo::exists(reused));
        for (const QString& kept : {alive, beingMade, noRun, notOurs})
            QVERIFY2(QFileInfo(kept + QStringLiteral("/korvan-test-x")).isDir(), qPrintable(kept));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kDyingRun)) {
        korvan::test::TestInstall install;
        std::printf("%s\n", qPrintable(install.home()));
        std::fflush(stdout);
        // No core file for the abort this run exists for.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::abort();
    }
    return korvan::test::runTests<TestInstallTest>(argc, argv);
}
#include "test_testinstall.moc"
