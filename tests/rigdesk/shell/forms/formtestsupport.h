#pragma once
// What the programmer's window tests read back: a list box's lines and a
// text file's lines.
#include "shared/textfile.h"
#include "support/testmain.h"

#include <QFileInfo>
#include <QListWidget>
#include <QStringList>

namespace rigtest {

inline QStringList linesOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; list && i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The lines of a file; none when it is not there.
inline QStringList fileLines(const QString& path)
{
    QStringList lines;
    if (QFileInfo::exists(path))
        KORVAN_EXPECT(korvan::readTextLines(path, lines));
    return lines;
}

} // namespace rigtest
