// A reader built for the tests: the program's reader, entering the same
// sandbox in the same way, that misbehaves as its first argument asks just
// before it would read the workbook. The tests start it in place of the
// reader (its rest of the arguments are the reader's) or by hand.
//
//   read            read as the reader does
//   segfault, abort, exit1, exit0, other-number, garbage
//                   end without its end record, in full and last
//   hang            wait for nothing, using no processor time
//   spin            use processor time without end
//   open:<path>, create:<path>
//                   try to open a file for reading, or create one; write
//                   "refused <errno>" or "done" to standard error and end
//   socket, fork, exec, signal-parent
//                   try to reach outside: a network socket, a new process,
//                   another program, a signal to the program
#include "platform/reader/Reader.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <unistd.h>

using velmora::workbook::detail::RecordWriter;

namespace {

void tell(const QByteArray& line) { (void)!::write(2, line.constData(), size_t(line.size())); }

void told(int rc) {
    if (rc >= 0) tell("done\n");
    else tell("refused " + QByteArray(strerrorname_np(errno)) + "\n");
    _exit(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QByteArray mode(argv[1]);
    return velmora::workbook::detail::runReader(argc - 2, argv + 2, [mode](RecordWriter& out, quint64 nonce) {
        if (mode == "read") return;
        out.flush();
        if (mode == "segfault") std::raise(SIGSEGV);
        if (mode == "abort") std::abort();
        if (mode == "exit1") _exit(1);
        if (mode == "exit0") _exit(0);
        if (mode == "other-number") {
            out.end(nonce + 1, 0);
            _exit(0);
        }
        if (mode == "garbage") {
            (void)!::write(1, "Zxxxxxxxxxxxxxxxx", 17);
            _exit(0);
        }
        if (mode == "hang") { // as a reading stuck on a lock would: waiting on a futex no one wakes
            static int word = 0;
            for (;;) ::syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
        }
        if (mode == "spin") {
            volatile quint64 n = 0;
            for (;;) n = n + 1;
        }
        if (mode.startsWith("open:")) told(::open(mode.mid(5).constData(), O_RDONLY));
        if (mode.startsWith("create:")) told(::open(mode.mid(7).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
        if (mode == "socket") told(::socket(AF_INET, SOCK_STREAM, 0));
        if (mode == "fork") told(int(::fork()));
        if (mode == "exec") {
            char* const args[] = {const_cast<char*>("/bin/true"), nullptr};
            told(::execve(args[0], args, nullptr));
        }
        if (mode == "signal-parent") told(::kill(getppid(), SIGTERM));
        tell("unknown mode\n");
        _exit(9);
    });
}
