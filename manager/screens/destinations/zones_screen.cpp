#include "manager/screens/destinations/zones_screen.h"

#include "manager/base/windows/controls.h"
#include "manager/base/windows/light.h"
#include "manager/link/registers/unit_entry.h"
#include "manager/screens/destinations/zone_grid.h"
#include "manager/screens/frame/fields.h"
#include "platform/ui/choosers.h"

#include <QPushButton>

namespace telvo::manager {

namespace {
constexpr int UsualDayStart = 8;
constexpr int UsualDayEnd = 17;
constexpr int Noon = 12;
} // namespace

TfrmTelvoZones::TfrmTelvoZones(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoZones", "Zones"), FGrid(new TZoneGrid)
{
    setWindowTitle("Edit Calling Zones for '" + Map()[reg::UnitName].AsString() + "'");
    auto* legend = new QHBoxLayout;
    for (int zone = 0; zone < std::ssize(DestinationZones); ++zone) {
        auto* key = new TLight(QString("pnlZone%1Key").arg(zone + 1), QString("Zone %1").arg(zone + 1));
        key->setToolTip("Double Click to Change");
        connect(key, &TLight::DoubleClicked, this, [this, zone] { ChooseZoneColour(zone); });
        legend->addWidget(key);
        FKeys.push_back(key);
    }
    legend->addLayout(ButtonRow(), 1);
    legend->addWidget(Button("btnCancel", "Cancel", [this] { Cancel(); }));

    auto* column = new QVBoxLayout(this);
    column->addWidget(FGrid);
    column->addLayout(legend);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(FGrid, &TZoneGrid::HourChanged, this,
            [this](int bar, int hour) { Write(bar == 0 ? reg::DayStart : reg::DayEnd, hour); });
    connect(FGrid, &TZoneGrid::PeriodChanged, this,
            [this](int period, std::uint16_t zones) { Write(PeriodRegisters.at(period), zones); });
}

void TfrmTelvoZones::ShowAll()
{
    const int start = FFound[reg::DayStart] = CorrectedHour(reg::DayStart, UsualDayStart);
    const int end = FFound[reg::DayEnd] = CorrectedHour(reg::DayEnd, UsualDayEnd);
    // A unit that was never set up holds two zeros, which would leave nothing to see but the night.
    FGrid->SetHours(start == 0 && end == 0 ? UsualDayStart : start, end == 0 ? Noon : end);
    for (int period = 0; const int index : PeriodRegisters) {
        FFound[index] = LatestInteger(Map()[index]);
        FGrid->SetPeriod(period++, static_cast<std::uint16_t>(FFound[index]));
    }
    Recolour();
}

int TfrmTelvoZones::CorrectedHour(int index, int fallback)
{
    if (const int hour = LatestInteger(Map()[index]); hour <= TZoneGrid::LastHour)
        return hour;
    Write(index, fallback);
    return fallback;
}

void TfrmTelvoZones::Write(int index, int value)
{
    if (Allows(Access::Programming))
        Map()[index].SetInteger(value);
}

void TfrmTelvoZones::Cancel()
{
    {
        // Day Start, Day End, then the periods, as the registers are numbered.
        const TWriteBatch batch(Map().Owner().Queue());
        for (const auto& [index, found] : FFound) {
            if (LatestInteger(Map()[index]) != found)
                Write(index, found);
        }
    }
    Dismiss();
}

void TfrmTelvoZones::ChooseZoneColour(int zone)
{
    const KeptAlive alive = KeepAlive();
    const std::optional<QColor> colour = ChooseColour(this, ZoneColour(zone));
    if (!colour)
        return;
    for (int other = 0; other < std::ssize(FKeys); ++other) {
        if (ZoneColour(other).rgb() == colour->rgb())
            return;
    }
    SetZoneColour(zone, *colour);
    Recolour();
}

void TfrmTelvoZones::Recolour()
{
    for (int zone = 0; QLabel * key : FKeys)
        FillReadably(key, ZoneColour(zone++));
    FGrid->Recolour();
    emit ColoursChanged();
}

} // namespace telvo::manager
