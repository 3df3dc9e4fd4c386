// The setup menu driven by fuzzed keys on the simulated PC, from the
// command level (no word, or a digit), with any QUIL.SET (valid, of the
// wrong length or missing) and a screen of any size. The run ends with
// status 0 or 1 (255 when the keys ran out), video memory is never reached
// out of bounds and is given back after a normal end, and QUIL.SET is
// either left as it was or 92 bytes long.
#include "fuzz/full_screen_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quil;
    using namespace quil::fuzz;
    FuzzedDataProvider in(data, size);
    sim::SimPc pc;
    pc.setKeyWaitLimit(2);
    std::vector<uint8_t> before;
    uint8_t start = in.ConsumeIntegralInRange<uint8_t>(0, 2);
    if (start == 1) before = fuzzedSetupFile(in);
    if (start == 2) before = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 100));
    if (start != 0) pc.putFile("QUIL.SET", before);
    std::string tail = in.ConsumeBool() ? std::string(" ") + char('0' + in.ConsumeIntegralInRange<int>(0, 9)) : "";
    if (in.ConsumeBool()) fuzzedDisk(in, pc);
    ScreenStart screen = fuzzedScreen(in, pc);
    fuzzedKeys(in, pc);

    int status = runToEnd(pc, tail);
    checkRunEnd(pc, status);
    checkScreenGivenBack(pc, screen, status);
    bool present = pc.hasFile("QUIL.SET");
    std::vector<uint8_t> after = pc.file("QUIL.SET");
    bool unchanged = present == (start != 0) && after == before;
    check(unchanged || after.size() == SetupFileSize || status == 1, "QUIL.SET is neither as it was nor 92 bytes");
    check(!pc.hasFile("QUIL.BIN"), "the setup menu touched QUIL.BIN");
    return 0;
}
