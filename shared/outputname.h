#pragma once
// What a file made from a program is called: the object, listing, option,
// ROM text and HEX files of an assembly, the files an import makes beside
// a C compiler's HEX file, the option file beside an object the programmer
// opens, the names a confirmation sheet shows. Every such name comes from
// here, so a name is never cut by a count of characters.
//
// An output is named after the program's file name (the part after its
// last "\" or "/") without its extension, followed by the output's own
// extension. The extension is what follows the name's last dot; a name
// without a dot, or whose only dot is its first character (".asm" is a
// name, not an extension), is taken whole:
//
//     "c:\work\demo.asm"  ".obj"  ->  "demo.obj"
//     "noext"             ".obj"  ->  "noext.obj"
//     "a.b.c"             ".obj"  ->  "a.b.obj"
//     "m.s"               ".list" ->  "m.list"
//
// An output that would be the program's own file (a program "main.lst" and
// its listing ".lst"; compared without regard to case, as the paths of the
// selection tree are looked up) is named after the whole file name instead
// ("main.lst.lst"), so that no output is ever written over its program.
#include <QString>
#include <QStringView>

namespace korvan {

// The output's file name (no folder).
QString outputFileName(const QString& programPath, QStringView extension);
// The output beside the program: the program's folder as the path writes
// it (up to and including its last separator) and outputFileName().
QString outputPath(const QString& programPath, QStringView extension);

} // namespace korvan
