// 64-bit PowerPC makes system calls as 32-bit PowerPC does, and has the same
// sigaction.
#pragma once

#include "runtime/arch/powerpc/syscall_arch.h"
