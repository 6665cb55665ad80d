#include "bench/support/benchmark.h"
#include "manager/link/port/polling_control.h"
#include "platform/messages/message_window.h"
#include "platform/serial/device_line.h"
#include "tests/manager/fixtures/port/running_port.h"
#include "tests/rig/stock_slave/stock_slave.h"
#include "tests/rig/unit/handle/simulated_unit.h"
#include "tests/support/wait.h"

#include <list>
#include <unistd.h>

namespace telvo::bench {
namespace {

using namespace manager;
using namespace std::chrono_literals;

constexpr int Slave = 1;

/// A port on the device of its COM number, with one session, ready to send.
struct Link {
    explicit Link(const TPortSettings& settings) : port(line, settings), unit(port.AddUnit(Slave))
    {
        port.Command({TM_PORT_OPEN}, &NamedEvents::PortInitialized);
        port.Attach(unit);
    }

    TDeviceLine line;
    test::TRunningPort port;
    POnlineUnit unit;
};

void Await(const std::function<bool()>& condition)
{
    for (const TStopwatch watch; !condition(); std::this_thread::sleep_for(1ms))
        Require(watch.Seconds() < 120, "the reads came to an end");
}

/// In one pass a master reads each of the first so many registers.
constexpr int PassLength = 1000;

double PortPassSeconds(Link& link, TPortSettings settings)
{
    settings.enabled = true;
    link.port.Command({.number = TM_PORT_CONFIG, .record = settings}, &NamedEvents::PortInitialized);
    TTelvoMap& map = link.unit->Map();
    const double seconds = SecondsFor([&] {
        for (int index = 0; index < PassLength; ++index)
            map[index].QueueRead();
        Await([&] { return !map[PassLength - 1].ReadQueued(); });
    });
    for (int index = 0; index < PassLength; ++index) {
        const TRegClass& field = map[index];
        Require(!field.Outstanding() && field.GetBytes().front() == field.Address() >> 8, "every register was read");
    }
    return seconds;
}

double LibmodbusPassSeconds(modbus_t* master)
{
    std::array<std::uint16_t, MODBUS_MAX_READ_REGISTERS> words{};
    bool allRead = true;
    const double seconds = SecondsFor([&] {
        for (const RegisterSpec& spec : RegisterLayout().first(PassLength))
            allRead &= modbus_read_registers(master, spec.address, (spec.length + 1) / 2, words.data()) > 0;
    });
    Require(allRead, "libmodbus read every register");
    return seconds;
}

} // namespace

TELVO_BENCHMARK(ReadRate)
{
    const rig::TPseudoTerminal terminal;
    terminal.InstallAs(1);
    const rig::TStockSlave slave(terminal, Slave);
    const rig::PModbusContext master(modbus_new_rtu(qPrintable(terminal.Path()), 38400, 'N', 8, 1), modbus_free);
    modbus_set_slave(master.get(), Slave);
    modbus_set_response_timeout(master.get(), 10, 0);
    Require(modbus_connect(master.get()) == 0, "libmodbus opened the line");
    Link link({});

    // The two masters share the line in short turns, so that the machine's other load strikes both alike.
    std::vector<double> rates;
    std::vector<double> halfDuplex;
    std::vector<double> burst;
    for (int round = 0; round < 11; ++round) {
        const double own = PortPassSeconds(link, {.asynchronous = false});
        const double reference = LibmodbusPassSeconds(master.get());
        rates.push_back(PassLength / own);
        halfDuplex.push_back(reference / own);
        burst.push_back(reference / PortPassSeconds(link, {.burstRate = 250}));
    }
    modbus_close(master.get());
    Report("half_duplex_reads", Median(rates), "1/s");
    Report("half_duplex_vs_libmodbus", Median(halfDuplex), "x");
    Report("burst_vs_libmodbus", Median(burst), "x");
}

TELVO_BENCHMARK(Seeding)
{
    constexpr int BaudRate = 38400;
    constexpr double WireSeconds = 83'417 * 10.0 / BaudRate;
    rig::TSimulatedUnit simulated;
    simulated.SetBaudRate(BaudRate);
    const Link link({.baudRate = BaudRate});
    TTelvoMap& map = link.unit->Map();

    const double seconds = SecondsFor([&] {
        map.SeedQueue();
        Await([&] { return map.SeedCount() == 0; });
    });
    Require(std::ranges::none_of(map, &TRegClass::Outstanding), "the unit answered every read");
    Report("seed_vs_wire_time", seconds / WireSeconds, "x");
}

namespace {

/// How many reads a second a sound unit gets from the polling thread on a full-duplex Multi line, with a unit that
/// never answers beside it or without, at the settings with which the fault was first seen.
///
/// A read counts once its reply has been taken and applied: the port's "handled" statistic, to which the silent unit
/// adds nothing. Requests that reach the unit would also count the tries whose replies the port no longer waits for.
double PolledReadsPerSecond(bool silentNeighbour)
{
    constexpr auto Interval = 1s;
    constexpr auto Window = 30s;
    rig::TSimulatedUnit simulated;
    TDeviceLine line;
    test::TRunningPort port(
        line, {.multi = true, .packetTimeout = 300ms, .packetRetries = 2, .retryTimeout = 700ms, .asynchronous = true});
    MessageParam handled = 0;
    const TMessageWindow statistics([&](const Message& message) {
        if (message.number == WM_STAT_HANDLED)
            handled = message.lParam;
    });
    port->SetWindows(statistics.Handle(), statistics.Handle());
    port->Post({TM_STATS_ON});
    TPollingControl polling;
    const POnlineUnit sound = port.AddUnit(Slave);
    for (const int index : {reg::DialMethod, reg::VoiceReps, reg::AlarmsExist, reg::OnlineTimeout})
        polling.RequestAddPoll(sound, index, Interval);
    port.Attach(sound);
    if (silentNeighbour) {
        const POnlineUnit silent = port.AddUnit(Slave + 2);
        polling.RequestAddPoll(silent, reg::DialMethod, Interval);
        port.Attach(silent);
    }
    polling.Start();
    test::PumpFor(5s);

    const MessageParam before = handled;
    const double seconds = SecondsFor([&] { test::PumpFor(Window); });
    return static_cast<double>(handled - before) / seconds;
}

} // namespace

TELVO_BENCHMARK(SilentNeighbour)
{
    const double alone = PolledReadsPerSecond(false);
    Require(alone > 0, "the sound unit was read");
    Report("silent_neighbour_share", PolledReadsPerSecond(true) / alone, "x");
}

TELVO_BENCHMARK(Idle)
{
    std::list<rig::TPseudoTerminal> terminals;
    std::list<Link> links;
    for (int index = 0; index < PortCount; ++index) {
        terminals.emplace_back().InstallAs(index + 1);
        links.emplace_back(TPortSettings{.portIndex = index});
    }
    TPollingControl polling;
    polling.Start();

    const double before = ProcessorSeconds(::getpid());
    const double seconds = SecondsFor([] { std::this_thread::sleep_for(5s); });
    Report("idle_cpu_percent", 100 * (ProcessorSeconds(::getpid()) - before) / seconds, "%");
}

} // namespace telvo::bench
