#include "mimic/live/live_lists.h"

#include "mimic/model/host.h"
#include "platform/core/number_text.h"

namespace telvo::mimic {

namespace {

/// Null for a component that is handed no values.
TDataComponent* AsReceiver(TComponent* component)
{
    return IsDataComponent(component->KindCode()) ? dynamic_cast<TDataComponent*>(component) : nullptr;
}

bool BelongsTo(const TUAF& point, int unit)
{
    return point.IsDefined() && point.Telvo()->UnitIndex() == unit;
}

} // namespace

TLiveLists::TLiveLists(TComponent& screen, QString screenName) : Screen(screen), FScreenName(std::move(screenName))
{
    FHolds.emplace_back(screen);
}

Result<> TLiveLists::CollectUnits()
{
    for (TTelvo* unit : Screen.ComponentsOf<TTelvo>()) {
        if (unit->ConnectType() != TConnectType::ctOffLine) {
            Units.push_back({unit});
            FHolds.emplace_back(*unit);
        }
    }
    if (Units.empty())
        return Error{FormatText("Can't Run <%s>, no Telvo units defined", FScreenName)};

    // One pass moves slow links backwards; it is no full sort.
    for (std::size_t index = 0; index + 1 < Units.size(); ++index) {
        if (Units[index].component->ConnectType() > Units[index + 1].component->ConnectType())
            std::swap(Units[index], Units[index + 1]);
    }
    for (const LiveUnit& unit : Units) {
        if (!UnitHasComponents(*unit.component))
            return Error{FormatText("Can't Run <%s>, Telvo unit <%s> has no UAF's defined", FScreenName,
                                    unit.component->Name())};
    }
    return {};
}

bool TLiveLists::UnitHasComponents(const TTelvo& unit) const
{
    return std::ranges::any_of(Screen.Components(), [&](TComponent* component) {
        TDataComponent* data = AsReceiver(component);
        return data && std::ranges::count(data->DataPoints(), &unit, &TUAF::Telvo) > 0;
    });
}

Result<> TLiveLists::CheckDataPoints()
{
    for (TComponent* component : Screen.Components()) {
        auto* data = dynamic_cast<TDataComponent*>(component);
        if (!data)
            continue;
        data->ResetForRun();
        if (!data->IsDatapointDefined())
            return Error{FormatText("Can't Run <%s>, <%s> Datapoint not defined", FScreenName, component->Name())};
    }
    return {};
}

Result<> TLiveLists::BuildCompList()
{
    for (TComponent* component : Screen.Components()) {
        if (TDataComponent* data = AsReceiver(component)) {
            Components.push_back({component, data, data->DataPoints()});
            FHolds.emplace_back(*component);
        }
    }
    if (!Components.empty())
        return {};
    const Error failure{"BuildCompList() failed"};
    Host().WriteLog(failure.message);
    return failure;
}

void TLiveLists::BuildUafList(LiveUnit& unit) const
{
    for (const LiveComponent& live : Components) {
        for (const TUAF* point : live.points) {
            if (BelongsTo(*point, unit.component->UnitIndex()))
                unit.points += point->PointName();
        }
    }
    unit.points.removeDuplicates();
    Host().WriteLog(FormatText("UAFS polled for Unit <%s>:", unit.component->Description()));
    for (qsizetype index = 0; index < unit.points.size(); ++index)
        Host().WriteLog(FormatText("%d: %s", index + 1, unit.points[index]));
}

void TLiveLists::Store(int unit, const QString& pointName, double value)
{
    for (LiveComponent& live : Components) {
        for (std::size_t index = 0; index < live.points.size(); ++index) {
            const TUAF& point = *live.points[index];
            if (!BelongsTo(point, unit) || point.PointName() != pointName)
                continue;
            live.record.dirty = true;
            if (live.component->KindCode() == Kind::Strip)
                live.record.values.at(index) = value;
            else
                live.record.Store(point.Address(), value);
            break;
        }
    }
}

} // namespace telvo::mimic
