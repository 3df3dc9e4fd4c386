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
//
// An interrupt catcher may take INT, TERM and HUP over instead: while the
// program waits for keys on its full screen, the signal is then answered the
// way the user would answer it (the catcher turns it into keys) and the
// program ends by its own path. A second such signal, or one the catcher
// declines, ends the process at once as above.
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

    // Called from the handler of INT, TERM and HUP with the signal's number;
    // true when it took the signal over. Async-signal-safe work only.
    using InterruptCatcher = bool (*)(int signalNumber, void* context);
    static void setInterruptCatcher(InterruptCatcher catcher, void* context);
    static void clearInterruptCatcher(void* context);
    // Ends the process now as a guarded signal does: hooks, then the signal
    // with its default action (for a signal that was taken over).
    [[noreturn]] static void endBySignal(int signalNumber);

    // The signals guarded, for tests.
    static const int* guardedSignals(int& count);
};

}  // namespace quil::host
