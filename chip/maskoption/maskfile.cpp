#include "chip/maskoption/maskfile.h"

#include "shared/prompter.h"
#include "shared/treesave.h"

#include <QFileInfo>

namespace rigdesk {

MaskFileRead readMaskOptionFile(const QString& localPath, QStringList& lines)
{
    MaskFileRead out;
    korvan::StateLines read;
    QString error;
    if (!read.load(localPath, kMaskOptionFileKind, &error)) {
        // There but not a regular file, or not to be read: missing; a
        // regular file the judge refused: refused.
        const QFileInfo info(localPath);
        out.outcome = info.isFile() && error.startsWith(localPath + QStringLiteral(": ")) && info.isReadable()
            ? MaskFileRead::Refused
            : MaskFileRead::Missing;
        out.error = error;
        return out;
    }
    lines = std::move(read.lines);
    return out;
}

void tellMaskFileRefused(korvan::Prompter& prompter, const QString& shownPath, const MaskFileRead& read)
{
    if (read.outcome == MaskFileRead::Refused)
        korvan::prompts::fileNotRead(prompter, shownPath, read.error);
}

} // namespace rigdesk
