// Writes "Mill Creek.7KF" into the program folder for `./run demo`: the simulated pump station's readings, pumps and
// door, bound to the unit that the demo installation chose.

#include "mimic/file/filer.h"
#include "mimic/screen/screen_form.h"
#include "mimic/shell/registration.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"

#include <QApplication>

#include <iostream>

namespace telvo::mimic {
namespace {

struct Reading {
    const char* point;
    const char* name;
};

constexpr Reading Readings[] = {{"I,0,0", "Wet well level (ft)"},
                                {"I,0,1", "Inflow (gpm)"},
                                {"I,0,2", "Discharge pressure (psi)"},
                                {"I,0,3", "Motor current (A)"},
                                {"I,0,4", "Pump house temperature"}};

TControl& Place(TComponent& screen, const QString& className, const QRect& bounds, TComponent* parent = nullptr)
{
    auto& control = static_cast<TControl&>(screen.Add(*FindClass(className), parent));
    control.SetBounds(bounds);
    return control;
}

void Bind(TComponent& component, TComponent& unit, const QString& point)
{
    component.Set("UAF.UAF", point);
    component.Set("UAF.Telvo", &unit);
}

void WriteDemoScreen(int unitNumber, const QString& path)
{
    RegisterScreenClasses();
    TfrmRTForm screen;
    screen.SetDesigning(true);
    screen.SetSize(560, 330);
    TComponent& unit = screen.Add(*FindClass("TTelvo"));
    unit.Set("Description", QString("Mill Creek Pump Station"));
    unit.Set("UnitIndex", unitNumber);

    TControl& title = Place(screen, "TLabel", {16, 10, 400, 24});
    title.Set("Caption", QString("Mill Creek Pump Station"));
    title.Set("Font.Style", int(TFont::fsBold));

    TControl& well = Place(screen, "TContainerVessel", {16, 44, 110, 190});
    Bind(well, unit, "I,0,0");
    well.Set("MaxValue", 15.0);
    well.Set("FillColor", int(clAqua));
    Place(screen, "TLabel", {16, 240, 110, 17}).Set("Caption", QString("Wet well"));

    TControl& readings = Place(screen, "TGroupBox", {150, 44, 390, 150});
    readings.Set("Caption", QString("Readings"));
    int top = 22;
    for (const auto& [point, name] : Readings) {
        Place(screen, "TLabel", {10, top, 220, 17}, &readings).Set("Caption", QString(name));
        TControl& value = Place(screen, "TDataPointValue", {260, top, 80, 17}, &readings);
        Bind(value, unit, point);
        top += 24;
    }

    TControl& pumps = Place(screen, "TGroupBox", {150, 204, 390, 110});
    pumps.Set("Caption", QString("Pumps (right-click to force)"));
    const char* outputs[] = {"O,0,0", "O,0,1"};
    for (int pump = 0; pump < 2; ++pump) {
        TControl& symbol = Place(screen, "TRotatingPump", {20 + 120 * pump, 24, 60, 60}, &pumps);
        Bind(symbol, unit, outputs[pump]);
        Place(screen, "TLabel", {84 + 120 * pump, 46, 50, 17}, &pumps).Set("Caption", QString("Pump %1").arg(pump + 1));
    }
    TControl& door = Place(screen, "TDataPointShape", {270, 34, 30, 30}, &pumps);
    Bind(door, unit, "I,0,5");
    // Green while the value is below 1: the door is shut.
    door.Set("ThresholdValue", 1.0);
    door.Set("OnShape", 5);
    door.Set("OffShape", 5);
    Place(screen, "TLabel", {306, 40, 70, 17}, &pumps).Set("Caption", QString("Door shut"));

    WriteScreenFile(path, screen, "Mill Creek").OrThrow();
}

} // namespace
} // namespace telvo::mimic

int main(int argc, char** argv)
{
    using namespace telvo;
    const QApplication application(argc, argv);
    try {
        const int unit = ReadIni(SettingsPath()).ReadInt("Database", "LastUnit", 1);
        mimic::WriteDemoScreen(unit, ProgramFolder() + "/Mill Creek.7KF");
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return 1;
    }
    return 0;
}
