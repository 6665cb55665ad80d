#include "datalib/shared/uaf_map_list.h"

#include "datalib/telvo_lib.h"

namespace telvo::datalib {

void TUAFMapList::Ensure(int unit)
{
    if (TUAFMap* const map = Find(unit))
        map->Refresh();
    else
        FMaps.emplace_back(unit);
}

void TUAFMapList::Delete(int unit)
{
    if (const auto entry = EntryOf(unit); entry != FMaps.end())
        FMaps.erase(entry);
}

TUAFMap* TUAFMapList::Find(int unit)
{
    const auto entry = EntryOf(unit);
    return entry == FMaps.end() ? nullptr : &*entry;
}

TSharedUAF* TUAFMapList::Record(int unit, int index)
{
    const TUAFMap* const map = Find(unit);
    return map ? map->Record(index) : nullptr;
}

int TUAFMapList::IndexOfName(int unit, const QString& name)
{
    const TUAFMap* const map = Find(unit);
    return map ? map->IndexOfName(name).value_or(NoSuchUAF) : UAFMapNotOpen;
}

} // namespace telvo::datalib
