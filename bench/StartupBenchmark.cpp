// Starts the shell's window and a bare Qt window turn by turn, each in its own process under
// the offscreen platform, and compares the time from process start to the first paint and the
// peak resident memory. Usage: bench_startup [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Sample
{
    double milliseconds = 0;
    double megabytes = 0;
};

std::string OwnFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string exe(path, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}

// Runs the program until it reports its first paint, then lets it quit and collects its peak
// memory. Returns false when the program ends without painting.
bool Measure(const std::string &program, Sample &sample)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);

    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }

    std::string text;
    char buffer[256];
    bool painted = false;
    while (!painted) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        painted = text.find("painted\n") != std::string::npos;
    }
    const auto end = std::chrono::steady_clock::now();
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    sample.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    sample.megabytes = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    return painted;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string folder = OwnFolder();
    const std::string programs[2] = {folder + "/bench_baseline", folder + "/bench_shell"};
    const char *names[2] = {"bare Qt window", "shell"};

    std::vector<double> ms[2], mb[2];
    for (int run = -2; run < runs; ++run) { // two warm-up rounds fill the file cache
        for (int i = 0; i < 2; ++i) {
            Sample sample;
            if (!Measure(programs[i], sample)) {
                std::fprintf(stderr, "%s did not paint\n", programs[i].c_str());
                return 1;
            }
            if (run >= 0) {
                ms[i].push_back(sample.milliseconds);
                mb[i].push_back(sample.megabytes);
            }
        }
    }

    double time[2], memory[2];
    std::printf("Start-up to first paint, offscreen, median of %d runs\n", runs);
    std::printf("%-16s %10s %16s\n", "", "time ms", "peak memory MB");
    for (int i = 0; i < 2; ++i) {
        time[i] = Median(ms[i]);
        memory[i] = Median(mb[i]);
        std::printf("%-16s %10.1f %16.1f\n", names[i], time[i], memory[i]);
    }
    const double timeRatio = time[1] / time[0];
    const double memoryRatio = memory[1] / memory[0];
    std::printf("%-16s %10.2f %16.2f\n", "ratio", timeRatio, memoryRatio);
    std::printf("%-16s %10s %16s\n", "goal", "<= 1.50", "<= 2.00");
    return timeRatio <= 1.5 && memoryRatio <= 2.0 ? 0 : 2;
}
