// Saving and reloading the setup file: any QUIL.SET (or none) is loaded,
// the live setup, the current number and the mono flag are changed, and the
// file is saved with injected DOS errors and a disk that fills up. A save
// that returns leaves a 92-byte file that loads back to the same block; a
// save that fails ends the run with status 1 under the save's own prefix,
// every file closed.
#include "fuzz/sim_run_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quil;
    using namespace quil::fuzz;
    FuzzedDataProvider in(data, size);
    sim::SimPc pc;
    uint8_t start = in.ConsumeIntegralInRange<uint8_t>(0, 2);
    if (start == 1) pc.putFile("QUIL.SET", fuzzedSetupFile(in));
    if (start == 2) pc.putFile("QUIL.SET", in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 100)));
    bool forcedGiven = in.ConsumeBool();
    uint8_t forced = in.ConsumeIntegralInRange<uint8_t>(0, StoredSetupCount - 1);

    ProgramParts program(pc);
    try {
        program.setupFile().loadSetupFile(forcedGiven, forced);
    } catch (const sim::Terminated&) {
        fail("loading a setup file without injected errors ended the run");
    }
    SetupState& setups = program.setups();
    setups.liveSetup = fuzzedSetup(in);
    if (in.ConsumeBool()) setups.block.currentSetup = in.ConsumeIntegralInRange<uint8_t>(0, StoredSetupCount - 1);
    setups.block.monoFlag = in.ConsumeIntegral<uint8_t>() & 1;
    injectFailures(in, pc);
    fuzzedDisk(in, pc);
    pc.clearConsole();

    bool saved = false;
    try {
        program.setupFile().saveSetupFile();
        saved = true;
    } catch (const sim::Terminated& end) {
        checkRunEnd(pc, end.status);
        check(end.status == 1, "a failed save ended with a status other than 1");
        const std::string& output = pc.consoleOutput();
        check(contains(output, "\r\nOUTPUT FILE ERROR!!!  ") || contains(output, "\r\nFILE WRITE ERROR!!!  "),
              "a failed save printed neither OUTPUT FILE nor FILE WRITE");
    }
    if (!saved) return 0;
    check(pc.openHandles() == 0, "the save left the setup file open");
    check(pc.consoleOutput() == "Saving setup file...\r\n", "a save that succeeded printed more than its line");
    std::vector<uint8_t> file = pc.file("QUIL.SET");
    check(file.size() == SetupFileSize, "the saved QUIL.SET is not 92 bytes");
    check(std::equal(file.begin(), file.end(), setups.block.bytes()), "QUIL.SET differs from the block saved");
    const SetupRecord& slot = setups.block.storedSetups[setups.block.currentSetup];
    check(std::equal(slot.offset, slot.offset + 3, setups.liveSetup.offset) &&
              slot.romType == setups.liveSetup.romType && slot.fastDelays == setups.liveSetup.fastDelays,
          "the live setup was not stored into its slot");

    sim::SimPc again;
    again.putFile("QUIL.SET", file);
    ProgramParts reloaded(again);
    try {
        check(reloaded.setupFile().loadSetupFile(false, 0), "a saved QUIL.SET does not load");
    } catch (const sim::Terminated&) {
        fail("reloading a saved QUIL.SET ended the run");
    }
    check(std::equal(file.begin(), file.end(), reloaded.setups().block.bytes()), "the reloaded block differs");
    check(reloaded.geometry().imageSize() == program.geometry().imageSize(), "the reloaded geometry differs");
    return 0;
}
