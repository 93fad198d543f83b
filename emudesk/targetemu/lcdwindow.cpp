/*
 * Reads two numeric keys of the selected chip's node into the caller's variables, then derives
 * from the second whether the LCD graph is shown and under which caption.
 */
#include "emudesk/targetemu/lcdwindow.h"

#include "shared/selectiontree.h"
#include "shared/treefile.h"

namespace emudesk {

namespace {

void takeNumber(const korvan::TreeNode* chip, const QString& key, int& value, int bad)
{
    const std::optional<QString> text = korvan::readKey(chip, key);
    if (!text)
        return;
    bool ok = false;
    const int v = text->toInt(&ok, 10);
    value = ok ? v : bad;
}

} // namespace

IceLcdMenu menulcd(const korvan::TreeNode* chip, int& chiptype, int& lcdexevalue)
{
    takeNumber(chip, QStringLiteral("confirmid"), chiptype, -1);
    takeNumber(chip, QStringLiteral("lcdexe"), lcdexevalue, 0);
    IceLcdMenu out;
    // Exactly 1 shows the graph; when the key is missing, the value the caller passed in decides.
    out.showgraph = lcdexevalue == 1;
    if (out.showgraph)
        out.caption = lcdtexts::captionPrefix + (chip ? chip->text() : QString());
    return out;
}

} // namespace emudesk
