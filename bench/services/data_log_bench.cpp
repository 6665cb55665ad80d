#include "bench/support/benchmark.h"
#include "common/schemas/data_log_schema.h"
#include "manager/base/core/settings.h"
#include "manager/services/logs/core/data_log_download.h"
#include "tests/manager/fixtures/session/manager_fixture.h"

namespace telvo::bench {
namespace {

using namespace manager;

constexpr int Points = 128;
constexpr int Records = 775;
constexpr int Rows = Points * Records;
constexpr int OldRows = 5'000'000;
constexpr int Runs = 3;

/// Times the storing, and the longest that a window would go unserved meanwhile: progress is shown as often as
/// messages are pumped.
struct TTimingView : TDownloadView {
    void ShowStatus(const QString& text, const QString&) override
    {
        if (text == "Processing Data...")
            storing.emplace();
        else if (text.startsWith("Completed:"))
            seconds = storing->Seconds();
    }
    void ShowProgress(qsizetype, qsizetype) override
    {
        if (storing)
            longestStall =
                std::max(longestStall, storing->Milliseconds() - std::exchange(lastServed, storing->Milliseconds()));
    }
    void ShowDetail(const QString&) override {}
    bool IsAborted() const override { return false; }
    void AllowAbort() override {}

    std::optional<TStopwatch> storing;
    double seconds = 0;
    double lastServed = 0;
    double longestStall = 0;
};

void FillLog(rig::TSimulatedUnit& unit)
{
    QStringList points;
    for (int point = 0; point < Points; ++point)
        points << QString("V,%1,0").arg(point);
    unit.SetLoggedPoints(points);
    std::vector<rig::LogRecord> log;
    for (int record = 0; record < Records; ++record)
        log.push_back({800'000'000U + 60 * record, std::vector(Points, static_cast<float>(record) / 7)});
    unit.AppendRecords(log);
}

} // namespace

TELVO_BENCHMARK(LargestDataLog)
{
    test::TManagerFixture site;
    FillLog(site.remote);
    const auto unit = site.Connect();
    const TDataLogTables tables(Settings().database.folder, site.unitNumber);
    tables.Build().OrThrow();
    TTable readings = *tables.OpenReadings();

    double longestStall = 0;
    const auto bestSeconds = [&] {
        double best = std::numeric_limits<double>::max();
        for (int run = 0; run < Runs; ++run) {
            TTimingView view;
            TDataLogDownload download(unit, view);
            Require(download.Prepare() && download.Run(), "the download succeeds");
            Require(*readings.DeleteWhere({"DATETIME >= ?", {DateTime(2023, 1, 1)}}) == Rows,
                    "every reading is stored");
            best = std::min(best, view.seconds);
            longestStall = std::max(longestStall, view.longestStall);
        }
        return best;
    };

    const double empty = bestSeconds();
    readings
        .Execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) INSERT INTO " +
                     readings.SqlName() +
                     " SELECT strftime('%Y-%m-%d %H:%M:%f', 1.5e9 + i / ?2 * 60, 'unixepoch'), i % ?2, i FROM n",
                 {OldRows, Points})
        .OrThrow();
    const double full = bestSeconds();
    Report("store_5m_vs_empty", full / empty, "ratio");
    Report("store_empty", Rows / empty, "rows/s");
    Report("store_5m", Rows / full, "rows/s");
    Report("longest_stall", longestStall, "ms");
}

} // namespace telvo::bench
