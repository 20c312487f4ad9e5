// Formatted line output: a list of text values rendered as one line, each
// value's bytes as they are, one space between values and one line feed after,
// and written to a stream in one request. The values are known when the
// program is built, so the line is rendered then, into read-only data.
#pragma once

#include <cstddef>

#include "stream.h"

// A string literal usable as a template argument. Its terminating NUL is not
// part of the text.
template <std::size_t N>
struct text {
    char bytes[N];
    static constexpr std::size_t size = N - 1;

    consteval text(const char (&literal)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = literal[i];
    }
};

template <std::size_t Size>
struct rendered_line {
    char bytes[Size];
};

template <text... Values>
consteval auto render_line()
{
    constexpr std::size_t count = sizeof...(Values);
    constexpr std::size_t separators = count > 0 ? count - 1 : 0;
    rendered_line<(0 + ... + Values.size) + separators + 1> line{};
    std::size_t at = 0;
    std::size_t index = 0;
    [[maybe_unused]] auto append = [&](const auto& value) {
        if (index++ > 0)
            line.bytes[at++] = ' ';
        for (std::size_t i = 0; i < value.size; ++i)
            line.bytes[at++] = value.bytes[i];
    };
    (append(Values), ...);
    line.bytes[at] = '\n';
    return line;
}

template <text... Values>
inline constexpr auto rendered = render_line<Values...>();

template <text... Values>
write_result print_line(int fd)
{
    return write_all(fd, rendered<Values...>.bytes, sizeof rendered<Values...>.bytes);
}
