#pragma once

// Fills an installation's tables as the manager's downloads do.

#include "common/schemas/database_location.h"
#include "common/schemas/event_schema.h"
#include "common/schemas/unit_schema.h"

namespace telvo::test {

inline const DateTime FirstReading(2024, 3, 1);
inline constexpr std::chrono::minutes LogInterval(15);
inline constexpr int RecordsPerDay = 96;

/// The file of a table in the database folder.
QString SiteTable(const QString& name);
qint64 RowCount(const QString& path, const RowFilter& filter = {});

/// Enters a unit in the unit table, and makes its folder.
UnitRow AddUnit(int number, const QString& description);

/// The points get the numbers 1, 2 ..., and each record a reading of `ReadingOf` for all of them.
void AddDataLog(int unit, const QStringList& points, int records);
double ReadingOf(int unit, int point, int record);

/// An event a minute from `FirstReading`, with these codes in turn and the description "Code <n>".
void AddEvents(const UnitRow& unit, const std::vector<int>& codes, int count);

} // namespace telvo::test
