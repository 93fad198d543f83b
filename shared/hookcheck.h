#pragma once
// The hooks (std::function members) that a program's windows and workers
// call and that the program sets once the objects they reach exist. At the
// end of its start-up the program names every such hook it sets; in debug
// builds one left unset stops the program there, naming it, instead of
// leaving a command that silently does nothing. Release builds check nothing.
//
//     korvan::requireHooks("rigdesk", {KORVAN_HOOK(pmainlcd->graphrun), KORVAN_HOOK(...)});
#include <QStringList>

#include <initializer_list>

namespace korvan {

struct HookState {
    const char* name;
    bool set;
};

// The names of the hooks that are not set, in the order given.
QStringList unsetHooks(std::initializer_list<HookState> hooks);

// Debug builds: a fatal error naming the owner and its unset hooks.
void requireHooks(const char* owner, std::initializer_list<HookState> hooks);

} // namespace korvan

#define KORVAN_HOOK(hook) ::korvan::HookState{#hook, static_cast<bool>(hook)}
