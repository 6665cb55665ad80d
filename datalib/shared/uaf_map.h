#pragma once

#include "datalib/shared/layouts.h"
#include "datalib/shared/share_map.h"

#include <QHash>

#include <optional>

namespace telvo::datalib {

/// One unit's table of data points: its records, then the unit's state byte.
class TUAFMap : private TShareMap {
public:
    /// Opens the table that some process holds.
    explicit TUAFMap(int unit);
    /// Opens or creates the table, and grows it to at least `count` records.
    TUAFMap(int unit, int count);

    using TShareMap::Refresh;

    int UnitNumber() const { return FUnitNumber; }
    int RecordCount() const { return static_cast<int>((View().size() - 1) / sizeof(TSharedUAF)); }
    /// Null for an index outside the table.
    TSharedUAF* Record(int index) const;
    std::optional<int> IndexOfName(const QString& name) const;
    /// Leaves the value and status alone. Does nothing for an index outside the table.
    void SetUaf(int index, const QString& description, const QString& name, std::uint16_t category,
                std::uint16_t subtype);

    std::uint8_t GetUnitState() const { return std::to_integer<std::uint8_t>(Shared(View().back()).load()); }
    void SetUnitState(std::uint8_t state) { Shared(View().back()) = std::byte{state}; }

private:
    std::span<TSharedUAF> Records() const;
    void IndexNames() const;

    int FUnitNumber;
    /// Where each name was last seen. Only a hint, since the server may rename a point at any time.
    mutable QHash<QByteArray, int> FNameHints;
};

} // namespace telvo::datalib
