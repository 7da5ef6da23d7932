// SPDX-License-Identifier: GPL-3.0-or-later
#include "unprivileged.h"

#include "platform/filenames.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <QDeadlineTimer>
#include <QTest>
#include <QThreadPool>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's exit status when it could not become the user; its output says why.
constexpr int cantDrop = 77;
// A part that takes longer has hung: the child is ended and the case fails.
constexpr int partTimeoutMilliseconds = 60'000;

uid_t givenUser = 65534;
gid_t givenGroup = 65534;

int giveToUser(const char* path, const struct stat*, int, FTW*)
{
    return ::lchown(path, givenUser, givenGroup);
}

// Reads what the child writes until it closes its end (it ended) or the time is up.
bool readUntilEnd(int descriptor, QByteArray& output)
{
    const QDeadlineTimer deadline(partTimeoutMilliseconds);
    char buffer[4096];
    for (;;) {
        pollfd waiting{descriptor, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true;
        output.append(buffer, got);
    }
}

[[noreturn]] void runInChild(int output, const QList<QByteArray>& folders,
                             const std::function<void()>& part)
{
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    const auto refuse = [](const char* what) {
        std::fprintf(stderr, "%s: %s", what, std::strerror(errno));
        std::fflush(stderr);
        ::_exit(cantDrop);
    };
    if (::setgroups(0, nullptr) != 0 || ::setgid(givenGroup) != 0 || ::setuid(givenUser) != 0)
        refuse("can't become an unprivileged user");
    if (::geteuid() == 0 || ::setuid(0) == 0) {
        errno = EPERM;
        refuse("the privileges stayed");
    }
    for (const QByteArray& folder : folders) {
        if (::access(folder.constData(), R_OK | W_OK | X_OK) != 0)
            refuse(QByteArray("an unprivileged user can't reach " + folder).constData());
    }
    part();
    std::fflush(nullptr);
    ::_exit(QTest::currentTestFailed() ? 1 : 0);
}

} // namespace

bool runUnprivileged(const QStringList& handedOver, const std::function<void()>& part)
{
    if (::geteuid() != 0) {
        part();
        return !QTest::currentTestFailed();
    }
    if (const passwd* nobody = ::getpwnam("nobody")) {
        givenUser = nobody->pw_uid;
        givenGroup = nobody->pw_gid;
    }
    QList<QByteArray> folders;
    for (const QString& folder : handedOver) {
        folders.append(platform::encodeFileName(folder));
        if (::nftw(folders.back().constData(), giveToUser, 16, FTW_PHYS) != 0) {
            QTest::qFail("the test's folder could not be given to the unprivileged user", __FILE__,
                         __LINE__);
            return false;
        }
    }

    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        QTest::qFail("no pipe for the unprivileged part", __FILE__, __LINE__);
        return false;
    }
    // What the log holds so far must not be written again by the child.
    std::fflush(nullptr);
    // The child has none of this process's threads, so the shared pool (which Qt's painting
    // uses) must have none either: a job handed to a thread the child lacks would never run.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        runInChild(channel[1], folders, part);
    }
    ::close(channel[1]);
    if (child < 0) {
        ::close(channel[0]);
        QTest::qFail("the unprivileged part could not be started", __FILE__, __LINE__);
        return false;
    }
    QByteArray output;
    const bool ended = readUntilEnd(channel[0], output);
    ::close(channel[0]);
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    if (ended && WIFEXITED(status) && WEXITSTATUS(status) == cantDrop) {
        QTest::qSkip(output.constData(), __FILE__, __LINE__);
        return false;
    }
    QByteArray how = "failed";
    if (!ended)
        how = "did not end within a minute";
    else if (WIFSIGNALED(status))
        how = "was killed by signal " + QByteArray::number(WTERMSIG(status));
    QTest::qFail(
        QByteArray("As the unprivileged user, the case " + how + ":\n" + output).constData(),
        __FILE__, __LINE__);
    return false;
}
