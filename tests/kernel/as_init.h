// The driver as a machine's or a container's first process: it mounts what the
// cases need where nothing has, and at the end powers the machine off, since
// the first process of a booted kernel must never exit.
#pragma once

#include <string>
#include <vector>

// Mounts /proc, /dev (devtmpfs), /dev/pts and a /tmp where they are missing,
// and opens /dev/console as standard input, output and error where the kernel
// gave none. Returns what could not be set up.
std::vector<std::string> set_up_as_init();
// A booted kernel's own first process, not a PID namespace's: kthreadd is its
// PID 2.
bool is_kernels_init();
// sync, then power off; returns only where the kernel refuses it.
void power_off();
