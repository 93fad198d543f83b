// demomasks: the demo installation's mask-option files made from the chips'
// options, as the programmer's mask-option build makes them.
//
//   demomasks [--check] DIR    DIR the installation folder (the repository's
//                              demo/); --check writes nothing and lists the
//                              files that differ (exit 1 when one does)
//
// Run it after the Python generators of this folder (make_trees.py writes the
// options, chipfiles.py and sheetdb.py the mask-option files' records).
#include "tools/demogen/demomasks.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool check = args.removeAll(QStringLiteral("--check")) > 0;
    if (args.size() != 1 || !QDir(args.first()).exists()) {
        std::fprintf(stderr, "usage: demomasks [--check] DIR\n");
        return 2;
    }
    qputenv("KORVAN_ICE_HOME", QDir(args.first()).absolutePath().toLocal8Bit());
    const QList<demogen::MaskFile> left = demogen::demoMaskFiles(!check);
    for (const demogen::MaskFile& f : left)
        std::fprintf(stderr, "%s: %s: %s\n", qPrintable(f.chip), qPrintable(f.file), qPrintable(f.why));
    return left.isEmpty() ? 0 : 1;
}
