#include "emudesk/asm4/optionfile.h"

#include "emudesk/asm4/tasmbackend.h"

#include "chip/romtext/optionlines.h"
#include "shared/installfolder.h"
#include "shared/outputname.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"

#include <algorithm>

namespace emudesk::asm4 {

int optionChoicePosition(const korvan::TreeNode* option)
{
    if (!option)
        return -1;
    const int choices = option->childCount();
    const auto marked = [option](int i) { return option->child(i)->childCount() > 0; };
    switch (choices) {
    case 2:
        return marked(0) ? 1 : 0;
    case 3:
        return marked(0) ? 0 : marked(1) ? 1 : 2;
    case 4:
        return marked(0) ? 0 : marked(1) ? 1 : marked(2) ? 2 : 3;
    default:
        return korvan::chosenChoice(option);
    }
}

QStringList optionFileLines(const QStringList& templateLines, const korvan::TreeNode* chipOptions,
                            int chiptype, CodeOptionTable table)
{
    if (table == CodeOptionTable::Outside)
        return tasmOptionFileLines(templateLines, chipOptions, chiptype);
    QStringList lines = templateLines;
    const int options = chipOptions ? chipOptions->childCount() : 0;
    for (int i = 0; i < options; ++i)
        if (lines.size() > 3)
            lines.removeAt(3);
    for (int k = 0; k < options; ++k) {
        const int position = optionChoicePosition(chipOptions->child(k));
        const QString text = position < 0 ? QString() : codeOptionText(table, chiptype, k + 1, position);
        // A slot the table holds no text for (or an option with no choice
        // marked) takes the chosen choice's own text, or keeps the line the
        // template has there: the touch-pad tools' lines, which the mask and
        // ROM builds read, are never blanked. Only where the template has no
        // such line does an empty text stand as an empty line.
        const bool keep = text.isEmpty() && k + 3 < templateLines.size();
        if (position < 0 && !keep)
            continue;
        const int at = std::min<int>(k + 3, int(lines.size()));
        lines.insert(at, keep ? rigdesk::untabledOptionLine(chipOptions->child(k), templateLines, k + 3) : text);
    }
    return lines;
}

OptionFileWrite writeOptionFile(const QString& optionFilePath, const QString& templatePath,
                                const korvan::TreeNode* chipOptions, int chiptype, CodeOptionTable table,
                                QStringList* lines, QString* error)
{
    QStringList templateLines;
    if (!korvan::readTextLines(templatePath, templateLines, error))
        return OptionFileWrite::TemplateUnread;
    const QStringList built = optionFileLines(templateLines, chipOptions, chiptype, table);
    if (lines)
        *lines = built;
    // The option file sits in the project folder: never written through a
    // link there.
    return korvan::writeTextLines(optionFilePath, built, error) ? OptionFileWrite::Written
                                                               : OptionFileWrite::NotWritten;
}

QString programOutputPath(const QString& projectFolder, const QString& programFile, const QString& extension)
{
    QString folder = projectFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    return folder + korvan::outputFileName(programFile, extension);
}

} // namespace emudesk::asm4
