// MIPS n64 makes system calls as o32 does, but for the registers the kernel
// gives back, and has the same sigaction.
#pragma once

#include "runtime/arch/mips/syscall_arch.h"
