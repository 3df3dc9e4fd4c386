#pragma once
// The same run of the program as quil-sim makes it on Linux, for setting
// beside a run of QUIL.EXE on the CPU host: the files are put into a
// scratch directory, quil-sim runs there in a session of its own (no
// terminal), and what it printed, its status and what each emulated chip
// received come back.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quil::dos_cpu {

struct QuilSimRun {
    int status = -1;
    std::string output;  // standard output: the console bytes
    std::string errors;
    std::vector<std::vector<uint8_t>> chips;            // chip0.bin, chip1.bin, ... that it wrote
    std::map<std::string, std::vector<uint8_t>> files;  // the files of the directory afterwards
};

QuilSimRun runQuilSim(const std::map<std::string, std::vector<uint8_t>>& files, const std::vector<std::string>& words);

}  // namespace quil::dos_cpu
