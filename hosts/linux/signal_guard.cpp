// The signal guard: restore hooks run from the handler, then the signal is
// raised again with its default action.
#include "linux/signal_guard.h"

#include <signal.h>
#include <stdint.h>
#include <stdlib.h>

#include <atomic>

namespace quil::host {
namespace {

constexpr int GuardedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE};

// One registry slot. The hook pointers are lock-free atomics, so a handler
// that interrupts addHook or removeHook sees either the old or the new hook.
struct HookSlot {
    std::atomic<SignalGuard::Hook> plain{nullptr};
    std::atomic<SignalGuard::ContextHook> withContext{nullptr};
    std::atomic<void*> context{nullptr};
};

struct Registry {
    HookSlot slots[SignalGuard::MaxHooks];
    std::atomic<SignalGuard::InterruptCatcher> catcher{nullptr};
    std::atomic<void*> catcherContext{nullptr};
    std::atomic<bool> installed{false};
    std::atomic<bool> running{false};
};

// Constant-initialized, so a handler never meets it half built.
constinit Registry hookRegistry;

Registry& registry() { return hookRegistry; }

bool canBeCaught(int signalNumber) {
    return signalNumber == SIGINT || signalNumber == SIGTERM || signalNumber == SIGHUP;
}

void endBySignalNow(int signalNumber) {
    SignalGuard::runHooks();
    // The default action now: a core dump for SEGV and the like, the end of
    // the process for the others. The signal is blocked while its handler
    // runs and is delivered as soon as the handler returns.
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signalNumber, &defaultAction, nullptr);
    raise(signalNumber);
}

void onSignal(int signalNumber) {
    Registry& hooks = registry();
    if (canBeCaught(signalNumber)) {
        // One signal is taken over at most: the next one ends the process.
        const SignalGuard::InterruptCatcher catcher = hooks.catcher.exchange(nullptr);
        if (catcher != nullptr && catcher(signalNumber, hooks.catcherContext.load())) return;
    }
    endBySignalNow(signalNumber);
}

void runHooksAtExit() { SignalGuard::runHooks(); }

void installHandler(int signalNumber) {
    struct sigaction previous = {};
    if (sigaction(signalNumber, nullptr, &previous) != 0) return;
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Keep the other guarded signals out while the hooks run.
    for (int guarded : GuardedSignals) sigaddset(&action.sa_mask, guarded);
    action.sa_flags = 0;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

static_assert(std::atomic<SignalGuard::Hook>::is_always_lock_free);
static_assert(std::atomic<void*>::is_always_lock_free);

void SignalGuard::install() {
    Registry& hooks = registry();
    if (hooks.installed.exchange(true)) return;
    for (int signalNumber : GuardedSignals) installHandler(signalNumber);
    atexit(runHooksAtExit);
}

bool SignalGuard::addHook(Hook hook) {
    for (HookSlot& slot : registry().slots) {
        if (slot.plain.load() != nullptr || slot.withContext.load() != nullptr) continue;
        slot.plain.store(hook);
        return true;
    }
    return false;
}

bool SignalGuard::addHook(ContextHook hook, void* context) {
    for (HookSlot& slot : registry().slots) {
        if (slot.plain.load() != nullptr || slot.withContext.load() != nullptr) continue;
        slot.context.store(context);
        slot.withContext.store(hook);
        return true;
    }
    return false;
}

void SignalGuard::removeHook(Hook hook) {
    for (HookSlot& slot : registry().slots) {
        if (slot.plain.load() == hook) slot.plain.store(nullptr);
    }
}

void SignalGuard::removeHook(ContextHook hook, void* context) {
    for (HookSlot& slot : registry().slots) {
        if (slot.withContext.load() == hook && slot.context.load() == context) slot.withContext.store(nullptr);
    }
}

void SignalGuard::runHooks() {
    Registry& hooks = registry();
    // A fault inside a hook must not run the hooks again and again.
    if (hooks.running.exchange(true)) return;
    for (HookSlot& slot : hooks.slots) {
        if (Hook hook = slot.plain.load()) hook();
        if (ContextHook hook = slot.withContext.load()) hook(slot.context.load());
    }
    hooks.running.store(false);
}

void SignalGuard::setInterruptCatcher(InterruptCatcher catcher, void* context) {
    Registry& hooks = registry();
    hooks.catcherContext.store(context);
    hooks.catcher.store(catcher);
}

void SignalGuard::clearInterruptCatcher(void* context) {
    Registry& hooks = registry();
    if (hooks.catcherContext.load() == context) hooks.catcher.store(nullptr);
}

void SignalGuard::endBySignal(int signalNumber) {
    // Blocked while a handler ran it; let it through now.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    endBySignalNow(signalNumber);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    _exit(128 + signalNumber);  // only if the signal is ignored after all
}

const int* SignalGuard::guardedSignals(int& count) {
    count = int(sizeof GuardedSignals / sizeof GuardedSignals[0]);
    return GuardedSignals;
}

}  // namespace quil::host
