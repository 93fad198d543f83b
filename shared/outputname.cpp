/*
 * Swaps the extension of a program's file name for an output's, and puts the program's folder in
 * front for a full path.
 */
#include "shared/outputname.h"

#include "shared/installfolder.h"

namespace korvan {

QString outputFileName(const QString& programPath, QStringView extension)
{
    const QString name = fileNamePart(programPath);
    QString named = withoutExtension(name);
    named.append(extension);
    // "MAIN.LST" with ".lst" also counts as the same file and gives "MAIN.LST.lst".
    if (named.compare(name, Qt::CaseInsensitive) == 0)
        return QString(name).append(extension);
    return named;
}

QString outputPath(const QString& programPath, QStringView extension)
{
    return folderPart(programPath) + outputFileName(programPath, extension);
}

} // namespace korvan
