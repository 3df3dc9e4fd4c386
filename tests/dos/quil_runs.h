#pragma once
// What the DOS tests share about runs of QUIL: the files a run starts
// with, put on a host directory or on the simulated PC; files found
// whatever their case; key files turned into the simulated PC's keys; and
// whether QUIL.EXE and DOSBox are there at all.
#include <optional>
#include <string>
#include <vector>

#include "sim/sim_pc.h"

namespace quil::test {

struct File {
    std::string name;  // "DIR/" makes a directory
    std::string bytes;
};

// A file's bytes as the test support makes them.
inline std::string bytes(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

void putFiles(const std::string& directory, const std::vector<File>& files);
void putFiles(sim::SimPc& pc, const std::vector<File>& files);

// The file in `directory` named `name` whatever its case.
std::optional<std::string> fileNamed(const std::string& directory, const std::string& name);

// Key bytes as a key file holds them (an extended key as 00h and its scan
// code) queued on the simulated PC.
void pushKeyBytes(sim::SimPc& pc, const std::string& keys);

// True when DOSBox (and, for `screen`, Xvfb and import) is installed and
// QUIL.EXE is built; else `why` says what is missing.
bool dosProgramReady(bool screen, std::string& why);

}  // namespace quil::test
