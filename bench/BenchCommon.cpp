/*
 * Starts a benchmark program in a child process with its standard output piped back, times it
 * until a complete "painted" line arrives, then drains the rest of the output, reaps the child and
 * reads its peak memory. Callers build the program path with OwnFolder, and they pass the medians
 * of repeated runs through Median.
 */
#include "BenchCommon.h"

#include <algorithm>
#include <chrono>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so that the child inherits the benchmark's environment, such as
// QT_QPA_PLATFORM set by the callers.
extern char **environ;

std::string OwnFolder()
{
    char path[4096];
    // readlink does not add a terminating zero, so the length it returns builds the string; on
    // failure the current folder stands in.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string exe(path, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}

namespace {

// Where the complete "painted" line begins in the output read so far, or npos.
std::size_t ReportLine(const std::string &text)
{
    // The word may arrive split across reads, so the line only counts once a newline follows it.
    const std::size_t at = text.find("painted");
    return at != std::string::npos && text.find('\n', at) != std::string::npos ? at : std::string::npos;
}

} // namespace

bool RunToFirstPaint(const std::vector<std::string> &arguments, FirstPaintRun &run)
{
    int out[2];
    if (arguments.empty() || pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end, and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);

    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end so that read returns 0 once the child exits; otherwise the
    // loop below would block forever.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }

    std::string text;
    char buffer[256];
    std::size_t line = std::string::npos;
    while (line == std::string::npos) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        line = ReportLine(text);
    }
    // The time stops at the report line, before the child quits.
    const auto end = std::chrono::steady_clock::now();
    // Draining until end of file keeps the quitting child from blocking on a full pipe.
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);

    int status = 0;
    rusage usage{};
    // Reaps the child and fills in its resource usage, including ru_maxrss.
    wait4(pid, &status, 0, &usage);
    run.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    run.megabytes = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    run.report = line != std::string::npos ? text.substr(line) : std::string();
    return line != std::string::npos;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // For {4, 1, 3, 2}, sorting gives 1 2 3 4 and the result is (2 + 3) / 2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
