// A system call that a test makes, checked: one that fails throws, so that
// the test fails naming the call and its errno, rather than going on to test
// nothing (a pipe that was never made, a limit that was never set).
#pragma once

#include <string.h>

#include <cerrno>
#include <sstream>
#include <stdexcept>

template <typename Result>
Result checked(Result result, const char* call)
{
    if (result != -1)
        return result;
    const int error = errno;
    const char* name = strerrorname_np(error);
    std::ostringstream message;
    message << call << " failed: ";
    if (name)
        message << name;
    else
        message << "errno " << error;
    message << " (" << strerror(error) << ")";
    throw std::runtime_error(message.str());
}
