/*
 * Reads the ROM size from a fixed column field of the list's fifth entry.
 */
#include "emudesk/asmbase/cadinfo.h"

namespace emudesk::asm4 {

namespace {
[[nodiscard]] std::optional<int> decimalField(const QString& text)
{
    // A line too short for the field arrives here as empty text.
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text)
        if (!c.isDigit())
            return std::nullopt;
    return text.toInt();
}
} // namespace

std::optional<int> cadRomWords(const QStringList& cadLines)
{
    if (cadLines.size() < 5)
        return std::nullopt;
    return decimalField(cadLines.at(4).mid(7, 4));
}

} // namespace emudesk::asm4
