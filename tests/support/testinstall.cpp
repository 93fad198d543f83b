#include "support/testinstall.h"

#include "support/programwatch.h"

#include "shared/installfolder.h"
#include "shared/process.h"
#include "shared/selectiontree.h"
#include "shared/treefile.h"
#include "shared/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace korvan::test {

QString demoFolder()
{
    const QString env = qEnvironmentVariable("KORVAN_DEMO_DIR");
    return env.isEmpty() ? QStringLiteral(KORVAN_DEFAULT_DEMO_DIR) : env;
}

QString programFolder()
{
    const QString env = qEnvironmentVariable("KORVAN_BIN_DIR");
    return env.isEmpty() ? QStringLiteral(KORVAN_DEFAULT_BIN_DIR) : env;
}

QString sourceFolder()
{
    const QString env = qEnvironmentVariable("KORVAN_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(KORVAN_DEFAULT_SOURCE_DIR) : env;
}

namespace {

// A plain copy of the bytes and the permissions of the regular file name
// in the open folder from into the open folder to, where it must not be yet.
// No sync to the disk: the copy is thrown away after the test.
bool copyFileAt(int from, int to, const char* name, const struct stat& st)
{
    const int in = ::openat(from, name, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::openat(to, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    off_t left = st.st_size;
    // In the kernel where it can (one call a file); the bytes through this
    // process where copy_file_range cannot go between the file systems.
    bool inKernel = true;
    char buffer[65536];
    while (ok && left > 0) {
        ssize_t n = -1;
        if (inKernel) {
            n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t(left), 0);
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                inKernel = false;
                continue;
            }
        } else {
            n = ::read(in, buffer, sizeof buffer);
            for (ssize_t done = 0; n > 0 && done < n;) {
                const ssize_t w = ::write(out, buffer + done, std::size_t(n - done));
                if (w <= 0) {
                    n = -1;
                    break;
                }
                done += w;
            }
        }
        if (n <= 0)
            ok = false;
        else
            left -= n;
    }
    ok = ok && ::fchmod(out, st.st_mode & 07777) == 0;
    if (out >= 0)
        ok = ::close(out) == 0 && ok;
    ::close(in);
    return ok;
}

// Every entry of the open folder from into the open folder to: folders
// made and walked, files copied (a link copied as what it names). Takes
// both descriptors.
bool copyFolderAt(int from, int to)
{
    DIR* dir = ::fdopendir(from);
    if (!dir) {
        ::close(from);
        ::close(to);
        return false;
    }
    bool ok = true;
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st;
        if (::fstatat(from, name, &st, 0) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            struct stat there;
            if (::mkdirat(to, name, 0777) != 0
                && !(errno == EEXIST && ::fstatat(to, name, &there, 0) == 0 && S_ISDIR(there.st_mode))) {
                ok = false;
                continue;
            }
            const int subFrom = ::openat(from, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const int subTo = ::openat(to, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (subFrom < 0 || subTo < 0) {
                if (subFrom >= 0)
                    ::close(subFrom);
                if (subTo >= 0)
                    ::close(subTo);
                ok = false;
                continue;
            }
            ok = copyFolderAt(subFrom, subTo) && ok;
        } else {
            ok = copyFileAt(from, to, name, st) && ok;
        }
    }
    ::closedir(dir);
    ::close(to);
    return ok;
}

// Where the throw-away installations go. Creating and deleting several
// hundred files for every test case costs far more on a disk than in memory,
// so a RAM-backed folder is used when one with room is at hand and TMPDIR
// names no other place; else the usual temporary folder.
QString scratchBase()
{
    const char* const shm = "/dev/shm";
    struct statvfs st;
    if (qEnvironmentVariableIsEmpty("TMPDIR") && ::statvfs(shm, &st) == 0
        && quint64(st.f_bavail) * quint64(st.f_frsize) >= (quint64(1) << 30) && ::access(shm, W_OK | X_OK) == 0)
        return QString::fromLatin1(shm);
    return QDir::tempPath();
}

// Plain characters: the run folder may be made while the program's statics
// are still being made (a fixture that sets TMPDIR before main).
constexpr char kRunPrefix[] = "korvan-run-";
constexpr char kRunStarted[] = ".started";

// One test process's folder below the base, "korvan-run-<pid>", holding its
// start time: a process that dies (a crash, a kill, a hook probe's abort, a
// run stopped by hand) removes nothing, and in RAM what it leaves would stay
// until the machine restarts. So whatever is left by a process that is gone
// is removed by the runs after it, and the folder goes with its own process
// at a normal end.
class RunFolder {
public:
    RunFolder() : m_base(scratchBase()), m_owner(ProcessId::self())
    {
        removeDeadRunFolders(m_base);
        m_path = m_base + QLatin1Char('/') + QLatin1String(kRunPrefix) + QString::number(m_owner.pid);
        // One of a process gone that had this id before.
        QDir(m_path).removeRecursively();
        QDir().mkdir(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile started(m_path + QLatin1Char('/') + QLatin1String(kRunStarted));
        if (!started.open(QIODevice::WriteOnly) || started.write(QByteArray::number(m_owner.started)) <= 0)
            m_path = m_base;   // folders straight in the base, as without this
    }
    ~RunFolder()
    {
        // A forked child that ends normally is not the owner.
        if (m_path != m_base && ProcessId::self().pid == m_owner.pid)
            QDir(m_path).removeRecursively();
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const QString& base() const { return m_base; }
    const QString& path() const { return m_path; }

private:
    QString m_base;
    ProcessId m_owner;
    QString m_path;
};

RunFolder& runFolder()
{
    static RunFolder run;
    return run;
}

} // namespace

QString scratchRoot() { return runFolder().path(); }

void removeDeadRunFolders(const QString& base)
{
    const QStringList runs =
        QDir(base).entryList({QLatin1String(kRunPrefix) + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : runs) {
        bool number = false;
        const qint64 pid = name.mid(qsizetype(sizeof kRunPrefix) - 1).toLongLong(&number);
        if (!number || pid <= 0)
            continue;
        const QString folder = base + QLatin1Char('/') + name;
        const ProcessId now = ProcessId::of(pid);
        if (!now.isNull()) {
            // That id runs: the folder is its process's unless it names
            // another start (a process gone whose id was given again). One
            // not yet stamped is being made.
            QFile started(folder + QLatin1Char('/') + QLatin1String(kRunStarted));
            if (!started.open(QIODevice::ReadOnly))
                continue;
            bool read = false;
            const quint64 at = started.readAll().trimmed().toULongLong(&read);
            if (!read || now.started == 0 || at == now.started)
                continue;
        }
        QDir(folder).removeRecursively();
    }
}

void removeDeadRunFolders() { removeDeadRunFolders(runFolder().base()); }

namespace {

QList<QPair<QByteArray, QString>>& runPlaces()
{
    static QList<QPair<QByteArray, QString>> places;
    return places;
}

} // namespace

void keepToRunFolder()
{
    const QString root = scratchRoot();
    // Made below the run folder before TMPDIR moves there: a run folder is
    // chosen from TMPDIR.
    const QList<QPair<QByteArray, QString>> places = {{"HOME", root + QStringLiteral("/home")},
        {"XDG_RUNTIME_DIR", root + QStringLiteral("/runtime")}, {"TMPDIR", root + QStringLiteral("/tmp")},
        {"KORVAN_BUS_DIR", root + QStringLiteral("/bus")}};
    for (const auto& [name, folder] : places) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name.constData(), QFile::encodeName(folder));
    }
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    // And the current folder, where a program writes what a relative name
    // names (the first pass of a 4-bit read-back, before a folder is set):
    // a test run by hand from the source tree leaves nothing there.
    const QString work = root + QStringLiteral("/work");
    QDir().mkpath(work);
    QDir::setCurrent(work);
    runPlaces() = places;
}

QList<QPair<QByteArray, QString>> runFolderPlaces() { return runPlaces(); }

// Several hundred files for every test case: copied on open folders
// (openat, one copy_file_range a file), which takes about half the processor
// time of a copy by names through QDir and QFileInfo.
bool copyFolder(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isDir() || !QDir().mkpath(to))
        return false;
    const int src = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (src < 0)
        return false;
    const int dst = ::open(QFile::encodeName(to).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dst < 0) {
        ::close(src);
        return false;
    }
    return copyFolderAt(src, dst);
}

TestInstall::TestInstall(bool copyDemo)
    : m_dir(scratchRoot() + QStringLiteral("/korvan-test-XXXXXX"))
{
    m_hadHome = qEnvironmentVariableIsSet("KORVAN_ICE_HOME");
    m_oldHome = qgetenv("KORVAN_ICE_HOME");
    m_hadBus = qEnvironmentVariableIsSet("KORVAN_BUS_DIR");
    m_oldBus = qgetenv("KORVAN_BUS_DIR");
    if (!m_dir.isValid())
        return;
    const QString homeDir = m_dir.path() + QStringLiteral("/home");
    const QString bus = m_dir.path() + QStringLiteral("/bus");
    m_valid = copyDemo ? copyFolder(demoFolder(), homeDir) : QDir().mkpath(homeDir);
    QDir().mkpath(bus);
    QFile::setPermissions(bus, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("KORVAN_ICE_HOME", QFile::encodeName(homeDir));
    qputenv("KORVAN_BUS_DIR", QFile::encodeName(bus));
}

TestInstall::~TestInstall()
{
    if (m_hadHome)
        qputenv("KORVAN_ICE_HOME", m_oldHome);
    else
        qunsetenv("KORVAN_ICE_HOME");
    if (m_hadBus)
        qputenv("KORVAN_BUS_DIR", m_oldBus);
    else
        qunsetenv("KORVAN_BUS_DIR");
}

QString TestInstall::home() const { return m_dir.path() + QStringLiteral("/home"); }
QString TestInstall::path(const QString& name) const { return home() + QLatin1Char('/') + name; }
QString TestInstall::busFolder() const { return m_dir.path() + QStringLiteral("/bus"); }

QString TestInstall::outsideFolder() const
{
    const QString folder = m_dir.path() + QStringLiteral("/outside");
    QDir().mkpath(folder);
    return folder;
}

namespace {

// The folder variables that move what a program keeps under HOME elsewhere.
const char* const kHomeVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};

QStringList& privateHomes()
{
    static QStringList homes;
    return homes;
}

} // namespace

PrivateHome::PrivateHome() : m_dir(scratchRoot() + QStringLiteral("/korvan-home-XXXXXX"))
{
    for (const char* name : kHomeVariables) {
        m_set.append(qEnvironmentVariableIsSet(name));
        m_old.append({QByteArray(name), qgetenv(name)});
        if (qstrcmp(name, "HOME") == 0)
            qputenv(name, QFile::encodeName(m_dir.path()));
        else
            qunsetenv(name);
    }
    privateHomes().append(m_dir.path());
    // A file a program names without a folder lands in the current folder:
    // HOME too, until the program moves it.
    m_outer = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

PrivateHome::~PrivateHome()
{
    QDir::setCurrent(m_outer);
    privateHomes().removeAll(m_dir.path());
    for (int i = 0; i < m_old.size(); ++i) {
        if (m_set.at(i))
            qputenv(m_old.at(i).first.constData(), m_old.at(i).second);
        else
            qunsetenv(m_old.at(i).first.constData());
    }
}

QString privateHome()
{
    return privateHomes().isEmpty() ? QString() : privateHomes().last();
}

namespace {

QList<QStringList>& privateTemps()
{
    static QList<QStringList> temps;
    return temps;
}

} // namespace

PrivateTemp::PrivateTemp() : m_dir(scratchRoot() + QStringLiteral("/korvan-temp-XXXXXX"))
{
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QList<QPair<const char*, QString>> folders = {{"TMPDIR", tempFolder()}, {"XDG_RUNTIME_DIR", runtimeFolder()}};
    for (const auto& [name, folder] : folders) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, owner);
        m_set.append(qEnvironmentVariableIsSet(name));
        m_old.append({QByteArray(name), qgetenv(name)});
        qputenv(name, QFile::encodeName(folder));
    }
    privateTemps().append({tempFolder(), runtimeFolder()});
}

PrivateTemp::~PrivateTemp()
{
    privateTemps().removeAll(QStringList{tempFolder(), runtimeFolder()});
    for (int i = 0; i < m_old.size(); ++i) {
        if (m_set.at(i))
            qputenv(m_old.at(i).first.constData(), m_old.at(i).second);
        else
            qunsetenv(m_old.at(i).first.constData());
    }
}

QStringList privateTemp()
{
    return privateTemps().isEmpty() ? QStringList() : privateTemps().last();
}

QStringList moveProjectsOut(const TestInstall& install, int chipType)
{
    const QString home = QDir::cleanPath(install.home());
    const AtHome atHome(install.home());
    const QStringList trees = {install.path(QStringLiteral("icselect.dat")), install.path(QStringLiteral("icselectend.dat"))};
    korvan::Tree selection;
    if (!selection.load(trees.first()) || !selection.first())
        return {};
    // The chip's project folders inside the installation, and where each goes.
    const korvan::TreeNode* wanted = nullptr;
    const korvan::TreeNode* root = selection.first();
    for (int g = 0; !wanted && g < root->childCount(); ++g)
        for (int c = 0; !wanted && c < root->child(g)->childCount(); ++c)
            if (korvan::keyValue(root->child(g)->child(c), QStringLiteral("confirmid")) == QString::number(chipType))
                wanted = root->child(g)->child(c);
    if (!wanted)
        return {};
    QStringList folders = korvan::chipProjectFolders(wanted);
    if (korvan::keyValue(wanted, QStringLiteral("clanguage button")) == QLatin1String("true"))
        folders << korvan::folderPart(korvan::keyValue(wanted, QStringLiteral("hexcode file in c")));
    QList<QPair<QString, QString>> moves;
    const QString outside = install.outsideFolder();
    const auto under = [](const QString& path, const QString& folder) {
        return path == folder || path.startsWith(folder + QLatin1Char('/'));
    };
    for (const QString& f : folders) {
        if (f.trimmed().isEmpty())
            continue;
        const QString local = QDir::cleanPath(korvan::localPath(f));
        if (local == home || !under(local, home) || !QFileInfo(local).isDir())
            continue;
        if (std::any_of(moves.begin(), moves.end(), [&](const auto& m) { return under(local, m.first); }))
            continue;
        moves.append({local, outside + QLatin1Char('/') + QFileInfo(local).fileName()});
    }
    if (moves.isEmpty())
        return {};
    // Every key that names a place in a moved folder, in both trees, before
    // the folders move (the keys' paths are looked up in them).
    std::vector<std::unique_ptr<korvan::Tree>> edited;
    for (const QString& path : trees) {
        auto tree = std::make_unique<korvan::Tree>();
        if (!tree->load(path) || !tree->first())
            return {};
        korvan::TreeNode* top = tree->first();
        for (int g = 0; g < top->childCount(); ++g)
            for (int c = 0; c < top->child(g)->childCount(); ++c) {
                korvan::TreeNode* chip = top->child(g)->child(c);
                for (int k = 0; k < chip->childCount(); ++k) {
                    korvan::TreeNode* value = chip->child(k)->firstChild();
                    if (!value || (!value->text().contains(QLatin1Char('\\')) && !value->text().contains(QLatin1Char('/'))))
                        continue;
                    const QString text = value->text();
                    const QString local = QDir::cleanPath(korvan::localPath(text));
                    for (const auto& m : moves)
                        if (under(local, m.first)) {
                            const bool folder = text.endsWith(QLatin1Char('\\')) || text.endsWith(QLatin1Char('/'));
                            value->setText(m.second + local.mid(m.first.size()) + (folder ? QStringLiteral("/") : QString()));
                            break;
                        }
                }
            }
        edited.push_back(std::move(tree));
    }
    QStringList moved;
    for (const auto& m : moves) {
        if (!QDir().rename(m.first, m.second))
            return {};
        moved << m.second;
    }
    for (int i = 0; i < trees.size(); ++i)
        if (!saveStateTree(*edited.at(std::size_t(i)), trees.at(i)))
            return {};
    return moved;
}

QString longFolder(const QString& base, int length)
{
    QString path = base;
    for (int part = 0; path.size() + 1 < length; ++part) {
        if (part > 0 && !QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            && !QFileInfo(path).isDir())
            return QString();
        // Names of 100 characters, the last one (1 to 101) fills the length.
        const int left = int(length - path.size()) - 1;
        path += QLatin1Char('/') + QString(left > 101 ? 100 : left, QLatin1Char('a' + part % 26));
    }
    return path.size() == length ? path : QString();
}

ShortFolder::ShortFolder(const QString& preferred, int maxLength)
{
    m_path = preferred;
    if (m_path.size() > maxLength) {
        m_own.emplace(QStringLiteral("/tmp/kb-XXXXXX"));
        m_path = m_own->isValid() ? m_own->path() : QString();
    }
    if (m_path.size() > maxLength
        || !QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        m_path.clear();
}

void TestInstall::installTasm() const
{
    const QString tasm = path(QStringLiteral("TASM.EXE"));
    QFile::copy(programFolder() + QStringLiteral("/tasm"), tasm);
    QFile::setPermissions(tasm, QFile::permissions(tasm) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QByteArray TestInstall::read(const QString& name) const
{
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void TestInstall::write(const QString& name, const QByteArray& bytes) const
{
    const QString p = path(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

OtherInstall::OtherInstall(bool copyDemo)
    : m_dir(scratchRoot() + QStringLiteral("/korvan-other-XXXXXX"))
{
    if (m_dir.isValid())
        m_valid = copyDemo ? copyFolder(demoFolder(), home()) : QDir().mkpath(home());
}

QString OtherInstall::home() const { return m_dir.path() + QStringLiteral("/home"); }
QString OtherInstall::path(const QString& name) const { return home() + QLatin1Char('/') + name; }

AtHome::AtHome(const QString& home) : m_old(qgetenv("KORVAN_ICE_HOME"))
{
    qputenv("KORVAN_ICE_HOME", QFile::encodeName(home));
}

AtHome::~AtHome()
{
    qputenv("KORVAN_ICE_HOME", m_old);
}

bool selectChipOfType(const QString& home, int chipType)
{
    korvan::Tree tree;
    const QString file = home + QStringLiteral("/icselect.dat");
    if (!tree.load(file))
        return false;
    bool found = false;
    korvan::TreeNode* root = tree.first();
    for (int g = 0; root && g < root->childCount(); ++g)
        for (int c = 0; c < root->child(g)->childCount(); ++c) {
            korvan::TreeNode* chip = root->child(g)->child(c);
            const bool mine = !found && korvan::keyValue(chip, QStringLiteral("confirmid")) == QString::number(chipType);
            found = found || mine;
            if (korvan::TreeNode* flag = chip->firstChild() ? chip->firstChild()->firstChild() : nullptr)
                flag->setText(mine ? QStringLiteral("true") : QStringLiteral("false"));
        }
    return found && saveChipSelection(home, tree);
}

bool writeStateFile(const QString& path, const QByteArray& bytes)
{
    const QString temp = path + QStringLiteral(".fixture-new");
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        return false;
    f.close();
    return ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
}

bool saveStateTree(const korvan::Tree& tree, const QString& path)
{
    return writeStateFile(path, tree.toBytes());
}

bool heldByFlock(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF": the file by its
    // device (major and minor in hex) and inode.
    const QByteArray file = QByteArrayLiteral("%1:%2:%3")
                                .replace("%1", QByteArray::number(::major(st.st_dev), 16).rightJustified(2, '0'))
                                .replace("%2", QByteArray::number(::minor(st.st_dev), 16).rightJustified(2, '0'))
                                .replace("%3", QByteArray::number(quint64(st.st_ino)));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields.at(1) == "FLOCK" && fields.at(5) == file)
            return true;
    }
    return false;
}

bool saveChipSelection(const QString& home, const korvan::Tree& tree)
{
    return saveStateTree(tree, home + QStringLiteral("/icselect.dat"))
        && saveStateTree(tree, home + QStringLiteral("/icselectend.dat"));
}

bool inShard(int row)
{
    const QStringList shard = qEnvironmentVariable("KORVAN_TEST_SHARD").split(QLatin1Char('/'));
    bool kOk = false;
    bool nOk = false;
    const int k = shard.value(0).toInt(&kOk);
    const int n = shard.value(1).toInt(&nOk);
    if (shard.size() != 2 || !kOk || !nOk || n < 1 || k < 0 || k >= n)
        return true;
    return row % n == k;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const int bound = std::max(timeoutMs, kHangBoundMs);
    // A program that closed itself or a box nobody answered (the watch has
    // failed the test meanwhile) ends the wait at once.
    const int faults = watchedFaults();
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > bound || watchedFaults() != faults)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

WriteCount writesSoFar()
{
    WriteCount count;
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return count;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            count.bytes = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("syscw:"))
            count.calls = line.mid(6).trimmed().toLongLong();
    }
    return count;
}

QString pdfText(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(kHangBoundMs) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QImage pdfPageImage(const QString& pdfPath, int dpi)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("1"), QStringLiteral("-singlefile"), pdfPath, stem});
    if (!p.waitForFinished(kHangBoundMs) || p.exitCode() != 0)
        return QImage();
    return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

int pdfPageCount(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdfPath});
    if (!p.waitForFinished(kHangBoundMs) || p.exitCode() != 0)
        return -1;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("Pages:")))
            return l.mid(6).trimmed().toInt();
    return -1;
}

} // namespace korvan::test
