#include "bench/support/benchmark.h"
#include "common/schemas/data_log_schema.h"
#include "platform/core/file_names.h"
#include "platform/tables/table.h"
#include "platform/tables/table_files.h"

#include <sqlite3.h>

#include <algorithm>

namespace telvo::bench {
namespace {

constexpr int Points = 32;
constexpr int RowCount = 5000 * Points;
constexpr int Runs = 7;

std::vector<FieldValues> Readings()
{
    std::vector<FieldValues> rows;
    for (int row = 0; row < RowCount; ++row)
        rows.push_back({DateTime(2024, 1, 1) + std::chrono::minutes(row / Points * 15), row % Points, row * 0.37});
    return rows;
}

void InsertThroughLayer(const QString& path, const std::vector<FieldValues>& rows)
{
    TTable::Open(path)->InsertAll(rows).OrThrow();
}

/// Gets the times as ready texts, so formatting them counts against the layer.
void InsertBare(const QString& path, const std::vector<std::string>& times)
{
    sqlite3* database = nullptr;
    sqlite3_open_v2(path.toUtf8(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(database, "INSERT INTO Log VALUES (?, ?, ?)", -1, &insert, nullptr);
    for (int row = 0; row < RowCount; ++row) {
        sqlite3_bind_text(insert, 1, times[row].data(), static_cast<int>(times[row].size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, row % Points);
        sqlite3_bind_double(insert, 3, row * 0.37);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(database);
}

double RowsPerSecond(const std::function<void(const QString&)>& fill)
{
    const QString path = ProgramFile("Log.db");
    CreateTable(path, DataLogSchema()).OrThrow();
    const double seconds = SecondsFor([&] { fill(path); });
    Require(*TTable::Open(path)->Count() == RowCount, "every row is stored");
    DeleteTable(path).OrThrow();
    return RowCount / seconds;
}

} // namespace

TELVO_BENCHMARK(TableInsert)
{
    const std::vector<FieldValues> rows = Readings();
    std::vector<std::string> times;
    for (const FieldValues& row : rows)
        times.push_back(row[0].ToText().toStdString());

    // Taking turns exposes both to the same load.
    double layer = 0;
    double bare = 0;
    for (int run = 0; run < Runs; ++run) {
        layer = std::max(layer, RowsPerSecond([&](const QString& path) { InsertThroughLayer(path, rows); }));
        bare = std::max(bare, RowsPerSecond([&](const QString& path) { InsertBare(path, times); }));
    }
    Report("insert_rate", layer, "rows/s");
    Report("insert_vs_sqlite", layer / bare, "ratio");
}

} // namespace telvo::bench
