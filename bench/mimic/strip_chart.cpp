#include "mimic/instruments/strip_chart.h"
#include "bench/support/benchmark.h"
#include "mimic/screen/screen_form.h"
#include "tests/support/test_clock.h"

#include <cmath>

namespace telvo::mimic {
namespace {

using namespace bench;
using namespace std::chrono_literals;

/// Eight full curves, with every sample in view.
TELVO_BENCHMARK(StripChart)
{
    constexpr int Samples = 100'000;
    TestClock clock;
    TfrmRTForm screen;
    auto& chart = screen.Add<TStrip3>();
    chart.SetSize(1200, 600);
    chart.Set("NumDataPoints", MostCurves);
    chart.Set("MaxBufferSIze", Samples);
    chart.Set("XResolution", Samples / 86400.0);
    chart.RebuildControl();
    for (int sample = 1; sample <= Samples; ++sample) {
        TLiveValueRec record;
        for (int curve = 0; curve < MostCurves; ++curve)
            record.values[curve] = 50 + 45 * std::sin(sample * (curve + 1) / 40.0);
        clock.Advance(1s);
        chart.UpdateRTData(record);
    }
    Require(std::get<double>(chart.Get("YMax")) > 94, "the curves have their samples");
    Report("strip_chart_redraw_ms", 1000 * BestSecondsFor(3, [&] { chart.Widget().grab(); }), "ms");
}

} // namespace
} // namespace telvo::mimic
