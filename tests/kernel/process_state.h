// What /proc tells of a running process: its state, the system call it is
// blocked in, and the processor time it has used.
#pragma once

#include <sys/types.h>

#include <string>

class HelloProcess;

// The state letter of /proc/PID/stat ('R', 'S', 'T', 'Z'...), or '?' when the
// process is gone.
char process_state(pid_t pid);
// The first field of /proc/PID/syscall: the number of the system call it is
// blocked in, "running", or "" where the kernel has no such file (gVisor).
std::string blocked_in(pid_t pid);
// The processor time it has used so far, user and system, from
// /proc/PID/stat (in clock ticks, 10 ms on most kernels); -1 when unknown.
double cpu_seconds_so_far(pid_t pid);
// "state S, in system call 7", for a failure message.
std::string describe_process(pid_t pid);

// Waits until the program sleeps in its wait for room (a system call of the
// poll family, state S), and fails if it ends or does anything else until
// the deadline. Where /proc/PID/syscall is missing, state S held for 100 ms
// stands for it.
void await_waiting(HelloProcess& hello, double deadline_seconds);
// Waits until the process shows stopped (state T).
void await_stopped(HelloProcess& hello, double deadline_seconds);
