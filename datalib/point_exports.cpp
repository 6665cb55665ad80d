// The exports that reach only the shared tables.

#include "datalib/library_state.h"
#include "datalib/telvo_lib.h"

namespace telvo {

using namespace datalib;

namespace {
constexpr int Stored = 1;
constexpr int NotStored = -1;
} // namespace

bool AddUAFMap(int unit, int count)
try {
    Library().maps.Add(unit, count);
    Library().control.SetUafCount(count);
    return true;
} catch (const Exception&) {
    return false;
}

bool RemoveUAFMap(int unit)
try {
    Library().maps.Delete(unit);
    return true;
} catch (const Exception&) {
    return false;
}

void SetUAF(int unit, int index, const QString& description, const QString& name, std::uint16_t category,
            std::uint16_t subtype, PointValue value)
{
    if (TUAFMap* const map = Library().maps.Find(unit))
        map->SetUaf(index, description, name, category, subtype);
    if (value == PointValue::Reset)
        StoreUAFValue(unit, index, 0, 0);
}

int StoreUAFValue(int unit, int index, float value, std::uint8_t status)
{
    TSharedUAF* const record = Library().maps.Record(unit, index);
    if (!record)
        return NotStored;
    Shared(record->Value) = value;
    Shared(record->Status) = status;
    return Stored;
}

int SetForced(int unit, int index, std::uint8_t status)
{
    TSharedUAF* const record = Library().maps.Record(unit, index);
    if (!record)
        return NotStored;
    Shared(record->Status) = status;
    return Stored;
}

void SetUnitState(int unit, std::uint8_t state)
{
    if (TUAFMap* const map = Library().maps.Find(unit))
        map->SetUnitState(state);
}

std::uint8_t IsUnitOnline(int unit)
{
    const TUAFMap* const map = Library().maps.Find(unit);
    return map ? map->GetUnitState() : 0;
}

float ReadUAFValue(int unit, int& index, QString& name, std::uint8_t& status)
{
    TUAFMapList& maps = Library().maps;
    if (!name.isEmpty())
        index = maps.IndexOfName(unit, name);
    TSharedUAF* const record = maps.Record(unit, index);
    if (!record) {
        index = NoSuchUAF;
        name.clear();
        status = 0;
        return 0;
    }
    if (name.isEmpty())
        name = record->Name.Text();
    status = Shared(record->Status);
    return Shared(record->Value);
}

std::uint8_t CheckForced(int unit, int index, const QString& name)
{
    QString found = name;
    std::uint8_t status = 0;
    ReadUAFValue(unit, index, found, status);
    return status;
}

int GetUAFIndex(int unit, const QString& name)
{
    return Library().maps.IndexOfName(unit, name);
}

bool CheckUAF(int unit, const QString& name)
{
    return GetUAFIndex(unit, name) >= 0;
}

QString GetUAFDescription(int unit, const QString& name)
{
    const TSharedUAF* const record = Library().maps.Record(unit, GetUAFIndex(unit, name));
    return record ? record->DisplayText() : name;
}

} // namespace telvo
