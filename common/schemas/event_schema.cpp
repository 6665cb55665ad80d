#include "common/schemas/event_schema.h"

#include "common/schemas/database_location.h"

namespace telvo {

using namespace event_field;

QString EventTablePath(const QString& unitFolder)
{
    return TablePath(unitFolder, "events");
}

TableSchema ManagerEventSchema()
{
    using enum FieldType;
    return {.fields = {FieldDef{Time, Timestamp}.Required(),
                       FieldDef{EventNum, AutoIncrement}.Required(),
                       {EventCode, SmallInt},
                       {SubCode, SmallInt},
                       {Priority, SmallInt},
                       {Description, Text, 255},
                       {Deleted, Boolean}},
            .key = {Time, EventNum},
            .keyName = "EventID",
            .indexes = {{"EventCode", {EventCode}}, {"Event", {Time, EventCode, SubCode}, true}}};
}

TableSchema DialerEventSchema()
{
    TableSchema schema = ManagerEventSchema();
    for (FieldDef& field : schema.fields) {
        field.name = field.name.toUpper();
        field.required = true;
    }
    schema.keyName = "EVENT_KEY";
    schema.indexes = {{"EVENTCODE_IDX", {EventCode}}, {"SUBCODE_IDX", {SubCode}}};
    return schema;
}

EventRow ToEventRow(const TTableRecord& record)
{
    return {.time = record[Time].ToDateTime().value_or(DateTime()),
            .code = record[EventCode].ToInt(),
            .subCode = record[SubCode].ToInt(),
            .priority = record[Priority].ToInt(),
            .description = record[Description].ToText(),
            .deleted = record[Deleted].ToBool(),
            .number = record[EventNum].ToInt()};
}

NamedValues ValuesOf(const EventRow& event)
{
    return {{Time, event.time},       {EventNum, event.number},   {EventCode, event.code},
            {SubCode, event.subCode}, {Priority, event.priority}, {Description, event.description},
            {Deleted, event.deleted}};
}

FieldValues InFieldOrder(const EventRow& event)
{
    FieldValues row;
    for (NamedValue& named : ValuesOf(event))
        row.push_back(std::move(named.value));
    return row;
}

} // namespace telvo
