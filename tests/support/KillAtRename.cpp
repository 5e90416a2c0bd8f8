// Kills a program at its first (or n-th) rename onto one path, before the file takes that name: a
// test of a save cut short chooses the save by its file, whatever else the program renames
// meanwhile (a timer's save, the log, a library's cache). strace's -P matches rename(2) by its
// first path only, the temporary's, whose name is random.
//   kill_at_rename [-n <n>] <path> -- <program> [<argument>...]   runs the program
//   kill_at_rename [-n <n>] <path> -p <pid>       the running program; prints "attached"
// -n: at the n-th rename onto the path (the earlier ones are made), 1 when not given.
// Every thread and child is followed. Exit status: the program's as a shell gives it (137 when
// killed); with -p, 0 when it was killed at the rename and 1 when it ended without one.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <set>
#include <string>

namespace {

constexpr long kOptions = PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_TRACEFORK |
                          PTRACE_O_TRACEVFORK | PTRACE_O_TRACEEXEC;

std::string linkTarget(const std::string& link)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

// The path with its folder's links and dots resolved; the last name as it is, since the file
// it names may not exist yet.
std::string resolved(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    char buffer[PATH_MAX];
    if (slash == std::string::npos || ::realpath(folder.c_str(), buffer) == nullptr)
        return path;
    return std::string(buffer) + path.substr(slash);
}

// A string of the tracee's memory, read page by page: the one it ends in may be its last.
std::string stringAt(pid_t tid, unsigned long long address)
{
    std::string text;
    const unsigned long long page = static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    while (text.size() < PATH_MAX) {
        char chunk[4096];
        const size_t wanted = std::min<size_t>(sizeof chunk, page - address % page);
        iovec local{chunk, wanted};
        iovec remote{reinterpret_cast<void*>(address), wanted};
        const ssize_t got = ::process_vm_readv(tid, &local, 1, &remote, 1, 0);
        if (got <= 0)
            return std::string();
        const void* end = std::memchr(chunk, '\0', static_cast<size_t>(got));
        if (end != nullptr)
            return text + std::string(chunk, static_cast<const char*>(end) - chunk);
        text.append(chunk, static_cast<size_t>(got));
        address += static_cast<unsigned long long>(got);
    }
    return std::string();
}

// The path a rename the thread enters gives its file, or empty when it enters another call.
std::string renamedOnto(pid_t tid)
{
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof info, &info) <= 0 ||
        info.op != PTRACE_SYSCALL_INFO_ENTRY)
        return std::string();
    long folder = AT_FDCWD;
    unsigned long long path = 0;
    switch (info.entry.nr) {
#ifdef SYS_rename
    case SYS_rename:
        path = info.entry.args[1];
        break;
#endif
#ifdef SYS_renameat
    case SYS_renameat:
#endif
    case SYS_renameat2:
        folder = static_cast<int>(info.entry.args[2]);
        path = info.entry.args[3];
        break;
    default:
        return std::string();
    }
    std::string name = stringAt(tid, path);
    if (name.empty() || name.front() == '/')
        return resolved(name);
    const std::string proc = "/proc/" + std::to_string(tid);
    const std::string base = folder == AT_FDCWD
                                 ? linkTarget(proc + "/cwd")
                                 : linkTarget(proc + "/fd/" + std::to_string(folder));
    return resolved(base + '/' + name);
}

pid_t processOf(pid_t tid)
{
    FILE* status = std::fopen(("/proc/" + std::to_string(tid) + "/status").c_str(), "r");
    pid_t process = tid;
    if (status == nullptr)
        return process;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "Tgid:", 5) == 0) {
            process = static_cast<pid_t>(std::atoi(line + 5));
            break;
        }
    }
    std::fclose(status);
    return process;
}

// Seizes every thread of the running process; threads a thread started before it was seized are
// found by the next look.
bool seizeAll(pid_t pid, std::set<pid_t>& seized)
{
    for (bool found = true; found;) {
        found = false;
        DIR* tasks = ::opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
        if (tasks == nullptr)
            return false;
        while (const dirent* task = ::readdir(tasks)) {
            const pid_t tid = static_cast<pid_t>(std::atoi(task->d_name));
            if (tid <= 0 || seized.count(tid) != 0)
                continue;
            if (::ptrace(PTRACE_SEIZE, tid, nullptr, kOptions) != 0 ||
                ::ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) != 0) {
                ::closedir(tasks);
                return false;
            }
            seized.insert(tid);
            found = true;
        }
        ::closedir(tasks);
    }
    return true;
}

pid_t start(char** command)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        ::execvp(command[0], command);
        std::perror(command[0]);
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSTOPPED(status) ||
        ::ptrace(PTRACE_SETOPTIONS, child, nullptr, kOptions | PTRACE_O_EXITKILL) != 0 ||
        ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0)
        return -1;
    return child;
}

struct Outcome
{
    bool killed = false;
    int status = 1; // the traced program's, as a shell gives it
};

// Follows every tracee until none is left; started: threads whose first stop was seen, so that
// the stop a new thread starts with is not passed on as a signal.
Outcome follow(pid_t program, const std::string& target, int nth, std::set<pid_t> started)
{
    Outcome outcome;
    int renames = 0;
    for (;;) {
        int status = 0;
        const pid_t tid = ::waitpid(-1, &status, __WALL);
        if (tid < 0) {
            if (errno == EINTR)
                continue;
            return outcome;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (tid == program)
                outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            continue;
        }
        if (!WIFSTOPPED(status))
            continue;
        const int signal = WSTOPSIG(status);
        int passed = 0;
        if (signal == (SIGTRAP | 0x80)) {
            if (!outcome.killed && renamedOnto(tid) == target && ++renames == nth) {
                // A thread in a call's entry stop that is killed never makes the call.
                ::kill(processOf(tid), SIGKILL);
                outcome.killed = true;
                std::fprintf(stderr, "kill_at_rename: killed at the rename onto %s\n",
                             target.c_str());
                continue;
            }
        } else if (status >> 16 == 0 && started.count(tid) != 0) {
            siginfo_t info;
            // No signal information: a group stop, not a signal to pass on.
            if (::ptrace(PTRACE_GETSIGINFO, tid, nullptr, &info) == 0)
                passed = signal;
        } else if (status >> 16 == 0 && signal != SIGSTOP) {
            passed = signal;
        }
        started.insert(tid);
        ::ptrace(PTRACE_SYSCALL, tid, nullptr, passed);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int nth = 1;
    if (argc > 2 && std::strcmp(argv[1], "-n") == 0) {
        nth = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 4 || argv[1][0] != '/' || nth < 1) {
        std::fprintf(
            stderr,
            "usage: kill_at_rename [-n <n>] <path> (-- <program> [<argument>...] | -p <pid>)\n");
        return 2;
    }
    const std::string target = resolved(argv[1]);
    if (std::strcmp(argv[2], "-p") == 0 && argc == 4) {
        const pid_t pid = static_cast<pid_t>(std::atoi(argv[3]));
        std::set<pid_t> seized;
        if (pid <= 0 || !seizeAll(pid, seized)) {
            std::perror("kill_at_rename: attach");
            return 2;
        }
        std::printf("attached\n");
        std::fflush(stdout);
        // A seized thread's first stop is the interrupt's, which carries no signal.
        return follow(pid, target, nth, seized).killed ? 0 : 1;
    }
    if (std::strcmp(argv[2], "--") != 0)
        return 2;
    const pid_t child = start(argv + 3);
    if (child < 0) {
        std::perror("kill_at_rename: start");
        return 2;
    }
    return follow(child, target, nth, {child}).status;
}
