// Loads one input file on the simulated PC with the setup the format
// benchmark uses (27040, 4x1, PortSetting Off, New(FF)) and reports how fast
// the readers went through it, without the cost of starting a process.
//
//   load_formats_bench FILE intel|motorola|hex|binary [RUNS]
//
// Prints the median time of the load itself (loadInputFile and flushPages;
// the cache file is created before the clock starts) and the input rate.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/program_parts.h"
#include "sim/sim_pc.h"

namespace {

int fileTypeOf(const char* name) {
    const char* names[] = {"intel", "motorola", "hex", "binary"};
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(name, names[i]) == 0) return i;
    }
    return -1;
}

double loadOnce(const std::vector<uint8_t>& input, uint8_t fileType) {
    quil::sim::SimPc pc;
    quil::ProgramParts program(pc);
    quil::SetupRecord& setup = program.setups().liveSetup;
    setup = quil::SetupRecord{};
    setup.romType = quil::Rom27040;
    setup.setSplit = quil::Split4x1;
    setup.fileType = fileType;
    setup.cacheMode = quil::CacheNewFF;
    setup.portSetting = quil::PortOff;
    program.geometry().computeGeometry();
    pc.putFile("INPUT.DAT", input);
    try {
        program.cache().createCacheFile();
        program.files().openFile("INPUT.DAT");
        auto start = std::chrono::steady_clock::now();
        program.loader().loadInputFile();
        program.pages().flushPages();
        auto end = std::chrono::steady_clock::now();
        if (program.loader().statistics().bytesStored == 0) std::fprintf(stderr, "warning: nothing stored\n");
        return std::chrono::duration<double>(end - start).count();
    } catch (const quil::sim::Terminated& end) {
        std::fprintf(stderr, "the load ended the run with status %d:\n%s\n", end.status, pc.consoleOutput().c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || fileTypeOf(argv[2]) < 0) {
        std::fprintf(stderr, "usage: %s FILE intel|motorola|hex|binary [RUNS]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(loadOnce(input, uint8_t(fileTypeOf(argv[2]))));
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    double fastest = times.front();
    std::printf("%s (%s): %zu bytes, median %.2f ms (fastest %.2f ms), %.1f MB/s of input\n", argv[1], argv[2],
                input.size(), median * 1e3, fastest * 1e3, double(input.size()) / median / 1e6);
    return 0;
}
