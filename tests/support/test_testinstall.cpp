// Each test's installation folder is a private, writable copy of the demo
// installation: every file there with its bytes and permissions, none of
// them the demo's own file (no link a write could pass through), and a write
// to the copy leaves the demo and another copy as they were.
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDirIterator>
#include <QtTest>

#include <sys/stat.h>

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
};

KORVAN_TEST_MAIN(TestInstallTest)
#include "test_testinstall.moc"
