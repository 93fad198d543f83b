#include "support/sweepwrites.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <iterator>

#include <sys/stat.h>

namespace korvan::test {

namespace {

// Which press may change which files of the installation folder in a
// sweep. A sweep answers every question Cancel (or No), cancels every file
// dialog and types nothing into an editor, so a command writes only what it
// writes unasked: a transfer's dump, a build's outputs, the tables a read-back
// fills, the tree a choice is recorded in, the files a save command of its
// own names, the window places a close keeps. A Save has nothing new to
// write in a sweep (its editor holds what it loaded, and in the C mode no
// source at all): no source file is given to any command.
//
// program: the program's name ("*" any run of characters); commands: the
// presses, each "window/object name" (or "close <window>", "the way out"),
// separated by blanks; files: the paths relative to the installation folder,
// separated by blanks. "*" matches any run of characters, "/" included.
struct Write {
    const char* program;
    const char* commands;
    const char* files;
};

// The IDE's run commands and read-backs: each reads the board back into the
// register, memory and trace tables and the read-back file.
#define KORVAN_RUNS                                                                                               \
    "pmainwin/menureset pmainwin/menugo pmainwin/menustop pmainwin/menustepinto pmainwin/menuruntostop "         \
    "pmainwin/menuviewfocus pprogram/csinglestepkey preaddebug/* preadmemory/*"
// The IDE's board transfers of object files, versions and the function
// test: their dump beside the installation's or in the project folder.
#define KORVAN_IDE_TRANSFERS                                                                                      \
    "pmainwin/objdownloadshortkey pobjdownloadform/* pchex/menuobjupload pchex/hexcompare pversionup/* "          \
    "pfunctiontest/*"
// The programmer's board transfers, wherever they start (the download,
// LCD/memory, version and ID writer windows, the chip selection's keys).
#define KORVAN_RIG_TRANSFERS                                                                                      \
    "pdownloadtop/* pmainlcd/* pfunctiontest/* psupervisorforhw/* pkq01idwriter/* preadwritememory/* "            \
    "picselecttop/downloadmask* picselecttop/step2button"

const Write kWrites[] = {
    // emudesk
    {"emudesk", "pmainwin/assemblermenu pmainwin/tbtnassembleranddownload prisc8bit/dosclick",
        "SAMPLES/*/TEMP.* SAMPLES/*/a.dat SAMPLES/*/*.obj SAMPLES/*/*.opt SAMPLES/*/*.list SAMPLES/*/*.rom "
        "SAMPLES/*/*.hex cad4bitfile.rom icselect.dat"},
    {"emudesk", KORVAN_RUNS, "memorya.db registera.db tracenew.db icetemp.dat"},
    {"emudesk", "pmemory/memoryclear pregister/registerclearpop ptrace/traceclear",
        "memorya.db registera.db tracenew.db"},
    {"emudesk", KORVAN_IDE_TRANSFERS, "downloadtemp.dat SAMPLES/*/downloadtemp.dat"},
    {"emudesk", "pchex/menuobjdownload", "SAMPLES/chex/*.tra SAMPLES/chex/*.ins SAMPLES/chex/*.obj SAMPLES/chex/*.opt"},
    {"emudesk", "pobjandrom/menugenerate8bit", "cad4bitfile.rom"},
    {"emudesk", "pwatch/savekf02rammemorybutton", "KFX/KF02/memory.dat KFX/KF02/lcd.dat"},
    // Save and Save As record the program in the selected chip; the C
    // button records the mode.
    {"emudesk", "pmainwin/menusave pmainwin/menusaveas pprogram/clanguagebutton", "icselect.dat"},
    // Exit (also when its question is cancelled) keeps the window places.
    {"emudesk", "pmainwin/menuexit", "icwinpos.dat icwinposinc.dat"},
    {"emudesk", "the way out",
        "icwinpos.dat icwinposinc.dat systemstatus.dat systemstatusend.dat"},
    // rigdesk
    {"rigdesk", KORVAN_RIG_TRANSFERS, "downloadtemp.dat */downloadtemp.dat"},
    // Download builds the chip's mask option and OTP information files.
    {"rigdesk", "pkvice/maindownload picselecttop/* potpconfigure/*", "*mask.hex *otpinfo.txt downloadtemp.dat"},
    // Choices recorded in the selection tree.
    {"rigdesk", "pdirsetting/dirok potpconfigure/*", "icselect.dat"},
    // ICE records in the status file that it started the IDE.
    {"rigdesk", "pkvice/mainice", "systemstatus.dat systemstatusend.dat"},
    {"rigdesk", "the way out", "systemstatus.dat systemstatusend.dat"},
    // the confirmation sheets: View and Update fills the sheet's table.
    {"sheetdesk onesheet*", "pconfirmselection/subviewandupdateconfirm pconfirmselection/subprintconfirm",
        "confirm*.DB sheetdesk/confirm*.DB"},
};

#undef KORVAN_RUNS
#undef KORVAN_IDE_TRANSFERS
#undef KORVAN_RIG_TRANSFERS

// "*" matches any run of characters ("/" included), every other character
// itself.
bool matches(QStringView pattern, QStringView text)
{
    if (pattern.isEmpty())
        return text.isEmpty();
    if (pattern.front() == QLatin1Char('*')) {
        for (qsizetype skip = 0; skip <= text.size(); ++skip)
            if (matches(pattern.mid(1), text.mid(skip)))
                return true;
        return false;
    }
    return !text.isEmpty() && pattern.front() == text.front() && matches(pattern.mid(1), text.mid(1));
}

QByteArray checksum(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return hash.result().toHex().left(12);
}

QString sizeText(qint64 size)
{
    return QStringLiteral("%1 bytes").arg(size);
}

// Whether one of the blank-separated patterns matches text.
bool matchesOne(const char* patterns, const QString& text)
{
    const QStringList list = QString::fromLatin1(patterns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::any_of(list.begin(), list.end(), [&text](const QString& p) { return matches(p, text); });
}

} // namespace

FolderFiles::FolderFiles(const QString& folder) : m_folder(folder)
{
    if (!m_folder.isEmpty())
        m_files = look();
}

QHash<QString, FolderFiles::File> FolderFiles::look() const
{
    QHash<QString, File> now;
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    const qsizetype root = m_folder.size() + 1;
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        File f;
        f.size = qint64(st.st_size);
        f.stamp = QByteArray::number(qint64(st.st_ino)) + ':' + QByteArray::number(f.size) + ':'
            + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec))
            + ':' + QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.'
            + QByteArray::number(qint64(st.st_ctim.tv_nsec));
        const QString name = path.mid(root);
        const auto before = m_files.constFind(name);
        f.sum = before != m_files.constEnd() && before->stamp == f.stamp ? before->sum : checksum(path);
        now.insert(name, f);
    }
    return now;
}

QStringList FolderFiles::changes()
{
    if (isNull())
        return {};
    const QHash<QString, File> now = look();
    QStringList out;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        const auto before = m_files.constFind(it.key());
        if (before == m_files.constEnd())
            out << it.key() + QStringLiteral(" (made, ") + sizeText(it->size) + QLatin1Char(')');
        else if (before->sum != it->sum)
            out << it.key() + QStringLiteral(" (") + sizeText(before->size) + QStringLiteral(" -> ")
                    + sizeText(it->size) + QStringLiteral(", other bytes)");
    }
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        if (!now.contains(it.key()))
            out << it.key() + QStringLiteral(" (removed)");
    out.sort();
    m_files = now;
    return out;
}

bool mayWrite(const QString& program, const QString& command, const QString& path)
{
    return std::any_of(std::begin(kWrites), std::end(kWrites), [&](const Write& w) {
        return matchesOne(w.program, program) && matchesOne(w.commands, command) && matchesOne(w.files, path);
    });
}

QStringList unaskedWrites(const QString& program, const QString& press, const QString& command,
    const QStringList& changes)
{
    QStringList out;
    for (const QString& change : changes) {
        const QString path = change.left(change.lastIndexOf(QStringLiteral(" (")));
        if (!mayWrite(program, command, path))
            out << program + QStringLiteral(": ") + press + QStringLiteral(" changed ") + change;
    }
    return out;
}

} // namespace korvan::test
