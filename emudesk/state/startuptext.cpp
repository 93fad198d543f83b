/*
 * Fills in the start-up warnings that depend on a path, key or value, and supplies the two entries
 * of the default version record; the fixed texts are constants in the header.
 */
#include "emudesk/state/startuptext.h"

#include "emudesk/icelink/objtransfer.h"

#include "shared/installfolder.h"

namespace emudesk {

namespace startuptext {
QString notANumber(const QString& path, const QString& key, const QString& value)
{
    return korvan::shownPath(path) + QStringLiteral("\n key \"") + key + QStringLiteral("\" is not a number: \"") + value
        + QStringLiteral("\"\n please confirm.\n");
}

QString noChipSelected(const QString& path)
{
    return korvan::prompts::noChipSelectedText(path, kNoChipRemedy);
}
} // namespace startuptext

QStringList defaultVersionRecord()
{
    return {objtexts::defaultVersionRecord, QStringLiteral(":00000001FF")};
}

} // namespace emudesk
