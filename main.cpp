#include "runtime/line.h"

int main()
{
    // A line lost to a closed, full or failing stream is reported to the
    // caller through the exit status, never on standard error.
    return print_line<"Hello, World!">(standard_output).error == 0 ? 0 : 1;
}
