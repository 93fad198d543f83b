#pragma once
// Test fixtures: a private copy of the demo installation folder, a private
// message-bus folder, and small helpers the tests of every folder use.
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace korvan {
class Tree;
}

namespace korvan::test {

// Copies demo/ (KORVAN_DEMO_DIR) into a temporary folder and points
// KORVAN_ICE_HOME and KORVAN_BUS_DIR at it for this process (and the
// programs it starts). The environment is restored when it goes away.
class TestInstall {
public:
    explicit TestInstall(bool copyDemo = true);
    ~TestInstall();
    TestInstall(const TestInstall&) = delete;
    TestInstall& operator=(const TestInstall&) = delete;

    bool isValid() const { return m_valid; }
    QString home() const;                       // the installation folder
    QString path(const QString& name) const;    // home() + "/" + name
    QString busFolder() const;
    // A folder beside the installation, outside it, that goes with it
    // (made on first use): where a test puts what lies outside.
    QString outsideFolder() const;

    // File helpers on paths inside the folder.
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    // The outside assembler as run.sh installs it: the built tasm as the
    // folder's TASM.EXE.
    void installTasm() const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
    QByteArray m_oldHome, m_oldBus;
    bool m_hadHome = false, m_hadBus = false;
};

// A second installation folder beside a TestInstall: a copy of demo/ (or an
// empty folder) that shares its message bus. The environment is left
// alone: the programs of this folder are started with its home(), and the
// test works on it in place of the first one inside an AtHome.
class OtherInstall {
public:
    explicit OtherInstall(bool copyDemo = true);
    OtherInstall(const OtherInstall&) = delete;
    OtherInstall& operator=(const OtherInstall&) = delete;

    bool isValid() const { return m_valid; }
    QString home() const;
    QString path(const QString& name) const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// For its life the process works on installation folder home
// (KORVAN_ICE_HOME), as a program of that folder does; the bus folder stays.
class AtHome {
public:
    explicit AtHome(const QString& home);
    ~AtHome();
    AtHome(const AtHome&) = delete;
    AtHome& operator=(const AtHome&) = delete;

private:
    QByteArray m_old;
};

// For its life, HOME is a new empty folder of this process (and of the
// programs it starts), the XDG folder variables are unset and the current
// folder is HOME, so that whatever a program writes under the user's home
// or without a folder lands there, where a test can see it. The
// environment and the current folder are restored when it goes away.
class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_old;   // variable, value ("" when unset: see m_set)
    QList<bool> m_set;
    QString m_outer;   // the current folder before
};

// The HOME of the innermost PrivateHome alive; empty when there is none.
QString privateHome();

// For its life, TMPDIR and XDG_RUNTIME_DIR name new empty folders of this
// process (and of the programs it starts), mode 0700, so that whatever a
// program writes as a temporary or runtime file lands where a test can see
// it. The environment is restored when it goes away.
class PrivateTemp {
public:
    PrivateTemp();
    ~PrivateTemp();
    PrivateTemp(const PrivateTemp&) = delete;
    PrivateTemp& operator=(const PrivateTemp&) = delete;
    QString tempFolder() const { return m_dir.path() + QStringLiteral("/tmp"); }
    QString runtimeFolder() const { return m_dir.path() + QStringLiteral("/run"); }

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_old;   // variable, value ("" when unset: see m_set)
    QList<bool> m_set;
};

// The folders of the innermost PrivateTemp alive (TMPDIR, XDG_RUNTIME_DIR);
// empty when there is none.
QStringList privateTemp();

// Moves the project folders of the first chip of that type (the folders
// its keys "filepath" and "fileload", and in the C mode "hexcode file in
// c", name) that lie inside the installation out of it into
// install.outsideFolder(), and points every key of every chip that named a
// file or folder there at the new place, in "icselect.dat" and
// "icselectend.dat": the chip's projects then lie where a user keeps his
// own. The folders moved (their new paths); empty when nothing could be
// moved.
QStringList moveProjectsOut(const TestInstall& install, int chipType);

// The source tree's demo folder and the built programs' folder.
QString demoFolder();
QString programFolder();
QString sourceFolder();

// Recursive copy; false when something could not be copied.
bool copyFolder(const QString& from, const QString& to);

// A folder path of exactly length characters below base (which it must
// exceed): the folders above it are made (mode 0700), the folder itself is
// left for its user to make. For paths longer than a socket address holds.
QString longFolder(const QString& base, int length);

// A folder (mode 0700) of at most maxLength characters, to build a path of a
// given length below whatever TMPDIR is: preferred when it is that short,
// else a new one in /tmp that goes with this object.
class ShortFolder {
public:
    ShortFolder(const QString& preferred, int maxLength);
    ShortFolder(const ShortFolder&) = delete;
    ShortFolder& operator=(const ShortFolder&) = delete;
    // Empty when no folder that short could be had.
    QString path() const { return m_path; }

private:
    std::optional<QTemporaryDir> m_own;
    QString m_path;
};

// This test process's folder for throw-away folders (in memory where there
// is room): it goes with the process, and what a process that died left
// there is removed by the next one.
QString scratchRoot();
// Points every folder a program of the test (the test process, and the
// programs it starts) writes to unasked at new folders inside the run
// folder: HOME (the XDG folder variables unset, so the user's configuration
// and caches go below it), XDG_RUNTIME_DIR and TMPDIR (mode 0700), and the
// message bus's folder (KORVAN_BUS_DIR), and the current folder. Every test program does so before
// it makes its application (KORVAN_TEST_MAIN): no test reaches the user's
// folders, and what a test leaves goes with its run folder.
void keepToRunFolder();
// The folders keepToRunFolder() made, by variable name; empty before.
QList<QPair<QByteArray, QString>> runFolderPlaces();
// Removes what test processes that are gone left in the folder test
// processes keep their throw-away folders in (a hook probe's run that ended
// in an abort, a run killed); each test process does so once on its own.
void removeDeadRunFolders();
void removeDeadRunFolders(const QString& base);
// The first chip of that type (its "confirmid") becomes the selected chip of
// the installation folder home: its flag "true", every other chip's "false",
// in "icselect.dat" and its copy "icselectend.dat" (as rigdesk leaves them).
bool selectChipOfType(const QString& home, int chipType);
// A shared state file ("icselect.dat", "opticselect.dat", ...) written as
// another program or the user's editor writes it, whole and renamed over
// the name: the programs' file layer writes those files only through their
// change (statefiles.h), which a fixture that lays out an installation, or
// plays the other program, does not go through. True when written.
bool writeStateFile(const QString& path, const QByteArray& bytes);
bool saveStateTree(const korvan::Tree& tree, const QString& path);

// Whether a process holds a lock (flock) on the file at path, as the
// system's table of locks lists them: a look that takes nothing itself.
bool heldByFlock(const QString& path);

// A chip selection saved as rigdesk saves one: the tree as "icselect.dat"
// of the installation folder home, then copied to "icselectend.dat". The
// IDE takes its chip from the first and watches the copy (once a second):
// a copy left with another chip selected closes an IDE started for this
// one. Every fixture that changes the selection saves it here.
bool saveChipSelection(const QString& home, const korvan::Tree& tree);

// Processes events until done() is true or timeoutMs passes; returns done().
// Every wait is for something that must happen: the bound only ends a test
// that hangs, so it is never shorter than kHangBoundMs, which a loaded
// machine (CI may run two tests on one core) stays well inside. A wait also
// ends when the watch (programwatch.h) fails the test meanwhile: a program
// that closed itself, a box nobody answered.
constexpr int kHangBoundMs = 60000;
bool waitUntil(const std::function<bool()>& done, int timeoutMs = kHangBoundMs);

// Whether row (counted from 0) of a long table belongs to this run: every row
// when the run is not one of several shards, else the rows k, k + n, ... of
// shard k of n (KORVAN_TEST_SHARD="k/n", set by korvan_test's SHARDS).
bool inShard(int row);

// What this process has handed to write calls so far, wherever they went
// (/proc/self/io "wchar" and "syscw"); -1 each when it cannot be read. A
// file written whole, or a copy made, shows here whatever file system it
// lies on.
struct WriteCount {
    qint64 bytes = -1;
    qint64 calls = -1;
};
WriteCount writesSoFar();

// The text of a PDF file (pdftotext); empty when it cannot be read.
QString pdfText(const QString& pdfPath);
// Number of pages of a PDF file (pdfinfo); -1 when it cannot be read.
int pdfPageCount(const QString& pdfPath);
// The first page of a PDF file drawn at dpi dots per inch (pdftoppm), in
// grey levels; a null image when it cannot be read.
QImage pdfPageImage(const QString& pdfPath, int dpi);

} // namespace korvan::test
