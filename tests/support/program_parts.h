#pragma once
// A fresh Program on a machine, run whole or worked part by part: the one
// way tests, fuzz targets and benchmarks reach the program's parts, which
// are otherwise the program's own. Free of GoogleTest, so that fuzz/ and
// bench/ can use it too.
#include <memory>

#include "shell/program.h"

namespace quil {

class ProgramParts {
public:
    explicit ProgramParts(Machine& machine) : program_(std::make_unique<Program>(machine)) {}

    [[noreturn]] void run() { program_->run(); }

    // The parts. A handle, as a pointer is: a const one still works them.
    SetupState& setups() const { return program_->setups; }
    RunFlags& flags() const { return program_->flags; }
    Console& console() const { return program_->console; }
    ExitPath& exit() const { return program_->exit; }
    FileLayer& files() const { return program_->files; }
    ImageGeometry& geometry() const { return program_->geometry; }
    PageBuffer& pages() const { return program_->pages; }
    CacheFile& cache() const { return program_->cache; }
    SetupFile& setupFile() const { return program_->setupFile; }
    Loader& loader() const { return program_->loader; }
    EmulatorLink& link() const { return program_->link; }
    SetupMenu& menu() const { return program_->menu; }
    Editor& editor() const { return program_->editor; }

private:
    std::unique_ptr<Program> program_;
};

}  // namespace quil
