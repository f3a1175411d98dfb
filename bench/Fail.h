#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// A benchmark that cannot measure what it set out to says so and ends with status 2.
[[noreturn]] inline void Fail(const std::string& what)
{
    std::fprintf(stderr, "picpopup-bench: FAILED: %s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(2);
}

}  // namespace bench
