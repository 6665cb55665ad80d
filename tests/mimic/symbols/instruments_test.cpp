#include "tests/gui/control.h"
#include "tests/mimic/symbols/symbol_fixture.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

namespace telvo::mimic {
namespace {

using namespace std::chrono_literals;

class Instruments : public SymbolScreen {
protected:
    /// Right-clicks and picks an item. False when there is no such item, or it is disabled.
    static bool Choose(TControl& instrument, const QString& text)
    {
        QTest::mouseClick(&instrument.Widget(), Qt::RightButton);
        auto* menu = instrument.Widget().findChild<QMenu*>();
        const QList<QAction*> items = menu->actions();
        const auto item = std::ranges::find(items, text, &QAction::text);
        const bool offered = item != items.end() && (*item)->isEnabled();
        if (offered)
            (*item)->trigger();
        menu->close();
        test::PumpEvents();
        return offered;
    }

    static std::vector<double> Statistics(TControl& chart, int point)
    {
        chart.Set("ThisPoint", point);
        return {std::get<double>(chart.Get("YMin")), std::get<double>(chart.Get("YMax")),
                std::get<double>(chart.Get("YAvg"))};
    }

    TestClock clock;
};

TEST_F(Instruments, NeedleAndPointerStandAtTheirValue)
{
    TControl& dial = Add("TAGauge3", {{"NeedleColor", int(clBlue)}});
    TControl& column = Add("TLGauge3", {{"DisplayOrientation", 1}, {"PointerColor", int(clBlue)}});
    Feed(dial, 50);
    Feed(column, 100);
    EXPECT_EQ(PictureOf(dial).pixelColor(80, 45), Qt::blue);
    EXPECT_EQ(PictureOf(column).pixelColor(9, 18), Qt::blue);
    Feed(dial, 250.0 / 3);
    Feed(column, -5);
    EXPECT_EQ(PictureOf(dial).pixelColor(110, 75), Qt::blue);
    EXPECT_EQ(PictureOf(column).pixelColor(9, 162), Qt::blue);

    dial.Set("NeedleColor", int(clLime));
    EXPECT_EQ(PictureOf(dial).pixelColor(110, 75), Qt::blue);
    dial.RebuildControl();
    EXPECT_EQ(PictureOf(dial).pixelColor(110, 75), Qt::green);
    EXPECT_FALSE(Choose(dial, "Pan"));
    EXPECT_TRUE(Choose(dial, "Copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->image(), PictureOf(dial));
}

TEST_F(Instruments, AChartSamplesChangesAndKeepsOnlyItsBuffer)
{
    TControl& chart =
        Add("TStrip3",
            {{"NumDataPoints", 2}, {"RefreshRate", 0}, {"MaxBufferSIze", 10}, {"MaxBufferSIze", 5}, {"ThisPoint", 9}});
    EXPECT_EQ(Beeps, 2);
    for (const double value : {10, 20, 20, 60}) {
        Feed(chart, value, 7);
        clock.Advance(1s);
        test::PumpFor(20ms);
    }
    EXPECT_EQ(Statistics(chart, 1), std::vector({10.0, 60.0, 30.0}));
    EXPECT_EQ(Statistics(chart, 2), std::vector({7.0, 7.0, 7.0}));
    for (int value = 1; value <= 12; ++value)
        Feed(chart, value);
    EXPECT_EQ(Statistics(chart, 1), std::vector({3.0, 12.0, 7.5}));
}

TEST_F(Instruments, TheChartsMenuPansZoomsPausesAndClears)
{
    TControl& chart = Add("TStrip3", {{"NumDataPoints", 1}});
    EXPECT_FALSE(Choose(chart, "Force Datapoint"));
    Choose(chart, "Pan");
    EXPECT_DOUBLE_EQ(std::get<double>(chart.Get("XResolution")), 0.011);
    chart.Set("XResolution", 0.02);
    Choose(chart, "Zoom");
    Choose(chart, "Zoom");
    EXPECT_DOUBLE_EQ(std::get<double>(chart.Get("XResolution")), 0.01);
    EXPECT_EQ(Beeps, 1);

    Feed(chart, 40);
    Choose(chart, "Pause");
    const QImage paused = PictureOf(chart);
    clock.Advance(5min);
    Feed(chart, 80);
    EXPECT_EQ(PictureOf(chart), paused);
    EXPECT_TRUE(Choose(chart, "Resume"));
    EXPECT_EQ(RowsOf(chart, 260, clRed), 1);

    Choose(chart, "Clear");
    EXPECT_EQ(RowsOf(chart, 260, clRed), 0);
    clock.Advance(1s);
    EXPECT_TRUE(test::WaitFor([&] { return Statistics(chart, 1) == std::vector({80.0, 80.0, 80.0}); }));
}

/// Also makes the sheet in the documentation.
TEST_F(Instruments, EveryStyleHasItsOwnLook)
{
    screen.SetSize(1010, 400);
    std::vector<QImage> looks;
    const auto show = [&](const char* type, const char* property, int style, QPoint place) {
        TControl& gauge =
            Add(type, {{"DisplayValue", true}, {property, style}, {"Left", place.x()}, {"Top", place.y()}});
        Feed(gauge, 68);
        EXPECT_THAT(looks, testing::Not(testing::Contains(PictureOf(gauge)))) << property << style;
        looks.push_back(PictureOf(gauge));
    };
    for (int style = 0; style < 3; ++style) {
        show("TAGauge3", "NeedleStyle", style, {10 + 170 * style, 10});
        show("TLGauge3", "Style", style + 1, {520, 10 + 70 * style});
    }
    for (int style = 0; style < 4; ++style)
        show("TLGauge3", "PointerStyle", style, {765, 10 + 70 * style});
    show("TLGauge3", "DisplayOrientation", 1, {400, 190});

    TControl& chart = Add("TStrip3", {{"NumDataPoints", 2}, {"Left", 10}, {"Top", 175}, {"Width", 370}});
    for (int second = 0; second < 90; ++second) {
        clock.Advance(1s);
        Feed(chart, 55 + 30 * std::sin(second / 8.0), second % 30);
    }
    test::SaveScreenshot(screen.Widget().grab().toImage(), "mimic-instruments");
}

} // namespace
} // namespace telvo::mimic
