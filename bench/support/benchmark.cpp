#include "bench/support/benchmark.h"

#include "platform/core/result.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>
#include <map>
#include <unistd.h>

namespace telvo::bench {
namespace {

std::map<QString, void (*)()>& Benchmarks()
{
    static std::map<QString, void (*)()> benchmarks;
    return benchmarks;
}

bool RunOne(const QString& name)
{
    const test::TSandbox sandbox;
    try {
        Require(Benchmarks().contains(name), "there is no such benchmark");
        Benchmarks()[name]();
        return true;
    } catch (const std::exception& exception) {
        std::cerr << name.toStdString() << " failed: " << exception.what() << '\n';
        test::PrintChildOutput(std::cerr);
        return false;
    }
}

} // namespace

void Report(const QString& figure, double value, const QString& unit)
{
    const QString area = QFileInfo(QCoreApplication::applicationFilePath()).fileName().section('_', 1);
    const int decimals = std::abs(value) >= 1000 || value == std::round(value) ? 0 : 3;
    std::cout << QString("%1.%2 %3 %4").arg(area, figure, QString::number(value, 'f', decimals), unit).toStdString()
              << std::endl;
}

void Require(bool condition, const QString& what)
{
    if (!condition)
        throw Exception(what);
}

double SecondsFor(const std::function<void()>& work)
{
    const TStopwatch stopwatch;
    work();
    return stopwatch.Seconds();
}

double BestSecondsFor(int runs, const std::function<void()>& work)
{
    double best = SecondsFor(work);
    for (int run = 1; run < runs; ++run)
        best = std::min(best, SecondsFor(work));
    return best;
}

double Percentile(std::vector<double> samples, double percent)
{
    Require(!samples.empty(), "there are no samples");
    std::ranges::sort(samples);
    const auto rank = static_cast<size_t>(std::ceil(percent * static_cast<double>(samples.size()) / 100));
    return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}

double Median(std::vector<double> samples)
{
    return Percentile(std::move(samples), 50);
}

double ProcessorSeconds(int pid)
{
    clockid_t clock{};
    timespec used{};
    Require(::clock_getcpuclockid(pid, &clock) == 0 && ::clock_gettime(clock, &used) == 0, "the process is gone");
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

double ResidentMegabytes(int pid)
{
    const double pages = test::ReadFile(QString("/proc/%1/statm").arg(pid)).split(' ').value(1).toDouble();
    return pages * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

TRegistration::TRegistration(const char* name, void (*run)())
{
    Benchmarks()[name] = run;
}

int RunBenchmarks(const QStringList& names)
{
    QStringList chosen = names;
    if (names.isEmpty()) {
        for (const auto& benchmark : Benchmarks())
            chosen << benchmark.first;
    }
    return std::ranges::count_if(chosen, RunOne) == chosen.size() ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace telvo::bench
