#pragma once
// The hooks (std::function members and setters) that a program's windows and
// workers call and that the program sets once the objects they reach exist.
// At the end of its start-up the program names every such hook it sets; one
// left unset stops the program there, in every build, naming it, instead of
// leaving a command that silently does nothing. The check costs a few tests
// of empty functions.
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

// A fatal error naming the owner and its unset hooks; nothing when all are set.
void requireHooks(const char* owner, std::initializer_list<HookState> hooks);

} // namespace korvan

#define KORVAN_HOOK(hook) ::korvan::HookState{#hook, static_cast<bool>(hook)}
