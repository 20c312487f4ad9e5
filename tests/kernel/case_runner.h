// Runs one case in a process of its own, in a process group of its own, so
// that a case that crashes or hangs fails alone: the driver reads the case's
// verdict within a deadline, then kills whatever the case left running.
#pragma once

#include <string>

#include "case.h"

struct Verdict {
    enum Kind { passed, failed, skipped } kind;
    std::string text; // the note, or the reason
};

Verdict run_case(const Case&, const Setting&, int deadline_seconds);
