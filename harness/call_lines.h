// The calls of a traced run as lines in the manner of strace, so that a test
// can name the calls it expects and compare two runs' calls: a write's buffer
// as its offset from the first write's, then the bytes it offered, its count
// and its result; a wait's and a sleep's timeout and result.
#pragma once

#include <string>
#include <vector>

#include "tracer.h"

// A call's result: a failure by its errno's name (-EAGAIN), else the number.
std::string result_text(long result);

std::string write_text(long offset, const std::string& offered, std::size_t count, long result);

std::vector<std::string> rendered(const std::vector<seen_call>& calls);
