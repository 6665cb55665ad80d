#include "tests/rig/unit/program/pump_station.h"

#include <algorithm>
#include <cmath>

namespace telvo::rig {
namespace {

using namespace std::chrono_literals;

enum PointNumber { Level = 0, Inflow, Pressure, Current, Temperature, Door, FirstPump = 16, SecondPump };
enum PointType { Closure = 2, Milliamps = 6, Fahrenheit = 7, Relay = 13 };
enum Label { ClosedOpen = 2, OffOn = 4, DegreesF = 7, Feet = 10, Psi = 13, Gpm = 14, Amps = 16 };

struct PointSetup {
    PointNumber point;
    const char* name;
    PointType type;
    Label label;
    float fullScale = 0;
};

constexpr PointSetup Points[] = {{Level, "Wet Well Level", Milliamps, Feet, 15},
                                 {Inflow, "Inflow", Milliamps, Gpm, 1500},
                                 {Pressure, "Discharge Pressure", Milliamps, Psi, 100},
                                 {Current, "Motor Current", Milliamps, Amps, 60},
                                 {Temperature, "Pump House Temperature", Fahrenheit, DegreesF},
                                 {Door, "Entry Door", Closure, ClosedOpen},
                                 {FirstPump, "Pump 1", Relay, OffOn},
                                 {SecondPump, "Pump 2", Relay, OffOn}};

// Levels in feet.
constexpr double LowLimit = 1;
constexpr double StopLevel = 3;
constexpr double StartLevel = 8;
constexpr double AssistLevel = 9;
constexpr double HighLimit = 11;
constexpr double Brim = 15;

// Flows in gallons per minute.
constexpr double UsualInflow = 250;
constexpr double StormInflow = 1300;
constexpr double PumpFlow = 500;
constexpr double FeetPerGallon = 0.03;

// Storms in seconds. The first comes soon after the start.
constexpr double StormPeriod = 300;
constexpr double StormStart = 10;
constexpr double StormEnd = 60;

constexpr std::chrono::seconds History = 1h;
constexpr std::uint32_t LogInterval = 15;

} // namespace

TPumpStation::TPumpStation(TUnitModel& unit) : FUnit(unit)
{
    Program();
    unit.clock.Set(unit.clock.Now() - History.count());
    unit.clock.Run(true);
    unit.events.Append(EventCode::StartUp);
    Tick(0ms);
    for (const PointSetup& setup : Points)
        unit.memory.SetFloat(at::Point(setup.point).minimum, unit.memory.Float(at::Point(setup.point).value));
    unit.alarms.Monitor(true);
    for (auto passed = 0s; passed < History; ++passed) {
        Tick(1s);
        unit.Tick(1s);
        if (unit.memory.Byte(at::Alarm(0).state) == static_cast<int>(AlarmState::Outstanding))
            unit.alarms.Acknowledge(0);
    }
}

void TPumpStation::Program()
{
    TUnitMemory& memory = FUnit.memory;
    memory.SetText(at::UnitName, at::NameSize, "Mill Creek Pump Station");
    memory.SetText(at::UnitId, at::UnitIdSize, "PS-01");
    int supply = at::Supplies;
    for (const float reading : {5.0F, 2.5F, 3.1F, 13.4F, 17.8F, 15.0F, 24.1F, 27.0F, 0.4F}) {
        memory.SetFloat(supply, reading);
        supply += 4;
    }
    for (const PointSetup& setup : Points) {
        const at::Point point(setup.point);
        memory.SetText(point.name, at::NameSize, setup.name);
        memory.SetByte(point.label, setup.label);
        memory.SetWord(point.type, setup.type);
        memory.SetFloat(point.tableHigh, setup.fullScale);
    }

    constexpr int LimitAlarm = 2;
    const at::Alarm alarm(0);
    memory.SetText(alarm.name, at::NameSize, "Wet Well Level");
    memory.SetByte(alarm.type, LimitAlarm);
    memory.SetLong(alarm.source, PointCode("I,0,0"));
    memory.SetFloat(alarm.lowLimit, LowLimit);
    memory.SetFloat(alarm.highLimit, HighLimit);
    memory.SetByte(alarm.enable, 1);

    FUnit.dataLog.SetPoints({"I,0,0", "I,0,1", "I,0,2", "O,0,0", "O,0,1"});
    memory.SetLong(at::LogInterval, LogInterval);
    memory.SetByte(at::LogEnable, 1);
}

void TPumpStation::Tick(std::chrono::milliseconds elapsed)
{
    const double seconds = std::chrono::duration<double>(elapsed).count();
    FSeconds += seconds;
    const double phase = std::fmod(FSeconds, StormPeriod);
    const double ripple = std::sin(FSeconds / 7);
    const double inflow = (phase >= StormStart && phase < StormEnd ? StormInflow : UsualInflow) + 30 * ripple;

    // An uploaded ladder program takes the pumps over.
    if (FUnit.memory.Word(at::LadderRunning) == 0)
        ControlPumps();
    const auto runs = [this](int pump) { return FUnit.memory.Float(at::Point(pump).value) != 0 ? 1 : 0; };
    const int pumps = runs(FirstPump) + runs(SecondPump);
    FLevel = std::clamp(FLevel + (inflow - pumps * PumpFlow) * seconds / 60 * FeetPerGallon, 0.0, Brim);

    const auto measure = [this](int point, double value) { FUnit.points.Measure(point, static_cast<float>(value)); };
    measure(Level, FLevel);
    measure(Inflow, inflow);
    measure(Pressure, 12 + pumps * (21 + ripple));
    measure(Current, pumps * (18 + ripple / 2));
    measure(Temperature, 64 + 3 * std::sin(FSeconds / 600));
}

void TPumpStation::ControlPumps()
{
    if (FLevel <= StopLevel && FPumping) {
        FPumping = FAssisting = false;
        FLeadPump = 1 - FLeadPump;
    }
    FPumping = FPumping || FLevel >= StartLevel;
    FAssisting = FAssisting || FLevel >= AssistLevel;
    FUnit.points.Measure(FirstPump + FLeadPump, FPumping ? 1 : 0);
    FUnit.points.Measure(SecondPump - FLeadPump, FAssisting ? 1 : 0);
}

} // namespace telvo::rig
