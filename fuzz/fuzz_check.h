#pragma once
// How a fuzz target reports a broken invariant: a message and an abort, which
// libFuzzer records as a finding together with the input.
#include <cstdio>
#include <cstdlib>

namespace quil::fuzz {

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what) {
    if (!holds) fail(what);
}

}  // namespace quil::fuzz
