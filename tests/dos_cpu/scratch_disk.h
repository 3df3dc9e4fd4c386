#pragma once
// The CPU host's disk: the Linux host's POSIX disk over a scratch directory
// of the run's own (removed with it), so that the program's DOS files are
// real files, found by DOS names as on Linux. A test puts files in and reads
// them back by name.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "linux/dos_name_lookup.h"
#include "linux/posix_disk.h"
#include "linux/scratch_directory.h"

namespace quil::dos_cpu {

class ScratchDisk {
public:
    ScratchDisk() : disk_(directory_.path()) {}

    pc::DiskBackend& backend() { return disk_; }
    const std::string& path() const { return directory_.path(); }

    void putFile(const std::string& name, const std::vector<uint8_t>& bytes) { directory_.putFile(name, bytes); }
    // Found by its DOS name, whatever the case of the host file's name.
    bool hasFile(const std::string& name) const { return lookUp(name).exists; }
    // Empty when missing.
    std::vector<uint8_t> file(const std::string& name) const {
        const host::DosNameLookup found = lookUp(name);
        if (!found.exists || found.directory) return {};
        std::ifstream in(found.path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    host::DosNameLookup lookUp(const std::string& name) const {
        return host::lookUpDosName(pc::parseDosPath(name.c_str()), directory_.path());
    }

    test::ScratchDirectory directory_;
    host::PosixDisk disk_;
};

}  // namespace quil::dos_cpu
