// kernel_cases: runs the program under every kind of output and signal state
// that a kernel can give without a host around it, one line per case:
//   ok NAME            (or "ok NAME: what it saw", where the kernel may choose)
//   FAIL NAME: reason
//   skip NAME: reason
// then "kernel_cases: N passed, N failed, N skipped". Exit 0 when none
// failed. As a booted kernel's first process (/init of an initramfs, with
// /hello beside it) it sets up /proc, /dev and /tmp first and powers the
// machine off at the end, for it must never exit.
//
// Usage: kernel_cases [PATH_TO_HELLO [CASE...]]   (PATH_TO_HELLO: /hello as PID 1)
//        kernel_cases --list
// KERNEL_CASES_DEADLINE=SECONDS sets how long one run of the program may take
// (20 by default; a case may take three times as long).

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "as_init.h"
#include "case.h"
#include "case_runner.h"

namespace {

std::vector<Case> all_cases()
{
    std::vector<Case> cases;
    for (auto group : {output_cases, reader_gone_cases, waiting_cases, terminal_cases, many_instances_cases,
                       system_call_cases})
        for (const Case& c : group())
            cases.push_back(c);
    return cases;
}

// One line in one write, so that the console shows it whole.
void print(const std::string& line)
{
    const std::string text = line + "\n";
    for (size_t at = 0; at < text.size();) {
        const ssize_t written = write(1, text.data() + at, text.size() - at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        at += static_cast<size_t>(written);
    }
}

bool same_file(int fd, const char* path)
{
    struct stat open_file, named;
    return fstat(fd, &open_file) == 0 && stat(path, &named) == 0 && open_file.st_rdev == named.st_rdev &&
           S_ISCHR(open_file.st_mode) && S_ISCHR(named.st_mode);
}

// Descriptors 0, 1 and 2 stay open, so that every one a case makes is above
// them.
void keep_standard_descriptors_open()
{
    for (int fd = 0; fd < 3; ++fd)
        if (fcntl(fd, F_GETFD) < 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0 && null != fd) {
                dup2(null, fd);
                close(null);
            }
        }
}

int run(int argc, char** argv, bool as_init)
{
    const std::vector<Case> cases = all_cases();
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const Case& c : cases)
            print(c.name);
        return 0;
    }
    if (argc < 2 && !as_init) {
        print("usage: kernel_cases PATH_TO_HELLO [CASE...]  |  kernel_cases --list");
        return 2;
    }

    Setting setting;
    setting.hello = argc >= 2 ? argv[1] : "/hello";
    const char* tmpdir = getenv("TMPDIR");
    setting.scratch = tmpdir && *tmpdir ? tmpdir : "/tmp";
    if (const char* deadline = getenv("KERNEL_CASES_DEADLINE"); deadline && std::atoi(deadline) > 0)
        setting.deadline_seconds = std::atoi(deadline);
    setting.console_is_output = same_file(1, "/dev/console");

    std::vector<Case> chosen;
    for (int i = 2; i < argc; ++i) {
        bool known = false;
        for (const Case& c : cases)
            if (argv[i] == std::string(c.name)) {
                chosen.push_back(c);
                known = true;
            }
        if (!known) {
            print(std::string("kernel_cases: no case named ") + argv[i] + " (--list names them)");
            return 2;
        }
    }
    if (chosen.empty())
        chosen = cases;

    int passed = 0, failed = 0, skipped = 0;
    for (const Case& c : chosen) {
        const Verdict verdict = run_case(c, setting, 3 * setting.deadline_seconds);
        switch (verdict.kind) {
        case Verdict::passed:
            ++passed;
            print(std::string("ok ") + c.name + (verdict.text.empty() ? "" : ": " + verdict.text));
            break;
        case Verdict::failed:
            ++failed;
            print(std::string("FAIL ") + c.name + ": " + verdict.text);
            break;
        case Verdict::skipped:
            ++skipped;
            print(std::string("skip ") + c.name + ": " + verdict.text);
            break;
        }
    }
    print("kernel_cases: " + std::to_string(passed) + " passed, " + std::to_string(failed) + " failed, " +
          std::to_string(skipped) + " skipped");
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool as_init = getpid() == 1;
    if (as_init)
        for (const std::string& problem : set_up_as_init())
            print("kernel_cases: set-up: " + problem);
    keep_standard_descriptors_open();
    // Orphans of a case come back to the driver, which kills and reaps them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    int status;
    try {
        status = run(argc, argv, as_init);
    } catch (...) {
        print("kernel_cases: the driver failed");
        status = 2;
    }
    // A booted kernel's first process must not exit: the kernel would panic.
    // The first process of a PID namespace (a container, gVisor) ends as any
    // other, with its status.
    if (is_kernels_init()) {
        power_off();
        print("kernel_cases: cannot power off: " + error_name(errno));
        for (;;)
            pause();
    }
    return status;
}
