#include "environment.h"

#include "child.h"
#include "tracer.h"

#include <cstdlib>

bool environment_required()
{
    const char* required = std::getenv("HELLO_REQUIRE_ENVIRONMENT");
    return required && *required;
}

std::string tracing_refused()
{
    if (tracing_permitted())
        return "";
    return "this process may not trace its children (ptrace forbidden by a seccomp filter or "
           "kernel.yama.ptrace_scope, or the children traced already, as under strace -f)";
}

std::string filtering_refused()
{
    if (filtering_permitted())
        return "";
    return "this environment refuses a process a seccomp filter of its own (a kernel without "
           "CONFIG_SECCOMP_FILTER, or a filter of its own that forbids seccomp)";
}
