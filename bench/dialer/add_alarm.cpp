#include "bench/support/benchmark.h"
#include "common/dialout/dialer_automation.h"
#include "tests/dialer/fixtures/sample_alarms.h"

using namespace telvo;
using namespace telvo::dialer;

TELVO_BENCHMARK(AddAlarm)
{
    constexpr int Samples = 200;
    constexpr int FullQueue = 9000;

    test::InstallRinghost();
    const std::unique_ptr<ITelvoDialer> server = CoTelvoDialer().Value();
    const AlarmDetails alarm = test::SampleAlarm(1000);
    const TDestinationsWC destinations = EncodeDestinations({test::UntilAck(dt_NumPg, "5550177")});
    const auto add = [&] { bench::Require(server->AddAlarm(alarm, destinations) != NoAlarm, "the alarm is accepted"); };
    const auto roundTrip = [&] {
        std::vector<double> seconds;
        for (int i = 0; i < Samples; ++i)
            seconds.push_back(bench::SecondsFor(add));
        return bench::Median(seconds);
    };

    const double empty = roundTrip();
    for (int queued = Samples; queued < FullQueue; ++queued)
        add();
    bench::Require(server->TotalCount() == FullQueue, "every alarm is still queued");
    const double full = roundTrip();

    bench::Report("add_round_trip", empty * 1e6, "us");
    bench::Report("add_full_vs_empty", full / empty, "ratio");
}
