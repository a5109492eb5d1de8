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
//                   another program, a signal to the program; signal-parent
//                   writes "kill" to standard error just before it tries
//   empty-texts, short-texts, one-long-text, endless-sheets
//                   send, without end, empty texts, one-character texts,
//                   cells that all show one text of 4,000 characters, or
//                   sheets
//   closed-then-wait, ended-then-wait
//                   close the records' pipe, or send the end record, and
//                   then wait for nothing without exiting
//   closed-after-end
//                   send a sheet "Sheet1" whose A1 is 1, the end record,
//                   close the records' pipe, then wait for nothing
//   noisy           write a megabyte to standard error, in lines, then read
//                   as the reader does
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

[[noreturn]] void waitForNothing() { // as a reading stuck on a lock would: waiting on a futex no one wakes
    static int word = 0;
    for (;;) ::syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
}

// A sheet of that size and name; by default as large as a sheet may be,
// with no name.
void sendSheet(RecordWriter& out, quint32 rows = 1048576, quint16 columns = 16384, const QByteArray& name = {}) {
    char head[7] = {};
    std::memcpy(head, &rows, 4);
    std::memcpy(head + 4, &columns, 2);
    out.record('S', head, sizeof head, name.constData(), size_t(name.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QByteArray mode(argv[1]);
    // Known before the filter, which lets it ask for its own number only.
    const pid_t parent = getppid();
    return velmora::workbook::detail::runReader(argc - 2, argv + 2, [mode, parent](RecordWriter& out, quint64 nonce) {
        if (mode == "read") return;
        if (mode == "noisy") {
            QByteArray line(99, 'x');
            for (int i = 0; i < 10486; ++i) {
                const QByteArray number = QByteArray::number(i).rightJustified(8, '0');
                std::memcpy(line.data(), "noisy line ", 11);
                std::memcpy(line.data() + 11, number.constData(), 8);
                line[98] = '\n';
                if (::write(2, line.constData(), size_t(line.size())) != line.size()) _exit(8);
            }
            return;
        }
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
        if (mode == "hang") waitForNothing();
        if (mode == "closed-then-wait") {
            ::close(1);
            waitForNothing();
        }
        if (mode == "closed-after-end") {
            sendSheet(out, 1, 1, "Sheet1");
            const double one = 1;
            out.cell('N', 1, 1, &one, sizeof one);
            out.end(nonce, 0);
            ::close(1);
            waitForNothing();
        }
        if (mode == "ended-then-wait") {
            out.end(nonce, 0);
            waitForNothing();
        }
        // Each write that fails (the program has stopped taking) ends it.
        if (mode == "empty-texts")
            for (;;) out.record('X', "", 0);
        if (mode == "short-texts")
            for (;;) out.record('X', "a", 1);
        if (mode == "one-long-text") {
            sendSheet(out);
            const QByteArray text(4000, 'a');
            out.record('X', text.constData(), size_t(text.size()));
            const quint32 id = 0;
            for (quint32 row = 1;; ++row)
                for (quint16 column = 1; column <= 16384; ++column) out.cell('R', row, column, &id, sizeof id);
        }
        if (mode == "endless-sheets")
            for (;;) sendSheet(out);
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
        if (mode == "signal-parent") {
            tell("kill\n");
            told(::kill(parent, SIGTERM));
        }
        tell("unknown mode\n");
        _exit(9);
    });
}
