// How much each game package adds to the shell's start-up: the shell starts, turn by turn, on a
// program folder with 3 and with 29 copies of the test game, each start in its own process under
// the offscreen platform. Usage: bench_packages [runs]
#include "BenchCommon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int Counts[2] = {3, 29};

struct Sample
{
    double shownMs = 0;   // window constructed and shown: the start-up sequence has run
    double paintedMs = 0; // to the end of the first paint
    double processMs = 0; // from process start to the first paint
};

// A program folder with `count` packages and the program folder's language files.
void FillFolder(const fs::path &folder, int count)
{
    fs::create_directories(folder);
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Game%02d_2.bpl", i);
        fs::copy_file(fs::path(TEST_PLUGIN_DIR) / "TestGame_2.bpl", folder / name);
    }
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(PROGRAM_FOLDER, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("labels_", 0) == 0 || name.rfind("voices_", 0) == 0)
            fs::copy_file(entry.path(), folder / name);
    }
}

// Starts the shell on the folder and reads its report of the first paint.
bool Measure(const std::string &program, const std::string &folder, Sample &sample)
{
    FirstPaintRun run;
    if (!RunToFirstPaint({program, folder}, run))
        return false;
    sample.processMs = run.milliseconds;
    return std::sscanf(run.report.c_str(), "painted %lf %lf", &sample.shownMs, &sample.paintedMs) == 2;
}

// Entry-point calls the test game logged per start: one `_FillButton` per package, for its button.
double CallsPerStart(const fs::path &folder, int starts)
{
    std::ifstream log(folder / "testgame.log");
    int lines = 0;
    for (std::string line; std::getline(log, line);)
        ++lines;
    return static_cast<double>(lines) / starts;
}

// Starts the shell on both folders turn by turn; false when a start does not paint.
bool MeasureAll(const std::string &program, const fs::path folders[2], int runs, int warmUps,
                std::vector<Sample> samples[2])
{
    for (int run = -warmUps; run < runs; ++run) {
        for (int i = 0; i < 2; ++i) {
            Sample sample;
            if (!Measure(program, folders[i].string() + "/", sample)) {
                std::fprintf(stderr, "the shell with %d packages did not paint\n", Counts[i]);
                return false;
            }
            if (run >= 0)
                samples[i].push_back(sample);
        }
    }
    return true;
}

double MedianOf(const std::vector<Sample> &samples, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample &sample : samples)
        values.push_back(sample.*field);
    return Median(values);
}

void Report(const fs::path folders[2], int runs, int starts, const std::vector<Sample> samples[2])
{
    double shown[2], painted[2], process[2];
    std::printf("Shell start-up, offscreen, median of %d runs (ms)\n", runs);
    std::printf("%-11s %10s %10s %10s %12s\n", "packages", "to shown", "to paint", "process", "calls/start");
    for (int i = 0; i < 2; ++i) {
        shown[i] = MedianOf(samples[i], &Sample::shownMs);
        painted[i] = MedianOf(samples[i], &Sample::paintedMs);
        process[i] = MedianOf(samples[i], &Sample::processMs);
        std::printf("%-11d %10.1f %10.1f %10.1f %12.1f\n", Counts[i], shown[i], painted[i], process[i],
                    CallsPerStart(folders[i], starts));
    }
    const int more = Counts[1] - Counts[0];
    std::printf("%-11s %10.1f %10.1f %10.1f\n", "difference", shown[1] - shown[0], painted[1] - painted[0],
                process[1] - process[0]);
    std::printf("%-11s %10.2f %10.2f %10.2f\n", "per package", (shown[1] - shown[0]) / more,
                (painted[1] - painted[0]) / more, (process[1] - process[0]) / more);
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int warmUps = 2; // fill the file cache
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string program = OwnFolder() + "/bench_packages_shell";

    char base[] = "/tmp/bench_packages.XXXXXX";
    if (!mkdtemp(base)) {
        std::perror("mkdtemp");
        return 1;
    }
    fs::path folders[2];
    std::vector<Sample> samples[2];
    bool measured = false;
    try {
        for (int i = 0; i < 2; ++i) {
            folders[i] = fs::path(base) / std::to_string(Counts[i]);
            FillFolder(folders[i], Counts[i]);
        }
        measured = MeasureAll(program, folders, runs, warmUps, samples);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    if (measured)
        Report(folders, runs, runs + warmUps, samples);
    std::error_code error;
    fs::remove_all(base, error);
    return measured ? 0 : 1;
}
