#include "linux/host_clock.h"

#include <time.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define QUIL_HAVE_TSC 1
#endif

namespace quil::host {

uint64_t monotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

uint64_t HostClock::clocksBetween(uint64_t earlier, uint64_t later) const {
    uint64_t elapsed = later - earlier;
    constexpr uint64_t perSecond = 1000000000u;
    return elapsed / perSecond * ClockHertz + elapsed % perSecond * ClockHertz / perSecond;
}

uint64_t MonotonicClock::nanoseconds() const { return monotonicNanoseconds() + skipped_; }

#ifdef QUIL_HAVE_TSC
namespace {

// The time-stamp counter runs at a constant rate, whatever the processor's
// clock speed and sleep states (CPUID 80000007h, EDX bit 8).
bool invariantTsc() {
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(0x80000000u, &eax, &ebx, &ecx, &edx) || eax < 0x80000007u) return false;
    __get_cpuid(0x80000007u, &eax, &ebx, &ecx, &edx);
    return (edx & (1u << 8)) != 0;
}

}  // namespace

// Ticks per microsecond, measured once against the monotonic clock over
// two milliseconds (the clock's own granularity then costs well under a
// thousandth).
bool MonotonicClock::measureTicks() {
    ticksMeasured_ = true;
    if (!invariantTsc()) return false;
    const uint64_t startNs = monotonicNanoseconds();
    const uint64_t startTicks = __rdtsc();
    uint64_t nowNs;
    while ((nowNs = monotonicNanoseconds()) - startNs < 2000000u) {}
    const uint64_t ticks = __rdtsc() - startTicks;
    const uint64_t elapsed = nowNs - startNs;
    if (ticks < elapsed / 16) return false;  // implausibly slow: keep to the clock
    ticksPerMicrosecondQ16_ = (ticks << 16) / elapsed * 1000u;
    ticksUsable_ = true;
    return true;
}

void MonotonicClock::waitFor(uint64_t nanoseconds) {
    if (!ticksMeasured_) measureTicks();
    if (!ticksUsable_) {
        HostClock::waitFor(nanoseconds);
        return;
    }
    const uint64_t end = __rdtsc() + ((nanoseconds * ticksPerMicrosecondQ16_) / 1000u >> 16);
    while (__rdtsc() < end) {}
}
#else
bool MonotonicClock::measureTicks() { return false; }
void MonotonicClock::waitFor(uint64_t nanoseconds) { HostClock::waitFor(nanoseconds); }
#endif

}  // namespace quil::host
