#pragma once
// A write that dies half done, as in a crash or a power cut. Header only:
// the test programs that use it link the db library themselves.
#include "platform/db/Connection.h"
#include "platform/log/Log.h"

#include <QFileInfo>
#include <QString>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

// In a child process, replaces the rows of `table` (which has a column d1)
// of the database at `path` in one transaction, as an import does, and is
// killed (SIGKILL) before the commit, once changed pages have reached the
// file (a page cache of two pages makes them spill there early). True when
// the child died so and left its journal beside the file: the hot journal
// that SQLite rolls back on the next open.
inline bool killWriteMidway(const QString& path, const QString& table) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        try {
            db::Connection c;
            c.openFile(path);
            c.Execute(QStringLiteral("PRAGMA cache_size = 2"));
            db::Transaction t(c);
            c.Execute(QStringLiteral("DELETE FROM ") + table);
            for (int i = 0; i < 5000; ++i)
                c.Execute(QStringLiteral("INSERT INTO %1 (d1) VALUES (?)").arg(table), {QString(200, QChar(u'س'))});
            std::raise(SIGKILL);
        } catch (...) {
            // The write failed before the kill: the parent sees a plain
            // exit instead of the signal and reports no killed write.
            std::fprintf(stderr, "killed write: %s\n", qPrintable(velmora::log::currentReason()));
        }
        _exit(1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && QFileInfo(path + QStringLiteral("-journal")).size() > 0;
}

} // namespace velmora::test
