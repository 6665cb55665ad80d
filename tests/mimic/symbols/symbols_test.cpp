#include "datalib/telvo_lib.h"
#include "mimic/symbols/electrical.h"
#include "mimic/symbols/levels.h"
#include "mimic/symbols/rotating.h"
#include "mimic/symbols/valves.h"
#include "tests/gui/driver.h"
#include "tests/mimic/symbols/symbol_fixture.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <QAccessible>
#include <QPainter>
#include <QTest>

namespace telvo::mimic {
namespace {

using namespace std::chrono_literals;
using Symbols = SymbolScreen;

TEST_F(Symbols, LevelsFillTheirShareOfRows)
{
    const struct {
        const char* type;
        double min, max, value;
        int rows;
    } cases[] = {
        {"TGaugeLevel", 0, 100, 25, 31},
        {"TGaugeLevel", 0, 100, NAN, 0},
        {"TGaugeLevel", 100, 100, 100, 0},
        {"TContainerVessel", 0, 100, 50, 46},
        {"TContainerVessel", 0, 100, 1e30, 93},
        {"TContainerTank", 0, 100, 50, 16},
        {"TContainerBoiler", 100, 100, 100, 77},
        {"TContainerKettle", -10, 10, 0, 28},
        {"TValveMeter", 0, 10, 5, 8},
        {"TValveMeter", 0, 10, 12, 16},
        {"TValveMeter", 0, 10, -1, 0},
        {"TContainerPipe", 0, 100, 0, 0},
        {"TContainerPipe", 0, 100, 0.01, 5},
    };
    for (const auto& [type, min, max, value, rows] : cases) {
        TControl& symbol = Add(type, {{"MinValue", min}});
        if (max > min)
            symbol.Set("MaxValue", max);
        Feed(symbol, value);
        EXPECT_EQ(RowsOf(symbol, symbol.Width() / 2, clYellow), rows) << type << " at " << value;
    }
    EXPECT_EQ(Beeps, 0);
}

TEST_F(Symbols, LevelsGaugesAndValuesTellAScreenReaderWhatTheyPaint)
{
    test::TGui gui;
    const struct {
        const char* type;
        Settings settings;
        double value;
        const char* shown;
    } cases[] = {
        {"TContainerTank", {}, 38.25, "38.25 38%"},
        {"TContainerTank", {{"MinValue", -50.0}, {"DisplayValue", false}}, 100, "Max"},
        {"TGaugeLevel", {{"DisplayPercent", true}}, 50, "50%"},
        {"TGaugeLevel", {}, 50, ""},
        {"TContainerVessel", {{"DisplayPercent", false}}, 0, "0.00"},
        {"TContainerPipe", {}, 50, "full"},
        {"TContainerPipe", {{"ThreshHold", 50.0}}, 50, "empty"},
        {"TContainerBoiler", {}, 38.25, "38%"},
        {"TContainerKettle", {{"MinValue", -10.0}}, -20, "0%"},
        {"TDataPointValue", {}, 7.5, "7.50"},
        // Without its digits a gauge shows only where its needle or pointer stands, which stops at the scale's ends.
        {"TAGauge3", {}, 250.0 / 3, "83%"},
        {"TAGauge3", {}, 250, "100%"},
        {"TAGauge3", {{"DisplayValue", true}}, 250, "250.00"},
        {"TLGauge3", {{"DisplayValue", true}}, -5, "-5.00"},
        {"TLGauge3", {{"MinPosition", -10}}, -5, "5%"},
    };
    screen.SetName("Plant");
    screen.Widget().show();
    for (const auto& [type, settings, value, shown] : cases) {
        TControl& symbol = Add(type, settings);
        Feed(symbol, value);
        EXPECT_EQ(gui["Plant"][symbol.Name()].Value(), shown) << type << " at " << value;
    }
}

TEST_F(Symbols, AScreenReaderCallsASymbolByTheTitleItPaintsElseByItsName)
{
    const struct {
        const char* type;
        Settings settings;
        const char* title;
    } cases[] = {
        {"TGaugeLevel", {{"Title", QString("Wet well")}}, "Wet well"},
        {"TGaugeLevel", {}, nullptr},
        {"TAGauge3", {{"Title", QString("Flow")}}, "Flow"},
        {"TContainerTank", {}, nullptr},
        // What it paints is its value, and changes with it.
        {"TDataPointValue", {}, nullptr},
    };
    screen.Widget().show();
    for (const auto& [type, settings, title] : cases) {
        TControl& symbol = Add(type, settings);
        Feed(symbol, 7.5);
        const QString name = QAccessible::queryAccessibleInterface(&symbol.Widget())->text(QAccessible::Name);
        EXPECT_EQ(name, title ? QString(title) : symbol.Name()) << type;
    }
}

TEST_F(Symbols, NumbersRoundHalfToEvenAndStayInRange)
{
    auto& vessel = screen.Add<TContainerVessel>();
    auto& bar = screen.Add<TProgressBar2>();
    const std::tuple<double, const char*, int> cases[] = {
        {0, "Min", 0}, {37.5, " 38%", 38}, {62.5, " 62%", 62}, {1e30, "Max", 100}, {NAN, "Min", 0}};
    for (const auto& [value, text, position] : cases) {
        Feed(vessel, value);
        Feed(bar, value);
        EXPECT_EQ(vessel.PercentText(), text);
        EXPECT_EQ(bar.Position(), position);
    }
}

TEST_F(Symbols, SizesFollowTheirRulesAndSurviveAFile)
{
    const struct {
        const char* type;
        Settings settings;
        QSize wanted, size;
    } cases[] = {
        {"TRotatingPump", {}, {40, 30}, {40, 40}},
        {"TValveValve", {}, {20, 60}, {60, 60}},
        {"TGaugeLevel", {{"FillDirection", 0}}, {}, {124, 62}},
        {"TAGauge3", {}, {80, 60}, {96, 96}},
        {"TLGauge3", {}, {100, 40}, {192, 48}},
        {"TLGauge3", {}, {300, 50}, {300, 75}},
        {"TLGauge3", {{"DisplayOrientation", 1}}, {50, 100}, {50, 200}},
    };
    for (const auto& [type, settings, wanted, size] : cases) {
        TControl& control = Add(type, settings);
        if (wanted.isValid())
            control.SetSize(wanted.width(), wanted.height());
        EXPECT_EQ(control.Bounds().size(), size) << type;
        EXPECT_EQ(static_cast<TControl&>(Reloaded(control)).Bounds().size(), size) << type;
    }
}

TEST_F(Symbols, ARangeBelowZeroSurvivesAFileAndACrossedOneIsRefused)
{
    const std::tuple<const char*, const char*, const char*, Value, Value> cases[] = {
        {"TContainerTank", "MinValue", "MaxValue", -40.0, -5.0},
        {"TValveMeter", "MinValue", "MaxValue", -40.0, -5.0},
        {"TAGauge3", "MinNeedle", "MaxNeedle", -40, -5},
        {"TLGauge3", "MinPosition", "MaxPosition", -40, -5},
        {"TStrip3", "MinY", "MaxY", -40, -5}};
    for (const auto& [type, minName, maxName, min, max] : cases) {
        TControl& control = Add(type, {{maxName, max}, {minName, min}, {maxName, max}});
        EXPECT_EQ(std::exchange(Beeps, 0), 1) << type;
        const TComponent& twin = Reloaded(control);
        EXPECT_EQ(twin.Get(minName), min) << type;
        EXPECT_EQ(twin.Get(maxName), max) << type;
    }
}

TEST_F(Symbols, AnActuatorShowsTheLetterOfItsKindAtSixteenPointsAUnit)
{
    // How many rows the letter covers, inside the frame that is drawn in the same colour.
    const auto letterRows = [](const QImage& picture) {
        int rows = 0;
        for (int y = 1; y < picture.height() - 2; ++y) {
            bool inked = false;
            for (int x = 1; x < picture.width() - 2; ++x)
                inked |= picture.pixelColor(x, y) == ToQColor(clBlue);
            rows += inked;
        }
        return rows;
    };
    TControl& actuator = Add("TValveActuator", {{"Width", 52}});
    std::vector<QImage> letters;
    for (int type = 0; type < 4; ++type) {
        actuator.Set("ActuatorType", type);
        letters.push_back(PictureOf(actuator));
        EXPECT_EQ(std::ranges::count(letters, letters.back()), 1) << type;
    }
    // A unit of 2 gives 32 points: a capital some 31 pixels high, where 48 points would fill the frame.
    EXPECT_NEAR(letterRows(letters.front()), 31, 4);
    actuator.SetSize(54, 54);
    EXPECT_GT(letterRows(PictureOf(actuator)), 40);
}

TEST_F(Symbols, SpokesTurnOnlyWhileOn)
{
    TestClock clock;
    TControl& blower = Add("TRotatingBlower", {{"Width", 54}});
    const auto yellowAt = [&](int x, int y) { return PictureOf(blower).pixelColor(x, y) == Qt::yellow; };
    clock.Advance(1s);
    test::PumpFor(100ms);
    Feed(blower, 1);
    EXPECT_TRUE(yellowAt(27, 4));
    clock.Advance(1s);
    EXPECT_TRUE(test::WaitFor([&] { return yellowAt(50, 27); }));
    Feed(blower, 0);
    EXPECT_EQ(PictureOf(blower).pixelColor(45, 27), Qt::red);
}

TEST_F(Symbols, AContactSwitchesOnlyABitOfAConnectedUnit)
{
    TestClock clock;
    rig::TDataServer server{1};
    clock.SetSpeed(20);
    const TMessageWindow window([](const Message&) {});
    ServerConnected = InitializeDLL(window.Handle());
    TTelvo& unit = AddUnit(screen, "North", 1);
    auto& bit = AddPoint<TElectricalContact>(screen, &unit, "B,1,2");
    auto& output = AddPoint<TElectricalContact>(screen, &unit, "O,0,1");
    const auto click = [](TControl& contact) { QTest::mouseClick(&contact.Widget(), Qt::LeftButton); };
    unit.SetActive(true);
    click(bit);
    unit.UnitStatus = TUnitStatus::usConnected;
    click(output);
    click(bit);
    EXPECT_FALSE(bit.State());
    Feed(bit, 1);
    bit.Set("ForceStyle", int(TForceStyle::fsMomentary));
    click(bit);
    test::PumpEvents();
    EXPECT_EQ(server.Requests().filter("force"),
              QStringList({"force 1 B,1,2 1", "force 1 B,1,2 0", "force 1 B,1,2 1", "force 1 B,1,2 0"}));
}

TEST_F(Symbols, AnyClickOnAPointThatCannotBeForcedSaysSo)
{
    const auto click = [](TControl& symbol, Qt::MouseButton button) { QTest::mouseClick(&symbol.Widget(), button); };
    auto& pump = AddPoint<TRotatingPump>(screen, nullptr, "I,0,2");
    auto& meter = AddPoint<TValveMeter>(screen, nullptr, "T,0,1");
    auto& breaker = AddPoint<TElectricalBreaker>(screen, nullptr, "I,0,3");
    auto& output = AddPoint<TRotatingPump>(screen, nullptr, "O,0,1");
    click(pump, Qt::LeftButton);
    click(meter, Qt::MiddleButton);
    click(output, Qt::LeftButton);
    click(breaker, Qt::LeftButton);
    click(breaker, Qt::RightButton);
    EXPECT_EQ(Messages, QStringList({"UAF type I,0,2 can't be forced", "UAF type T,0,1 can't be forced",
                                     "UAF type I,0,3 can't be forced"}));
}

/// Also makes the sheet in the documentation.
TEST_F(Symbols, EverySymbolLooksDifferentOffAndOn)
{
    constexpr int Columns = 7;
    constexpr QSize Cell(160, 160);
    QImage sheet(Columns * Cell.width(), 3 * Cell.height(), QImage::Format_RGB32);
    sheet.fill(ToQColor(clSilver));
    QPainter painter(&sheet);
    int index = 0;
    for (const TClass* type : RegisteredClasses()) {
        if (!type->InheritsFrom(TSymbol::StaticClass()))
            continue;
        TControl& symbol = Add(type->Name());
        symbol.SetSize(type->InheritsFrom(TStateSymbol::StaticClass()) ? 70 : 62,
                       symbol.Height() == 26 ? 70 : symbol.Height());
        const QRect cell(QPoint(index % Columns * Cell.width(), index / Columns * Cell.height()), Cell);
        const auto picture = [&] { return screen.Widget().grab(symbol.Bounds()).toImage(); };
        const QImage off = picture();
        Feed(symbol, 70);
        EXPECT_NE(picture(), off) << type->Name().toStdString();
        painter.drawText(cell, Qt::AlignHCenter, type->Name());
        painter.drawImage(cell.topLeft() + QPoint(6, 24), off);
        painter.drawImage(cell.topLeft() + QPoint(82, 24), picture());
        screen.Remove(symbol);
        ++index;
    }
    EXPECT_EQ(index, 19);
    test::SaveScreenshot(sheet, "mimic-symbols");
}

} // namespace
} // namespace telvo::mimic
