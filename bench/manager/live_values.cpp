// The real manager over simulated units, with this process as its client.

#include "bench/support/benchmark.h"
#include "datalib/telvo_lib.h"
#include "platform/messages/find_window.h"
#include "platform/messages/message_window.h"
#include "tests/manager/fixtures/program/manager_program.h"

#include <QtEndian>

#include <deque>
#include <set>
#include <thread>

namespace telvo::bench {
namespace {

using namespace std::chrono_literals;
using manager::PortCount;
using std::chrono::steady_clock;

constexpr int PointsPerPort = 200;

QStringList Variables(int count)
{
    QStringList names;
    for (int number = 0; number < count; ++number)
        names << QString("C,%1,0").arg(number);
    return names;
}

/// Without the window driver, which would wake it.
class TManagerProcess : public test::TProcess {
public:
    TManagerProcess() : TProcess("telvo")
    {
        Require(test::WaitFor([] { return test::TManagerProgram::Log().contains("Startup Completed."); }),
                "the manager starts");
    }
};

class TClient {
public:
    TClient() { Require(InitializeDLL(FWindow.Handle()), "the manager serves"); }

    void Subscribe(int unit, int points)
    {
        Require(OpenUAFMap(unit) && AddUAFs(FWindow.Handle(), unit, Variables(points)), "the unit opens");
        Require(test::WaitFor([&] { return FConnected.contains(unit); }), "the unit connects");
    }

    /// When each value of each unit was first read here.
    std::map<std::pair<int, float>, steady_clock::time_point> arrivals;

private:
    void Take(const Message& message)
    {
        const int unit = static_cast<int>(message.wParam);
        if (message.number == GetNewUAFValueID()) {
            int index = static_cast<int>(message.lParam);
            QString name;
            std::uint8_t status = 0;
            const float value = ReadUAFValue(unit, index, name, status);
            arrivals.try_emplace({unit, value}, steady_clock::now());
        } else if (message.number == GetUnitStatusID() && TUnitStatus(message.lParam) == TUnitStatus::usConnected) {
            FConnected.insert(unit);
        }
    }

    std::set<int> FConnected;
    TMessageWindow FWindow{[this](const Message& message) { Take(message); }};
};

/// The longest that the manager's main thread takes to answer a message while `work` runs.
double LongestStall(const std::function<void()>& work)
{
    const WindowHandle server = FindPublishedWindow(ServerWindowClass, ServerWindowCaption);
    double longest = 0;
    bool answered = true;
    std::jthread prober([&](const std::stop_token& stop) {
        for (; !stop.stop_requested(); std::this_thread::sleep_for(2ms)) {
            const TStopwatch watch;
            answered &= SendTo(server, {msg::FirstPrivate}).has_value();
            longest = std::max(longest, watch.Milliseconds());
        }
    });
    work();
    prober.request_stop();
    prober.join();
    Require(answered, "the manager answers");
    return longest;
}

std::deque<test::TSite> FiveSites(bool multi)
{
    test::SetSetting("Options", "DebugLog", "1");
    std::deque<test::TSite> sites;
    for (int index = 0; index < PortCount; ++index)
        sites.emplace_back(manager::TPortSettings{.portIndex = index, .multi = multi});
    return sites;
}

/// Gives every variable a value that it has not had before, and waits for them all.
void ChangeAll(std::deque<test::TSite>& sites, const TClient& client, int round)
{
    QByteArray values(PointsPerPort * sizeof(float), 0);
    for (int point = 0; point < PointsPerPort; ++point)
        qToBigEndian(static_cast<float>(round * PointsPerPort + point), values.data() + point * sizeof(float));
    const std::size_t expected = client.arrivals.size() + sites.size() * PointsPerPort;
    for (test::TSite& site : sites)
        site.unit.SetBytes(rig::at::CVariable(0), values);
    Require(test::WaitFor([&] { return client.arrivals.size() >= expected; }), "every value arrives");
}

/// From the first reply that carried a value to its arrival. Frames are stamped in whole milliseconds, as their request
/// is read, so this errs on the slow side.
void AddLatencies(test::TSite& site, const TClient& client, float firstValue, std::vector<double>& latencies)
{
    constexpr int ReplyHeader = 3;
    const steady_clock::time_point start = site.unit.StartTime();
    std::set<float> seen;
    for (const rig::Frame& frame : site.unit.Frames({.function = rig::ReadRegisters})) {
        if (frame.Address() < rig::at::CVariable(0) || frame.Address() >= rig::at::CVariable(PointsPerPort) ||
            frame.reply.isEmpty())
            continue;
        const auto value = qFromBigEndian<float>(frame.reply.constData() + ReplyHeader);
        const auto arrival = client.arrivals.find({site.row.number, value});
        if (value >= firstValue && arrival != client.arrivals.end() && seen.insert(value).second)
            latencies.push_back(
                std::chrono::duration<double, std::milli>(arrival->second - start - frame.time).count());
    }
}

/// Until the line carries no more than the polls of one point for each unit.
void AwaitSeeding(rig::TSimulatedUnit& line, int units)
{
    constexpr int MostPollsPerSecond = 5;
    const auto isQuiet = [&] {
        line.ClearFrames();
        test::PumpFor(1s);
        return line.CountFrames() <= units * MostPollsPerSecond;
    };
    Require(test::WaitFor(isQuiet, 5min), "seeding ends");
}

} // namespace

TELVO_BENCHMARK(FivePorts)
{
    constexpr int Rounds = 5;
    std::deque<test::TSite> sites = FiveSites(false);
    TManagerProcess manager;
    TClient client;
    for (test::TSite& site : sites) {
        // Slow until all five are connected, so that most of their seeding falls into the measurement.
        site.unit.SetBaudRate(115200);
        client.Subscribe(site.row.number, PointsPerPort);
    }
    const double whileSeeding = LongestStall([&] {
        for (test::TSite& site : sites)
            site.unit.SetBaudRate(0);
        ChangeAll(sites, client, 1);
        test::PumpFor(3s);
    });

    for (test::TSite& site : sites)
        site.unit.ClearFrames();
    for (int round = 0; round < Rounds; ++round)
        ChangeAll(sites, client, 2 + round);
    std::vector<double> latencies;
    for (test::TSite& site : sites)
        AddLatencies(site, client, 2 * PointsPerPort, latencies);
    Require(latencies.size() == Rounds * PortCount * PointsPerPort, "every value is traced to its reply");
    Report("reply_to_client_median_ms", Median(latencies), "ms");
    Report("reply_to_client_p99_ms", Percentile(latencies, 99), "ms");

    const double whileSilent = LongestStall([&] {
        for (test::TSite& site : sites)
            site.unit.SetSilent();
        test::PumpFor(5s);
    });
    Report("longest_stall_ms", std::max(whileSeeding, whileSilent), "ms");
}

TELVO_BENCHMARK(FiftyUnits)
{
    constexpr int UnitsPerPort = 10;
    std::deque<test::TSite> sites = FiveSites(true);
    for (test::TSite& site : sites) {
        for (int slave = 2; slave <= UnitsPerPort; ++slave) {
            site.unit.AddUnit(slave);
            test::EnterUnit({QString("Unit %1").arg(slave), {}, site.row.portNum, slave});
        }
    }
    TManagerProcess manager;
    TClient client;
    test::PumpFor(2s);
    const double empty = ResidentMegabytes(manager.Pid());
    const std::vector<UnitRow> units = test::EnteredUnits();
    for (const UnitRow& unit : units)
        client.Subscribe(unit.number, 1);
    for (test::TSite& site : sites)
        AwaitSeeding(site.unit, UnitsPerPort);

    const double before = ProcessorSeconds(manager.Pid());
    const double seconds = SecondsFor([] { test::PumpFor(5s); });
    Report("cpu_50_units", (ProcessorSeconds(manager.Pid()) - before) / seconds * 100, "%");
    const double full = ResidentMegabytes(manager.Pid());
    Report("memory_50_units", full, "MB");
    Report("memory_per_unit_mb", (full - empty) / static_cast<double>(units.size()), "MB");

    // From the main window's close, which the operator may give at any time, to the end of the process.
    const TStopwatch closing;
    Require(PostTo(FindPublishedWindow(ServerWindowClass, ServerWindowCaption), {msg::Close}), "the manager closes");
    Require(manager.Wait(5min) == 0, "the manager ends");
    Report("close_50_units_s", closing.Seconds(), "s");
    for (test::TSite& site : sites)
        Require(site.unit.Frames({.function = rig::WriteRegister}).size() >= UnitsPerPort, "every unit logs out");
}

} // namespace telvo::bench
