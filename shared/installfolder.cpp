/*
 * Maps paths between the Windows form that starts with the installation prefix and local paths
 * under the home folder, and cuts paths into folders, names and extensions. The way to a local
 * path trims, unifies separators, swaps the prefix for the home folder and then looks up missing
 * components without regard to case. The way back strips the home folder and puts the Windows
 * prefix in its place. The cutting functions work on the text alone, while the case lookup and the
 * containment tests ask the file system, so their answers change as files come and go.
 */
#include "shared/installfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

namespace korvan {

namespace {
// Has "/" and no final separator, so it must be compared with normalized text. Its length is also
// the cut point: what follows it is empty or starts with "/".
const QString kInstallPrefix = QStringLiteral("c:/program files/korvan ice");

int lastSeparator(const QString& path)
{
    // Gives -1 when there is no separator; callers add 1, so "a.txt" is then all name and no
    // folder.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString normalizeSeparators(QString p)
{
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One pass only halves a run, so it repeats: "////" becomes "//", then "/".
    while (p.contains(QLatin1String("//")))
        p.replace(QLatin1String("//"), QLatin1String("/"));
    return p;
}

// Walks the components below a folder that exists and replaces each missing
// one by an entry of the same name in another case, where there is one.
QString resolveCase(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        QString candidate = current.isEmpty() ? part
            : (current.endsWith(QLatin1Char('/')) ? current + part : current + QLatin1Char('/') + part);
        // A component with no match in any case stays as written, so a file still to be made keeps
        // its name: "SAMPLES/New.txt" beside an existing "samples" gives "samples/New.txt".
        if (!QFileInfo::exists(candidate)) {
            QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries) {
                // Where several entries differ only in case, the first one listed is taken.
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    candidate = current.isEmpty() ? e
                        : (current.endsWith(QLatin1Char('/')) ? current + e : current + QLatin1Char('/') + e);
                    break;
                }
            }
        }
        current = candidate;
    }
    // Splitting dropped a final separator, so it is put back.
    if (path.endsWith(QLatin1Char('/')) && !current.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    return current;
}
} // namespace

QString korvanHome()
{
    QString home = qEnvironmentVariable("KORVAN_ICE_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share/korvan-ice");
    // The size test keeps a home of "/" from being cut to nothing.
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    return home;
}

QString installFolderRealPath()
{
    return QFileInfo(korvanHome()).canonicalFilePath();
}

QString installPath(const QString& name)
{
    return localPath(korvanHome() + QLatin1Char('/') + name);
}

bool isInstallFolderPath(const QString& path)
{
    const QString p = normalizeSeparators(path.trimmed());
    if (!p.startsWith(kInstallPrefix, Qt::CaseInsensitive))
        return false;
    // The prefix must end at a component's end: "c:/program files/korvan ice2" is another folder.
    // The size test comes first, so at() is not reached when nothing follows the prefix.
    return p.size() == kInstallPrefix.size() || p.at(kInstallPrefix.size()) == QLatin1Char('/');
}

QString installFormPath(const QString& local)
{
    const QString path = normalizeSeparators(local.trimmed());
    if (path.isEmpty() || isInstallFolderPath(path) || !path.startsWith(QLatin1Char('/')))
        return local;
    const bool folder = path.endsWith(QLatin1Char('/'));
    const QString clean = QDir::cleanPath(path);
    // Inside by its spelling, or by its real folder.
    QString relative;
    // Expects clean paths and leaves the part under root in relative, empty for root itself.
    // Comparing with root plus "/" keeps "/opt/ice2" from counting as below "/opt/ice".
    const auto below = [&relative](const QString& p, const QString& root) {
        if (root.isEmpty())
            return false;
        if (p == root) {
            relative = QString();
            return true;
        }
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (!p.startsWith(prefix))
            return false;
        relative = p.mid(prefix.size());
        return true;
    };
    if (!below(clean, QDir::cleanPath(korvanHome()))) {
        const QFileInfo info(clean);
        // Only the parent's links are resolved. The last name stays as written, so a file that
        // does not exist yet, or a link in the folder, keeps its own name in the result.
        const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
        const QString real = parent.isEmpty() ? QString() : QDir::cleanPath(parent + QLatin1Char('/') + info.fileName());
        if (real.isEmpty() || !below(real, installFolderRealPath()))
            return local;
    }
    QString out = QStringLiteral("c:\\Program Files\\KORVAN ICE");
    if (!relative.isEmpty())
        out += QLatin1Char('\\') + QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
    // cleanPath() removed the final separator, so it is added again from the flag taken before.
    if (folder)
        out += QLatin1Char('\\');
    return out;
}

QString localPath(const QString& path)
{
    QString p = normalizeSeparators(path.trimmed());
    // The remainder keeps its leading "/": "c:\Program Files\KORVAN ICE\a.txt" becomes the home
    // folder plus "/a.txt".
    if (isInstallFolderPath(p))
        p = korvanHome() + p.mid(kInstallPrefix.size());
    // Needed a second time because the home folder comes from the environment as it is: a home of
    // "/" would give "//a.txt".
    p = normalizeSeparators(p);
    return resolveCase(p);
}

bool isInsideInstallFolder(const QString& local)
{
    const QString home = installFolderRealPath();
    if (home.isEmpty() || local.trimmed().isEmpty())
        return false;
    const QFileInfo info(local);
    QString resolved = info.canonicalFilePath();
    // Nothing canonical exists for a path not made yet, so its existing folder is resolved and the
    // name added as text. "." and ".." are refused because they would stay unresolved in that
    // text, and a final separator leaves no name to add.
    if (resolved.isEmpty()) {
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        const QString name = info.fileName();
        if (folder.isEmpty() || name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
            return false;
        resolved = folder + QLatin1Char('/') + name;
    }
    return resolved == home || resolved.startsWith(home.endsWith(QLatin1Char('/')) ? home : home + QLatin1Char('/'));
}

bool isInsideFolder(const QString& local, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || local.trimmed().isEmpty())
        return false;
    const QFileInfo info(local);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        return false;
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        return false;
    // Tests the parent, not the path itself, so the folder is not inside itself, while an entry
    // directly in it is (parent equals root).
    return parent == root || parent.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

QString shownPath(const QString& path)
{
    // localPath() trims, so a text of blanks would come back empty; it is returned unchanged
    // instead.
    if (path.trimmed().isEmpty())
        return path;
    return localPath(path);
}

QString shownPathsIn(const QString& text)
{
    // Both spellings of the folder's separator, any case.
    static const QRegularExpression prefix = [] {
        // The lookahead wants a separator or the end after the prefix without consuming it, so
        // "KORVAN ICE2" does not match.
        const QString separator = QStringLiteral("[\\\\/]");
        QStringList parts;
        for (const QString& part : kInstallPrefix.split(QLatin1Char('/')))
            parts << QRegularExpression::escape(part);
        return QRegularExpression(parts.join(separator) + QStringLiteral("(?=") + separator + QStringLiteral("|$)"),
            QRegularExpression::CaseInsensitiveOption);
    }();
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = prefix.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Matches come from the original text, so a second prefix within a path already replaced
        // is passed over; otherwise that stretch would be written twice.
        if (m.capturedStart() < from)
            continue;
        qsizetype end = m.capturedEnd();
        // A single blank does not end the path, since the prefix and file names may hold blanks.
        while (end < text.size() && text.at(end) != QLatin1Char('\t') && text.at(end) != QLatin1Char('"')
            && !(text.at(end) == QLatin1Char(' ') && end + 1 < text.size() && text.at(end + 1) == QLatin1Char(' ')))
            ++end;
        QString path = text.mid(m.capturedStart(), end - m.capturedStart());
        // Blanks cut here are not lost: from is set by the shortened path, so they are copied with
        // the text that follows.
        while (path.endsWith(QLatin1Char(' ')))
            path.chop(1);
        out += text.mid(from, m.capturedStart() - from) + shownPath(path);
        from = m.capturedStart() + path.size();
    }
    return out + text.mid(from);
}

QString fileNamePart(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString folderPart(const QString& path)
{
    return path.left(lastSeparator(path) + 1);
}

QString pathInFolder(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    // Only a folder with "/" and no "\" counts as local; a bare "kf02" or a mixed spelling gets
    // "\".
    const bool local = folder.contains(QLatin1Char('/')) && !folder.contains(QLatin1Char('\\'));
    return folder + (local ? QLatin1Char('/') : QLatin1Char('\\')) + name;
}

namespace {

// Where a file name's extension starts: its last dot, or -1 when it has
// none. A name whose only dot is its first character (".hex") is a name,
// not an extension.
qsizetype extensionDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : -1;
}

} // namespace

QString baseNamePart(const QString& path)
{
    const QString name = fileNamePart(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

QString extensionPart(const QString& path)
{
    const QString name = fileNamePart(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot);
}

QString withoutExtension(const QString& path)
{
    const QString name = fileNamePart(path);
    const qsizetype dot = extensionDot(name);
    // Cuts by length from the end, so dots in folders do not matter. For "x/blink.hex" the path
    // has 11 characters, the name 9 and its dot is at 5: 11 - (9 - 5) = 7 leaves "x/blink".
    return dot < 0 ? path : path.left(path.size() - (name.size() - dot));
}

QStringList pathComponents(const QString& path)
{
    return normalizeSeparators(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString withDefaultExtension(const QString& path, const QString& extension)
{
    // A name ending in a dot has the extension ".", so "a." gets no default one.
    if (path.isEmpty() || !extensionPart(path).isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}

QString dialogFolder(const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString local = localPath(folder);
        if (!local.isEmpty() && QFileInfo(local).isDir())
            return QDir::cleanPath(local);
    }
    // The fallback is returned without a test that it exists.
    return korvanHome();
}

QString dialogStartPath(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return folder;
    if (!folderPart(name).isEmpty())
        return name;
    return folder + QLatin1Char('/') + name;
}

} // namespace korvan
