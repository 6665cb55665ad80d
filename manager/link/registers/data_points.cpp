#include "manager/link/registers/data_points.h"

#include "common/uaf/uaf_code.h"
#include "manager/link/registers/register_layout.h"

#include <initializer_list>

namespace telvo::manager {

namespace {

using Table = std::vector<TUAF>;
using enum UafSource;

constexpr int BitsPerWord = 16;

TUAF NewUaf(const UafAddress& address, int value, int base = reg::None, int description = reg::None)
{
    TUAF point{.BaseRegister = base, .ValueRegister = value, .DescriptionRegister = description};
    point.SetAddress(address);
    if (value != reg::None)
        point.DefaultName = RegisterLayout()[value].name;
    return point;
}

void AddIOPoints(Table& table)
{
    int point = 0;
    const auto add = [&](UafSource source, int module, int count) {
        for (int number = 0; number < count; ++number, ++point) {
            const int value = reg::PointRealValue(point);
            table.push_back(NewUaf({source, module, number}, value, value, reg::PointName(point)));
        }
    };
    add(Input, 0, BoardInputs);
    add(Output, 0, BoardOutputs);
    for (const int module : reg::Modules.Elements())
        add(Unassigned, module, PointsPerModule);
}

/// Each timer or counter as a whole, followed by its parts.
void AddElements(Table& table, UafSource source, const reg::Family& registers, const QString& kind,
                 std::initializer_list<const char*> parts)
{
    for (const int element : registers.Elements()) {
        TUAF& whole = table.emplace_back(NewUaf({source, element, WholeElement}, reg::None));
        whole.DefaultName = QString("%1 %2").arg(kind).arg(element);
        whole.UafText = QString("%1,%2").arg(whole.Letter()).arg(element);
        for (int part = 0; const char* suffix : parts)
            table.emplace_back(NewUaf({source, element, part++}, registers(element))).DefaultName += suffix;
    }
}

void AddArray(Table& table, UafSource source, const reg::Family& registers, int pointsPerRegister = 1)
{
    for (const int element : registers.Elements()) {
        for (int part = 0; part < pointsPerRegister; ++part)
            table.push_back(NewUaf({source, element, part}, registers(element)));
    }
}

void AddMeterRuns(Table& table)
{
    for (const int run : reg::MeterRuns.Elements()) {
        int number = 0;
        for (int value = reg::RunEnable(run); value <= reg::RunBtusLastMonth(run); ++value)
            table.push_back(NewUaf({GasFlow, run, number++}, value, reg::RunStaticPressureUaf(run)));
        for (const reg::Family& field : {reg::RunAverageDailyDifferentialPressure, reg::RunAverageDailyTemperature,
                                         reg::RunAverageDailyStaticPressure, reg::RunFlowMinutesPerDay})
            table.push_back(NewUaf({GasFlow, run, number++}, field(run), reg::RunMiscBits(run)));
    }
}

void AddAlarms(Table& table)
{
    for (const int alarm : reg::Alarms.Elements()) {
        const int name = reg::AlarmName(alarm);
        table.push_back(NewUaf({Alarm, alarm, 0}, reg::AlarmStatus(alarm), name, name));
    }
}

void AddDiagnostics(Table& table)
{
    int number = 0;
    for (int value = reg::ClockMonth; value <= reg::ControlSwitchPosition; ++value)
        table.push_back(NewUaf({Diagnostic, 0, number++}, value));
    for (const int value : {reg::DayOfWeek, reg::CommBootVersion, reg::ControlBootVersion})
        table.push_back(NewUaf({Diagnostic, 0, number++}, value));

    for (const int module : reg::Modules.Elements()) {
        const int base = reg::ModuleType(module);
        for (int value = base; value <= reg::ModulePacketTimeouts(module); ++value)
            table.push_back(NewUaf({Diagnostic, module, value - base}, value, base));
    }
}

} // namespace

void TUAF::SetAddress(const UafAddress& address)
{
    Category = address.source;
    Number1 = address.first;
    Number2 = address.second;
    UafText = address.Text();
    UafCode = UafCodeOf(address);
}

TUAF UafCodeToUaf(std::int32_t code)
{
    return NewUaf(UafAddressOf(code), reg::None);
}

std::vector<TUAF> BuildUafTable()
{
    Table table;
    table.reserve(DataPointCount);
    AddIOPoints(table);
    AddElements(table, Timer, reg::LadderTimer, "Timer", {", Enabled", ", Running", ", Done", ", Preset", ", Value"});
    AddElements(table, Counter, reg::LadderCounter, "Counter",
                {", Enabled Up", ", Enabled Down", ", Done", ", Overflow", ", Underflow", ", Preset", ", Value"});
    AddArray(table, Bit, reg::LadderBits, BitsPerWord);
    AddArray(table, LadderVariable, reg::LadderVariable);
    AddArray(table, CVariable, reg::CVariable);
    AddMeterRuns(table);
    AddAlarms(table);
    AddDiagnostics(table);
    return table;
}

UafSource ModulePointSource(int moduleType, int point)
{
    struct ModuleKind {
        int type;
        UafSource source;
        int points;
    };
    static constexpr ModuleKind kinds[] = {
        {1, Input, 8}, {2, Input, 8}, {3, Input, 8}, {16, Output, 8}, {17, Output, 4}, {18, Output, 8},
    };
    for (const ModuleKind& kind : kinds) {
        if (kind.type == moduleType && point < kind.points)
            return kind.source;
    }
    return Unassigned;
}

} // namespace telvo::manager
