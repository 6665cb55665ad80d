#pragma once

#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

/// Defines a benchmark, which runs in a sandbox of its own and calls `Report` for each of its figures.
#define TELVO_BENCHMARK(name)                                                                                          \
    static void Benchmark##name();                                                                                     \
    static const telvo::bench::TRegistration Registration##name(#name, Benchmark##name);                               \
    static void Benchmark##name()

namespace telvo::bench {

/// Prints `area.figure value unit`, where the area is the benchmark's folder.
void Report(const QString& figure, double value, const QString& unit);

/// Throws unless the measured work gave the right result, so that no figure stands for work not done.
void Require(bool condition, const QString& what);

/// Measures real time from its creation.
class TStopwatch {
public:
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count(); }
    double Milliseconds() const { return Seconds() * 1000; }

private:
    std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

double SecondsFor(const std::function<void()>& work);
/// The shortest of several runs, which is the one that other load disturbed least.
double BestSecondsFor(int runs, const std::function<void()>& work);

/// The smallest sample that `percent` of the samples do not exceed.
double Percentile(std::vector<double> samples, double percent);
double Median(std::vector<double> samples);

/// The processor time that a process has used, and the memory it holds.
double ProcessorSeconds(int pid);
double ResidentMegabytes(int pid);

struct TRegistration {
    TRegistration(const char* name, void (*run)());
};

/// Runs the benchmarks of the given names, or all. Returns the program's exit code.
int RunBenchmarks(const QStringList& names);

} // namespace telvo::bench
