// The real length of one port delay on the Linux host: the link calibrates
// its delay against the host's imitation of the interval timer, then a
// million delays are timed on the monotonic clock. Goal: 1.0 to 1.1 us per
// delay (never shorter than about 1 us, as on a PC).
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "linux/linux_machine.h"
#include "linux/terminal.h"
#include "tests/support/program_parts.h"

int main() {
    quil::host::Terminal terminal;  // not opened: the bench draws nothing
    auto machine = std::make_unique<quil::host::LinuxMachine>(terminal, std::vector<std::string>{});
    quil::ProgramParts program(*machine);
    constexpr int Rounds = 5;
    constexpr long Delays = 1000000;
    for (int round = 0; round < Rounds; ++round) {
        program.link().calibrateDelay();
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < Delays; ++i) program.link().portDelay();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        std::printf("round %d: delayCount %u, %.3f us per delay over %ld delays (goal 1.0-1.1)\n", round + 1,
                    unsigned(program.link().delayCount()), us / Delays, Delays);
    }
}
