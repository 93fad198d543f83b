/*
 * Builds one flat list of window and item pairs, from the two transfer command tables and from
 * names written out here.
 */
#include "rigdesk/transfer/portdoors.h"

#include "rigdesk/transfer/transfercontroller.h"

namespace rigdesk {

QList<korvan::LineDoor> portdoors()
{
    QList<korvan::LineDoor> out;
    // The window is part of each door's identity: "subbegin" and "Button1" each occur under two
    // windows.
    const auto doors = [&out](const char* window, std::initializer_list<const char*> names) {
        for (const char* n : names)
            out.append({QLatin1String(window), QLatin1String(n), true});
    };
    // Read from the table, so a transfer added there gets its door without a change here; the
    // names below must be kept by hand.
    for (const TransferCommand& c : transfercommands())
        out.append({QStringLiteral("pdownloadtop"), c.item, true});
    for (const TransferCommand& c : versioncommands())
        out.append({QStringLiteral("psupervisorforhw"), c.item, true});
    doors("pdownloadtop",
        {"opencom", "closecom", "ROMdownloadtoICEBoard", "downloadloadoptionfile", "Button1"});
    doors("pmainlcd", {"subbegin", "subcontinuously"});
    doors("pfunctiontest", {"subbegin", "subcontinuously"});
    doors("preadwritememory", {"writememorybutton", "writememory2button", "writememory3button", "readmemorybutton"});
    doors("pkq01idwriter", {"enterbutton", "clearbutton", "downloadobjmaskoptionandotpexe"});
    doors("picselecttop", {"downloadmaskoptionkey", "downloadmaskoptionandicexilinxkey", "step2button", "Button1"});
    return out;
}

} // namespace rigdesk
