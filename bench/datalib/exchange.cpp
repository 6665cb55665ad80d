#include "bench/support/benchmark.h"
#include "datalib/telvo_lib.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/support/process.h"

#include <thread>

namespace telvo::bench {
namespace {

constexpr int Unit = 12;

double LookupSeconds(const QString& name)
{
    constexpr int Lookups = 20'000;
    const int index = rig::IndexOfPoint(name);
    int found = 0;
    const double seconds = BestSecondsFor(9, [&] {
        found = 0;
        for (int i = 0; i < Lookups; ++i)
            found += GetUAFIndex(Unit, name) == index;
    });
    Require(found == Lookups, "every lookup finds the point");
    return seconds / Lookups;
}

} // namespace

TELVO_BENCHMARK(Lookup)
{
    const rig::TDataServer server{Unit};
    const TMessageWindow window([](const Message&) {});
    Require(InitializeDLL(window.Handle()) && OpenUAFMap(Unit), "the table opens");
    const double first = LookupSeconds(rig::UnitPoints().front().name);
    const double last = LookupSeconds(rig::UnitPoints().back().name);
    Report("lookup_last", last * 1e9, "ns");
    Report("lookup_last_vs_first", last / first, "ratio");
}

/// From the start of the store until another process, idle before, has read the value.
TELVO_BENCHMARK(Latency)
{
    using std::chrono::steady_clock;
    constexpr int Samples = 2000;
    WindowHandle subscriber = NoWindow;
    TMessageWindow server([&](const Message& message) {
        if (message.number == GetAddUAFsID())
            subscriber = static_cast<WindowHandle>(message.wParam);
    });
    server.Publish(ServerWindowClass, ServerWindowCaption);
    Require(InitializeDLL_Server() && AddUAFMap(Unit, 1), "the table is published");
    SetUAF(Unit, 0, "Tank Level", "I,0,0", 1, 0);

    test::TProcess client("data_client");
    for (const char* command : {"init", "open 12", "add 12 I,0,0"})
        Require(client.Ask(command) == "1", command);
    Require(test::WaitFor([&] { return subscriber != NoWindow; }), "the client subscribes");

    std::vector<steady_clock::duration> stored;
    for (int sample = 0; sample < Samples; ++sample) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        stored.push_back(steady_clock::now().time_since_epoch());
        StoreUAFValue(Unit, 0, static_cast<float>(sample), 0);
        PostTo(subscriber, {GetNewUAFValueID(), Unit, 0});
        SendTo(subscriber, {msg::FirstPrivate}); // Returns once the value has been read.
    }

    const QStringList stamps = client.Ask("stamps").split(' ');
    Require(stamps.size() == Samples, "the client is told of every value");
    Require(client.Ask("events").endsWith(QString("I,0,0 %1 0").arg(Samples - 1)), "it reads the last one");
    std::vector<double> latencies;
    for (int sample = 0; sample < Samples; ++sample) {
        const auto latency = std::chrono::nanoseconds(stamps[sample].toLongLong()) - stored[sample];
        latencies.push_back(std::chrono::duration<double, std::micro>(latency).count());
    }
    Report("store_to_client_median", Median(latencies), "us");
    Report("store_to_client_p99", Percentile(latencies, 99), "us");
}

} // namespace telvo::bench
