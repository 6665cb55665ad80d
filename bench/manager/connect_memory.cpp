// The manager's memory over many connects of one unit, as when the schedule dials a station all day for months.

#include "bench/support/benchmark.h"
#include "datalib/telvo_lib.h"
#include "platform/messages/message_window.h"
#include "tests/manager/fixtures/program/manager_program.h"

namespace telvo::bench {
namespace {

using namespace std::chrono_literals;

/// Opens, connects and closes the unit through the library, as a client that opens the unit's table, looks at one
/// point for a while, and closes the table again.
class TCyclingClient {
public:
    explicit TCyclingClient(int unit) : FUnit(unit) { Require(InitializeDLL(FWindow.Handle()), "the manager serves"); }

    void Cycle()
    {
        FStatus.reset();
        FValues = 0;
        Require(OpenUAFMap(FUnit), "the unit is opened");
        Require(AddUAFs(FWindow.Handle(), FUnit, {"C,0,0"}), "the point is asked for");
        Require(test::WaitFor([&] { return FStatus == TUnitStatus::usConnected && FValues > 0; }),
                "the unit connects and its value arrives");
        Require(RemoveUAFs(FWindow.Handle(), FUnit, {"C,0,0"}), "the point is given up");
        // The manager says so once the unit's connection is closed.
        Require(test::WaitFor([&] { return FStatus == TUnitStatus::usDisconnected; }), "the unit disconnects");
        // The manager has closed the unit when this returns.
        Require(CloseUAFMap(FUnit), "the unit is closed");
    }

private:
    void Take(const Message& message)
    {
        if (message.number == GetNewUAFValueID())
            ++FValues;
        else if (message.number == GetUnitStatusID())
            FStatus = static_cast<TUnitStatus>(message.lParam);
    }

    int FUnit;
    std::optional<TUnitStatus> FStatus;
    int FValues = 0;
    TMessageWindow FWindow{[this](const Message& message) { Take(message); }};
};

} // namespace

constexpr int WarmUp = 20;
constexpr int Measured = 100;

/// The manager's environment: with `TELVO_HEAPTRACK_FIFO` set, heaptrack's collector in the manager writes to that
/// FIFO (bench/manager/heap_growth.sh reads it).
test::ProcessOptions ManagerOptions()
{
    const QString fifo = qEnvironmentVariable("TELVO_HEAPTRACK_FIFO");
    if (fifo.isEmpty())
        return {};
    return {
        .environment = {{"LD_PRELOAD", "/usr/lib/heaptrack/libheaptrack_preload.so"}, {"DUMP_HEAPTRACK_OUTPUT", fifo}}};
}

TELVO_BENCHMARK(ConnectCycles)
{
    // Also set, to look at memory alone: TELVO_CONNECT_CYCLES, in place of the cycles measured.
    const int measured = qEnvironmentVariableIsSet("TELVO_CONNECT_CYCLES")
                             ? qEnvironmentVariableIntValue("TELVO_CONNECT_CYCLES")
                             : Measured;
    test::SetSetting("Options", "DebugLog", "1");
    test::TSite site;
    test::TProcess manager("telvo", {}, ManagerOptions());
    Require(test::WaitFor([] { return test::TManagerProgram::Log().contains("Startup Completed."); }),
            "the manager starts");
    TCyclingClient client(site.row.number);
    for (int cycle = 0; cycle < WarmUp; ++cycle)
        client.Cycle();
    const double before = ResidentMegabytes(manager.Pid());
    for (int cycle = 0; cycle < measured; ++cycle)
        client.Cycle();
    // The manager is killed when this returns, so that heaptrack counts what it still holds as leaked.
    if (measured > 0)
        Report("memory_per_connect_kb", (ResidentMegabytes(manager.Pid()) - before) * 1024 / measured, "kB");
}

// As an operator does it: "Online" in the unit list, which shows the unit window, and the main window's disconnect.
TELVO_BENCHMARK(WindowConnectCycles)
{
    test::TSite site;
    test::TManagerProgram manager;
    const auto cycle = [&] {
        manager.Connect(site.row.description);
        manager["frmTelvoMain"].WaitUntilShown();
        manager.Disconnect(site.row.description);
        manager.WaitForOpenUnits({});
    };
    for (int count = 0; count < WarmUp; ++count)
        cycle();
    const double before = ResidentMegabytes(manager.Process().Pid());
    for (int count = 0; count < Measured; ++count)
        cycle();
    Report("memory_per_window_connect_kb", (ResidentMegabytes(manager.Process().Pid()) - before) * 1024 / Measured,
           "kB");
    Require(manager.Exit() == 0, "the manager ends well");
}

} // namespace telvo::bench
