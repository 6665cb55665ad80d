#pragma once

// "events.db" in a unit's folder. The manager and the dial-out server both append to it, whichever comes first
// creates it, and the event log viewer reads it and marks rows as deleted.

#include "platform/tables/table_record.h"

#include <QString>

namespace telvo {

namespace event_field {
inline constexpr auto Time = "DateTime";
inline constexpr auto EventNum = "EventNum";
inline constexpr auto EventCode = "EventCode";
inline constexpr auto SubCode = "SubCode";
inline constexpr auto Priority = "Priority";
inline constexpr auto Description = "Description";
inline constexpr auto Deleted = "Deleted";
} // namespace event_field

struct EventRow {
    DateTime time;
    int code = 0;
    int subCode = 0;
    int priority = 0;
    QString description;
    bool deleted = false;
    std::optional<int> number; ///< Left empty, the table assigns it.

    bool operator==(const EventRow&) const = default;
};

QString EventTablePath(const QString& unitFolder);

/// As the manager creates the table: it refuses a second event of the same time, code and sub code.
TableSchema ManagerEventSchema();
/// As the dial-out server creates it: the same fields in capitals, all required, and events may repeat.
TableSchema DialerEventSchema();

EventRow ToEventRow(const TTableRecord& record);
/// For `TTable::Insert`.
NamedValues ValuesOf(const EventRow& event);
/// For `TTable::InsertAll`: in the field order that both forms of the table share.
FieldValues InFieldOrder(const EventRow& event);

} // namespace telvo
