/*
 * Stands in for starting a program: notes each request in call order and answers with the result
 * the test has set.
 */
#include "support/recordinglauncher.h"

namespace korvan {

bool RecordingLauncher::start(const QString& program, const QStringList& arguments, const QString& workingFolder,
    QString* error, ProcessId* started)
{
    if (started)
        *started = {};
    starts.append({program, arguments, workingFolder});
    if (!succeed && error)
        *error = program + QStringLiteral(": program not found");
    return succeed;
}

} // namespace korvan
