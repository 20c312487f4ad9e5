/*
 * Formats the recorded calls of a run as text. rendered takes them in order and makes one line of
 * each, a write through write_text, which escapes the bytes with quoted, and any other call
 * through timeout_text; both end in result_text. Nothing is kept between two uses of rendered, so
 * offsets start afresh in each.
 */
#include "call_lines.h"

#include <string.h>

#include <cstdio>
#include <optional>
#include <sstream>

namespace {

std::string quoted(const std::string& bytes)
{
    std::string text = "\"";
    // Unsigned, so that byte 0xff becomes \xff: a negative char would be sign-extended, and %02x
    // would need more digits than escaped holds.
    for (unsigned char byte : bytes) {
        if (byte == '\n')
            text += "\\n";
        else if (byte == '"' || byte == '\\')
            text += {'\\', static_cast<char>(byte)};
        else if (byte >= 0x20 && byte < 0x7f)
            text += static_cast<char>(byte);
        else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    return text + "\"";
}

// A wait's or a sleep's timeout: none, or its length in milliseconds where
// it is whole ones.
std::string timeout_text(const std::optional<long long>& timeout)
{
    if (!timeout)
        return "";
    // 2000000 gives "2 ms" and 1500000 gives "1500000 ns", so nothing is rounded away.
    if (*timeout % 1'000'000 == 0)
        return std::to_string(*timeout / 1'000'000) + " ms";
    return std::to_string(*timeout) + " ns";
}

} // namespace

std::string result_text(long result)
{
    // -11 gives -EAGAIN on Linux; a number without a name yields null and is printed as it is.
    const char* name = result < 0 ? strerrorname_np(static_cast<int>(-result)) : nullptr;
    std::ostringstream text;
    if (name)
        text << '-' << name;
    else
        text << result;
    return text.str();
}

std::string write_text(long offset, const std::string& offered, std::size_t count, long result)
{
    std::ostringstream text;
    text << "write(@" << offset << ", " << quoted(offered) << ", " << count << ") = " << result_text(result);
    return text.str();
}

std::vector<std::string> rendered(const std::vector<seen_call>& calls)
{
    std::vector<std::string> lines;
    std::optional<unsigned long> first_address;
    for (const seen_call& call : calls) {
        if (call.call != traced_call::write_to_stdout) {
            const char* name = call.call == traced_call::timed_sleep ? "sleep(" : "wait(";
            lines.push_back(name + timeout_text(call.timeout) + ") = " + result_text(call.result));
            continue;
        }
        if (!first_address)
            first_address = call.address;
        // Signed, so a buffer 8 bytes below the first write's shows as @-8.
        lines.push_back(write_text(static_cast<long>(call.address - *first_address), call.offered, call.count,
                                   call.result));
    }
    return lines;
}
