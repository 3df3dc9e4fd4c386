// The setup-file loader on any QUIL.SET: the first byte chooses the forced
// setup (bit 7: given, low bits: the number), the rest is the file. A load
// that succeeds must leave a setup whose codes lie in range and a geometry
// from the tables; one that fails leaves the block zeroed; the file is
// closed either way and nothing ends the run.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tests/support/program_parts.h"
#include "sim/sim_pc.h"

namespace {

using quil::fuzz::fail;

bool validImageSize(uint32_t size) {
    for (uint32_t s = 0x2000; s <= 0x200000; s <<= 1) {
        if (size == s) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quil;
    if (size < 1) return 0;
    bool forcedGiven = (data[0] & 0x80) != 0;
    uint8_t forced = uint8_t(data[0] & 0x0F);
    std::vector<uint8_t> file(data + 1, data + size);

    sim::SimPc pc;
    ProgramParts program(pc);
    pc.putFile("QUIL.SET", file);
    bool loaded = false;
    try {
        loaded = program.setupFile().loadSetupFile(forcedGiven, forced);
    } catch (const sim::Terminated&) {
        fail("reading a setup file ended the run");
    }
    if (program.files().fileOpen() || pc.openHandles() != 0) fail("the setup file was left open");
    const SetupState& setups = program.setups();
    if (loaded) {
        if (file.size() != SetupFileSize) fail("a file of the wrong length was accepted");
        if (setups.block.currentSetup >= StoredSetupCount) fail("current setup out of range");
        if (forcedGiven && forced < StoredSetupCount && setups.block.currentSetup != forced)
            fail("the forced setup was not taken");
        const SetupRecord& live = setups.liveSetup;
        if (live.romType >= RomTypeCount || live.setSplit >= SetSplitCount || live.fileType >= FileTypeCount ||
            live.cacheMode >= CacheModeCount || live.portSetting >= PortSettingCount ||
            live.fastDelays >= FastDelaysCount)
            fail("a code out of range was accepted");
        if (!validImageSize(program.geometry().imageSize())) fail("image size not from the tables");
        if (program.geometry().imageSize() % program.geometry().chipSize() != 0) fail("image not whole chips");
    } else {
        const uint8_t* bytes = setups.block.bytes();
        for (size_t i = 0; i < SetupFileSize; ++i) {
            if (bytes[i] != 0) fail("a rejected file left the block not zeroed");
        }
    }
    return 0;
}
