#pragma once

#include "platform/tables/table.h"

#include <sqlite3.h>
#include <unistd.h>

#include <ostream>

namespace telvo {

inline void PrintTo(const FieldValue& value, std::ostream* stream)
{
    *stream << (value.IsNull() ? "null" : value.ToText().toStdString());
}

} // namespace telvo

namespace telvo::test {

inline const DateTime SampleStart(2024, 3, 31, 2, 30);

inline TableSchema SampleSchema()
{
    using enum FieldType;
    return {.fields = {FieldDef{"Time", Timestamp}.Required(),
                       FieldDef{"Num", AutoIncrement}.Required(),
                       {"Code", SmallInt},
                       {"A \"note\"", Text, 8},
                       {"Level", Float},
                       {"Done", Boolean}},
            .key = {"Time", "Num"},
            .indexes = {{"ByCode", {"Code"}, true}}};
}

/// A row with the code `code`, that many minutes after the start.
inline FieldValues SampleRow(int code)
{
    return {SampleStart + std::chrono::minutes(code), {}, code, "note", code / 2.0, false};
}

inline TTable SampleTable(const QString& path, int rowCount)
{
    std::vector<FieldValues> rows;
    for (int code = 0; code < rowCount; ++code)
        rows.push_back(SampleRow(code));
    TTable table = *TTable::Create(path, SampleSchema());
    table.InsertAll(rows).OrThrow();
    return table;
}

/// Lets SQLite make `allowed` more writes or deletions of files. Every later one calls `fault` in its place.
class TDiskFault {
public:
    TDiskFault(int allowed, int (*fault)(), bool alsoDeletions)
    {
        FAllowed = allowed;
        FFault = fault;
        Replace(
            "pwrite64", +[](int file, const void* bytes, size_t size, off64_t at) -> ssize_t {
                return FAllowed-- > 0 ? ::pwrite64(file, bytes, size, at) : FFault();
            });
        if (alsoDeletions)
            Replace(
                "unlink", +[](const char* path) { return FAllowed-- > 0 ? ::unlink(path) : FFault(); });
    }
    ~TDiskFault() { FSystem->xSetSystemCall(FSystem, nullptr, nullptr); }

private:
    void Replace(const char* name, auto call)
    {
        FSystem->xSetSystemCall(FSystem, name, reinterpret_cast<sqlite3_syscall_ptr>(call));
    }

    static inline int FAllowed = 0;
    static inline int (*FFault)() = nullptr;
    sqlite3_vfs* FSystem = sqlite3_vfs_find(nullptr);
};

} // namespace telvo::test
