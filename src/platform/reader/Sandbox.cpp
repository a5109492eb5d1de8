#include "Sandbox.h"

#include "Reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <iconv.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velmora::workbook::detail {

namespace {

// Every character set FreeXL converts from, to UTF-8: the code pages a
// BIFF5 workbook may name, and BIFF8's UTF-16.
constexpr const char* FreexlCharsets[] = {
    "UTF-16LE", "ASCII",  "CP437",  "CP720",  "CP737",  "CP775",  "CP850",  "CP852",  "CP855",
    "CP857",    "CP858",  "CP860",  "CP861",  "CP862",  "CP863",  "CP864",  "CP865",  "CP866",
    "CP869",    "CP874",  "CP932",  "CP936",  "CP949",  "CP950",  "CP1250", "CP1251", "CP1252",
    "CP1253",   "CP1254", "CP1255", "CP1256", "CP1257", "CP1258", "CP1361",
};

qint64 currentAddressSpace() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return -1;
    return qint64(std::strtoll(text, nullptr, 10)) * sysconf(_SC_PAGESIZE);
}

// Sets a limit, keeping one the process already has where it is lower:
// that one is stricter, and a hard limit cannot be raised anyway (a shell
// with `ulimit -t 5` gives the reader 5 s of processor time, not 10).
bool limit(int resource, rlim_t soft, rlim_t hard) {
    rlimit current{};
    if (getrlimit(resource, &current) != 0) return false;
    hard = std::min(hard, current.rlim_max); // RLIM_INFINITY is the largest value
    soft = std::min({soft, current.rlim_cur, hard});
    const rlimit value{soft, hard};
    return setrlimit(resource, &value) == 0;
}

// Gives up every capability, as root too: the bounding set (while it still
// may: that takes CAP_SETPCAP, and without it there is nothing to give up
// there that it could use), the ambient set, the permitted, effective and
// inheritable ones, and keeping them across a change of user.
bool dropCapabilities() {
    for (unsigned long cap = 0;; ++cap) {
        const int held = prctl(PR_CAPBSET_READ, cap, 0, 0, 0);
        if (held < 0) break; // past the last capability the system knows
        if (held == 1 && prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && errno != EPERM) return false;
    }
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) return false;
    if (prctl(PR_SET_KEEPCAPS, 0, 0, 0, 0) != 0) return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

// The filter: allowed, refused with EACCES, or the end of the process;
// built into its program for the kernel, into `out`.
bool buildFilter(std::vector<sock_filter>& out) {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!filter) return false;
    struct Release {
        scmp_filter_ctx f;
        ~Release() { seccomp_release(f); }
    } release{filter};
    int rc = 0;
    // An argument's comparison, every field given.
    const auto arg = [](unsigned index, scmp_compare op, scmp_datum_t value, scmp_datum_t mask = 0) {
        return op == SCMP_CMP_MASKED_EQ ? scmp_arg_cmp{index, op, mask, value} : scmp_arg_cmp{index, op, value, 0};
    };
    const auto allow = [&](int call, unsigned count = 0, scmp_arg_cmp a = {}, scmp_arg_cmp b = {}) {
        if (rc != 0) return;
        if (count == 0) rc = seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0);
        else if (count == 1) rc = seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1, a);
        else rc = seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 2, a, b);
    };
    const auto refuse = [&](int call) {
        if (rc == 0) rc = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), call, 0);
    };
    // The workbook: read and seek.
    for (int call : {SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(readv), SCMP_SYS(lseek)})
        allow(call, 1, arg(0, SCMP_CMP_EQ, 0));
    allow(SCMP_SYS(fcntl), 1, arg(1, SCMP_CMP_EQ, F_GETFL));
    allow(SCMP_SYS(fcntl), 1, arg(1, SCMP_CMP_EQ, F_GETFD));
    // The records and the errors.
    for (int fd : {1, 2}) {
        allow(SCMP_SYS(write), 1, arg(0, SCMP_CMP_EQ, scmp_datum_t(fd)));
        allow(SCMP_SYS(writev), 1, arg(0, SCMP_CMP_EQ, scmp_datum_t(fd)));
    }
    allow(SCMP_SYS(close));
    // Memory, never executable.
    allow(SCMP_SYS(mmap), 1, arg(2, SCMP_CMP_MASKED_EQ, 0, PROT_EXEC));
    allow(SCMP_SYS(mprotect), 1, arg(2, SCMP_CMP_MASKED_EQ, 0, PROT_EXEC));
    for (int call : {SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(brk), SCMP_SYS(madvise)}) allow(call);
    // The clock, random bytes (hash seeds), locks, signals to itself, the end.
    for (int call : {SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday), SCMP_SYS(time),
                     SCMP_SYS(getrandom), SCMP_SYS(futex), SCMP_SYS(getpid), SCMP_SYS(gettid),
                     SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(exit), SCMP_SYS(exit_group)})
        allow(call);
    allow(SCMP_SYS(tgkill), 1, arg(0, SCMP_CMP_EQ, scmp_datum_t(getpid())));
    // Asking which signal stack is in use (the sanitizers do, as a throw
    // leaves a function): a question only.
    allow(SCMP_SYS(sigaltstack), 1, arg(0, SCMP_CMP_EQ, 0));
    // A file opened or looked up by name: refused, so that code which tries
    // one takes its own way without it.
    // Nor does it learn what a file is: the C library's streams take their
    // buffer's size without it.
    for (int call : {SCMP_SYS(open), SCMP_SYS(openat), SCMP_SYS(creat), SCMP_SYS(stat), SCMP_SYS(lstat),
                     SCMP_SYS(fstat), SCMP_SYS(newfstatat), SCMP_SYS(statx), SCMP_SYS(access), SCMP_SYS(faccessat),
                     SCMP_SYS(readlink), SCMP_SYS(readlinkat)})
        refuse(call);
    // Asking whether a descriptor is a terminal (the C library and the
    // sanitizers do): no, and nothing else a device could be asked.
    if (rc == 0) rc = seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOTTY), SCMP_SYS(ioctl), 0);
    if (rc != 0) return false;
    // The program as libseccomp would load it, through a pipe: it is a few
    // hundred instructions, far less than a pipe holds.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const bool exported = seccomp_export_bpf(filter, fds[1]) == 0;
    ::close(fds[1]);
    std::vector<char> bytes;
    char buffer[4096];
    for (ssize_t n; exported && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    ::close(fds[0]);
    if (!exported || bytes.empty() || bytes.size() % sizeof(sock_filter) != 0) return false;
    out.resize(bytes.size() / sizeof(sock_filter));
    std::memcpy(out.data(), bytes.data(), bytes.size());
    return true;
}

// Turns the filter on; no new privileges must be set already.
bool loadFilter(const std::vector<sock_filter>& program) {
    if (program.empty() || program.size() > BPF_MAXINSNS) return false;
    sock_fprog filter{static_cast<unsigned short>(program.size()), const_cast<sock_filter*>(program.data())};
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}

} // namespace

void prepareReading(bool xls) {
    if (!std::getenv("TZ")) setenv("TZ", "UTC0", 1);
    tzset();
    if (!xls) return;
    // Each converter stays open: glibc keeps its module loaded while one is,
    // and FreeXL's own iconv_open then finds it without opening a file.
    for (const char* charset : FreexlCharsets) (void)iconv_open("UTF-8", charset);
}

bool prepareFilter(Filter& filter) { return buildFilter(filter.program); }

int enterSandbox(const ReaderLimits& limits, const Filter& filter) {
    const qint64 addressSpace = currentAddressSpace();
    if (addressSpace < 0) return ReaderNoLimits;
    const rlim_t memory = rlim_t(addressSpace + limits.memoryBytes);
    const rlim_t cpu = rlim_t(limits.cpuSeconds);
    if (!limit(RLIMIT_CORE, 0, 0) || !limit(RLIMIT_FSIZE, 0, 0) || !limit(RLIMIT_AS, memory, memory) ||
        !limit(RLIMIT_CPU, cpu, cpu + 1))
        return ReaderNoLimits;
    if (!dropCapabilities() || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return ReaderNoPrivileges;
    // No descriptor past the three it was given; the filter's own set-up
    // needs none.
    if (!limit(RLIMIT_NOFILE, 3, 3)) return ReaderNoLimits;
    return loadFilter(filter.program) ? 0 : ReaderNoFilter;
}

} // namespace velmora::workbook::detail
