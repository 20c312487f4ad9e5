/*
 * Ends a case early by throwing, and turns errno values into the text of its reasons.
 */
#include "case.h"

#include <stdlib.h>
#include <string.h>

#include <cerrno>

void fail(const std::string& reason)
{
    throw Failure{reason};
}

void skip(const std::string& reason)
{
    throw Skipped{reason};
}

void refused(const std::string& reason)
{
    // A variable set to an empty string counts as unset.
    if (const char* required = getenv("HELLO_REQUIRE_ENVIRONMENT"); required && *required)
        fail(reason + " (and HELLO_REQUIRE_ENVIRONMENT is set)");
    skip(reason);
}

std::string error_name(int error)
{
    // Null for a number without a name, which then reads "errno N".
    const char* name = strerrorname_np(error);
    return (name ? std::string(name) : "errno " + std::to_string(error)) + " (" + strerror(error) + ")";
}

long checked(long result, const char* call)
{
    if (result == -1)
        fail(std::string(call) + " failed: " + error_name(errno));
    return result;
}
