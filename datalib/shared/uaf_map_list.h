#pragma once

#include "datalib/shared/uaf_map.h"

#include <vector>

namespace telvo::datalib {

/// The tables that this process has open, in the order they were added. Lookups use a unit's first entry.
class TUAFMapList {
public:
    /// Adds an entry whether or not the unit has one. Throws as `TUAFMap` does.
    void Add(int unit, int count) { FMaps.emplace_back(unit, count); }
    /// Opens the table that the server published, unless the unit has an entry. Throws when there is none.
    void Ensure(int unit);
    /// Drops the unit's first entry, if it has one.
    void Delete(int unit);

    /// Null when the unit has no entry. Valid until the list changes.
    TUAFMap* Find(int unit);
    /// Null when the unit has no entry, or its table no such index.
    TSharedUAF* Record(int unit, int index);
    /// The index of a name, `NoSuchUAF` or `UAFMapNotOpen`.
    int IndexOfName(int unit, const QString& name);

private:
    std::vector<TUAFMap>::iterator EntryOf(int unit) { return std::ranges::find(FMaps, unit, &TUAFMap::UnitNumber); }

    std::vector<TUAFMap> FMaps;
};

} // namespace telvo::datalib
