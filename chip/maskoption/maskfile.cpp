/*
 * Loads a chip's mask-option file into lines and turns lines into bytes ready to save. Both
 * directions use the same kind and size limit, and failures are handed back as values. The box for
 * a refused file is a separate step the caller takes after reading.
 */
#include "chip/maskoption/maskfile.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"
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
        // The loader gives one error text for two cases, so a refusal is recognised by three signs
        // together: a regular file, a readable one, and a text that starts with its path.
        out.outcome = info.isFile() && error.startsWith(localPath + QStringLiteral(": ")) && info.isReadable()
            ? MaskFileRead::Refused
            : MaskFileRead::Missing;
        out.error = error;
        return out;
    }
    lines = std::move(read.lines);
    return out;
}

MaskFileText maskFileText(const QStringList& lines, const QString& shownPath)
{
    MaskFileText out;
    out.bytes = korvan::joinLinesCrlf(lines);
    QString why;
    // The limit is inclusive: 65536 bytes pass, 65537 do not.
    if (out.bytes.size() > kMaskOptionFileMaxBytes)
        why = QStringLiteral("it would be %1 bytes, larger than the %2 bytes a mask-option file can be")
                  .arg(out.bytes.size())
                  .arg(kMaskOptionFileMaxBytes);
    else
        why = korvan::judgeKindText(out.bytes, kMaskOptionFileKind);
    if (!why.isEmpty())
        out.refusal = korvan::shownPath(shownPath) + QStringLiteral("\n not written: ") + why
            + QStringLiteral(", which no program would read.\n the file is left unchanged.\n");
    return out;
}

void tellMaskFileRefused(korvan::Prompter& prompter, const QString& shownPath, const MaskFileRead& read)
{
    if (read.outcome == MaskFileRead::Refused)
        korvan::prompts::fileNotRead(prompter, shownPath, read.error);
}

} // namespace rigdesk
