// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a piece of a test with an ordinary user's rights. Root may write into
// a read-only folder, so a test run as root (as CI runs) would never see the
// failure a user gets there. As root, the piece runs in a child process that
// has dropped to the user "nobody" (uid and gid 65534), after the folder it
// works in has been handed to that user; as anybody else it runs right here.
//
// The piece returns what the test compares, as bytes; the child sends them
// back through a pipe. It must not use QVERIFY and friends, which cannot
// report from another process.
#pragma once

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

struct TOrdinaryRun
{
    bool Ran = false;  // false: the piece could not be run as an ordinary user
    QString Problem;   // why not
    QByteArray Output; // what the piece returned
};

namespace OrdinaryUser {

constexpr uid_t Nobody = 65534;

// The folder and everything in it become the user's, so that it can go in.
inline bool HandOver(const QString &folder, QString &problem)
{
    QStringList paths{folder};
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        paths << entries.next();
    for (const QString &path : paths) {
        if (lchown(QFile::encodeName(path).constData(), Nobody, Nobody) != 0) {
            problem = QStringLiteral("chown %1: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    return true;
}

inline void WriteAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace OrdinaryUser

inline TOrdinaryRun RunAsOrdinaryUser(const QString &folder,
                                      const std::function<QByteArray()> &piece)
{
    using namespace OrdinaryUser;
    TOrdinaryRun run;
    if (geteuid() != 0) {
        run.Output = piece();
        run.Ran = true;
        return run;
    }
    if (!HandOver(folder, run.Problem))
        return run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        run.Problem = QStringLiteral("pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
        return run;
    }
    const pid_t child = fork();
    if (child < 0) {
        run.Problem = QStringLiteral("fork: ") + QString::fromLocal8Bit(std::strerror(errno));
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return run;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        // The first byte says whether the rights were dropped; the piece's
        // bytes follow. _exit: the parent's exit handlers are not ours.
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0 ||
            geteuid() == 0) {
            const QByteArray why =
                QByteArray("!could not drop to uid 65534: ") + std::strerror(errno);
            WriteAll(pipeEnds[1], why.constData(), static_cast<std::size_t>(why.size()));
            _exit(1);
        }
        const QByteArray output = "+" + piece();
        WriteAll(pipeEnds[1], output.constData(), static_cast<std::size_t>(output.size()));
        _exit(0);
    }
    close(pipeEnds[1]);
    QByteArray received;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        received.append(buffer, static_cast<qsizetype>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (received.startsWith('+') && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.Ran = true;
        run.Output = received.mid(1);
    } else if (received.startsWith('!')) {
        run.Problem = QString::fromLocal8Bit(received.mid(1));
    } else {
        run.Problem = QStringLiteral("the child process ended with status %1").arg(status);
    }
    return run;
}
