// The map's data points, and their mirror in the data exchange library.

#include "common/uaf/uaf_code.h"
#include "datalib/telvo_lib.h"
#include "manager/link/registers/register_map.h"

#include <algorithm>

namespace telvo::manager {

namespace {

void Publish(const TTelvoMap& map, int index, PointValue value)
{
    const TUAF& point = map.UafList()[index];
    SetUAF(map.UnitNumber(), index, map.UafDescription(index), point.UafText,
           static_cast<std::uint16_t>(point.Category), static_cast<std::uint16_t>(point.Number2), value);
}

bool IsOnModule(const UafAddress& address)
{
    return (address.source == UafSource::Input || address.source == UafSource::Output) && address.first != 0;
}

} // namespace

const TUAF* TTelvoMap::FindUaf(std::int32_t code) const
{
    const UafAddress address = UafAddressOf(code);
    const std::int32_t exact = UafCodeOf(address);
    const std::int32_t unassigned =
        IsOnModule(address) ? UafCodeOf({UafSource::Unassigned, address.first, address.second}) : exact;
    const auto found = std::ranges::find_if(
        UafList(), [&](const TUAF& point) { return point.UafCode == exact || point.UafCode == unassigned; });
    return found == UafList().end() ? nullptr : &*found;
}

int TTelvoMap::IndexOfValueRegister(int valueRegister) const
{
    const auto found = std::ranges::find(UafList(), valueRegister, &TUAF::ValueRegister);
    return found == UafList().end() ? -1 : static_cast<int>(found - UafList().begin());
}

QString TTelvoMap::UafDescription(int index) const
{
    if (index < 0 || index >= std::ssize(UafList()))
        return "Error, Invalid UAF Index";
    return UafRecordDescription(&UafList()[index]);
}

QString TTelvoMap::UafRecordDescription(const TUAF* point) const
{
    if (!point)
        return "Error, UAF Pointer is nil";
    if (point->DescriptionRegister == reg::None)
        return point->DefaultName;
    if (!HasRegister(point->DescriptionRegister))
        return "Error, Invalid Description Index";
    const QString text = FRegisters[point->DescriptionRegister].AsString();
    return text.isEmpty() ? point->DefaultName : text;
}

bool TTelvoMap::SetUafCode(const QString& text, int index)
{
    const std::int32_t code = StrToUafCode(text);
    if (code == InvalidUafCode)
        return false;
    (*this)[index].SetInteger(code);
    return true;
}

void TTelvoMap::PublishDataPoints() const
{
    for (int index = 0; index < std::ssize(UafList()); ++index)
        Publish(*this, index, PointValue::Reset);
}

ModuleTypes TTelvoMap::CurrentModuleTypes() const
{
    ModuleTypes types{};
    std::ranges::transform(reg::Modules.Elements(), types.begin(),
                           [this](int module) { return FRegisters[reg::ModuleType(module)].AsInteger(); });
    return types;
}

void TTelvoMap::ApplyModuleTypes(const ModuleTypes& types)
{
    // The table begins with the I/O points, in their order.
    for (int index = BoardPoints; index < reg::PointValues.count; ++index) {
        const TUAF& shown = UafList()[index];
        const UafSource source = ModulePointSource(types[shown.Number1 - 1], shown.Number2);
        TUAF changed = shown;
        changed.SetAddress({source, shown.Number1, shown.Number2});
        const PointValue value = source == shown.Category ? PointValue::Keep : PointValue::Reset;
        if (changed.UafText != shown.UafText || changed.UafCode != shown.UafCode || source != shown.Category) {
            // A unit whose modules differ from the shared table's gets a table of its own. Points handed out before
            // still point into the shared table, which lives on, but no longer show this unit: holders keep indices.
            if (!FOwnUafs)
                FOwnUafs = *FSharedUafs;
            (*FOwnUafs)[index] = std::move(changed);
        }
        Publish(*this, index, value);
    }
}

} // namespace telvo::manager
