#include "common/schemas/data_log_schema.h"

namespace telvo {

using enum FieldType;

QString DataLogTableName(int unit)
{
    return QString("DATALOG_%1").arg(unit);
}

QString UafMapTableName(int unit)
{
    return QString("UAFMAP_%1").arg(unit);
}

TableSchema DataLogSchema()
{
    using namespace data_log_field;
    return {.fields = {FieldDef{Time, Timestamp}.Required(), FieldDef{UafId, Integer}.Required(), {Reading, Float}},
            .key = {Time, UafId},
            .indexes = {{"IDX_DATETIME", {Time}}}};
}

TableSchema UafMapSchema()
{
    using namespace uaf_map_field;
    return {.fields = {FieldDef{UafId, Integer}.Required(),
                       {Uaf, Text, 12},
                       {Description, Text, 48},
                       {Type, SmallInt},
                       {Units, Text, 16}},
            .key = {UafId},
            .indexes = {{"IDX_UAF_ID", {UafId}}}};
}

} // namespace telvo
