/*
 * Picks the unset hooks out of the list in its order and, when any remain, joins their names with
 * commas into one fatal message.
 */
#include "shared/hookcheck.h"

#include <QtGlobal>

namespace korvan {

QStringList unsetHooks(std::initializer_list<HookState> hooks)
{
    QStringList names;
    for (const HookState& h : hooks)
        if (!h.set)
            names.append(QString::fromLatin1(h.name));
    return names;
}

void requireHooks(const char* owner, std::initializer_list<HookState> hooks)
{
    const QStringList unset = unsetHooks(hooks);
    if (!unset.isEmpty())
        qFatal("%s: hooks left unset at start-up: %s", owner, qPrintable(unset.join(QStringLiteral(", "))));
}

} // namespace korvan
