#include "bench/support/benchmark.h"
#include "mimic/file/filer.h"
#include "mimic/points/data_points.h"
#include "mimic/shell/main_window.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <unistd.h>

namespace telvo::mimic {
namespace {

using namespace bench;

constexpr int Units = 16;

QString PointOf(int component)
{
    return QString("V,%1,0").arg(component / Units);
}

/// Values and shapes in turn, each on a point of its own.
void Fill(TfrmRTForm& screen, int components)
{
    constexpr int Columns = 25;
    screen.SetSize(1500, 800);
    std::vector<TTelvo*> units;
    for (int number = 0; number < Units; ++number)
        units.emplace_back(&screen.Add<TTelvo>())->SetUnitIndex(number);
    for (int index = 0; index < components; ++index) {
        TComponent& control = screen.Add(index % 2 ? TDataPointShape::StaticClass() : TDataPointValue::StaticClass());
        static_cast<TControl&>(control).SetBounds({index % Columns * 60, index / Columns * 36, 50, 30});
        control.Set("UAF.UAF", PointOf(index));
        control.Set("UAF.Telvo", static_cast<TComponent*>(units[index % Units]));
    }
}

/// A tick is half a second's work at 1000 changes a second: taking them in, handing them out, and painting.
TELVO_BENCHMARK(Tick)
{
    constexpr int Components = 500;
    constexpr int Ticks = 240;
    constexpr int WarmUpTicks = 20;
    test::WriteFile("telvo.ini", "[Mimicrun]\r\nTelvoTimeSlice=0\r\n");
    rig::TDataServer server;
    server.HangUpUnusedUnits();
    for (int number = 0; number < Units; ++number)
        server.AddUnit(number);
    TfrmRTEditor window;
    TScreenManager& screens = window.Screens();
    screens.New();
    TfrmRTForm& screen = *screens.CurrentScreen();
    Fill(screen, Components);
    screens.SwitchMode();
    screens.Tick();

    std::vector<double> times;
    double warmMemory = 0;
    for (int tick = 1; tick <= Ticks; ++tick) {
        const float value = tick % 2 ? -tick : tick;
        for (int index = 0; index < Components; ++index)
            server.Store(index % Units, PointOf(index), value);
        const TStopwatch watch;
        test::PumpEvents();
        screens.Tick();
        test::PumpEvents();
        times.push_back(watch.Milliseconds());
        Require(screen.ComponentsOf<TDataPointValue>().back()->Get("Value") == Value(double(value)), "the value shows");
        if (tick == WarmUpTicks)
            warmMemory = ResidentMegabytes(getpid());
    }
    Report("tick_ms", Median(times), "ms");
    Report("memory_growth", ResidentMegabytes(getpid()) - warmMemory, "MB");
}

TELVO_BENCHMARK(Files)
{
    constexpr int Components = 2000;
    RegisterDataPoints();
    const QString path = test::HomePath("Large.7KF");
    TfrmRTForm saved;
    Fill(saved, Components);
    Report("save_2000_ms", 1000 * BestSecondsFor(3, [&] { WriteScreenFile(path, saved, "Large").OrThrow(); }), "ms");
    TfrmRTForm loaded;
    Report("load_2000_ms", 1000 * SecondsFor([&] { ReadScreenFile(path, loaded).OrThrow(); }), "ms");
    Require(loaded.Controls().size() == Components, "every component is read");
}

} // namespace
} // namespace telvo::mimic
