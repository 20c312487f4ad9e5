/*
 * Prepares a bare system for the cases, recognises a booted kernel's first process and powers the
 * machine off. Set-up probes a path before each mount or node, so what is already there stays as
 * it is, and a failure is added to one shared list while the work goes on. The order counts: /dev
 * has to be in place before its nodes and /dev/pts, and the console is opened last.
 */
#include "as_init.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "case.h"

namespace {

bool exists(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0;
}

void mount_missing(std::vector<std::string>& problems, const char* probe, const char* type, const char* target,
                   const char* options)
{
    if (exists(probe))
        return;
    // The result is ignored: the folder may exist already, and if it cannot be made the mount
    // fails and is reported.
    mkdir(target, 0755);
    if (mount(type, target, type, MS_NOSUID, options) != 0)
        problems.push_back(std::string("cannot mount ") + type + " on " + target + ": " + error_name(errno));
}

// Where the kernel has no devtmpfs: the devices the cases open.
void make_node(std::vector<std::string>& problems, const char* path, unsigned major, unsigned minor)
{
    if (exists(path))
        return;
    if (mknod(path, S_IFCHR | 0666, makedev(major, minor)) != 0)
        problems.push_back(std::string("cannot make ") + path + ": " + error_name(errno));
}

} // namespace

std::vector<std::string> set_up_as_init()
{
    std::vector<std::string> problems;
    mount_missing(problems, "/proc/self", "proc", "/proc", nullptr);
    mount_missing(problems, "/dev/null", "devtmpfs", "/dev", nullptr);
    make_node(problems, "/dev/null", 1, 3);
    make_node(problems, "/dev/full", 1, 7);
    make_node(problems, "/dev/console", 5, 1);
    make_node(problems, "/dev/ptmx", 5, 2);
    mount_missing(problems, "/dev/pts/ptmx", "devpts", "/dev/pts", "ptmxmode=0666");
    mount_missing(problems, "/tmp", "tmpfs", "/tmp", "mode=1777");

    // The kernel opens the console for its first process where the
    // initramfs has /dev/console; otherwise the driver does.
    if (fcntl(1, F_GETFD) < 0) {
        const int console = open("/dev/console", O_RDWR | O_NOCTTY);
        if (console >= 0) {
            // With 0, 1 and 2 all closed, open answers 0; the loop then fills 1 and 2, and 0 is
            // kept because it is not above 2.
            for (int fd = 0; fd < 3; ++fd)
                if (fd != console)
                    dup2(console, fd);
            if (console > 2)
                close(console);
        }
    }
    return problems;
}

bool is_kernels_init()
{
    if (getpid() != 1)
        return false;
    const int fd = open("/proc/2/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[64] = {};
    // One byte less than the buffer, so that a zero byte always ends the string.
    const ssize_t got = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    return got > 0 && std::string(buffer).find("(kthreadd)") != std::string::npos;
}

void power_off()
{
    sync();
    reboot(RB_POWER_OFF);
}
