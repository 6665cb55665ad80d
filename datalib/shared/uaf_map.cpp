#include "datalib/shared/uaf_map.h"

namespace telvo::datalib {
namespace {

QString MapName(int unit)
{
    return "7kUAFMAPPING" + QString::number(unit);
}

std::size_t SizeFor(int count)
{
    if (count < 0)
        throw Exception(QString("A table cannot have %1 data points").arg(count));
    return static_cast<std::size_t>(count) * sizeof(TSharedUAF) + 1;
}

} // namespace

TUAFMap::TUAFMap(int unit) : TShareMap(TNamedMapping::Open(MapName(unit))), FUnitNumber(unit) {}

TUAFMap::TUAFMap(int unit, int count)
    : TShareMap(TNamedMapping::OpenOrCreate(MapName(unit), SizeFor(count))), FUnitNumber(unit)
{
}

std::span<TSharedUAF> TUAFMap::Records() const
{
    return {reinterpret_cast<TSharedUAF*>(View().data()), static_cast<std::size_t>(RecordCount())};
}

TSharedUAF* TUAFMap::Record(int index) const
{
    return index >= 0 && index < RecordCount() ? &Records()[index] : nullptr;
}

std::optional<int> TUAFMap::IndexOfName(const QString& name) const
{
    const QByteArray wanted = ToWindows1252(name);
    const auto hasName = [&](const TSharedUAF& record) { return record.Name.Bytes() == wanted; };
    const std::span<TSharedUAF> records = Records();
    if (const auto hint = FNameHints.constFind(wanted); hint != FNameHints.cend() && hasName(records[*hint]))
        return *hint;

    const auto found = std::ranges::find_if(records, hasName);
    if (found == records.end())
        return std::nullopt;
    IndexNames();
    return static_cast<int>(found - records.begin());
}

void TUAFMap::IndexNames() const
{
    FNameHints.clear();
    FNameHints.reserve(RecordCount());
    // Backwards, so that the first of equal names stays.
    for (int index = RecordCount() - 1; index >= 0; --index)
        FNameHints.insert(Record(index)->Name.Bytes().toByteArray(), index);
}

void TUAFMap::SetUaf(int index, const QString& description, const QString& name, std::uint16_t category,
                     std::uint16_t subtype)
{
    TSharedUAF* const record = Record(index);
    if (!record)
        return;
    record->Description.Assign(description);
    record->Name.Assign(name);
    record->Category = category;
    record->Subtype = subtype;
    FNameHints.clear();
}

} // namespace telvo::datalib
