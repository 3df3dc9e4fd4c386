// Sequential sweeps over a 2 MB image (27040, 4x1) through the page slots on
// the simulated PC: nanoseconds per byte access for writeImageByte and
// readImageByte, DOS calls per page, and the same sweep over a plain array
// as the floor. Run by hand: build/.../page_sweep_bench [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/support/program_parts.h"
#include "sim/sim_pc.h"

namespace {

using Clock = std::chrono::steady_clock;

double nanosecondsPerByte(Clock::duration elapsed, uint32_t bytes) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) / bytes;
}

// Holds the lowest time per byte seen for each of the four sweeps. The times start at 1e30 so that
// the first round's result replaces them through std::min.
struct Sweep {
    double writeNs = 1e30, readNs = 1e30, floorWriteNs = 1e30, floorReadNs = 1e30;
    unsigned checksum = 0;
};

// Divides the totals of one whole sweep by the page count, so a sweep that made one read call for
// each page would show 1.00.
void printDosPerPage(const char* what, const quil::sim::DosCallCounts& counts, uint32_t pages) {
    std::printf("  %-22s per page: %.2f read, %.2f write, %.2f seek (%u pages)\n", what, double(counts.read) / pages,
                double(counts.write) / pages, double(counts.seek) / pages, pages);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    quil::sim::SimPc pc;
    quil::ProgramParts program(pc);
    program.setups().liveSetup.romType = quil::Rom27040;
    program.setups().liveSetup.setSplit = quil::Split4x1;
    // The image size read below follows from the ROM type and split, so both must be set before
    // this call.
    program.geometry().computeGeometry();
    const uint32_t size = program.geometry().imageSize();
    const uint32_t pages = size / quil::PageSize;
    try {
        program.cache().createCacheFile();
    } catch (const quil::sim::Terminated&) {
        // The simulated program ends by throwing Terminated, and its message is on the simulated
        // console, so it is copied to stderr here.
        std::fprintf(stderr, "creating the cache file failed:\n%s\n", pc.consoleOutput().c_str());
        return 1;
    }

    Sweep best;
    // Overwritten each round: the printed call counts are those of the last round, while the times
    // are the best of all rounds.
    quil::sim::DosCallCounts writeCounts{}, readCounts{};
    std::vector<uint8_t> plain(size);
    try {
        for (int round = 0; round < rounds; ++round) {
            pc.resetDosCounts();
            auto start = Clock::now();
            // Adding the round changes every byte from one round to the next: address 5 gets 5 in
            // round 0 and 6 in round 1.
            for (uint32_t a = 0; a < size; ++a) program.pages().writeImageByte(a, uint8_t(a + round));
            // Flushed before the clock and the counters are read, so its cost belongs to the write
            // sweep.
            program.pages().flushPages();
            auto wrote = Clock::now();
            writeCounts = pc.dosCounts();

            // Starts the counters again so that the write sweep's calls stay out of the read
            // figures.
            pc.resetDosCounts();
            unsigned sum = 0;
            auto readStart = Clock::now();
            for (uint32_t a = 0; a < size; ++a) sum += program.pages().readImageByte(a);
            program.pages().flushPages();
            auto read = Clock::now();
            readCounts = pc.dosCounts();
            // Both read sums end up in the printed checksum, which gives the read loops a visible
            // result and keeps the optimiser from dropping them.
            best.checksum += sum;

            auto floorStart = Clock::now();
            for (uint32_t a = 0; a < size; ++a) plain[a] = uint8_t(a + round);
            auto floorWrote = Clock::now();
            unsigned plainSum = 0;
            for (uint32_t a = 0; a < size; ++a) plainSum += plain[a];
            auto floorRead = Clock::now();
            best.checksum += plainSum;

            best.writeNs = std::min(best.writeNs, nanosecondsPerByte(wrote - start, size));
            best.readNs = std::min(best.readNs, nanosecondsPerByte(read - readStart, size));
            best.floorWriteNs = std::min(best.floorWriteNs, nanosecondsPerByte(floorWrote - floorStart, size));
            best.floorReadNs = std::min(best.floorReadNs, nanosecondsPerByte(floorRead - floorWrote, size));
        }
    } catch (const quil::sim::Terminated&) {
        std::fprintf(stderr, "a page access failed:\n%s\n", pc.consoleOutput().c_str());
        return 1;
    }

    std::printf("page sweep over %u bytes (27040, 4x1), best of %d rounds\n", size, rounds);
    // One byte per nanosecond is 1000 MB/s, hence 1e3 / ns: 2 ns/byte prints as 500 MB/s.
    std::printf("  writeImageByte sweep:  %.3f ns/byte (%.0f MB/s), plain array %.3f ns/byte\n", best.writeNs,
                1e3 / best.writeNs, best.floorWriteNs);
    std::printf("  readImageByte sweep:   %.3f ns/byte (%.0f MB/s), plain array %.3f ns/byte\n", best.readNs,
                1e3 / best.readNs, best.floorReadNs);
    printDosPerPage("write sweep + flush", writeCounts, pages);
    printDosPerPage("read sweep", readCounts, pages);
    std::printf("  (checksum %u)\n", best.checksum);
    return 0;
}
