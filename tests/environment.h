// Where this environment refuses what a test needs (ptrace, a seccomp filter,
// the kernel's IA-32 emulation), the test skips saying why; where
// HELLO_REQUIRE_ENVIRONMENT is set, as the project's CI sets it, it fails
// instead, so that none is left out there unseen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#define SKIP_IF_REFUSED(refusal)                                                                   \
    do {                                                                                           \
        if (const std::string why = (refusal); !why.empty()) {                                     \
            if (environment_required())                                                            \
                GTEST_FAIL() << why << " (and HELLO_REQUIRE_ENVIRONMENT is set)";                  \
            GTEST_SKIP() << why;                                                                   \
        }                                                                                          \
    } while (false)

// Whether HELLO_REQUIRE_ENVIRONMENT is set (to anything but nothing).
bool environment_required();
// What this environment refuses the tests that trace the program, or "".
std::string tracing_refused();
// What it refuses the tests that run the program under a seccomp filter, or "".
std::string filtering_refused();
