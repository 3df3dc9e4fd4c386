#pragma once
// Gives the terminal and the ports back when the program is killed: on INT,
// TERM, HUP, QUIT, SEGV, BUS, FPE, ILL, ABRT and PIPE the registered restore
// hooks run, then the signal's default action is put back and the signal is
// raised again, so the process ends the way the signal says.
//
// The hooks also run when the process ends through exit(), so an end that
// skips the owners' destructors still gives everything back.
//
// Hooks run inside a signal handler: they may only do async-signal-safe work
// (write, tcsetattr, close, ioctl, setting flags).
namespace quil::host {

class SignalGuard {
public:
    using Hook = void (*)();
    using ContextHook = void (*)(void* context);

    static constexpr int MaxHooks = 8;

    // Installs the handlers and the exit hook (once; later calls do nothing).
    // A signal that is ignored when the program starts stays ignored, as
    // under nohup.
    static void install();
    // Registers a hook; false when the registry is full. Hooks run in the
    // order they were added.
    static bool addHook(Hook hook);
    static bool addHook(ContextHook hook, void* context);
    // Unregisters a hook (every registration of it with this context).
    static void removeHook(Hook hook);
    static void removeHook(ContextHook hook, void* context);
    // Runs every registered hook once now (what the handlers do before the
    // signal is raised again).
    static void runHooks();

    // The signals guarded, for tests.
    static const int* guardedSignals(int& count);
};

}  // namespace quil::host
