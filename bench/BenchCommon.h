#pragma once
// What the start-up benchmarks share: starting a window program in a process of its own and
// timing it to the report of its first paint.
#include <string>
#include <vector>

struct FirstPaintRun
{
    double milliseconds = 0; // from process start to the complete report line
    double megabytes = 0;    // peak resident memory of the process
    std::string report;      // the output from the report line on
};

// Folder of the running benchmark, where the programs it starts are built.
std::string OwnFolder();

// Runs the program with its arguments until it prints a line starting with "painted", then
// lets it quit and collects its peak memory. Returns false when it ends without that line.
bool RunToFirstPaint(const std::vector<std::string> &arguments, FirstPaintRun &run);

double Median(std::vector<double> values);
