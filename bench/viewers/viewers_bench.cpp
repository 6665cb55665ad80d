#include "bench/support/benchmark.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "tests/support/files.h"
#include "tests/viewers/site/site.h"
#include "viewers/chart/chart_view.h"
#include "viewers/events/event_query.h"
#include "viewers/readings/archive.h"
#include "viewers/readings/compare_query.h"

#include <malloc.h>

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
    Report("event_merge", SecondsFor(query), "s");
}
