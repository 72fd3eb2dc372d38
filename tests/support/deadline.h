#pragma once
// Runs code that might block for ever (a read from a named pipe with no writer) in a
// child process, so a hang fails the test instead of stopping the suite.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace gvtest {

// True when body returned true within seconds; false when it returned false, crashed or
// was still running at the deadline.
inline bool finishesWithin(unsigned seconds, const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        alarm(seconds);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status)) std::fprintf(stderr, "the child process ended by signal %d\n", WTERMSIG(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace gvtest
