/*
 * Holds one process-wide hook, which runs on the thread that passes a point.
 */
#include "shared/crashpoint.h"

#include <atomic>

namespace korvan {

namespace {
std::atomic<CrashHook> g_hook{nullptr};
}

void setCrashHook(CrashHook hook)
{
    g_hook.store(hook);
}

void passCrashPoint(CrashPoint point, const QByteArray& path)
{
    // One load serves both test and call, so a hook taken away in between is not called as null.
    if (const CrashHook hook = g_hook.load())
        hook(point, path);
}

} // namespace korvan
