/*
 * Checks mask-option files against the lines built from the option tree, and either rewrites a
 * differing file or reports it. The selection tree gives the chip, its file path and its keys; the
 * option tree, addressed by the same group and chip position, gives the choices. A chip whose file
 * matches or was just rewritten leaves no entry, so the caller reads an empty list as success.
 */
#include "tools/demogen/demomasks.h"

#include "chip/maskoption/maskbytes.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"

#include <QFileInfo>

namespace demogen {

QList<MaskFile> demoMaskFiles(bool write)
{
    QList<MaskFile> out;
    korvan::Tree selection;
    korvan::Tree options;
    QString error;
    if (!selection.load(korvan::installPath(QStringLiteral("icselect.dat")), &error)
        || !options.load(korvan::installPath(QStringLiteral("opticselect.dat")), &error)) {
        // A tree that fails to load gives one entry without chip or file, so the caller does not
        // take an empty list for success.
        out.append({QString(), QString(), error});
        return out;
    }
    const korvan::TreeNode* root = selection.first();
    for (int g = 0; root && g < root->childCount(); ++g) {
        for (int c = 0; c < root->child(g)->childCount(); ++c) {
            const korvan::TreeNode* chip = root->child(g)->child(c);
            const QString mask = korvan::keyValue(chip, QStringLiteral("mask"));
            if (mask.isEmpty())
                continue;
            MaskFile f;
            f.chip = chip->text();
            f.file = korvan::localPath(korvan::keyValue(chip, QStringLiteral("emulatorpath")) + QLatin1Char('\\') + mask);
            QStringList lines;
            if (!QFileInfo(f.file).isFile() || !korvan::readTextLines(f.file, lines, &error)) {
                f.why = QStringLiteral("the file cannot be read");
                out << f;
                continue;
            }
            bool ok = false;
            const int type = korvan::keyValue(chip, QStringLiteral("confirmid")).toInt(&ok);
            // g and c index both trees, so their groups and chips must stand in the same order, or
            // a file would be built from another chip's options.
            const rigdesk::MaskLines built = rigdesk::buildMaskLines(type, lines,
                rigdesk::MaskChoices::ofOptionNode(korvan::chipAt(options, g, c)), rigdesk::MaskKeys::ofChip(chip));
            if (!ok || !built.ok()) {
                f.why = ok ? rigdesk::maskLinesFault(built, f.file) : QStringLiteral("the chip's confirmid is no number");
                out << f;
                continue;
            }
            if (rigdesk::sameMaskRecords(built.lines, lines) && built.lines == lines)
                continue;
            if (write && korvan::writeTextLines(f.file, built.lines, &error))
                continue;
            if (write) {
                f.why = error;
            } else {
                QStringList differ;
                // value(i) gives an empty string past the end of a shorter file, so its missing
                // lines are reported too.
                for (int i = 0; i < built.lines.size(); ++i)
                    if (built.lines.at(i) != lines.value(i))
                        differ << QStringLiteral("line %1 holds %2, the options give %3")
                                      .arg(i + 1)
                                      .arg(lines.value(i), built.lines.at(i));
                f.why = differ.join(QStringLiteral("; "));
            }
            out << f;
        }
    }
    return out;
}

} // namespace demogen
