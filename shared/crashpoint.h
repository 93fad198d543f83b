#pragma once
// The moments at which a program killed outright (kill -9, a power cut)
// leaves something behind that a later start must cope with: each step of a
// save that changes the file system, and the moment a program's bus socket
// is bound under its hidden name. The programs pass them as they run; a
// test that wants to see what a kill at one of them leaves sets a hook,
// which may end the process there as a kill would. No program sets one.
#include <QByteArray>

namespace korvan {

enum class CrashPoint {
    SaveMade,     // the new file beside the target is made, empty
    SaveWritten,  // its bytes are written and on the disk; the target's name not yet given
    SaveNamed,    // it has the target's name, and the save still holds it
    BusBound,     // a bus socket is bound under its hidden name, not yet given its own
};

// path: the file saved (or the socket's hidden name).
using CrashHook = void (*)(CrashPoint point, const QByteArray& path);
// Sets the hook; nullptr takes it away.
void setCrashHook(CrashHook hook);
// Called by the save layer and the bus at each point: runs the hook, if any.
void passCrashPoint(CrashPoint point, const QByteArray& path);

} // namespace korvan
