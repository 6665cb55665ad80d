#include "bench/support/benchmark.h"
#include "tests/support/sandbox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    telvo::test::Supervise();
    const telvo::test::TSandbox outsideBenchmarks;
    const QApplication application(argc, argv);
    return telvo::bench::RunBenchmarks(QApplication::arguments().mid(1));
}
