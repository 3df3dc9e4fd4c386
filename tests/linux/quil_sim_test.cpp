// Whole runs of quil-sim in a scratch directory without a terminal: its
// own options, the chip images and traces it writes, and that it otherwise
// behaves as quil.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_directory.h"
#include "sim/vcd_trace.h"
#include "support/setup_files.h"

namespace quil::test {
namespace {

struct SimRun {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs `program` with `arguments` in `directory`, in a session of its own,
// with standard output and error going to files of the scratch directory.
SimRun runIn(const ScratchDirectory& scratch, const std::string& program, const std::vector<std::string>& arguments) {
    SimRun run;
    pid_t child = fork();
    if (child == 0) {
        setsid();
        dup2(open("/dev/null", O_RDONLY), 0);
        dup2(open((scratch / ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        dup2(open((scratch / ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        if (chdir(scratch.path().c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = scratch.file(".out");
    run.errors = scratch.file(".err");
    return run;
}

const std::string QuilSim = std::string(QUIL_BINARY_DIR) + "/quil-sim";
const std::string Quil = std::string(QUIL_BINARY_DIR) + "/quil";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

class QuilSimTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    std::string image;

    // Two 27256 as a 16-bit pair on the sim's LPT1, a 64 KB binary file.
    void prepareDownload(uint8_t fastDelays = DelaysOff) {
        scratch.putFile("QUIL.SET",
                        setupFileWith(makeSetup(Rom27256, Split1x2, FileBinary, 0, CacheUpdate, PortAuto, fastDelays)));
        image.resize(0x10000);
        for (size_t i = 0; i < image.size(); ++i) image[i] = char(i * 13 + (i >> 9));
        scratch.putFile("PROG.BIN", image);
    }
};

TEST_F(QuilSimTest, DownloadLeavesEachChipsBytesAndTheTraffic) {
    prepareDownload();
    scratch.makeDirectory("chips");
    SimRun run = runIn(scratch, QuilSim, {"--chips", "chips", "--trace", "link.txt", "--vcd", "link.vcd", "PROG.BIN"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(run.errors, "");

    // 1x2: chip 0 the even bytes, chip 1 the odd ones.
    std::string even, odd;
    for (size_t i = 0; i < image.size(); i += 2) even += image[i], odd += image[i + 1];
    EXPECT_TRUE(scratch.file("chips/chip0.bin") == even);
    EXPECT_TRUE(scratch.file("chips/chip1.bin") == odd);
    EXPECT_FALSE(scratch.exists("chips/chip2.bin"));

    const std::vector<std::string> trace = lines(scratch.file("link.txt"));
    const std::regex form("W [0-9A-F]{2}|R [0-9A-F]{2}|D");
    size_t writes = 0, reads = 0, delays = 0;
    for (const std::string& line : trace) {
        ASSERT_TRUE(std::regex_match(line, form)) << line;
        writes += line[0] == 'W';
        reads += line[0] == 'R';
        delays += line[0] == 'D';
    }
    // Handshake 32, first 1, lead-in 30, 32768 addresses of 1 + 32 + 5
    // writes with one more for the block tail, final 1.
    EXPECT_EQ(writes, 32u + 1 + 30 + 32768u * 38 + 1 + 1);
    EXPECT_EQ(reads, 8u);
    EXPECT_EQ(delays, writes - 32768u * 32);  // no delays after data bits
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[0], "W FE");  // DetectPattern 0x69 goes out top bit first: 0
    EXPECT_EQ(trace[1], "D");
    EXPECT_EQ(trace[trace.size() - 2], "W FF");
    EXPECT_EQ(trace.back(), "D");

    const std::string vcd = scratch.file("link.vcd");
    EXPECT_NE(vcd.find("$var wire 1 b BUSY $end"), std::string::npos);
    EXPECT_NE(vcd.find("$var wire 1 0 D0 $end"), std::string::npos);
    EXPECT_NE(vcd.find("$enddefinitions $end"), std::string::npos);
    EXPECT_NE(vcd.find("$var wire 1 1 clock $end"), std::string::npos);
    // The last step is the final delay, which ends when the traffic ends: at
    // the sum of every access and delay, as long as they take on a PC.
    std::string lastStamp;
    for (const std::string& line : lines(vcd))
        if (!line.empty() && line[0] == '#') lastStamp = line;
    const uint64_t total =
        (writes + reads) * uint64_t(quil::sim::PortAccessNs) + delays * uint64_t(quil::sim::PortDelayNs);
    EXPECT_EQ(lastStamp, "#" + std::to_string(total));
}

TEST_F(QuilSimTest, OptionsChangeNothingOnStandardOutput) {
    prepareDownload(DelaysOn);
    SimRun plain = runIn(scratch, QuilSim, {"PROG.BIN"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.errors, "");
    EXPECT_NE(plain.output.find("===== Done - 010000h bytes - highest 00FFFFh"), std::string::npos) << plain.output;
    SimRun traced = runIn(scratch, QuilSim, {"--trace", "t.txt", "--", "PROG.BIN"});
    EXPECT_EQ(traced.status, 0);
    EXPECT_EQ(traced.output, plain.output);
    EXPECT_EQ(traced.errors, "");
}

TEST_F(QuilSimTest, WordsAfterItsOptionsGoToTheProgramAsForQuil) {
    prepareDownload();
    scratch.makeDirectory("chips");
    const std::vector<std::vector<std::string>> cases = {
        {"/h"}, {"/H", "--chips", "chips"}, {"--chips"}, {"MISSING.HEX", "3"}, {"--trace", "x.txt"},
    };
    for (const auto& words : cases) {
        std::string shown;
        for (const auto& word : words) shown += word + " ";
        SCOPED_TRACE(shown);
        std::vector<std::string> simArguments{"--"};
        simArguments.insert(simArguments.end(), words.begin(), words.end());
        SimRun sim = runIn(scratch, QuilSim, simArguments);
        SimRun quil = runIn(scratch, Quil, simArguments);
        EXPECT_EQ(sim.status, quil.status);
        EXPECT_EQ(sim.output, quil.output);
    }
    // Its options end at the first word that is not one of them; from there
    // on the words are read as quil reads them.
    SimRun sim = runIn(scratch, QuilSim, {"--trace", "t.txt", "/h", "--", "--chips", "chips"});
    SimRun quil = runIn(scratch, Quil, {"/h", "--", "--chips", "chips"});
    EXPECT_EQ(sim.status, quil.status);
    EXPECT_EQ(sim.output, quil.output);
    SimRun unknown = runIn(scratch, QuilSim, {"--trace", "t.txt", "/h", "--chips", "chips"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.errors.rfind("quil-sim: unknown option --chips\n", 0), 0u) << unknown.errors;
    EXPECT_TRUE(scratch.exists("t.txt"));
}

TEST_F(QuilSimTest, BadOptionsFailWithStatus2OnStandardError) {
    prepareDownload();
    // clang-format off
    const std::vector<std::vector<std::string>> cases = {
        {"--chips"}, {"--trace"}, {"--vcd"}, {"--chips", "nowhere/deeper", "PROG.BIN"},
        {"--chips", "PROG.BIN", "PROG.BIN"}, {"--trace", "nodir/t.txt", "PROG.BIN"}, {"--vcd", "", "PROG.BIN"},
    };
    // clang-format on
    for (const auto& arguments : cases) {
        std::string shown;
        for (const auto& word : arguments) shown += "[" + word + "]";
        SCOPED_TRACE(shown);
        SimRun run = runIn(scratch, QuilSim, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors.rfind("quil-sim: ", 0), 0u) << run.errors;
    }
    EXPECT_FALSE(scratch.exists("QUIL.BIN"));
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// The bundled example (two 27256 as a 16-bit pair, Intel Hex): what each
// unit received is QUIL.BIN split by the arrangement.
TEST_F(QuilSimTest, BundledExampleReachesTheUnitsAsQuilBinHoldsIt) {
    for (const char* name : {"PROG.HEX", "QUIL.SET"}) {
        std::ifstream in(std::string(QUIL_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
        scratch.putFile(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    SimRun run = runIn(scratch, QuilSim, {"--chips", "chips", "PROG.HEX"});  // makes chips/
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_NE(run.output.find("===== Done - 00017Ch bytes - highest 00FFFFh"), std::string::npos) << run.output;
    const std::string cache = scratch.file("QUIL.BIN");
    ASSERT_EQ(cache.size(), 0x10000u);
    std::string even, odd;
    for (size_t i = 0; i < cache.size(); i += 2) even += cache[i], odd += cache[i + 1];
    EXPECT_TRUE(scratch.file("chips/chip0.bin") == even);
    EXPECT_TRUE(scratch.file("chips/chip1.bin") == odd);
    EXPECT_EQ(cache.substr(0, 15), "QUILLON EXAMPLE");
}

}  // namespace
}  // namespace quil::test
