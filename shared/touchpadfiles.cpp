#include "shared/touchpadfiles.h"

#include <algorithm>

namespace korvan {

namespace {
const QLatin1String kCfg(".cfg");

// The file-name part: after the last "/" or "\".
QString fileNameOf(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}
} // namespace

QString touchpadCompanionPath(const QString& cfgpath, const QString& extension)
{
    // "NAME.cfg" <-> "NAME" is one to one as long as no NAME itself ends in
    // ".cfg"; those, and the paths that do not end in ".cfg" at all, are
    // mapped onto names ending in ".cfg" + extension, which the first kind
    // never gives.
    if (!cfgpath.endsWith(kCfg))
        return cfgpath + kCfg + extension;
    const QString stem = cfgpath.chopped(kCfg.size());
    if (fileNameOf(stem).isEmpty() || stem.endsWith(kCfg))
        return cfgpath + extension;
    return stem + extension;
}

} // namespace korvan
