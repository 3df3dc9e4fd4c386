// The editor driven by fuzzed keys on the simulated PC (EDIT, with or
// without a digit), over a QUIL.BIN missing or of a right or wrong size,
// with any valid QUIL.SET, a screen of any size and no emulator on the port.
// Its setup command may change the setup and so the image size. The run
// ends with status 0 or 1 (255 when the keys ran out), video memory is
// never reached out of bounds and is given back after a normal end,
// QUIL.SET stays 92 bytes, and QUIL.BIN keeps a size that one of the setups
// gives.
#include <algorithm>

#include "fuzz/full_screen_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quil;
    using namespace quil::fuzz;
    FuzzedDataProvider in(data, size);
    sim::SimPc pc;
    pc.setKeyWaitLimit(2);
    std::vector<uint8_t> setupFile = fuzzedSetupFile(in);
    pc.putFile("QUIL.SET", setupFile);
    std::string tail = " EDIT";
    if (in.ConsumeBool()) tail += std::string(" ") + char('0' + in.ConsumeIntegralInRange<int>(0, 9));
    uint32_t firstSize =
        imageSizeOf(SetupBlock(*reinterpret_cast<const SetupBlock*>(setupFile.data())).storedSetups[setupFile[91]]);
    fuzzedCacheFile(in, pc, firstSize);
    size_t sizeBefore = pc.hasFile("QUIL.BIN") ? pc.file("QUIL.BIN").size() : 0;
    ScreenStart screen = fuzzedScreen(in, pc);
    fuzzedKeys(in, pc);

    int status = runToEnd(pc, tail);
    checkRunEnd(pc, status);
    checkScreenGivenBack(pc, screen, status);
    std::vector<uint8_t> after = pc.file("QUIL.SET");
    check(after.size() == SetupFileSize, "QUIL.SET is no longer 92 bytes");
    std::vector<uint32_t> sizes = imageSizesIn(setupFile);
    for (uint32_t s : imageSizesIn(after)) sizes.push_back(s);
    size_t cacheSize = pc.file("QUIL.BIN").size();
    bool fromSetup = std::find(sizes.begin(), sizes.end(), cacheSize) != sizes.end();
    check(fromSetup || cacheSize == sizeBefore, "QUIL.BIN has a size no setup gives");
    return 0;
}
