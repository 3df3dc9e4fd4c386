// Whole download runs on the simulated PC: a setup of any ROM type,
// arrangement, file type, Offset, cache mode and port (no emulator is
// attached, so a download fails at the port search), a QUIL.BIN missing or
// of a right or wrong size, injected DOS errors on any call, a disk that
// fills up, and the input file from the rest of the bytes. Whatever comes,
// the run ends with status 0 or 1, closes every file, leaves QUIL.SET alone,
// and a run that succeeds leaves QUIL.BIN exactly one image long.
#include "fuzz/sim_run_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quil;
    using namespace quil::fuzz;
    FuzzedDataProvider in(data, size);
    sim::SimPc pc;
    pc.setKeyWaitLimit(0);
    SetupRecord setup = fuzzedSetup(in);
    SetupBlock block{};
    block.storedSetups[0] = setup;
    std::vector<uint8_t> setupFile(block.bytes(), block.bytes() + SetupFileSize);
    pc.putFile("QUIL.SET", setupFile);
    const uint32_t imageSize = imageSizeOf(setup);
    fuzzedCacheFile(in, pc, imageSize);
    injectFailures(in, pc);
    fuzzedDisk(in, pc);
    pc.putFile("INPUT.DAT", in.ConsumeRemainingBytes<uint8_t>());

    int status = runToEnd(pc, " INPUT.DAT");
    checkRunEnd(pc, status);
    const std::string& output = pc.consoleOutput();
    check(pc.file("QUIL.SET") == setupFile, "a download run changed QUIL.SET");
    if (status == 0) {
        check(contains(output, "===== Done - "), "a run that succeeded printed no summary");
        check(pc.file("QUIL.BIN").size() == imageSize, "QUIL.BIN is not one image long after the run");
    } else {
        check(!contains(output, "===== Done - "), "a failed run printed the summary");
    }
    return 0;
}
