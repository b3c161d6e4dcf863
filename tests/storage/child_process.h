// Runs a piece of a test in a child process and brings back the text it
// answers: for what changes the whole process (a file-size limit, the user the
// process runs as) or what must be seen to end normally.
#pragma once

#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

struct ChildResult {
    bool EndedNormally = false; // not by a signal
    std::string Text;
};

inline ChildResult RunInChild(const std::function<std::string()>& Work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {false, "no pipe"};
    const pid_t child = ::fork();
    if (child < 0)
        return {false, "no child process"};
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::string text = Work();
        const ssize_t written = ::write(pipeEnds[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    ChildResult result;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.Text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    result.EndedNormally = ::waitpid(child, &status, 0) == child && WIFEXITED(status);
    return result;
}
