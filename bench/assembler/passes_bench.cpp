#include "bench/support/benchmark.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

namespace telvo::bench {
namespace {

/// Both passes, from the start of the first process to the end of the second.
double SecondsToAssemble(int instructions)
{
    constexpr int runs = 15;
    constexpr int instructionsPerRound = 10;
    const QByteArray rungs = "xicfzz,i,0,0,brazzz,xioizz,b,3,12,otefzz,o,0,1\r\n"
                             "grtfcz,v,1,0,2.5,ctuizz,n,2,5,10\r\n"
                             "osrizz,b,0,1,xpyfff,v,1,0,v,2,0,v,3,0\r\n"
                             "xicizz,t,1,2,divici,n,2,6,3,t,1,4\r\n";
    test::WriteFile("plant.dat", rungs.repeated(instructions / instructionsPerRound));

    return BestSecondsFor(runs, [] {
        for (const char* pass : {"rungbuild1", "rungbuild2"})
            Require(test::RunProgram(pass, {"plant"}).exitCode == 0, QString("%1 succeeds").arg(pass));
    });
}

} // namespace

TELVO_BENCHMARK(BothPasses)
{
    const double small = SecondsToAssemble(300);
    const double large = SecondsToAssemble(3000);
    Report("time_3000", large * 1000, "ms");
    Report("time_3000_vs_300", large / small, "x");
}

} // namespace telvo::bench
