#pragma once

#include "platform/tables/field_value.h"
#include "platform/tables/table_schema.h"

#include <memory>
#include <utility>
#include <vector>

namespace telvo {

/// A row that was read, with the fields that name its values. It holds nothing open.
class TTableRecord {
public:
    TTableRecord(std::shared_ptr<const FieldDefs> fields, FieldValues values)
        : FFields(std::move(fields)), FValues(std::move(values))
    {
    }

    const FieldDefs& Fields() const { return *FFields; }
    const FieldValues& Values() const { return FValues; }

    const FieldValue& operator[](std::size_t position) const { return FValues.at(position); }
    /// Names ignore case. A field that the row lacks reads as null.
    const FieldValue& operator[](const QString& name) const
    {
        static const FieldValue null;
        const auto position = FindField(*FFields, name);
        return position ? FValues[*position] : null;
    }

private:
    std::shared_ptr<const FieldDefs> FFields;
    FieldValues FValues;
};

using TableRecords = std::vector<TTableRecord>;

} // namespace telvo
