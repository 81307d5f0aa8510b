// Starts the shell's window and a bare Qt window turn by turn, each in its own process under
// the offscreen platform, and compares the time from process start to the first paint and the
// peak resident memory. Usage: bench_startup [runs]
#include "BenchCommon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
            FirstPaintRun sample;
            if (!RunToFirstPaint({programs[i]}, sample)) {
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
