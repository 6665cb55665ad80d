#include "bench/support/benchmark.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "tests/support/files.h"
#include "tests/viewers/site/site.h"
#include "viewers/chart/chart_view.h"
#include "viewers/events/event_query.h"
#include "viewers/readings/archive.h"
#include "viewers/readings/compare_query.h"

#include <malloc.h>
#include <sqlite3.h>

#include <fstream>

using namespace telvo;
using namespace telvo::bench;
using viewers::TJob;

namespace {

constexpr int PointCount = 32;
constexpr int RecordCount = 365 * test::RecordsPerDay;
constexpr int Runs = 2;

void ForgetPeakMemory()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << 5;
}

double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word && word != "VmHWM:";) {
    }
    double kilobytes = 0;
    status >> kilobytes;
    return kilobytes / 1024;
}

double BareQuerySeconds()
{
    QString columns;
    TableSchema schema{.fields = {{"DATETIME", FieldType::Timestamp}}, .key = {"DATETIME"}};
    for (int id = 1; id <= PointCount; ++id) {
        columns += QString(", MAX(CASE UAF_ID WHEN %1 THEN READING END)").arg(id);
        schema.fields.push_back({QString("P%1").arg(id), FieldType::Float});
    }
    TTable bare = *TTable::Create(test::SiteTable("BARE"), schema);
    const QString source = *bare.Attach(test::SiteTable("DATALOG_1"));
    return BestSecondsFor(Runs, [&] {
        bare.DeleteWhere({}).OrThrow();
        const QString sql = "INSERT INTO BARE SELECT DATETIME" + columns + " FROM " + source + " GROUP BY DATETIME";
        Require(*bare.Execute(sql) == RecordCount, "the bare query's rows");
    });
}

/// Fails the benchmark unless SQLite answered `expected`.
void Check(sqlite3* database, int code, int expected = SQLITE_OK)
{
    Require(code == expected, QString("SQLite: ") + sqlite3_errmsg(database));
}

void Run(sqlite3* database, const QString& sql)
{
    Check(database, sqlite3_exec(database, sql.toUtf8().constData(), nullptr, nullptr, nullptr));
}

/// The merge's work with SQLite alone: the same copies, the same merged table with its key and index, the events of
/// each unit inserted in one transaction, and the same query read to its end.
double BareMergeSeconds(const std::vector<UnitRow>& units, const viewers::TimeFrame& frame, std::size_t events)
{
    const QString folder = ReadDatabaseLocation().folder;
    const auto open = [](const QString& path) {
        sqlite3* database = nullptr;
        const int code = sqlite3_open(path.toUtf8().constData(), &database);
        Check(database, code);
        return std::unique_ptr<sqlite3, int (*)(sqlite3*)>(database, sqlite3_close);
    };
    const TStopwatch watch;
    for (const UnitRow& unit : units) {
        const auto source = open(ResolvePath(EventTablePath(unit.dir)));
        const auto copy = open(QString("%1/BARE_%2.db").arg(folder).arg(unit.number));
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
        Check(copy.get(), sqlite3_backup_step(backup, -1), SQLITE_DONE);
        Check(copy.get(), sqlite3_backup_finish(backup));
    }

    const auto merged = open(folder + "/BARE_M.db");
    Run(merged.get(), "CREATE TABLE EVENTS_M (DATETIME TIMESTAMP, EVENTNUM INTEGER, UNITDESC CHAR(25), "
                      "UNITNUM INTEGER, EVENTCODE INTEGER, SUBCODE INTEGER, PRIORITY INTEGER, DESCRIPTION CHAR(255), "
                      "PRIMARY KEY (DATETIME, EVENTNUM, UNITDESC, UNITNUM)) WITHOUT ROWID");
    Run(merged.get(), "CREATE INDEX EVENT_CODE_IDX ON EVENTS_M (EVENTCODE)");
    for (const UnitRow& unit : units)
        Run(merged.get(), QString("ATTACH '%1/BARE_%2.db' AS unit%2").arg(folder).arg(unit.number));
    Run(merged.get(), "BEGIN IMMEDIATE");
    for (const UnitRow& unit : units) {
        Run(merged.get(), QString("INSERT INTO EVENTS_M SELECT DATETIME, EVENTNUM, '%1', %2, EVENTCODE, SUBCODE, "
                                  "PRIORITY, DESCRIPTION FROM unit%2.Events WHERE DELETED = FALSE")
                              .arg(unit.description)
                              .arg(unit.number));
    }
    Run(merged.get(), "COMMIT");

    sqlite3_stmt* query = nullptr;
    Check(merged.get(), sqlite3_prepare_v2(merged.get(),
                                           "SELECT DATETIME, EVENTNUM, UNITDESC, DESCRIPTION FROM EVENTS_M WHERE "
                                           "DATETIME BETWEEN ? AND ? ORDER BY DATETIME ASC, EVENTNUM DESC",
                                           -1, &query, nullptr));
    const QByteArray from = FieldValue(frame.from).ToText().toUtf8();
    const QByteArray to = FieldValue(frame.to).ToText().toUtf8();
    sqlite3_bind_text(query, 1, from.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(query, 2, to.constData(), -1, SQLITE_TRANSIENT);
    std::size_t rows = 0;
    std::size_t bytes = 0;
    for (; sqlite3_step(query) == SQLITE_ROW; ++rows) {
        for (int column = 0; column < sqlite3_column_count(query); ++column) {
            sqlite3_column_text(query, column);
            bytes += sqlite3_column_bytes(query, column);
        }
    }
    sqlite3_finalize(query);
    Require(rows == events && bytes > 0, "the bare merge's rows");
    return watch.Seconds();
}

void Export(const viewers::ResultSet& result)
{
    TFileSaver file(test::HomePath("year.txt"));
    WriteDelimited(result, ',', true, [&](const QString& line, bool) { file.Write(ToWindows1252(line)); });
    file.Commit().OrThrow();
}

void Graph(const viewers::ResultSet& result)
{
    chart::TChart view({.data = chart::ReadChartData(result), .timeFormat = "HH:MM:SS MM/DD/YY"});
    view.resize(1500, 800);
    Require(!view.grab().isNull(), "the picture");
}

/// From an abort halfway through until the rows so far can be shown.
double AbortMilliseconds(const histview::Selection& selection, double querySeconds)
{
    TJob job;
    std::jthread query([&] { Require(RunCompareQuery(selection, job)->rows.Count() < RecordCount, "the abort"); });
    std::this_thread::sleep_for(std::chrono::duration<double>(querySeconds / 2));
    const TStopwatch watch;
    job.Abort();
    query.join();
    return watch.Milliseconds();
}

} // namespace

TELVO_BENCHMARK(UnitYear)
{
    using namespace histview;
    test::AddDataLog(test::AddUnit(1, "North").number, QStringList(PointCount, "Level"), RecordCount);
    TJob job;
    Selection year{ReadDatabaseLocation().folder, LoadUnits(ReadDatabaseLocation(), job)};
    year.points = LoadDataPoints(year.folder, year.units, job);
    year.frame = GetArchiveDateRange(year.folder, 1, job).value();
    const double bare = BareQuerySeconds();

    ForgetPeakMemory();
    std::optional<viewers::ResultSet> result;
    const double query = BestSecondsFor(Runs, [&] { result = RunCompareQuery(year, job); });
    Require(result && result->rows.Count() == RecordCount, "the query's rows");
    Report("query", query, "s");
    Report("query_vs_sqlite", query / bare, "ratio");
    Report("export", SecondsFor([&] { Export(*result); }), "s");
    Report("graph", SecondsFor([&] { Graph(*result); }), "s");
    Report("abort_latency", AbortMilliseconds(year, query), "ms");
    const auto archive = [&] {
        Require(ArchiveRows(year.folder, 1, year.frame, job) == PointCount * RecordCount, "the archived rows");
    };
    Report("archive", SecondsFor(archive), "s");
    Report("peak_memory", PeakMegabytes(), "MB");
}

TELVO_BENCHMARK(EventMerge)
{
    using namespace journview;
    constexpr int UnitCount = 8;
    constexpr int EventsPerUnit = 100'000;
    EventSelection all{.codes = CodesNamed("*")};
    for (int unit = 1; unit <= UnitCount; ++unit) {
        all.units.push_back(test::AddUnit(unit, QString("Station %1").arg(unit)));
        test::AddEvents(all.units.back(), {1, 7, 12, 32}, EventsPerUnit);
    }
    TJob job;
    all.frame = GetDateTimeRange(all.units, job);
    const auto query = [&] {
        const auto result = RunEventQuery(ReadDatabaseLocation(), all, job);
        Require(result && result->rows.Count() == UnitCount * EventsPerUnit, "the merged events");
    };
    const double bare = BareMergeSeconds(all.units, all.frame, UnitCount * EventsPerUnit);
    const double merge = SecondsFor(query);
    Report("event_merge", merge, "s");
    Report("event_merge_vs_sqlite", merge / bare, "ratio");
}
